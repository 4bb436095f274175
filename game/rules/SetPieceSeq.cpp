#include "game/rules/SetPieceSeq.h"

void SetPieceSeq_Init() {}
void SetPieceSeq_Update() {}
