# The shell's default data: the developer settings and the version record,
# which the file table names as loose files ("ini\tw.ini", "ini\config.ini").
set(SHELL_DATA_FILES tw.ini config.ini)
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

# tw_data_pack(<target> <archive> <folder>): packs every file under <folder>
# into the BIGF archive <archive> (a path under the data folder, such as
# "frontend/screens.big") with the packer; the archive is rebuilt when a file
# of the folder changes. Data rules of the other subsystems use it for the
# archives the file table names.
function(tw_data_pack target archive folder)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*)
  get_filename_component(outdir ${TW_DATA_DIR}/${archive} DIRECTORY)
  add_custom_command(
    OUTPUT ${TW_DATA_DIR}/${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND bigpack ${TW_DATA_DIR}/${archive} ${folder}
    DEPENDS bigpack ${inputs}
    COMMENT "Default data: ${archive}")
  add_custom_target(${target} DEPENDS ${TW_DATA_DIR}/${archive})
  add_dependencies(default_data ${target})
endfunction()
