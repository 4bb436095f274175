#include "game/rules/PenaltyTake.h"

#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

void PenaltyTake_OnPress(Footballer *) {}
void PenaltyTake_OnHeld(Footballer *) {}
void PenaltyTake_Shoot(Footballer *) {}
void PenaltyTake_OnStick(Footballer *, const Vector4 *) {}
void PenaltyTake_KeeperPickZone(Footballer *) {}
void PenaltyTake_KeeperHoldZone(Footballer *) {}
void PenaltyTake_KeeperStick(Footballer *, const Vector4 *) {}
void PenaltyTake_KeeperZoneFromStick() {}

void PenaltyTake_Begin() {}

void PenaltyTake_Update()
{
    if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
}
