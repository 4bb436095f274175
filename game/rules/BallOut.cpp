#include "game/rules/BallOut.h"

namespace {
int s_side;
}

int BallOut_GetThrowInSide() { return s_side; }
void BallOut_SetThrowInSide(int side) { s_side = side; }
