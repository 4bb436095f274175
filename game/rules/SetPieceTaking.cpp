/*
 * Gives the match handler an entry that leaves all state unchanged.
 */
#include "game/rules/SetPieceTaking.h"

void SetPieceTaking_Init() {}
