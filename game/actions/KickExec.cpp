#include "game/actions/KickExec.h"

namespace {
float s_aim = -100.0f;
}

void KickExec_SetSetPieceAim(float angle) { s_aim = angle; }
float KickExec_GetSetPieceAim() { return s_aim; }
