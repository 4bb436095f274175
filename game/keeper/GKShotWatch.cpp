#include "game/keeper/GKShotWatch.h"

void GKShotWatch_Init() {}
void GKShotWatch_Reset() {}
void GKShotWatch_ResetAll() {}
void GKShotWatch_FrameStep() {}
void GKShotWatch_Update() {}
void GKShotWatch_RestartReset() {}
void GKShotWatch_BallStep() {}

void GKShotWatch_OnShot(const Footballer *, int, const ActionPlan *) {}
