/*
 * Two lifecycle entries with empty bodies: calling them changes nothing.
 */
#include "game/rules/SetPieceMarking.h"

void SetPieceMarking_Init() {}
void SetPieceMarking_Reset() {}
