/*
 * Tests a table of tunable values that is laid out in pages and changed by a script. Each item
 * points at one variable, so a script assignment goes from key to item to a field of g_tweak,
 * where the tests read it back. Some items also run a callback, which here switches players on or
 * off or starts a competition. That is why the fixture brings up the engine, the record, the hooks
 * and the script host before a test runs.
 */
#include "game/match/MatchEntities.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "tests/support/TestRecord.h"
#include "game/common/Tweak.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {
// The table is registered once per program; every test starts from the
// start values and an empty snapshot.
class TweakTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(16u << 20);
        TestRecord_Start(); // the competition tests start competitions in it
        GameHooks_Install();
        // Reset empties the pages first, so that RegisterAll fills them again from page 0. Without
        // it the page numbers used in the tests would not hold.
        TweakMenu_Reset();
        Tweak_ResetValues();
        TweakMenu_RegisterAll();
        ScriptHost_Construct();
        ScriptHost_Open();
        // All 22 players start active, so a player found inactive later was switched off by the
        // script under test.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, 1);
    }
    // The script host and the record are closed while the engine they were started on is still
    // running.
    void TearDown() override
    {
        ScriptHost_Close();
        ScriptHost_FreeStrings();
        TestRecord_Stop();
        TestEngine_Stop();
    }
    // Gives the script's length explicitly and returns false when the script fails to run.
    static bool Run(const std::string &script)
    {
        return Tweak_RunScript(TweakMenu_GetPages(), script.c_str(), (uint32_t)script.size());
    }
    static TweakItem *Item(int page, int index) { return &TweakMenu_GetPages()[page].items[index]; }
};
} // namespace

TEST_F(TweakTest, PagesAndItemsByKind)
{
    EXPECT_EQ(TweakMenu_GetPageCount(), 41);
    int floats = 0, ints = 0, toggles = 0, most = 0;
    // Walks all the page records and not just the 41 registered pages, so items that strayed into
    // an unused record would upset the totals.
    for (int p = 0; p < TWEAK_PAGE_RECORDS; p++) {
        const TweakPage &page = TweakMenu_GetPages()[p];
        if (page.count > most) most = page.count;
        for (int i = 0; i < page.count; i++) {
            const TweakItem &it = page.items[i];
            // Exactly one of the three pointers is set, and that alone tells an item's kind. The
            // three totals below therefore add up to the number of items: 218 + 38 + 94 = 350.
            ASSERT_EQ((it.floatVar != nullptr) + (it.intVar != nullptr) + (it.toggleVar != nullptr), 1);
            floats += it.floatVar != nullptr;
            ints += it.intVar != nullptr;
            toggles += it.toggleVar != nullptr;
        }
    }
    EXPECT_EQ(floats, 218);
    EXPECT_EQ(ints, 38);
    EXPECT_EQ(toggles, 94);
    EXPECT_EQ(most, 27);
    EXPECT_STREQ(TweakMenu_GetPages()[0].title, "ARROW COLOURS");
    EXPECT_STREQ(TweakMenu_GetPages()[40].title, "NEW FORMATIONS TEST");
    EXPECT_EQ(TweakMenu_GetPages()[44].count, 0);
    // Start values, including those outside their own range.
    EXPECT_EQ(g_tweak.ballSpeed, 30.0f);
    EXPECT_EQ(g_tweak.autoLoftAttackAreaHeight, 35.0f);
    EXPECT_EQ(g_tweak.skillLevelTeam1, 0);
    EXPECT_EQ(g_tweak.offsideDelay, 2500);
    EXPECT_EQ(g_tweak.allowBallUpdate, 1);
}

TEST_F(TweakTest, PageAndItemLimits)
{
    TweakMenu_Reset();
    int32_t v = 0;
    TweakMenu_AddInt("orphan", &v, 0, 1, 1, nullptr); // before any page: ignored
    EXPECT_EQ(TweakMenu_GetPages()[0].count, 0);
    for (int p = 0; p < 50; p++) TweakMenu_AddPage("P");
    EXPECT_EQ(TweakMenu_GetPageCount(), TWEAK_MAX_PAGES);
    // The refused pages leave the last accepted one, index 43, as the current page. The 40 toggles
    // go there until it is full, and the rest must not spill into record 44.
    for (int i = 0; i < 40; i++) TweakMenu_AddToggle("T", &v, nullptr);
    EXPECT_EQ(TweakMenu_GetPages()[43].count, TWEAK_ITEMS_PER_PAGE);
    EXPECT_EQ(TweakMenu_GetPages()[44].count, 0);
}

TEST_F(TweakTest, ScriptKeysFindTheirItems)
{
    // Underscores in a script key stand for the spaces of the label, and the key is found even
    // though it lacks the label's trailing space.
    EXPECT_STREQ(Tweak_FindItem("Ball_Into_Space_Debug")->label, "Ball Into Space Debug ");
    EXPECT_STREQ(Tweak_FindItem("Zoom")->label, "Zoom");
    EXPECT_EQ(Tweak_FindItem("Zoom")->floatVar, &g_tweak.zoom);
    EXPECT_STREQ(Tweak_FindItem("")->label, "Arrow 1 R");
    EXPECT_EQ(Tweak_FindItem("No_Such_Item"), nullptr);

    // The nested Ball table only groups its keys: Max_Bend is looked up by its own name, just like
    // the keys that other tests write directly under TSTweaks.
    ASSERT_TRUE(Run("TSTweaks = { Ball = { Max_Bend = 200, Forced_Value = 50 }, [1] = 99 }"));
    EXPECT_EQ(g_tweak.maxBend, 200.0f); // the variable behind both "Max Bend" items
    EXPECT_EQ(g_tweak.forcedValue, 50.0f);
    EXPECT_EQ(g_tweak.forcedValue12, 100.0f); // the second "Forced Value" is unreachable
    EXPECT_EQ(g_tweak.arrow1R, 99);          // a numeric key is the empty name
}

TEST_F(TweakTest, ValuesByKindAreTruncatedClampedAndChecked)
{
    // One script mixes good and bad values, so a refused one must not stop the others: Zoom = 'x'
    // changes nothing, yet Offside_Delay = 123456 still arrives and is held at its maximum, 10000.
    ASSERT_TRUE(Run("TSTweaks = { Sprint_Fitness = 2.9, Opponent_Pressure = -2.9,"
                    " Display_FPS = 1, Render_Fans = true, Ball_Speed = 0, Zoom = 'x',"
                    " Air_Resistance = 0/0, Helper_Alpha = 1/0, Offside_Delay = 123456 }"));
    EXPECT_EQ(g_tweak.sprintFitness, 2);
    EXPECT_EQ(g_tweak.opponentPressure, 1);   // -2 truncated, then held at the minimum 1
    EXPECT_EQ(g_tweak.displayFps, 0);         // toggles take booleans only
    EXPECT_EQ(g_tweak.renderFans, 1);
    EXPECT_EQ(g_tweak.ballSpeed, 20.0f);      // never zero: held at the minimum
    EXPECT_EQ(g_tweak.zoom, 1.0f);            // wrong type: left alone
    EXPECT_EQ(g_tweak.airResistance, 0.0057f); // NaN refused
    EXPECT_EQ(g_tweak.helperAlpha, 0.6f);     // infinity refused
    EXPECT_EQ(g_tweak.offsideDelay, 10000);
}

TEST_F(TweakTest, ChangedTestsNeedTheScript)
{
    TweakItem *zoom = Tweak_FindItem("Zoom");
    // The value has moved away from its start value 1, but while no script is loaded there is
    // nothing to compare it with, so no change is reported.
    g_tweak.zoom = 2.0f;
    EXPECT_FALSE(Tweak_IsItemChanged(zoom, 19, 0));
    EXPECT_FALSE(Tweak_IsPageChanged(&TweakMenu_GetPages()[19], 19));

    // A failing script applies nothing and leaves the flag clear.
    EXPECT_FALSE(Run("TSTweaks = {"));
    EXPECT_FALSE(Tweak_IsScriptLoaded());

    // A script without TSTweaks still counts as loaded.
    ASSERT_TRUE(Run("Other = 1"));
    EXPECT_TRUE(Tweak_IsScriptLoaded());
    ASSERT_EQ(Item(19, 0), zoom);
    // Loading took the current 2.0 as the reference, so the item counts as unchanged although it
    // differs from its start value. Only the step to 3.0 below makes it changed.
    EXPECT_FALSE(Tweak_IsItemChanged(zoom, 19, 0));
    g_tweak.zoom = 3.0f;
    EXPECT_TRUE(Tweak_IsItemChanged(zoom, 19, 0));
    EXPECT_TRUE(Tweak_IsPageChanged(&TweakMenu_GetPages()[19], 19));
    EXPECT_FALSE(Tweak_IsPageChanged(&TweakMenu_GetPages()[18], 18));
}

TEST_F(TweakTest, PlayerCountCallbackKeepsTheHighestSlots)
{
    struct Case {
        int k;
        int firstActive;
    } cases[] = {{3, 8}, {10, 1}, {0, 11}};
    // The number counts outfield players, and the highest slots stay: with 3, slots 11 - 3 = 8 to
    // 10 are active. The cases share one match, so going from 3 to 10 also shows that slots 1 to 7
    // are switched on again.
    for (const Case &c : cases) {
        std::string script = "TSTweaks = { Number_Of_Players_Team_1 = " + std::to_string(c.k) + " }";
        ASSERT_TRUE(Run(script));
        EXPECT_EQ(MatchEntities_IsManActive(0, 0), 1) << c.k; // the keeper is never touched
        for (int slot = 1; slot < 11; slot++)
            EXPECT_EQ(MatchEntities_IsManActive(0, slot), slot >= c.firstActive ? 1 : 0) << c.k << " " << slot;
        // The other team must not be touched by team 1's setting.
        for (int slot = 0; slot < 11; slot++) EXPECT_EQ(MatchEntities_IsManActive(1, slot), 1);
    }
}

TEST_F(TweakTest, CompetitionTestCallbacks)
{
    // The cup of sixteen of the twenty clubs, two groups, is started and,
    // with no human club, played out to its last round.
    ASSERT_TRUE(Run("TSTweaks = { Run_new_matches_test = true }"));
    EXPECT_EQ(Competition_GetTeamCount(), 16);
    // The pointer is taken once and read again after the second script, so it relies on both
    // competitions writing their rules into the same record.
    const CompetitionRules *rules = &GameData::GetCompetition()->rules;
    EXPECT_EQ(rules->kind, 3);
    EXPECT_EQ(rules->teamCount, 16);
    EXPECT_EQ(rules->legs, 1);
    EXPECT_EQ(rules->groupCount, 2);
    EXPECT_EQ(Competition_GetKind(), 3);
    EXPECT_EQ(Competition_GetRoundIndex(Competition_GetCurrentRound()), Competition_CountRounds() - 1);
    // Sixteen clubs meeting in pairs give 16 / 2 = 8 fixtures in the first round.
    EXPECT_EQ(Competition_CountPlayedFixtures(Competition_GetRound(0)), 8);
    // The single match of two of the six clubs is only set up.
    ASSERT_TRUE(Run("TSTweaks = { Run_new_fixtures_setup_test = true }"));
    EXPECT_EQ(Competition_GetTeamCount(), 2);
    EXPECT_EQ(Competition_GetKind(), 0);
    EXPECT_EQ(rules->kind, 0);
    EXPECT_EQ(rules->teamCount, 2);
    EXPECT_EQ(rules->legs, 1);
    EXPECT_EQ(rules->groupCount, 1);
    EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(0)), 1);
    EXPECT_EQ(Competition_GetRoundIndex(Competition_GetCurrentRound()), 0);
}

TEST_F(TweakTest, ScriptLineRoundTrip)
{
    char line[128];
    // The line must be valid inside the TSTweaks table as it stands, so it ends in a comma. The
    // label's trailing space comes out as a trailing underscore, and a toggle is written as a
    // boolean because the script accepts nothing else for it.
    Tweak_FormatScriptLine(line, Tweak_FindItem("Ball_Into_Space_Debug"));
    EXPECT_STREQ(line, "\t\tBall_Into_Space_Debug_ = false,\n");
    Tweak_FormatScriptLine(line, Tweak_FindItem("Offside_Delay"));
    EXPECT_STREQ(line, "\t\tOffside_Delay = 2500,\n");
    g_tweak.headSize = 2.5f;
    Tweak_FormatScriptLine(line, Tweak_FindItem("Head_Size"));
    std::string script = std::string("TSTweaks = {\n") + line + "}";
    // Moves the value away from 2.5 first, so the final check passes only if the script really
    // restored it.
    g_tweak.headSize = 1.0f;
    ASSERT_TRUE(Run(script));
    EXPECT_EQ(g_tweak.headSize, 2.5f);
}

TEST_F(TweakTest, RatingInterpolationAndFanSwap)
{
    EXPECT_FLOAT_EQ(Tweak_LerpByTeamRating(0, 0.0f, 3.0f), 1.0f); // start ratings: t = 1/3
    struct Case {
        float rating, expected;
    } cases[] = {{10, 10}, {20, 10}, {65, 15}, {80, 10.0f + 20.0f / 3.0f}, {110, 20}, {150, 20}};
    // The ratings 20 to 110 map to t from 0 to 1 and are held at the ends. A rating of 65 gives
    // (65 - 20) / 90 = 0.5 and so 15, while 80 gives 2/3.
    for (const Case &c : cases) {
        Tweak_SetTeamRating(1, c.rating);
        EXPECT_FLOAT_EQ(Tweak_LerpByTeamRating(1, 10.0f, 20.0f), c.expected) << c.rating;
    }
    // Puts back 50, for which t is (50 - 20) / 90 = 1/3, the same as for the start ratings.
    Tweak_SetTeamRating(1, 50);

    // The toggle exchanges two sets of values, so the second call must bring back the first set
    // exactly.
    Tweak_ToggleAltFanSetup();
    EXPECT_EQ(g_tweak.passFan1Radius, 170.0f);
    EXPECT_EQ(g_tweak.fan5DistInYards, 60.0f);
    Tweak_ToggleAltFanSetup();
    EXPECT_EQ(g_tweak.passFan1Radius, 15.0f);
    EXPECT_EQ(g_tweak.fan5DistInYards, 10.0f);
}
