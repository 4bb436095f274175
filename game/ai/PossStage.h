// PossStage: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PossStage_Init(int stage);
void PossStage_Reset(int stage);
void PossStage_Update();
