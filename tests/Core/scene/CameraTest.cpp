// Cameras: projection, frustum tests and what reaches the device.
#include "tests/Core/scene/SceneFixture.h"

#include "Core/system/System.h"

#include <cmath>

namespace {

// Checks cameras both by the values they return and by the calls recorded at the null device,
// which Count and Has search and Clear empties. A test creates a camera, sets its view or lens and
// then selects it, which builds the matrices and sends them to the device. The box test and the
// world matrix upload take no camera and work with the selected one.
class CameraTest : public SceneFixture {};

// With the camera at the origin looking along +Z, view space equals world space, so a point's z is
// its depth in the expected values.
void LookAlongZ(CameraRecord *c)
{
    Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
    Camera_SetView(c, &pos, &dir, &up);
}

TEST_F(CameraTest, NewCameraHasTheDefaultLensAndView)
{
    CameraRecord *c = Camera_Create();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(Camera_GetFov(c), 1.30899f);
    float n, f;
    Camera_GetClip(c, &n, &f);
    EXPECT_EQ(n, 0.5f);
    EXPECT_EQ(f, 500.0f);
    Vector4 right, up;
    Camera_GetRight(c, &right);
    Camera_GetUp(c, &up);
    // Looking along +Z with +Y up, +X is to the right (left-handed).
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
}

TEST_F(CameraTest, PointOnTheCameraPlaneProjectsToTheViewportCentreWithZeroDepth)
{
    CameraRecord *c = Camera_Create();
    LookAlongZ(c);
    // The centre is 10 + 640 / 2 = 330 across and 20 + 480 / 2 = 260 down. The point has depth 0,
    // where a perspective divide would be by zero, so its x and y must not count.
    Viewport_SetRect(nullptr, 10, 20, 640, 480);
    Camera_Select(c);
    Vector4 p{3, 2, 0, 1}, out;
    Camera_ProjectToScreen(c, &out, &p);
    EXPECT_EQ(out.x, 330.0f);
    EXPECT_EQ(out.y, 260.0f);
    EXPECT_EQ(out.z, 0.0f);
    // A point straight ahead lands on the centre at its depth.
    Vector4 q{0, 0, 10, 1};
    Camera_ProjectToScreen(c, &out, &q);
    EXPECT_FLOAT_EQ(out.x, 330.0f);
    EXPECT_FLOAT_EQ(out.z, 10.0f);
}

TEST_F(CameraTest, UnprojectInvertsProjectForAPerspectiveCamera)
{
    CameraRecord *c = Camera_Create();
    // The camera is off the origin and turned, and the direction is not of unit length, so both
    // rotation and translation take part in the round trip.
    Vector4 pos{1, 2, 3, 1}, dir{1, 0, 1, 0}, up{0, 1, 0, 0};
    Camera_SetView(c, &pos, &dir, &up);
    Camera_Select(c);
    Vector4 p{5, 3, 9, 1}, screen, back;
    Camera_ProjectToScreen(c, &screen, &p);
    Camera_UnprojectFromScreen(c, &back, &screen);
    EXPECT_NEAR(back.x, 5.0f, 1e-3f);
    EXPECT_NEAR(back.y, 3.0f, 1e-3f);
    EXPECT_NEAR(back.z, 9.0f, 1e-3f);
}

TEST_F(CameraTest, BoxTests)
{
    CameraRecord *c = Camera_Create();
    LookAlongZ(c);
    Camera_Select(c);
    // The default clip range of 0.5 to 500 decides the flags: a box from z -1 to 600 crosses both
    // planes and gets both bits on top of CAMERA_CLIPPED. A box wholly behind gives plain
    // CAMERA_OUTSIDE.
    struct Case {
        Vector4 min, max;
        int expected;
    } cases[] = {
        {{-1, -1, -10, 1}, {1, 1, -5, 1}, CAMERA_OUTSIDE},                                // behind
        {{-1, -1, 10, 1}, {1, 1, 20, 1}, CAMERA_INSIDE},                                  // ahead
        {{-1, -1, -1, 1}, {1, 1, 1, 1}, CAMERA_CLIPPED | CAMERA_PAST_NEAR},               // around the camera
        {{-1, -1, -1, 1}, {1, 1, 600, 1}, CAMERA_CLIPPED | CAMERA_PAST_NEAR | CAMERA_PAST_FAR},
        {{100, -1, 5, 1}, {200, 1, 6, 1}, CAMERA_OUTSIDE},                                // far to the right
    };
    for (const Case &k : cases) EXPECT_EQ(Camera_TestBox(&k.min, &k.max), k.expected) << k.min.z << " " << k.max.z;
}

TEST_F(CameraTest, SelectingTheSameCameraTwiceSendsNothingUntilADeviceReset)
{
    CameraRecord *c = Camera_Create();
    LookAlongZ(c);
    Camera_Select(c);
    // In Direct3D's numbering 2 is the view, 3 the projection and 256 the world transform.
    EXPECT_EQ(Count("SetTransform 2"), 1);
    EXPECT_EQ(Count("SetTransform 3"), 1);
    Clear();
    Camera_Select(c);
    EXPECT_EQ(Count("SetTransform"), 0);
    // A reset loses the device's state, so the camera must forget what it has sent; otherwise the
    // next select would be skipped and the device left without matrices.
    System_RunDeviceResetHooks();
    Camera_Select(c);
    EXPECT_EQ(Count("SetTransform 2"), 1);
    EXPECT_EQ(Count("SetTransform 3"), 1);
}

TEST_F(CameraTest, WorldMatrixUploadsTheSharedRegistersOnceWhileNothingChanges)
{
    CameraRecord *c = Camera_Create();
    LookAlongZ(c);
    Camera_Select(c);
    Matrix world;
    MathFunctions_MatrixIdentity(&world);
    world.m[12] = 4.0f;
    Clear();
    Camera_SetWorldMatrix(&world, 0);
    EXPECT_EQ(Count("SetTransform 256"), 1);
    EXPECT_TRUE(Has("SetVertexShaderConstantF 0 1"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 2 4"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 6 1"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 28 4"));
    const float *regs = GpuNull_GetVertexConstants(gpu);
    EXPECT_EQ(regs[3], 256.0f);
    // c2..c5 hold the transposed world x view x projection: row 0 of the
    // register block is the first column.
    Matrix wvp;
    Camera_MatrixMultiply(&wvp, &world, Camera_GetViewProjectionMatrix(c));
    // Register c2 starts at float 8, so float 11 is its w, which after transposing holds element
    // 12.
    EXPECT_FLOAT_EQ(regs[2 * 4 + 3], wvp.m[12]);
    Clear();
    Camera_SetWorldMatrix(&world, 0);
    EXPECT_EQ(Count("SetTransform"), 0);
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0);
    // A new fog range uploads again.
    RenderState_SetFogStart(10.0f);
    // The world matrix is unchanged, so the upload has to depend on the fog range too. Nothing had
    // been logged since Clear, so the entry found below is new.
    Camera_SetWorldMatrix(&world, 0);
    EXPECT_TRUE(Has("SetVertexShaderConstantF 6 1"));
}

TEST_F(CameraTest, OrthographicCameraIgnoresTheViewportScales)
{
    CameraRecord *c = Camera_Create();
    Camera_SetOrthographic(c, 1);
    Camera_SetOrthoSize(c, 8, 4);
    Viewport_SetProjectionScale(nullptr, 3.0f, 5.0f);
    Camera_Select(c);
    // The scale is 2 / 8 = 0.25 across and 2 / 4 = 0.5 down. Applying the viewport scales would
    // give 0.75 and 2.5.
    EXPECT_EQ(Camera_GetProjectionMatrix(c)->m[0], 0.25f);
    EXPECT_EQ(Camera_GetProjectionMatrix(c)->m[5], 0.5f);
    EXPECT_EQ(Camera_GetProjectionMatrix(c)->m[15], 1.0f);
}

TEST_F(CameraTest, PoolRunsOutWithNull)
{
    // The default camera takes one of the eight.
    for (int i = 0; i < 7; ++i) EXPECT_NE(Camera_Create(), nullptr);
    EXPECT_EQ(Camera_Create(), nullptr);
}

} // namespace
