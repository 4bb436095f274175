#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Restart.h"
#include "game/rules/StoppageReaction.h"

#include <gtest/gtest.h>

namespace {

// Every man of both teams stands within 40 m of the ball at (20, 0, 0),
// facing along +z (4 m ahead stays on the pitch), slots in order.
class StoppageReactionTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = MatchEntities_GetMan(t, s);
                Footballer_Reset(f, ManRef{t, s}, 0.0f, 10.0f + (float)s, -10.0f + (float)t);
                Footballer_SetEndHeading(f, 1.5707964f);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
            }
        MatchEntities_BuildActiveList();
        const Vector4 ball = {20.0f, 0.11f, 0.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &ball);
        Possession_Init();
        SetPieceState_Reset();
        MatchPhase_Reset();
        Restart_Init();
        StoppageReaction_Init();
        StoppageReaction_Enable();
    }
    static int Enlisted(int team)
    {
        int n = 0;
        for (int s = 0; s < 11; s++) n += StoppageReaction_IsEnlisted(ManRef{team, s});
        return n;
    }
    static void Holder(int team, int slot) { Possession_GiveBallTo(MatchEntities_GetMan(team, slot)); }
};

TEST_F(StoppageReactionTest, EnlistRefusesKindsOfThirteenUpDuplicatesAndAFullList)
{
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 3}, kStoppageReactionNone), 0);
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 3}, 2), 1);
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 3}, 4), 0) << "already enlisted";
    for (int s = 0; s < 11; s++) StoppageReaction_Enlist(ManRef{1, s}, 1);
    EXPECT_EQ(StoppageReaction_GetCount(), kStoppageReactionMaxEntries);
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{1, 10}), 1) << "the twelfth entry";
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 5}, 1), 0) << "the list is full";
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 5}), 0);
}

TEST_F(StoppageReactionTest, RemoveMovesTheLastEntryIntoThePlace)
{
    StoppageReaction_Enlist(ManRef{0, 1}, 0);
    StoppageReaction_Enlist(ManRef{0, 2}, 3);
    StoppageReaction_Enlist(ManRef{1, 5}, 9);
    EXPECT_EQ(StoppageReaction_Remove(0), 1);
    EXPECT_EQ(StoppageReaction_GetCount(), 2);
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 1}), 0);
    const StoppageReactionEntry *e = StoppageReaction_GetEntry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->team, 1);
    EXPECT_EQ(e->slot, 5);
    EXPECT_EQ(e->kind, 9);
    EXPECT_EQ(StoppageReaction_Remove(0), 1) << "his index followed him";
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{1, 5}), 0);
    EXPECT_EQ(StoppageReaction_Remove(3), 0);
}

TEST_F(StoppageReactionTest, EnlistedOnlyWhileEnabledAndClearEmptiesEverything)
{
    StoppageReaction_Enlist(ManRef{0, 4}, 5);
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 4}), 1);
    StoppageReaction_Clear();
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 4}), 0);
    StoppageReaction_Enable();
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 4}), 0) << "clear took his flag";
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 4}, 5), 1);
    // Init clears the whole list too.
    StoppageReaction_Init();
    StoppageReaction_Enable();
    EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{0, 4}), 0);
    EXPECT_EQ(StoppageReaction_Enlist(ManRef{0, 4}, 5), 1);
}

TEST_F(StoppageReactionTest, TableRowsMatchOnTheMaskedConditionsOnly)
{
    // The key man celebrating in open play, facing into the pitch: rows
    // with c0 = 1, c3 = 1 and anything elsewhere unmasked.
    const int32_t keyV[6] = {1, 0, 0, 1, 0, 0}, keyM[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 50; i++) {
        const int kind = StoppageReaction_ChooseKind(keyV, keyM);
        EXPECT_TRUE(kind == 4 || kind == 5 || kind == 6 || kind == 7) << kind;
    }
    // Another man of the team that did not celebrate, facing off the pitch
    // in a shoot-out: c2, c3 = 1 (negated), c4, c5 masked.
    const int32_t v[6] = {0, 0, 1, 0, 1, 1}, m[6] = {0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 50; i++) EXPECT_EQ(StoppageReaction_ChooseKind(v, m), 8);
    // The other team's keeper, his team celebrating: rows 2, 9 and 11.
    const int32_t keeper[6] = {0, 1, 0, 1, 0, 0}, keeperM[6] = {0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 20; i++) {
        const int kind = StoppageReaction_ChooseKind(keeper, keeperM);
        EXPECT_TRUE(kind == 1 || kind == 2 || kind == 5) << kind;
    }
    const int32_t none[6] = {0, 0, 0, 0, 0, 0}, allM[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(StoppageReaction_ChooseKind(none, allM), kStoppageReactionNone);
}

TEST_F(StoppageReactionTest, GoalKickEnlistsUpToFourNearMenAndTheKeyManOfTheKeyTeamOnly)
{
    // Team 0's goal kick: team 1 (b) is the key team, its last holder slot 9
    // the key man; slots 0..3 are listed first.
    SetPieceState_SetTeam(0);
    SetPieceState_SetRestartType(RESTART_GOAL_KICK);
    Holder(1, 9);
    StoppageContext c;
    ASSERT_EQ(StoppageReaction_BuildContext(&c), 1);
    EXPECT_EQ(c.keyTeam, 1);
    EXPECT_EQ(c.keyMan, 9);
    StoppageReaction_Assign();
    EXPECT_EQ(Enlisted(0), 0) << "the other team never reacts at a goal kick";
    EXPECT_LE(Enlisted(1), 5);
    for (int s = 4; s < 11; s++) {
        if (s == 9) continue;
        EXPECT_EQ(StoppageReaction_IsEnlisted(ManRef{1, s}), 0) << "a fifth man near the ball: " << s;
    }
    // The key man is on top of the four, when his reaction has a row.
    int listed = 0;
    for (int s = 0; s < 4; s++) listed += StoppageReaction_IsEnlisted(ManRef{1, s});
    EXPECT_GE(listed + StoppageReaction_IsEnlisted(ManRef{1, 9}), 1);
}

TEST_F(StoppageReactionTest, CornerConcededByAnOutfieldManHasNoReactions)
{
    SetPieceState_SetTeam(0);
    SetPieceState_SetRestartType(RESTART_CORNER);
    Holder(1, 4);
    StoppageContext c;
    EXPECT_EQ(StoppageReaction_BuildContext(&c), 0);
    StoppageReaction_Assign();
    EXPECT_EQ(StoppageReaction_GetCount(), 0);
    // Off the keeper: the attacking team is keyed.
    Holder(1, 0);
    ASSERT_EQ(StoppageReaction_BuildContext(&c), 1);
    EXPECT_EQ(c.keyTeam, 0);
}

TEST_F(StoppageReactionTest, NoContextForOtherRestarts)
{
    for (int type : {RESTART_THROW_IN, RESTART_FREE_KICK, RESTART_PENALTY, RESTART_KEEPER_HOLDS}) {
        SetPieceState_SetRestartType(type);
        StoppageContext c;
        EXPECT_EQ(StoppageReaction_BuildContext(&c), 0) << type;
        EXPECT_EQ(c.keyTeam, 0);
        EXPECT_EQ(c.plainEnlist, 0);
        StoppageReaction_Assign();
        EXPECT_EQ(StoppageReaction_GetCount(), 0) << type;
    }
}

} // namespace
