# The default sound data, generated: "audio\snd_res.big" with the five sample
# banks the game loads (in its member order: crowd, splash, effects, menu,
# splash), made by sndresgen from the game's sound table so every sound
# record has its sample at its rate and length, and the crowd stream
# "audio\crd_en1.big".
set(SOUND_DATA_DIR ${TW_DATA_DIR}/audio)
set(SOUND_BANKS)

add_custom_command(
  OUTPUT ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_DATA_DIR}
  COMMAND sndresgen ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big
  DEPENDS sndresgen ${PROJECT_SOURCE_DIR}/game/presentation/audio/SoundTable.h
  COMMENT "Default data: audio/snd_res.big, audio/crd_en1.big")
list(APPEND SOUND_BANKS ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big)

add_custom_target(sound_data DEPENDS ${SOUND_BANKS})
add_dependencies(default_data sound_data)
