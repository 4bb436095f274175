// Receiving and dribbling on the generated animation set: a pass played to
// a man is met by the receive table's animation, trapped at its contact,
// and run on with touches that keep the ball at his feet; in a match, the
// human holder's touches do the same.
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/KickAction.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/Run.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct DribbleScene : ::testing::Test {
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
        MoveChoice_Init(0);
        Run_InitStepTables();
        // The touch powers come from the built dribble rows.
        const std::string rows = TestReadFile(TestPaths_BuildFile("bin/data/mech/Dribble.bin"));
        ASSERT_EQ(Mechanics_LoadDribbleBytes(reinterpret_cast<const uint8_t *>(rows.data()), (uint32_t)rows.size()), 0);
        BallContact_Init(MatchEntities_GetKickRecord(0));
    }

    // One match tick for the man as the match runs it: his action (the code
    // posted with a direction), his animation step, the ball's contact step
    // and the possession rules.
    static void Tick(Footballer *f, int code, const Vector4 *direction)
    {
        FootballerAnim_ResetFrame(f);
        ManAction_FrameReset(f);
        if (code) {
            ManAction_PostAction(f, code);
            if (direction) ManAction_SetDirection(f, direction);
        }
        ActionExec_Update(ActionScene::Ball(), f);
        ActionScene::AnimStep(f);
        BallContact_Update(MatchEntities_GetKickRecord(0), ActionScene::Ball());
        BallPath_Predict(ActionScene::Ball());
        Possession_UpdateBallDistances();
        Possession_Update();
    }

    static float BallDistance(const Footballer *f)
    {
        const Vector4 *p = Footballer_GetPosition(f);
        const Vector4 *b = Ball_GetPosition(ActionScene::Ball());
        return std::hypot(b->x - p->x, b->z - p->z);
    }
};

TEST_F(DribbleScene, PassIsTrappedAndDribbledOnWithTouches)
{
    Footballer *f = ActionScene::Man(1, 6);
    ActionScene::Place(f, 10.0f, 0.0f, 3.1415927f);
    ActionScene::LaunchBall(Vector4{0.0f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    KickParams kick{};
    kick.power = 9.0f;
    kick.direction = 0.0f;
    kick.ground = 1;
    Ball_Kick(ActionScene::Ball(), &kick);
    BallPath_Predict(ActionScene::Ball());
    const Vector4 arrive = {9.5f, 0.0f, 0.0f, 1.0f};
    // The receiver takes the ball as the player AI's receiver does once the
    // ball is near: control asked for, his target where the ball arrives,
    // the receive code posted.
    int received = -1, expected = -1, trapAnim = -1;
    for (int tick = 0; tick < 200 && received < 0; tick++) {
        Footballer_SetTargetPosition(f, &arrive);
        Footballer_SetTargetHeading(f, 3.1415927f);
        const bool near = BallDistance(f) < 2.5f;
        if (near) {
            Possession_RequestControl(f, 0, 1, 0);
            if (expected < 0) {
                ActionPlan scratch{};
                KickAction_ResetActionPlan(&scratch);
                expected = AnimProp_ResolveId(ActionAnim_ExecReceive(&scratch, f, 99));
            }
        }
        Tick(f, near ? 99 : 0, nullptr);
        if (Possession_GetHolder() == f) {
            received = tick;
            trapAnim = ManAnim_GetAnimId(Footballer_GetMan(f));
        }
    }
    ASSERT_GE(received, 0) << "the pass was never trapped";
    EXPECT_EQ(trapAnim, expected) << "he traps with the receive table's animation";
    EXPECT_LT(BallDistance(f), 0.6f);

    // Dribbling on along his heading: each touch run meets the ball and
    // pushes it on, so it stays at his feet, a little ahead of him.
    const Vector4 start = *Footballer_GetPosition(f);
    const Vector4 dir = {-1.0f, 0.0f, 0.0f, 0.0f};
    int touches = 0, dribbling = 0;
    float farthest = 0.0f, behind = 0.0f;
    for (int tick = 0; tick < 150; tick++) {
        Tick(f, 75, &dir);
        const int touched = Possession_WasTouchedLastFrame();
        touches += touched;
        // From his first dribble touch on (the trap's run ends first).
        if (touched) dribbling = 1;
        ASSERT_EQ(Possession_GetHolder(), f) << "tick " << tick;
        if (!dribbling) continue;
        farthest = std::max(farthest, BallDistance(f));
        behind = std::max(behind, Ball_GetPosition(ActionScene::Ball())->x - Footballer_GetPosition(f)->x);
    }
    EXPECT_GT(start.x - Footballer_GetPosition(f)->x, 5.0f);
    EXPECT_GE(touches, 5);
    EXPECT_LT(farthest, 0.8f);
    EXPECT_LT(behind, 0.3f) << "the ball is left behind him";
}

// The touch kind an action starts with is its kick class's contact kind:
// a receive or trap (class 1) by a man without the ball has none, so its
// first contact traps the ball instead of touching it on as a pass would.
TEST(ContactClassTest, TouchKindIsTheClassContactKind)
{
    ActionScene scene;
    Footballer *man = ActionScene::Man(0, 3);
    struct Case {
        int kickClass, hasBall;
        uint16_t flags;
        int touch;
    } cases[] = {{1, 0, 0, 0},  {1, 1, 0, 10}, {1, 0, ACTIONPLAN_TOUCH_ANYWAY, 10}, {3, 0, 0, 1}, {5, 0, 0, 5},
                 {8, 0, 0, 6},  {10, 0, 0, 2}, {12, 0, 0, 4}, {14, 0, 0, 11}, {0, 0, 0, 0}, {2, 0, 0, 0}};
    for (const Case &c : cases) {
        if (c.hasBall) Footballer_SetHasBall(man);
        else Footballer_ClearHasBall(man);
        ActionPlan plan{};
        plan.kickClass = c.kickClass;
        plan.flags = c.flags;
        Footballer_ApplyContactClass(man, &plan);
        EXPECT_EQ(Footballer_GetTouchKind(man), c.touch) << c.kickClass << " " << c.hasBall;
        EXPECT_EQ(Footballer_GetContactFlag(man), c.kickClass != 0) << c.kickClass;
    }
}

// A match through the real game frame with controller port 0 on side 0: the
// port's man given the ball and the stick held one way dribbles on, touch
// after touch, with the ball at his feet.
TEST(DribbleMatchTest, TheHoldersTouchesKeepTheBallAtHisFeet)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int given = -1, man = -1, frames = 0, held = 0, touches = 0;
    Vector4 from{};
    float farthest = 0.0f, covered = 0.0f;
    MatchRun_Play(99, 0, 300, [&](int frame, int after) {
        if (frame == 0 && !after) {
            ScriptedPads_Install();
            ScriptedPads_Connect(0, 1);
        }
        BallState *b = MatchEntities_GetBall();
        if (!after) {
            ScriptedPads_ClearActions();
            ScriptedPads_PassAtRestarts(0);
            if (given >= 0 && frame - given >= 3) ScriptedPads_Press(0, 1);
            return;
        }
        if (given < 0) {
            // The ball at the port's man's feet once play is open (the kick-off
            // pass has reached its man).
            if (!MatchRun_IsOpenPlay() || frame <= 30) return;
            man = ActiveMan_GetManOrNone(0, 0);
            if (man < 0) return;
            Footballer *g = MatchEntities_GetMan(0, man);
            from = *Footballer_GetPosition(g);
            // He starts afresh, standing where he is and facing the way the
            // stick (held right) sends him: the kick-off pass's receiver ends
            // his take facing wherever it left him.
            float ex, ey;
            PadInput_RotateForCamera(1.0f, 0.0f, &ex, &ey);
            Footballer_SetTargetPosition(g, &from);
            ManAnim_PlayDefault(Footballer_GetMan(g), MANANIM_MODE_NOW, 908);
            Footballer_SetHeading(g, std::atan2(-ey, ex));
            Vector4 at = from;
            at.y = 0.11f;
            Ball_Place(b, &at);
            given = frame;
            return;
        }
        Footballer *f = MatchEntities_GetMan(0, man);
        // His ball distance is measured in the next tick: the ball is his then.
        if (frame == given + 1) Possession_GiveBallTo(f);
        if (frame <= given + 1) return;
        frames++;
        held += Possession_GetHolder() == f;
        touches += Possession_WasTouchedLastFrame();
        const Vector4 *p = Footballer_GetPosition(f);
        const Vector4 *q = Ball_GetPosition(b);
        farthest = std::max(farthest, std::hypot(q->x - p->x, q->z - p->z));
        covered = std::hypot(p->x - from.x, p->z - from.z);
    }, 1);
    ScriptedPads_Remove();
    ASSERT_GE(given, 0) << "play never started";
    ASSERT_GT(frames, 200);
    EXPECT_EQ(held, frames) << "he lost the ball";
    EXPECT_GT(covered, 5.0f);
    EXPECT_GE(touches, 8);
    EXPECT_LT(farthest, 1.0f) << "the ball was left behind";
}

} // namespace
