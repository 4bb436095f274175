#include "game/ai/MoveTable.h"

#include "game/match/ActionPlan.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr float kPi = MATHFUNCTIONS_PI;
constexpr float kNone = 100.0f; // no pad direction

// Team 0's men by foot: slot 1 foot 0, slot 2 foot 1, slot 3 foot 2.
constexpr int kFoot0 = 1, kFoot1 = 2, kFoot2 = 3;

class MoveTableTest : public ::testing::Test {
protected:
    ActionScene scene{true};

    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        const std::string rows = TestReadFile(TestPaths_BuildFile("bin/data/mech/Dribble.bin"));
        ASSERT_EQ(Mechanics_LoadDribbleBytes(reinterpret_cast<const uint8_t *>(rows.data()), (uint32_t)rows.size()), 0);
        MatchPlayer_Reset();
        const int side = MatchEntities_TeamToSide(0);
        MatchPlayer_SetFoot(side, kFoot0, 0);
        MatchPlayer_SetFoot(side, kFoot1, 1);
        MatchPlayer_SetFoot(side, kFoot2, 2);
        GameRandom_ResetSequence();
    }
    void TearDown() override { MatchPlayer_Reset(); }
};

// A situation: the ball's height class, whether the heading is the one to
// meet it with, the pad's direction (kNone for none) and the man's heading,
// the ball's and the approach's headings, a ball fast enough for its
// arrival angle to count, the race side code.
struct Situation {
    int cls;
    int given;
    float pad = kNone;
    float heading = 0.0f;
    float ballHeading = 0.0f;
    float approach = 0.0f;
    bool fast = false;
    int side = 4;
};

// The horizontal ball speed at which the arrival angle starts to count.
float ThresholdSpeed() { return std::sqrt(0.0872f * FrameTiming_GetFrameScale()); }

MoveRequest Request(const Situation &s)
{
    MoveRequest r{};
    r.heightClass = s.cls;
    r.headingGiven = s.given;
    r.heading = s.heading;
    if (s.pad != kNone) r.padDirection = Vector4{std::cos(s.pad), 0.0f, std::sin(s.pad), 0.0f};
    r.ballPosition = Vector4{0.0f, 0.5f, 0.0f, 1.0f};
    r.ballValid = 1;
    r.ballHeading = s.ballHeading;
    r.approachHeading = s.approach;
    r.ballVelocity = s.fast ? Vector4{ThresholdSpeed() * 1.5f, 0.0f, 0.0f, 0.0f} : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    r.sideCode = s.side;
    return r;
}

// The choice for a man of team 0 with the sequence at a position.
int Choose(const MoveRequest &r, int slot, int seq, ActionPlan *plan = nullptr)
{
    GameRandom_SetSequenceIndex(seq);
    ActionPlan scratch{};
    return MoveTable_ChooseMove(ActionScene::Man(0, slot), plan ? plan : &scratch, &r);
}

const MoveTableRow *RowOf(int animation)
{
    for (int i = 0; i < MOVETABLE_ROWS; i++)
        if (MoveTable_GetRow(i)->animation == animation) return MoveTable_GetRow(i);
    return nullptr;
}

} // namespace

TEST_F(MoveTableTest, RowsMatchTheTableAtEverySectionEdge)
{
    const float a = kPi, q = kPi / 4.0f, h = kPi / 2.0f, t = 3.0f * kPi / 4.0f;
    struct Row {
        int index, anim, cls, delta, random;
        float lo, hi;
        int side, manClass, mask, dribble;
    } rows[] = {
        {0, 586, 4, 9, 4, -a, a, 2, 2, 1, 84},      {13, 693, 4, 8, 4, -a, a, 2, 2, 1, 90},
        {14, 590, 3, 9, 4, -a, a, 2, 2, 1, 91},     {23, 599, 3, 6, 4, -a, a, 3, 2, 1, 95},
        {24, 600, 2, 9, 4, -a, a, 3, 0, 1, 96},     {35, 683, 2, 8, 4, -a, a, 2, 1, 1, 101},
        {36, 602, 1, 9, 0, -a, a, 3, 0, 1, 102},    {40, 606, 1, -2, 0, -a, a, 2, 0, 1, 107},
        {58, 625, 1, -6, 1, -a, a, 2, 1, 1, 113},   {63, 630, 1, 6, 1, -a, a, 3, 0, 1, 113},
        {64, 632, 4, 0, 4, -q, q, 2, 2, 2, 117},    {68, 696, 4, 0, 4, q, t, 2, 2, 2, 119},
        {69, 697, 4, 0, 4, -t, -q, 3, 2, 2, 119},   {70, 698, 4, 0, 4, h, a, 2, 2, 2, 120},
        {71, 699, 4, 0, 4, -a, -h, 3, 2, 2, 120},   {72, 634, 3, 0, 4, 0, t, 2, 2, 2, 121},
        {75, 701, 3, 0, 4, -a, -t, 3, 2, 2, 121},   {76, 636, 2, 0, 4, -h, 0, 3, 0, 2, 123},
        {80, 672, 2, 0, 0, -a, 0, 3, 0, 2, 125},    {81, 673, 2, 0, 0, 0, a, 2, 1, 2, 125},
        {82, 640, 1, 0, 0, -a, a, 3, 0, 2, 126},    {111, 671, 1, 8, 1, -a, a, 3, 1, 2, 141},
        {112, 1392, 0, 9, 4, -a, a, 3, 0, 1, 142},  {116, 1420, 0, -2, 0, -a, a, 2, 0, 1, 24},
        {147, 1451, 0, 8, 0, -a, a, 2, 1, 1, 39},   {148, 1396, 0, 9, 0, -a, a, 2, 0, 2, 1},
        {150, 1398, 0, 0, 0, -t, -q, 3, 0, 2, 1},   {155, 1403, 0, 0, 0, -a, -h, 3, 1, 2, 3},
        {159, 1407, 0, 8, 0, -a, a, 3, 0, 2, 53},   {175, 1360, 0, 8, 1, -a, a, 2, 0, 1, 23},
        {188, 1346, 0, 0, 1, -a, a, 2, 0, 2, 0},    {207, 1391, 0, 8, 0, -a, a, 2, 1, 2, 14},
        {209, 1349, 0, 0, 1, -a, a, 3, 1, 2, 0},    {210, 1350, 0, 0, 1, -a, a, 2, 0, 4, 0},
        {215, 1355, 0, 2, 1, -a, a, 3, 1, 4, 4},
    };
    for (const Row &w : rows) {
        const MoveTableRow *r = MoveTable_GetRow(w.index);
        ASSERT_NE(r, nullptr) << w.index;
        EXPECT_EQ(r->animation, w.anim) << w.index;
        EXPECT_EQ(r->heightClass, w.cls) << w.index;
        EXPECT_EQ(r->turnDelta, w.delta) << w.index;
        EXPECT_EQ(r->randomGroup, w.random) << w.index;
        EXPECT_FLOAT_EQ(r->angleMin, w.lo) << w.index;
        EXPECT_FLOAT_EQ(r->angleMax, w.hi) << w.index;
        EXPECT_EQ(r->turnSide, w.side) << w.index;
        EXPECT_EQ(r->manClass, w.manClass) << w.index;
        EXPECT_EQ(r->headingMask, w.mask) << w.index;
        EXPECT_EQ(r->dribbleRow, w.dribble) << w.index;
    }
    EXPECT_EQ(MoveTable_GetRow(-1), nullptr);
    EXPECT_EQ(MoveTable_GetRow(MOVETABLE_ROWS), nullptr);

    // Every row keeps to the field ranges; the animations are the rows' keys.
    std::set<int> anims;
    for (int i = 0; i < MOVETABLE_ROWS; i++) {
        const MoveTableRow *r = MoveTable_GetRow(i);
        EXPECT_TRUE(anims.insert(r->animation).second) << r->animation;
        EXPECT_TRUE(r->heightClass >= 0 && r->heightClass <= 4) << i;
        EXPECT_TRUE(r->turnDelta == 9 || (r->turnDelta >= -6 && r->turnDelta <= 8 && r->turnDelta % 2 == 0)) << i;
        EXPECT_TRUE(r->randomGroup == 0 || r->randomGroup == 1 || r->randomGroup == 4) << i;
        EXPECT_TRUE(r->angleMin >= -kPi && r->angleMin < r->angleMax && r->angleMax <= kPi) << i;
        EXPECT_TRUE(r->turnSide == 2 || r->turnSide == 3) << i;
        EXPECT_TRUE(r->manClass >= 0 && r->manClass <= 2) << i;
        EXPECT_TRUE(r->headingMask == 1 || r->headingMask == 2 || r->headingMask == 4) << i;
        EXPECT_EQ(r->speedBands, 7) << i;
        EXPECT_EQ(r->climbBands, 7) << i;
        EXPECT_EQ(r->verticalSides, 3) << i;
        EXPECT_TRUE(r->dribbleRow >= 0 && r->dribbleRow < MECHANICS_DRIBBLE_ROWS) << i;
    }
    EXPECT_EQ(anims.size(), (size_t)MOVETABLE_ROWS);
}

TEST_F(MoveTableTest, HeightClassBands)
{
    const struct {
        float height;
        int cls;
    } cases[] = {
        {-1.0f, 5}, {0.0f, 5},  {0.25f, 5}, {0.2501f, 1}, {0.7499f, 1}, {0.75f, 2}, {1.2999f, 2},
        {1.3f, 3},  {1.5999f, 3}, {1.6f, 4}, {3.0f, 4},    {NAN, 5},
    };
    for (const auto &c : cases) EXPECT_EQ(MoveTable_HeightClass(c.height), c.cls) << c.height;
}

TEST_F(MoveTableTest, BallBandsAtTheirBounds)
{
    const float scale = FrameTiming_GetFrameScale();
    // Horizontal speed for a value of frame scale x speed squared.
    auto flat = [scale](float value) { return std::sqrt(value / scale); };
    const struct {
        Vector4 v;
        int speed, climb, vertical;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0, 0},
        {{flat(0.099f), 0, 0, 0}, 0, 0, 0},
        {{flat(0.101f), 0, 0, 0}, 1, 0, 0},
        {{0, 0, flat(0.199f), 0}, 1, 0, 0},
        {{0, 0, flat(0.201f), 0}, 2, 0, 0},
        // Climb of 0.34 and 0.36 rad rising, 0.78 and 0.79 falling.
        {{1.0f, std::tan(0.34f), 0, 0}, 2, 0, 0},
        {{1.0f, std::tan(0.36f), 0, 0}, 2, 1, 0},
        {{1.0f, -std::tan(0.78f), 0, 0}, 2, 1, 1},
        {{1.0f, -std::tan(0.79f), 0, 0}, 2, 2, 1},
        // Straight up or down: the steep band, speed band 0.
        {{0, 0.3f, 0, 0}, 0, 2, 0},
        {{0, -0.3f, 0, 0}, 0, 2, 1},
    };
    for (const auto &c : cases) {
        int speed = -1, climb = -1, vertical = -1;
        MoveTable_BallBands(&c.v, &speed, &climb, &vertical);
        EXPECT_EQ(speed, c.speed) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_EQ(climb, c.climb) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_EQ(vertical, c.vertical) << c.v.x << "," << c.v.y << "," << c.v.z;
    }
    MoveTable_BallBands(nullptr, nullptr, nullptr, nullptr);
}

// The choice by height class, wanted turn, side code, side rule and foot.
// Sequence position 0 draws 0.3 then 0.6 (the second of two rows), position
// 2 draws 0.0 then 0.1 (the first row).
TEST_F(MoveTableTest, ChoiceBySituation)
{
    const float q = kPi / 4.0f;
    const struct {
        const char *what;
        Situation s;
        int slot, seq, want;
    } cases[] = {
        // Class 4, heading given, no pad: the no-turn rows of the approach's
        // side (an approach on a compass line turns by 0: side 3).
        {"no turn, approach on a line, second", {4, 1}, kFoot0, 0, 589},
        {"no turn, approach on a line, first", {4, 1}, kFoot0, 2, 587},
        // Approach 0.1 past the line turns back: side 2, though the arrival
        // angle (-0.6) says the other side.
        {"no turn, approach past a line", {4, 1, kNone, 0, -0.5f, 0.1f}, kFoot0, 0, 588},
        // The pad's turn from the heading in 8-way sectors (angle down is
        // sector up).
        {"a quarter to -z", {4, 1, -q}, kFoot0, 0, 686},
        {"a quarter to +z", {4, 1, q}, kFoot0, 0, 687},
        {"a half to +z", {4, 1, 2 * q}, kFoot0, 0, 689},
        {"three quarters to -z", {4, 1, -3 * q}, kFoot0, 0, 690},
        {"pad from a turned heading", {4, 1, 1.0f - q, 1.0f}, kFoot0, 0, 686},
        // Side codes: 2 drops turns 1..7, 3 drops -7..-1; the straight row
        // then goes by the approach's side.
        {"side 2 drops a positive turn", {4, 1, -q, 0, 0, 0, false, 2}, kFoot0, 0, 684},
        {"side 3 keeps a positive turn", {4, 1, -q, 0, 0, 0, false, 3}, kFoot0, 0, 686},
        {"side 3 drops a negative turn", {4, 1, q, 0, 0, 0, false, 3}, kFoot0, 0, 684},
        {"side 3 drops, approach past a line", {4, 1, q, 0, -0.5f, 0.1f, false, 3}, kFoot0, 0, 685},
        {"side 2 keeps a negative turn", {4, 1, q, 0, 0, 0, false, 2}, kFoot0, 0, 687},
        {"side 3 drops a half turn", {4, 1, 2 * q, 0, 0, 0, false, 3}, kFoot0, 0, 684},
        // Turning about (delta 8) is kept by every side code and goes by the
        // approach's side.
        {"about, side 2", {4, 1, kPi, 0, 0, 0, false, 2}, kFoot0, 0, 692},
        {"about, approach past a line", {4, 1, kPi, 0, -0.5f, 0.1f}, kFoot0, 0, 693},
        // Class 3 has no about-turn: the nearest is 6; a given heading
        // without pad takes the no-turn row of the approach's side.
        {"class 3 about becomes 6", {3, 1, kPi}, kFoot0, 0, 599},
        {"class 3 quarter", {3, 1, q}, kFoot0, 0, 594},
        {"class 3 no turn", {3, 1}, kFoot0, 0, 591},
        // Class 2 with a given heading: the foot picks the row.
        {"class 2 no turn, foot 0", {2, 1}, kFoot0, 0, 600},
        {"class 2 no turn, foot 1", {2, 1}, kFoot1, 0, 601},
        {"class 2 no turn, foot 2", {2, 1}, kFoot2, 0, 601},
        {"class 2 about, foot 0", {2, 1, kPi}, kFoot0, 0, 682},
        {"class 2 about past a line, foot 1", {2, 1, kPi, 0, -0.5f, 0.1f}, kFoot1, 0, 683},
        // The about-turn of side 3 is a foot-0 move: a foot-1 man is left
        // with none and plays the first no-turn row.
        {"class 2 about, foot 1: the default", {2, 1, kPi}, kFoot1, 0, 674},
        // Own heading, class 2 (deltas 0, 2, -2 only): the nearest toward
        // straight ahead; no foot rule.
        {"own heading -4 becomes -2", {2, 0, 2 * q}, kFoot1, 0, 638},
        {"own heading 4 becomes 2", {2, 0, -2 * q}, kFoot0, 0, 639},
        {"own heading 6 becomes 2", {2, 0, -3 * q}, kFoot0, 0, 639},
        // Class 1, own heading: three rows turn -2 (642, 655, 664), no foot
        // or random split; the second of three is drawn.
        {"class 1 own heading -2", {1, 0, q}, kFoot0, 0, 655},
        // Turning about with the own heading goes by the approach, not by
        // the arrival angle: side 3 rows 649, 660, 671, side 2 645, 661, 670.
        {"class 1 about, approach before a line", {1, 0, kPi, 0, 0.0f, -0.1f}, kFoot0, 0, 660},
        {"class 1 about, approach past a line", {1, 0, kPi, 0, 0.0f, 0.1f}, kFoot0, 0, 661},
        // Class 0 heading given: the four no-turn rows, no side rule.
        {"class 0 no turn", {0, 1}, kFoot0, 0, 1394},
        // Class 3 own heading, slow ball: the side of the arrival angle
        // (0.5: side 2; the approach would say 3): rows 634 and 700.
        {"class 3 own heading, slow ball", {3, 0, kNone, 0, 0.4f, -0.1f}, kFoot0, 0, 700},
        {"class 3 own heading, slow ball, side 3", {3, 0, kNone, 0, -0.4f, 0.1f}, kFoot0, 0, 701},
    };
    for (const auto &c : cases) EXPECT_EQ(Choose(Request(c.s), c.slot, c.seq), c.want) << c.what;
}

// A ball faster than the bound keeps the rows whose window holds the arrival
// angle; a slower one (or one whose fields are not set) keeps all.
TEST_F(MoveTableTest, ArrivalAngleWindowsAndTheSpeedBound)
{
    const float q = kPi / 4.0f, h = kPi / 2.0f, t = 3.0f * kPi / 4.0f, e = 0.01f;
    const struct {
        int cls;
        float angle;
        bool fast;
        int seq, want;
    } cases[] = {
        // Class 4, own heading (sequence 2 takes the first survivor).
        {4, 0.0f, true, 0, 694},     // 632, 694 on side 2: the second
        {4, q - e, true, 2, 632},    {4, q + e, true, 2, 696},  {4, h - e, true, 0, 696},
        {4, h + e, true, 0, 698},    {4, t - e, true, 2, 696},  {4, t + e, true, 2, 698},
        {4, -q + e, true, 2, 633},   {4, -q - e, true, 2, 697}, {4, -h - e, true, 0, 699},
        {4, -t + e, true, 2, 697},   {4, -t - e, true, 2, 699},
        {4, q + e, false, 2, 632},   // slow: every side-2 row, 632 first
        // Class 3, own heading: a window each.
        {3, 0.0f, true, 0, 634},     {3, -e, true, 0, 635},     {3, t - e, true, 0, 634},
        {3, t + e, true, 0, 700},    {3, -t + e, true, 0, 635}, {3, -t - e, true, 0, 701},
        {3, 0.5f, false, 0, 700},    // slow: 634 and 700, the second
    };
    for (const auto &c : cases) {
        Situation s{c.cls, 0};
        s.ballHeading = c.angle;
        s.fast = c.fast;
        EXPECT_EQ(Choose(Request(s), kFoot0, c.seq), c.want) << c.cls << " " << c.angle << " " << c.fast;
    }

    // Just above and just below the speed bound, and a fast ball whose
    // fields are not marked set.
    Situation s{4, 0};
    s.ballHeading = q + e;
    MoveRequest r = Request(s);
    const float bound = ThresholdSpeed();
    r.ballVelocity = Vector4{bound * 1.01f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Choose(r, kFoot0, 2), 696);
    r.ballVelocity = Vector4{0.0f, 0.0f, bound * 0.99f, 0.0f};
    EXPECT_EQ(Choose(r, kFoot0, 2), 632);
    r.ballVelocity = Vector4{bound * 2.0f, 0.0f, 0.0f, 0.0f};
    r.ballValid = 0;
    EXPECT_EQ(Choose(r, kFoot0, 2), 632);
}

// Heading given, class 1, a turn: a draw below 0.2 takes the random variant.
// The sequence 3, 6, 0, 1, 8, 9, 5, 2, 7, 4 makes each choice two draws (the
// split and the pick), so the same situation cycles with period five.
TEST_F(MoveTableTest, RandomVariantSplitFollowsTheSequence)
{
    const float q = kPi / 4.0f;
    const struct {
        int slot;
        float pad;
        int seq, want;
    } cases[] = {
        {kFoot0, -q, 0, 612}, {kFoot0, -q, 2, 626}, {kFoot0, -q, 3, 626}, {kFoot0, -q, 7, 612},
        {kFoot1, -q, 2, 627}, {kFoot1, -q, 0, 613},
        // Turn -6 of a foot-1 man: 611 normal, 625 random.
        {kFoot1, 3 * q, 2, 625}, {kFoot1, 3 * q, 0, 611},
        // No pad: no turn, a single row for the foot; no split.
        {kFoot0, kNone, 2, 602}, {kFoot1, kNone, 2, 603},
    };
    for (const auto &c : cases) {
        Situation s{1, 1, c.pad};
        EXPECT_EQ(Choose(Request(s), c.slot, c.seq), c.want) << c.slot << " " << c.pad << " " << c.seq;
    }

    GameRandom_ResetSequence();
    const MoveRequest r = Request(Situation{1, 1, -q});
    const int cycle[] = {612, 626, 612, 612, 612};
    for (int i = 0; i < 15; i++) {
        ActionPlan plan{};
        EXPECT_EQ(MoveTable_ChooseMove(ActionScene::Man(0, kFoot0), &plan, &r), cycle[i % 5]) << i;
    }
}

TEST_F(MoveTableTest, KickOfTheMoveGoesIntoThePlan)
{
    const float q = kPi / 4.0f;
    const struct {
        const char *what;
        Situation s;
        int slot, seq, want;
        float direction;
    } cases[] = {
        // The kick leaves along the heading's 8-way line turned by the move.
        {"quarter turn", {4, 1, -q}, kFoot0, 0, 686, -q},
        {"quarter turn from a heading off the line", {4, 1, 0.3f - q, 0.3f}, kFoot0, 0, 686, -q},
        {"no turn, heading rounded to its line", {4, 1, kNone, 1.0f}, kFoot0, 0, 589, q},
        {"class 0, no turn", {0, 1}, kFoot0, 0, 1394, 0.0f},
        {"class 0, a turn: a row from the file", {0, 1, -q}, kFoot0, 2, 1424, -q},
        // The plain row stands in, but the kick keeps the wanted turn.
        {"the default row", {2, 1, kPi}, kFoot1, 0, 674, -kPi},
    };
    for (const auto &c : cases) {
        ActionPlan plan{};
        plan.chain.count = 3;
        plan.kick.ground = 1;
        const int anim = Choose(Request(c.s), c.slot, c.seq, &plan);
        ASSERT_EQ(anim, c.want) << c.what;
        const int row = RowOf(anim)->dribbleRow;
        EXPECT_GT(Mechanics_GetDribbleValue(row, 0), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(plan.kick.power, Mechanics_GetDribbleValue(row, 0) * 0.9f) << c.what;
        EXPECT_FLOAT_EQ(plan.kick.elevation, Mechanics_GetDribbleValue2(row, 0)) << c.what;
        EXPECT_NEAR(Angle_Wrap(plan.kick.direction - c.direction), 0.0f, 1e-5f) << c.what;
        EXPECT_EQ(plan.kick.sidespin, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(plan.kick.topspin, -0.006f) << c.what;
        EXPECT_EQ(plan.kick.ground, 0) << c.what;
        EXPECT_EQ(plan.kickClass, 13) << c.what;
        EXPECT_EQ(plan.actionKind, 28) << c.what;
        EXPECT_EQ(plan.chain.count, 3) << c.what;
    }
    // No plan: the move all the same.
    GameRandom_SetSequenceIndex(0);
    const MoveRequest r = Request(Situation{4, 1, -q});
    EXPECT_EQ(MoveTable_ChooseMove(ActionScene::Man(0, kFoot0), nullptr, &r), 686);
}

TEST_F(MoveTableTest, NoMoveForTheGroundOrAClassOutsideTheTable)
{
    for (int cls : {5, 6, 100, -1})
        for (int given = 0; given < 2; given++)
            for (float pad : {kNone, 0.0f, kPi}) {
                ActionPlan plan;
                std::memset(&plan, 0x5a, sizeof plan);
                ActionPlan before;
                std::memcpy(&before, &plan, sizeof plan);
                Situation s{cls, given, pad};
                s.fast = true;
                EXPECT_EQ(Choose(Request(s), kFoot0, 0, &plan), ACTION_NO_ANIM) << cls << " " << given;
                EXPECT_EQ(std::memcmp(&plan, &before, sizeof plan), 0) << cls << " " << given;
            }
    EXPECT_EQ(MoveTable_ChooseMove(ActionScene::Man(0, kFoot0), nullptr, nullptr), ACTION_NO_ANIM);
}

// Over many situations the move always serves the ball's class and the
// request's kind of heading, and a never-requested row never comes.
TEST_F(MoveTableTest, EveryChoiceServesTheRequest)
{
    const float pads[] = {kNone, 0.0f, 0.5f, -1.0f, 1.6f, -2.4f, 3.0f};
    const float angles[] = {0.0f, 0.9f, -0.9f, 2.0f, -2.0f, 3.1f};
    GameRandom_ResetSequence();
    for (int cls = 0; cls <= 4; cls++)
        for (int given = 0; given < 2; given++)
            for (float pad : pads)
                for (float angle : angles)
                    for (int side : {2, 3, 4})
                        for (int slot : {kFoot0, kFoot1})
                            for (bool fast : {false, true}) {
                                Situation s{cls, given, pad, 0.7f, angle, -0.3f, fast, side};
                                const MoveRequest r = Request(s);
                                ActionPlan plan{};
                                const int anim = MoveTable_ChooseMove(ActionScene::Man(0, slot), &plan, &r);
                                const MoveTableRow *row = RowOf(anim);
                                ASSERT_NE(row, nullptr) << cls << " " << given << " " << pad << " " << angle;
                                EXPECT_EQ(row->heightClass, cls) << anim;
                                EXPECT_NE(row->headingMask & (given ? 1 : 2), 0) << anim;
                                EXPECT_EQ(plan.kickClass, 13) << anim;
                            }
}
