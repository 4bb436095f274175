// Stand in for the panel templates that the squad, team-choice, custom-player
// and data-editor screens place in their scripts, until those screens are
// built: the handlers the template dispatcher installs, each keeping the
// panel as its script laid it out.
#pragma once

struct EditTables;
struct PanelItem;

// "TeamVTeam": enter and resume (the two teams of the match).
void TeamVTeam_OnEnter(PanelItem *panel);
// "TeamName": enter and per-frame (the chosen team's name).
void TeamName_OnEnter(PanelItem *panel);
void TeamName_OnUpdate(PanelItem *panel, int kind, float value);
// "SquadList": enter and per-frame (one column of sixteen players).
void SquadList_OnEnter(PanelItem *panel);
void SquadList_OnUpdate(PanelItem *panel, int kind, float value);
// "SplitList": enter and per-frame (two columns of eight); the list reads
// the edit tables taken when the template is bound.
void SplitList_OnEnter(PanelItem *panel);
void SplitList_OnUpdate(PanelItem *panel, int kind, float value);
void SplitList_SetEditTables(EditTables *tables);
EditTables *SplitList_GetEditTables();
// "NameEdit": enter and per-frame (a club's players' names).
void NameEdit_OnEnter(PanelItem *panel);
void NameEdit_OnUpdate(PanelItem *panel, int kind, float value);
// "CompName": enter, per-frame and leave (competition names and graphics).
void CompName_OnEnter(PanelItem *panel);
void CompName_OnUpdate(PanelItem *panel, int kind, float value);
void CompName_OnLeave(PanelItem *panel);
