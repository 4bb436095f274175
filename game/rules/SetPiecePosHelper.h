// SetPiecePosHelper: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPiecePosHelper_Init();
void SetPiecePosHelper_Reset();
