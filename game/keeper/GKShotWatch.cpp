#include "game/keeper/GKShotWatch.h"

#include "game/shell/ServiceLog.h"

void GKShotWatch_Init() { ServiceLog_Record("GKShotWatch_Init", 0); }
void GKShotWatch_Reset() { ServiceLog_Record("GKShotWatch_Reset", 0); }
void GKShotWatch_ResetB() { ServiceLog_Record("GKShotWatch_ResetB", 0); }
void GKShotWatch_FrameStep() { ServiceLog_Record("GKShotWatch_FrameStep", 0); }
void GKShotWatch_Update() { ServiceLog_Record("GKShotWatch_Update", 0); }
void GKShotWatch_RestartReset() { ServiceLog_Record("GKShotWatch_RestartReset", 0); }
void GKShotWatch_BallStep() { ServiceLog_Record("GKShotWatch_BallStep", 0); }
