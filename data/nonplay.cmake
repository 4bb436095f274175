# The non-player characters "environ\nonplay.big" (models, shapes, texture
# sets and the two dress groups), made by nonplaygen and read back through
# the game's own checks.
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/environ/nonplay.big
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/environ
  COMMAND nonplaygen ${TW_DATA_DIR}
  DEPENDS nonplaygen
  COMMENT "Default data: the non-player characters")
add_custom_target(nonplay_data DEPENDS ${TW_DATA_DIR}/environ/nonplay.big)
add_dependencies(default_data nonplay_data)
