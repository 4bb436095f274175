// Stands in for the current match's information record (round, length,
// clubs, kits, venue, controller ports) until the world database and the
// competitions that fill it are built: without a match record every getter
// of the record answers its "no record" value and its setters do nothing;
// the controller ports and one working copy of the current fixture are kept.
#pragma once
#include <cstdint>

// Round kind of the current match; 18 when there is no record.
int MatchInfo_GetRoundKind();
void MatchInfo_SetRoundKind(int kind);
// Game-speed setting; -1 when there is no record.
int MatchInfo_GetGameSpeed();
// Kit choices; 2 when there is no record.
int MatchInfo_GetHomeKit();
int MatchInfo_GetAwayKit();
void MatchInfo_SetHomeKit(int value);
void MatchInfo_SetAwayKit(int value);
// Number of sides driven by humans (0 to 2); 0 when there is no record.
int MatchInfo_GetHumanTeams();
void MatchInfo_SetHumanTeams(int count);
// The first controller port whose assignment is not 2 (unassigned); 0 when
// there is no record or every port is unassigned.
int MatchInfo_GetFirstUsedPort();

// A controller port's assignment; its first word is the team the port
// controls (-1 none).
struct MatchPortEntry {
    int32_t team;
    int32_t kind;
    int32_t slot;
};

// The port's entry (0 to 3); every port unassigned until set.
const MatchPortEntry *MatchInfo_GetPortEntry(int port);
// Assigns a port: `kind` of device, the team it controls, its slot.
void MatchInfo_SetPort(int port, int kind, int team, int slot);
// All four ports unassigned.
void MatchInfo_ResetPorts();

// ---- the current fixture ----------------------------------------------------
constexpr int MATCHINFO_FIXTURE_BYTES = 96;
constexpr int MATCHINFO_FIXTURE_EVENTS = 256;

// One match event of the fixture.
struct MatchInfoEvent {
    int32_t side;
    int32_t playerId;
    int32_t minute;
    int32_t kind;
};

// The working copy of the current fixture: 96 bytes, little-endian.
uint8_t *MatchInfo_GetFixture();
// Clears the fixture's event count.
void MatchInfo_ResetFixtureEvents(uint8_t *fixture);
// Appends a match event to the working fixture; dropped when full.
void MatchInfo_AddMatchEvent(int32_t side, int32_t playerId, int32_t minute, int32_t kind);
int MatchInfo_GetFixtureEventCount();
// Null out of range.
const MatchInfoEvent *MatchInfo_GetFixtureEvent(int index);
// Copies the working fixture back into the tournament.
void MatchInfo_CommitFixture();
// The tournament's copy of the current fixture as last committed; null while
// the current fixture has not been committed.
const uint8_t *MatchInfo_GetCommittedFixture();
// Makes (round, fixture) the match's fixture: its 96 bytes become the working
// copy (null clears it); it is not committed yet.
void MatchInfo_SetFixture(int32_t round, const uint8_t *fixture);
int32_t MatchInfo_GetFixtureRound();
// Stadium, weather and time of day of the match (kept by the match record).
void MatchInfo_SetVenue(int32_t stadium, int32_t weather, int32_t timeOfDay);
// Ports whose kind is 0 or 1.
int MatchInfo_CountActivePorts();

// The clubs, match length and game speed the front end sets up for the next
// match, kept as given.
void MatchInfo_SetHomeClub(int32_t clubId);
void MatchInfo_SetAwayClub(int32_t clubId);
int32_t MatchInfo_GetHomeClub();
int32_t MatchInfo_GetAwayClub();
void MatchInfo_SetMatchLength(int32_t matchLength);
int32_t MatchInfo_GetMatchLength();
void MatchInfo_SetGameSpeed(int32_t speed);
