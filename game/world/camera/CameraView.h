// One camera view: an engine camera with the placement the camera
// behaviours work on (position, direction, focal point, roll, field of
// view) and the projection factors handed to the viewport when the view is
// applied. Each preset owns one; so do the debug fly camera and the
// cutscene player.
#pragma once
#include "Core/math/MathFunctions.h"

struct CameraRecord;

struct CameraView {
    Vector4 position;
    Vector4 direction; // any length; normalised when applied
    Vector4 focalPoint;
    CameraRecord *camera; // owned; null when the engine's pool was used up
    float roll;
    float nearClip;
    float zoom;
    float fov;
    float horizontalFactor;
    float verticalFactor;
};

// A new view with a new engine camera (near 0.2, far 300), placed where the
// engine camera starts; projection factors from the default viewport. Null
// when the arena is full.
CameraView *CameraView_Create();
// Destroys the engine camera and frees the view (null is ignored).
void CameraView_Destroy(CameraView *view);
CameraRecord *CameraView_GetCamera(const CameraView *view);

void CameraView_SetPosition(CameraView *view, const Vector4 *position);
void CameraView_GetPosition(const CameraView *view, Vector4 *out);
void CameraView_SetDirection(CameraView *view, const Vector4 *direction);
void CameraView_GetDirection(const CameraView *view, Vector4 *out);
// Position and direction together (two vectors).
void CameraView_SetPlacement(CameraView *view, const Vector4 placement[2]);
void CameraView_GetPlacement(const CameraView *view, Vector4 out[2]);
void CameraView_SetFocalPoint(CameraView *view, const Vector4 *point);
void CameraView_GetFocalPoint(const CameraView *view, Vector4 *out);
// Direction = focal point - position (not normalised).
void CameraView_AimAtFocalPoint(CameraView *view);
void CameraView_SetRoll(CameraView *view, float roll);
float CameraView_GetRoll(const CameraView *view);
void CameraView_SetNearClip(CameraView *view, float nearClip);
float CameraView_GetNearClip(const CameraView *view);
// The horizontal field of view; while the camera system is in widescreen
// the stored value is widened by 4:3 to 16:9 (2 atan(tan(fov / 2) x 4/3)).
void CameraView_SetFov(CameraView *view, float fov);
float CameraView_GetFov(const CameraView *view);
// The engine camera's clip; a far clip below 400 is raised to 400.
void CameraView_SetClip(CameraView *view, float nearClip, float farClip);
// Zoom kept within 0.1..500; the engine camera's field of view becomes
// 1.3089 / zoom, never wider than 3 radians.
void CameraView_SetZoom(CameraView *view, float zoom);
float CameraView_GetZoom(const CameraView *view);
void CameraView_SetProjectionFactors(CameraView *view, float horizontal, float vertical);
void CameraView_GetProjectionFactors(const CameraView *view, float *horizontal, float *vertical);
// The up vector for a roll about the viewing direction; looking straight
// up or down it is built about the x axis instead of a zero cross product.
void CameraView_ComputeUp(Vector4 *out, const CameraView *view, float roll);
// Pushes the placement, field of view and projection factors to the engine
// camera and the current viewport.
void CameraView_Apply(CameraView *view);
// Makes the view's engine camera current.
void CameraView_Select(CameraView *view);
