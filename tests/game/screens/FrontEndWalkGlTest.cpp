// The friendly's set-up as a player walks it, through the game's own start
// on the offscreen GL device: the start screen, the main menu, the team
// choice (a team stepped with the arrows, "DONE"), the controller choice
// (the keyboard's controller moved left and confirmed twice) and on to the match
// conditions. Each screen's frame is read back and looked at.
#include "game/screens/StartScrn.h"
#include "Core/scene/Camera.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/screens/ContSelect.h"
#include "game/screens/FePreview.h"
#include "game/screens/Friendly.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "Core/input/DeviceGuid.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/TestPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *kMissing = "!!String Not Found!!";

// A placed controller panel with its arrow-mode setting open: the panel
// lies inside the 640 x 480 screen at every place, and the setting's title and its value do
// not print over each other.
void ExpectArrowSettingReadable(Panel *panel)
{
    ASSERT_NE(panel, nullptr);
    // Each of the four places the screen puts a panel at, as the script
    // anchors the panel.
    const float keptX = panel->x, keptY = panel->y;
    for (float px : {CONTSELECT_HOME_X, CONTSELECT_AWAY_X})
        for (float py : {CONTSELECT_FIRST_Y, CONTSELECT_SECOND_Y}) {
            panel->x = px, panel->y = py;
            float ox = 0.0f, oy = 0.0f;
            panel->GetOrigin(&ox, &oy);
            EXPECT_GE(ox, 0.0f) << px << ", " << py;
            EXPECT_LE(ox + panel->GetBoundsWidth(), 640.0f) << px << ", " << py;
            EXPECT_GE(oy, 0.0f) << px << ", " << py;
            EXPECT_LE(oy + panel->GetBoundsHeight(), 480.0f) << px << ", " << py;
        }
    panel->x = keptX, panel->y = keptY;
    SettingButton *top = dynamic_cast<SettingButton *>(panel->FindGadget("TopSB"));
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->IsHidden());
    // The title's printed extent.
    float tx = 0.0f, ty = 0.0f, h = 0.0f;
    uint32_t flags = 0;
    top->GetTextPosition(0.0f, 0.0f, &tx, &ty, &flags);
    const float w = Font_GetStringWidth(top->GetFontRecord(), top->GetDisplayText(), &h);
    ASSERT_GT(w, 0.0f);
    const float left = (flags & TEXTBOX_FONT_HCENTRE) ? tx - w / 2 : (flags & TEXTBOX_FONT_RIGHT) ? tx - w : tx;
    const float up = (flags & TEXTBOX_FONT_VCENTRE) ? ty - h / 2 : (flags & TEXTBOX_FONT_BOTTOM) ? ty - h : ty;
    // The value's box.
    float il = 0.0f, it = 0.0f;
    top->itemBox.GetAnchoredPosition(0.0f, 0.0f, &il, &it);
    const bool acrossX = left < il + top->itemBox.width && il < left + w;
    const bool acrossY = up < it + top->itemBox.height && it < up + h;
    EXPECT_FALSE(acrossX && acrossY) << "\"" << top->GetDisplayText() << "\" at (" << left << ", " << up << ") " << w << " x " << h
                                     << " over the value's box at (" << il << ", " << it << ") " << top->itemBox.width << " x "
                                     << top->itemBox.height;
}

// A preview footballer is on the frame: his chest, seen by his row's camera,
// lands on the screen in a colour unlike the panel 40 pixels beside him.
void ExpectPreviewFigure(const std::vector<uint32_t> &px, int row)
{
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    CameraRecord *camera = FePreview_GetCameraRecord(row);
    ASSERT_NE(camera, nullptr) << row;
    const Vector4 chest{0.0f, 1.3f, 0.0f, 1.0f};
    Vector4 at;
    Camera_ProjectToScreen(camera, &at, &chest);
    const int x = (int)at.x * w / 640, y = (int)at.y * h / 480, side = 40 * w / 640;
    ASSERT_TRUE(x >= side && x < w - side && y >= 0 && y < h) << "row " << row << " at " << at.x << ", " << at.y;
    const uint32_t figure = px[(size_t)y * (size_t)w + (size_t)x] & 0xFFFFFFu;
    const uint32_t beside = px[(size_t)y * (size_t)w + (size_t)(x + side)] & 0xFFFFFFu;
    EXPECT_NE(figure, beside) << "row " << row;
}

// A preview footballer stands clear of the screen's panels, to the right
// of his own team's panel and within its height: his chest (seen by his
// row's camera, in the 640 x 480 projection) brought into the 640 x 512
// layout of the panels.
void ExpectBesideOwnPanel(Screen *s, int row, const char *own)
{
    CameraRecord *camera = FePreview_GetCameraRecord(row);
    ASSERT_NE(camera, nullptr) << row;
    const Vector4 chest{0.0f, 1.3f, 0.0f, 1.0f};
    Vector4 at;
    Camera_ProjectToScreen(camera, &at, &chest);
    const float x = at.x, y = at.y * 512.0f / 480.0f;
    for (int i = 0; i < s->panelRecordCount; i++)
        EXPECT_FALSE(s->panels[i]->ContentContains(x, y)) << "row " << row << " at " << x << ", " << y << " over " << s->panels[i]->name;
    Panel *p = s->FindPanel(own);
    ASSERT_NE(p, nullptr) << own;
    float r, l, b, t;
    p->GetContentBounds(&r, &l, &b, &t);
    EXPECT_GT(x, r) << "row " << row;
    EXPECT_TRUE(y >= t && y <= b) << "row " << row << " at " << y << ", " << own << " " << t << ".." << b;
}

// Pixels of the header's title line (layout 32..320 x 22..48) that stand
// out from its most common colour: the title's letters. `px` is the frame
// read back once (a pixel read per call would read the whole frame each time).
int TitlePixels(const std::vector<uint32_t> &px) { return KeyWalk_LinePixels(px, 32, 320, 24, 46); }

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
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g])) {
                if (t->GetText() && !t->IsHidden()) {
                    EXPECT_STRNE(t->GetText(), kMissing) << s->name << " " << p->name;
                }
            }
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g])) {
                for (int k = 0; k < b->GetItemCount(); k++) {
                    EXPECT_STRNE(b->items[k], kMissing) << s->name << " " << p->name;
                }
            }
        }
    }
}

// Every value a setting can show fits between its box's two arrows (each
// 4 pixels wide, 7 in from its edge).
void ExpectSettingValuesFit(Screen *s)
{
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g]);
            if (!b || b->IsHidden() || !b->horizontal) continue;
            for (int k = 0; k < b->GetItemCount(); k++) {
                float h = 0.0f;
                const float w = Font_GetStringWidth(b->itemBox.GetFontRecord(), b->items[k], &h);
                EXPECT_LE(w, b->itemBox.width - 2 * (7.0f + 2.0f)) << s->name << " " << p->name << " \"" << b->items[k] << "\"";
            }
        }
    }
}

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

// The footer's buttons and the key texts beside them do not overlap.
void ExpectFooterClear(Screen *s)
{
    Panel *bar = s->FindPanel("Tooltip");
    ASSERT_NE(bar, nullptr);
    for (int g = 0; g < bar->gadgetCount; g++) {
        TextBox *t = dynamic_cast<TextBox *>(bar->gadgets[g]);
        if (!t || dynamic_cast<SelectableButton *>(t) || t->IsHidden() || !t->GetText() || !t->GetText()[0]) continue;
        for (const char *name : {"T0", "T1", "T2", "T3"}) {
            Gadget *b = bar->FindGadget(name);
            if (!b || b->IsHidden()) continue;
            EXPECT_TRUE(t->x + t->textWidth <= b->x || b->x + b->width <= t->x)
                << "\"" << t->GetText() << "\" at " << t->x << ".." << t->x + t->textWidth << " under " << name << " at "
                << b->x << ".." << b->x + b->width;
        }
    }
}

TEST(FriendlyWalkGl, MainMenuToMatchConditionsByKeyboard)
{
    enum Step { WAIT_START, MENU, FRIENDLY, ON_TEAM, STEPPED, ON_DONE, CONTSELECT, PLACED, ARROWS, DONE };
    // Frames a new screen is given after its transition before it is looked
    // at, and frames after a key before the next check.
    constexpr int kScreenFrames = 3, kKeyFrames = 1;
    int step = WAIT_START, wait = 0, settled = 0, need = kScreenFrames;
    std::vector<uint32_t> previous;
    int32_t teamBefore = -1, indexBefore = -1;
    // A key goes down for one frame, then up for one.
    auto press = [&](int key, int settle) {
        GlFrontEndRun_HoldKeys({key});
        wait = 1;
        settled = 0;
        need = settle;
    };
    // Each new screen: drawn, unlike the one before, titled.
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(KeyWalk_Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        EXPECT_GT(TitlePixels(px), 20) << Current();
        previous = px;
        Save(grab);
    };
    auto focused = [](Screen *s, const char *panel) -> Gadget * {
        Panel *p = s->GetPortPanelRecord(0);
        return p && std::strcmp(p->name, panel) == 0 ? p->GetFocused() : nullptr;
    };
    std::string error;
    GlFrontEndRun_UseKeyboard();
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < need) return true;
        switch (step) {
        case WAIT_START:
            // A pad is read once the start screen shows its prompt.
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            previous = GlFixture_ReadBackBuffer();
            press(KEY_RETURN, kScreenFrames);
            step = MENU;
            return true;
        case MENU:
            EXPECT_STREQ(Current(), "TestScreen");
            look("walk-menu.bmp");
            press(KEY_RETURN, kScreenFrames); // "Friendly" has the focus
            step = FRIENDLY;
            return true;
        case FRIENDLY: {
            EXPECT_STREQ(Current(), "Friendly");
            look("walk-friendly.bmp");
            ExpectNoMissingTexts(s);
            ExpectFooterClear(s);
            for (const char *panel : {"FrieSelType1", "FrieSelType2"}) {
                TextBox *name = dynamic_cast<TextBox *>(s->FindPanelGadget(panel, "UnlockText2"));
                Gadget *stars = s->FindPanelGadget(panel, "UnlockStars");
                EXPECT_TRUE(name && stars) << panel;
                if (!name || !stars) return false;
                EXPECT_FALSE(name->IsHidden()) << panel;
                EXPECT_GT(std::strlen(name->GetText() ? name->GetText() : ""), 0u) << panel;
                EXPECT_FALSE(stars->IsHidden()) << panel;
            }
            // Both preview footballers stand in their teams' home kits.
            for (int row = 0; row < 2; row++) {
                Man *man = FePreview_GetModel(row);
                EXPECT_TRUE(man && Man_GetKit(man)) << row;
                if (!man || !Man_GetKit(man)) return false;
                EXPECT_EQ(Man_GetKit(man)->strip, 1) << row;
                ExpectPreviewFigure(previous, row);
                ExpectBesideOwnPanel(s, row, row == 0 ? "FrieSelType1" : "FrieSelType2");
            }
            // The footer's "DONE" has the focus; up leads to the team just
            // above it: team 2's, standing under team 1's.
            EXPECT_EQ(focused(s, "Tooltip"), s->FindPanelGadget("Tooltip", "T1"));
            press(KEY_UP, kKeyFrames);
            step = ON_TEAM;
            return true;
        }
        case ON_TEAM:
            EXPECT_EQ(focused(s, "FrieSelType2"), s->FindPanelGadget("FrieSelType2", "Team"));
            teamBefore = Friendly_GetTeamId(1);
            indexBefore = Friendly_GetSide(1)->team;
            press(KEY_RIGHT, kKeyFrames);
            step = STEPPED;
            return true;
        case STEPPED:
            EXPECT_NE(Friendly_GetTeamId(1), teamBefore);
            EXPECT_EQ(Friendly_GetSide(1)->team, indexBefore + 1);
            press(KEY_DOWN, kKeyFrames);
            step = ON_DONE;
            return true;
        case ON_DONE:
            EXPECT_EQ(focused(s, "Tooltip"), s->FindPanelGadget("Tooltip", "T1"));
            press(KEY_RETURN, kScreenFrames);
            step = CONTSELECT;
            return true;
        case CONTSELECT:
            EXPECT_STREQ(Current(), "ContSelect");
            EXPECT_EQ(Competition_GetKind(), 0);
            EXPECT_EQ(Competition_GetTeamCount(), 2);
            EXPECT_EQ(FrontEnd_GetSideTeam(0), Friendly_GetTeamId(0));
            EXPECT_EQ(FrontEnd_GetSideTeam(1), Friendly_GetTeamId(1));
            EXPECT_EQ(GameData::GetLastMatchChoice()->words[0], Friendly_GetTeamId(0));
            look("walk-contselect.bmp");
            ExpectNoMissingTexts(s);
            press(KEY_LEFT, kKeyFrames);
            step = PLACED;
            return true;
        case PLACED:
            EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);
            press(KEY_RETURN, kKeyFrames);
            step = ARROWS;
            return true;
        case ARROWS:
            ExpectNoMissingTexts(s);
            ExpectArrowSettingReadable(ContSelect_GetControllerPanel(0));
            press(KEY_RETURN, kScreenFrames);
            step = DONE;
            return true;
        case DONE:
            EXPECT_STREQ(Current(), "MatchCond");
            EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 0), 0);
            look("walk-matchcond.bmp");
            ExpectFooterClear(s);
            ExpectSettingValuesFit(s);
            return false;
        }
        return true;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

// A pad works the menus as the keyboard does: a game controller attached
// through SDL (the program's own device reading, no scripted ports) passes
// the start screen, moves the main menu's highlight, opens the friendly
// screen and comes back.
TEST(FriendlyWalkGl, APadWorksTheMenus)
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL joystick support";
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Walk Pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick *pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // The launcher's settings give player 1 this pad with its default map,
    // as a player who picked it in the launcher has.
    std::string settings;
    {
        ASSERT_EQ(InputDevice_Open(), INPUT_OK);
        InputPadInfo info;
        std::memset(&info, 0, sizeof info);
        for (int32_t i = 0; i < InputDevice_PadCount(); i++) {
            InputPad *p = InputDevice_PadOpen(i);
            if (p && InputDevice_PadGetInfo(p, &info) >= 0 && std::strcmp(info.name, "Walk Pad") == 0) break;
            std::memset(&info, 0, sizeof info);
        }
        InputDevice_Close();
        ASSERT_STREQ(info.name, "Walk Pad");
        DeviceGuid guid;
        std::memcpy(&guid, info.instanceId, sizeof guid);
        char text[40];
        DeviceGuid_Format(&guid, text);
        settings = std::string("[controllers]\r\nnumcontrollers=1\r\n[players]\r\nplayer1=") + text +
                   "\r\n[controller1]\r\nuid=" + text + "\r\ntype=pad\r\nOPT_VIBRATION=0\r\n";
        const int map[8] = {0, 1, 2, -1, -1, -1, -1, -1};
        for (int k = 0; k < 8; k++) settings += "action_id_map_" + std::to_string(k) + "=" + std::to_string(map[k]) + "\r\n";
    }

    enum Step { WAIT_START, MENU, MOVED, UP, FRIENDLY, BACK, DONE };
    int step = WAIT_START, held = -1, wait = 0, settled = 0;
    Gadget *first = nullptr;
    auto focus = []() -> Gadget * {
        Screen *s = ScreenStack_GetCurrentScreen();
        Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
        return p ? p->GetFocused() : nullptr;
    };
    // A button goes down for two frames, then up.
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        held = b;
        wait = 3;
        settled = 0;
    };
    std::string error;
    GlFrontEndRun_UseSystemDevices();
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        if (!after) {
            if (wait > 0 && --wait == 1 && held >= 0) SDL_JoystickSetVirtualButton(pad, held, 0), held = -1;
            return true;
        }
        if (wait || !ScreenStack_GetCurrentScreen() || ScreenStack_IsCurrentScreenBusy() || ++settled < 4) return true;
        switch (step) {
        case WAIT_START:
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            press(SDL_CONTROLLER_BUTTON_A);
            step = MENU;
            return true;
        case MENU:
            EXPECT_STREQ(Current(), "TestScreen");
            first = focus();
            EXPECT_NE(first, nullptr);
            press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            step = MOVED;
            return true;
        case MOVED:
            EXPECT_STREQ(Current(), "TestScreen");
            EXPECT_NE(focus(), first) << "the highlight did not move";
            press(SDL_CONTROLLER_BUTTON_DPAD_UP);
            step = UP;
            return true;
        case UP:
            EXPECT_EQ(focus(), first) << "the highlight did not come back";
            press(SDL_CONTROLLER_BUTTON_A); // "Friendly" has the focus again
            step = FRIENDLY;
            return true;
        case FRIENDLY:
            EXPECT_STREQ(Current(), "Friendly");
            press(SDL_CONTROLLER_BUTTON_B);
            step = BACK;
            return true;
        case BACK:
            EXPECT_STREQ(Current(), "TestScreen");
            step = DONE;
            return false;
        }
        return true;
    }, &error, settings);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

} // namespace
