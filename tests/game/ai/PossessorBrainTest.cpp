// The possessor brain's pipeline: the option kind, the decision code of
// each kind, the code's pad, the decision flags kept or cleared by what the
// holder does, and one decision for a scripted holder.
#include "tests/game/ai/BrainFixture.h"

#include "game/actions/KickAction.h"
#include "game/ai/AIContext.h"
#include "game/ai/Difficulty.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"
#include "game/data/Competition.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/BallTypes.h"

#include "tests/support/TestRecord.h"

#include <cmath>

namespace {

// Gives the holder, side 0's man 9, a context, a plan and a work record, and lets tests call the
// brain step by step. ChooseOptionKind picks a kind from the plan and the made flags in the
// context, DecideCode turns the kind into a code, and Output writes the code's pad and flags back
// to the context, where TrackActions later keeps or clears them. The last test goes through Think
// instead.
class PossessorBrainTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        for (int stage = 0; stage < POSSSTAGE_COUNT; stage++) PossStage_Init(stage);
        DribbleMoves_Init();
        Difficulty_Init();
        PossessorBrain_Init();
        KickoffPlan_Reset();
        TestRecord_Start(); // the skill level lives in the tournament record
        Attributes_SetDisabled(1);
        // The team value decides how able the man is in these tests; the turn test lowers it to 60
        // to get a poor dribbler.
        Attributes_SetTeamValue(0, 100);
        // Follows TestRecord_Start because the level is written to that record; TearDown for the
        // same reason resets it before TestRecord_Stop.
        Competition_SetSkillLevel(4);
        Put(0, 9, 10.0f, 0.0f);
        PlaceBall(10.0f, 0.0f);
        CpuHold(0, 9);
        Frame(&work.frame, 0, 9);
        ctx = AIContext_Get(0);
        // Attached after Frame has filled the frame; tests that call Frame again attach it again.
        work.frame.context = ctx;
        BrainOption_Clear(&work.situation.option);
        BrainOption_Clear(&work.shot);
        plan = BrainPlan{};
        plan.team = 0;
        plan.slot = 9;
    }
    void TearDown() override
    {
        PossessorBrain_SetForcedKind(POSSKIND_NONE);
        PossessorBrain_Init();
        Attributes_SetDisabled(0);
        Competition_SetSkillLevel(2);
        TestRecord_Stop();
        BrainTest::TearDown();
    }
    // Makes an option usable: ball, man 9, the valid mark and a stick, with the buttons as
    // cleared. A test that looks at a button in the output therefore sees what the brain pressed,
    // unless it set one itself.
    static void Valid(BrainOption *o, float sx, float sz)
    {
        BrainOption_Clear(o);
        o->ball = MatchEntities_GetBall();
        o->man = Man(0, 9);
        o->valid = 1;
        o->pad.stick = Vector4{sx, 0.0f, sz, 1.0f};
    }
    BrainWork work{};
    BrainPlan plan;
    AIContext *ctx = nullptr;
};

} // namespace

// Rows set more than one cause where an order has to show: a shot made comes before a pass, a pass
// before a cross, a cross before a lay-off, a lay-off before a through pass. With nothing made,
// state 16 comes first, then the threatened own end, then the wide place, and the blocked space
// behind comes last.
TEST_F(PossessorBrainTest, OptionKindsInOrder)
{
    struct Case {
        const char *what;
        int passMade, secondPassMade, crossMade, layOffMade, throughMade, shotMade;
        int state16, zone27, threat, zone6, mate39, behind;
        int want;
    } cases[] = {
        {"open play", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSKIND_OPEN_PLAY},
        {"open play, space behind blocked", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, POSSKIND_BEHIND_BLOCKED},
        {"after a pass", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, POSSKIND_AFTER_PASS},
        {"after the second pass", 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSKIND_AFTER_PASS},
        {"after a cross", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, POSSKIND_AFTER_CROSS},
        {"after a lay-off", 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, POSSKIND_AFTER_LAY_OFF},
        {"after a through pass", 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, POSSKIND_AFTER_THROUGH_PASS},
        {"a shot outranks them all", 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, POSSKIND_AFTER_SHOT},
        {"brain state 16", 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, POSSKIND_AIR_STATE},
        {"own final strip under threat", 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, POSSKIND_OWN_END_UNDER_THREAT},
        {"own final strip, no threat", 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, POSSKIND_OPEN_PLAY},
        {"wide with a mate in the box", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, POSSKIND_WIDE_WITH_MATE_IN_BOX},
        {"wide, nobody in the box", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, POSSKIND_OPEN_PLAY},
    };
    for (const Case &c : cases) {
        AIContext_Reset(0);
        ctx->passMade = c.passMade;
        ctx->secondPassMade = c.secondPassMade;
        ctx->crossMade = c.crossMade;
        ctx->layOffMade = c.layOffMade;
        ctx->throughPassMade = c.throughMade;
        ctx->shotMade = c.shotMade;
        plan.inState16 = c.state16;
        plan.inZone27 = c.zone27;
        plan.underThreat = c.threat;
        plan.inZone6 = c.zone6;
        plan.mateInZone39 = c.mate39;
        plan.behindBlocked = c.behind;
        EXPECT_EQ(PossessorBrain_ChooseOptionKind(&plan, ctx), c.want) << c.what;
    }
    // The forced kind replaces the choice; 12 leaves it.
    AIContext_Reset(0);
    PossessorBrain_SetForcedKind(POSSKIND_AIR_STATE);
    EXPECT_EQ(PossessorBrain_ChooseOptionKind(&plan, ctx), POSSKIND_AIR_STATE);
    PossessorBrain_SetForcedKind(POSSKIND_NONE);
    // The plan still holds the last row, wide with nobody in the box, whose own answer is open
    // play.
    EXPECT_EQ(PossessorBrain_ChooseOptionKind(&plan, ctx), POSSKIND_OPEN_PLAY);
}

TEST_F(PossessorBrainTest, TheKickoffReceiverPassesOn)
{
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    SetPieceState_SetTeam(0);
    SetPieceState_SetTaker(10);
    SetPieceState_SetReceiver(9);
    Put(0, 10, 10.0f, 2.0f);
    Put(0, 7, 20.0f, 0.0f); // the man he passes on to
    // The plan is only taken up while the kickoff is in progress, so the update comes before the
    // set piece ends; the plan then outlives it until a third man has the ball.
    KickoffPlan_Update();
    SetPieceState_SetInProgress(0);
    ASSERT_TRUE(KickoffPlan_IsActive());
    EXPECT_EQ(PossessorBrain_ChooseOptionKind(&plan, ctx), POSSKIND_KICKOFF_RECEIVER);
    // Nothing to pass with yet, so the code is none. The pass direction is enough on its own, and
    // a valid option A takes its place once it is there.
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_KICKOFF_RECEIVER, &plan, &work), POSSCODE_NONE);
    Valid(&ctx->passDirection.option, 0.0f, 1.0f);
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_KICKOFF_RECEIVER, &plan, &work), POSSCODE_PASS_DIRECTION);
    Valid(&ctx->passOptions.optionA, 0.0f, 2.0f);
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_KICKOFF_RECEIVER, &plan, &work), POSSCODE_PASS_A);
    KickoffPlan_Reset();
}

TEST_F(PossessorBrainTest, OpenPlayBranches)
{
    struct Case {
        const char *what;
        BrainPlan p;
        int shotMade, passMade, layOffMade;
        int want;
    };
    // Builds a zeroed plan for man 9 and lets the row set only the fields it is about, so a row
    // shows what decides it and the rest counts as not valid or score 0.
    auto P = [](auto fill) {
        BrainPlan p{};
        p.team = 0;
        p.slot = 9;
        fill(p);
        return p;
    };
    const Case cases[] = {
        {"nothing valid waits", P([](BrainPlan &) {}), 0, 0, 0, POSSCODE_NONE},
        {"the dribble", P([](BrainPlan &p) { p.dribbleValid = 1; }), 0, 0, 0, POSSCODE_DRIBBLE},
        {"a shot past the keeper", P([](BrainPlan &p) { p.shotValid = p.keeperBeaten = p.dribbleValid = 1; }), 0, 0, 0,
         POSSCODE_SHOT},
        {"close range with the keeper off his line", P([](BrainPlan &p) { p.closeRange = 1; }), 0, 0, 0, POSSCODE_SHOT},
        {"no second shot", P([](BrainPlan &p) { p.closeRange = p.dribbleValid = 1; }), 1, 0, 0, POSSCODE_DRIBBLE},
        {"a better shot than the run", P([](BrainPlan &p) {
             p.shotValid = 1;
             p.shotScore = 5.0f;
         }),
         0, 0, 0, POSSCODE_SHOT},
        {"the run at goal beats the shot", P([](BrainPlan &p) {
             p.shotValid = p.runAtGoal = 1;
             p.shotScore = 5.0f;
             p.runScore = 4.0f;
         }),
         0, 0, 0, POSSCODE_SHOT},
        {"the run at goal beats the passes", P([](BrainPlan &p) {
             p.runAtGoal = 1;
             p.runScore = 4.0f;
             p.passAScore = 3.0f;
         }),
         0, 0, 0, POSSCODE_RUN},
        {"a through pass", P([](BrainPlan &p) {
             p.throughOK = p.passAValid = 1;
             p.throughScore = 6.0f;
             p.passAScore = 1.0f;
             p.keepScore = 2.0f;
         }),
         0, 0, 0, POSSCODE_THROUGH_PASS},
        {"the planned pass beats the keep", P([](BrainPlan &p) {
             // The keep score is the bar a pass has to clear: 3 against 2 passes here, while 1
             // against 2 in the last row leaves him dribbling.
             p.passAValid = 1;
             p.passAScore = 3.0f;
             p.keepScore = 2.0f;
         }),
         0, 0, 0, POSSCODE_PASS_A},
        {"the lay-off", P([](BrainPlan &p) {
             // The lay-off has no score of its own in the row: with pass A at 3 it is taken in
             // that pass's place when allowed.
             p.passAValid = p.layOffOK = 1;
             p.passAScore = 3.0f;
         }),
         0, 0, 0, POSSCODE_LAY_OFF},
        {"one lay-off a possession", P([](BrainPlan &p) {
             // The same plan, with the lay-off already made in the context: the planned pass comes
             // back in.
             p.passAValid = p.layOffOK = 1;
             p.passAScore = 3.0f;
         }),
         0, 0, 1, POSSCODE_PASS_A},
        {"the pass direction", P([](BrainPlan &p) {
             p.passDirValid = 1;
             p.passDirScore = 3.0f;
         }),
         0, 0, 0, POSSCODE_PASS_DIRECTION},
        {"a pass already made: option B", P([](BrainPlan &p) {
             // Equal scores of 3, so the pass already made in the context tips the choice to B.
             p.passAValid = p.passBValid = 1;
             p.passAScore = p.passBScore = 3.0f;
         }),
         0, 1, 0, POSSCODE_PASS_B},
        {"keeping beats a poorer pass", P([](BrainPlan &p) {
             p.passAValid = p.dribbleValid = 1;
             p.passAScore = 1.0f;
             p.keepScore = 2.0f;
         }),
         0, 0, 0, POSSCODE_DRIBBLE},
    };
    for (const Case &c : cases) {
        AIContext_Reset(0);
        ctx->shotMade = c.shotMade;
        ctx->passMade = c.passMade;
        ctx->layOffMade = c.layOffMade;
        BrainPlan p = c.p;
        EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_OPEN_PLAY, &p, &work), c.want) << c.what;
    }
    // A code whose allow entry is off is not chosen.
    AIContext_Reset(0);
    // Row 3 has close range alone, so with the shot not allowed there is no second choice and the
    // code is none. The entry is set back to 1 because the table belongs to the brain and not to
    // the test.
    BrainPlan p = cases[3].p;
    *PossessorBrain_GetAllowEntry(0, POSSCODE_SHOT) = 0;
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_OPEN_PLAY, &p, &work), POSSCODE_NONE);
    *PossessorBrain_GetAllowEntry(0, POSSCODE_SHOT) = 1;
    // One past the last code: the lookup answers null instead of pointing outside the table.
    EXPECT_EQ(PossessorBrain_GetAllowEntry(0, POSSCODE_ALLOW_COUNT), nullptr);
}

TEST_F(PossessorBrainTest, TheOtherKindsCodes)
{
    struct Case {
        const char *what;
        int kind;
        // Inputs a row does not need stay 0. runOK is what opens the cross: with cross and pass
        // both at 1.0, the cross is taken when it is set and the pass when it is not.
        int runOK, passAValid, shotValid, keeperBeaten, opponentClose, clearanceMade, zone27, threat, dribble;
        float crossScore, passAScore, shotScore;
        int want;
    } cases[] = {
        {"wide: the cross", POSSKIND_WIDE_WITH_MATE_IN_BOX, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, POSSCODE_CROSS},
        {"wide: the pass without a cross", POSSKIND_WIDE_WITH_MATE_IN_BOX, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0,
         POSSCODE_PASS_A},
        {"wide: the shot first", POSSKIND_WIDE_WITH_MATE_IN_BOX, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0,
         POSSCODE_SHOT},
        {"wide: nothing, the dribble", POSSKIND_WIDE_WITH_MATE_IN_BOX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         POSSCODE_DRIBBLE},
        {"own end: clear when pressed", POSSKIND_OWN_END_UNDER_THREAT, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
         POSSCODE_CLEARANCE},
        {"own end: one clearance", POSSKIND_OWN_END_UNDER_THREAT, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, POSSCODE_DRIBBLE},
        {"own end: nobody close", POSSKIND_OWN_END_UNDER_THREAT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSCODE_DRIBBLE},
        {"air: the quick shot", POSSKIND_AIR_STATE, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, POSSCODE_QUICK_SHOT},
        {"air: clearing beats the shot", POSSKIND_AIR_STATE, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1.0f,
         POSSCODE_CLEARANCE},
        {"air: the pass", POSSKIND_AIR_STATE, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1.0f, 0, POSSCODE_PASS_A},
        {"air: the dribble", POSSKIND_AIR_STATE, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, POSSCODE_DRIBBLE},
        {"after a shot: follow up", POSSKIND_AFTER_SHOT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSCODE_FOLLOW_UP},
        {"after a cross: follow up", POSSKIND_AFTER_CROSS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSCODE_FOLLOW_UP},
        {"after a through pass", POSSKIND_AFTER_THROUGH_PASS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, POSSCODE_FOLLOW_UP},
        {"no kind: wait", POSSKIND_NONE, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, POSSCODE_WAIT},
    };
    for (const Case &c : cases) {
        AIContext_Reset(0);
        ctx->clearanceMade = c.clearanceMade;
        BrainPlan p = plan;
        p.runOK = c.runOK;
        p.passAValid = c.passAValid;
        p.shotValid = c.shotValid;
        p.keeperBeaten = c.keeperBeaten;
        p.opponentClose = c.opponentClose;
        p.inZone27 = c.zone27;
        p.underThreat = c.threat;
        p.dribbleValid = c.dribble;
        p.crossScore = c.crossScore;
        p.passAScore = c.passAScore;
        p.shotScore = c.shotScore;
        // At his own end he clears the ball only when an opponent is close and no clearance was
        // made yet; otherwise the dribble is taken, even though those rows leave dribbleValid at
        // 0.
        const int code = PossessorBrain_DecideCode(c.kind, &p, &work);
        EXPECT_EQ(code, c.want) << c.what;
        EXPECT_NE(code, POSSCODE_NO_DECISION) << c.what;
    }
}

TEST_F(PossessorBrainTest, AfterAPassHeFollowsTheRememberedReceiver)
{
    Put(0, 7, 20.0f, 5.0f);
    ctx->passPlan.team = 0;
    ctx->passPlan.holderSlot = 9;
    ctx->passPlan.receiver = 7;
    ctx->passPlan.secondReceiver = 4;
    ctx->passMade = 1;
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_AFTER_PASS, &plan, &work), POSSCODE_FOLLOW_UP);
    EXPECT_EQ(PossessorBrain_GetRememberedReceiver(0), 7);
    // The target is the receiver's place less the holder's: 20 - 10 = 10 and 5 - 0 = 5. It is an
    // offset and not a point on the pitch.
    EXPECT_FLOAT_EQ(ctx->committedTarget.x, 10.0f);
    EXPECT_FLOAT_EQ(ctx->committedTarget.z, 5.0f);
    // The receiver is kept while he runs on, even when the plan changes.
    Put(0, 7, 22.0f, 5.0f);
    // Man 7 is remembered from the first decision, so naming man 3 changes nothing and the offset
    // follows man 7 to 22 - 10 = 12. The output then puts that offset on the stick as it is.
    ctx->passPlan.receiver = 3;
    PossessorBrain_DecideCode(POSSKIND_AFTER_PASS, &plan, &work);
    EXPECT_FLOAT_EQ(ctx->committedTarget.x, 12.0f);
    PossessorBrain_Output(POSSCODE_FOLLOW_UP, &work);
    EXPECT_FLOAT_EQ(ctx->pad.stick.x, 12.0f);
    // Nobody planned: the target stays.
    PossessorBrain_ResetAll();
    // The brain's memory of the receiver is apart from the context, so both are reset; otherwise
    // man 7 could still be followed.
    AIContext_Reset(0);
    ctx->passMade = 1;
    EXPECT_EQ(PossessorBrain_DecideCode(POSSKIND_AFTER_LAY_OFF, &plan, &work), POSSCODE_FOLLOW_UP);
    EXPECT_EQ(PossessorBrain_GetRememberedReceiver(0), -1);
    EXPECT_FLOAT_EQ(ctx->committedTarget.x, 0.0f);
}

TEST_F(PossessorBrainTest, TurnNeedsSkillDepthAndHeading)
{
    // Deep in the attacked half, facing the goal, space behind blocked.
    Put(0, 9, 30.0f, 0.0f, 0.0f);
    Frame(&work.frame, 0, 9);
    work.frame.context = ctx;
    struct Case {
        const char *what;
        int level;
        float heading;
        int attr;
        bool turns;
    } cases[] = {
        {"skill level 0 never", 0, 0.0f, 100, false},
        {"skill level 1 never", 1, 0.0f, 100, false},
        {"skill level 4 sometimes", 4, 0.0f, 100, true},
        {"facing away never", 4, 3.14159265f, 100, false},
        {"a poor dribbler never", 4, 0.0f, 60, false},
    };
    for (const Case &c : cases) {
        Competition_SetSkillLevel(c.level);
        Attributes_SetTeamValue(0, c.attr);
        Footballer_SetHeading(Man(0, 9), c.heading);
        int turns = 0;
        // The turn is taken by chance. One in 60 tries is enough for the row that may turn, and
        // the others must show none at all.
        for (int i = 0; i < 60; i++) {
            AIContext_Reset(0);
            BrainPlan p = plan;
            p.dribbleValid = 1;
            turns += PossessorBrain_DecideCode(POSSKIND_BEHIND_BLOCKED, &p, &work) == POSSCODE_TURN;
        }
        EXPECT_EQ(turns > 0, c.turns) << c.what;
    }
}

TEST_F(PossessorBrainTest, CodeOutputs)
{
    // A lay-off, then a second one in the same possession: no ball, no man.
    Valid(&ctx->passOptions.optionA, 5.0f, 1.0f);
    // Option A comes with the pass button down; the lay-off has to lift it and press button4, or
    // both kicks would be asked for.
    ctx->passOptions.optionA.pad.button6 = kPadPressed;
    PossessorBrain_Output(POSSCODE_LAY_OFF, &work);
    EXPECT_EQ(ctx->pad.button4, kPadPressed);
    EXPECT_EQ(ctx->pad.button6, kPadIdle);
    EXPECT_TRUE(ctx->layOffMade);
    EXPECT_TRUE(ctx->committedSet);
    // The made flag from the first call is still up, so the second gives a cleared pad.
    PossessorBrain_Output(POSSCODE_LAY_OFF, &work);
    EXPECT_EQ(ctx->pad.button4, kPadIdle);
    EXPECT_FLOAT_EQ(ctx->pad.stick.x, 0.0f);

    // A pass to the planned receiver without a valid option keeps his button
    // idle but still counts as made.
    AIContext_Reset(0);
    // The flag records that the code was played, not that a kick came of it; only the call with a
    // valid option sets the committed target.
    PossessorBrain_Output(POSSCODE_PASS_A, &work);
    EXPECT_EQ(ctx->pad.button6, kPadIdle);
    EXPECT_TRUE(ctx->passMade);
    EXPECT_FALSE(ctx->committedSet);
    AIContext_Reset(0);
    Valid(&ctx->passOptions.optionA, 5.0f, 1.0f);
    PossessorBrain_Output(POSSCODE_PASS_A, &work);
    EXPECT_EQ(ctx->pad.button6, kPadPressed);
    EXPECT_FLOAT_EQ(ctx->committedTarget.x, 5.0f);

    // Option B replaces option A.
    AIContext_Reset(0);
    Valid(&ctx->passOptions.optionB, -3.0f, 8.0f);
    PossessorBrain_Output(POSSCODE_PASS_B, &work);
    // The output copies B over A, so code that reads option A afterwards finds the second pass.
    EXPECT_FLOAT_EQ(ctx->passOptions.optionA.pad.stick.z, 8.0f);
    EXPECT_TRUE(ctx->secondPassMade);

    // The clearance presses once and hoofs along the attack.
    AIContext_Reset(0);
    PossessorBrain_Output(POSSCODE_CLEARANCE, &work);
    EXPECT_EQ(ctx->pad.button7, kPadPressed);
    // Side 0 attacks +x, so the stick points straight along it. On the second call the clearance
    // counts as made and the button is let go.
    EXPECT_FLOAT_EQ(ctx->pad.stick.x, 1.0f);
    PossessorBrain_Output(POSSCODE_CLEARANCE, &work);
    EXPECT_EQ(ctx->pad.button7, kPadIdle);

    // Waiting: an idle pad.
    PossessorBrain_Output(POSSCODE_WAIT, &work);
    EXPECT_EQ(ctx->pad.button7, kPadIdle);
    EXPECT_EQ(PossessorBrain_GetPadDirection(0), 0.0f);
}

TEST_F(PossessorBrainTest, TurnShieldsTowardTheMoveTargetEvenWithEverySectorBlocked)
{
    Footballer_SetHeading(Man(0, 9), 0.0f);
    // Closes all sixteen sectors first, so a search for a free one has to end without a result.
    for (int &b : work.frame.pressure.sectorBlocked) b = PRESSURE_SECTOR_BLOCKED;
    ctx->moveTarget = V(10.0f, -20.0f); // to his right (-z)
    PossessorBrain_Output(POSSCODE_TURN, &work);
    EXPECT_FLOAT_EQ(ctx->moveTarget.z, -20.0f) << "no free sector: the target stays";
    // The offset from 10, 0 to the target is 0, -20, and the stick is that at length 1; its angle
    // is minus a quarter turn, -1.5708.
    EXPECT_NEAR(ctx->pad.stick.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ctx->pad.stick.z, -1.0f);
    EXPECT_EQ(ctx->pad.button13, kPadHeld);
    EXPECT_NEAR(PossessorBrain_GetPadDirection(0), -1.5707963f, 1e-5f);
    // One free sector: the target moves 6 m out along it.
    work.frame.pressure.sectorBlocked[0] = PRESSURE_SECTOR_FREE; // +z
    PossessorBrain_Output(POSSCODE_TURN, &work);
    // The old target lay along sector 8, opposite the one free sector, so the search has to reach
    // right round the circle to sector 0. From z = 0 it sets the target at 6.
    EXPECT_NEAR(ctx->moveTarget.z, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ctx->pad.stick.z, 1.0f);
}

TEST_F(PossessorBrainTest, CrossPowerSpreadsByDifficultyLevel)
{
    // A cross line with its point 20 m away.
    CrossTargets_Reset(&ctx->crossTargets);
    ctx->crossTargets.line = 1;
    ctx->crossTargets.bestPoint[1] = V(30.0f, 0.0f);
    Put(0, 9, 10.0f, 10.0f);
    Frame(&work.frame, 0, 9);
    work.frame.context = ctx;
    // The way to the point is 20 along and 10 across, 22.36 m, and the power is asked for 1.15
    // times that, 25.7 m.
    const float exact = KickAction_CrossPowerForDistance(10, 1.15f * std::hypot(20.0f, 10.0f));
    struct Case {
        int level;
        float spread;
    } cases[] = {{DIFFICULTY_STRONGEST, 0.0f}, {DIFFICULTY_WEAKEST, 0.3f}};
    for (const Case &c : cases) {
        Difficulty_SetLevel(0, c.level);
        float lo = 2.0f, hi = -1.0f;
        for (int i = 0; i < 50; i++) {
            // Makes each try the first cross of the possession; without it the made flag of the
            // try before would still be up.
            ctx->crossMade = 0;
            PossessorBrain_Output(POSSCODE_CROSS, &work);
            lo = std::fmin(lo, ctx->pad.power);
            hi = std::fmax(hi, ctx->pad.power);
            EXPECT_EQ(ctx->pad.button5, kPadHeld);
            EXPECT_EQ(ctx->pad.aim, 1);
            EXPECT_FLOAT_EQ(ctx->pad.stick.z, -1.0f) << "toward the middle";
            EXPECT_FLOAT_EQ(ctx->pad.stick.x, 0.0f) << "line 1";
        }
        EXPECT_GE(lo, std::fmax(0.0f, exact - c.spread) - 1e-5f) << c.level;
        EXPECT_LE(hi, std::fmin(1.0f, exact + c.spread) + 1e-5f) << c.level;
        // Without spread all 50 powers must agree. With 0.3 either way the span can reach 0.6, and
        // 50 draws are expected to cover more than half of it.
        if (c.spread == 0.0f) EXPECT_FLOAT_EQ(lo, hi);
        else EXPECT_GT(hi - lo, c.spread);
    }
    EXPECT_TRUE(ctx->crossMade);
    Difficulty_SetLevel(0, DIFFICULTY_MIDDLE);
}

TEST_F(PossessorBrainTest, FlagsAreKeptWhileTheirKickIsPlayedAndClearedAfter)
{
    Footballer *f = Man(0, 9);
    struct Case {
        const char *what;
        // A pointer to the flag's member lets one loop set and read a different flag in each row.
        int32_t AIContext::*flag;
        int kind;
        bool kept;
    } cases[] = {
        {"pass while passing", &AIContext::passMade, KICKKIND_PASS, true},
        {"pass while shooting", &AIContext::passMade, KICKKIND_POWER_SHOT, false},
        {"shot while chipping", &AIContext::shotMade, KICKKIND_CHIP, true},
        {"cross while crossing", &AIContext::crossMade, KICKKIND_CROSS, true},
        {"clearance while dribbling", &AIContext::clearanceMade, KICKKIND_DRIBBLE_TOUCH, false},
        {"lay-off while playing it", &AIContext::layOffMade, KICKKIND_SECONDARY_PASS, true},
        {"through pass while playing it", &AIContext::throughPassMade, KICKKIND_SPARE_PASS_B, true},
    };
    for (const Case &c : cases) {
        AIContext_Reset(0);
        ctx->*c.flag = 1;
        Footballer_SetActionKind(f, c.kind);
        PossessorBrain_TrackActions(ctx, f);
        EXPECT_EQ(ctx->*c.flag != 0, c.kept) << c.what;
        // While a flag is kept its action is also marked pending; when it is cleared, so is the
        // mark.
        EXPECT_EQ(ctx->actionPending != 0, c.kept) << c.what;
    }
    // The second pass goes with the first.
    AIContext_Reset(0);
    ctx->secondPassMade = 1;
    Footballer_SetActionKind(f, KICKKIND_NONE);
    PossessorBrain_TrackActions(ctx, f);
    EXPECT_FALSE(ctx->secondPassMade);
    // A pending request of the flag's class keeps it.
    AIContext_Reset(0);
    ctx->shotMade = 1;
    ManAction_PostRequest(f, ACTION_SHOT);
    EXPECT_EQ(PossessorBrain_RequestClass(f), POSSCLASS_SHOT);
    ActionStartCheck check{};
    // No shot is being played, so only the request can hold the flag; it is posted and checked
    // before the tracking looks for it.
    ManAction_CheckRequest(&check, f);
    PossessorBrain_TrackActions(ctx, f);
    EXPECT_TRUE(ctx->shotMade);
    // The request and the action kind sit on the man, not in the test, so both are taken off
    // again.
    ManAction_ClearPending(f);
    Footballer_SetActionKind(f, KICKKIND_NONE);
}

// One whole decision: a holder alone in his half runs with the ball toward
// the attacked goal, and the decision is kept in his team's context.
TEST_F(PossessorBrainTest, ALoneHolderRunsWithTheBall)
{
    Put(0, 9, -20.0f, 0.0f, 0.0f);
    *Footballer_GetAnimEndPosition(Man(0, 9)) = V(-20.0f, 0.0f);
    PlaceBall(-20.0f, 0.0f);
    // Holder, watch and space sectors are brought up to date before the decision, which is given
    // only the man and not a frame built by the test.
    Hold(0, 9);
    HolderWatch_Update();
    SpaceSectors_Update();
    PossessorBrain_Think(Man(0, 9));
    EXPECT_EQ(PossessorBrain_GetLastOptionKind(), POSSKIND_OPEN_PLAY);
    const int code = PossessorBrain_GetDecisionCode(0);
    // Nothing to decide until his animation lets him: the wait, else the run.
    EXPECT_TRUE(code == POSSCODE_DRIBBLE || code == POSSCODE_NONE) << code;
    EXPECT_EQ(ctx->dribbleSectors.sector, 4);
    EXPECT_TRUE(ctx->dribbleOption.option.valid);
    EXPECT_EQ(PossessorBrain_GetDecisionCode(1), POSSCODE_NONE);

    // The loose-ball watch's entry clears the flags and the play state first.
    ctx->passMade = 1;
    // Set on purpose: after the fresh start this option must be gone, which a man without one
    // could not show.
    Footballer_SetPlayOption(Man(0, 9), PLAYOPTION_PASS);
    PossessorBrain_ThinkAfresh(Man(0, 9));
    EXPECT_EQ(Footballer_GetPlayOption(Man(0, 9)), PLAYOPTION_NONE);
}
