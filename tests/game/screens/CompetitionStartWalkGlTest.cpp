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
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

const char *PortPanel(Screen *s)
{
    Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
    return p ? p->name : "";
}

// The gadget of that name has port 0's focus.
bool FocusIs(Screen *s, const char *gadget)
{
    Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
    Gadget *g = p ? p->GetFocused() : nullptr;
    return g && g == p->FindGadget(gadget);
}

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

double Lit(const std::vector<uint32_t> &px)
{
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

int Humans()
{
    int32_t humans = 0;
    TeamSelect_GetPicks(nullptr, &humans);
    return humans;
}

// One step of the walk: until `done` holds, `key` is pressed (at most
// `tries` times); then `check` runs and the walk goes on with `next`
// pressed (0: none).
struct WalkStep {
    const char *what;
    std::function<bool(Screen *)> done;
    int key;
    int tries;
    std::function<void(Screen *)> check;
    int next;
    // When given, chooses the key to press instead of `key`.
    std::function<int(Screen *)> keyFor = nullptr;
};

} // namespace

TEST(CompetitionStartWalkGl, PresetTeamSelectionAndDiyLeagueRulesByKeyboard)
{
    auto bar = [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T1"); };
    int32_t teams = 0;
    const std::vector<WalkStep> steps = {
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
    size_t at = 0;
    int wait = 0, settled = 0, tries = 0;
    bool started = false;
    auto press = [&](int key) {
        GlFrontEndRun_HoldKeys({key});
        wait = 1;
        settled = 0;
    };
    std::string error;
    GlFrontEndRun_UseKeyboard();
    GlFrontEndRunResult r = GlFrontEndRun_Play(4000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 3) return true;
        if (!started) {
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            started = true;
            press(KEY_RETURN);
            return true;
        }
        if (at >= steps.size()) return false;
        const WalkStep &step = steps[at];
        if (!step.done(s)) {
            // A step without a key waits a while for its screen.
            if (!step.key && ++tries < 100) return true;
            if (!step.key || tries >= step.tries) {
                ADD_FAILURE() << "stuck at " << step.what << " on " << Current() << " (" << PortPanel(s) << ")";
                return false;
            }
            tries++;
            press(step.keyFor ? step.keyFor(s) : step.key);
            return true;
        }
        SCOPED_TRACE(step.what);
        if (step.check) step.check(s);
        at++;
        tries = 0;
        if (step.next) press(step.next);
        return true;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(at, steps.size()) << "the walk ended early";
}
