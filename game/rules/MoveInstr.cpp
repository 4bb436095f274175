/*
 * The three entries have empty bodies, so calling them changes no state.
 */
#include "game/rules/MoveInstr.h"

void MoveInstr_Init() {}
void MoveInstr_Reset() {}
void MoveInstr_Update() {}
