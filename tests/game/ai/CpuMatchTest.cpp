#include "game/actions/ActionExec.h"
#include "game/actions/ActionTimer.h"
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

Result PlayFrames(int frames)
{
    ActionScene scene;
    AnimMoveRow walk = *AnimFlags_GetMoveRow(371);
    walk.animId = ActionScene::Anim(ACTIONBANK_STEP);
    walk.mirrored = 0;
    AnimFlags_SetMoveRow(371, &walk);
    PadSlot_Init();
    ActiveMan_Init();
    PowerBar_Init();
    Difficulty_Init();
    TacticsSwap_Init();
    PossessorBrain_Init();
    CpuDefend_Init();
    CpuPad_Init();
    TeamShape_Init();
    TeamShape_InitRecords();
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
                ActionTimer_UpdateMan(ActionScene::Man(t, m));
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
