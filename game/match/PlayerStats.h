// Per-player match statistics of the human players: twelve counters for
// each controller port, read by the HUD's per-player page. No counter is
// kept yet, so every port reads twelve zeros.
#pragma once

constexpr int PLAYER_STATS_COUNTERS = 12;
constexpr int PLAYER_STATS_PORTS = 4;

// The twelve counters of the human player on a controller port (0..3); a
// port outside that range reads as zeros too. Never null.
const int *PlayerStats_GetPortCounters(int port);
