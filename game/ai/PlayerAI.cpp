#include "game/ai/PlayerAI.h"

#include <cmath>

#include "Core/math/MathFunctions.h"
#include "game/actions/ManAction.h"
#include "game/control/Selection.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"

namespace {
struct PathFacts {
    int risesAbove2;
    int firstBounce;
    int lastUsable;
};
PathFacts s_facts;

bool OnPitch(const Vector4 &p) { return std::fabs(p.x) < 52.66f && std::fabs(p.z) < 35.002502f; }

struct Plan {
    int kind;
    int reachable;
    int hasLookTarget;
    Vector4 lookTarget;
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
        for (Plan &p : team) p = Plan{};
}

} // namespace

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

Footballer *PlayerAI_GetBallRaceWinner() { return nullptr; }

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

int PlayerAI_GetLookTarget(const Footballer *f, Vector4 *out)
{
    const Plan *p = PlanOf(f);
    if (!p || !p->hasLookTarget) return 0;
    if (out) *out = p->lookTarget;
    return 1;
}

void PlayerAI_SetLookTarget(const Footballer *f, const Vector4 *target)
{
    Plan *p = PlanOf(f);
    if (!p) return;
    p->hasLookTarget = target ? 1 : 0;
    p->lookTarget = target ? *target : Vector4{};
}

void PlayerAI_ResetForState(const Footballer *f, int)
{
    // No reach planning is kept yet, so there is no episode to clear.
    if (Plan *p = PlanOf(f)) *p = Plan{};
}

void PlayerAI_InitAll()
{
    s_facts = PathFacts{};
    ClearPlans();
}
void PlayerAI_ClearBallRace() {}
void PlayerAI_ClearAfterTouchLatch() {}
void PlayerAI_ClearPlanStamps() {}
void PlayerAI_ClearPassReceivers() {}
void PlayerAI_FrameStart() {}
void PlayerAI_RestartReset() { ClearPlans(); }
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

int PlayerAI_HandOverAction(ActionPlan *, Footballer *, int) { return 1452; }

void PlayerAI_UpdatePathFacts()
{
    const int length = BallPath_GetLength();
    const float still = 0.0001f * FrameTiming_GetFrameScale();
    PathFacts f{0, length - 1, 1};
    float apex = 1000.0f;
    bool entered = false, leftPitch = false, bounced = false;
    for (int i = 1; i < length; i++) {
        // The path came back after leaving the pitch: nothing after counts.
        if (leftPitch) break;
        const BallPathPoint *prev = BallPath_GetPoint(i - 1);
        const BallPathPoint *p = BallPath_GetPoint(i);
        const bool on = OnPitch(p->position);
        if (on) entered = true;
        else if (entered) leftPitch = true;
        if (p->position.y > 2.0f) f.risesAbove2 = 1;
        const bool settled = apex <= 2.8f || (p->position.y <= 2.8f && std::fabs(p->velocity.y) < still);
        if (!settled && (on || !entered)) {
            if (prev->velocity.y > 0.0f && p->velocity.y <= 0.0f) apex = prev->position.y;
            if (!bounced && prev->velocity.y < 0.0f && p->velocity.y >= 0.0f) {
                bounced = true;
                f.firstBounce = i - 1;
            }
        }
        if (on || !entered) f.lastUsable = i;
    }
    s_facts = f;
}

int PlayerAI_PathRisesAbove2() { return s_facts.risesAbove2; }
int PlayerAI_GetFirstBounceIndex() { return s_facts.firstBounce; }
int PlayerAI_GetLastUsableIndex() { return s_facts.lastUsable; }
void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out)
{
    if (!out) return;
    *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (f) Selection_GetTargetPoint(f, out);
}

int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float)
{
    if (!f || !target) return 0;
    if (ManAction_IsRequestPending(f)) {
        // Slide-tackle style requests survive a move.
        switch (ManAction_GetRequestCode(f)) {
        case 53: case 54: case 56: case 260: break;
        default: ManAction_SetRequestPending(f, 0); break;
        }
    }
    if (kind >= 12 && kind <= 15) {
        const ManRef id = Footballer_GetId(f);
        const int side = MatchEntities_TeamToSide(id.team);
        const bool tired = Condition_GetSprintEnergy(id.team, id.slot) <= 0.0001f;
        const bool held = Selection_SideHasRecord(side) && !Selection_FindTeamFlag9(side);
        if (tired || held) kind = (kind == 12 || kind == 14) ? 8 : 9;
    }
    int code;
    switch (kind) {
    case 8: code = 100; break;
    case 9: code = 101; break;
    case 12: case 14: code = 106; break;
    case 13: code = 107; break;
    case 15: code = 108; break;
    default: return 0;
    }
    Footballer_SetTargetPosition(f, target);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 dir = {target->x - p->x, 0.0f, target->z - p->z, 1.0f};
    ManAction_PostAction(f, code);
    ManAction_SetDirection(f, &dir);
    return code;
}

void PlayerAI_ResetMan(int team, int slot)
{
    if (team >= 0 && team < 2 && slot >= 0 && slot < 11) s_plan[team][slot] = Plan{};
}

void PlayerAI_DropStalePlay(Footballer *) {}

void PlayerAI_UpdateLeadChasers() {}
