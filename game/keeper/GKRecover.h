// GKRecover: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKRecover_Init();
void GKRecover_Reset();
void GKRecover_ClearRequests();
void GKRecover_RestartReset();
void GKRecover_Update();
