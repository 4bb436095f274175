// Challenges and slide tackles. A stand-in until user control is built: its
// entries, called by the match handler, do nothing.
#pragma once

struct Footballer;

void Challenge_Init();
// The challenge tuning value i (1..20, the defaults; 0 outside).
float Challenge_GetTuning(int i);
// 1 when the predicted ball (tuning 14 frames ahead) lies outside the pitch.
int Challenge_PassesEdgeTest(const Footballer *f);
void Challenge_Setup(int restart);
void Challenge_RestartHook();
void Challenge_Reset();
void Challenge_ResetSlide();
void Challenge_ResetAnimData();

struct ActionPlan;
struct BallState;
struct Footballer;
// Fills the plan of a standing challenge: 1 when the chain reaches the
// ball, 2 when it does not; nothing is filled yet.
int Challenge_Setup(ActionPlan *plan, BallState *ball, Footballer *f);
