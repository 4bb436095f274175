/*
 * Keeps a view's placement, roll, field of view and projection factors apart from the engine
 * camera it owns. The setters for these only store values; CameraView_Apply works out an up vector
 * and sends everything to the camera and the current viewport, so changes show only once it runs.
 * Clip distances and zoom go to the camera at once. A view can exist without a camera: the stored
 * values still work and the camera calls are skipped.
 */
#include "game/world/camera/CameraView.h"

#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/system/Heap.h"
#include "game/world/camera/View.h"

#include <cmath>
#include <cstring>

namespace {
constexpr float kMaxEngineFov = 3.0f; // just short of pi: the projection's cotangent stays finite
constexpr float kZoomMin = 0.1f;
constexpr float kZoomMax = 500.0f;
constexpr float kMinFarClip = 400.0f;

float Length3(const Vector4 &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Normalised copy; `fallback` when the vector has no length to scale.
Vector4 Normalised(const Vector4 &v, const Vector4 &fallback)
{
    const float len = Length3(v);
    // Written as a negated test so that a NaN length also takes the fallback; w is passed through
    // unscaled.
    if (!(len > 1e-12f) || !std::isfinite(len)) return fallback;
    return Vector4{v.x / len, v.y / len, v.z / len, v.w};
}
} // namespace

// Null only when the view itself cannot be allocated; a failed camera leaves a usable view with a
// default placement looking along +z.
CameraView *CameraView_Create()
{
    CameraView *view = (CameraView *)Heap_Alloc(sizeof(CameraView));
    if (!view) return nullptr;
    memset(view, 0, sizeof *view);
    view->camera = Camera_Create();
    if (view->camera) {
        // Calls the engine directly, so the far clip of 300 is not raised to the 400 minimum that
        // CameraView_SetClip applies.
        Camera_SetClip(view->camera, 0.2f, 300.0f);
        view->position = view->camera->position;
        view->direction = view->camera->direction;
    } else {
        view->position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        view->direction = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
    }
    view->focalPoint = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    view->roll = 0.0f;
    view->nearClip = 0.1f;
    view->zoom = 1.0f;
    view->fov = 1.3f;
    view->horizontalFactor = 1.0f;
    view->verticalFactor = 1.0f;
    // Once the viewport is up, its own scale replaces the factors of 1, so the first apply does
    // not alter the picture's proportions.
    if (Viewport_IsInitialised()) Viewport_GetProjectionScale(Viewport_GetDefault(), &view->horizontalFactor, &view->verticalFactor);
    return view;
}

void CameraView_Destroy(CameraView *view)
{
    if (!view) return;
    if (view->camera) {
        // The engine keeps its current camera alive; hand it the default
        // first so this one can go back to the pool.
        if (Camera_GetCurrent() == view->camera && Camera_GetDefault() && Camera_GetDefault() != view->camera)
            Camera_Select(Camera_GetDefault());
        Camera_Destroy(view->camera);
    }
    Heap_Free(view);
}

CameraRecord *CameraView_GetCamera(const CameraView *view) { return view ? view->camera : nullptr; }

void CameraView_SetPosition(CameraView *view, const Vector4 *position) { view->position = *position; }
void CameraView_GetPosition(const CameraView *view, Vector4 *out) { *out = view->position; }
void CameraView_SetDirection(CameraView *view, const Vector4 *direction) { view->direction = *direction; }
void CameraView_GetDirection(const CameraView *view, Vector4 *out) { *out = view->direction; }

void CameraView_SetPlacement(CameraView *view, const Vector4 placement[2])
{
    view->position = placement[0];
    view->direction = placement[1];
}

void CameraView_GetPlacement(const CameraView *view, Vector4 out[2])
{
    out[0] = view->position;
    out[1] = view->direction;
}

void CameraView_SetFocalPoint(CameraView *view, const Vector4 *point) { view->focalPoint = *point; }
void CameraView_GetFocalPoint(const CameraView *view, Vector4 *out) { *out = view->focalPoint; }

// Takes the direction once from the current values, so call it again after moving the position or
// the focal point. The result is not unit length and its w may be nonzero; CameraView_Apply deals
// with both.
void CameraView_AimAtFocalPoint(CameraView *view)
{
    const Vector4 &f = view->focalPoint, &p = view->position;
    view->direction = Vector4{f.x - p.x, f.y - p.y, f.z - p.z, f.w - p.w};
}

void CameraView_SetRoll(CameraView *view, float roll) { view->roll = roll; }
float CameraView_GetRoll(const CameraView *view) { return view->roll; }
void CameraView_SetNearClip(CameraView *view, float nearClip) { view->nearClip = nearClip; }
float CameraView_GetNearClip(const CameraView *view) { return view->nearClip; }

void CameraView_SetFov(CameraView *view, float fov)
{
    // On widescreen the half-angle's tangent grows by 4/3, which widens the picture in proportion;
    // scaling the angle itself would not. An fov of 1.3 is stored as about 1.58. CameraView_GetFov
    // returns the widened value, so passing it back here would widen it again.
    view->fov = View_IsWidescreen() ? 2.0f * std::atan(std::tan(fov * 0.5f) * 1.3333334f) : fov;
}

float CameraView_GetFov(const CameraView *view) { return view->fov; }

void CameraView_SetClip(CameraView *view, float nearClip, float farClip)
{
    if (view->camera) Camera_SetClip(view->camera, nearClip, farClip < kMinFarClip ? kMinFarClip : farClip);
}

void CameraView_SetZoom(CameraView *view, float zoom)
{
    // NaN fails every comparison, so it needs its own test to end up at the minimum.
    if (zoom <= kZoomMin || std::isnan(zoom)) zoom = kZoomMin;
    else if (zoom >= kZoomMax) zoom = kZoomMax;
    view->zoom = zoom;
    float fov = 1.3089f / zoom;
    // Takes effect below a zoom of about 0.44: zoom 2 gives 0.654, while 0.1 would give 13.09 and
    // is held at 3.
    if (fov > kMaxEngineFov) fov = kMaxEngineFov;
    if (view->camera) Camera_SetFov(view->camera, fov);
}

float CameraView_GetZoom(const CameraView *view) { return view->zoom; }

void CameraView_SetProjectionFactors(CameraView *view, float horizontal, float vertical)
{
    view->horizontalFactor = horizontal;
    view->verticalFactor = vertical;
}

void CameraView_GetProjectionFactors(const CameraView *view, float *horizontal, float *vertical)
{
    if (horizontal) *horizontal = view->horizontalFactor;
    if (vertical) *vertical = view->verticalFactor;
}

// Builds two axes across the direction and turns between them by the roll. Looking along (0,0,1),
// a is (1,0,0) and u0 is (0,1,0), so roll 0 gives straight up and a quarter turn gives +x. The
// result is not normalised; CameraView_Apply does that.
void CameraView_ComputeUp(Vector4 *out, const CameraView *view, float roll)
{
    const Vector4 y{0.0f, 1.0f, 0.0f, 0.0f};
    const Vector4 &d = view->direction;
    Vector4 a = MathFunctions_Cross(y, d);
    // Straight up or down the cross product vanishes; roll about x instead.
    if (Length3(a) <= 1e-6f * (Length3(d) > 0.0f ? Length3(d) : 1.0f)) a = Vector4{1.0f, 0.0f, 0.0f, 0.0f};
    const Vector4 u0 = MathFunctions_Cross(d, a);
    const float c = std::cos(roll), s = std::sin(roll);
    *out = Vector4{c * u0.x + s * a.x, c * u0.y + s * a.y, c * u0.z + s * a.z, 0.0f};
}

void CameraView_Apply(CameraView *view)
{
    Vector4 up;
    CameraView_ComputeUp(&up, view, view->roll);
    // Position is a point (w 1) and direction a vector (w 0), whatever callers stored in w.
    view->position.w = 1.0f;
    view->direction.w = 0.0f;
    // Only this copy is normalised; the stored direction keeps its length. A zero direction looks
    // along +z.
    const Vector4 dir = Normalised(view->direction, Vector4{0.0f, 0.0f, 1.0f, 0.0f});
    up = Normalised(up, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
    if (view->camera) {
        Camera_SetView(view->camera, &view->position, &dir, &up);
        // Sends the stored fov, replacing an angle set earlier by CameraView_SetZoom.
        Camera_SetFov(view->camera, view->fov);
    }
    if (Viewport_IsInitialised())
        Viewport_SetProjectionScale(Viewport_GetCurrent(), view->horizontalFactor, view->verticalFactor);
}

void CameraView_Select(CameraView *view)
{
    if (view && view->camera) Camera_Select(view->camera);
}
