// The match as the statistics tests start it: the default sheets' players
// (side x 100 + index), no active men on the controllers, 22 men standing
// along z, the ball on the centre spot, play running on a quiet clock with
// no restart, and possession and the match and team statistics cleared.
#pragma once
#include "game/control/ActiveMan.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"

inline void StatsMatch_Start()
{
    TeamSheet_ResetDefaults();
    TeamSheet_FillMatchPlayers();
    MatchEntities_Reset();
    ActiveMan_Init();
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++)
            Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, (float)s);
    Vector4 centre = {0, 0.11f, 0, 1};
    Ball_Reset(MatchEntities_GetBall(), &centre);
    MatchPhase_Reset();
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    MatchClock_InitQuiet();
    SetPieceState_SetRestartType(0);
    Possession_Init();
    MatchStats_Reset();
    TeamStats_Reset();
}
