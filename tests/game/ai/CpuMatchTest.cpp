#include "game/actions/ActionExec.h"
#include "game/actions/ManAction.h"
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/OffBallIdle.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/TacticsSwap.h"
#include "game/ai/TeamShape.h"
#include "game/characters/AnimFlags.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

float SpotDistance(int t, int m)
{
    Vector4 spot, pos;
    TeamShape_GetManSpot(&spot, t, m);
    MatchEntities_GetManPosition(&pos, t, m);
    return std::hypot(spot.x - pos.x, spot.z - pos.z);
}

struct Result {
    std::vector<float> positions;
    float spotDistance[2][11];
};

Result PlayFrames(int frames, int holder = -1)
{
    ActionScene scene;
    AnimMoveRow walk = *AnimFlags_GetMoveRow(371);
    walk.animId = ActionScene::Anim(ACTIONBANK_STEP);
    walk.mirrored = 0;
    AnimFlags_SetMoveRow(371, &walk);
    PadSlot_Init();
    ActiveMan_Init();
    // One computer controller slot a side: the holder's for his side, else man 10.
    for (int t = 0; t < 2; t++) {
        ActiveMan_SetSlots(t, 1, 0);
        ActiveMan_Assign(t, 0, t == 0 && holder >= 0 ? holder : 10);
    }
    PowerBar_Init();
    Difficulty_Init();
    TacticsSwap_Init();
    PossessorBrain_Init();
    CpuDefend_Init();
    CpuPad_Init();
    TeamShape_Init();
    TeamShape_InitRecords();
    if (holder >= 0) {
        Possession_GiveBallTo(ActionScene::Man(0, holder));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    for (int f = 0; f < frames; f++) {
        // The match frame's order: frame reset, the AI, then each man's action.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) ManAction_FrameReset(ActionScene::Man(t, m));
        TeamShape_Update();
        OffBallIdle_Update();
        PossessorBrain_Update();
        CpuDefend_UpdateAll();
        CpuPad_UpdateAll();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                ActionExec_Update(ActionScene::Ball(), ActionScene::Man(t, m));
                ActionScene::AnimStep(ActionScene::Man(t, m));
            }
    }
    Result out;
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            Vector4 pos;
            MatchEntities_GetManPosition(&pos, t, m);
            out.positions.push_back(pos.x);
            out.positions.push_back(pos.z);
            out.spotDistance[t][m] = SpotDistance(t, m);
        }
    return out;
}

} // namespace

TEST(CpuMatchTest, OffBallMenWalkToTheirSpotsTheSameWayTwice)
{
    // The furthest man starts about 26 m from his spot; a step is 0.6 m in
    // ten frames. Each side's man 10 is its computer slot's man, driven by
    // his pad instead.
    Result a = PlayFrames(700);
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 10; m++) EXPECT_LT(a.spotDistance[t][m], 1.0f) << t << " " << m;
    Result b = PlayFrames(700);
    EXPECT_EQ(a.positions, b.positions);
}

TEST(CpuMatchTest, ThePadsDriveTheHolderAndTheClosingDefender)
{
    // Team 0's man 5 holds the ball: his brain's pad takes him toward the
    // goal at +x; team 1's computer man (10) closes down on the ball.
    const Vector4 holderStart = {-5.0f, 0.0f, 0.0f, 1.0f};
    Result r = PlayFrames(60, 5);
    EXPECT_GT(r.positions[2 * 5], holderStart.x + 1.0f);
    const float defenderX = r.positions[2 * (11 + 10)], defenderZ = r.positions[2 * (11 + 10) + 1];
    // He started at (20, 15); the ball is at the centre spot.
    EXPECT_LT(std::hypot(defenderX, defenderZ), std::hypot(20.0f, 15.0f) - 1.0f);
}
