#include "game/actions/KickExec.h"

namespace {
float s_aim = -100.0f;
}

void KickExec_SetSetPieceAim(float angle) { s_aim = angle; }
float KickExec_GetSetPieceAim() { return s_aim; }

#include "game/shell/ServiceLog.h"

void KickExec_InitA() { ServiceLog_Record("KickExec_InitA", 0); }
void KickExec_InitB() { ServiceLog_Record("KickExec_InitB", 0); }
void KickExec_InitC() { ServiceLog_Record("KickExec_InitC", 0); }
void KickExec_InitD() { ServiceLog_Record("KickExec_InitD", 0); }
void KickExec_StartHook() { ServiceLog_Record("KickExec_StartHook", 0); }
void KickExec_Reset() { ServiceLog_Record("KickExec_Reset", 0); }
void KickExec_UpdateMarker(Footballer *) { ServiceLog_Record("KickExec_UpdateMarker", 0); }
