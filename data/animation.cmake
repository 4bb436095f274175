# The animation bank of the match and of the front end, the ball tracks,
# facing tracks, morphs and cutscene morphs ("actions\..."), built by animgen
# from its role catalogue.
set(TW_ANIM_FILES anim44.b64 anim44.xxx AnimData.big MorpData.b64 ballanim.b64 animFE44.b64 animFE44.xxx
    AnFEData.big MoFEData.b64 ballanFE.b64 CSMokDat.b64)
list(TRANSFORM TW_ANIM_FILES PREPEND ${TW_DATA_DIR}/actions/ OUTPUT_VARIABLE TW_ANIM_OUT)
add_custom_command(
  OUTPUT ${TW_ANIM_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/actions
  COMMAND animgen ${TW_DATA_DIR}
  DEPENDS animgen
  COMMENT "Default data: actions/ (animation bank)"
  VERBATIM)
add_custom_target(anim_data DEPENDS ${TW_ANIM_OUT})
add_dependencies(default_data anim_data)
