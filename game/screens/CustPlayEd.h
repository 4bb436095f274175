// Stands in for the custom player editor until it is built: the turn angle
// of the preview's first footballer, which the editor keeps, and the context
// the squad screens hand it before they open it.
#pragma once
#include <cstdint>

constexpr float CUSTPLAYED_DEFAULT_TURN = -0.2f;

void CustPlayEd_ResetTurn();
float CustPlayEd_GetTurn();
// Gives the preview's row-0 footballer the kept angle as his facing.
void CustPlayEd_ApplyTurn();

enum CustPlayEdMode : int { CUSTPLAYED_MODE_TEAM = 0, CUSTPLAYED_MODE_CAREER = 1 };
constexpr int CUSTPLAYED_CONTEXT_CHARS = 40;

// The row's name text, a second text, the player number text ("1" to "16"),
// the custom team record and the mode. Texts are copied (null reads "").
void CustPlayEd_SetContext(const char *name, const char *second, const char *number, uint8_t *team, int mode);
const char *CustPlayEd_GetContextName();
const char *CustPlayEd_GetContextNumber();
uint8_t *CustPlayEd_GetContextTeam();
int CustPlayEd_GetContextMode();
