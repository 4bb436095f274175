#include "game/rules/SetPieceStart.h"

#include "game/actions/ManFlags.h"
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
} // namespace

void SetPieceStart_OnTaken()
{
    if (s_layer) ManFlags_RemoveLayer(s_layer);
    s_layer = 0;
}

// While the restart is set up the match behaviours are off (but for flags 12
// and 22) and so are the team rows; the layer gives them back when taken.
static void PushSetPieceLayer()
{
    SetPieceStart_OnTaken();
    ManFlags_BeginLayer();
    for (int flag = 0; flag <= 22; flag++)
        if (flag != 12 && flag != 22) ManFlags_LayerSetBit(2, flag, 0, 0, 0);
    ManFlags_LayerSetFlags(1, 0, 0, 0);
    ManFlags_LayerSetFlags(1, 0, 1, 0);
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
    if (!MatchClock_IsRunning()) MatchClock_Start();
    MatchPhase_RequestAdvanceFromRestart();
}

void SetPieceStart_SwitchRestart() {}
