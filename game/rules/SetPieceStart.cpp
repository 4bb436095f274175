#include "game/rules/SetPieceStart.h"

#include "game/actions/ManFlags.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "game/match/Ball.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

void SetPieceStart_Init() {}
void SetPieceStart_Tick() {}
namespace {
int s_layer; // the set-piece layer's id, 0 none

Footballer *Taker()
{
    return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker());
}

void ClearLayer()
{
    if (s_layer) ManFlags_RemoveLayer(s_layer);
    s_layer = 0;
}
} // namespace

// The taker's controller slot moves on once the kick is taken, and the match
// behaviours come back.
void SetPieceStart_OnTaken()
{
    ActiveMan_LockSlot(Taker());
    ClearLayer();
}

// While the restart is set up the match behaviours are off (but for flags 12
// and 22) and so are the team rows; the layer gives them back when taken.
static void PushSetPieceLayer()
{
    ClearLayer();
    ManFlags_BeginLayer();
    for (int flag = 0; flag <= 22; flag++)
        if (flag != 12 && flag != 22) ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, flag, 0, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 1, 0);
    s_layer = ManFlags_CommitLayer(1);
}

void SetPieceStart_Start()
{
    BallState *ball = MatchEntities_GetBall();
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
    Ball_SavePosition(ball);
    PowerBar_ResetAll();
    PushSetPieceLayer();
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

void SetPieceStart_SwitchRestart() {}
