#include "game/rules/SetPieceTaker.h"

void SetPieceTaker_InitCross() {}
void SetPieceTaker_InitShot() {}
void SetPieceTaker_InitFlags() {}
void SetPieceTaker_Reset() {}
void SetPieceTaker_ResetCross() {}
void SetPieceTaker_ResetShot() {}
void SetPieceTaker_ClearFlags() {}
void SetPieceTaker_Update() {}
void SetPieceTaker_UpdateCross() {}
void SetPieceTaker_UpdateShot() {}
int SetPieceTaker_ChooseLongThrow(int) { return 0; }
