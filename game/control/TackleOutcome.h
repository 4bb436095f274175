// TackleOutcome: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TackleOutcome_Init();
void TackleOutcome_Reset();
