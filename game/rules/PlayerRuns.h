// PlayerRuns: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PlayerRuns_Init();
void PlayerRuns_Reset();
void PlayerRuns_DeInit();
void PlayerRuns_Update();
