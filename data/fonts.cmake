# Fonts rendered by fontgen from the DejaVu fonts (fonts-dejavu-core)
# installed with the system.
set(TW_FONT_DIR /usr/share/fonts/truetype/dejavu)

# tw_font_rules(<var> <stage folder> <label> <spec>...)
# adds one fontgen rule per spec "name|font file|pixel height|letter
# spacing|line gap" (the font file under TW_FONT_DIR), making
# <stage folder>/<name>.dds and <name>.pcf. Sets <var>_ENTRIES to
# "<name>.dds=<path>" and "<name>.pcf=<path>" per font (for tw_bigpack) and
# <var>_FILES to the .pcf and .dds paths per font. The shirt fonts
# (kitfonts.cmake, loaded after this file) use it too.
function(tw_font_rules var stage label)
  set(entries)
  set(files)
  foreach(spec IN LISTS ARGN)
    string(REPLACE "|" ";" f "${spec}")
    list(GET f 0 name)
    list(GET f 1 file)
    list(GET f 2 size)
    list(GET f 3 spacing)
    list(GET f 4 gap)
    set(dds ${stage}/${name}.dds)
    set(pcf ${stage}/${name}.pcf)
    add_custom_command(
      OUTPUT ${dds} ${pcf}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
      COMMAND fontgen ${TW_FONT_DIR}/${file} ${size} ${dds} ${pcf} ${spacing} ${gap}
      DEPENDS fontgen ${TW_FONT_DIR}/${file}
      COMMENT "Default data: ${label} ${name}"
      VERBATIM)
    list(APPEND entries ${name}.dds=${dds} ${name}.pcf=${pcf})
    list(APPEND files ${pcf} ${dds})
  endforeach()
  set(${var}_ENTRIES ${entries} PARENT_SCOPE)
  set(${var}_FILES ${files} PARENT_SCOPE)
endfunction()

# The front end's fonts "frontend\fonts.big": a ".dds" atlas and a ".pcf"
# description per font. Fonts go by their member's base name: "SwissLi_13"
# is the text resources' default font (every fixed-font slot draws with it),
# "Swiss_20" the loading screen's, "Swiss_15" the tables' and debug menus'.
# Base names stay within 11 characters so "<name>.dds" fits a member name.
tw_font_rules(frontend_fonts ${PROJECT_BINARY_DIR}/data/fonts "font"
  # name | font file | pixel height | letter spacing | line gap
  "SwissLi_13|DejaVuSans.ttf|13|0|1"
  "Swiss_15|DejaVuSans-Bold.ttf|15|0|1"
  "Swiss_20|DejaVuSans-Bold.ttf|20|0|2")
tw_bigpack(${TW_DATA_DIR}/frontend/fonts.big ENTRIES ${frontend_fonts_ENTRIES})
add_custom_target(font_data DEPENDS ${TW_DATA_DIR}/frontend/fonts.big)
add_dependencies(default_data font_data)
