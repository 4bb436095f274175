# The default world "worlddat\*": clubs, players and names, the set-piece
# layouts, the edit tables and the competitions, made by worldgen from a
# fixed seed. It also writes the club-name table that the game compiles in
# and the English texts of the names, which the string tables take.
set(TW_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(TW_WORLD_STRINGS ${TW_GENERATED_DIR}/WORLD.txt)
set(TW_WORLD_OUTPUTS ${TW_GENERATED_DIR}/ClubNameTableData.inc ${TW_WORLD_STRINGS})
foreach(f AttribNw.bin NamesNw.bin Stadiums.bin Position.bin PSCTBL.DAT SPUTBL.DAT COMPS.DAT)
  list(APPEND TW_WORLD_OUTPUTS ${TW_DATA_DIR}/worlddat/${f})
endforeach()
add_custom_command(
  OUTPUT ${TW_WORLD_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_GENERATED_DIR} ${TW_DATA_DIR}/worlddat
  COMMAND worldgen ${TW_DATA_DIR} ${TW_GENERATED_DIR}/ClubNameTableData.inc ${TW_WORLD_STRINGS}
  DEPENDS worldgen
  COMMENT "Default data: worlddat and the club-name table")
add_custom_target(world_data DEPENDS ${TW_WORLD_OUTPUTS})
add_dependencies(default_data world_data)
# The game data compiles the club-name table in.
add_dependencies(game_data world_data)
target_include_directories(game_data PRIVATE ${PROJECT_BINARY_DIR})
# The competition table read back through the game's edit tables loader:
# keys, prizes and unlocks as the end-of-competition and editor screens
# expect them.
add_custom_command(
  OUTPUT ${TW_GENERATED_DIR}/comps.checked
  COMMAND compscheck ${TW_DATA_DIR} ${TW_GENERATED_DIR}/comps.checked
  DEPENDS compscheck ${TW_DATA_DIR}/worlddat/COMPS.DAT ${TW_DATA_DIR}/worlddat/SPUTBL.DAT ${TW_DATA_DIR}/worlddat/PSCTBL.DAT
  COMMENT "Default data: the competition table checked through the game's loader")
add_custom_target(comps_check DEPENDS ${TW_GENERATED_DIR}/comps.checked)
add_dependencies(default_data comps_check)
