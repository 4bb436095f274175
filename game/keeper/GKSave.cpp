#include "game/keeper/GKSave.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKSaveTable.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

namespace {

struct SaveState {
    int32_t humanRush[2];
    int32_t aiRush[2];
    int32_t hold[2];
    int32_t previousKind[2];
    int32_t distanceClass[2];
    ActionChain chains[2];
};

SaveState s;

bool ValidTeam(int team) { return team == 0 || team == 1; }

} // namespace

void GKSave_ResetAll()
{
    for (int t = 0; t < 2; t++) {
        ActionChain_Clear(&s.chains[t]);
        s.previousKind[t] = s.distanceClass[t] = 0;
        s.humanRush[t] = s.aiRush[t] = s.hold[t] = 0;
    }
}

void GKSave_Init()
{
    GKSave_ResetAll();
    GKSaveTable_InitTuning();
}

void GKSave_Reset() {}

void GKSave_PlayHold(int team)
{
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const Man *man = Footballer_GetMan(keeper);
    if (man && ManAnim_GetAnimId(man) == GKSAVE_ANIM_HOLD && !AnimProp_IsManFresh(man) &&
        !AnimProp_IsCurrentFinishing(man))
        return;
    ActionChain_Clear(&s.chains[team]);
    ActionChain_AddAnimRaw(&s.chains[team], GKSAVE_ANIM_HOLD, 0, GKSAVETABLE_REQUEST_ID);
    Action_Request239(keeper);
}

void GKSave_Update()
{
    const int teams = MatchEntities_GetTeamCount();
    for (int t = 0; t < teams && t < 2; t++) {
        if (s.hold[t]) GKSave_PlayHold(t);
        s.hold[t] = 0;
    }
}

void GKSave_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    plan->chain = s.chains[team];
    plan->flags = (uint16_t)((plan->flags & 0xE03F) | 0x30);
    ActionChain_Clear(&s.chains[team]);
}

int GKSave_IsSaving(int team)
{
    const Footballer *keeper = ValidTeam(team) ? MatchEntities_GetMan(team, 0) : nullptr;
    const Man *man = keeper ? Footballer_GetMan(keeper) : nullptr;
    return man && AnimProp_Flag62(ManAnim_GetAnimId(man)) ? 1 : 0;
}

void GKSave_SetHumanRush(int team, int on)
{
    if (ValidTeam(team)) s.humanRush[team] = on != 0;
}
void GKSave_SetAIRush(int team, int on)
{
    if (ValidTeam(team)) s.aiRush[team] = on != 0;
}
int GKSave_IsHumanRush(int team) { return ValidTeam(team) ? s.humanRush[team] : 0; }
int GKSave_IsAIRush(int team) { return ValidTeam(team) ? s.aiRush[team] : 0; }
int GKSave_RequestHold(int team)
{
    if (ValidTeam(team)) s.hold[team] = 1;
    return team;
}
int GKSave_IsHoldRequested(int team) { return ValidTeam(team) ? s.hold[team] : 0; }
const ActionChain *GKSave_GetPreparedChain(int team) { return ValidTeam(team) ? &s.chains[team] : nullptr; }
