// The module's own vector, matrix, plane and half-float helpers, run once
// through each of the three libraries.
#include "Core/math/MathFunctions.h"
#include "platform/os/OsCpu.h"
#include "tests/Core/math/MathTestSupport.h"

#include <climits>
#include <ostream>
#include <gtest/gtest.h>

namespace {

// Runs one set of expectations against three libraries, so a library that departs from the shared
// results fails under its own name. The fixture fakes the processor's feature bits, starts the
// engine, which reads them, and lets the loader bind the matching library; teardown stops the
// engine and drops the fake. The bound VectaDLL_ calls and the MathFunctions_ helpers are then
// checked against hand-computed numbers, some exactly and some within a tolerance. The half-float
// cases at the end are plain tests that run once, outside the fixture.
constexpr float kPi = 3.1415927f;

// Pairs a library with the processor that makes the loader choose it: edx1 holds the feature bits
// of CPUID leaf 1, edxExt those of extended leaf 0x80000001.
struct Library {
    const char *name;
    uint32_t edx1;
    uint32_t edxExt;
};

// Names the case in test listings (the default would print the record's bytes).
void PrintTo(const Library &library, std::ostream *os) { *os << library.name; }

// Bits 23, 25 and 26 are MMX, SSE and SSE2, and extended bit 31 is 3DNow!. The names also become
// test name suffixes, so they must stay unique and alphanumeric.
const Library kLibraries[] = {
    {"VectaCPU", 0, 0},
    {"VectaPIII", (1u << 23) | (1u << 25) | (1u << 26), 0},
    {"Vecta3dNow", 1u << 23, 1u << 31},
};

class MathFunctionsTest : public ::testing::TestWithParam<Library> {
protected:
    void SetUp() override
    {
        // The fake has to be in place before the engine starts, because the processor is read
        // during start-up. The extended leaf is announced only when there are extended bits to
        // report.
        OsCpu_SetFake(1, GetParam().edx1, GetParam().edxExt ? 0x80000001u : 0u, GetParam().edxExt);
        // The argument 1 lets the processor decide; with 0 the plain library would be loaded for
        // all three parameters and the other two would go untested.
        MathTest_Start(1);
        // A fatal failure here skips the test body, so no bound operation is called without a
        // library; TearDown still runs.
        ASSERT_EQ(MathFunctions_IsInitialised(), 1);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        OsCpu_SetFake(0);
    }
};

// With a tolerance of 0 the values must compare equal, though -0 still passes for 0. Tests that
// care about the sign bit use the module's bitwise comparison instead.
void ExpectVec(const Vector4 &v, float x, float y, float z, float w, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
    EXPECT_NEAR(v.w, w, tol);
}

void ExpectMatrixNear(const Matrix &a, const Matrix &b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

Matrix Identity()
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    return m;
}

TEST_P(MathFunctionsTest, BoundOperationsMeetTheirContract)
{
    alignas(16) Vector4 a = {1, 2, 3, 100}, b = {4, -5, 6, 7}, r;
    // 1*4 + 2*(-5) + 3*6 = 12; counting w would add 100*7 = 700.
    EXPECT_EQ(VectaDLL_Vector4DotProduct(&a, &b), 12.0f); // w takes no part
    Vector4 p = {3, 4, 0, 1};
    EXPECT_EQ(VectaDLL_Vector4Magnitude(&p), 5.0f); // w = 1 ignored
    EXPECT_EQ(VectaDLL_Vector4Normalise(&r, &p), 5.0f);
    // The length is taken from x, y and z, but the division covers w too: 1 / 5 = 0.2.
    ExpectVec(r, 0.6f, 0.8f, 0.0f, 0.2f);
    Vector4 zero = {0, 0, 0, 0};
    // A zero vector has no direction, so the returned length 0 is the caller's signal; what lands
    // in r is not checked.
    EXPECT_EQ(VectaDLL_Vector4Normalise(&r, &zero), 0.0f);
    VectaDLL_Vector4Sub(&r, &a, &b);
    ExpectVec(r, -3, 7, -3, 93, 0);
    VectaDLL_Vector4Mul(&r, &a, &b);
    ExpectVec(r, 4, -10, 18, 700, 0);
    VectaDLL_Vector4Scale(&r, &a, 0.5f);
    ExpectVec(r, 0.5f, 1, 1.5f, 50, 0);
    VectaDLL_Vector4InvScale(&r, &a, 4.0f);
    ExpectVec(r, 0.25f, 0.5f, 0.75f, 25, 0);
    // The destination may be an operand.
    r = a;
    // r holds a copy of a and is both source and destination, so a library must not overwrite a
    // component before it has read it.
    VectaDLL_Vector4Add(&r, &r, &b);
    ExpectVec(r, 5, -3, 9, 107, 0);

    Matrix t = Identity();
    Vector4 move = {10, 20, 30, 0};
    MathFunctions_MatrixSetTranslation(&t, &move);
    Vector4 point = {1, 1, 1, 1}, dir = {1, 1, 1, 0};
    VectaDLL_Vector4ApplyMatrix(&r, &point, &t);
    // The point's w of 1 brings in the translation, while the direction's w of 0 below leaves it
    // out.
    ExpectVec(r, 11, 21, 31, 1, 0);
    VectaDLL_Vector4ApplyMatrix(&r, &dir, &t);
    ExpectVec(r, 1, 1, 1, 0, 0);

    Matrix rot;
    MathFunctions_MatrixRotationY(&rot, 0.7f);
    Vector4 v = {1, 2, 3, 0}, turned, back;
    VectaDLL_Vector4ApplyMatrix(&turned, &v, &rot);
    // The transpose of a pure rotation is its inverse, so this turns the vector back; it would not
    // hold for a matrix with scaling.
    VectaDLL_Vector4ApplyTransposeMatrix(&back, &turned, &rot);
    ExpectVec(back, 1, 2, 3, 0);

    Matrix tr, trtr;
    VectaDLL_MatrixTranspose(&tr, &rot);
    // Elements are stored row by row, so m[2] is row 0, column 2 and m[8] is its mirror image at
    // row 2, column 0.
    EXPECT_EQ(tr.m[2], rot.m[8]);
    VectaDLL_MatrixTranspose(&trtr, &tr);
    EXPECT_EQ(MathFunctions_MatrixEqual(&trtr, &rot), 1);

    // a x b applies a first: the point is turned, then moved.
    Matrix both;
    VectaDLL_MatrixMultiply(&both, &rot, &t);
    VectaDLL_Vector4ApplyMatrix(&r, &point, &both);
    Vector4 step;
    VectaDLL_Vector4ApplyMatrix(&step, &point, &rot);
    // Source and destination are the same vector here, so the multiplication must also work in
    // place.
    VectaDLL_Vector4ApplyMatrix(&step, &step, &t);
    ExpectVec(r, step.x, step.y, step.z, step.w);
}

TEST_P(MathFunctionsTest, FullInverseUndoesAGeneralMatrixAndRefusesASingularOne)
{
    // The fourth column is 0.1, 0, 0.2, 1 and the rows are not orthogonal, so a shortcut for rigid
    // or affine matrices would give a wrong inverse.
    Matrix m = {{2, 0.5f, 0, 0.1f, 0, 3, 1, 0, 1, 0, 4, 0.2f, 5, -6, 7, 1}};
    Matrix inv, prod;
    VectaDLL_MatrixInverseFull(&inv, &m);
    VectaDLL_MatrixMultiply(&prod, &m, &inv);
    ExpectMatrixNear(prod, Identity(), 1e-5f);
    Matrix same = m;
    // Inverting in place must give the same bits as inverting into a separate matrix.
    VectaDLL_MatrixInverseFull(&same, &same);
    EXPECT_EQ(MathFunctions_MatrixEqual(&same, &inv), 1);

    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    Matrix singular = {{1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    VectaDLL_MatrixInverseFull(&inv, &singular);
    Matrix id = Identity();
    // inv still held the previous inverse before the call, so this shows that the identity is
    // really written for a singular matrix rather than the output being left alone.
    EXPECT_EQ(MathFunctions_MatrixEqual(&inv, &id), 1);
}

TEST_P(MathFunctionsTest, LerpCopiesItsEndsBelowAndAboveTheLimits)
{
    Vector4 a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, r;
    // Blending at 0.00005 would give x = 1 + 4 * 0.00005 = 1.0002, which the bitwise comparison
    // would tell from a copied 1.
    MathFunctions_Vector4Lerp(&r, &a, &b, 0.00005f);
    EXPECT_EQ(MathFunctions_Vector4Equal(&r, &a), 1);
    MathFunctions_Vector4Lerp(&r, &a, &b, 0.99995f);
    EXPECT_EQ(MathFunctions_Vector4Equal(&r, &b), 1);
    MathFunctions_Vector4Lerp(&r, &a, &b, 0.5f);
    ExpectVec(r, 3, 4, 5, 6, 0);
    // At the limit itself the blend is computed, not copied.
    MathFunctions_Vector4Lerp(&r, &a, &b, 0.0001f);
    EXPECT_EQ(MathFunctions_Vector4Equal(&r, &a), 0);
    EXPECT_NEAR(r.x, 1.0004f, 1e-6f);
}

TEST_P(MathFunctionsTest, HermiteAndTangent)
{
    Vector4 p0 = {0, 0, 0, 1}, p1 = {1, 2, 0, 1}, t0 = {0, 0, 0, 0}, r;
    MathFunctions_Vector4Hermite(&r, &p0, &p1, &t0, &t0, 0.5f);
    // With zero tangents the weights at 0.5 are one half each, so the result is the midpoint of
    // (0, 0) and (1, 2).
    ExpectVec(r, 0.5f, 1.0f, 0, 1);
    // Computed, x would be about 3 * 0.00009² = 2.4e-8; only a copy of p0 gives the exact 0.
    MathFunctions_Vector4Hermite(&r, &p0, &p1, &t0, &t0, 0.00009f);
    EXPECT_EQ(MathFunctions_Vector4Equal(&r, &p0), 1);
    MathFunctions_Vector4Hermite(&r, &p0, &p1, &t0, &t0, 0.99991f);
    EXPECT_EQ(MathFunctions_Vector4Equal(&r, &p1), 1);
    // Tangents bend the curve: h1(0.25) = 0.140625, h2(0.25) = -0.046875.
    Vector4 ta = {1, 0, 0, 0}, tb = {0, 0, 1, 0};
    // Both ends are the same point at the origin, so x comes from the start tangent alone and z
    // from the end tangent alone.
    MathFunctions_Vector4Hermite(&r, &p0, &p0, &ta, &tb, 0.25f);
    ExpectVec(r, 0.140625f, 0, -0.046875f, 1);

    Vector4 a = {0, 0, 0, 0}, b = {1, 0, 0, 0}, c = {3, 0, 2, 0};
    MathFunctions_Vector4Tangent(&r, &a, &b, &c, 0.5f);
    // The expected tangent is a quarter of c - a = (3, 0, 2), giving 0.75 and 0.5.
    ExpectVec(r, 0.75f, 0, 0.5f, 0);
}

TEST_P(MathFunctionsTest, EqualityIsBitwiseSoNegativeZeroDiffers)
{
    Vector4 a = {0, 0, 0, 0}, b = {-0.0f, 0, 0, 0}, c = {0, 0, 0, 0};
    EXPECT_EQ(MathFunctions_Vector4Equal(&a, &b), 0);
    EXPECT_EQ(MathFunctions_Vector4Equal(&a, &c), 1);
    Matrix m = Identity(), n = Identity();
    EXPECT_EQ(MathFunctions_MatrixEqual(&m, &n), 1);
    // Element 13 is +0 in the identity. Only the sign bit changes, which an ordinary float
    // comparison would overlook.
    n.m[13] = -0.0f;
    EXPECT_EQ(MathFunctions_MatrixEqual(&m, &n), 0);
}

TEST_P(MathFunctionsTest, AxisRotationsTurnTheAxesAsRowVectors)
{
    Matrix m;
    Vector4 x = {1, 0, 0, 0}, y = {0, 1, 0, 0}, r;
    // A quarter turn about x takes y to z, about y takes x to -z, and about z takes x to y. A
    // transposed matrix would flip the sign of these results.
    MathFunctions_MatrixRotationX(&m, kPi / 2);
    VectaDLL_Vector4ApplyMatrix(&r, &y, &m);
    ExpectVec(r, 0, 0, 1, 0);
    MathFunctions_MatrixRotationY(&m, kPi / 2);
    VectaDLL_Vector4ApplyMatrix(&r, &x, &m);
    ExpectVec(r, 0, 0, -1, 0);
    MathFunctions_MatrixRotationZ(&m, kPi / 2);
    VectaDLL_Vector4ApplyMatrix(&r, &x, &m);
    ExpectVec(r, 0, 1, 0, 0);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[12], 0.0f);

    // Z first, then X, then Y.
    Vector4 angles = {0.3f, -0.8f, 1.1f, 0};
    Matrix zxy, mz, mx, my;
    // Each component of angles is the turn about the axis of the same name; the order of
    // application is fixed by the function, not by the order of the components.
    MathFunctions_MatrixRotationZXY(&zxy, &angles);
    MathFunctions_MatrixRotationZ(&mz, angles.z);
    MathFunctions_MatrixRotationX(&mx, angles.x);
    MathFunctions_MatrixRotationY(&my, angles.y);
    Vector4 v = {0.2f, 0.5f, -0.7f, 1}, step, direct;
    VectaDLL_Vector4ApplyMatrix(&step, &v, &mz);
    VectaDLL_Vector4ApplyMatrix(&step, &step, &mx);
    VectaDLL_Vector4ApplyMatrix(&step, &step, &my);
    VectaDLL_Vector4ApplyMatrix(&direct, &v, &zxy);
    // The matrix built in one call must agree with the three single rotations applied one after
    // another, which would expose a swapped order.
    ExpectVec(direct, step.x, step.y, step.z, step.w);

    // About a unit axis: the y axis gives the Y rotation.
    Vector4 axisY = {0, 1, 0, 0};
    Matrix about;
    MathFunctions_MatrixRotationAxis(&about, &axisY, 0.9f);
    MathFunctions_MatrixRotationY(&my, 0.9f);
    ExpectMatrixNear(about, my);
}

TEST_P(MathFunctionsTest, RigidInverseUndoesRotationAndTranslation)
{
    Vector4 angles = {0.4f, 1.2f, -0.5f, 0}, move = {3, -4, 12, 0};
    Matrix m, inv, prod;
    MathFunctions_MatrixRotationZXY(&m, &angles);
    MathFunctions_MatrixSetTranslation(&m, &move);
    MathFunctions_MatrixInverseRigid(&inv, &m);
    VectaDLL_MatrixMultiply(&prod, &m, &inv);
    // A rigid inverse is the transposed rotation together with the translation negated and turned
    // back, so m times inv must give the identity.
    ExpectMatrixNear(prod, Identity());
    EXPECT_EQ(inv.m[3], 0.0f);
    EXPECT_EQ(inv.m[15], 1.0f);
    Matrix self = m;
    // The rotation is transposed and the translation recomputed from it, so working in place needs
    // the old elements kept until they are used.
    MathFunctions_MatrixInverseRigid(&self, &self);
    EXPECT_EQ(MathFunctions_MatrixEqual(&self, &inv), 1);
}

TEST_P(MathFunctionsTest, MatrixFromDirectionAndItsFallbackAxis)
{
    // The length of 5 must not reach the matrix: the direction becomes the unit third row, and
    // straight along z that is the identity.
    Vector4 forward = {0, 0, 5, 0};
    Matrix m;
    MathFunctions_MatrixFromDirection(&m, &forward);
    ExpectMatrixNear(m, Identity());

    Vector4 up = {0, 2, 0, 0};
    MathFunctions_MatrixFromDirection(&m, &up);
    // Straight up, the direction is parallel to the y axis and a cross product with y would
    // vanish. The third row is still the direction (0, 1, 0), and the first two complete a
    // right-handed set.
    Matrix want = {{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
    ExpectMatrixNear(m, want);
}

TEST_P(MathFunctionsTest, ScaleAndReflectMatrices)
{
    Matrix m;
    MathFunctions_MatrixScaleUniform(&m, 3);
    Vector4 p = {1, 2, 3, 1}, r;
    VectaDLL_Vector4ApplyMatrix(&r, &p, &m);
    ExpectVec(r, 3, 6, 9, 1, 0);
    Vector4 s = {2, 3, 4, 0};
    // The w of the scale vector is 0, yet the point keeps its w of 1, so that component does not
    // go into the matrix.
    MathFunctions_MatrixScale(&m, &s);
    VectaDLL_Vector4ApplyMatrix(&r, &p, &m);
    ExpectVec(r, 2, 6, 12, 1, 0);

    Vector4 plane = {0, 1, 0, -2}; // y = 2
    // The plane is stored as normal and offset with n·p + d = 0. The point at y = 3 lies 1 above y
    // = 2 and lands 1 below it, at y = 1.
    MathFunctions_MatrixReflect(&m, &plane);
    Vector4 q = {5, 3, -1, 1};
    VectaDLL_Vector4ApplyMatrix(&r, &q, &m);
    ExpectVec(r, 5, 1, -1, 1, 0);
}

TEST_P(MathFunctionsTest, ReflectVectorNormalisesTheCallersNormal)
{
    Vector4 v = {1, -1, 0, 0}, n = {0, 2, 0, 0}, r;
    // n has length 2 and is normalised in the caller's own variable. The unit normal gives v -
    // 2(v·n)n = (1, 1); the raw one would give y = 7.
    MathFunctions_Vector3Reflect(&r, &v, &n);
    ExpectVec(r, 1, 1, 0, 0);
    ExpectVec(n, 0, 1, 0, 0, 0);
    Vector4 zero = {0, 0, 0, 0};
    MathFunctions_Vector3Reflect(&r, &zero, &n);
    ExpectVec(r, 0, 0, 0, 0, 0);
}

TEST_P(MathFunctionsTest, PlanesAndTheirTests)
{
    Vector4 a = {0, 2, 0, 1}, b = {1, 2, 0, 1}, c = {0, 2, 1, 1}, plane;
    MathFunctions_PlaneFromPoints(&plane, &a, &b, &c);
    // The normal is (b - a) x (c - a) = (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so swapping two points
    // flips it. The offset 2 makes the plane equation zero at y = 2.
    ExpectVec(plane, 0, -1, 0, 2);
    Vector4 above = {7, 5, -3, 1};
    // The normal points down, so a point at y = 5 is behind the plane: -5 + 2 = -3.
    EXPECT_NEAR(MathFunctions_PlaneDistance(&plane, &above), -3.0f, 1e-6f);

    Vector4 flat = {0, 1, 0, 0};
    // The tolerance bounds how far a point may lie from the plane, not how thick the plane is:
    // beyond it the answer is 0, while within it the answer is 1 or -1, and a point exactly on the
    // plane counts as front.
    const struct {
        float y, tolerance;
        int side;
    } sides[] = {{0.5f, 1, 1}, {-0.5f, 1, -1}, {0, 1, 1}, {2, 1, 0}, {-2, 1, 0}};
    for (const auto &s : sides) {
        Vector4 pt = {0, s.y, 0, 1};
        EXPECT_EQ(MathFunctions_PlaneSide(&flat, &pt, s.tolerance), s.side) << s.y;
    }
    Vector4 p = {0, 1, 0, 1}, q = {0, 0, 0, 1};
    EXPECT_EQ(MathFunctions_IsInFront(&p, &q, &flat), 1);
    EXPECT_EQ(MathFunctions_IsInFront(&q, &p, &flat), 0);
    // A point level with the reference point counts as in front.
    EXPECT_EQ(MathFunctions_IsInFront(&q, &q, &flat), 1);
}

TEST_P(MathFunctionsTest, SegmentAgainstPlane)
{
    Vector4 onPlane = {0, 1, 0, 1}, normal = {0, 1, 0, 0};
    Vector4 s = {0, 0, 0, 1}, e = {0, 4, 0, 1};
    float t = 0;
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &e, &onPlane, &normal, &t), 1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    Vector4 shortEnd = {0, 0.5f, 0, 1};
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &shortEnd, &onPlane, &normal, &t), 0);
    // The line meets the plane at 1 / 0.5 = 2, past the segment's end. The call reports no hit but
    // still writes t, so t alone does not prove an intersection.
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &e, &onPlane, &normal, nullptr), 1);

    // Parallel: the sign of the (infinite) answer follows a and b.
    Vector4 along = {5, 0, 0, 1};
    // A slope of 0.0005 already counts as parallel: dividing would give 1 / 0.0005 = 2000, but t
    // receives the largest float instead, signed by the tilt.
    Vector4 tiltUp = {5, 0.0005f, 0, 1}, tiltDown = {5, -0.0005f, 0, 1};
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &along, &onPlane, &normal, &t), 0);
    EXPECT_EQ(t, -3.4028235e38f); // b = 0 has no strict sign
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &tiltUp, &onPlane, &normal, &t), 0);
    EXPECT_EQ(t, 3.4028235e38f);
    EXPECT_EQ(MathFunctions_SegmentPlaneIntersect(&s, &tiltDown, &onPlane, &normal, &t), 0);
    EXPECT_EQ(t, -3.4028235e38f);
}

TEST_P(MathFunctionsTest, RayAgainstTriangle)
{
    Vector4 tri[3] = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}};
    Vector4 origin = {1, 1, -5, 1}, dir = {0, 0, 1, 0};
    float t = -1, u = -1, v = -1;
    EXPECT_EQ(MathFunctions_RayTriangleIntersect(&origin, &dir, tri, &t, &u, &v), 1);
    EXPECT_NEAR(t, 5, 1e-5f);
    // u and v are the weights of the second and third corners: the hit at (1, 1) is a quarter of
    // the way along each edge of length 4.
    EXPECT_NEAR(u, 0.25f, 1e-6f);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    // Here u and v are 0.75 each, both inside 0..1, but their sum of 1.5 puts the point beyond the
    // slanted edge.
    Vector4 outside = {3, 3, -5, 1};
    EXPECT_EQ(MathFunctions_RayTriangleIntersect(&outside, &dir, tri, &t, &u, &v), 0);
    Vector4 left = {-1, 1, -5, 1};
    EXPECT_EQ(MathFunctions_RayTriangleIntersect(&left, &dir, tri, &t, &u, &v), 0);
    // u is written even on a miss, here -1 / 4, so outputs are meaningful only together with the
    // return value.
    EXPECT_LT(u, 0.0f);
    // This direction lies in the triangle's plane, so there is no single crossing point to solve
    // for.
    Vector4 edgeOn = {1, 0, 0, 0};
    EXPECT_EQ(MathFunctions_RayTriangleIntersect(&origin, &edgeOn, tri, &t, &u, &v), 0);
}

TEST_P(MathFunctionsTest, TwoAndThreeComponentHelpers)
{
    Vector2 a2, b2, r2;
    MathFunctions_Vector2Set(&a2, 3, 4);
    MathFunctions_Vector2Set(&b2, 1, 2);
    EXPECT_EQ(MathFunctions_Vector2Dot(&a2, &b2), 11.0f);
    EXPECT_EQ(MathFunctions_Vector2Length(&a2), 5.0f);
    EXPECT_EQ(MathFunctions_Vector2Normalise(&r2, &a2), 5.0f);
    EXPECT_FLOAT_EQ(r2.x, 0.6f);
    MathFunctions_Vector2InvScale(&r2, &a2, 2);
    EXPECT_EQ(r2.y, 2.0f);
    Vector2 z2 = {0, 0};
    // Filling r2 first makes sure that the zero checked below was written by the call.
    r2 = {9, 9};
    EXPECT_EQ(MathFunctions_Vector2Normalise(&r2, &z2), 0.0f);
    EXPECT_EQ(r2.x, 0.0f);

    Vector3 a = {1, 0, 0}, b = {0, 1, 0}, r;
    MathFunctions_Vector3Cross(&r, &a, &b);
    EXPECT_EQ(r.z, 1.0f);
    Vector3 v = {2, 3, 6};
    EXPECT_EQ(MathFunctions_Vector3LengthSquared(&v), 49.0f);
    EXPECT_EQ(MathFunctions_Vector3Length(&v), 7.0f);
    EXPECT_EQ(MathFunctions_Vector3Normalise(&r, &v), 7.0f);
    EXPECT_FLOAT_EQ(r.z, 6.0f / 7.0f);
    Vector3 z3 = {0, 0, 0};
    EXPECT_EQ(MathFunctions_Vector3Normalise(&r, &z3), 0.0f);
    EXPECT_EQ(r.x, 0.0f);

    const float m3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Vector3 one = {1, 0, 0};
    // The nine values are read row by row: the row vector (1, 0, 0) picks the first row 1, 2, 3,
    // and the transposed form picks the first column 1, 4, 7.
    MathFunctions_Vector3ApplyMatrix3(&r, &one, m3);
    EXPECT_EQ(r.y, 2.0f);
    MathFunctions_Vector3ApplyTransposeMatrix3(&r, &one, m3);
    EXPECT_EQ(r.y, 4.0f);

    Vector4 c4;
    Vector4 x4 = {1, 0, 0, 7}, y4 = {0, 1, 0, 7};
    MathFunctions_Vector4Cross(&c4, &x4, &y4);
    // The inputs carry w = 7, but the cross product sets w to 0.
    ExpectVec(c4, 0, 0, 1, 0, 0);
}

TEST_P(MathFunctionsTest, PrimesByTrialDivision)
{
    // The square of 7919 has no smaller divisor, so the search must include the root itself. For
    // the largest int, squaring a trial divisor in int would overflow from 46341 on.
    const struct {
        int n, prime;
    } cases[] = {{INT_MIN, 0}, {-7, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {9, 0},
                 {25, 0}, {97, 1}, {7919 * 7919, 0}, {2147483647, 1}};
    for (const auto &c : cases) EXPECT_EQ(MathFunctions_IsPrime(c.n), c.prime) << c.n;
}

INSTANTIATE_TEST_SUITE_P(EachLibrary, MathFunctionsTest, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<Library> &info) { return std::string(info.param.name); });

// Half floats need no library.
TEST(MathHalfFloat, KnownValues)
{
    // A half has a sign bit, five exponent bits with bias 15 and ten mantissa bits, so 1.0 is 15
    // << 10 = 0x3C00 and 0.5 is 14 << 10 = 0x3800. Negative zero loses its sign.
    const struct {
        float f;
        uint16_t h;
    } cases[] = {
        {1.0f, 0x3C00},        {-2.0f, 0xC000},  {0.0f, 0x0000},      {-0.0f, 0x0000},
        {0.5f, 0x3800},        {65504.0f, 0x7BFF}, {0.33325195f, 0x3555},
        {1.00048828f, 0x3C01}, // halfway rounds up
        {1.99999988f, 0x3C00}, // the rounding carry ORs into the exponent's low bit, already set
        {3.99999976f, 0x4400}, // ... here not yet set: 4.0
        {65536.0f, 0x7C00},    // out of range: the exponent wraps, no clamp
    };
    for (const auto &c : cases) EXPECT_EQ(MathFunctions_FloatToHalf(c.f), c.h) << c.f;

    EXPECT_EQ(MathFunctions_HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(MathFunctions_HalfToFloat(0xC000), -2.0f);
    // The bits are compared because a float comparison would also accept -0.
    EXPECT_EQ(MathTest_Bits(MathFunctions_HalfToFloat(0x0000)), 0u);
    EXPECT_EQ(MathFunctions_HalfToFloat(0x8000), -3.0517578125e-5f); // no -0: -2^-15
}

TEST(MathHalfFloat, EveryNormalHalfSurvivesTheRoundTrip)
{
    // The counter must be wider than 16 bits: after 0x8000 it reaches 0x10000 and ends the loop,
    // where a uint16_t would wrap to 0 and run on.
    for (uint32_t sign = 0; sign <= 0x8000; sign += 0x8000) {
        // The range leaves out exponent fields 0 and 31, which do not follow the normal encoding,
        // and covers 30 * 1024 = 30720 words for each sign.
        for (uint32_t h = 0x0400; h < 0x7C00; ++h) {
            uint16_t word = (uint16_t)(h | sign);
            ASSERT_EQ(MathFunctions_FloatToHalf(MathFunctions_HalfToFloat(word)), word) << std::hex << word;
        }
    }
}

} // namespace
