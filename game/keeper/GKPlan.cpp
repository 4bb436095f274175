#include "game/keeper/GKPlan.h"

#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <cstring>

namespace {
constexpr uint32_t kUnsetBits = 0x4B3C614Fu;

KeeperPlan s_plans[2];

float Unset()
{
    float f;
    memcpy(&f, &kUnsetBits, sizeof(f));
    return f;
}
} // namespace

void GKPlan_ResetPlan(KeeperPlan *plan)
{
    if (!plan) return;
    const float u = Unset();
    plan->current = KEEPERPLAN_NONE;
    for (PlanCandidate &c : plan->candidates) {
        c.target = Vector4{u, u, u, u};
        c.zoneCode = 9;
        c.spare = c.enable = c.ready = c.filled = 0;
        c.ballSpeed = u;
        c.saveAnimId = c.startTick = c.contactTick = -1;
    }
    plan->plannedHeading = u;
    plan->spare = plan->waiting = plan->decisionKind = plan->decisionPartner = plan->replanByDistance = 0;
}

void GKPlan_Init()
{
    for (int t = 0; t < 2; t++) {
        s_plans[t] = KeeperPlan{};
        GKPlan_ResetPlan(&s_plans[t]);
    }
}
void GKPlan_Reset() {}
void GKPlan_Update() {}

void GKPlan_ResetTeam(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    if (Footballer *keeper = MatchEntities_GetMan(team, 0)) Footballer_ClearKeeperPlanFlag(keeper);
    GKPlan_ResetPlan(&s_plans[team]);
}

void GKPlan_RestartReset() {}
void GKPlan_ControlGained() {}
void GKPlan_InitFrameConstants() {}

void GKPlan_TakeChain(ActionPlan *, Footballer *) {}

int GKPlan_HasCandidate(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0;
    for (const PlanCandidate &c : s_plans[team].candidates)
        if (c.filled) return 1;
    return 0;
}

KeeperPlan *GKPlan_GetPlan(int team) { return MatchEntities_IsValidTeam(team) ? &s_plans[team] : nullptr; }
