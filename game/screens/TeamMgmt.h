// Stands in for the in-game team management until it is built: no panels
// are shown. Per side (0 or 1) it keeps what the match flow's preparation
// and the match handler touch: the formation choice and the sixteen row
// players loaded from the team sheet, the dirty mark and the three pending
// substitution entries.
#pragma once
#include <cstdint>

// The preparation steps of a side, run by the match flow in this order.
// The formation-panel choice from the team sheet's formation.
void TeamMgmt_LoadFormation(int side);
// Clears the side: no pending substitution, not dirty.
void TeamMgmt_ResetSide(int side);
void TeamMgmt_MarkSideDirty(int side);
// The sixteen rows' players from the team sheet's line-up.
void TeamMgmt_LoadSideFromTeamSheet(int side);
// The side's list refresh.
void TeamMgmt_UpdateSide(int side);
// Rebuilds and sorts the side's management list (apply 1 also applies it
// to the team sheet): the list refresh.
void TeamMgmt_SortAvailable(int side, int apply);
// Captures the slot order of the eleven rows on the pitch.
void TeamMgmt_CaptureSlotOrder(int side);
void TeamMgmt_ClearSideActive(int side);

// The side's formation-panel choice; -1 for another side.
int TeamMgmt_GetActivePanel(int side);
// The player id on a row (0 to 15); -1 out of range or not loaded.
int32_t TeamMgmt_GetRowPlayer(int side, int row);
int TeamMgmt_IsSideDirty(int side);

// Records a pending substitution (the rows going off and coming on) in the
// side's first free entry of three; nothing when all three are in use.
void TeamMgmt_AddSubstitutionEntry(int side, int offRow, int onRow);
int TeamMgmt_CountPendingSubstitutions(int side);
// Forgets both sides' pending substitutions (at a restart of the match).
void TeamMgmt_ClearPending();
// Debug drawing of the side's substitution board in the match render.
void TeamMgmt_DrawSubstitutionBoard(int side, int large, int ignored);
