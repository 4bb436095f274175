// The shot watch. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void GKShotWatch_Init();
void GKShotWatch_Reset();
void GKShotWatch_ResetAll();
void GKShotWatch_FrameStep();
void GKShotWatch_Update();
void GKShotWatch_RestartReset();
void GKShotWatch_BallStep();

struct Footballer;
struct ActionPlan;
// A shot has been fitted: the keeper watches it.
void GKShotWatch_OnShot(const Footballer *shooter, int moveId, const ActionPlan *plan);
