#include "game/ai/OffBallIdle.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/match/Footballer.h"
#include "game/ai/CpuPad.h"
#include "game/ai/IdleMen.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/common/Tweak.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

namespace {

int s_idleMs[2][11];

void ClearIdle()
{
    IdleMen_ClearDeselected();
    for (auto &team : s_idleMs)
        for (int &ms : team) ms = 0;
}

// A man a human has just switched away from stands until his idle time has
// run out; the first query already counts one frame.
bool StaysIdle(int t, int slot)
{
    if (!IdleMen_IsDeselected(t, slot) || PadSlot_CountTeamPads(t) == 0) return false;
    s_idleMs[t][slot] += FrameTiming_GetMsPerFrame();
    if (s_idleMs[t][slot] > g_tweak.deSelectedPlayerIdleTimeMs) {
        IdleMen_SetDeselected(t, slot, 0);
        s_idleMs[t][slot] = 0;
    }
    return true;
}

} // namespace

void OffBallIdle_Init() { ClearIdle(); }
void OffBallIdle_Reset() {}
void OffBallIdle_RestartReset() { ClearIdle(); }

void OffBallIdle_Update()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < 11; slot++) {
            if (!MatchEntities_IsManActive(t, slot) || ActiveMan_IsHumanControlled(t, slot)) continue;
            if (Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == slot) continue;
            if (CpuPad_IsPadDriven(slot, t)) continue;
            // The receiver of a pass in flight to his side is left to meet it.
            if (Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == t &&
                Possession_GetPassTargetSlot() == slot)
                continue;
            Footballer *f = MatchEntities_GetMan(t, slot);
            if (!f || StaysIdle(t, slot)) continue;
            Vector4 spot, pos;
            TeamShape_GetManSpot(&spot, t, slot);
            MatchEntities_GetManPosition(&pos, t, slot);
            spot.w = 1.0f;
            Footballer_SetTargetPosition(f, &spot);
            // The locomotion is chosen now and played by the code's executor,
            // only as his animation ends or may be cut: a move posted every
            // frame would queue behind the one playing, and the backlog would
            // hold him long after a pad takes him over.
            const Man *man = Footballer_GetMan(f);
            if (!AnimProp_IsCurrentFinishing(man) && !AnimProp_IsCurrentFlag4OrFresh(man)) continue;
            if (!MoveChoice_ChooseMove(f)) continue;
            ManAction_PostAction(f, ACTION_LOCOMOTION);
        }
    }
}
