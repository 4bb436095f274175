#include "game/screens/CustPlayEd.h"

#include "game/characters/Man.h"
#include "game/screens/FePreview.h"

#include <cstdio>

namespace {
float s_turn = CUSTPLAYED_DEFAULT_TURN;
struct Context {
    char name[CUSTPLAYED_CONTEXT_CHARS];
    char second[CUSTPLAYED_CONTEXT_CHARS];
    char number[CUSTPLAYED_CONTEXT_CHARS];
    uint8_t *team;
    int mode;
};
Context s_context;
} // namespace

void CustPlayEd_ResetTurn() { s_turn = CUSTPLAYED_DEFAULT_TURN; }
float CustPlayEd_GetTurn() { return s_turn; }
void CustPlayEd_ApplyTurn()
{
    if (Man *man = FePreview_GetModel(0)) Man_SetRotation(man, 0.0f, s_turn, 0.0f);
}

void CustPlayEd_SetContext(const char *name, const char *second, const char *number, uint8_t *team, int mode)
{
    std::snprintf(s_context.name, sizeof s_context.name, "%s", name ? name : "");
    std::snprintf(s_context.second, sizeof s_context.second, "%s", second ? second : "");
    std::snprintf(s_context.number, sizeof s_context.number, "%s", number ? number : "");
    s_context.team = team;
    s_context.mode = mode;
}
const char *CustPlayEd_GetContextName() { return s_context.name; }
const char *CustPlayEd_GetContextNumber() { return s_context.number; }
uint8_t *CustPlayEd_GetContextTeam() { return s_context.team; }
int CustPlayEd_GetContextMode() { return s_context.mode; }
