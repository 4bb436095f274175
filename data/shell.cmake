# The shell's default data: the developer settings and the version record,
# which the file table names as loose files ("ini\tw.ini", "ini\config.ini"),
# and the camera presets ("ini\View.ini").
set(SHELL_DATA_FILES tw.ini config.ini View.ini)
set(SHELL_DATA_OUT)
foreach(f IN LISTS SHELL_DATA_FILES)
  add_custom_command(
    OUTPUT ${TW_DATA_DIR}/ini/${f}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/ini
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/ini/${f} ${TW_DATA_DIR}/ini/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ini/${f}
    COMMENT "Default data: ini/${f}")
  list(APPEND SHELL_DATA_OUT ${TW_DATA_DIR}/ini/${f})
endforeach()
add_custom_target(shell_data DEPENDS ${SHELL_DATA_OUT})
add_dependencies(default_data shell_data)
