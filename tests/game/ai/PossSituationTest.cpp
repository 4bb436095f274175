/*
 * Checks how the holder's surroundings are measured: distances in sixteen sectors, pressure on
 * points and men, blocked sectors and lanes, the detour round a blocked sector, and the threat
 * checks. Tests place men by hand and build a BrainFrame for the holder, which the pressure, lane
 * and danger calls read; the holder watch is read through its getters after an update. Side 0
 * attacks +x and the goal lines lie 52.46 m from the centre. Sector 0 points along +z and sector 4
 * along +x, 22.5 degrees a step.
 */
#include "tests/game/ai/BrainFixture.h"

#include <cmath>

namespace {

class HolderWatchTest : public BrainTest {};
class PressureTest : public BrainTest {};
class DangerTest : public BrainTest {};

const Vector4 kNowhere{0.0f, 0.0f, 0.0f, 1.0f};

// Bit k of the result stands for sector k, so one comparison covers all sixteen. It relies on each
// flag being 0 or 1, since a 2 would land in the next sector's bit.
int Blocked(const PressureRecord &pr)
{
    int mask = 0;
    for (int k = 0; k < 16; k++) mask |= pr.sectorBlocked[k] << k;
    return mask;
}

} // namespace

TEST_F(HolderWatchTest, WithNoHolderNothingIsMeasured)
{
    HolderWatch_Update();
    int team = 0, slot = 0;
    HolderWatch_GetHolder(&team, &slot);
    EXPECT_EQ(team, -1);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(HolderWatch_IsCpuHolder(), 0);
    EXPECT_EQ(HolderWatch_IsNewCpuPossession(), 0);
    for (int k = 0; k < 16; k++) {
        // An empty sector reads 104.92, twice the 52.46 m from the centre to a goal line, and not
        // 0, which would look like a man on top of the holder.
        EXPECT_EQ(HolderWatch_GetSectorDistance(HOLDERWATCH_TEAMMATES, k), 104.92f);
        EXPECT_EQ(HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, k), 104.92f);
        EXPECT_EQ(HolderWatch_IsSectorFound(HOLDERWATCH_OPPONENTS, k), 0);
    }
}

TEST_F(HolderWatchTest, ComputerHolderGetsNearestDistancesPerSectorAndSideOnce)
{
    Put(0, 5, 0.0f, 0.0f);
    Put(1, 4, 3.0f, 0.0f);  // +x: sector 4
    Put(1, 3, 7.0f, 0.0f);  // farther in the same sector
    Put(0, 6, 0.0f, 2.0f);  // +z: sector 0
    Put(1, 7, -4.0f, 0.0f); // -x: sector 12
    CpuHold(0, 5);
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    EXPECT_EQ(team, 0);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(HolderWatch_IsCpuHolder(), 1);
    EXPECT_EQ(HolderWatch_HasChanged(), 1);
    EXPECT_EQ(HolderWatch_IsNewCpuPossession(), 1);
    EXPECT_NEAR(HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, 4), 3.0f, 1e-5f);
    EXPECT_NEAR(HolderWatch_GetSectorDistance(HOLDERWATCH_TEAMMATES, 0), 2.0f, 1e-5f);
    EXPECT_EQ(HolderWatch_IsSectorOnlyOpponents(12), 1);
    EXPECT_EQ(HolderWatch_IsSectorOnlyTeammates(0), 1);
    EXPECT_EQ(HolderWatch_IsSectorOnlyOpponents(0), 0);
    float mate = 0.0f, opp = 0.0f;
    HolderWatch_GetHeadingDistances(&mate, &opp); // heading 0: +x
    EXPECT_NEAR(opp, 3.0f, 1e-5f);
    EXPECT_EQ(mate, 104.92f);
    EXPECT_EQ(HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, 16), 104.92f);
    EXPECT_EQ(HolderWatch_GetBehindRadius(), 6.0f);

    // A second update with the same holder drops the two change flags, while the computer-holder
    // flag stays up.
    HolderWatch_Update();
    EXPECT_EQ(HolderWatch_HasChanged(), 0);
    EXPECT_EQ(HolderWatch_IsNewCpuPossession(), 0);
    EXPECT_EQ(HolderWatch_IsCpuHolder(), 1);
}

TEST_F(HolderWatchTest, HumanHolderIsWatchedButNotMeasured)
{
    Put(0, 5, 0.0f, 0.0f);
    Put(1, 4, 3.0f, 0.0f);
    // Side 0's man 5 gets a human slot before he takes the ball, so the update already finds a
    // person in control.
    ActiveMan_SetSlots(0, 1, 1);
    ActiveMan_Assign(0, 0, 5);
    ActiveMan_UpdateControlModes();
    Hold(0, 5);
    HolderWatch_Update();
    EXPECT_EQ(HolderWatch_HasChanged(), 1);
    EXPECT_EQ(HolderWatch_IsCpuHolder(), 0);
    EXPECT_EQ(HolderWatch_IsNewCpuPossession(), 0);
    EXPECT_EQ(HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, 4), 104.92f);
}

TEST_F(PressureTest, RadiusIsAFractionOfTheDistanceToTheAttackedGoal)
{
    // Side 0's man on the attacked goal line, an opponent 1 m beside him:
    // he counts only when the man stands more than 1 / 0.13 m from the centre.
    Tweak_SetTeamRating(1, 1000.0f); // the opponents' weight at its maximum, 8
    struct Case {
        float z;
        int want;
    } cases[] = {{7.0f, 0}, {7.6f, 0}, {7.8f, 8}, {20.0f, 8}};
    // The man stands on the goal line, so z is his distance to the goal centre: at 7.6 m the
    // radius is 0.13 * 7.6 = 0.988 m and misses the opponent 1 m away, at 7.8 m it is 1.014 m and
    // takes him in.
    for (const Case &c : cases) {
        const Vector4 p = V(52.46f, c.z);
        Put(1, 4, 52.46f - 1.0f, c.z);
        EXPECT_EQ(Pressure_AtPoint(&p, 0), c.want) << c.z;
    }
    const Vector4 p = V(0.0f, 0.0f);
    // The centre is equally far from both goals, so both sides get 0.13 * 52.46 = 6.82 m, or 46.5
    // squared.
    EXPECT_NEAR(Pressure_RadiusSquared(&p, 0), 0.0169f * 52.46f * 52.46f, 1e-2f);
    EXPECT_NEAR(Pressure_RadiusSquared(&p, 1), 0.0169f * 52.46f * 52.46f, 1e-2f);
    EXPECT_EQ(Pressure_AtPoint(&p, 2), 0);
}

TEST_F(PressureTest, WeightIsTheHumanTweakOrTheComputerSideRating)
{
    const Vector4 p = V(0.0f, 0.0f);
    Put(1, 4, 1.0f, 0.0f);
    Put(1, 5, 0.0f, 1.0f);
    // The weight of side 1's men goes from 4 at rating 0 to 8 at rating 1000, and the two men
    // within the radius add up: 2 * 4, then 2 * 8.
    Tweak_SetTeamRating(1, 0.0f);
    EXPECT_EQ(Pressure_Weight(0), 4);
    EXPECT_EQ(Pressure_AtPoint(&p, 0), 8);
    Tweak_SetTeamRating(1, 1000.0f);
    EXPECT_EQ(Pressure_Weight(0), 8);
    EXPECT_EQ(Pressure_SumWithin(&p, 60.0f, 0), 16);
    EXPECT_EQ(Pressure_SumWithin(&p, 1.0f, 0), 0) << "strictly within";
    // A controller on side 1: the human weight.
    MatchInfo_SetPort(0, 1, 0, 0);
    PadSlot_Init();
    EXPECT_EQ(Pressure_Weight(0), 5);
    g_tweak.opponentPressure = 9;
    EXPECT_EQ(Pressure_AtPoint(&p, 0), 18);
}

TEST_F(PressureTest, RunFillsActiveTeammatesAndTheSectorFlags)
{
    Tweak_SetTeamRating(1, 1000.0f);
    Put(0, 5, 0.0f, 0.0f);
    Put(0, 6, 10.0f, 10.0f);
    Put(1, 4, 3.0f, 0.3f); // between the 6 m points of sectors 4 (+x) and 3
    Put(1, 5, 10.5f, 10.0f);
    // Man 7 stands 0.7 m from the opponent at 10.5, 10, so only his being inactive can leave him
    // at 0.
    MatchEntities_SetManActive(ManRef{0, 7}, 0);
    Put(0, 7, 10.0f, 10.5f);
    BrainFrame f;
    Frame(&f, 0, 5);
    PressureRecord pr;
    Pressure_Run(&pr, &f);
    // The man at 3, 0.3 stands about 6 degrees off sector 4 on sector 3's side, so these two
    // sectors close and sector 5 stays free.
    EXPECT_EQ(Blocked(pr), (1 << 3) | (1 << 4));
    EXPECT_EQ(Pressure_OnMan(&pr, 6), 8);
    EXPECT_EQ(Pressure_OnMan(&pr, 7), 0) << "an inactive man has none";
    EXPECT_EQ(Pressure_OnMan(&pr, 11), 0);
    g_tweak.disablePressureDetection = 1;
    Pressure_Run(&pr, &f);
    EXPECT_EQ(Blocked(pr), 0);
    EXPECT_EQ(Pressure_OnMan(&pr, 6), 0);
    MatchEntities_SetManActive(ManRef{0, 7}, 1);
}

TEST_F(PressureTest, SectorsOffThePitchAreBlockedExceptIntoTheGoalMouth)
{
    struct Case {
        const char *what;
        float x, z;
        int sector;
        int blocked;
    } cases[] = {
        {"toward the touch line", 0.0f, 30.0f, 0, 1},
        {"along it", 0.0f, 30.0f, 4, 0},
        {"6 m point 0.1 m inside the line", 0.0f, 28.7025f, 0, 0},
        {"into the goal mouth", 48.0f, 0.0f, 4, 0},
        {"beside the goal", 48.0f, 5.0f, 4, 1},
        {"behind the other goal line", -48.0f, 0.0f, 12, 0},
    };
    // What counts is the point 6 m out: from z = 30 it reaches 36, over the touch line. From x =
    // 48 it reaches 54, over the goal line, which is free at z = 0 but not at z = 5.
    for (const Case &c : cases) {
        Park();
        Put(0, 5, c.x, c.z);
        BrainFrame f;
        Frame(&f, 0, 5);
        PressureRecord pr;
        Pressure_Run(&pr, &f);
        EXPECT_EQ(pr.sectorBlocked[c.sector], c.blocked) << c.what;
    }
}

TEST_F(PressureTest, LaneTestsTheWedgeWithDefaultsAndWrap)
{
    Put(0, 5, 0.0f, 0.0f);
    Put(1, 4, 0.3f, 4.0f); // +z, just off sector 0 toward sector 15
    BrainFrame f;
    Frame(&f, 0, 5);
    const Vector4 from = f.position;
    EXPECT_EQ(Lane_IsClear(&f, &from, 0.0f, 0, 0), 0) << "6 m and one sector either side, across 15..1";
    EXPECT_EQ(Lane_IsClear(&f, &from, 3.0f, 0, 1), 1) << "short of him";
    EXPECT_EQ(Lane_IsClear(&f, &from, 6.0f, 4, 1), 1);
    // Three sectors either side open the wedge by 67.5 degrees each way, so its far chord lies 6 *
    // cos 67.5 = 2.3 m out along sector 2. The man is 3.04 m out along that direction, beyond 2.3
    // but inside the 3.83 m of the 10 m wedge.
    EXPECT_EQ(Lane_IsClear(&f, &from, 6.0f, 2, 3), 1) << "the wide wedge's chord passes short of him";
    EXPECT_EQ(Lane_IsClear(&f, &from, 10.0f, 2, 3), 0) << "a longer one reaches him";
    MatchEntities_SetManActive(ManRef{1, 4}, 0);
    EXPECT_EQ(Lane_IsClear(&f, &from, 6.0f, 0, 1), 1) << "inactive men do not block";
    MatchEntities_SetManActive(ManRef{1, 4}, 1);
}

TEST_F(PressureTest, DetourSearchesUpThenDownAndWraps)
{
    const Vector4 from = V(10.0f, 5.0f);
    struct Case {
        const char *what;
        int targetSector;
        int blockedMask;
        int want; // -1 unchanged
    } cases[] = {
        {"free sector: no detour", 4, 1 << 5, -1},
        {"one up first", 4, 1 << 4, 5},
        {"down when up is blocked", 4, (1 << 4) | (1 << 5), 3},
        {"wraps 15 to 0", 15, 1 << 15, 0},
        {"wraps 0 to 15 going down", 0, (1 << 0) | (1 << 1), 15},
        {"all blocked: unchanged", 4, 0xFFFF, -1},
    };
    for (const Case &c : cases) {
        PressureRecord pr{};
        for (int k = 0; k < 16; k++) pr.sectorBlocked[k] = (c.blockedMask >> k) & 1;
        const Vector4 *u = PossSituation_Direction(c.targetSector);
        // The target lies 20 m out in the middle of its sector. A detour brings it to 6 m from the
        // start, so with sector 4 blocked, 30, 5 becomes about 15.5, 2.7 in sector 5.
        Vector4 target{from.x + 20.0f * u->x, 0.0f, from.z + 20.0f * u->z, 1.0f};
        const Vector4 before = target;
        EXPECT_EQ(Sector_Detour(&pr, &target, &from), c.want >= 0 ? 1 : 0) << c.what;
        if (c.want < 0) {
            EXPECT_EQ(target.x, before.x) << c.what;
            EXPECT_EQ(target.z, before.z) << c.what;
        } else {
            const Vector4 *w = PossSituation_Direction(c.want);
            EXPECT_NEAR(target.x, from.x + 6.0f * w->x, 1e-5f) << c.what;
            EXPECT_NEAR(target.z, from.z + 6.0f * w->z, 1e-5f) << c.what;
        }
    }
}

TEST_F(PressureTest, DirectionTableFollowsTheCompass)
{
    EXPECT_NEAR(PossSituation_Direction(0)->z, 1.0f, 1e-6f);
    EXPECT_NEAR(PossSituation_Direction(4)->x, 1.0f, 1e-6f);
    EXPECT_NEAR(PossSituation_Direction(8)->z, -1.0f, 1e-6f);
    EXPECT_NEAR(PossSituation_Direction(12)->x, -1.0f, 1e-6f);
    EXPECT_EQ(PossSituation_Direction(20), PossSituation_Direction(4));
}

TEST_F(DangerTest, FanReachesByAngleOnBothSides)
{
    // Holder facing +x; one opponent at each place in turn. Each triangle's
    // far side is the chord between its corners, so along its middle it
    // reaches cos 22.5 (0.924) of its distance.
    struct Case {
        const char *what;
        float angleDeg, distance;
        int want;
    } cases[] = {
        {"ahead inside 6 m", 0.0f, 5.4f, 1},     {"ahead beyond", 0.0f, 6.1f, 0},
        {"45 inside 5.5", 45.0f, 5.0f, 1},       {"45 beyond", 45.0f, 5.6f, 0},
        {"90 left inside 5", 90.0f, 4.5f, 1},    {"90 right inside 5", -90.0f, 4.5f, 1},
        {"90 beyond", 90.0f, 5.1f, 0},           {"135 inside 4.5", -135.0f, 4.1f, 1},
        {"behind inside 4", 180.0f, 3.6f, 1},    {"behind beyond", 180.0f, 4.1f, 0},
    };
    for (const Case &c : cases) {
        // One opponent alone cannot set off the crowding rule, so the fan decides each case. Ahead
        // it reaches 6 * 0.924 = 5.54 m along the middle, which takes in 5.4 but not 6.1.
        Park();
        Put(0, 5, 0.0f, 0.0f, 0.0f);
        PlaceBall(0.0f, 0.0f);
        const float a = c.angleDeg * 3.14159265f / 180.0f;
        Put(1, 4, c.distance * std::cos(a), c.distance * std::sin(a));
        BrainFrame f;
        Frame(&f, 0, 5);
        EXPECT_EQ(Danger_IsUnderThreat(&f), c.want) << c.what;
    }
}

TEST_F(DangerTest, CrowdedBallAndOwnGoalAreaAreThreats)
{
    Put(0, 5, 0.0f, 0.0f, 3.14159265f);
    PlaceBall(0.0f, 0.0f);
    Put(1, 4, 5.8f, 1.0f); // behind him, outside the fan, within 6 m of the ball
    BrainFrame f;
    Frame(&f, 0, 5);
    EXPECT_EQ(Danger_IsUnderThreat(&f), 0);
    // Each of the two is 5.89 m from the ball; it takes both to make a crowd.
    Put(1, 5, 5.8f, -1.0f);
    Frame(&f, 0, 5);
    EXPECT_EQ(Danger_IsUnderThreat(&f), 1) << "two opponents near the ball";
    // With the opponents parked, only the place 1.46 m from his own goal line can raise the
    // threat.
    Park();
    Put(0, 5, -51.0f, 0.0f);
    PlaceBall(-51.0f, 0.0f);
    Frame(&f, 0, 5);
    EXPECT_EQ(Danger_IsUnderThreat(&f), 1) << "own goal area";
}

TEST_F(DangerTest, OpponentCloseIsFiveMetresOrSevenAndAHalfForTheKeeper)
{
    Put(0, 5, 0.0f, 0.0f);
    Put(0, 0, -40.0f, 0.0f);
    Put(1, 4, 4.9f, 0.0f);
    Put(1, 5, -40.0f + 7.4f, 0.0f);
    BrainFrame f;
    Frame(&f, 0, 5);
    EXPECT_EQ(Danger_OpponentClose(&f), 1);
    Put(1, 4, 5.1f, 0.0f);
    Frame(&f, 0, 5);
    EXPECT_EQ(Danger_OpponentClose(&f), 0);
    Frame(&f, 0, 0);
    EXPECT_EQ(Danger_OpponentClose(&f), 1);
    Put(1, 5, -40.0f + 7.6f, 0.0f);
    Frame(&f, 0, 0);
    EXPECT_EQ(Danger_OpponentClose(&f), 0);
}

TEST_F(DangerTest, SituationOfNobodyIsEmpty)
{
    BrainFrame f;
    // A null man leaves the frame with team -1, and the checks below answer 0 for it instead of
    // looking up a side.
    BrainSituation_Fill(&f, nullptr);
    EXPECT_EQ(f.team, -1);
    EXPECT_EQ(Danger_IsUnderThreat(&f), 0);
    EXPECT_EQ(Danger_OpponentClose(&f), 0);
    EXPECT_EQ(LayOff_Check(&f, 3), 0);
    Frame(&f, 1, 9);
    EXPECT_EQ(f.team, 1);
    EXPECT_EQ(f.opponent, 0);
    EXPECT_EQ(f.attackSign, -1);
    EXPECT_EQ(LayOff_Check(&f, -1), 0);
    EXPECT_EQ(LayOff_Check(&f, 11), 0);
    (void)kNowhere;
}
