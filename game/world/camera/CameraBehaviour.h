// The camera behaviour kinds a preset's slots hold: the standard camera
// (target placement, lookahead, smoothing, end-view zoom, crane and cricket
// views), the camera and focal-point bounds, the focal point, user zoom and
// rotation, keeping clear of the ball and the men, and the sideways drift
// toward the attacked goal. The behaviours share one state for the whole
// camera system.
#pragma once
#include "Core/math/MathFunctions.h"

struct CameraPreset;

// What the behaviours keep between frames.
struct CameraBehaviourState {
    Vector4 smoothed;      // S
    float lookAcc[3];      // lookahead accumulator
    Vector4 previousTarget;
    float zoomCurrent;     // Zc
    float zoomTarget;      // Zt
    float zoomVelocity;    // Zv
    float craneHeight;
    float craneSwing;
    float drift;
};

// Registers kinds 1..8 ("Standard Camera" to "UserRotation"), in that order.
void CameraBehaviour_RegisterBuiltin();
// Registers "Horisontal Offset".
void CameraBehaviour_RegisterGame();
// Every shared value to its start value and every cache forgotten.
void CameraBehaviour_ResetState();
// Forgets the per-kind (preset, slot) caches: the next run looks the
// parameter and model indices up by name again.
void CameraBehaviour_ForgetCaches();
// The sideways drift and its cache to 0.
void CameraBehaviour_ResetDrift();
CameraBehaviourState *CameraBehaviour_GetState();

// The debug-draw operations hand their boxes and points here; the game
// draws nothing with them. Null removes the hook.
typedef void (*CameraDebugDrawHook)(const float box[6], const Vector4 *point);
void CameraBehaviour_SetDebugDrawHook(CameraDebugDrawHook hook);

// The crane camera's stick (actions 18 and 19 of a port's pad map): the front
// end's pad map sits above the cameras, so the game installs the read at
// start-up. With none installed the stick rests.
typedef void (*CameraStickHook)(int port, float *outAcross, float *outAlong);
void CameraBehaviour_SetStickHook(CameraStickHook hook);
