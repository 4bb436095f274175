#include "game/ai/TacticsSwap.h"

#include "game/common/Tweak.h"

namespace {
VirtualPad s_pad[2];
int s_override[2];
} // namespace

void TacticsSwap_Init()
{
    for (int t = 0; t < 2; t++) {
        VirtualPad_Reset(&s_pad[t]);
        s_override[t] = 0;
    }
}

void TacticsSwap_Reset() {}
void TacticsSwap_Update() {}
int TacticsSwap_IsOn() { return g_tweak.allowSwapTactics ? 1 : 0; }

void TacticsSwap_PressRoutineSlot(int slot, int team)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 3) return;
    static const float kDir[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    VirtualPad_Reset(&s_pad[team]);
    s_pad[team].noMove = 1;
    s_pad[team].stick.x = kDir[slot][0];
    s_pad[team].stick.z = kDir[slot][1];
    s_override[team] = 1;
}

int TacticsSwap_HasOverride(int team) { return (team == 0 || team == 1) ? s_override[team] : 0; }

void TacticsSwap_GetOverridePad(VirtualPad *out, int team)
{
    if (team == 0 || team == 1) *out = s_pad[team];
    else VirtualPad_Reset(out);
}

void TacticsSwap_OnOverrideApplied(int team)
{
    if (team == 0 || team == 1) s_override[team] = 0;
}
