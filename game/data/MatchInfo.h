// The current match's information record (round kind, length, clubs,
// user-team count, venue, game speed, kits), owned by the game data, and
// the controller port table. Without a record every getter answers its
// default and every setter returns 0 and does nothing. Beside them one
// working copy of the current fixture is kept.
#pragma once
#include "game/match/MatchEntities.h"
#include <cstdint>

// A new record (round kind 18, one user team) / frees it; the game data
// makes one at start-up.
void MatchInfo_Create();
void MatchInfo_Free();
int MatchInfo_Exists();
// The record the game data made; null before it or after it is freed.
struct MatchInfoRecord;
MatchInfoRecord *MatchInfo_GetRecord();

// Round kind of the current match; 18 when there is no record.
int MatchInfo_GetRoundKind();
int MatchInfo_SetRoundKind(int kind);
// Game speed; -1 when there is no record.
int MatchInfo_GetGameSpeed();
int MatchInfo_SetGameSpeed(int32_t speed);
// Kits; 2 when there is no record. The setters store silently.
int MatchInfo_GetHomeKit();
int MatchInfo_GetAwayKit();
void MatchInfo_SetHomeKit(int value);
void MatchInfo_SetAwayKit(int value);
// Number of sides driven by humans (0 to 2); 0 when there is no record;
// the setter refuses other counts.
int MatchInfo_GetHumanTeams();
int MatchInfo_SetHumanTeams(int count);
// Clubs (-1), match length (4) and venue (-1 each) when there is no record.
int MatchInfo_SetHomeClub(int32_t clubId);
int MatchInfo_SetAwayClub(int32_t clubId);
int32_t MatchInfo_GetHomeClub();
int32_t MatchInfo_GetAwayClub();
int MatchInfo_SetMatchLength(int32_t matchLength);
int32_t MatchInfo_GetMatchLength();
int MatchInfo_SetVenue(int32_t stadium, int32_t weather, int32_t timeOfDay);
// Stadium 21 in place of any other in demo edition 3.
int MatchInfo_SetStadium(int32_t stadium);
int MatchInfo_SetWeather(int32_t weather);
// Time of day 0 in place of any other in demo editions 3 and 4.
int MatchInfo_SetTimeOfDay(int32_t timeOfDay);
int32_t MatchInfo_GetStadium();
int32_t MatchInfo_GetWeather();
int32_t MatchInfo_GetTimeOfDay();

// ---- controller ports ---------------------------------------------------------
// The port's entry (MatchPortEntry, beside the match entities) (0 to 3; another port reads as not playing).
const MatchPortEntry *MatchInfo_GetPortEntry(int port);
// Stores side, value and slot and sets the away flag; any argument out of
// range (port 0..3, side 0..2, slot 0..3): nothing.
void MatchInfo_SetPort(int port, int side, int value, int slot);
// Every port not playing, value 0; the port word 1.
void MatchInfo_ResetPorts();
// The word beside the table that the in-game team management reads.
int32_t MatchInfo_GetPortWord();
// Ports whose side is 0 or 1.
int MatchInfo_CountActivePorts();
// Playing ports whose away flag equals the side.
int MatchInfo_CountPortsOnSide(int side);
// The first port whose side is not 2; when there is none, the front end's
// primary port (0 until the front end installs its query).
int MatchInfo_GetFirstUsedPort();
typedef int (*MatchInfoPortQuery)();
void MatchInfo_SetPrimaryPortQuery(MatchInfoPortQuery query);

// ---- the current fixture ----------------------------------------------------
// The match plays one fixture of the tournament: the record remembers its
// round and the tournament's fixture, and keeps a working copy of its 96
// bytes (little-endian, MATCHINFO_FIXTURE_BYTES beside the match entities)
// that the match writes its result and events into.

// The working copy; null when there is no record.
uint8_t *MatchInfo_GetFixture();
// The round of the fixture remembered last (-1 for none).
int32_t MatchInfo_GetRound();
// Remembers the round and the tournament's fixture and copies the fixture
// into the working copy; a null fixture forgets it and clears the copy.
void MatchInfo_SetFixture(int32_t round, uint8_t *fixture);
// The tournament's fixture the match will write back into; null when none.
const uint8_t *MatchInfo_GetRememberedFixture();
// With a remembered fixture: copies the working copy back over it, forgets
// it and commits the tournament's events.
void MatchInfo_CommitFixture();
// Appends an event to the working copy (see Competition_AddFixtureEvent).
void MatchInfo_AddMatchEvent(int32_t side, int32_t playerId, int32_t minute, int32_t kind);
// Clears the fixture's event count and drops the tournament's events added
// since its last commit (a restarted match).
void MatchInfo_ResetFixtureEvents(uint8_t *fixture);
