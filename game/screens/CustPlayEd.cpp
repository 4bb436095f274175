#include "game/screens/CustPlayEd.h"

#include "game/characters/Man.h"
#include "game/screens/FePreview.h"

namespace {
float s_turn = CUSTPLAYED_DEFAULT_TURN;
}

void CustPlayEd_ResetTurn() { s_turn = CUSTPLAYED_DEFAULT_TURN; }
float CustPlayEd_GetTurn() { return s_turn; }
void CustPlayEd_ApplyTurn()
{
    if (Man *man = FePreview_GetModel(0)) Man_SetRotation(man, 0.0f, s_turn, 0.0f);
}
