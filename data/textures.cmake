# The default textures: the mouse pointer "pc\pointer.dds" (file id 162),
# written by ddswriter from its text picture as a 32 x 32 A8R8G8B8 image.
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/pc/pointer.dds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/pc
  COMMAND ddswriter A8R8G8B8 ${CMAKE_CURRENT_SOURCE_DIR}/textures/pointer.txt ${TW_DATA_DIR}/pc/pointer.dds
  DEPENDS ddswriter ${CMAKE_CURRENT_SOURCE_DIR}/textures/pointer.txt
  COMMENT "Default data: pc/pointer.dds")
add_custom_target(texture_data DEPENDS ${TW_DATA_DIR}/pc/pointer.dds)
add_dependencies(default_data texture_data)
