/*
 * Checks the world database lookups by building small club, player and name tables in memory,
 * starting a test world on them and comparing what the accessors answer with what was put in. The
 * shared sample data is adjusted by a test before the world starts, because the start turns the
 * specs into the loaded database and also runs a pass that renumbers shirts and checks attributes.
 * Raw byte buffers stand in for the specs where a file has to be damaged. Tests without the shared
 * fixture cover the answers given with nothing loaded and the pure text helpers. Club names live
 * in a table built into the program, so tests that rename a club put the old entry back.
 */
#include "game/data/WorldDb.h"
#include "game/data/CustomSquad.h"

#include <cstring>
#include <string>

#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "Core/system/Heap.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/WorldDbWriter.h"

#include <gtest/gtest.h>

namespace {

// Ids come from the built-in name table, so the sample clubs are ones that have a name entry to
// look up and rename.
int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// Three clubs from the built-in table: A (Scottish, crowd 25000), B (an
// edition club held by two lists) and C (not listed; its third player has a
// bad attribute). Players 0..13, player 14 has no first name.
struct Fixture {
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    Fixture()
    {
        // The braces name the goalkeepers: 0 falls in club A and 6 in club B, while club C gets
        // none.
        TestWorld_MakePlayers(&attrib, &names, 15, {0, 6});
        attrib.players[14].firstName = -1;
        // The squads do not overlap: A has 0..5, B 6..9 and C 10..13. Player 14 belongs to no
        // club, which leaves him free to be added to one.
        WorldClubSpec a, b, c;
        a.id = (int16_t)ClubId(0);
        a.crowd = 25000;
        a.stadium = 1;
        // The manager's first name goes into the same pool as the players' first names, so a
        // rename that reuses a pool entry has to count managers as holders too.
        a.managerFirst = WorldDbWriter_AddFirstName(&names, "Ardo");
        a.managerSurname = WorldDbWriter_AddSurname(&names, "Velsk");
        // Both values differ from the 4 that the accessor is expected to give, so a test can tell
        // that the stored bytes are not what comes back.
        a.style[0] = 9;
        a.style[1] = -3;
        for (int i = 0; i < 6; i++) a.players[i] = i;
        // Slot k holds player k + 1, so reading slot 4 must give 5 and an index that is off by one
        // shows.
        for (int k = 0; k < 5; k++) a.preferred[k] = (int16_t)(k + 1);
        a.kitValues[3] = 7;
        a.colourA = 5;
        a.colourB = 6;
        b.id = (int16_t)ClubId(1);
        for (int i = 0; i < 4; i++) b.players[i] = 6 + i;
        c.id = (int16_t)ClubId(2);
        for (int i = 0; i < 4; i++) c.players[i] = 10 + i;
        attrib.clubs = {a, b, c};
        // The first index is the group and the second the list within it. Club A stands in two
        // groups on purpose: it shows which one wins a lookup, and it makes the start-up pass meet
        // the club twice.
        attrib.lists[1][0] = {a.id};
        attrib.lists[0][1] = {b.id, -1};
        attrib.lists[3][0] = {a.id, b.id};
        attrib.lists[4][1] = {c.id};
        attrib.edition = {b.id};
        WorldLineupSpec l;
        l.club = b.id;
        // Entry i holds 100 + i, so the last of the eleven reads 110.
        for (int i = 0; i < 11; i++) l.lineup[0][i] = 100 + i;
        attrib.lineups = {l};
        WorldListedSpec listed;
        listed.player = 3;
        attrib.listed = {listed};
        // 95 and 94 sit on either side of the wrap in the start-up renumbering, (shirt + 5) mod 99
        // + 1: 95 becomes 2 and 94 becomes 1.
        attrib.players[1].shirt = 95;
        attrib.players[2].shirt = 94;
        attrib.players[6].shirt = 95;  // edition club: kept
        attrib.players[10].shirt = 20;
        attrib.players[11].shirt = 21;
        attrib.players[12].shirt = 22;
        attrib.players[13].shirt = 23;
        // This is the value the start-up pass refuses. It sits on the third of club C's four men,
        // so there are players before it to be renumbered and one after it to be left alone.
        WorldDbWriter_SetAttribute(&attrib.players[12], 4, 101);
    }
};

// GoogleTest builds a new object of this class for each test, so changes to fx do not leak from
// one test into the next.
class WorldDbTest : public testing::Test {
protected:
    // Runs even when a failed ASSERT leaves the test early. A test may have stopped the world
    // itself already, so a second stop has to be harmless.
    void TearDown() override { world.Stop(); }
    TestWorld world;
    Fixture fx;
};

TEST(WorldDbDefaults, EveryAccessorAnswersItsDefaultWithoutData)
{
    // The whole table below rests on no world being loaded, so an earlier test that left one
    // running would show here first.
    ASSERT_EQ(GameData::IsLoaded(), 0);
    const int32_t id = ClubId(0);
    // The calls run while the array is being filled; the loop afterwards just compares, and the
    // name tells which accessor failed.
    struct Case {
        const char *name;
        int32_t got, want;
    } cases[] = {
        {"ClubIndex", WorldDb_GetClubIndex(id), -1},
        {"ClubIdAt", WorldDb_GetClubIdAt(0), 0},
        {"ClubCount", WorldDb_GetClubCount(), 0},
        {"EditionCount", WorldDb_GetEditionClubCount(), 0},
        {"GroupCount", WorldDb_GetGroupClubCount(0, 0), 0},
        {"GroupClub", WorldDb_GetGroupClub(0, 0, 0), -1},
        {"ClubGroup", WorldDb_GetClubGroup(id), 0},
        {"ClubList", WorldDb_GetClubList(id), 2},
        {"ClubListIndex", WorldDb_GetClubListIndex(id), -1},
        {"IsListed", WorldDb_IsListedClub(id), 0},
        {"AudioId", WorldDb_GetClubAudioId(id), -1},
        {"CountPlayers", WorldDb_CountClubPlayers(id), -1},
        {"FindPlayerClub", WorldDb_FindPlayerClub(0), -1},
        {"StyleByte", WorldDb_GetClubStyleByte(id, 0), 0},
        {"SpecialPlayer", WorldDb_GetClubSpecialPlayer(id, 0), -1},
        {"KitValue", WorldDb_GetClubKitValue(id, 0), -1},
        {"FlagA", WorldDb_GetClubFlagA(id), 0},
        {"EditionClub", WorldDb_GetEditionClub(), -1},
        {"EditionClubAt", WorldDb_GetEditionClubAt(0), -1},
        {"EditionIndex", WorldDb_GetEditionClubIndex(id), -1},
        {"ValidPlayer", WorldDb_IsValidPlayer(0), 0},
        {"PlayerCount", WorldDb_GetPlayerCount(), 0},
        {"MaxPlayer", WorldDb_GetMaxPlayerIndex(), -1},
        {"PlayerKey", WorldDb_GetPlayerKey(0), 0},
        {"FindByKey", WorldDb_FindPlayerByKey(5000), -1},
        {"Age", WorldDb_GetPlayerAge(0), 0},
        {"Shirt", WorldDb_GetPlayerShirt(0), 0},
        {"Height", WorldDb_GetPlayerHeight(0), 0},
        {"Foot", WorldDb_GetPlayerFoot(0), 0},
        {"Position", WorldDb_GetPlayerPosition(0, 0), 0},
        {"Attribute", WorldDb_GetPlayerAttribute(0, 0), 0},
        {"AddPlayer", WorldDb_AddClubPlayer(id, 3), 0},
        {"RemovePlayer", WorldDb_RemoveClubPlayer(id, 3), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(WorldDb_FindClub(id), nullptr);
    EXPECT_EQ(WorldDb_GetManagerSurname(id), nullptr);
    // A missing first name is null here but a missing surname is an empty string, so callers
    // cannot treat the two alike before data is loaded.
    EXPECT_EQ(WorldDb_GetPlayerFirstName(0), nullptr);
    EXPECT_STREQ(WorldDb_GetPlayerSurname(0), "");
    EXPECT_EQ(WorldDb_GetPlayerBodyMorph(0, 0), 0.0f);
    // Filled with 9 beforehand, so the zeros prove that the call writes all four values even
    // without data.
    int32_t strengths[4] = {9, 9, 9, 9};
    WorldDb_GetClubStrengths(id, strengths);
    for (int32_t s : strengths) EXPECT_EQ(s, 0);
    // The names are built into the program.
    EXPECT_STREQ(WorldDb_GetClubName(id), "!!String Not Found!!");
}

TEST_F(WorldDbTest, StartsWithoutWorldFiles)
{
    // No file has been written to the test folder, and the start still has to succeed with an
    // empty database.
    world.StartOnFiles();
    EXPECT_EQ(GameData::IsLoaded(), 1);
    ASSERT_NE(WorldDb_Get(), nullptr);
    EXPECT_EQ(WorldDb_GetClubCount(), 0);
    EXPECT_EQ(WorldDb_FindClub(ClubId(0)), nullptr);
    // Loaded but without data, the blank is one space and no longer null. The std::string makes
    // this a comparison of text, not of pointers.
    EXPECT_EQ(WorldDb_GetPlayerFirstName(0), std::string(" "));
    EXPECT_STREQ(WorldDb_GetClubName(ClubId(0)), "!!String Not Found!!");
    // Stopped by hand so that the cleared state can be checked before TearDown.
    world.Stop();
    EXPECT_EQ(GameData::IsLoaded(), 0);
    EXPECT_EQ(WorldDb_Get(), nullptr);
}

TEST_F(WorldDbTest, SectionsFollowTheHeaderCounts)
{
    world.Start(&fx.attrib, &fx.names);
    EXPECT_EQ(WorldDb_GetClubCount(), 3);
    EXPECT_EQ(WorldDb_GetPlayerCount(), 15);
    EXPECT_EQ(WorldDb_GetEditionClubCount(), 1);
    EXPECT_EQ(WorldDb_GetClubIdAt(2), ClubId(2));
    EXPECT_EQ(WorldDb_GetClubIndex(ClubId(1)), 1);
    EXPECT_EQ(WorldDb_GetGroupClubCount(3, 0), 2);
    EXPECT_EQ(WorldDb_GetGroupClub(3, 0, 1), ClubId(1));
    // The list holds two clubs, so index 2 is just past its end.
    EXPECT_EQ(WorldDb_GetGroupClub(3, 0, 2), -1);
    // Despite its name, the accessor answers with the crowd figure given to club A.
    EXPECT_EQ(WorldDb_GetClubAudioId(ClubId(0)), 25000);
    EXPECT_STREQ(WorldDb_GetManagerFirstName(ClubId(0)), "Ardo");
    EXPECT_STREQ(WorldDb_GetManagerSurname(ClubId(0)), "Velsk");
    EXPECT_EQ(WorldDb_CountClubPlayers(ClubId(0)), 6);
    EXPECT_EQ(WorldDb_FindPlayerClub(8), ClubId(1));
    EXPECT_EQ(WorldDb_GetClubSpecialPlayer(ClubId(0), 4), 5);
    EXPECT_EQ(WorldDb_GetClubKitValue(ClubId(0), 3), 7);
    EXPECT_EQ(WorldDb_GetClubFlagA(ClubId(0)), 5);
    EXPECT_EQ(WorldDb_GetClubFlagB(ClubId(0)), 6);
    EXPECT_NE(WorldDb_GetStadiumRecord(ClubId(0)), nullptr);
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), "F3");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(3), "P3");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(14), " ");
    // Player 14 counts among the 15 but is not valid, since he has no first name.
    EXPECT_EQ(WorldDb_IsValidPlayer(14), 0);
    EXPECT_EQ(WorldDb_IsValidPlayer(13), 1);
    // The sample players have keys of 5000 plus their index, so 5007 leads to player 7.
    EXPECT_EQ(WorldDb_FindPlayerByKey(5007), 7);
    EXPECT_EQ(WorldDb_GetPlayerFoot(2), 2);
    EXPECT_STREQ(WorldDb_GetListedPlayerSurname(3), "P3");
    EXPECT_EQ(WorldDb_GetListedPlayerSurname(4), nullptr);
    int32_t lineup[11];
    ASSERT_TRUE(WorldDb_GetEditionLineup(ClubId(1), 0, lineup));
    EXPECT_EQ(lineup[10], 110);
    // Club A has no line-up record, so the call reports failure instead of filling the array.
    EXPECT_FALSE(WorldDb_GetEditionLineup(ClubId(0), 0, lineup));
    // Style bytes are 4 whatever the file holds.
    EXPECT_EQ(WorldDb_GetClubStyleByte(ClubId(0), 0), 4);
    EXPECT_EQ(WorldDb_GetClubStyleByte(ClubId(0), 1), 4);
}

TEST_F(WorldDbTest, EmptySectionsAndNoEditionClubs)
{
    WorldAttribSpec empty;
    WorldNamesSpec names;
    world.Start(&empty, &names, 0);
    EXPECT_EQ(WorldDb_GetClubCount(), 0);
    EXPECT_EQ(WorldDb_GetEditionClub(), -1);
    EXPECT_EQ(WorldDb_GetEditionClubGroup(), 0);
    EXPECT_EQ(WorldDb_GetListedPlayerSurname(0), nullptr);
    // With no players the highest index is -1, which keeps an empty table apart from one that
    // holds just player 0.
    EXPECT_EQ(WorldDb_GetMaxPlayerIndex(), -1);
}

TEST_F(WorldDbTest, StartUpPassRenumbersAndStopsAtABadAttribute)
{
    // Takes club A out of group 3, leaving it in group 1 alone. Listed twice, its shirts would be
    // renumbered twice and the figures below would not hold.
    fx.attrib.lists[3][0] = {ClubId(1)}; // club A listed once
    world.Start(&fx.attrib, &fx.names);
    EXPECT_EQ(WorldDb_GetPlayerShirt(1), 2); // (95 + 5) mod 99 + 1
    EXPECT_EQ(WorldDb_GetPlayerShirt(2), 1); // 94
    EXPECT_EQ(WorldDb_GetPlayerShirt(6), 95); // edition club
    // (20 + 5) mod 99 + 1 = 26. Player 12 goes from 22 to 28 in the same way, so the shirt is
    // changed before the attributes are checked.
    EXPECT_EQ(WorldDb_GetPlayerShirt(10), 26);
    EXPECT_EQ(WorldDb_GetPlayerShirt(12), 28); // renumbered, then refused
    EXPECT_EQ(WorldDb_GetPlayerShirt(13), 23); // skipped
    // The highest index follows how far the pass got, not the 15 players in the table.
    EXPECT_EQ(WorldDb_GetMaxPlayerIndex(), 12); // the refused player was examined; 13 was not
    EXPECT_EQ(WorldDb_GetMaxClubId(), std::max({ClubId(0), ClubId(1), ClubId(2)}));
}

TEST_F(WorldDbTest, GroupsListsAndIndicesOfIds)
{
    world.Start(&fx.attrib, &fx.names);
    struct Case {
        int32_t id;
        int group, list, index, listed;
    } cases[] = {
        {ClubId(0), 3, 0, 0, 1}, // in groups 1 and 3: the highest, the last
        {ClubId(1), 3, 0, 1, 1},
        {ClubId(2), 4, 1, 0, 1},
        {ClubId(3), 0, 2, -1, 0}, // held by no list
        {-2, 10, 0, 2, 0},
        {-6, 10, 0, 6, 0},
        {-8, 0, 2, -1, 0}, // below the five custom teams: no team
        {-11, 0, 2, -1, 0},
    };
    for (const Case &c : cases) {
        // Group, list and index have to describe the same place. Club B, for instance, also stands
        // in group 0, list 1, but answers with group 3, list 0, index 1.
        EXPECT_EQ(WorldDb_GetClubGroup(c.id), c.group) << c.id;
        EXPECT_EQ(WorldDb_GetClubList(c.id), c.list) << c.id;
        EXPECT_EQ(WorldDb_GetClubListIndex(c.id), c.index) << c.id;
        EXPECT_EQ(WorldDb_IsListedClub(c.id), c.listed) << c.id;
    }
    EXPECT_EQ(WorldDb_IsEditionClub(ClubId(1)), 1);
    EXPECT_EQ(WorldDb_InEditionList(ClubId(0)), 0);
    // Custom teams: fixed kit values; their club record is the custom squads'
    // view, and ids past the five teams have none.
    EXPECT_EQ(WorldDb_GetClubKitValue(-3, 1), 4);
    EXPECT_EQ(WorldDb_GetClubKitValue(-3, 6), 8);
    EXPECT_EQ(WorldDb_GetClubKitValue(-3, 15), 14);
    EXPECT_EQ(WorldDb_GetClubKitValue(-3, 10), 20);
    ASSERT_NE(WorldDb_FindClub(-3), nullptr);
    // The record starts with the club id, low byte first; the cast to 16 bits brings back the
    // minus sign.
    EXPECT_EQ((int16_t)(WorldDb_FindClub(-3)[0] | WorldDb_FindClub(-3)[1] << 8), -3);
    // A custom team has a record but no place in the loaded club array, so code must not take a
    // missing index to mean a missing club.
    EXPECT_EQ(WorldDb_GetClubIndex(-3), -1);
    EXPECT_EQ(WorldDb_FindClub(-7), nullptr);
    // This compares pointers: an id with no team gets the shared blank itself, not a copy.
    EXPECT_EQ(WorldDb_GetClubName(-9), WorldDb_GetBlankName());
    EXPECT_EQ(WorldDb_IsValidPlayer(-40), 1);
    // Custom players answer from their records once their team's views are
    // rebuilt (-40 is team 2, player 6).
    CustomSquad_SetOptionWord(CustomSquad_GetPlayer(-40), CUSTOMSQUAD_OPT_AGE, 31);
    // Club ids -2 to -6 stand for teams 0 to 4, so team 2 is -4. Without this call the view need
    // not show the new age yet.
    CustomSquad_PrepareTeamViews(-4, 0);
    EXPECT_EQ(WorldDb_GetPlayerAge(-40), 31);
    // A negative key is answered with itself here, while 5007 above is looked up among the loaded
    // players.
    EXPECT_EQ(WorldDb_FindPlayerByKey(-1000), -1000);
}

TEST_F(WorldDbTest, FixtureStadiumByGroupAndCrowdBand)
{
    world.Start(&fx.attrib, &fx.names);
    uint8_t round[4] = {0, 0, 0, 0};
    uint8_t fixture[4] = {};
    // The first byte is the club whose ground is wanted. It holds one byte, so these checks need
    // sample ids that fit in 8 bits.
    fixture[0] = (uint8_t)ClubId(2); // group 4, no crowd: band 0
    fixture[1] = 0;
    EXPECT_EQ(WorldDb_GetFixtureStadium(round, fixture), 1);
    // Club A sits in groups 1 and 3; its group is 3 (row of groups 2..6).
    fixture[0] = (uint8_t)ClubId(0);
    EXPECT_EQ(WorldDb_GetFixtureStadium(round, fixture), 6);
    round[1] = 6;
    // Two grounds are possible for this round value, so either one is accepted.
    int32_t s = WorldDb_GetFixtureStadium(round, fixture);
    EXPECT_TRUE(s == 5 || s == 9);
    EXPECT_EQ(WorldDb_GetFixtureStadium(nullptr, fixture), 0);
}

TEST_F(WorldDbTest, ScottishClubWithCrowd25000PlaysInStadium2)
{
    // Leaves club A in group 1 alone. With group 3 still holding it, the same club gets stadium 6,
    // as the test before shows.
    fx.attrib.lists[3][0] = {ClubId(1)};
    world.Start(&fx.attrib, &fx.names);
    uint8_t round[4] = {};
    uint8_t fixture[4] = {(uint8_t)ClubId(0), 0, 0, 0};
    EXPECT_EQ(WorldDb_GetFixtureStadium(round, fixture), 2);
}

TEST_F(WorldDbTest, AbbreviationsAndRenames)
{
    world.Start(&fx.attrib, &fx.names);
    char out[4];
    // Two words give the first three characters as they stand, space included. Three words give
    // their initials, and the doubled space in the next name does not count as a word.
    WorldDb_MakeAbbrev("Al Borno", out);
    EXPECT_STREQ(out, "Al ");
    WorldDb_MakeAbbrev("Real  Club Sorvano", out);
    EXPECT_STREQ(out, "RCS");
    WorldDb_MakeAbbrev("Io", out);
    EXPECT_STREQ(out, "Io");
    WorldDb_MakeAbbrev("", out);
    EXPECT_STREQ(out, "");
    // The name table outlives the test world, so the entry is copied and put back. The checks in
    // between are EXPECTs, because a failed ASSERT would return before the old name is restored.
    ClubNameEntry saved = *ClubNameTable_Find(ClubId(3));
    WorldDb_RenameClub(ClubId(3), "Abcdefghijklmnopqrst");
    // A name that is too long keeps 14 letters and gets a full stop, 15 characters in all.
    EXPECT_STREQ(WorldDb_GetClubName(ClubId(3)), "Abcdefghijklmn.");
    EXPECT_STREQ(WorldDb_GetClubAbbrevText(ClubId(3)), "Abc");
    WorldDb_RenameClub(ClubId(3), "North Vale Rovers");
    EXPECT_STREQ(WorldDb_GetClubAbbrevText(ClubId(3)), "NVR");
    *ClubNameTable_Find(ClubId(3)) = saved;
    WorldDb_RenameClub(4242, "Nobody"); // no entry: nothing happens
}

TEST_F(WorldDbTest, StrengthsOrderTheBestElevenOutfieldPlayers)
{
    // Club A: player 0 a keeper, 1..5 outfield with rising attribute 12.
    for (int p = 1; p <= 5; p++) WorldDbWriter_SetAttribute(&fx.attrib.players[p], 12, (int8_t)(p * 10));
    world.Start(&fx.attrib, &fx.names);
    int32_t out[4];
    WorldDb_GetClubStrengths(ClubId(0), out);
    // Row 0: 50 x 70% + attribute 12 x 30%, averaged over the 5 outfield men.
    int32_t row0 = 0;
    // Each man's share is cut to a whole number before adding: 38 + 41 + 44 + 47 + 50 = 220, and
    // 220 / 5 = 44. The divisor is the number of outfield men found, not eleven.
    for (int p = 1; p <= 5; p++) row0 += (50 * 70 + p * 10 * 30) / 100;
    EXPECT_EQ(out[0], row0 / 5);
    // Stays at the plain 50, so attribute 12 has no weight in this row.
    EXPECT_EQ(out[2], 50);
    int32_t row3 = 0;
    // The order of rounding shows here: 44 + 45 + 47 + 48 + 50 = 234, which gives 46. Adding first
    // and dividing once would give 235 and so 47.
    for (int p = 1; p <= 5; p++) row3 += (50 * 85 + p * 10 * 15) / 100;
    EXPECT_EQ(out[3], row3 / 5);
}

TEST_F(WorldDbTest, BodyMorphBands)
{
    // At 200 cm the body mass index is the weight divided by 4, which keeps the sample values
    // whole: 96 gives 24.
    fx.attrib.players[1].height = 200;
    fx.attrib.players[1].weight = 96; // 24
    fx.attrib.players[2].height = 200;
    fx.attrib.players[2].weight = 120; // 30
    fx.attrib.players[3].height = 200;
    fx.attrib.players[3].weight = 60; // 15
    fx.attrib.players[4].height = 200;
    fx.attrib.players[4].weight = 88; // 22: halfway between T20 and T24
    // A height of zero would mean dividing by zero, so such a player must get the neutral shape.
    fx.attrib.players[5].height = 0;
    world.Start(&fx.attrib, &fx.names);
    // The expected shapes at index 20, 24 and 28, with eight values apiece.
    const float t20[8] = {0.6f, 0, 0.6f, 0, 0.6f, 0, 0.6f, 0};
    const float t24[8] = {0, 0, 0, 0, 0, 0.2f, 0, 0};
    const float t28[8] = {0, 0.6f, 0, 0.3f, 0, 0.8f, 0, 0.5f};
    for (int k = 0; k < 8; k++) {
        EXPECT_NEAR(WorldDb_GetPlayerBodyMorph(1, k), t24[k], 1e-5f) << k;
        // 30 lies above the last band and 15 below the first. Both take the nearest band's values
        // unchanged instead of being carried on past it.
        EXPECT_NEAR(WorldDb_GetPlayerBodyMorph(2, k), t28[k], 1e-5f) << k;
        EXPECT_NEAR(WorldDb_GetPlayerBodyMorph(3, k), t20[k], 1e-5f) << k;
        // Index 22 is halfway between two bands: value 0 is (0.6 + 0) / 2 = 0.3 and value 5 is (0
        // + 0.2) / 2 = 0.1.
        EXPECT_NEAR(WorldDb_GetPlayerBodyMorph(4, k), (t20[k] + t24[k]) / 2, 1e-5f) << k;
        EXPECT_EQ(WorldDb_GetPlayerBodyMorph(5, k), 0.0f) << k; // no height: neutral
    }
    EXPECT_EQ(WorldDb_GetPlayerBodyMorph(1, 8), 0.0f);
}

TEST(WorldDbText, Initials)
{
    // Initials come out in capitals. With an empty or blank first name the surname's own words
    // supply them, and a word starting with a digit gives none, so "Ox 7ab" is just O.
    struct Case {
        const char *first, *surname, *want;
    } cases[] = {
        {"ardo", "velsk", "AV"}, {" ", "Mo", "M"},         {"", "van Dorm", "VD"},
        {"", "Ox 7ab", "O"},     {"", "Tarvenko", "T"},     {" ", "Lo Bi", "LB"},
    };
    for (const Case &c : cases) {
        char out[4];
        WorldDb_MakeInitials(out, c.first, c.surname);
        EXPECT_STREQ(out, c.want) << c.surname;
    }
}

TEST(WorldDbText, AccentAndQuoteFolding)
{
    // Folding is done in place, so one byte has to become exactly one byte. The apostrophe turns
    // into T, as the expected text shows.
    char text[] = "\xC1\xC7\xC9\xD1\xD6\xDC\xDF\xE4\xE7\xEB\xEF\xF1\xF8\xFC\xFF'x";
    WorldDb_FoldAccents(text);
    EXPECT_STREQ(text, "ACENOUsaceinouyTx");
    // A hex escape runs on over any hex digits that follow it, so take care when adding letters:
    // the z after the last escape is not a hex digit and ends it.
    char quotes[] = "\x16\x60\x91\x92\x7F\x84\x96z";
    WorldDb_FixQuotes(quotes);
    EXPECT_STREQ(quotes, "'''' \xBC-z");
}

TEST_F(WorldDbTest, ClubNameExpansion)
{
    world.Start(&fx.attrib, &fx.names);
    const ClubNameEntry saved = *ClubNameTable_Find(ClubId(1));
    WorldDb_RenameClub(ClubId(1), "Dumerinto");
    // The id ends at the first character that is not a digit, here the exclamation mark, which is
    // kept. The other underscore tag gives no text at all.
    std::string text = "Win at _T" + std::to_string(ClubId(1)) + "!_x_";
    char out[64];
    WorldDb_ExpandClubNames(text.c_str(), out, sizeof out);
    EXPECT_STREQ(out, "Win at Dumerinto!");
    // Five bytes leave room for "Win " and the terminator, so the cut falls before the club name.
    char tiny[5];
    WorldDb_ExpandClubNames(text.c_str(), tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Win ");
    *ClubNameTable_Find(ClubId(1)) = saved;
}

// ---- bad files -------------------------------------------------------------------

TEST_F(WorldDbTest, FilesShorterThanTheirSectionsAreRefused)
{
    std::vector<uint8_t> attrib = WorldDbWriter_Attrib(fx.attrib);
    // One byte short is enough to refuse a file. All three files are cut, and the world must still
    // start, with those parts empty.
    attrib.resize(attrib.size() - 1);
    std::vector<uint8_t> names = WorldDbWriter_Names(fx.names);
    names.resize(names.size() - 1);
    std::vector<uint8_t> stadiums = WorldDbWriter_Stadiums(3);
    stadiums.resize(stadiums.size() - 1);
    world.WriteRaw("AttribNw.bin", attrib);
    world.WriteRaw("NamesNw.bin", names);
    world.WriteRaw("Stadiums.bin", stadiums);
    world.StartOnFiles();
    EXPECT_EQ(WorldDb_GetClubCount(), 0);
    EXPECT_EQ(WorldDb_Get()->pool, nullptr);
    EXPECT_EQ(WorldDb_Get()->stadiums, nullptr);

    WorldDb db{};
    std::vector<uint8_t> negative = WorldDbWriter_Attrib(fx.attrib);
    // Setting these four bytes to 0xFF makes a 32-bit count of -1. It has to be refused as a bad
    // count, not used as a size.
    negative[20] = 0xFF;
    negative[21] = negative[22] = negative[23] = 0xFF; // list length -1
    EXPECT_EQ(WorldDb_ReadAttrib(&db, negative.data(), (uint32_t)negative.size()), WORLDDB_BAD_COUNT);
    uint8_t header[20] = {};
    EXPECT_EQ(WorldDb_ReadAttrib(&db, header, sizeof header), WORLDDB_SHORT);
    EXPECT_EQ(WorldDb_ReadNames(&db, header, 20), WORLDDB_SHORT);
    // The refused reads leave the record as it was, with no club pointer into a rejected buffer.
    EXPECT_EQ(db.clubs, nullptr);
}

TEST_F(WorldDbTest, NameFieldsOutOfRangeGiveBlanks)
{
    // These values point outside the pool or the surname table, on both sides of the range, so the
    // accessors have to check them before reading.
    fx.attrib.players[3].firstName = 30000;
    fx.attrib.players[4].surname = 999;
    fx.attrib.players[5].surname = -4;
    fx.attrib.clubs[0].managerFirst = 31000;
    fx.attrib.clubs[0].managerSurname = 500;
    fx.attrib.clubs[1].stadium = 77;
    // A surname of 16 letters with no end inside its entry.
    std::vector<uint8_t> raw = WorldDbWriter_Names(fx.names);
    // Surnames follow the 32-byte header and the first-name pool in entries of 16 bytes, so entry
    // 7 starts 112 bytes into them. Filling all 16 leaves no terminator.
    for (int i = 0; i < 16; i++) raw[32 + fx.names.pool.size() + 16 * 7 + i] = (uint8_t)('A' + i);
    world.WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(fx.attrib));
    world.WriteRaw("NamesNw.bin", raw);
    world.StartOnFiles();
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), " ");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(4), "");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(5), "");
    EXPECT_STREQ(WorldDb_GetManagerFirstName(ClubId(0)), " ");
    EXPECT_STREQ(WorldDb_GetManagerSurname(ClubId(0)), "");
    EXPECT_EQ(WorldDb_GetStadiumRecord(ClubId(1)), nullptr);
    // At most 15 letters may come back, or reading would have run on into the next entry.
    EXPECT_LE(std::strlen(WorldDb_GetPlayerSurname(7)), 15u);
}

TEST_F(WorldDbTest, FirstNameEditsNeverGrowTheName)
{
    world.Start(&fx.attrib, &fx.names);
    // Kept as a copy: a pointer into the pool would show the same text as the pool even if the
    // rename had overwritten it.
    const std::string next = WorldDb_GetPlayerFirstName(4);
    WorldDb_SetPlayerFirstName(3, "Bartholomew");
    // The old name "F3" has two letters, so the new one is cut to two. A longer one would run into
    // the name stored behind it.
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), "Ba");
    EXPECT_EQ(WorldDb_GetPlayerFirstName(4), next);
    WorldDb_SetPlayerFirstName(14, "Kai"); // no first name: the letter goes in the field
    EXPECT_EQ(WorldDb_IsValidPlayer(14), 1);
    WorldDb_SetPlayerSurname(3, "Averyveryverylongname");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(3), "Averyveryverylo");
    // The call returns the old shirt. Club A is in two lists, so the start made 4 into 10 and then
    // 10 into 16.
    EXPECT_EQ(WorldDb_SetPlayerShirt(3, 44), 16); // 4, renumbered once per list holding club A
    EXPECT_EQ(WorldDb_GetPlayerShirt(3), 44);
}

// Players share pool names: renaming one renames no one else, and a name
// set back is not undone by the next player's rename.
TEST_F(WorldDbTest, RenamingAPlayerOfASharedFirstNameLeavesTheOthersTheirs)
{
    // Players 3, 4 and 7 now share one pool entry, so writing into it for one would rename the
    // other two.
    fx.attrib.players[4].firstName = fx.attrib.players[3].firstName;
    fx.attrib.players[7].firstName = fx.attrib.players[3].firstName;
    // Leaves the pool an entry that no player or manager points to, so a rename has somewhere to
    // go.
    WorldDbWriter_AddFirstName(&fx.names, "Unused");
    fx.attrib.players[5].firstName = WorldDbWriter_AddFirstName(&fx.names, "R");
    world.Start(&fx.attrib, &fx.names);
    const std::string shared = WorldDb_GetPlayerFirstName(4);
    // No name of the pool reads "Q": player 3 takes the name nobody uses.
    WorldDb_SetPlayerFirstName(3, "Q");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), "Q");
    EXPECT_EQ(WorldDb_GetPlayerFirstName(4), shared);
    EXPECT_EQ(WorldDb_GetPlayerFirstName(7), shared);
    // A name the pool holds is taken as it is; its other holder keeps it.
    WorldDb_SetPlayerFirstName(6, "R");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(6), "R");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(5), "R");
    // The shared name set on one of its holders stays with the others.
    WorldDb_SetPlayerFirstName(4, shared.c_str());
    // Player 3 had left the shared entry, so setting that name on player 4 must not bring it back
    // to him.
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), "Q");
    EXPECT_EQ(WorldDb_GetPlayerFirstName(7), shared);
    // The managers' names are in use too.
    EXPECT_STREQ(WorldDb_GetManagerFirstName(ClubId(0)), "Ardo");
    // The other holder renamed in turn: again a name nobody uses.
    WorldDb_SetPlayerFirstName(7, "S");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(7), "S");
    EXPECT_EQ(WorldDb_GetPlayerFirstName(4), shared);
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(3), "Q");
}

TEST_F(WorldDbTest, EmptyNamePoolHoldsOneLetterFirstNames)
{
    WorldNamesSpec names;
    // With no pool, the field holds the letter's own character code instead of a position in the
    // pool.
    for (auto &p : fx.attrib.players) p.firstName = 'Q';
    fx.attrib.players[2].firstName = -5;
    fx.attrib.clubs[0].managerFirst = 'M';
    fx.attrib.clubs[1].managerFirst = -1;
    // Just the first-name pool is left empty; the surname table is carried over so that the
    // surname fields still find their entries.
    names.surnames = fx.names.surnames;
    world.Start(&fx.attrib, &names);
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(1), "Q");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(2), " ");
    EXPECT_STREQ(WorldDb_GetManagerFirstName(ClubId(0)), "M");
    EXPECT_STREQ(WorldDb_GetManagerFirstName(ClubId(1)), " ");
    WorldDb_SetPlayerFirstName(1, "Zed");
    // There is room for a single letter, so the rest of the name is dropped.
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(1), "Z");
    WorldDb_SetPlayerFirstName(2, "Zed"); // negative field stays
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(2), " ");
}

TEST_F(WorldDbTest, SquadEdits)
{
    world.Start(&fx.attrib, &fx.names);
    EXPECT_EQ(WorldDb_RemoveClubPlayer(ClubId(0), 2), 1);
    EXPECT_EQ(WorldDb_RemoveClubPlayer(ClubId(0), 2), 0);
    // Five men remain, but the count is 2: removal leaves a gap at slot 2, and counting stops at
    // the first gap.
    EXPECT_EQ(WorldDb_CountClubPlayers(ClubId(0)), 2);
    EXPECT_EQ(WorldDb_AddClubPlayer(ClubId(0), 14), 1);
    int32_t ids[16];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(ClubId(0), ids));
    // Adding fills that first gap instead of going to the end.
    EXPECT_EQ(ids[2], 14);
    // Six of the 16 places are taken, so ten more fill the squad. The same player is accepted
    // repeatedly, so keeping duplicates out is up to the caller.
    for (int i = 0; i < 10; i++) EXPECT_EQ(WorldDb_AddClubPlayer(ClubId(0), 14), 1);
    EXPECT_EQ(WorldDb_AddClubPlayer(ClubId(0), 14), 0); // full
}

TEST_F(WorldDbTest, ClubsClashByCustomTeamsAndTheMatrix)
{
    world.Start(&fx.attrib, &fx.names);
    const int32_t a = ClubId(0), b = ClubId(1), c = ClubId(2);
    // Without a matrix only the custom-team rule answers.
    EXPECT_EQ(WorldDb_ClubsClash(a, b), 0);
    EXPECT_EQ(WorldDb_GetClubTableRecord(a), nullptr);
    // A 3 x 3 matrix over the club array (rows A, B, C): A-B and C-A clash.
    WorldDb *db = WorldDb_Get();
    db->clashRowLength = 3;
    db->clashWordCount = 1;
    db->clashBits = (uint32_t *)Heap_Alloc(4);
    ASSERT_NE(db->clashBits, nullptr);
    // The bit number is row x 3 + column, counted from the top bit: A-B is 0 x 3 + 1 = 1 and C-A
    // is 2 x 3 + 0 = 6.
    db->clashBits[0] = (1u << (31 - 1)) | (1u << (31 - 6));
    // The matrix is read one way, first club as row and second as column, so A-B clashes while B-A
    // does not. Two custom teams clash whatever the matrix holds, and a club missing from the
    // array gives 0.
    struct Case {
        int32_t x, y;
        int want;
    } cases[] = {{-2, -6, 1}, {-2, -11, 0}, {-3, -3, 1}, {-2, a, 0}, {a, -5, 0}, {a, b, 1}, {b, a, 0},
                 {c, a, 1},    {a, c, 0},   {a, a, 0}, {a, 30000, 0}, {-1, a, 0}};
    for (const Case &k : cases) EXPECT_EQ(WorldDb_ClubsClash(k.x, k.y), k.want) << k.x << " " << k.y;
    // A row length beyond the bits held reads nothing past them.
    db->clashRowLength = 9;
    EXPECT_EQ(WorldDb_ClubsClash(c, c), 0);
}

} // namespace
