/*
 * Both entries are empty, so calling them has no effect.
 */
#include "game/ai/ClosingDown.h"

void ClosingDown_Init() {}
void ClosingDown_Update() {}
