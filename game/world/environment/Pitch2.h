// Stands in for the pitch until it is built: it keeps the mowing pattern
// the front end chose for the next match and the end-of-match wear switch
// (its developer line flips it; the wear itself is not drawn yet).
#pragma once

void Pitch2_SetPattern(int pattern);
int Pitch2_GetPattern();

// Flips the end-of-match wear switch and refreshes the pitch; answers the new state.
int Pitch2_ToggleWear();
int Pitch2_IsWearOn();

// The pitch's match life; nothing is loaded or drawn yet.
void Pitch2_Reset();
int Pitch2_Init(int weather, int timeOfDay, int stadium);
// The wear step for the shown minute.
int Pitch2_Update(int minute);
// Layer 0..3.
int Pitch2_RenderLayer(int layer);
void Pitch2_DeInit();
