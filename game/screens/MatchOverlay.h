// Stands in for the in-match overlay screen's timers until the screen is
// built: there are none to reset.
#pragma once

// A start-up step.
void MatchOverlay_ResetTimers();
