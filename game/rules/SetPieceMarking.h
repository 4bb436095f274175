// SetPieceMarking: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceMarking_Init();
void SetPieceMarking_Reset();
