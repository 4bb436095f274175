/*
 * Connects a screen number to the function that installs that screen's handlers.
 * ScreenBinders_Bind asks the dispatcher for the name behind the number, then compares it by text
 * with the names in a constant table and calls the bind function of the matching row. The table
 * holds no state, so binding again simply runs the same function on the screen passed in. A name
 * without a row is not an error: the screen is left as it was.
 */
#include "game/screens/ScreenBinders.h"

#include "game/screens/CntConfig2.h"
#include "game/screens/Commiser.h"
#include "game/screens/Congrats.h"
#include "game/screens/ContConfig.h"
#include "game/screens/ContSelect.h"
#include "game/screens/Debug.h"
#include "game/screens/CupIntro.h"
#include "game/screens/CupScore.h"
#include "game/screens/DataEditor.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomSel.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIYComp.h"
#include "game/screens/DIYCup.h"
#include "game/screens/DIYLeague.h"
#include "game/screens/DIYSel.h"
#include "game/screens/DIYTeamSel.h"
#include "game/screens/DIYTour.h"
#include "game/screens/Dummy.h"
#include "game/screens/Fixtures.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/Friendly.h"
#include "game/screens/InMatch.h"
#include "game/screens/KitEditor.h"
#include "game/screens/League.h"
#include "game/screens/LoadCust.h"
#include "game/screens/ManageCust.h"
#include "game/screens/MatchCond.h"
#include "game/screens/MatchScore.h"
#include "game/screens/MatchStats.h"
#include "game/screens/NameEdMenu.h"
#include "game/screens/NwCstGame.h"
#include "game/screens/Penalty.h"
#include "game/screens/Options.h"
#include "game/screens/PauseMen.h"
#include "game/screens/PreMatchV.h"
#include "game/screens/PresetRule.h"
#include "game/screens/ReplayMenu.h"
#include "game/screens/SquadSelect.h"
#include "game/screens/Load.h"
#include "game/screens/SelMemCrd.h"
#include "game/screens/StartScrn.h"
#include "game/screens/TeamSelect.h"
#include "game/screens/TestScreen.h"
#include "game/screens/TopScorers.h"
#include "game/screens/Unlock.h"
#include "game/screens/Upgrade.h"
#include "game/ui/frontend/ScreenDispatch.h"

#include <cstring>

namespace {
// One table entry: the screen name as the dispatcher spells it, and the function to run for it.
// The name is compared with strcmp, so its case and spelling must match exactly.
struct BinderRow {
    const char *name;
    // Called with a screen that ScreenBinders_Bind has already checked for null.
    void (*bind)(Screen *screen);
};

// The screens with code of their own; the others keep the default behaviour.
const BinderRow kBinders[] = {
    {"TestScreen", TestScreen_Bind},
    {"ContSelect", ContSelect_Bind},
    {"Friendly", Friendly_Bind},
    {"MatchCond", MatchCond_Bind},
    {"SquadSelect", SquadSelect_Bind},
    {"PreMatchV", PreMatchV_Bind},
    {"CntConfig2", CntConfig2_Bind},
    {"StartScrn", StartScrn_Bind},
    {"SelMemCrd", SelMemCrd_Bind},
    {"Load", Load_Bind},
    {"MatchScore", MatchScore_Bind},
    {"Dummy", Dummy_Bind},
    {"MatchStats", MatchStats_Bind},
    {"Penalty", Penalty_Bind},
    {"ReplayMenu", ReplayMenu_Bind},
    {"PauseMen", PauseMen_Bind},
    {"InMatch", InMatch_Bind},
    {"Options", Options_Bind},
    {"Fixtures", Fixtures_Bind},
    {"League", League_Bind},
    {"CupIntro", CupIntro_Bind},
    {"CupScore", CupScore_Bind},
    {"PresetRule", PresetRule_Bind},
    {"TopScorers", TopScorers_Bind},
    {"TeamSelect", TeamSelect_Bind},
    {"DIYSel", DIYSel_Bind},
    {"DIYComp", DIYComp_Bind},
    {"DIYLeague", DIYLeague_Bind},
    {"DIYCup", DIYCup_Bind},
    {"DIYTour", DIYTour_Bind},
    {"DIYTeamSel", DIYTeamSel_Bind},
    {"Commiser", Commiser_Bind},
    {"Congrats", Congrats_Bind},
    {"Unlock", Unlock_Bind},
    {"Upgrade", Upgrade_Bind},
    {"NameEdMenu", NameEdMenu_Bind},
    {"DataEditor", DataEditor_Bind},
    {"LoadCust", LoadCust_Bind},
    {"NwCstGame", NwCstGame_Bind},
    {"ManageCust", ManageCust_Bind},
    {"CustomSel", CustomSel_Bind},
    {"KitEditor", KitEditor_Bind},
    {"CustomTeam", CustomTeam_Bind},
    {"CustPlayEd", CustPlayEd_Bind},
    {"GmeScTool", GmeScTool_Bind},
    {"ContConfig", ContConfig_Bind},
    {"Debug", Debug_Bind},
};
} // namespace

// The number is not used as an index into kBinders, so rows can be reordered freely. A new screen
// with its own code needs an include and a row here, or its bind function is not reached from this
// table.
void ScreenBinders_Bind(int binder, Screen *screen)
{
    const char *name = ScreenDispatch_GetName(binder);
    // strcmp needs a real string, so a number without a name must stop here.
    if (!name || !screen) return;
    // The search does not stop at a match. The names in the table are distinct, so at most one
    // bind function runs; a duplicated row would bind the screen twice.
    for (const BinderRow &row : kBinders)
        if (std::strcmp(row.name, name) == 0) row.bind(screen);
}
