#include "game/rules/SetPieceSeq.h"

namespace {
int s_stage = SETPIECESEQ_IN_PLAY;
}

void SetPieceSeq_Init() { s_stage = SETPIECESEQ_IN_PLAY; }
void SetPieceSeq_Update() {}
int SetPieceSeq_GetStage() { return s_stage; }
