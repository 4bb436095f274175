// GKMode: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKMode_Init();
void GKMode_Reset();
void GKMode_RestartReset();
void GKMode_Update();
