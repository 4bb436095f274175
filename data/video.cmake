# The intro videos the game plays at start-up ("frontend\sting.vid" and
# "frontend\attract.vid"): two seconds each of the title animation, made by
# introgen in the bold face the front end's fonts use.
set(TW_INTRO_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(intro_out)
foreach(spec IN ITEMS "sting|0" "attract|1")
  string(REPLACE "|" ";" v "${spec}")
  list(GET v 0 name)
  list(GET v 1 style)
  set(out ${TW_DATA_DIR}/frontend/${name}.vid)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/frontend
    COMMAND introgen ${TW_INTRO_FONT} ${out} ${style}
    DEPENDS introgen ${TW_INTRO_FONT}
    COMMENT "Default data: frontend/${name}.vid"
    VERBATIM)
  list(APPEND intro_out ${out})
endforeach()
add_custom_target(video_data DEPENDS ${intro_out})
add_dependencies(default_data video_data)
