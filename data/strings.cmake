# The string tables "frontend\strings\lang.big": locgen turns the English
# texts of data/strings/ into the GLOBAL, FRONTEND and PLATFORM ".loc"
# members of every language (each language has the English texts) and
# checks them through the game's decoder.
set(TW_STRINGS_SRC ${CMAKE_CURRENT_SOURCE_DIR}/strings)
set(TW_STRINGS_OUT ${TW_DATA_DIR}/frontend/strings/lang.big)
add_custom_command(
  OUTPUT ${TW_STRINGS_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/frontend/strings
  COMMAND locgen ${TW_STRINGS_SRC} ${TW_STRINGS_OUT} ${PROJECT_BINARY_DIR}/generated/WORLD.txt
  DEPENDS locgen ${PROJECT_BINARY_DIR}/generated/WORLD.txt ${TW_STRINGS_SRC}/GLOBAL.txt ${TW_STRINGS_SRC}/FRONTEND.txt ${TW_STRINGS_SRC}/PLATFORM.txt
  COMMENT "Default data: frontend/strings/lang.big"
  VERBATIM)
add_custom_target(string_data DEPENDS ${TW_STRINGS_OUT})
add_dependencies(default_data string_data)
