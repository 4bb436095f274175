#include "game/actions/KickExec.h"

namespace {
float s_aim = -100.0f;
}

void KickExec_SetSetPieceAim(float angle) { s_aim = angle; }
float KickExec_GetSetPieceAim() { return s_aim; }

void KickExec_InitA() {}
void KickExec_InitB() {}
void KickExec_InitC() {}
void KickExec_InitD() {}
void KickExec_StartHook() {}
void KickExec_Reset() {}
void KickExec_UpdateMarker(Footballer *) {}
