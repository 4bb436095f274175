// The in-match team management, per side 0 or 1.
#pragma once

void TeamMgmt_LoadFormation(int side);
void TeamMgmt_ResetSide(int side);
void TeamMgmt_MarkSideDirty(int side);
void TeamMgmt_LoadSideFromTeamSheet(int side);
void TeamMgmt_UpdateSide(int side);
void TeamMgmt_CaptureSlotOrder(int side);
void TeamMgmt_ClearSideActive(int side);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void TeamMgmt_ClearPending();
void TeamMgmt_DrawSubstitutionBoard(int a0, int a1, int a2);
