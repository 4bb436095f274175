// Screen transitions between front end and match.
#pragma once

// 0 idle, 1 covering, 2 covered, 3 uncovering.
int Transition_GetState();
// Draws the transition over the frame.
void Transition_Render();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Transition_Update();
void Transition_Free();
void Transition_Reset();
void Transition_StartCovering();
void Transition_JumpCovered();
void Transition_StartUncovering();
