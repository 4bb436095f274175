#include "game/rules/SetPieceStart.h"

#include "game/match/Ball.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

void SetPieceStart_Init() {}
void SetPieceStart_Tick() {}
void SetPieceStart_OnTaken() {}

void SetPieceStart_Start()
{
    BallState *ball = MatchEntities_GetBall();
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
    Ball_SavePosition(ball);
    if (!MatchClock_IsRunning()) MatchClock_Start();
    MatchPhase_RequestAdvanceFromRestart();
}
