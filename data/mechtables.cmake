# The kick and dribble tables, which the file table names as loose files
# ("mech\distance.bin", "mech\Dribble.bin"): fitted by the mechtables tool
# with the game's own ball physics.
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/mech/distance.bin ${TW_DATA_DIR}/mech/Dribble.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/mech
  COMMAND mechtables ${TW_DATA_DIR}
  DEPENDS mechtables
  COMMENT "Default data: mech/distance.bin, mech/Dribble.bin")
add_custom_target(mech_data DEPENDS ${TW_DATA_DIR}/mech/distance.bin ${TW_DATA_DIR}/mech/Dribble.bin)
add_dependencies(default_data mech_data)
