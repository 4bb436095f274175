// Tackle outcome. A stand-in until user control is built: its entries, called
// by the match handler, do nothing.
#pragma once

void TackleOutcome_Init();
void TackleOutcome_Reset();
