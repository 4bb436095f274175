#include "game/rules/KickOffTake.h"

#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

void KickOffTake_OnPress(Footballer *) {}

void KickOffTake_Update()
{
    const int team = SetPieceState_GetTeam();
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) {
        if (SetPieceState_GetKickOffStep() != KICKOFFSTEP_START || !SetPiecePos_KickOffReady()) return;
        if (Footballer *taker = MatchEntities_GetManChecked(team, SetPieceState_GetTaker()))
            Possession_GiveBallTo(taker);
        if (Footballer *receiver = MatchEntities_GetManChecked(team, SetPieceState_GetReceiver()))
            Footballer_ClearAIFlag(receiver);
        // From here on it is taken as a kick-off after a goal.
        SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
        SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
        SetPieceStart_PlayOnInPlace();
        return;
    }
    if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
}
