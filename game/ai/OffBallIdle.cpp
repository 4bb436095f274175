#include "game/ai/OffBallIdle.h"

#include "game/actions/ManAction.h"
#include "game/ai/CpuPad.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

void OffBallIdle_Init() {}
void OffBallIdle_Reset() {}
void OffBallIdle_RestartReset() {}

void OffBallIdle_Update()
{
    if (MatchPhase_GetState() != 3) return;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < 11; slot++) {
            if (!MatchEntities_IsManActive(t, slot) || ActiveMan_IsHumanControlled(t, slot)) continue;
            if (Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == slot) continue;
            if (CpuPad_IsPadDriven(slot, t)) continue;
            Footballer *f = MatchEntities_GetMan(t, slot);
            if (!f) continue;
            Vector4 spot, pos;
            TeamShape_GetManSpot(&spot, t, slot);
            MatchEntities_GetManPosition(&pos, t, slot);
            const Vector4 toSpot = {spot.x - pos.x, 0.0f, spot.z - pos.z, 1.0f};
            ManAction_PostAction(f, 119);
            ManAction_SetDirection(f, &toSpot);
        }
    }
}
