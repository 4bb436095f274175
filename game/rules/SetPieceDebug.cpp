/*
 * Does nothing when called, because its one entry has an empty body.
 */
#include "game/rules/SetPieceDebug.h"

void SetPieceDebug_Draw() {}
