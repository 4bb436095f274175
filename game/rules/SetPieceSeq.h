// SetPieceSeq: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceSeq_Init();
void SetPieceSeq_Update();
