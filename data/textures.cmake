# The default textures: the six mouse cursors "pc\pointer.dds" (file id 162)
# to "pc\cross.dds" (167), written by ddswriter from their text pictures as
# 32 x 32 A8R8G8B8 images.
set(TW_CURSORS pointer finger hscroll vscroll timer cross)
set(TW_CURSOR_FILES)
foreach(cursor IN LISTS TW_CURSORS)
  add_custom_command(
    OUTPUT ${TW_DATA_DIR}/pc/${cursor}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/pc
    COMMAND ddswriter A8R8G8B8 ${CMAKE_CURRENT_SOURCE_DIR}/textures/${cursor}.txt ${TW_DATA_DIR}/pc/${cursor}.dds
    DEPENDS ddswriter ${CMAKE_CURRENT_SOURCE_DIR}/textures/${cursor}.txt
    COMMENT "Default data: pc/${cursor}.dds")
  list(APPEND TW_CURSOR_FILES ${TW_DATA_DIR}/pc/${cursor}.dds)
endforeach()
add_custom_target(texture_data DEPENDS ${TW_CURSOR_FILES})
add_dependencies(default_data texture_data)
