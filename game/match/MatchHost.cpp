/*
 * Holds the table of calls through which the match reaches the front end, and fills any gap in it
 * with a function that answers as if no front end were there. MatchHost_Set rewrites the table in
 * place and MatchHost_Get returns its address, so callers need no null test on an entry and a kept
 * pointer sees later installs.
 */
#include "game/match/MatchHost.h"

namespace {

int NotRunning() { return 0; }
int PrimaryPortZero() { return 0; }
int NoDevice(int) { return 0; }
int NoPortInUse() { return 1; }
void NoRecord(int) {}
int NoStatsScreen() { return 0; }
void NoScreen() {}
void NoSubstitutions() {}
void IdleRecord(int, MatchPadRecord *out)
{
    if (out) *out = MatchPadRecord{};
}
uint64_t NoClock() { return 0; }
void NoPortMark(int, int) {}
void NoPortMarks() {}

// The entries are positional and must follow the field order of MatchHost; several share a
// signature, so two swapped ones would still compile.
const MatchHost kAbsent = {NotRunning,      PrimaryPortZero, NoDevice, NoPortInUse,
                           NoRecord,        NoStatsScreen,   NoScreen, NoSubstitutions,
                           IdleRecord,      NoClock,         NoPortMark, NoPortMarks};

MatchHost s_host = kAbsent;

template <typename Fn>
void Take(Fn *to, Fn from, Fn fallback)
{
    *to = from ? from : fallback;
}

} // namespace

void MatchHost_Set(const MatchHost *host)
{
    // A null entry falls back to kAbsent, not to what an earlier call installed, so each install
    // must pass its full set.
    const MatchHost in = host ? *host : kAbsent;
    Take(&s_host.isMatchRunning, in.isMatchRunning, kAbsent.isMatchRunning);
    Take(&s_host.primaryPort, in.primaryPort, kAbsent.primaryPort);
    Take(&s_host.isPortConnected, in.isPortConnected, kAbsent.isPortConnected);
    Take(&s_host.areUsedPortsConnected, in.areUsedPortsConnected, kAbsent.areUsedPortsConnected);
    Take(&s_host.takePortActions, in.takePortActions, kAbsent.takePortActions);
    Take(&s_host.isStatsScreenCurrent, in.isStatsScreenCurrent, kAbsent.isStatsScreenCurrent);
    Take(&s_host.showStatsScreen, in.showStatsScreen, kAbsent.showStatsScreen);
    Take(&s_host.clearPendingSubstitutions, in.clearPendingSubstitutions, kAbsent.clearPendingSubstitutions);
    Take(&s_host.getPortRecord, in.getPortRecord, kAbsent.getPortRecord);
    Take(&s_host.padTimeMs, in.padTimeMs, kAbsent.padTimeMs);
    Take(&s_host.setPortInUse, in.setPortInUse, kAbsent.setPortInUse);
    Take(&s_host.clearPortsInUse, in.clearPortsInUse, kAbsent.clearPortsInUse);
}

const MatchHost *MatchHost_Get() { return &s_host; }
