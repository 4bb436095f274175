# The engine's shader programs (GLSL bodies the drawing device compiles) in
# "shaders\", and the toon ramps "toon\toon.big" (ToonWhite, ToonWhteN,
# ToonHair) that skinned characters are shaded with.
set(TW_SHADER_FILES PCToonSkinned3D.vso PCToonSkinned3DFast.vso PCToonSkinned3DFastForShadows.vso
    PCToonSkinned3D.pso Facing_fog.vso TSshape_Fog10D0P0S.vso tsshapenolight_Fog.vso skinned_Fog1D0P0S.vso
    skinned_Fog3D0P0S.vso Skinned_Fog0D0P0S.vso TSshapeNoLightFadeWrap.vso tsshapenolightfade.vso)
set(TW_SHADER_OUTPUTS)
foreach(f IN LISTS TW_SHADER_FILES)
  add_custom_command(
    OUTPUT ${TW_DATA_DIR}/shaders/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${f} ${TW_DATA_DIR}/shaders/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${f}
    COMMENT "Default data: shaders/${f}")
  list(APPEND TW_SHADER_OUTPUTS ${TW_DATA_DIR}/shaders/${f})
endforeach()
set(TW_TOON_STAGE ${PROJECT_BINARY_DIR}/data/toon)
set(TW_TOON_ENTRIES)
foreach(t ToonWhite ToonWhteN ToonHair)
  add_custom_command(
    OUTPUT ${TW_TOON_STAGE}/${t}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_TOON_STAGE}
    COMMAND ddswriter A8R8G8B8 ${CMAKE_CURRENT_SOURCE_DIR}/toon/${t}.txt ${TW_TOON_STAGE}/${t}.dds
    DEPENDS ddswriter ${CMAKE_CURRENT_SOURCE_DIR}/toon/${t}.txt
    COMMENT "Default data: toon ramp ${t}")
  list(APPEND TW_TOON_ENTRIES ${t}.dds=${TW_TOON_STAGE}/${t}.dds)
endforeach()
tw_bigpack(${TW_DATA_DIR}/toon/toon.big ENTRIES ${TW_TOON_ENTRIES})
add_custom_target(shader_data DEPENDS ${TW_SHADER_OUTPUTS} ${TW_DATA_DIR}/toon/toon.big)
add_dependencies(default_data shader_data)
