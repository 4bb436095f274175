#include "game/screens/PanelTemplates.h"

namespace {
EditTables *s_splitListTables;
} // namespace

void TeamVTeam_OnEnter(PanelItem *) {}

void SquadList_OnEnter(PanelItem *) {}
void SquadList_OnUpdate(PanelItem *, int, float) {}

void SplitList_OnEnter(PanelItem *) {}
void SplitList_OnUpdate(PanelItem *, int, float) {}
void SplitList_SetEditTables(EditTables *tables) { s_splitListTables = tables; }
EditTables *SplitList_GetEditTables() { return s_splitListTables; }
