// Auto-loft gives crosses from the attacking corners and goal kicks a higher
// minimum loft.
#pragma once

struct BallState;

// 0 defence, 1 attack corner, -1 elsewhere.
int AutoLoft_GetZone(const BallState *ball);
// The kick angle by the restart type or the ball's zone.
void AutoLoft_Apply();
// Debug lines of the auto-loft zones on the ground.
void AutoLoft_DrawZones();
