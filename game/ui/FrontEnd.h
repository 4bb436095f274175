// Stands in for the front-end runtime until it is built: it keeps the
// typed-character ring and the two sides' squad selections; its per-frame
// step, shutdown and resource table do nothing yet.
#pragma once

struct SquadPick;

constexpr int FRONTEND_CHAR_RING = 128;

// Appends a typed character to the 128-entry text-input ring; the oldest
// character is overwritten when the ring is full.
void FrontEnd_PushChar(int character);
// Takes the oldest typed character; -1 when the ring is empty.
int FrontEnd_PopChar();
// Steps the front end (with the menu actions last polled).
void FrontEnd_Update();
// The squad-selection object of side 0 or 1; null for another side.
SquadPick *FrontEnd_GetSquadPick(int side);
// The squad selections back to their start (nothing committed or applied).
void FrontEnd_FreeSquadPicks();
void FrontEnd_Shutdown();
// Frees the front-end resources' lookup table and marks it absent.
void FrontEnd_FreeResourceTable();
