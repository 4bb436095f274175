// The ball against the goal frame: after the ball has moved in a frame, the
// posts, the crossbar and the net of the goal at its end of the pitch are
// tested; a hit moves the ball back to the contact, reflects the rest of its
// motion, damps its spin, records the contact and counts the event.
#pragma once

struct BallState;
struct Vector4;

// Net restitution 0.1; the second value 0.5 only its accessor reads.
void GoalFrame_Init();
// The per-frame reset of the hit kinds (nothing reads them).
void GoalFrame_FrameReset();
// The ball's position before it moves this frame.
void GoalFrame_StoreBallStart(const BallState *ball);
void GoalFrame_Test(BallState *ball);
// 0 while a keeper holds the ball (or is about to restart with it).
int GoalFrame_IsActive();
// 1 when a post or the crossbar was hit during this frame's test.
int GoalFrame_WasHitThisFrame();
// Index 0 or 1; any other index reads 0 and writes nothing.
float GoalFrame_GetTuning(int index);
void GoalFrame_SetTuning(int index, float value);

// The goal nets' drawing sits above the match: the game installs it at
// start-up (none installed: no net moves).
struct GoalFrameHooks {
    // The ball struck a net at the point with the velocity.
    void (*netImpact)(const Vector4 *point, const Vector4 *velocity);
};
void GoalFrame_SetHooks(const GoalFrameHooks *hooks);
