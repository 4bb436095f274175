// Ground-plane geometry helpers of the match.
#include "game/match/Geom.h"

#include "Core/system/CRand.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;

// Takes z before y, since most tests lie on the ground plane and leave the height out; the vector
// itself is stored as x, y, z, w.
Vector4 P(float x, float z, float y = 0, float w = 1) { return Vector4{x, y, z, w}; }

TEST(Geom, SolveQuadratic)
{
    // Roots are reported smaller first, and a double root fills both outputs. A zero a counts as
    // not found, although 2x + 1 = 0 has a solution: the caller must handle the linear case.
    const struct {
        float a, b, c;
        int found;
        float low, high;
    } cases[] = {
        {1, -3, 2, 1, 1, 2},  {-1, 3, -2, 1, 1, 2}, // a negative: still the smaller root first
        {1, -2, 1, 1, 1, 1},  {0, 2, 1, 0, 0, 0},   {1, 0, 1, 0, 0, 0}, {2, 0, -8, 1, -2, 2},
    };
    for (const auto &c : cases) {
        // -77 is a root of no row, so finding it afterwards shows that the output was left alone.
        float low = -77, high = -77;
        EXPECT_EQ(Geom_SolveQuadratic(&low, &high, c.a, c.b, c.c), c.found) << c.a << " " << c.b << " " << c.c;
        if (c.found) {
            EXPECT_FLOAT_EQ(low, c.low);
            EXPECT_FLOAT_EQ(high, c.high);
        } else {
            EXPECT_EQ(low, -77.0f);
        }
    }
}

TEST(Geom, RoundToIntTakesHalvesAwayFromZero)
{
    // The row just under a half is the trap: -0.49999997 - 0.5 rounds to exactly -1 in float, so
    // adding a half and cutting off would give -1 instead of 0.
    const struct {
        float x;
        int r;
    } cases[] = {{-2.5f, -3}, {2.49f, 2}, {2.5f, 3}, {-2.49f, -2}, {0.5f, 1}, {-0.5f, -1}, {0.0f, 0},
                 {-0.49999997f, 0}, {7.0f, 7}, {-7.0f, -7}, {1e6f + 0.5f, 1000001}};
    for (const auto &c : cases) EXPECT_EQ(Geom_RoundToInt(c.x), c.r) << c.x;
}

TEST(Geom, ClampToRangeNamesTheBoundHit)
{
    // The bounds may come in either order. The result is 1 when b1 was hit, 2 for b2 and 0 inside,
    // a value exactly on a bound included: 12 against (10, 0) gives 1, 11 against (0, 10) gives 2.
    // With equal bounds the answer is 1.
    const struct {
        float value, b1, b2;
        int result;
        float out;
    } cases[] = {{5, 10, 0, 0, 5},  {12, 10, 0, 1, 10}, {-1, 10, 0, 2, 0}, {10, 10, 0, 0, 10},
                 {0, 10, 0, 0, 0},  {-1, 0, 10, 1, 0},  {11, 0, 10, 2, 10}, {3, 2, 2, 1, 2}};
    for (const auto &c : cases) {
        float out = -99;
        EXPECT_EQ(Geom_ClampToRange(&out, c.value, c.b1, c.b2), c.result) << c.value;
        EXPECT_EQ(out, c.out) << c.value;
    }
}

TEST(Geom, IntersectLines)
{
    float t = 0, u = 0;
    // The diagonals cross at (1, 1), halfway along both. t belongs to the first line and u to the
    // second, each as a fraction of its own length.
    Vector4 a0 = P(0, 0), a1 = P(2, 2), b0 = P(0, 2), b1 = P(2, 0);
    EXPECT_EQ(Geom_IntersectLines(&t, &u, &a0, &a1, &b0, &b1), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(u, 0.5f);
    // Beyond the segments the line parameters run on.
    Vector4 c0 = P(4, 0), c1 = P(4, 1);
    // They meet at (4, 4): twice the length of the first line and four times that of the second.
    // The return value alone does not say that the segments touch.
    EXPECT_EQ(Geom_IntersectLines(&t, &u, &a0, &a1, &c0, &c1), 1);
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FLOAT_EQ(u, 4.0f);
    // First line along z: the roles are exchanged and the answers exchanged back.
    Vector4 v0 = P(1, -1), v1 = P(1, 3), h0 = P(0, 0), h1 = P(8, 0);
    // The crossing (1, 0) is 1 of 4 along the first line and 1 of 8 along the second, so swapped
    // answers would show.
    EXPECT_EQ(Geom_IntersectLines(&t, &u, &v0, &v1, &h0, &h1), 1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FLOAT_EQ(u, 0.125f);
    // Parallel lines, and two lines along z.
    Vector4 p0 = P(0, 1), p1 = P(2, 3);
    EXPECT_EQ(Geom_IntersectLines(&t, &u, &a0, &a1, &p0, &p1), 0);
    // Without a crossing both outputs are set to -999, so an earlier answer does not stay in them.
    EXPECT_EQ(t, -999.0f);
    EXPECT_EQ(u, -999.0f);
    Vector4 w0 = P(3, 0), w1 = P(3, 5);
    EXPECT_EQ(Geom_IntersectLines(&t, &u, &v0, &v1, &w0, &w1), 0);
    EXPECT_EQ(t, -999.0f);
}

TEST(Geom, PointInTriangleEitherWinding)
{
    // (3, 3) lies beyond the long side x + z = 4 and (-1, 1) outside the side x = 0. Swapping b
    // and c turns the winding round and must not change an answer.
    Vector4 a = P(0, 0), b = P(4, 0), c = P(0, 4);
    Vector4 in = P(1, 1), out = P(3, 3), behind = P(-1, 1);
    EXPECT_EQ(Geom_IsPointInTriangle(&a, &in, &b, &c), 1);
    EXPECT_EQ(Geom_IsPointInTriangle(&a, &in, &c, &b), 1);
    EXPECT_EQ(Geom_IsPointInTriangle(&a, &out, &b, &c), 0);
    EXPECT_EQ(Geom_IsPointInTriangle(&a, &behind, &c, &b), 0);
}

TEST(Geom, ClosestPointOnSegment)
{
    Vector4 out;
    // Past an end the answer is that end: (20, 12) is 10 and 2 away from (10, 10), hence the root
    // of 104. Points within a small tolerance of an end count as being on it, so the last two
    // distances are 0 and not 0.007 or 0.005. A segment about 0.007 long is treated as a point,
    // which keeps its tiny length out of a division.
    const struct {
        Vector4 s0, s1, p;
        float x, z, dist;
    } cases[] = {
        {P(0, 0), P(10, 0), P(5, 3), 5, 0, 3},      // along x
        {P(0, 0), P(0, 10), P(-2, 4), 0, 4, 2},     // along z
        {P(0, 0), P(10, 10), P(10, 0), 5, 5, std::sqrt(50.0f)},
        {P(0, 0), P(10, 10), P(20, 12), 10, 10, std::sqrt(104.0f)}, // past the end
        {P(0, 0), P(10, 10), P(-3, -1), 0, 0, std::sqrt(10.0f)},    // before the start
        {P(1, 1), P(1.005f, 1.005f), P(4, 5), 1, 1, 5},            // too short: its start
        {P(0, 0), P(10, 0), P(0.005f, 0.005f), 0, 0, 0},           // at an end
        {P(0, 0), P(10, 0), P(10.005f, 0), 10, 0, 0},
    };
    for (const auto &c : cases) {
        float d = Geom_ClosestPointOnSegment(&c.s0, &c.s1, &c.p, &out);
        EXPECT_NEAR(out.x, c.x, 1e-5f);
        EXPECT_NEAR(out.z, c.z, 1e-5f);
        EXPECT_EQ(out.y, 0.0f);
        EXPECT_NEAR(d, c.dist, 1e-5f);
    }
}

TEST(Geom, CircleAgainstLine)
{
    // The circle is centred on the origin and only its radius is passed.
    Vector4 o1, o2;
    // Along z, touching: one point with z = 0.
    Vector4 a = P(2, -5), b = P(2, 5);
    ASSERT_EQ(Geom_IntersectCircleLine(2, &a, &b, &o1, &o2), 1);
    EXPECT_EQ(o1.x, 2.0f);
    EXPECT_EQ(o1.z, 0.0f);
    Vector4 c = P(1, -5), d = P(1, 5);
    ASSERT_EQ(Geom_IntersectCircleLine(2, &c, &d, &o1, &o2), 2);
    // At x = 1 the half chord is the root of 4 - 1. Just the symmetry is checked, so a caller
    // should not rely on which point comes first on a line along z.
    EXPECT_NEAR(std::fabs(o1.z), std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR(o1.z, -o2.z, 1e-6f);
    Vector4 far0 = P(3, -5), far1 = P(3, 5);
    EXPECT_EQ(Geom_IntersectCircleLine(2, &far0, &far1, &o1, &o2), 0);
    // Along x.
    Vector4 e = P(-5, 1), f = P(5, 1);
    ASSERT_EQ(Geom_IntersectCircleLine(2, &e, &f, &o1, &o2), 2);
    EXPECT_NEAR(o1.x, -std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR(o2.x, std::sqrt(3.0f), 1e-6f);
    // Oblique: the lower x first.
    Vector4 g = P(5, 5), h = P(-5, -5);
    ASSERT_EQ(Geom_IntersectCircleLine(std::sqrt(2.0f), &g, &h, &o1, &o2), 2);
    EXPECT_NEAR(o1.x, -1, 1e-5f);
    EXPECT_NEAR(o1.z, -1, 1e-5f);
    EXPECT_NEAR(o2.x, 1, 1e-5f);
    EXPECT_NEAR(o2.z, 1, 1e-5f);
    // Oblique tangent at (3, 4) of the circle of radius 5.
    Vector4 t0 = P(7, 1), t1 = P(-1, 7);
    ASSERT_EQ(Geom_IntersectCircleLine(5, &t0, &t1, &o1, &o2), 1);
    EXPECT_NEAR(o1.x, 3, 1e-5f);
    EXPECT_NEAR(o1.z, 4, 1e-5f);
    // The tangent above is 3x + 4z = 25, at distance 25 / 5 = 5. Moved up by 1 it becomes 29, at
    // distance 5.8, outside the circle.
    Vector4 m0 = P(7, 2), m1 = P(-1, 8);
    EXPECT_EQ(Geom_IntersectCircleLine(5, &m0, &m1, &o1, &o2), 0);
}

TEST(Geom, CircleAgainstSegment)
{
    Vector4 centre = P(10, 10), o1, o2;
    // The count is that of the infinite line; these flags tell which of the points lie on the
    // segment. The line x = 10 cuts the circle at z = 8 and z = 12, but the segment ends at 11.
    int on1 = -1, on2 = -1;
    Vector4 a = P(10, 5), b = P(10, 11);
    ASSERT_EQ(Geom_IntersectCircleSegment(&centre, 2, &a, &b, &o1, &o2, &on1, &on2), 2);
    EXPECT_NEAR(o1.x, 10, 1e-5f);
    EXPECT_NEAR(o1.z, 8, 1e-5f);
    EXPECT_NEAR(o2.z, 12, 1e-5f);
    EXPECT_EQ(on1, 1);
    EXPECT_EQ(on2, 0);
    // One touching point: the second flag tests the same point.
    Vector4 c = P(4, 12), d = P(16, 12);
    ASSERT_EQ(Geom_IntersectCircleSegment(&centre, 2, &c, &d, &o1, &o2, &on1, &on2), 1);
    EXPECT_NEAR(o1.x, 10, 1e-5f);
    EXPECT_EQ(on1, 1);
    EXPECT_EQ(on2, 1);
    // Oblique segment that stops short of the far point.
    Vector4 e = P(6, 6), f = P(10.5f, 10.5f);
    // The points are (9, 9) and (11, 11), and the segment ends at 10.5.
    ASSERT_EQ(Geom_IntersectCircleSegment(&centre, std::sqrt(2.0f), &e, &f, &o1, &o2, &on1, &on2), 2);
    EXPECT_EQ(on1, 1);
    EXPECT_EQ(on2, 0);
    Vector4 g = P(0, 0), h = P(1, 0);
    EXPECT_EQ(Geom_IntersectCircleSegment(&centre, 2, &g, &h, &o1, &o2, &on1, &on2), 0);
    // A miss clears both flags, which still held 1 and 0 from the call before.
    EXPECT_EQ(on1, 0);
    EXPECT_EQ(on2, 0);
}

SweptCircleQuery Query(const Vector4 &a0, const Vector4 &a1, const Vector4 &b0, const Vector4 &b1, float ra,
                       float rb)
{
    // The query keeps the addresses of the arguments, so the vectors must outlive it; a temporary
    // such as P(0, 0) passed here would leave it pointing at nothing.
    return SweptCircleQuery{&a0, &a1, &b0, &b1, ra, rb};
}

TEST(Geom, SweptCirclesHitInsideTheStep)
{
    Vector4 a0 = P(0, 0), a1 = P(20, 0), b0 = P(20, 0), b1 = P(20, 0);
    SweptCircleQuery q = Query(a0, a1, b0, b1, 1, 1);
    SweptCircleContact c;
    EXPECT_EQ(Geom_SweptCircles(&c, &q), 1);
    EXPECT_EQ(c.moving, 1);
    EXPECT_EQ(c.roots, 1);
    EXPECT_EQ(c.overlap, 0);
    // The circles touch when their centres are 1 + 1 = 2 apart. A is then at 18 of its 20, so t is
    // 0.9.
    EXPECT_FLOAT_EQ(c.t, 0.9f);
    EXPECT_NEAR(c.aAt.x, 18, 1e-5f);
    EXPECT_NEAR(c.bAt.x, 20, 1e-5f);
    EXPECT_NEAR(c.point.x, 19, 1e-5f);
    EXPECT_EQ(c.point.w, 1.0f);

    // Too short a step: roots exist but both lie beyond it.
    Vector4 half = P(10, 0);
    q = Query(a0, half, b0, b1, 1, 1);
    // A ends 10 short of B. At this pace the touch would come at t = 1.8, outside the step of 0 to
    // 1, so roots is set while hit is not.
    EXPECT_EQ(Geom_SweptCircles(&c, &q), 0);
    EXPECT_EQ(c.roots, 1);
    EXPECT_EQ(c.hit, 0);

    // Unequal radii put the contact point nearer the smaller circle's centre.
    q = Query(a0, a1, b0, b1, 3, 1);
    // The radii add up to 4, so A stops at 16; the point lies 3 from A and 1 from B.
    EXPECT_EQ(Geom_SweptCircles(&c, &q), 1);
    EXPECT_NEAR(c.aAt.x, 16, 1e-4f);
    EXPECT_NEAR(c.point.x, 19, 1e-4f);
}

TEST(Geom, SweptCirclesOverlappingAtTheStart)
{
    // Already overlapping and moving apart: time 0 and the overlap flag.
    Vector4 a0 = P(0, 0), a1 = P(-5, 0), b0 = P(1, 0), b1 = P(6, 0);
    SweptCircleQuery q = Query(a0, a1, b0, b1, 1, 1);
    SweptCircleContact c;
    Geom_SweptCircles(&c, &q);
    EXPECT_EQ(c.overlap, 1);
    EXPECT_EQ(c.t, 0.0f);
    // The centres start 1 apart with a radius sum of 2: 1 - 4 + 2 = -1. A negative value goes with
    // the overlap here.
    EXPECT_FLOAT_EQ(c.closest, -3.0f + 2.0f);
    EXPECT_NEAR(c.point.x, 0.5f, 1e-6f);

    // Standing still, apart: nothing moves, nothing hits.
    Vector4 s = P(0, 0), far = P(5, 0);
    q = Query(s, s, far, far, 1, 1);
    EXPECT_EQ(Geom_SweptCircles(&c, &q), 0);
    EXPECT_EQ(c.moving, 0);
    EXPECT_EQ(c.overlap, 0);
}

TEST(Geom, SweptCirclesClosestApproachOfAMiss)
{
    // A passes B at 5 m: distance^2 - R^2 + R at the closest moment.
    Vector4 a0 = P(-10, 5), a1 = P(10, 5), b = P(0, 0);
    SweptCircleQuery q = Query(a0, a1, b, b, 1, 1);
    SweptCircleContact c;
    EXPECT_EQ(Geom_SweptCircles(&c, &q), 0);
    EXPECT_EQ(c.roots, 0);
    // 5 squared is 25, less 4, plus 2. The value is not a distance and should not be read as
    // metres.
    EXPECT_FLOAT_EQ(c.closest, 23.0f);
    // Closest moment after the step: measured at its nearer end.
    Vector4 a2 = P(-20, 5), a3 = P(-10, 5);
    q = Query(a2, a3, b, b, 1, 1);
    Geom_SweptCircles(&c, &q);
    // A would pass B at t = 2, so the step's end at (-10, 5) is taken instead: 100 + 25 = 125.
    EXPECT_FLOAT_EQ(c.closest, 125.0f - 4.0f + 2.0f);
}

TEST(Geom, SmoothApproach)
{
    float value = 0, velocity = 0;
    // From rest the first call changes only the velocity, and the value starts to move with the
    // second. The caller has to keep the velocity between the calls.
    Geom_SmoothApproach(&value, 10, &velocity, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(velocity, 3.75f);
    Geom_SmoothApproach(&value, 10, &velocity, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(value, 1.40625f);
    // A step that would overshoot snaps to the target.
    Geom_SmoothApproach(&value, 10, &velocity, 1.0f, 0.3f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // No smoothing time: no smoothing, and no division by it.
    value = 2, velocity = 5;
    Geom_SmoothApproach(&value, 7, &velocity, 0.0f, 0.0f);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Geom, SortedInsert)
{
    // The function returns the new length, which the caller passes in again next time; the array
    // must have room for one more item. A first argument of 1 sorts upwards, 0 downwards.
    GeomSortItem list[6];
    GeomSortItem item = {3.0f, 30};
    EXPECT_EQ(Geom_SortedInsert(1, &item, 0, list), 1);
    EXPECT_EQ(list[0].value, 30);
    int count = 1;
    const GeomSortItem more[] = {{1.0f, 10}, {5.0f, 50}, {3.0f, 31}};
    for (const GeomSortItem &m : more) count = Geom_SortedInsert(1, &m, count, list);
    ASSERT_EQ(count, 4);
    const int order[] = {10, 31, 30, 50}; // an equal key goes before the old one
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i].value, order[i]) << i;

    GeomSortItem down[4];
    int n = 0;
    const GeomSortItem items[] = {{2.0f, 2}, {7.0f, 7}, {4.0f, 4}, {2.0f, 22}};
    for (const GeomSortItem &m : items) n = Geom_SortedInsert(0, &m, n, down);
    // Sorting downwards keeps the same rule for equal keys: 22 came after 2 and stands before it.
    // The four items fill the array to its end.
    const int desc[] = {7, 4, 22, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(down[i].value, desc[i]) << i;
}

TEST(Geom, ClosestPointOnLine)
{
    Vector4 a = P(0, 0, 0, 1), b = P(10, 0, 0, 1), p = P(15, 3, 4, 1), out;
    // Unlike the segment helper above, this one counts the height: p is 4 up and 3 to the side of
    // the line, so 5 away. A fourth argument of 1 stops at the ends, which adds the 5 past x = 10
    // and gives the root of 50.
    EXPECT_NEAR(Geom_ClosestPointOnLine(&a, &b, &p, 0, &out), 5.0f, 1e-5f);
    EXPECT_NEAR(out.x, 15, 1e-5f);
    EXPECT_NEAR(Geom_ClosestPointOnLine(&a, &b, &p, 1, &out), std::sqrt(50.0f), 1e-5f);
    EXPECT_NEAR(out.x, 10, 1e-5f);
    Vector4 same = a;
    // A line without length has no direction; its single point is the answer.
    EXPECT_NEAR(Geom_ClosestPointOnLine(&a, &same, &p, 1, &out), std::sqrt(225.0f + 9 + 16), 1e-4f);
    EXPECT_EQ(out.x, 0.0f);
}

TEST(Geom, SmallHelpers)
{
    EXPECT_EQ(Geom_NearlyEqual(1.0f, 1.01f), 1);
    EXPECT_EQ(Geom_NearlyEqual(1.0f, 1.02f), 0);
    Vector4 a = P(1, 2, 3), b = P(4, 6, 3);
    EXPECT_FLOAT_EQ(Geom_Distance(&a, &b), 5.0f);

    Vector4 out = {9, 8, 9, 7}, v = {3, 100, 4, 0};
    // The height of 100 has no part in the length, which is 5 from 3 and 4, and the output keeps
    // its own y and w. A vector that points straight up has no length on the ground and gives 0, 0
    // instead of a division by zero.
    Geom_NormaliseXZ(&out, &v);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.z, 0.8f);
    EXPECT_EQ(out.y, 8.0f);
    EXPECT_EQ(out.w, 7.0f);
    Vector4 up = {0, 5, 0, 0};
    Geom_NormaliseXZ(&out, &up);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.z, 0.0f);

    EXPECT_FLOAT_EQ(Geom_WrapAngle(4.0f), 4.0f - 6.2831855f);
    EXPECT_FLOAT_EQ(Geom_WrapAngle(-4.0f), -4.0f + 6.2831855f);
    EXPECT_FLOAT_EQ(Geom_WrapAngle(10.0f), 10.0f - 6.2831855f); // one turn at most
    EXPECT_EQ(Geom_WrapAngle(kPi), kPi);

    Vector4 origin = P(1, 2, 3, 1), polar;
    // Angle 0 points along +x and pi/2 along +z, so z goes from 2 to 4 while the height stays at
    // 3.
    Geom_OffsetPolar(&polar, &origin, 2, kPi / 2);
    EXPECT_NEAR(polar.x, 1, 1e-6f);
    EXPECT_NEAR(polar.z, 4, 1e-6f);
    EXPECT_EQ(polar.y, 3.0f);

    Vector4 l0 = {0, 0, 0, 0}, l1 = {2, 4, 6, 8}, lp;
    Geom_LerpPoint(&l0, &l1, 0.25f, &lp);
    EXPECT_EQ(lp.w, 2.0f);
    EXPECT_EQ(lp.z, 1.5f);

    Vector4 c = P(0, 0, 0), q = P(1.0f, -1.0f, 1.0f);
    // A point exactly on the border is still inside; with the last size down to 0.9 it is out.
    EXPECT_EQ(Geom_IsInBox(&q, 1.0f, &c, 1.0f), 1);
    EXPECT_EQ(Geom_IsInBox(&q, 1.0f, &c, 0.9f), 0);

    // The angle is the one opposite the first side. For 10, 1, 1 the cosine would be -49, which is
    // held at -1 and gives pi.
    EXPECT_NEAR(Geom_AngleFromSides(5, 3, 4), kPi / 2, 1e-6f);
    EXPECT_NEAR(Geom_AngleFromSides(10, 1, 1), kPi, 1e-6f); // impossible triangle: clamped
    EXPECT_NEAR(Geom_AngleFromSides(0, 0, 0), kPi / 3, 1e-3f); // each side at least 0.01

    Vector4 s0 = P(0, 0), s1 = P(10, 0), sp = P(4, 7);
    // The fraction is measured along the segment only: (9, -2) is far to the side of the second
    // one, yet -2 / -8 = 0.25. A segment without length gives 0.
    EXPECT_FLOAT_EQ(Geom_SegmentFraction(&s0, &s1, &sp), 0.4f);
    Vector4 z1 = P(0, -8), zp = P(9, -2);
    EXPECT_FLOAT_EQ(Geom_SegmentFraction(&s0, &z1, &zp), 0.25f);
    EXPECT_EQ(Geom_SegmentFraction(&s0, &s0, &zp), 0.0f);
}

TEST(Geom, RandFloatUsesTheGamesGenerator)
{
    // Seeding twice with the same number repeats the draw, so the expected value can be worked out
    // from the raw number, which 1/32767 scales to a range of 0 to 1.
    CRand_Seed(1234);
    int r = CRand_Next();
    CRand_Seed(1234);
    EXPECT_EQ(Geom_RandFloat(2.0f, 4.0f), 2.0f + (float)r * (1.0f / 32767.0f) * 2.0f);
    EXPECT_EQ(Geom_RandFloat(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 1000; ++i) {
        float f = Geom_RandFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(Geom, InSector)
{
    Vector4 q = P(0, 0);
    // The direction is the middle of the arc and the width its full opening. With pi/2 the arc
    // reaches 45 degrees to each side: (5, 1) is inside, (1, 5) is not. With 3 pi / 2 it reaches
    // 135 degrees, leaving a gap around -x.
    const struct {
        float x, z, direction, width, radius;
        int in;
    } cases[] = {
        {5, 1, 0, kPi / 2, 10, 1},   {1, 5, 0, kPi / 2, 10, 0},      {20, 0, 0, kPi / 2, 10, 0},
        {-5, 0, 0, 3 * kPi / 2, 10, 0}, {0, 5, 0, 3 * kPi / 2, 10, 1}, {0, -5, 0, 3 * kPi / 2, 10, 1},
        {-5, 0.5f, kPi, kPi / 2, 10, 1}, // an arc across +-pi
        {-5, -0.5f, kPi, kPi / 2, 10, 1},
    };
    for (const auto &c : cases) {
        Vector4 p = P(c.x, c.z);
        EXPECT_EQ(Geom_IsInSector(&p, &q, c.direction, c.width, c.radius), c.in) << c.x << "," << c.z;
    }
}

TEST(Geom, GoalMouthBisectorPoint)
{
    // On the goal's axis the point lies straight toward the goal centre, where
    // a body of radius 1 just covers the two posts.
    Vector4 p = P(-40, 0, 2, 0), out;
    Geom_GoalMouthBisectorPoint(1, 52.46f, 3.66f, &p, &out, 1.0f);
    // The post is 3.66 to the side over 12.46 of length, so the lines to the posts are 1 to each
    // side after 12.46 / 3.66 = 3.4. The height of 2 and the w of 0 are replaced in the output.
    EXPECT_NEAR(out.x, -40.0f - 12.46f / 3.66f, 1e-3f);
    EXPECT_NEAR(out.z, 0, 1e-5f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.w, 1.0f);
    // Sign 0 or below: the goal at +gx. Never past the goal centre.
    Vector4 near = P(50, 0);
    // A radius of 100 would need a point about 67 further on, while the goal is only 2.46 away.
    Geom_GoalMouthBisectorPoint(-1, 52.46f, 3.66f, &near, &out, 100.0f);
    EXPECT_NEAR(out.x, 52.46f, 1e-4f);
    // Standing on the goal centre: stays there.
    Vector4 centre = P(-52.46f, 0);
    // With no distance left there is no direction to divide by.
    Geom_GoalMouthBisectorPoint(1, 52.46f, 3.66f, &centre, &out, 1.0f);
    EXPECT_EQ(out.x, -52.46f);
    EXPECT_EQ(out.z, 0.0f);
}

} // namespace
