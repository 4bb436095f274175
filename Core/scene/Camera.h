// Cameras: a pool of lenses with their placement and derived matrices, one
// current camera whose view and projection the device holds. Setting a world
// matrix sends the world transform and the shared vertex-shader registers
// (c0, c2-c5 world x view x projection, c6 fog, c28-c31 world x view).
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct CameraParams {
    int32_t tag;
    int32_t count; // cameras in the pool (default 8)
};

struct CameraRecord {
    CameraRecord *poolLink;
    float fov;  // horizontal, radians
    float nearClip;
    float farClip;
    Matrix camera;         // rows right, up, forward, position
    Matrix view;           // inverse of camera
    Matrix projection;     // built by Camera_Select
    Matrix viewProjection; // view x projection
    Matrix world;          // last world matrix set while current
    int32_t orthographic;
    float orthoWidth;
    float orthoHeight;
    Vector4 position;
    Vector4 direction;
};

// Camera_TestPoints / Camera_TestBox results.
enum CameraTest {
    CAMERA_OUTSIDE = 0,
    CAMERA_INSIDE = 4,
    CAMERA_CLIPPED = 8,    // or-ed with the two flags below
    CAMERA_PAST_NEAR = 0x02,
    CAMERA_PAST_FAR = 0x10,
};

int32_t Camera_GetDefaults(CameraParams *params);
// Null means the defaults. Returns the default camera (also current), or
// null when the pool cannot be allocated.
CameraRecord *Camera_Init(CameraParams *params);
void Camera_DeInit();
int Camera_IsInitialised();
CameraRecord *Camera_GetDefault();
CameraRecord *Camera_GetCurrent();
void Camera_GetMemoryUsage(uint32_t *used, uint32_t *total);

// A camera with the default lens and view; null when the pool is used up.
CameraRecord *Camera_Create();
// The current camera is not destroyed (select another one first).
void Camera_Destroy(CameraRecord *camera);

float Camera_GetFov(const CameraRecord *camera);
void Camera_SetFov(CameraRecord *camera, float radians);
void Camera_GetClip(const CameraRecord *camera, float *nearClip, float *farClip);
void Camera_SetClip(CameraRecord *camera, float nearClip, float farClip);
void Camera_SetLens(CameraRecord *camera, float fov, float nearClip, float farClip);
void Camera_SetOrthographic(CameraRecord *camera, int flag);
int Camera_IsOrthographic(const CameraRecord *camera);
void Camera_SetOrthoSize(CameraRecord *camera, float width, float height);
void Camera_GetOrthoSize(const CameraRecord *camera, float *width, float *height);

void Camera_SetView(CameraRecord *camera, const Vector4 *position, const Vector4 *direction, const Vector4 *up);
// From a rigid matrix (rows right, up, forward, translation).
void Camera_SetMatrix(CameraRecord *camera, const Matrix *matrix);
void Camera_GetPosition(const CameraRecord *camera, Vector4 *out);
void Camera_GetForward(const CameraRecord *camera, Vector4 *out);
void Camera_GetRight(const CameraRecord *camera, Vector4 *out);
void Camera_GetUp(const CameraRecord *camera, Vector4 *out);
Matrix *Camera_GetCameraMatrix(CameraRecord *camera);
Matrix *Camera_GetViewMatrix(CameraRecord *camera);
Matrix *Camera_GetProjectionMatrix(CameraRecord *camera);
Matrix *Camera_GetViewProjectionMatrix(CameraRecord *camera);
Matrix *Camera_GetWorldMatrix(CameraRecord *camera);

// Makes the camera current; view and projection reach the device only when
// they changed bit for bit.
void Camera_Select(CameraRecord *camera);
// World transform of the following draws; the shared constants are uploaded
// when vertex shaders are in use, skipConstants is 0 and something changed.
void Camera_SetWorldMatrix(const Matrix *matrix, int skipConstants);

// Screen position in the 640 x 480 layout (z = view depth, w = 1).
void Camera_ProjectToScreen(CameraRecord *camera, Vector4 *out, const Vector4 *point);
// World point from (screen x, screen y, depth); perspective cameras.
void Camera_UnprojectFromScreen(CameraRecord *camera, Vector4 *out, const Vector4 *screenPoint);
int Camera_TestPoints(const Vector4 *points);
int Camera_TestBox(const Vector4 *min, const Vector4 *max);

// Matrix products and inverses the scene modules need before (and without) a
// bound vector library: the same scalar code as the portable library. The
// identity and the rigid inverse are the math module's own.
void Camera_MatrixMultiply(Matrix *out, const Matrix *a, const Matrix *b);
void Camera_MatrixTranspose(Matrix *out, const Matrix *m);
// General 4 x 4 inverse; identity for a singular matrix.
void Camera_MatrixInverse(Matrix *out, const Matrix *m);
void Camera_TransformPoint(Vector4 *out, const Vector4 *v, const Matrix *m); // v x M with v.w as given
