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
# "frontend\sprites.lua"), each "<member>:<format>:<picture>": the sprite
# sheet, the pictures sheet and the backgrounds of the main menu, the team
# choice, the controller choice, the match-day screens, the competition
# screens, the data editor, the end-of-competition, upgrade and unlock
# screens and the match loading pictures by language, the custom career's
# backgrounds (placeholders) (A8R8G8B8), and
# the kit shirts twice as P8
# (each team's icon recolours its own palette).
set(TW_FE_TEXTURE_STAGE ${PROJECT_BINARY_DIR}/data/fe_textures)
set(TW_FE_TEXTURES fe_sheet:A8R8G8B8:fe_sheet fe_icons:A8R8G8B8:fe_icons m_men_bg:A8R8G8B8:m_men_bg team_sel:A8R8G8B8:team_sel Generic:A8R8G8B8:team_sel cont_slpc:A8R8G8B8:cont_slpc match_cnd:A8R8G8B8:match_cnd squad_sel:A8R8G8B8:squad_sel pre_match:A8R8G8B8:pre_match ctf_pre_mat:A8R8G8B8:ctf_pre_mat post_match:A8R8G8B8:post_match post_mat_cp:A8R8G8B8:post_mat_cp group_stats:A8R8G8B8:group_stats cup_intro:A8R8G8B8:cup_intro comp_rules:A8R8G8B8:comp_rules top_scorers:A8R8G8B8:top_scorers data_ed_bg:A8R8G8B8:data_ed_bg DemLoadE:A8R8G8B8:demload DemLoadF:A8R8G8B8:demload DemLoadI:A8R8G8B8:demload DemLoadS:A8R8G8B8:demload DemLoadG:A8R8G8B8:demload woncup:A8R8G8B8:woncup upgrade_pl:A8R8G8B8:upgrade_pl ul_shirt:A8R8G8B8:ul_shirt ul_shorts:A8R8G8B8:ul_shorts ul_boots:A8R8G8B8:ul_boots ul_pitch:A8R8G8B8:ul_pitch ul_ball:A8R8G8B8:ul_ball ul_hair:A8R8G8B8:ul_hair sel_c_tm:A8R8G8B8:team_sel manage_tm:A8R8G8B8:team_sel sel_comp:A8R8G8B8:team_sel kits_home:P8:kits kits_away:P8:kits)
set(TW_FE_TEXTURE_ENTRIES)
foreach(spec IN LISTS TW_FE_TEXTURES)
  string(REPLACE ":" ";" parts ${spec})
  list(GET parts 0 t)
  list(GET parts 1 format)
  list(GET parts 2 picture)
  add_custom_command(
    OUTPUT ${TW_FE_TEXTURE_STAGE}/${t}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_FE_TEXTURE_STAGE}
    COMMAND ddswriter ${format} ${CMAKE_CURRENT_SOURCE_DIR}/textures/${picture}.txt ${TW_FE_TEXTURE_STAGE}/${t}.dds
    DEPENDS ddswriter ${CMAKE_CURRENT_SOURCE_DIR}/textures/${picture}.txt
    COMMENT "Default data: sprite texture ${t}")
  list(APPEND TW_FE_TEXTURE_ENTRIES ${t}.dds=${TW_FE_TEXTURE_STAGE}/${t}.dds)
endforeach()
tw_bigpack(${TW_DATA_DIR}/frontend/textures.big ENTRIES ${TW_FE_TEXTURE_ENTRIES})
# The friendly section's archive: the backgrounds its screens name.
tw_bigpack(${TW_DATA_DIR}/frontend/friendly.big ENTRIES team_sel.dds=${TW_FE_TEXTURE_STAGE}/team_sel.dds
           cont_slpc.dds=${TW_FE_TEXTURE_STAGE}/cont_slpc.dds match_cnd.dds=${TW_FE_TEXTURE_STAGE}/match_cnd.dds
           squad_sel.dds=${TW_FE_TEXTURE_STAGE}/squad_sel.dds pre_match.dds=${TW_FE_TEXTURE_STAGE}/pre_match.dds
           ctf_pre_mat.dds=${TW_FE_TEXTURE_STAGE}/ctf_pre_mat.dds post_match.dds=${TW_FE_TEXTURE_STAGE}/post_match.dds
           post_mat_cp.dds=${TW_FE_TEXTURE_STAGE}/post_mat_cp.dds)
# The custom career section's archive: the backgrounds its screens name.
tw_bigpack(${TW_DATA_DIR}/frontend/custom.big ENTRIES sel_c_tm.dds=${TW_FE_TEXTURE_STAGE}/sel_c_tm.dds
           manage_tm.dds=${TW_FE_TEXTURE_STAGE}/manage_tm.dds sel_comp.dds=${TW_FE_TEXTURE_STAGE}/sel_comp.dds
           generic.dds=${TW_FE_TEXTURE_STAGE}/Generic.dds)
add_custom_target(texture_data DEPENDS ${TW_CURSOR_FILES} ${TW_DATA_DIR}/frontend/textures.big
                  ${TW_DATA_DIR}/frontend/friendly.big ${TW_DATA_DIR}/frontend/custom.big)
add_dependencies(default_data texture_data)
