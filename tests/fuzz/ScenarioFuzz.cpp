// Scenario codes and INI sections against arbitrary text. The first byte
// chooses the reader: even bytes hand the rest to the code reader as text,
// odd bytes load it as an INI document and read its "Scenario" section. A
// code is taken only when it is 32 hexadecimal digits with a matching check
// byte; a refused code leaves the record as it was; whatever was read
// keeps every field in its range and writes back to a code that reads
// again to the same record.
#include "Core/file/INIFile.h"
#include "game/data/Scenario.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    INIFile_Init(nullptr);
}

void Check(bool ok)
{
    if (!ok) abort();
}

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void CheckRanges(const ScenarioRecord &r)
{
    Check(In(r.startMinute, SCENARIO_MINUTE_MIN, SCENARIO_MINUTE_MAX));
    Check(In(r.extraTime, 0, 4) && In(r.stadium, 0, SCENARIO_STADIUM_MAX) && In(r.weather, 0, 2));
    Check(In(r.timeOfDay, 0, 1) && In(r.legs, 0, 1) && In(r.targetResult, 0, 1) && In(r.userTeam, 0, 1));
    Check(In(r.mode, 0, SCENARIO_MODE_MAX) && In(r.matchLength, 0, 3) && In(r.year, 0, SCENARIO_YEAR_MAX));
    for (const ScenarioSide &s : r.side) {
        Check(In(s.startingScore, 0, 7) && In(s.firstLegScore, 0, 7) && In(s.substitutes, 0, 3));
        Check(In(s.formation, 0, SCENARIO_FORMATION_MAX) && In(s.flag, 0, 1));
        int count[4] = {};
        for (int32_t st : s.playerState) {
            Check(In(st, 0, 3));
            count[st]++;
        }
        Check(s.playerState[0] <= SCENARIO_PLAYER_BOOKED);
        Check(count[1] <= SCENARIO_MAX_BOOKED && count[2] <= SCENARIO_MAX_SENT_OFF && count[3] <= SCENARIO_MAX_INJURED);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size == 0 || size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    ScenarioRecord record;
    Scenario_ResetFull(&record);
    if ((data[0] & 1) == 0) {
        const ScenarioRecord before = record;
        const int accepted = Scenario_FromCode(&record, text.c_str());
        if (!accepted) {
            Check(std::memcmp(&record, &before, sizeof record) == 0);
            return 0;
        }
        Check(text.size() >= SCENARIO_CODE_CHARS && (text.size() == SCENARIO_CODE_CHARS || text[SCENARIO_CODE_CHARS] == '\0'));
    } else {
        IniDocument doc{};
        if (!INIFile_Create(&doc, 0)) return 0;
        if (INIFile_Load(&doc, text.data(), (uint32_t)text.size(), 0)) Scenario_ReadIni(&record, &doc, "Scenario");
        INIFile_Free(&doc);
    }
    // The stadium and the clubs hold what the setters took; the defaults
    // club (not in a world) is packed as index 0, so compare the rest.
    CheckRanges(record);
    char code[SCENARIO_CODE_CHARS + 1];
    Scenario_ToCode(&record, code);
    ScenarioRecord again = record;
    Check(Scenario_FromCode(&again, code) == 1);
    for (int side = 0; side < SCENARIO_SIDES; side++) again.side[side].club = record.side[side].club;
    Check(Scenario_Equals(&again, &record) == 1);
    return 0;
}
