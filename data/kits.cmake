# The default kits: "worlddat\KITS.DAT" for the default world's teams and
# the archives "kits\kits.big" and "kits\common.big", made by kitgen and
# read back through the game's readers.
set(TW_KIT_OUTPUTS ${TW_DATA_DIR}/worlddat/KITS.DAT ${TW_DATA_DIR}/kits/kits.big ${TW_DATA_DIR}/kits/common.big)
add_custom_command(
  OUTPUT ${TW_KIT_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/worlddat ${TW_DATA_DIR}/kits
  COMMAND kitgen ${TW_DATA_DIR}
  DEPENDS kitgen
  COMMENT "Default data: the kit table and the kit archives")
add_custom_target(kit_data DEPENDS ${TW_KIT_OUTPUTS})
add_dependencies(default_data kit_data)
