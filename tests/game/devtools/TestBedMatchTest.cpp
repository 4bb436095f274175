// The test beds in a headless match of their round kinds: the match starts
// the bed of its tool, hands it the primary pad, and the bed's menu shows
// and edits values with that pad.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/MatchInfo.h"
#include "game/devtools/DevMenu.h"
#include "game/devtools/GKTestBed.h"
#include "game/devtools/SetPieceTestBed.h"
#include "game/match/MatchTick.h"
#include "game/shell/MatchFlow.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

namespace {

struct PadScript {
    std::vector<std::vector<int>> presses; // per match frame: pressed actions
    std::vector<std::vector<int>> holds;   // held with them
};

// Runs a match of the round kind; `check` sees each match frame after it ran
// with the frame's index in the match.
template <typename Check>
MatchRunResult PlayWithPad(int roundKind, const PadScript &script, Check check)
{
    ScriptedPads_Install();
    ScriptedPads_Connect(0, 1);
    int matchFrame = -1;
    MatchRunResult r = MatchRun_Play(7, 0, 400, [&](int, int after) {
        if (!after) {
            if (MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) {
                MatchInfo_SetRoundKind(roundKind);
                return;
            }
            matchFrame++;
            ScriptedPads_ClearActions();
            if (matchFrame < (int)script.presses.size()) {
                for (int a : script.presses[matchFrame]) ScriptedPads_Press(0, a);
                if (matchFrame < (int)script.holds.size())
                    for (int a : script.holds[matchFrame]) ScriptedPads_Press(0, a);
            }
            return;
        }
        if (matchFrame >= 0) check(matchFrame);
    });
    ScriptedPads_Remove();
    return r;
}

TEST(TestBedMatchTest, GoalkeeperTestBedMenuShowsAndEditsInItsMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the build's default data set is missing";
    // Menu on; into "Shot Save Mode"; down to "Visual Debug Aids"; flip it.
    PadScript script;
    script.presses = {{}, {8}, {}, {1}, {}, {3}, {}, {3}, {}, {3}, {}, {3}, {}};
    script.holds = {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {5}, {}};
    int sawActive = 0, sawVisible = 0, aidsBefore = -1, aidsAfter = -1;
    uint64_t ticksWhileShown[2] = {0, 0};
    PlayWithPad(16, script, [&](int frame) {
        sawActive |= GKTestBed_IsActive();
        sawVisible |= DevMenu_IsVisible();
        if (frame == 4) {
            EXPECT_EQ(*DevMenu_GetCurrentSlot(), GKTestBed_GetShotSaverMenu());
        }
        if (frame == 6) ticksWhileShown[0] = MatchTick_Get();
        if (frame == 10) aidsBefore = GKTestBed_GetVisualAids();
        if (frame == 12) {
            ticksWhileShown[1] = MatchTick_Get();
            aidsAfter = GKTestBed_GetVisualAids();
        }
    });
    EXPECT_EQ(sawActive, 1);
    EXPECT_EQ(sawVisible, 1);
    // The toggle keeps its value from match to match; the edit flips it.
    ASSERT_NE(aidsBefore, -1);
    EXPECT_EQ(aidsAfter, !aidsBefore);
    // A visible menu holds the match.
    EXPECT_EQ(ticksWhileShown[0], ticksWhileShown[1]);
    EXPECT_EQ(GKTestBed_IsRunning(), 0);
    EXPECT_EQ(DevMenu_IsOpen(), 0);
}

TEST(TestBedMatchTest, SetPieceTestBedMenuEditsTheAwardInItsMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the build's default data set is missing";
    PadScript script;
    script.presses = {{}, {8}, {}, {1}, {}, {2}, {}};
    script.holds = {{}, {}, {}, {}, {}, {5}, {}};
    int awarded = -1, running = 0;
    PlayWithPad(15, script, [&](int frame) {
        running |= SetPieceTestBed_IsActive();
        if (frame == 6) awarded = *SetPieceTestBed_TeamAwarded();
    });
    EXPECT_EQ(running, 1);
    EXPECT_EQ(awarded, 1);
    EXPECT_EQ(SetPieceTestBed_IsRunning(), 0);
}

TEST(TestBedMatchTest, NormalMatchRunsNoTestBed)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the build's default data set is missing";
    int seen = 0;
    PlayWithPad(0, PadScript{{{8}, {}}, {}}, [&](int) {
        seen |= GKTestBed_IsActive() | SetPieceTestBed_IsActive() | DevMenu_IsVisible();
    });
    EXPECT_EQ(seen, 0);
}

} // namespace
