#include "game/data/SquadPick.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/match/CpuSubs.h"
#include "game/ai/TeamShape.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/Condition.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// One club of 16: a goalkeeper (id 0) and fifteen general midfielders whose
// attributes rise with their id (40 + id), so that the general's rating
// range {400, 600} gives player i i / 2 + 1 stars.
class SquadPickTest : public testing::Test {
protected:
    void SetUp() override
    {
        Competition_Reset();
        TestWorld_MakePlayers(&attrib, &names, 16, {0});
        for (int id = 1; id < 16; id++)
            for (int a = 0; a < 13; a++) WorldDbWriter_SetAttribute(&attrib.players[id], a, (int8_t)(40 + id));
        WorldClubSpec a;
        a.id = (int16_t)ClubId(0);
        for (int i = 0; i < 16; i++) a.players[i] = i;
        attrib.clubs = {a};
        attrib.lists[0][0] = {a.id};
        psc.ranges[12][10][0] = 400;
        psc.ranges[12][10][1] = 600;
    }
    void Start()
    {
        world.WriteRaw("PSCTBL.DAT", EditTablesWriter_Psc(psc));
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.Start(&attrib, &names);
        Competition_AddTeam(ClubId(0)); // its players' competition statistics
        TeamSheet_Init();
        SquadPick_Init(&pick);
        SquadPick_Reset(&pick, 0);
        TeamSheet_SetupForClub(0, ClubId(0)); // the sheet's club
        SquadPick_BindClub(&pick, ClubId(0));
    }
    void TearDown() override
    {
        world.Stop();
        Competition_Reset();
        TeamSheet_SetInMatch(0);
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    EditPscSpec psc;
    TestWorld world;
    SquadPick pick;
};

TEST(SquadPickTables, FormationNumbersMapBothWays)
{
    const int sheet[12] = {7, 5, 9, 8, 3, 10, 0, 2, 1, 4, 6, 11};
    for (int f = 0; f < 12; f++) {
        EXPECT_EQ(SquadPick_MapToSheet(f), sheet[f]);
        EXPECT_EQ(SquadPick_MapFormation(sheet[f]), f);
    }
    EXPECT_EQ(SquadPick_MapToSheet(12), 12);
    EXPECT_EQ(SquadPick_MapToSheet(-1), 12);
    EXPECT_EQ(SquadPick_MapFormation(12), 13);
    EXPECT_EQ(SquadPick_MapFormation(40), 13);
    EXPECT_EQ(SquadPick_GetSlotKind(6, 9), 11);
    EXPECT_EQ(SquadPick_GetSlotKind(12, 0), 13);
    EXPECT_EQ(SquadPick_GetSlotKind(0, 11), 13);
}

TEST(SquadPickTables, CandidateWordsKeepSignedFields)
{
    SquadPick p;
    SquadPick_Init(&p);
    SquadPick_Reset(&p, 1);
    // Reset leaves every word -1: id -1, score -1, used.
    EXPECT_EQ(SquadPick_WordPlayer(p.candidates[3][5]), -1);
    EXPECT_EQ(SquadPick_WordScore(p.candidates[3][5]), -1);
    EXPECT_EQ(SquadPick_WordUsed(p.candidates[3][5]), 1);
    EXPECT_EQ(p.formation, SQUADPICK_NO_FORMATION);
    EXPECT_EQ(p.side, 1);
}

TEST_F(SquadPickTest, CandidateScoresFollowWeightAndPlace)
{
    // Player 1 becomes a playmaker (a midfielder of the centre alone, all
    // skills level) with 8 stars.
    attrib.players[1].position[0][2] = 1;
    for (int a = 0; a < 13; a++) WorldDbWriter_SetAttribute(&attrib.players[1], a, 50);
    psc.ranges[13][10][0] = 50;
    psc.ranges[13][10][1] = 650;
    Start();
    ASSERT_EQ(EditTables_GetPlayerCategory(1), 13);
    ASSERT_EQ(EditTables_GetPlayerStars(1), 8);
    auto score = [this](int kind, int32_t id) {
        for (uint32_t w : pick.candidates[kind])
            if (SquadPick_WordPlayer(w) == id && SquadPick_WordScore(w) > 0) return SquadPick_WordScore(w);
        return -1;
    };
    EXPECT_EQ(score(7, 1), 347);      // weight 1.65, fourth: 800 / 2.3
    EXPECT_EQ(score(7, 15), 800);     // general, first entry: 8 stars x 100
    EXPECT_EQ(score(9, 15), 266);     // second entry, weight 2: 800 / 3
    EXPECT_EQ(score(0, 0), 1000);     // the goalkeeper
    // Lists are sorted, highest first.
    for (int kind = 0; kind < SQUADPICK_KINDS; kind++)
        for (int i = 1; i < 16; i++)
            EXPECT_GE(SquadPick_WordScore(pick.candidates[kind][i - 1]), SquadPick_WordScore(pick.candidates[kind][i]));
}

TEST_F(SquadPickTest, RunPicksTheBestElevenAndFiveSubstitutes)
{
    Start();
    ASSERT_EQ(SquadPick_Run(&pick, 6, 1, 0), 1);
    EXPECT_EQ(pick.eleven[0], 0);
    std::vector<int32_t> eleven(pick.eleven + 1, pick.eleven + 11);
    std::sort(eleven.begin(), eleven.end());
    EXPECT_EQ(eleven, (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Substitutes from the fifth best to the best.
    const int32_t subs[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; i++) EXPECT_EQ(pick.subs[i], subs[i]) << i;
    EXPECT_EQ(pick.count, 0); // cleared when the substitutes were picked

    // Kept substitutes are not picked again and stay where they are.
    pick.subs[2] = 14;
    ASSERT_EQ(SquadPick_Run(&pick, 6, 1, 1), 1);
    EXPECT_EQ(std::count(pick.eleven, pick.eleven + 11, 14), 0);
    EXPECT_EQ(pick.subs[2], 14);
    // Formations 12 and above pick nobody.
    EXPECT_EQ(SquadPick_Run(&pick, 12, 0, 0), 0);
    EXPECT_EQ(pick.eleven[0], -1);
}

TEST_F(SquadPickTest, FitnessIsClearedUntilElevenCanPlay)
{
    Start();
    for (int id = 5; id <= 11; id++) Competition_GiveRandomInjury(id); // nine fit
    Competition_AddPlayerCard(4, 1);  // suspended
    Competition_GiveRandomInjury(4);  // and injured: cleared last
    ASSERT_EQ(SquadPick_Run(&pick, 6, 1, 0), 1);
    // 16 - 8 = 8 fit: the first three injured, unsuspended men in squad order.
    for (int id = 5; id <= 7; id++) EXPECT_EQ(Competition_IsPlayerInjured(id), 0) << id;
    for (int id = 8; id <= 11; id++) EXPECT_EQ(Competition_IsPlayerInjured(id), 1) << id;
    EXPECT_EQ(Competition_IsPlayerSuspended(4), 1);
    // The men still out are not picked.
    for (int id : {4, 8, 9, 10, 11}) EXPECT_EQ(std::count(pick.eleven, pick.eleven + 11, id), 0) << id;
}

TEST_F(SquadPickTest, BestFormationIsNeverTheCustomOne)
{
    Start();
    const int sheet = SquadPick_ChooseBestFormation(&pick);
    EXPECT_GE(pick.formation, 0);
    EXPECT_LT(pick.formation, 12);
    EXPECT_EQ(sheet, SquadPick_MapToSheet(pick.formation));
    EXPECT_EQ(TeamSheet_GetFormation(0), sheet);
    EXPECT_EQ(TeamSheet_GetPlayer(0, 0), 0);
    EXPECT_EQ(TeamSheet_GetPlayer(0, 15), 5); // the best substitute last
}

TEST_F(SquadPickTest, WeightedAttributesPunishAWrongPlace)
{
    Start();
    SquadPick_Run(&pick, 6, 1, 0);
    pick.formation = 6;
    SquadPick_ApplyToTeamSheet(&pick, 1);
    // The goalkeeper at left back and a midfielder in goal: 1 per skill.
    TeamSheet_SwapPlayers(0, 0, 1);
    EXPECT_EQ(SquadPick_GetSlotScore(&pick, 1), 10);
    EXPECT_EQ(SquadPick_GetSlotScore(&pick, 0), 10);
    EXPECT_FLOAT_EQ(SquadPick_GetWeightedAttribute(&pick, 1, 0), 1.0f);
    // A central man anywhere outfield keeps his value.
    const int32_t id = TeamSheet_GetPlayer(0, 5);
    EXPECT_FLOAT_EQ(SquadPick_GetWeightedAttribute(&pick, 5, 0), (float)(40 + id));
    // Slot stars use the weighted values and are put back afterwards.
    const int32_t before = EditTables_GetSkill(TeamSheet_GetPlayer(0, 1), 11);
    EXPECT_EQ(SquadPick_GetSlotStars(&pick, 1), 10); // a goalkeeper's own range is empty
    EXPECT_EQ(EditTables_GetSkill(TeamSheet_GetPlayer(0, 1), 11), before);
}

TEST_F(SquadPickTest, LeadersByScoreAndSpeciality)
{
    attrib.players[9].speciality[0] = 1;                 // a penalty specialist: +40
    attrib.players[7].speciality[0] = 3;                 // a corner specialist: +50
    WorldDbWriter_SetAttribute(&attrib.players[6], 7, 100); // the best free kicks
    Start();
    for (int i = 0; i < 11; i++) pick.eleven[i] = i == 0 ? 0 : 5 + i; // 0, 6..15
    int32_t out[6];
    SquadPick_ChooseLeaders(&pick, out);
    EXPECT_EQ(pick.eleven[out[1]], 9);
    EXPECT_EQ(pick.eleven[out[2]], 6);
    EXPECT_EQ(out[2], out[3]);
    EXPECT_EQ(pick.eleven[out[4]], 7);
    EXPECT_EQ(out[4], out[5]);
    EXPECT_EQ(pick.eleven[out[0]], 15); // the highest average
    // Nobody to choose from.
    for (int32_t &id : pick.eleven) id = -1;
    SquadPick_ChooseLeaders(&pick, out);
    for (int k = 0; k < 6; k++) EXPECT_EQ(out[k], -1);
}

TEST_F(SquadPickTest, RemapMovesByCorrespondenceAndRefusesTheCustomFormation)
{
    Start();
    for (int i = 0; i < 11; i++) {
        pick.eleven[i] = 100 + i;
        pick.status[i] = (uint8_t)i;
    }
    SquadPick_RemapFormation(&pick, 12, 6); // returns at once
    SquadPick_RemapFormation(&pick, 6, 12);
    for (int i = 0; i < 11; i++) EXPECT_EQ(pick.eleven[i], 100 + i);
    // "4-4-2" (codes 0 3 5 6 1 4 7 8 2 9 10) to "4-3-3" (0 3 5 6 1 7 8 9 4 10 2).
    SquadPick_RemapFormation(&pick, 6, 7);
    const int32_t expect[11] = {100, 101, 102, 103, 104, 106, 107, 109, 105, 110, 108};
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(pick.eleven[i], expect[i]) << i;
        EXPECT_EQ(pick.status[i], expect[i] - 100) << i;
    }
}

TEST_F(SquadPickTest, StatusBytesAndSelections)
{
    Start();
    SquadPick_SetSuspension(&pick, 3, 7);
    SquadPick_SetBookings(&pick, 3, 2);
    SquadPick_SetInjured(&pick, 3, 1);
    SquadPick_SetSubstitutedOff(&pick, 3, 1);
    int state, flagged, bookings, off;
    SquadPick_GetStatus(&pick, 3, &state, &flagged, &bookings, &off);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(bookings, 2);
    EXPECT_EQ(off, 1);
    EXPECT_EQ(SquadPick_HasUnplacedEntry(&pick, 16), 0); // injured but suspended
    SquadPick_SetSuspension(&pick, 3, 0);
    EXPECT_EQ(SquadPick_HasUnplacedEntry(&pick, 3), 0);
    EXPECT_EQ(SquadPick_HasUnplacedEntry(&pick, 4), 1);
    EXPECT_EQ(SquadPick_GetSlotState(&pick, 16), 0);

    // Outside a match the competition's record fills the bytes.
    SquadPick_Run(&pick, 6, 1, 0);
    Competition_AddPlayerCard(pick.eleven[2], 1);
    Competition_GiveRandomInjury(pick.eleven[4]);
    SquadPick_FillStatus(&pick, 0);
    EXPECT_EQ(SquadPick_GetSlotState(&pick, 2), 3);
    EXPECT_EQ(SquadPick_GetBookings(&pick, 2), 1);
    EXPECT_EQ(SquadPick_IsSlotFlagged(&pick, 4), 1);
    EXPECT_EQ(SquadPick_IsSubstitutedOff(&pick, 4), 0);

    // Save, change, compare, restore; pending commit.
    SquadPick_SaveSelection(&pick);
    EXPECT_EQ(SquadPick_IsUnchanged(&pick), 1);
    SquadPick_SwapEleven(&pick, 0, 5);
    EXPECT_EQ(pick.keeperIndex, 5);
    EXPECT_EQ(SquadPick_IsUnchanged(&pick), 0);
    SquadPick_RestoreSelection(&pick);
    EXPECT_EQ(SquadPick_IsUnchanged(&pick), 1);
    const int32_t first = pick.eleven[1];
    SquadPick_CommitSelection(&pick); // nothing stored yet: nothing happens
    EXPECT_EQ(pick.eleven[1], first);
    SquadPick_StorePending(&pick);
    EXPECT_EQ(SquadPick_IsInPendingEleven(&pick, 1), 1);
    EXPECT_EQ(SquadPick_IsSubstitute(&pick, 12), 1);
    SquadPick_SwapSubstitutes(&pick, 0, 1);
    SquadPick_CommitSelection(&pick);
    EXPECT_EQ(pick.eleven[1], first);
    EXPECT_EQ(pick.subs[0], 1);
}

// ---- the computer manager ----------------------------------------------------------

class CpuManagerTest : public SquadPickTest {
protected:
    void StartMatch()
    {
        Start();
        SquadPick_Run(&pick, 6, 1, 0);
        SquadPick_ApplyToTeamSheet(&pick, 1);
        pick.formation = 6;
        TeamSheet_FillMatchPlayers();
        Condition_Reset();
        Substitution_ResetAll();
        CpuSubs_Init();
        SquadPick_ResetLastReasons();
        MatchClock_Setup(5400000, 5400000, 0);
    }
    void SetMinute(int m)
    {
        MatchClock_SetElapsedMs(m * 60000);
        MatchClock_Tick();
        ASSERT_EQ(MatchClock_GetSeconds() / 60, m);
    }
};

TEST_F(CpuManagerTest, ClockReasonsAlternateWithTheLastOne)
{
    StartMatch();
    SetMinute(62);
    int man = -1;
    const int expect[4] = {5, 4, 5, 4};
    for (int i = 0; i < 4; i++) EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), expect[i]) << i;
    EXPECT_EQ(SquadPick_GetLastReason(0), 4);
    SetMinute(20);
    SquadPick_ResetLastReasons();
    EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), 13);
    SetMinute(91);
    EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), 10);
    EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), 9);
    // A noted sending-off, then a request, take precedence.
    CpuSubs_NoteSentOff(0, 4);
    EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), 2);
    CpuSubs_NoteInjury(0, 7);
    EXPECT_EQ(SquadPick_GetSubstitutionReason(&pick, &man), 0);
    EXPECT_EQ(man, 7);
}

TEST(CpuManagerTables, FormationByScoreState)
{
    struct Case {
        int current, reason, state, roll, expect;
    } cases[] = {
        {6, 5, 5, 65, 7},   // winning by 2: 25 + 40 >= 65
        {6, 5, 5, 66, 6},   // the roll fails
        {6, 5, 2, 10, 4},   // losing by 2
        {6, 5, 3, 0, 6},    // level: column 2 of "4-4-2" is itself
        {0, 0, 0, 100, 0},  // losing by 4: column 0
        {11, 13, 5, 0, 11}, // column 3 of "3-3-4"
        {12, 5, 5, 0, 12},  // no table for formation 12
    };
    for (const Case &c : cases) EXPECT_EQ(SquadPick_ChooseFormation(c.current, c.reason, c.state, c.roll), c.expect);
}

// A new goalkeeper picked in a match: the change is requested for the man
// now in goal, and until it is carried out man 0 keeps the goal and the new
// keeper stands in man 0's slot.
TEST_F(CpuManagerTest, KeeperPickedInAMatchWaitsForTheChange)
{
    StartMatch();
    TeamSheet_SetInMatch(1);
    TeamSheet_RebuildShape(0);
    ASSERT_EQ(TeamShape_GetManInSlot(0, 0), 0);
    SquadPick_SwapEleven(&pick, 0, 5);
    ASSERT_EQ(pick.keeperIndex, 5);
    SquadPick_ApplyToTeamSheet(&pick, 0);
    EXPECT_EQ(Substitution_HasKeeperSwap(0), 1);
    EXPECT_EQ(Substitution_GetKeeperSwap(0), 5);
    EXPECT_EQ(TeamShape_GetManInSlot(0, 0), 0);
    EXPECT_EQ(TeamShape_GetSlot(0, 5), 5);
    EXPECT_EQ(pick.keeperIndex, 0);
    EXPECT_EQ(Substitution_CountPending(0), 0);
}

TEST_F(CpuManagerTest, RequestIsServedFromTheBench)
{
    StartMatch();
    SetMinute(30);
    CpuSubs_NoteInjury(0, 3);
    SquadPick_DoAutoSubstitution(&pick);
    ASSERT_EQ(Substitution_CountPending(0), 1);
    const SubstitutionSlot *slot = Substitution_GetSlot(0, 0);
    EXPECT_EQ(slot->offSlot, 3);
    EXPECT_GE(slot->onSlot, 11);
    EXPECT_EQ(pick.eleven[3], TeamSheet_GetPlayer(0, slot->onSlot));
    EXPECT_EQ(CpuSubs_HasInjury(0), 0);
}

// A line-up changed in a match queues the substitution and tells the team
// management of it with the same sheet rows.
TEST_F(CpuManagerTest, QueuedSubstitutionIsToldToTheTeamManagement)
{
    static std::vector<std::array<int, 3>> told;
    told.clear();
    StartMatch();
    TeamSheet_SetInMatch(1);
    TeamSheet_RebuildShape(0);
    TeamSheetHooks hooks = {};
    hooks.addSubstitution = [](int side, int off, int on) { told.push_back({side, off, on}); };
    TeamSheet_SetHooks(&hooks);
    std::swap(pick.eleven[3], pick.subs[0]);
    SquadPick_ApplyToTeamSheet(&pick, 0);
    TeamSheet_SetHooks(nullptr);
    ASSERT_EQ(Substitution_CountPending(0), 1);
    const SubstitutionSlot *slot = Substitution_GetSlot(0, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0][0], 0);
    EXPECT_EQ(told[0][1], slot->offSlot);
    EXPECT_EQ(told[0][2], slot->onSlot);
}

TEST_F(CpuManagerTest, RequestWithNoEligibleBenchManStaysSet)
{
    StartMatch();
    SetMinute(30);
    for (int pos = 11; pos < 16; pos++) Competition_GiveRandomInjury(TeamSheet_GetPlayer(0, pos));
    CpuSubs_NoteInjury(0, 3);
    SquadPick_DoAutoSubstitution(&pick);
    EXPECT_EQ(Substitution_CountPending(0), 0);
    EXPECT_EQ(CpuSubs_HasInjury(0), 1);
}

TEST_F(CpuManagerTest, NoSubstitutionsLeftMeansNoFormationChange)
{
    StartMatch();
    SetMinute(62);
    for (int pos = 11; pos < 14; pos++) Condition_SetSubstitutedOff(0, pos);
    EXPECT_EQ(SquadPick_SubstitutionsLeft(&pick), 0);
    EXPECT_EQ(SquadPick_IsEmpty(&pick), 1);
    for (int i = 0; i < 20; i++) SquadPick_DoAutoSubstitution(&pick);
    EXPECT_EQ(CpuSubs_HasTacticsChange(0), 0);
    EXPECT_EQ(Substitution_CountPending(0), 0);
}

} // namespace
