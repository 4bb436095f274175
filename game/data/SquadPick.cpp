#include "game/data/SquadPick.h"

void SquadPick_CommitSelection(SquadPick *pick)
{
    if (pick) pick->committed = 1;
}

void SquadPick_ApplyToTeamSheet(SquadPick *pick, int flag)
{
    if (pick) pick->appliedFlag = flag;
}
