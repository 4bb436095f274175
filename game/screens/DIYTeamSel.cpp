#include "game/screens/DIYTeamSel.h"

#include "game/data/GameData.h"
#include "game/screens/DIY.h"

namespace {
struct State {
    int32_t clubs[DIYTEAMSEL_LIST_CAPACITY];
    int32_t clubCount;
    DiyGridPick picks[DIYTEAMSEL_PICKS];
    int32_t pickCount;
    int32_t humanCount;
    int32_t page;
};
State s;
} // namespace

void DIYTeamSel_ResetState()
{
    for (int32_t &id : s.clubs) id = -1;
    for (DiyGridPick &p : s.picks) p = {-1, DIYPICK_EMPTY};
    s.clubCount = s.pickCount = s.humanCount = s.page = 0;
    DiySetup *setup = DIY_GetSetup();
    setup->teamType = setup->region = setup->country = setup->league = 0;
    setup->unused = 0;
    setup->editTables = GameData::GetEditTables();
}

const DiyGridPick *DIYTeamSel_GetPicks(int32_t *count, int32_t *humans)
{
    if (count) *count = s.pickCount;
    if (humans) *humans = s.humanCount;
    return s.picks;
}
