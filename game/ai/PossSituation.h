// PossSituation: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PossSituation_Init();
void PossSituation_InitDirectionTable();
void PossSituation_Reset();
void PossSituation_Update();
