/*
 * Checks the 32 match player records and the map that leads from a side and position to a record.
 * Tests prepare a small player database, start the world from it, fill the records and then read
 * them through the getters, which replace unusable values with defaults. Swaps can move either the
 * map entries or the records themselves. The last test fills the records from the team sheets
 * instead.
 */
#include "game/data/MatchPlayer.h"

#include <string>

#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class MatchPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Players 0..31; 0 and 1 keep goal; player 5's values are all out of range.
        TestWorld_MakePlayers(&attrib, &names, 32, {0, 1});
        WorldPlayerSpec &odd = attrib.players[5];
        odd.age = 60;
        odd.shirt = -3;
        odd.height = 230;
        odd.look = 3u << 28;
        odd.position[0][0] = 9;
        odd.speciality[0] = 12;
        // A first name of -1 means none, which the short name test relies on.
        attrib.players[6].firstName = -1;
        attrib.players[7].height = 0;
    }
    // Kept apart from SetUp so that a test can still change the player and club data before the
    // world is built from it.
    void Start()
    {
        world.Start(&attrib, &names);
        MatchPlayer_Reset();
        for (int side = 0; side < 2; side++)
            for (int p = 0; p < 16; p++) MatchPlayer_Fill(side, p, side + 2 * p);
    }
    void TearDown() override { world.Stop(); }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
};

TEST_F(MatchPlayerTest, SlotMapInterleavesTheSides)
{
    MatchPlayer_Reset();
    // A record's number is 2 * position + side, so side 0, position 15 is record 30. Side -1 takes
    // the second argument as the record number itself.
    EXPECT_EQ(MatchPlayer_GetRecordIndex(1, 0), 1);
    EXPECT_EQ(MatchPlayer_GetRecordIndex(0, 15), 30);
    EXPECT_EQ(MatchPlayer_GetRecordIndex(-1, 17), 17);
    EXPECT_EQ(MatchPlayer_GetRecordIndex(0, 16), -1);
    EXPECT_EQ(MatchPlayer_GetRecordIndex(2, 0), -1);
    EXPECT_EQ(MatchPlayer_IsReady(), 1);
    MatchPlayer_ClearReady();
    EXPECT_EQ(MatchPlayer_IsReady(), 0);
    EXPECT_EQ(MatchPlayer_CountUsed(), 0);
}

TEST_F(MatchPlayerTest, SwapsMoveMapEntriesOrRecords)
{
    Start();
    EXPECT_EQ(MatchPlayer_CountUsed(), 32);
    // Only the map changes: position 3 now leads to squad index 12, whose player is 2 * 12 = 24.
    // Side 1 is untouched.
    MatchPlayer_SwapSlots(0, 3, 12);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(0, 3), 12);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(0, 12), 3);
    EXPECT_EQ(MatchPlayer_GetPlayerId(0, 3), 24);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(1, 5), 5);
    // Record addressing: odd records are side 1's, squad index slot / 2.
    EXPECT_EQ(MatchPlayer_GetSquadIndex(-1, 7), 3);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(-1, 6), 3);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(-1, 31), 15);
    EXPECT_EQ(MatchPlayer_GetSquadIndex(-1, 32), -1);
    // Here the contents change places, so record 2 holds player 4 and the search by player finds
    // it there.
    MatchPlayer_SwapRecords(-1, 2, 4);
    EXPECT_EQ(MatchPlayer_GetPlayerId(-1, 2), 4);
    EXPECT_EQ(MatchPlayer_GetPlayerId(-1, 4), 2);
    EXPECT_EQ(MatchPlayer_FindRecord(4), 2);
    EXPECT_EQ(MatchPlayer_FindRecord(999), -1);
    // Side 1, position 0 is pointed at record 9, which still holds player 9.
    MatchPlayer_SetRecordIndex(1, 0, 9);
    EXPECT_EQ(MatchPlayer_GetPlayerId(1, 0), 9);
    MatchPlayer_ClearUsed();
    EXPECT_EQ(MatchPlayer_CountUsed(), 0);
}

TEST_F(MatchPlayerTest, GettersClampToTheirDefaults)
{
    Start();
    // Player 5 is side 1 position 2; player 8 side 0 position 4.
    struct Case {
        const char *name;
        int32_t odd, normal, normalWant;
    } cases[] = {
        {"age", MatchPlayer_GetAge(1, 2), MatchPlayer_GetAge(0, 4), 25},
        {"shirt", MatchPlayer_GetShirtNumber(1, 2), MatchPlayer_GetShirtNumber(0, 4), 9},
        {"height", MatchPlayer_GetHeight(1, 2), MatchPlayer_GetHeight(0, 4), 180},
        {"foot", MatchPlayer_GetFoot(1, 2), MatchPlayer_GetFoot(0, 4), 2},
        {"position", MatchPlayer_GetPosition(1, 2, 0), MatchPlayer_GetPosition(0, 4, 0), 2},
        {"speciality", MatchPlayer_GetSpeciality(1, 2, 0), MatchPlayer_GetSpeciality(0, 4, 0), 0},
        {"borrowed key", MatchPlayer_GetBorrowedKey(1, 2), MatchPlayer_GetBorrowedKey(0, 4), 10},
    };
    // Same order as the cases above. Bad values get a fixed default, not the nearest limit: age 60
    // reads as 26 and height 230 as 185.
    const int32_t oddWant[] = {26, 9, 185, 2, 1, 0, 10};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        EXPECT_EQ(cases[i].odd, oddWant[i]) << cases[i].name;
        EXPECT_EQ(cases[i].normal, cases[i].normalWant) << cases[i].name;
    }
    EXPECT_EQ(MatchPlayer_GetHeight(1, 3), 185); // height 0
    // Appearance words: fill values, in range.
    const int32_t want[24] = {50, 50, 1, 1, 0, 1, 1, 1, 1, 50, 50, 50, 50, 50, 0, 3,
                              (int32_t)0xFF0000FFu, 32, 32, 32, 32, 32, 32, 32};
    for (int w = 0; w < 24; w++) EXPECT_EQ(MatchPlayer_GetAppearance(0, 4, w), want[w]) << w;
    EXPECT_EQ(MatchPlayer_IsPresent(0, 4), 1);
}

TEST_F(MatchPlayerTest, AttributesApplyByKindAndFitnessOverrides)
{
    // The attributes have to be written before Start, which builds the database from them. Player
    // 2's 40 is there to be overridden.
    WorldDbWriter_SetAttribute(&attrib.players[2], 3, 40);
    WorldDbWriter_SetAttribute(&attrib.players[0], 15, 77);
    // A club of players 0..15 in the competition, for player 4's fitness.
    WorldClubSpec club;
    // The id is taken from the name table, so the club is one that the table knows.
    club.id = (int16_t)ClubNameTable_GetEntry(0)->clubId;
    for (int i = 0; i < 16; i++) club.players[i] = i;
    attrib.clubs = {club};
    attrib.lists[0][0] = {club.id};
    Start();
    // Player 0 keeps goal for side 0; player 2 is side 0 position 1.
    EXPECT_EQ(MatchPlayer_IsGoalkeeper(0, 0), 1);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 0, 15), 77);
    // An attribute that does not apply to the kind of player reads as 10: number 8 for the
    // goalkeeper, number 15 for the outfield player. Where it applies, the stored value is
    // returned.
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 0, 8), 10);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 15), 10);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 8), 50);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 19), 10);
    // A fresh competition slot: attribute 3 is 100 whatever the database holds.
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 3), 100);
    MatchPlayer_SetAttribute(0, 1, 15, 99); // not applicable: not written
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 15), 10);
    MatchPlayer_SetAttribute(0, 1, 8, 61);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 1, 8), 61);
    // The club must be in the competition before a fitness can be set for its player.
    ASSERT_EQ(Competition_AddTeam(club.id), 1);
    ASSERT_EQ(Competition_SetPlayerFitness(4, 70), 1);
    // Position 2 already holds player 4; filling it again lets the record take up the new fitness.
    MatchPlayer_Fill(0, 2, 4);
    EXPECT_EQ(MatchPlayer_GetAttribute(0, 2, 3), 70);
}

TEST_F(MatchPlayerTest, ShortNames)
{
    Start();
    char out[65];
    // The first name is cut to its initial; without a first name the surname stands alone.
    MatchPlayer_FormatShortName(out, 0, 4); // player 8
    EXPECT_STREQ(out, "F. P8");
    MatchPlayer_FormatShortName(out, 0, 3); // player 6: no first name
    EXPECT_STREQ(out, "P6");
    EXPECT_STREQ(MatchPlayer_GetSurname(0, 4), "P8");
}

TEST_F(MatchPlayerTest, SheetsFillAllThirtyTwoRecords)
{
    // The world is started directly, without the fixture's Start, so that the records are filled
    // by the sheets alone.
    world.Start(&attrib, &names);
    TeamSheet_ResetDefaults();
    TeamSheet_SetPlayer(0, 3, 17);
    TeamSheet_FillMatchPlayers();
    EXPECT_EQ(MatchPlayer_CountUsed(), 32);
    EXPECT_EQ(MatchPlayer_GetPlayerId(0, 3), 17);
    EXPECT_EQ(MatchPlayer_GetRecordIndex(0, 3), 6);
    // Side 1's default sheet begins with player 100. The id is kept although the database holds
    // only players 0 to 31.
    EXPECT_EQ(MatchPlayer_GetPlayerId(1, 0), 100);
}

} // namespace
