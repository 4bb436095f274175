#include "game/screens/StartScrn.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Gadget.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Share of the back buffer that is not black.
double Lit()
{
    const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

// The pixel at a point of the 640 x 512 layout.
uint32_t At(float x, float y)
{
    return GlFixture_Pixel((int)(x * (float)GlFixture_Width() / 640.0f), (int)(y * (float)GlFixture_Height() / 512.0f)) &
           0xFFFFFFu;
}

bool Bluish(uint32_t rgb) { return (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 40; }

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS")) GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

const char *Focused()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    Gadget *g = s ? s->GetFocusedGadget() : nullptr;
    if (!g || !s) return "";
    for (const char *n : {"Friendly", "Retro_Turfo", "Preset_Competition", "Start", "Yes", "No"})
        if (s->FindGadget(n) == g) return n;
    return "?";
}
} // namespace

// The game's own start on the default data: the start screen, select to the
// main menu, the highlight moved down by the pad, a submenu, a popup asked
// for as screens ask, back out of both; each step drawn and looked at.
TEST(FrontEndGl, StartScreenMainMenuSubmenuAndPopupThroughTheGamesOwnStart)
{
    enum Step { WAIT_START, TO_MENU, MOVE, TO_SUBMENU, POPUP, CLOSE_POPUP, BACK, DONE };
    int step = WAIT_START, wait = 0, settled = 0;
    std::string log;
    // (slots to hold for one frame, then the frames to let settle)
    auto press = [&](std::initializer_list<int> slots) {
        GlFrontEndRun_Hold(slots);
        wait = 1;
        settled = 0;
    };
    std::string error;
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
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
            EXPECT_GT(Lit(), 0.15);
            EXPECT_TRUE(Bluish(At(100, 200))) << std::hex << At(100, 200); // the logo panel's backdrop
            EXPECT_TRUE(Bluish(At(320, 490))) << std::hex << At(320, 490); // the footer line
            Save("fe-start.bmp");
            press({6});
            step = TO_MENU;
            return true;
        case TO_MENU: {
            EXPECT_STREQ(Current(), "TestScreen");
            EXPECT_STREQ(Focused(), "Friendly");
            EXPECT_GT(Lit(), 0.2);
            EXPECT_TRUE(Bluish(At(100, 150 + 15))) << std::hex << At(100, 165); // Retro_Turfo, plain
            EXPECT_TRUE(Bluish(At(450, 62))) << std::hex << At(450, 62);         // the header's title box
            log = std::to_string(At(100, 125));
            Save("fe-menu.bmp");
            press({3});
            step = MOVE;
            return true;
        }
        case MOVE:
            EXPECT_STREQ(Focused(), "Retro_Turfo");
            EXPECT_NE(std::to_string(At(100, 125)), log); // the highlight left Friendly
            Save("fe-moved.bmp");
            press({3});
            step = TO_SUBMENU;
            return true;
        case TO_SUBMENU:
            if (std::strcmp(Focused(), "Preset_Competition") == 0) {
                press({6});
                return true;
            }
            EXPECT_STREQ(Current(), "TeamSelect");
            EXPECT_GT(Lit(), 0.1);
            {
                Gadget *first = ScreenStack_GetCurrentScreen()->FindPanelGadget("TeamList", "TeamBox");
                EXPECT_TRUE(first && !first->IsHidden()); // the grid's first team
            }
            Save("fe-submenu.bmp");
            log = std::to_string(At(320, 220));
            Popup_Request(0, 0, "Popup_YN", 5, "STR_NOT_READY", nullptr, "No", 0, 0, 0);
            settled = 0;
            step = POPUP;
            return true;
        case POPUP:
            EXPECT_TRUE(s->HasPopup());
            EXPECT_STREQ(Focused(), "No");
            // The popup (in the section's colour) over the screen.
            EXPECT_NE(std::to_string(At(320, 220)), log) << std::hex << At(320, 220);
            Save("fe-popup.bmp");
            press({5});
            step = CLOSE_POPUP;
            return true;
        case CLOSE_POPUP:
            EXPECT_FALSE(s->HasPopup());
            EXPECT_STREQ(Current(), "TeamSelect");
            press({5});
            step = BACK;
            return true;
        case BACK:
            EXPECT_STREQ(Current(), "TestScreen");
            EXPECT_GT(Lit(), 0.2);
            Save("fe-back.bmp");
            step = DONE;
            return false;
        }
        return false;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}
