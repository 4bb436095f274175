/*
 * Checks the five custom teams of sixteen players each and the one created player, all held as raw
 * byte records that tests read and write at fixed offsets. Negative ids lead to the records, and
 * the fixture gives each test zeroed working and saved squads with no preset archive and no look
 * steps. Most checks edit a record, call the step that derives something from it, such as a view,
 * a saved copy or a loaded image, and then read the result back. The last test starts a world
 * instead, to see the same records through the world's accessors and the edit tables.
 */
#include "game/data/CustomSquad.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/common/VersionInfo.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestWorld.h"
#include "tools/common/BigWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads through the little-endian helpers, so an offset need not be aligned for its type and the
// expected numbers do not depend on the host's byte order.
int32_t Word(const uint8_t *p, uint32_t at) { return LittleEndian_S32(p + at); }
// The result is signed, so a stored 0xFFFF compares equal to -1, which the view and club checks
// below rely on.
int16_t Half(const uint8_t *p, uint32_t at) { return LittleEndian_S16(p + at); }

// The custom squads on their own: enabled, the saved copy and the created
// player's record allocated, no world database and no archive.
class CustomSquadTest : public testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body but still run TearDown, so TearDown
    // has to cope with a start that only got part of the way.
    void SetUp() override
    {
        TestEngine_Start();
        CustomSquad_Enable(1);
        ASSERT_EQ(CustomSquad_AllocSaved(), SAVEGAME_OK);
        ASSERT_EQ(CustomSquad_InitCreatedPlayer(GameData::GetCreatedPlayerSave()), SAVEGAME_OK);
        // One zeroed block fills both the working and the saved squads, so a test that makes no
        // default teams starts from known bytes and nothing carries over from the test before.
        std::vector<uint8_t> zero(CUSTOMSQUAD_SAVED_BYTES, 0);
        CustomSquad_SetWorking(zero.data());
        CustomSquad_SetSaved(zero.data());
        CustomSquad_SetLookHooks(nullptr);
        CustomSquad_SetHeadArchive(nullptr, 0);
    }
    void TearDown() override
    {
        // The archive pointer is dropped here, while the fixture's vector still exists; the vector
        // itself is destroyed only after TearDown.
        CustomSquad_SetHeadArchive(nullptr, 0);
        CustomSquad_SetLookHooks(nullptr);
        CustomSquad_Release();
        // The save buffer belongs to GameData and outlives the fixture. It is freed and then reset
        // to an empty SaveBuffer, so the next SetUp does not start from a stale one.
        SaveGame_FreeBuffer(GameData::GetCreatedPlayerSave());
        *GameData::GetCreatedPlayerSave() = SaveBuffer{};
        TestEngine_Stop();
    }

    // A preset archive holding records for the given ids (the record's
    // first 80 bytes = head words 1000 + k, names "Pre" "Set", height 190,
    // face values 7).
    void InstallPresets(std::initializer_list<int32_t> ids)
    {
        // Each entry is a full-size zeroed record, stored under the name that
        // CustomSquad_PresetName gives for its id, which ties the stored entries to the naming
        // rule the lookups use.
        std::vector<BigWriterEntry> entries;
        for (int32_t id : ids) {
            std::string r(CUSTOMSQUAD_PLAYER_BYTES, '\0');
            uint8_t *p = (uint8_t *)r.data();
            // Each head word gets its own value, so a test can tell which word it reads: word 39
            // holds 1039.
            for (int k = 0; k < CUSTOMSQUAD_HEAD_WORDS; ++k) LittleEndian_Put16(p + 2 * k, (uint16_t)(1000 + k));
            CustomSquad_SetPlayerName(p, 0, "Pre");
            CustomSquad_SetPlayerName(p, 1, "Set");
            p[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT] = 190;
            std::memset(p + CUSTOMSQUAD_P_FACE, 7, CUSTOMSQUAD_FACE_VALUES);
            char name[24];
            CustomSquad_PresetName(id, name, (int)sizeof name);
            entries.push_back({name, r});
        }
        archive = BigWriter_Build(entries);
        // A fatal failure here only leaves this helper; the calling test goes on without its
        // presets.
        ASSERT_FALSE(archive.empty());
        // The archive is passed as a bare pointer, so the bytes are kept in a fixture member and
        // not in a local. Whoever rebuilds the vector must install the new pointer and size
        // straight after.
        CustomSquad_SetHeadArchive(archive.data(), (uint32_t)archive.size());
    }
    std::vector<uint8_t> archive;
};

TEST_F(CustomSquadTest, IdsMapToTeamsAndPlayers)
{
    // A player id is -2 - 16 * team - index. So -17 is team 0 player 15, -18 starts team 1, and
    // -81 is team 4 player 15, the last one. -82 would be team 5, so it is refused like -1 and the
    // positive ids.
    struct Case {
        int32_t id;
        int team, index;
    } cases[] = {{-2, 0, 0}, {-3, 0, 1}, {-17, 0, 15}, {-18, 1, 0}, {-81, 4, 15}, {-1, -1, -1}, {-82, -1, -1},
                 {-1000, -1, -1}, {5, -1, -1}};
    for (const Case &c : cases) {
        // Both start at 9, a value no case expects, so the checks also show that a refused id
        // writes -1 to both outputs and does not leave them untouched.
        int team = 9, index = 9;
        EXPECT_EQ(CustomSquad_SplitPlayerId(c.id, &team, &index), c.team < 0 ? -1 : 0) << c.id;
        EXPECT_EQ(team, c.team) << c.id;
        EXPECT_EQ(index, c.index) << c.id;
        if (c.team >= 0) {
            EXPECT_EQ(CustomSquad_MakePlayerId(c.team, c.index), c.id);
            EXPECT_EQ(CustomSquad_GetPlayer(c.id), CustomSquad_GetTeamPlayer(c.team, c.index));
            // The players lie one after another from the very start of the team's bytes, in index
            // order. The offsets in the load test below are built on this layout.
            EXPECT_EQ(CustomSquad_GetPlayer(c.id),
                      CustomSquad_GetTeamByIndex(c.team) + (size_t)c.index * CUSTOMSQUAD_PLAYER_BYTES);
        } else {
            EXPECT_EQ(CustomSquad_GetPlayer(c.id), nullptr);
        }
    }
    // Only -2..-6 are teams: the ids below them name none.
    for (int32_t club = -1; club >= -12; --club) {
        // Team ids and player ids overlap: -2 is team 0 and also player 0 of team 0. Which one is
        // meant depends on the function called, not on the number.
        const bool team = club <= -2 && club >= -6;
        EXPECT_EQ(CustomSquad_IsCustomTeamId(club), team ? 1 : 0) << club;
        EXPECT_EQ(CustomSquad_GetTeam(club) != nullptr, team) << club;
        EXPECT_EQ(CustomSquad_GetClubRecord(club) != nullptr, team) << club;
    }
    EXPECT_EQ(CustomSquad_GetTeam(-4), CustomSquad_GetTeamByIndex(2));
    // The created player, -1000, is outside the squad ids: splitting the id fails and
    // CustomSquad_GetPlayer gives null, while CustomSquad_GetPlayerRecord and
    // CustomSquad_IsCustomPlayer do accept him.
    EXPECT_EQ(CustomSquad_GetPlayerRecord(-1000), CustomSquad_GetCreatedPlayer());
    EXPECT_EQ(CustomSquad_IsCustomPlayer(-1000), 1);
    EXPECT_EQ(CustomSquad_IsCustomPlayer(-82), 0);
    // Switched off: nothing answers.
    CustomSquad_Enable(0);
    // With the squads off, even a valid team and index give -1, and the lookups give null for ids
    // that worked above. This comes last because the lookups need the squads on; SetUp enables
    // them again for the next test.
    EXPECT_EQ(CustomSquad_MakePlayerId(0, 0), -1);
    EXPECT_EQ(CustomSquad_GetTeam(-2), nullptr);
    EXPECT_EQ(CustomSquad_GetPlayerDbView(-2), nullptr);
    EXPECT_EQ(CustomSquad_GetClubRecord(-2), nullptr);
}

TEST_F(CustomSquadTest, DefaultTeamsWithoutPresetsKeepLetterNames)
{
    CustomSquad_CreateDefaultTeams();
    for (int t = 0; t < CUSTOMSQUAD_TEAMS; ++t) {
        const uint8_t *team = CustomSquad_GetTeamByIndex(t);
        EXPECT_EQ(Word(team, CUSTOMSQUAD_T_ID), -2 - t);
        EXPECT_EQ(Word(team, CUSTOMSQUAD_T_HOME_KIT), 1);
        EXPECT_EQ(Word(team, CUSTOMSQUAD_T_AWAY_KIT + 4 * 8), 3);
        const std::string name = CustomSquad_GetTeamName(t);
        EXPECT_LE(name.size(), 14u);
        // The last character numbers the team from 1, so team 0 ends in '1' and team 4 in '5'.
        EXPECT_EQ(name.back(), '1' + t);
        for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) {
            const uint8_t *p = CustomSquad_GetTeamPlayer(t, i);
            EXPECT_EQ(Word(p, CUSTOMSQUAD_P_ID), -2 - 16 * t - i);
            EXPECT_EQ(Half(p, CUSTOMSQUAD_P_SHIRT), i + 1);
            // The first name is the team's letter and the surname the player's letter: team 2
            // player 5 is "C" "F", and index 15 gives "P".
            EXPECT_EQ(std::string(CustomSquad_GetPlayerName(p, 0)), std::string(1, (char)('A' + t)));
            EXPECT_EQ(std::string(CustomSquad_GetPlayerName(p, 1)), std::string(1, (char)('A' + i)));
            const int line = CustomSquad_GetOptionWord(p, CUSTOMSQUAD_OPT_LINE);
            ASSERT_GE(line, 0);
            ASSERT_LT(line, 4);
            EXPECT_EQ(Half(p, CUSTOMSQUAD_P_LEVEL_VALUE), line == 0 ? 500 : 550);
            EXPECT_EQ((int8_t)p[CUSTOMSQUAD_P_SLOTS + 0], 99);
            EXPECT_EQ(p[CUSTOMSQUAD_P_SLOTS + 12], 75);
            EXPECT_EQ(p[CUSTOMSQUAD_P_SLOTS + 10], 100);
            EXPECT_EQ(p[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT], 185);
            EXPECT_EQ(CustomSquad_GetFaceValue(p, 10), 8);
            EXPECT_EQ(CustomSquad_GetFaceValue(p, 1), 50);
            EXPECT_EQ(Half(p, CUSTOMSQUAD_P_HEAD + 2 * 25), 100);
            // Flags code 7 marks neither left, centre nor right, as the view test shows, so a
            // default player must get a code below it.
            EXPECT_LT(CustomSquad_GetOptionWord(p, CUSTOMSQUAD_OPT_FLAGS), 7);
        }
    }
    for (int line = 0; line < 4; ++line) EXPECT_EQ(CustomSquad_GetTeamLevel(line), 99);
}

// Look steps standing in for the player editor's: the height class gives
// 150 + class cm, the look index is written into head word 39.
void TestApplyClasses(uint8_t *record)
{
    // The height classes handed out are 1 to 3, so this gives 151 to 153 cm, which cannot be
    // mistaken for the preset's 190 or the default 185.
    record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT] = (uint8_t)(150 + record[CUSTOMSQUAD_P_HEIGHT_CLASS]);
}
// The look index is below 9, so word 39 becomes 500 to 508, well apart from the 1039 the preset
// carries there.
void TestApplyLook(int16_t *head, int look) { head[39] = (int16_t)(500 + look); }

TEST_F(CustomSquadTest, DefaultTeamsTakeTheirPresetsAndBuiltInNames)
{
    // These ids are team 0 players 0 and 1 and team 1 player 2, since -20 is -2 - 16 - 2. The
    // other players of both teams have no preset to find.
    InstallPresets({-2, -3, -20});
    // Without the look steps a preset player keeps the preset's look.
    CustomSquad_CreateDefaultTeam(0);
    const uint8_t *p0 = CustomSquad_GetTeamPlayer(0, 0);
    EXPECT_EQ(Half(p0, CUSTOMSQUAD_P_HEAD + 2 * 39), 1039);
    EXPECT_EQ(p0[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT], 190);
    EXPECT_EQ(CustomSquad_GetFaceValue(p0, 3), 7);
    std::set<std::string> surnames;
    for (int i = 0; i < 2; ++i) {
        const uint8_t *p = CustomSquad_GetTeamPlayer(0, i);
        EXPECT_EQ(std::strlen(CustomSquad_GetPlayerName(p, 0)), 1u);
        EXPECT_GT(std::strlen(CustomSquad_GetPlayerName(p, 1)), 1u);
        surnames.insert(CustomSquad_GetPlayerName(p, 1));
        EXPECT_EQ(Word(p, CUSTOMSQUAD_P_CATEGORY), CUSTOMSQUAD_CATEGORY_NONE);
        EXPECT_LT(CustomSquad_GetOptionWord(p, CUSTOMSQUAD_OPT_FOOT), 2);
        EXPECT_GE(p[CUSTOMSQUAD_P_HEIGHT_CLASS], 1);
        EXPECT_LE(p[CUSTOMSQUAD_P_HEIGHT_CLASS], 3);
        EXPECT_GE(p[CUSTOMSQUAD_P_WEIGHT_CLASS], 1);
        EXPECT_LE(p[CUSTOMSQUAD_P_WEIGHT_CLASS], 3);
        EXPECT_EQ(p[CUSTOMSQUAD_P_FACE_PRESET], 0);
        EXPECT_LT(p[CUSTOMSQUAD_P_LOOK], 9);
        EXPECT_EQ(Word(p, CUSTOMSQUAD_P_ID), -2 - i); // the preset's id is not taken
    }
    // The set drops duplicates, so a size of 2 means the two preset players of the team were given
    // different surnames.
    EXPECT_EQ(surnames.size(), 2u);
    // Player 2 has no preset: the letters stay.
    EXPECT_STREQ(CustomSquad_GetPlayerName(CustomSquad_GetTeamPlayer(0, 2), 1), "C");
    // Player -20 is team 1 player 2.
    CustomSquad_CreateDefaultTeam(1);
    EXPECT_STRNE(CustomSquad_GetPlayerName(CustomSquad_GetTeamPlayer(1, 2), 1), "C");

    // With the look steps installed they make the look.
    const CustomSquadLookHooks hooks = {TestApplyClasses, TestApplyLook};
    CustomSquad_SetLookHooks(&hooks);
    // The look steps act while a team is being created, so the team has to be made again after
    // they are installed.
    CustomSquad_CreateDefaultTeam(0);
    p0 = CustomSquad_GetTeamPlayer(0, 0);
    EXPECT_EQ(Half(p0, CUSTOMSQUAD_P_HEAD + 2 * 39), 500 + p0[CUSTOMSQUAD_P_LOOK]);
    EXPECT_EQ(p0[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT], 150 + p0[CUSTOMSQUAD_P_HEIGHT_CLASS]);
    // Not for a player without a preset.
    EXPECT_EQ(CustomSquad_GetTeamPlayer(0, 2)[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT], 185);
}

// Heads pick their presets while a match is set up: the pick is the same
// for the same key every time and leaves the game's shared sequence where
// it was, so the match's own draws are not reseeded by a player's key.
TEST_F(CustomSquadTest, ThePresetPickKeepsTheSharedSequence)
{
    InstallPresets({-2, -3, -20, -40, -81});
    uint8_t first[CUSTOMSQUAD_FACE_VALUES] = {}, again[CUSTOMSQUAD_FACE_VALUES] = {};
    CRand_Seed(77);
    const int expected = CRand_Next();
    // The same seed is set again, so the next draw must equal the one noted above. It does so only
    // if the pick in between neither advances nor reseeds the shared sequence.
    CRand_Seed(77);
    ASSERT_EQ(CustomSquad_PickRandomPreset(105473, nullptr, first), 1);
    EXPECT_EQ(CRand_Next(), expected);
    ASSERT_EQ(CustomSquad_PickRandomPreset(105473, nullptr, again), 1);
    EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);
}

TEST_F(CustomSquadTest, PresetsAreFoundByNameAndSized)
{
    EXPECT_EQ(CustomSquad_LoadPreset(-2, nullptr, nullptr), 0); // no archive
    uint8_t face[CUSTOMSQUAD_FACE_VALUES] = {};
    EXPECT_EQ(CustomSquad_PickRandomPreset(3, nullptr, face), 0);
    InstallPresets({-2, -81, 12});
    char name[24];
    CustomSquad_PresetName(-81, name, (int)sizeof name);
    // A negative id is named "CS" plus its size without the sign, a positive one by the number
    // alone. That is why -12 is not found further down although 12 is: it looks for CS12.cpr, and
    // only 12.cpr exists.
    EXPECT_STREQ(name, "CS81.cpr");
    CustomSquad_PresetName(12, name, (int)sizeof name);
    EXPECT_STREQ(name, "12.cpr");
    EXPECT_EQ(CustomSquad_LoadPreset(-81, nullptr, face), 1);
    EXPECT_EQ(face[20], 7);
    EXPECT_EQ(CustomSquad_LoadPreset(12, nullptr, face), 1);
    EXPECT_EQ(CustomSquad_LoadPreset(-12, nullptr, face), 0);
    EXPECT_EQ(CustomSquad_LoadPreset(-3, nullptr, face), 0);
    uint8_t record[CUSTOMSQUAD_PLAYER_BYTES];
    EXPECT_EQ(CustomSquad_LoadPresetRecord(-2, record), 1);
    EXPECT_STREQ(CustomSquad_GetPlayerName(record, 1), "Set");
    // The face buffer still holds 7s from the loads above; clearing it makes sure the 7 read next
    // comes from the random pick.
    std::memset(face, 0, sizeof face);
    EXPECT_EQ(CustomSquad_PickRandomPreset(5, nullptr, face), 1);
    EXPECT_EQ(face[0], 7);

    // An entry too short for a record is not a preset; one with the face
    // values still gives them.
    std::string shortOne(CUSTOMSQUAD_P_FACE + CUSTOMSQUAD_FACE_VALUES, '\x09');
    archive = BigWriter_Build({{"CS2.cpr", shortOne}, {"CS3.cpr", std::string(10, '\x01')}});
    CustomSquad_SetHeadArchive(archive.data(), (uint32_t)archive.size());
    EXPECT_EQ(CustomSquad_LoadPresetRecord(-2, record), 0);
    EXPECT_EQ(CustomSquad_LoadPreset(-2, nullptr, face), 1);
    EXPECT_EQ(face[0], 9);
    EXPECT_EQ(CustomSquad_LoadPreset(-3, nullptr, face), 0);
}

TEST_F(CustomSquadTest, ViewsFollowTheRecord)
{
    uint8_t *p = CustomSquad_GetPlayer(-5); // team 0 player 3
    ASSERT_NE(p, nullptr);
    // Flags codes -> left, centre, right of both positions.
    const int flags[8][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}, {0, 0, 0}};
    for (int code = 0; code < 8; ++code) {
        CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_LINE, 2);
        CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_FLAGS, code);
        // The second argument alternates between 0 and 1 to show that the position bytes come out
        // the same for both. The views are rebuilt after each edit of the record and fetched again
        // before they are read.
        CustomSquad_PrepareTeamViews(-2, code % 2);
        const uint8_t *v = CustomSquad_GetPlayerDbView(-5);
        ASSERT_NE(v, nullptr);
        // The two positions are groups of four bytes at 20 and 24: line, left, centre, right. Both
        // are filled from the record's single line and flags code.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(v[20 + 4 * k], 2) << code;
            EXPECT_EQ(v[21 + 4 * k], flags[code][0]) << code;
            EXPECT_EQ(v[22 + 4 * k], flags[code][1]) << code;
            EXPECT_EQ(v[23 + 4 * k], flags[code][2]) << code;
        }
    }
    // Identity, names and body of the view.
    LittleEndian_Put32(p + CUSTOMSQUAD_P_ID, (uint32_t)-5);
    LittleEndian_Put32(p + CUSTOMSQUAD_P_BORROWED, 0x12345);
    CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_AGE, 29);
    CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_FOOT, 2);
    LittleEndian_Put16(p + CUSTOMSQUAD_P_SHIRT, 14);
    p[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT] = 188;
    p[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_LISTED] = 6;
    // Each slot gets its own value, so a swapped slot would show. The line is still 2 from the
    // loop above, so this is an outfield player and slot 6 is expected in the view as well.
    for (int s = 0; s < 13; ++s) p[CUSTOMSQUAD_P_SLOTS + s] = (uint8_t)(40 + s);
    CustomSquad_PrepareTeamViews(-2, 0);
    const uint8_t *v = CustomSquad_GetPlayerDbView(-5);
    EXPECT_EQ(Word(v, 0), -5);
    EXPECT_EQ(Half(v, 4), -1);
    // The record holds this value in 32 bits but the view has room for 16, so 0x12345 comes
    // through as its low half, 0x2345.
    EXPECT_EQ(Half(v, 6), 0x2345);
    EXPECT_EQ(v[12], 29);
    EXPECT_EQ(v[13], 14);
    EXPECT_EQ(v[14], 188);
    EXPECT_EQ(v[15], 0);
    EXPECT_EQ(LittleEndian_U32(v + 16), 0x2FFFFFFFu);
    for (int s = 0; s < 13; ++s) EXPECT_EQ(v[30 + s], 40 + s) << s;
    const uint8_t *listed = CustomSquad_GetListedRecord(-5);
    EXPECT_EQ(Half(listed, 0), -5);
    EXPECT_EQ(listed[2], 6);
    EXPECT_EQ((int8_t)listed[3], -1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Half(listed, 4 + 2 * k), -1);
    // A goalkeeper's view leaves slot 6 (outfield only) empty.
    CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_LINE, 0);
    CustomSquad_PrepareTeamViews(-2, 1);
    v = CustomSquad_GetPlayerDbView(-5);
    EXPECT_EQ(v[30 + 6], 0);
    EXPECT_EQ(v[30 + 5], 45);
    EXPECT_EQ(v[28], 0);
    EXPECT_EQ(v[29], 0);

    // Specialities: a defender's second code, a midfielder's or forward's
    // first, drawn anew at every rebuild.
    for (int line : {1, 2, 3}) {
        CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_LINE, line);
        std::set<int> seen;
        // The draw is random, so it is repeated until all three codes can be expected. If they are
        // equally likely, the chance that 60 draws miss one is about 3 * (2/3)^60, less than one
        // in ten billion.
        for (int n = 0; n < 60; ++n) {
            CustomSquad_PrepareTeamViews(-2, n % 2);
            v = CustomSquad_GetPlayerDbView(-5);
            const int drawn = line == 1 ? v[29] : v[28];
            EXPECT_EQ(line == 1 ? v[28] : v[29], 0);
            EXPECT_GE(drawn, 1);
            EXPECT_LE(drawn, 3);
            seen.insert(drawn);
        }
        EXPECT_EQ(seen.size(), 3u) << line;
    }

    // The club record: id, no stadium, fixed kit values, the squad's ids.
    const uint8_t *club = CustomSquad_GetClubRecord(-3);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(Half(club, 0), -3);
    EXPECT_EQ(Half(club, 2), -1);
    EXPECT_GE(Word(club, 4), 5000);
    EXPECT_LE(Word(club, 4), 50000);
    // Team 1 was never filled with default players in this test, yet its club record lists the
    // full squad, -18 down to -33.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Word(club, 16 + 4 * i), -18 - i);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Half(club, 80 + 2 * k), -1);
    EXPECT_EQ(club[212 + 1], 4);
    EXPECT_EQ(club[212 + 13], 14);
    EXPECT_EQ(club[233], 20);
    EXPECT_EQ(club[234], 4);
}

TEST_F(CustomSquadTest, AttributesThroughTheSlotMapByLine)
{
    uint8_t *p = CustomSquad_GetPlayer(-2);
    CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_LINE, 2);
    CustomSquad_SetAttribute(p, 6, 61);  // slot 0, outfield
    CustomSquad_SetAttribute(p, 13, 77); // slot 0, goalkeepers: not written
    CustomSquad_SetAttribute(p, 2, 33);  // slot 9, everyone
    EXPECT_EQ(p[CUSTOMSQUAD_P_SLOTS + 0], 61);
    EXPECT_EQ(p[CUSTOMSQUAD_P_SLOTS + 9], 33);
    EXPECT_EQ(CustomSquad_GetAttribute(p, 6), 61);
    // An attribute that does not apply to the player's line reads as 10, whatever its slot holds.
    EXPECT_EQ(CustomSquad_GetAttribute(p, 13), 10);
    EXPECT_EQ(CustomSquad_GetAttribute(p, 19), 10);
    CustomSquad_SetOptionWord(p, CUSTOMSQUAD_OPT_LINE, 0);
    // Changing the line changes no slot byte: the 61 stored as attribute 6 is now read as
    // attribute 13, and attribute 6 falls back to 10.
    EXPECT_EQ(CustomSquad_GetAttribute(p, 13), 61);
    EXPECT_EQ(CustomSquad_GetAttribute(p, 6), 10);
    EXPECT_EQ(CustomSquad_IsGoalkeeperLine(p), 1);
    EXPECT_EQ(CustomSquad_GetStoredCategory(nullptr), 21);
    CustomSquad_SetCategoryUnlessNone(p + CUSTOMSQUAD_P_CATEGORY, 4);
    // Category 21 is what a null pointer reads as, and setting it is ignored, so the 4 stored just
    // before survives.
    CustomSquad_SetCategoryUnlessNone(p + CUSTOMSQUAD_P_CATEGORY, 21);
    EXPECT_EQ(CustomSquad_GetStoredCategory(p + CUSTOMSQUAD_P_CATEGORY), 4);
}

TEST_F(CustomSquadTest, NamesAreCutAndTerminated)
{
    CustomSquad_SetTeamName(1, "A very long team name indeed");
    // A team name keeps 14 characters, so a buffer for it needs 15 bytes with the zero, as in the
    // copy below.
    EXPECT_STREQ(CustomSquad_GetTeamName(1), "A very long te");
    char out[15];
    CustomSquad_CopyTeamName(1, out);
    EXPECT_STREQ(out, "A very long te");
    CustomSquad_CopyTeamName(7, out);
    // A team out of range still writes an empty string, so the caller's buffer does not keep the
    // name copied before.
    EXPECT_STREQ(out, "");
    uint8_t *p = CustomSquad_GetPlayer(-20);
    CustomSquad_SetPlayerName(p, 1, "Abcdefghijklmnopqrstu");
    // Player names keep 15 characters, one more than team names.
    EXPECT_STREQ(CustomSquad_GetPlayerName(p, 1), "Abcdefghijklmno");
    // A name without its zero reads empty rather than running on.
    std::memset(p + CUSTOMSQUAD_P_FIRST_NAME, 'x', CUSTOMSQUAD_NAME_BYTES);
    EXPECT_STREQ(CustomSquad_GetPlayerName(p, 0), "");
    // Shirt numbers: the highest index wins; none gives 0.
    LittleEndian_Put16(CustomSquad_GetTeamPlayer(2, 3) + CUSTOMSQUAD_P_SHIRT, 9);
    LittleEndian_Put16(CustomSquad_GetTeamPlayer(2, 11) + CUSTOMSQUAD_P_SHIRT, 9);
    EXPECT_EQ(CustomSquad_FindPlayerIndex(2, 9), 11);
    // The 0 for a number nobody wears is also the index of the first player, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(CustomSquad_FindPlayerIndex(2, 44), 0);
}

TEST_F(CustomSquadTest, BackupRestoreRevertAndChanged)
{
    CustomSquad_CreateDefaultTeams();
    CustomSquad_BackupAll();
    for (int t = 0; t < 5; ++t) EXPECT_EQ(CustomSquad_TeamChanged(t), 0);
    CustomSquad_SetTeamName(2, "Edited");
    EXPECT_EQ(CustomSquad_TeamChanged(2), 1);
    EXPECT_EQ(CustomSquad_TeamChanged(1), 0);
    // Revert: the working team goes back to the saved one.
    CustomSquad_RevertTeam(2);
    EXPECT_EQ(CustomSquad_TeamChanged(2), 0);
    EXPECT_STRNE(CustomSquad_GetTeamName(2), "Edited");
    // Restore: the saved copy takes the working team (that team only).
    CustomSquad_SetTeamName(2, "Kept");
    CustomSquad_SetTeamName(3, "Not kept");
    // This call goes the other way from CustomSquad_RestoreAll below: it copies one working team
    // into the saved squads, while CustomSquad_RestoreAll copies all saved teams back over the
    // working ones. So "Kept" survives both calls and "Not kept" is lost.
    CustomSquad_RestoreTeam(2);
    EXPECT_EQ(CustomSquad_TeamChanged(2), 0);
    EXPECT_EQ(CustomSquad_TeamChanged(3), 1);
    CustomSquad_RestoreAll();
    EXPECT_STREQ(CustomSquad_GetTeamName(2), "Kept");
    EXPECT_STRNE(CustomSquad_GetTeamName(3), "Not kept");
    // Scratch copy: back only once stored.
    CustomSquad_StoreScratch();
    CustomSquad_SetTeamName(0, "Scratched");
    CustomSquad_RestoreScratch();
    EXPECT_STRNE(CustomSquad_GetTeamName(0), "Scratched");
    // Out of range teams do nothing.
    CustomSquad_RevertTeam(5);
    CustomSquad_RestoreTeam(-1);
    EXPECT_EQ(CustomSquad_TeamChanged(9), 0);
    // A team image over a custom id.
    std::vector<uint8_t> image(CustomSquad_GetTeamByIndex(4), CustomSquad_GetTeamByIndex(4) + CUSTOMSQUAD_TEAM_BYTES);
    CustomSquad_SetTeamImage(image.data(), -2);
    // The whole team matches byte for byte, ids included, so this call takes the image's ids as
    // they are. CustomSquad_LoadTeamImage, tested below, recomputes them.
    EXPECT_EQ(std::memcmp(CustomSquad_GetTeamByIndex(0), image.data(), CUSTOMSQUAD_TEAM_BYTES), 0);
}

// A loaded image is checked field by field; a refused one changes nothing.
TEST_F(CustomSquadTest, LoadedSquadsAreCheckedAndTheirIdsRecomputed)
{
    CustomSquad_CreateDefaultTeams();
    CustomSquad_BackupAll();
    // The five teams are one contiguous block, so copying from team 0 takes them all.
    std::vector<uint8_t> good(CustomSquad_GetTeamByIndex(0), CustomSquad_GetTeamByIndex(0) + CUSTOMSQUAD_SAVED_BYTES);
    const std::vector<uint8_t> before = good;
    struct Case {
        const char *what;
        // The offset counts from the start of all five teams: team number times the team size,
        // plus player index times the player size, plus the field.
        uint32_t at;
        int32_t value; // written as int32, or a byte pattern for names
        bool name;
    } cases[] = {
        {"team name unterminated", 2 * CUSTOMSQUAD_TEAM_BYTES + CUSTOMSQUAD_T_NAME, 'x', true},
        {"first name unterminated", 3 * CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_FIRST_NAME, 'y', true},
        {"surname unterminated", 4 * CUSTOMSQUAD_TEAM_BYTES + 15 * CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_SURNAME,
         'z', true},
        {"category 22", CUSTOMSQUAD_TEAM_BYTES + CUSTOMSQUAD_P_CATEGORY, 22, false},
        {"category -1", CUSTOMSQUAD_P_CATEGORY, -1, false},
        {"line 4", CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_LINE, 4, false},
        {"line -1", CUSTOMSQUAD_P_LINE, -1, false},
        {"flags code 8", CUSTOMSQUAD_P_FLAGS, 8, false},
        {"flags code -3", CUSTOMSQUAD_TEAM_BYTES + CUSTOMSQUAD_P_FLAGS, -3, false},
    };
    for (const Case &c : cases) {
        // Each case spoils one field of a fresh copy, so a refusal can only come from that field.
        std::vector<uint8_t> bad = good;
        if (c.name) std::memset(bad.data() + c.at, c.value, 16);
        else LittleEndian_Put32(bad.data() + c.at, (uint32_t)c.value);
        EXPECT_EQ(CustomSquad_CheckImage(bad.data(), (uint32_t)bad.size()), 18) << c.what;
        EXPECT_EQ(CustomSquad_LoadImage(bad.data(), (uint32_t)bad.size()), 18) << c.what;
        EXPECT_EQ(std::memcmp(CustomSquad_GetTeamByIndex(0), before.data(), CUSTOMSQUAD_SAVED_BYTES), 0) << c.what;
        // The division rounds the offset down to the start of the team that holds the bad field.
        // That team alone is then offered for team 0, so the refusal must come from its contents
        // and not from where it lay in the full image.
        const uint8_t *team = bad.data() + (c.at / CUSTOMSQUAD_TEAM_BYTES) * CUSTOMSQUAD_TEAM_BYTES;
        EXPECT_EQ(CustomSquad_LoadTeamImage(team, CUSTOMSQUAD_TEAM_BYTES, -2), 18) << c.what;
        EXPECT_EQ(std::memcmp(CustomSquad_GetTeamByIndex(0), before.data(), CUSTOMSQUAD_SAVED_BYTES), 0) << c.what;
    }
    EXPECT_EQ(CustomSquad_CheckImage(good.data(), (uint32_t)good.size() - 1), 18);
    // The size is right here, so the null pointer alone causes the refusal.
    EXPECT_EQ(CustomSquad_CheckImage(nullptr, CUSTOMSQUAD_SAVED_BYTES), 18);
    // Limits are usable: category 21, line 3, flags code 7.
    LittleEndian_Put32(good.data() + CUSTOMSQUAD_P_CATEGORY, 21);
    LittleEndian_Put32(good.data() + CUSTOMSQUAD_P_LINE, 3);
    LittleEndian_Put32(good.data() + CUSTOMSQUAD_P_FLAGS, 7);
    // Ids in the file count for nothing: they follow the places.
    LittleEndian_Put32(good.data() + CUSTOMSQUAD_TEAM_BYTES + CUSTOMSQUAD_T_ID, 77);
    LittleEndian_Put32(good.data() + 2 * CUSTOMSQUAD_TEAM_BYTES + 5 * CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_ID, 1000);
    ASSERT_EQ(CustomSquad_LoadImage(good.data(), (uint32_t)good.size()), 0);
    EXPECT_EQ(Word(CustomSquad_GetTeamByIndex(1), CUSTOMSQUAD_T_ID), -3);
    // The 1000 written into the image is replaced by the id of the place: -2 - 16 * 2 - 5 = -39.
    EXPECT_EQ(Word(CustomSquad_GetTeamPlayer(2, 5), CUSTOMSQUAD_P_ID), -39);
    EXPECT_EQ(CustomSquad_GetOptionWord(CustomSquad_GetPlayer(-2), CUSTOMSQUAD_OPT_FLAGS), 7);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(CustomSquad_TeamChanged(t), 0); // saved with it
    // One team image from a replay: ids follow the team it is put over.
    std::vector<uint8_t> team(good.begin(), good.begin() + CUSTOMSQUAD_TEAM_BYTES);
    ASSERT_EQ(CustomSquad_LoadTeamImage(team.data(), CUSTOMSQUAD_TEAM_BYTES, -6), 0);
    EXPECT_EQ(Word(CustomSquad_GetTeamByIndex(4), CUSTOMSQUAD_T_ID), -6);
    // The bytes come from team 0, whose last player is -17; put over team 4 he becomes -2 - 64 -
    // 15 = -81.
    EXPECT_EQ(Word(CustomSquad_GetTeamPlayer(4, 15), CUSTOMSQUAD_P_ID), -81);
    // Id -7 names no team, and that is refused with the same 18 as bad contents.
    EXPECT_EQ(CustomSquad_LoadTeamImage(team.data(), CUSTOMSQUAD_TEAM_BYTES, -7), 18);
}

TEST_F(CustomSquadTest, CreatedPlayerCountersBackupAndName)
{
    uint8_t *r = CustomSquad_GetCreatedPlayer();
    ASSERT_NE(r, nullptr);
    // ASSERT stops at the first byte that is not zero, so a bad record gives one message and not
    // one per byte.
    for (uint32_t i = 0; i < CUSTOMSQUAD_CREATED_PLAYER_BYTES; ++i) ASSERT_EQ(r[i], 0) << i;
    EXPECT_EQ(CustomSquad_IsCreatedPlayerActive(), 0);
    EXPECT_EQ(CustomSquad_HasCreatedBackup(), 0);
    // Counters are uint16 words at 184 + 2 k.
    CustomSquad_AddCareerStat(0, 3);
    CustomSquad_AddCareerStat(23, 70000);
    CustomSquad_AddCareerStat(24, 5);
    CustomSquad_AddCareerStat(-1, 5);
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 3);
    EXPECT_EQ(LittleEndian_U16(r + 184), 3);
    // There are 24 counters, 0 to 23, and they wrap at 16 bits without being capped: 70000 - 65536
    // leaves 4464. Adding to 24 or -1 does nothing.
    EXPECT_EQ(CustomSquad_GetCareerStat(23), 70000 & 0xFFFF);
    EXPECT_EQ(CustomSquad_GetCareerStat(24), 0);
    CustomSquad_AddCareerPoints(40);
    CustomSquad_AddCareerPoints(2);
    EXPECT_EQ(CustomSquad_GetCareerPoints(), 42);
    // Career points have no field of their own; they are kept in the record's level value.
    EXPECT_EQ(Half(r, CUSTOMSQUAD_P_LEVEL_VALUE), 42);
    // Backup only when none is held; restore drops it.
    CustomSquad_BackupCreatedPlayer();
    CustomSquad_AddCareerStat(0, 1);
    // The counter is 4 by now. Were this second backup taken, the restore would bring back 4 and
    // not the 3 held by the first.
    CustomSquad_BackupCreatedPlayer();
    EXPECT_EQ(CustomSquad_HasCreatedBackup(), 1);
    CustomSquad_RestoreCreatedPlayer();
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 3);
    EXPECT_EQ(CustomSquad_HasCreatedBackup(), 0);
    CustomSquad_ResetCareer();
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 0);
    EXPECT_EQ(CustomSquad_GetCareerPoints(), 0);
    // Named: both names, ignoring case, only while active.
    CustomSquad_SetPlayerName(r, 0, "Jo");
    CustomSquad_SetPlayerName(r, 1, "Smith");
    // The names already match apart from case; only the active flag is missing, and setting it
    // turns the same call into a match.
    EXPECT_EQ(CustomSquad_IsCreatedPlayerNamed("jo", "SMITH"), 0);
    CustomSquad_SetCreatedPlayerActive(1);
    EXPECT_EQ(CustomSquad_IsCreatedPlayerNamed("jo", "SMITH"), 1);
    EXPECT_EQ(CustomSquad_IsCreatedPlayerNamed("jo", "Smit"), 0);
    EXPECT_EQ(CustomSquad_IsCreatedPlayerNamed("j", "Smith"), 0);
    // His view is his own record's.
    LittleEndian_Put32(r + CUSTOMSQUAD_P_ID, (uint32_t)CUSTOMSQUAD_CREATED_PLAYER);
    // The created player's views are built by this call of their own, not by
    // CustomSquad_PrepareTeamViews, and it comes after the id has been written into his record.
    CustomSquad_BuildCreatedViews();
    EXPECT_EQ(Word(CustomSquad_GetPlayerDbView(-1000), 0), -1000);
    EXPECT_EQ(Half(CustomSquad_GetListedRecord(-1000), 0), -1000);
}

// The created player in a world: he joins the edition club with the next
// shirt number, never in goal; the world's accessors and the edit tables
// answer for him from his record.
TEST(CustomSquadWorldTest, CreatedPlayerJoinsTheEditionClub)
{
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld_MakePlayers(&attrib, &names, 32, {0, 16});
    TestWorld_AddClubs(&attrib, 2);
    const int32_t club = TestWorld_Club(0);
    // The last of the club's 16 places is emptied; the created player is expected to land in it.
    attrib.clubs[0].players[15] = -1; // room for one more
    // The first edition (its value 0) has this club.
    attrib.edition = {club};
    WorldLineupSpec lineup; // every edition club has its preset elevens
    lineup.club = club;
    attrib.lineups.push_back(lineup);
    TestWorld world;
    world.Start(&attrib, &names);
    // The sku code is asked for by its value, 0, so the text selects the first entry of
    // attrib.edition, which is the club chosen above.
    const std::string sku = std::string("[config]\r\nsku=") + VersionInfo_GetSkuCode(0) + "\r\n";
    ASSERT_EQ(VersionInfo_LoadFromText(sku.data(), (uint32_t)sku.size()), 1);
    ASSERT_EQ(WorldDb_GetEditionClub(), club);
    CRand_Seed(7);
    CustomSquad_CreatePlayer();
    EXPECT_EQ(CustomSquad_IsCreatedPlayerActive(), 1);
    const uint8_t *r = CustomSquad_GetCreatedPlayer();
    EXPECT_EQ(Word(r, CUSTOMSQUAD_P_ID), -1000);
    EXPECT_NE(CustomSquad_GetOptionWord(r, CUSTOMSQUAD_OPT_LINE), 0);
    EXPECT_EQ((int8_t)r[CUSTOMSQUAD_P_SLOTS + 9], 50);
    EXPECT_EQ((int8_t)r[CUSTOMSQUAD_P_SLOTS + 0], 10);
    EXPECT_EQ(Half(r, CUSTOMSQUAD_P_LEVEL_VALUE), 1000);
    int32_t squad[16];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
    EXPECT_EQ(squad[15], -1000);
    int32_t highest = 0;
    // Only the first 15 places are searched. Place 15 is the created player's own, and counting it
    // would raise the highest number to his.
    for (int i = 0; i < 15; ++i) highest = std::max(highest, WorldDb_GetPlayerShirt(squad[i]));
    EXPECT_EQ(Half(r, CUSTOMSQUAD_P_SHIRT), highest + 1);
    EXPECT_EQ(WorldDb_GetPlayerShirt(-1000), highest + 1);
    // Attribute 2 reads slot 9 for every line, so the 50 is expected whichever outfield line he
    // was given.
    EXPECT_EQ(WorldDb_GetPlayerAttribute(-1000, 2), 50);
    EXPECT_NE(EditTables_GetPlayerCategory(-1000), EDITTABLES_CATEGORY_GOALKEEPER);
    EXPECT_NE(EditTables_GetPlayerCategory(-1000), EDITTABLES_CATEGORY_NONE);
    EXPECT_GT(EditTables_GetPlayerRating(-1000), 0);
    CustomSquad_RemoveCreatedPlayer();
    EXPECT_EQ(CustomSquad_IsCreatedPlayerActive(), 0);
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
    EXPECT_EQ(squad[15], -1);
    EXPECT_EQ(EditTables_GetPlayerCategory(-1000), EDITTABLES_CATEGORY_NONE);
    // Custom players through the world's accessors.
    uint8_t *p = CustomSquad_GetPlayer(-20);
    CustomSquad_SetPlayerName(p, 1, "Marsh");
    WorldDb_SetPlayerFirstName(-20, "Ty");
    // Player -20 is team 1 player 2. The surname is set on the record and read through the world,
    // while the first name and attribute are also written through it, so both directions are
    // covered.
    WorldDb_SetPlayerAttribute(-20, 1, 64);
    EXPECT_STREQ(WorldDb_GetPlayerSurname(-20), "Marsh");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(-20), "Ty");
    EXPECT_EQ(WorldDb_GetPlayerAttribute(-20, 1), 64);
    CustomSquad_SetTeamName(1, "Rovers Two");
    EXPECT_STREQ(WorldDb_GetClubName(-3), "Rovers Two");
    EXPECT_STREQ(WorldDb_GetClubName(-7), "");
    EXPECT_EQ(WorldDb_FindClub(-8), nullptr);
    EXPECT_EQ(WorldDb_GetPlayerAge(-82), 0);
    world.Stop();
    // The version text is shared by the whole test program; loading one without a sku keeps the
    // edition chosen above from reaching later tests.
    const std::string none = "[config]\r\n";
    VersionInfo_LoadFromText(none.data(), (uint32_t)none.size());
}

} // namespace
