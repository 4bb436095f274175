// Stands in for a side's squad selection until the squad selection screens
// are built: the pick keeps only whether it was committed and with which
// flag it was last applied to the team sheet; the sheet itself is unchanged.
#pragma once

struct SquadPick {
    int side;
    int committed;    // 1 once the selection was committed
    int appliedFlag;  // flag of the last application to the team sheet, -1 none
};

void SquadPick_CommitSelection(SquadPick *pick);
void SquadPick_ApplyToTeamSheet(SquadPick *pick, int flag);
