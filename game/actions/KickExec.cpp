#include "game/actions/KickExec.h"

namespace {
float s_aim = -100.0f;
}

void KickExec_SetSetPieceAim(float angle) { s_aim = angle; }
float KickExec_GetSetPieceAim() { return s_aim; }

void KickExec_Init() {}
void KickExec_InitPowerKick() {}
void KickExec_InitRestartKick() {}
void KickExec_InitHook() {}
void KickExec_StartHook() {}
void KickExec_Reset() {}
void KickExec_UpdateMarker(Footballer *) {}

int KickExec_PowerKick(ActionPlan *, BallState *, Footballer *, float) { return 1452; }
