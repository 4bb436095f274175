/*
 * Provides three entries with empty bodies, so calling them changes nothing.
 */
#include "game/rules/SetPieceDistrib.h"

void SetPieceDistrib_Init() {}
void SetPieceDistrib_Reset() {}
void SetPieceDistrib_Update() {}
