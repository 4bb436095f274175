// The computer set-piece taker and its cross and shot targeting. A stand-in
// until the laws of the game and the set pieces are built: its entries,
// called by the match handler, do nothing.
#pragma once

void SetPieceTaker_InitCross();
void SetPieceTaker_InitShot();
void SetPieceTaker_InitFlags();
void SetPieceTaker_Reset();
void SetPieceTaker_ResetCross();
void SetPieceTaker_ResetShot();
void SetPieceTaker_ClearFlags();
void SetPieceTaker_Update();
void SetPieceTaker_UpdateCross();
void SetPieceTaker_UpdateShot();
// Whether the awarded team's computer thrower takes a long throw-in: never
// until the computer taker is built.
int SetPieceTaker_ChooseLongThrow(int team);
