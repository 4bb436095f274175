#include "game/data/TeamSheet.h"

#include <vector>

#include "Core/file/LittleEndian.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchPlayer.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/data/SquadPick.h"
#include "game/ai/TeamShape.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

namespace {

int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// Club A: squad 0..15 with its goalkeeper (id 3) fourth in squad order,
// preferred players spread over starters, the goalkeeper and a
// substitute; 13..15 are weaker and sit on the bench, 8 strikes a dead ball
// best. Club B: twelve men, 16..27. The edit tables rate a general
// midfielder of 50s at six stars, one of 40s at one.
class TeamSheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 28, {3, 20});
        for (int id = 13; id <= 15; id++)
            for (int a = 0; a < 13; a++) WorldDbWriter_SetAttribute(&attrib.players[id], a, 40);
        WorldDbWriter_SetAttribute(&attrib.players[8], 7, 90);
        attrib.players[10].age = 34;
        WorldClubSpec a;
        a.id = (int16_t)ClubId(0);
        for (int i = 0; i < 16; i++) a.players[i] = i;
        a.preferred[0] = 6;  // captain
        a.preferred[1] = 7;  // penalties
        a.preferred[2] = 3;  // free kicks: the goalkeeper, not used
        a.preferred[3] = 13; // corners: a substitute, not used
        a.preferred[4] = 9;  // second corners
        WorldClubSpec b;
        b.id = (int16_t)ClubId(1);
        for (int i = 0; i < 12; i++) b.players[i] = 16 + i;
        attrib.clubs = {a, b};
        attrib.lists[1][0] = {a.id, b.id};
        EditPscSpec psc;
        psc.ranges[12][10][0] = 400;
        psc.ranges[12][10][1] = 600;
        world.WriteRaw("PSCTBL.DAT", EditTablesWriter_Psc(psc));
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.Start(&attrib, &names);
        TeamSheet_Init();
    }
    void TearDown() override { world.Stop(); }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
};

TEST_F(TeamSheetTest, SetupForClubBuildsAFullSheet)
{
    TeamSheet_SetFormation(0, 0);
    TeamSheet_SetAltFormation(0, 0, 9);
    TeamSheet_SetRoutine(0, 2, 7);
    TeamSheet_SetSlotTacticA(0, 3, 0.5f);
    TeamSheet_SetupForClub(0, ClubId(0));
    EXPECT_EQ(TeamSheet_GetClubId(0), ClubId(0));
    EXPECT_EQ(TeamSheet_IsSheetValid(0), 1);
    EXPECT_EQ(TeamSheet_GetEntryCount(0), 16);
    EXPECT_EQ(TeamSheet_GetPlayer(0, 0), 3); // the goalkeeper in goal
    for (int i = 0; i < 16; i++) EXPECT_GE(TeamSheet_GetPlayer(0, i), 0) << i;
    for (int id = 13; id <= 15; id++) EXPECT_GE(TeamSheet_FindPlayer(0, id), 11) << id;
    // The picker's best formation, never the custom one.
    const int formation = TeamSheet_GetFormation(0);
    EXPECT_GE(formation, 0);
    EXPECT_LE(formation, 11);
    EXPECT_EQ(formation, SquadPick_MapToSheet(SquadPick_ForSide(0)->formation));
    EXPECT_EQ(TeamSheet_GetClubFormation(0), 4);
    EXPECT_EQ(TeamSheet_GetAltFormation(0, 0), formation);
    EXPECT_EQ(TeamSheet_GetAltFormation(0, 1), formation);
    for (int i = 0; i < 4; i++) EXPECT_EQ(TeamSheet_GetRoutine(0, i), i);
    EXPECT_EQ(TeamSheet_GetSlotTacticA(0, 3), 0.0f);
    EXPECT_EQ(TeamSheet_GetCaptain(0), 6);
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 4)), 7);
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 3)), 9);
    // Goalkeeper and substitute preferences fall back to the picker: its
    // best dead-ball striker takes the free kicks and the first corners.
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 0)), 8);
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 1)), 8);
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 2)), 8);
    for (int slot = 0; slot < 11; slot++) {
        EXPECT_EQ(TeamSheet_GetSlotPairOwn(0, slot), 0);
        EXPECT_EQ(TeamSheet_GetSlotPairMarked(0, slot), -1);
    }
    TeamSheet_ResetMatchFlags(0);
    EXPECT_EQ(TeamSheet_IsSheetValid(0), 0);
}

TEST_F(TeamSheetTest, KeepIgnoresPreferredPlayers)
{
    TeamSheet_SetupForClub(0, ClubId(0));
    TeamSheet_SetFormation(0, 2);
    TeamSheet_AutoSelect(0, ClubId(0), 0, 1);
    EXPECT_EQ(TeamSheet_GetFormation(0), 2);
    EXPECT_EQ(SquadPick_ForSide(0)->formation, SquadPick_MapFormation(2));
    EXPECT_NE(TeamSheet_GetCaptain(0), 6);
    EXPECT_NE(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 4)), 7);
}

TEST_F(TeamSheetTest, ModeOneKeepsTheSheetsFormation)
{
    TeamSheet_SetupForClub(0, ClubId(0)); // binds the side's picker to the club
    TeamSheet_SetFormation(0, 12);
    TeamSheet_SetBaseFormation(0, 6);
    TeamSheet_AutoSelect(0, ClubId(0), 1, 0);
    EXPECT_EQ(TeamSheet_GetFormation(0), 12);
    EXPECT_EQ(SquadPick_ForSide(0)->formation, SquadPick_MapFormation(6));
    EXPECT_EQ(TeamSheet_GetPlayer(0, 0), 3);
    EXPECT_EQ(TeamSheet_GetCaptain(0), 6);
}

// A man who leaves hands his set pieces to the forwards (first forward the
// free kick and corner on one side, last forward the other side), the
// penalty to the best striker of a ball, and the armband to the oldest man.
TEST_F(TeamSheetTest, TakersAndCaptainAreReassignedWhenAManLeaves)
{
    TeamSheet_SetupForClub(0, ClubId(0));
    MatchEntities_SetFormation(0, 0, 0); // "4-4-2": the midfield line is slots 5 6 7 8
    TeamShape_Init();
    TeamShape_InitRecords();
    Condition_Reset();
    const int gone = TeamSheet_FindPlayer(0, 5);
    ASSERT_GE(gone, 1);
    ASSERT_LE(gone, 8);
    auto handOver = [&]() {
        for (int k = 0; k < 5; k++) TeamSheet_SetTaker(0, k, gone);
        TeamSheet_SetCaptainIndex(0, gone);
        Condition_SendOff(0, gone);
        TeamSheet_ReassignTakers(0, gone);
        TeamSheet_ReassignCaptain(0, gone);
    };
    handOver();
    EXPECT_EQ(TeamSheet_GetTaker(0, 0), 5);
    EXPECT_EQ(TeamSheet_GetTaker(0, 2), 5);
    EXPECT_EQ(TeamSheet_GetTaker(0, 1), 8);
    EXPECT_EQ(TeamSheet_GetTaker(0, 3), 8);
    EXPECT_EQ(TeamSheet_GetTaker(0, 4), TeamSheet_FindPlayer(0, 8));
    EXPECT_EQ(TeamSheet_GetCaptainIndex(0), TeamSheet_FindPlayer(0, 10));

    // The first midfielder sent off too: the best crosser still playing,
    // never the goalkeeper's slot; the last midfielder still takes his side.
    Condition_Reset();
    Condition_SendOff(0, 5);
    handOver();
    const int kind0 = TeamSheet_GetTaker(0, 0);
    EXPECT_GE(kind0, 1);
    EXPECT_NE(kind0, 5);
    EXPECT_NE(kind0, gone);
    EXPECT_EQ(TeamSheet_GetTaker(0, 1), 8);
    // Another man leaving changes nothing that he did not hold.
    TeamSheet_SetCaptainIndex(0, 2);
    TeamSheet_ReassignCaptain(0, 3);
    EXPECT_EQ(TeamSheet_GetCaptainIndex(0), 2);
    Condition_Reset();
}

// Discipline and injury states of line-up entries: from the match's men in a
// match, from the competition outside one; empty entries are 0.
TEST_F(TeamSheetTest, SuspensionAndInjuryStatesInAndOutOfAMatch)
{
    TeamSheet_SetupForClub(0, ClubId(0));
    TeamSheet_SetupForClub(1, ClubId(1));
    MatchEntities_SetFormation(0, 0, 0);
    TeamShape_Init();
    TeamShape_InitRecords();
    Condition_Reset();
    Competition_Reset();
    Competition_AddTeam(ClubId(0)); // its players' competition statistics
    const int entry = 4, bench = 12;
    const int32_t id = TeamSheet_GetPlayer(0, entry), benchId = TeamSheet_GetPlayer(0, bench);
    ASSERT_NE(id, -1);
    ASSERT_EQ(TeamSheet_GetPlayer(1, 13), -1); // twelve men: an empty entry

    TeamSheet_SetInMatch(0);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 0);
    Competition_AddPlayerCard(id, 1); // a red card suspends him
    Competition_GiveRandomInjury(benchId);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 2);
    EXPECT_EQ(TeamSheet_GetInjuryState(0, bench), 2);
    EXPECT_EQ(TeamSheet_GetInjuryState(0, entry), 0);
    EXPECT_EQ(TeamSheet_GetSuspensionState(1, 13), 0);
    EXPECT_EQ(TeamSheet_GetSuspensionState(2, 0), 0);
    EXPECT_EQ(TeamSheet_GetInjuryState(0, 16), 0);

    // In a match the competition's record does not count, the man's does.
    TeamSheet_SetInMatch(1);
    const int man = TeamShape_GetManInSlot(0, entry);
    ASSERT_GE(man, 0);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 0);
    Condition_Book(0, man);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 1);
    Condition_Book(0, man);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 2);
    Condition_Reset();
    Condition_SendOff(0, man);
    EXPECT_EQ(TeamSheet_GetSuspensionState(0, entry), 2);
    const struct {
        int32_t injury;
        int state;
    } injuries[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto &c : injuries) {
        Condition_SetInjury(0, man, c.injury);
        EXPECT_EQ(TeamSheet_GetInjuryState(0, entry), c.state) << c.injury;
    }
    EXPECT_EQ(TeamSheet_GetInjuryState(0, bench), 0); // the bench man is fit in the match
    TeamSheet_SetInMatch(0);
    Condition_Reset();
    Competition_Reset();
}

TEST_F(TeamSheetTest, FillMatchPlayersFollowsBothSheets)
{
    TeamSheet_SetupForClub(0, ClubId(0));
    TeamSheet_SetupForClub(1, ClubId(1));
    TeamSheet_FillMatchPlayers();
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(MatchPlayer_GetPlayerId(side, i), TeamSheet_GetPlayer(side, i)) << side << " " << i;
    EXPECT_EQ(TeamSheet_FindMatchPlayer(0, 3), 0);
}

TEST_F(TeamSheetTest, EnsureGoalkeepersSwapsOnlyARealGoalkeeper)
{
    TeamSheet_SetupForClub(0, ClubId(0));
    TeamSheet_SetupForClub(1, ClubId(1));
    ASSERT_EQ(TeamSheet_GetPlayer(1, 0), 20);
    TeamSheet_SetPlayer(1, 11, 27);
    TeamSheet_SwapPlayers(1, 0, 11);
    const uint8_t countWord[2] = {TeamSheet_GetSaveBuffer(0)->payload[36], TeamSheet_GetSaveBuffer(0)->payload[37]};
    TeamSheet_EnsureGoalkeepers();
    EXPECT_EQ(TeamSheet_GetPlayer(1, 0), 20);
    EXPECT_EQ(TeamSheet_GetPlayer(1, 11), 27);
    // No substitute goalkeeper: nothing moves, the count word least of all.
    TeamSheet_SetPlayer(1, 0, 16);
    TeamSheet_SetPlayer(1, 11, 21);
    TeamSheet_EnsureGoalkeepers();
    EXPECT_EQ(TeamSheet_GetPlayer(0, 0), 3);
    EXPECT_EQ(TeamSheet_GetPlayer(1, 0), 16);
    EXPECT_EQ(TeamSheet_GetSaveBuffer(0)->payload[36], countWord[0]);
    EXPECT_EQ(TeamSheet_GetSaveBuffer(0)->payload[37], countWord[1]);
}

TEST(TeamSheetFields, RangeRulesAndScaling)
{
    TeamSheet_ResetDefaults();
    EXPECT_EQ(TeamSheet_SetFormation(0, 13), 0);
    EXPECT_EQ(TeamSheet_GetFormation(0), 0);
    EXPECT_EQ(TeamSheet_SetFormation(0, 12), 1);
    TeamSheet_SetBaseFormation(0, 12);
    EXPECT_EQ(TeamSheet_GetBaseFormation(0), 0);
    TeamSheet_SetSlotTacticA(0, 0, 1.5f);
    EXPECT_EQ(TeamSheet_GetSlotTacticA(0, 0), 0.0f);
    TeamSheet_SetSlotTacticA(0, 0, 0.5f);
    EXPECT_EQ(TeamSheet_GetSaveBuffer(0)->payload[57], 63);
    TeamSheet_SetSlotTacticB(0, 10, -1.0f);
    EXPECT_EQ((int8_t)TeamSheet_GetSaveBuffer(0)->payload[78], -127);
    EXPECT_EQ(TeamSheet_GetPlayer(0, 16), -1);
    EXPECT_EQ(TeamSheet_GetTaker(0, 5), -1);
    EXPECT_EQ(TeamSheet_GetRoutine(0, 4), -1);
    EXPECT_EQ(TeamSheet_GetSlotRoleOption(0, 13, 0), 0);
    TeamSheet_SetSlotRoleOption(1, 12, 10, 4);
    EXPECT_EQ(TeamSheet_GetSaveBuffer(1)->payload[124 + 12 * 11 + 10], 4);
    TeamSheet_SetSlotRoleOption(1, 12, 10, 5);
    EXPECT_EQ(TeamSheet_GetSlotRoleOption(1, 12, 10), 4);
    EXPECT_EQ(TeamSheet_GetSaveBuffer(2), nullptr);
}

TEST(TeamSheetFields, StoredLayoutOffsets)
{
    TeamSheet_ResetDefaults();
    TeamSheet_SetPlayer(1, 15, -1);
    TeamSheet_SetCaptainIndex(1, 7);
    TeamSheet_SetTaker(1, 4, 9);
    TeamSheet_SetAltFormation(1, 1, 11);
    TeamSheet_SetSlotPair(1, 10, 110, 7);
    const uint8_t *p = TeamSheet_GetSaveBuffer(1)->payload;
    EXPECT_EQ(TeamSheet_GetSaveBuffer(1)->payloadSize, 268u);
    EXPECT_EQ(LittleEndian_U16(p + 2), 7);
    EXPECT_EQ(LittleEndian_U16(p + 4), 100);
    EXPECT_EQ(LittleEndian_U16(p + 34), 0xFFFF);
    EXPECT_EQ(LittleEndian_U16(p + 46), 9);
    EXPECT_EQ(p[53], 11);
    EXPECT_EQ(LittleEndian_U16(p + 120), 110);
    EXPECT_EQ(LittleEndian_U16(p + 122), 7);
}

TEST(TeamSheetFields, BackupRestoreAndDiff)
{
    TeamSheet_ResetDefaults();
    TeamSheet_BackupBoth();
    TeamSheet_SwapPlayers(0, 1, 12);
    int32_t eleven[11];
    for (int i = 0; i < 11; i++) eleven[i] = i;
    eleven[4] = 14;
    int32_t leaving[3], entering[3];
    EXPECT_EQ(TeamSheet_CountChanges(0, eleven), 2); // 12 in place of 1, and 4 dropped
    EXPECT_EQ(TeamSheet_DiffLineup(0, eleven, leaving, entering), 1);
    EXPECT_EQ(leaving[0], 12);
    EXPECT_EQ(leaving[1], 4);
    EXPECT_EQ(leaving[2], -1);
    EXPECT_EQ(entering[0], 1);
    EXPECT_EQ(entering[1], 14);
    TeamSheet_RestoreBoth();
    EXPECT_EQ(TeamSheet_GetPlayer(0, 1), 1);
    for (int i = 0; i < 11; i++) eleven[i] = i;
    EXPECT_EQ(TeamSheet_DiffLineup(0, eleven, leaving, entering), 0);
    EXPECT_EQ(TeamSheet_FindPlayer(0, 5), 5);
    TeamSheet_SetPlayer(0, 13, 5);
    EXPECT_EQ(TeamSheet_IndexOf(0, 5), 13);
    EXPECT_EQ(TeamSheet_FindPlayer(0, 999), -1);
}

TEST(TeamSheetFields, LoadRawChecksTheRecord)
{
    TeamSheet_ResetDefaults();
    std::vector<uint8_t> raw(TeamSheet_GetSaveBuffer(0)->payload, TeamSheet_GetSaveBuffer(0)->payload + 268);
    raw[54] = 7;
    EXPECT_EQ(TeamSheet_LoadRaw(1, raw.data(), 267), 1);
    struct Case {
        int offset;
        uint8_t value;
    } bad[] = {{36, 17}, {54, 13}, {55, 12}, {52, 13}, {48, 9}, {124, 5}, {39, 0x80}};
    for (const Case &c : bad) {
        std::vector<uint8_t> b = raw;
        b[c.offset] = c.value;
        EXPECT_EQ(TeamSheet_LoadRaw(1, b.data(), b.size()), 2) << c.offset;
        EXPECT_EQ(TeamSheet_GetFormation(1), 0);
    }
    EXPECT_EQ(TeamSheet_LoadRaw(1, raw.data(), raw.size()), 0);
    EXPECT_EQ(TeamSheet_GetFormation(1), 7);
    EXPECT_EQ(TeamSheet_GetPlayer(1, 3), 3);
}

} // namespace
