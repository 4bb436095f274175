/*
 * Checks the stages that work out what the holder could do next: shot, dribble sector, kickoff
 * plan, cross targets and passes. The stages fill plain records that later ones read, so the
 * fixtures build them in order: men placed, frame, pressure, then plan, scores, choice and
 * options. Side 0 holds the ball, mostly with man 9, and attacks +x. Difficulty level 4 takes out
 * the random spread where exact values are expected. The kickoff flags and the difficulty level
 * outlive the fixture objects, so they are put back after the tests that change them.
 */
#include "tests/game/ai/BrainFixture.h"

#include "Core/system/CRand.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <vector>
#include "game/actions/KickAction.h"
#include "game/ai/Difficulty.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/PossStage.h"
#include "game/ai/TeamShape.h"
#include "game/control/ShotAim.h"

namespace {

// Runs the shot tests at difficulty level 4, where aim and power come out without random changes.
// The sectors are only reset, so the situation finds no rated sector and aims straight at goal.
class ShotStageTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        ShotStage_Init();
        DribbleSectors_Reset(&sectors);
        Difficulty_SetLevel(0, 4);
    }
    void TearDown() override
    {
        Difficulty_SetLevel(0, 2);
        BrainTest::TearDown();
    }
    // Moves man 9, rebuilds the frame and runs the shot situation on it. The frame stays in the
    // fixture, so the ShotOption calls that follow work on this placing; opponents have to be
    // placed before the call to count in the result.
    ShotSituation Situation(float hx, float hz, float heading = 0.0f)
    {
        Put(0, 9, hx, hz, heading);
        Footballer_SetEndHeading(Man(0, 9), heading);
        Frame(&frame, 0, 9);
        ShotSituation s;
        ShotSituation_Run(&s, &frame, &frame.pressure, &sectors);
        return s;
    }
    BrainFrame frame;
    DribbleSectors sectors;
};

class DribbleChooseTest : public testing::Test {};
// Starts from a kickoff after a goal by side 0, with man 9 as taker and man 10 as receiver 2 m
// away. No third man is near yet; a test that wants a plan has to place one.
class KickoffPlanTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        KickoffPlan_Reset();
        Difficulty_SetModsDisabled(0);
        SetPieceState_SetInProgress(1);
        SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(9);
        SetPieceState_SetReceiver(10);
        Put(0, 9, 0.0f, 0.0f);
        Put(0, 10, 0.0f, 2.0f);
    }
    void TearDown() override
    {
        KickoffPlan_Reset();
        Difficulty_SetModsDisabled(0);
        SetPieceState_SetRestartType(RESTART_NONE);
        BrainTest::TearDown();
    }
};

// Takes the tackle risk before the blocked flag, the other way round from the entry's fields.
DribbleSectorEntry Rated(int sector, float clearance, int tackleRisk = 0, int blocked = 0)
{
    return DribbleSectorEntry{clearance, 10.0f, blocked, tackleRisk, sector};
}

} // namespace

TEST_F(DribbleChooseTest, NearestClearSectorThenMostClearanceThenTheDesiredOne)
{
    struct Case {
        const char *what;
        std::vector<DribbleSectorEntry> rated;
        int desired, want;
    } cases[] = {
        {"nothing rated: desired", {}, 5, 5},
        {"nearest to desired wins", {Rated(2, 3.0f), Rated(6, 2.0f)}, 5, 6},
        {"ties take more clearance", {Rated(4, 2.0f), Rated(6, 3.0f)}, 5, 6},
        {"wrap counts the short way", {Rated(15, 2.0f), Rated(3, 2.0f)}, 0, 15},
        {"tackle risk lowers the need to 1.25", {Rated(5, 1.5f, 1), Rated(9, 5.0f)}, 5, 5},
        {"without it 1.5 is not clear", {Rated(5, 1.5f), Rated(9, 5.0f)}, 5, 9},
        {"a blocked sector is never taken", {Rated(5, 9.0f, 0, 1), Rated(9, 5.0f)}, 5, 9},
        {"none clear: most clearance over need", {Rated(3, 1.0f), Rated(9, 1.7f), Rated(5, 0.2f)}, 5, 9},
        {"only blocked: desired", {Rated(3, 1.0f, 0, 1)}, 7, 7},
    };
    for (const Case &c : cases) {
        DribbleSectors d;
        DribbleSectors_Reset(&d);
        // Entries are filed under their sector, and those not listed stay as the reset left them,
        // unrated. From 0, sector 15 is one step away and 3 is three, so 15 wins; clearance 1.5 is
        // enough only with a tackle risk, and 2.0 is enough without one.
        for (const DribbleSectorEntry &e : c.rated) d.entries[e.sectorId] = e;
        EXPECT_EQ(DribbleSectors_Choose(d.entries, c.desired), c.want) << c.what;
    }
}

TEST_F(ShotStageTest, SituationOnlyInTheShootingZonesWithBlockersAndKeeper)
{
    Put(1, 0, 51.0f, 0.0f);
    ShotSituation s = Situation(0.0f, 0.0f);
    EXPECT_EQ(s.option.valid, 0) << "out of the zones";
    EXPECT_EQ(s.shotGood, 0);
    const Vector4 at = V(40.0f, 0.0f);
    ASSERT_TRUE(PitchZone_IsIn(PITCHZONE_FUNNEL_ATTACKED_NEAR, &at, 1) ||
                PitchZone_IsIn(PITCHZONE_FUNNEL_ATTACKED_DEEP, &at, 1));
    Put(1, 4, 45.0f, 1.0f); // goal-side in the triangle
    Put(1, 5, 35.0f, 0.0f); // behind him
    s = Situation(40.0f, 0.0f);
    EXPECT_EQ(s.option.valid, 1);
    // The keeper and man 4 are counted; man 5 at x = 35 is behind the holder and is not.
    EXPECT_EQ(s.blockers, 2);
    EXPECT_EQ(s.keeperClear, 0);
    // The goal line is 52.46 - 40 = 12.46 m off and no turn is needed, which gives about 1.03.
    EXPECT_NEAR(s.estimate, 0.08267349f * 12.46f, 1e-4f);
    EXPECT_EQ(s.shotGood, 1);
    EXPECT_EQ(s.sectorDelta, 0) << "nothing rated: straight at goal";
    EXPECT_NEAR(s.option.pad.stick.x, 1.0f, 1e-5f);
    // Facing away, the turn puts the estimate over the threshold.
    s = Situation(40.0f, 0.0f, 3.14159265f);
    EXPECT_EQ(s.shotGood, 0);
    EXPECT_EQ(s.option.valid, 1);
    // The keeper off to the side: clear.
    Put(1, 0, 51.0f, 8.0f);
    s = Situation(40.0f, 0.0f);
    EXPECT_EQ(s.keeperClear, 1);
    EXPECT_EQ(s.blockers, 1);
}

TEST_F(ShotStageTest, KeeperOffHisLineInLineGivesAChipWithRaisedPower)
{
    Put(1, 0, 52.46f - 7.0f, 0.0f);
    ShotSituation s = Situation(52.46f - 15.0f, 0.0f);
    ASSERT_EQ(ShotOption_ChipCheck(&frame), 1);
    BrainOption o;
    ShotOption_Run(&o, &frame, &s);
    EXPECT_EQ(o.pad.button10, kPadPressed);
    EXPECT_EQ(o.pad.button7, kPadHeld);
    EXPECT_EQ(o.pad.aim, 1);
    float want = ShotAim_BarForDistance(Man(0, 9), 1, 1) * 1.2f;
    if (want > 1.0f) want = 1.0f;
    EXPECT_NEAR(o.pad.power, want, 1e-5f) << "level 4: no spread";
    // A teammate nearer the goal mouth, or the holder 21 m out: no chip.
    Put(0, 7, 45.0f, 10.0f);
    // The teammate is about 12.5 m from the goal against the holder's 15. The frame is not
    // rebuilt, so the check reads his place at the time of the call.
    EXPECT_EQ(ShotOption_ChipCheck(&frame), 0);
    Put(0, 7, -45.0f, 10.0f);
    Situation(52.46f - 21.0f, 0.0f);
    EXPECT_EQ(ShotOption_ChipCheck(&frame), 0);
}

TEST_F(ShotStageTest, AimGoesAwayFromTheKeeperAndChangesSideOnlyBelowTheTopLevel)
{
    Put(1, 0, 50.0f, 1.0f);
    Situation(30.0f, 0.0f);
    for (int i = 0; i < 20; i++) EXPECT_EQ(ShotOption_Aim(&frame, nullptr), -1);
    Put(1, 0, 50.0f, -1.0f);
    EXPECT_EQ(ShotOption_Aim(&frame, nullptr), 1);
    Put(1, 0, 40.0f, 20.0f);
    EXPECT_EQ(ShotOption_Aim(&frame, nullptr), 0) << "keeper far from every line: the middle";
    Difficulty_SetLevel(0, 0);
    Put(1, 0, 50.0f, 1.0f);
    int changed = 0;
    for (int i = 0; i < 60; i++) changed += ShotOption_Aim(&frame, nullptr) != -1;
    // At level 0 the side changes by chance, so the count over 60 calls gets wide bounds: it must
    // happen, but not each time.
    EXPECT_GT(changed, 10);
    EXPECT_LT(changed, 50);
}

TEST_F(ShotStageTest, SideFootDirectionAwayFromTheKeeperOrToTheMiddleNearTheLine)
{
    Put(1, 0, 45.0f, 3.0f);
    Situation(40.0f, 2.0f, 0.0f);
    Vector4 d;
    ShotOption_SideFootDirection(&d, &frame);
    EXPECT_NEAR(d.z, -1.0f, 1e-5f);
    Put(1, 0, 45.0f, 1.0f);
    ShotOption_SideFootDirection(&d, &frame);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f) << "keeper on the -z side of his line";
    // From z = 2 the keeper at z = -5 would send the kick toward +z by the first rule; 2.46 m from
    // the goal line the middle wins instead, so the answer is -1.
    Put(1, 0, 51.0f, -5.0f);
    Situation(50.0f, 2.0f, 0.0f);
    ShotOption_SideFootDirection(&d, &frame);
    EXPECT_NEAR(d.z, -1.0f, 1e-5f) << "near the line: toward the middle";
    Situation(50.0f, -2.0f, 0.0f);
    ShotOption_SideFootDirection(&d, &frame);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
}

TEST_F(KickoffPlanTest, PicksANearTeammateAndSwitchesTheModsOffUntilAThirdManHasTheBall)
{
    Put(0, 7, 10.0f, 0.0f);
    KickoffPlan_Update();
    ASSERT_EQ(KickoffPlan_IsActive(), 1);
    EXPECT_EQ(KickoffPlan_GetTeam(), 0);
    EXPECT_EQ(KickoffPlan_GetTaker(), 9);
    EXPECT_EQ(KickoffPlan_GetReceiver(), 10);
    EXPECT_EQ(KickoffPlan_GetPassTo(), 7) << "the only man within 25 m";
    EXPECT_EQ(Difficulty_AreModsDisabled(), 1);
    // The receiver gets the ball: the plan holds.
    Put(0, 10, 0.0f, 2.0f);
    // The plan is told of a new holder after he has the ball. Man 10 is part of the kickoff and
    // leaves it running; man 7 is the third man and ends it, which also brings the difficulty mods
    // back.
    CpuHold(0, 10);
    KickoffPlan_OnNewHolder();
    EXPECT_EQ(KickoffPlan_IsActive(), 1);
    CpuHold(0, 7);
    KickoffPlan_OnNewHolder();
    EXPECT_EQ(KickoffPlan_IsActive(), 0);
    EXPECT_EQ(KickoffPlan_GetPassTo(), -1);
    EXPECT_EQ(Difficulty_AreModsDisabled(), 0);
}

TEST_F(KickoffPlanTest, NoPlanWithNobodyNearOrAnotherRestart)
{
    KickoffPlan_Update();
    EXPECT_EQ(KickoffPlan_IsActive(), 0) << "nobody within 25 m";
    EXPECT_EQ(Difficulty_AreModsDisabled(), 0);
    Put(0, 7, 10.0f, 0.0f);
    SetPieceState_SetRestartType(RESTART_THROW_IN);
    KickoffPlan_Update();
    EXPECT_EQ(KickoffPlan_IsActive(), 0);
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    SetPieceState_SetInProgress(0);
    KickoffPlan_Update();
    EXPECT_EQ(KickoffPlan_IsActive(), 0);
}

namespace {
// Sets three cross lines, 6, 9 and 12 m short of the goal line. Run places the holder and then
// fills frame, pressure and targets in that order, since each is an input of the next. It does not
// reset the targets, so results from an earlier run can stay.
class CrossTargetsTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        KickAction_SetCrossDepths(1); // 46.46, 43.46 and 40.46 m
        CrossTargets_Reset(&targets);
    }
    void Run(float hx, float hz)
    {
        Put(0, 9, hx, hz);
        Frame(&frame, 0, 9);
        Pressure_Run(&frame.pressure, &frame);
        CrossTargets_Run(&targets, &frame, &frame.pressure);
    }
    BrainFrame frame;
    CrossTargets targets;
};
} // namespace

TEST_F(CrossTargetsTest, ARunMeetingTheCrossLineIsATargetAndALevelManIsNot)
{
    Put(0, 7, 44.0f, 5.0f);  // runs to the near post across the first line
    Put(0, 8, 44.0f, 27.0f); // level with the holder
    Run(45.0f, 30.0f);
    EXPECT_EQ(targets.count[0], 1);
    EXPECT_EQ(targets.reachable[7][0], 1);
    EXPECT_EQ(targets.reachable[8][0], 0);
    EXPECT_EQ(targets.points[8][0].x, 1000000.0f) << "a level man gets the far point";
    EXPECT_EQ(targets.bestMan, 7);
    EXPECT_EQ(CrossTargets_Line(&targets), 0);
    EXPECT_NEAR(targets.depth[0].x, 46.46f, 1e-4f);
    const Vector4 &p = targets.bestPoint[0];
    EXPECT_NEAR(CrossTargets_Distance(&targets, &frame), std::sqrt((p.x - 45.0f) * (p.x - 45.0f) + (p.z - 30.0f) * (p.z - 30.0f)),
                1e-3f);
    EXPECT_EQ(CrossTargets_KickClass(&targets, &frame, &frame.pressure), 13) << "open lane, no pressure";
    Put(1, 4, 45.5f, 20.0f); // in the lane
    Frame(&frame, 0, 9);
    EXPECT_EQ(CrossTargets_KickClass(&targets, &frame, &frame.pressure), 10);
}

TEST_F(CrossTargetsTest, NobodyReachableChoosesLineOneAndOutsideZoneSixNothingChanges)
{
    Run(45.0f, 30.0f);
    EXPECT_EQ(targets.count[0] + targets.count[1] + targets.count[2], 0);
    EXPECT_EQ(CrossTargets_Line(&targets), 1);
    // Without a target the line's point is the far point (1e6, 1e6): the
    // run test rests on the pressure and the heading toward it alone.
    Footballer_SetHeading(Man(0, 9), 0.8f);
    EXPECT_EQ(CrossTargets_RunOK(&targets, &frame, &frame.pressure), 1);
    // The far point lies at 0.785 radians from here. Heading 0.8 points at it, while -1.6 is 2.39
    // radians or 137 degrees away, over the limit of 130.
    Footballer_SetHeading(Man(0, 9), 0.8f - 2.4f);
    EXPECT_EQ(CrossTargets_RunOK(&targets, &frame, &frame.pressure), 0) << "turned away more than 130 degrees";
    CrossTargets_Reset(&targets);
    Run(0.0f, 30.0f);
    EXPECT_EQ(targets.line, -1) << "not in zone 6: left as it was";
}

namespace {
class PassStageTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        Difficulty_SetLevel(0, 4);
        PassPlan_Reset(&plan);
        ReceiverScores_Reset(&scores);
        ReceiverChoice_Reset(&choice);
        PassOptions_Reset(&options);
        PassDirection_Reset(&direction);
    }
    void TearDown() override
    {
        Difficulty_SetLevel(0, 2);
        BrainTest::TearDown();
    }
    // Side 0's man 9 holds at the point, facing +x, under a computer slot.
    void Holder(float x, float z, float heading = 0.0f)
    {
        Put(0, 9, x, z, heading);
        PlaceBall(x, z);
        // The order matters: possession first, then the space sectors and the frame, then pressure
        // from that frame, and last the plan, which starts from the finished frame.
        CpuHold(0, 9);
        SpaceSectors_Update();
        Frame(&frame, 0, 9);
        Pressure_Run(&frame.pressure, &frame);
        PassPlan_Start(&plan, &frame);
    }
    void Score() { ReceiverScore_Run(&scores, &frame, &plan, &frame.pressure); }
    // The threat of the place itself for an attack toward +x, before distance, direction, pressure
    // or lane take anything off.
    static float Plain(float x, float z)
    {
        const Vector4 p = V(x, z);
        return Threat_Rate(&p, 1);
    }
    BrainFrame frame;
    PassPlan plan;
    ReceiverScores scores;
    ReceiverChoice choice;
    PassOptions options;
    PassDirection direction;
};
} // namespace

TEST_F(PassStageTest, ReceiverScoresFallOffWithDistanceAndBehindAndTheirLane)
{
    Put(0, 2, 4.9f, 0.0f);   // too near
    Put(0, 3, 8.0f, 0.0f);   // full score
    Put(0, 4, 17.5f, 10.0f); // about half way down the falloff
    Put(0, 5, 0.0f, 25.0f);  // 25 m: nothing left
    Put(0, 6, -8.0f, 0.0f);  // behind him
    Holder(0.0f, 0.0f);
    ASSERT_EQ(plan.started, 1);
    Score();
    ASSERT_EQ(scores.valid, 1);
    EXPECT_EQ(scores.score[2], 0.0f);
    EXPECT_NEAR(scores.score[3], Plain(8.0f, 0.0f), 1e-4f);
    const float d4 = std::sqrt(17.5f * 17.5f + 100.0f);
    // Full up to 10 m, then falling evenly to nothing at 25: at 20.16 m the factor is 1 - 10.16 /
    // 15 = 0.32.
    EXPECT_NEAR(scores.score[4], Plain(17.5f, 10.0f) * (1.0f - (d4 - 10.0f) / 15.0f), 1e-4f);
    EXPECT_EQ(scores.score[5], 0.0f);
    EXPECT_NEAR(scores.score[6], Plain(-8.0f, 0.0f) * 0.25f, 1e-4f);
    EXPECT_EQ(scores.score[9], 0.0f) << "never the holder";
    EXPECT_EQ(scores.threatValid, 1);
    EXPECT_NEAR(scores.threat[3], Plain(8.0f, 0.0f), 1e-4f);
    EXPECT_EQ(scores.threat[9], 0.0f);

    // An opponent in the lane short of him halves it (and presses him).
    Put(1, 4, 4.0f, 0.2f);
    Holder(0.0f, 0.0f);
    Score();
    // Pressure is taken off first and the rest halved for the lane; halving first would count the
    // pressure in full.
    const float pressed = Plain(8.0f, 0.0f) - (float)Pressure_OnMan(&frame.pressure, 3);
    EXPECT_NEAR(scores.score[3], pressed * 0.5f, 1e-4f);

    // A set piece in progress: no scores.
    SetPieceState_SetInProgress(1);
    Score();
    EXPECT_EQ(scores.valid, 0);
    SetPieceState_SetInProgress(0);
}

TEST_F(PassStageTest, ChoiceTakesTheBestOnsideManAndWithoutOneKeepsThePlanKindAtItsResetValue)
{
    // Side 1's second-last man at x = 30 sets the offside line.
    Put(1, 0, 51.0f, 0.0f);
    Put(1, 1, 20.0f, 25.0f);
    Put(1, 2, 30.0f, -25.0f);
    Put(0, 3, 29.5f, 4.0f);
    Put(0, 4, 29.5f, -4.5f);
    Put(0, 5, 32.0f, 3.0f); // beyond the line: offside
    Holder(25.0f, 0.0f);
    // The offside line comes from where the men stand now, so it is renewed after the last Put.
    // The keeper at 51 is last and man 2 at 30 second last, which leaves man 5 at 32 offside.
    Offside_UpdateLines();
    Score();
    ASSERT_EQ(Offside_IsInOffsidePosition(0, 5), 1);
    // Without this, leaving man 5 out would prove nothing: he must beat an onside man by score.
    ASSERT_GT(scores.score[5], scores.score[3]);
    ReceiverChoice_Run(&choice, &frame, &plan, &scores);
    // The two onside men differ slightly in place, so the expected one is worked out from their
    // scores; a tie goes to man 3.
    const int want = scores.score[4] > scores.score[3] ? 4 : 3;
    // Read before the new-possession reset of the record: the plan keeps it.
    EXPECT_EQ(plan.receiver, want);
    EXPECT_EQ(plan.kind, scores.kind[want]);
    EXPECT_EQ(plan.valid, 1);
    EXPECT_EQ(PassPlan_HasReceiver(&plan), 1);
    EXPECT_EQ(choice.best, -1) << "a new possession clears the record after use";
    // This drops the new-possession flag, so the second run keeps what it writes to the record.
    HolderWatch_Update(); // the next frame: same holder
    ReceiverChoice_Run(&choice, &frame, &plan, &scores);
    EXPECT_EQ(choice.best, want);

    // No team: no receiver, and the kind stays at its reset value.
    plan.team = 2;
    plan.kind = PASSKIND_NONE;
    ReceiverChoice_Pick(&choice, &frame, &plan, &scores);
    EXPECT_EQ(choice.best, -1);
    EXPECT_EQ(plan.kind, PASSKIND_NONE);
}

TEST_F(PassStageTest, SecondReceiverFromTheDefendingThirdPrefersAFarForwardOnTheHoldersSide)
{
    int forward = -1;
    // Finds the first slot the shape gives a forward's role, skipping the keeper and the holder,
    // so the test does not depend on one formation.
    for (int m = 1; m < 11 && forward < 0; m++) {
        const int role = TeamShape_GetActiveRole(0, m);
        if (role >= 8 && role <= 10 && m != 9) forward = m;
    }
    ASSERT_GE(forward, 0) << "the shape should have a forward";
    int other = forward == 7 ? 6 : 7;
    ASSERT_LT(TeamShape_GetActiveRole(0, other), 8);
    Put(0, forward, -5.0f, 12.0f); // 35 m away, the holder's side
    Put(0, other, 2.0f, -20.0f);   // farther, more threat, other side
    Holder(-40.0f, 10.0f);
    Score();
    ASSERT_EQ(scores.inDefendingThird, 1);
    // The other man is farther away and in a more dangerous place, so picking the forward shows
    // that threat alone does not decide in the defending third.
    ASSERT_GT(scores.threat[other], scores.threat[forward]);
    ReceiverChoice_Run(&choice, &frame, &plan, &scores);
    EXPECT_EQ(plan.secondReceiver, forward);
}

TEST_F(PassStageTest, OptionBCarriesAPoweredKickAheadAndOnlyATurnBehind)
{
    Holder(-40.0f, 0.0f);
    scores.inDefendingThird = 1;
    plan.valid = 1;
    plan.secondReceiver = 7;
    Put(0, 7, -20.0f, 0.0f);
    PassOptions_Run(&options, &frame, &direction, &plan, &scores);
    EXPECT_EQ(options.optionA.valid, 0) << "no planned receiver";
    ASSERT_EQ(options.optionB.valid, 1);
    EXPECT_EQ(options.turnNeeded, 0);
    EXPECT_EQ(options.optionB.pad.button5, kPadHeld);
    EXPECT_EQ(options.optionB.pad.aim, 1);
    // The 20 m between the two over a full bar of 50 m gives 0.4; the stick carries the offset
    // itself, 20, not a unit direction.
    EXPECT_NEAR(options.optionB.pad.power, 20.0f / 50.0f, 1e-5f) << "level 4: no spread";
    EXPECT_NEAR(options.optionB.pad.stick.x, 20.0f, 1e-5f);
    Put(0, 7, -52.0f, 0.0f);
    PassOptions_Run(&options, &frame, &direction, &plan, &scores);
    EXPECT_EQ(options.optionB.valid, 1);
    EXPECT_EQ(options.turnNeeded, 1);
    // The man is 12 m behind a holder facing +x, so the option only turns him and the kick waits.
    EXPECT_EQ(options.optionB.pad.button5, kPadIdle);
}

TEST_F(PassStageTest, SecondReceiverMarkedGoalSideIsNotFreeOutsideTheDefendingThird)
{
    Holder(0.0f, 0.0f);
    scores.inDefendingThird = 0;
    plan.valid = 1;
    plan.secondReceiver = 7;
    Put(0, 7, 20.0f, 5.0f);
    EXPECT_EQ(PassOptions_SecondReceiverFree(&frame, &plan, &scores), 1);
    Put(1, 4, 30.0f, 7.0f); // 10 m goal-side, 11 degrees off
    EXPECT_EQ(PassOptions_SecondReceiverFree(&frame, &plan, &scores), 0);
    scores.inDefendingThird = 1;
    EXPECT_EQ(PassOptions_SecondReceiverFree(&frame, &plan, &scores), 1);
    plan.secondReceiver = -1;
    EXPECT_EQ(PassOptions_SecondReceiverFree(&frame, &plan, &scores), 0);
}
