// The match ball: its record (reset, placing, launching, kicking,
// interpolating), the frame-scaled physics constants, and the physics step
// that flies, spins, bounces and rolls it. The step runs on the real ball
// once per frame and on plain copies of the record for prediction; copies
// carry the no-events and no-guide flags and never write back.
//
// Units: metres, velocities in metres per simulation frame, spins in radians
// per frame; F = frame time x "Ball Speed" / 1.4 (0.6 at 28 ms) scales the
// constants.
#pragma once
#include "game/match/BallTypes.h"

#include <cstdint>

// Derived from the frame time and the "Air Resistance" / "Ball Speed" tweaks.
struct BallPhysicsConstants {
    float stopFactor;      // 0.23: rolling stops when friction x this exceeds the speed
    float rollOverSpeed;   // F x 0.038: below this upward speed a bounce ends in rolling
    float dragSlow;        // "Air Resistance" / F
    float topspinDecay;    // 1 - F x 0.005
    float spinScale;       // F x 100
    float sidespinScale;   // 100
    float kickSpinFactor;  // F
    float topspinFloor;    // F x 0.0001
    float dragThreshold;   // F x 0.167
    float dragFast;        // 0.022 / F
    float gripLimit;       // F x 0.327
    float spinShare;       // 0.4
};

// Per-effect switches of the step; all set, nothing clears them.
struct BallPhysicsSwitches {
    int32_t sidespin, topspin, spinExchange, bounceFriction, restitution, rollingFriction, stop, rollOver, drag,
        spinScales, topspinTilt;
};

// ---- record -------------------------------------------------------------

// Positions and velocities to (0, 0, 0, 1), then placed at `position`;
// identity orientation and contact matrix, touch mode 0, random seed 0.
void Ball_Reset(BallState *ball, const Vector4 *position);
// Moves the ball (x, y, z) and stops it (velocity 0 with w 0, spins and
// speed 0, at rest). A move of 1 m or more in the ground plane also moves the
// previous and reference positions, so no sweep runs across the jump.
void Ball_Place(BallState *ball, const Vector4 *position);
// Launches the ball with a velocity (four components); off the ground.
void Ball_SetVelocity(BallState *ball, const Vector4 *velocity);
// Kicks the ball: velocity from power (m/s x frame time), elevation and
// direction, spins x F; a ground kick starts rolling at once. The open
// aftertouch may adjust `kick` first; the statistics keep a copy. A
// simulation copy (no events) touches neither.
void Ball_Kick(BallState *ball, KickParams *kick);
// out = the record `to` with position, velocity and the spins and speed
// interpolated from `from` by t; rolling when the result is on the ground.
// out may be either input.
void Ball_Lerp(BallState *out, const BallState *from, const BallState *to, float t);
// Velocity y 0, at ball height, no sidespin, on the ground, rolling spin
// -speed / radius.
void Ball_StartRolling(BallState *ball);

Vector4 *Ball_GetPosition(BallState *ball);
Vector4 *Ball_GetPositionPtr(BallState *ball);
Vector4 *Ball_GetPreviousPosition(BallState *ball);
Vector4 *Ball_GetPreviousPosition2(BallState *ball);
Vector4 *Ball_GetVelocity(BallState *ball);
Matrix *Ball_GetOrientation(BallState *ball);
Vector4 *Ball_GetReferencePosition(BallState *ball);
Vector4 *Ball_GetSavedPosition(BallState *ball);
Vector4 *Ball_GetKickStartPosition(BallState *ball);
void Ball_SetOrientation(BallState *ball, const Matrix *m);
// Position into the reference position (before this frame's movement).
void Ball_StoreReferencePosition(BallState *ball);
void Ball_SavePosition(BallState *ball);

float Ball_GetSpeed(const BallState *ball);
float Ball_GetSideSpin(const BallState *ball);
float Ball_GetTopSpin(const BallState *ball);
float Ball_GetEffectiveSideSpin(const BallState *ball);
float Ball_GetEffectiveTopSpin(const BallState *ball);
void Ball_SetSideSpin(BallState *ball, float value);
void Ball_SetTopSpin(BallState *ball, float value);

int Ball_IsOnGround(const BallState *ball);
void Ball_SetOnGround(BallState *ball, int value);
int Ball_IsPlaced(const BallState *ball); // at rest
int Ball_WasJustKicked(const BallState *ball);
int Ball_HasBouncedThisFrame(const BallState *ball);
int Ball_HasBouncedSinceKick(const BallState *ball);
int Ball_HasMotionChanged(const BallState *ball);
void Ball_SetMotionChanged(BallState *ball);
void Ball_ClearMotionChanged(BallState *ball);
int Ball_GetTouchMode(const BallState *ball);
void Ball_SetTouchMode(BallState *ball, int mode);
void Ball_ClearTouchMode(BallState *ball);
int Ball_GetStateWord(const BallState *ball); // the net word
int Ball_IsKickedThisStep(const BallState *ball);
// Mark a simulation copy.
void Ball_SetNoEvents(BallState *ball, int flag);
void Ball_SetNoGuide(BallState *ball, int flag);
// 1 when position y > height (strictly).
int Ball_IsAbove(const BallState *ball, float height);

// A size-5 ball's radius: the ball model's until it reads its bounds.
constexpr float BALL_RADIUS = 0.11f;
// The ball radius (from the ball model; BALL_RADIUS while none is installed).
float Ball_GetRadius();
// 0.06.
float Ball_GetPitchMargin();
// 1 when |x| <= 52.46 + 0.06 and |z| <= 34.8025 + 0.06.
int Ball_IsPointOnPitch(const Vector4 *point);
// The match ball on the pitch.
int Ball_IsOnPitch();
// value x dt; value / dt.
float Ball_PerFrame(float value);
float Ball_PerSecond(float value);

// (seed x 1021 + 1) mod 2^21, then (n x seed) >> 21: 0 <= result < n for n
// up to 2048.
uint32_t Ball_Random(BallState *ball, uint32_t n);
// Developer bounce test: turning it on launches the ball straight up with
// 0.1 per frame; while on, every bounce keeps all its height.
void Ball_ToggleBounceTest(BallState *ball);
int Ball_IsBounceTestOn();

const BallPhysicsConstants *Ball_GetPhysicsConstants();
const BallPhysicsSwitches *Ball_GetPhysicsSwitches();
// Fills the constants from the frame time and the tweaks; returns 1. Called
// when the frame-time values change.
int Ball_ComputePhysicsConstants();

// Empty match-handler entries.
void Ball_Init();
void Ball_Prepare();
// The match ball (ball 0 of the entity store).
BallState *Ball_GetBall();

// ---- physics step -------------------------------------------------------

// The real ball's per-frame update: flags, loose-ball fix, one step, the
// orientation turn, the guided shift (unless no guide), kept above ground.
void Ball_Update(BallState *ball);
// The step for copies: the same frame bookkeeping that moves the real ball
// (bounce flag cleared, lifted off the ground when above it, speed
// refreshed), one step, kept above ground; no flags of the real update, no
// turn of the orientation, no guide.
void Ball_StepFrame(BallState *ball);
// One physics step: spin curve, spin decay, drag, rolling friction, gravity,
// integration, ground contact.
void Ball_Step(BallState *ball);
// Turns the orientation by the spins for that part of the step.
void Ball_Roll(BallState *ball, float fraction);
// Effective spins: topspin (or the rolling spin on the ground) x spin scale,
// sidespin x sidespin scale.
void Ball_UpdateTopSpin(BallState *ball);
void Ball_UpdateSideSpin(BallState *ball);

// Sub-steps, in the order the step calls them.
void Ball_ApplySpinCurve(BallState *ball);
void Ball_DecaySpin(BallState *ball);
void Ball_ApplyDrag(BallState *ball);
// Rolling friction of the current set (by touch mode); stops a slow ball.
void Ball_RollFriction(BallState *ball);
void Ball_GroundContact(BallState *ball);
// Part of the step before the ball reached the ground, 0 to 1.
float Ball_GetBounceFraction(const BallState *ball, float penetration);
// The ball's last contact (ground, goal frame, men) as the replay keeps it.
struct ReplayBallContact {
    Matrix matrix;        // the ball's orientation at the contact
    Matrix contactMatrix; // the ball's contact matrix
    Vector4 point;
    Vector4 velocity;
    float t;              // part of the frame before the contact
    float sidespin;
    float topspin;
    int32_t flag;
    int32_t valid;        // 1 once written
};

struct KickParams;

// The ball model, the replay and the aftertouch control sit above the
// match: the game installs them at start-up.
struct BallHooks {
    // The model's radius (unscaled when the flag is 0).
    void (*modelRadius)(float *outRadius, int scaled);
    // Where the replay keeps the contact record (none: no record is kept).
    ReplayBallContact *(*contactRecord)();
    // A kick tells the aftertouch while it is active.
    int (*aftertouchIsActive)();
    void (*aftertouchOnKick)(KickParams *kick);
    // The gravity's fall per frame, as the presentation last recomputed it.
    float (*gravityPerFrame)();
};
void Ball_SetHooks(const BallHooks *hooks);
// Writes the replay's ball-contact record unless the ball is a copy.
void Ball_RecordContact(const BallState *ball, const Vector4 *point, const Matrix *matrix, float t,
                        const Vector4 *velocity, float side, float top, int flag);
