// The squad list templates on panels built in code over a small world: the
// width placeholders a club without players keeps, the names (surname alone
// for a player without a first name), the split list's columns and links,
// and the background that narrows with the stars hidden.
#include "game/data/WorldDb.h"
#include "game/screens/SquadList.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <string>

namespace {

constexpr int kClubs = 2;
// The index counts from 0, while the squad list's rows count from 1, so this player stands in row
// 4.
constexpr int kNoFirstName = 3; // club 0's fourth player

// The world holds two clubs of sixteen players and the screens start with one empty panel, "List".
// A test has to fill that panel with MakeSquadList or MakeSplitList before it enters the list,
// because SetUp adds no gadgets.
class SquadListTest : public ::testing::Test {
protected:
    TestWorld world;
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    ScreenSet screens;
    Panel *panel = nullptr;

    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, kClubs * 16, {0, 16});
        // The first name is taken away before Start is handed the spec, so the world is built with
        // the gap already in it.
        attrib.players[kNoFirstName].firstName = -1;
        TestWorld_AddClubs(&attrib, kClubs);
        world.Start(&attrib, &names);
        screens.Make({"Base", "Host"});
        panel = screens.AddPanel("Host", "List");
    }
    void TearDown() override
    {
        // The screens go before the world, the reverse of the order in SetUp.
        screens.Free();
        world.Stop();
    }
    // A run like a script's grid: the first gadget, then n - 1 cells.
    template <class T> void AddRun(const char *name, int n)
    {
        screens.Add<T>(panel, name);
        // With n = 16 the names run from "NamesBox" over "NamesBox_00_01" to "NamesBox_00_15", so
        // cell i belongs to row i + 1 of the squad list.
        for (int i = 1; i < n; i++) {
            char cell[64];
            std::snprintf(cell, sizeof cell, "%s_00_%02d", name, i);
            screens.Add<T>(panel, cell);
        }
    }
    void MakeSquadList()
    {
        screens.Add<PlainBox>(panel, "Shadowbox");
        screens.Add<PlainBox>(panel, "BGBox");
        AddRun<TextBox>("NumbersBox", 16);
        AddRun<TextBox>("NamesBox", 16);
        AddRun<TextBox>("PlayerTypeBox", 16);
        AddRun<StarsBox>("StarBox", 16);
    }
    void MakeSplitList()
    {
        for (const char *bg : {"BGBox1", "BGBox2", "BGBox3", "BGBox4"}) screens.Add<PlainBox>(panel, bg);
        AddRun<TextBox>("NumbersBox", 8);
        // The names are selectable buttons here, not the plain texts of the squad list, because
        // the test reads their left and right links.
        AddRun<SelectableButton>("NamesBox", 8);
        AddRun<TextBox>("PlayerTypeBox", 8);
        AddRun<StarsBox>("StarBox", 8);
        AddRun<TextBox>("NumbersBox2", 8);
        AddRun<SelectableButton>("NamesBox2", 8);
        AddRun<TextBox>("PlayerTypeBox2", 8);
        AddRun<StarsBox>("StarBox2", 8);
    }
    static std::string Text(Gadget *g)
    {
        const TextBox *t = dynamic_cast<const TextBox *>(g);
        return t && t->GetText() ? t->GetText() : "<none>";
    }
};

TEST_F(SquadListTest, AClubWithoutPlayersKeepsThePlaceholders)
{
    MakeSquadList();
    SquadList_SetTeam(SQUADLIST_DEFAULT_CLUB); // no such club in this world
    SquadList_OnEnter(panel);
    for (int row = 1; row <= SQUADLIST_ROWS; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Text(SquadList_GetRowNumber(row)), std::to_string(row));
        EXPECT_EQ(Text(SquadList_GetRowName(row)), SQUADLIST_NAME_PLACEHOLDER);
        EXPECT_EQ(Text(SquadList_GetRowCategory(row)), SQUADLIST_CATEGORY_PLACEHOLDER);
        // The stars are checked against a range, 1 to SQUADLIST_MAX_STARS, and not against one
        // value as the texts are.
        const StarsBox *stars = dynamic_cast<StarsBox *>(SquadList_GetRowStars(row));
        ASSERT_NE(stars, nullptr);
        EXPECT_GE(stars->GetValue(), 1.0f);
        EXPECT_LE(stars->GetValue(), (float)SQUADLIST_MAX_STARS);
    }
    // The fill waits for a club that has players.
    EXPECT_EQ(SquadList_GetRefresh(), 1);
    // Entering found no players and left the request set. With a club that has some, the next
    // update fills the rows and clears it; club 1 starts at player 16.
    SquadList_SetTeam(TestWorld_Club(1));
    SquadList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(SquadList_GetRefresh(), 0);
    EXPECT_EQ(Text(SquadList_GetRowName(1)), "F16.P16");
    // Valid rows are 1 to 16, so 0 and 17 lie just outside on either side and give null.
    EXPECT_EQ(SquadList_GetRowName(0), nullptr);
    EXPECT_EQ(SquadList_GetRowName(17), nullptr);
}

TEST_F(SquadListTest, APlayerWithoutAFirstNameShowsHisSurnameAlone)
{
    MakeSquadList();
    SquadList_SetTeam(TestWorld_Club(0));
    SquadList_OnEnter(panel);
    EXPECT_EQ(Text(SquadList_GetRowName(1)), "F0.P0");
    // Without a first name the dot goes too: the text is "P3", not ".P3".
    EXPECT_EQ(Text(SquadList_GetRowName(kNoFirstName + 1)), "P3");
    EXPECT_EQ(Text(SquadList_GetRowName(16)), "F15.P15");
    // A refresh asked later refills; nothing changes without one.
    WorldDb_SetPlayerSurname(0, "Q0");
    // The fill on entering left no request behind, so this update keeps the old text although the
    // world already has the new surname.
    SquadList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(Text(SquadList_GetRowName(1)), "F0.P0");
    SquadList_SetRefresh(1);
    SquadList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(Text(SquadList_GetRowName(1)), "F0.Q0");
}

TEST_F(SquadListTest, HiddenStarsShrinkTheBackgroundByTheStarColumn)
{
    MakeSquadList();
    ScriptHost_Open();
    ASSERT_TRUE(DoScript("__value = 0 SplitListStarColumn = 420 SplitListBGwidth = 560", -1, "globals"));
    // Pushes the 0 on the Lua stack, so that a value lies there when ReadKeyword runs.
    lua_getglobal(ScriptHost_GetState(), "__value");
    StarsBox reader; // any star row reads the two globals
    reader.ReadKeyword("unknown");
    ScriptHost_Close();
    // Checked after the script host has closed: the width must outlive the Lua state it was read
    // from.
    ASSERT_FLOAT_EQ(StarsBox_GetSplitListStarColumn(), 420.0f);

    // The background is 16 narrower than the shadow in both cases. Hiding the stars takes off the
    // column of 420: 560 - 420 = 140 for the shadow and 140 - 16 = 124 for the background.
    const struct {
        int shown;
        float shadow, bg;
        bool starsHidden;
    } cases[] = {{1, 560.0f, 544.0f, false}, {0, 140.0f, 124.0f, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // The flag has to be set before OnEnter, after which the widths are read. The second pass
        // enters the same panel again, so it starts from the widths the first one left.
        SquadList_SetStarsShown(c.shown);
        SquadList_SetTeam(TestWorld_Club(0));
        SquadList_OnEnter(panel);
        EXPECT_FLOAT_EQ(panel->FindGadget("Shadowbox")->width, c.shadow);
        EXPECT_FLOAT_EQ(panel->FindGadget("BGBox")->width, c.bg);
        EXPECT_EQ(panel->FindGadget("BGBox")->colour, FrontEnd_GetMenuColour1());
        EXPECT_EQ(SquadList_GetRowStars(5)->IsHidden(), c.starsHidden);
    }
    // The flag is not part of the fixture, so it is put back to shown for the tests that follow.
    SquadList_SetStarsShown(1);
}

TEST_F(SquadListTest, TheSplitListFillsTwoColumnsAndLinksTheirRows)
{
    MakeSplitList();
    SquadSelect_SetTeam(SQUADLIST_DEFAULT_CLUB);
    SplitList_OnEnter(panel);
    // Rows count from 0 here, unlike in the squad list: 0 to 7 are the left column, 8 to 15 the
    // right one, and the number shown is the index plus one.
    EXPECT_EQ(Text(SquadSelect_GetRowWidget(0)), "1");
    EXPECT_EQ(Text(SquadSelect_GetRowWidget(8)), "9");
    EXPECT_EQ(Text(SquadSelect_GetRowWidget(15)), "16");
    EXPECT_EQ(Text(SplitList_GetRowName(12)), SQUADLIST_NAME_PLACEHOLDER);
    EXPECT_EQ(Text(SquadSelect_GetRowGadget(3)), SQUADLIST_CATEGORY_PLACEHOLDER);
    EXPECT_EQ(SquadSelect_GetRowGadget(16), nullptr);
    EXPECT_EQ(SquadSelect_GetRowWidget(-1), nullptr);
    for (int i = 0; i < SPLITLIST_COLUMN_ROWS; i++) {
        // Row i on the left and row i + 8 on the right must point at one another, for example 0
        // and 8, or 7 and 15.
        auto *left = Gadget_AsSelectable(SplitList_GetRowName(i));
        auto *right = Gadget_AsSelectable(SplitList_GetRowName(i + SPLITLIST_COLUMN_ROWS));
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->rightId, right->id);
        EXPECT_EQ(right->leftId, left->id);
    }

    // Setting the club asks for a refill: players 1-8 left, 9-16 right.
    SquadSelect_SetTeam(TestWorld_Club(1));
    EXPECT_EQ(SplitList_GetRefresh(), 1);
    SplitList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(SplitList_GetRefresh(), 0);
    EXPECT_EQ(Text(SplitList_GetRowName(0)), "F16.P16");
    EXPECT_EQ(Text(SplitList_GetRowName(7)), "F23.P23");
    EXPECT_EQ(Text(SplitList_GetRowName(8)), "F24.P24");
    EXPECT_EQ(Text(SplitList_GetRowName(15)), "F31.P31");
    for (const char *bg : {"BGBox1", "BGBox4"}) EXPECT_EQ(panel->FindGadget(bg)->colour, FrontEnd_GetMenuColour1());

    // The refresh word alone refills; a club without players leaves it set.
    WorldDb_SetPlayerSurname(16, "R16");
    // The club stays the same, so the new surname can show only because SetMode asked for a
    // refill.
    SquadSelect_SetMode(1);
    SplitList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(Text(SplitList_GetRowName(0)), "F16.R16");
    SquadSelect_SetTeam(SQUADLIST_DEFAULT_CLUB);
    // With no players to show, the update leaves the rows as they were last filled and keeps the
    // request for a later club.
    SplitList_OnUpdate(panel, 0, 0.0f);
    EXPECT_EQ(SplitList_GetRefresh(), 1);
    EXPECT_EQ(Text(SplitList_GetRowName(0)), "F16.R16");
}

} // namespace
