#include "game/data/MatchInfo.h"

int MatchInfo_GetRoundKind() { return 18; }
void MatchInfo_SetRoundKind(int) {}
int MatchInfo_GetGameSpeed() { return -1; }
int MatchInfo_GetHomeKit() { return 2; }
int MatchInfo_GetAwayKit() { return 2; }
void MatchInfo_SetHomeKit(int) {}
void MatchInfo_SetAwayKit(int) {}
int MatchInfo_GetHumanTeams() { return 0; }
void MatchInfo_SetHumanTeams(int) {}
int MatchInfo_GetFirstUsedPort() { return 0; }

namespace {
MatchPortEntry s_ports[4] = {{-1, 2, 0}, {-1, 2, 0}, {-1, 2, 0}, {-1, 2, 0}};
const MatchPortEntry kNoPort = {-1, 2, 0};
} // namespace

const MatchPortEntry *MatchInfo_GetPortEntry(int port) { return (port >= 0 && port < 4) ? &s_ports[port] : &kNoPort; }

void MatchInfo_SetPort(int port, int kind, int team, int slot)
{
    if (port >= 0 && port < 4) s_ports[port] = MatchPortEntry{team, kind, slot};
}

void MatchInfo_ResetPorts()
{
    for (MatchPortEntry &p : s_ports) p = kNoPort;
}

#include <cstring>

namespace {
uint8_t s_fixture[MATCHINFO_FIXTURE_BYTES];
int32_t s_fixtureRound = -1;
uint8_t s_committed[MATCHINFO_FIXTURE_BYTES];
int s_hasCommitted;
MatchInfoEvent s_events[MATCHINFO_FIXTURE_EVENTS];
int s_eventCount;
} // namespace

uint8_t *MatchInfo_GetFixture() { return s_fixture; }

void MatchInfo_ResetFixtureEvents(uint8_t *)
{
    s_eventCount = 0;
}

void MatchInfo_AddMatchEvent(int32_t side, int32_t playerId, int32_t minute, int32_t kind)
{
    if (s_eventCount < MATCHINFO_FIXTURE_EVENTS) s_events[s_eventCount++] = MatchInfoEvent{side, playerId, minute, kind};
}

int MatchInfo_GetFixtureEventCount() { return s_eventCount; }

const MatchInfoEvent *MatchInfo_GetFixtureEvent(int index)
{
    return (index >= 0 && index < s_eventCount) ? &s_events[index] : nullptr;
}

void MatchInfo_CommitFixture()
{
    std::memcpy(s_committed, s_fixture, sizeof s_committed);
    s_hasCommitted = 1;
}

const uint8_t *MatchInfo_GetCommittedFixture() { return s_hasCommitted ? s_committed : nullptr; }

void MatchInfo_SetFixture(int32_t round, const uint8_t *fixture)
{
    s_fixtureRound = round;
    if (fixture)
        std::memcpy(s_fixture, fixture, sizeof s_fixture);
    else
        std::memset(s_fixture, 0, sizeof s_fixture);
    s_eventCount = 0;
    s_hasCommitted = 0;
}

int32_t MatchInfo_GetFixtureRound() { return s_fixtureRound; }

void MatchInfo_SetVenue(int32_t, int32_t, int32_t) {}

int MatchInfo_CountActivePorts()
{
    int n = 0;
    for (const MatchPortEntry &p : s_ports)
        if (p.kind == 0 || p.kind == 1) n++;
    return n;
}

namespace {
int32_t s_homeClub = -1;
int32_t s_awayClub = -1;
int32_t s_matchLength;
} // namespace

void MatchInfo_SetHomeClub(int32_t clubId) { s_homeClub = clubId; }
void MatchInfo_SetAwayClub(int32_t clubId) { s_awayClub = clubId; }
int32_t MatchInfo_GetHomeClub() { return s_homeClub; }
int32_t MatchInfo_GetAwayClub() { return s_awayClub; }
void MatchInfo_SetMatchLength(int32_t matchLength) { s_matchLength = matchLength; }
int32_t MatchInfo_GetMatchLength() { return s_matchLength; }
// Without a match record the speed has nowhere to go.
void MatchInfo_SetGameSpeed(int32_t) {}
