// Screen transitions: cover the screen, hold it covered while the match
// changes scene, and uncover it. A transition has a kind that sets its
// durations (in simulation frames) and its drawing; every transition the
// game starts is kind 0, a fade through black. The match handler advances
// it each frame and the match frame draws it after the world and the HUD.
#pragma once

enum TransitionState { TRANSITION_IDLE = 0, TRANSITION_COVERING = 1, TRANSITION_COVERED = 2, TRANSITION_UNCOVERING = 3 };

constexpr int TRANSITION_KINDS = 8;

// Match set-up: initialised, kind 0, then Transition_Reset.
void Transition_Init();
// Idle, value 0, kind 0, durations 10 and 10, flags cleared; makes the
// transition camera and the "Copy" target (half the drawing area) when missing.
void Transition_Reset();
// Destroys the camera and the "Copy" target; not initialised.
void Transition_Free();
int Transition_IsInitialised();
int Transition_GetState();
// The covered amount, 0 uncovered .. 1 covered.
float Transition_GetValue();
int Transition_GetKind();
// Toggled by every start; the banded kinds slide the other way when set.
int Transition_GetDirection();
// The kind's uncover time while covering or covered, else its cover time,
// in milliseconds of simulation frames; 0 in a state outside 0..3. A kind
// outside the table times as kind 0.
float Transition_GetDurationMs(int kind);

// Starts covering: from idle a fresh kind 0 fade, from uncovering back to
// covering; while covered it ends at once; while covering nothing more.
void Transition_Start();
// Covered at once.
void Transition_Cover();
// Uncovers when covered (result 0); otherwise ends at once and answers the kind.
int Transition_Finish();

// One simulation frame; frozen while the render state is 6.
void Transition_Update();
// Draws the current kind over the frame when the value is above 0.
void Transition_Render();
