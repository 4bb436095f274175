/*
 * Supplies empty marking entry points that hold no state.
 */
#include "game/ai/MarkHelper.h"

void MarkHelper_Init() {}
void MarkHelper_Reset() {}
void MarkHelper_Update() {}
