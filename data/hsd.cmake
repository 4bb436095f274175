# The HSD layout file "hsd\HSDExpNw.bin" (file id 9), the colour sets
# "hsd\HSDPal.bin" (file id 10) and the UI texture packs "hsd\*.b64" (the
# generic "g" packs and the installed edition's, "eng"), written by hsdgen
# and read back through the game's own readers.
set(TW_HSD_LAYOUT_OUT ${TW_DATA_DIR}/hsd/HSDExpNw.bin)
set(TW_HSD_PALETTE_OUT ${TW_DATA_DIR}/hsd/HSDPal.bin)
set(TW_HSD_OUTPUTS ${TW_HSD_LAYOUT_OUT} ${TW_HSD_PALETTE_OUT})
foreach(prefix g eng)
  foreach(part fe gen load osd tr)
    list(APPEND TW_HSD_OUTPUTS ${TW_DATA_DIR}/hsd/${prefix}_${part}.b64)
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${TW_HSD_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/hsd
  COMMAND hsdgen ${TW_HSD_LAYOUT_OUT} ${TW_HSD_PALETTE_OUT} ${TW_DATA_DIR}/hsd eng
  DEPENDS hsdgen
  COMMENT "Default data: hsd/HSDExpNw.bin, hsd/HSDPal.bin and the UI packs"
  VERBATIM)
add_custom_target(hsd_layout_data DEPENDS ${TW_HSD_OUTPUTS})
add_dependencies(default_data hsd_layout_data)
