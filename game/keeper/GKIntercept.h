// GKIntercept: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKIntercept_Init();
void GKIntercept_Reset();
void GKIntercept_RestartReset();
void GKIntercept_Update();
