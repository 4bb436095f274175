// Pass choice: the ball holder's two candidate passes. A stand-in until the
// player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

struct Footballer;

void PassChoice_Init();
void PassChoice_Reset();
void PassChoice_UpdateCandidates(Footballer *holder);
