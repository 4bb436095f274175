#include "game/keeper/GKRecover.h"

#include "game/actions/ActionChain.h"
#include "game/keeper/GKAction.h"
#include "game/match/ActionPlan.h"
#include "game/match/Footballer.h"

namespace {

struct TeamRequests {
    GKHoldCheck hold;
    GKCatchWindow catchWindow;
    GKContactCheck contact;
    int32_t recovering;
    ActionChain chain;
};

struct {
    TeamRequests teams[2];
    int32_t initialised;
} s;

bool ValidTeam(int team) { return team == 0 || team == 1; }

uint8_t Step(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }

} // namespace

void GKRecover_ClearHoldCheck(int team)
{
    if (!ValidTeam(team)) return;
    s.teams[team].hold = GKHoldCheck{};
    s.teams[team].hold.mode = GKRECOVER_MODE_NEVER;
}

void GKRecover_ClearCatchWindow(int team)
{
    if (ValidTeam(team)) s.teams[team].catchWindow = GKCatchWindow{};
}

void GKRecover_ClearContactCheck(int team)
{
    if (!ValidTeam(team)) return;
    s.teams[team].contact = GKContactCheck{};
    s.teams[team].contact.mode = GKRECOVER_MODE_NEVER;
}

void GKRecover_ClearAll(int team)
{
    GKRecover_ClearHoldCheck(team);
    GKRecover_ClearCatchWindow(team);
    GKRecover_ClearContactCheck(team);
}

void GKRecover_SetHoldCheck(int team, int mode, const Vector4 *target)
{
    if (!ValidTeam(team)) return;
    GKHoldCheck &h = s.teams[team].hold;
    h.active = 1;
    h.mode = mode;
    h.target = target ? *target : Vector4{};
}

void GKRecover_SetCatchWindow(int team, int start, int end, const Vector4 *target)
{
    if (!ValidTeam(team)) return;
    GKCatchWindow &c = s.teams[team].catchWindow;
    c.active = 1;
    c.target = target ? *target : Vector4{};
    c.startStep = Step(start);
    c.pathIndex = Step(end - start);
    c.stepCounter = 0;
}

void GKRecover_SetContactCheck(int team, int mode, const Vector4 *target, int start, int end)
{
    if (!ValidTeam(team)) return;
    GKContactCheck &c = s.teams[team].contact;
    c.active = 1;
    c.mode = mode;
    c.target = target ? *target : Vector4{};
    c.startStep = Step(start);
    c.span = Step(end);
    c.stepCounter = 0;
}

int GKRecover_GetRequestActive(int team, int request)
{
    if (!ValidTeam(team)) return 0;
    switch (request) {
    case GKRECOVER_HOLD_CHECK: return s.teams[team].hold.active;
    case GKRECOVER_CONTACT_CHECK: return s.teams[team].contact.active;
    case GKRECOVER_CATCH_WINDOW: return s.teams[team].catchWindow.active;
    default: return 0;
    }
}

const GKHoldCheck *GKRecover_GetHoldCheck(int team) { return ValidTeam(team) ? &s.teams[team].hold : nullptr; }
const GKCatchWindow *GKRecover_GetCatchWindow(int team)
{
    return ValidTeam(team) ? &s.teams[team].catchWindow : nullptr;
}
const GKContactCheck *GKRecover_GetContactCheck(int team)
{
    return ValidTeam(team) ? &s.teams[team].contact : nullptr;
}

int GKRecover_IsRecovering(int team) { return ValidTeam(team) ? s.teams[team].recovering : 0; }

void GKRecover_ClearRequests()
{
    for (int t = 0; t < 2; t++) GKRecover_ClearAll(t);
}

void GKRecover_Init()
{
    GKAction_MeasureKeyedSaves();
    for (int t = 0; t < 2; t++) {
        GKRecover_ClearAll(t);
        s.teams[t].recovering = 0;
        ActionChain_Clear(&s.teams[t].chain);
    }
    s.initialised = 1;
}

void GKRecover_Reset() { s.initialised = 0; }
void GKRecover_RestartReset() {}
void GKRecover_Update() {}

void GKRecover_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    plan->chain = s.teams[team].chain;
    plan->flags &= (uint16_t)~ACTIONPLAN_HAS_MODE;
    ActionChain_Clear(&s.teams[team].chain);
}
