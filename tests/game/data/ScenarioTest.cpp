/*
 * Checks the scenario record from four sides: its range-checked setters, its reset values, its
 * packed 32-digit text code and its INI reader. The fixture starts a small world of clubs before
 * each test, because setting a club, packing one into a code and reading one from an INI section
 * depend on the clubs the world holds. Tests fill the shared record through the setters, convert
 * it, then compare the outcome with known values or with a copy taken beforehand. Many of them
 * feed refused input and expect the record to keep what it held.
 */
#include "game/data/Scenario.h"

#include "Core/file/INIFile.h"
#include "game/data/MatchScenario.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A world of four clubs.
class ScenarioTest : public testing::Test {
protected:
    // The order matters: the attributes and names are filled before the world starts from them,
    // and the world must run before the clubs are set, since a club it doesn't hold is refused.
    // The ids 0, 16, 32 and 48 each begin a block of 16 players.
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 4 * 16, {0, 16, 32, 48});
        TestWorld_AddClubs(&attrib, 4);
        world.Start(&attrib, &names);
        // TearDown doesn't undo this, so the INI system stays up for the tests that follow and the
        // check skips a second initialisation.
        if (!INIFile_IsInitialised()) INIFile_Init(nullptr);
        // The venue map belongs to no record, so one left by another test would change the stadium
        // numbers here. TearDown clears it again for the same reason.
        Scenario_SetStadiumMap(nullptr);
        Scenario_ResetFull(&record);
        // A record whose clubs the world holds, so codes carry them.
        Scenario_SetClub(&record, SCENARIO_HOME, TestWorld_Club(0));
        Scenario_SetClub(&record, SCENARIO_AWAY, TestWorld_Club(2));
    }
    void TearDown() override
    {
        if (docOpen) INIFile_Free(&doc);
        Scenario_SetStadiumMap(nullptr);
        world.Stop();
    }
    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void LoadIni(const std::string &text)
    {
        ASSERT_EQ(INIFile_Create(&doc, 0), 1);
        // Set between creating and loading, so that TearDown still frees the document when the
        // load fails.
        docOpen = true;
        ASSERT_EQ(INIFile_Load(&doc, text.c_str(), (uint32_t)text.size(), 0), 1);
    }
    std::string Code(const ScenarioRecord &r)
    {
        // One char more than the digits, for the terminator that the conversion to std::string
        // relies on.
        char code[SCENARIO_CODE_CHARS + 1];
        Scenario_ToCode(&r, code);
        return code;
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScenarioRecord record{};
    IniDocument doc{};
    // True while doc must still be freed. A test that frees doc itself has to clear this, or
    // TearDown frees it a second time.
    bool docOpen = false;
};

TEST_F(ScenarioTest, ResetAndFullReset)
{
    ScenarioRecord r;
    // Filling with a nonzero byte makes a field that the reset skips stand out as 0x5a5a5a5a
    // instead of passing for a zero.
    std::memset(&r, 0x5a, sizeof r);
    Scenario_Reset(&r);
    EXPECT_EQ(r.startMinute, 1);
    EXPECT_EQ(r.targetResult, SCENARIO_TARGET_WIN);
    for (int32_t v : {r.extraTime, r.stadium, r.weather, r.timeOfDay, r.legs, r.userTeam, r.mode, r.matchLength})
        EXPECT_EQ(v, 0);
    for (const ScenarioSide &s : r.side) {
        EXPECT_EQ(s.club, SCENARIO_DEFAULT_CLUB);
        EXPECT_EQ(s.startingScore + s.firstLegScore + s.substitutes + s.formation + s.flag, 0);
        for (int32_t st : s.playerState) EXPECT_EQ(st, SCENARIO_PLAYER_NORMAL);
    }
    // The plain reset leaves year and text id alone; the full one sets them.
    EXPECT_EQ(r.year, 0x5a5a5a5a);
    Scenario_ResetFull(&r);
    EXPECT_EQ(r.year, 2004);
    EXPECT_EQ(r.textId, 162);
}

// The expected record is built separately, by converting a freshly reset scenario, and compared
// byte for byte. The single words read afterwards pin a few values, so a mistake shared by both
// conversions would still show.
TEST_F(ScenarioTest, HeldRecordIsTheResetScenarioAndNotActive)
{
    // The match scenario is held outside the fixture, so it is reset before the test to start from
    // a known state and again at the end for later tests.
    MatchScenario_ResetAll();
    Scenario_ResetHeld();
    EXPECT_FALSE(MatchScenario_IsActive());
    ScenarioRecord reset;
    Scenario_Reset(&reset);
    MatchScenarioRecord expected;
    Scenario_ToMatchRecord(&reset, &expected);
    EXPECT_EQ(std::memcmp(MatchScenario_GetRecord(), &expected, sizeof expected), 0);
    EXPECT_EQ(MatchScenario_GetWord(MSW_START_MINUTE), 1);
    EXPECT_EQ(MatchScenario_GetWord(MSW_RESULT_KIND), 1);
    EXPECT_EQ(MatchScenario_GetTeamWord(1, MST_CLUB), SCENARIO_DEFAULT_CLUB);
    MatchScenario_ResetAll();
}

TEST_F(ScenarioTest, SettersRefuseOutOfRangeValues)
{
    struct Case {
        const char *what;
        void (*set)(ScenarioRecord *, int32_t);
        // The member pointer ties each setter to the field it must write, so one loop can serve
        // them all.
        int32_t ScenarioRecord::*field;
        // low and high lie just outside the accepted range. good is the largest accepted value,
        // except for the target result, which uses 0 from a range of 0 to 1.
        int32_t good, low, high;
    };
    const Case cases[] = {
        {"minute", Scenario_SetStartMinute, &ScenarioRecord::startMinute, 119, 0, 120},
        {"extra time", Scenario_SetExtraTime, &ScenarioRecord::extraTime, 4, -1, 5},
        {"stadium", Scenario_SetStadium, &ScenarioRecord::stadium, 35, -1, 36},
        {"weather", Scenario_SetWeather, &ScenarioRecord::weather, 2, -1, 3},
        {"time of day", Scenario_SetTimeOfDay, &ScenarioRecord::timeOfDay, 1, -1, 2},
        {"legs", Scenario_SetLegs, &ScenarioRecord::legs, 1, -1, 2},
        {"target", Scenario_SetTargetResult, &ScenarioRecord::targetResult, 0, -1, 2},
        {"user team", Scenario_SetUserTeam, &ScenarioRecord::userTeam, 1, -1, 2},
        {"mode", Scenario_SetMode, &ScenarioRecord::mode, 4, -1, 5},
        {"length", Scenario_SetMatchLength, &ScenarioRecord::matchLength, 3, -1, 4},
        {"year", Scenario_SetYear, &ScenarioRecord::year, 9999, -1, 10000},
        {"text id", Scenario_SetTextId, &ScenarioRecord::textId, 311, -1, 312},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The good value goes in first, so the two refused calls must leave a value that was
        // really written, not merely the one from the reset.
        c.set(&record, c.good);
        EXPECT_EQ(record.*c.field, c.good);
        c.set(&record, c.low);
        c.set(&record, c.high);
        EXPECT_EQ(record.*c.field, c.good);
    }
    struct SideCase {
        const char *what;
        void (*set)(ScenarioRecord *, int, int32_t);
        int32_t ScenarioSide::*field;
        int32_t good, high;
    };
    // The limits agree with the packed widths: 7 fills the three bits of a score, 3 fills the two
    // bits of the substitutes and 1 the single bit of the flag. Formation stops at 11 although its
    // four bits could hold 15.
    const SideCase sideCases[] = {
        {"score", Scenario_SetStartingScore, &ScenarioSide::startingScore, 7, 8},
        {"first leg", Scenario_SetFirstLegScore, &ScenarioSide::firstLegScore, 7, 8},
        {"substitutes", Scenario_SetSubstitutes, &ScenarioSide::substitutes, 3, 4},
        {"formation", Scenario_SetFormation, &ScenarioSide::formation, 11, 12},
        {"flag", Scenario_SetSideFlag, &ScenarioSide::flag, 1, 2},
    };
    for (const SideCase &c : sideCases) {
        SCOPED_TRACE(c.what);
        c.set(&record, SCENARIO_AWAY, c.good);
        c.set(&record, SCENARIO_AWAY, c.high);
        c.set(&record, SCENARIO_AWAY, -1);
        c.set(&record, 2, 0); // no third side
        EXPECT_EQ(record.side[SCENARIO_AWAY].*c.field, c.good);
        // Home still has the 0 of the reset, so this catches a setter that ignores its side
        // argument or lets side 2 spill over.
        EXPECT_EQ(record.side[SCENARIO_HOME].*c.field, 0);
    }
}

TEST_F(ScenarioTest, StadiumGoesThroughTheVenueMap)
{
    // The lambda captures nothing, which lets it convert to a plain function pointer. It leaves 4
    // alone and turns 15 into 115.
    Scenario_SetStadiumMap([](int32_t s) { return s >= 11 ? s + 100 : s; });
    Scenario_SetStadium(&record, 4);
    EXPECT_EQ(record.stadium, 4);
    Scenario_SetStadium(&record, 15);
    EXPECT_EQ(record.stadium, 115);
    // The range check applies to the number passed in, not to the mapped one: 115 was stored
    // although it is above 35, while 36 is refused before it could become 136.
    Scenario_SetStadium(&record, 36);
    EXPECT_EQ(record.stadium, 115);
}

TEST_F(ScenarioTest, ClubMustExistInTheWorld)
{
    // Club 3 differs from the club 0 that SetUp put here, so the first check proves a write and
    // the later one proves that both bad ids were refused.
    const int32_t club = TestWorld_Club(3);
    Scenario_SetClub(&record, SCENARIO_HOME, club);
    EXPECT_EQ(record.side[SCENARIO_HOME].club, club);
    Scenario_SetClub(&record, SCENARIO_HOME, 30000);
    Scenario_SetClub(&record, SCENARIO_HOME, -1);
    EXPECT_EQ(record.side[SCENARIO_HOME].club, club);
}

// Each side may hold two players in each state other than normal, counted separately per state. A
// change over the limit is dropped silently, so every refusal is seen by reading the slot back.
TEST_F(ScenarioTest, PlayerStateLimits)
{
    ScenarioSide &home = record.side[SCENARIO_HOME];
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 3, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 4, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 5, SCENARIO_PLAYER_BOOKED); // a third booking
    EXPECT_EQ(home.playerState[5], SCENARIO_PLAYER_NORMAL);
    // A slot already booked may be set booked again (the others count).
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 4, SCENARIO_PLAYER_BOOKED);
    EXPECT_EQ(home.playerState[4], SCENARIO_PLAYER_BOOKED);
    // The other side keeps its own count.
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 5, SCENARIO_PLAYER_BOOKED);
    EXPECT_EQ(record.side[SCENARIO_AWAY].playerState[5], SCENARIO_PLAYER_BOOKED);

    // The goalkeeper is never sent off nor injured, but may be booked.
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 0, SCENARIO_PLAYER_SENT_OFF);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 0, SCENARIO_PLAYER_INJURED);
    EXPECT_EQ(record.side[SCENARIO_AWAY].playerState[0], SCENARIO_PLAYER_NORMAL);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 0, SCENARIO_PLAYER_BOOKED);
    EXPECT_EQ(record.side[SCENARIO_AWAY].playerState[0], SCENARIO_PLAYER_BOOKED);

    // Slots 3 and 4 are still booked here, yet two more players can be sent off or injured, which
    // shows that bookings don't count towards the other limits.
    for (int32_t state : {SCENARIO_PLAYER_SENT_OFF, SCENARIO_PLAYER_INJURED}) {
        Scenario_SetPlayerState(&record, SCENARIO_HOME, 6, state);
        Scenario_SetPlayerState(&record, SCENARIO_HOME, 7, state);
        Scenario_SetPlayerState(&record, SCENARIO_HOME, 8, state);
        EXPECT_EQ(home.playerState[6], state);
        EXPECT_EQ(home.playerState[7], state);
        EXPECT_EQ(home.playerState[8], SCENARIO_PLAYER_NORMAL);
        // Both slots go back to normal so that the second state starts with slots 6 and 7 free.
        for (int slot : {6, 7}) Scenario_SetPlayerState(&record, SCENARIO_HOME, slot, SCENARIO_PLAYER_NORMAL);
    }
    // State 4 is one past the last state and wouldn't fit the two bits a state is packed into.
    // Slot 11 is one past the last slot, 10.
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 9, 4);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 11, SCENARIO_PLAYER_BOOKED);
    EXPECT_EQ(home.playerState[9], SCENARIO_PLAYER_NORMAL);
}

// Nearly every field gets a distinctive nonzero value, so that a field packed at the wrong shift
// or width changes one of the four words compared below.
TEST_F(ScenarioTest, PackedBits)
{
    Scenario_SetStartMinute(&record, 0x55);
    Scenario_SetExtraTime(&record, 3);
    Scenario_SetStadium(&record, 33);
    Scenario_SetWeather(&record, 2);
    Scenario_SetTimeOfDay(&record, 1);
    Scenario_SetLegs(&record, 1);
    Scenario_SetTargetResult(&record, 0);
    Scenario_SetUserTeam(&record, 1);
    Scenario_SetMode(&record, 4);
    Scenario_SetMatchLength(&record, 2);
    Scenario_SetSideFlag(&record, SCENARIO_HOME, 1);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 0, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 10, SCENARIO_PLAYER_INJURED);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 1, SCENARIO_PLAYER_SENT_OFF);
    Scenario_SetStartingScore(&record, SCENARIO_HOME, 5);
    Scenario_SetFirstLegScore(&record, SCENARIO_HOME, 6);
    Scenario_SetSubstitutes(&record, SCENARIO_HOME, 2);
    Scenario_SetFormation(&record, SCENARIO_HOME, 9);
    Scenario_SetStartingScore(&record, SCENARIO_AWAY, 7);
    Scenario_SetFirstLegScore(&record, SCENARIO_AWAY, 1);
    Scenario_SetSubstitutes(&record, SCENARIO_AWAY, 3);
    Scenario_SetFormation(&record, SCENARIO_AWAY, 11);
    record.year = 1999; // not packed

    uint8_t packed[SCENARIO_PACKED_BYTES];
    Scenario_Pack(&record, packed);
    // Builds each word from its bytes, lowest first, so the test fixes the byte order of the
    // format whatever the host uses. The casts come before the shifts so that a byte moved up by
    // 24 can't overflow a signed int.
    auto word = [&](int i) {
        return (uint32_t)packed[4 * i] | (uint32_t)packed[4 * i + 1] << 8 | (uint32_t)packed[4 * i + 2] << 16 |
               (uint32_t)packed[4 * i + 3] << 24;
    };
    // From bit 0 up: minute, extra time at 8, stadium at 11, weather at 17, time of day at 19,
    // legs at 20, target at 21, user team at 22, mode at 23 and match length at 26. With these
    // values the word is 0x0A5D0B55, so its first byte, and the start of the code, is 55.
    const uint32_t w0 = 0x55u | 3u << 8 | 33u << 11 | 2u << 17 | 1u << 19 | 1u << 20 | 0u << 21 | 1u << 22 |
                        4u << 23 | 2u << 26;
    EXPECT_EQ(word(0), w0);
    // A side's word holds the club's index in the world, not its id, in the low nine bits, then
    // the flag at bit 9. The state of slot i sits at bit 10 + 2 * i, so slot 10 lands on bit 30
    // and ends the word exactly.
    const uint32_t home = (uint32_t)WorldDb_GetClubIndex(TestWorld_Club(0)) | 1u << 9 | 1u << 10 | 3u << 30;
    EXPECT_EQ(word(1), home);
    const uint32_t away = (uint32_t)WorldDb_GetClubIndex(TestWorld_Club(2)) | 2u << 12;
    EXPECT_EQ(word(2), away);
    // Each side takes twelve bits: score, first leg score, substitutes and formation at 0, 3, 6
    // and 8, with away shifted up by 12. Home gives 0x9B5 and away 0xBCF, so the word is
    // 0x00BCF9B5, and its free top byte is packed[15].
    const uint32_t w3 = 5u | 6u << 3 | 2u << 6 | 9u << 8 | 7u << 12 | 1u << 15 | 3u << 18 | 11u << 20;
    EXPECT_EQ(word(3), w3); // the check byte is left 0 by the packing

    std::string code = Code(record);
    ASSERT_EQ(code.size(), 32u);
    char first[3];
    std::snprintf(first, sizeof first, "%02x", packed[0]);
    EXPECT_EQ(code.substr(0, 2), first);
    EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The packing leaves the check byte at 0 and the conversion to text adds it, so it has to be
    // computed here to compare with the last two digits.
    uint8_t check = Scenario_CheckByte(packed);
    EXPECT_EQ(std::stoi(code.substr(30, 2), nullptr, 16), check);
}

TEST_F(ScenarioTest, CodeRoundTrip)
{
    ScenarioRecord back;
    Scenario_ResetFull(&back);
    ScenarioRecord reset = back;
    // The reset record: its clubs are not in the world, so they pack as index
    // 0 and come back as the first club.
    ASSERT_EQ(Scenario_FromCode(&back, Code(reset).c_str()), 1);
    EXPECT_EQ(back.side[0].club, WorldDb_GetClubIdAt(0));
    // The default club can't survive the trip because the world doesn't hold it. Putting it back
    // by hand lets the comparison cover the remaining fields.
    back.side[0].club = back.side[1].club = SCENARIO_DEFAULT_CLUB;
    EXPECT_TRUE(Scenario_Equals(&back, &reset));

    Scenario_SetStartMinute(&record, 77);
    Scenario_SetStadium(&record, 20);
    Scenario_SetWeather(&record, 1);
    Scenario_SetMatchLength(&record, 3);
    Scenario_SetFormation(&record, SCENARIO_AWAY, 6);
    Scenario_SetStartingScore(&record, SCENARIO_AWAY, 4);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 9, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 10, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 2, SCENARIO_PLAYER_INJURED);
    // The target already holds two other bookings: the code's states replace them.
    Scenario_SetPlayerState(&back, SCENARIO_AWAY, 1, SCENARIO_PLAYER_BOOKED);
    Scenario_SetPlayerState(&back, SCENARIO_AWAY, 2, SCENARIO_PLAYER_BOOKED);
    // With a limit of two bookings a side, slots 9 and 10 can be booked only if the old bookings
    // in slots 1 and 2 no longer count.
    ASSERT_EQ(Scenario_FromCode(&back, Code(record).c_str()), 1);
    EXPECT_TRUE(Scenario_Equals(&back, &record));
    EXPECT_FALSE(Scenario_Differs(&back, &record));
    // Upper-case digits are digits too.
    std::string upper = Code(record);
    for (char &c : upper) c = (char)toupper((unsigned char)c);
    // Starts from the reset record rather than from back, which already equals the expected result
    // and would hide a parse that did nothing.
    ScenarioRecord fromUpper = reset;
    EXPECT_EQ(Scenario_FromCode(&fromUpper, upper.c_str()), 1);
    EXPECT_TRUE(Scenario_Equals(&fromUpper, &record));

    back.side[1].flag = 1;
    EXPECT_TRUE(Scenario_Differs(&back, &record));
}

TEST_F(ScenarioTest, AnyChangedDigitInTheCheckedBytesIsRefused)
{
    Scenario_SetStartMinute(&record, 45);
    Scenario_SetPlayerState(&record, SCENARIO_HOME, 4, SCENARIO_PLAYER_SENT_OFF);
    const std::string code = Code(record);
    ScenarioRecord target;
    Scenario_ResetFull(&target);
    const ScenarioRecord before = target;
    int accepted = 0;
    // Two digits per checked byte, and each is replaced in turn by the 15 other hex digits.
    for (int i = 0; i < 2 * SCENARIO_CHECKED_BYTES; i++) {
        for (char d : std::string("0123456789abcdef")) {
            if (d == code[(size_t)i]) continue;
            std::string changed = code;
            changed[(size_t)i] = d;
            const int r = Scenario_FromCode(&target, changed.c_str());
            accepted += r;
            // Decodes the changed code independently of Scenario_FromCode, so the expected answer
            // comes from the check byte itself and not from the parser under test.
            uint8_t packed[SCENARIO_PACKED_BYTES];
            for (int b = 0; b < SCENARIO_PACKED_BYTES; b++)
                packed[b] = (uint8_t)std::stoi(changed.substr(2 * (size_t)b, 2), nullptr, 16);
            // Refused exactly when the check byte no longer matches.
            EXPECT_EQ(r, Scenario_CheckByte(packed) == packed[15] ? 1 : 0) << changed;
            if (!r) {
                EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0) << changed;
            }
            // A change that happens to match the check byte is accepted and overwrites target, so
            // it is restored before the next comparison with before.
            target = before;
        }
    }
    // Fifteen is the number of changes tried at a single digit, so the chance matches over all
    // positions together must stay below that.
    EXPECT_LT(accepted, 15); // a match by chance is rare
}

TEST_F(ScenarioTest, MalformedCodesAreRefusedWithTheRecordUnchanged)
{
    const std::string good = Code(record);
    ScenarioRecord target;
    Scenario_ResetFull(&target);
    const ScenarioRecord before = target;
    // Some cases keep the length at 32 so that only the bad character can cause the refusal: a
    // leading space, a g at position 10, a final minus sign. The last one needs the explicit
    // length 1 to get a zero byte into the string, and through c_str() it reads as a code of just
    // 16 digits.
    const std::string cases[] = {
        "",
        good.substr(0, 31),
        good + "0",
        good + " ",
        " " + good.substr(1),
        good.substr(0, 10) + "g" + good.substr(11),
        good.substr(0, 31) + "-",
        std::string(32, ' '),
        good.substr(0, 16) + std::string("\0", 1) + good.substr(17),
    };
    for (const std::string &c : cases) {
        EXPECT_EQ(Scenario_FromCode(&target, c.c_str()), 0) << "[" << c << "]";
        EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0);
    }
    EXPECT_EQ(Scenario_FromCode(&target, nullptr), 0);
    EXPECT_EQ(Scenario_FromCode(nullptr, good.c_str()), 0);
}

TEST_F(ScenarioTest, CodeFieldsOutOfRangeKeepTheirValues)
{
    // Start minute 0 and 120, and a club index past the club list.
    for (uint32_t minute : {0u, 120u}) {
        // Packs a valid record and then edits the bytes directly, because the setters would refuse
        // these values.
        uint8_t packed[SCENARIO_PACKED_BYTES];
        Scenario_Pack(&record, packed);
        packed[0] = (uint8_t)minute;
        packed[4] = 0xff;
        // Bit 0 of this byte is bit 8 of the club index, so with 0xff below it the index is 255 +
        // 256 = 511. Using an OR keeps the flag and player states in the same byte.
        packed[5] |= 1; // home index 511
        // Must come after the edits, otherwise the whole code is refused and the single fields are
        // never reached.
        packed[15] = Scenario_CheckByte(packed);
        char code[SCENARIO_CODE_CHARS + 1];
        // The size 3 covers two digits and a terminator. Each terminator is overwritten by the
        // next pair, and the last one falls on the extra char at the end of code.
        for (int i = 0; i < SCENARIO_PACKED_BYTES; i++) std::snprintf(code + 2 * i, 3, "%02x", packed[i]);
        ScenarioRecord target = record;
        // Minute 33 appears neither in the record nor in the code, so finding it afterwards shows
        // that the field was skipped while the code as a whole was accepted.
        Scenario_SetStartMinute(&target, 33);
        Scenario_SetClub(&target, SCENARIO_HOME, TestWorld_Club(3));
        ASSERT_EQ(Scenario_FromCode(&target, code), 1);
        EXPECT_EQ(target.startMinute, 33);
        // The club behaves differently from the minute: an index past the list gives the club at
        // index 0 instead of leaving the one target had.
        EXPECT_EQ(target.side[SCENARIO_HOME].club, WorldDb_GetClubIdAt(0));
    }
}

TEST_F(ScenarioTest, IniReadsNamesWithoutRegardToCase)
{
    // The value names mix upper, lower and mixed case on purpose. Club ids are inserted as numbers
    // because they depend on the test world.
    LoadIni("[Match]\n"
            "MatchStartTime=80\nYear=1998\n"
            "ExtraTime=extratime_goldengoal\nStadium=Stadium_Headline_Celtic\n"
            "Weather=ENVIRONMENT_WEATHER_HEAVY_RAIN\nTimeOfDay=environment_time_night\n"
            "MatchLegs=MATCHLEGS_TWO\nTargetResult=TargetResult_Draw\nUserControlledTeam=TEAM_AWAY\n"
            "MatchLength=MATCH_LENGTH_FIFTEEN_MINUTES\n"
            "HomeClubID=" +
            std::to_string(TestWorld_Club(3)) +
            "\nHomeStartingScore=2\nHomeFirstLegScore=1\nHomeSubstitutesRemaining=1\n"
            "HomeFormation=formation_352\nHomePlayer0State=PLAYERSTATE_YELLOWCARD\n"
            "HomePlayer10State=PlayerState_RedCard\n"
            "AwayClubID=" +
            std::to_string(TestWorld_Club(1)) +
            "\nAwayFormation=FORMATION_DEFAULT\nAwayPlayer5State=PLAYERSTATE_INJURED\n");
    Scenario_ReadIni(&record, &doc, "Match");
    EXPECT_EQ(record.startMinute, 80);
    EXPECT_EQ(record.year, 1998);
    EXPECT_EQ(record.extraTime, SCENARIO_EXTRATIME_GOLDEN_GOAL);
    // The fixture leaves no venue map set, so the number for this name is stored unchanged.
    EXPECT_EQ(record.stadium, 29);
    EXPECT_EQ(record.weather, SCENARIO_WEATHER_HEAVY_RAIN);
    EXPECT_EQ(record.timeOfDay, SCENARIO_NIGHT);
    EXPECT_EQ(record.legs, SCENARIO_LEGS_TWO);
    EXPECT_EQ(record.targetResult, SCENARIO_TARGET_DRAW);
    EXPECT_EQ(record.userTeam, SCENARIO_AWAY);
    EXPECT_EQ(record.matchLength, SCENARIO_LENGTH_FIFTEEN);
    const ScenarioSide &home = record.side[SCENARIO_HOME], &away = record.side[SCENARIO_AWAY];
    EXPECT_EQ(home.club, TestWorld_Club(3));
    EXPECT_EQ(home.startingScore, 2);
    EXPECT_EQ(home.firstLegScore, 1);
    EXPECT_EQ(home.substitutes, 1);
    EXPECT_EQ(home.formation, SCENARIO_FORMATION_352);
    EXPECT_EQ(home.playerState[0], SCENARIO_PLAYER_BOOKED);
    EXPECT_EQ(home.playerState[10], SCENARIO_PLAYER_SENT_OFF);
    EXPECT_EQ(away.club, TestWorld_Club(1));
    // The club's own from the world database.
    ASSERT_NE(WorldDb_GetClubStyleByte(TestWorld_Club(1), 0), 0);
    EXPECT_EQ(away.formation, WorldDb_GetClubStyleByte(TestWorld_Club(1), 0));
    EXPECT_EQ(away.playerState[5], SCENARIO_PLAYER_INJURED);
}

TEST_F(ScenarioTest, IniMissingKeysAndUnknownNamesLeaveFields)
{
    // Nonzero starting values make it visible if an unknown name were stored as 0 or reset its
    // field.
    Scenario_SetWeather(&record, 1);
    Scenario_SetFormation(&record, SCENARIO_HOME, 3);
    Scenario_SetPlayerState(&record, SCENARIO_AWAY, 2, SCENARIO_PLAYER_BOOKED);
    const ScenarioRecord before = record;
    // Combines names the reader doesn't know with a minute of 0 and a club id the world lacks,
    // which the setters also refuse. The weather under [Other] must not leak into the Match
    // section.
    LoadIni("[Match]\nWeather=ENVIRONMENT_WEATHER_SNOW\nHomeFormation=FORMATION_4231\n"
            "AwayPlayer2State=PLAYERSTATE_ASLEEP\nStadium=STADIUM_GENERIC_11\nMatchStartTime=0\n"
            "HomeClubID=12345\n"
            "[Other]\nWeather=ENVIRONMENT_WEATHER_FINE\n");
    Scenario_ReadIni(&record, &doc, "Match");
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    Scenario_ReadIni(&record, &doc, "Missing");
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    // "FORMATION_DEFAULT" without a club id key changes nothing either.
    INIFile_Free(&doc);
    // Cleared before loading again: if creating the new document fails, TearDown must not free the
    // old one twice.
    docOpen = false;
    LoadIni("[Match]\nHomeFormation=FORMATION_DEFAULT\n");
    Scenario_ReadIni(&record, &doc, "Match");
    // Still the 3 set at the start. The record does hold a home club that the world knows, so the
    // default formation depends on a club id key in the section, not on the club already in the
    // record.
    EXPECT_EQ(record.side[SCENARIO_HOME].formation, 3);
}

} // namespace
