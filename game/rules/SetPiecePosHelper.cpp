/*
 * Both entries have empty bodies, so calling them changes nothing.
 */
#include "game/rules/SetPiecePosHelper.h"

void SetPiecePosHelper_Init() {}
void SetPiecePosHelper_Reset() {}
