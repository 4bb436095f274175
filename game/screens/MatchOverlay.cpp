#include "game/screens/MatchOverlay.h"

void MatchOverlay_ResetTimers() {}
