// A match through the real game frame with controller port 0 on side 0 and a
// scripted pad: every open-play frame the stick reaches the port's active man
// as the camera turns it. (The default data has no locomotion banks, so his
// steps are not measured here.)
#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(HumanMatchTest, TheStickReachesThePortsActiveManEveryFrame)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int inPlay = 0, steered = 0;
    const MatchRunResult r = MatchRun_Play(99, 0, 3000, [&](int frame, int after) {
        if (frame == 0 && !after) {
            ScriptedPads_Install();
            ScriptedPads_Connect(0, 1);
        }
        if (!after) {
            // The stick right all along; the pass button tapped now and
            // then so a set piece of ours is taken.
            ScriptedPads_ClearActions();
            ScriptedPads_Press(0, 1);
            if (frame % 40 == 0) ScriptedPads_Press(0, 4);
            return;
        }
        if (PadSlot_GetTeam(0) != 0 || MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
        if (SetPieceState_IsInProgress()) return;
        inPlay++;
        const int man = ActiveMan_GetManOrNone(0, 0);
        if (man < 0) return;
        Footballer *f = MatchEntities_GetMan(0, man);
        float ex, ey;
        PadInput_RotateForCamera(1.0f, 0.0f, &ex, &ey);
        const Vector4 *stick = ManAction_GetStick(f);
        if (std::fabs(stick->x - ex) < 1e-4f && std::fabs(stick->z + ey) < 1e-4f) steered++;
    }, 1);
    ScriptedPads_Remove();
    ASSERT_TRUE(r.started);
    ASSERT_GT(inPlay, 100);
    EXPECT_EQ(steered, inPlay);
}

} // namespace
