// SetPieceDistrib: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceDistrib_Init();
void SetPieceDistrib_Reset();
void SetPieceDistrib_Update();
