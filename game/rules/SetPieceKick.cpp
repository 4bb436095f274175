#include "game/rules/SetPieceKick.h"

void SetPieceKick_Init() {}
void SetPieceKick_Reset() {}
void SetPieceKick_Update() {}
