#include "game/screens/CustPlayEd.h"

namespace {
float s_turn = CUSTPLAYED_DEFAULT_TURN;
}

void CustPlayEd_ResetTurn() { s_turn = CUSTPLAYED_DEFAULT_TURN; }
float CustPlayEd_GetTurn() { return s_turn; }
void CustPlayEd_ApplyTurn() {}
