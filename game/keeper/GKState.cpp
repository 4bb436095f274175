/*
 * Holds a bit mask per team that decides whether the keeper AI may run, plus two flags for the
 * module as a whole. Most changes go through Apply, which compares the enabled state before and
 * after, so a plan reset follows a real switch and not every bit change.
 */
#include "game/keeper/GKState.h"

#include "game/keeper/GKPlan.h"
#include "game/match/MatchEntities.h"

namespace {
struct State {
    uint16_t mask[2];
    int initialised, ready;
} s;

// Example: clearing bit 4 from 0x1f gives 0x1b, the team becomes disabled and its plan is reset.
// Clearing bit 1 next gives 0x1a, still disabled, so no second reset.
void Apply(int team, int bits, int on, bool resetOnChange)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    const int before = GKState_IsAIEnabled(team);
    if (on) s.mask[team] = (uint16_t)(s.mask[team] | bits);
    else s.mask[team] = (uint16_t)(s.mask[team] & ~bits);
    if (resetOnChange && before != GKState_IsAIEnabled(team)) GKPlan_ResetTeam(team);
}
} // namespace

void GKState_Init()
{
    s.ready = 1;
    GKState_ResetAll();
    s.initialised = 1;
}

void GKState_Reset() { s.initialised = s.ready = 0; }

void GKState_ResetAll()
{
    for (int t = 0; t < 2; t++) GKState_EnableAll(t);
}

void GKState_EnableBits(int team, int bits) { Apply(team, bits, 1, true); }
void GKState_DisableBits(int team, int bits) { Apply(team, bits, 0, true); }
void GKState_SetBits(int team, int bits, int on) { Apply(team, bits, on, true); }

void GKState_EnableAll(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    s.mask[team] = GKSTATE_ALL;
    GKPlan_ResetTeam(team);
}

void GKState_ChangeBits(int team, int bits, int on) { Apply(team, bits, on, false); }

void GKState_SetAll(int team)
{
    if (MatchEntities_IsValidTeam(team)) s.mask[team] = GKSTATE_ALL;
}

int GKState_IsAIEnabled(int team)
{
    return MatchEntities_IsValidTeam(team) && (s.mask[team] & GKSTATE_ALL) == GKSTATE_ALL;
}

// Returns the combined value without storing it.
int GKState_CombineBits(int team, int bits) { return MatchEntities_IsValidTeam(team) ? (s.mask[team] | bits) : 0; }
int GKState_GetMask(int team) { return MatchEntities_IsValidTeam(team) ? s.mask[team] : 0; }

void GKState_Update() {}
void GKState_Hook() {}
void GKState_SetReady() { s.ready = 1; }
void GKState_ClearReady() { s.ready = 0; }

// The team is ignored, since both flags belong to the module.
int GKState_GetFlag(int, int kind)
{
    if (kind == GKSTATE_FLAG_INITIALISED) return s.initialised;
    if (kind == GKSTATE_FLAG_READY) return s.ready;
    return 0;
}
