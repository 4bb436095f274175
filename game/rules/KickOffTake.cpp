#include "game/rules/KickOffTake.h"

#include "game/actions/Action.h"
#include "game/actions/ActionHooks.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"

#include <cmath>

namespace {

// Until the kick-off is kicked, the period's kick-off waits for the men to
// have walked from the line-up to their places (the walk ends them within
// about 4 m of their spots), or for the limit.
constexpr float kKickOffPlaceTolerance = 4.5f; // metres
constexpr float kKickOffWalkLimitS = 25.0f;
// A computer taker kicks off this long after the kick-off starts.
constexpr float kKickOffComputerWaitS = 1.75f;

bool MenAtTheirPlaces()
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            if (!MatchEntities_IsManActive(t, m)) continue;
            Vector4 target, p;
            SetPiecePos_GetManTarget(&target, t, m);
            MatchEntities_GetManPosition(&p, t, m);
            if (std::hypot(target.x - p.x, target.z - p.z) > kKickOffPlaceTolerance) return false;
        }
    return true;
}

Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }

} // namespace

namespace {
int s_assist;
}

void KickOffTake_SetAssist(int on) { s_assist = on ? 1 : 0; }
int KickOffTake_GetAssist() { return s_assist; }

void KickOffTake_OnPress(Footballer *)
{
    if (SetPieceState_GetKickOffStep() != KICKOFFSTEP_WAITING) return;
    SetPieceState_SetKickFromAim(SETPIECEKICK_KICKOFF_PASS);
    SetPieceState_SetKickOffStep(KICKOFFSTEP_KICK_CHOSEN);
}

void KickOffTake_Update()
{
    const int team = SetPieceState_GetTeam();
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) {
        if (SetPieceState_GetKickOffStep() != KICKOFFSTEP_START) return;
        // A man who stopped short of his place inside the centre circle
        // must not hold the match up: at the limit it is taken as it stands.
        const bool ready = SetPiecePos_KickOffReady() && MenAtTheirPlaces();
        if (!ready && SetPieceState_GetElapsed() < kKickOffWalkLimitS) return;
        if (Footballer *taker = Taker()) Possession_GiveBallTo(taker);
        if (Footballer *receiver = MatchEntities_GetManChecked(team, SetPieceState_GetReceiver()))
            Footballer_ClearAIFlag(receiver);
        // From here on it is taken as a kick-off after a goal.
        SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
        SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
        if (ActionHooks_Get()->audioPlaySound) ActionHooks_Get()->audioPlaySound(KICKOFFTAKE_SOUND_READY);
        return;
    }
    switch (SetPieceState_GetKickOffStep()) {
    case KICKOFFSTEP_WAITING:
        // A human taker waits for his button.
        if (SetPieceState_GetCoverSlot() == -1 && SetPieceState_GetElapsed() > kKickOffComputerWaitS) {
            SetPieceState_SetKickFromAim(SETPIECEKICK_KICKOFF_PASS);
            SetPieceState_SetKickOffStep(KICKOFFSTEP_KICK_CHOSEN);
        }
        break;
    case KICKOFFSTEP_START:
        SetPieceState_SetKickOffStep(KICKOFFSTEP_WAITING);
        break;
    case KICKOFFSTEP_KICK_CHOSEN:
        if (Footballer *taker = Taker()) Action_Request246(taker);
        SetPieceState_SetKickOffStep(KICKOFFSTEP_KICK_POSTED);
        break;
    default:
        break;
    }
}
