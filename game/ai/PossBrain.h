// PossBrain: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PossBrain_Init();
void PossBrain_Reset();
void PossBrain_ControlGained();
void PossBrain_Update();
void PossBrain_UpdateHolder();
void PossBrain_RestartReset();
