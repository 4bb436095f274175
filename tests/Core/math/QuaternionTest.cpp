// Rotation quaternions: products, conversions and interpolations. The module
// needs no library, so these run without the engine.
#include "Core/math/Quaternion.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the quaternion operations against one another and against known rotations: products
// against matrix products, conversions by round trips, and blends at their ends, at midpoints and
// between opposite signs. Since q and -q describe the same rotation, a test either expects one
// particular sign or allows for both. Results are compared within a tolerance, except where an
// input must come back copied, which is checked bit by bit.
constexpr float kPi = 3.1415927f;

// The comparison is sensitive to sign: -q fails although it is the same rotation.
void ExpectQuat(const Quat &q, float x, float y, float z, float w, float tol = 1e-5f)
{
    EXPECT_NEAR(q.x, x, tol);
    EXPECT_NEAR(q.y, y, tol);
    EXPECT_NEAR(q.z, z, tol);
    EXPECT_NEAR(q.w, w, tol);
}

// Used where a blend has to copy an end, since a nearly equal computed value must not pass.
bool SameBits(const Quat &a, const Quat &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The axis should have unit length, as all callers here pass; for example (0.36, -0.48, 0.8) has
// squares that sum to 1. The quaternion holds the sine and cosine of half the angle.
Quat AxisAngle(float x, float y, float z, float angle)
{
    Vector4 axis = {x, y, z, 0};
    Quat q;
    Quaternion_FromAxisAngle(&q, &axis, angle);
    return q;
}

// Row-vector product without the library.
Matrix Mul(const Matrix &a, const Matrix &b)
{
    // The library's own multiplication would end in the fatal box here, as nothing is loaded.
    // Element (i, j) is row i of a times column j of b, so with row vectors a is applied first.
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[4 * i + k] * b.m[4 * k + j];
            r.m[4 * i + j] = s;
        }
    return r;
}

void ExpectMatrixNear(const Matrix &a, const Matrix &b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

TEST(Quaternion, ProductOfBasisQuaternionsAndTheClampOfW)
{
    // The basis products are i*j = k and j*i = -k, which fixes the order of the operands.
    Quat i = {1, 0, 0, 0}, j = {0, 1, 0, 0}, r;
    Quaternion_Multiply(&r, &i, &j);
    ExpectQuat(r, 0, 0, 1, 0, 0);
    Quaternion_Multiply(&r, &j, &i);
    ExpectQuat(r, 0, 0, -1, 0, 0);
    // Real part 4 is clamped to 1, also for quaternions that are not unit length.
    Quat two = {0, 0, 0, 2};
    Quaternion_Multiply(&r, &two, &two);
    ExpectQuat(r, 0, 0, 0, 1, 0);
    Quat neg = {0, 0, 0, -3};
    // The real part -3 * 2 = -6 is clamped to -1, so the limit works on both sides.
    Quaternion_Multiply(&r, &neg, &two);
    EXPECT_EQ(r.w, -1.0f);
    // The destination may be an operand.
    Quat a = i;
    Quaternion_Multiply(&a, &a, &j);
    ExpectQuat(a, 0, 0, 1, 0, 0);
}

TEST(Quaternion, ProductComposesRotationsLikeTheirMatrices)
{
    Quat a = AxisAngle(0, 1, 0, 0.7f), b = AxisAngle(0.6f, 0, 0.8f, -1.3f), ab;
    Quaternion_Multiply(&ab, &a, &b);
    Matrix ma, mb, mab;
    Quaternion_ToMatrix(&ma, &a);
    Quaternion_ToMatrix(&mb, &b);
    Quaternion_ToMatrix(&mab, &ab);
    // Row vectors: a.b turns by b first, then by a.
    ExpectMatrixNear(mab, Mul(mb, ma));
    Quat conj;
    // Multiplying by the conjugate of b cancels b only because b has unit length: a b b* = a.
    Quaternion_MultiplyConjugate(&conj, &ab, &b);
    ExpectQuat(conj, a.x, a.y, a.z, a.w);
}

TEST(Quaternion, ToMatrixMatchesTheAxisRotationOfTheMathLibrary)
{
    Vector4 axis = {0.48f, 0.6f, 0.64f, 0};
    Quat q;
    Quaternion_FromAxisAngle(&q, &axis, 2.1f);
    Matrix fromQ, fromAxis;
    Quaternion_ToMatrix(&fromQ, &q);
    MathFunctions_MatrixRotationAxis(&fromAxis, &axis, 2.1f);
    // Two independent routes from the same unit axis and angle must give one matrix, including the
    // direction of the turn.
    ExpectMatrixNear(fromQ, fromAxis);
}

TEST(Quaternion, FromMatrixTakesEachBranch)
{
    Matrix m;
    Quat q;
    MathFunctions_MatrixIdentity(&m);
    Quaternion_FromMatrix(&q, &m);
    ExpectQuat(q, 0, 0, 0, 1, 0);

    // Half turns have trace -1: the largest diagonal element picks the axis.
    const struct {
        // d0, d5 and d10 are the diagonal elements, named by their index in the matrix; x, y and z
        // are the expected axis, with w = 0 for a half turn.
        float d0, d5, d10;
        float x, y, z;
    } halfTurns[] = {{1, -1, -1, 1, 0, 0}, {-1, 1, -1, 0, 1, 0}, {-1, -1, 1, 0, 0, 1}};
    for (const auto &h : halfTurns) {
        MathFunctions_MatrixIdentity(&m);
        m.m[0] = h.d0, m.m[5] = h.d5, m.m[10] = h.d10;
        Quaternion_FromMatrix(&q, &m);
        ExpectQuat(q, h.x, h.y, h.z, 0, 0);
    }

    // Round trip of general rotations, up to the sign.
    const float angles[] = {0.3f, 1.7f, 2.9f, 3.1f};
    for (float a : angles) {
        Quat in = AxisAngle(0.36f, -0.48f, 0.8f, a), out;
        Quaternion_ToMatrix(&m, &in);
        Quaternion_FromMatrix(&out, &m);
        // FromMatrix cannot know which of q and -q made the matrix, so the expectation is turned
        // to the side of the result.
        float sign = Quaternion_Dot(&in, &out) < 0 ? -1.0f : 1.0f;
        ExpectQuat(out, sign * in.x, sign * in.y, sign * in.z, sign * in.w, 2e-5f);
    }
}

TEST(Quaternion, AxisAngleAndThreeAngles)
{
    Quat q = AxisAngle(0, 0, 1, kPi / 2);
    ExpectQuat(q, 0, 0, 0.70710677f, 0.70710677f);
    Vector4 axis;
    float angle;
    Quaternion_ToAxisAngle(&axis, &angle, &q);
    EXPECT_NEAR(angle, kPi / 2, 1e-5f);
    EXPECT_NEAR(axis.z, 1.0f, 1e-5f);
    Quat id;
    Quaternion_Identity(&id);
    // The identity has no axis of its own; the call returns angle 0 with the x axis instead of
    // dividing by a zero sine.
    Quaternion_ToAxisAngle(&axis, &angle, &id);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis.x, 1.0f);

    // a1 about y, a2 about x, a3 about z.
    Quat r;
    Quaternion_FromAngles(&r, 0.8f, 0, 0);
    q = AxisAngle(0, 1, 0, 0.8f);
    ExpectQuat(r, q.x, q.y, q.z, q.w);
    Quaternion_FromAngles(&r, 0, 0.8f, 0);
    q = AxisAngle(1, 0, 0, 0.8f);
    ExpectQuat(r, q.x, q.y, q.z, q.w);
    Quaternion_FromAngles(&r, 0, 0, 0.8f);
    q = AxisAngle(0, 0, 1, 0.8f);
    ExpectQuat(r, q.x, q.y, q.z, q.w);
}

TEST(Quaternion, ZeroQuaternionIsNeverDividedBy)
{
    Quat zero = {0, 0, 0, 0}, r;
    Quaternion_Inverse(&r, &zero);
    ExpectQuat(r, 0, 0, 0, 0, 0);
    Quaternion_InvScale(&r, &zero, 0.0f);
    ExpectQuat(r, 0, 0, 0, 0, 0);
    Quat q = {1, 2, 3, 4};
    // Dividing by 0 copies the quaternion unchanged, which q shows better than the zero quaternion
    // above.
    Quaternion_InvScale(&r, &q, 0.0f);
    ExpectQuat(r, 1, 2, 3, 4, 0);
    Quaternion_Normalise(&r, &zero);
    ExpectQuat(r, 0, 0, 0, 0, 0);

    Quaternion_Inverse(&r, &q);
    // The inverse is the conjugate over the squared length, 1 + 4 + 9 + 16 = 30, so it also holds
    // for quaternions that are not unit length.
    ExpectQuat(r, -1 / 30.0f, -2 / 30.0f, -3 / 30.0f, 4 / 30.0f);
    EXPECT_NEAR(Quaternion_Length(&q), 5.4772258f, 1e-6f);
    EXPECT_EQ(Quaternion_LengthSquared(&q), 30.0f);
}

TEST(Quaternion, InterpolationsCopyTheirEnds)
{
    // a and b have a positive dot product, about 0.81, so the blends that flip signs leave b as it
    // is and the copied far end can be compared with it.
    Quat a = AxisAngle(0, 1, 0, 0.4f), b = AxisAngle(1, 0, 0, 1.2f), s1 = AxisAngle(0, 0, 1, 0.5f), r;
    typedef Quat *(*Blend)(Quat *, const Quat *, const Quat *, float);
    const Blend blends[] = {Quaternion_Lerp, Quaternion_SlerpShortest, Quaternion_Slerp, Quaternion_SlerpNoFlip};
    for (Blend f : blends) {
        f(&r, &a, &b, 0.00009f);
        EXPECT_TRUE(SameBits(r, a));
        f(&r, &a, &b, 0.99991f);
        EXPECT_TRUE(SameBits(r, b));
    }
    Quaternion_Squad(&r, &a, &b, &s1, &s1, 0.00009f);
    EXPECT_TRUE(SameBits(r, a));
    Quaternion_Squad(&r, &a, &b, &s1, &s1, 0.99991f);
    EXPECT_TRUE(SameBits(r, b));
}

TEST(Quaternion, SlerpTakesTheShorterArc)
{
    Quat id = {0, 0, 0, 1}, quarter = AxisAngle(0, 1, 0, kPi / 2), r;
    Quat eighth = AxisAngle(0, 1, 0, kPi / 4);
    Quaternion_Slerp(&r, &id, &quarter, 0.5f);
    ExpectQuat(r, eighth.x, eighth.y, eighth.z, eighth.w);
    // -quarter is the same rotation: the blend flips it and ends alike.
    Quat negQuarter = {-quarter.x, -quarter.y, -quarter.z, -quarter.w};
    Quaternion_Slerp(&r, &id, &negQuarter, 0.5f);
    ExpectQuat(r, eighth.x, eighth.y, eighth.z, eighth.w);
    // Without the flip it goes the long way round: 3/8 of a turn the other way.
    Quaternion_SlerpNoFlip(&r, &id, &negQuarter, 0.5f);
    // The dot product with the identity is -cos(45°), so the arc between them is 135 degrees and
    // halfway is 67.5. A rotation turns by twice that, 135 degrees.
    EXPECT_NEAR(Quaternion_Length(&r), 1.0f, 1e-5f);
    EXPECT_NEAR(Quaternion_Dot(&r, &id), 0.38268343f, 1e-5f); // cos(67.5 degrees)
    // The linear shortest blend flips as well but stays unnormalised.
    Quaternion_SlerpShortest(&r, &id, &negQuarter, 0.5f);
    // This is the plain average of the identity and the flipped quarter turn; its length is about
    // 0.92, so callers needing a unit quaternion must normalise it.
    ExpectQuat(r, 0.5f * quarter.x, 0.5f * quarter.y, 0.5f * quarter.z, 0.5f + 0.5f * quarter.w);
}

TEST(Quaternion, SlerpOfOppositeQuaternions)
{
    Quat q = AxisAngle(0.6f, 0.8f, 0, 1.0f);
    Quat neg = {-q.x, -q.y, -q.z, -q.w}, r;
    const float ts[] = {0.1f, 0.5f, 0.9f};
    for (float t : ts) {
        // The dot product is -1; after the flip both ends are q, so the result stays q for every t
        // tested, without dividing by the sine of a zero angle.
        Quaternion_Slerp(&r, &q, &neg, t);
        ExpectQuat(r, q.x, q.y, q.z, q.w, 1e-6f);
    }
    Quaternion_SlerpNoFlip(&r, &q, &neg, 0.5f);
    // Without the flip the two halves cancel, so the result is the zero quaternion and not a
    // rotation.
    ExpectQuat(r, 0, 0, 0, 0, 1e-7f);
}

TEST(Quaternion, LogAndExpAreInverse)
{
    Quat q = AxisAngle(0, 0.6f, 0.8f, 1.4f), l, e;
    Quaternion_Log(&l, &q);
    EXPECT_EQ(l.w, 0.0f);
    // The logarithm is the axis times half the angle, so its length is 1.4 / 2 = 0.7.
    EXPECT_NEAR(Quaternion_Length(&l), 0.7f, 1e-5f);
    Quaternion_Exp(&e, &l);
    ExpectQuat(e, q.x, q.y, q.z, q.w);
    // A unit quaternion's w may round past 1; the log stays finite.
    Quat past = {0, 0, 0, 1.0000001f};
    // An arc cosine of a value above 1 would be NaN and spread into the result.
    Quaternion_Log(&l, &past);
    ExpectQuat(l, 0, 0, 0, 0, 0);
}

TEST(Quaternion, SquadControlPointFlipsItsNeighboursInPlace)
{
    Quat q0 = {0, 0, 0, 1}, q1 = {0, 0, 0, -1}, q2 = {0, 0, 0, 1}, s;
    // q1 and q2 are changed in the caller's variables. q1 is turned first and q2 must be compared
    // with the turned q1; against the original -1 it would be flipped as well.
    Quaternion_SquadControlPoint(&s, &q0, &q1, &q2);
    ExpectQuat(q1, 0, 0, 0, 1, 0); // turned to q0's side
    ExpectQuat(q2, 0, 0, 0, 1, 0);
    ExpectQuat(s, 0, 0, 0, 1);

    // Evenly spaced keys: the control point is the middle key itself.
    Quat a = AxisAngle(0, 1, 0, 0.2f), b = AxisAngle(0, 1, 0, 0.5f), c = AxisAngle(0, 1, 0, 0.8f);
    Quaternion_SquadControlPoint(&s, &a, &b, &c);
    // The steps from b to its neighbours are +0.3 and -0.3 about the same axis, so their
    // logarithms cancel and no correction remains.
    ExpectQuat(s, b.x, b.y, b.z, b.w);
    Quat r;
    // Halfway between a and c is b, and both control points are b as well, so the outer blend has
    // b on both sides.
    Quaternion_Squad(&r, &a, &c, &s, &s, 0.5f);
    ExpectQuat(r, b.x, b.y, b.z, b.w, 1e-4f);
}

TEST(Quaternion, BlendAgainstTheIdentity)
{
    Quat q = AxisAngle(1, 0, 0, 1.0f), r;
    Quaternion_BlendIdentity(&r, &q, 0.0f);
    ExpectQuat(r, 0, 0, 0, 1, 0);
    Quaternion_BlendIdentity(&r, &q, 1.0f);
    ExpectQuat(r, q.x, q.y, q.z, q.w);
    Quaternion_BlendIdentity(&r, &q, 0.5f);
    // The blend must return a unit quaternion; the angle below gets a much wider tolerance because
    // the blend only approximates an even turn.
    EXPECT_NEAR(Quaternion_Length(&r), 1.0f, 1e-6f);
    Vector4 axis;
    float angle;
    Quaternion_ToAxisAngle(&axis, &angle, &r);
    EXPECT_NEAR(angle, 0.5f, 0.01f); // roughly half the turn
}

} // namespace
