# The HSD layout file "hsd\HSDExpNw.bin" (file id 9), written by hsdgen and
# read back through the game's own reader.
set(TW_HSD_LAYOUT_OUT ${TW_DATA_DIR}/hsd/HSDExpNw.bin)
add_custom_command(
  OUTPUT ${TW_HSD_LAYOUT_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/hsd
  COMMAND hsdgen ${TW_HSD_LAYOUT_OUT}
  DEPENDS hsdgen
  COMMENT "Default data: hsd/HSDExpNw.bin"
  VERBATIM)
add_custom_target(hsd_layout_data DEPENDS ${TW_HSD_LAYOUT_OUT})
add_dependencies(default_data hsd_layout_data)
