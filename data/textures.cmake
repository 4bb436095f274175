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
# The front end's sprite textures "frontend\textures.big" (named by
# "frontend\sprites.lua"): the sprite sheet, 32 x 32 A8R8G8B8.
set(TW_FE_TEXTURE_STAGE ${PROJECT_BINARY_DIR}/data/fe_textures)
set(TW_FE_TEXTURES fe_sheet)
set(TW_FE_TEXTURE_ENTRIES)
foreach(t IN LISTS TW_FE_TEXTURES)
  add_custom_command(
    OUTPUT ${TW_FE_TEXTURE_STAGE}/${t}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_FE_TEXTURE_STAGE}
    COMMAND ddswriter A8R8G8B8 ${CMAKE_CURRENT_SOURCE_DIR}/textures/${t}.txt ${TW_FE_TEXTURE_STAGE}/${t}.dds
    DEPENDS ddswriter ${CMAKE_CURRENT_SOURCE_DIR}/textures/${t}.txt
    COMMENT "Default data: sprite texture ${t}")
  list(APPEND TW_FE_TEXTURE_ENTRIES ${t}.dds=${TW_FE_TEXTURE_STAGE}/${t}.dds)
endforeach()
tw_bigpack(${TW_DATA_DIR}/frontend/textures.big ENTRIES ${TW_FE_TEXTURE_ENTRIES})
add_custom_target(texture_data DEPENDS ${TW_CURSOR_FILES} ${TW_DATA_DIR}/frontend/textures.big)
add_dependencies(default_data texture_data)
