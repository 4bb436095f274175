// The possessor brain's dribble stage: the desired direction, the move
// tables, the rating of the sectors against the two nearest opponents, the
// burst test, the skill gate and the dribble option with its skill class.
#include "tests/game/ai/BrainFixture.h"

#include "game/ai/Difficulty.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossStage.h"
#include "game/actions/Receive.h"
#include "game/characters/AnimInfo.h"
#include "game/data/Competition.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Condition.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestRecord.h"

#include <cmath>
#include <memory>

namespace {

// Gives the stage fixed conditions: side 0 at full skill, the strongest level and man 9 with full
// sprint energy. Tests place the opponents, call Holder and then run the stage on the shared frame
// and sectors.
class DribbleStageTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        TestRecord_Start(); // the skill level lives in the tournament record
        DribbleMoves_Init();
        Condition_SetSprintEnergy(0, 9, 1.0f);
        // With the attributes disabled, the team value decides the skill of side 0: 100 here, and
        // 0 where a test wants a poor dribbler.
        Attributes_SetDisabled(1);
        Attributes_SetTeamValue(0, 100);
        Competition_SetSkillLevel(4);
        // Set directly, because a new competition level reaches the throttle's levels through
        // Difficulty_Init, which is not called here.
        Difficulty_SetLevel(0, DIFFICULTY_STRONGEST);
    }
    void TearDown() override
    {
        // These settings are global and would leak into later tests. The skill level goes back
        // before TestRecord_Stop because it lives in that record, and the base fixture is taken
        // down last, in the reverse order of SetUp.
        Attributes_SetTeamValue(0, 100);
        Attributes_SetDisabled(0);
        Competition_SetSkillLevel(2);
        Difficulty_SetLevel(0, DIFFICULTY_MIDDLE);
        Condition_SetSprintEnergy(0, 9, 0.0f);
        TestRecord_Stop();
        BrainTest::TearDown();
    }
    // A man placed where his current animation also ends.
    static void Stand(int team, int slot, float x, float z, float heading = 0.0f)
    {
        Put(team, slot, x, z, heading);
        // The end pose is written along with the current one, so that code reading either finds
        // the same standing man.
        Footballer_SetEndHeading(Man(team, slot), heading);
        Footballer_SetEndHeadingSector(Man(team, slot), Angle_ToSector(heading, 16));
        *Footballer_GetAnimEndPosition(Man(team, slot)) = V(x, z);
    }
    // Side 0's man 9 as the computer's holder at the spot.
    BrainFrame *Holder(float x, float z, float heading = 0.0f)
    {
        Stand(0, 9, x, z, heading);
        PlaceBall(x, z);
        CpuHold(0, 9);
        // The space sectors are built from where the men stand now, and the frame is filled after
        // them. Opponents must therefore be placed before Holder is called, and Holder called
        // again after one is moved or added.
        SpaceSectors_Update();
        Frame(&frame, 0, 9);
        return &frame;
    }
    static float Deg(float a) { return a * 180.0f / 3.14159265f; }
    BrainFrame frame;
    DribbleSectors sectors;
};

} // namespace

// The tests on the generated match set: the set's engine comes first, so
// the record the fixture keeps lives in it and goes before it.
class DribbleStageBankTest : public DribbleStageTest {
protected:
    void SetUp() override
    {
        // The tests check bank->loaded before they rely on its animations.
        bank = std::make_unique<ActionBank>(true);
        DribbleStageTest::SetUp();
    }
    void TearDown() override
    {
        DribbleStageTest::TearDown();
        bank.reset();
    }
    // Held by pointer so that its life can be wrapped around the base fixture's SetUp and
    // TearDown, instead of ending with the test object.
    std::unique_ptr<ActionBank> bank;
};

TEST_F(DribbleStageTest, DesiredAngleByHalfWingAndWayToGoal)
{
    // Angles run from +x toward +z, and the goal's centre is at x 52.46, z 0. From (20, 25) the
    // free way is atan2(-25, 32.46), about -37.6 degrees. With the way marked he makes for (50.46,
    // 29.8025) instead, about 9 degrees.
    struct Case {
        const char *what;
        float x, z, heading;
        float blockX, blockZ; // an opponent placed there (0, 0: none)
        float wantDeg;
    } cases[] = {
        {"own half: straight along the attack", -20.0f, 20.0f, 0.0f, 0, 0, 0.0f},
        {"middle of the attacked half: at the goal", 20.0f, 0.0f, 0.0f, 0, 0, 0.0f},
        {"wide, way to goal free: at the goal", 20.0f, 25.0f, 0.0f, 0, 0,
         Deg(std::atan2(-25.0f, 32.46f))},
        {"wide, way to goal marked: the wide aim point", 20.0f, 25.0f, 0.0f, 32.0f, 13.0f,
         Deg(std::atan2(29.8025f - 25.0f, 30.46f))},
        {"zone 6, way to goal free: at the goal", 46.0f, 25.0f, 0.0f, 0, 0, Deg(std::atan2(-25.0f, 6.46f))},
        {"zone 6 facing the goal: along his line", 46.0f, 25.0f, 0.0f, 46.0f, 15.0f, 0.0f},
        {"zone 6 facing away past 44.46: back to 44.46", 46.0f, 25.0f, 3.14159265f, 46.0f, 15.0f, 180.0f},
        {"zone 6 beyond 50.46: back to 44.46", 51.0f, 25.0f, 0.0f, 51.0f, 15.0f, 180.0f},
    };
    for (const Case &c : cases) {
        Park();
        // A blockX of 0 means no opponent, so a row cannot place one on the halfway line. Park has
        // just cleared the opponent of the row before.
        if (c.blockX != 0.0f) Stand(1, 5, c.blockX, c.blockZ);
        Holder(c.x, c.z, c.heading);
        const float a = DribbleSectors_DesiredAngle(&frame, SpaceSectors_Get());
        // The difference is wrapped before it is compared, so that -180 and 180 degrees count as
        // the same direction.
        EXPECT_NEAR(std::fabs(Angle_Wrap((a - c.wantDeg * 3.14159265f / 180.0f))), 0.0f, 1e-3f) << c.what;
    }
}

TEST_F(DribbleStageTest, NobodyWithin3MetresRatesNothingAndTheOptionFollowsTheDesiredSector)
{
    Stand(1, 5, 24.0f, 0.0f); // 4 m ahead: outside the rated radius
    Holder(20.0f, 0.0f);
    DribbleSectors_Run(&sectors, &frame);
    // A sector that was not rated keeps both marks: no sector id and the distance that stands for
    // none.
    for (const DribbleSectorEntry &e : sectors.entries) {
        EXPECT_EQ(e.sectorId, BRAIN_NO_SECTOR);
        EXPECT_FLOAT_EQ(e.clearance, BRAIN_NONE_DISTANCE);
    }
    // Sectors are steps of 22.5 degrees counted from +z toward +x: 0 is +z, 4 is +x and 12 is -x.
    EXPECT_EQ(sectors.sector, 4); // straight at the goal (+x)
    EXPECT_TRUE(sectors.clean);
    // True although no entry was rated: the flag does not mean that an opponent was near.
    EXPECT_TRUE(sectors.rated);
    DribbleOption o;
    DribbleOption_Run(&o, &frame, &sectors);
    EXPECT_TRUE(o.option.valid);
    EXPECT_EQ(o.option.man, Man(0, 9));
    // Sector 4 turns into a stick of (1, 0), so the option follows the chosen sector even with no
    // rating behind it.
    EXPECT_FLOAT_EQ(o.option.pad.stick.x, 1.0f);
    EXPECT_NEAR(o.option.pad.stick.z, 0.0f, 1e-6f);
    EXPECT_EQ(o.notClean, 0);
}

// Only the two nearest opponents within 3 m are rated: a third one nearer
// the run than either changes nothing.
TEST_F(DribbleStageBankTest, TheTwoNearestOpponentsAreRatedAndAThirdIsNot)
{
    ASSERT_TRUE(bank->loaded);
    ASSERT_GT(DribbleMoves_GetMeanRun()->duration, 0.0f);
    // The two stand about 1.6 m and 2 m from the holder, both inside the 3 m radius.
    Stand(1, 5, 21.5f, 0.5f, 3.14159265f);
    Stand(1, 6, 20.0f, -2.0f, 1.5707963f);
    Holder(20.0f, 0.0f);
    DribbleSectors_Run(&sectors, &frame);
    int rated = 0;
    for (int k = 0; k < BRAIN_SECTORS; k++) {
        const DribbleSectorEntry &e = sectors.entries[k];
        if (e.sectorId == BRAIN_NO_SECTOR) continue;
        rated++;
        EXPECT_EQ(e.sectorId, k);
        // The run table has entries for even offsets only, so with the holder heading along sector
        // 4 the rated sectors are even too.
        EXPECT_EQ(k % 2, 0) << "a running holder turns by even sectors";
        EXPECT_LT(e.clearance, BRAIN_NONE_DISTANCE);
    }
    EXPECT_GE(rated, 6);
    // The runs differ: the opponents reach some of his points and not others.
    float lo = BRAIN_NONE_DISTANCE, hi = 0.0f;
    for (const DribbleSectorEntry &e : sectors.entries)
        if (e.sectorId != BRAIN_NO_SECTOR) lo = std::fmin(lo, e.clearance), hi = std::fmax(hi, e.clearance);
    // The clearances must lie on both sides of 1.8. Otherwise the comparison below could pass on
    // entries that are all alike.
    EXPECT_LT(lo, 1.8f);
    EXPECT_GT(hi, 1.8f);

    // Keeps the result with two opponents, since the next run overwrites the shared sectors.
    DribbleSectors two = sectors;
    // At 2.9 m he is within the radius, so he is left out for being the third nearest and not for
    // his distance. Holder runs again to rebuild the space sectors and the frame with him in them.
    Stand(1, 7, 22.9f, 0.0f);
    Holder(20.0f, 0.0f);
    DribbleSectors_Run(&sectors, &frame);
    for (int k = 0; k < BRAIN_SECTORS; k++) {
        EXPECT_EQ(sectors.entries[k].sectorId, two.entries[k].sectorId) << k;
        EXPECT_FLOAT_EQ(sectors.entries[k].clearance, two.entries[k].clearance) << k;
    }
}

TEST_F(DribbleStageBankTest, MoveTablesTakeTheLongerVariantAndMapOffsets)
{
    ASSERT_TRUE(bank->loaded);
    // Run offsets are wrapped to 0..15 and halved: 8 gives 4, and -6 becomes 10 and gives 5. The
    // small turn knows just 0, 1, 8 and -1 of the offsets tried here. An offset without an entry,
    // or an unknown kind such as 7, gives -1.
    struct Case {
        int kind, offset, index;
    } cases[] = {
        {DRIBBLEMOVE_SMALL_TURN, 0, 0}, {DRIBBLEMOVE_SMALL_TURN, 1, 1}, {DRIBBLEMOVE_SMALL_TURN, 8, 2},
        {DRIBBLEMOVE_SMALL_TURN, -1, 3}, {DRIBBLEMOVE_SMALL_TURN, 2, -1}, {DRIBBLEMOVE_RUN, 0, 0},
        {DRIBBLEMOVE_RUN, 2, 1},         {DRIBBLEMOVE_RUN, 8, 4},         {DRIBBLEMOVE_RUN, -6, 5},
        {DRIBBLEMOVE_RUN, -2, 7},        {DRIBBLEMOVE_TURN, 6, 3},        {DRIBBLEMOVE_RUN, 1, -1},
        {7, 0, -1},
    };
    for (const Case &c : cases) EXPECT_EQ(DribbleMoves_Index(c.kind, c.offset), c.index) << c.kind << " " << c.offset;
    // The second argument is the offset and not the index: 3 is odd, so the run table has no move
    // for it.
    EXPECT_EQ(DribbleMoves_Get(DRIBBLEMOVE_RUN, 3), nullptr);

    // Offset 2 of the run table: the longer of its two reception classes.
    AnimInfo a, b;
    ASSERT_TRUE(AnimBank_GetInfo(&a, Receive_MovingAnim(2, 0, 0, 0)));
    ASSERT_TRUE(AnimBank_GetInfo(&b, Receive_MovingAnim(2, 1, 0, 0)));
    // On equal lengths the first class is kept.
    const AnimInfo &longer = b.frameCount > a.frameCount ? b : a;
    const DribbleMove *m = DribbleMoves_Get(DRIBBLEMOVE_RUN, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->duration, (float)longer.frameCount);
    EXPECT_FLOAT_EQ(m->displacement.x, longer.displacement.x);

    // The mean of the eight run-with-ball animations (those the data has).
    const int runs[8] = {142, 157, 144, 158, 146, 159, 155, 163};
    float t = 0.0f;
    int n = 0;
    for (int id : runs) {
        AnimInfo i;
        // An animation absent from the data is left out of both the sum and the count, so the mean
        // is taken over those found. The check on n below guards the division.
        if (!AnimBank_GetInfo(&i, id)) continue;
        t += (float)i.frameCount;
        n++;
    }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(DribbleMoves_GetMeanRun()->duration, t / (float)n, 1e-3f);
}

TEST_F(DribbleStageTest, BurstNeedsHisHeadingFreeSpaceOnThePitchAndNoTurnBackAtHome)
{
    // The holder's heading gives his own sector: 0 degrees is 4, 90 is 0 and 180 is 12. An
    // opponent 10 m ahead stops the burst and one 16 m ahead does not. The one at (18, 3.5) lies
    // about 23.6 degrees off the line, in sector 3, and stops it from beside the run.
    struct Case {
        const char *what;
        float x, z, heading;
        int sector, turnOnly;
        float blockX, blockZ;
        int want;
    } cases[] = {
        {"along his heading, all free", 10.0f, 0.0f, 0.0f, 4, 0, 0, 0, 1},
        {"one sector off his heading", 10.0f, 0.0f, 0.0f, 5, 0, 0, 0, 0},
        {"one sector off while only turning", 10.0f, 0.0f, 0.0f, 5, 1, 0, 0, 1},
        {"back toward his goal in his own half", -10.0f, 0.0f, 3.14159265f, 12, 0, 0, 0, 0},
        {"back toward his goal in the attacked half", 10.0f, 0.0f, 3.14159265f, 12, 0, 0, 0, 1},
        {"burst point over the touch line", 10.0f, 30.0f, 1.5707963f, 0, 0, 0, 0, 0},
        {"an opponent inside the burst distance", 10.0f, 0.0f, 0.0f, 4, 0, 20.0f, 0.0f, 0},
        {"an opponent in a neighbour sector", 10.0f, 0.0f, 0.0f, 4, 0, 18.0f, 3.5f, 0},
        {"an opponent beyond the distance", 10.0f, 0.0f, 0.0f, 4, 0, 26.0f, 0.0f, 1},
    };
    for (const Case &c : cases) {
        Park();
        if (c.blockX != 0.0f) Stand(1, 5, c.blockX, c.blockZ);
        Holder(c.x, c.z, c.heading);
        // The sectors are filled by hand instead of by DribbleSectors_Run, so the row alone
        // decides the direction and whether he is only turning.
        DribbleSectors_Reset(&sectors);
        sectors.sector = c.sector;
        sectors.turnOnly = c.turnOnly;
        EXPECT_EQ(DribbleSectors_CanBurst(&sectors, &frame, SpaceSectors_Get()), c.want) << c.what;
    }
}

TEST_F(DribbleStageTest, ALowSkillHolderRunsAlongTheEightPointRounding)
{
    // Wide of the goal the way to it is sector 5 on the 16-point compass.
    const float x = 20.0f, z = 13.0f;
    // The way to goal is atan2(-13, 32.46), about -21.8 degrees. The 16-point compass rounds it to
    // -22.5, while the 8-point one, with steps of 45 degrees, rounds it back to straight ahead.
    const int desired16 = Angle_ToSector(std::atan2(-z, 52.46f - x), 16);
    const int desired8 = Angle_ToSector(std::atan2(-z, 52.46f - x), 8);
    ASSERT_NE(desired16, desired8);
    Attributes_SetTeamValue(0, 0);
    // Ten runs in a row must agree, so a lucky single result does not pass for the rule.
    for (int i = 0; i < 10; i++) {
        Holder(x, z);
        DribbleSectors_Run(&sectors, &frame);
        EXPECT_EQ(sectors.sector, desired8);
        EXPECT_TRUE(sectors.clean);
    }
    Attributes_SetTeamValue(0, 100);
    Holder(x, z);
    DribbleSectors_Run(&sectors, &frame);
    EXPECT_EQ(sectors.sector, desired16) << "a skilled holder keeps the exact direction";
}

TEST_F(DribbleStageTest, SkillClassByLevelDepthHeadingAndTheNearestOpponentAhead)
{
    // The opponents ahead stand 35, 24 and 15 m away along z and give classes 2, 1 and 0, on
    // either side of the limits of 30 and 20 m. In the other rows that expect 0, something else
    // rules the move out: heading, depth, the keeper or the level.
    struct Case {
        const char *what;
        int level, slot;
        float x, z, heading;
        float oppX, oppZ; // 0, 0: none
        int maxClass, someClass;
    } cases[] = {
        {"nobody ahead", 4, 9, 0.0f, 10.0f, -1.5707963f, 0, 0, 2, 2},
        {"nearest ahead beyond 30 m", 4, 9, 0.0f, 10.0f, -1.5707963f, 0.0f, -25.0f, 2, 2},
        {"nearest ahead beyond 20 m", 4, 9, 0.0f, 20.0f, -1.5707963f, 0.0f, -4.0f, 1, 1},
        {"nearest ahead within 20 m", 4, 9, 0.0f, 10.0f, -1.5707963f, 0.0f, -5.0f, 0, 0},
        {"heading to the touch line", 4, 9, 0.0f, 10.0f, 1.5707963f, 0, 0, 0, 0},
        {"too deep in his own half", 4, 9, -20.0f, 10.0f, -1.5707963f, 0, 0, 0, 0},
        {"the keeper", 4, 0, 0.0f, 10.0f, -1.5707963f, 0, 0, 0, 0},
        {"skill level 1 never", 1, 9, 0.0f, 10.0f, -1.5707963f, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Park();
        Competition_SetSkillLevel(c.level);
        if (c.oppX != 0.0f || c.oppZ != 0.0f) Stand(1, 5, c.oppX, c.oppZ);
        // Holder is not used here because it is fixed to man 9, and the keeper's row needs slot 0.
        Stand(0, c.slot, c.x, c.z, c.heading);
        PlaceBall(c.x, c.z);
        CpuHold(0, c.slot);
        Frame(&frame, 0, c.slot);
        // The class may differ from call to call, so 40 are taken: the highest must be exactly
        // maxClass, and someClass must turn up at least once.
        int maxSeen = 0, seen = 0;
        for (int i = 0; i < 40; i++) {
            const int k = DribbleOption_SkillClass(&frame);
            if (k > maxSeen) maxSeen = k;
            seen += k == c.someClass;
        }
        EXPECT_EQ(maxSeen, c.maxClass) << c.what;
        EXPECT_GT(seen, 0) << c.what;
    }
}

TEST_F(DribbleStageTest, TheOptionSprintsOnlyWhenHeCanBurst)
{
    Holder(10.0f, 0.0f);
    DribbleSectors_Reset(&sectors);
    sectors.sector = 4;
    // Not clean and with no burst, the option still runs along sector 4 but leaves button11 idle.
    // The state of clean comes out inverted as notClean.
    sectors.clean = 0;
    DribbleOption o;
    DribbleOption_Run(&o, &frame, &sectors);
    EXPECT_EQ(o.option.pad.button11, kPadIdle);
    EXPECT_EQ(o.option.extra, 0);
    EXPECT_EQ(o.notClean, 1);
    // Nothing but this flag changes between the two runs, so the press of button11 comes from it.
    sectors.canBurst = 1;
    DribbleOption_Run(&o, &frame, &sectors);
    EXPECT_EQ(o.option.pad.button11, kPadPressed);
    // The same option object is used again, so this also shows that a run without a sector clears
    // the man and the valid flag left by the run before.
    sectors.sector = BRAIN_NO_SECTOR;
    DribbleOption_Run(&o, &frame, &sectors);
    EXPECT_FALSE(o.option.valid);
    EXPECT_EQ(o.option.man, nullptr);
}
