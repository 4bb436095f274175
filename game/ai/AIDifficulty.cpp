/*
 * Offers two difficulty entries that change no state when called.
 */
#include "game/ai/AIDifficulty.h"

void AIDifficulty_InitDebugItem() {}
void AIDifficulty_Reset() {}
