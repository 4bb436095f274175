// Match scenario record: a match that starts from a given situation (minute,
// score, first-leg score, substitutes left, formations, players booked, sent
// off or injured, venue and conditions). Its defaults and range-checked
// setters, its packing into 16 bytes written as 32 lowercase hexadecimal
// digits with a check byte (a code that can be written down and entered
// again), and a reader for a scenario described in an INI section.
#pragma once
#include <cstdint>

struct IniDocument;
struct MatchScenarioRecord;

constexpr int SCENARIO_SIDES = 2;
constexpr int SCENARIO_SLOTS = 11;
constexpr int SCENARIO_PACKED_BYTES = 16;
constexpr int SCENARIO_CODE_CHARS = 32;
constexpr int SCENARIO_CHECKED_BYTES = 15; // bytes 0..14; byte 15 is the check byte

constexpr int32_t SCENARIO_DEFAULT_CLUB = 6266;
constexpr int32_t SCENARIO_DEFAULT_YEAR = 2004;
constexpr int32_t SCENARIO_DEFAULT_TEXT_ID = 162; // "STR_NULL"

// Ranges of the setters.
constexpr int32_t SCENARIO_MINUTE_MIN = 1, SCENARIO_MINUTE_MAX = 119;
constexpr int32_t SCENARIO_STADIUM_MAX = 35;
constexpr int32_t SCENARIO_SCORE_MAX = 7;
constexpr int32_t SCENARIO_SUBS_MAX = 3;
constexpr int32_t SCENARIO_FORMATION_MAX = 11;
constexpr int32_t SCENARIO_YEAR_MAX = 9999;
constexpr int32_t SCENARIO_TEXT_ID_MAX = 311;
constexpr int32_t SCENARIO_MODE_MAX = 4;

enum ScenarioExtraTime {
    SCENARIO_EXTRATIME_NONE = 0,
    SCENARIO_EXTRATIME_PENALTIES_AFTER = 1,
    SCENARIO_EXTRATIME_GOLDEN_GOAL = 2,
    SCENARIO_EXTRATIME_SILVER_GOAL = 3,
    SCENARIO_EXTRATIME_STRAIGHT_PENALTIES = 4,
};
enum ScenarioWeather { SCENARIO_WEATHER_FINE = 0, SCENARIO_WEATHER_LIGHT_RAIN = 1, SCENARIO_WEATHER_HEAVY_RAIN = 2 };
enum ScenarioTimeOfDay { SCENARIO_DAY = 0, SCENARIO_NIGHT = 1 };
enum ScenarioLegs { SCENARIO_LEGS_ONE = 0, SCENARIO_LEGS_TWO = 1 };
enum ScenarioTarget { SCENARIO_TARGET_DRAW = 0, SCENARIO_TARGET_WIN = 1 };
enum ScenarioSideId { SCENARIO_HOME = 0, SCENARIO_AWAY = 1 };
enum ScenarioMatchLength {
    SCENARIO_LENGTH_FIVE = 0,
    SCENARIO_LENGTH_TEN = 1,
    SCENARIO_LENGTH_FIFTEEN = 2,
    SCENARIO_LENGTH_TWENTY = 3,
};
enum ScenarioPlayerState {
    SCENARIO_PLAYER_NORMAL = 0,
    SCENARIO_PLAYER_BOOKED = 1,
    SCENARIO_PLAYER_SENT_OFF = 2,
    SCENARIO_PLAYER_INJURED = 3,
};
// The formations the INI names (the record takes 0..11).
enum ScenarioFormation {
    SCENARIO_FORMATION_442 = 0,
    SCENARIO_FORMATION_424 = 1,
    SCENARIO_FORMATION_433 = 2,
    SCENARIO_FORMATION_451 = 3,
    SCENARIO_FORMATION_352 = 4,
    SCENARIO_FORMATION_541 = 5,
    SCENARIO_FORMATION_343 = 6,
};

// Players per state a side may hold at most.
constexpr int SCENARIO_MAX_NORMAL = 11;
constexpr int SCENARIO_MAX_BOOKED = 2;
constexpr int SCENARIO_MAX_SENT_OFF = 2;
constexpr int SCENARIO_MAX_INJURED = 2;

struct ScenarioSide {
    int32_t club;
    int32_t startingScore;
    int32_t firstLegScore;
    int32_t substitutes;
    int32_t formation;
    int32_t playerState[SCENARIO_SLOTS]; // by formation slot, a ScenarioPlayerState
    int32_t flag;
};

struct ScenarioRecord {
    int32_t startMinute;
    int32_t extraTime;
    int32_t stadium;
    int32_t weather;
    int32_t timeOfDay;
    int32_t legs;
    int32_t targetResult;
    int32_t userTeam;
    int32_t mode; // a 3-bit setting 0..4 with no INI key
    int32_t matchLength;
    ScenarioSide side[SCENARIO_SIDES];
    int32_t year;   // not packed
    int32_t textId; // not packed
};

// The check byte's running state.
struct ScenarioChecksum {
    uint16_t key;
    uint8_t sum;
};

// The defaults: minute 1, target a win, club 6266 on both sides, the rest 0
// (year and text id untouched). The full reset also sets year 2004 and text
// id 162.
void Scenario_Reset(ScenarioRecord *record);
void Scenario_ResetFull(ScenarioRecord *record);

// The match core's held record, reset at program start; no scenario becomes
// active by it.
void Scenario_ResetHeld();
// The first 44 words (the ten settings and both sides) in the match core's
// word order.
void Scenario_ToMatchRecord(const ScenarioRecord *record, MatchScenarioRecord *out);

// The stadium setter stores a venue through the running edition's mapping,
// which the world installs at start-up; without it codes are kept as given.
void Scenario_SetStadiumMap(int (*map)(int32_t stadium));

// Setters: each leaves the field unchanged for a value out of its range (and
// for a side other than 0 or 1, a slot other than 0..10).
void Scenario_SetStartMinute(ScenarioRecord *record, int32_t minute);
void Scenario_SetExtraTime(ScenarioRecord *record, int32_t rule);
void Scenario_SetStadium(ScenarioRecord *record, int32_t stadium);
void Scenario_SetWeather(ScenarioRecord *record, int32_t weather);
void Scenario_SetTimeOfDay(ScenarioRecord *record, int32_t timeOfDay);
void Scenario_SetLegs(ScenarioRecord *record, int32_t legs);
void Scenario_SetTargetResult(ScenarioRecord *record, int32_t target);
void Scenario_SetUserTeam(ScenarioRecord *record, int32_t side);
void Scenario_SetMode(ScenarioRecord *record, int32_t mode);
void Scenario_SetMatchLength(ScenarioRecord *record, int32_t length);
// Only a club the world database holds.
void Scenario_SetClub(ScenarioRecord *record, int side, int32_t clubId);
void Scenario_SetStartingScore(ScenarioRecord *record, int side, int32_t goals);
void Scenario_SetFirstLegScore(ScenarioRecord *record, int side, int32_t goals);
void Scenario_SetSubstitutes(ScenarioRecord *record, int side, int32_t count);
void Scenario_SetFormation(ScenarioRecord *record, int side, int32_t formation);
void Scenario_SetSideFlag(ScenarioRecord *record, int side, int32_t flag);
// Refused outside 0..3, for sent off or injured in slot 0 (the goalkeeper),
// and when the side's other slots already hold the state's limit.
void Scenario_SetPlayerState(ScenarioRecord *record, int side, int slot, int32_t state);
void Scenario_SetYear(ScenarioRecord *record, int32_t year);
void Scenario_SetTextId(ScenarioRecord *record, int32_t textId);

// The keyed checksum: the initial state and one byte's step.
void Scenario_ChecksumInit(ScenarioChecksum *state);
void Scenario_ChecksumStep(ScenarioChecksum *state, uint8_t byte);
// The check byte over packed bytes 0..14.
uint8_t Scenario_CheckByte(const uint8_t packed[SCENARIO_PACKED_BYTES]);

// The 16 packed bytes (four little-endian words; byte 15 left 0).
void Scenario_Pack(const ScenarioRecord *record, uint8_t out[SCENARIO_PACKED_BYTES]);
// Pack, put the check byte into byte 15 and write the bytes as "%02x" pairs;
// `out` gets 32 characters and a terminating zero.
void Scenario_ToCode(const ScenarioRecord *record, char out[SCENARIO_CODE_CHARS + 1]);
// 1 accepted, 0 rejected. Anything but exactly 32 hexadecimal digits (a
// null text, a shorter or longer one, any other character) or a check byte
// that does not match is rejected with the record unchanged; otherwise every
// field goes through its setter (a club index past the world's club list
// reads as index 0).
int Scenario_FromCode(ScenarioRecord *record, const char *code);

// 1 when the ten settings and both sides are equal (year and text id aside).
int Scenario_Equals(const ScenarioRecord *a, const ScenarioRecord *b);
int Scenario_Differs(const ScenarioRecord *a, const ScenarioRecord *b);

// Reads a scenario's keys from one INI section; a missing key or a value name
// not in the key's list leaves that field unchanged. Names are compared
// without regard to case.
void Scenario_ReadIni(ScenarioRecord *record, IniDocument *doc, const char *section);
