// SetPieceKick: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceKick_Init();
void SetPieceKick_Reset();
void SetPieceKick_Update();
