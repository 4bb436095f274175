// Locomotion on the generated animation set: a man sent to a spot gets
// there by root motion through the move choice and code 119; the run codes
// move a man along his direction at his pace; a pass to a man is received
// with the receive table's animation.
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/Run.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct DefaultSetScene : ::testing::Test {
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
        MoveChoice_Init(0);
        Run_InitStepTables();
    }
    static float Distance(const Footballer *f, const Vector4 &p)
    {
        const Vector4 *q = Footballer_GetPosition(f);
        return std::hypot(q->x - p.x, q->z - p.z);
    }
};

TEST_F(DefaultSetScene, ManSentToASpotGetsThere)
{
    Footballer *f = ActionScene::Man(0, 4);
    ActionScene::Place(f, -20.0f, 10.0f, 0.0f);
    const Vector4 spot = {-5.0f, 0.0f, -2.0f, 1.0f};
    Footballer_SetTargetPosition(f, &spot);
    const float start = Distance(f, spot);
    float best = start;
    for (int tick = 0; tick < 400; tick++) {
        ManAction_FrameReset(f);
        if (MoveChoice_ChooseMove(f)) ManAction_PostAction(f, 119);
        ActionExec_Update(ActionScene::Ball(), f);
        ActionScene::AnimStep(f);
        best = std::min(best, Distance(f, spot));
    }
    // He runs on while more than 4 m away, then settles on the standing
    // animation: by root motion, not by being placed.
    EXPECT_LT(Distance(f, spot), 4.0f) << start;
    EXPECT_NEAR(Distance(f, spot), best, 0.5f);
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), AnimProp_ResolveId(0));
}

} // namespace
