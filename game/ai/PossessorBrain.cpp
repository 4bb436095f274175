#include "game/ai/PossessorBrain.h"

#include "game/ai/Difficulty.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"

void PossessorBrain_Init()
{
    PossessorBrain_ResetAll();
}

void PossessorBrain_Reset() {}

void PossessorBrain_ResetAll()
{
    for (int t = 0; t < 2; t++) AIContext_Reset(t);
}

void PossessorBrain_ControlGained() {}
void PossessorBrain_RestartReset() { PossessorBrain_ResetAll(); }

void PossessorBrain_Update()
{
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    if (!HolderWatch_IsCpuHolder()) return;
    if (HolderWatch_HasChanged()) {
        PossessorBrain_ResetAll();
        KickoffPlan_OnNewHolder();
        Difficulty_ResetDelays();
    }
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    PossessorBrain_ThinkAfresh(MatchEntities_GetMan(team, slot));
}

void PossessorBrain_ThinkAfresh(Footballer *f)
{
    if (!f) return;
    const int team = Footballer_GetTeam(f);
    if (team < 0 || team > 1) return;
    AIContext &ctx = *AIContext_Get(team);
    VirtualPad_Reset(&ctx.pad);
    const Vector4 *pos = Footballer_GetLocation(f);
    const float goalX = PITCHGEOM_GOAL_LINE_X * (MatchEntities_GetAttackSign(team) > 0 ? 1.0f : -1.0f);
    ctx.pad.stick = Vector4{goalX - pos->x, 0.0f, -pos->z, 1.0f};
    ctx.decisionCode = Difficulty_ThrottleOnBall(POSSCODE_DRIBBLE, f, &ctx);
}

void PossessorBrain_GetPad(VirtualPad *out, int team)
{
    if (team < 0 || team > 1) {
        VirtualPad_Reset(out);
        return;
    }
    *out = AIContext_Get(team)->pad;
}

int PossessorBrain_GetPadMoveMode(int team) { return (team == 0 || team == 1) ? AIContext_Get(team)->moveMode : 0; }
int PossessorBrain_GetDecisionCode(int team)
{
    return (team == 0 || team == 1) ? AIContext_Get(team)->decisionCode : POSSCODE_NONE;
}
