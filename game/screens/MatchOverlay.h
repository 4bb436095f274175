// The in-match overlay screen's timers.
#pragma once

void MatchOverlay_ResetTimers();
