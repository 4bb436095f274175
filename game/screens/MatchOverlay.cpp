#include "game/screens/MatchOverlay.h"

#include "game/data/EventQueue.h"

namespace {
int s_loads;
} // namespace

void MatchOverlay_ResetTimers() {}

void MatchOverlay_RunMatchLoad()
{
    s_loads++;
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
}

int MatchOverlay_GetLoadCount() { return s_loads; }
