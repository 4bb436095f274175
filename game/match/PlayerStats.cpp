/*
 * Hands out one shared constant table, whichever port is asked for.
 */
#include "game/match/PlayerStats.h"

namespace {

const int kNoCounters[PLAYER_STATS_COUNTERS] = {};

} // namespace

const int *PlayerStats_GetPortCounters(int port)
{
    (void)port;
    return kNoCounters;
}
