// Stands in for the pitch until it is built: it keeps the mowing pattern
// the front end chose for the next match and the end-of-match wear switch
// (its developer line flips it; the wear itself is not drawn yet).
#pragma once

void Pitch2_SetPattern(int pattern);
int Pitch2_GetPattern();

// Flips the end-of-match wear switch and refreshes the pitch; answers the new state.
int Pitch2_ToggleWear();
int Pitch2_IsWearOn();
