# The footballers' bodies "players\body\body44.b64" (bodies of six types in
# three levels with their shapes, remap lists and morph targets, skin
# textures, shadow bodies and blob), made by bodygen and read back through
# the game's own checks.
set(TW_BODY_OUT ${TW_DATA_DIR}/players/body/body44.b64)
add_custom_command(
  OUTPUT ${TW_BODY_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/players/body
  COMMAND bodygen ${TW_DATA_DIR}
  DEPENDS bodygen
  COMMENT "Default data: the footballers' bodies")
add_custom_target(body_data DEPENDS ${TW_BODY_OUT})
add_dependencies(default_data body_data)
