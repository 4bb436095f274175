#include "game/rules/SetPiecePos.h"

void SetPiecePos_Init() {}
void SetPiecePos_Reset() {}
void SetPiecePos_ClearSequenceStartFlag() {}

void SetPiecePos_MemberAnim(ActionPlan *, Footballer *) {}
