# The default sound data, generated: "audio\snd_res.big" with the five sample
# banks the game loads (in its member order: crowd, splash, effects, menu,
# splash), made by sndresgen from the game's sound table so every sound
# record has its sample at its rate and length, and the crowd stream
# "audio\crd_en1.big". The banks' own files are written beside it with
# sndbank, for tools and tests that read a bank on its own.
set(SOUND_DATA_DIR ${TW_DATA_DIR}/audio)
set(SOUND_BANKS)

# tw_sound_bank(<file> <entry>...): one bank under the audio folder.
function(tw_sound_bank file)
  add_custom_command(
    OUTPUT ${SOUND_DATA_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_DATA_DIR}
    COMMAND sndbank ${SOUND_DATA_DIR}/${file} ${ARGN}
    DEPENDS sndbank
    COMMENT "Default data: audio/${file}")
  set(SOUND_BANKS ${SOUND_BANKS} ${SOUND_DATA_DIR}/${file} PARENT_SCOPE)
endfunction()

tw_sound_bank(sfx.big
  kick.wav=tone:180:90:22050:12000
  whistle.wav=tone:2800:450:22050:7000
  post.wav=tone:1250:250:22050:9000
  bounce.wav=noise:60:22050:6000:7
  crowd.ul2=noise:500:22050:3000:11)
tw_sound_bank(SndMenu.big
  select.wav=tone:660:60
  back.wav=tone:440:60
  move.wav=tone:990:30
  error.wav=noise:120:22050:4000:3)
tw_sound_bank(splash.big
  splash.wav=tone:523:300)
tw_sound_bank(crdmen1.big
  hum.wav=tone:110:1000:22050:3000:loop
  cheer.wav=noise:800:22050:5000:5)

add_custom_command(
  OUTPUT ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_DATA_DIR}
  COMMAND sndresgen ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big
  DEPENDS sndresgen ${PROJECT_SOURCE_DIR}/game/presentation/audio/SoundTable.h
  COMMENT "Default data: audio/snd_res.big, audio/crd_en1.big")
list(APPEND SOUND_BANKS ${SOUND_DATA_DIR}/snd_res.big ${SOUND_DATA_DIR}/crd_en1.big)

add_custom_target(sound_data DEPENDS ${SOUND_BANKS})
add_dependencies(default_data sound_data)
