/*
 * Holds the setup of the one current match, the controller port table and a working copy of the
 * fixture being played. The match record is a static object that counts as existing only while
 * s_info points at it, and the plain getters and setters test that pointer. The ports are
 * independent of it. A fixture is copied in by MatchInfo_SetFixture, gathers events during the
 * match, and goes back to its source on MatchInfo_CommitFixture.
 */
#include "game/data/MatchInfo.h"

#include "game/common/VersionInfo.h"
#include "game/data/Competition.h"

#include <cstring>

// Store reaches these fields through one member pointer type, so a field it sets must stay
// int32_t. MatchInfo_Create fills them by position, so a reordering must be made there too.
struct MatchInfoRecord {
    int32_t roundKind;
    int32_t matchLength;
    int32_t homeClub;
    int32_t awayClub;
    int32_t humanTeams;
    int32_t stadium;
    int32_t weather;
    int32_t timeOfDay;
    int32_t gameSpeed;
    int32_t homeKit;
    int32_t awayKit;
};

namespace {
MatchInfoRecord s_store;
MatchInfoRecord *s_info;
// Side 2 means not playing. It has to be set explicitly, because a zeroed entry would count as a
// port playing on side 0.
MatchPortEntry s_ports[4] = {{2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}};
const MatchPortEntry kNoPort = {2, 0, 0, 0};
int32_t s_portWord;
MatchInfoPortQuery s_primaryPort;
} // namespace

void MatchInfo_Create()
{
    // Creating again overwrites the same storage, so old values do not survive. A new record has
    // one human team, while the getter answers 0 when there is no record.
    s_store = MatchInfoRecord{ROUND_UNSET, 4, -1, -1, 1, -1, -1, -1, -1, 2, 2};
    s_info = &s_store;
}

// Nothing is on the heap; dropping the pointer is enough to make the getters answer their
// defaults.
void MatchInfo_Free() { s_info = nullptr; }
int MatchInfo_Exists() { return s_info ? 1 : 0; }
MatchInfoRecord *MatchInfo_GetRecord() { return s_info; }

int MatchInfo_GetRoundKind() { return s_info ? s_info->roundKind : ROUND_UNSET; }
int MatchInfo_GetGameSpeed() { return s_info ? s_info->gameSpeed : -1; }
int MatchInfo_GetHomeKit() { return s_info ? s_info->homeKit : 2; }
int MatchInfo_GetAwayKit() { return s_info ? s_info->awayKit : 2; }
int MatchInfo_GetHumanTeams() { return s_info ? s_info->humanTeams : 0; }
int32_t MatchInfo_GetHomeClub() { return s_info ? s_info->homeClub : -1; }
int32_t MatchInfo_GetAwayClub() { return s_info ? s_info->awayClub : -1; }
int32_t MatchInfo_GetMatchLength() { return s_info ? s_info->matchLength : 4; }
int32_t MatchInfo_GetStadium() { return s_info ? s_info->stadium : -1; }
int32_t MatchInfo_GetWeather() { return s_info ? s_info->weather : -1; }
int32_t MatchInfo_GetTimeOfDay() { return s_info ? s_info->timeOfDay : -1; }

namespace {
// Shared body of the setters: the member pointer picks the field, and 0 reports that there is no
// record.
int Store(int32_t MatchInfoRecord::*field, int32_t value)
{
    if (!s_info) return 0;
    s_info->*field = value;
    return 1;
}
} // namespace

int MatchInfo_SetRoundKind(int kind) { return Store(&MatchInfoRecord::roundKind, kind); }
int MatchInfo_SetGameSpeed(int32_t speed) { return Store(&MatchInfoRecord::gameSpeed, speed); }
void MatchInfo_SetHomeKit(int value) { Store(&MatchInfoRecord::homeKit, value); }
void MatchInfo_SetAwayKit(int value) { Store(&MatchInfoRecord::awayKit, value); }
int MatchInfo_SetHomeClub(int32_t clubId) { return Store(&MatchInfoRecord::homeClub, clubId); }
int MatchInfo_SetAwayClub(int32_t clubId) { return Store(&MatchInfoRecord::awayClub, clubId); }
int MatchInfo_SetMatchLength(int32_t length) { return Store(&MatchInfoRecord::matchLength, length); }
int MatchInfo_SetWeather(int32_t weather) { return Store(&MatchInfoRecord::weather, weather); }

int MatchInfo_SetHumanTeams(int count)
{
    // A refused count leaves the stored one unchanged.
    if (count < 0 || count > 2) return 0;
    return Store(&MatchInfoRecord::humanTeams, count);
}

int MatchInfo_SetStadium(int32_t stadium)
{
    return Store(&MatchInfoRecord::stadium, VersionInfo_GetDemoEdition() == 3 ? 21 : stadium);
}

int MatchInfo_SetTimeOfDay(int32_t timeOfDay)
{
    const int32_t demo = VersionInfo_GetDemoEdition();
    return Store(&MatchInfoRecord::timeOfDay, (demo == 3 || demo == 4) ? 0 : timeOfDay);
}

// Stores the three values as given; the demo edition substitutions belong to the single setters.
int MatchInfo_SetVenue(int32_t stadium, int32_t weather, int32_t timeOfDay)
{
    if (!s_info) return 0;
    s_info->stadium = stadium;
    s_info->weather = weather;
    s_info->timeOfDay = timeOfDay;
    return 1;
}

// ---- controller ports ---------------------------------------------------------

const MatchPortEntry *MatchInfo_GetPortEntry(int port) { return (port >= 0 && port < 4) ? &s_ports[port] : &kNoPort; }

void MatchInfo_SetPort(int port, int side, int value, int slot)
{
    if (port < 0 || port > 3 || side < 0 || side > 2 || slot < 0 || slot > 3) return;
    // The last field is the away flag, derived from the side: SetPort(2, 1, 0, 3) stores {1, 0, 3,
    // 1}.
    s_ports[port] = MatchPortEntry{side, value, slot, side == 1 ? 1 : 0};
}

// Slot and away flag keep their old values, so readers must look at the side first.
void MatchInfo_ResetPorts()
{
    for (MatchPortEntry &p : s_ports) {
        p.side = 2;
        p.value = 0;
    }
    s_portWord = 1;
}

int32_t MatchInfo_GetPortWord() { return s_portWord; }

int MatchInfo_CountActivePorts()
{
    int n = 0;
    for (const MatchPortEntry &p : s_ports) n += (p.side == 0 || p.side == 1) ? 1 : 0;
    return n;
}

int MatchInfo_CountPortsOnSide(int side)
{
    int n = 0;
    // The side test is needed besides the away flag, which is 0 for an unused port too. With sides
    // 0, 1, 1 and 2, side 0 counts one port and side 1 counts two.
    for (const MatchPortEntry &p : s_ports) n += ((p.side == 0 || p.side == 1) && p.away == side) ? 1 : 0;
    return n;
}

void MatchInfo_SetPrimaryPortQuery(MatchInfoPortQuery query) { s_primaryPort = query; }

// The lowest port number wins, and the query is asked only when no port is in use.
int MatchInfo_GetFirstUsedPort()
{
    for (int port = 0; port < 4; port++)
        if (s_ports[port].side != 2) return port;
    return s_primaryPort ? s_primaryPort() : 0;
}

namespace {
uint8_t s_fixture[MATCHINFO_FIXTURE_BYTES];
int32_t s_round = -1;
// Borrowed pointer to the caller's fixture; it must stay valid until it is committed or replaced.
uint8_t *s_remembered;
} // namespace

uint8_t *MatchInfo_GetFixture() { return s_info ? s_fixture : nullptr; }
int32_t MatchInfo_GetRound() { return s_round; }
const uint8_t *MatchInfo_GetRememberedFixture() { return s_remembered; }

// Works without a match record as well, though MatchInfo_GetFixture then hides the copy. The round
// is stored even when the fixture is null.
void MatchInfo_SetFixture(int32_t round, uint8_t *fixture)
{
    s_round = round;
    s_remembered = fixture;
    if (fixture)
        std::memcpy(s_fixture, fixture, sizeof s_fixture);
    else
        std::memset(s_fixture, 0, sizeof s_fixture);
}

// Forgetting the pointer makes a second commit do nothing. The working copy keeps its contents, so
// the result can still be read afterwards.
void MatchInfo_CommitFixture()
{
    if (!s_remembered) return;
    std::memcpy(s_remembered, s_fixture, sizeof s_fixture);
    s_remembered = nullptr;
    Competition_CommitEvents();
}

void MatchInfo_AddMatchEvent(int32_t side, int32_t playerId, int32_t minute, int32_t kind)
{
    // The event goes into the working copy; the remembered fixture does not change before the
    // commit.
    if (s_info) Competition_AddFixtureEvent(s_fixture, side, playerId, minute, kind);
}

void MatchInfo_ResetFixtureEvents(uint8_t *fixture)
{
    // Byte 6 is the event count. The rollback below runs even for a null fixture.
    if (fixture) fixture[6] = 0;
    Competition_RollbackEvents();
}
