# The front end's scripts: "frontend\screens.big" (one script per screen),
# "frontend\panels.big" (panel templates, popup layouts and the tooltip
# line) and the loose "frontend\sprites.lua" with the section colours.
set(FE_SRC ${CMAKE_CURRENT_SOURCE_DIR}/frontend)
tw_bigpack(${TW_DATA_DIR}/frontend/screens.big FOLDER ${FE_SRC}/screens)
tw_bigpack(${TW_DATA_DIR}/frontend/panels.big FOLDER ${FE_SRC}/panels)
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/frontend/sprites.lua
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/frontend
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FE_SRC}/sprites.lua ${TW_DATA_DIR}/frontend/sprites.lua
  DEPENDS ${FE_SRC}/sprites.lua
  COMMENT "Default data: frontend/sprites.lua")
add_custom_target(frontend_data DEPENDS ${TW_DATA_DIR}/frontend/screens.big ${TW_DATA_DIR}/frontend/panels.big
                                        ${TW_DATA_DIR}/frontend/sprites.lua)
add_dependencies(default_data frontend_data)
