// The computer's difficulty levels and their debug item. A stand-in until the
// team AI is built: its entries, called by the match handler, do nothing.
#pragma once

void AIDifficulty_InitDebugItem();
void AIDifficulty_Reset();
