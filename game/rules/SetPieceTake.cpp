#include "game/rules/SetPieceTake.h"

#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

void SetPieceTake_OnKickPress(Footballer *) {}
void SetPieceTake_OnKickHeld(Footballer *) {}
void SetPieceTake_OnKickRelease(Footballer *) {}
void SetPieceTake_OnPassPress(Footballer *) {}
void SetPieceTake_OnAltPress(Footballer *) {}
void SetPieceTake_OnAltHeld(Footballer *) {}
void SetPieceTake_OnAltRelease(Footballer *) {}
void SetPieceTake_OnStick(Footballer *, const Vector4 *) {}
void SetPieceTake_OnSecondStick(Footballer *, const Vector4 *) {}

void SetPieceTake_Update()
{
    if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
}
