#include "game/data/Competition.h"

#include "Core/file/LittleEndian.h"

#include <cstring>

namespace {

int s_teamCount;
int s_kind = COMPETITION_NONE;
int s_round;
CompetitionRules s_activeRules = {8, 0, 0, 0};
int32_t s_userClub[4] = {-1, -1, -1, -1};

struct PlayerRecord {
    int32_t playerId;
    int32_t appearances;
    int32_t goals;
    int32_t cards;
    int32_t suspension;
    int32_t fitness;
    int32_t injured;
};
constexpr int kPlayerRecords = 64;
PlayerRecord s_players[kPlayerRecords];
int s_playerCount;

// The player's record; with `add`, a new one when he has none and there is
// room; null otherwise.
PlayerRecord *FindPlayer(int32_t playerId, bool add)
{
    for (int i = 0; i < s_playerCount; i++)
        if (s_players[i].playerId == playerId) return &s_players[i];
    if (!add || s_playerCount >= kPlayerRecords) return nullptr;
    s_players[s_playerCount] = PlayerRecord{playerId, 0, 0, 0, 0, -1, 0};
    return &s_players[s_playerCount++];
}

constexpr int kRounds = 8, kFixturesPerRound = 8, kFixtureBytes = 96;
uint8_t s_fixtures[kRounds][kFixturesPerRound][kFixtureBytes];
int s_fixtureCount[kRounds];

} // namespace

int Competition_CheckRecord(const uint8_t *record, uint32_t size)
{
    if (!record || size < TOURNAMENT_BYTES) return TOURNAMENT_CHECK_SIZE;
    auto word = [&](uint32_t at) { return LittleEndian_S32(record + at); };
    auto within = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    if (!within(word(TOURNAMENT_KIND), 0, 8) || !within(word(TOURNAMENT_SKILL), 0, 5) ||
        !within(word(TOURNAMENT_MATCH_LENGTH), 0, 4) || !within(word(TOURNAMENT_EXTRA_TIME), 0, 5) ||
        !within(word(TOURNAMENT_LEGS), 0, 2))
        return TOURNAMENT_CHECK_SETTINGS;
    if (!std::memchr(record + TOURNAMENT_NAME, 0, TOURNAMENT_NAME_BYTES)) return TOURNAMENT_CHECK_NAME;
    if (!within(word(TOURNAMENT_TEAM_COUNT), 0, TOURNAMENT_MAX_TEAMS) ||
        !within(word(TOURNAMENT_HUMAN_COUNT), 0, TOURNAMENT_MAX_HUMANS))
        return TOURNAMENT_CHECK_TEAMS;
    if (!within(word(TOURNAMENT_ROUND_INDEX), 0, TOURNAMENT_MAX_ROUNDS - 1)) return TOURNAMENT_CHECK_ROUND_INDEX;
    const int32_t fixtures = word(TOURNAMENT_FIXTURE_COUNT);
    if (!within(fixtures, 0, TOURNAMENT_MAX_FIXTURES)) return TOURNAMENT_CHECK_FIXTURES;
    for (int r = 0; r < TOURNAMENT_MAX_ROUNDS; r++) {
        const uint8_t *round = record + TOURNAMENT_ROUNDS + r * TOURNAMENT_ROUND_BYTES;
        if (round[3] == ROUND_END_MARKER) break;
        for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
            int16_t slot = LittleEndian_S16(round + ROUND_FIXTURE_SLOTS + 2 * i);
            if (slot != -1 && !within(slot, 0, TOURNAMENT_MAX_FIXTURES - 1)) return TOURNAMENT_CHECK_FIXTURES;
        }
    }
    const int32_t events = word(TOURNAMENT_EVENT_COUNT);
    if (!within(events, 0, TOURNAMENT_MAX_EVENTS) || !within(word(TOURNAMENT_COMMITTED_EVENTS), 0, events))
        return TOURNAMENT_CHECK_EVENTS;
    for (int f = 0; f < fixtures; f++) {
        const uint8_t *fixture = record + TOURNAMENT_FIXTURES + f * TOURNAMENT_FIXTURE_BYTES;
        const int8_t count = (int8_t)fixture[FIXTURE_EVENT_COUNT];
        const int16_t first = LittleEndian_S16(fixture + FIXTURE_FIRST_EVENT);
        if (count < 0 || (count > 0 && (first < 0 || first + count > events))) return TOURNAMENT_CHECK_EVENTS;
    }
    return TOURNAMENT_CHECK_OK;
}

void Competition_Restart(Competition *) {}

void Competition_InitRules(CompetitionRules *rules)
{
    if (rules) *rules = CompetitionRules{8, 0, 0, 0};
    s_teamCount = 0;
}

int Competition_AddTeam(int32_t)
{
    if (s_teamCount >= 48) return 0;
    s_teamCount++;
    return 1;
}

int Competition_GetTeamCount() { return s_teamCount; }

void Competition_Start(CompetitionRules *rules)
{
    if (rules) s_activeRules = *rules;
    s_round = 0;
}

const CompetitionRules *Competition_GetActiveRules() { return &s_activeRules; }

void Competition_ProcessResults() { s_round++; }
int Competition_GetRoundIndex() { return s_round; }
void Competition_DestroyRules(CompetitionRules *) {}

void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest)
{
    static const int32_t kSix[] = {5800, 5816, 5851, 5853, 5861, 5908};
    static const int32_t kTwenty[] = {5800, 5877, 5895, 5930, 5935, 5952, 6019, 6070, 6106, 5886,
                                      6111, 6156, 6189, 6232, 6243, 6247, 6262, 6293, 6328, 6368};
    CompetitionRules rules{};
    if (fixturesSetupTest) {
        Competition_InitRules(&rules);
        rules.kind = 0;
        rules.teamCount = 2;
        rules.legs = 1;
        rules.groupCount = 1;
        for (int32_t club : kSix) Competition_AddTeam(club);
        Competition_Start(&rules);
    } else if (matchesTest) {
        Competition_InitRules(&rules);
        rules.kind = 3;
        rules.teamCount = 16;
        rules.legs = 1;
        rules.groupCount = 2;
        for (int32_t club : kTwenty) Competition_AddTeam(club);
        Competition_Start(&rules);
        Competition_ProcessResults();
    } else {
        return;
    }
    Competition_DestroyRules(&rules);
}

namespace {
int s_matchLength = 4; // 90 game minutes in five real ones
int32_t s_skillLevel = 2;
int32_t s_extraTimeRule;
int s_recordedResults;
int s_changed;
} // namespace

int Competition_GetKind() { return s_kind; }
void Competition_SetKind(int kind) { s_kind = kind; }

namespace {
int s_completed;
}
int Competition_IsCompleted() { return s_completed; }
void Competition_SetCompleted(int flag) { s_completed = flag ? 1 : 0; }
int Competition_IsFinished() { return 0; }

namespace {
uint16_t s_events[COMPETITION_MAX_EVENTS];
int s_eventCount;
int s_committedEvents;
} // namespace

void Competition_Reset()
{
    Competition_ClearFixtures();
    s_eventCount = 0;
    s_committedEvents = 0;
    s_teamCount = 0;
    s_kind = COMPETITION_NONE;
    // A fresh competition plays the middle length and has not been saved.
    s_matchLength = 2;
    s_changed = 1;
    s_round = 0;
    s_activeRules = CompetitionRules{8, 0, 0, 0};
    s_playerCount = 0;
    for (int32_t &c : s_userClub) c = -1;
}

int Competition_AddUserTeam(int userIndex, int32_t clubId)
{
    if (userIndex < 0 || userIndex > 3) return 0;
    s_userClub[userIndex] = clubId;
    return 1;
}

void Competition_SetMatchRules(int32_t skill, int32_t matchLength, int32_t extraTimeRule)
{
    Competition_SetSkillLevel(skill);
    Competition_SetMatchLength(matchLength);
    Competition_SetExtraTimeRule(extraTimeRule);
}

void Competition_AddAppearance(int32_t playerId)
{
    if (PlayerRecord *p = FindPlayer(playerId, true)) p->appearances++;
}

void Competition_AddPlayerGoals(int32_t playerId, int32_t goals, int32_t)
{
    if (PlayerRecord *p = FindPlayer(playerId, true)) p->goals += goals;
}

void Competition_AddPlayerCard(int32_t playerId, int32_t red)
{
    PlayerRecord *p = FindPlayer(playerId, true);
    if (!p) return;
    p->cards++;
    if (red) p->suspension = 3;
}

void Competition_AddPlayerBookings(int32_t, int32_t, int32_t) {}
void Competition_GiveRandomInjury(int32_t playerId)
{
    if (PlayerRecord *p = FindPlayer(playerId, true)) p->injured = 1;
}

void Competition_SetPlayerFitness(int32_t playerId, int32_t fitness)
{
    if (fitness < 0 || fitness > 100) return;
    if (PlayerRecord *p = FindPlayer(playerId, true)) p->fitness = fitness;
}

int32_t Competition_GetAppearances(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->appearances : 0;
}

int32_t Competition_GetGoals(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->goals : 0;
}

int32_t Competition_GetCards(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->cards : 0;
}

int32_t Competition_GetSuspension(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->suspension : 0;
}

int32_t Competition_GetPlayerFitness(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->fitness : -1;
}

int Competition_IsPlayerInjured(int32_t playerId)
{
    const PlayerRecord *p = FindPlayer(playerId, false);
    return p ? p->injured : 0;
}

int Competition_AddFixture(int round, const uint8_t *fixture)
{
    if (round < 0 || round >= kRounds || !fixture || s_fixtureCount[round] >= kFixturesPerRound) return 0;
    std::memcpy(s_fixtures[round][s_fixtureCount[round]++], fixture, kFixtureBytes);
    return 1;
}

int Competition_GetFixtureCount(int round) { return (round >= 0 && round < kRounds) ? s_fixtureCount[round] : 0; }

uint8_t *Competition_GetStoredFixture(int round, int fixture)
{
    bool ok = round >= 0 && round < kRounds && fixture >= 0 && fixture < s_fixtureCount[round];
    return ok ? s_fixtures[round][fixture] : nullptr;
}

void Competition_ClearFixtures()
{
    for (int &n : s_fixtureCount) n = 0;
}

void Competition_SaveUserTeamSheet(int32_t, int) {}

int Competition_GetFirstLegScores(int, int, int *, int *) { return 0; }
int Competition_GetMatchLength() { return s_matchLength; }

int Competition_SetMatchLength(int length)
{
    if (length < 0 || length > 4) return 0;
    s_matchLength = length;
    return 1;
}


int Competition_FindNextUserRound()
{
    for (int r = 0; r < kRounds; r++)
        if (s_fixtureCount[r] > 0) return r;
    return -1;
}

uint8_t *Competition_GetNextFixture(int round) { return Competition_GetStoredFixture(round, 0); }

int Competition_GetUserOfTeam(int32_t clubId)
{
    for (int u = 0; u < 4; u++)
        if (clubId != -1 && s_userClub[u] == clubId) return u;
    return -1;
}

int Competition_SetSkillLevel(int32_t level)
{
    if (level < 0 || level > 5) return 0;
    s_skillLevel = level;
    return 1;
}

int32_t Competition_GetSkillLevel() { return s_skillLevel; }

int Competition_SetExtraTimeRule(int32_t rule)
{
    if (rule < 0 || rule > 5) return 0;
    s_extraTimeRule = rule;
    return 1;
}

int32_t Competition_GetExtraTimeRule() { return s_extraTimeRule; }

namespace {
// Without a tournament record the rounds carry no kind of their own: a
// single match plays round kind 0, a cup knockout rounds (1) of single ties,
// every other competition league rounds (2).
int RoundKindOfCompetition(int kind)
{
    if (kind == COMPETITION_SINGLE_MATCH) return ROUND_SINGLE_MATCH;
    if (kind == COMPETITION_CUP) return ROUND_CUP;
    return ROUND_LEAGUE;
}
} // namespace

int Competition_GetTieBreakAtMinute(int round, const uint8_t *fixture, int minute)
{
    if (s_kind == COMPETITION_NONE || round < 0 || round >= kRounds) return 0;
    const int roundKind = RoundKindOfCompetition(s_kind);
    if (roundKind == ROUND_SINGLE_MATCH) return s_extraTimeRule;
    if (roundKind != ROUND_CUP) return 0;
    // Every stored tie is a single leg: no fixture has a first leg.
    if (minute == 0) return s_extraTimeRule;
    if (!fixture) return 0;
    const int8_t home = (int8_t)fixture[4], away = (int8_t)fixture[5];
    if (home != away) return 0;
    if (minute >= 120) return 4;
    if (minute >= 90) return s_extraTimeRule;
    return 0;
}
void Competition_RecordResult(int, const uint8_t *) { s_recordedResults++; }
int Competition_GetRecordedResults() { return s_recordedResults; }
void Competition_SimulateCpuFixtures(int) {}
int Competition_IsRoundComplete() { return 1; }
void Competition_AdvanceRound() { s_round++; }
void Competition_SetChangedFlag(int changed) { s_changed = changed; }
int Competition_GetChangedFlag() { return s_changed; }

int Competition_IsPlayerSuspended(int32_t playerId) { return Competition_GetSuspension(playerId) > 0 ? 1 : 0; }

void Competition_ClearInjuryAndSuspension(int32_t playerId)
{
    if (PlayerRecord *p = FindPlayer(playerId, false)) {
        p->injured = 0;
        p->suspension = 0;
    }
}

int Competition_RestoreUserTeamSheet(int32_t, int) { return 0; }

// ---- match events -------------------------------------------------------------

namespace {
constexpr int kFixtureEventCount = 6, kFixtureLineups = 14, kFixtureFirstEvent = 78;

int FixtureEventCount(const uint8_t *fixture) { return static_cast<int8_t>(fixture[kFixtureEventCount]); }
int FixtureFirstEvent(const uint8_t *fixture) { return static_cast<int16_t>(LittleEndian_U16(fixture + kFixtureFirstEvent)); }

int32_t LineupPlayer(const uint8_t *fixture, int side, int slot)
{
    return static_cast<int16_t>(LittleEndian_U16(fixture + kFixtureLineups + (side * 16 + slot) * 2));
}
} // namespace

int Competition_AddFixtureEvent(uint8_t *fixture, int side, int32_t playerId, int minute, int kind)
{
    if (!fixture || kind < FIXTUREEVENT_GOAL || kind > FIXTUREEVENT_SUB_ON || side < 0 || side > 1) return 0;
    if (kind >= FIXTUREEVENT_BOOKING) return 1;
    if (s_eventCount == s_committedEvents) LittleEndian_Put16(fixture + kFixtureFirstEvent, (uint16_t)s_eventCount);
    const int count = FixtureEventCount(fixture);
    if (FixtureFirstEvent(fixture) + count != s_eventCount) return 0;
    if (s_eventCount >= COMPETITION_MAX_EVENTS || count < 0 || count >= COMPETITION_MAX_FIXTURE_EVENTS) return 0;
    const int lineup = kind == FIXTUREEVENT_OWN_GOAL ? 1 - side : side;
    int slot = -1;
    for (int i = 0; i < 16 && slot < 0; i++)
        if (LineupPlayer(fixture, lineup, i) == playerId) slot = i;
    if (slot < 0) return 0;
    s_events[s_eventCount++] =
        (uint16_t)((minute & 0x7f) | (side << 7) | (kind << 8) | (slot << 12));
    fixture[kFixtureEventCount] = (uint8_t)(count + 1);
    return 1;
}

int Competition_AddTeamEvent(uint8_t *fixture, int32_t clubId, int32_t playerId, int minute, int kind)
{
    if (!fixture) return 0;
    int32_t home = (int32_t)(LittleEndian_U32(fixture) & 0x7fffu);
    if (home & 0x4000) home -= 0x8000;
    return Competition_AddFixtureEvent(fixture, clubId == home ? 0 : 1, playerId, minute, kind);
}

const uint16_t *Competition_GetFixtureEvent(const uint8_t *fixture, int index)
{
    if (!fixture || index < 0 || index >= FixtureEventCount(fixture)) return nullptr;
    const int at = FixtureFirstEvent(fixture) + index;
    return (at >= 0 && at < s_eventCount) ? &s_events[at] : nullptr;
}

const uint16_t *Competition_GetLastFixtureEvent(const uint8_t *fixture)
{
    return fixture ? Competition_GetFixtureEvent(fixture, FixtureEventCount(fixture) - 1) : nullptr;
}

int32_t Competition_GetEventPlayerId(const uint8_t *fixture, const uint16_t *event)
{
    if (!fixture || !event) return -1;
    const int side = (*event >> 7) & 1, kind = (*event >> 8) & 0xf, slot = *event >> 12;
    return LineupPlayer(fixture, kind == FIXTUREEVENT_OWN_GOAL ? 1 - side : side, slot);
}

int Competition_GetEventCount() { return s_eventCount; }
int Competition_GetCommittedEventCount() { return s_committedEvents; }
void Competition_CommitEvents() { s_committedEvents = s_eventCount; }
void Competition_RollbackEvents() { s_eventCount = s_committedEvents; }
