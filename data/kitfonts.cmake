# The shirt fonts "kits\fonts\KitFonts.big": names, numbers and narrow names
# rendered by fontgen (tw_font_rules, fonts.cmake), packed by kitfontgen
# (the numbers palettised with an outline, so kits colour them).
tw_font_rules(kit_fonts ${PROJECT_BINARY_DIR}/data/kitfonts "kit font"
  # name | font file | pixel height | letter spacing | line gap
  "Names|DejaVuSans-Bold.ttf|18|1|0"
  "Numbers|DejaVuSans-Bold.ttf|32|1|0"
  "Narrow|DejaVuSansCondensed-Bold.ttf|14|1|0")
set(TW_KITFONTS_OUT ${TW_DATA_DIR}/kits/fonts/KitFonts.big)
add_custom_command(
  OUTPUT ${TW_KITFONTS_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/kits/fonts
  COMMAND kitfontgen ${TW_KITFONTS_OUT} ${kit_fonts_FILES}
  DEPENDS kitfontgen ${kit_fonts_FILES}
  COMMENT "Default data: kits/fonts/KitFonts.big"
  VERBATIM)
add_custom_target(kitfont_data DEPENDS ${TW_KITFONTS_OUT})
add_dependencies(default_data kitfont_data)
