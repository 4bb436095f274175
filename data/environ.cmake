# The match world: the stadium's condition archives "environ\stadia\generic\
# g00.b2k".."g10.b2k", the mowing masks and grass "environ\pitch\new\", the
# pitch-line sets "environ\pitch\Lines*.b64", the boards "environ\stadia\
# ad.big", "shaders\pitchlines.vso", the crowd textures "environ\stadia\
# crowdta?.b2k", the skies "environ\skies.big" and the ball "objects\football\
# fb_kit.big", the effect textures "Specfx\fx_std.big" and "shaders\Rain.vso",
# made by environgen and read back
# through the game's readers; the score font "environ\stadia\scorebrd.big"
# (entry 0 the description, entry 1 the glyph atlas) from fontgen.
set(TW_ENVIRON_OUTPUTS)
foreach(i RANGE 0 10)
  if(i LESS 10)
    list(APPEND TW_ENVIRON_OUTPUTS ${TW_DATA_DIR}/environ/stadia/generic/g0${i}.b2k)
  else()
    list(APPEND TW_ENVIRON_OUTPUTS ${TW_DATA_DIR}/environ/stadia/generic/g${i}.b2k)
  endif()
endforeach()
foreach(f LinesDD LinesDF LinesDLR LinesDHR LinesNF LinesNLR LinesNHR)
  list(APPEND TW_ENVIRON_OUTPUTS ${TW_DATA_DIR}/environ/pitch/${f}.b64)
endforeach()
list(APPEND TW_ENVIRON_OUTPUTS ${TW_DATA_DIR}/environ/pitch/new/mow.big ${TW_DATA_DIR}/environ/pitch/new/grass.big
     ${TW_DATA_DIR}/environ/stadia/ad.big ${TW_DATA_DIR}/shaders/pitchlines.vso
     ${TW_DATA_DIR}/environ/stadia/crowdtai.b2k ${TW_DATA_DIR}/environ/stadia/crowdtad.b2k
     ${TW_DATA_DIR}/environ/skies.big ${TW_DATA_DIR}/objects/football/fb_kit.big
     ${TW_DATA_DIR}/Specfx/fx_std.big ${TW_DATA_DIR}/shaders/Rain.vso)
add_custom_command(
  OUTPUT ${TW_ENVIRON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/environ/stadia/generic ${TW_DATA_DIR}/environ/pitch/new
          ${TW_DATA_DIR}/shaders ${TW_DATA_DIR}/objects/football ${TW_DATA_DIR}/Specfx
  COMMAND environgen ${TW_DATA_DIR}
  DEPENDS environgen
  COMMENT "Default data: stadium, crowd, sky, ball, pitch, lines and boards")

set(TW_SCORE_STAGE ${PROJECT_BINARY_DIR}/data/scorebrd)
add_custom_command(
  OUTPUT ${TW_SCORE_STAGE}/Score.dds ${TW_SCORE_STAGE}/Score.pcf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_SCORE_STAGE}
  COMMAND fontgen /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 24 ${TW_SCORE_STAGE}/Score.dds
          ${TW_SCORE_STAGE}/Score.pcf
  DEPENDS fontgen
  COMMENT "Default data: the scoreboard font")
tw_bigpack(${TW_DATA_DIR}/environ/stadia/scorebrd.big
  ENTRIES Score.pcf=${TW_SCORE_STAGE}/Score.pcf Score.dds=${TW_SCORE_STAGE}/Score.dds)
add_custom_target(environ_data DEPENDS ${TW_ENVIRON_OUTPUTS} ${TW_DATA_DIR}/environ/stadia/scorebrd.big)
add_dependencies(default_data environ_data)
