/*
 * Checks the table of two teams of eleven men that a match works on, and the formations, routines,
 * tactics and takers it draws from the team sheets. The full walk goes over the table itself,
 * while the active walk goes over a list that has to be rebuilt before a change of a man's active
 * flag shows. The sheets are likewise read only at set points, so the tests write a sheet or port
 * first and then call InitMatch or one of the loaders. The fixture has already run InitMatch once
 * on default sheets.
 */
#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/ai/TeamShape.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchEntities.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
class MatchEntitiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sheets, ports and slot maps go back to defaults before InitMatch because InitMatch reads
        // ports and sheets; a setting left by an earlier test would otherwise reach this one. The
        // fixed seed makes whatever is drawn during InitMatch repeatable.
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        TeamShape_SetSlotMap(0, nullptr, 0);
        TeamShape_SetSlotMap(1, nullptr, 0);
        CRand_Seed(7);
        MatchEntities_InitMatch();
    }
    static std::vector<std::pair<int, int>> ActiveRefs()
    {
        std::vector<std::pair<int, int>> out;
        ManIterator it;
        for (int ok = MatchEntities_FirstActiveRef(&it); ok; ok = MatchEntities_NextActiveRef(&it))
            out.push_back({it.team, it.slot});
        return out;
    }
};
} // namespace

TEST_F(MatchEntitiesTest, ListsAfterReset)
{
    ManIterator it;
    std::vector<std::pair<int, int>> full;
    // The walk ends with a null man and sets the iterator's end flag, and the iterator's team and
    // slot name the man just returned.
    for (Footballer *f = MatchEntities_FirstMan(&it); f; f = MatchEntities_NextMan(&it)) {
        EXPECT_EQ(f, MatchEntities_GetMan(it.team, it.slot));
        full.push_back({it.team, it.slot});
    }
    EXPECT_TRUE(it.end);
    ASSERT_EQ(full.size(), 22u);
    EXPECT_EQ(full.front(), std::make_pair(0, 0));
    // Team 0's eleven slots come first, so index 11 of the 22 is slot 0 of team 1.
    EXPECT_EQ(full[11], std::make_pair(1, 0));
    EXPECT_EQ(ActiveRefs(), full);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), 1);
    EXPECT_EQ(MatchEntities_GetAttackSign(1), -1);
    EXPECT_EQ(MatchEntities_GetKeeperHoldingTeam(), -1);
    EXPECT_EQ(MatchEntities_GetPassEvalFlag(), 1);
}

TEST_F(MatchEntitiesTest, InactiveMenLeaveTheWalkOnlyAfterTheRebuild)
{
    // Only the flag changes here. The walk still yields 22 until BuildActiveList runs, then 21.
    MatchEntities_SetManActive(ManRef{0, 3}, 0);
    EXPECT_EQ(ActiveRefs().size(), 22u);
    MatchEntities_BuildActiveList();
    auto refs = ActiveRefs();
    EXPECT_EQ(refs.size(), 21u);
    for (auto &r : refs) EXPECT_FALSE(r.first == 0 && r.second == 3);
    // Leaving the active list does not take a man out of the table.
    EXPECT_NE(MatchEntities_GetMan(0, 3), nullptr);

    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, 0);
    // With nobody active the rebuilt list is empty, and the first call already returns null with
    // the end flag set.
    MatchEntities_BuildActiveList();
    ManIterator it;
    EXPECT_EQ(MatchEntities_FirstActiveMan(&it), nullptr);
    EXPECT_TRUE(it.end);
}

TEST_F(MatchEntitiesTest, OutOfTableArgumentsAreRefused)
{
    EXPECT_EQ(MatchEntities_GetMan(2, 0), nullptr);
    EXPECT_EQ(MatchEntities_GetMan(0, 11), nullptr);
    EXPECT_EQ(MatchEntities_GetManChecked(0, -1), nullptr);
    MatchEntities_SetManActive(ManRef{0, 42}, 0); // nothing written
    MatchEntities_SetManActive(ManRef{-1, 0}, 0);
    EXPECT_EQ(MatchEntities_IsManActive(0, 42), 0);
    // The rebuild would expose a stray write: had either refused call switched a man off, the
    // count would drop below 22.
    MatchEntities_BuildActiveList();
    EXPECT_EQ(MatchEntities_GetActiveCount(), 22);
}

TEST_F(MatchEntitiesTest, ComputerRoutinesAreFourDifferentFromOneToSeven)
{
    for (int seed = 1; seed < 20; seed++) {
        CRand_Seed(seed);
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++) {
            std::set<int> seen;
            for (int p = 0; p < 4; p++) {
                int r = MatchEntities_GetRoutineAt(t, p);
                EXPECT_GE(r, 1);
                EXPECT_LE(r, 7);
                seen.insert(r);
            }
            // A set drops repeats, so four members after four inserts means that no routine came
            // up twice.
            EXPECT_EQ(seen.size(), 4u);
        }
    }
}

TEST_F(MatchEntitiesTest, HumanTeamReadsItsSheetThroughThePadOrder)
{
    MatchInfo_SetPort(0, 1, 0, 0); // port 0 drives team 1
    // A choice becomes a routine by adding one here. Position 0 reads entry 2, which holds 8, and
    // so gives routine 9; position 3 reads entry 1, which holds 0, and gives routine 1.
    int choices[4] = {5, 0, 8, 2};
    for (int i = 0; i < 4; i++) TeamSheet_SetRoutine(1, i, choices[i]);
    MatchEntities_InitMatch();
    // position p reads entry 2, 0, 3, 1
    EXPECT_EQ(MatchEntities_GetRoutineAt(1, 0), 9);
    EXPECT_EQ(MatchEntities_GetRoutineAt(1, 1), 6);
    EXPECT_EQ(MatchEntities_GetRoutineAt(1, 2), 3);
    EXPECT_EQ(MatchEntities_GetRoutineAt(1, 3), 1);
}

TEST_F(MatchEntitiesTest, SameRoutineTwiceSwitchesItOff)
{
    TeamSheet_SetFormation(0, 4);
    TeamSheet_SetAltFormation(0, 0, 7);
    MatchEntities_LoadFormations();
    // Routine 8 picks alternative formation 0, set to 7 above. The second call with the same
    // routine clears it and brings back the sheet's own 4.
    MatchEntities_ApplyRoutine(0, 8);
    EXPECT_EQ(MatchEntities_GetFormation(0), 7);
    EXPECT_EQ(MatchEntities_GetActiveRoutine(0), 8);
    MatchEntities_ApplyRoutine(0, 8);
    EXPECT_EQ(MatchEntities_GetActiveRoutine(0), 0);
    EXPECT_EQ(MatchEntities_GetFormation(0), 4);
    EXPECT_EQ(TeamSheet_GetFormation(0), 4);
}

TEST_F(MatchEntitiesTest, OwnShapeStandsForItsBaseFormation)
{
    // Formation 12 is the team's own shape, so the loader reports the base formation 3 in its
    // place.
    TeamSheet_SetFormation(1, 12);
    TeamSheet_SetBaseFormation(1, 3);
    TeamSheet_SetSlotTacticA(1, 2, 1.0f);
    TeamSheet_SetSlotTacticB(1, 2, -1.0f);
    MatchEntities_LoadFormations();
    MatchEntities_LoadTeamTactics();
    EXPECT_EQ(MatchEntities_GetFormation(1), 3);
    EXPECT_FLOAT_EQ(MatchEntities_GetSlotTactics(1, 2).a, 1.0f);
    EXPECT_FLOAT_EQ(MatchEntities_GetSlotTactics(1, 2).b, -1.0f);
    EXPECT_FLOAT_EQ(MatchEntities_GetSlotTactics(0, 2).a, 0.0f);
}

TEST_F(MatchEntitiesTest, TakersAndMarkTargets)
{
    // A stored man number past the eleven is clamped by the match.
    LittleEndian_Put16(TeamSheet_GetSaveBuffer(0)->payload + 38, 0);
    LittleEndian_Put16(TeamSheet_GetSaveBuffer(0)->payload + 40, 15);
    TeamSheet_SetSlotPair(0, 4, 4, 105); // marks the opponent's sixth man
    TeamSheet_SetSlotPair(0, 5, 5, 999); // not in the opponent's first eleven
    MatchEntities_LoadTeamTactics();
    // Takers come out as 1 to 11: the stored 0 gives 1 and the stored 15 gives 11.
    EXPECT_EQ(MatchEntities_GetSetPieceTaker(0, 0), 1);
    EXPECT_EQ(MatchEntities_GetSetPieceTaker(0, 1), 11);
    // Mark targets are slots counted from 0, so player 105 is slot 5. A player outside the
    // opponent's eleven gives 11, one past the last slot, and a slot with no pair set gives -1.
    EXPECT_EQ(MatchEntities_GetMarkTarget(0, 4), 5);
    EXPECT_EQ(MatchEntities_GetMarkTarget(0, 5), 11);
    EXPECT_EQ(MatchEntities_GetMarkTarget(0, 6), -1);
}

TEST_F(MatchEntitiesTest, TouchEventsArePublishedInTheRulesStep)
{
    MatchEntities_FrameStart();
    MatchEntities_LatchTouchEvent(1);
    // A latched touch stays hidden until the publish step, so readers earlier in the frame do not
    // see it.
    EXPECT_FALSE(MatchEntities_WasControlGained());
    MatchEntities_PublishTouchEvents();
    EXPECT_TRUE(MatchEntities_WasControlGained());
    EXPECT_FALSE(MatchEntities_WasBallTouched());
    MatchEntities_FrameStart();
    // Nothing was latched in this new frame, so publishing takes the earlier event away.
    MatchEntities_PublishTouchEvents();
    EXPECT_FALSE(MatchEntities_WasControlGained());
}

TEST_F(MatchEntitiesTest, BindMenAndModelsRegistry)
{
    FootballerModels_Reset();
    // These addresses point at no object. They serve only as distinct values to compare, and must
    // not be dereferenced.
    Man *man = reinterpret_cast<Man *>(0x1000);
    Man *sub = reinterpret_cast<Man *>(0x2000);
    FootballerModels_Set(ManRef{1, 9}, man);
    FootballerModels_SetBench(0, 2, sub);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0, 0, 0);
    MatchEntities_BindMen();
    EXPECT_EQ(Footballer_GetMan(MatchEntities_GetMan(1, 9)), man);
    // A slot with no registered model is bound to null.
    EXPECT_EQ(Footballer_GetMan(MatchEntities_GetMan(0, 0)), nullptr);
    ManRef where{};
    EXPECT_TRUE(FootballerModels_FindOnPitch(&where, man));
    EXPECT_EQ(where.slot, 9);
    // Pitch and bench are searched separately, so a substitute is not found among the men on the
    // pitch.
    EXPECT_FALSE(FootballerModels_FindOnPitch(&where, sub));
    int team = -1, bench = -1;
    EXPECT_TRUE(FootballerModels_FindOnBench(&team, &bench, sub));
    EXPECT_EQ(bench, 2);
}

TEST(MatchEntitiesMaps, Helpers)
{
    EXPECT_EQ(MatchEntities_ClampFormation(12), 12);
    // A negative formation goes to 12, the own shape, and not to 0.
    EXPECT_EQ(MatchEntities_ClampFormation(-1), 12);
    EXPECT_EQ(MatchEntities_ClampFormation13(14), 13);
    EXPECT_EQ(MatchEntities_ChoiceToRoutine(8), 9);
    EXPECT_EQ(MatchEntities_ChoiceToRoutine(9), 10);
    // This undoes the mapping above: choice 9 becomes routine 10, and routine 10 becomes choice 9
    // again.
    EXPECT_EQ(MatchEntities_RoutineToChoice(10), 9);
    EXPECT_EQ(MatchEntities_PadPosition(2), 3);
    EXPECT_EQ(MatchEntities_PadPosition(7), 4);
    EXPECT_EQ(MatchEntities_TeamToSide(5), 2);
    MatchEntities_ResetTuningValues();
    EXPECT_FLOAT_EQ(MatchEntities_GetTuningValue(0), 3.66f);
    EXPECT_FLOAT_EQ(MatchEntities_GetTuningValue(3), 0.0f);
}
