#include "game/actions/ActionExec.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/ManAction.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/MoveChoice.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/IdleMen.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/RunTarget.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/TacticsSwap.h"
#include "game/ai/TeamShape.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <functional>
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

// defenderLevel: side 1's difficulty level (-1 leaves the default).
Result PlayFrames(int frames, int holder = -1, const std::function<void()> &afterFrame = {}, int defenderLevel = -1)
{
    // The generated animation set: the move choice runs men by its steps and turns.
    ActionScene scene{true};
    MoveChoice_Init(0);
    Run_InitStepTables();
    PadSlot_Init();
    ActiveMan_Init();
    // One computer controller slot a side: the holder's for his side, else man 10.
    for (int t = 0; t < 2; t++) {
        ActiveMan_SetSlots(t, 1, 0);
        ActiveMan_Assign(t, 0, t == 0 && holder >= 0 ? holder : 10);
    }
    PowerBar_Init();
    Difficulty_Init();
    if (defenderLevel >= 0) Difficulty_SetLevel(1, defenderLevel);
    TacticsSwap_Init();
    PossessorBrain_Init();
    for (int stage = 0; stage < POSSSTAGE_COUNT; stage++) PossStage_Init(stage);
    DribbleMoves_Init();
    PossSituation_InitDirectionTable();
    CpuDefend_Init();
    CpuPad_Init();
    TeamShape_Init();
    TeamShape_InitRecords();
    TeamPosition_Init();
    IdleMen_Init();
    MarkRunners_Init();
    RunTarget_Init();
    if (holder >= 0) {
        Possession_GiveBallTo(ActionScene::Man(0, holder));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    for (int f = 0; f < frames; f++) {
        // The match frame's order: frame reset, the AI, then each man's action.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                FootballerAnim_ResetFrame(ActionScene::Man(t, m));
                ManAction_FrameReset(ActionScene::Man(t, m));
            }
        TeamShape_Update();
        TeamPosition_Update();
        RunTarget_Update();
        IdleMen_Update();
        MarkRunners_Update();
        HolderWatch_Update();
        PossessorBrain_Update();
        CpuDefend_UpdateAll();
        CpuPad_UpdateAll();
        // The per-team action pass sends a pressing man on his run.
        ActionUpdate_UpdateTeamActions();
        ActionUpdate_UpdateAll();
        ActionUpdate_UpdateTeams();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                ActionExec_Update(ActionScene::Ball(), ActionScene::Man(t, m));
                ActionScene::AnimStep(ActionScene::Man(t, m));
            }
        if (afterFrame) afterFrame();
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
    // The furthest man starts about 26 m from his spot. A man runs on only
    // while he is more than 4 m from it, then settles. Each side's man 10 is
    // its computer slot's man, driven by his pad instead.
    Result a = PlayFrames(700);
    for (int t = 0; t < 2; t++) {
        int near = 0;
        for (int m = 0; m < 10; m++) near += a.spotDistance[t][m] < 4.0f;
        // A runner or two may still be turning round to his spot.
        EXPECT_GE(near, 8) << t;
    }
    Result b = PlayFrames(700);
    EXPECT_EQ(a.positions, b.positions);
}

// An off-ball man's next move is chosen as his animation ends (or may be
// cut), not every frame: moves chosen while one plays would queue behind it,
// and a man taken over by a pad would play out that backlog before his
// stick's run could start.
TEST(CpuMatchTest, OffBallMenQueueNoBacklogOfMoves)
{
    int backedUp = 0, firstT = -1, firstM = -1, firstFrame = -1, frame = 0;
    PlayFrames(300, -1, [&]() {
        for (int t = 0; t < 2; t++)
            for (int m = 1; m < 10; m++) {
                const Man *man = Footballer_GetMan(ActionScene::Man(t, m));
                if (!ManAnim_GetQueueFlag(man) || ManAnim_IsFinishing(man)) continue;
                if (backedUp++ == 0) {
                    firstT = t;
                    firstM = m;
                    firstFrame = frame;
                }
            }
        frame++;
    });
    EXPECT_EQ(backedUp, 0) << "man " << firstT << "/" << firstM << " has moves queued behind his animation at frame "
                           << firstFrame;
}

TEST(CpuMatchTest, ThePadsDriveTheHolderAndTheClosingDefender)
{
    // Team 0's man 5 holds the ball: his brain's pad takes him toward the
    // goal at +x; team 1's computer man (10) closes down on the ball.
    const Vector4 holderStart = {-5.0f, 0.0f, 0.0f, 1.0f};
    // A turning run takes him round first. The defender plays at the top
    // level, so the throttle never holds his closing down.
    Result r = PlayFrames(150, 5, {}, DIFFICULTY_STRONGEST);
    EXPECT_GT(r.positions[2 * 5], holderStart.x + 1.0f);
    const float defenderX = r.positions[2 * (11 + 10)], defenderZ = r.positions[2 * (11 + 10) + 1];
    // He started at (20, 15); the ball is at the centre spot.
    EXPECT_LT(std::hypot(defenderX, defenderZ), std::hypot(20.0f, 15.0f) - 1.0f);
}

// The receiver of a pass in flight to his side is left to meet it: the
// off-ball pass gives him no spot and no move, while his team-mates go on.
TEST(CpuMatchTest, TheReceiverOfAPassInFlightIsNotMoved)
{
    const Vector4 untouched = {123.0f, 0.0f, 45.0f, 1.0f};
    int receiverMoved = 0, mateMoved = 0, frames = 0;
    PlayFrames(60, -1, [&]() {
        if (frames++ == 0) {
            Possession_StartPass(ManRef{0, 4}, ManRef{0, 7}, 1);
            ASSERT_TRUE(Possession_IsPassInFlight());
            Footballer_SetTargetPosition(ActionScene::Man(0, 7), &untouched);
            Footballer_SetTargetPosition(ActionScene::Man(0, 3), &untouched);
            return;
        }
        if (!Possession_IsPassInFlight()) return;
        const Vector4 *r = Footballer_GetTargetPosition(ActionScene::Man(0, 7));
        const Vector4 *m = Footballer_GetTargetPosition(ActionScene::Man(0, 3));
        receiverMoved += r->x != untouched.x || r->z != untouched.z;
        mateMoved += m->x != untouched.x || m->z != untouched.z;
    });
    EXPECT_EQ(receiverMoved, 0);
    EXPECT_GT(mateMoved, 0);
}
