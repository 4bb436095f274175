# The animated scene objects "actions\animobj.b64" (props, the cup in five
# colours, attachment tables), made by animobjgen and read back through the
# game's own archive check.
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/actions/animobj.b64
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DATA_DIR}/actions
  COMMAND animobjgen ${TW_DATA_DIR}
  DEPENDS animobjgen
  COMMENT "Default data: the animated scene objects")
add_custom_target(animobj_data DEPENDS ${TW_DATA_DIR}/actions/animobj.b64)
add_dependencies(default_data animobj_data)
