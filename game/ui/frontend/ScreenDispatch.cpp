/*
 * Hands out screen names by index and installs handler functions on panel templates by name.
 * Binding compares the template's name with a small fixed table, writes the matching row's
 * handlers into the template itself and returns it; without a match the template stays as it was.
 * The two tables are separate: one lists screens, the other templates.
 */
#include "game/ui/frontend/ScreenDispatch.h"

#include "game/data/GameData.h"
#include "game/screens/CompName.h"
#include "game/screens/InMatch.h"
#include "game/screens/NameEdit.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/TeamName.h"
#include "game/screens/SquadList.h"
#include "game/ui/frontend/Panel.h"

#include <cstring>

namespace {
// The position is the index callers use, so inserting or moving a name shifts the later ones.
const char *const kNames[SCREENDISPATCH_SCREENS] = {
    "StartScrn",  "TestScreen", "Options",    "ContSelect", "InMatch",    "Dummy",      "PauseMen",   "ContConfig",
    "CntConfig2", "ReplayMenu", "TeamSelect", "DIYTeamSel", "SquadSelect", "MatchCond", "League",     "PresetRule",
    "DIYComp",    "Fixtures",   "PreMatchV",  "CustomTeam", "MatchScore", "KitEditor",  "NwCstGame",  "CupScore",
    "Commiser",   "CustPlayEd", "DataEditor", "DIYSel",     "DIYCup",     "DIYLeague",  "DIYTour",    "Congrats",
    "TopScorers", "Debug",      "ManageCust", "Friendly",   "CustomSel",  "CupIntro",   "Penalty",    "NameEdMenu",
    "Upgrade",    "Unlock",     "Load",       "SelMemCrd",  "LoadCust",   "GmeScTool",  "MatchStats"};
} // namespace

// Index 4 gives "InMatch" and 46 gives "MatchStats"; -1 and 47 both give null.
const char *ScreenDispatch_GetName(int index)
{
    return index >= 0 && index < SCREENDISPATCH_SCREENS ? kNames[index] : nullptr;
}

PanelTemplate *PanelTemplate_Dispatch(PanelTemplate *panelTemplate)
{
    if (!panelTemplate) return nullptr;
    // The templates with code of their own and the handlers they get
    // (names compared exactly).
    struct Binding {
        const char *name;
        PanelItemHandler enter, resume, exitDone;
        PanelItemTickHandler tick;
    };
    // The names are unique, so row order does not affect the result.
    static const Binding kBindings[] = {
        {"Header", InMatch_HeaderEnter, nullptr, nullptr, nullptr},
        {"TeamVTeam", TeamVTeam_OnEnter, TeamVTeam_OnEnter, nullptr, nullptr},
        {"TeamName", TeamName_OnEnter, nullptr, nullptr, TeamName_OnUpdate},
        {"SquadList", SquadList_OnEnter, nullptr, nullptr, SquadList_OnUpdate},
        {"SplitList", SplitList_OnEnter, nullptr, nullptr, SplitList_OnUpdate},
        {"NameEdit", NameEdit_OnEnter, nullptr, nullptr, NameEdit_OnUpdate},
        {"CompName", CompName_OnEnter, nullptr, CompName_OnLeave, CompName_OnUpdate},
    };
    for (const Binding &b : kBindings) {
        if (std::strcmp(panelTemplate->name, b.name) != 0) continue;
        panelTemplate->enterHandler = b.enter;
        // A null in the row leaves the template's current handler in place; only the enter handler
        // is overwritten without a check.
        if (b.resume) panelTemplate->resumeHandler = b.resume;
        if (b.exitDone) panelTemplate->exitDoneHandler = b.exitDone;
        if (b.tick) panelTemplate->tickHandler = b.tick;
        // The split list reads its rows' stars from the edit tables.
        if (b.enter == SplitList_OnEnter) SplitList_SetEditTables(GameData::GetEditTables());
        return panelTemplate;
    }
    return nullptr;
}

// Drops the result, so callers that need to know whether a name matched use
// PanelTemplate_Dispatch.
void ScreenDispatch_BindTemplate(PanelTemplate *panelTemplate) { PanelTemplate_Dispatch(panelTemplate); }
