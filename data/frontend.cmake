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

# The splash pictures (one per language, and the logo), made by splashgen.
set(TW_SPLASH_OUTPUTS)
foreach(name DemLegE DemLegF DemLegI DemLegS DemLegG TurfoMan)
  list(APPEND TW_SPLASH_OUTPUTS ${TW_DATA_DIR}/frontend/splash/${name}.dds)
endforeach()
add_custom_command(
  OUTPUT ${TW_SPLASH_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/frontend/splash
  COMMAND splashgen ${TW_DATA_DIR}/frontend/splash
  DEPENDS splashgen
  COMMENT "Default data: frontend/splash pictures"
  VERBATIM)
add_custom_target(splash_data DEPENDS ${TW_SPLASH_OUTPUTS})
add_dependencies(default_data splash_data)
