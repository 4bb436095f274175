// The in-match overlay screen.
#pragma once

// The overlay screen's state word; 1 blocks the pause check.
int Dummy_GetState();
// Toggles the overlay marker of the port's side.
void Dummy_ToggleSideMarker(int port);
