// The cutscene director: events to categories, the variant table (seeded),
// casting around a man and the staging of a card, through its public
// functions and the real match entities and foul report.
#include "game/presentation/CutsceneDirector.h"

#include "Core/system/CRand.h"
#include "game/characters/Man.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/rules/FoulReport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CutsceneDirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GameData::Init();
        MatchEntities_Reset();
        MatchEntities_SetKeeperPractice(0);
        GameSettings_SetOptionAt28(1);
        FoulReport_Clear();
        CutsceneDirector_Reset();
        Cutscene_ResetCast();
        // Every man on the pitch has a model, far away unless placed.
        for (int team = 0; team < 2; team++)
            for (int slot = 0; slot < 11; slot++) {
                Footballer *f = MatchEntities_GetMan(team, slot);
                Footballer_Reset(f, ManRef{team, slot}, 100.0f + (float)slot, 0.0f, 0.0f);
                Footballer_SetMan(f, &model);
            }
    }
    void TearDown() override
    {
        for (int team = 0; team < 2; team++)
            for (int slot = 0; slot < 11; slot++) Footballer_SetMan(MatchEntities_GetMan(team, slot), nullptr);
        FoulReport_Clear();
        Cutscene_ResetCast();
        Cutscene_SetOffset(0.0f, 0.0f);
        MatchEntities_Reset();
        GameData::DeInit();
        TestEngine_Stop();
    }
    static void Place(int team, int slot, float x, float z)
    {
        const Vector4 p = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(MatchEntities_GetMan(team, slot), &p);
    }
    Man model{};
};

TEST_F(CutsceneDirectorTest, TheCatalogueHasItsTwelveEvents)
{
    const std::set<int> events = {5, 11, 12, 13, 15, 16, 17, 18, 19, 28, 29, 31};
    for (int e = -1; e <= 40; e++) EXPECT_EQ(Cutscene_HasEvent(e), events.count(e) ? 1 : 0) << e;
}

TEST_F(CutsceneDirectorTest, CategoryOfEachEvent)
{
    Footballer *offender = MatchEntities_GetMan(1, 4), *victim = MatchEntities_GetMan(0, 7);
    const struct {
        int event, card, injury, category;
    } cases[] = {
        {5, 0, 0, 34},  {11, 0, 0, 37}, {12, 0, 0, 38}, {13, 0, 0, 14}, {15, 0, 0, 0},  {17, 0, 0, 28},
        {28, 0, 0, 24}, {29, 0, 0, 25}, {16, 1, 0, 2},  {16, 2, 0, 3},  {16, 3, 0, 4},  {16, 0, 0, 0},
        {18, 0, 1, 10}, {18, 0, 0, 0},  {18, 1, 0, 0},  {4, 0, 0, 0},   {30, 0, 0, 0},  {0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        FoulReport_Set(offender, victim, c.injury);
        FoulReport_SetCard(c.card);
        EXPECT_EQ(Cutscene_CategoryOf(c.event), c.category) << c.event << " card " << c.card << " injury " << c.injury;
    }
}

TEST_F(CutsceneDirectorTest, NoCategoryWithTheOptionOffOrInKeeperPractice)
{
    for (int e : {5, 11, 13, 16, 17, 31}) {
        GameSettings_SetOptionAt28(0);
        EXPECT_EQ(Cutscene_CategoryOf(e), 0) << e;
        GameSettings_SetOptionAt28(1);
        MatchEntities_SetKeeperPractice(1);
        EXPECT_EQ(Cutscene_CategoryOf(e), 0) << e;
        MatchEntities_SetKeeperPractice(0);
    }
}

TEST_F(CutsceneDirectorTest, VariantsFixedAndRandomWithinTheirRanges)
{
    const struct {
        int category, lo, hi;
    } cases[] = {
        {2, 1, 3},   {3, 1, 3}, {4, 2, 2},  {5, 1, 2},   {14, 2, 3},  {28, 3, 3},   {33, 1, 13}, {6, 1, 1},
        {10, 1, 1}, {24, 1, 1}, {25, 1, 1}, {34, 1, 1},  {37, 1, 1},  {38, -1, -1}, {0, -1, -1}, {44, -1, -1},
        {-3, -1, -1},
    };
    CRand_Seed(7);
    for (const auto &c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; i++) seen.insert(Cutscene_VariantOf(c.category));
        EXPECT_EQ(*seen.begin(), c.lo) << c.category;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.category;
        EXPECT_EQ((int)seen.size(), c.hi - c.lo + 1) << c.category << ": every variant drawn";
    }
}

TEST_F(CutsceneDirectorTest, CastingOrdersEachTeamByDistanceWithTheManFirst)
{
    // Around team 1's man 6 at (10, 0): team 1's men 3 and 9 are nearest,
    // team 0's man 8 is nearest of his team, then man 2.
    Place(1, 6, 10.0f, 0.0f);
    Place(1, 3, 9.0f, 0.0f);
    Place(1, 9, 12.0f, 0.0f);
    Place(0, 8, 10.0f, 1.0f);
    Place(0, 2, 10.0f, -5.0f);
    // Without a model a man counts as 1000 m away, behind everyone placed.
    Footballer_SetMan(MatchEntities_GetMan(0, 0), nullptr);
    Place(0, 0, 10.0f, 0.5f);
    const ManRef man = {1, 6};
    Cutscene_CastAround(&man, 1, 0);
    // Side 1: the sides are swapped, so team 1 leads the table.
    EXPECT_EQ(Cutscene_GetCastEntry(0), 16 + 6);
    EXPECT_EQ(Cutscene_GetCastEntry(1), 16 + 3);
    EXPECT_EQ(Cutscene_GetCastEntry(2), 16 + 9);
    EXPECT_EQ(Cutscene_GetCastEntry(16), 8);
    EXPECT_EQ(Cutscene_GetCastEntry(17), 2);
    EXPECT_EQ(Cutscene_GetCastEntry(16 + 10), 0) << "the man without a model comes last";
    // The bench entries keep their places.
    for (int i = 11; i < 16; i++) {
        EXPECT_EQ(Cutscene_GetCastEntry(i), 16 + i);
        EXPECT_EQ(Cutscene_GetCastEntry(16 + i), i);
    }
    // Side 0 keeps team 0 first.
    Cutscene_CastAround(&man, 0, 0);
    EXPECT_EQ(Cutscene_GetCastEntry(0), 8);
    EXPECT_EQ(Cutscene_GetCastEntry(16), 16 + 6);
}

TEST_F(CutsceneDirectorTest, CastingWithoutAManUsesTheFallbackPointOrTheKeeper)
{
    Place(0, 5, 0.0f, -39.0f); // beside (0, 0, -40)
    Place(0, 0, 50.0f, 0.0f);  // team 0's keeper
    Place(0, 4, 49.0f, 0.0f);
    Cutscene_CastAround(nullptr, 0, 1);
    EXPECT_EQ(Cutscene_GetCastEntry(0), 5);
    Cutscene_CastAround(nullptr, 0, 0);
    EXPECT_EQ(Cutscene_GetCastEntry(0), 0);
    EXPECT_EQ(Cutscene_GetCastEntry(1), 4);
}

TEST_F(CutsceneDirectorTest, ACardFocusesTheOffenderWithTheVictimCastBesideHim)
{
    Footballer *offender = MatchEntities_GetMan(1, 4), *victim = MatchEntities_GetMan(0, 7);
    Place(1, 4, 60.0f, 40.0f);
    Place(1, 2, 58.0f, 40.0f);
    Place(0, 7, 0.0f, 0.0f);
    Place(0, 3, 59.0f, 41.0f);
    FoulReport_Set(offender, victim, 0);
    FoulReport_SetCard(FOULCARD_YELLOW);
    Cutscene_Stage(Cutscene_CategoryOf(16), 1);
    const ManRef *focus = Cutscene_GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->team, 1);
    EXPECT_EQ(focus->slot, 4);
    // The offset is his place scaled, within its limits.
    float x = 0, z = 0;
    Cutscene_GetOffset(&x, &z);
    EXPECT_FLOAT_EQ(x, 46.0f);
    EXPECT_FLOAT_EQ(z, 29.0f);
    // Cast around him on his side: the victim counted where the offender
    // stands, so he leads his team; then put back.
    EXPECT_EQ(Cutscene_GetCastEntry(0), 16 + 4);
    EXPECT_EQ(Cutscene_GetCastEntry(1), 16 + 2);
    EXPECT_EQ(Cutscene_GetCastEntry(16), 7);
    EXPECT_EQ(Cutscene_GetCastEntry(17), 3);
    EXPECT_FLOAT_EQ(Footballer_GetPosition(victim)->x, 0.0f);
    EXPECT_FLOAT_EQ(Footballer_GetPosition(victim)->z, 0.0f);
    EXPECT_EQ(Cutscene_GetMirrorX(), 0);
    EXPECT_EQ(Cutscene_GetMirrorZ(), 0);
}

TEST_F(CutsceneDirectorTest, AnEventWithoutACutsceneStartsNothingAndKeepsTheStaging)
{
    const ManRef man = {0, 3};
    Cutscene_CastAround(&man, 1, 0);
    const int lead = Cutscene_GetCastEntry(0);
    for (int e : {12, 15, 16}) {
        EXPECT_EQ(Cutscene_PlayEvent(e, 0), 0) << e;
        EXPECT_EQ(Cutscene_GetEvent(), e);
        EXPECT_EQ(Cutscene_IsPlaying(), 0);
        EXPECT_EQ(Cutscene_GetCastEntry(0), lead) << e << ": not staged";
    }
    EXPECT_EQ(Cutscene_GetFocus(), nullptr);
    // A staged event whose script the archive lacks plays nothing either.
    EXPECT_EQ(Cutscene_PlayEvent(5, 0), 0);
    EXPECT_EQ(Cutscene_IsPlaying(), 0);
    ASSERT_NE(Cutscene_GetFocus(), nullptr);
    EXPECT_EQ(Cutscene_GetCastEntry(0), 0) << "staged with the identity cast";
}

} // namespace
