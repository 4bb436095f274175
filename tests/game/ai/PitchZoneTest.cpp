/*
 * Checks how a pitch point and a team's attack sign (+1 or -1) turn into zone codes. The yes/no
 * query, the classifiers that return one code, the per-point record and the per-team list are run
 * on the same sort of points, so that their answers must agree. The zone limits are module-wide
 * values that setters change and PitchZone_Init puts back, so each test starts from Init. Most
 * cases sit just on or beside a limit, which pins down which side owns the edge.
 */
#include "game/ai/PitchZone.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Takes the length (x) and width (z) of the pitch, in that order; the height is fixed at 0.
Vector4 P(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }

class PitchZoneTest : public testing::Test {
protected:
    void SetUp() override { PitchZone_Init(); }
};

// Gathers every code that holds at p for one sign. The sweep runs past both ends of the codes used
// here (0 to 51), so a stray yes for an unknown kind also breaks an exact set comparison.
std::set<int> TrueCodes(const Vector4 &p, int sign)
{
    std::set<int> out;
    for (int kind = -2; kind < 60; kind++)
        if (PitchZone_IsIn(kind, &p, sign)) out.insert(kind);
    return out;
}

} // namespace

TEST_F(PitchZoneTest, ThirdsAtTheirEdgesForBothSigns)
{
    struct Case {
        float x;
        int raw;
        int plus;  // attack sign +1
        int minus; // attack sign -1
    } cases[] = {
        {17.486666f, 3, 0, 2},  {17.48f, 4, 1, 1},    {-17.486666f, 4, 1, 1}, {-17.49f, 5, 2, 0},
        {0.0f, 4, 1, 1},        {52.46f, 3, 0, 2},    {-52.46f, 5, 2, 0},     {52.47f, 51, 51, 51},
        {-52.47f, 51, 51, 51},  {60.0f, 51, 51, 51},
    };
    for (const Case &c : cases) {
        Vector4 p = P(c.x, 3.0f);
        EXPECT_EQ(PitchZone_GetRawThird(&p), c.raw) << c.x;
        EXPECT_EQ(PitchZone_GetThird(&p, 1), c.plus) << c.x;
        EXPECT_EQ(PitchZone_GetThird(&p, -1), c.minus) << c.x;
        // The yes/no query must match GetThird; where that gives 51, all three codes answer 0.
        for (int code = 0; code < 3; code++) {
            EXPECT_EQ(PitchZone_IsIn(code, &p, 1), c.plus == code ? 1 : 0) << c.x;
            EXPECT_EQ(PitchZone_IsIn(code, &p, -1), c.minus == code ? 1 : 0) << c.x;
        }
    }
}

// The sets are exact, so an extra code fails as well as a lost one. Codes 13 and 32 ignore the
// sign; the others change with it, such as 0 to 2 and 35 to 34.
TEST_F(PitchZoneTest, PointNearTheGoalNamesItsZonesByTheTeam)
{
    Vector4 p = P(50.0f, 0.0f);
    EXPECT_EQ(TrueCodes(p, 1), (std::set<int>{0, 13, 14, 20, 28, 32, 35, 39, 48}));
    EXPECT_EQ(TrueCodes(p, -1), (std::set<int>{2, 13, 15, 22, 27, 32, 34, 38, 44, 47}));
}

// Being in no zone can itself be a code that holds: 33, 18 and 23 are true here, whereas no third
// is.
TEST_F(PitchZoneTest, BeyondAGoalLineIsOutsideAndInNoThird)
{
    Vector4 p = P(60.0f, 0.0f);
    EXPECT_EQ(PitchZone_GetThird(&p, 1), 51);
    EXPECT_EQ(PitchZone_GetInside(&p), 33);
    std::set<int> codes = TrueCodes(p, 1);
    EXPECT_EQ(codes.count(0) + codes.count(1) + codes.count(2), 0u);
    EXPECT_TRUE(codes.count(33));
    EXPECT_TRUE(codes.count(18));
    EXPECT_TRUE(codes.count(23));
    EXPECT_FALSE(codes.count(14));
}

// Edges differ in ownership: 6 excludes both its limits (x 30, z 9.22), while 28 includes x 32.46.
// The halfway line belongs to the +x half, so x 0 is 35 for sign +1 and 34 for sign -1. The funnel
// narrows towards the goal, from about 23.8 either side at x 21 to about 12 at the goal line.
TEST_F(PitchZoneTest, EdgesOfTheCodedZones)
{
    // Funnel depths count back from the goal line at 52.46: 52.46 - 8 = 44.46 is where 14 starts,
    // and 52.46 - 16.05 = 36.41 is where 19 gives way to 20.
    struct Case {
        int kind;
        float x, z;
        int sign;
        int expected;
    } cases[] = {
        {6, 31.0f, 9.3f, 1, 1},       {6, 31.0f, 9.22f, 1, 0},       {6, -31.0f, 9.3f, -1, 1},
        {6, 30.0f, 10.0f, 1, 0},      {7, -31.0f, -9.3f, 1, 1},      {7, 31.0f, 9.3f, -1, 1},
        {8, 22.5f, -9.3f, 1, 1},      {8, 22.46f, -9.3f, 1, 0},      {9, 42.96f, 18.44f, 1, 1},
        {9, 46.97f, 0.0f, 1, 0},      {10, 42.96f, 0.0f, -1, 1},     {9, 42.96f, 18.45f, 1, 0},
        {13, 0.0f, 0.0f, 1, 1},       {14, 44.47f, 0.0f, 1, 1},      {14, 44.46f, 0.0f, 1, 0},
        {19, 36.41f, 0.0f, 1, 1},     {20, 36.42f, 0.0f, 1, 1},      {21, -36.41f, 0.0f, 1, 1},
        {22, 36.42f, 0.0f, -1, 1},    {23, 20.0f, 0.0f, 1, 1},       {19, 21.0f, 23.9f, 1, 0},
        {19, 21.0f, 23.7f, 1, 1},     {20, 52.46f, 11.9f, 1, 1},     {20, 52.46f, 12.1f, 1, 0},
        {28, 32.46f, 34.8025f, 1, 1}, {28, 32.45f, 0.0f, 1, 0},      {27, -52.46f, 0.0f, 1, 1},
        {31, 0.0f, 0.0f, -1, 1},      {34, 0.0f, 0.0f, 1, 0},        {35, 0.0f, 0.0f, 1, 1},
        {34, 0.0f, 0.0f, -1, 1},      {34, -0.01f, 0.0f, 1, 1},      {32, 52.46f, 34.8025f, 1, 1},
        {33, 52.46f, 34.81f, 1, 1},   {43, -50.46f, 9.22f, 1, 1},    {43, -50.45f, 0.0f, 1, 0},
        {44, -50.45f, 0.0f, 1, 1},    {44, -41.45f, 0.0f, 1, 0},     {45, -40.0f, 15.0f, 1, 1},
        {45, 40.0f, 15.0f, 1, 0},     {44, 41.46f, 0.0f, 1, 0},      {46, 1.0f, 5.01f, 1, 1},
        {46, 1.0f, 5.0f, 1, 0},       {46, 1.0f, 29.8026f, 1, 0},    {46, -1.0f, 10.0f, -1, 1},
        {47, -46.97f, 9.21f, 1, 1},   {47, -46.96f, 0.0f, 1, 0},     {48, 46.97f, -9.21f, 1, 1},
        {48, -47.0f, 0.0f, -1, 1},    {38, -40.0f, 0.0f, 1, 1},      {39, -40.0f, 0.0f, -1, 1},
        {42, 0.0f, 0.0f, 1, 1},
    };
    for (const Case &c : cases) {
        Vector4 p = P(c.x, c.z);
        EXPECT_EQ(PitchZone_IsIn(c.kind, &p, c.sign), c.expected)
            << "kind " << c.kind << " at (" << c.x << ", " << c.z << ") sign " << c.sign;
    }
}

// The query answers 0 for these even where a classifier returns them: (50, 0) has raw third 3, yet
// kind 3 is not true there. The values -1 and 99 cover kinds that are no zone at all.
TEST_F(PitchZoneTest, ClassifierOnlyCodesAreNeverTrue)
{
    const int never[] = {3, 4, 5, 11, 12, 16, 17, 24, 25, 29, 30, 36, 37, 40, 41, 49, 50, 51, -1, 99};
    const Vector4 points[] = {P(0, 0), P(50, 0), P(-50, 0), P(45, 20), P(-45, -20), P(30, 0), P(10, 30), P(-10, -30)};
    for (const Vector4 &p : points)
        for (int sign : {1, -1})
            for (int kind : never) EXPECT_EQ(PitchZone_IsIn(kind, &p, sign), 0) << kind;
    // The raw classifiers still answer them.
    Vector4 p = P(-40.0f, 0.0f);
    // This point is 12.46 from the goal line, beyond the deepest 8, hence 17 and not 15.
    EXPECT_EQ(PitchZone_GetDeepFunnel(&p, 1), 17);
    EXPECT_EQ(PitchZone_GetRawHalf(&p), 37);
    EXPECT_EQ(PitchZone_GetRawBox(&p), 41);
    EXPECT_EQ(PitchZone_GetRawFunnel(&p), 25);
    EXPECT_EQ(PitchZone_GetRawFinalStrip(&p), 30);
    Vector4 q = P(45.0f, 0.0f);
    EXPECT_EQ(PitchZone_GetRawSpotStrip(&q), 11);
}

// A z of exactly 9.22 is still the middle, 51. At x 51 only the team with sign -1 is defending
// that goal, so the same point gives 51 for one side and 43 for the other.
TEST_F(PitchZoneTest, FlanksAndDefendingAreas)
{
    Vector4 left = P(0.0f, 9.23f), right = P(0.0f, -9.23f), middle = P(0.0f, 9.22f);
    EXPECT_EQ(PitchZone_GetFlank(&left), 49);
    EXPECT_EQ(PitchZone_GetFlank(&right), 50);
    EXPECT_EQ(PitchZone_GetFlank(&middle), 51);
    Vector4 attacked = P(51.0f, 0.0f);
    EXPECT_EQ(PitchZone_GetDefendingArea(&attacked, 1), 51);
    EXPECT_EQ(PitchZone_GetDefendingArea(&attacked, -1), 43);
}

TEST_F(PitchZoneTest, RecordOfAPointForBothSigns)
{
    Vector4 p = P(50.0f, 0.0f);
    PitchZoneRecord r;
    PitchZone_FillRecord(&r, &p, 1);
    EXPECT_EQ(r.third, 0);
    EXPECT_EQ(r.inside, 32);
    EXPECT_EQ(r.half, 35);
    EXPECT_EQ(r.box, 39);
    EXPECT_EQ(r.spot, 13);
    EXPECT_EQ(r.deepFunnel, 14);
    EXPECT_EQ(r.funnel, 20);
    EXPECT_EQ(r.finalStrip, 28);
    // Refilling the same record must overwrite the fields that depend on the sign.
    PitchZone_FillRecord(&r, &p, -1);
    EXPECT_EQ(r.third, 2);
    EXPECT_EQ(r.half, 34);
    EXPECT_EQ(r.box, 38);
    EXPECT_EQ(r.deepFunnel, 15);
    EXPECT_EQ(r.funnel, 22);
    EXPECT_EQ(r.finalStrip, 27);
}

// The second argument is the team and the third the zone code. Slots are written in ascending
// order and closed by -1, and the count leaves out that end mark. A team number of 5 yields an
// empty list.
TEST_F(PitchZoneTest, ListsTheMenOfATeamInAZone)
{
    MatchEntities_InitMatch();
    for (int slot = 0; slot < 11; slot++) {
        Vector4 p = P(slot < 3 ? 45.0f : -5.0f, 0.0f);
        Footballer_SetPosition(MatchEntities_GetMan(0, slot), &p);
    }
    int out[11];
    // Team 0 attacks +x: slots 0..2 are in its attacking third.
    EXPECT_EQ(PitchZone_ListMenInZone(out, 0, 0), 3);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(PitchZone_ListMenInZone(out, 0, 1), 8);
    EXPECT_EQ(PitchZone_ListMenInZone(out, 5, 1), 0);
    EXPECT_EQ(out[0], -1);
    // FillTeam writes one record per slot, so the array needs room for all eleven.
    PitchZoneRecord recs[11];
    PitchZone_FillTeam(recs, 0);
    EXPECT_EQ(recs[0].third, 0);
    EXPECT_EQ(recs[5].third, 1);
}

// Ends with the module reset, so whatever runs next has to call Init itself.
TEST_F(PitchZoneTest, InitSetsConstantsAndTheFlag)
{
    EXPECT_EQ(PitchZone_IsInitialised(), 1);
    EXPECT_FLOAT_EQ(PitchZone_GetShotRange(), 32.0f);
    EXPECT_FLOAT_EQ(PitchZone_GetWideX(), 30.0f);
    EXPECT_FLOAT_EQ(PitchZone_GetWideZ(), 9.22f);
    EXPECT_FLOAT_EQ(PitchZone_GetChannelZMax(), 29.802502f);
    PitchZone_Reset();
    EXPECT_EQ(PitchZone_IsInitialised(), 0);
}

namespace {

// Has no fixture, so it calls Init at both ends; the last call keeps the altered limits from
// reaching later tests.
TEST(PitchZoneConstants, EachConstantHasASetterAndInitPutsTheDefaultsBack)
{
    PitchZone_Init();
    const Vector4 p = {31.0f, 0.0f, 9.3f, 1.0f};
    EXPECT_EQ(PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &p, 1), 1);
    // 9.3 lies beyond the default 9.22 but short of 10, so the zone loses the point.
    PitchZone_SetWideZ(10.0f);
    EXPECT_FLOAT_EQ(PitchZone_GetWideZ(), 10.0f);
    EXPECT_EQ(PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &p, 1), 0);
    // Only the getter can show this change, as z already keeps p out of the zone.
    PitchZone_SetWideX(32.0f);
    EXPECT_FLOAT_EQ(PitchZone_GetWideX(), 32.0f);
    PitchZone_SetShotRange(20.0f);
    EXPECT_FLOAT_EQ(PitchZone_GetShotRange(), 20.0f);
    PitchZone_SetChannelZMin(1.0f);
    PitchZone_SetChannelZMax(2.0f);
    // A z of 1.5 is below the default lower limit of 5, so it counts only with the new range of 1
    // to 2.
    const Vector4 channel = {10.0f, 0.0f, 1.5f, 1.0f};
    EXPECT_EQ(PitchZone_IsIn(PITCHZONE_ATTACKING_CHANNELS, &channel, 1), 1);

    const Vector4 strip = {44.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(PitchZone_GetSpotStrip(&strip, 1), PITCHZONE_SPOT_ATTACKED);
    PitchZone_SetSpotStrip(45.0f, 46.0f, -18.44f, 18.44f);
    EXPECT_EQ(PitchZone_GetSpotStrip(&strip, 1), PITCHZONE_SPOT_NONE);
    float lo, hi;
    // Either bound may be left out by passing null; only the x range is wanted here.
    PitchZone_GetSpotStripRange(&lo, &hi, nullptr, nullptr);
    EXPECT_FLOAT_EQ(lo, 45.0f);
    EXPECT_FLOAT_EQ(hi, 46.0f);

    const Vector4 final = {40.0f, 0.0f, 0.0f, 1.0f};
    PitchZone_SetFinalStrip(42.0f, 52.46f, -34.8025f, 34.8025f);
    EXPECT_EQ(PitchZone_GetFinalStrip(&final, 1), PITCHZONE_FINAL_NONE);

    // The deep parts of the funnel.
    const Vector4 deep = {30.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(PitchZone_GetFunnel(&deep, 1), PITCHZONE_FUNNEL_ATTACKED_NEAR);
    EXPECT_EQ(PitchZone_GetDeepFunnel(&deep, 1), 16);
    // The limit moves to 52.46 - 25 = 27.46, so x 30 becomes deep. The deepest part has its own
    // limit, which is moved separately below.
    PitchZone_SetFunnelDeep(25.0f);
    EXPECT_EQ(PitchZone_GetFunnel(&deep, 1), PITCHZONE_FUNNEL_ATTACKED_DEEP);
    PitchZone_SetFunnelDeepest(25.0f);
    EXPECT_EQ(PitchZone_GetDeepFunnel(&deep, 1), PITCHZONE_DEEP_FUNNEL_ATTACKED);
    // Corners: a funnel narrowed to nothing holds no point.
    const Vector4 flat = {84.46f, 0.0f, 0.0f, 1.0f}, flatL = {20.46f, 0.0f, 0.0f, 1.0f};
    PitchZone_SetFunnelCorners(&flat, &flatL, &flatL);
    // Kept off the centre line, because a point at z 0 could lie on the collapsed funnel itself.
    const Vector4 front = {45.0f, 0.0f, 5.0f, 1.0f};
    EXPECT_EQ(PitchZone_GetFunnel(&front, 1), PITCHZONE_FUNNEL_NONE);

    PitchZone_Init();
    EXPECT_FLOAT_EQ(PitchZone_GetWideZ(), 9.22f);
    EXPECT_FLOAT_EQ(PitchZone_GetFunnelDeep(), 16.05f);
    EXPECT_FLOAT_EQ(PitchZone_GetFunnelDeepest(), 8.0f);
    EXPECT_EQ(PitchZone_GetFunnel(&front, 1), PITCHZONE_FUNNEL_ATTACKED_DEEP);
    EXPECT_EQ(PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &p, 1), 1);
}

} // namespace
