// Stands in for the custom player editor until it is built: only the turn
// angle of the preview's first footballer, which the editor keeps.
#pragma once

constexpr float CUSTPLAYED_DEFAULT_TURN = -0.2f;

void CustPlayEd_ResetTurn();
float CustPlayEd_GetTurn();
// Gives the preview's row-0 footballer the kept angle as his facing.
void CustPlayEd_ApplyTurn();
