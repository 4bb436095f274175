// SetPiecePos: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPiecePos_Init();
void SetPiecePos_Reset();
void SetPiecePos_ClearSequenceStartFlag();
