// A side's squad selection, applied when play resumes after the in-match
// team management.
#pragma once

struct SquadPick {
    int side;
};

void SquadPick_CommitSelection(SquadPick *pick);
void SquadPick_ApplyToTeamSheet(SquadPick *pick, int flag);
