/*
 * Puts substitution requests into a team's slots, carries them out, and checks the effect in the
 * modules that must agree afterwards: models, footballers, player records, statistics, team sheet,
 * keeper reach and presentation. A request waits until ExecuteTeam or ExecuteAll runs, which uses
 * up its slot and may queue an announcement. Player ids are team * 100 + slot, so a result shows
 * at once who ended up where. The modules keep global state, so the fixture resets them and then
 * registers its own men. The last test covers the notes of CpuSubs and needs no fixture.
 */
#include "game/match/Substitution.h"

#include "game/ai/TeamShape.h"
#include "game/characters/Man.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/keeper/GKReach.h"
#include "game/match/Condition.h"
#include "game/match/CpuSubs.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/shell/FloorHooks.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Squad slots 0..10 on the pitch, 11..15 on the bench; the keeper (slot 0)
// wears kit kind 1 and the reserve keeper (slot 15) kind 3.
class SubstitutionTest : public testing::Test {
protected:
    // The world's players are made before MatchPlayer_Fill names them by id, and the men are
    // registered with FootballerModels before BindMen and Substitution_Init run.
    void SetUp() override
    {
        FloorHooks_Install();
        // Players 0..115; the keepers are the two sides' slots 0 and 15.
        WorldAttribSpec attrib;
        WorldNamesSpec names;
        TestWorld_MakePlayers(&attrib, &names, 116, {0, 15, 100, 115});
        world.Start(&attrib, &names);
        MatchPlayer_Reset();
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < 16; i++) MatchPlayer_Fill(t, i, t * 100 + i);
        MatchEntities_Reset();
        FootballerModels_Reset();
        Condition_Reset();
        MatchStats_Reset();
        TeamStats_Reset();
        TeamSheet_ResetDefaults();
        Presentation_Init();
        Replay_Reset();
        GKReach_Reset();
        for (int t = 0; t < 2; t++) {
            TeamShape_SetSlotMap(t, nullptr, 0);
            for (int s = 0; s < 11; s++) Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0, 0, 0);
            for (int i = 0; i < 16; i++) {
                // Many fields are derived from the slot, so an exchange shows in the values: man 4
                // starts with x = 4, rotation 0.4, placement 1004 and swap word 54, man 12 with x
                // = 12 and swap word 62.
                Man &m = men[t][i];
                m = Man{};
                m.position = Vector4{(float)i, 0.0f, (float)(t * 10), 1.0f};
                m.rotation[1] = 0.1f * (float)i;
                m.placement[0] = 1000 + i;
                m.visible = i < 11;
                m.swapWord = 50 + i;
                m.kit = i == 0 || i == 15 ? 9 : 1;
                m.bodyScale = 1.0f + 0.01f * (float)i;
                m.bodyType = i;
                m.kind = i == 0 ? 1 : i == 15 ? 3 : 0;
                m.playerId = t * 100 + i;
                m.skinLevel = -1; // no skin textures put on yet
                if (i < 11)
                    FootballerModels_Set(ManRef{t, i}, &m);
                else
                    FootballerModels_SetBench(t, i - 11, &m);
            }
        }
        MatchEntities_BindMen();
        Substitution_Init();
    }
    // The models and footballers hold pointers into men, which dies with the fixture, so they are
    // cleared here before the next test can follow them.
    void TearDown() override
    {
        FootballerModels_Reset();
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_SetMan(MatchEntities_GetMan(t, s), nullptr);
        Presentation_Init();
        Replay_Reset();
        GKReach_Reset();
        world.Stop();
    }

    TestWorld world;
    // Indexed by team and starting slot. A substitution changes which pointer a slot holds, not
    // the place of a man in this array, so men[0][12] is the same man before and after.
    Man men[2][16];
};

} // namespace

TEST_F(SubstitutionTest, ThreeSlotsAndNoMore)
{
    Substitution_AddPending(0, 2, 11);
    Substitution_AddPending(0, 3, 12);
    Substitution_AddPending(0, 4, 13);
    Substitution_AddPending(0, 5, 14); // dropped
    EXPECT_EQ(Substitution_CountPending(0), 3);
    // A request counts against the three as soon as it is pending, before it is carried out.
    EXPECT_EQ(Substitution_GetRemaining(0), 0);
    EXPECT_EQ(Substitution_GetRemaining(1), 3);
    EXPECT_EQ(Substitution_FindPending(0), 0);

    EXPECT_EQ(Substitution_ExecuteTeam(0), 3);
    EXPECT_EQ(Substitution_CountDone(0), 3);
    EXPECT_EQ(Substitution_FindPending(0), -1);
    // The dropped request never happened.
    EXPECT_EQ(FootballerModels_Get(ManRef{0, 5}), &men[0][5]);
    // Done slots are not used again, so even with nothing pending a fourth request finds no place
    // until ResetSlots.
    Substitution_AddPending(0, 5, 14);
    EXPECT_EQ(Substitution_CountPending(0), 0);

    EXPECT_EQ(Substitution_GetSlot(0, 3), nullptr);
    EXPECT_EQ(Substitution_GetSlot(2, 0), nullptr);
    Substitution_AddPending(2, 1, 11); // no such team: nothing
    Substitution_ResetSlots(0);
    EXPECT_EQ(Substitution_GetRemaining(0), 3);
    EXPECT_EQ(Substitution_GetSlot(0, 1)->offSlot, -1);
}

TEST_F(SubstitutionTest, RequestNamingNoSubstituteIsUsedUp)
{
    Substitution_AddPending(0, 4, 5);  // not a bench slot
    Substitution_AddPending(0, 11, 12); // no such formation slot
    // The return value counts the exchanges made, CountDone the slots used. Both requests are
    // refused when carried out, not when added, so they cost two of the three slots yet leave
    // models, statistics and sheet as they were.
    EXPECT_EQ(Substitution_ExecuteTeam(0), 0);
    EXPECT_EQ(Substitution_CountDone(0), 2);
    EXPECT_EQ(FootballerModels_Get(ManRef{0, 4}), &men[0][4]);
    EXPECT_EQ(FootballerModels_GetBench(0, 1), &men[0][12]);
    EXPECT_EQ(TeamStats_GetRecord(0)->substitutions, 0);
    EXPECT_EQ(TeamSheet_IsSubstitutionDone(0, 0), 0);
    EXPECT_EQ(TeamSheet_IsSubstitutionDone(0, 1), 0);
    EXPECT_EQ(Substitution_GetAnnouncedIn(nullptr), 0);
}

TEST_F(SubstitutionTest, LimitingSlots)
{
    // left is how many substitutions the team may still make. Slots are closed from the end with
    // state 2: with left = 1, slot 0 stays free and slots 1 and 2 are closed. With -1 none is
    // closed.
    struct Case {
        int left;
        int states[3];
    } cases[] = {
        {0, {2, 2, 2}}, {1, {0, 2, 2}}, {2, {0, 0, 2}}, {3, {0, 0, 0}}, {-1, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        Substitution_ResetAll();
        Substitution_LimitSlots(1, c.left);
        for (int i = 0; i < 3; i++) EXPECT_EQ(Substitution_GetSlot(1, i)->state, c.states[i]) << c.left << " " << i;
        EXPECT_EQ(Substitution_GetRemaining(0), 3);
    }
    // The free slot left still takes a request.
    Substitution_ResetAll();
    Substitution_LimitSlots(1, 1);
    Substitution_AddPending(1, 7, 12);
    EXPECT_EQ(Substitution_FindPending(1), 0);
    Substitution_AddPending(1, 8, 13);
    EXPECT_EQ(Substitution_CountPending(1), 1);
}

TEST_F(SubstitutionTest, OutfieldSubstitutionExchangesTheMenEverywhere)
{
    // Event 59 is credited to slot 4 before the change, to show below that the slot's count starts
    // again from 0 for the newcomer while the team's total keeps it.
    MatchStats_AddEvent(MatchEvent{0, 4, 59});
    Substitution_AddPending(0, 4, 12);
    Substitution_ExecuteAll();

    Man &in = men[0][12];
    Man &out = men[0][4];
    EXPECT_EQ(FootballerModels_Get(ManRef{0, 4}), &in);
    EXPECT_EQ(FootballerModels_GetBench(0, 1), &out);
    EXPECT_EQ(Footballer_GetMan(MatchEntities_GetMan(0, 4)), &in);
    EXPECT_EQ(in.visible, 1);
    EXPECT_EQ(out.visible, 0);
    // The newcomer takes over the place of the man leaving, so position, rotation and placement
    // now carry slot 4's values; the swap word is exchanged both ways.
    EXPECT_FLOAT_EQ(in.position.x, 4.0f);
    EXPECT_FLOAT_EQ(in.rotation[1], 0.4f);
    EXPECT_EQ(in.placement[0], 1004);
    EXPECT_EQ(in.swapWord, 54);
    EXPECT_EQ(out.swapWord, 62);
    EXPECT_EQ(in.kind, 0); // no kit exchange between outfield men
    EXPECT_EQ(in.kit, 1);

    // The match player records change places too: slot 4 now holds player 12 and slot 12 player 4,
    // so slot 12 is where the mark for the man taken off is found.
    EXPECT_EQ(MatchPlayer_GetPlayerId(0, 4), 12);
    EXPECT_EQ(MatchPlayer_GetPlayerId(0, 12), 4);
    EXPECT_EQ(Condition_IsSubstitutedOff(0, 12), 1); // the record follows the player
    EXPECT_EQ(Condition_IsSubstitutedOff(0, 4), 0);
    EXPECT_EQ(MatchEntities_IsManActive(0, 4), 1);

    EXPECT_EQ(MatchStats_GetCount(0, 4, 59), 0);
    EXPECT_EQ(MatchStats_GetTeamCount(0, 59), 1);
    EXPECT_EQ(Substitution_CountDone(0), 1);
    // Recorded in the team statistics, applied to the team sheet, the keeper's
    // reach rebuilt for his team only, and the director told of one.
    EXPECT_EQ(TeamStats_GetRecord(0)->substitutions, 1);
    const TeamStatsSubstitution *entry = TeamStats_GetSubstitutionEntry(0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->playerOn, 2 * 12); // record indices
    EXPECT_EQ(entry->playerOff, 2 * 4);
    EXPECT_EQ(TeamSheet_IsSubstitutionDone(0, 0), 1);
    EXPECT_EQ(TeamSheet_IsSubstitutionDone(0, 1), 0);
    EXPECT_EQ(GKReach_GetTeamKeeper(0), 0);
    EXPECT_EQ(GKReach_GetTeamKeeper(1), -1);
    EXPECT_EQ(Presentation_GetSubstitutionCount(), 1);

    ManRef off = {-1, -1}, on = {-1, -1};
    ASSERT_EQ(Substitution_GetAnnouncedOut(&off), 1);
    ASSERT_EQ(Substitution_GetAnnouncedIn(&on), 1);
    EXPECT_EQ(off.team, 0);
    EXPECT_EQ(off.slot, 4);
    // The announcement keeps the slot numbers of the request, so slot 12 names the newcomer
    // although he now plays in slot 4.
    EXPECT_EQ(on.slot, 12);
    Substitution_PopAnnouncement();
    EXPECT_EQ(Substitution_GetAnnouncedOut(&off), 0);
    EXPECT_EQ(Substitution_GetAnnouncedIn(&on), 0);
    EXPECT_EQ(Substitution_GetAnnouncement()->state, 2);
}

TEST_F(SubstitutionTest, KeeperReplacedByAnOutfieldPlayerTakesTheKit)
{
    Substitution_AddPending(1, 0, 13);
    Substitution_ExecuteAll();

    Man &in = men[1][13];
    Man &out = men[1][0];
    EXPECT_EQ(FootballerModels_Get(ManRef{1, 0}), &in);
    // Man 13 began with kind 0, kit 1 and body scale 1.13; he now has the keeper's kind 1, kit 9
    // and scale 1.0, and the keeper has gone to kind 0 and kit 1.
    EXPECT_EQ(in.kind, 1);
    EXPECT_EQ(in.kit, 9);
    EXPECT_FLOAT_EQ(in.bodyScale, 1.0f);
    EXPECT_EQ(out.kind, 0);
    EXPECT_EQ(out.kit, 1);
    EXPECT_EQ(in.skinLevel, 0); // both wear new skins
    EXPECT_EQ(out.skinLevel, 0);
    EXPECT_EQ(GKReach_GetTeamKeeper(1), 113); // rebuilt for the new keeper
    // A kit exchange is shown by its own scene: no announcement, no count.
    EXPECT_EQ(Substitution_CountDone(1), 1);
    EXPECT_EQ(Substitution_GetAnnouncedIn(nullptr), 0);
    EXPECT_EQ(Presentation_GetSubstitutionCount(), 0);
    EXPECT_EQ(Presentation_AreSubstitutionsPending(), 0);

    // Keeper for keeper: no exchange.
    EXPECT_EQ(Substitution_Swap(0, 15, 0), 0);
    EXPECT_EQ(men[0][15].kind, 3);
    EXPECT_EQ(men[0][15].skinLevel, -1);
    EXPECT_EQ(men[0][0].skinLevel, -1);
    // Nothing for a man who is not a substitute.
    EXPECT_EQ(Substitution_Swap(3, 10, 0), -1);
    // Swap takes the slot going off, the slot coming on and the team last, unlike AddPending. The
    // call above fails because slot 10 is not on the bench, this one because slot 11 is not on the
    // pitch.
    EXPECT_EQ(Substitution_Swap(11, 12, 0), -1);
}

TEST_F(SubstitutionTest, KeeperSwapWithAnOutfieldMan)
{
    Replay_StartGoal(1); // a replay runs and nothing is recorded
    Replay_SetRecording(0);
    // Both men stay on the pitch: the request names only the slot, 5, that changes places with
    // slot 0, and it waits for ExecuteAll.
    Substitution_RequestKeeperSwap(0, 5);
    EXPECT_EQ(Substitution_HasKeeperSwap(0), 1);
    EXPECT_EQ(Substitution_GetKeeperSwap(0), 5);
    Substitution_ExecuteAll();

    EXPECT_EQ(Substitution_HasKeeperSwap(0), 0);
    EXPECT_EQ(FootballerModels_Get(ManRef{0, 0}), &men[0][5]);
    EXPECT_EQ(FootballerModels_Get(ManRef{0, 5}), &men[0][0]);
    EXPECT_EQ(men[0][5].kind, 1);
    EXPECT_EQ(men[0][0].kind, 0);
    EXPECT_FLOAT_EQ(men[0][5].position.x, 0.0f);
    EXPECT_FLOAT_EQ(men[0][0].position.x, 5.0f);
    EXPECT_EQ(MatchPlayer_GetPlayerId(0, 0), 5);
    EXPECT_EQ(GKReach_GetTeamKeeper(0), 5);
    EXPECT_EQ(Replay_IsActive(), 0); // the replay ended
    EXPECT_EQ(Replay_IsRecording(), 1); // and recording started afresh
    EXPECT_EQ(Substitution_GetAnnouncedOut(nullptr), 0);
}

TEST_F(SubstitutionTest, AnnouncementQueue)
{
    for (int i = 0; i < 3; i++) Substitution_AddPending(0, 1 + i, 11 + i);
    for (int i = 0; i < 3; i++) Substitution_AddPending(1, 1 + i, 11 + i);
    Substitution_ExecuteAll();
    EXPECT_EQ(Presentation_GetSubstitutionCount(), 6);

    ManRef on = {-1, -1};
    // Team 0's announcements come first, in the order of its requests: 11, then 12.
    ASSERT_EQ(Substitution_GetAnnouncedIn(&on), 1);
    EXPECT_EQ(on.team, 0);
    EXPECT_EQ(on.slot, 11);
    Substitution_PopAnnouncement();
    Substitution_GetAnnouncedIn(&on);
    EXPECT_EQ(on.slot, 12);
    Substitution_FlushAnnouncements();
    EXPECT_EQ(Substitution_GetAnnouncedIn(&on), 0);
    // The last one stays readable.
    EXPECT_EQ(Substitution_GetAnnouncement()->team, 1);
    EXPECT_EQ(Substitution_GetAnnouncement()->onSlot, 13);
    Substitution_ResetAll();
    EXPECT_EQ(Substitution_GetAnnouncement()->team, -1);
}

TEST_F(SubstitutionTest, RestoringTheCharactersAfterARestart)
{
    Substitution_AddPending(1, 0, 13); // keeper off, outfield man in goal
    Substitution_AddPending(1, 6, 11);
    Substitution_ExecuteTeam(1);
    ASSERT_EQ(men[1][13].kind, 1);

    // The restart restores the line-up; player 113 is no goalkeeper.
    MatchPlayer_SwapSlots(1, 0, 13);
    MatchPlayer_SwapSlots(1, 6, 11);
    // Only the player records have been swapped back by now; the models still have men 13 and 11
    // on the pitch, and 13 in the keeper's kit. RestoreModels has to bring men, visibility and kit
    // back into line with the records.
    Substitution_RestoreModels();

    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(FootballerModels_Get(ManRef{1, i}), &men[1][i]) << i;
        EXPECT_EQ(men[1][i].visible, 1) << i;
    }
    for (int b = 0; b < 5; b++) {
        EXPECT_EQ(FootballerModels_GetBench(1, b), &men[1][11 + b]) << b;
        EXPECT_EQ(men[1][11 + b].visible, 0) << b;
    }
    EXPECT_EQ(men[1][0].kind, 1);
    EXPECT_EQ(men[1][13].kind, 0);
    EXPECT_EQ(men[1][15].kind, 3);
    EXPECT_EQ(Footballer_GetMan(MatchEntities_GetMan(1, 6)), &men[1][6]);
}

// A pending tactics change is applied at the next stoppage and only there: a
// formation set after it survives the stoppages that follow.
TEST_F(SubstitutionTest, TacticsChangeIsAppliedOnce)
{
    // The fixture does not reset CpuSubs, so a note from another test could otherwise still be
    // pending here.
    CpuSubs_Init();
    MatchEntities_SetFormationClamped(1, 2, 1);
    CpuSubs_NoteTacticsChange(1, 7);
    Substitution_ExecuteAll();
    EXPECT_EQ(MatchEntities_GetFormation(1), 7);
    EXPECT_EQ(CpuSubs_HasTacticsChange(1), 0);
    MatchEntities_SetFormationClamped(1, 4, 1);
    // Had the change stayed pending, this call would put 7 back in place of 4.
    Substitution_ExecuteAll();
    EXPECT_EQ(MatchEntities_GetFormation(1), 4);
}

// The records keep their last note until cleared; reading does not clear.
TEST(CpuSubsTest, RecordsKeepTheLastNoteUntilCleared)
{
    CpuSubs_Init();
    EXPECT_EQ(CpuSubs_GetInjuredMan(0), -1);
    CpuSubs_NoteInjury(0, 3);
    CpuSubs_NoteInjury(0, 5);
    EXPECT_EQ(CpuSubs_HasInjury(0), 1);
    EXPECT_EQ(CpuSubs_GetInjuredMan(0), 5);
    EXPECT_EQ(CpuSubs_HasInjury(1), 0);
    CpuSubs_ClearInjury(0);
    EXPECT_EQ(CpuSubs_HasInjury(0), 0);
    EXPECT_EQ(CpuSubs_GetInjuredMan(0), -1);
    CpuSubs_NoteSentOff(1, 9);
    EXPECT_EQ(CpuSubs_HasSentOff(1), 1);
    EXPECT_EQ(CpuSubs_HasSentOff(0), 0);
    // Out-of-range teams are ignored.
    CpuSubs_NoteTacticsChange(2, 3);
    EXPECT_EQ(CpuSubs_HasTacticsChange(2), 0);
    CpuSubs_Init();
    EXPECT_EQ(CpuSubs_HasSentOff(1), 0);
}
