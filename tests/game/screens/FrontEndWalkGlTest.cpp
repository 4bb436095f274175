// The friendly's set-up as a player walks it, through the game's own start
// on the offscreen GL device: the start screen, the main menu, the team
// choice (a team stepped with the arrows, "DONE"), the controller choice
// (the controller moved left and confirmed twice) and on to the match
// conditions. Each screen's frame is read back and looked at.
#include "game/screens/StartScrn.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/screens/ContSelect.h"
#include "game/screens/Friendly.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Menu slots of the scripted pad.
constexpr int kLeft = 0, kRight = 1, kSelect = 6;
constexpr const char *kMissing = "!!String Not Found!!";

double Lit(const std::vector<uint32_t> &px)
{
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

// Pixels of the header's title line (layout 32..320 x 22..48) that stand
// out from its most common colour: the title's letters.
int TitlePixels()
{
    std::map<uint32_t, int> counts;
    std::vector<uint32_t> px;
    for (int y = 24; y < 46; y++)
        for (int x = 32; x < 320; x++) {
            px.push_back(GlFixture_Pixel(x * GlFixture_Width() / 640, y * GlFixture_Height() / 512) & 0xFFFFFFu);
            counts[px.back()]++;
        }
    uint32_t back = 0;
    int most = 0;
    for (const auto &c : counts)
        if (c.second > most) back = c.first, most = c.second;
    auto channel = [](uint32_t p, int k) { return (int)((p >> (8 * k)) & 0xFF); };
    int n = 0;
    for (uint32_t p : px) {
        int d = 0;
        for (int k = 0; k < 3; k++) d = std::max(d, std::abs(channel(p, k) - channel(back, k)));
        n += d > 60;
    }
    return n;
}

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// Every text and setting item the screen shows has been found.
void ExpectNoMissingTexts(Screen *s)
{
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g]))
                if (t->GetText() && !t->IsHidden()) EXPECT_STRNE(t->GetText(), kMissing) << s->name << " " << p->name;
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g]))
                for (int k = 0; k < b->GetItemCount(); k++) EXPECT_STRNE(b->items[k], kMissing) << s->name << " " << p->name;
        }
    }
}

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

TEST(FriendlyWalkGl, MainMenuToMatchConditionsByController)
{
    enum Step { WAIT_START, MENU, FRIENDLY, STEPPED, CONTSELECT, PLACED, ARROWS, DONE };
    int step = WAIT_START, wait = 0, settled = 0;
    std::vector<uint32_t> previous;
    int32_t teamBefore = -1, indexBefore = -1;
    auto press = [&](std::initializer_list<int> slots) {
        GlFrontEndRun_Hold(slots);
        wait = 1;
        settled = 0;
    };
    // Each new screen: drawn, unlike the one before, titled.
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        EXPECT_GT(TitlePixels(), 20) << Current();
        previous = px;
        Save(grab);
    };
    std::string error;
    GlFrontEndRunResult r = GlFrontEndRun_Play(4000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_Hold({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) return true;
        switch (step) {
        case WAIT_START:
            // A pad is read once the start screen shows its prompt.
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            previous = GlFixture_ReadBackBuffer();
            press({kSelect});
            step = MENU;
            return true;
        case MENU:
            EXPECT_STREQ(Current(), "TestScreen");
            look("walk-menu.bmp");
            press({kSelect}); // "Friendly" has the focus
            step = FRIENDLY;
            return true;
        case FRIENDLY: {
            EXPECT_STREQ(Current(), "Friendly");
            look("walk-friendly.bmp");
            ExpectNoMissingTexts(s);
            for (const char *panel : {"FrieSelType1", "FrieSelType2"}) {
                TextBox *name = dynamic_cast<TextBox *>(s->FindPanelGadget(panel, "UnlockText2"));
                Gadget *stars = s->FindPanelGadget(panel, "UnlockStars");
                EXPECT_TRUE(name && stars) << panel;
                if (!name || !stars) return false;
                EXPECT_FALSE(name->IsHidden()) << panel;
                EXPECT_GT(std::strlen(name->GetText() ? name->GetText() : ""), 0u) << panel;
                EXPECT_FALSE(stars->IsHidden()) << panel;
            }
            // The controller on team 1's team setting: right steps it.
            Panel *home = s->FindPanel("FrieSelType1");
            EXPECT_EQ(s->SetPortPanel(home, 0), 0);
            home->SetFocus(home->FindGadget("Team"));
            teamBefore = Friendly_GetTeamId(0);
            indexBefore = Friendly_GetSide(0)->team;
            press({kRight});
            step = STEPPED;
            return true;
        }
        case STEPPED: {
            EXPECT_NE(Friendly_GetTeamId(0), teamBefore);
            EXPECT_EQ(Friendly_GetSide(0)->team, indexBefore + 1);
            // "DONE" in the footer.
            Panel *bar = s->FindPanel("Tooltip");
            EXPECT_EQ(s->SetPortPanel(bar, 0), 0);
            bar->SetFocus(bar->FindGadget("T1"));
            press({kSelect});
            step = CONTSELECT;
            return true;
        }
        case CONTSELECT:
            EXPECT_STREQ(Current(), "ContSelect");
            EXPECT_EQ(Competition_GetKind(), 0);
            EXPECT_EQ(Competition_GetTeamCount(), 2);
            EXPECT_EQ(FrontEnd_GetSideTeam(0), Friendly_GetTeamId(0));
            EXPECT_EQ(GameData::GetLastMatchChoice()->words[0], Friendly_GetTeamId(0));
            look("walk-contselect.bmp");
            ExpectNoMissingTexts(s);
            press({kLeft});
            step = PLACED;
            return true;
        case PLACED:
            EXPECT_EQ(ContSelect_GetPortPlace(1), CONTPLACE_HOME_1);
            press({kSelect});
            step = ARROWS;
            return true;
        case ARROWS:
            ExpectNoMissingTexts(s);
            press({kSelect});
            step = DONE;
            return true;
        case DONE:
            EXPECT_STREQ(Current(), "MatchCond");
            EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 0), 1);
            look("walk-matchcond.bmp");
            return false;
        }
        return true;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

} // namespace
