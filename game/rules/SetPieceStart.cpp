#include "game/rules/SetPieceStart.h"

#include "game/control/ActiveMan.h"
#include "game/match/Ball.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

void SetPieceStart_Init() {}
void SetPieceStart_Tick() {}
namespace {
Footballer *Taker()
{
    return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker());
}
} // namespace

// The taker's controller slot moves on once the kick is taken.
void SetPieceStart_OnTaken() { ActiveMan_LockSlot(Taker()); }

void SetPieceStart_Start()
{
    BallState *ball = MatchEntities_GetBall();
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
    Ball_SavePosition(ball);
    // The taker goes to a controller slot of his side; only a human taker's
    // controller is heard during the set piece.
    if (Taker()) {
        const int team = SetPieceState_GetTeam(), taker = SetPieceState_GetTaker();
        int slot = -1;
        const int human = ActiveMan_SetupSetPieceTaker(team, taker, &slot);
        SetPieceState_SetTakerPadSlot(human ? slot : -1);
        ActiveMan_SetupSetPieceOthers(team, taker, slot);
    }
    if (!MatchClock_IsRunning()) MatchClock_Start();
    MatchPhase_RequestAdvanceFromRestart();
}
