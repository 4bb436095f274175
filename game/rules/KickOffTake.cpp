#include "game/rules/KickOffTake.h"

#include "game/actions/Action.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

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

} // namespace

void KickOffTake_OnPress(Footballer *) {}

void KickOffTake_Update()
{
    const int team = SetPieceState_GetTeam();
    const bool computer = SetPieceState_GetCoverSlot() == -1;
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) {
        if (SetPieceState_GetKickOffStep() != KICKOFFSTEP_START) return;
        // A man who stopped short of his place inside the centre circle
        // must not hold the match up: at the limit it is taken as it stands.
        const bool ready = SetPiecePos_KickOffReady() && MenAtTheirPlaces();
        if (!ready && SetPieceState_GetElapsed() < kKickOffWalkLimitS) return;
        if (Footballer *taker = MatchEntities_GetManChecked(team, SetPieceState_GetTaker()))
            Possession_GiveBallTo(taker);
        if (Footballer *receiver = MatchEntities_GetManChecked(team, SetPieceState_GetReceiver()))
            Footballer_ClearAIFlag(receiver);
        // From here on it is taken as a kick-off after a goal.
        SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
        SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
        if (!computer) SetPieceStart_PlayOnInPlace();
        return;
    }
    if (!computer) {
        // A human taker's press is not built yet: once the men are set he
        // gets the ball where he stands.
        if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
        return;
    }
    switch (SetPieceState_GetKickOffStep()) {
    case KICKOFFSTEP_START:
        SetPieceState_SetKickOffStep(KICKOFFSTEP_WAITING);
        break;
    case KICKOFFSTEP_WAITING:
        if (SetPieceState_GetElapsed() > kKickOffComputerWaitS) {
            SetPieceState_SetKickFromAim(SETPIECEKICK_KICKOFF_PASS);
            SetPieceState_SetKickOffStep(KICKOFFSTEP_KICK_CHOSEN);
        }
        break;
    case KICKOFFSTEP_KICK_CHOSEN:
        if (Footballer *taker = MatchEntities_GetManChecked(team, SetPieceState_GetTaker())) Action_Request246(taker);
        SetPieceState_SetKickOffStep(KICKOFFSTEP_KICK_POSTED);
        break;
    default:
        break;
    }
}
