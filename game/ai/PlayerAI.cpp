#include "game/ai/PlayerAI.h"

#include "game/match/Footballer.h"

namespace {

struct Plan {
    int kind;
    int reachable;
};

Plan s_plan[2][11];

Plan *PlanOf(const Footballer *f)
{
    if (!f) return nullptr;
    const int t = Footballer_GetTeam(f), m = Footballer_GetSlot(f);
    return t >= 0 && t < 2 && m >= 0 && m < 11 ? &s_plan[t][m] : nullptr;
}

void ClearPlans()
{
    for (auto &team : s_plan)
        for (Plan &p : team) p = Plan{0, 0};
}

} // namespace

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }

int PlayerAI_GetPlanKind(const Footballer *f)
{
    const Plan *p = PlanOf(f);
    return p ? p->kind : 0;
}

void PlayerAI_SetPlanKind(const Footballer *f, int kind)
{
    if (Plan *p = PlanOf(f)) p->kind = kind;
}

int PlayerAI_IsReachable(const Footballer *f)
{
    const Plan *p = PlanOf(f);
    return p ? p->reachable : 0;
}

void PlayerAI_SetReachable(const Footballer *f, int reachable)
{
    if (Plan *p = PlanOf(f)) p->reachable = reachable ? 1 : 0;
}

void PlayerAI_InitAll() { ClearPlans(); }
void PlayerAI_ClearBallRace() {}
void PlayerAI_ClearAfterTouchLatch() {}
void PlayerAI_ClearPlanStamps() {}
void PlayerAI_ClearPassReceivers() {}
void PlayerAI_FrameStart() {}
void PlayerAI_RestartReset() { ClearPlans(); }
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

int PlayerAI_HandOverAction(ActionPlan *, Footballer *, int) { return 1452; }
