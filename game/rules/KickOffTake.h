// The taking of kick-offs. A period's kick-off becomes a kick-off after a
// goal once the men are ready (taker and receiver on their spots,
// everybody else out of the centre circle); a computer taker then plays the
// kick-off pass 1.75 s into the kick-off, a human one when he presses his
// shoot or pass button.
#pragma once

struct Footballer;

// The sound played as a period's kick-off becomes ready to be taken.
constexpr int KICKOFFTAKE_SOUND_READY = 27;

// Button 5 or 6 pressed: the kick-off pass, while the kick-off waits.
void KickOffTake_OnPress(Footballer *taker);
// A kick-off assist flag (no reader in play).
void KickOffTake_SetAssist(int on);
int KickOffTake_GetAssist();
// Every frame of a kick-off (restart types 1 and 10).
void KickOffTake_Update();
