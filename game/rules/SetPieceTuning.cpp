/*
 * Empty entries: either may be called at any time, repeatedly.
 */
#include "game/rules/SetPieceTuning.h"

void SetPieceTuning_Init() {}
void SetPieceTuning_Reset() {}
