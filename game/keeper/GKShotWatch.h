// GKShotWatch: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKShotWatch_Init();
void GKShotWatch_Reset();
void GKShotWatch_ResetAll();
void GKShotWatch_FrameStep();
void GKShotWatch_Update();
void GKShotWatch_RestartReset();
void GKShotWatch_BallStep();
