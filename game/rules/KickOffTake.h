// The taking of kick-offs. A stand-in until the set-piece taking is built:
// the human taker's press does nothing yet.
#pragma once

struct Footballer;

// Button 5 or 6 pressed: the kick-off pass.
void KickOffTake_OnPress(Footballer *taker);
