// The computer set-piece taker and its cross and shot targeting. Its least
// form: a second into a restart the taker passes toward the receiver (else
// straight upfield) at half power with the restart's pass kick; a penalty
// taker shoots at the goal's middle at half power 2.5 s in; a keeper with
// the ball in his hands drop-kicks once he is ready. The other entries do
// nothing yet.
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
