#include "game/keeper/GKPosition.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/ai/CpuPad.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

void GKPosition_Init() {}
void GKPosition_Reset() {}
void GKPosition_RestartReset() {}

void GKPosition_Update()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        if (!MatchEntities_IsManActive(t, 0) || ActiveMan_GetControlMode(t, 0) != CONTROL_KEEPER) continue;
        if (CpuPad_IsPadDriven(0, t)) continue;
        if (Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == 0) continue;
        Footballer *f = MatchEntities_GetMan(t, 0);
        if (!f) continue;
        Vector4 target;
        GKPosition_GetTarget(&target, t);
        Footballer_SetTargetPosition(f, &target);
        // Only as his animation ends or may be cut, as for the other men.
        const Man *man = Footballer_GetMan(f);
        if (!AnimProp_IsCurrentFinishing(man) && !AnimProp_IsCurrentFlag4OrFresh(man)) continue;
        if (MoveChoice_ChooseMove(f)) ManAction_PostAction(f, ACTION_LOCOMOTION);
    }
}

int GKPosition_IsKeeperEngaged(int) { return 0; }

void GKPosition_GetTarget(Vector4 *out, int team)
{
    if (!out) return;
    *out = Vector4{0, 0, 0, 1};
    if (team < 0 || team > 1) return;
    TeamShape_GetManSpot(out, team, 0);
    out->w = 1.0f;
}
