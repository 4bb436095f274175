#include "game/screens/MatchOverlay.h"

#include "game/data/EventQueue.h"

namespace {
int s_loads;
// The game's request that starts a match (queue 1).
constexpr int kRequestStartMatch = 2;
constexpr int kRequestQueue = 1;
} // namespace

void MatchOverlay_ResetTimers() {}

void MatchOverlay_RunMatchLoad()
{
    s_loads++;
    EventQueue_Post(kRequestQueue, kRequestStartMatch);
}

int MatchOverlay_GetLoadCount() { return s_loads; }
