// The ball against the goal frame. A stand-in until the collision tests are
// built: its entries, called by the match handler, do nothing, and the frame
// is never hit.
#pragma once

void GoalFrame_Init();
void GoalFrame_FrameReset();
void GoalFrame_Test();
// 1 when the ball hit the goal frame this tick.
int GoalFrame_WasHitThisFrame();
