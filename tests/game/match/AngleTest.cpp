// Binary-angle wrapping, the compass sectors and turning of vectors.
#include "game/match/Angle.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The float nearest pi. As a binary angle half a turn is 2^31, which a signed 32-bit value holds
// as INT32_MIN, so +pi and -pi are one angle and read back as -kPi.
constexpr float kPi = 3.1415927f;

TEST(Angle, WrapThroughTheBinaryAngle)
{
    // A tolerance of 0 demands the exact float; 3.7e-7 is about 2pi/2^24. Near 3142 neighbouring
    // floats lie about 0.00024 apart, so the 500-turn input is already rounded and gets the wider
    // 1e-4.
    const struct {
        float in, out, tol;
    } cases[] = {
        {kPi, -kPi, 0},            {3 * kPi, -kPi, 0},         {-kPi / 2, -kPi / 2, 0},
        {-kPi, -kPi, 0},           {0, 0, 0},                  {2 * kPi + 0.1f, 0.1f, 3.7e-7f},
        {-2 * kPi - 0.1f, -0.1f, 3.7e-7f}, {kPi - 0.001f, kPi - 0.001f, 3.7e-7f},
        {1000 * kPi + 0.5f, 0.5f, 1e-4f}, // 500 whole turns fall away
        {1e30f, 0, 0},                    // nothing of a turn is left this far out
    };
    for (const auto &c : cases) EXPECT_NEAR(Angle_Wrap(c.in), c.out, c.tol) << c.in;
    EXPECT_EQ(Angle_ToBinary(kPi / 2), 0x40000000);
    EXPECT_EQ(Angle_ToBinary(-kPi / 2), -0x40000000);
    EXPECT_EQ(Angle_ToBinary(kPi), INT32_MIN);
    // Converting NaN to an integer is undefined in C++, so a fixed result of 0 is required
    // instead.
    EXPECT_EQ(Angle_ToBinary(std::nanf("")), 0);
    EXPECT_EQ(Angle_FromBinary(INT32_MIN), -kPi);
}

TEST(Angle, SixteenSectors)
{
    // Sectors are pi/8 wide and count down as the angle grows, with 4 at angle 0: 4 - angle /
    // (pi/8), modulo 16. So 0.3 gives 4 - 0.76 = 3.24, nearest 3, and pi gives -4, which is 12.
    const struct {
        float angle;
        int sector;
    } cases[] = {
        {0, 4},          {kPi / 2, 0},   {-kPi / 2, 8},   {kPi, 12},      {-kPi, 12},
        {kPi - 1e-6f, 12}, {kPi / 8, 3}, {-kPi / 8, 5},   {0.3f, 3},
        {kPi / 16 + 1e-5f, 3}, // a hair past halfway between sectors 4 and 3
        {kPi / 16 - 1e-5f, 4},
        {2 * kPi, 4},          // wrapped first
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Angle_ToSector(c.angle, 16), c.sector) << c.angle;
        EXPECT_EQ(Angle_ToSector16(c.angle), c.sector) << c.angle;
    }
    for (int s = 0; s < 16; ++s) EXPECT_EQ(Angle_ToSector(Angle_FromSector(s), 16), s) << s;
}

TEST(Angle, EightAndFourSectorsGiveEvenSectorsOnly)
{
    // Sector 3 lies exactly halfway between 4 and 2; the tie goes to 2.
    EXPECT_EQ(Angle_ToSector(kPi / 8, 8), 2);
    EXPECT_EQ(Angle_ToSector(0.3f, 8), 4); // the odd sector 3 rounds to an even one
    EXPECT_EQ(Angle_ToSector(0, 8), 4);
    EXPECT_EQ(Angle_ToSector(kPi, 8), 12);
    // 4 + 3 - 0.03 = 6.97, just short of 7, the border between 6 and 8.
    EXPECT_EQ(Angle_ToSector(-3 * kPi / 8 + 0.01f, 8), 6);
    for (float a = -kPi; a < kPi; a += 0.01f) EXPECT_EQ(Angle_ToSector(a, 8) & 1, 0) << a;

    // The four sectors are 0, 4, 8 and 12, with borders at odd multiples of pi/4: 0.7 is below
    // 0.785 and stays in 4, 0.8 is past it and falls in 0.
    const struct {
        float angle;
        int sector;
    } four[] = {{0, 4}, {0.7f, 4}, {0.8f, 0}, {kPi / 2, 0}, {-0.8f, 8}, {-kPi / 2, 8},
                {2.4f, 12}, {-2.4f, 12}, {kPi, 12}, {-0.7f, 4}};
    for (const auto &c : four) EXPECT_EQ(Angle_ToSector(c.angle, 4), c.sector) << c.angle;

    const int others[] = {0, 1, 2, 3, 5, 12, 32, -16};
    for (int n : others) EXPECT_EQ(Angle_ToSector(kPi / 2, n), 0) << n;
}

TEST(Angle, SignedSectorsAndVectors)
{
    // Signed sectors count from sector 4, the +x direction: -pi/2 is sector 8, giving 8 - 4 = 4.
    EXPECT_EQ(Angle_ToSignedSector(0, 16), 0);
    EXPECT_EQ(Angle_ToSignedSector(kPi / 2, 16), -4);
    EXPECT_EQ(Angle_ToSignedSector(-kPi / 2, 16), 4);
    EXPECT_EQ(Angle_ToSignedSector(kPi, 16), 8);
    EXPECT_EQ(Angle_ToSignedSector(kPi / 2, 5), -4); // sector 0 of an unknown count

    // The angle comes from x and z alone: the height 5 of north, the differing lengths and w have
    // no effect.
    Vector4 east = {1, 0, 0, 1}, north = {0, 5, 2, 1}, west = {-3, 0, 0, 0};
    EXPECT_EQ(Angle_VectorToSector(&east, 16), 4);
    EXPECT_EQ(Angle_VectorToSector(&north, 16), 0);
    EXPECT_EQ(Angle_VectorToSector(&west, 4), 12);
}

TEST(Angle, SectorToAngle)
{
    EXPECT_EQ(Angle_FromSector(4), 0.0f);
    EXPECT_NEAR(Angle_FromSector(0), kPi / 2, 3.7e-7f);
    EXPECT_NEAR(Angle_FromSector(8), -kPi / 2, 3.7e-7f);
    EXPECT_EQ(Angle_FromSector(12), -kPi);
    // Sector numbers wrap modulo 16, below zero as well.
    EXPECT_EQ(Angle_FromSector(20), Angle_FromSector(4));
    EXPECT_EQ(Angle_FromSector(-4), Angle_FromSector(12));

    // Here sector 0 is angle 0 and each sector takes off pi/8: 12 gives -3pi/2, which wraps to
    // pi/2.
    EXPECT_EQ(Angle_SectorToAngleNeg(0), 0.0f);
    EXPECT_NEAR(Angle_SectorToAngleNeg(4), -kPi / 2, 3.7e-7f);
    EXPECT_EQ(Angle_SectorToAngleNeg(8), -kPi);
    EXPECT_NEAR(Angle_SectorToAngleNeg(12), kPi / 2, 3.7e-7f);
}

TEST(Angle, SectorArithmetic)
{
    EXPECT_EQ(Angle_SectorAdd(14, 5), 3);
    EXPECT_EQ(Angle_SectorSub(2, 5), 13);
    // The delta is a - b brought into -7..8: 0 - 15 = -15 becomes 1, 0 - 9 becomes 7. Half a turn
    // is +8 in both orders, so swapping the arguments does not negate it.
    const struct {
        int a, b, delta;
    } deltas[] = {{0, 15, 1}, {15, 0, -1}, {4, 12, 8}, {12, 4, 8}, {3, 3, 0}, {0, 7, -7}, {7, 0, 7}, {0, 9, 7}};
    for (const auto &d : deltas) {
        EXPECT_EQ(Angle_SectorDelta(d.a, d.b), d.delta) << d.a << "-" << d.b;
        EXPECT_EQ(Angle_SectorDeltaTo(d.b, d.a), d.delta) << d.b << "->" << d.a;
    }
    // One step is 16 / n sectors, added for direction 0 and taken off for 1: 15 + 2 = 17 wraps to
    // 1. Direction 2 only wraps the sector, and a count of zero or less leaves it alone.
    const struct {
        int sector, n, direction, result;
    } steps[] = {{15, 8, 0, 1}, {0, 8, 1, 14}, {5, 16, 0, 6}, {5, 4, 1, 1}, {17, 4, 2, 1},
                 {3, 2, 0, 11}, {3, 1, 1, 3}, {9, 0, 0, 9}, {9, -4, 1, 9}};
    for (const auto &s : steps)
        EXPECT_EQ(Angle_StepSector(s.sector, s.n, s.direction), s.result)
            << s.sector << " " << s.n << " " << s.direction;
}

TEST(Angle, BetweenOnTheShortOrTheLongArc)
{
    // Flag 0 asks for the short arc, flag 1 for the long one. A bound belongs to the plain
    // interval from the smaller to the larger value, so once the span exceeds pi it counts as on
    // the long arc: 3.0 in -3..3 gives 0, then 1.
    const struct {
        float angle, a, b;
        int flag, result;
    } cases[] = {
        {0, -0.5f, 0.5f, 0, 1},   {0, -0.5f, 0.5f, 1, 0},   {0, 0.5f, -0.5f, 0, 1}, // order of a, b free
        {0.5f, -0.5f, 0.5f, 0, 1}, // bounds included
        {0.6f, -0.5f, 0.5f, 0, 0}, {0.6f, -0.5f, 0.5f, 1, 1},
        {3.0f, -3.0f, 3.0f, 0, 0}, // span 6 > pi: the short arc runs across +-pi
        {3.0f, -3.0f, 3.0f, 1, 1}, {kPi, -3.0f, 3.0f, 0, 1}, {0, -3.0f, 3.0f, 1, 1},
        {2 * kPi, -0.5f, 0.5f, 0, 1}, // wrapped first
        {0, -0.5f, 0.5f, 2, 0},        // unknown flag
        {0.6f, -0.5f, 0.5f, -1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Angle_IsBetween(c.angle, c.a, c.b, c.flag), c.result)
            << c.angle << " in " << c.a << ".." << c.b << " flag " << c.flag;
}

TEST(Angle, NegativeTurn)
{
    // The turn is wrapped before its sign is taken: 3 to -3 is -6 + 2pi = 0.28, so positive. No
    // turn at all counts as negative.
    const struct {
        float from, to;
        int result;
    } cases[] = {
        {0, -0.5f, 1}, {0, 0.5f, 0}, {0, 0, 1}, {1.0f, 1.0f - kPi + 0.01f, 1}, {1.0f, 1.0f + kPi - 0.01f, 0},
        {3.0f, -3.0f, 0}, // the short way crosses +pi going up
        {-3.0f, 3.0f, 1}, // and down across -pi
        {-1.0f, -2.0f, 1}, {-1.0f, 0.0f, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(Angle_IsNegativeTurn(c.from, c.to), c.result) << c.from << "->" << c.to;
}

TEST(Angle, ClampToArc)
{
    float out = 99;
    // Results come back through the binary angle: within one step of 2pi/2^24.
    // Same side as the reference: unchanged (inside or outside).
    Angle_ClampToArc(0.2f, -0.5f, 0.5f, 0.0f, &out);
    EXPECT_NEAR(out, 0.2f, 4e-7f);
    // Both the angle and the reference -2.5 lie outside the arc, so nothing is clamped.
    Angle_ClampToArc(2.0f, -0.5f, 0.5f, -2.5f, &out);
    EXPECT_NEAR(out, 2.0f, 4e-7f);
    // Other side: the nearer bound.
    Angle_ClampToArc(1.0f, -0.5f, 0.5f, 0.0f, &out);
    EXPECT_NEAR(out, 0.5f, 4e-7f);
    Angle_ClampToArc(-1.0f, 0.5f, -0.5f, 0.0f, &out);
    EXPECT_NEAR(out, -0.5f, 4e-7f);
    // An angle inside the arc is pushed out to a bound when the reference is outside.
    Angle_ClampToArc(0.0f, -0.5f, 0.5f, 2.0f, &out);
    EXPECT_NEAR(out, 0.5f, 4e-7f); // a tie goes to the larger bound
    // Nearness is measured round the circle: -3 is nearer 3 than -0.5.
    Angle_ClampToArc(-3.0f, -0.5f, 3.0f, 0.0f, &out);
    // The distances are 2pi - 6 = 0.28 and 2.5.
    EXPECT_NEAR(out, 3.0f, 4e-7f);
    Angle_ClampToArc(2 * kPi + 0.2f, -0.5f, 0.5f, 0.0f, &out);
    EXPECT_NEAR(out, 0.2f, 1e-6f);
}

TEST(Angle, UnitVectorAndRotation)
{
    Vector4 v;
    Angle_ToUnitVector(&v, kPi / 2);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, 1, 1e-6f);
    EXPECT_EQ(v.w, 1.0f);
    Angle_ToUnitVector(&v, 3 * kPi);
    EXPECT_NEAR(v.x, -1, 1e-6f);

    Vector4 r = {1, 5, 0, 7};
    // A positive turn takes +x towards -z, the opposite sense to Angle_ToUnitVector, where pi/2
    // points along +z.
    Angle_RotateVector(&r, kPi / 2);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.z, -1, 1e-6f);
    EXPECT_EQ(r.y, 5.0f);
    EXPECT_EQ(r.w, 7.0f);
    // The vector's own angle goes down by the turn.
    Vector4 d = {3, 0, 4, 0};
    float before = std::atan2(d.z, d.x);
    Angle_RotateVector(&d, 0.4f);
    EXPECT_NEAR(std::atan2(d.z, d.x), before - 0.4f, 1e-6f);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 5.0f, 1e-5f);
}

// The tilt tests run inside a started engine, set up and stopped around each one; the plain tests
// above do without it.
class AngleTiltTest : public ::testing::Test {
protected:
    void SetUp() override { MathTest_Start(); }
    void TearDown() override { TestEngine_Stop(); }
};

TEST_F(AngleTiltTest, TiltRaisesTowardUp)
{
    Vector4 v = {1, 0, 0, 0};
    Angle_TiltVector(&v, 0.3f);
    EXPECT_NEAR(v.x, std::cos(0.3f), 1e-6f);
    EXPECT_NEAR(v.y, std::sin(0.3f), 1e-6f);
    EXPECT_NEAR(v.z, 0, 1e-6f);

    // The length 2.83 is kept: at pi/4 the height is 2.83 * 0.707 = 2, and tilting back restores x
    // = 2.
    Vector4 d = {2, 0, 2, 0};
    Angle_TiltVector(&d, kPi / 4);
    EXPECT_NEAR(d.y, 2.0f, 1e-5f);
    EXPECT_NEAR(d.x, d.z, 1e-6f);
    Angle_TiltVector(&d, -kPi / 4);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.x, 2.0f, 1e-5f);

    // Straight up has no horizontal axis to turn about: left as it is.
    Vector4 up = {0, 3, 0, 1};
    Angle_TiltVector(&up, 0.5f);
    EXPECT_EQ(up.y, 3.0f);
    EXPECT_EQ(up.x, 0.0f);
}

} // namespace
