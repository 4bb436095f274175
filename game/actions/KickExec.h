// Kick execution. (So far the least form: the set-piece aim the kick code
// reads, -100 when none.)
#pragma once

void KickExec_SetSetPieceAim(float angle);
float KickExec_GetSetPieceAim();
