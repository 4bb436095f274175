#include "game/screens/TeamMgmt.h"

#include "game/shell/ServiceLog.h"

void TeamMgmt_LoadFormation(int side) { ServiceLog_Record("TeamMgmt_LoadFormation", side); }
void TeamMgmt_ResetSide(int side) { ServiceLog_Record("TeamMgmt_ResetSide", side); }
void TeamMgmt_MarkSideDirty(int side) { ServiceLog_Record("TeamMgmt_MarkSideDirty", side); }
void TeamMgmt_LoadSideFromTeamSheet(int side) { ServiceLog_Record("TeamMgmt_LoadSideFromTeamSheet", side); }
void TeamMgmt_UpdateSide(int side) { ServiceLog_Record("TeamMgmt_UpdateSide", side); }
void TeamMgmt_CaptureSlotOrder(int side) { ServiceLog_Record("TeamMgmt_CaptureSlotOrder", side); }
void TeamMgmt_ClearSideActive(int side) { ServiceLog_Record("TeamMgmt_ClearSideActive", side); }

void TeamMgmt_ClearPending() { ServiceLog_Record("TeamMgmt_ClearPending", 0); }
void TeamMgmt_DrawSubstitutionBoard(int a0, int, int) { ServiceLog_Record("TeamMgmt_DrawSubstitutionBoard", a0); }
