// What the match asks of the front end and the game state above it. The
// match includes nothing of either: the shell installs this record of
// functions at start-up. Until then (tools and tests that build a match from
// code) every entry answers as an absent front end would: no match-running
// game state, primary port 0 with no device, every port in use connected
// (none is in use), no statistics screen, and the commands do nothing.
#pragma once
#include <cstdint>

// A controller port's action states as the match reads them: 20 action
// slots, each with held, pressed and released edges, double and triple
// presses, the signed raw value (full scale 32767) and the value / 32767.
struct MatchPadRecord {
    int32_t held[20];
    int32_t pressed[20];
    int32_t released[20];
    int32_t doubleTap[20];
    int32_t tripleTap[20];
    int32_t value[20];
    float amount[20];
};
static_assert(sizeof(MatchPadRecord) == 560, "pad record layout");

struct MatchHost {
    // 1 while the game state is "match running" (no screen over the match).
    int (*isMatchRunning)();
    // The layout menu's primary controller port (0 to 3).
    int (*primaryPort)();
    // 1 when the port has a device mapped and present.
    int (*isPortConnected)(int port);
    // 1 when every port in use has its device connected.
    int (*areUsedPortsConnected)();
    // Takes the port's action record of this frame for the match's pad
    // step; the front end keeps it for the debug consumers.
    void (*takePortActions)(int port);
    // 1 when the match statistics screen is the current screen.
    int (*isStatsScreenCurrent)();
    // Pushes the match statistics screen.
    void (*showStatsScreen)();
    // Clears the in-match team management's pending substitutions.
    void (*clearPendingSubstitutions)();
    // The port's action record as the pad step took it this frame (all idle
    // for a port without one).
    void (*getPortRecord)(int port, MatchPadRecord *out);
    // The controllers' millisecond clock.
    uint64_t (*padTimeMs)();
    // Marks a controller port in use by the match (or not), and clears
    // every port's mark.
    void (*setPortInUse)(int port, int on);
    void (*clearPortsInUse)();
};

// Installs the record; a null entry (or a null record) keeps the default.
void MatchHost_Set(const MatchHost *host);
// The record in force, every entry set.
const MatchHost *MatchHost_Get();
