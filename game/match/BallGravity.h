// Gravity acting on the ball, per simulation frame.
#pragma once

// g x (dt / 1.4)^2 with dt the frame time: 0.004136 at 28 ms and g = 10.34.
float BallGravity_GetPerFrame();
// Sets g (metres per second squared) and recomputes.
void BallGravity_SetG(float g);
// g back to 10.34 and recomputed.
void BallGravity_Reset();
// Recomputes the per-frame value from the frame time in force.
void BallGravity_Recompute();
