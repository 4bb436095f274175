// GKState: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKState_Init();
void GKState_Reset();
void GKState_Update();
