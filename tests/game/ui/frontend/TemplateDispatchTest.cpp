// The panel-template dispatcher: the seven templates with code of their own
// get their handlers by exact name; others get none.
#include <gtest/gtest.h>

#include "game/data/GameData.h"
#include "game/screens/CompName.h"
#include "game/screens/InMatch.h"
#include "game/screens/NameEdit.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/TeamName.h"
#include "game/screens/SquadList.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/ScreenDispatch.h"

namespace {

// One row of the dispatch table as the test expects it. A null handler means that the record's
// field must be null after dispatch, not that it goes unchecked.
struct Expected {
    const char *name;
    PanelItemHandler enter, resume, exitDone;
    PanelItemTickHandler tick;
};

TEST(TemplateDispatchTest, EachTemplateWithCodeGetsItsHandlersByExactName)
{
    // The rows "squadlist" and "SquadList2" differ from a bound name only in case or by one added
    // character, so they catch a match that ignores case or compares just a prefix.
    const Expected cases[] = {
        {"Header", InMatch_HeaderEnter, nullptr, nullptr, nullptr},
        {"TeamVTeam", TeamVTeam_OnEnter, TeamVTeam_OnEnter, nullptr, nullptr},
        {"TeamName", TeamName_OnEnter, nullptr, nullptr, TeamName_OnUpdate},
        {"SquadList", SquadList_OnEnter, nullptr, nullptr, SquadList_OnUpdate},
        {"SplitList", SplitList_OnEnter, nullptr, nullptr, SplitList_OnUpdate},
        {"NameEdit", NameEdit_OnEnter, nullptr, nullptr, NameEdit_OnUpdate},
        {"CompName", CompName_OnEnter, nullptr, CompName_OnLeave, CompName_OnUpdate},
        {"squadlist", nullptr, nullptr, nullptr, nullptr},
        {"SquadList2", nullptr, nullptr, nullptr, nullptr},
        {"Tooltip", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.name);
        // A zeroed record for each row keeps handlers from the previous name out of the null
        // checks.
        PanelTemplate record{};
        PanelTemplate *t = &record;
        PanelTemplate_SetName(t, c.name);
        PanelTemplate *bound = PanelTemplate_Dispatch(t);
        // Dispatch returns the record when it binds handlers and null otherwise. The enter handler
        // can stand for "bound" because every bound row has one.
        EXPECT_EQ(bound, c.enter ? t : nullptr);
        EXPECT_EQ(t->enterHandler, c.enter);
        EXPECT_EQ(t->resumeHandler, c.resume);
        EXPECT_EQ(t->exitDoneHandler, c.exitDone);
        EXPECT_EQ(t->tickHandler, c.tick);
    }
}

TEST(TemplateDispatchTest, TheSplitListReadsTheEditTablesItWasBoundWith)
{
    // Clearing the tables first proves that this dispatch set them, since the test above also
    // dispatches "SplitList".
    SplitList_SetEditTables(nullptr);
    PanelTemplate record{};
    PanelTemplate_SetName(&record, "SplitList");
    ASSERT_EQ(PanelTemplate_Dispatch(&record), &record);
    EXPECT_EQ(SplitList_GetEditTables(), GameData::GetEditTables());
    EXPECT_EQ(PanelTemplate_Dispatch(nullptr), nullptr);
}

} // namespace
