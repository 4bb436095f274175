# The front end's fonts "frontend\fonts.big": a ".dds" atlas and a ".pcf"
# description per font, rendered by fontgen from the DejaVu fonts (fonts-dejavu-core) installed
# with the system. The front end numbers its fonts in the archive order of
# their ".dds" members: font 3 draws the overlay's player names and
# initials, font 5 the version banner and the debug texts.
set(TW_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TW_FONT_STAGE ${PROJECT_BINARY_DIR}/data/fonts)
# name | font file | pixel height | letter spacing | line gap
set(TW_FONTS
  "Font0|DejaVuSans.ttf|12|0|1"
  "Font1|DejaVuSans.ttf|16|0|2"
  "Font2|DejaVuSans-Bold.ttf|20|0|2"
  "Font3|DejaVuSans-Bold.ttf|14|0|1"
  "Font4|DejaVuSans-Bold.ttf|28|1|2"
  "Font5|DejaVuSansMono.ttf|12|0|1")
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
