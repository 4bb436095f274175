#include "game/rules/PlayerRuns.h"

#include "game/match/Possession.h"

namespace {
constexpr int kSlots = 6;
using RunSlot = PlayerRunSlot;
RunSlot s_runs[kSlots];
int s_team = -1;

void EndAll()
{
    for (RunSlot &r : s_runs) r = RunSlot{-1, -1, 4, 6, Vector4{0, 0, 0, 1}};
    s_team = -1;
}

const RunSlot *Find(int team, int slot)
{
    for (const RunSlot &r : s_runs)
        if (r.slot >= 0 && r.team == team && r.slot == slot) return &r;
    return nullptr;
}
} // namespace

void PlayerRuns_Init() { EndAll(); }
void PlayerRuns_Reset() { EndAll(); }
void PlayerRuns_DeInit() { EndAll(); }

void PlayerRuns_Update()
{
    if (!Possession_HasTeamPossession()) {
        EndAll();
        return;
    }
    const int team = Possession_GetTeam();
    if (team != s_team) {
        EndAll();
        s_team = team;
    }
}

int PlayerRuns_Start(int slot, const Vector4 *target, int phase, int kind)
{
    if (s_team < 0 || slot < 0 || slot > 10 || !target) return 0;
    for (RunSlot &r : s_runs) {
        if (r.slot >= 0 && r.team == s_team && r.slot == slot) r.slot = -1; // a new run replaces his old one
    }
    for (RunSlot &r : s_runs) {
        if (r.slot >= 0) continue;
        r = RunSlot{s_team, slot, phase, kind, *target};
        return 1;
    }
    return 0;
}

int PlayerRuns_HasRun(int team, int slot)
{
    const RunSlot *r = Find(team, slot);
    return r && (r->phase == RUNPHASE_RUNNING || r->phase == RUNPHASE_HOLDING) && r->kind != 2 ? 1 : 0;
}

int PlayerRuns_GetKind(int team, int slot)
{
    const RunSlot *r = Find(team, slot);
    return r ? r->kind : RUNKIND_NONE;
}

int PlayerRuns_HasSetPieceRun(int team, int slot)
{
    const int kind = PlayerRuns_GetKind(team, slot);
    return kind == RUNKIND_SET_PIECE || kind == RUNKIND_FREE_KICK ? 1 : 0;
}

const PlayerRunSlot *PlayerRuns_GetSlot(int team, int slot) { return Find(team, slot); }

int PlayerRuns_GetTarget(Vector4 *out, int team, int slot)
{
    const RunSlot *r = Find(team, slot);
    if (!r || !out) return 0;
    *out = r->target;
    return 1;
}

int PlayerRuns_IsReady(int team, int slot)
{
    const RunSlot *r = Find(team, slot);
    return r && (r->kind == RUNKIND_SET_PIECE || r->kind == RUNKIND_FREE_KICK) && r->phase != RUNPHASE_WAITING ? 1 : 0;
}
