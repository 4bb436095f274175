#include "game/control/SetPieceButtons.h"

int SetPieceButtons_Press4(Footballer *) { return 0; }
void SetPieceButtons_Hold4(Footballer *) {}
int SetPieceButtons_Press5(Footballer *) { return 0; }
void SetPieceButtons_Hold5(Footballer *) {}
void SetPieceButtons_Release5(Footballer *) {}
int SetPieceButtons_Press6(Footballer *) { return 0; }
void SetPieceButtons_Hold6(Footballer *) {}
int SetPieceButtons_Press7(Footballer *) { return 0; }
void SetPieceButtons_Hold7(Footballer *) {}
void SetPieceButtons_Release7(Footballer *) {}
void SetPieceButtons_LeftStick(Footballer *, const Vector4 *) {}
void SetPieceButtons_RightStick(Footballer *, const Vector4 *) {}
