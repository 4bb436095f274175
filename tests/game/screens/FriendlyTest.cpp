// The friendly team choice on a small world: the opening teams, the lists,
// the changes that count, "RANDOM", custom mode, "DONE" and back.
#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/ContSelect.h"
#include "game/screens/Friendly.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>

namespace {

constexpr int kSmallCountry = 3;   // five clubs in its first league
constexpr int kLongCountry = 1;    // 170 clubs in its second league
// Larger than both limits the list test checks, 160 ids and 102 shown names, so one league is
// enough to see both cuts.
constexpr int kLongClubs = 170;

// Handles to one team's gadgets, filled by MakeSide. They belong to the screen set and are good
// only until TearDown frees it.
struct SidePanel {
    Panel *panel;
    SettingButton *type, *region, *country, *league, *team;
    TextBox *unlock1, *unlock2, *unlock3, *sbTeamType;
    StarsBox *stars;
};

// Builds a world of two club leagues and a Friendly screen with the gadgets the tests read, then
// leaves it unopened. A test first writes any remembered choice or panel links it needs and then
// calls Open, because the screen picks its teams when it is opened.
class FriendlyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied row by row, by value, before the renames below, so that TearDown can write the
        // rows back and one test's names do not reach the next.
        for (int i = 0; i < ClubNameTable_GetCount(); i++) savedNames.push_back(*ClubNameTable_GetEntry(i));
        TestWorld_MakePlayers(&attrib, &names, 2, {0});
        // Runs on through both loops: the small league takes rows 0 to 4 of the name table and the
        // long one rows 5 to 174. The rename loop further down counts on that with its 5 + i.
        int entry = 0;
        for (int i = 0; i < 5; i++) small.push_back(AddClub(entry++, kSmallCountry, 0));
        for (int i = 0; i < kLongClubs; i++) AddClub(entry++, kLongCountry, 1);
        // AddClub only fills the specs, so each call to it has to come before this; the renames go
        // to the world database and come after it.
        world.Start(&attrib, &names);
        // Out of order on purpose. Sorted, they read Alpha, Bravo, charlie, delta, echo, so
        // small[1] moves to place 0, small[3] to 1 and small[0] to 3, while small[2] and small[4]
        // keep their places.
        const char *smallNames[5] = {"delta", "Alpha", "charlie", "Bravo", "echo"};
        for (int i = 0; i < 5; i++) WorldDb_RenameClub(small[i], smallNames[i]);
        // The long list's names run backwards so the sort has work to do.
        for (int i = 0; i < kLongClubs; i++) {
            char name[16];
            // Three padded digits make text order the same as number order: "Club 002" sorts
            // before "Club 010". The names run from "Club 170" at i = 0 to "Club 001" at i = 169,
            // and 8 characters with the terminator fit the 16 bytes.
            std::snprintf(name, sizeof name, "Club %03d", kLongClubs - i);
            WorldDb_RenameClub(ClubNameTable_GetEntry(5 + i)->clubId, name);
        }
        // The last choice and the competition are global state, so both are cleared here; a test
        // that wants a remembered pair writes it afterwards, before Open.
        GameData::ResetLastMatchChoice();
        Competition_Reset();
        // "Base" is the screen that going back from Friendly ends on, and "ContSelect" is the one
        // "DONE" leads to.
        screens.Make({"Base", "Friendly", "ContSelect"});
        for (int i = 0; i < 2; i++) sides[i] = MakeSide(i == 0 ? "FrieSelType1" : "FrieSelType2");
        Panel *header = screens.AddPanel("Friendly", "Header");
        title = screens.Add<TextBox>(header, "TitleText");
        screens.Add<TextBox>(screens.AddPanel("Friendly", "TeamLabel_1"), "TeamLabel");
        screens.Add<TextBox>(screens.AddPanel("Friendly", "TeamLabel_2"), "TeamLabel");
        Panel *bar = screens.AddPanel("Friendly", "Tooltip");
        for (const char *t : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, t);
        friendly = Screen_FindByName("Friendly");
        // Done last, when the panels and gadgets above are all in place.
        Friendly_Bind(friendly);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the screens go first, then the world whose names they show,
        // then the name table gets its rows back.
        screens.Free();
        world.Stop();
        for (int i = 0; i < ClubNameTable_GetCount(); i++) *ClubNameTable_GetEntry(i) = savedNames[i];
    }
    // Adds a club under the id of an existing name table row, so that it can be renamed later. The
    // club goes both into the world's club list and into its league's list. The id is narrowed to
    // 16 bits on the way, so it must fit.
    int32_t AddClub(int entry, int country, int league)
    {
        WorldClubSpec c;
        c.id = (int16_t)ClubNameTable_GetEntry(entry)->clubId;
        attrib.clubs.push_back(c);
        attrib.lists[country][league].push_back(c.id);
        return c.id;
    }
    SidePanel MakeSide(const char *name)
    {
        SidePanel p{};
        p.panel = screens.AddPanel("Friendly", name);
        p.type = screens.Add<SettingButton>(p.panel, "TeamType");
        p.region = screens.Add<SettingButton>(p.panel, "Region");
        p.country = screens.Add<SettingButton>(p.panel, "Country");
        p.league = screens.Add<SettingButton>(p.panel, "League");
        p.team = screens.Add<SettingButton>(p.panel, "Team");
        // Added because the screen has it, but not kept in the struct, since no test reads it.
        screens.Add<TextBox>(p.panel, "SB_League");
        p.sbTeamType = screens.Add<TextBox>(p.panel, "SB_TeamType");
        p.unlock1 = screens.Add<TextBox>(p.panel, "UnlockText1");
        p.unlock2 = screens.Add<TextBox>(p.panel, "UnlockText2");
        p.unlock3 = screens.Add<TextBox>(p.panel, "UnlockText3");
        p.stars = screens.Add<StarsBox>(p.panel, "UnlockStars");
        return p;
    }
    // Sets up and opens the screen. A failed ASSERT here ends only this helper, not the test that
    // called it.
    void Open(int custom = 0, const char *titleText = "FRIENDLY")
    {
        FriendlySetup setup{};
        setup.title = titleText;
        setup.headerKey = "FRIENDLY_CAPS";
        // The mode handed on to the controller choice follows custom and not this value: the tests
        // expect 0 for a plain friendly and 1 for a custom one, with 2 given here both times.
        setup.mode = 2;
        setup.custom = custom;
        Friendly_Setup(&setup);
        ASSERT_EQ(ScreenStack_Push("Friendly"), friendly);
    }
    // Changes one setting and reports it at once. Tests that need several changes seen together
    // set the gadgets themselves and call the handler once.
    void Step(SettingButton *g, int item)
    {
        g->SetSelectedItem(item);
        Friendly_OnSettingChanged();
    }
    std::vector<ClubNameEntry> savedNames;
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    // Ids in the order they were added, which is not their order in the sorted team list.
    std::vector<int32_t> small;
    SidePanel sides[2];
    TextBox *title = nullptr;
    Screen *friendly = nullptr;
};

TEST_F(FriendlyTest, WithoutALastChoiceItOpensOnTheTwoDefaultNationalTeams)
{
    Open();
    EXPECT_EQ(Friendly_GetTeamId(0), FRIENDLY_DEFAULT_HOME);
    EXPECT_EQ(Friendly_GetTeamId(1), FRIENDLY_DEFAULT_AWAY);
    EXPECT_EQ(Friendly_GetSide(0)->teamType, FRIENDLY_NATIONAL);
    // Only the team ids are given as defaults; the region has to be found from the id, 4 for the
    // home team and 7 for the away team.
    EXPECT_EQ(Friendly_GetSide(0)->region, 4);
    EXPECT_EQ(Friendly_GetSide(1)->region, 7);
    EXPECT_EQ(sides[0].region->GetSelectedItem(), 4);
    EXPECT_EQ(sides[1].region->GetSelectedItem(), 7);
    EXPECT_EQ(sides[0].team->GetItemCount(), 16);
    EXPECT_EQ(sides[0].team->GetSelectedItem(), Friendly_GetSide(0)->team);
    // A national team's league is the single item "ALL", not changeable.
    EXPECT_EQ(sides[0].league->GetItemCount(), 1);
    EXPECT_TRUE(sides[0].league->IsDisabled());
    EXPECT_FALSE(sides[0].region->IsHidden());
    EXPECT_TRUE(sides[0].country->IsHidden());
    // Both teams' information shows once the lists are ready.
    EXPECT_EQ(Friendly_IsListReady(), 1);
    for (const SidePanel &p : sides) {
        EXPECT_TRUE(p.unlock1->IsHidden());
        EXPECT_FALSE(p.unlock2->IsHidden());
        EXPECT_FALSE(p.unlock3->IsHidden());
        EXPECT_FALSE(p.stars->IsHidden());
    }
    EXPECT_STREQ(sides[0].unlock2->GetText(), WorldDb_GetClubName(FRIENDLY_DEFAULT_HOME));
    EXPECT_NE(title->GetText(), nullptr);
    // The match choice handed on: the title, not custom.
    EXPECT_STREQ(ContSelect_GetMatchChoice()->title, "FRIENDLY");
    EXPECT_EQ(ContSelect_GetMatchChoice()->mode, 0);
}

TEST_F(FriendlyTest, ARememberedClubComesBackAtItsPlaceInTheSortedList)
{
    LastMatchChoice *last = GameData::GetLastMatchChoice();
    // words[0] holds the home id, words[1] the away id, and words[38] is set to 1 for the pair to
    // be used.
    last->words[0] = small[2]; // "charlie": third by name
    last->words[1] = 9044;
    last->words[38] = 1;
    Open();
    const FriendlySide *home = Friendly_GetSide(0);
    EXPECT_EQ(home->teamType, FRIENDLY_CLUB);
    EXPECT_EQ(home->country, kSmallCountry);
    EXPECT_EQ(home->league, 0);
    EXPECT_EQ(home->team, 2);
    EXPECT_EQ(Friendly_GetTeamId(0), small[2]);
    EXPECT_EQ(sides[0].team->GetSelectedItem(), 2);
    EXPECT_EQ(sides[0].country->GetSelectedItem(), kSmallCountry);
    EXPECT_FALSE(sides[0].country->IsHidden());
    EXPECT_TRUE(sides[0].region->IsHidden());
    // The away id 9044 is a national team, so this side comes back by region while the home side
    // comes back by country and league.
    EXPECT_EQ(Friendly_GetSide(1)->region, 6);
    EXPECT_EQ(Friendly_GetTeamId(1), 9044);

    // A remembered choice whose home id is -1 is not used.
    last->words[0] = -1;
    // Leaves the screen so that the next Open enters it anew. The away id and words[38] stay as
    // set, so the -1 alone decides that the defaults return.
    ScreenStack_Pop(1);
    Open();
    EXPECT_EQ(Friendly_GetTeamId(0), FRIENDLY_DEFAULT_HOME);
}

TEST_F(FriendlyTest, ClubListsAreSortedIgnoringCaseAndCut)
{
    Open();
    Step(sides[0].type, FRIENDLY_CLUB);
    EXPECT_EQ(Friendly_GetSide(0)->teamType, FRIENDLY_CLUB);
    Step(sides[0].country, kSmallCountry);
    int32_t count = 0;
    const int32_t *list = Friendly_GetTeamList(0, &count);
    ASSERT_EQ(count, 5);
    const char *expected[5] = {"Alpha", "Bravo", "charlie", "delta", "echo"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(WorldDb_GetClubName(list[i]), expected[i]) << i;

    // 170 clubs: the list keeps 160 ids, the gadget the first 102 names.
    Step(sides[0].country, kLongCountry);
    // The long country's clubs are all in league 1, so choosing the country is not enough to list
    // them.
    Step(sides[0].league, 1);
    // Fetched again, because the list and its count changed with the country and the league.
    list = Friendly_GetTeamList(0, &count);
    EXPECT_EQ(count, FRIENDLY_LIST_CAPACITY);
    EXPECT_EQ(sides[0].team->GetItemCount(), FRIENDLY_LIST_ITEMS);
    // Checks all 160 ids, also those past the 102 names in the gadget. Strictly less also rules
    // out a club listed twice, as the names are all different.
    for (int i = 1; i < count; i++)
        EXPECT_LT(strcasecmp(WorldDb_GetClubName(list[i - 1]), WorldDb_GetClubName(list[i])), 0) << i;
    EXPECT_STREQ(sides[0].team->items[0], WorldDb_GetClubName(list[0]));
}

TEST_F(FriendlyTest, OnlyTheFirstDifferenceOfEachSideCounts)
{
    Open();
    // Type and team changed together on team 1: the type wins, the team
    // index goes back to 0.
    sides[0].type->SetSelectedItem(FRIENDLY_CLUB);
    sides[0].team->SetSelectedItem(3);
    Friendly_OnSettingChanged();
    EXPECT_EQ(Friendly_GetSide(0)->teamType, FRIENDLY_CLUB);
    EXPECT_EQ(Friendly_GetSide(0)->team, 0);
    EXPECT_EQ(sides[0].team->GetSelectedItem(), 0);
    // A team change on each side: both count.
    sides[1].team->SetSelectedItem(1);
    // The one handler call in Step sees two changes: team 1's country and the team set on side 2
    // just above. Each side is compared on its own, so neither hides the other.
    Step(sides[0].country, kSmallCountry);
    sides[0].team->SetSelectedItem(4);
    Friendly_OnSettingChanged();
    EXPECT_EQ(Friendly_GetSide(1)->team, 1);
    EXPECT_EQ(Friendly_GetSide(0)->team, 4);
    // Index 4 is the last of the five sorted names, and the information text follows the chosen
    // team.
    EXPECT_STREQ(sides[0].unlock2->GetText(), "echo");
    // Region then league on a national side: the region resets the league.
    Step(sides[1].region, 1);
    EXPECT_EQ(Friendly_GetSide(1)->region, 1);
    EXPECT_EQ(Friendly_GetSide(1)->team, 0);
    EXPECT_EQ(Friendly_GetTeamId(1), Friendly_GetTeamList(1, nullptr)[0]);
    // The activation handler steps with wrap to the first item.
    sides[1].team->SetSelectedItem(sides[1].team->GetItemCount() - 1);
    Friendly_OnSettingChanged();
    Friendly_OnSettingSelect(sides[1].team);
    EXPECT_EQ(Friendly_GetSide(1)->team, 0);
}

TEST_F(FriendlyTest, RandomNeverPicksTheEighthCountryOrAnEmptySlot)
{
    Open();
    // One national side and one club side, so each "RANDOM" below goes through both ways of
    // picking. The types themselves must stay as they are.
    Step(sides[1].type, FRIENDLY_CLUB);
    for (uint32_t seed = 1; seed <= 300; seed++) {
        // A fixed seed for each round makes a failure repeatable.
        CRand_Seed(seed);
        Friendly_OnRandom(nullptr);
        const FriendlySide *home = Friendly_GetSide(0), *away = Friendly_GetSide(1);
        ASSERT_EQ(home->teamType, FRIENDLY_NATIONAL);
        ASSERT_GT(Friendly_GetTeamId(0), 0) << seed;
        ASSERT_LT(home->region, NATIONAL_REGIONS);
        // The id must be the one in the region's table at the chosen index, so the side's indexes
        // and its team id cannot drift apart.
        ASSERT_EQ(Friendly_GetTeamId(0), PreMatchV_GetNationalRegion(home->region)->teams[home->team]);
        ASSERT_EQ(away->teamType, FRIENDLY_CLUB);
        ASSERT_LT(away->country, FRIENDLY_RANDOM_COUNTRIES) << seed;
        // The gadgets must follow the random choice. If they lagged behind, the next settings
        // change would be compared with old items.
        ASSERT_EQ(sides[1].country->GetSelectedItem(), away->country);
        ASSERT_EQ(sides[1].team->GetSelectedItem(), away->team);
        ASSERT_TRUE(sides[1].region->IsHidden());
    }
}

TEST_F(FriendlyTest, DoneStartsTheMatchAndRemembersThePair)
{
    LastMatchChoice *last = GameData::GetLastMatchChoice();
    last->words[0] = small[1];
    last->words[1] = 9016;
    last->words[38] = 1;
    // A title with format directives is copied as it stands.
    Open(0, "CUP %s%n %d");
    // Cleared first, so that the 1s expected below can only come from "DONE".
    FrontEnd_SetSideControl(0, 0);
    FrontEnd_SetSideControl(1, 0);
    Friendly_OnDone(nullptr);
    EXPECT_EQ(Competition_GetKind(), 0);
    EXPECT_EQ(Competition_GetTeamCount(), 2);
    EXPECT_STREQ(GameData::GetCompetition()->rules.name, "CUP %s%n %d");
    EXPECT_EQ(GameData::GetCompetition()->rules.nextHumanClub, small[1]);
    EXPECT_EQ(FrontEnd_GetSideTeam(0), small[1]);
    EXPECT_EQ(FrontEnd_GetSideTeam(1), 9016);
    EXPECT_EQ(FrontEnd_GetSideControl(0), 1);
    EXPECT_EQ(FrontEnd_GetSideControl(1), 1);
    EXPECT_EQ(last->words[0], small[1]);
    EXPECT_EQ(last->words[1], 9016);
    EXPECT_EQ(last->words[38], 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ContSelect"));
}

TEST_F(FriendlyTest, BackLeavesNoCompetitionBehind)
{
    Open();
    Friendly_OnDone(nullptr);
    // Returns to Friendly with the competition made by "DONE" still standing, which is the state
    // that going back has to clear.
    ScreenStack_Pop(1); // back from the controller choice
    ASSERT_EQ(Competition_GetKind(), 0);
    // 0 means the filter dealt with the input itself: it dropped the competition, whose kind goes
    // from 0 to 8, and left the screen. Left gives 1 and goes on to the gadgets.
    EXPECT_EQ(Friendly_FilterInput(friendly, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(Competition_GetKind(), 8);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
    EXPECT_EQ(Friendly_FilterInput(friendly, 0, SCREENINPUT_LEFT), 1);
}

TEST_F(FriendlyTest, CustomModeKeepsTeamOneAndRandomOnlyMovesTeamTwo)
{
    LastMatchChoice *last = GameData::GetLastMatchChoice();
    GameData::ResetLastMatchChoice();
    Open(1);
    EXPECT_EQ(ContSelect_GetMatchChoice()->mode, 1);
    EXPECT_EQ(sides[0].type->GetItemCount(), 1);
    EXPECT_TRUE(sides[0].type->IsDisabled());
    EXPECT_TRUE(sides[0].team->IsDisabled());
    EXPECT_TRUE(sides[0].sbTeamType->IsHidden());
    int32_t count = 0;
    const int32_t *list = Friendly_GetTeamList(0, &count);
    ASSERT_EQ(count, 1);
    // No custom team chosen: the list holds the "none" id, no team is read.
    EXPECT_EQ(list[0], -100);
    // Team 2 leads nowhere up: team 1 cannot be changed.
    EXPECT_EQ(sides[1].panel->links[PANELDIR_UP], 0);
    // A copy, because Friendly_GetSide points at the live record, which "RANDOM" may change.
    const FriendlySide before = *Friendly_GetSide(0);
    for (uint32_t seed = 1; seed <= 20; seed++) {
        CRand_Seed(seed);
        Friendly_OnRandom(nullptr);
        EXPECT_EQ(Friendly_GetSide(0)->teamType, before.teamType);
        EXPECT_EQ(Friendly_GetTeamId(0), -100);
    }
    Friendly_OnDone(nullptr);
    EXPECT_EQ(FrontEnd_GetSideControl(0), 1);
    // Only team 1 gets a control here, unlike the plain friendly, where "DONE" sets both sides to
    // 1.
    EXPECT_EQ(FrontEnd_GetSideControl(1), 0);
    EXPECT_EQ(GameData::GetCompetition()->rules.origin, 1);
    // Custom mode leaves the remembered pair alone.
    EXPECT_EQ(last->words[38], 0);
    EXPECT_EQ(last->words[0], -1);
}

} // namespace

namespace {

// Left and right step a team's setting and keep the focus on that team;
// team 2's panel stands under team 1's, and up from it leads to team 1
// unless team 1 is the custom team.
TEST_F(FriendlyTest, ArrowsStepASettingWithoutLeavingTheTeamAndUpFromTeamTwoFindsTeamOne)
{
    // The test gives down links only, yet the step up at its end must still reach team 1's panel.
    // They are set before Open, so the screen opens with them in place.
    sides[0].panel->SetDownLink("FrieSelType2");
    sides[1].panel->SetDownLink("Tooltip");
    Open();
    ASSERT_EQ(friendly->SetPortPanel(sides[0].panel, 0), 0);
    sides[0].panel->SetFocus(sides[0].team);
    const int before = Friendly_GetSide(0)->team;
    friendly->Input(0, SCREENINPUT_RIGHT);
    // The arrow is used up by the setting, so the port stays on the same panel instead of moving
    // to a neighbour.
    EXPECT_EQ(friendly->GetPortPanelRecord(0), sides[0].panel);
    // Holds as long as the default home team is not the last of its list, where a step would wrap
    // to 0.
    EXPECT_EQ(Friendly_GetSide(0)->team, before + 1);
    friendly->Input(0, SCREENINPUT_LEFT);
    EXPECT_EQ(friendly->GetPortPanelRecord(0), sides[0].panel);
    EXPECT_EQ(Friendly_GetSide(0)->team, before);

    ASSERT_EQ(friendly->SetPortPanel(sides[1].panel, 0), 0);
    sides[1].panel->SetFocus(sides[1].type);
    friendly->Input(0, SCREENINPUT_UP);
    EXPECT_EQ(friendly->GetPortPanelRecord(0), sides[0].panel);
}

} // namespace
