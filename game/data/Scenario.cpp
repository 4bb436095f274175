/*
 * Fills a match scenario record from defaults, an INI section or a hexadecimal code, and turns it
 * into a code or into the word array the match uses. Both readers hand raw values to the
 * Scenario_Set functions, which drop what is out of range, so a bad field keeps the record's
 * earlier value. Codes go through a packed block of little-endian words whose last byte is a
 * checksum; Scenario_FromCode tests that byte before it touches the record. Club lookups go
 * through the world database, and an optional stadium map shared by all records is applied
 * whenever a stadium is set, so both have to be in place before a record is read.
 */
#include "game/data/Scenario.h"

#include "Core/file/INIFile.h"
#include "game/data/MatchScenario.h"
#include "game/data/WorldDb.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The check byte's key: any fixed values serve, the same for writing and
// checking codes.
constexpr uint16_t kChecksumSeed = 0x6A3D;
constexpr uint16_t kChecksumMultiplier = 0x4E35;
constexpr uint16_t kChecksumAddend = 0x1B87;

// One map for all records; while it is null, stadium numbers are stored unchanged.
int (*s_stadiumMap)(int32_t) = nullptr;

// Both ends belong to the range.
bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
// Guards the index into the record's side array, so the setters check it before they touch a side.
bool SideOk(int side) { return side == SCENARIO_HOME || side == SCENARIO_AWAY; }

// How many slots of one side may be in a state at the same time; Scenario_SetPlayerState compares
// the side's other slots with it.
int StateLimit(int32_t state)
{
    switch (state) {
    case SCENARIO_PLAYER_NORMAL: return SCENARIO_MAX_NORMAL;
    case SCENARIO_PLAYER_BOOKED: return SCENARIO_MAX_BOOKED;
    case SCENARIO_PLAYER_SENT_OFF: return SCENARIO_MAX_SENT_OFF;
    case SCENARIO_PLAYER_INJURED: return SCENARIO_MAX_INJURED;
    // A limit of 0 refuses the state outright, since a count of other slots is at least 0.
    default: return 0;
    }
}

// ---- packed layout: word 0
constexpr int kMinuteShift = 0, kMinuteBits = 8;
// Each field starts where the one before it ends: 8 + 3 = 11 for the stadium, 11 + 6 = 17 for the
// weather, and so on up to bit 27. Widening a field moves all the later ones and changes the
// meaning of codes already written; only bits 28 to 31 are still free.
constexpr int kExtraShift = 8, kExtraBits = 3;
constexpr int kStadiumShift = 11, kStadiumBits = 6;
constexpr int kWeatherShift = 17, kWeatherBits = 2;
constexpr int kTimeShift = 19, kTimeBits = 1;
constexpr int kLegsShift = 20, kLegsBits = 1;
constexpr int kTargetShift = 21, kTargetBits = 1;
constexpr int kUserShift = 22, kUserBits = 1;
constexpr int kModeShift = 23, kModeBits = 3;
constexpr int kLengthShift = 26, kLengthBits = 2;
// words 1 and 2, one per side
constexpr int kClubShift = 0, kClubBits = 9;
constexpr int kFlagShift = 9, kFlagBits = 1;
// Slot n takes the two bits from 10 + 2n, so slot 10 ends at bit 31 and the word has no room for a
// twelfth slot.
constexpr int kStatesShift = 10, kStateBits = 2;
// word 3: the home side's fields, the away side's 12 bits higher
constexpr int kScoreShift = 0, kScoreBits = 3;
constexpr int kFirstLegShift = 3, kFirstLegBits = 3;
constexpr int kSubsShift = 6, kSubsBits = 2;
constexpr int kFormationShift = 8, kFormationBits = 4;
// A side's fields in word 3 take 12 bits (3 + 3 + 2 + 4), so the away side fills bits 12 to 23 and
// the top byte of the word stays clear.
constexpr int kAwayShift = 12;
// The top byte of word 3 in little-endian order, which the two sides' 24 bits leave free.
constexpr int kCheckByte = 15;

// Masks the value before shifting, so an oversized one loses its high bits instead of spilling
// into the neighbouring field. Put(2, 11, 6) gives 0x1000.
uint32_t Put(uint32_t value, int shift, int bits) { return ((uint32_t)value & ((1u << bits) - 1u)) << shift; }
// Reverse of Put with the same shift and width; the result is never negative because the widths
// used are far below 32 bits.
int32_t Take(uint32_t word, int shift, int bits) { return (int32_t)((word >> shift) & ((1u << bits) - 1u)); }

// Puts the word together byte by byte, so codes read the same on any host byte order and the
// pointer needs no alignment. The casts come before the shifts because a byte would otherwise be
// promoted to a signed int and shifted into its sign bit.
uint32_t ReadWord(const uint8_t *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
void WriteWord(uint8_t *p, uint32_t w)
{
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)(w >> (8 * i));
}

// Takes both letter cases, although Scenario_ToCode writes lower case. The string terminator gives
// -1 too, which is what ends the reading of a short code.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A code holds the club's index in the world database, not its id, so it names the same club only
// where the database order is the same. A club that is not found, or an index of 512 or more that
// 9 bits cannot hold, is written as index 0.
int32_t PackedClub(int32_t clubId)
{
    const int32_t index = WorldDb_GetClubIndex(clubId);
    return index >= 0 && index < (1 << kClubBits) ? index : 0;
}

// ---- INI names
const char *const kExtraTimeNames[] = {"EXTRATIME_NONE", "EXTRATIME_EXTRATIMEPENALTIES", "EXTRATIME_GOLDENGOAL",
                                       "EXTRATIME_SILVERGOAL", "EXTRATIME_STRAIGHTPENALTIES"};
// The position in the list is the stadium number, so STADIUM_TRAINING is 10 and the last entry is
// 35. The assertion below checks the count but not the order: a name inserted in the middle would
// shift the numbers of all those after it, in INI files and in codes alike.
const char *const kStadiumNames[] = {
    "STADIUM_GENERIC_1",
    "STADIUM_GENERIC_2",
    "STADIUM_GENERIC_3",
    "STADIUM_GENERIC_4",
    "STADIUM_GENERIC_5",
    "STADIUM_GENERIC_6",
    "STADIUM_GENERIC_7",
    "STADIUM_GENERIC_8",
    "STADIUM_GENERIC_9",
    "STADIUM_GENERIC_10",
    "STADIUM_TRAINING",
    "STADIUM_HEADLINE_ASTON_VILLA",
    "STADIUM_HEADLINE_ARSENAL",
    "STADIUM_HEADLINE_HAMBURG",
    "STADIUM_HEADLINE_BAYERN",
    "STADIUM_HEADLINE_LIVERPOOL",
    "STADIUM_HEADLINE_LIVERPOOL_UK",
    "STADIUM_HEADLINE_RANGERS",
    "STADIUM_HEADLINE_RANGERS_UK",
    "STADIUM_HEADLINE_AJAX",
    "STADIUM_HEADLINE_CHELSEA",
    "STADIUM_HEADLINE_MAN_UNITED",
    "STADIUM_HEADLINE_INTER_MILAN",
    "STADIUM_HEADLINE_BARCELONA",
    "STADIUM_HEADLINE_HARBOUR",
    "STADIUM_HEADLINE_JUVENTUS",
    "STADIUM_HEADLINE_BORUSSIA_DORTMUND",
    "STADIUM_HEADLINE_AC_MILAN",
    "STADIUM_HEADLINE_REALMADRID",
    "STADIUM_HEADLINE_CELTIC",
    "STADIUM_HEADLINE_CELTIC_UK",
    "STADIUM_HEADLINE_BIRMINGHAM_CITY",
    "STADIUM_HEADLINE_MARSEILLE",
    "STADIUM_HEADLINE_NEWCASTLE_UNITED",
    "STADIUM_HEADLINE_PARIS_ST_GERMAIN",
    "STADIUM_HEADLINE_TOTTENHAM_HOTSPUR",
};
static_assert(sizeof kStadiumNames / sizeof kStadiumNames[0] == SCENARIO_STADIUM_MAX + 1, "one name per stadium");
const char *const kWeatherNames[] = {"ENVIRONMENT_WEATHER_FINE", "ENVIRONMENT_WEATHER_LIGHT_RAIN",
                                     "ENVIRONMENT_WEATHER_HEAVY_RAIN"};
const char *const kTimeNames[] = {"ENVIRONMENT_TIME_DAY", "ENVIRONMENT_TIME_NIGHT"};
const char *const kLegsNames[] = {"MATCHLEGS_ONE", "MATCHLEGS_TWO"};
const char *const kTargetNames[] = {"TARGETRESULT_DRAW", "TARGETRESULT_WIN"};
const char *const kTeamNames[] = {"TEAM_HOME", "TEAM_AWAY"};
const char *const kLengthNames[] = {"MATCH_LENGTH_FIVE_MINUTES", "MATCH_LENGTH_TEN_MINUTES",
                                    "MATCH_LENGTH_FIFTEEN_MINUTES", "MATCH_LENGTH_TWENTY_MINUTES"};
// Listed by formation number. FORMATION_DEFAULT is kept apart because it has no number of its own
// and is resolved through the club.
const char *const kFormationNames[] = {"FORMATION_442", "FORMATION_424", "FORMATION_433", "FORMATION_451",
                                       "FORMATION_352", "FORMATION_541", "FORMATION_343"};
const char *const kFormationDefault = "FORMATION_DEFAULT";
const char *const kStateNames[] = {"PLAYERSTATE_NORMAL", "PLAYERSTATE_YELLOWCARD", "PLAYERSTATE_REDCARD",
                                   "PLAYERSTATE_INJURED"};
const char *const kSidePrefix[SCENARIO_SIDES] = {"Home", "Away"};

// The value's index in the list (case-blind), -1 when it is not there.
template <int N> int32_t NameIndex(const char *const (&names)[N], const char *value)
{
    // The first match wins, and its position is the value handed to the setter, so each name list
    // has to follow the order of the matching constants.
    for (int i = 0; i < N; i++)
        if (strcasecmp(names[i], value) == 0) return i;
    return -1;
}

// The named key's index in the list; -1 when the key is missing or its value
// is not in the list.
template <int N> int32_t ReadName(IniDocument *doc, const char *section, const char *key, const char *const (&names)[N])
{
    const char *value = nullptr;
    if (!INIFile_GetString(doc, &value, section, key) || !value) return -1;
    return NameIndex(names, value);
}

template <int N, typename F>
void ReadNamed(IniDocument *doc, const char *section, const char *key, const char *const (&names)[N], F set)
{
    // A missing key and an unknown name both come back as -1, and in either case the record keeps
    // the value it had.
    const int32_t v = ReadName(doc, section, key, names);
    if (v >= 0) set(v);
}

template <typename F> void ReadNumber(IniDocument *doc, const char *section, const char *key, F set)
{
    int32_t v = 0;
    if (INIFile_GetInt(doc, &v, section, key)) set(v);
}

// "<Home|Away><rest>" into a fixed buffer.
const char *SideKey(char (&buffer)[40], int side, const char *rest)
{
    std::strcpy(buffer, kSidePrefix[side]);
    // The size passed is the room left after the prefix, less one for the terminator, so a long
    // rest is cut instead of overrunning the buffer.
    std::strncat(buffer, rest, sizeof buffer - std::strlen(buffer) - 1);
    return buffer;
}

// Reads one side's keys, such as HomeClubID or AwayPlayer3State. One key buffer serves every
// lookup, so a name built by SideKey is valid only until the next call.
void ReadSide(ScenarioRecord *r, IniDocument *doc, const char *section, int side)
{
    char key[40];
    ReadNumber(doc, section, SideKey(key, side, "ClubID"), [&](int32_t v) { Scenario_SetClub(r, side, v); });
    ReadNumber(doc, section, SideKey(key, side, "StartingScore"),
               [&](int32_t v) { Scenario_SetStartingScore(r, side, v); });
    ReadNumber(doc, section, SideKey(key, side, "FirstLegScore"),
               [&](int32_t v) { Scenario_SetFirstLegScore(r, side, v); });
    ReadNumber(doc, section, SideKey(key, side, "SubstitutesRemaining"),
               [&](int32_t v) { Scenario_SetSubstitutes(r, side, v); });

    const char *formation = nullptr;
    if (INIFile_GetString(doc, &formation, section, SideKey(key, side, "Formation")) && formation) {
        // A named formation is tried first; text that is neither in the list nor the default name
        // leaves the formation alone.
        const int32_t named = NameIndex(kFormationNames, formation);
        if (named >= 0) {
            Scenario_SetFormation(r, side, named);
        } else if (strcasecmp(formation, kFormationDefault) == 0) {
            // The club's own formation from the world database.
            int32_t club = 0;
            // The club id is read from the section again rather than taken from the record, so
            // without a ClubID key the formation stays as it was. The style byte passes through
            // the setter too and is dropped when it is out of range.
            if (INIFile_GetInt(doc, &club, section, SideKey(key, side, "ClubID")))
                Scenario_SetFormation(r, side, WorldDb_GetClubStyleByte(club, 0));
        }
    }
    // Slots are set in rising order, and the per-state limits also count states the record already
    // held. Once a state is full, later slots that ask for it keep what they had.
    for (int slot = 0; slot < SCENARIO_SLOTS; slot++) {
        char rest[24];
        std::snprintf(rest, sizeof rest, "Player%dState", slot);
        ReadNamed(doc, section, SideKey(key, side, rest), kStateNames,
                  [&](int32_t v) { Scenario_SetPlayerState(r, side, slot, v); });
    }
}

} // namespace

// Puts the match settings and both sides back to their defaults but leaves year and textId alone;
// Scenario_ResetFull sets those as well. Each side is cleared as a whole before its default club
// is put in.
void Scenario_Reset(ScenarioRecord *r)
{
    if (!r) return;
    r->startMinute = SCENARIO_MINUTE_MIN;
    r->extraTime = SCENARIO_EXTRATIME_NONE;
    r->stadium = 0;
    r->weather = SCENARIO_WEATHER_FINE;
    r->timeOfDay = SCENARIO_DAY;
    r->legs = SCENARIO_LEGS_ONE;
    r->targetResult = SCENARIO_TARGET_WIN;
    r->userTeam = SCENARIO_HOME;
    r->mode = 0;
    r->matchLength = SCENARIO_LENGTH_FIVE;
    for (ScenarioSide &s : r->side) {
        s = ScenarioSide{};
        s.club = SCENARIO_DEFAULT_CLUB;
    }
}

void Scenario_ResetFull(ScenarioRecord *r)
{
    if (!r) return;
    Scenario_Reset(r);
    r->year = SCENARIO_DEFAULT_YEAR;
    r->textId = SCENARIO_DEFAULT_TEXT_ID;
}

// Flattens the record into match words: ten settings, then one block of MATCHSCENARIO_TEAM_WORDS
// per side. The output is cleared first, so words without a source are zero, which Scenario_Equals
// relies on when it compares whole arrays. Year and textId have no word here, and the side's flag
// becomes the kit word.
void Scenario_ToMatchRecord(const ScenarioRecord *r, MatchScenarioRecord *out)
{
    if (!r || !out) return;
    *out = MatchScenarioRecord{};
    // The order has to match the word order of MatchScenarioRecord; the assertion catches a
    // missing or extra setting but not two that are swapped.
    const int32_t settings[] = {r->startMinute, r->extraTime,    r->stadium,  r->weather, r->timeOfDay,
                                r->legs,        r->targetResult, r->userTeam, r->mode,    r->matchLength};
    static_assert(sizeof settings / sizeof settings[0] == MSW_TEAM0, "ten settings before the sides");
    for (int i = 0; i < MSW_TEAM0; i++) out->word[i] = settings[i];
    for (int side = 0; side < SCENARIO_SIDES; side++) {
        int32_t *w = out->word + MSW_TEAM0 + MATCHSCENARIO_TEAM_WORDS * side;
        const ScenarioSide &s = r->side[side];
        w[MST_CLUB] = s.club;
        w[MST_START_GOALS] = s.startingScore;
        w[MST_FIRST_LEG_GOALS] = s.firstLegScore;
        w[MST_SUBS_ALLOWED] = s.substitutes;
        w[MST_FORMATION] = s.formation;
        for (int slot = 0; slot < SCENARIO_SLOTS; slot++) w[MST_SLOT_STATE + slot] = s.playerState[slot];
        w[MST_KIT] = s.flag;
    }
}

// Gives the match a default scenario. The plain reset is enough, because the conversion does not
// carry year or textId.
void Scenario_ResetHeld()
{
    ScenarioRecord record{};
    Scenario_Reset(&record);
    MatchScenarioRecord held{};
    Scenario_ToMatchRecord(&record, &held);
    MatchScenario_Hold(&held);
}

// Passing null goes back to storing stadium numbers unchanged. Stadiums set earlier are not
// converted again.
void Scenario_SetStadiumMap(int (*map)(int32_t)) { s_stadiumMap = map; }

// Like the setters below, does nothing on a null record or a value out of range and reports
// neither, so a caller that needs to know has to compare the field afterwards.
void Scenario_SetStartMinute(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_MINUTE_MIN, SCENARIO_MINUTE_MAX)) r->startMinute = v;
}
void Scenario_SetExtraTime(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_EXTRATIME_NONE, SCENARIO_EXTRATIME_STRAIGHT_PENALTIES)) r->extraTime = v;
}
void Scenario_SetStadium(ScenarioRecord *r, int32_t v)
{
    // The range applies to the incoming number; what is stored is the map's answer when a map is
    // installed.
    if (r && In(v, 0, SCENARIO_STADIUM_MAX)) r->stadium = s_stadiumMap ? s_stadiumMap(v) : v;
}
void Scenario_SetWeather(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_WEATHER_FINE, SCENARIO_WEATHER_HEAVY_RAIN)) r->weather = v;
}
void Scenario_SetTimeOfDay(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_DAY, SCENARIO_NIGHT)) r->timeOfDay = v;
}
void Scenario_SetLegs(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_LEGS_ONE, SCENARIO_LEGS_TWO)) r->legs = v;
}
void Scenario_SetTargetResult(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_TARGET_DRAW, SCENARIO_TARGET_WIN)) r->targetResult = v;
}
void Scenario_SetUserTeam(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_HOME, SCENARIO_AWAY)) r->userTeam = v;
}
void Scenario_SetMode(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, 0, SCENARIO_MODE_MAX)) r->mode = v;
}
void Scenario_SetMatchLength(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, SCENARIO_LENGTH_FIVE, SCENARIO_LENGTH_TWENTY)) r->matchLength = v;
}
void Scenario_SetClub(ScenarioRecord *r, int side, int32_t clubId)
{
    // Accepts only an id that the world database finds, so the club keeps its old value while the
    // database does not know the new one.
    if (r && SideOk(side) && WorldDb_FindClub(clubId)) r->side[side].club = clubId;
}
void Scenario_SetStartingScore(ScenarioRecord *r, int side, int32_t v)
{
    if (r && SideOk(side) && In(v, 0, SCENARIO_SCORE_MAX)) r->side[side].startingScore = v;
}
void Scenario_SetFirstLegScore(ScenarioRecord *r, int side, int32_t v)
{
    if (r && SideOk(side) && In(v, 0, SCENARIO_SCORE_MAX)) r->side[side].firstLegScore = v;
}
void Scenario_SetSubstitutes(ScenarioRecord *r, int side, int32_t v)
{
    if (r && SideOk(side) && In(v, 0, SCENARIO_SUBS_MAX)) r->side[side].substitutes = v;
}
void Scenario_SetFormation(ScenarioRecord *r, int side, int32_t v)
{
    if (r && SideOk(side) && In(v, 0, SCENARIO_FORMATION_MAX)) r->side[side].formation = v;
}
void Scenario_SetSideFlag(ScenarioRecord *r, int side, int32_t v)
{
    if (r && SideOk(side) && In(v, 0, 1)) r->side[side].flag = v;
}
// Sets one slot's state unless the side already has as many others in that state as StateLimit
// allows. The result therefore depends on the order of calls: a slot may have to leave a state
// before another can take it.
void Scenario_SetPlayerState(ScenarioRecord *r, int side, int slot, int32_t state)
{
    if (!r || !SideOk(side) || !In(slot, 0, SCENARIO_SLOTS - 1)) return;
    if (!In(state, SCENARIO_PLAYER_NORMAL, SCENARIO_PLAYER_INJURED)) return;
    // Slot 0 can be normal or booked, but not sent off or injured.
    if (slot == 0 && (state == SCENARIO_PLAYER_SENT_OFF || state == SCENARIO_PLAYER_INJURED)) return;
    ScenarioSide &s = r->side[side];
    int others = 0;
    // The slot itself is left out of the count, so setting a state it already has still succeeds.
    // With a limit of 3, a fourth slot is refused while any of the three can be set again.
    for (int i = 0; i < SCENARIO_SLOTS; i++)
        if (i != slot && s.playerState[i] == state) others++;
    if (others >= StateLimit(state)) return;
    s.playerState[slot] = state;
}
void Scenario_SetYear(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, 0, SCENARIO_YEAR_MAX)) r->year = v;
}
void Scenario_SetTextId(ScenarioRecord *r, int32_t v)
{
    if (r && In(v, 0, SCENARIO_TEXT_ID_MAX)) r->textId = v;
}

void Scenario_ChecksumInit(ScenarioChecksum *state)
{
    if (!state) return;
    state->key = kChecksumSeed;
    state->sum = 0;
}

// Mixes each byte with the high half of a running key that depends on all the bytes before it, so
// swapped bytes usually change the sum, which a plain addition would miss. From the seed, a byte
// of 0 gives mixed 0x6A, sum 0x6A and key 0x121A; a second 0 adds 0x12 and makes the sum 0x7C.
void Scenario_ChecksumStep(ScenarioChecksum *state, uint8_t byte)
{
    if (!state) return;
    const uint8_t mixed = (uint8_t)(byte ^ (state->key >> 8));
    // The sum is cut to 16 bits before it is multiplied. The product is then at most 65535 x
    // 20021, about 1.31 billion, and fits a signed int; a multiplier above 0x8000 could overflow
    // it.
    state->key = (uint16_t)((uint16_t)(state->key + mixed) * kChecksumMultiplier + kChecksumAddend);
    state->sum = (uint8_t)(state->sum + mixed);
}

// The checked range must end before kCheckByte: that byte is still zero when a code is written but
// already filled when one is read, so including it would make the two sums differ.
uint8_t Scenario_CheckByte(const uint8_t packed[SCENARIO_PACKED_BYTES])
{
    ScenarioChecksum state;
    Scenario_ChecksumInit(&state);
    for (int i = 0; i < SCENARIO_CHECKED_BYTES; i++) Scenario_ChecksumStep(&state, packed[i]);
    return state.sum;
}

// Writes word 0 for the settings, words 1 and 2 for the sides' clubs and player states, and word 3
// for scores, substitutes and formations. The check byte stays 0 for the caller to fill, and a
// null record gives an all-zero block. Year and textId are not packed.
void Scenario_Pack(const ScenarioRecord *r, uint8_t out[SCENARIO_PACKED_BYTES])
{
    if (!out) return;
    std::memset(out, 0, SCENARIO_PACKED_BYTES);
    if (!r) return;
    // Start minute 60, extra time 1 and stadium 2 with the rest 0 give 0x3C + 0x100 + 0x1000 =
    // 0x113C, stored as the bytes 3C 11 00 00, so the code begins with "3c110000".
    const uint32_t w0 = Put(r->startMinute, kMinuteShift, kMinuteBits) | Put(r->extraTime, kExtraShift, kExtraBits) |
                        Put(r->stadium, kStadiumShift, kStadiumBits) | Put(r->weather, kWeatherShift, kWeatherBits) |
                        Put(r->timeOfDay, kTimeShift, kTimeBits) | Put(r->legs, kLegsShift, kLegsBits) |
                        Put(r->targetResult, kTargetShift, kTargetBits) | Put(r->userTeam, kUserShift, kUserBits) |
                        Put(r->mode, kModeShift, kModeBits) | Put(r->matchLength, kLengthShift, kLengthBits);
    WriteWord(out, w0);
    uint32_t w3 = 0;
    for (int side = 0; side < SCENARIO_SIDES; side++) {
        const ScenarioSide &s = r->side[side];
        uint32_t w = Put(PackedClub(s.club), kClubShift, kClubBits) | Put(s.flag, kFlagShift, kFlagBits);
        for (int slot = 0; slot < SCENARIO_SLOTS; slot++)
            w |= Put(s.playerState[slot], kStatesShift + kStateBits * slot, kStateBits);
        WriteWord(out + 4 + 4 * side, w);
        // 0 for home and 12 for away: starting scores of 2 and 1 alone make word 3 equal to
        // 0x1002.
        const int base = kAwayShift * side;
        w3 |= Put(s.startingScore, base + kScoreShift, kScoreBits) |
              Put(s.firstLegScore, base + kFirstLegShift, kFirstLegBits) |
              Put(s.substitutes, base + kSubsShift, kSubsBits) | Put(s.formation, base + kFormationShift, kFormationBits);
    }
    WriteWord(out + 12, w3);
}

void Scenario_ToCode(const ScenarioRecord *r, char out[SCENARIO_CODE_CHARS + 1])
{
    if (!out) return;
    static const char kDigits[] = "0123456789abcdef";
    uint8_t packed[SCENARIO_PACKED_BYTES];
    Scenario_Pack(r, packed);
    // Has to follow Scenario_Pack, which clears the whole block, and come before the digits are
    // written.
    packed[kCheckByte] = Scenario_CheckByte(packed);
    for (int i = 0; i < SCENARIO_PACKED_BYTES; i++) {
        // The high half of the byte comes first, so 0x3C becomes "3c"; Scenario_FromCode reads in
        // the same order.
        out[2 * i] = kDigits[packed[i] >> 4];
        out[2 * i + 1] = kDigits[packed[i] & 15];
    }
    out[SCENARIO_CODE_CHARS] = '\0';
}

// Returns 1 when the code was accepted and 0 when it was refused, and a refused code leaves the
// record untouched. Accepted means that length, digits and check byte are right; a single field
// can still be dropped by its setter. Year and textId are not in the code and keep their values.
int Scenario_FromCode(ScenarioRecord *r, const char *code)
{
    if (!r || !code) return 0;
    uint8_t packed[SCENARIO_PACKED_BYTES];
    for (int i = 0; i < SCENARIO_CODE_CHARS; i++) {
        const int d = HexDigit(code[i]); // stops at the terminator of a short code
        if (d < 0) return 0;
        // The even digit assigns the whole byte, which also clears the uninitialised low half, and
        // the odd digit is then merged in: "3c" gives 0x30, then 0x3C.
        if (i % 2 == 0) packed[i / 2] = (uint8_t)(d << 4);
        else packed[i / 2] |= (uint8_t)d;
    }
    // Reached only when every digit was valid; anything after the last one makes the code too long
    // and refuses it.
    if (code[SCENARIO_CODE_CHARS] != '\0') return 0;
    if (Scenario_CheckByte(packed) != packed[kCheckByte]) return 0;

    const uint32_t w0 = ReadWord(packed);
    Scenario_SetStartMinute(r, Take(w0, kMinuteShift, kMinuteBits));
    Scenario_SetExtraTime(r, Take(w0, kExtraShift, kExtraBits));
    // Six bits can hold 0 to 63 but stadiums end at 35, so a code carrying 40 leaves the record's
    // stadium as it was.
    Scenario_SetStadium(r, Take(w0, kStadiumShift, kStadiumBits));
    Scenario_SetWeather(r, Take(w0, kWeatherShift, kWeatherBits));
    Scenario_SetTimeOfDay(r, Take(w0, kTimeShift, kTimeBits));
    Scenario_SetLegs(r, Take(w0, kLegsShift, kLegsBits));
    Scenario_SetTargetResult(r, Take(w0, kTargetShift, kTargetBits));
    Scenario_SetUserTeam(r, Take(w0, kUserShift, kUserBits));
    Scenario_SetMode(r, Take(w0, kModeShift, kModeBits));
    Scenario_SetMatchLength(r, Take(w0, kLengthShift, kLengthBits));
    const uint32_t w3 = ReadWord(packed + 12);
    for (int side = 0; side < SCENARIO_SIDES; side++) {
        const uint32_t w = ReadWord(packed + 4 + 4 * side);
        int32_t index = Take(w, kClubShift, kClubBits);
        // The 9-bit index can lie past the end of this database; it then falls back to index 0,
        // the same one PackedClub writes for a club it cannot store.
        if (index >= WorldDb_GetClubCount()) index = 0;
        Scenario_SetClub(r, side, WorldDb_GetClubIdAt(index));
        Scenario_SetSideFlag(r, side, Take(w, kFlagShift, kFlagBits));
        // The code's states replace the side's: the limits then count only
        // the code's own slots, so every code written from a record reads
        // back whole whatever states the record held before.
        for (int slot = 0; slot < SCENARIO_SLOTS; slot++) r->side[side].playerState[slot] = SCENARIO_PLAYER_NORMAL;
        for (int slot = 0; slot < SCENARIO_SLOTS; slot++)
            Scenario_SetPlayerState(r, side, slot, Take(w, kStatesShift + kStateBits * slot, kStateBits));
        const int base = kAwayShift * side;
        Scenario_SetStartingScore(r, side, Take(w3, base + kScoreShift, kScoreBits));
        Scenario_SetFirstLegScore(r, side, Take(w3, base + kFirstLegShift, kFirstLegBits));
        Scenario_SetSubstitutes(r, side, Take(w3, base + kSubsShift, kSubsBits));
        Scenario_SetFormation(r, side, Take(w3, base + kFormationShift, kFormationBits));
    }
    return 1;
}

// Compares the converted match words rather than the structs, so padding, year and textId play no
// part. A null record equals nothing, not even another null.
int Scenario_Equals(const ScenarioRecord *a, const ScenarioRecord *b)
{
    if (!a || !b) return 0;
    MatchScenarioRecord wa, wb;
    Scenario_ToMatchRecord(a, &wa);
    Scenario_ToMatchRecord(b, &wb);
    return std::memcmp(wa.word, wb.word, sizeof wa.word) == 0 ? 1 : 0;
}

// The exact opposite of Scenario_Equals, so a null on either side counts as different.
int Scenario_Differs(const ScenarioRecord *a, const ScenarioRecord *b) { return Scenario_Equals(a, b) ? 0 : 1; }

// Overlays the section on the record: missing keys, unknown names and refused numbers keep what
// was there, so a caller that wants defaults for them resets the record first. The mode, the side
// flags and textId are not read from the section.
void Scenario_ReadIni(ScenarioRecord *r, IniDocument *doc, const char *section)
{
    if (!r || !doc || !section) return;
    ReadNumber(doc, section, "MatchStartTime", [&](int32_t v) { Scenario_SetStartMinute(r, v); });
    ReadNamed(doc, section, "ExtraTime", kExtraTimeNames, [&](int32_t v) { Scenario_SetExtraTime(r, v); });
    ReadNamed(doc, section, "Stadium", kStadiumNames, [&](int32_t v) { Scenario_SetStadium(r, v); });
    ReadNamed(doc, section, "Weather", kWeatherNames, [&](int32_t v) { Scenario_SetWeather(r, v); });
    ReadNamed(doc, section, "TimeOfDay", kTimeNames, [&](int32_t v) { Scenario_SetTimeOfDay(r, v); });
    ReadNamed(doc, section, "MatchLegs", kLegsNames, [&](int32_t v) { Scenario_SetLegs(r, v); });
    ReadNamed(doc, section, "TargetResult", kTargetNames, [&](int32_t v) { Scenario_SetTargetResult(r, v); });
    ReadNamed(doc, section, "UserControlledTeam", kTeamNames, [&](int32_t v) { Scenario_SetUserTeam(r, v); });
    ReadNamed(doc, section, "MatchLength", kLengthNames, [&](int32_t v) { Scenario_SetMatchLength(r, v); });
    ReadNumber(doc, section, "Year", [&](int32_t v) { Scenario_SetYear(r, v); });
    for (int side = 0; side < SCENARIO_SIDES; side++) ReadSide(r, doc, section, side);
}
