// The team-choice helpers: items by type, the national regions, ids out of
// range, the squad rows.
#include "game/data/ClubNameTable.h"
#include "game/data/WorldDb.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the choice helpers that take a panel: its four buttons are reached through the panel
// by the helpers and directly by the tests. No world is started here, so the national table has
// teams while the club lists stay empty.
class TeamChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        screens.Make({"Base", "Editor"});
        panel = screens.AddPanel("Editor", "Choice");
        type = screens.Add<SettingButton>(panel, "TeamType");
        region = screens.Add<SettingButton>(panel, "Region");
        comp = screens.Add<SettingButton>(panel, "Competition");
        team = screens.Add<SettingButton>(panel, "Team");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the screens go while the engine is still running.
        screens.Free();
        TestEngine_Stop();
    }
    ScreenSet screens;
    Panel *panel = nullptr;
    SettingButton *type = nullptr, *region = nullptr, *comp = nullptr, *team = nullptr;
};

TEST_F(TeamChoiceTest, NationalRegionsListTheirTeamsUpToTheEnd)
{
    // Team counts in region order. Region 3 has 5 teams, so index 4 must give its last id and
    // index 5 must give -1.
    const int expected[NATIONAL_REGIONS] = {1, 16, 8, 5, 16, 10, 1, 10};
    for (int r = 0; r < NATIONAL_REGIONS; r++) {
        SCOPED_TRACE(r);
        // The leading 1 asks for national teams; SquadRowsTest passes 0 for clubs.
        EXPECT_EQ(PreMatchV_CountTeams(1, r), expected[r]);
        TeamChoice choice{TEAMCHOICE_NATIONAL, r, 0, 0};
        PreMatchV_FillTeamItems(team, &choice);
        EXPECT_EQ(team->GetItemCount(), expected[r]);
        EXPECT_EQ(PreMatchV_GetListClub(1, r, 0, expected[r] - 1), PreMatchV_GetNationalRegion(r)->teams[expected[r] - 1]);
        EXPECT_EQ(PreMatchV_GetListClub(1, r, 0, expected[r]), -1);
    }
    EXPECT_STREQ(PreMatchV_GetNationalRegion(0)->name, "AUSTRALIASIA");
    // Fixed ids pin the order inside a region, which the loop above cannot do because it compares
    // the table with itself.
    EXPECT_EQ(PreMatchV_GetListClub(1, 0, 0, 0), 9056);
    EXPECT_EQ(PreMatchV_GetListClub(1, 4, 0, 3), 9003);
    EXPECT_EQ(PreMatchV_GetListClub(1, 7, 0, 0), 9016);
    EXPECT_EQ(PreMatchV_GetListClub(1, 2, 0, 4), 9023);
    // Rows and indices outside the table name no team.
    EXPECT_EQ(PreMatchV_GetListClub(1, 8, 0, 0), -1);
    EXPECT_EQ(PreMatchV_GetListClub(1, -1, 0, 0), -1);
    EXPECT_EQ(PreMatchV_GetListClub(1, 1, 0, -1), -1);
    EXPECT_EQ(PreMatchV_CountTeams(1, 8), 0);
    EXPECT_EQ(PreMatchV_GetNationalRegion(8), nullptr);
}

TEST_F(TeamChoiceTest, ItemsFollowTheTeamType)
{
    struct Case {
        int teamType;
        // Expected number of competition items. Type 7 is neither of the two named types and gets
        // the same two items as a club.
        int leagues;
    } cases[] = {{TEAMCHOICE_NATIONAL, 1}, {TEAMCHOICE_CLUB, 2}, {7, 2}};
    for (const Case &c : cases) {
        PreMatchV_FillLeagueItems(comp, c.teamType);
        EXPECT_EQ(comp->GetItemCount(), c.leagues) << c.teamType;
    }
    TeamChoice national{TEAMCHOICE_NATIONAL, 1, 0, 0};
    // The competition button still holds the two items from the loop's last case; a refill for a
    // national choice would have left one.
    PreMatchV_FillTeamChoiceItems(panel, &national);
    EXPECT_EQ(type->GetItemCount(), 2);
    EXPECT_EQ(region->GetItemCount(), NATIONAL_REGIONS);
    EXPECT_EQ(team->GetItemCount(), 16);
    // The competition items are filled on their own.
    EXPECT_EQ(comp->GetItemCount(), 2);
    TeamChoice club{TEAMCHOICE_CLUB, 0, 0, 0};
    // Filling again replaces the old items: the 16 teams of national region 1 must be gone, not
    // added to.
    PreMatchV_FillTeamChoiceItems(panel, &club);
    EXPECT_EQ(region->GetItemCount(), TEAMCHOICE_COUNTRIES);
    EXPECT_EQ(team->GetItemCount(), 0); // no database: no clubs
}

TEST_F(TeamChoiceTest, NoPanelChangesNothingAndIndicesRoundTrip)
{
    // A marker item: it would vanish or gain neighbours if a call without a panel still touched
    // the button.
    team->AddItem("x");
    PreMatchV_FillTeamChoiceItems(nullptr, nullptr);
    TeamChoice national{TEAMCHOICE_NATIONAL, 1, 0, 0};
    PreMatchV_FillTeamChoiceItems(nullptr, &national);
    EXPECT_EQ(team->GetItemCount(), 1);
    EXPECT_EQ(type->GetItemCount(), 0);

    // Team 7 and region 5 lie beyond the items present (one team, no regions), so the indices must
    // be stored without being limited to the item count.
    const TeamChoice in{1, 5, 0, 7};
    PreMatchV_SetTeamChoice(panel, &in);
    TeamChoice out{};
    PreMatchV_GetTeamChoice(panel, &out);
    EXPECT_EQ(out.teamType, 1);
    EXPECT_EQ(out.region, 5);
    EXPECT_EQ(out.competition, 0);
    EXPECT_EQ(out.team, 7);
    // The item lists are left as they were.
    EXPECT_EQ(team->GetItemCount(), 1);
}

// Two clubs in country 2, the second league: the rows of the first club's
// squad, one player without a first name.
class SquadRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 4, {0});
        // Index -1 means no first name; this player is the one shown in row 2.
        attrib.players[2].firstName = -1;
        WorldClubSpec a, b;
        a.id = (int16_t)ClubNameTable_GetEntry(0)->clubId;
        b.id = (int16_t)ClubNameTable_GetEntry(1)->clubId;
        // Only the first club gets these players, so the row texts checked below can come from its
        // squad alone.
        for (int i = 0; i < 4; i++) a.players[i] = i;
        attrib.clubs = {a, b};
        // Country 2, league index 1: the same pair the tests pass after the leading 0.
        attrib.lists[2][1] = {a.id, b.id};
        world.Start(&attrib, &names);
        screens.Make({"Base", "Editor"});
        panel = screens.AddPanel("Editor", "Squad");
        screens.Add<TextBox>(panel, "Title");
        // One row more than the helpers handle, to show that they stop after sixteen.
        for (int i = 0; i < 17; i++) rows[i] = screens.Add<TextBox>(panel, ("Row" + std::to_string(i)).c_str());
    }
    void TearDown() override
    {
        screens.Free();
        world.Stop();
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    Panel *panel = nullptr;
    TextBox *rows[17] = {};
};

TEST_F(SquadRowsTest, RowsHoldInitialAndSurnameABlankWithoutAFirstName)
{
    // The count covers the whole country, while the lookups below take a league and an index
    // within it: league 1 ends after index 1 and league 0 is empty.
    EXPECT_EQ(PreMatchV_CountTeams(0, 2), 2);
    EXPECT_EQ(PreMatchV_GetListClub(0, 2, 1, 1), ClubNameTable_GetEntry(1)->clubId);
    EXPECT_EQ(PreMatchV_GetListClub(0, 2, 1, 2), -1);
    EXPECT_EQ(PreMatchV_GetListClub(0, 2, 0, 0), -1);

    PreMatchV_PrepareRowBuffers(panel, rows[0]);
    // The title was added first and holds index 0, so the focus lands on the first row.
    EXPECT_EQ(panel->focusIndex, 1);
    for (int i = 0; i < 16; i++) EXPECT_TRUE(rows[i]->OwnsText()) << i;
    EXPECT_FALSE(rows[16]->OwnsText()); // only sixteen rows

    PreMatchV_FillSquadRows(panel, rows[0], 0, 2, 1, 0);
    EXPECT_STREQ(rows[0]->GetText(), "F.P0");
    EXPECT_STREQ(rows[1]->GetText(), "F.P1");
    // The blank takes the initial's place, so the dot and surname stay in the same columns as in
    // the other rows.
    EXPECT_STREQ(rows[2]->GetText(), " .P2");
    // An index that names no club leaves the rows alone.
    PreMatchV_FillSquadRows(panel, rows[0], 0, 2, 1, 5);
    // Club index 5 is past the league's two clubs, so the text from the previous fill must remain.
    EXPECT_STREQ(rows[0]->GetText(), "F.P0");
}

} // namespace
