# The footballers' generated heads: "players\head\gen\gen.b64" (head models,
# face morphs, ears, eyes, face layers, eyeball), "gen_skin.b2k" (face skins),
# "gen_hair.b2k" (hair styles) and "custom\custom.b64" (the custom players'
# preset records), made by headgen and read back through the game's own
# checks.
set(TW_HEAD_OUTPUTS ${TW_DATA_DIR}/players/head/gen/gen.b64 ${TW_DATA_DIR}/players/head/gen/gen_skin.b2k
    ${TW_DATA_DIR}/players/head/gen/gen_hair.b2k ${TW_DATA_DIR}/players/head/gen/custom/custom.b64)
add_custom_command(
  OUTPUT ${TW_HEAD_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/players/head/gen/custom
  COMMAND headgen ${TW_DATA_DIR}
  DEPENDS headgen
  COMMENT "Default data: the footballers' heads, face skins and hair")
add_custom_target(head_data DEPENDS ${TW_HEAD_OUTPUTS})
add_dependencies(default_data head_data)
