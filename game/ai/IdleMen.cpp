#include "game/ai/IdleMen.h"

namespace {

int s_deselected[2][11];

bool Ok(int team, int man) { return team >= 0 && team < 2 && man >= 0 && man < 11; }

} // namespace

void IdleMen_SetDeselected(int team, int man, int flag)
{
    if (Ok(team, man)) s_deselected[team][man] = flag ? 1 : 0;
}

int IdleMen_IsDeselected(int team, int man) { return Ok(team, man) ? s_deselected[team][man] : 0; }

void IdleMen_ClearDeselected()
{
    for (auto &team : s_deselected)
        for (int &f : team) f = 0;
}
