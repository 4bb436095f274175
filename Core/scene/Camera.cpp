/*
 * Keeps a fixed pool of cameras and turns the selected one into device transforms and
 * vertex-shader constants. The setters change only the camera record; Camera_Select then builds
 * the projection and view x projection, makes the camera current and sends what changed.
 * Camera_SetWorldMatrix works on that current camera, so it has to follow the select. One static
 * state holds the pool, copies of the matrices last sent and a dirty mark, which together decide
 * whether anything is sent again. The projection and culling helpers read the matrices left by the
 * last select, so a lens or view changed since then does not show in them until the next one.
 */
#include "Core/scene/Camera.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/vecta/VectaCommon.h"

#include <cmath>
#include <cstring>

namespace {

// The lowest finite float, used as a fog distance that no real setting is expected to equal, so
// the first comparison in Camera_SetWorldMatrix finds a difference.
const float kMostNegative = -3.4028235e38f;

struct CameraState {
    CameraParams params;
    NodePool pool;
    void *memory;
    CameraRecord *defaultCamera;
    CameraRecord *current;
    int initialised;
    // Copies of the matrices last sent to the device, compared byte by byte before each send. A
    // transform set on the device without going through this module would leave them out of step.
    float deviceWorld[16];
    float deviceView[16];
    float deviceProjection[16];
    // Set when a matrix behind the shader constants changed, and cleared only after
    // Camera_SetWorldMatrix has uploaded them. A change made while uploads are skipped therefore
    // stays pending.
    int dirty;
    float fogStart;
    float fogEnd;
    // Scratch corners for Camera_TestBox, overwritten by each call.
    Vector4 corners[8];
};

CameraState s;

// Zeroes the stored copies so that the next real matrix differs from them and is sent again; the
// dirty mark does the same for the shader constants.
void OnDeviceReset()
{
    memset(s.deviceWorld, 0, sizeof s.deviceWorld);
    memset(s.deviceView, 0, sizeof s.deviceView);
    memset(s.deviceProjection, 0, sizeof s.deviceProjection);
    s.dirty = 1;
}

float Dot3(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Returns a zero vector for zero length instead of dividing by it. The w of the input is ignored
// and comes out 0.
Vector4 Normalised3(const Vector4 &v)
{
    float len = sqrtf(Dot3(v, v));
    if (len <= 0.0f) return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    return Vector4{v.x / len, v.y / len, v.z / len, 0.0f};
}

Vector4 Row(const Matrix &m, int r) { return Vector4{m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2], m.m[r * 4 + 3]}; }

void SetRow(Matrix &m, int r, const Vector4 &v)
{
    m.m[r * 4] = v.x;
    m.m[r * 4 + 1] = v.y;
    m.m[r * 4 + 2] = v.z;
    m.m[r * 4 + 3] = v.w;
}

void Defaults(CameraRecord *c)
{
    // The link belongs to the node pool and must outlive the clear below.
    CameraRecord *link = c->poolLink;
    memset(c, 0, sizeof *c);
    c->poolLink = link;
    // About 75 degrees.
    c->fov = 1.30899f;
    c->nearClip = 0.5f;
    c->farClip = 500.0f;
    c->orthoWidth = 2.0f;
    c->orthoHeight = 2.0f;
    MathFunctions_MatrixIdentity(&c->projection);
    MathFunctions_MatrixIdentity(&c->viewProjection);
    MathFunctions_MatrixIdentity(&c->world);
    Vector4 pos{0.0f, 0.0f, 0.0f, 1.0f}, dir{0.0f, 0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f, 0.0f};
    Camera_SetView(c, &pos, &dir, &up);
}

// Maps view depth to 0 at the near plane and 1 at the far plane, for row vectors. nearClip and
// farClip must differ, and so must the ortho sizes and 0, because they are divisors here.
void BuildProjection(CameraRecord *c)
{
    Matrix &p = c->projection;
    memset(&p, 0, sizeof p);
    float sx = 1.0f, sy = 1.0f;
    Viewport_GetProjectionScale(nullptr, &sx, &sy);
    float range = c->farClip - c->nearClip;
    // The orthographic branch leaves w at 1 and takes its scale from the ortho size alone: a width
    // of 2 gives a factor of 1, so x from -1 to 1 fills the view. The viewport scale is not
    // applied.
    if (c->orthographic) {
        p.m[0] = 2.0f / c->orthoWidth;
        p.m[5] = 2.0f / c->orthoHeight;
        p.m[10] = 1.0f / range;
        p.m[14] = -c->nearClip / range;
        p.m[15] = 1.0f;
    } else {
        float ct = cosf(c->fov * 0.5f) / sinf(c->fov * 0.5f);
        float q = c->farClip / range;
        p.m[0] = ct * sx;
        p.m[5] = ct * sy;
        p.m[10] = q;
        // Copies view z into w. With near 0.5 and far 500, q is about 1.001: z = 0.5 gives 0.5005
        // - 0.5005 = 0, and z = 500 gives 500.5 - 0.5 = 500, which divided by w is 1.
        p.m[11] = 1.0f;
        p.m[14] = -q * c->nearClip;
    }
}

void Free(CameraRecord *c) { NodePool_Free(&s.pool, c); }

} // namespace

void Camera_MatrixMultiply(Matrix *out, const Matrix *a, const Matrix *b) { vecta::Multiply(out->m, a->m, b->m); }

void Camera_MatrixTranspose(Matrix *out, const Matrix *m) { vecta::Transpose(out->m, m->m); }

void Camera_MatrixInverse(Matrix *out, const Matrix *m) { vecta::InverseFull(out->m, m->m); }

void Camera_TransformPoint(Vector4 *out, const Vector4 *v, const Matrix *m)
{
    // Built in a local so that out may be the same vector as v.
    Vector4 r;
    r.x = v->x * m->m[0] + v->y * m->m[4] + v->z * m->m[8] + v->w * m->m[12];
    r.y = v->x * m->m[1] + v->y * m->m[5] + v->z * m->m[9] + v->w * m->m[13];
    r.z = v->x * m->m[2] + v->y * m->m[6] + v->z * m->m[10] + v->w * m->m[14];
    r.w = v->x * m->m[3] + v->y * m->m[7] + v->z * m->m[11] + v->w * m->m[15];
    *out = r;
}

int32_t Camera_GetDefaults(CameraParams *params)
{
    int32_t tag = System_GetModuleTag("Camera.cpp");
    if (params) {
        params->tag = tag;
        params->count = 8;
    }
    return tag;
}

CameraRecord *Camera_Init(CameraParams *params)
{
    // A second call starts afresh: the old pool is released, and camera pointers from before it
    // are no longer valid.
    if (s.initialised) Camera_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Camera_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 8;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(CameraRecord), 16);
    if (!s.memory) return nullptr;
    memset(s.memory, 0, count * sizeof(CameraRecord));
    NodePool_Init(&s.pool, count, sizeof(CameraRecord), s.memory, 0);
    s.dirty = 1;
    s.fogStart = kMostNegative;
    s.fogEnd = kMostNegative;
    System_AddDeviceHooks(nullptr, OnDeviceReset);
    Destruct_Push(Destruct_GetMainStack(), Camera_DeInit);
    // Has to be set before Camera_Create, which returns null while the module is down.
    s.initialised = 1;
    s.defaultCamera = Camera_Create();
    s.current = s.defaultCamera;
    return s.defaultCamera;
}

void Camera_DeInit()
{
    // Makes repeated calls harmless, such as one from the destruct stack after a call by hand.
    if (!s.initialised) return;
    System_RemoveDeviceHooks(nullptr, OnDeviceReset);
    if (s.defaultCamera) Free(s.defaultCamera);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Camera_IsInitialised() { return s.initialised; }
CameraRecord *Camera_GetDefault() { return s.defaultCamera; }
CameraRecord *Camera_GetCurrent() { return s.current; }

void Camera_GetMemoryUsage(uint32_t *used, uint32_t *total)
{
    if (used) *used = NodePool_GetUsedCount(&s.pool) * (uint32_t)sizeof(CameraRecord);
    if (total) *total = s.pool.nodeCount * (uint32_t)sizeof(CameraRecord);
}

CameraRecord *Camera_Create()
{
    if (!s.initialised) return nullptr;
    CameraRecord *c = (CameraRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!c) return nullptr;
    Defaults(c);
    return c;
}

void Camera_Destroy(CameraRecord *camera)
{
    // The current camera is kept because s.current would otherwise point at a freed record.
    if (!camera || !s.initialised || camera == s.current) return;
    // Forgetting the default here keeps Camera_DeInit from freeing it a second time.
    if (camera == s.defaultCamera) s.defaultCamera = nullptr;
    Free(camera);
}

float Camera_GetFov(const CameraRecord *camera) { return camera->fov; }
void Camera_SetFov(CameraRecord *camera, float radians) { camera->fov = radians; }

void Camera_GetClip(const CameraRecord *camera, float *nearClip, float *farClip)
{
    if (nearClip) *nearClip = camera->nearClip;
    if (farClip) *farClip = camera->farClip;
}

void Camera_SetClip(CameraRecord *camera, float nearClip, float farClip)
{
    camera->nearClip = nearClip;
    camera->farClip = farClip;
}

void Camera_SetLens(CameraRecord *camera, float fov, float nearClip, float farClip)
{
    camera->fov = fov;
    Camera_SetClip(camera, nearClip, farClip);
}

void Camera_SetOrthographic(CameraRecord *camera, int flag) { camera->orthographic = flag; }
int Camera_IsOrthographic(const CameraRecord *camera) { return camera->orthographic; }

void Camera_SetOrthoSize(CameraRecord *camera, float width, float height)
{
    camera->orthoWidth = width;
    camera->orthoHeight = height;
}

void Camera_GetOrthoSize(const CameraRecord *camera, float *width, float *height)
{
    if (width) *width = camera->orthoWidth;
    if (height) *height = camera->orthoHeight;
}

// Builds a right-angled frame from a direction of any length and a rough up vector. The up vector
// must not be parallel to the direction, or no right axis can be found.
void Camera_SetView(CameraRecord *camera, const Vector4 *position, const Vector4 *direction, const Vector4 *up)
{
    camera->position = *position;
    camera->direction = Normalised3(*direction);
    // The cross products use the backward axis to get the signs right: direction (0,0,1) and up
    // (0,1,0) give back (0,0,-1), right (1,0,0) and up (0,1,0).
    Vector4 back{-camera->direction.x, -camera->direction.y, -camera->direction.z, 0.0f};
    Vector4 right = Normalised3(MathFunctions_Cross(back, *up));
    // Recomputed from the two unit axes, so the stored up is perpendicular even when the given one
    // was tilted.
    Vector4 upAxis = MathFunctions_Cross(right, back);
    SetRow(camera->camera, 0, right);
    SetRow(camera->camera, 1, upAxis);
    SetRow(camera->camera, 2, camera->direction);
    SetRow(camera->camera, 3, Vector4{position->x, position->y, position->z, 1.0f});
    MathFunctions_MatrixInverseRigid(&camera->view, &camera->camera);
}

// Nothing is normalised here: the direction is the matrix row as given, and the rigid inverse
// holds only for a rotation plus translation, without scale.
void Camera_SetMatrix(CameraRecord *camera, const Matrix *matrix)
{
    Vector4 f = Row(*matrix, 2), p = Row(*matrix, 3);
    camera->direction = Vector4{f.x, f.y, f.z, 0.0f};
    camera->position = Vector4{p.x, p.y, p.z, 1.0f};
    camera->camera = *matrix;
    MathFunctions_MatrixInverseRigid(&camera->view, matrix);
}

void Camera_GetPosition(const CameraRecord *camera, Vector4 *out) { *out = camera->position; }

void Camera_GetForward(const CameraRecord *camera, Vector4 *out)
{
    *out = Row(camera->camera, 2);
    // The row's w is whatever Camera_SetMatrix was given, so it is cleared to make this a
    // direction.
    out->w = 0.0f;
}

void Camera_GetRight(const CameraRecord *camera, Vector4 *out)
{
    *out = Row(camera->camera, 0);
    out->w = 0.0f;
}

void Camera_GetUp(const CameraRecord *camera, Vector4 *out)
{
    *out = Row(camera->camera, 1);
    out->w = 0.0f;
}

Matrix *Camera_GetCameraMatrix(CameraRecord *camera) { return &camera->camera; }
Matrix *Camera_GetViewMatrix(CameraRecord *camera) { return &camera->view; }
Matrix *Camera_GetProjectionMatrix(CameraRecord *camera) { return &camera->projection; }
Matrix *Camera_GetViewProjectionMatrix(CameraRecord *camera) { return &camera->viewProjection; }
Matrix *Camera_GetWorldMatrix(CameraRecord *camera) { return &camera->world; }

void Camera_Select(CameraRecord *camera)
{
    if (!camera) return;
    s.current = camera;
    BuildProjection(camera);
    // Vectors are rows, so the view stands on the left and is applied first. The product must
    // follow BuildProjection, which rewrites the projection.
    Camera_MatrixMultiply(&camera->viewProjection, &camera->view, &camera->projection);
    GpuDevice *d = Graphics_GetDevice();
    if (memcmp(camera->view.m, s.deviceView, sizeof s.deviceView) != 0) {
        if (d) d->SetTransform(GPU_TS_VIEW, camera->view.m);
        memcpy(s.deviceView, camera->view.m, sizeof s.deviceView);
        s.dirty = 1;
    }
    if (memcmp(camera->projection.m, s.deviceProjection, sizeof s.deviceProjection) != 0) {
        if (d) d->SetTransform(GPU_TS_PROJECTION, camera->projection.m);
        memcpy(s.deviceProjection, camera->projection.m, sizeof s.deviceProjection);
        s.dirty = 1;
    }
}

void Camera_SetWorldMatrix(const Matrix *matrix, int skipConstants)
{
    if (!s.current || !matrix) return;
    if (memcmp(matrix->m, s.deviceWorld, sizeof s.deviceWorld) != 0) {
        GpuDevice *d = Graphics_GetDevice();
        if (d) d->SetTransform(GPU_TS_WORLD, matrix->m);
        memcpy(s.deviceWorld, matrix->m, sizeof s.deviceWorld);
        s.dirty = 1;
    }
    // Stored even when the device already holds the same matrix, since the current camera may have
    // changed in between.
    s.current->world = *matrix;
    if (!Graphics_UseVertexShaders() || skipConstants) return;
    uint32_t startBits = RenderState_GetValue(GPU_RS_FOGSTART), endBits = RenderState_GetValue(GPU_RS_FOGEND);
    float fs, fe;
    // Render states are 32-bit words; these two carry the bits of a float, so they are copied and
    // not converted.
    memcpy(&fs, &startBits, 4);
    memcpy(&fe, &endBits, 4);
    if (fs == s.fogStart && fe == s.fogEnd && !s.dirty) return;
    s.fogStart = fs;
    s.fogEnd = fe;
    const float c0[4] = {0.0f, 1.0f, 0.5f, 256.0f};
    Shader_SetConstants(1, 0, c0, 1);
    Matrix wvp, t;
    Camera_MatrixMultiply(&wvp, matrix, &s.current->viewProjection);
    // Transposed so that each register holds one column, and a dot product with the row vertex
    // yields one coordinate.
    Camera_MatrixTranspose(&t, &wvp);
    Shader_SetConstants(1, 2, t.m, 4);
    // Terms of a linear fog ramp: y - distance * z is 1 at the start and 0 at the end. Start 100
    // and end 500 give y = 1.25 and z = 0.0025, so distance 300 gives 0.5.
    const float c6[4] = {fs, fe / (fe - fs), 1.0f / (fe - fs), 255.0f};
    Shader_SetConstants(1, 6, c6, 1);
    Matrix wv;
    Camera_MatrixMultiply(&wv, matrix, &s.current->view);
    Camera_MatrixTranspose(&t, &wv);
    Shader_SetConstants(1, 28, t.m, 4);
    s.dirty = 0;
}

void Camera_ProjectToScreen(CameraRecord *camera, Vector4 *out, const Vector4 *point)
{
    Vector4 c;
    Camera_TransformPoint(&c, point, &camera->viewProjection);
    // A w of 0 has no projection; k = 0 then puts the point at the centre of the layout instead of
    // dividing by zero.
    float k = c.w == 0.0f ? 0.0f : 1.0f / c.w;
    int32_t vx = 0, vy = 0;
    Viewport_GetRect(nullptr, &vx, &vy, nullptr, nullptr);
    // From -1..1 to 640 x 480 with y turned downwards: (0.5, 0.5) after the divide becomes (480,
    // 120) for a viewport at the origin.
    out->x = (c.x * k + 1.0f) * 320.0f + (float)vx;
    out->y = 240.0f - 240.0f * c.y * k + (float)vy;
    out->z = c.w;
    out->w = 1.0f;
}

void Camera_UnprojectFromScreen(CameraRecord *camera, Vector4 *out, const Vector4 *screenPoint)
{
    // The factors are 1/640 and 1/480, so screen (480, 120) gives a = 0.5 and b = 0.5. Dividing by
    // the projection scales and multiplying by depth then gives offsets along the right and up
    // axes.
    float a = screenPoint->x * 2.0f * 0.0015625f - 1.0f;
    float b = 1.0f - screenPoint->y * 2.0f * 0.0020833334f;
    float depth = screenPoint->z;
    float cx = camera->projection.m[0] != 0.0f ? a / camera->projection.m[0] * depth : 0.0f;
    float cy = camera->projection.m[5] != 0.0f ? b / camera->projection.m[5] * depth : 0.0f;
    Vector4 r = Row(camera->camera, 0), u = Row(camera->camera, 1), f = Row(camera->camera, 2);
    out->x = r.x * cx + u.x * cy + f.x * depth + camera->position.x;
    out->y = r.y * cx + u.y * cy + f.y * depth + camera->position.y;
    out->z = r.z * cx + u.z * cy + f.z * depth + camera->position.z;
    out->w = 1.0f;
}

// Reads exactly eight points and tests them in clip space, where a visible point has x and y
// within -w..w and z within 0..w.
int Camera_TestPoints(const Vector4 *points)
{
    if (!s.current) return CAMERA_OUTSIDE;
    int left = 0, right = 0, bottom = 0, top = 0, nearCount = 0, farCount = 0, inside = 0, flags = 0;
    for (int i = 0; i < 8; ++i) {
        Vector4 c;
        Camera_TransformPoint(&c, &points[i], &s.current->viewProjection);
        int out = 0;
        if (c.x < -c.w) ++left, out = 1;
        else if (c.x > c.w) ++right, out = 1;
        if (c.y < -c.w) ++bottom, out = 1;
        else if (c.y > c.w) ++top, out = 1;
        if (c.z < 0.0f) ++nearCount, flags |= CAMERA_PAST_NEAR, out = 1;
        else if (c.z > c.w) ++farCount, flags |= CAMERA_PAST_FAR, out = 1;
        if (!out) ++inside;
    }
    // Outside only when all eight lie beyond the same plane. Corners beyond different planes may
    // still enclose the view, so that case counts as clipped.
    if (left == 8 || right == 8 || bottom == 8 || top == 8 || nearCount == 8 || farCount == 8) return CAMERA_OUTSIDE;
    if (inside == 8) return CAMERA_INSIDE;
    // One corner before the near plane and seven inside give 8 | 2 = 10.
    return CAMERA_CLIPPED | flags;
}

int Camera_TestBox(const Vector4 *min, const Vector4 *max)
{
    const float xs[8] = {min->x, max->x, max->x, min->x, min->x, max->x, max->x, min->x};
    const float ys[8] = {min->y, min->y, min->y, min->y, max->y, max->y, max->y, max->y};
    const float zs[8] = {min->z, min->z, max->z, max->z, min->z, min->z, max->z, max->z};
    for (int i = 0; i < 8; ++i) s.corners[i] = Vector4{xs[i], ys[i], zs[i], 1.0f};
    return Camera_TestPoints(s.corners);
}
