#include "game/rules/BallInHands.h"

#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

void BallInHands_OnKickPress(Footballer *) {}
void BallInHands_OnPassPress(Footballer *) {}
void BallInHands_OnStick(Footballer *, const Vector4 *) {}

void BallInHands_ResetRestart() {}

void BallInHands_Update()
{
    if (SetPieceSeq_GetStage() == SETPIECESEQ_SET || SetPieceState_GetElapsed() > kBallInHandsCountdown)
        SetPieceStart_PlayOnInPlace();
}
