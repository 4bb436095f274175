# The default sound data: small sample banks of generated tones and noise
# bursts, made with sndbank, so the game has something to play without the
# original recordings. "audio\snd_res.big" holds the five banks the game
# loads, in its member order: crowd, splash, effects, menu, splash.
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
tw_sound_bank(snd_res.big
  crdmen1.big=@${SOUND_DATA_DIR}/crdmen1.big
  splash.big=@${SOUND_DATA_DIR}/splash.big
  sfx.big=@${SOUND_DATA_DIR}/sfx.big
  SndMenu.big=@${SOUND_DATA_DIR}/SndMenu.big
  splash.big=@${SOUND_DATA_DIR}/splash.big)
add_custom_command(OUTPUT ${SOUND_DATA_DIR}/snd_res.big APPEND
  DEPENDS ${SOUND_DATA_DIR}/crdmen1.big ${SOUND_DATA_DIR}/splash.big ${SOUND_DATA_DIR}/sfx.big ${SOUND_DATA_DIR}/SndMenu.big)

add_custom_target(sound_data DEPENDS ${SOUND_BANKS})
add_dependencies(default_data sound_data)
