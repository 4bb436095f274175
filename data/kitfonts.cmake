# The shirt fonts "kits\fonts\KitFonts.big": names, numbers and narrow names
# rendered by fontgen from the DejaVu fonts, packed by kitfontgen (the
# numbers palettised with an outline, so kits colour them).
set(TW_KITFONT_DIR /usr/share/fonts/truetype/dejavu)
set(TW_KITFONT_STAGE ${PROJECT_BINARY_DIR}/data/kitfonts)
# name | font file | pixel height
set(TW_KITFONTS
  "Names|DejaVuSans-Bold.ttf|18"
  "Numbers|DejaVuSans-Bold.ttf|32"
  "Narrow|DejaVuSansCondensed-Bold.ttf|14")
set(kitfont_args)
set(kitfont_files)
foreach(spec IN LISTS TW_KITFONTS)
  string(REPLACE "|" ";" f "${spec}")
  list(GET f 0 name)
  list(GET f 1 file)
  list(GET f 2 size)
  set(dds ${TW_KITFONT_STAGE}/${name}.dds)
  set(pcf ${TW_KITFONT_STAGE}/${name}.pcf)
  add_custom_command(
    OUTPUT ${dds} ${pcf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_KITFONT_STAGE}
    COMMAND fontgen ${TW_KITFONT_DIR}/${file} ${size} ${dds} ${pcf} 1 0
    DEPENDS fontgen ${TW_KITFONT_DIR}/${file}
    COMMENT "Default data: kit font ${name}"
    VERBATIM)
  list(APPEND kitfont_args ${pcf} ${dds})
  list(APPEND kitfont_files ${pcf} ${dds})
endforeach()
set(TW_KITFONTS_OUT ${TW_DATA_DIR}/kits/fonts/KitFonts.big)
add_custom_command(
  OUTPUT ${TW_KITFONTS_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/kits/fonts
  COMMAND kitfontgen ${TW_KITFONTS_OUT} ${kitfont_args}
  DEPENDS kitfontgen ${kitfont_files}
  COMMENT "Default data: kits/fonts/KitFonts.big"
  VERBATIM)
add_custom_target(kitfont_data DEPENDS ${TW_KITFONTS_OUT})
add_dependencies(default_data kitfont_data)
