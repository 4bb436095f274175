#include "game/rules/SetPieceTaker.h"

void SetPieceTaker_InitA() {}
void SetPieceTaker_InitB() {}
void SetPieceTaker_InitC() {}
void SetPieceTaker_Reset() {}
void SetPieceTaker_ResetB() {}
void SetPieceTaker_ResetC() {}
void SetPieceTaker_ResetD() {}
void SetPieceTaker_Update() {}
void SetPieceTaker_UpdateB() {}
void SetPieceTaker_UpdateC() {}
