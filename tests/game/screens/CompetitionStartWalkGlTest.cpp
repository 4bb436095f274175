// Starting competitions as a player does, through the game's own start on
// the offscreen GL device, by the keyboard: the main menu's preset
// competition, its team grid, "CONTINUE" refused without a human team and
// the competition started with one; back to the menu, then a
// do-it-yourself league of eight teams set up on its rules screen and
// "DONE" into the team grid, eight teams drawn at random, one made human
// and the league started.
#include "game/data/Competition.h"
#include "game/screens/DIY.h"
#include "game/screens/DIYTeamSel.h"
#include "game/screens/StartScrn.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char *Current() { return KeyWalk_CurrentScreen(); }
const char *PortPanel(Screen *s) { return KeyWalk_PortPanel(s); }
bool FocusIs(Screen *s, const char *gadget) { return KeyWalk_FocusIs(s, gadget); }
void Save(const char *name) { KeyWalk_SaveGrab(name); }
double Lit(const std::vector<uint32_t> &px) { return KeyWalk_Lit(px); }

int Humans()
{
    int32_t humans = 0;
    TeamSelect_GetPicks(nullptr, &humans);
    return humans;
}


} // namespace

TEST(CompetitionStartWalkGl, PresetTeamSelectionAndDiyLeagueRulesByKeyboard)
{
    auto bar = [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T1"); };
    int32_t teams = 0;
    const std::vector<KeyWalkStep> steps = {
        {"menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, 0, 0, nullptr, 0},
        {"preset button", [](Screen *s) { return FocusIs(s, "Preset_Competition"); }, KEY_DOWN, 10, nullptr,
         KEY_RETURN},
        {"team selection", [](Screen *) { return !std::strcmp(Current(), "TeamSelect"); }, 0, 0,
         [&](Screen *s) {
             const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
             EXPECT_GT(Lit(px), 0.2);
             TeamSelect_GetTeamList(&teams);
             EXPECT_GT(teams, 0);
             TextBox *first = dynamic_cast<TextBox *>(s->FindPanelGadget("TeamList", "TeamBox"));
             ASSERT_NE(first, nullptr);
             EXPECT_FALSE(first->IsHidden());
             EXPECT_GT(std::strlen(first->GetText() ? first->GetText() : ""), 0u);
             Gadget *stars = s->FindPanelGadget("TeamList", "StarBox");
             EXPECT_TRUE(stars && !stars->IsHidden());
             TextBox *reward = dynamic_cast<TextBox *>(s->FindPanelGadget("TeamSelType", "UnlockText1"));
             EXPECT_TRUE(reward && !reward->IsHidden());
             EXPECT_EQ(Humans(), 0);
             Save("walk-teamselect.bmp");
         },
         0},
        {"continue", bar, KEY_DOWN, 20, nullptr, KEY_RETURN},
        {"no human", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         [](Screen *) {
             EXPECT_STREQ(Current(), "TeamSelect");
             EXPECT_EQ(Competition_GetTeamCount(), 0);
         },
         KEY_RETURN},
        {"grid", [](Screen *s) { return !Popup_IsAnyPortOnPopup() && !std::strcmp(PortPanel(s), "TeamList"); }, KEY_UP, 20,
         nullptr, KEY_RETURN},
        {"one human", [](Screen *) { return Humans() == 1; }, 0, 0, nullptr, 0},
        {"continue again", bar, KEY_DOWN, 20, nullptr, KEY_RETURN},
        {"started", [](Screen *) { return std::strcmp(Current(), "TeamSelect") != 0; }, 0, 0,
         [&](Screen *) {
             EXPECT_STREQ(Current(), Competition_GetKind() == COMPETITION_LEAGUE ? "League" : "CupIntro");
             EXPECT_EQ(Competition_GetTeamCount(), teams);
         },
         KEY_ESCAPE},
        {"back to the menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, KEY_ESCAPE, 5, nullptr, 0},
        {"diy button", [](Screen *s) { return FocusIs(s, "DIY_Competition"); }, KEY_DOWN, 10, nullptr,
         KEY_RETURN},
        {"kind choice", [](Screen *) { return !std::strcmp(Current(), "DIYSel"); }, 0, 0,
         [](Screen *s) { EXPECT_TRUE(FocusIs(s, "Friendly")); }, KEY_RETURN},
        {"league rules", [](Screen *) { return !std::strcmp(Current(), "DIYLeague"); }, 0, 0,
         [](Screen *s) {
             SettingButton *box = dynamic_cast<SettingButton *>(s->FindPanelGadget("Rule", "EditBox"));
             EXPECT_TRUE(box && box->GetItemCount() == 1);
             Save("walk-diyleague.bmp");
         },
         0},
        {"team count", [](Screen *s) { return FocusIs(s, "LeagueRules"); }, KEY_UP, 5, nullptr, 0},
        {"eight teams",
         [](Screen *s) {
             SettingButton *g = dynamic_cast<SettingButton *>(s->FindPanelGadget("Rule", "LeagueRules"));
             return g && g->GetSelectedItem() >= 0 && g->GetSelectedItem() < g->GetItemCount() &&
                    !std::strcmp(g->items[g->GetSelectedItem()], "8");
         },
         KEY_RIGHT, 12, nullptr, 0},
        {"done", bar, KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"team grid", [](Screen *) { return !std::strcmp(Current(), "DIYTeamSel"); }, 0, 0,
         [](Screen *s) {
             const DiySetup *setup = DIY_GetSetup();
             EXPECT_EQ(setup->kind, DIY_KIND_LEAGUE);
             EXPECT_EQ(setup->teamCount, 8);
             EXPECT_EQ(setup->leagueLegs, 1);
             // First the title asks for the teams, then the grid opens.
             TextBox *title = dynamic_cast<TextBox *>(s->FindPanelGadget("DIYButton", "Title"));
             ASSERT_NE(title, nullptr);
             EXPECT_FALSE(title->IsHidden());
             EXPECT_NE(std::string(title->GetText() ? title->GetText() : "").find(" 8 "), std::string::npos);
         },
         0},
        {"grid opens", [](Screen *) { return DIYTeamSel_GetTitleCountdown() == 0; }, 0, 0,
         [](Screen *s) {
             Gadget *title = s->FindPanelGadget("DIYButton", "Title");
             EXPECT_TRUE(title && title->IsHidden());
             Gadget *box = s->FindPanelGadget("TeamList", "TeamBox");
             EXPECT_TRUE(box && !box->IsHidden());
             Save("walk-diyteamsel.bmp");
         },
         0},
        {"random", [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T2"); }, KEY_DOWN, 20, nullptr,
         KEY_RETURN, [](Screen *s) { return std::strcmp(PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_RIGHT; }},
        {"eight picks", [](Screen *) { int32_t n = 0; DIYTeamSel_GetPicks(&n, nullptr); return n == 8; }, 0, 0, nullptr, 0},
        {"to the grid", [](Screen *s) { return !std::strcmp(PortPanel(s), "TeamList"); }, KEY_UP, 5, nullptr, 0},
        {"mini grid", [](Screen *s) { return !std::strcmp(PortPanel(s), "DIYMiniBox"); }, KEY_RIGHT, 6, nullptr, KEY_RETURN},
        {"one human", [](Screen *) { int32_t h = 0; DIYTeamSel_GetPicks(nullptr, &h); return h == 1; }, 0, 0, nullptr, 0},
        {"done", bar, KEY_DOWN, 20, nullptr, KEY_RETURN,
         [](Screen *s) { return std::strcmp(PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_LEFT; }},
        {"league", [](Screen *) { return !std::strcmp(Current(), "League"); }, 0, 0,
         [](Screen *) {
             EXPECT_EQ(Competition_GetKind(), COMPETITION_LEAGUE);
             EXPECT_EQ(Competition_GetTeamCount(), 8);
             Save("walk-diy-league.bmp");
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 4000);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early";
}
