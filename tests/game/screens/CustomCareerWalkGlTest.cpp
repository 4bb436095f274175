// The custom career as a player meets it, through the game's own start on
// the offscreen GL device, by the keyboard: the main menu's custom career,
// the start screen; a saved custom team in its slot, the career hub with the
// team's squad, ranking and trophy cabinet, "NEW_COMPETITION", and a preset
// competition opened in custom mode with the custom team human. Then a
// career cup played to its end: its final's result typed in on the
// score-entry screen, the congratulations, the upgrade of the player the
// cup's reward names, the team saved, the trophy in the hub's cabinet, and
// the main menu again. Each screen's frame is read back and looked at.
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/screens/Congrats.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/Upgrade.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/ManageCust.h"
#include "game/screens/SquadList.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/TextBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

const char *Current() { return KeyWalk_CurrentScreen(); }
bool On(const char *name) { return !std::strcmp(Current(), name); }
std::string Text(Screen *s, const char *panel, const char *gadget)
{
    const TextBox *t = dynamic_cast<const TextBox *>(s->FindPanelGadget(panel, gadget));
    return t && t->GetText() ? t->GetText() : "<none>";
}

// The walk from the main menu to the preset competition's team selection
// in custom mode, the saved team "Walkers" in slot 0 human; `look` checks
// and grabs each screen's frame.
std::vector<KeyWalkStep> ToCustomTeamSelection(const std::function<void(const char *)> &look)
{
    return {
        {"menu", [](Screen *) { return On("TestScreen"); }, 0, 0, nullptr, 0},
        {"career button", [](Screen *s) { return KeyWalk_FocusIs(s, "Custom_Career"); }, KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"start", [](Screen *) { return On("LoadCust"); }, 0, 0,
         [look](Screen *s) {
             EXPECT_TRUE(KeyWalk_FocusIs(s, "NewCustomTeam"));
             look("walk-loadcust.bmp");
             // A team the editor saved in slot 0, as a load would bring it.
             uint8_t *team = CustomSquad_GetTeam(CUSTOMSQUAD_FIRST_TEAM_ID);
             ASSERT_NE(team, nullptr);
             CustomSquad_SetTeamName(0, "Walkers");
             // Its squad as the editor's first squad type makes it.
             ASSERT_EQ(EditTables_GenerateSquad(team, 0), 1);
             team[CUSTOMSQUAD_TEAM_IN_USE] = 1;
             ScreenStack_Push("NwCstGame");
         },
         0},
        {"slot", [](Screen *) { return On("NwCstGame"); }, 0, 0,
         [look](Screen *s) {
             EXPECT_EQ(Text(s, "CustGamePanel", "SelectNewCustomTeam"), "Walkers");
             Gadget *del = s->FindPanelGadget("CustGamePanel", "DeleteCustomTeam");
             EXPECT_TRUE(del && !del->IsHidden());
             look("walk-nwcstgame.bmp");
         },
         0},
        {"slot row", [](Screen *s) { return KeyWalk_FocusIs(s, "SelectNewCustomTeam"); }, KEY_UP, 4, nullptr, 0},
        {"hub", [](Screen *) { return On("ManageCust"); }, KEY_RETURN, 5,
         [look](Screen *s) {
             EXPECT_EQ(CustomTeam_GetSelectedIndex(), CUSTOMSQUAD_FIRST_TEAM_ID);
             EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_RANKING);
             EXPECT_GE(ManageCust_GetRank(), 1);
             EXPECT_EQ(Text(s, "TeamList", "UnlockText1"), "Walkers");
             // The squad list shows the team's own players, not the placeholders.
             EXPECT_EQ(SplitList_GetTeam(), CUSTOMSQUAD_FIRST_TEAM_ID);
             const std::string first = Text(s, "SquadListPanel", "NamesBox");
             EXPECT_NE(first, SQUADLIST_NAME_PLACEHOLDER);
             EXPECT_NE(first, "<none>");
             look("walk-managecust.bmp");
             ManageCust_ToggleView();
             EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_TROPHIES);
             EXPECT_EQ(ManageCust_GetTrophyCount(), 0);
         },
         0},
        {"cabinet drawn", [](Screen *) { return true; }, 0, 0, [look](Screen *) { look("walk-managecust-trophies.bmp"); }, 0},
        {"new competition", [](Screen *s) { return KeyWalk_FocusIs(s, "T2"); }, KEY_DOWN, 10, nullptr, KEY_RETURN,
         [](Screen *s) { return std::strcmp(KeyWalk_PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_LEFT; }},
        {"next game", [](Screen *) { return On("CustomSel"); }, 0, 0, [look](Screen *) { look("walk-customsel.bmp"); }, 0},
        {"preset", [](Screen *s) { return KeyWalk_FocusIs(s, "Preset_Competition"); }, KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"team selection", [](Screen *) { return On("TeamSelect"); }, 0, 0,
         [look](Screen *) {
             EXPECT_EQ(TeamSelect_GetSetup()->custom, 1);
             int32_t count = 0, humans = 0;
             const TeamSelectPick *picks = TeamSelect_GetPicks(&count, &humans);
             bool customHuman = false;
             for (int i = 0; i < count; i++)
                 customHuman = customHuman || (picks[i].clubId == CUSTOMSQUAD_FIRST_TEAM_ID && picks[i].state == TEAMSELECT_HUMAN);
             EXPECT_TRUE(customHuman);
             look("walk-teamselect-custom.bmp");
         },
         0},
    };
}

// The smallest cup among the career competitions of the club countries,
// chosen on the team selection as its settings choose it; its name, or
// empty when there is none.
std::string ChooseSmallestCareerCup(Screen *s)
{
    SettingButton *country = dynamic_cast<SettingButton *>(s->FindPanelGadget("TeamSelType", "Country"));
    SettingButton *comp = dynamic_cast<SettingButton *>(s->FindPanelGadget("TeamSelType", "Competition"));
    const uint8_t *comps = EditTables_GetCompsTable(GameData::GetEditTables());
    if (!country || !comp || !comps) return "";
    int bestCountry = -1, bestIndex = -1, bestTeams = TEAMSELECT_TEAMS + 1;
    for (int c = 0; c < TEAMSELECT_COUNTRIES; c++)
        for (int i = 0; i < TeamSelect_CountryEntryCount(comps, EDITTABLES_COMP_CAREER, c); i++) {
            TeamSelectEntry e;
            if (!TeamSelect_ReadEntry(comps, EDITTABLES_COMP_CAREER, c, i, &e)) continue;
            if (TeamSelect_KindFromCode(e.kindCode) != COMPETITION_CUP || e.teamCount < 2 || e.teamCount >= bestTeams)
                continue;
            bestCountry = c, bestIndex = i, bestTeams = e.teamCount;
        }
    if (bestCountry < 0) return "";
    country->SetSelectedItem(bestCountry);
    TeamSelect_OnSettingChanged();
    comp->SetSelectedItem(bestIndex);
    TeamSelect_OnSettingChanged();
    return comp->FormatValue(true) ? comp->FormatValue(true) : "";
}

int32_t Counter(const uint8_t *counters, int i)
{
    int32_t v = 0;
    std::memcpy(&v, counters + 4 * i, 4);
    return v;
}

// The file of that name the saves wrote under the documents folder, whole;
// empty when there is none.
std::string SavedFile(const char *name)
{
    const char *docs = getenv("TW_DOCUMENTS_DIR");
    if (!docs) return "";
    std::error_code ec;
    for (const auto &e : std::filesystem::recursive_directory_iterator(docs, ec)) {
        if (!e.is_regular_file() || e.path().filename().string() != name) continue;
        std::ifstream in(e.path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return "";
}

int AnswerYes(int, const char *const[3], int) { return SAVEFLOW_ANSWER_YES; }
const SaveGameHooks kAnswerYes = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

TEST(CustomCareerWalkGl, TheSlotTheHubAndAPresetCompetitionInCustomMode)
{
    std::vector<uint32_t> previous;
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(KeyWalk_Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        previous = px;
        KeyWalk_SaveGrab(grab);
    };
    const std::vector<KeyWalkStep> steps = ToCustomTeamSelection(look);
    const KeyWalkResult r = KeyWalk_Run(steps, 4000);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early";
}

TEST(CustomCareerWalkGl, ACareerCupWonCountsTheTrophyAndUpgradesTheNamedPlayer)
{
    constexpr int32_t kTeam = CUSTOMSQUAD_FIRST_TEAM_ID;
    std::vector<uint32_t> previous;
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(KeyWalk_Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        previous = px;
        KeyWalk_SaveGrab(grab);
    };
    std::string cup;
    int32_t prize = -1, player = -1, starsBefore = -1, starsGiven = -1;
    uint8_t code = 0;
    bool home = true;
    constexpr int kMenuFrames = 30;
    int menuFrames = 0;
    // The side list of the custom team on the score-entry screen.
    auto ownList = [&] { return home ? "Team1Score" : "Team2Score"; };
    auto ownGoals = [&](Screen *s) {
        SettingButton *list = dynamic_cast<SettingButton *>(s->FindPanelGadget("GamScores", ownList()));
        return list ? list->GetSelectedItem() : -1;
    };
    auto trophies = [] { return CustomSquad_GetTrophyCounters(CustomSquad_GetTeam(kTeam)); };
    auto toViewButton = [](Screen *s) {
        if (KeyWalk_FocusIs(s, "T1")) return KEY_RETURN;
        return std::strcmp(KeyWalk_PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_LEFT;
    };
    std::vector<KeyWalkStep> steps = ToCustomTeamSelection(look);
    const std::vector<KeyWalkStep> career = {
        {"career cup", [](Screen *) { return On("TeamSelect"); }, 0, 0,
         [&](Screen *s) {
             cup = ChooseSmallestCareerCup(s);
             ASSERT_FALSE(cup.empty()) << "no career cup";
             int32_t count = 0, humans = 0;
             const TeamSelectPick *picks = TeamSelect_GetPicks(&count, &humans);
             ASSERT_EQ(humans, 1);
             bool customHuman = false;
             for (int i = 0; i < count; i++) customHuman = customHuman || (picks[i].clubId == kTeam && picks[i].state == TEAMSELECT_HUMAN);
             EXPECT_TRUE(customHuman) << cup;
             // The cup's reward is a player's upgrade, not won yet; the
             // custom player carrying its code byte is the one raised.
             ASSERT_EQ(FrontEnd_GetRewardKind(), REWARD_PLAYER) << cup;
             EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
             int32_t stars = -1;
             FrontEnd_GetPlayerRewardInfo(&code, &stars);
             ASSERT_GE(stars, 0);
             starsGiven = stars;
             uint8_t *team = CustomSquad_GetTeam(kTeam);
             uint8_t *named = EditTables_FindCustomPlayerByByte(team, code);
             ASSERT_NE(named, nullptr) << "no player carries code " << (int)code;
             player = CustomSquad_MakePlayerId(0, (int)((named - team) / CUSTOMPLAYER_BYTES));
             // The squad type makes him a top player: brought down to 4 stars
             // first, so that the raise shows.
             constexpr int32_t kWeakened = 4;
             EditTables_UpgradePlayer(named, kWeakened - EditTables_GetCustomPlayerStars(named));
             starsBefore = EditTables_GetCustomPlayerStars(named);
             ASSERT_EQ(starsBefore, kWeakened);
             ASSERT_LT(starsBefore + starsGiven, UPGRADE_MAX_STARS + 1) << "no raise to see";
             for (int i = 0; i < MANAGECUST_TROPHIES; i++) EXPECT_EQ(Counter(trophies(), i), 0) << i;
             look("career-teamselect.bmp");
             TeamSelect_OnContinue(nullptr);
             prize = Competition_GetPrizeId();
         },
         0},
        {"cup opening", [](Screen *) { return On("CupIntro"); }, 0, 0, [&](Screen *) { look("career-cupintro.bmp"); }, KEY_RETURN},
        {"fixtures", [](Screen *) { return On("Fixtures"); }, 0, 0,
         [&](Screen *) {
             look("career-fixtures.bmp");
             // The rounds before the last won as the developer score entry
             // enters them; the last is played through the score-entry screen.
             for (int guard = 0; guard < 64 && !Competition_IsFinished(); guard++) {
                 const uint8_t *f = Competition_GetNextFixture(Competition_FindNextUserRound());
                 ASSERT_NE(f, nullptr) << "the custom team is out";
                 if (Competition_GetFixtureHome(f) == kTeam) Competition_EnterResult(3, 0);
                 else Competition_EnterResult(0, 3);
             }
             const uint8_t *f = Competition_GetNextFixture(Competition_FindNextUserRound());
             ASSERT_NE(f, nullptr) << "no final for the custom team";
             home = Competition_GetFixtureHome(f) == kTeam;
             EXPECT_EQ(home ? Competition_GetFixtureHome(f) : Competition_GetFixtureAway(f), kTeam);
             FrontEnd_SetScoreEntryWord(1);
             EXPECT_EQ(FrontEnd_LaunchMatch(), 0);
         },
         0},
        {"score entry", [](Screen *) { return On("GmeScTool"); }, 0, 0, [&](Screen *) { look("career-score-entry.bmp"); }, 0},
        {"winning score", [&](Screen *s) { return ownGoals(s) == 2; }, KEY_RIGHT, 8, nullptr, KEY_RETURN,
         [&](Screen *s) { return KeyWalk_FocusIs(s, ownList()) ? KEY_RIGHT : home ? KEY_UP : KEY_DOWN; }},
        {"match result", [](Screen *) { return On("MatchScore"); }, 0, 0, nullptr, KEY_RETURN},
        {"results", [](Screen *) { return On("CupScore"); }, 0, 0,
         [&](Screen *) {
             look("career-results.bmp");
             EXPECT_EQ(Competition_GetWinner(), kTeam);
         },
         KEY_RETURN},
        {"congratulations", [](Screen *) { return On("Congrats"); }, 0, 0,
         [&](Screen *s) {
             look("career-congrats.bmp");
             EXPECT_EQ(Congrats_GetOrigin(), CONGRATS_ORIGIN_CAREER);
             EXPECT_EQ(Congrats_GetPrizeId(), prize);
             EXPECT_EQ(Text(s, "CongTitle", "TeamName"), "WALKERS");
         },
         KEY_RETURN},
        {"upgrade", [](Screen *) { return On("Upgrade"); }, 0, 0,
         [&](Screen *s) {
             look("career-upgrade.bmp");
             // The trophy counted once, on the cup's own counter.
             int total = 0;
             for (int i = 0; i < MANAGECUST_TROPHIES; i++) total += Counter(trophies(), i);
             EXPECT_EQ(total, 1);
             const UpgradeRecord *r = Upgrade_GetRecord();
             EXPECT_EQ(r->team, kTeam);
             EXPECT_EQ(r->player, player);
             EXPECT_EQ(r->stars, starsGiven);
             const uint8_t *named = EditTables_FindCustomPlayerByByte(CustomSquad_GetTeam(kTeam), code);
             ASSERT_NE(named, nullptr);
             EXPECT_EQ(EditTables_GetCustomPlayerStars(named), starsBefore + starsGiven);
             EXPECT_EQ(Upgrade_GetStarFrame(), starsBefore + starsGiven - UPGRADE_STAR_FRAME_BASE);
             EXPECT_EQ(Text(s, "Upgd", "Text3"),
                       std::string(WorldDb_GetPlayerFirstName(player)) + "." + WorldDb_GetPlayerSurname(player));
             EXPECT_EQ(FrontEnd_GetRewardValue(), 1);
         },
         KEY_RETURN},
        {"save question", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         // The save layer asks its own questions in a loop of its own, out
         // of the walk's reach: answered yes.
         [](Screen *) { SaveGame_SetHooks(&kAnswerYes); }, KEY_RETURN},
        {"career hub", [](Screen *) { return On("ManageCust"); }, KEY_RETURN, 10,
         [&](Screen *) {
             SaveFlow_Install();
             // The team went to disk with its trophy and its raised player.
             const std::string file = SavedFile("CustomSquad0.dat");
             ASSERT_GE(file.size(), SAVEGAME_HEADER_BYTES + CUSTOMSQUAD_TEAM_BYTES);
             EXPECT_EQ(std::memcmp(file.data() + SAVEGAME_HEADER_BYTES, CustomSquad_GetTeam(kTeam), CUSTOMSQUAD_TEAM_BYTES), 0)
                 << "the saved team is not the team in play";
             // The hub comes back on the view it was left on.
             EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_TROPHIES);
             ASSERT_EQ(ManageCust_GetTrophyCount(), 1);
             const ManageCustTrophy *t = ManageCust_GetTrophy(0);
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->timesWon, 1);
             EXPECT_EQ(std::string(t->name), cup.substr(0, MANAGECUST_NAME_CHARS - 1));
         },
         0},
        // The footer's view button, by keyboard: the ranking, then the cabinet.
        {"ranking", [](Screen *) { return ManageCust_GetView() == MANAGECUST_VIEW_RANKING; }, KEY_RETURN, 12, nullptr, 0,
         toViewButton},
        {"cabinet", [](Screen *) { return ManageCust_GetView() == MANAGECUST_VIEW_TROPHIES; }, KEY_RETURN, 12, nullptr, 0,
         toViewButton},
        {"cabinet drawn", [](Screen *) { return true; }, 0, 0,
         [&](Screen *s) {
             look("career-managecust-trophy.bmp");
             // The grade and times-won values show: no trophy row's box,
             // drawn after them, lies over them.
             std::vector<Gadget *> rows(MANAGECUST_PAGE_ROWS), values(MANAGECUST_TIMES_WON_ROWS);
             Panel *panel = s->FindPanel("SubPanel");
             ASSERT_NE(panel, nullptr);
             SquadList_TakeRun(panel, "TrophyData", rows.data(), MANAGECUST_PAGE_ROWS);
             SquadList_TakeRun(panel, "TimesWon", values.data(), MANAGECUST_TIMES_WON_ROWS);
             ASSERT_NE(values[1], nullptr);
             EXPECT_FALSE(values[1]->IsHidden());
             EXPECT_STREQ(dynamic_cast<TextBox *>(values[1])->GetText(), "1");
             for (Gadget *v : values)
                 for (Gadget *r : rows) {
                     ASSERT_TRUE(v && r);
                     const bool apart = r->x + r->width <= v->x || v->x + v->width <= r->x ||
                                        r->y + r->height <= v->y || v->y + v->height <= r->y;
                     EXPECT_TRUE(apart) << "a trophy row covers a value at " << v->x << "," << v->y;
                 }
         },
         0},
        // Leaving the hub for the main menu: the menu stays (the finished
        // competition sends nobody back to the hub).
        {"team slots", [](Screen *) { return On("LoadCust"); }, KEY_ESCAPE, 5, nullptr, KEY_ESCAPE},
        {"main menu stays", [&](Screen *) { return On("TestScreen") && ++menuFrames > kMenuFrames; }, 0, 0,
         [&](Screen *) { look("career-menu-again.bmp"); }, 0},
    };
    steps.insert(steps.end(), career.begin(), career.end());
    const KeyWalkResult r = KeyWalk_Run(steps, 6000);
    SaveFlow_Install();
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early at "
                                       << (r.reached < steps.size() ? steps[r.reached].what : "") << " on " << Current();
}
