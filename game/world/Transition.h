// Stands in for the screen transitions until they are built: nothing is
// drawn, so a cover completes and an uncover ends at once; the state the
// controls leave is kept.
#pragma once

// 0 idle, 1 covering, 2 covered, 3 uncovering.
int Transition_GetState();
// Draws the transition over the frame.
void Transition_Render();

// Per frame: a covering transition becomes covered.
void Transition_Update();
// Shutdown: back to idle.
void Transition_Free();
// Idle.
void Transition_Reset();
// Starts covering the screen (from idle or uncovering).
void Transition_StartCovering();
// Covered at once.
void Transition_JumpCovered();
// Uncovers: idle.
void Transition_StartUncovering();
