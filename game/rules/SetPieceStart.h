// SetPieceStart: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceStart_Init();
void SetPieceStart_Tick();
void SetPieceStart_OnTaken();
