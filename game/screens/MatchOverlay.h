// Stands in for the in-match overlay screen's timers until the screen is
// built: there are none to reset.
#pragma once

// A start-up step.
void MatchOverlay_ResetTimers();
// Loads the match and starts play: asks the game for the match start.
void MatchOverlay_RunMatchLoad();
// Match loads asked for since start-up.
int MatchOverlay_GetLoadCount();
