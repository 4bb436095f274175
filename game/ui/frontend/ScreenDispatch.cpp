#include "game/ui/frontend/ScreenDispatch.h"

#include "game/screens/ScreenBinders.h"
#include "game/ui/frontend/Screen.h"

#include <cstring>

namespace {
const char *const kNames[SCREENDISPATCH_SCREENS] = {
    "StartScrn",  "TestScreen", "Options",    "ContSelect", "InMatch",    "Dummy",      "PauseMen",   "ContConfig",
    "CntConfig2", "ReplayMenu", "TeamSelect", "DIYTeamSel", "SquadSelect", "MatchCond", "League",     "PresetRule",
    "DIYComp",    "Fixtures",   "PreMatchV",  "CustomTeam", "MatchScore", "KitEditor",  "NwCstGame",  "CupScore",
    "Commiser",   "CustPlayEd", "DataEditor", "DIYSel",     "DIYCup",     "DIYLeague",  "DIYTour",    "Congrats",
    "TopScorers", "Debug",      "ManageCust", "Friendly",   "CustomSel",  "CupIntro",   "Penalty",    "NameEdMenu",
    "Upgrade",    "Unlock",     "Load",       "SelMemCrd",  "LoadCust",   "GmeScTool",  "MatchStats"};
} // namespace

int Screen_Dispatch(Screen *screen)
{
    if (!screen) return 0;
    for (int i = 0; i < SCREENDISPATCH_SCREENS; i++) {
        if (std::strcmp(screen->name, kNames[i]) != 0) continue;
        ScreenBinders_Bind(i, screen);
        return i + 1;
    }
    return 0;
}

const char *ScreenDispatch_GetName(int index)
{
    return index >= 0 && index < SCREENDISPATCH_SCREENS ? kNames[index] : nullptr;
}
