// GKPosition: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKPosition_Init();
void GKPosition_Reset();
void GKPosition_RestartReset();
void GKPosition_Update();
