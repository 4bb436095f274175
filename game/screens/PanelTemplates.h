// Stand in for the panel templates that the squad, team-choice and
// custom-player screens place in their scripts, until those screens are
// built: the handlers the template dispatcher installs, each keeping the
// panel as its script laid it out. The data editor's templates are
// "CompName", "TeamName" and "NameEdit" (modules of their own).
#pragma once

struct EditTables;
struct PanelItem;

// "TeamVTeam": enter and resume (the two teams of the match).
void TeamVTeam_OnEnter(PanelItem *panel);
// "SquadList": enter and per-frame (one column of sixteen players).
void SquadList_OnEnter(PanelItem *panel);
void SquadList_OnUpdate(PanelItem *panel, int kind, float value);
// "SplitList": enter and per-frame (two columns of eight); the list reads
// the edit tables taken when the template is bound.
void SplitList_OnEnter(PanelItem *panel);
void SplitList_OnUpdate(PanelItem *panel, int kind, float value);
void SplitList_SetEditTables(EditTables *tables);
EditTables *SplitList_GetEditTables();
