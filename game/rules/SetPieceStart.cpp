#include "game/rules/SetPieceStart.h"

void SetPieceStart_Init() {}
void SetPieceStart_Tick() {}
void SetPieceStart_OnTaken() {}
