/*
 * Tests the edit record, a byte copy of competition, club and player names taken from the world
 * database. The fixture writes the table files, starts a small database and loads one record from
 * it, in that order. The tests then edit the record or a copy and apply it. After applying, the
 * checks read the database and the competition table, not the record, so they show what was really
 * written back.
 */
#include "game/data/DataEdit.h"

#include <cstring>
#include <vector>

#include "Core/file/LittleEndian.h"
#include "game/data/ClubNameTable.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

namespace {

// The entry must exist, since its pointer is dereferenced at once.
int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// Clubs A (players 0..3) and B (4..5); country 0 has two club competitions,
// "Vale Cup" also the name of one of its career competitions.
class DataEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 6, {0});
        WorldClubSpec a, b;
        a.id = (int16_t)ClubId(0);
        b.id = (int16_t)ClubId(1);
        for (int i = 0; i < 4; i++) a.players[i] = i;
        b.players[0] = 4;
        b.players[1] = 5;
        attrib.clubs = {a, b};
        attrib.lists[0][0] = {a.id, b.id};
        EditCompsSpec comps;
        comps.countries[0].clubCount = 2;
        std::strcpy(comps.countries[0].club[0].name, "Vale Cup");
        std::strcpy(comps.countries[0].club[1].name, "Moor League");
        std::strcpy(comps.countries[0].career[3].name, "Vale Cup");
        comps.countries[1].clubCount = 1;
        std::strcpy(comps.countries[1].club[0].name, "Fen Shield");
        std::strcpy(comps.head[2].name, "Hill Trophy");
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.WriteRaw("COMPS.DAT", EditTablesWriter_Comps(comps));
        world.Start(&attrib, &names);
        record.assign(DATAEDIT_BYTES, 0);
        DataEdit_LoadFromDatabase(record.data());
    }
    void TearDown() override { world.Stop(); }
    // A club entry has its id at 0, its name at 4 and player entries from 36. Those take 24 bytes,
    // a 4-byte id and 20 bytes of name, so player 2 starts at 36 + 48 = 84. The club must be in
    // the record, because a null result would be offset as well.
    uint8_t *PlayerEntry(int32_t clubId, int k) { return DataEdit_FindClubEntry(record.data(), clubId) + 36 + 24 * k; }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    std::vector<uint8_t> record;
};

TEST_F(DataEditTest, LoadCopiesNamesAndApplyWritesThemBack)
{
    EXPECT_EQ(DataEdit_CheckRecord(record.data(), record.size()), 0);
    // Two club competitions in country 0 plus one in country 1; career and head names are not
    // counted.
    EXPECT_EQ((int32_t)LittleEndian_U32(&record[2048]), 3);
    EXPECT_STREQ((const char *)DataEdit_GetCompNameSlot(record.data(), 1), "Moor League");
    EXPECT_STREQ((const char *)DataEdit_GetCompNameSlot(record.data(), 2), "Fen Shield");
    EXPECT_STREQ((const char *)DataEdit_GetHeadNameSlot(record.data(), 2), "Hill Trophy");
    // Slots run on from country to country, so country 1 starts after the two of country 0.
    EXPECT_EQ(DataEdit_GetCompNameIndex(1, 0), 2);
    EXPECT_STREQ((const char *)PlayerEntry(ClubId(0), 2) + 4, "F.P2");
    EXPECT_EQ((int32_t)LittleEndian_U32(PlayerEntry(ClubId(0), 2)), 2);
    EXPECT_EQ(DataEdit_FindClubEntry(record.data(), 12345), nullptr);

    DataEdit_SetEntry(PlayerEntry(ClubId(0), 2), 2, "Z.Quarn");
    DataEdit_SetCompName(record.data(), 0, "Dale Cup");
    DataEdit_SetHeadName(record.data(), 2, "A name far too long for it");
    std::memcpy(DataEdit_FindClubEntry(record.data(), ClubId(1)) + 4, "Brackwater", 11);
    DataEdit_ApplyToDatabase(record.data());
    EXPECT_STREQ(WorldDb_GetPlayerSurname(2), "Quarn");
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(2), "Z");
    // An unchanged entry shortens the first name to its initial.
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(1), "F");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(1), "P1");
    EXPECT_STREQ(WorldDb_GetClubName(ClubId(1)), "Brackwater");
    const uint8_t *comps = DataEdit_GetCompsTable();
    ASSERT_NE(comps, nullptr);
    const uint8_t *country = comps + EDITTABLES_COUNTRY_BASE;
    // Career entries of 184 bytes start at 24, and five of them end at 24 + 5 * 184 = 944, where
    // the club entries begin.
    EXPECT_STREQ((const char *)country + 944 + 4, "Dale Cup");
    EXPECT_STREQ((const char *)country + 24 + 3 * 184 + 4, "Dale Cup"); // the career entry followed
    EXPECT_STREQ((const char *)comps + 2 * 196 + 20, "A name far too "); // 15 characters
}

TEST_F(DataEditTest, EntriesMadeAgainstAnotherDatabaseAreSkipped)
{
    // A player entry whose stored id is not the club's current squad entry.
    DataEdit_SetEntry(PlayerEntry(ClubId(0), 1), 5, "Y.Other");
    // A club entry whose id is not the database's club at that place.
    uint8_t *b = DataEdit_FindClubEntry(record.data(), ClubId(1));
    LittleEndian_Put32(b, (uint32_t)ClubId(2));
    std::memcpy(b + 4, "Renamed", 8);
    // This player id does match, so only the wrong club id above can stop the rename.
    DataEdit_SetEntry(b + 36, 4, "X.Wrong");
    DataEdit_ApplyToDatabase(record.data());
    EXPECT_STREQ(WorldDb_GetPlayerSurname(1), "P1");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(5), "P5");
    EXPECT_STRNE(WorldDb_GetClubName(ClubId(1)), "Renamed");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(4), "P4");
}

TEST_F(DataEditTest, StoredRecordsAreChecked)
{
    // A result of 1 means a missing or wrongly sized record, 2 a record of the right size with bad
    // contents.
    EXPECT_EQ(DataEdit_CheckRecord(record.data(), record.size() - 1), 1);
    EXPECT_EQ(DataEdit_CheckRecord(nullptr, record.size()), 1);
    std::vector<uint8_t> bad = record;
    LittleEndian_Put32(&bad[2048], 129);
    EXPECT_EQ(DataEdit_CheckRecord(bad.data(), bad.size()), 2);
    bad = record;
    std::memset(&bad[2052 + 16 * 5], 'x', 16); // an unterminated head name
    EXPECT_EQ(DataEdit_CheckRecord(bad.data(), bad.size()), 2);
    bad = record;
    // Carries the entry's offset over from the record to the copy, then fills all 20 name bytes so
    // that no terminator is left.
    std::memset(PlayerEntry(ClubId(0), 0) + 4 - record.data() + bad.data(), 'y', 20);
    EXPECT_EQ(DataEdit_CheckRecord(bad.data(), bad.size()), 2);
    // A refused record changes nothing.
    DataEdit_ApplyToDatabase(bad.data());
    // Applying even an unchanged entry would cut this to "F", so the full name shows that nothing
    // was applied.
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(1), "F1");
}

} // namespace
