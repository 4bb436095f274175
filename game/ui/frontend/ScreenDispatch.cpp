#include "game/ui/frontend/ScreenDispatch.h"

#include "game/screens/InMatch.h"
#include "game/ui/frontend/Panel.h"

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

const char *ScreenDispatch_GetName(int index)
{
    return index >= 0 && index < SCREENDISPATCH_SCREENS ? kNames[index] : nullptr;
}

PanelTemplate *PanelTemplate_Dispatch(PanelTemplate *panelTemplate)
{
    if (!panelTemplate) return nullptr;
    // The other six templates' handlers come with their screens.
    if (std::strcmp(panelTemplate->name, "Header") == 0) {
        panelTemplate->enterHandler = InMatch_HeaderEnter;
        return panelTemplate;
    }
    return nullptr;
}

void ScreenDispatch_BindTemplate(PanelTemplate *panelTemplate) { PanelTemplate_Dispatch(panelTemplate); }
