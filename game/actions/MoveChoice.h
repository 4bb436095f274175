// MoveChoice: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void MoveChoice_Init(int restart);
void MoveChoice_Reset();
