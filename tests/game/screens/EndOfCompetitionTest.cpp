// The end-of-competition screens on panels built in code over a small
// world and competition table: the knocked-out table and its scrolling,
// where "CONTINUE" leads from the congratulations, the unlock's popups and
// the career upgrade.
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/Commiser.h"
#include "game/screens/Congrats.h"
#include "game/screens/CompName.h"
#include "game/screens/TestScreen.h"
#include "game/screens/Unlock.h"
#include "game/screens/Upgrade.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sixteen clubs make eight first-round ties and so eight losers, more than the five rows of the
// knocked-out table.
constexpr int kClubs = 16;
constexpr int32_t kPrize = COMPNAME_PRIZE_CUP;

// Copies the bytes instead of storing through an integer pointer, so the offset need not be
// aligned.
void Put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }
// Writes at most 15 bytes into a table that was filled with zeros, so the byte after a full-length
// name still ends it.
void PutName(uint8_t *p, const char *text) { std::strncpy(reinterpret_cast<char *>(p), text, 15); }
int32_t Get32(const uint8_t *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// The screens are tested over hand-written competition tables, a small club world and a language
// lookup that returns its key. PlayFirstRound brings a real cup to the point where a table or a
// winner exists. A test then pushes the screen it is about. Much of the state is global to the
// game, which is why TearDown puts so much of it back.
class EndOfCompetitionTest : public ::testing::Test {
protected:
    // The competition table is a member because SetUp fills it and the upgrade test later loads it
    // again beside other images.
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    uint8_t *Head(int i) { return comps.data() + i * 196; }
    // The countries follow the six heads of 196 bytes, and 6 x 196 = 1176.
    uint8_t *Country(int c) { return comps.data() + 1176 + c * 1844; }

    void SetUp() override
    {
        clubs.Start(kClubs);
        // The clubs become "Club B" to "Club Q". A renamed club can then be placed on purpose:
        // "Aaron Town" sorts before them, "Zeal City" after them and "Club Jx" between "Club J"
        // and "Club K".
        for (int i = 0; i < kClubs; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "Club %c", 'B' + i);
            WorldDb_RenameClub(TestWorld_Club(i), name);
        }
        // Head 0: the cup prize, unlocking shirt 2; country 0's career entry
        // 1 (key 300) raises the player coded 'C' by 3 stars.
        for (int i = 0; i < 6; i++) Put32(Head(i) + 16, -1);
        PutName(Head(0), "EUROPE");
        Put32(Head(0) + 16, kPrize);
        PutName(Head(0) + 20, "Turfwise Cup");
        // The kind of reward and its number. Together they lead to the text key "SHIRT_2" that the
        // unlock test expects.
        Put32(Head(0) + 40, REWARD_SHIRT), Put32(Head(0) + 44, 2);
        // Two career entries follow, each 184 bytes long and starting at offset 24. The key comes
        // first in an entry, so the second key lies at 24 + 184 = 208.
        Put32(Country(0) + 20, 2);
        Put32(Country(0) + 24, 299);
        Put32(Country(0) + 24 + 184, 300);
        // Within the entry, the stars lie 28 bytes after the key and the code of the player 32
        // bytes after it.
        Put32(Country(0) + 24 + 184 + 28, 3);
        Country(0)[24 + 184 + 32] = 'C';
        std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
        ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
        // Text comes back as its own key, so the tests can name the expected text without loading
        // a language.
        Language_SetLookup([](const char *key, int) -> const char * { return key; });
        FrontEnd_ResetRewards();
        Competition_Construct(GameData::GetCompetition());
        TestScreen_SetReturnToCareer(0);
        MakeScreens();
    }
    // The prize, the origin, the language lookup and the edit tables outlive the screens, and
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        screens.Free();
        Competition_Reset();
        Competition_SetOrigin(0);
        Competition_SetPrizeId(0);
        Language_SetLookup(nullptr);
        EditTables_Construct(EditTables_Get());
        clubs.Stop();
    }
    // Kept apart from SetUp because several tests free the screens and build them again for each
    // case.
    void MakeScreens()
    {
        // The first four are destinations and get no panels here. The tests just ask which of them
        // is current.
        screens.Make({"TestScreen", "ManageCust", "Fixtures", "CupScore", "Commiser", "Congrats", "Unlock", "Upgrade"});
        screens.MakePopups();
        for (const char *screen : {"Commiser", "Congrats", "Unlock", "Upgrade"}) {
            Panel *header = screens.AddPanel(screen, "Header");
            for (const char *n : {"TitleText", "HyphenText", "SubtitleText"}) screens.Add<TextBox>(header, n);
            screens.Add<PlainBox>(header, "TitleBox");
            Panel *bar = screens.AddPanel(screen, "Tooltip");
            for (const char *n : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, n)->SetSize(100.0f, 26.0f);
        }
        Panel *out = screens.AddPanel("Commiser", "OutBox");
        screens.Add<TextBox>(out, "CupName");
        // The size is a starting value: binding or entering the screen fits the box to its rows,
        // which the arrow test measures.
        screens.Add<PlainBox>(out, "TableBox")->SetSize(400.0f, 160.0f);
        for (int i = 0; i < COMMISER_ROWS; i++) {
            char name[32];
            if (i == 0) std::snprintf(name, sizeof name, "Table1");
            else std::snprintf(name, sizeof name, "Table1_00_%02d", i);
            rows[i] = screens.Add<TextBox>(out, name);
            rows[i]->SetSize(368.0f, 24.0f);
        }
        rows[0]->SetTextColourRaw(0xFFFFFFFFu);
        up = screens.Add<SelectableButton>(out, "UpArrow");
        down = screens.Add<SelectableButton>(out, "DownArrow");
        // Opaque white gives the arrows a known alpha, so the dimming after a press and the return
        // to full colour can both be checked.
        up->SetColourRaw(0xFFFFFFFFu);
        Commiser_Bind(Screen_FindByName("Commiser"));

        Panel *title = screens.AddPanel("Congrats", "CongTitle");
        for (const char *n : {"Header", "Congrats", "TeamName", "Winners", "CupName"}) screens.Add<TextBox>(title, n);
        cup = screens.Add<PlainBox>(title, "CupGraphic");
        Congrats_Bind(Screen_FindByName("Congrats"));

        Panel *unlock = screens.AddPanel("Unlock", "UnlockPl");
        unlockText = screens.Add<TextBox>(unlock, "Text3");
        Unlock_Bind(Screen_FindByName("Unlock"));

        Panel *upgd = screens.AddPanel("Upgrade", "Upgd");
        upgradeText = screens.Add<TextBox>(upgd, "Text3");
        stars = screens.Add<PlainBox>(upgd, "StarGraphic");
        Upgrade_Bind(Screen_FindByName("Upgrade"));
    }
    // A cup of the first n clubs with the human entries given; the first
    // round is then played (the computer ties simulated), the human sides
    // scoring `own` to 1.
    void PlayFirstRound(int n, std::vector<int> humans, int own)
    {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = COMPETITION_CUP;
        rules.teamCount = n;
        rules.legs = 1;
        rules.groupCount = 1;
        rules.displayType = 1;
        rules.prizeId = kPrize;
        std::snprintf(rules.name, sizeof rules.name, "%s", "Harbour Cup");
        for (int i = 0; i < n; i++) {
            bool human = false;
            // An entry is human if its index appears in the list, and an empty list gives a cup of
            // computer sides.
            for (int h : humans) human = human || h == i;
            rules.teams[i] = {TestWorld_Club(i), human ? 1 : 0};
        }
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), COMPSTART_OK);
        Competition_DestroyRules(&rules);
        // The round pointer is remembered so the loop can tell when the cup has moved on to
        // another round.
        const uint8_t *first = Competition_GetCurrentRound();
        // Enters one human result per pass until the round changes or no fixture is left. The
        // count of eight keeps a round that does not move from looping for ever.
        for (int guard = 0; guard < 8 && Competition_GetCurrentRound() == first; guard++) {
            const uint8_t *f = Competition_GetNextFixture(Competition_FindNextUserRound());
            if (!f) break;
            // Results are entered as home, then away, so the score is turned round when the human
            // plays away. With own = 0 the human loses by one goal, and with own = 3 wins 3 to 1.
            if (Competition_GetUserOfTeam(Competition_GetFixtureHome(f)) != -1) Competition_EnterResult(own, 1);
            else Competition_EnterResult(1, own);
        }
    }
    // The texts of the rows that are not hidden, from top to bottom. A visible row without text
    // counts as an empty string.
    std::vector<std::string> RowsShown()
    {
        std::vector<std::string> out;
        for (TextBox *r : rows)
            if (!r->IsHidden()) out.push_back(r->GetText() ? r->GetText() : "");
        return out;
    }
    // The position of the human club in the sorted list of losers, or -1 when no human was knocked
    // out.
    int IndexOfHuman()
    {
        int32_t n = 0;
        const int32_t *teams = Commiser_GetTeams(&n);
        for (int i = 0; i < n; i++)
            if (Competition_IsUserTeam(teams[i])) return i;
        return -1;
    }

    TestClubWorld clubs;
    ScreenSet screens;
    TextBox *rows[COMMISER_ROWS] = {};
    SelectableButton *up = nullptr, *down = nullptr;
    PlainBox *cup = nullptr, *stars = nullptr;
    TextBox *unlockText = nullptr, *upgradeText = nullptr;
};

// ---- Commiser

TEST_F(EndOfCompetitionTest, TheTableOpensWithTheHumanInTheMiddleClampedAtBothEnds)
{
    // start -1: the human's index less two, whatever the draw made of it.
    const struct {
        int teams;
        const char *humanName;
        bool humanOut;
        // Where the table should open. Eight losers and five rows allow starts from 0 to 3, and
        // the four losers of a cup of eight fit at start 0.
        int start;
        const char *what;
    } cases[] = {
        {16, "Aaron Town", true, 0, "first by name: the top"},
        {16, "Zeal City", true, 3, "last by name: the last full page"},
        {16, "Club Jx", true, -1, "in between"},
        {8, "Zeal City", true, 0, "fewer than five out: the top"},
        {16, "Zeal City", false, 0, "no human out: the top"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        screens.Free();
        MakeScreens();
        WorldDb_RenameClub(TestWorld_Club(0), c.humanName);
        // Losing 0 to 1 puts the human into the table, and winning 3 to 1 keeps him out of it.
        PlayFirstRound(c.teams, {0}, c.humanOut ? 0 : 3);
        ScreenStack_Push("Commiser");
        int32_t n = 0;
        const int32_t *teams = Commiser_GetTeams(&n);
        ASSERT_EQ(n, c.teams / 2);
        const int at = IndexOfHuman();
        ASSERT_EQ(at >= 0, c.humanOut);
        // The same rule as the screen's: two rows above the human, held between 0 and the last
        // full page. Index 4 of eight opens at 2, and index 7 would give 5 but is held at 3. With
        // four losers the upper limit is negative, so the outer maximum brings it back to 0.
        const int start = c.start >= 0 ? c.start : std::max(0, std::min(at - COMMISER_ROWS / 2, (int)n - COMMISER_ROWS));
        EXPECT_EQ(Commiser_GetStart(), start);
        EXPECT_EQ((int)RowsShown().size(), std::min<int>(n, COMMISER_ROWS));
        // Without a human in the list there is no coloured row to look for.
        if (at < 0) continue;
        // The human's row in the human colour, the others in the row's own.
        const int row = at - Commiser_GetStart();
        ASSERT_GE(row, 0);
        ASSERT_LT(row, std::min<int>(n, COMMISER_ROWS));
        EXPECT_EQ(rows[row]->textColour, COMMISER_HUMAN_COLOUR);
        EXPECT_STREQ(rows[row]->GetText(), WorldDb_GetClubName(teams[at]));
        // Any row but the human's will do for comparison, so row 1 stands in when he is in row 0.
        const int other = row == 0 ? 1 : 0;
        EXPECT_EQ(rows[other]->textColour, 0xFFFFFFFFu);
    }
}

TEST_F(EndOfCompetitionTest, TheArrowsScrollOneRowAndStopAtTheEnds)
{
    WorldDb_RenameClub(TestWorld_Club(0), "Aaron Town");
    PlayFirstRound(16, {0}, 0);
    ScreenStack_Push("Commiser");
    int32_t n = 0;
    const int32_t *teams = Commiser_GetTeams(&n);
    ASSERT_EQ(n, 8);
    // The order is by name without regard to case, and equal names are allowed to follow each
    // other.
    for (int i = 1; i < n; i++) EXPECT_LE(strcasecmp(WorldDb_GetClubName(teams[i - 1]), WorldDb_GetClubName(teams[i])), 0);
    EXPECT_EQ(Commiser_GetStart(), 0);
    // Eight losers less five visible rows. At the top the up arrow has nowhere to go and is
    // hidden.
    EXPECT_EQ(Commiser_GetMaxStart(), 3);
    EXPECT_TRUE(up->IsHidden());
    EXPECT_FALSE(down->IsHidden());
    // The rows sit in the box, one row and its gap apart, the box sized to five.
    EXPECT_FLOAT_EQ(rows[1]->y - rows[0]->y, 24.0f + 4.0f);
    Gadget *box = Screen_FindByName("Commiser")->FindPanelGadget("OutBox", "TableBox");
    // Five rows of 24, four gaps of 4 and 16 more for the box make 152, less than the 160 it was
    // created with.
    EXPECT_FLOAT_EQ(box->height, 5 * 24.0f + 4 * 4.0f + 16.0f);

    // Five presses against a limit of 3: the start goes 1, 2, 3 and then stays, while row 0 keeps
    // following it.
    for (int step = 1; step <= 5; step++) {
        Commiser_ScrollDown(down);
        EXPECT_EQ(Commiser_GetStart(), std::min(step, 3)) << step;
        EXPECT_STREQ(rows[0]->GetText(), WorldDb_GetClubName(teams[Commiser_GetStart()]));
    }
    EXPECT_TRUE(down->IsHidden());
    EXPECT_FALSE(up->IsHidden());
    Commiser_ScrollUp(up);
    EXPECT_EQ(Commiser_GetStart(), 2);
    EXPECT_FALSE(down->IsHidden());
    // The pressed arrow dims until its flash has run, then takes its colour again.
    EXPECT_EQ(up->colour >> 24, COMMISER_PRESSED_ALPHA);
    Screen *s = Screen_FindByName("Commiser");
    for (int i = 0; i < 3; i++) Commiser_OnUpdate(s);
    EXPECT_EQ(up->colour >> 24, COMMISER_PRESSED_ALPHA) << "still flashing after 50 ms";
    // Seven updates in all have run now, enough for the flash to end and the full white to return.
    for (int i = 0; i < 4; i++) Commiser_OnUpdate(s);
    EXPECT_EQ(up->colour, 0xFFFFFFFFu);
    // Back does nothing here.
    EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "Commiser");
}

TEST_F(EndOfCompetitionTest, ContinueFollowsARunningCompetitionOrEndsAFinishedOne)
{
    // Out in the first round of eight: the competition goes on.
    PlayFirstRound(8, {0}, 0);
    ScreenStack_Push("Commiser");
    // No winner yet means that the cup is still being played, so CONTINUE leads to the fixtures
    // and must keep the competition.
    ASSERT_EQ(Competition_GetWinner(), -1);
    Commiser_Continue(nullptr);
    EXPECT_STREQ(Current(), "Fixtures");
    EXPECT_EQ(Competition_GetKind(), COMPETITION_CUP);

    // Beaten in a final: the competition ends, back to its menu.
    const struct {
        int32_t origin;
        const char *back;
    } cases[] = {{0, "TestScreen"}, {COMMISER_ORIGIN_CAREER, "ManageCust"}};
    for (const auto &c : cases) {
        screens.Free();
        MakeScreens();
        // The career menu is pushed first so that a career competition has it beneath to go back
        // to.
        ScreenStack_Push("ManageCust");
        PlayFirstRound(2, {0}, 0);
        // With two teams the first round is the final. The round still has to be advanced before
        // the winner is known.
        Competition_AdvanceRound(GameData::GetCompetition());
        ASSERT_NE(Competition_GetWinner(), -1);
        Commiser_SetOrigin(c.origin);
        ScreenStack_Push("Commiser");
        Commiser_Continue(nullptr);
        EXPECT_STREQ(Current(), c.back);
        EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
    }
}

// ---- Congrats

TEST_F(EndOfCompetitionTest, CongratsShowsTheChampionAndGoesOnByDisplayTypeAndReward)
{
    // The next screen depends on the display type first, then on whether the reward was already
    // granted, then on the origin. An open reward leads to "Unlock", or to "Upgrade" from a
    // career. Once it has been granted, or with display type 2, the path goes to "TestScreen".
    const struct {
        int32_t displayType;
        int rewardDone;
        int32_t origin;
        const char *next;
        int returnToCareer;
    } cases[] = {
        {CONGRATS_DISPLAY_UNLOCK, 0, 0, "Unlock", 0},
        {CONGRATS_DISPLAY_UNLOCK, 0, CONGRATS_ORIGIN_CAREER, "Upgrade", 0},
        {CONGRATS_DISPLAY_UNLOCK, 1, 0, "TestScreen", 0},
        {CONGRATS_DISPLAY_UNLOCK, 1, CONGRATS_ORIGIN_CAREER, "TestScreen", 1},
        {2, 0, 0, "TestScreen", 0},
    };
    for (const auto &c : cases) {
        screens.Free();
        MakeScreens();
        PlayFirstRound(2, {0}, 3);
        Competition_AdvanceRound(GameData::GetCompetition());
        ASSERT_EQ(Competition_GetWinner(), TestWorld_Club(0));
        // The cup was started with display type 1, so the case's own type is set afterwards. It
        // has to be in place before the screen decides where to go.
        Competition_SetDisplayType(c.displayType);
        FrontEnd_SelectTopReward(0);
        FrontEnd_SetRewardValue(c.rewardDone);
        Congrats_SetWinner(TestWorld_Club(0));
        Congrats_SetOrigin(c.origin);
        ScreenStack_Push("Congrats");
        Screen *s = Screen_FindByName("Congrats");
        EXPECT_STREQ(s->backgroundName, "woncup");
        // Reads a text of the title panel by name. A gadget that is missing, of another type or
        // without text gives an empty string, so the comparison fails instead of crashing.
        auto text = [&](const char *name) {
            TextBox *t = dynamic_cast<TextBox *>(s->FindPanelGadget("CongTitle", name));
            return std::string(t && t->GetText() ? t->GetText() : "");
        };
        // The screen writes names in capitals: the club is "Club B" and the cup "Harbour Cup" in
        // the data.
        EXPECT_EQ(text("TeamName"), "CLUB B");
        EXPECT_EQ(text("CupName"), "HARBOUR CUP");
        EXPECT_EQ(dynamic_cast<TextBox *>(s->FindPanelGadget("CongTitle", "TeamName"))->textColour, CONGRATS_TEXT_COLOUR);
        EXPECT_FALSE(cup->IsHidden());
        // Back is consumed without leaving, so select is the way on from here.
        EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);
        EXPECT_STREQ(Current(), "Congrats");

        EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_SELECT), 0);
        EXPECT_STREQ(Current(), c.next) << c.next << " " << c.origin;
        EXPECT_TRUE(cup->IsHidden());
        // Leaving ends the competition whichever screen comes next.
        EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
        if (std::string(c.next) == "TestScreen") {
            EXPECT_EQ(TestScreen_GetReturnToCareer(), c.returnToCareer);
        }
        if (std::string(c.next) == "Upgrade") {
            EXPECT_EQ(Upgrade_GetTeam(), TestWorld_Club(0));
        }
    }
}

TEST_F(EndOfCompetitionTest, CareerTrophiesCountOnTheirEntryOrTheCustomCups)
{
    std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
    // Reads counter i from the raw team record, where the counters are 32-bit values lying 4 bytes
    // apart.
    auto counter = [&](int i) { return Get32(team.data() + CONGRATS_TROPHY_COUNTERS + 4 * i); };
    Congrats_CountTrophy(team.data(), 300); // country 0, entry 1
    Congrats_CountTrophy(team.data(), 300);
    // A cup without a prize counts for the custom cups.
    Congrats_CountTrophy(team.data(), COMPNAME_PRIZE_NONE);
    Congrats_CountTrophy(team.data(), kPrize); // not a career entry
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(counter(CONGRATS_CUSTOM_CUP_COUNTER), 1);
    // Adding up the counters shows that the cup prize left no mark elsewhere: two career trophies
    // and one custom cup make 3.
    int total = 0;
    for (int i = 0; i <= CONGRATS_CUSTOM_CUP_COUNTER; i++) total += counter(i);
    EXPECT_EQ(total, 3);
    // A missing team record must be accepted without a crash, so there is nothing to compare
    // afterwards.
    Congrats_CountTrophy(nullptr, 300);
}

TEST(CompNameTest, TrophiesAndPrizeNamesByPrize)
{
    // The table of graphic names has to be filled before it is asked for a name.
    CompName_InitGraphicNames();
    EXPECT_STREQ(CompName_GetGraphicName(COMPNAME_PRIZE_LEAGUE), "TurfoLea");
    EXPECT_STREQ(CompName_GetGraphicName(COMPNAME_PRIZE_CUP), "TurfoSup");
    EXPECT_STREQ(CompName_GetGraphicName(COMPNAME_PRIZE_NONE), "DIYCupBig");
    EXPECT_STREQ(CompName_GetPrizeName(COMPNAME_PRIZE_LEAGUE), "Turfwise League");
    EXPECT_STREQ(CompName_GetPrizeName(COMPNAME_PRIZE_CUP), "Turfwise Cup");
}

// ---- Unlock

TEST(UnlockBackgrounds, EachKindShowsItsOwnPicture)
{
    // A null picture marks the kinds that have none: a player, no reward, and a value outside the
    // list.
    const struct {
        int32_t kind;
        const char *picture;
    } cases[] = {{REWARD_SHIRT, "ul_shirt"}, {REWARD_SHORTS, "ul_shorts"}, {REWARD_BOOTS, "ul_boots"},
                 {REWARD_PITCH, "ul_pitch"}, {REWARD_BALL, "ul_ball"},     {REWARD_HAIRSTYLE, "ul_hair"},
                 {REWARD_PLAYER, nullptr},   {REWARD_NONE, nullptr},       {-1, nullptr}};
    for (const auto &c : cases) {
        const char *p = Unlock_GetBackground(c.kind);
        if (c.picture) {
            EXPECT_STREQ(p, c.picture) << c.kind;
        } else {
            EXPECT_EQ(p, nullptr) << c.kind;
        }
    }
}

TEST_F(EndOfCompetitionTest, UnlockGrantsBeforeAskingAndWarnsWhenTheSaveIsDeclined)
{
    // The prize id leads to head 0 of the table, whose reward is shirt 2. The picture and the text
    // below both follow from it.
    Competition_SetPrizeId(kPrize);
    FrontEnd_SelectTopReward(0);
    ScreenStack_Push("Unlock");
    Screen *s = Screen_FindByName("Unlock");
    EXPECT_STREQ(s->backgroundName, "ul_shirt");
    EXPECT_STREQ(Unlock_GetTextKey(), "SHIRT_2");
    EXPECT_STREQ(unlockText->GetText(), "SHIRT_2");
    EXPECT_EQ(FrontEnd_GetMenuSection(), UNLOCK_SECTION);
    EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);

    EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
    Unlock_Continue(nullptr);
    // The reward is granted before the question about saving, so a player who declines the save
    // still has it in memory.
    EXPECT_EQ(FrontEnd_GetRewardValue(), 1) << "granted before the question";
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), UNLOCK_POPUP_SAVE);
    // Opening and closing the popup clears the request. The answer is then passed to the screen by
    // hand, so each later request can be seen on its own.
    Popup_OpenPending();
    Popup_CloseCurrent();

    // Declining the save does not leave at once but raises a second popup with the warning.
    Unlock_OnPopupResult(s, UNLOCK_POPUP_SAVE, UNLOCK_ANSWER_NO);
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), UNLOCK_POPUP_NOSAVE);
    Popup_OpenPending();
    Popup_CloseCurrent();
    // "No" to the warning stays, the unlock kept in memory.
    Unlock_OnPopupResult(s, UNLOCK_POPUP_NOSAVE, UNLOCK_ANSWER_NO);
    EXPECT_STREQ(Current(), "Unlock");
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_EQ(FrontEnd_GetRewardValue(), 1);
    // "Yes" leaves for the main menu, out of any career.
    TestScreen_SetReturnToCareer(1);
    Unlock_OnPopupResult(s, UNLOCK_POPUP_NOSAVE, UNLOCK_ANSWER_YES);
    EXPECT_STREQ(Current(), "TestScreen");
    EXPECT_EQ(TestScreen_GetReturnToCareer(), 0);
}

TEST_F(EndOfCompetitionTest, AnUnknownPrizeShowsNoPictureAndNoText)
{
    // No head carries this prize, so neither a picture nor a text key can be found.
    Competition_SetPrizeId(77);
    ScreenStack_Push("Unlock");
    EXPECT_EQ(Screen_FindByName("Unlock")->backgroundName, nullptr);
    EXPECT_STREQ(Unlock_GetTextKey(), "");
}

// ---- Upgrade

// A custom team record of 16 players; player i has code byte 'A' + i.
std::vector<uint8_t> CustomTeam()
{
    // Codes run from 'A' for player 0 to 'P' for player 15, so no two share one. The other bytes
    // stay 0.
    std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
    for (int i = 0; i < 16; i++) team[(size_t)i * CUSTOMPLAYER_BYTES + CUSTOMPLAYER_LEVEL] = (uint8_t)('A' + i);
    return team;
}

TEST(UpgradePlayer, TheCodeByteNamesThePlayerAndHisIdFollowsTheTeam)
{
    std::vector<uint8_t> team = CustomTeam();
    const struct {
        // Team ids run downwards from -2 and each team takes 16 player ids. Team -3 therefore
        // starts at -2 - 16 = -18, and 'P', index 15 in team -5, is -2 - (3 x 16 + 15) = -65. No
        // player has the code 'Z', which gives -1.
        int32_t teamId;
        int code;
        int32_t player;
    } cases[] = {{-2, 'A', -2}, {-2, 'C', -4}, {-3, 'A', -18}, {-5, 'P', -2 - (3 * 16 + 15)}, {-2, 'Z', -1}};
    for (const auto &c : cases) {
        int32_t stars = -1;
        EXPECT_EQ(Upgrade_RaisePlayer(team.data(), c.teamId, c.code, 3, &stars), c.player) << c.code;
    }
    // Neither a team record nor a place for the stars is given, and the answer is the same -1 as
    // for an unknown code.
    EXPECT_EQ(Upgrade_RaisePlayer(nullptr, -2, 'A', 3, nullptr), -1);
}

// With category ranges loaded: the player with the code rises by the
// prize's stars, never past 10.
TEST_F(EndOfCompetitionTest, AnUpgradeNeverTakesAPlayerPastTenStars)
{
    EditPscSpec psc;
    EditSpuSpec spu;
    spu.rows[2][0] = 4; // row 2: level 4
    spu.styles[3][19][0] = 2;
    spu.styles[3][19][1] = 2;
    // The skills range from 30 to 90 over ten stars, so one star is worth 6 points. That is where
    // the factor in the check below comes from.
    for (int k = 0; k < 22; k++) psc.ranges[19][k][0] = 30, psc.ranges[19][k][1] = 90;
    const std::vector<uint8_t> pscImage = EditTablesWriter_Psc(psc), spuImage = EditTablesWriter_Spu(spu);
    ASSERT_EQ(EditTables_SetImages(EditTables_Get(), pscImage.data(), pscImage.size(), spuImage.data(), spuImage.size(),
                                   comps.data(), comps.size()),
              1);
    std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
    ASSERT_EQ(EditTables_GenerateSquad(team.data(), 3), 1);
    uint8_t *first = team.data(), *second = team.data() + CUSTOMPLAYER_BYTES;
    const int code = first[CUSTOMPLAYER_LEVEL];
    // The test depends on a shared code: without one it could not show that the search stops at
    // the first match.
    ASSERT_EQ(second[CUSTOMPLAYER_LEVEL], code) << "two players share the code";
    // Both values are read before the upgrade, the stars of the player to be raised and a skill of
    // the one that must stay as he is.
    const int32_t own = EditTables_GetCustomPlayerStars(first), skill = EditTables_GetCustomSkill(second, 0);
    int32_t stars = 0;
    EXPECT_EQ(Upgrade_RaisePlayer(team.data(), -2, code, 1, &stars), -2) << "the first with the code";
    // One more star than before, held at 10. A player of 4 stars would go to 30 + 6 x 5 = 60.
    EXPECT_EQ(EditTables_GetCustomSkill(first, 0), 30 + 6 * std::min(own + 1, 10));
    EXPECT_EQ(EditTables_GetCustomSkill(second, 0), skill) << "the second untouched";
    // Nine more stars reach the limit from any starting level, and five further ones must change
    // nothing: the skill stays at 30 + 6 x 10 = 90.
    for (int32_t more : {9, 5}) {
        EXPECT_EQ(Upgrade_RaisePlayer(team.data(), -2, code, more, &stars), -2);
        EXPECT_EQ(EditTables_GetCustomSkill(first, 0), 90) << "the top of the range, no further";
        EXPECT_LE(stars, UPGRADE_MAX_STARS) << more;
    }
}

TEST_F(EndOfCompetitionTest, UpgradeRaisesThePendingPlayerOnceAndAsksToSave)
{
    // The career entry's upgrade is pending; the custom squads are not made
    // in this world, so no player is found, but the upgrade is still marked.
    FrontEnd_SelectPlayerReward(0, 1, 0);
    Upgrade_SetTeam(-2);
    ScreenStack_Push("Upgrade");
    Screen *s = Screen_FindByName("Upgrade");
    EXPECT_STREQ(s->backgroundName, "upgrade_pl");
    EXPECT_EQ(FrontEnd_GetMenuSection(), UPGRADE_SECTION);
    // Entering the screen is enough to mark the upgrade as done, before CONTINUE is pressed or a
    // save is offered.
    EXPECT_EQ(FrontEnd_GetRewardValue(), 1);
    int32_t record[3];
    FrontEnd_LoadRewardRecord(record);
    // The stored record holds the team in its first word and the stars of the career entry in its
    // third.
    EXPECT_EQ(record[0], -2);
    EXPECT_EQ(record[2], 3);
    EXPECT_FALSE(stars->IsHidden());
    EXPECT_EQ(Upgrade_IsPreviewVisible(), 1);

    // Back hides the stars and is consumed.
    EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(stars->IsHidden());
    EXPECT_STREQ(Current(), "Upgrade");

    // CONTINUE takes the preview away before the question comes up, so it does not show behind the
    // popup.
    Upgrade_Continue(nullptr);
    EXPECT_EQ(Upgrade_IsPreviewVisible(), 0);
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), UPGRADE_POPUP_SAVE);
    Popup_OpenPending();
    Popup_CloseCurrent();
    Upgrade_OnPopupResult(s, UPGRADE_POPUP_SAVE, UPGRADE_ANSWER_NO);
    EXPECT_EQ(Popup_GetRequestKind(), UPGRADE_POPUP_NOSAVE);
    Popup_OpenPending();
    Popup_CloseCurrent();
    // Refusing the warning returns to the screen, and the preview hidden by CONTINUE has to come
    // back with it. Accepting it leaves for the main menu.
    Upgrade_OnPopupResult(s, UPGRADE_POPUP_NOSAVE, UPGRADE_ANSWER_NO);
    EXPECT_EQ(Upgrade_IsPreviewVisible(), 1);
    EXPECT_STREQ(Current(), "Upgrade");
    Upgrade_OnPopupResult(s, UPGRADE_POPUP_NOSAVE, UPGRADE_ANSWER_YES);
    EXPECT_STREQ(Current(), "TestScreen");
}

TEST_F(EndOfCompetitionTest, WithoutACareerUpgradePendingNoPlayerIsRaised)
{
    // The pending reward is a cup's and not a player's, so entering the screen must leave the
    // record at -1 for both player and stars, with the star frame at 0.
    FrontEnd_SelectTopReward(0);
    Upgrade_SetTeam(-2);
    ScreenStack_Push("Upgrade");
    EXPECT_EQ(Upgrade_GetRecord()->player, -1);
    EXPECT_EQ(Upgrade_GetRecord()->stars, -1);
    EXPECT_EQ(Upgrade_GetStarFrame(), 0);
}

} // namespace
