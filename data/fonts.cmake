# The front end's fonts "frontend\fonts.big": a ".dds" atlas and a ".pcf"
# description per font, rendered by fontgen from the DejaVu fonts (fonts-dejavu-core) installed
# with the system. Fonts go by their member's base name: "SwissLi_13" is the
# text resources' default font (every fixed-font slot draws with it),
# "Swiss_20" the loading screen's, "Swiss_15" the tables' and debug menus'.
# Base names stay within 11 characters so "<name>.dds" fits a member name.
set(TW_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TW_FONT_STAGE ${PROJECT_BINARY_DIR}/data/fonts)
# name | font file | pixel height | letter spacing | line gap
set(TW_FONTS
  "SwissLi_13|DejaVuSans.ttf|13|0|1"
  "Swiss_15|DejaVuSans-Bold.ttf|15|0|1"
  "Swiss_20|DejaVuSans-Bold.ttf|20|0|2")
set(font_entries)
set(font_files)
foreach(spec IN LISTS TW_FONTS)
  string(REPLACE "|" ";" f "${spec}")
  list(GET f 0 name)
  list(GET f 1 file)
  list(GET f 2 size)
  list(GET f 3 spacing)
  list(GET f 4 gap)
  set(dds ${TW_FONT_STAGE}/${name}.dds)
  set(pcf ${TW_FONT_STAGE}/${name}.pcf)
  add_custom_command(
    OUTPUT ${dds} ${pcf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_FONT_STAGE}
    COMMAND fontgen ${TW_FONT_DIR}/${file} ${size} ${dds} ${pcf} ${spacing} ${gap}
    DEPENDS fontgen ${TW_FONT_DIR}/${file}
    COMMENT "Default data: font ${name}"
    VERBATIM)
  list(APPEND font_entries ${name}.dds=${dds} ${name}.pcf=${pcf})
  list(APPEND font_files ${dds} ${pcf})
endforeach()
tw_bigpack(${TW_DATA_DIR}/frontend/fonts.big ENTRIES ${font_entries})
add_custom_target(font_data DEPENDS ${TW_DATA_DIR}/frontend/fonts.big)
add_dependencies(default_data font_data)
