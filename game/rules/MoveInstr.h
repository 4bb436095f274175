// MoveInstr: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void MoveInstr_Init();
void MoveInstr_Reset();
void MoveInstr_Update();
