#include "game/data/SquadPick.h"

#include "game/shell/ServiceLog.h"

void SquadPick_CommitSelection(SquadPick *pick)
{
    ServiceLog_Record("SquadPick_CommitSelection", pick ? pick->side : -1);
}

void SquadPick_ApplyToTeamSheet(SquadPick *pick, int flag)
{
    ServiceLog_Record("SquadPick_ApplyToTeamSheet", pick ? pick->side * 10 + flag : -1);
}
