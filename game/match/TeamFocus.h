// Team focus: each team's man of interest for the overlay, the man nearest
// the ball, or the penalty taker in a shoot-out.
#pragma once

// Init list: both slots 0.
void TeamFocus_Start();
// Reset list and teardown: nothing that is read changes.
void TeamFocus_Stop();
// Rules part of every tick.
void TeamFocus_Update();
// The team's focus slot; 0 for a team other than 0 or 1.
int TeamFocus_GetSlot(int team);

// The man nearest the ball is the control's answer.
struct TeamFocusHooks {
    int (*activeManNearestToBall)(int side);
};
// Installs the calls (null clears them).
void TeamFocus_SetHooks(const TeamFocusHooks *hooks);
