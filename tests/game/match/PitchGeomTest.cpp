// The pitch's measurements and the position tests on them.
#include "game/match/PitchGeom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Height comes last and defaults to 0, so most cases give just the ground position; P(-40, 5, 3)
// is x -40, z 5 and 3 m up.
Vector4 P(float x, float z, float y = 0) { return Vector4{x, y, z, 1}; }

// Side 1 names the +z post, and side 7 gives the same post as side 0. The posts carry w 0, while
// the corner points further down carry w 1.
TEST(PitchGeom, GoalPostsBySignAndSide)
{
    // The posts are set up by a call of their own, which has to come before they are read.
    PitchGeom_InitPosts();
    const struct {
        int sign, side;
        float x, z;
    } cases[] = {
        {-1, 1, -52.46f, 3.72f}, {-1, 0, -52.46f, -3.72f}, {1, 1, 52.46f, 3.72f}, {1, 0, 52.46f, -3.72f},
        {0, 1, 52.46f, 3.72f}, // only exactly -1 names the -x goal
        {-2, 1, 52.46f, 3.72f}, {1, 7, 52.46f, -3.72f},
    };
    for (const auto &c : cases) {
        const Vector4 *post = PitchGeom_GetGoalPost(c.sign, c.side);
        EXPECT_EQ(post->x, c.x) << c.sign << "," << c.side;
        EXPECT_EQ(post->z, c.z) << c.sign << "," << c.side;
        EXPECT_EQ(post->y, 0.0f);
        EXPECT_EQ(post->w, 0.0f);
    }
}

// Both limits belong to the pitch: x 52.46 and z 34.8025 count as inside, 52.47 and 34.81 do not.
TEST(PitchGeom, InsidePitchIncludesTheLines)
{
    const struct {
        float x, z;
        int inside;
    } cases[] = {{0, 0, 1},          {52.46f, 34.8025f, 1}, {-52.46f, -34.8025f, 1}, {52.47f, 0, 0},
                 {0, 34.81f, 0},     {-53, 10, 0},          {10, -35, 0}};
    for (const auto &c : cases) {
        Vector4 p = P(c.x, c.z);
        EXPECT_EQ(PitchGeom_IsInsidePitch(&p), c.inside) << c.x << "," << c.z;
    }
}

// An area starts at 35.83 m from the halfway line and reaches 20.22 m to either side, with both
// values still inside. The sign picks the end, and sign 0 matches neither of them.
TEST(PitchGeom, PenaltyAreas)
{
    const struct {
        float x, z;
        int any, plus, minus, none;
    } cases[] = {
        {40, 0, 1, 1, 0, 0},         {-40, 10, 1, 0, 1, 0},      {35.83f, 20.22f, 1, 1, 0, 0},
        {35.8f, 0, 0, 0, 0, 0},      {45, 20.3f, 0, 0, 0, 0},    {-52, -20.22f, 1, 0, 1, 0},
        {60, 0, 1, 1, 0, 0}, // no outer limit on x
    };
    for (const auto &c : cases) {
        Vector4 p = P(c.x, c.z);
        EXPECT_EQ(PitchGeom_IsInPenaltyArea(&p), c.any) << c.x << "," << c.z;
        EXPECT_EQ(PitchGeom_IsInPenaltyAreaAt(&p, 1), c.plus) << c.x << "," << c.z;
        EXPECT_EQ(PitchGeom_IsInPenaltyAreaAt(&p, -1), c.minus) << c.x << "," << c.z;
        EXPECT_EQ(PitchGeom_IsInPenaltyAreaAt(&p, 0), c.none) << c.x << "," << c.z;
    }
    // Sign 5 is taken as the +x end, unlike 0.
    Vector4 p = P(40, 0);
    EXPECT_EQ(PitchGeom_IsInPenaltyAreaAt(&p, 5), 1);
}

// From x 40 the line is 52.46 - 40 = 12.46 m away. At z 30 the expected sideways part is 11.56, so
// it is counted from 30 - 11.56 = 18.44 m, the same on both sides.
TEST(PitchGeom, DistancesToTheGoal)
{
    Vector4 wide = P(40, 30);
    EXPECT_NEAR(PitchGeom_DistanceToGoalMouth(&wide, 1), std::hypot(12.46f, 11.56f), 1e-4f);
    Vector4 low = P(40, -30);
    EXPECT_NEAR(PitchGeom_DistanceToGoalMouth(&low, 1), std::hypot(12.46f, 11.56f), 1e-4f);
    // Here z 5 adds nothing, but the height of 3 m does count.
    Vector4 front = P(-40, 5, 3);
    EXPECT_NEAR(PitchGeom_DistanceToGoalMouth(&front, -1), std::hypot(12.46f, 3.0f), 1e-4f);
    // Sign 0 measures to the +x goal: 52.46 + 40 = 92.46.
    EXPECT_NEAR(PitchGeom_DistanceToGoalMouth(&front, 0), std::hypot(92.46f, 3.0f), 1e-4f);

    // The distance stays positive behind the line: x -60 is 60 - 52.46 = 7.54 m from the -x line.
    const struct {
        float x;
        int sign;
        float line, other;
    } cases[] = {{40, 1, 12.46f, 92.46f}, {40, -1, 92.46f, 12.46f}, {-60, -1, 7.54f, 112.46f}, {0, 0, 52.46f, 52.46f}};
    for (const auto &c : cases) {
        EXPECT_NEAR(PitchGeom_DistanceToGoalLine(c.x, c.sign), c.line, 1e-4f) << c.x << " " << c.sign;
        EXPECT_NEAR(PitchGeom_DistanceToOtherGoalLine(c.x, c.sign), c.other, 1e-4f) << c.x << " " << c.sign;
    }
}

// Odd corners lie at +x, and corners 2 and 3 at -z. The numbers outside 0 to 3 tried here, 5 and
// -1, give corner 3.
TEST(PitchGeom, CornerPoints)
{
    const struct {
        int corner;
        float x, z;
    } cases[] = {{0, -52.46f, 34.8025f}, {1, 52.46f, 34.8025f}, {2, -52.46f, -34.8025f},
                 {3, 52.46f, -34.8025f}, {5, 52.46f, -34.8025f}, {-1, 52.46f, -34.8025f}};
    for (const auto &c : cases) {
        // Left unset on purpose of the check: the call has to write x, y, z and w itself.
        Vector4 out;
        PitchGeom_GetCornerPoint(&out, c.corner);
        EXPECT_EQ(out.x, c.x) << c.corner;
        EXPECT_EQ(out.y, 0.0f);
        EXPECT_EQ(out.z, c.z) << c.corner;
        EXPECT_EQ(out.w, 1.0f);
    }
}

// The area is the pitch with 2 m more in x (54.46) and 1 m more in z (35.8025). Strictly between
// the posts, where z is under 3.72, it reaches 3 m behind the line, to 55.46.
TEST(PitchGeom, PlayAreaReachesIntoTheNets)
{
    const struct {
        float x, z;
        int outside;
    } cases[] = {
        {55.0f, 0, 0},  // behind the goal line, inside the net's depth
        {55.0f, 5.0f, 1}, {-55.46f, 3.7f, 0}, {55.47f, 0, 1}, {54.46f, 35.8025f, 0},
        {54.47f, 10, 1},  {0, 35.81f, 1},     {55.0f, 3.72f, 1}, // the post's z is outside the goal width
        {0, 0, 0},
    };
    for (const auto &c : cases) {
        Vector4 p = P(c.x, c.z);
        EXPECT_EQ(PitchGeom_IsOutsidePlayArea(&p), c.outside) << c.x << "," << c.z;
    }
}

} // namespace

// The own-goal side of a point for either attack sign; level (square to the
// line to goal) is not behind.
TEST(PitchGeom, BackTowardGoal)
{
    struct Case {
        Vector4 from, position;
        int sign, expect;
    } cases[] = {
        {{0, 0, 0, 1}, {-5, 0, 0, 1}, 1, 1}, {{0, 0, 0, 1}, {5, 0, 0, 1}, 1, 0},  {{0, 0, 0, 1}, {5, 0, 0, 1}, -1, 1},
        {{0, 0, 0, 1}, {0, 0, 5, 1}, 1, 0},  {{40, 0, 30, 1}, {40, 0, 20, 1}, -1, 1}, // toward (52.46, 0)
    };
    // In the last case the step is (0, -10) and the line from (40, 30) to the own goal is (12.46,
    // -30). Their dot product is 300, above zero, so the man is behind. The step also leads toward
    // the goal at -52.46, so measuring against that one would give 0.
    for (const Case &c : cases)
        EXPECT_EQ(PitchGeom_IsBackTowardGoal(&c.from, &c.position, c.sign), c.expect)
            << c.position.x << "," << c.position.z << " sign " << c.sign;
}
