# The cutscene archive "cutscene\cutscene.big", made by cutscenegen and read
# back through the game's cutscene player.
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/cutscene/cutscene.big
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/cutscene
  COMMAND cutscenegen ${TW_DATA_DIR}
  DEPENDS cutscenegen
  COMMENT "Default data: the cutscenes")
add_custom_target(cutscene_data DEPENDS ${TW_DATA_DIR}/cutscene/cutscene.big)
add_dependencies(default_data cutscene_data)
