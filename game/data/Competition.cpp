/*
 * Runs one football competition whose lasting state is a flat byte record in the tournament save
 * buffer, read and written through fixed offsets. Starting a competition resets that record, adds
 * the teams and lets one generator lay out rounds and fixtures, which refer to each other by
 * index. Scores are written into a fixture first and then recorded, which updates the team
 * counters; advancing a round draws the next cup stage from the winners, ages the players and
 * moves the round index. Tables, result lists and top scorers are not kept in the record but
 * rebuilt into the Competition object when asked for. Without a usable record, getters return
 * fallbacks and setters do nothing.
 */
#include "game/data/Competition.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/ResultSim.h"
#include "Core/text/Language.h"
#include "game/data/SaveGame.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// The size is defined in two headers. The copies here move TOURNAMENT_BYTES in one go, so the
// build stops if the two constants part.
static_assert(TOURNAMENT_BYTES == GAMEDATA_TOURNAMENT_BYTES);

// ---- the record ---------------------------------------------------------------

namespace {

// Team entry fields.
constexpr uint32_t TEAM_CLUB = 0, TEAM_AGAINST = 2, TEAM_RESULTS = 4, TEAM_GROUP = 8;
// Four counters share one 32-bit word: won, lost and drawn take 7 bits each, goals for the top 11.
// Three wins, one loss, two draws and ten goals are 3 + (1 << 7) + (2 << 14) + (10 << 21) =
// 21004419.
constexpr uint32_t RESULT_WON_SHIFT = 0, RESULT_LOST_SHIFT = 7, RESULT_DRAWN_SHIFT = 14, RESULT_FOR_SHIFT = 21;
// Both limits also serve as bit masks in ResultField and AddResultField, so they must stay one
// below a power of two: 7 bits give 127, 11 bits give 2047.
constexpr uint32_t RESULT_COUNT_MAX = 127, RESULT_FOR_MAX = 2047;
// Goals against have a signed 16-bit field of their own, outside the packed word, hence the
// different limit.
constexpr int32_t GOALS_AGAINST_MAX = 32767;
// Player statistics fields.
constexpr uint32_t STATS_ID = 0, STATS_APPEARANCES = 2, STATS_INJURY_KIND = 3, STATS_PACKED = 4, STATS_CARDS = 8,
                   STATS_FITNESS = 9, STATS_THIRD = 10;
// The distance in bytes from one team's block of player slots to the next.
constexpr uint32_t TEAM_STATS_BYTES = TOURNAMENT_PLAYER_STATS_BYTES * TOURNAMENT_PLAYERS_PER_TEAM;
// Position and width of one counter inside a player slot's 32-bit packed word.
struct PackedField {
    uint32_t shift, bits;
};
// The five widths add up to exactly 32 bits, so none can grow without another shrinking. The
// highest values are 1023 goals, 255 goals outside the league, 15 yellows and 31 rounds each for
// injury and suspension.
constexpr PackedField PACK_GOALS{0, 10}, PACK_OUTSIDE_LEAGUE{10, 8}, PACK_YELLOWS{18, 4}, PACK_INJURY{22, 5},
    PACK_SUSPENSION{27, 5};
// Goals, outside-league goals and yellows fill the low 10 + 8 + 4 = 22 bits. Masking with this
// value keeps them and drops injury and suspension above them.
constexpr uint32_t PACK_KEEP_ON_CLEAR = 0x3FFFFF; // bits 0-21
// The upper limit of the fitness byte, and also the answer for a player who has no slot.
constexpr int FITNESS_FULL = 100;
// Lengths in rounds. Competition_AgePlayers takes one off per call, so a ban of 3 is gone after
// three calls.
constexpr int SUSPENSION_RED = 3, SUSPENSION_SHORT = 2;
// Table rows.
constexpr uint32_t ROW_FORM = 4;
// One byte per recorded match; once all 50 are used, Competition_SetRowResult returns 0.
constexpr int ROW_FORM_BYTES = 50;
// These are values of the low three bits of a form byte. The upper five bits carry the number that
// Competition_SetRowValue adds, so compare with & 7, not with the whole byte.
constexpr uint8_t FORM_EMPTY = 3, FORM_LOST = 0, FORM_DRAWN = 1, FORM_WON = 2;
// Human teams.
constexpr uint32_t HUMAN_ENTRY_BYTES = 8;
// Rounds.
constexpr uint32_t ROUND_KIND = ROUND_BYTE_KIND, ROUND_STAGE = ROUND_BYTE_STAGE, ROUND_LEG = ROUND_BYTE_LEG,
                   ROUND_NUMBER = ROUND_BYTE_NUMBER;
// Fixtures.
constexpr uint32_t FIXTURE_EMPTY_TEAMS = 0x3FFFFFFF;
// The top two bits of a fixture's first word are flags, and the 30 bits below hold two 15-bit club
// ids. In the empty word those 30 bits are all ones, which reads as club -1 on both sides.
constexpr uint32_t FIXTURE_FLAG_BITS = 0xC0000000u;
// Stored as the byte 0xFF and read back through int8_t. Zero cannot serve as the mark, because it
// is a real score.
constexpr int8_t GOALS_NOT_PLAYED = -1;

// A copy of the caller's hooks, so the caller's struct need not outlive the call that set it. Each
// hook may be null and is tested before use.
CompetitionHooks s_hooks;

// Takes a printf format and writes to stderr. No newline is added, so the messages bring their
// own.
void CompetitionLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

// The single gate to the record. It asks GameData again on each call, so a pointer taken from it
// must not be kept across freeing or reallocating the buffer.
uint8_t *Rec()
{
    const SaveBuffer *save = GameData::GetTournamentSave();
    // The rest of the code adds fixed offsets without testing them against the buffer's end, so a
    // short buffer has to be turned away here.
    if (!save || !save->valid || !save->payload || save->payloadSize < TOURNAMENT_BYTES) return nullptr;
    return save->payload;
}

// The fields go through the LittleEndian helpers, never through a cast pointer, so the record
// keeps one byte order and needs no alignment.
int32_t Word(const uint8_t *r, uint32_t at) { return LittleEndian_S32(r + at); }
void PutWord(uint8_t *r, uint32_t at, int32_t v) { LittleEndian_Put32(r + at, (uint32_t)v); }
int16_t Half(const uint8_t *p) { return LittleEndian_S16(p); }
// Narrows to 16 bits without a check, so callers must bring a value that fits. A -1 is stored as
// 0xFFFF and read back by Half as -1.
void PutHalf(uint8_t *p, int32_t v) { LittleEndian_Put16(p, (uint16_t)(int16_t)v); }

// A 15-bit signed club field of a fixture's first word.
int32_t ClubField(uint32_t word, int shift)
{
    // Bit 14 is the sign of the 15-bit field. The field 0x7FFF becomes 32767 - 32768 = -1, while
    // 5800 has that bit clear and comes back unchanged. Ids above 16383 would therefore return as
    // negative numbers.
    int32_t v = (int32_t)((word >> shift) & 0x7FFFu);
    return (v & 0x4000) ? v - 0x8000 : v;
}

// The stored count may come from a loaded file. Clamping it keeps the loops over teams inside
// their arrays, whatever the record says.
int TeamCount(const uint8_t *r) { return std::clamp<int32_t>(Word(r, TOURNAMENT_TEAM_COUNT), 0, TOURNAMENT_MAX_TEAMS); }
int HumanCount(const uint8_t *r)
{
    // Clamped for the same reason as the team count.
    return std::clamp<int32_t>(Word(r, TOURNAMENT_HUMAN_COUNT), 0, TOURNAMENT_MAX_HUMANS);
}

// None of these three address helpers checks its index; that is up to the caller.
uint8_t *RoundAt(uint8_t *r, int i) { return r + TOURNAMENT_ROUNDS + (uint32_t)i * TOURNAMENT_ROUND_BYTES; }
uint8_t *FixtureAt(uint8_t *r, int i) { return r + TOURNAMENT_FIXTURES + (uint32_t)i * TOURNAMENT_FIXTURE_BYTES; }
uint8_t *EventAt(uint8_t *r, int i) { return r + TOURNAMENT_EVENTS + 2u * (uint32_t)i; }
// The number of rounds is not stored. The list runs up to the first round whose number byte is the
// end marker, or to the end of the array.
bool IsEnd(const uint8_t *round) { return round[ROUND_NUMBER] == ROUND_END_MARKER; }

// Returns a position in the team id list. Competition_SwapTeams reorders that list, so the
// position is good only until the next swap.
int FindTeamIndex(const uint8_t *r, int32_t clubId)
{
    // Unused list entries hold -1, so -1 has to be refused before the search rather than matched.
    if (clubId == -1) return -1;
    const int n = TeamCount(r);
    for (int t = 0; t < n; t++)
        if (Word(r, TOURNAMENT_TEAM_IDS + 4u * t) == clubId) return t;
    return -1;
}

// Starts a slot with no goals, cards, injury or ban and at full fitness. Passing -1 as the player
// leaves the slot empty, since the lookup refuses negative ids.
void FreshSlot(uint8_t *slot, int32_t playerId)
{
    PutHalf(slot + STATS_ID, playerId);
    slot[STATS_APPEARANCES] = 0;
    slot[STATS_INJURY_KIND] = INJURYKIND_NONE;
    LittleEndian_Put32(slot + STATS_PACKED, 0);
    slot[STATS_CARDS] = 0;
    slot[STATS_FITNESS] = FITNESS_FULL;
    slot[STATS_THIRD] = 0;
}

// Moves the field down to bit 0 and masks off its neighbours. For the outside-league goals that is
// a shift by 10 and a mask of 255.
uint32_t GetPacked(const uint8_t *slot, PackedField f)
{
    return (LittleEndian_U32(slot + STATS_PACKED) >> f.shift) & ((1u << f.bits) - 1);
}

// Counters stop at their field's limit rather than spill into the next.
void PutPacked(uint8_t *slot, PackedField f, int64_t value)
{
    // The mask is also the largest value the field can hold.
    const uint32_t mask = (1u << f.bits) - 1;
    // Goals of 1020 + 5 end as 1023, and a negative total ends as 0. Without the clamp the extra
    // bits would change the neighbouring counter.
    const uint32_t v = (uint32_t)std::clamp<int64_t>(value, 0, mask);
    uint32_t packed = LittleEndian_U32(slot + STATS_PACKED);
    // The old value has to be cleared first, because the | alone would mix old and new bits.
    packed = (packed & ~(mask << f.shift)) | (v << f.shift);
    LittleEndian_Put32(slot + STATS_PACKED, packed);
}

// Searches the whole entry array by the club id stored in each entry, not by list position, so a
// shuffle of the team list does not matter. The stored id is a signed 16-bit number.
uint8_t *TeamEntryOf(int32_t clubId)
{
    uint8_t *r = Rec();
    // Free entries hold club -1, so a search for -1 would hand out a free one.
    if (!r || clubId == -1) return nullptr;
    for (int t = 0; t < TOURNAMENT_MAX_TEAMS; t++) {
        uint8_t *e = r + TOURNAMENT_TEAM_ENTRIES + TOURNAMENT_TEAM_ENTRY_BYTES * t;
        if (Half(e + TEAM_CLUB) == clubId) return e;
    }
    return nullptr;
}

// The limit passed as max is used as the field's mask.
uint32_t ResultField(const uint8_t *entry, uint32_t shift, uint32_t max)
{
    return (LittleEndian_U32(entry + TEAM_RESULTS) >> shift) & max;
}

// Adds to one packed counter. Unlike PutPacked it refuses instead of capping: 126 + 1 is stored as
// 127, but 127 + 1 returns 0 and leaves the word as it was.
int AddResultField(int32_t clubId, uint32_t shift, uint32_t max, int32_t n)
{
    uint8_t *e = TeamEntryOf(clubId);
    if (!e || n < 0) return 0;
    const uint32_t now = ResultField(e, shift, max);
    // Tested before anything is written, because a sum above the limit would carry into the
    // counter next to it.
    if (now + (uint32_t)n > max) return 0;
    uint32_t packed = LittleEndian_U32(e + TEAM_RESULTS);
    packed = (packed & ~(max << shift)) | ((now + (uint32_t)n) << shift);
    LittleEndian_Put32(e + TEAM_RESULTS, packed);
    return 1;
}

// The position found here also selects the club's saved team sheet and its saved flag.
int HumanClubIndex(const uint8_t *r, int32_t clubId)
{
    if (clubId == -1) return -1;
    const int n = HumanCount(r);
    for (int h = 0; h < n; h++)
        if (Word(r, TOURNAMENT_HUMAN_CLUBS + 4u * h) == clubId) return h;
    return -1;
}

// Relies on the order of the enum: each kind from COMPETITION_LEAGUE to COMPETITION_SUPER_LEAGUE
// keeps sheets, so a new kind placed between them would too.
bool KeepsTeamSheets(int kind) { return kind >= COMPETITION_LEAGUE && kind <= COMPETITION_SUPER_LEAGUE; }

// Both bounds are inclusive. A refused value leaves the old one in place and returns 0, the same
// answer as for a missing record. Settings that take any number pass INT32_MIN and INT32_MAX.
int SetChecked(uint32_t at, int32_t value, int32_t lo, int32_t hi)
{
    uint8_t *r = Rec();
    if (!r || value < lo || value > hi) return 0;
    PutWord(r, at, value);
    return 1;
}

// The fallback stands in for a missing record only; a stored value is returned as it is, even
// outside the setter's range.
int32_t GetOr(uint32_t at, int32_t fallback)
{
    const uint8_t *r = Rec();
    return r ? Word(r, at) : fallback;
}

} // namespace

// Provides the memory only. The fields get their starting values from Competition_Reset.
int Competition_AllocRecord(SaveBuffer *save)
{
    if (!save) return 0;
    return SaveGame_AllocBuffer(save, TOURNAMENT_BYTES) == SAVEGAME_OK ? 1 : 0;
}

void Competition_Free(SaveBuffer *save)
{
    if (!save || !save->valid) return;
    // Reset writes through Rec(), that is, into the buffer GameData hands out, so it has to run
    // before the buffer is released.
    Competition_Reset();
    SaveGame_FreeBuffer(save);
}

int Competition_IsAvailable() { return Rec() ? 1 : 0; }
uint8_t *Competition_GetRecord() { return Rec(); }

// The destination needs room for TOURNAMENT_BYTES. A null pointer or a missing record makes this
// do nothing.
void Competition_CopyRecordOut(uint8_t *destination)
{
    if (const uint8_t *r = Rec(); r && destination) std::memcpy(destination, r, TOURNAMENT_BYTES);
}

// Copies the bytes without testing them. Competition_CheckRecord is the test for a record that
// comes from outside, and it belongs before this call.
void Competition_CopyRecordIn(const uint8_t *source)
{
    if (uint8_t *r = Rec(); r && source) std::memcpy(r, source, TOURNAMENT_BYTES);
}

// Empties the teams, rounds, fixtures and counters. Skill level, extra-time rule, legs, group
// count, qualifiers, prize, origin and name are not touched here and keep their old values until
// something sets them.
void Competition_Reset()
{
    uint8_t *r = Rec();
    if (!r) return;
    PutWord(r, TOURNAMENT_KIND, COMPETITION_NONE);
    PutWord(r, TOURNAMENT_TEAM_COUNT, 0);
    PutWord(r, TOURNAMENT_HUMAN_COUNT, 0);
    PutWord(r, TOURNAMENT_ROUND_INDEX, 0);
    PutWord(r, TOURNAMENT_GOAL_RECORDS, 0);
    PutWord(r, TOURNAMENT_COMPLETED, 0);
    PutWord(r, TOURNAMENT_FIXTURE_COUNT, 0);
    PutWord(r, TOURNAMENT_EVENT_COUNT, 0);
    PutWord(r, TOURNAMENT_COMMITTED_EVENTS, 0);
    PutWord(r, TOURNAMENT_SQUAD_CHANGES, 0);
    PutWord(r, TOURNAMENT_DISPLAY_TYPE, DISPLAYTYPE_DEFAULT);
    // This replaces the match length the user chose, which is why Competition_Restart reads it
    // beforehand and sets it again.
    PutWord(r, TOURNAMENT_MATCH_LENGTH, COMPETITION_RESET_MATCH_LENGTH);
    PutWord(r, TOURNAMENT_CHANGED, 1);
    Competition_ResetRoundsAndFixtures();
    Competition_ResetTeams();
}

// ---- settings ---------------------------------------------------------------------

int Competition_GetKind() { return GetOr(TOURNAMENT_KIND, COMPETITION_NONE); }
// COMPETITION_NONE is accepted as the highest value, so the kind can also be taken back.
int Competition_SetKind(int kind) { return SetChecked(TOURNAMENT_KIND, kind, 0, COMPETITION_NONE); }
int32_t Competition_GetSkillLevel() { return GetOr(TOURNAMENT_SKILL, COMPETITION_DEFAULT_SKILL); }
int Competition_SetSkillLevel(int32_t level) { return SetChecked(TOURNAMENT_SKILL, level, 0, 5); }
int Competition_GetMatchLength() { return GetOr(TOURNAMENT_MATCH_LENGTH, COMPETITION_DEFAULT_MATCH_LENGTH); }
int Competition_SetMatchLength(int length) { return SetChecked(TOURNAMENT_MATCH_LENGTH, length, 0, 4); }
int32_t Competition_GetExtraTimeRule() { return GetOr(TOURNAMENT_EXTRA_TIME, EXTRATIME_NONE); }
int Competition_SetExtraTimeRule(int32_t rule) { return SetChecked(TOURNAMENT_EXTRA_TIME, rule, 0, 5); }
int32_t Competition_GetLegs() { return GetOr(TOURNAMENT_LEGS, 0); }
// Zero legs can be stored, but the league, cup and season generators accept 1 or 2 only.
int Competition_SetLegs(int32_t legs) { return SetChecked(TOURNAMENT_LEGS, legs, 0, 2); }

// Points straight into the record, so the text changes with Competition_SetName and ends with the
// buffer.
const char *Competition_GetName()
{
    const uint8_t *r = Rec();
    return r ? (const char *)(r + TOURNAMENT_NAME) : "";
}

int Competition_SetName(const char *name)
{
    uint8_t *r = Rec();
    if (!r || !name) return 0;
    // Cleared in full first, so no tail of a longer old name stays in the record. The argument
    // must not point into this field, as the result of Competition_GetName does, because it would
    // be wiped before the copy.
    std::memset(r + TOURNAMENT_NAME, 0, TOURNAMENT_NAME_BYTES);
    // One byte fewer than the field, so the last one stays 0 and a name that is too long is cut.
    std::strncpy((char *)(r + TOURNAMENT_NAME), name, TOURNAMENT_NAME_BYTES - 1);
    return 1;
}

// Null when the index lies outside the array or at or behind the end marker, so callers must
// expect null even with a valid record.
uint8_t *Competition_GetCurrentRound()
{
    uint8_t *r = Rec();
    if (!r) return nullptr;
    const int32_t index = Word(r, TOURNAMENT_ROUND_INDEX);
    if (index < 0 || index >= TOURNAMENT_MAX_ROUNDS) return nullptr;
    // Tests each round up to the index. Bytes behind the end marker may look like a round, so
    // testing the last one alone is not enough.
    for (int i = 0; i <= index; i++)
        if (IsEnd(RoundAt(r, i))) return nullptr;
    return RoundAt(r, index);
}

void Competition_ResetRoundIndex()
{
    if (uint8_t *r = Rec()) PutWord(r, TOURNAMENT_ROUND_INDEX, 0);
}

int Competition_GetTeamCount()
{
    const uint8_t *r = Rec();
    return r ? TeamCount(r) : 0;
}

int32_t Competition_GetGroupCount() { return GetOr(TOURNAMENT_GROUP_COUNT, 0); }
int Competition_SetGroupCount(int32_t count) { return SetChecked(TOURNAMENT_GROUP_COUNT, count, 0, INT32_MAX); }
int32_t Competition_GetQualifiers() { return GetOr(TOURNAMENT_QUALIFIERS, -1); }
int Competition_SetQualifiers(int32_t q) { return SetChecked(TOURNAMENT_QUALIFIERS, q, INT32_MIN, INT32_MAX); }
int32_t Competition_GetDisplayType() { return GetOr(TOURNAMENT_DISPLAY_TYPE, DISPLAYTYPE_DEFAULT); }
int Competition_SetDisplayType(int32_t type) { return SetChecked(TOURNAMENT_DISPLAY_TYPE, type, INT32_MIN, INT32_MAX); }
int32_t Competition_GetPrizeId() { return GetOr(TOURNAMENT_PRIZE, -1); }
int Competition_SetPrizeId(int32_t prize) { return SetChecked(TOURNAMENT_PRIZE, prize, INT32_MIN, INT32_MAX); }
int32_t Competition_GetOrigin() { return GetOr(TOURNAMENT_ORIGIN, -1); }
int Competition_SetOrigin(int32_t origin) { return SetChecked(TOURNAMENT_ORIGIN, origin, INT32_MIN, INT32_MAX); }
int Competition_IsCompleted() { return GetOr(TOURNAMENT_COMPLETED, 0) != 0 ? 1 : 0; }
int Competition_SetCompleted(int completed) { return SetChecked(TOURNAMENT_COMPLETED, completed, INT32_MIN, INT32_MAX); }
void Competition_SetChangedFlag(int changed) { SetChecked(TOURNAMENT_CHANGED, changed, INT32_MIN, INT32_MAX); }
int Competition_GetChangedFlag() { return GetOr(TOURNAMENT_CHANGED, 0); }
int32_t Competition_GetGoalRecordCount() { return GetOr(TOURNAMENT_GOAL_RECORDS, 0); }
int32_t Competition_GetSquadChangeCount() { return GetOr(TOURNAMENT_SQUAD_CHANGES, 0); }

// ---- teams -------------------------------------------------------------------------

int Competition_AddTeam(int32_t clubId)
{
    // Fills position t in four arrays at once: the id list, the table rows, the team entries and
    // the player slots. It returns 0 when there is no record or no free position.
    uint8_t *r = Rec();
    if (!r) return 0;
    const int t = TeamCount(r);
    if (t >= TOURNAMENT_MAX_TEAMS) return 0;
    PutWord(r, TOURNAMENT_TEAM_IDS + 4u * t, clubId);
    PutWord(r, TOURNAMENT_TABLE_ROWS + TOURNAMENT_TABLE_ROW_BYTES * t, clubId);
    uint8_t *e = r + TOURNAMENT_TEAM_ENTRIES + TOURNAMENT_TEAM_ENTRY_BYTES * t;
    // The entry's group is not written here. After a reset it is -1, and it stays so until
    // Competition_SetTeamGroup is called.
    PutHalf(e + TEAM_CLUB, clubId);
    PutHalf(e + TEAM_AGAINST, 0);
    LittleEndian_Put32(e + TEAM_RESULTS, 0);
    int32_t ids[WORLDDB_SQUAD_SIZE];
    // A club whose squad cannot be read still joins; its slots get id -1 and match no player.
    if (!WorldDb_GetClubPlayerIds(clubId, ids))
        for (int32_t &id : ids) id = -1;
    for (int p = 0; p < TOURNAMENT_PLAYERS_PER_TEAM; p++)
        FreshSlot(r + TOURNAMENT_PLAYER_STATS + TEAM_STATS_BYTES * t + TOURNAMENT_PLAYER_STATS_BYTES * p, ids[p]);
    PutWord(r, TOURNAMENT_TEAM_COUNT, t + 1);
    return 1;
}

// Gives a player who joined during the competition a fresh slot. The world database must already
// list him in the club, because his place in that squad decides which slot of the team is used.
int Competition_ReplacePlayer(int32_t clubId, int32_t playerId)
{
    uint8_t *r = Rec();
    if (!r) return 0;
    const int t = FindTeamIndex(r, clubId);
    int32_t ids[WORLDDB_SQUAD_SIZE];
    if (t < 0 || playerId == -1 || !WorldDb_GetClubPlayerIds(clubId, ids)) return 0;
    for (int p = 0; p < TOURNAMENT_PLAYERS_PER_TEAM; p++) {
        if (ids[p] != playerId) continue;
        uint8_t *slot = r + TOURNAMENT_PLAYER_STATS + TEAM_STATS_BYTES * t + TOURNAMENT_PLAYER_STATS_BYTES * p;
        // Read before the slot is wiped: this one counter passes to the newcomer, while everything
        // else starts again.
        const uint32_t outside = GetPacked(slot, PACK_OUTSIDE_LEAGUE);
        FreshSlot(slot, playerId);
        PutPacked(slot, PACK_OUTSIDE_LEAGUE, outside);
        PutWord(r, TOURNAMENT_SQUAD_CHANGES, Word(r, TOURNAMENT_SQUAD_CHANGES) + 1);
        return 1;
    }
    return 0;
}

// Counts in the list's present order, which the shuffle at the start changes. Out of range gives
// -1, as a free entry would.
int32_t Competition_GetTeamId(int index)
{
    const uint8_t *r = Rec();
    if (!r || index < 0 || index >= TeamCount(r)) return -1;
    return Word(r, TOURNAMENT_TEAM_IDS + 4u * index);
}

// Reorders the id list only. Team entries and table rows stay where they were added and are found
// by the club id stored in them.
void Competition_SwapTeams(int i, int j)
{
    uint8_t *r = Rec();
    if (!r) return;
    const int n = TeamCount(r);
    if (i < 0 || j < 0 || i >= n || j >= n) return;
    const int32_t a = Word(r, TOURNAMENT_TEAM_IDS + 4u * i);
    PutWord(r, TOURNAMENT_TEAM_IDS + 4u * i, Word(r, TOURNAMENT_TEAM_IDS + 4u * j));
    PutWord(r, TOURNAMENT_TEAM_IDS + 4u * j, a);
}

uint8_t *Competition_FindTeamEntry(int32_t clubId) { return TeamEntryOf(clubId); }

// A club without an entry reads as 0, the same as one that has not won yet; the other result
// getters do likewise.
int32_t Competition_GetWon(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? (int32_t)ResultField(e, RESULT_WON_SHIFT, RESULT_COUNT_MAX) : 0;
}

int32_t Competition_GetLost(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? (int32_t)ResultField(e, RESULT_LOST_SHIFT, RESULT_COUNT_MAX) : 0;
}

int32_t Competition_GetDrawn(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? (int32_t)ResultField(e, RESULT_DRAWN_SHIFT, RESULT_COUNT_MAX) : 0;
}

int32_t Competition_GetGoalsFor(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? (int32_t)ResultField(e, RESULT_FOR_SHIFT, RESULT_FOR_MAX) : 0;
}

int32_t Competition_GetGoalsAgainst(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? Half(e + TEAM_AGAINST) : 0;
}

// The Add functions return 0 and change nothing when the club is unknown or its counter is full.
int Competition_AddWin(int32_t clubId) { return AddResultField(clubId, RESULT_WON_SHIFT, RESULT_COUNT_MAX, 1); }
int Competition_AddDraw(int32_t clubId) { return AddResultField(clubId, RESULT_DRAWN_SHIFT, RESULT_COUNT_MAX, 1); }
int Competition_AddLoss(int32_t clubId) { return AddResultField(clubId, RESULT_LOST_SHIFT, RESULT_COUNT_MAX, 1); }
int Competition_AddGoalsFor(int32_t clubId, int32_t n) { return AddResultField(clubId, RESULT_FOR_SHIFT, RESULT_FOR_MAX, n); }

int Competition_AddGoalsAgainst(int32_t clubId, int32_t n)
{
    uint8_t *e = TeamEntryOf(clubId);
    if (!e || n < 0) return 0;
    // The total is formed in 32 bits and tested before it is narrowed; 32768 stored in the 16-bit
    // field would read back as -32768.
    const int32_t total = Half(e + TEAM_AGAINST) + n;
    if (total > GOALS_AGAINST_MAX) return 0;
    PutHalf(e + TEAM_AGAINST, total);
    return 1;
}

// Five wins and two draws give 3 * 5 + 2 = 17 points. Points are never stored, so they cannot
// drift from the results.
int32_t Competition_GetPoints(int32_t clubId) { return 3 * Competition_GetWon(clubId) + Competition_GetDrawn(clubId); }

int Competition_SetTeamGroup(int32_t clubId, int32_t group)
{
    uint8_t *e = TeamEntryOf(clubId);
    if (!e) return 0;
    PutWord(e, TEAM_GROUP, group);
    return 1;
}

// -1 means either that the club has no entry or that it has not been put in a group.
int32_t Competition_GetTeamGroup(int32_t clubId)
{
    const uint8_t *e = TeamEntryOf(clubId);
    return e ? Word(e, TEAM_GROUP) : -1;
}

// Clears more than the counters: the club ids go as well, so no club has an entry again until
// Competition_AddTeam has filled one.
void Competition_ResetTeamResults()
{
    uint8_t *r = Rec();
    if (!r) return;
    for (int t = 0; t < TOURNAMENT_MAX_TEAMS; t++) {
        uint8_t *e = r + TOURNAMENT_TEAM_ENTRIES + TOURNAMENT_TEAM_ENTRY_BYTES * t;
        PutHalf(e + TEAM_CLUB, -1);
        PutHalf(e + TEAM_AGAINST, 0);
        LittleEndian_Put32(e + TEAM_RESULTS, 0);
        PutWord(e, TEAM_GROUP, -1);
    }
}

// Rows stand in the order the teams were added, with the club id in their first word. Only rows
// below the team count are searched, as later ones may hold old ids.
uint8_t *Competition_FindTableRow(int32_t clubId)
{
    uint8_t *r = Rec();
    if (!r || clubId == -1) return nullptr;
    const int n = TeamCount(r);
    for (int t = 0; t < n; t++) {
        uint8_t *row = r + TOURNAMENT_TABLE_ROWS + TOURNAMENT_TABLE_ROW_BYTES * t;
        if (Word(row, 0) == clubId) return row;
    }
    return nullptr;
}

// Appends to the row's form: the first byte whose outcome is still empty receives this match. The
// goals are seen from the club's own side.
int Competition_SetRowResult(int32_t clubId, int32_t ownGoals, int32_t otherGoals)
{
    uint8_t *row = Competition_FindTableRow(clubId);
    if (!row) return 0;
    for (int i = 0; i < ROW_FORM_BYTES; i++) {
        uint8_t &form = row[ROW_FORM + i];
        // Only the low three bits say whether the byte is in use, since a value may sit above
        // them.
        if ((form & 7) != FORM_EMPTY) continue;
        form = ownGoals > otherGoals ? FORM_WON : ownGoals == otherGoals ? FORM_DRAWN : FORM_LOST;
        return 1;
    }
    return 0;
}

// Attaches a number to the latest result of the row, so it has to follow the
// Competition_SetRowResult call it belongs to. With no result yet it returns 0.
int Competition_SetRowValue(int32_t clubId, int32_t value)
{
    uint8_t *row = Competition_FindTableRow(clubId);
    if (!row) return 0;
    int last = -1;
    for (int i = 0; i < ROW_FORM_BYTES && (row[ROW_FORM + i] & 7) != FORM_EMPTY; i++) last = i;
    if (last < 0) return 0;
    // The outcome stays in bits 0-2 and the value goes to bits 3-7: a win (2) with value 9 becomes
    // 9 * 8 + 2 = 74. Values above 31 lose their upper bits, so 33 is stored as 1.
    row[ROW_FORM + last] = (uint8_t)((row[ROW_FORM + last] & 7) | (value & 0x1F) << 3);
    return 1;
}

void Competition_ResetTeams()
{
    uint8_t *r = Rec();
    if (!r) return;
    PutWord(r, TOURNAMENT_TEAM_COUNT, 0);
    PutWord(r, TOURNAMENT_HUMAN_COUNT, 0);
    for (int t = 0; t < TOURNAMENT_MAX_TEAMS; t++) {
        PutWord(r, TOURNAMENT_TEAM_IDS + 4u * t, -1);
        uint8_t *row = r + TOURNAMENT_TABLE_ROWS + TOURNAMENT_TABLE_ROW_BYTES * t;
        // The club id in front of the form bytes may stay, because rows are searched only below
        // the team count and Competition_AddTeam writes the id again.
        std::memset(row + ROW_FORM, FORM_EMPTY, ROW_FORM_BYTES);
    }
    for (int h = 0; h < TOURNAMENT_MAX_HUMANS; h++) {
        // A human entry is a pair of words: the club first, the user index four bytes later.
        PutWord(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h, -1);
        PutWord(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h + 4, -1);
        PutWord(r, TOURNAMENT_HUMAN_CLUBS + 4u * h, -1);
        PutWord(r, TOURNAMENT_SHEET_SAVED + 4u * h, 0);
    }
    Competition_ResetTeamResults();
}

// ---- human teams ---------------------------------------------------------------------

int Competition_AddUserTeam(int userIndex, int32_t clubId)
{
    uint8_t *r = Rec();
    if (!r) return 0;
    const int h = HumanCount(r);
    if (h >= TOURNAMENT_MAX_HUMANS) return 0;
    // The club goes into two lists at the same position h: one pairs it with its user, the other
    // is searched for the saved team sheets. Both have to be kept in step.
    PutWord(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h, clubId);
    PutWord(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h + 4, userIndex);
    PutWord(r, TOURNAMENT_HUMAN_CLUBS + 4u * h, clubId);
    PutWord(r, TOURNAMENT_HUMAN_COUNT, h + 1);
    return 1;
}

int Competition_GetUserTeamCount()
{
    const uint8_t *r = Rec();
    return r ? HumanCount(r) : 0;
}

int32_t Competition_GetUserTeamClub(int index)
{
    const uint8_t *r = Rec();
    if (!r || index < 0 || index >= HumanCount(r)) return -1;
    return Word(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * index);
}

int Competition_IsUserTeam(int32_t clubId) { return Competition_GetUserOfTeam(clubId) != -1 ? 1 : 0; }

// Returns the user index, or -1 for a team no user plays; Competition_IsUserTeam rests on that -1,
// so -1 cannot be used as a user index.
int Competition_GetUserOfTeam(int32_t clubId)
{
    const uint8_t *r = Rec();
    if (!r || clubId == -1) return -1;
    const int n = HumanCount(r);
    for (int h = 0; h < n; h++)
        if (Word(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h) == clubId)
            return Word(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h + 4);
    return -1;
}

// A user with several teams gets the one added first.
int32_t Competition_GetClubOfUser(int userIndex)
{
    const uint8_t *r = Rec();
    if (!r) return -1;
    const int n = HumanCount(r);
    for (int h = 0; h < n; h++)
        if (Word(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h + 4) == userIndex)
            return Word(r, TOURNAMENT_HUMANS + HUMAN_ENTRY_BYTES * h);
    return -1;
}

// Keeps the sheet of a user's club between matches as raw bytes. It does nothing, and reports
// nothing, when the kind keeps no sheets, the club has no user or the sheet is too small.
void Competition_SaveUserTeamSheet(int32_t clubId, int side)
{
    uint8_t *r = Rec();
    if (!r || !KeepsTeamSheets(Word(r, TOURNAMENT_KIND))) return;
    const int h = HumanClubIndex(r, clubId);
    const SaveBuffer *sheet = TeamSheet_GetSaveBuffer(side);
    // The copy below reads TOURNAMENT_SHEET_BYTES whatever the payload's size, so a smaller
    // payload must be refused.
    if (h < 0 || !sheet || !sheet->payload || sheet->payloadSize < TOURNAMENT_SHEET_BYTES) return;
    std::memcpy(r + TOURNAMENT_SHEETS + TOURNAMENT_SHEET_BYTES * h, sheet->payload, TOURNAMENT_SHEET_BYTES);
    // Set after the copy: the flag tells Competition_RestoreUserTeamSheet that the area holds a
    // sheet.
    PutWord(r, TOURNAMENT_SHEET_SAVED + 4u * h, 1);
}

// Returns 1 if a sheet was stored and the loader took it. TeamSheet_LoadRaw reports success as 0,
// so its answer is turned round.
int Competition_RestoreUserTeamSheet(int32_t clubId, int side)
{
    const uint8_t *r = Rec();
    if (!r || !KeepsTeamSheets(Word(r, TOURNAMENT_KIND))) return 0;
    const int h = HumanClubIndex(r, clubId);
    if (h < 0 || Word(r, TOURNAMENT_SHEET_SAVED + 4u * h) == 0) return 0;
    // A sheet from a loaded file goes through the sheet's own checks.
    return TeamSheet_LoadRaw(side, r + TOURNAMENT_SHEETS + TOURNAMENT_SHEET_BYTES * h, TOURNAMENT_SHEET_BYTES) == 0 ? 1
                                                                                                                     : 0;
}

// ---- player statistics ---------------------------------------------------------------

uint8_t *Competition_FindPlayerStats(int32_t playerId)
{
    uint8_t *r = Rec();
    // Empty slots hold -1, so negative ids must not reach the search. The search runs through the
    // slots of all added teams, and the pointer it returns leads into the record.
    if (!r || playerId < 0) return nullptr;
    const int n = TeamCount(r);
    for (int t = 0; t < n; t++)
        for (int p = 0; p < TOURNAMENT_PLAYERS_PER_TEAM; p++) {
            uint8_t *slot = r + TOURNAMENT_PLAYER_STATS + TEAM_STATS_BYTES * t + TOURNAMENT_PLAYER_STATS_BYTES * p;
            if (Half(slot + STATS_ID) == playerId) return slot;
        }
    return nullptr;
}

// The counter is a single byte and stops at 255; one more would wrap it to 0.
void Competition_AddAppearance(int32_t playerId)
{
    if (uint8_t *s = Competition_FindPlayerStats(playerId); s && s[STATS_APPEARANCES] < 0xFF) s[STATS_APPEARANCES]++;
}

int32_t Competition_GetAppearances(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? s[STATS_APPEARANCES] : 0;
}

int32_t Competition_GetGoals(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? (int32_t)GetPacked(s, PACK_GOALS) : 0;
}

int32_t Competition_GetGoalsOutsideLeague(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? (int32_t)GetPacked(s, PACK_OUTSIDE_LEAGUE) : 0;
}

void Competition_AddPlayerGoals(int32_t playerId, int32_t goals, int32_t stage)
{
    uint8_t *s = Competition_FindPlayerStats(playerId);
    if (!s) return;
    // Summed in 64 bits, so PutPacked sees the true total and can cap it at the field's limit.
    PutPacked(s, PACK_GOALS, (int64_t)GetPacked(s, PACK_GOALS) + goals);
    // Goals outside a league week count twice, once in the total and once here. A player with 9
    // goals who scores 2 in a cup round has 11 in all, 2 of them added to this field.
    if (stage != STAGE_LEAGUE_WEEK) PutPacked(s, PACK_OUTSIDE_LEAGUE, (int64_t)GetPacked(s, PACK_OUTSIDE_LEAGUE) + goals);
    uint8_t *r = Rec();
    // Counts calls, not goals: a hat-trick passed as 3 adds one. The record is known to exist, as
    // the slot above was found in it.
    PutWord(r, TOURNAMENT_GOAL_RECORDS, Word(r, TOURNAMENT_GOAL_RECORDS) + 1);
}

int32_t Competition_GetPlayerBookings(int32_t playerId, int flag)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    if (!s) return 0;
    // The two answers come from different places: the packed yellow-card field for a non-zero
    // flag, a whole byte of the slot otherwise.
    return flag ? (int32_t)GetPacked(s, PACK_YELLOWS) : s[STATS_THIRD];
}

int32_t Competition_GetPlayerCards(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? s[STATS_CARDS] : 0;
}

// Each card raises the card counter. A red one also sets the ban, replacing whatever length was
// left.
void Competition_AddPlayerCard(int32_t playerId, int32_t red)
{
    uint8_t *s = Competition_FindPlayerStats(playerId);
    if (!s) return;
    if (s[STATS_CARDS] < 0xFF) s[STATS_CARDS]++;
    if (red) PutPacked(s, PACK_SUSPENSION, SUSPENSION_RED);
}

// Overwrites the remaining ban and does not add to it.
void Competition_SetSuspension(int32_t playerId, int32_t longer)
{
    if (uint8_t *s = Competition_FindPlayerStats(playerId))
        PutPacked(s, PACK_SUSPENSION, longer ? SUSPENSION_RED : SUSPENSION_SHORT);
}

int32_t Competition_GetSuspension(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? (int32_t)GetPacked(s, PACK_SUSPENSION) : 0;
}

int Competition_IsPlayerSuspended(int32_t playerId) { return Competition_GetSuspension(playerId) != 0 ? 1 : 0; }

int32_t Competition_GetInjuryRounds(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? (int32_t)GetPacked(s, PACK_INJURY) : 0;
}

int Competition_IsPlayerInjured(int32_t playerId) { return Competition_GetInjuryRounds(playerId) != 0 ? 1 : 0; }

// Reads its own byte, which keeps the kind after the rounds have run down. Ask
// Competition_IsPlayerInjured whether the injury still lasts.
int32_t Competition_GetInjuryKind(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? s[STATS_INJURY_KIND] : INJURYKIND_NONE;
}

// Ends an injury or ban at once but keeps the goals and yellow cards that share the word.
void Competition_ClearInjuryAndSuspension(int32_t playerId)
{
    if (uint8_t *s = Competition_FindPlayerStats(playerId))
        LittleEndian_Put32(s + STATS_PACKED, LittleEndian_U32(s + STATS_PACKED) & PACK_KEEP_ON_CLEAR);
}

namespace {
// The bounds for the length in rounds, and the kind's share of the total weight.
struct InjuryKind {
    int min, max, weight;
};
// The index in this table is the injury kind that is stored and returned, so the order matters as
// much as the numbers.
constexpr InjuryKind kInjuryKinds[INJURYKIND_COUNT] = {{1, 2, 60}, {1, 2, 40}, {2, 3, 20}, {1, 4, 20}, {3, 5, 20},
                                                       {4, 6, 15}, {5, 7, 15}, {6, 8, 5},  {8, 10, 5}};
// Must equal the sum of the weights above: 60 + 40 + 20 + 20 + 20 + 15 + 15 + 5 + 5 = 200. Change
// it together with the table.
constexpr int kInjuryWeightTotal = 200;
} // namespace

// Picks a kind by weight, then a length within that kind's bounds, and stores both. An unknown
// player uses up no random numbers.
int32_t Competition_GiveRandomInjury(int32_t playerId)
{
    uint8_t *s = Competition_FindPlayerStats(playerId);
    if (!s) return INJURYKIND_NONE;
    const int r = CRand_Next() % kInjuryWeightTotal;
    int kind = 0, sum = 0;
    for (int k = 0; k < INJURYKIND_COUNT; k++) {
        sum += kInjuryKinds[k].weight;
        kind = k;
        // Stops at the first kind whose running total reaches r. With r = 75 the first total, 60,
        // is too small and the second, 100, is enough, so the kind is 1.
        if (sum >= r) break;
    }
    const InjuryKind &ik = kInjuryKinds[kind];
    // Yields min + 1 to max: the bounds {8, 10} give 9 or 10, and {1, 2} give 2. Equal bounds need
    // their own branch, since the remainder would otherwise divide by zero.
    const int rounds = ik.min == ik.max ? ik.min + 1 : ik.min + 1 + CRand_Next() % (ik.max - ik.min);
    s[STATS_INJURY_KIND] = (uint8_t)kind;
    PutPacked(s, PACK_INJURY, rounds);
    return kind;
}

int32_t Competition_GetPlayerFitness(int32_t playerId)
{
    const uint8_t *s = Competition_FindPlayerStats(playerId);
    return s ? s[STATS_FITNESS] : FITNESS_FULL;
}

// A value outside 0 to 100 is refused, not capped.
int Competition_SetPlayerFitness(int32_t playerId, int32_t fitness)
{
    uint8_t *s = Competition_FindPlayerStats(playerId);
    if (!s || fitness < 0 || fitness > FITNESS_FULL) return 0;
    s[STATS_FITNESS] = (uint8_t)fitness;
    return 1;
}

void Competition_RecordBooking(int32_t, int32_t, int32_t) {}

// ---- rounds and fixtures -----------------------------------------------------------

void Competition_ResetRoundsAndFixtures()
{
    uint8_t *r = Rec();
    if (!r) return;
    // With every byte 0xFF, each 16-bit fixture slot reads -1, which is how Competition_AddFixture
    // recognises a free one.
    std::memset(r + TOURNAMENT_ROUNDS, 0xFF, TOURNAMENT_ROUND_BYTES * TOURNAMENT_MAX_ROUNDS);
    for (int f = 0; f < TOURNAMENT_MAX_FIXTURES; f++) {
        uint8_t *fx = FixtureAt(r, f);
        std::memset(fx, 0, TOURNAMENT_FIXTURE_BYTES);
        // Both club fields become -1 and both flag bits 0.
        LittleEndian_Put32(fx + FIXTURE_TEAMS, FIXTURE_EMPTY_TEAMS);
        // Needed after the zero fill, which would otherwise leave a played match that ended 0-0.
        fx[FIXTURE_HOME_GOALS] = (uint8_t)GOALS_NOT_PLAYED;
        fx[FIXTURE_AWAY_GOALS] = (uint8_t)GOALS_NOT_PLAYED;
    }
    PutWord(r, TOURNAMENT_FIXTURE_COUNT, 0);
}

// Wipes the old rounds and the whole fixture pool before numbering the new ones, so a generator
// must call it before it adds a fixture.
int Competition_InitRounds(int count)
{
    if (!Rec() || count < 0 || count > TOURNAMENT_MAX_ROUNDS) return 0;
    Competition_ResetRoundsAndFixtures();
    uint8_t *r = Rec();
    // Number and index agree for these rounds. The others keep the fill from the reset.
    for (int i = 0; i < count; i++) RoundAt(r, i)[ROUND_NUMBER] = (uint8_t)i;
    return 1;
}

// Looks a round up by its number byte, not by its index, and stops at the end marker.
uint8_t *Competition_GetRound(int number)
{
    uint8_t *r = Rec();
    if (!r || number < 0 || number >= ROUND_END_MARKER) return nullptr;
    for (int i = 0; i < TOURNAMENT_MAX_ROUNDS && !IsEnd(RoundAt(r, i)); i++)
        if (RoundAt(r, i)[ROUND_NUMBER] == number) return RoundAt(r, i);
    return nullptr;
}

// Also serves as the validity test for round pointers: a pointer counts only if it lies on the
// start of a round in the present record. A round inside another copy of the record gives -1.
int Competition_GetRoundIndex(const uint8_t *round)
{
    const uint8_t *r = Rec();
    if (!r || !round || round < r + TOURNAMENT_ROUNDS) return -1;
    const ptrdiff_t at = round - (r + TOURNAMENT_ROUNDS);
    if (at % TOURNAMENT_ROUND_BYTES != 0 || at / TOURNAMENT_ROUND_BYTES >= TOURNAMENT_MAX_ROUNDS) return -1;
    return (int)(at / TOURNAMENT_ROUND_BYTES);
}

// Null at the last round, at the end marker and for a pointer that is no round, so loops can run
// until it returns null.
uint8_t *Competition_NextRound(const uint8_t *round)
{
    const int i = Competition_GetRoundIndex(round);
    if (i < 0 || i + 1 >= TOURNAMENT_MAX_ROUNDS) return nullptr;
    uint8_t *next = RoundAt(Rec(), i + 1);
    return IsEnd(next) ? nullptr : next;
}

uint8_t *Competition_PreviousRound(const uint8_t *round)
{
    const int i = Competition_GetRoundIndex(round);
    return i > 0 ? RoundAt(Rec(), i - 1) : nullptr;
}

int Competition_CountRounds()
{
    uint8_t *r = Rec();
    if (!r) return 0;
    int n = 0;
    while (n < TOURNAMENT_MAX_ROUNDS && !IsEnd(RoundAt(r, n))) n++;
    return n;
}

int32_t Competition_GetFixtureCount() { return GetOr(TOURNAMENT_FIXTURE_COUNT, 0); }

// Takes the next unused fixture from the pool and stores its index in the round's first free slot.
// The pool only grows; fixtures are handed back by resetting all rounds.
int Competition_AddFixture(uint8_t *round, int32_t homeClub, int32_t awayClub)
{
    uint8_t *r = Rec();
    if (!r || Competition_GetRoundIndex(round) < 0) return 0;
    // The count is also the index of the next unused fixture.
    const int32_t index = Word(r, TOURNAMENT_FIXTURE_COUNT);
    if (index < 0 || index >= TOURNAMENT_MAX_FIXTURES) return 0;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *slot = round + ROUND_FIXTURE_SLOTS + 2 * i;
        if (Half(slot) != -1) continue;
        PutHalf(slot, index);
        uint8_t *fx = FixtureAt(r, index);
        // Home goes to bits 0-14 and away to bits 15-29, with the two flag bits kept. Clubs 5800
        // and 5816 give 5800 + 5816 * 32768 = 190584488. Masking makes -1 fit as 0x7FFF.
        const uint32_t word = (LittleEndian_U32(fx + FIXTURE_TEAMS) & FIXTURE_FLAG_BITS) |
                              ((uint32_t)homeClub & 0x7FFFu) | ((uint32_t)awayClub & 0x7FFFu) << 15;
        LittleEndian_Put32(fx + FIXTURE_TEAMS, word);
        PutWord(r, TOURNAMENT_FIXTURE_COUNT, index + 1);
        return 1;
    }
    // Reached when the round is full; the count was not raised, so no fixture is lost.
    return 0;
}

// Slot i may be empty and then gives null, so callers go through all slots and test each result.
uint8_t *Competition_GetRoundFixture(const uint8_t *round, int i)
{
    uint8_t *r = Rec();
    if (!r || Competition_GetRoundIndex(round) < 0 || i < 0 || i >= TOURNAMENT_ROUND_SLOTS) return nullptr;
    const int16_t slot = Half(round + ROUND_FIXTURE_SLOTS + 2 * i);
    if (slot < 0 || slot >= TOURNAMENT_MAX_FIXTURES) return nullptr;
    return FixtureAt(r, slot);
}

// Counts slots in use, whether the match has been played or not.
int Competition_CountFixtures(const uint8_t *round)
{
    if (Competition_GetRoundIndex(round) < 0) return 0;
    int n = 0;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++)
        if (Half(round + ROUND_FIXTURE_SLOTS + 2 * i) != -1) n++;
    return n;
}

// -1 stands for a missing fixture as well as for a side that has no club yet.
int32_t Competition_GetFixtureHome(const uint8_t *fixture)
{
    return fixture ? ClubField(LittleEndian_U32(fixture + FIXTURE_TEAMS), 0) : -1;
}

int32_t Competition_GetFixtureAway(const uint8_t *fixture)
{
    return fixture ? ClubField(LittleEndian_U32(fixture + FIXTURE_TEAMS), 15) : -1;
}

namespace {
// Walks from the round towards one end for the nearest round with the
// wanted leg and the same stage, and in it the fixture whose home team is
// this fixture's away team.
int FindOtherLeg(uint8_t **outRound, uint8_t **outFixture, const uint8_t *round, const uint8_t *fixture, int ownLeg,
                 int otherLeg, bool forward)
{
    // The round given must itself be the leg the caller claims, so asking for the first leg of a
    // single match finds nothing.
    if (!round || !fixture || Competition_GetRoundIndex(round) < 0 || round[ROUND_LEG] != ownLeg) return 0;
    const int32_t away = Competition_GetFixtureAway(fixture);
    for (uint8_t *other = forward ? Competition_NextRound(round) : Competition_PreviousRound(round); other;
         other = forward ? Competition_NextRound(other) : Competition_PreviousRound(other)) {
        // Passes over rounds of other stages or legs that lie in between.
        if (other[ROUND_LEG] != otherLeg || other[ROUND_STAGE] != round[ROUND_STAGE]) continue;
        for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
            uint8_t *f = Competition_GetRoundFixture(other, i);
            // The venues are swapped between the legs, so this fixture's away club is at home in
            // the other one. Its home club alone identifies the match.
            if (f && Competition_GetFixtureHome(f) == away) {
                if (outRound) *outRound = other;
                if (outFixture) *outFixture = f;
                return 1;
            }
        }
        // The first round with the right stage and leg decides; without a match in it the search
        // does not go on.
        return 0;
    }
    return 0;
}
} // namespace

// First legs lie earlier in the round list, so this walks backwards; Competition_FindSecondLeg
// walks forwards.
int Competition_FindFirstLeg(uint8_t **outRound, uint8_t **outFixture, const uint8_t *round, const uint8_t *fixture)
{
    return FindOtherLeg(outRound, outFixture, round, fixture, LEG_SECOND, LEG_FIRST, false);
}

int Competition_FindSecondLeg(uint8_t **outRound, uint8_t **outFixture, const uint8_t *round, const uint8_t *fixture)
{
    return FindOtherLeg(outRound, outFixture, round, fixture, LEG_FIRST, LEG_SECOND, true);
}

// The scores are given as the first leg was played, so outHome belongs to the club that is away in
// the fixture passed in. An unplayed first leg gives -1 for both.
int Competition_GetFirstLegScores(const uint8_t *round, const uint8_t *fixture, int *outHome, int *outAway)
{
    uint8_t *firstFixture = nullptr;
    if (!Competition_FindFirstLeg(nullptr, &firstFixture, round, fixture)) return 0;
    if (outHome) *outHome = (int8_t)firstFixture[FIXTURE_HOME_GOALS];
    if (outAway) *outAway = (int8_t)firstFixture[FIXTURE_AWAY_GOALS];
    return 1;
}

// ---- match events -----------------------------------------------------------------

namespace {
// Read as signed, so a damaged byte of 128 or more turns negative and fails the callers' range
// tests.
int FixtureEventCount(const uint8_t *fixture) { return static_cast<int8_t>(fixture[FIXTURE_EVENT_COUNT]); }
int FixtureFirstEvent(const uint8_t *fixture) { return Half(fixture + FIXTURE_FIRST_EVENT); }

// The ids of the home side come first, then those of the away side. Neither side nor slot is
// tested here.
int32_t LineupPlayer(const uint8_t *fixture, int side, int slot)
{
    return Half(fixture + FIXTURE_LINEUPS + (side * TOURNAMENT_PLAYERS_PER_TEAM + slot) * 2);
}

// An event fits in 16 bits: minute in bits 0-6, side in bit 7, kind in bits 8-11 and lineup slot
// in bits 12-15. Minute 45, side 1, kind 1 and slot 9 give 45 + 128 + 256 + 36864 = 37293.
constexpr uint32_t EVENT_MINUTE_MASK = 0x7F, EVENT_SIDE_SHIFT = 7, EVENT_KIND_SHIFT = 8, EVENT_SLOT_SHIFT = 12;
} // namespace

// Appends an event to the list that all fixtures share. A fixture stores just the index of its
// first event and a count, so its events must lie side by side, and events of two matches cannot
// be mixed.
int Competition_AddFixtureEvent(uint8_t *fixture, int side, int32_t playerId, int minute, int kind)
{
    uint8_t *r = Rec();
    if (!r || !fixture || kind < FIXTUREEVENT_GOAL || kind > FIXTUREEVENT_SUB_ON || side < 0 || side > 1) return 0;
    // Bookings and the kinds after them report success but are not stored.
    if (kind >= FIXTUREEVENT_BOOKING) return 1;
    const int32_t events = Word(r, TOURNAMENT_EVENT_COUNT);
    // No uncommitted events means a new match is starting, so its run of events begins at the
    // present end of the list.
    if (events == Word(r, TOURNAMENT_COMMITTED_EVENTS)) PutHalf(fixture + FIXTURE_FIRST_EVENT, events);
    const int count = FixtureEventCount(fixture);
    // The new event must land directly behind the fixture's last one: with first event 20 and
    // count 3, the list must stand at 23.
    if (FixtureFirstEvent(fixture) + count != events) return 0;
    if (events < 0 || events >= COMPETITION_MAX_EVENTS || count < 0 || count >= COMPETITION_MAX_FIXTURE_EVENTS) return 0;
    // An own goal is booked for the side that gains from it, while the player stands in the other
    // side's lineup.
    const int lineup = kind == FIXTUREEVENT_OWN_GOAL ? 1 - side : side;
    int slot = -1;
    for (int i = 0; i < TOURNAMENT_PLAYERS_PER_TEAM && slot < 0; i++)
        if (LineupPlayer(fixture, lineup, i) == playerId) slot = i;
    // A player outside the lineup cannot be stored, because the event keeps his slot and not his
    // id.
    if (slot < 0) return 0;
    LittleEndian_Put16(EventAt(r, events), (uint16_t)(((uint32_t)minute & EVENT_MINUTE_MASK) | side << EVENT_SIDE_SHIFT |
                                                      kind << EVENT_KIND_SHIFT | slot << EVENT_SLOT_SHIFT));
    fixture[FIXTURE_EVENT_COUNT] = (uint8_t)(count + 1);
    PutWord(r, TOURNAMENT_EVENT_COUNT, events + 1);
    return 1;
}

// A club that is not the home team is taken for the away team without a further test.
int Competition_AddTeamEvent(uint8_t *fixture, int32_t clubId, int32_t playerId, int minute, int kind)
{
    if (!fixture) return 0;
    return Competition_AddFixtureEvent(fixture, clubId == Competition_GetFixtureHome(fixture) ? 0 : 1, playerId, minute,
                                       kind);
}

const uint8_t *Competition_GetFixtureEvent(const uint8_t *fixture, int index)
{
    uint8_t *r = Rec();
    if (!r || !fixture || index < 0 || index >= FixtureEventCount(fixture)) return nullptr;
    const int at = FixtureFirstEvent(fixture) + index;
    // The shared count is tested too, so events dropped by a rollback can no longer be read
    // through the fixture.
    return (at >= 0 && at < Word(r, TOURNAMENT_EVENT_COUNT) && at < COMPETITION_MAX_EVENTS) ? EventAt(r, at) : nullptr;
}

const uint8_t *Competition_GetLastFixtureEvent(const uint8_t *fixture)
{
    // A fixture without events asks for index -1, which gives null.
    return fixture ? Competition_GetFixtureEvent(fixture, FixtureEventCount(fixture) - 1) : nullptr;
}

// Turns the stored slot back into a player id. It has to switch lineups for own goals just as
// Competition_AddFixtureEvent does, and it needs the fixture the event belongs to.
int32_t Competition_GetEventPlayerId(const uint8_t *fixture, const uint8_t *event)
{
    if (!fixture || !event) return -1;
    const uint32_t e = LittleEndian_U16(event);
    const int side = (e >> EVENT_SIDE_SHIFT) & 1, kind = (e >> EVENT_KIND_SHIFT) & 0xF, slot = e >> EVENT_SLOT_SHIFT;
    return LineupPlayer(fixture, kind == FIXTUREEVENT_OWN_GOAL ? 1 - side : side, slot);
}

int Competition_GetEventCount() { return GetOr(TOURNAMENT_EVENT_COUNT, 0); }
int Competition_GetCommittedEventCount() { return GetOr(TOURNAMENT_COMMITTED_EVENTS, 0); }

// Makes the events so far permanent. It also marks the point where the next match's events begin.
void Competition_CommitEvents()
{
    if (uint8_t *r = Rec()) PutWord(r, TOURNAMENT_COMMITTED_EVENTS, Word(r, TOURNAMENT_EVENT_COUNT));
}

// Drops the events added since the last commit by moving the end of the list back. The fixture's
// own event count is a separate byte and is not changed here.
void Competition_RollbackEvents()
{
    if (uint8_t *r = Rec()) PutWord(r, TOURNAMENT_EVENT_COUNT, Word(r, TOURNAMENT_COMMITTED_EVENTS));
}

void Competition_RollbackEventsAgain() { Competition_RollbackEvents(); }

// ---- rules and set-up ----------------------------------------------------------------

void Competition_SetHooks(const CompetitionHooks *hooks) { s_hooks = hooks ? *hooks : CompetitionHooks{}; }

namespace {
void ClearLists(Competition *c)
{
    // With all bytes 0xFF the integer fields read -1, the mark of an unused row. The name pointers
    // would be invalid after such a fill, so they are set to null below.
    std::memset(c->table, 0xFF, sizeof c->table);
    std::memset(c->results, 0xFF, sizeof c->results);
    std::memset(c->upcoming, 0xFF, sizeof c->upcoming);
    std::memset(c->scorers, 0xFF, sizeof c->scorers);
    // Names are references into the world database: none yet.
    for (CompetitionTableRow &row : c->table) row.name = nullptr;
    for (CompetitionListEntry &e : c->results) e.homeName = e.awayName = nullptr;
    for (CompetitionListEntry &e : c->upcoming) e.homeName = e.awayName = nullptr;
}
} // namespace

void Competition_InitRules(CompetitionRules *rules)
{
    if (!rules) return;
    rules->kind = COMPETITION_NONE;
    rules->teamCount = rules->legs = rules->groupCount = 0;
    rules->teamsAdded = rules->roundCount = rules->fixturesPerRound = 0;
    // Both the club and the human flag become -1. Only a flag of exactly 1 makes a team human.
    for (CompetitionRulesTeam &t : rules->teams) t = CompetitionRulesTeam{-1, -1};
    std::memset(rules->name, 0, sizeof rules->name);
    rules->qualifiers = 0;
    rules->displayType = DISPLAYTYPE_DEFAULT;
    rules->prizeId = -1;
}

void Competition_DestroyRules(CompetitionRules *) {}

void Competition_Construct(Competition *competition)
{
    if (!competition) return;
    // Cleared first because Competition_InitRules does not set each field; the origin and the
    // teams per group, for example, would keep whatever was in memory.
    std::memset(&competition->rules, 0, sizeof competition->rules);
    Competition_InitRules(&competition->rules);
    ClearLists(competition);
}

namespace {

int32_t TeamAt(int i) { return Competition_GetTeamId(i); }

// The leg byte has two uses: a LEG_ constant in league and knockout rounds, and the round's
// ordinal, counted from 1, in group rounds.
void SetRoundBytes(uint8_t *round, int kind, int stage, int leg)
{
    round[ROUND_KIND] = (uint8_t)kind;
    round[ROUND_STAGE] = (uint8_t)stage;
    round[ROUND_LEG] = (uint8_t)leg;
}

// The number of times n can be halved before it reaches 1.
int Halvings(int n)
{
    // 16 goes 8, 4, 2, 1 and gives 4, the number of knockout rounds for 16 teams. Numbers between
    // powers of two round down: 6 gives 2.
    int b = 0;
    while (n > 1) {
        n /= 2;
        b++;
    }
    return b;
}

// n & (n - 1) clears the lowest set bit, so only a power of two leaves 0: 8 & 7 is 0, 6 & 5 is 4.
// One team is refused, because it has nobody to play.
bool IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// Swaps randomly chosen pairs. n must not be 0, as it is the divisor.
void Shuffle(int32_t *ids, int n, int swaps)
{
    for (int s = 0; s < swaps; s++) {
        const int i = CRand_Next() % n;
        const int j = CRand_Next() % n;
        std::swap(ids[i], ids[j]);
    }
}

// What every generator checks first.
int CheckTeams(const CompetitionRules *rules)
{
    if (rules->teamCount > RULES_MAX_TEAMS) return COMPSTART_TOO_MANY_TEAMS;
    if (rules->teamsAdded < rules->teamCount) return COMPSTART_TEAMS_MISSING;
    // The callers write if (why = CheckTeams(...)), so this value has to be 0 and each reason
    // non-zero.
    return COMPSTART_OK;
}

// Called last by each generator, so the record names a kind only after its rounds are in place.
void FinishGenerator(int kind)
{
    Competition_SetKind(kind);
    Competition_ResetRoundIndex();
}

// The circle method over n teams: step d's fixtures, as (home index, away
// index) into the team list.
struct Circle {
    // Indices into the team list, not club ids: a[i] meets b[i].
    int a[RULES_MAX_TEAMS / 2], b[RULES_MAX_TEAMS / 2];
    // The number of fixtures per step, half the number of teams.
    int f;
};

// Pairs the ends of the list and works inwards. For six teams a is 5, 4, 3 and b is 0, 1, 2, so
// the first step plays 0-5, 1-4 and 2-3.
void CircleInit(Circle *c, int n)
{
    c->f = n / 2;
    for (int i = 0; i < c->f; i++) {
        c->a[i] = n - 1 - i;
        c->b[i] = i;
    }
}

// Writes one step into a round. The last team of the list stays at a[0] throughout; it is away in
// the first f steps and at home afterwards, while in the other pairs the b side is at home.
void CircleStep(const Circle *c, int d, uint8_t *round)
{
    if (d < c->f) Competition_AddFixture(round, TeamAt(c->b[0]), TeamAt(c->a[0]));
    else Competition_AddFixture(round, TeamAt(c->a[0]), TeamAt(c->b[0]));
    for (int i = 1; i < c->f; i++) Competition_AddFixture(round, TeamAt(c->b[i]), TeamAt(c->a[i]));
}

// Moves all teams but a[0] one place round the circle. Six teams go from a 5, 4, 3 and b 0, 1, 2
// to a 5, 0, 4 and b 1, 2, 3, so the next step plays 1-5, 2-0 and 3-4.
void CircleRotate(Circle *c)
{
    const int f = c->f;
    // A single pair has nothing to turn, and a[1] would lie outside the pairs in use.
    if (f < 2) return;
    const int oldB0 = c->b[0], oldALast = c->a[f - 1];
    // Runs from the end downwards; in the other direction each copy would overwrite the value the
    // next one needs.
    for (int i = f - 1; i >= 2; i--) c->a[i] = c->a[i - 1];
    c->a[1] = oldB0;
    for (int i = 0; i + 1 < f; i++) c->b[i] = c->b[i + 1];
    c->b[f - 1] = oldALast;
}

// Interleaves the two halves of the cycle. With f = 3 the steps 0 to 4 become rounds 0, 2, 4, 1,
// 3, so the fixed team, away in the first three steps, alternates between away and home from round
// to round.
int LeagueRoundNumber(int d, int f) { return d < f ? 2 * d : 2 * (d - f) + 1; }

// Copies a round's fixtures in slot order into another, mirrored on request.
void CopyFixtures(const uint8_t *from, uint8_t *to, bool mirror)
{
    // Added fixtures go to the first free slots, so the target should be empty if the order is to
    // match.
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        const uint8_t *f = Competition_GetRoundFixture(from, i);
        if (!f) continue;
        const int32_t home = Competition_GetFixtureHome(f), away = Competition_GetFixtureAway(f);
        if (mirror) Competition_AddFixture(to, away, home);
        else Competition_AddFixture(to, home, away);
    }
}

// Logs the reason and hands the code back, so that a caller can refuse in one return statement.
int Refuse(int why, const char *what)
{
    CompetitionLog("competition: set-up refused: %s\n", what);
    return why;
}

} // namespace

// Changes the order of the round's slots, not the fixtures themselves, so fixture pointers and
// indices stay valid.
void Competition_SortRoundByHomeName(uint8_t *round)
{
    if (Competition_GetRoundIndex(round) < 0) return;
    int16_t slots[TOURNAMENT_ROUND_SLOTS];
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) slots[i] = Half(round + ROUND_FIXTURE_SLOTS + 2 * i);
    auto homeName = [](int16_t slot) {
        const char *name = WorldDb_GetClubName(Competition_GetFixtureHome(FixtureAt(Rec(), slot)));
        return name ? name : "";
    };
    std::stable_sort(slots, slots + TOURNAMENT_ROUND_SLOTS, [&](int16_t x, int16_t y) {
        const bool xEmpty = x < 0 || x >= TOURNAMENT_MAX_FIXTURES, yEmpty = y < 0 || y >= TOURNAMENT_MAX_FIXTURES;
        // Empty slots sort behind all used ones, and two empty slots compare as equal. This also
        // keeps homeName from being called with an index outside the pool.
        if (xEmpty || yEmpty) return !xEmpty && yEmpty;
        return std::strcmp(homeName(x), homeName(y)) < 0;
    });
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) PutHalf(round + ROUND_FIXTURE_SLOTS + 2 * i, slots[i]);
}

// Lists who plays whom in a group of m teams, as (home, away) positions, round by round. Four
// teams give 2-0, 1-3, then 0-1, 2-3, then 1-2, 0-3. The return value is the number of pairs
// written.
int Competition_MakePairingTable(int m, int8_t (*pairs)[2], int capacity)
{
    if (m < 2 || m > RULES_MAX_TEAMS || !pairs) return 0;
    int order[RULES_MAX_TEAMS];
    int8_t mark[RULES_MAX_TEAMS][RULES_MAX_TEAMS];
    for (int i = 0; i < m; i++) order[i] = i;
    std::memset(mark, -1, sizeof mark);
    // Runs m steps in any case. For an even m the last step has the same order as step 0 and marks
    // those pairs anew, which moves them from the first round to the last.
    for (int j = 0; j < m; j++) {
        for (int k = 0; k < m / 2; k++) mark[order[k]][order[m - 1 - k]] = (int8_t)j;
        // With an even number the last team stays in place and the others turn. With an odd number
        // all turn, and the one in the middle of the order sits out.
        const int len = (m % 2) ? m : m - 1;
        const int first = order[0];
        for (int i = 0; i + 1 < len; i++) order[i] = order[i + 1];
        order[len - 1] = first;
    }
    int n = 0;
    // Walks through the marks by step, then away, then home. Pairs beyond the capacity are
    // dropped, so the caller's array has to be large enough.
    for (int j = 0; j < m; j++)
        for (int away = 0; away < m; away++)
            for (int home = 0; home < m; home++)
                if (mark[home][away] == j && n < capacity) {
                    pairs[n][0] = (int8_t)home;
                    pairs[n][1] = (int8_t)away;
                    n++;
                }
    return n;
}

int Competition_GenerateSingle(CompetitionRules *rules)
{
    if (const int why = CheckTeams(rules)) return why;
    // The test before this compares the rules with the teams added; a rules count of 0 or 1 passes
    // it, so the real number is tested again.
    if (Competition_GetTeamCount() < 2) return Refuse(COMPSTART_TEAMS_MISSING, "a single match needs two teams");
    Competition_InitRounds(1);
    uint8_t *round = Competition_GetRound(0);
    SetRoundBytes(round, ROUND_SINGLE_MATCH, STAGE_GROUP, LEG_SINGLE);
    // The first two teams of the list play, the first of them at home.
    Competition_AddFixture(round, TeamAt(0), TeamAt(1));
    FinishGenerator(rules->kind);
    return COMPSTART_OK;
}

// Builds one full cycle in which each team meets every other once. For a second leg the cycle is
// repeated with the venues swapped.
int Competition_GenerateLeague(CompetitionRules *rules)
{
    if (const int why = CheckTeams(rules)) return why;
    const int n = rules->teamCount, legs = rules->legs;
    if (n < 2) return Refuse(COMPSTART_TEAMS_MISSING, "a league needs two teams");
    if (legs < 1 || legs > 2) return Refuse(COMPSTART_BAD_LEGS, "a league plays one or two legs");
    // For 20 teams that is 10 fixtures a round and 19 rounds, or 38 rounds over two legs.
    const int f = n / 2, cycle = n - 1;
    // The record holds a fixed number of rounds, so 32 teams can play one leg (31 rounds) but not
    // two (62).
    if (cycle * legs > TOURNAMENT_MAX_ROUNDS) return Refuse(COMPSTART_TOO_MANY_ROUNDS, "the league needs over 50 rounds");
    if (f > TOURNAMENT_ROUND_SLOTS) return Refuse(COMPSTART_ROUND_TOO_FULL, "over 16 fixtures a round");
    rules->roundCount = cycle * legs;
    rules->fixturesPerRound = f;
    Competition_SetLegs(legs);
    // Has to precede the loop below, since Competition_GetRound finds no round before they are
    // numbered.
    Competition_InitRounds(cycle * legs);
    Circle c;
    CircleInit(&c, n);
    for (int d = 0; d < cycle; d++) {
        uint8_t *round = Competition_GetRound(LeagueRoundNumber(d, f));
        SetRoundBytes(round, ROUND_LEAGUE, STAGE_LEAGUE_WEEK, LEG_SINGLE);
        CircleStep(&c, d, round);
        // Affects only the order within the round. The circle keeps its own indices, so the next
        // step is not disturbed.
        Competition_SortRoundByHomeName(round);
        CircleRotate(&c);
    }
    for (int k = 1; k < legs; k++)
        for (int i = 0; i < cycle; i++) {
            const uint8_t *from = Competition_GetRound(i);
            // The return match comes one whole cycle later: with 20 teams, round 0 is played again
            // as round 19.
            uint8_t *to = Competition_GetRound(i + cycle * k);
            // The leg byte stays LEG_SINGLE here too. The two league meetings are separate
            // matches, not a tie with an aggregate score.
            SetRoundBytes(to, from[ROUND_KIND], from[ROUND_STAGE], from[ROUND_LEG]);
            CopyFixtures(from, to, k % 2 == 1);
            Competition_SortRoundByHomeName(to);
        }
    FinishGenerator(rules->kind);
    return COMPSTART_OK;
}

namespace {
// Knockout rounds from round `first` on: one round per stage, or a pair of
// legs, up to the final.
void MarkKnockoutRounds(int first, int stage, int legs)
{
    // Goes through the stages up to the final by counting up the stage constants. The rounds must
    // have been numbered already, as the result of Competition_GetRound is not tested here.
    int number = first;
    for (; stage <= STAGE_FINAL; stage++) {
        // The final is a single match even when the other stages have two legs.
        if (legs == 1 || stage == STAGE_FINAL) {
            SetRoundBytes(Competition_GetRound(number++), ROUND_CUP, stage, LEG_SINGLE);
        } else {
            SetRoundBytes(Competition_GetRound(number++), ROUND_CUP, stage, LEG_FIRST);
            SetRoundBytes(Competition_GetRound(number++), ROUND_CUP, stage, LEG_SECOND);
        }
    }
}
} // namespace

// Draws the opening stage at random and prepares the later ones as empty rounds, which
// Competition_DrawNextStage fills once the winners are known.
int Competition_GenerateKnockout(CompetitionRules *rules)
{
    if (const int why = CheckTeams(rules)) return why;
    const int n = rules->teamCount, legs = rules->legs;
    if (!IsPowerOfTwo(n)) return Refuse(COMPSTART_NOT_POWER_OF_TWO, "a knockout needs 2, 4, 8, 16 or 32 teams");
    if (legs < 1 || legs > 2) return Refuse(COMPSTART_BAD_LEGS, "a cup plays one or two legs");
    const int b = Halvings(n);
    // Counts back from the last stage, so a smaller cup starts later: 32 teams start at stage 2, 8
    // at stage 4 and 2 at stage 6.
    const int firstStage = 7 - b;
    // Two legs double each stage but the final: 16 teams need 4 rounds with one leg and 4 * 2 - 1
    // = 7 with two. Two teams are the exception, as their only tie is the opening stage and gets
    // both legs.
    const int rounds = legs == 1 ? b : (n == 2 ? 2 : b * legs - 1);
    rules->roundCount = rounds;
    rules->fixturesPerRound = n / 2;
    Competition_SetLegs(legs);
    Competition_InitRounds(rounds);
    // The draw shuffles a copy, so the team list in the record keeps its order.
    int32_t drawn[RULES_MAX_TEAMS];
    for (int i = 0; i < n; i++) drawn[i] = TeamAt(i);
    Shuffle(drawn, n, 4 * n);
    // A cup that would open with the second round calls that stage the first round. The next round
    // still has a higher stage, which the later draw depends on.
    const int named = firstStage == STAGE_SECOND_ROUND ? STAGE_FIRST_ROUND : firstStage;
    uint8_t *first = Competition_GetRound(0);
    SetRoundBytes(first, ROUND_CUP, named, legs == 1 ? LEG_SINGLE : LEG_FIRST);
    uint8_t *second = legs == 2 ? Competition_GetRound(1) : nullptr;
    if (second) SetRoundBytes(second, ROUND_CUP, named, LEG_SECOND);
    for (int i = 0; i + 1 < n; i += 2) {
        Competition_AddFixture(first, drawn[i], drawn[i + 1]);
        // The return leg has the venues swapped, which is how FindOtherLeg matches the two.
        if (second) Competition_AddFixture(second, drawn[i + 1], drawn[i]);
    }
    // The opening stage has used up one round per leg, so the remaining stages start at round
    // number legs.
    MarkKnockoutRounds(legs, firstStage + 1, legs);
    FinishGenerator(rules->kind);
    return COMPSTART_OK;
}

// Plays groups side by side and then, if enough teams qualify, a knockout. The knockout rounds
// stay empty until Competition_DrawFromGroups fills them.
int Competition_GenerateGroups(CompetitionRules *rules)
{
    if (const int why = CheckTeams(rules)) return why;
    const int groups = rules->groupCount, legs = rules->legs;
    // The draw after the group stage pairs neighbouring groups, so none may be left over.
    if (groups < 2 || groups % 2 != 0) return Refuse(COMPSTART_BAD_GROUPS, "a group cup needs an even group count");
    if (legs < 1 || legs > 2) return Refuse(COMPSTART_BAD_LEGS, "a cup plays one or two legs");
    const int m = rules->teamsPerGroup, q = rules->qualifiers;
    if (m < 2) return Refuse(COMPSTART_TEAMS_MISSING, "a group needs two teams");
    const int c = q * groups;
    // Two or more qualifiers in all need a knockout: 16 of them give k = 4 stages.
    const int k = c < 2 ? 0 : Halvings(c);
    const int firstStage = 7 - k;
    // With an odd number of teams one sits out each round, so m rounds are needed instead of m -
    // 1.
    const int r = (m % 2 == 0) ? m - 1 : m;
    const int s = r * legs;
    // Without a knockout (fewer than two qualifiers) the group rounds are all.
    const int total = k == 0 ? s : (legs == 1 ? s + k : s + legs * k - 1);
    if (total > TOURNAMENT_MAX_ROUNDS) return Refuse(COMPSTART_TOO_MANY_ROUNDS, "the cup needs over 50 rounds");
    // All groups play in the same round and share its slots. Eight groups of four need 8 * 2 = 16.
    if (groups * (m / 2) > TOURNAMENT_ROUND_SLOTS || c / 2 > TOURNAMENT_ROUND_SLOTS)
        return Refuse(COMPSTART_ROUND_TOO_FULL, "over 16 fixtures a round");
    rules->roundCount = total;
    rules->fixturesPerRound = groups * (m / 2);
    Competition_SetGroupCount(groups);
    Competition_SetLegs(legs);
    Competition_InitRounds(total);
    int8_t pairs[RULES_MAX_TEAMS * RULES_MAX_TEAMS][2];
    const int pairCount = Competition_MakePairingTable(m, pairs, RULES_MAX_TEAMS * RULES_MAX_TEAMS);
    // Each group is a block of m neighbours in the team list, so the shuffle done when the teams
    // were added is also the group draw.
    for (int g = 0; g < groups; g++)
        for (int j = 0; j < m; j++) Competition_SetTeamGroup(TeamAt(g * m + j), g);
    // Runs on through the pairing table from round to round, taking m / 2 pairs each time; the
    // table is ordered by round for this reason.
    int next = 0;
    for (int i = 0; i < r; i++) {
        uint8_t *round = Competition_GetRound(i);
        // The ordinal in the leg byte starts at 1 and goes on through the return rounds.
        SetRoundBytes(round, ROUND_CUP, STAGE_GROUP, i + 1);
        // With two legs, the return of round i is played r rounds later.
        uint8_t *back = legs == 2 ? Competition_GetRound(i + r) : nullptr;
        if (back) SetRoundBytes(back, ROUND_CUP, STAGE_GROUP, i + r + 1);
        for (int p = 0; p < m / 2 && next < pairCount; p++, next++) {
            const int h = pairs[next][0], a = pairs[next][1];
            for (int g = 0; g < groups; g++) {
                Competition_AddFixture(round, TeamAt(g * m + h), TeamAt(g * m + a));
                if (back) Competition_AddFixture(back, TeamAt(g * m + a), TeamAt(g * m + h));
            }
        }
    }
    // Starts behind the s group rounds.
    if (k > 0) MarkKnockoutRounds(s, firstStage, legs);
    FinishGenerator(rules->kind);
    return COMPSTART_OK;
}

namespace {
// League weeks after each cup round of a season, by legs and stage index.
constexpr int kSeasonCupGaps[2][5] = {{16, 12, 8, 4, 0}, {32, 24, 16, 8, 0}};
} // namespace

// Mixes a league and a one-match cup for the same teams. The cup rounds are placed by how many
// rounds remain after them, league weeks fill the rest, and then both sets receive their fixtures.
int Competition_GenerateSeason(CompetitionRules *rules)
{
    if (const int why = CheckTeams(rules)) return why;
    const int n = rules->teamCount, legs = rules->legs;
    if (!IsPowerOfTwo(n)) return Refuse(COMPSTART_NOT_POWER_OF_TWO, "a season needs 2, 4, 8, 16 or 32 teams");
    if (legs < 1 || legs > 2) return Refuse(COMPSTART_BAD_LEGS, "a season plays one or two legs");
    // Its cup takes every team, so it has log2 n rounds, the last the final.
    const int cupRounds = Halvings(n);
    const int cycle = n - 1;
    // Sixteen teams need 4 cup rounds and 15 weeks, 19 in all, or 34 with two legs. Thirty-two
    // teams over two legs would need 67 and are refused.
    const int total = cupRounds + legs * cycle;
    if (total > TOURNAMENT_MAX_ROUNDS) return Refuse(COMPSTART_TOO_MANY_ROUNDS, "the season needs over 50 rounds");
    const int *gaps = kSeasonCupGaps[legs - 1];
    // The first cup round must have that many rounds behind it. Four teams over two legs have 8
    // rounds but need a gap of 8, which would put the cup before round 0.
    if (gaps[5 - cupRounds] > total - 1) return Refuse(COMPSTART_TOO_MANY_ROUNDS, "the season's cup does not fit its weeks");
    rules->roundCount = total;
    rules->fixturesPerRound = n / 2;
    Competition_InitRounds(total);
    uint8_t *weeks[TOURNAMENT_MAX_ROUNDS];
    uint8_t *cupFirst = nullptr;
    int weekCount = 0;
    // The gap table is laid out for five cup rounds; a smaller cup enters it later, so that the
    // final always uses the last column.
    int d = 5 - cupRounds;
    for (int i = 0; i < total; i++) {
        uint8_t *round = Competition_GetRound(i);
        // For 16 teams and one leg the gaps 12, 8, 4 and 0 in 19 rounds put the cup at rounds 6,
        // 10, 14 and 18. The last round of the season is thus the final.
        if (d <= 4 && total - 1 - i == gaps[d]) {
            // The opening cup round carries the first-round stage whatever its size. The others
            // count up with d, ending at 6.
            SetRoundBytes(round, ROUND_CUP, cupFirst ? d + 2 : STAGE_FIRST_ROUND, LEG_SINGLE);
            // Kept for the draw below. It cannot remain null, as the gap test above made sure the
            // first cup round fits.
            if (!cupFirst) cupFirst = round;
            d++;
        } else {
            SetRoundBytes(round, ROUND_LEAGUE, STAGE_LEAGUE_WEEK, LEG_SINGLE);
            // Collects the league rounds alone, so week numbers skip the cup rounds between them.
            weeks[weekCount++] = round;
        }
    }
    Circle c;
    CircleInit(&c, n);
    for (int step = 0; step < cycle; step++) {
        // The number counts weeks, not rounds. If that week already has fixtures, the next empty
        // one is taken.
        int w = LeagueRoundNumber(step, c.f);
        while (w < weekCount && Competition_CountFixtures(weeks[w]) > 0) w++;
        if (w < weekCount) {
            CircleStep(&c, step, weeks[w]);
            Competition_SortRoundByHomeName(weeks[w]);
        }
        CircleRotate(&c);
    }
    // Second half of the season: week i is repeated one cycle later with home and away swapped.
    for (int k = 1; k < legs; k++)
        for (int i = 0; i < cycle && k * cycle + i < weekCount; i++) CopyFixtures(weeks[i], weeks[k * cycle + i], k % 2 == 1);
    int32_t drawn[RULES_MAX_TEAMS];
    for (int i = 0; i < n; i++) drawn[i] = TeamAt(i);
    Shuffle(drawn, n, 2 * n);
    // Only the opening cup round is drawn now, one match per tie; the draw after each round fills
    // the next.
    for (int i = 0; i + 1 < n; i += 2) Competition_AddFixture(cupFirst, drawn[i], drawn[i + 1]);
    // Cup ties here are a single match and need a winner, so the season sets this rule itself. The
    // other generators leave it as it was.
    Competition_SetExtraTimeRule(EXTRATIME_THEN_PENALTIES);
    Competition_SetLegs(legs);
    FinishGenerator(COMPETITION_SEASON);
    return COMPSTART_OK;
}

// Adds the teams in the order of the rules, then shuffles the list that the generators read.
void Competition_AddRulesTeams(CompetitionRules *rules)
{
    if (!rules) return;
    // The list holds 32 teams: a larger count never reads past it.
    const int n = std::clamp<int32_t>(rules->teamCount, 0, RULES_MAX_TEAMS);
    int humans = 0;
    for (int i = 0; i < n; i++) {
        const CompetitionRulesTeam &t = rules->teams[i];
        // Users are numbered 0, 1, 2 in the order their teams appear in the list.
        if (t.human == 1) Competition_AddUserTeam(humans++, t.clubId);
        Competition_AddTeam(t.clubId);
    }
    // With fewer than two computer teams the order of the rules is kept, so in a match of two
    // teams with at least one user the first team listed is at home.
    if (n - humans < 2) return;
    for (int s = 0; s < 4 * n; s++) {
        const int i = CRand_Next() % n;
        const int j = CRand_Next() % n;
        Competition_SwapTeams(i, j);
    }
}

// Turns a set of rules into a running competition and returns a COMPSTART code. The order matters:
// reset, teams, settings, then the generator, which reads the team list and the rules' team count.
int Competition_Start(Competition *competition, CompetitionRules *rules)
{
    if (!competition || !rules) return COMPSTART_NO_KIND;
    Competition_Reset();
    Competition_SetName(rules->name);
    rules->teamsPerGroup = rules->groupCount > 0 ? rules->teamCount / rules->groupCount : 0;
    // From here on the stored copy is used. The round numbers a generator works out appear in that
    // copy and not in the caller's rules.
    competition->rules = *rules;
    CompetitionRules *active = &competition->rules;
    Competition_AddRulesTeams(active);
    active->teamsAdded = rules->teamsAdded = Competition_GetTeamCount();
    Competition_SetQualifiers(active->qualifiers);
    Competition_SetDisplayType(active->displayType);
    Competition_SetPrizeId(active->prizeId);
    Competition_SetOrigin(active->origin);
    int result = COMPSTART_OK;
    // Even a league or a plain knockout must state a group count of 1. For a cup, 1 selects the
    // plain knockout and more selects the group stage.
    if (active->groupCount <= 0) {
        result = Refuse(COMPSTART_BAD_GROUPS, "the group count is 0");
    } else {
        switch (active->kind) {
        case COMPETITION_SINGLE_MATCH: result = Competition_GenerateSingle(active); break;
        case COMPETITION_LEAGUE: result = Competition_GenerateLeague(active); break;
        case COMPETITION_CUP:
            result = active->groupCount <= 1 ? Competition_GenerateKnockout(active) : Competition_GenerateGroups(active);
            break;
        case COMPETITION_SEASON: result = Competition_GenerateSeason(active); break;
        default: result = Refuse(COMPSTART_NO_KIND, "the kind creates no rounds"); break;
        }
    }
    // CheckTeams returns its reasons without logging, so they are logged here. The extra test on
    // missing teams avoids a second message where a generator has already logged one.
    if (result == COMPSTART_TOO_MANY_TEAMS) Refuse(result, "over 32 teams");
    if (result == COMPSTART_TEAMS_MISSING && active->teamsAdded < active->teamCount) Refuse(result, "teams missing");
    if (result != COMPSTART_OK) {
        // Nothing half-built is left: no rounds, no kind.
        Competition_ResetRoundsAndFixtures();
        Competition_SetKind(COMPETITION_NONE);
        ClearLists(competition);
        return result;
    }
    if (active->kind == COMPETITION_CUP) Competition_BuildResultsList(competition);
    Competition_BuildLeagueTable(competition);
    return COMPSTART_OK;
}

void Competition_Restart(Competition *competition)
{
    if (!competition || !Rec()) return;
    // A single match starts again from its rules; a competition under way
    // keeps its record (a restarted match must not wipe a league's results):
    // the match's own events are dropped by the match information.
    if (competition->rules.kind == COMPETITION_SINGLE_MATCH) {
        const int length = Competition_GetMatchLength();
        // A local copy, because Competition_Start assigns to the stored rules while it still reads
        // from its argument.
        CompetitionRules rules = competition->rules;
        Competition_Start(competition, &rules);
        Competition_SetMatchLength(length);
    }
    // Points the match information at the match to be played next. Without one it receives a null
    // fixture, and round number -1 if there is no round either.
    uint8_t *round = Competition_GetCurrentRound();
    uint8_t *fixture = Competition_GetNextFixture(round);
    MatchInfo_SetFixture(round ? round[ROUND_NUMBER] : -1, fixture);
}

// Works the other way round from Competition_Start: it rebuilds the rules in memory from the
// record, as is needed after the record has been replaced.
void Competition_RefreshFromRecord(Competition *competition)
{
    const uint8_t *r = Rec();
    if (!competition || !r) return;
    CompetitionRules *rules = &competition->rules;
    rules->kind = Word(r, TOURNAMENT_KIND);
    rules->nextHumanClub = -1;
    // Looks for the first unplayed fixture with a user's team. If both sides belong to users, the
    // home club is taken.
    for (uint8_t *round = Competition_GetRound(0); round && rules->nextHumanClub == -1;
         round = Competition_NextRound(round)) {
        for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
            const uint8_t *f = Competition_GetRoundFixture(round, i);
            if (!f || (int8_t)f[FIXTURE_HOME_GOALS] != GOALS_NOT_PLAYED) continue;
            const int32_t home = Competition_GetFixtureHome(f), away = Competition_GetFixtureAway(f);
            if (Competition_IsUserTeam(home)) rules->nextHumanClub = home;
            else if (Competition_IsUserTeam(away)) rules->nextHumanClub = away;
            if (rules->nextHumanClub != -1) break;
        }
    }
    const int n = TeamCount(r);
    rules->teamCount = rules->teamsAdded = n;
    for (int i = 0; i < RULES_MAX_TEAMS; i++) {
        const int32_t club = i < n ? Competition_GetTeamId(i) : -1;
        // Entries beyond the team count are filled as well, so no teams of an earlier competition
        // remain.
        rules->teams[i] = CompetitionRulesTeam{club, i < n && Competition_IsUserTeam(club) ? 1 : 0};
    }
    rules->groupCount = Word(r, TOURNAMENT_GROUP_COUNT);
    rules->teamsPerGroup = rules->groupCount > 0 ? n / rules->groupCount : 0;
    rules->legs = Word(r, TOURNAMENT_LEGS);
    rules->qualifiers = Word(r, TOURNAMENT_QUALIFIERS);
    std::memset(rules->name, 0, sizeof rules->name);
    // The array was cleared and the last byte of the field is left out, so the name ends with a 0
    // even if the record's does not.
    std::memcpy(rules->name, r + TOURNAMENT_NAME, TOURNAMENT_NAME_BYTES - 1);
    rules->displayType = Word(r, TOURNAMENT_DISPLAY_TYPE);
    rules->prizeId = Word(r, TOURNAMENT_PRIZE);
    rules->origin = Word(r, TOURNAMENT_ORIGIN);
    if (s_hooks.recordPrize) s_hooks.recordPrize(rules->prizeId, rules->origin);
}

// Sets up a competition from fixed club ids. If both arguments are set, the first one decides.
void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest)
{
    static const int32_t kSix[] = {5800, 5816, 5851, 5853, 5861, 5908};
    static const int32_t kTwenty[] = {5800, 5877, 5895, 5930, 5935, 5952, 6019, 6070, 6106, 5886,
                                      6111, 6156, 6189, 6232, 6243, 6247, 6262, 6293, 6328, 6368};
    CompetitionRules rules;
    Competition_InitRules(&rules);
    Competition *competition = GameData::GetCompetition();
    if (fixturesSetupTest) {
        rules.kind = COMPETITION_SINGLE_MATCH;
        rules.teamCount = 2;
        rules.legs = 1;
        rules.groupCount = 1;
        // More clubs are listed than take part: the team count of 2 means the first two are added.
        for (int i = 0; i < 6; i++) rules.teams[i].clubId = kSix[i];
        Competition_Start(competition, &rules);
    } else if (matchesTest) {
        rules.kind = COMPETITION_CUP;
        rules.teamCount = 16;
        rules.legs = 1;
        // Sixteen teams in two groups of eight. The qualifiers stay at 0 from
        // Competition_InitRules, so there are seven group rounds and no knockout.
        rules.groupCount = 2;
        for (int i = 0; i < 20; i++) rules.teams[i].clubId = kTwenty[i];
        Competition_Start(competition, &rules);
        Competition_ProcessResults();
    }
    Competition_DestroyRules(&rules);
}

// ---- progress ---------------------------------------------------------------------------

namespace {
// The lower of the two flag bits above the club ids.
constexpr uint32_t FIXTURE_CONCEDED = 1u << 30;
// The lead, in goals, that the other side is given when a team concedes the match.
constexpr int CONCEDE_LEAD = 3;
constexpr int QUALIFIERS_ONE = 1, QUALIFIERS_TWO = 2;

// Copied when set and empty at first; each function is tested for null before it is called.
CompetitionMatchStatsHooks s_statsHooks;

// The cast matters: the byte 0xFF must read as -1, not as 255.
int HomeGoals(const uint8_t *f) { return (int8_t)f[FIXTURE_HOME_GOALS]; }
int AwayGoals(const uint8_t *f) { return (int8_t)f[FIXTURE_AWAY_GOALS]; }
bool HasBothTeams(const uint8_t *f) { return Competition_GetFixtureHome(f) != -1 && Competition_GetFixtureAway(f) != -1; }
bool IsPlayed(const uint8_t *f) { return HomeGoals(f) != GOALS_NOT_PLAYED && AwayGoals(f) != GOALS_NOT_PLAYED; }
bool HasHumanTeam(const uint8_t *f)
{
    return Competition_IsUserTeam(Competition_GetFixtureHome(f)) || Competition_IsUserTeam(Competition_GetFixtureAway(f));
}
// Accepts null, so the result of Competition_GetRoundFixture can be passed straight in. Fixtures
// without both clubs are not open, as they cannot be played yet.
bool IsOpen(const uint8_t *f) { return f && HasBothTeams(f) && !IsPlayed(f); }
bool HasClub(const uint8_t *f, int32_t club)
{
    // Empty club fields read -1, so without the test a search for club -1 would find undrawn
    // fixtures.
    return f && club != -1 && (Competition_GetFixtureHome(f) == club || Competition_GetFixtureAway(f) == club);
}
// An open fixture a human plays (any open fixture in a single-match round).
bool IsOpenForUser(const uint8_t *round, const uint8_t *f)
{
    return IsOpen(f) && (round[ROUND_KIND] == ROUND_SINGLE_MATCH || HasHumanTeam(f));
}

int RoundTotal()
{
    return Competition_CountRounds();
}
// Gives null past the last round, which ends the many loops of the form "round = RoundByIndex(i)".
// It counts the rounds again on each call.
uint8_t *RoundByIndex(int i)
{
    uint8_t *r = Rec();
    return (r && i >= 0 && i < RoundTotal()) ? RoundAt(r, i) : nullptr;
}
int CurrentIndex()
{
    const uint8_t *r = Rec();
    return r ? Word(r, TOURNAMENT_ROUND_INDEX) : -1;
}
bool RoundHasResult(const uint8_t *round)
{
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        const uint8_t *f = Competition_GetRoundFixture(round, i);
        if (f && HasBothTeams(f) && IsPlayed(f)) return true;
    }
    return false;
}
// The first later round of the same kind with a higher stage.
uint8_t *NextStageRound(const uint8_t *round)
{
    // The same kind is required so that a season's cup skips the league weeks in between. The
    // higher stage skips the second leg of the stage just played.
    for (uint8_t *next = Competition_NextRound(round); next; next = Competition_NextRound(next))
        if (next[ROUND_KIND] == round[ROUND_KIND] && next[ROUND_STAGE] > round[ROUND_STAGE]) return next;
    return nullptr;
}
// Ties of a drawn stage: one leg in the round, or the first leg there and
// the return match in the round after it.
int PlacePairs(uint8_t *round, const int32_t *home, const int32_t *away, int n, bool singleLeg)
{
    uint8_t *second = singleLeg ? nullptr : Competition_NextRound(round);
    if (!singleLeg && !second) return 0;
    // Drawing a stage twice would add each tie again, so any fixture already present in its rounds
    // stops the draw.
    if (Competition_CountFixtures(round) != 0 || (second && Competition_CountFixtures(second) != 0)) {
        CompetitionLog("competition: the next stage is already drawn\n");
        return 0;
    }
    for (int i = 0; i < n; i++) {
        if (!Competition_AddFixture(round, home[i], away[i])) return 0;
        // The return leg swaps the venues.
        if (second && !Competition_AddFixture(second, away[i], home[i])) return 0;
    }
    return 1;
}
// Turns a missing name into an empty string, so that the sorting can always call strcmp.
const char *ClubName(int32_t club)
{
    const char *name = WorldDb_GetClubName(club);
    return name ? name : "";
}
const char *Key(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }
// Holds the outcome of the last Competition_SortTeamsByName call for Competition_GetSortedTeam; it
// does not follow later changes to the teams.
int32_t s_sortedTeams[TOURNAMENT_MAX_TEAMS];
int s_sortedCount;
} // namespace

void Competition_SetMatchStatsHooks(const CompetitionMatchStatsHooks *hooks)
{
    s_statsHooks = hooks ? *hooks : CompetitionMatchStatsHooks{};
}

// Adds a finished match to both teams' counters. Nothing marks a fixture as counted, so it must be
// called exactly once per match, after the goals have been stored.
void Competition_RecordResult(const uint8_t *round, const uint8_t *fixture)
{
    if (!Rec() || !fixture || !HasBothTeams(fixture) || !IsPlayed(fixture)) return;
    const int32_t home = Competition_GetFixtureHome(fixture), away = Competition_GetFixtureAway(fixture);
    const int hg = HomeGoals(fixture), ag = AwayGoals(fixture);
    if (hg > ag) {
        Competition_AddWin(home);
        Competition_AddLoss(away);
    } else if (hg == ag) {
        // Only the goals are compared, so a match decided by a shoot-out counts as a draw for both
        // teams.
        Competition_AddDraw(home);
        Competition_AddDraw(away);
    } else {
        Competition_AddLoss(home);
        Competition_AddWin(away);
    }
    Competition_AddGoalsFor(home, hg);
    Competition_AddGoalsAgainst(home, ag);
    Competition_AddGoalsFor(away, ag);
    Competition_AddGoalsAgainst(away, hg);
    Competition_SetChangedFlag(1);
    // Without a valid round the counters are still updated, but the end of the competition is not
    // tested.
    if (!round || Competition_GetRoundIndex(round) < 0) return;
    // A result in the final completes the competition. A league week does so only when all its
    // matches are played and no round follows.
    if (round[ROUND_STAGE] == STAGE_FINAL ||
        (round[ROUND_STAGE] == STAGE_LEAGUE_WEEK && Competition_IsRoundComplete(round) && !Competition_NextRound(round)))
        Competition_SetCompleted(1);
}

// Plays a match without people. The callers pass the fixture on to Competition_RecordResult, which
// brings the score into the team counters.
void Competition_SimulateFixture(const uint8_t *round, uint8_t *fixture)
{
    ResultSim_Begin();
    ResultSim_PlayFixture(round, fixture);
    ResultSim_End();
}

// Plays the current round's matches between computer teams. A non-zero flag leaves each of them
// out with even odds, so that some stay open for a later call.
void Competition_SimulateCpuFixtures(int halfFlag)
{
    uint8_t *round = Competition_GetCurrentRound();
    if (!round || Competition_CountFixtures(round) == 0 || Competition_IsRoundComplete(round)) return;
    // In a single match even two computer teams are left to be played, not simulated.
    if (round[ROUND_KIND] == ROUND_SINGLE_MATCH) return;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *f = Competition_GetRoundFixture(round, i);
        if (!IsOpen(f) || HasHumanTeam(f)) continue;
        if (halfFlag != 0 && (CRand_Next() & 1) == 0) continue;
        Competition_SimulateFixture(round, f);
        Competition_RecordResult(round, f);
        Competition_SetChangedFlag(1);
    }
}

// Lets one round pass for all players: injuries and bans shrink by one and fitness recovers.
void Competition_AgePlayers()
{
    uint8_t *r = Rec();
    if (!r) return;
    const int n = TeamCount(r);
    for (int t = 0; t < n; t++)
        for (int p = 0; p < TOURNAMENT_PLAYERS_PER_TEAM; p++) {
            uint8_t *s = r + TOURNAMENT_PLAYER_STATS + TEAM_STATS_BYTES * t + TOURNAMENT_PLAYER_STATS_BYTES * p;
            // The value is unsigned, so the test for 0 is needed: 0 - 1 would be a huge number,
            // which PutPacked would cap to 31 rounds of injury.
            if (const uint32_t v = GetPacked(s, PACK_INJURY)) PutPacked(s, PACK_INJURY, v - 1);
            if (const uint32_t v = GetPacked(s, PACK_SUSPENSION)) PutPacked(s, PACK_SUSPENSION, v - 1);
            // Fitness 40 becomes 70, and 85 stops at 100.
            s[STATS_FITNESS] = (uint8_t)std::min(FITNESS_FULL, s[STATS_FITNESS] + 30);
        }
}

int Competition_AdvanceRoundIndex()
{
    uint8_t *r = Rec();
    if (!r) return 0;
    const int32_t index = Word(r, TOURNAMENT_ROUND_INDEX);
    // Never steps onto the end marker. The index stays on the last round, and the 0 tells
    // Competition_SimulateRemaining to stop.
    if (index < 0 || index >= TOURNAMENT_MAX_ROUNDS - 1 || IsEnd(RoundAt(r, index + 1))) return 0;
    PutWord(r, TOURNAMENT_ROUND_INDEX, index + 1);
    return 1;
}

// True as soon as the last round is the current one, even if it has not been played.
// Competition_IsCompleted reads the flag that is set by the final results.
int Competition_IsFinished()
{
    const int index = CurrentIndex();
    if (index >= TOURNAMENT_MAX_ROUNDS - 1) return 1;
    const uint8_t *round = Competition_GetCurrentRound();
    return round && !Competition_NextRound(round) ? 1 : 0;
}

// Draws the next cup stage, ages the players and then moves the index. The draw must come first,
// so that the following round has its fixtures when it becomes current.
int Competition_AdvanceRound(Competition *)
{
    uint8_t *current = Competition_GetCurrentRound();
    // In a group stage no draw is made while another group round is open. In a season open league
    // weeks do not count as group rounds, so the cup is drawn even though weeks remain.
    if (current && current[ROUND_KIND] == ROUND_CUP &&
        (!Competition_FindFirstOpenRound() || Competition_IsCurrentRoundKnockout()))
        Competition_DrawAfterRound(current);
    // Happens on each call, even when there is no further round to move to.
    Competition_AgePlayers();
    return Competition_AdvanceRoundIndex();
}

void Competition_DrawAfterRound(const uint8_t *round)
{
    if (!round || Competition_GetRoundIndex(round) < 0) return;
    const int stage = round[ROUND_STAGE], leg = round[ROUND_LEG];
    if (stage == STAGE_GROUP)
        Competition_DrawFromGroups(round);
    else if (stage >= STAGE_FIRST_ROUND && stage <= STAGE_SEMI_FINAL && (leg == LEG_SINGLE || leg == LEG_SECOND))
        Competition_DrawNextStage(round);
}

// Collects the winners of the round's ties in slot order and pairs them for the next stage.
// Nothing is written until each tie has a winner.
int Competition_DrawNextStage(const uint8_t *round)
{
    if (!Rec() || Competition_GetRoundIndex(round) < 0) return 0;
    int32_t winners[TOURNAMENT_ROUND_SLOTS];
    int n = 0;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *f = Competition_GetRoundFixture(round, i);
        if (!f) continue;
        const int32_t w = Competition_GetTieWinner(round, f);
        if (w == -1) {
            CompetitionLog("competition: a tie of round %d is undecided: no draw\n", round[ROUND_NUMBER]);
            return 0;
        }
        winners[n++] = w;
    }
    // An odd number or a single winner cannot be paired off.
    if (n < 2 || n % 2 != 0) {
        CompetitionLog("competition: %d winners cannot be paired: no draw\n", n);
        return 0;
    }
    uint8_t *next = NextStageRound(round);
    if (!next) return 0;
    int32_t home[TOURNAMENT_ROUND_SLOTS / 2], away[TOURNAMENT_ROUND_SLOTS / 2];
    for (int i = 0; i < n / 2; i++) {
        // Winners of neighbouring ties meet: slots 0 and 1, then 2 and 3, with the first of each
        // pair at home. The way to the final is therefore fixed by the opening draw.
        home[i] = winners[2 * i];
        away[i] = winners[2 * i + 1];
    }
    // A season stores the legs of its league, but its cup plays single matches, so the kind has to
    // be tested as well.
    const bool single = Competition_GetLegs() == 1 || Competition_GetKind() == COMPETITION_SEASON ||
                        next[ROUND_STAGE] == STAGE_FINAL;
    return PlacePairs(next, home, away, n / 2, single);
}

// Fills the first knockout stage from the group tables, with one or two teams from each group. Any
// other number is refused, since the pairing below knows no third place.
int Competition_DrawFromGroups(const uint8_t *round)
{
    Competition *competition = GameData::GetCompetition();
    if (!Rec() || !competition || Competition_GetRoundIndex(round) < 0) return 0;
    const int groups = Competition_GetGroupCount(), q = Competition_GetQualifiers();
    const int teams = Competition_GetTeamCount();
    if (groups < 2 || groups % 2 != 0 || (q != QUALIFIERS_ONE && q != QUALIFIERS_TWO) || teams % groups != 0) {
        CompetitionLog("competition: %d groups with %d qualifiers cannot be drawn\n", groups, q);
        return 0;
    }
    const int m = teams / groups;
    if (m < q || groups * q / 2 > TOURNAMENT_ROUND_SLOTS) return 0;
    // Sorts the table by group and then by place, so with equal groups each takes m rows in a row:
    // row b * m is a winner, the next one the runner-up. It overwrites whatever table was there.
    Competition_BuildGroupTable(competition);
    auto winner = [&](int b) { return competition->table[b * m].clubId; };
    auto runnerUp = [&](int b) { return competition->table[b * m + 1].clubId; };
    int32_t home[TOURNAMENT_ROUND_SLOTS], away[TOURNAMENT_ROUND_SLOTS];
    int n = 0;
    // With four groups and two qualifiers the ties are winner 0 - runner-up 1, winner 2 -
    // runner-up 3, runner-up 0 - winner 1 and runner-up 2 - winner 3. Two teams of the same group
    // can then meet again only in the final.
    for (int b = 0; b + 1 < groups; b += 2) {
        home[n] = winner(b);
        away[n++] = q == QUALIFIERS_ONE ? winner(b + 1) : runnerUp(b + 1);
    }
    if (q == QUALIFIERS_TWO)
        for (int b = 0; b + 1 < groups; b += 2) {
            home[n] = runnerUp(b);
            away[n++] = winner(b + 1);
        }
    uint8_t *next = NextStageRound(round);
    if (!next) return 0;
    const bool single = Competition_GetLegs() == 1 || next[ROUND_STAGE] == STAGE_FINAL;
    return PlacePairs(next, home, away, n, single);
}

// ---- winners ---------------------------------------------------------------------------

int32_t Competition_GetFixtureWinner(const uint8_t *fixture)
{
    // Looks at the goals of this match alone. A draw gives -1, even if a shoot-out followed.
    if (!fixture || !HasBothTeams(fixture) || !IsPlayed(fixture)) return -1;
    const int hg = HomeGoals(fixture), ag = AwayGoals(fixture);
    if (hg == ag) return -1;
    return hg > ag ? Competition_GetFixtureHome(fixture) : Competition_GetFixtureAway(fixture);
}

// Decides a tie. One match goes by goals and then the shoot-out; a second leg goes by aggregate,
// away goals and then the shoot-out. The result is -1 while the tie is open or still level.
int32_t Competition_GetTieWinner(const uint8_t *round, const uint8_t *fixture)
{
    if (!round || !fixture || !HasBothTeams(fixture) || !IsPlayed(fixture)) return -1;
    const int32_t home = Competition_GetFixtureHome(fixture), away = Competition_GetFixtureAway(fixture);
    auto pick = [&](int x, int y) { return x > y ? home : x < y ? away : (int32_t)-1; };
    const int leg = round[ROUND_LEG];
    const int hs = fixture[FIXTURE_HOME_SHOOTOUT], as = fixture[FIXTURE_AWAY_SHOOTOUT];
    // Leg values up to 10 include the group rounds numbered from 1. These and a first leg are
    // judged on this match alone.
    if (leg <= 10 || leg == LEG_FIRST) {
        const int32_t w = pick(HomeGoals(fixture), AwayGoals(fixture));
        return w != -1 ? w : pick(hs, as);
    }
    if (leg != LEG_SECOND) return -1;
    uint8_t *firstRound = nullptr, *first = nullptr;
    // Without a played first leg there is no aggregate, so the tie stays undecided.
    if (!Competition_FindFirstLeg(&firstRound, &first, round, fixture) || !IsPlayed(first)) return -1;
    const int hg = HomeGoals(fixture), ag = AwayGoals(fixture);
    // X is this leg's home team (away in the first leg), Y its away team.
    const int32_t aggregate = pick(hg + AwayGoals(first), ag + HomeGoals(first));
    if (aggregate != -1) return aggregate;
    // Away goals count double. After a first leg of 2-1 and a return of 1-0 the aggregate is 2-2;
    // X then has 1 + 2 * 1 = 3 against 2 + 2 * 0 = 2 and goes through.
    const int32_t awayRule = pick(hg + 2 * AwayGoals(first), HomeGoals(first) + 2 * ag);
    if (awayRule != -1) return awayRule;
    return pick(hs, as);
}

int32_t Competition_GetTieLoser(const uint8_t *round, const uint8_t *fixture)
{
    const int32_t w = Competition_GetTieWinner(round, fixture);
    if (w == -1) return -1;
    const int32_t home = Competition_GetFixtureHome(fixture);
    return w == home ? Competition_GetFixtureAway(fixture) : home;
}

void Competition_GetDisplayScores(const uint8_t *round, const uint8_t *fixture, int *outHome, int *outAway, int aggregate)
{
    int home = fixture ? HomeGoals(fixture) : -1, away = fixture ? AwayGoals(fixture) : -1;
    int firstHome = 0, firstAway = 0;
    if (aggregate && fixture && Competition_GetFirstLegScores(round, fixture, &firstHome, &firstAway)) {
        // The clubs changed ends, so the first leg's away goals belong to this home team. An
        // unplayed first leg holds -1, which must not lower the sum.
        home += std::max(firstAway, 0);
        away += std::max(firstHome, 0);
    }
    if (outHome) *outHome = home;
    if (outAway) *outAway = away;
}

int32_t Competition_GetWinner()
{
    // Needs the completed flag, so there is no winner before the deciding result has been
    // recorded.
    if (!Rec() || !Competition_IsCompleted()) return -1;
    if (Competition_GetKind() == COMPETITION_LEAGUE) {
        if (!Competition_IsFinished()) return -1;
        return Competition_GetLeader();
    }
    // All kinds but the league are decided by the final, a season too, whose winner here is the
    // winner of its cup.
    const uint8_t *final = Competition_FindFinal();
    if (!final) return -1;
    const uint8_t *last = nullptr;
    // Takes the last used slot of the final round.
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++)
        if (const uint8_t *f = Competition_GetRoundFixture(final, i)) last = f;
    const int32_t w = last ? Competition_GetTieWinner(final, last) : -1;
    return w != -1 && FindTeamIndex(Rec(), w) >= 0 ? w : -1;
}

// Goes by the top of the league table once the last round is the current one; the completed flag
// is not asked for.
int Competition_IsChampion(int32_t clubId)
{
    return clubId != -1 && Competition_IsFinished() && Competition_GetLeader() == clubId ? 1 : 0;
}

int Competition_IsChampionAgain(int32_t clubId) { return Competition_IsChampion(clubId); }

int Competition_IsTeamEliminated(int32_t clubId)
{
    const uint8_t *latest = Competition_FindClubLatestRound(clubId);
    // The answer concerns the latest stage that has a result. A club last seen in an earlier stage
    // gets 0 here.
    if (!latest || latest[ROUND_STAGE] != Competition_GetLatestStage()) return 0;
    const uint8_t *f = Competition_FindTeamFixture(clubId);
    if (Competition_IsKnockoutOnly()) {
        const int32_t loser = f ? Competition_GetTieLoser(latest, f) : -1;
        return loser == clubId ? 1 : 0;
    }
    // In competitions that are not pure knockouts, a club is out when it has no open match and did
    // not win the final.
    if (!Competition_HasNoFixtureLeft(clubId)) return 0;
    const bool wonFinal = latest[ROUND_STAGE] == STAGE_FINAL && f && Competition_GetTieWinner(latest, f) == clubId;
    return wonFinal ? 0 : 1;
}

int Competition_CountUsersOut()
{
    int n = 0;
    for (int i = 0; i < Competition_GetUserTeamCount(); i++)
        n += Competition_IsTeamEliminated(Competition_GetUserTeamClub(i));
    return n;
}

// ---- queries -------------------------------------------------------------------------

int Competition_IsRoundComplete(const uint8_t *round)
{
    // An unusable round counts as complete, and so does one without fixtures. Callers for whom
    // that matters ask Competition_CountFixtures as well.
    if (!round || Competition_GetRoundIndex(round) < 0) return 1;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++)
        if (IsOpen(Competition_GetRoundFixture(round, i))) return 0;
    return 1;
}

int Competition_IsUserRoundComplete(const uint8_t *round)
{
    if (!round || Competition_GetRoundIndex(round) < 0) return 1;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        const uint8_t *f = Competition_GetRoundFixture(round, i);
        if (IsOpen(f) && HasHumanTeam(f)) return 0;
    }
    return 1;
}

int Competition_CountPlayedFixtures(const uint8_t *round)
{
    int n = 0;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        const uint8_t *f = Competition_GetRoundFixture(round, i);
        if (f && HasBothTeams(f) && IsPlayed(f)) n++;
    }
    return n;
}

int Competition_CountOpenUserFixtures()
{
    const uint8_t *round = Competition_GetCurrentRound();
    if (!round) return 0;
    int n = 0;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++)
        if (IsOpenForUser(round, Competition_GetRoundFixture(round, i))) n++;
    return n;
}

// Searches from the first round of the competition, not from the current one.
uint8_t *Competition_FindFirstOpenRound()
{
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        if (!Competition_IsRoundComplete(round)) return round;
    return nullptr;
}

// Such a round is a cup stage that has not been drawn yet.
uint8_t *Competition_FindFirstEmptyRound()
{
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        if (Competition_CountFixtures(round) == 0) return round;
    return nullptr;
}

// One result is enough here, whereas Competition_GetLatestCompleteRound skips a round that is only
// partly played.
uint8_t *Competition_GetLastPlayedRound()
{
    for (int i = RoundTotal() - 1; i >= 0; i--)
        if (RoundHasResult(RoundByIndex(i))) return RoundByIndex(i);
    return nullptr;
}

uint8_t *Competition_GetLatestCompleteRound()
{
    for (int i = RoundTotal() - 1; i >= 0; i--) {
        uint8_t *round = RoundByIndex(i);
        if (Competition_CountFixtures(round) > 0 && Competition_IsRoundComplete(round)) return round;
    }
    return nullptr;
}

// Searches backwards from the latest complete round, so a final still to be played gives null.
uint8_t *Competition_FindFinal()
{
    const uint8_t *from = Competition_GetLatestCompleteRound();
    for (int i = from ? Competition_GetRoundIndex(from) : -1; i >= 0; i--) {
        uint8_t *round = RoundByIndex(i);
        if (round[ROUND_KIND] == ROUND_CUP && round[ROUND_STAGE] == STAGE_FINAL) return round;
    }
    return nullptr;
}

int Competition_GetLatestStage()
{
    const uint8_t *round = Competition_GetLastPlayedRound();
    return round ? round[ROUND_STAGE] : -1;
}

// Judges by the first open round, or by the first undrawn one if none is open, and not by the
// round index. Anything but a group round counts, so an open league week also gives 1.
int Competition_IsCurrentRoundKnockout()
{
    const uint8_t *round = Competition_FindFirstOpenRound();
    if (!round) round = Competition_FindFirstEmptyRound();
    return round && round[ROUND_STAGE] != STAGE_GROUP ? 1 : 0;
}

int Competition_IsGroupRoundPlayed()
{
    if (Competition_GetKind() != COMPETITION_CUP) return 0;
    const uint8_t *round = Competition_FindFirstOpenRound();
    return round && round[ROUND_STAGE] == STAGE_GROUP ? 1 : 0;
}

int Competition_IsLatestRoundGroup()
{
    if (Competition_GetKind() != COMPETITION_CUP) return 0;
    const uint8_t *round = Competition_GetLastPlayedRound();
    return round && round[ROUND_STAGE] == STAGE_GROUP ? 1 : 0;
}

// The first round tells: a cup with a group stage starts with it.
int Competition_IsKnockoutOnly()
{
    if (Competition_GetKind() != COMPETITION_CUP) return 0;
    const uint8_t *round = RoundByIndex(0);
    return round && round[ROUND_STAGE] != STAGE_GROUP ? 1 : 0;
}

uint8_t *Competition_FindNextUserRound()
{
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            if (IsOpen(f) && HasHumanTeam(f)) return round;
        }
    return nullptr;
}

// Goes by slot order, so sorting a round by home name also decides which of several users plays
// first.
uint8_t *Competition_GetNextFixture(const uint8_t *round)
{
    if (!round || Competition_GetRoundIndex(round) < 0) return nullptr;
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *f = Competition_GetRoundFixture(round, i);
        if (IsOpenForUser(round, f)) return f;
    }
    return nullptr;
}

namespace {
uint8_t *ClubOpenFixtureIn(int32_t clubId, const uint8_t *round)
{
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *f = Competition_GetRoundFixture(round, i);
        if (IsOpen(f) && HasClub(f, clubId)) return f;
    }
    return nullptr;
}
} // namespace

uint8_t *Competition_FindClubNextRound(int32_t clubId)
{
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        if (ClubOpenFixtureIn(clubId, round)) return round;
    return nullptr;
}

uint8_t *Competition_FindClubNextFixture(int32_t clubId)
{
    const uint8_t *round = Competition_FindClubNextRound(clubId);
    return round ? ClubOpenFixtureIn(clubId, round) : nullptr;
}

// Also true for a club that is still in the cup but waits for the next draw.
int Competition_HasNoFixtureLeft(int32_t clubId) { return Competition_FindClubNextRound(clubId) ? 0 : 1; }

int Competition_IsClubInKnockout(int32_t clubId)
{
    const uint8_t *round = Competition_FindClubNextRound(clubId);
    // A club without an open match counts as being in the knockout, in contrast to
    // Competition_IsUserRoundKnockout, which gives 0 when it finds no round.
    return !round || round[ROUND_STAGE] != STAGE_GROUP ? 1 : 0;
}

int Competition_IsUserRoundKnockout()
{
    const uint8_t *round = Competition_FindNextUserRound();
    return round && round[ROUND_STAGE] != STAGE_GROUP ? 1 : 0;
}

int Competition_CountUsersWithoutFixture()
{
    int n = 0;
    for (int i = 0; i < Competition_GetUserTeamCount(); i++)
        n += Competition_HasNoFixtureLeft(Competition_GetUserTeamClub(i));
    return n;
}

// Starts at the last round with a result and goes back. In a round that is only partly played, the
// club's own match may still be open.
uint8_t *Competition_FindClubLatestRound(int32_t clubId)
{
    const uint8_t *from = Competition_GetLastPlayedRound();
    for (int i = from ? Competition_GetRoundIndex(from) : -1; i >= 0; i--) {
        uint8_t *round = RoundByIndex(i);
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++)
            if (HasClub(Competition_GetRoundFixture(round, s), clubId)) return round;
    }
    return nullptr;
}

uint8_t *Competition_FindTeamFixture(int32_t clubId)
{
    const uint8_t *round = Competition_FindClubLatestRound(clubId);
    for (int s = 0; round && s < TOURNAMENT_ROUND_SLOTS; s++) {
        uint8_t *f = Competition_GetRoundFixture(round, s);
        if (HasClub(f, clubId)) return f;
    }
    return nullptr;
}

int Competition_CountPlayedByClub(int32_t clubId)
{
    int n = 0;
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            if (HasClub(f, clubId) && IsPlayed(f)) n++;
        }
    return n;
}

int32_t Competition_GetAwayGoals(int32_t clubId)
{
    int32_t n = 0;
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            // Unplayed matches hold -1 and must not lower the sum.
            if (f && clubId != -1 && Competition_GetFixtureAway(f) == clubId && AwayGoals(f) > 0) n += AwayGoals(f);
        }
    return n;
}

// A player with one round of injury or ban left still counts as available, since the next
// Competition_AgePlayers call takes it to 0.
int Competition_CountAvailablePlayers(int32_t clubId)
{
    int32_t ids[WORLDDB_SQUAD_SIZE];
    if (!WorldDb_GetClubPlayerIds(clubId, ids)) return 0;
    int n = 0;
    for (int32_t id : ids)
        if (id != -1 && Competition_GetInjuryRounds(id) < 2 && Competition_GetSuspension(id) < 2) n++;
    return n;
}

int Competition_HasSpareSquad(int32_t clubId) { return Competition_CountAvailablePlayers(clubId) > 16 ? 1 : 0; }

// Finds a club's longest runs over all its played matches, in the order of the rounds. Each
// counter grows or falls back to 0 match by match, and the highest value reached is kept.
void Competition_GetClubRuns(int32_t clubId, int *outWinning, int *outUnbeaten, int *outCleanSheets)
{
    int win = 0, unbeaten = 0, clean = 0, bestWin = 0, bestUnbeaten = 0, bestClean = 0;
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++)
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            if (!HasClub(f, clubId) || !HasBothTeams(f) || !IsPlayed(f)) continue;
            const bool home = Competition_GetFixtureHome(f) == clubId;
            int own = home ? HomeGoals(f) : AwayGoals(f), other = home ? AwayGoals(f) : HomeGoals(f);
            const int hs = f[FIXTURE_HOME_SHOOTOUT], as = f[FIXTURE_AWAY_SHOOTOUT];
            // Saved before a shoot-out score replaces the goals, because a clean sheet depends on
            // the goals of the match.
            const int conceded = other;
            // A draw with a shoot-out counts as won or lost. A home team with 1-1 and 4-3 on
            // penalties extends its winning run, but its run of clean sheets ends.
            if (own == other && (hs != 0 || as != 0)) {
                own = home ? hs : as;
                other = home ? as : hs;
            }
            win = own > other ? win + 1 : 0;
            unbeaten = own >= other ? unbeaten + 1 : 0;
            clean = conceded == 0 ? clean + 1 : 0;
            bestWin = std::max(bestWin, win);
            bestUnbeaten = std::max(bestUnbeaten, unbeaten);
            bestClean = std::max(bestClean, clean);
        }
    if (outWinning) *outWinning = bestWin;
    if (outUnbeaten) *outUnbeaten = bestUnbeaten;
    if (outCleanSheets) *outCleanSheets = bestClean;
}

int Competition_CountGroupClubsIn(int group, int subgroup)
{
    const uint8_t *r = Rec();
    if (!r) return 0;
    int n = 0;
    const int count = WorldDb_GetGroupClubCount(group, subgroup);
    for (int i = 0; i < count; i++)
        if (FindTeamIndex(r, WorldDb_GetGroupClub(group, subgroup, i)) >= 0) n++;
    return n;
}

int Competition_IsEditionClubHuman()
{
    const int32_t club = WorldDb_GetEditionClub();
    return club != -1 && Competition_IsUserTeam(club) ? 1 : 0;
}

// Sorts the names for display by byte value and returns how many there are;
// Competition_GetSortedTeam then reads them.
int Competition_SortTeamsByName()
{
    const uint8_t *r = Rec();
    s_sortedCount = 0;
    if (!r) return 0;
    const bool season = Competition_GetKind() == COMPETITION_SEASON;
    const int32_t group = WorldDb_GetEditionClubGroup();
    for (int t = 0; t < TeamCount(r); t++) {
        const int32_t club = Word(r, TOURNAMENT_TEAM_IDS + 4u * t);
        // In a season only clubs from the same group as the edition's own club are listed.
        if (season && WorldDb_GetClubGroup(club) != group) continue;
        s_sortedTeams[s_sortedCount++] = club;
    }
    std::stable_sort(s_sortedTeams, s_sortedTeams + s_sortedCount,
                     [](int32_t a, int32_t b) { return std::strcmp(ClubName(a), ClubName(b)) < 0; });
    return s_sortedCount;
}

int32_t Competition_GetSortedTeam(int i) { return i >= 0 && i < s_sortedCount ? s_sortedTeams[i] : -1; }

void Competition_ScanRounds()
{
    for (int i = 0; RoundByIndex(i); i++) {
    }
}

// ---- tables and lists ------------------------------------------------------------------

namespace {
// Team index + 1 by 15-bit club id, set for the teams of one table build
// and cleared after it (club ids are 15-bit fields of the fixtures).
int8_t s_teamOfClub[1 << 15];
// -1 becomes 0x7FFF, so each id yields a valid index. Different ids can share a key, which the
// lookup has to allow for.
uint32_t ClubKey(int32_t club) { return (uint32_t)club & 0x7FFFu; }

// Rows for every team in team order; the rest filled with 0xFF bytes.
int FillRows(Competition *c)
{
    std::memset(c->table, 0xFF, sizeof c->table);
    for (CompetitionTableRow &row : c->table) row.name = nullptr;
    uint8_t *r = Rec();
    if (!r) return 0;
    const int n = TeamCount(r);
    int32_t away[TOURNAMENT_MAX_TEAMS] = {};
    int32_t ids[TOURNAMENT_MAX_TEAMS];
    const uint8_t *entry[TOURNAMENT_MAX_TEAMS] = {};
    for (int t = 0; t < n; t++) {
        ids[t] = Word(r, TOURNAMENT_TEAM_IDS + 4u * t);
        // Stores the index plus one, because 0 means no team. If a club appears twice, the first
        // position is kept.
        if (!s_teamOfClub[ClubKey(ids[t])]) s_teamOfClub[ClubKey(ids[t])] = (int8_t)(t + 1);
    }
    auto teamOf = [&](int32_t club) {
        // The full id is compared too, since 5800 and 38568 have the same low 15 bits.
        const int t = s_teamOfClub[ClubKey(club)] - 1;
        return t >= 0 && ids[t] == club ? t : -1;
    };
    // One pass over the fixtures for every team's away goals.
    for (int i = 0; i < TOURNAMENT_MAX_ROUNDS && !IsEnd(RoundAt(r, i)); i++) {
        const uint8_t *round = RoundAt(r, i);
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            const int16_t slot = Half(round + ROUND_FIXTURE_SLOTS + 2 * s);
            if (slot < 0 || slot >= TOURNAMENT_MAX_FIXTURES) continue;
            const uint8_t *f = FixtureAt(r, slot);
            const int goals = AwayGoals(f);
            // Leaves out goalless away teams and also the -1 of unplayed matches.
            if (goals <= 0) continue;
            const int t = teamOf(Competition_GetFixtureAway(f));
            if (t >= 0) away[t] += goals;
        }
    }
    // The team entries, found once (their order is the order teams were added).
    for (int e = 0; e < TOURNAMENT_MAX_TEAMS; e++) {
        const uint8_t *at = r + TOURNAMENT_TEAM_ENTRIES + TOURNAMENT_TEAM_ENTRY_BYTES * e;
        const int32_t club = Half(at + TEAM_CLUB);
        if (club == -1) continue;
        const int t = teamOf(club);
        // The first matching entry is taken, as TeamEntryOf would do.
        if (t >= 0 && !entry[t]) entry[t] = at;
    }
    for (int t = 0; t < n; t++) {
        // Clears just the keys this build has set, so the array is empty for the next build
        // without wiping all 32768 bytes. The teamOf lookup must not be used after this point.
        s_teamOfClub[ClubKey(ids[t])] = 0;
        CompetitionTableRow &row = c->table[t];
        row.clubId = ids[t];
        row.name = ClubName(ids[t]);
        // Covers a team the pass above gave no entry, such as the second position of a club listed
        // twice.
        const uint8_t *e = entry[t] ? entry[t] : TeamEntryOf(ids[t]);
        row.won = e ? (int32_t)ResultField(e, RESULT_WON_SHIFT, RESULT_COUNT_MAX) : 0;
        row.drawn = e ? (int32_t)ResultField(e, RESULT_DRAWN_SHIFT, RESULT_COUNT_MAX) : 0;
        row.lost = e ? (int32_t)ResultField(e, RESULT_LOST_SHIFT, RESULT_COUNT_MAX) : 0;
        row.goalsFor = e ? (int32_t)ResultField(e, RESULT_FOR_SHIFT, RESULT_FOR_MAX) : 0;
        row.goalsAgainst = e ? Half(e + TEAM_AGAINST) : 0;
        row.goalDifference = row.goalsFor - row.goalsAgainst;
        row.points = 3 * row.won + row.drawn;
        row.group = e ? Word(e, TEAM_GROUP) : -1;
        row.awayGoals = away[t];
    }
    return n;
}

// The order of a league table: points, goal difference, goals scored, away goals, then name. The
// name makes the order definite where all figures are equal.
bool LeagueBefore(const CompetitionTableRow &a, const CompetitionTableRow &b)
{
    if (a.points != b.points) return a.points > b.points;
    if (a.goalDifference != b.goalDifference) return a.goalDifference > b.goalDifference;
    if (a.goalsFor != b.goalsFor) return a.goalsFor > b.goalsFor;
    if (a.awayGoals != b.awayGoals) return a.awayGoals > b.awayGoals;
    return std::strcmp(a.name ? a.name : "", b.name ? b.name : "") < 0;
}

// Leaves the goal fields alone. In the list of coming matches they keep the -1 from the clearing.
void FillEntry(CompetitionListEntry &e, const uint8_t *round, const uint8_t *f)
{
    e.home = Competition_GetFixtureHome(f);
    e.away = Competition_GetFixtureAway(f);
    e.homeName = ClubName(e.home);
    e.awayName = ClubName(e.away);
    e.stage = round[ROUND_STAGE];
    e.leg = round[ROUND_LEG];
}

void ClearEntries(CompetitionListEntry *list)
{
    std::memset(list, 0xFF, sizeof(CompetitionListEntry) * COMPETITION_LIST_ENTRIES);
    for (int i = 0; i < COMPETITION_LIST_ENTRIES; i++) list[i].homeName = list[i].awayName = nullptr;
}
} // namespace

void Competition_BuildLeagueTable(Competition *competition)
{
    if (!competition) return;
    const int n = FillRows(competition);
    // Sorts only the rows in use; those behind them hold -1 and would disturb the order.
    std::sort(competition->table, competition->table + n, LeagueBefore);
}

// Builds the table afresh on each call. League and group table share the same rows, so asking for
// one changes what a pointer to the other shows.
const CompetitionTableRow *Competition_GetLeagueTable()
{
    Competition *c = GameData::GetCompetition();
    if (!c) return nullptr;
    Competition_BuildLeagueTable(c);
    return c->table;
}

int32_t Competition_GetLeader()
{
    const CompetitionTableRow *table = Competition_GetLeagueTable();
    return table && Competition_GetTeamCount() > 0 ? table[0].clubId : -1;
}

// Counts from 0 and gives -1 for a club that is not in the table.
int Competition_GetLeaguePosition(int32_t clubId)
{
    const CompetitionTableRow *table = Competition_GetLeagueTable();
    for (int i = 0; table && clubId != -1 && i < Competition_GetTeamCount(); i++)
        if (table[i].clubId == clubId) return i;
    return -1;
}

void Competition_BuildGroupTable(Competition *competition)
{
    if (!competition) return;
    const int n = FillRows(competition);
    std::sort(competition->table, competition->table + n, [](const CompetitionTableRow &a, const CompetitionTableRow &b) {
        // Groups come in descending order: with four groups the rows begin with group 3 and end
        // with group 0. Teams without a group hold -1 and come last.
        if (a.group != b.group) return a.group > b.group;
        return LeagueBefore(a, b);
    });
}

const CompetitionTableRow *Competition_GetGroupTable()
{
    Competition *c = GameData::GetCompetition();
    if (!c) return nullptr;
    Competition_BuildGroupTable(c);
    return c->table;
}

int Competition_GetGroupPosition(int32_t clubId)
{
    const CompetitionTableRow *table = Competition_GetGroupTable();
    const int n = Competition_GetTeamCount();
    for (int i = 0; table && clubId != -1 && i < n; i++) {
        if (table[i].clubId != clubId) continue;
        int place = 0;
        // Counts the rows of the same group above the club, so the place does not depend on how
        // large the other groups are.
        for (int j = 0; j < i; j++)
            if (table[j].group == table[i].group) place++;
        return place;
    }
    return -1;
}

int32_t Competition_GetUserTeamGroup()
{
    const CompetitionTableRow *table = Competition_GetGroupTable();
    for (int i = 0; table && i < Competition_GetTeamCount(); i++)
        if (Competition_IsUserTeam(table[i].clubId)) return table[i].group;
    return -1;
}

// Counts from 1 for display. The lookups give -1 for an unknown club, so 0 means no position;
// outside a league and a group round it is 0 as well.
int Competition_GetTablePosition(int32_t clubId)
{
    if (Competition_GetKind() == COMPETITION_LEAGUE) return Competition_GetLeaguePosition(clubId) + 1;
    const uint8_t *round = Competition_GetCurrentRound();
    if (!round || round[ROUND_STAGE] != STAGE_GROUP) return 0;
    return Competition_GetGroupPosition(clubId) + 1;
}

// Lists the played matches of one stage only, the latest that has a result.
void Competition_BuildResultsList(Competition *competition)
{
    if (!competition) return;
    // Cleared before the stage is tested, so the list is empty and not stale while no match has
    // been played.
    ClearEntries(competition->results);
    const int stage = Competition_GetLatestStage();
    if (stage < 0) return;
    const bool twoLegs = Competition_GetLegs() == 2;
    int n = 0;
    for (int i = 0; uint8_t *round = RoundByIndex(i); i++) {
        if (round[ROUND_STAGE] != stage) continue;
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS && n < COMPETITION_LIST_ENTRIES; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            if (!f || !HasBothTeams(f) || !IsPlayed(f)) continue;
            CompetitionListEntry &e = competition->results[n++];
            FillEntry(e, round, f);
            Competition_GetDisplayScores(round, f, &e.homeGoals, &e.awayGoals, 0);
            e.aggregateHome = e.aggregateAway = 0;
            // Only a second leg shows an aggregate; other entries keep 0-0 in those fields.
            if (twoLegs && round[ROUND_LEG] == LEG_SECOND)
                Competition_GetDisplayScores(round, f, &e.aggregateHome, &e.aggregateAway, 1);
        }
    }
}

const CompetitionListEntry *Competition_GetResultsList()
{
    Competition *c = GameData::GetCompetition();
    if (!c) return nullptr;
    Competition_BuildResultsList(c);
    return c->results;
}

void Competition_BuildUpcomingList(Competition *competition)
{
    if (!competition) return;
    ClearEntries(competition->upcoming);
    int n = 0;
    // Starts at the current round; the index is -1 without a record, hence the lower limit.
    for (int i = std::max(CurrentIndex(), 0); uint8_t *round = RoundByIndex(i); i++)
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS && n < COMPETITION_LIST_ENTRIES; s++) {
            const uint8_t *f = Competition_GetRoundFixture(round, s);
            if (IsOpen(f)) FillEntry(competition->upcoming[n++], round, f);
        }
}

const CompetitionListEntry *Competition_GetUpcomingList()
{
    Competition *c = GameData::GetCompetition();
    if (!c) return nullptr;
    Competition_BuildUpcomingList(c);
    return c->upcoming;
}

// Keeps a sorted list of fixed length and inserts each player who beats its last entry. The squads
// come from the world database, the goals from the record.
void Competition_BuildTopScorers(Competition *competition)
{
    if (!competition) return;
    for (CompetitionScorer &e : competition->scorers) e = CompetitionScorer{-1, 0};
    const uint8_t *r = Rec();
    if (!r) return;
    CompetitionScorer *list = competition->scorers;
    for (int t = 0; t < TeamCount(r); t++) {
        int32_t ids[WORLDDB_SQUAD_SIZE];
        if (!WorldDb_GetClubPlayerIds(Word(r, TOURNAMENT_TEAM_IDS + 4u * t), ids)) continue;
        // A squad's ids end at the first -1.
        for (int p = 0; p < WORLDDB_SQUAD_SIZE && ids[p] != -1; p++) {
            const int32_t goals = Competition_GetGoals(ids[p]);
            // The empty entries have 0 goals, so a player without a goal never gets in.
            if (goals <= list[COMPETITION_TOP_SCORERS - 1].goals) continue;
            // The search below cannot run off the list, because the last entry is known to have
            // fewer goals. It passes players with equal goals, so the one found first stays ahead.
            int at = 0;
            while (list[at].goals >= goals) at++;
            // Moves the lower entries down from the end, dropping the last one to make room.
            for (int k = COMPETITION_TOP_SCORERS - 1; k > at; k--) list[k] = list[k - 1];
            list[at] = CompetitionScorer{ids[p], goals};
        }
    }
}

const CompetitionScorer *Competition_GetTopScorers()
{
    Competition *c = GameData::GetCompetition();
    if (!c) return nullptr;
    Competition_BuildTopScorers(c);
    return c->scorers;
}

// ---- playing rounds out ----------------------------------------------------------------

void Competition_EnterResult(int homeGoals, int awayGoals)
{
    uint8_t *round = Competition_GetCurrentRound();
    uint8_t *f = Competition_GetNextFixture(round);
    if (!f) return;
    // Simulated first and then given the entered score. In the reverse order the simulation would
    // run after the score had been set.
    Competition_SimulateFixture(round, f);
    // Goals are stored in a signed byte, where anything above 127 would read as negative and -1 as
    // not played.
    f[FIXTURE_HOME_GOALS] = (uint8_t)(int8_t)std::clamp(homeGoals, 0, 127);
    f[FIXTURE_AWAY_GOALS] = (uint8_t)(int8_t)std::clamp(awayGoals, 0, 127);
    Competition_RecordResult(round, f);
    if (round[ROUND_KIND] == ROUND_SINGLE_MATCH) return;
    // The user's match is done, so the computer matches of the round follow. The round moves on
    // only when no user's match is left open.
    Competition_SimulateCpuFixtures(0);
    if (Competition_IsRoundComplete(round)) {
        Competition_SetChangedFlag(1);
        Competition_AdvanceRound(GameData::GetCompetition());
    }
}

// Plays everything to the end, users' matches included. Each advance draws the next cup stage, so
// the following pass finds its fixtures.
void Competition_SimulateRemaining()
{
    // One pass per round at most, so the loop ends even if the index did not move.
    for (int guard = 0; guard < TOURNAMENT_MAX_ROUNDS; guard++) {
        uint8_t *round = Competition_GetCurrentRound();
        if (!round) return;
        for (int s = 0; s < TOURNAMENT_ROUND_SLOTS; s++) {
            uint8_t *f = Competition_GetRoundFixture(round, s);
            if (!IsOpen(f)) continue;
            Competition_SimulateFixture(round, f);
            Competition_RecordResult(round, f);
        }
        if (!Competition_AdvanceRound(GameData::GetCompetition())) return;
    }
}

void Competition_PlayOutRound()
{
    uint8_t *round = Competition_GetCurrentRound();
    if (!round) return;
    // An open match of a user is played alone, and the round advances only if it was the last one.
    if (uint8_t *f = Competition_GetNextFixture(round)) {
        Competition_SimulateFixture(round, f);
        Competition_RecordResult(round, f);
        if (Competition_IsRoundComplete(round)) Competition_AdvanceRound(GameData::GetCompetition());
        return;
    }
    // In a season's cup round without a user's match just this round is played, so the user
    // returns to the league weeks that follow.
    if (Competition_GetKind() == COMPETITION_SEASON && round[ROUND_KIND] == ROUND_CUP) {
        Competition_SimulateCpuFixtures(0);
        Competition_AdvanceRound(GameData::GetCompetition());
        return;
    }
    // No match is left for a user in this round, so the rest of the competition is played out.
    Competition_SimulateRemaining();
}

void Competition_ProcessResults()
{
    Competition *competition = GameData::GetCompetition();
    // Has to come first, because both lists below are built from the results it records.
    Competition_PlayOutRound();
    Competition_BuildResultsList(competition);
    Competition_BuildLeagueTable(competition);
}

// Ends a match early in the other side's favour: goals are added until its lead is three, then the
// fixture is marked and the result committed. The steps must keep this order for the result to
// include the goals.
void Competition_ConcedeMatch(int side)
{
    const CompetitionMatchStatsHooks &h = s_statsHooks;
    if (side == 0 || side == 1) {
        // If the conceding side leads 2-1, the other side gets four more goals, for 5-2.
        const int other = 1 - side;
        // Bounded: a hook that adds nothing must not hang the concession.
        for (int guard = 0; guard < 64 && h.aggregateGoals && h.addGoal &&
                            h.aggregateGoals(other) - h.aggregateGoals(side) < CONCEDE_LEAD;
             guard++)
            h.addGoal(other);
    }
    // Sets only the flag bit; the club ids in the same word stay as they are.
    if (uint8_t *f = MatchInfo_GetFixture())
        LittleEndian_Put32(f + FIXTURE_TEAMS, LittleEndian_U32(f + FIXTURE_TEAMS) | FIXTURE_CONCEDED);
    if (h.computePercentages) h.computePercentages();
    if (h.commitResult) h.commitResult();
}

// Tells what should follow at a given minute if the match is level: nothing, the competition's
// extra-time rule or penalties. Minute 0 asks for the rule itself, before there is a score.
int Competition_GetTieBreakAtMinute(const uint8_t *round, const uint8_t *fixture, int minute)
{
    if (!Rec() || !round || Competition_GetRoundIndex(round) < 0) return EXTRATIME_NONE;
    const int rule = Competition_GetExtraTimeRule();
    // Returned without looking at minute or score.
    if (round[ROUND_KIND] == ROUND_SINGLE_MATCH) return rule;
    if (round[ROUND_KIND] != ROUND_CUP) return EXTRATIME_NONE;
    // A level match gets nothing before minute 90, the competition's rule from 90 to 119 and
    // penalties from 120 on.
    auto atMinute = [&](bool level) {
        if (!level) return (int)EXTRATIME_NONE;
        if (minute >= 120) return (int)EXTRATIME_PENALTIES;
        if (minute >= 90) return rule;
        return (int)EXTRATIME_NONE;
    };
    if (round[ROUND_LEG] == LEG_SINGLE) {
        if (minute == 0) return rule;
        return fixture ? atMinute((int8_t)fixture[FIXTURE_HOME_GOALS] == (int8_t)fixture[FIXTURE_AWAY_GOALS])
                       : (int)EXTRATIME_NONE;
    }
    if (round[ROUND_LEG] == LEG_SECOND) {
        if (minute == 0) return rule;
        int firstHome = 0, firstAway = 0;
        if (!fixture || !Competition_GetFirstLegScores(round, fixture, &firstHome, &firstAway)) return EXTRATIME_NONE;
        const int home = (int8_t)fixture[FIXTURE_HOME_GOALS], away = (int8_t)fixture[FIXTURE_AWAY_GOALS];
        // Level on aggregate and on away goals, the same two tests as in Competition_GetTieWinner.
        // A 2-1 in both legs gives 3-3 and then 4-4 with away goals doubled, so the tie goes on.
        const bool level = home + firstAway == away + firstHome && home + 2 * firstAway == firstHome + 2 * away;
        return atMinute(level);
    }
    // A first leg and a group match may end level, so nothing follows them.
    return EXTRATIME_NONE;
}

// ---- names -----------------------------------------------------------------------------

int Competition_GetRoundTitleNumber(const uint8_t *round)
{
    // Counts from 0; the callers add 1 for display. In a season only the league weeks before the
    // round are counted, so cup rounds leave no gap in the week numbers.
    if (!round || Competition_GetRoundIndex(round) < 0) return 0;
    if (Competition_GetKind() != COMPETITION_SEASON) return round[ROUND_NUMBER];
    int weeks = 0;
    for (int i = 0; i < Competition_GetRoundIndex(round); i++)
        if (RoundByIndex(i) && RoundByIndex(i)[ROUND_KIND] == ROUND_LEAGUE) weeks++;
    return weeks;
}

const char *Competition_GetRoundName(const uint8_t *round)
{
    // Shared by all calls: a returned week name is overwritten by the next one, so copy it if it
    // must last.
    static char week[64];
    if (Competition_GetKind() == COMPETITION_SINGLE_MATCH) return "FRIENDLY";
    if (!round) return "";
    switch (round[ROUND_STAGE]) {
    case STAGE_FIRST_ROUND: return Key("STR_MATCHROUND_1STROUND");
    case STAGE_SECOND_ROUND: return Key("STR_MATCHROUND_2NDROUND");
    case STAGE_QUARTER_FINAL: return Key("STR_MATCHROUND_QUARTERFINAL");
    case STAGE_SEMI_FINAL: return Key("STR_MATCHROUND_SEMIFINAL");
    case STAGE_FINAL: return Key("STR_MATCHROUND_FINAL");
    case STAGE_GROUP:
    case STAGE_LEAGUE_WEEK:
        std::snprintf(week, sizeof week, "%s %d", Key("STR_WEEK"), Competition_GetRoundTitleNumber(round) + 1);
        return week;
    default: return "";
    }
}

char *Competition_FormatRoundTitle(char *out, int size, const uint8_t *round)
{
    if (!out || size <= 0) return out;
    // Some kinds write no title, practice for one, so the buffer has to hold a valid empty string
    // beforehand.
    out[0] = 0;
    const char *name = Competition_GetName();
    // Only true two-leg rounds get a leg suffix; a group round's ordinal in the same byte is not
    // meant here.
    const bool legged = round && (round[ROUND_LEG] == LEG_FIRST || round[ROUND_LEG] == LEG_SECOND);
    auto knockout = [&](const char *title) {
        if (legged)
            std::snprintf(out, (size_t)size, "%s %s %s", title, Competition_GetRoundName(round),
                          Key(round[ROUND_LEG] == LEG_FIRST ? "STR_FIRSTLEG" : "STR_SECONDLEG"));
        else
            std::snprintf(out, (size_t)size, "%s %s", title, Competition_GetRoundName(round));
    };
    // Without a round the number is 0, and a league title then names week 1.
    const int number = round ? round[ROUND_NUMBER] : 0;
    switch (Competition_GetKind()) {
    case COMPETITION_LEAGUE:
        std::snprintf(out, (size_t)size, "%s, %s %d", name, Key("STR_WEEK"), number + 1);
        break;
    case COMPETITION_CUP:
        knockout(name);
        break;
    case COMPETITION_SEASON:
        if (round && round[ROUND_KIND] == ROUND_CUP)
            std::snprintf(out, (size_t)size, "%s %s", Key("STR_DOMESTIC_CUP"), Competition_GetRoundName(round));
        else if (round && round[ROUND_KIND] == ROUND_LEAGUE)
            std::snprintf(out, (size_t)size, "%s, %s %d", Key("STR_DOMESTIC_LEAGUE"), Key("STR_WEEK"),
                          Competition_GetRoundTitleNumber(round) + 1);
        break;
    case COMPETITION_SUPER_LEAGUE:
        // The group stage is titled by week, the later stages like a cup.
        if (round && round[ROUND_STAGE] == STAGE_GROUP)
            std::snprintf(out, (size_t)size, "%s, %s %d", Key("STR_TITLE_SUPERLEAGUE"), Key("STR_WEEK"), number + 1);
        else
            knockout(Key("STR_TITLE_SUPERLEAGUE"));
        break;
    case COMPETITION_PRACTICE:
        break;
    default:
        std::snprintf(out, (size_t)size, "%s", Key("STR_NULL"));
        break;
    }
    return out;
}

// ---- checking a record read from outside ------------------------------------------

int Competition_CheckRecord(const uint8_t *record, uint32_t size)
{
    // Has to come first, as the tests below read at fixed offsets up to the record's full size.
    if (!record || size < TOURNAMENT_BYTES) return TOURNAMENT_CHECK_SIZE;
    auto word = [&](uint32_t at) { return LittleEndian_S32(record + at); };
    auto within = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    // The same ranges as the setters accept, apart from the kind, whose upper limit is written as
    // a number here.
    if (!within(word(TOURNAMENT_KIND), 0, 8) || !within(word(TOURNAMENT_SKILL), 0, 5) ||
        !within(word(TOURNAMENT_MATCH_LENGTH), 0, 4) || !within(word(TOURNAMENT_EXTRA_TIME), 0, 5) ||
        !within(word(TOURNAMENT_LEGS), 0, 2))
        return TOURNAMENT_CHECK_SETTINGS;
    // The name is handed out as a C string, so there must be a 0 inside the field.
    if (!std::memchr(record + TOURNAMENT_NAME, 0, TOURNAMENT_NAME_BYTES)) return TOURNAMENT_CHECK_NAME;
    if (!within(word(TOURNAMENT_TEAM_COUNT), 0, TOURNAMENT_MAX_TEAMS) ||
        !within(word(TOURNAMENT_HUMAN_COUNT), 0, TOURNAMENT_MAX_HUMANS))
        return TOURNAMENT_CHECK_TEAMS;
    if (!within(word(TOURNAMENT_ROUND_INDEX), 0, TOURNAMENT_MAX_ROUNDS - 1)) return TOURNAMENT_CHECK_ROUND_INDEX;
    const int32_t fixtures = word(TOURNAMENT_FIXTURE_COUNT);
    if (!within(fixtures, 0, TOURNAMENT_MAX_FIXTURES)) return TOURNAMENT_CHECK_FIXTURES;
    for (int r = 0; r < TOURNAMENT_MAX_ROUNDS; r++) {
        const uint8_t *round = record + TOURNAMENT_ROUNDS + r * TOURNAMENT_ROUND_BYTES;
        // Rounds behind the end marker are not read by the round functions and may hold anything.
        // A record without a marker uses all its rounds.
        if (round[3] == ROUND_END_MARKER) break;
        for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
            int16_t slot = LittleEndian_S16(round + ROUND_FIXTURE_SLOTS + 2 * i);
            // A slot is either free, marked -1, or an index inside the fixture pool.
            if (slot != -1 && !within(slot, 0, TOURNAMENT_MAX_FIXTURES - 1)) return TOURNAMENT_CHECK_FIXTURES;
        }
    }
    const int32_t events = word(TOURNAMENT_EVENT_COUNT);
    // A rollback sets the event count to the committed count, so that one may not be the larger.
    if (!within(events, 0, TOURNAMENT_MAX_EVENTS) || !within(word(TOURNAMENT_COMMITTED_EVENTS), 0, events))
        return TOURNAMENT_CHECK_EVENTS;
    for (int f = 0; f < fixtures; f++) {
        const uint8_t *fixture = record + TOURNAMENT_FIXTURES + f * TOURNAMENT_FIXTURE_BYTES;
        const int8_t count = (int8_t)fixture[FIXTURE_EVENT_COUNT];
        const int16_t first = LittleEndian_S16(fixture + FIXTURE_FIRST_EVENT);
        // The fixture's whole run of events must lie inside the list: first 20 and count 3 need at
        // least 23 events. Without events the first index is not used and may hold any value.
        if (count < 0 || (count > 0 && (first < 0 || first + count > events))) return TOURNAMENT_CHECK_EVENTS;
    }
    return TOURNAMENT_CHECK_OK;
}

