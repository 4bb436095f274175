// GKSave: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKSave_Init();
void GKSave_Reset();
void GKSave_Update();
