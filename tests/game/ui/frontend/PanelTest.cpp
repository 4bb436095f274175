#include "Core/graphics/Blitter2D.h"
#include "Core/input/Mouse.h"
#include "game/common/FeString.h"
#include "game/screens/StartScrn.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/support/FrontEndFixture.h"
#include "tools/common/BigWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// ---- the transition machine

TEST(PanelTransition, PlainOpenTakesAnEighthOfASecondAndTimedOpeningWaitsItsDelay)
{
    Panel p;
    p.Reset();
    EXPECT_EQ(p.state, PANELITEM_CLOSED);
    p.Open();
    for (int i = 0; i < 7; i++) p.Update(1.0f / 64.0f);
    EXPECT_EQ(p.state, PANELITEM_OPENING);
    p.Update(1.0f / 64.0f);
    EXPECT_EQ(p.state, PANELITEM_OPEN);
    EXPECT_FLOAT_EQ(p.alpha, 1.0f);
    p.Close();
    for (int i = 0; i < 8; i++) p.Update(1.0f / 64.0f);
    EXPECT_EQ(p.state, PANELITEM_CLOSED);
    EXPECT_EQ(p.closed, 1);

    p.OpenTimedFrom(PANELSLIDE_NONE, 8.0f, 0.5f);
    EXPECT_EQ(p.closed, 0);
    for (int i = 0; i < 32; i++) p.Update(1.0f / 64.0f); // 0.5 s waited
    EXPECT_FLOAT_EQ(p.progress, 0.0f);
    p.Update(1.0f / 64.0f);
    EXPECT_GT(p.progress, 0.0f);
    for (int i = 0; i < 8; i++) p.Update(1.0f / 64.0f);
    EXPECT_EQ(p.state, PANELITEM_OPEN); // the timed opening ends as a plain open
}

TEST(PanelTransition, SkipNextOpenSkipsOnceAndSlidesComeFromTheirSide)
{
    Panel p;
    p.Reset();
    p.skipNextOpen = 1;
    p.Open();
    EXPECT_EQ(p.state, PANELITEM_CLOSED);
    EXPECT_EQ(p.skipNextOpen, 0);
    p.x = 100, p.y = 200;
    p.boundsLeft = 100, p.boundsRight = 300, p.boundsTop = 200, p.boundsBottom = 250;
    p.OpenTimedFrom(PANELSLIDE_TOP, 4.0f, 0.0f);
    p.Update(0.125f); // progress 0.5
    EXPECT_FLOAT_EQ(p.y, 200.0f - 0.5f * (50.0f + 200.0f));
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    for (int i = 0; i < 4; i++) p.Update(0.125f);
    EXPECT_EQ(p.state, PANELITEM_OPEN);
    EXPECT_FLOAT_EQ(p.y, 200.0f); // home again
}

TEST(PanelTransition, HandlersRunOnEnterResumeAndExitDone)
{
    static std::vector<std::string> log;
    log.clear();
    PanelTemplate t{};
    t.Reset();
    t.enterHandler = [](PanelItem *) { log.push_back("enter"); };
    t.exitDoneHandler = [](PanelItem *) { log.push_back("exit-done"); };
    Panel p;
    p.Reset();
    p.CopyHandlers(&t);
    p.Enter();
    p.Resume(); // the template's enter handler also resumes
    p.OnExitDone();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enter", "exit-done"}));
}

// ---- gadgets, focus and geometry

namespace {
struct Buttons {
    Panel panel;
    SelectableButton b[4];
    Buttons()
    {
        panel.Reset();
        const char *names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; i++) {
            b[i].SetName(names[i]);
            panel.AddGadget(&b[i]);
        }
    }
};
} // namespace

TEST(PanelFocus, UpSkipsHiddenAndDisabledAndARingEndsTheWalk)
{
    Buttons t;
    // d -> c (hidden) -> b (disabled) -> a
    t.b[3].SetLink(SELECTLINK_UP, "c");
    t.b[2].SetLink(SELECTLINK_UP, "b");
    t.b[1].SetLink(SELECTLINK_UP, "a");
    t.b[2].SetHidden(true);
    t.b[1].SetState(GADGET_STATE_DISABLED);
    t.panel.SetFocus(&t.b[3]);
    EXPECT_EQ(t.panel.FocusUp(), 0);
    EXPECT_EQ(t.panel.GetFocused(), &t.b[0]);
    // a ring of hidden gadgets: a -> c -> b -> c ...
    t.b[0].SetLink(SELECTLINK_UP, "c");
    t.b[1].SetLink(SELECTLINK_UP, "c");
    t.b[2].SetLink(SELECTLINK_UP, "b");
    EXPECT_EQ(t.panel.FocusUp(), 1);
    EXPECT_EQ(t.panel.GetFocused(), &t.b[0]);
}

TEST(PanelFocus, FirstSelectableTakesFocusAndEnterPrefersTheDefaultGadget)
{
    static int changes;
    changes = 0;
    Buttons t;
    EXPECT_EQ(t.panel.GetFocused(), &t.b[0]);
    EXPECT_EQ(t.panel.unfocusable, 0);
    t.panel.focusChangedHandler = [](Panel *, Gadget *) { changes++; };
    t.panel.SetDefaultGadget("c");
    t.panel.Enter();
    EXPECT_EQ(t.panel.GetFocused(), &t.b[2]);
    EXPECT_EQ(changes, 1);
    t.panel.SetFocus(&t.b[2]); // no change, no call
    EXPECT_EQ(changes, 1);
    // Focus lost to a hidden gadget moves on past it.
    t.b[2].SetHidden(true);
    EXPECT_EQ(t.panel.EnsureFocus(), 0);
    EXPECT_EQ(t.panel.GetFocused(), &t.b[3]);
    t.b[3].SetHidden(true);
    EXPECT_EQ(t.panel.EnsureFocus(), 1);
}

TEST(PanelGadgets, TheHundredAndFiftyFirstGadgetIsRefused)
{
    Panel p;
    p.Reset();
    std::vector<Gadget> gadgets(PANEL_GADGETS + 1);
    for (int i = 0; i < PANEL_GADGETS; i++) ASSERT_TRUE(p.AddGadget(&gadgets[i]));
    EXPECT_FALSE(p.AddGadget(&gadgets[PANEL_GADGETS]));
    EXPECT_EQ(p.gadgetCount, PANEL_GADGETS);
    EXPECT_EQ(p.unfocusable, 1); // nothing selectable
}

TEST(PanelGeometry, SizedTemplateBoundsFollowTheJustification)
{
    PanelTemplate t{};
    t.Reset();
    t.width = 200, t.height = 100, t.sized = 1;
    Panel p;
    p.Reset();
    p.panelTemplate = &t;
    p.x = 320, p.y = 256;
    p.justifyH = PANEL_JUSTIFY_CENTRE, p.justifyV = PANEL_JUSTIFY_CENTRE;
    p.ExtendBounds(0, 0, 10, 10);
    EXPECT_FLOAT_EQ(p.boundsLeft, 220.0f);
    EXPECT_FLOAT_EQ(p.boundsRight, 420.0f);
    EXPECT_FLOAT_EQ(p.boundsTop, 206.0f);
    EXPECT_FLOAT_EQ(p.boundsBottom, 306.0f);
    float ox = 0, oy = 0;
    p.GetOrigin(&ox, &oy);
    EXPECT_FLOAT_EQ(ox, 220.0f);
    EXPECT_FLOAT_EQ(oy, 206.0f);
    // Without a size the bounds grow by every rectangle.
    Panel q;
    q.Reset();
    q.ExtendBounds(10, 20, 30, 40);
    q.ExtendBounds(-5, 30, 10, 10);
    EXPECT_FLOAT_EQ(q.boundsLeft, -5.0f);
    EXPECT_FLOAT_EQ(q.boundsRight, 40.0f);
    EXPECT_FLOAT_EQ(q.boundsTop, 20.0f);
    EXPECT_FLOAT_EQ(q.boundsBottom, 60.0f);
}

TEST(PanelGeometry, IndexDistanceAndCursorIndex)
{
    Buttons t;
    EXPECT_EQ(t.panel.GetIndexDistance(&t.b[3], &t.b[1]), 2);
    EXPECT_EQ(t.panel.GetIndexDistance(&t.b[1], &t.b[3]), 1); // from is not before it
    SelectableButton stranger;
    EXPECT_EQ(t.panel.GetIndexDistance(&stranger, &t.b[0]), -1);
    EXPECT_EQ(t.panel.SetCursorIndex(&t.b[2]), 2);
    EXPECT_EQ(t.panel.SetCursorIndex(&stranger), 4);
}

// ---- loading from scripts

namespace {
class PanelLoad : public ::testing::Test {
protected:
    // With sprites, a texture archive holding one unreadable picture backs them.
    void Start(const std::string &screen, const std::vector<std::pair<std::string, std::string>> &panels,
               const std::string &sprites = "sprites = { White = { texture = \"none\" } }", bool withTextures = false)
    {
        TestEngine_Start();
        std::vector<std::pair<std::string, std::string>> all = panels;
        for (const char *n : {"Popup_YN", "Popup_YNsm", "Popup_OK", "Popup_OKsm", "Popup_OYN", "Popup_MYN", "Popup_LOK",
                              "Popup_LYN", "Popup_LSP", "Popup_LS"})
            all.push_back({n, std::string(n) +
                                  " = { wh = {200, 100}, resultmap = {\"BACK\", \"0\"}, Gadgets = {"
                                  " Text = { family = \"TextBox\", pos = {10, 10}, wh = {180, 40} },"
                                  " Yes = { family = \"SelectableButton\", pos = {10, 60}, wh = {80, 20}, popupresult = 1, right = \"No\" },"
                                  " No = { family = \"SelectableButton\", pos = {110, 60}, wh = {80, 20}, popupresult = 2, left = \"Yes\" } } }"});
        // The scripted screen stands in the start screen's place; the start
        // screen's own behaviour (it takes every input) is switched off as
        // the quick launch does, so the panels under test get the input.
        QuickLaunchSwitch = 1;
        fixture = new FrontEndFixture({{"StartScrn", screen}, {"Second", FrontEndFixture::ScreenScript("Second")}}, all,
                                      sprites);
        if (withTextures) {
            std::vector<uint8_t> big = BigWriter_Build({{"none.dds", std::string("not a picture")}});
            ASSERT_TRUE(TestWriteFile(fixture->dir.File("frontend/textures.big"), big.data(), big.size()));
        }
        FrontEnd_Init();
    }
    void TearDown() override
    {
        QuickLaunchSwitch = 0;
        if (!fixture) return;
        FrontEnd_Shutdown();
        delete fixture;
        TestEngine_Stop();
    }
    static void Settle()
    {
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    }
    FrontEndFixture *fixture = nullptr;
};

const char *kGridScreen = "StartScrn = { defaultpanel = \"Grid\", title = \"OK\", Panels = {"
                          " Grid = { panel = \"GridT\", pos = {100, 50}, layer = 2, up = \"Other\", defaultbutton = \"B_01_01\" },"
                          " Other = { panel = \"Nothing\", pos = {0, 0}, justifypanel = {\"center\", \"bottom\"}, layer = 9 } } }";
const char *kGridPanel = "GridT = { Gadgets = {"
                         " B = { family = \"SelectableButton\", pos = {0, 0}, wh = {100, 20}, grid = {3, 2, 4, 4} },"
                         " X = { family = \"NoSuchFamily\", pos = {1, 1} },"
                         " C = { family = \"SelectableButton\", pos = {0, 200}, wh = {10, 10}, grid = {2, 1, 4, 4} } } }";
} // namespace

TEST_F(PanelLoad, GridsNameOffsetAndLinkTheirCellsAndUnknownFamiliesAreSkipped)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    Screen *s = Screen_FindByName("StartScrn");
    ASSERT_NE(s, nullptr);
    Panel *grid = s->FindPanel("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->gadgetCount, 6 + 2);
    for (const char *n : {"B", "B_01_00", "B_02_00", "B_00_01", "B_01_01", "B_02_01", "C", "C_01_00"})
        EXPECT_NE(grid->FindGadget(n), nullptr) << n;
    Gadget *b = grid->FindGadget("B");
    SelectableButton *b11 = Gadget_AsSelectable(grid->FindGadget("B_01_01"));
    ASSERT_NE(b11, nullptr);
    EXPECT_FLOAT_EQ(b11->x - b->x, 104.0f);
    EXPECT_FLOAT_EQ(b11->y - b->y, 24.0f);
    EXPECT_EQ(b11->GetUpId(), (uint32_t)FeString_Hash("B_01_00"));
    EXPECT_EQ(b11->GetLeftId(), (uint32_t)FeString_Hash("B_00_01"));
    EXPECT_EQ(b11->GetRightId(), (uint32_t)FeString_Hash("B_02_01"));
    // Panel keys.
    EXPECT_FLOAT_EQ(grid->x, 100.0f);
    EXPECT_EQ(grid->layer, 2);
    EXPECT_EQ(grid->links[PANELDIR_UP], FeString_Hash("Other"));
    Panel *other = s->FindPanel("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->panelTemplate, nullptr); // no template of that name
    EXPECT_EQ(other->layer, PANEL_LAYERS - 1);
    EXPECT_EQ(other->justifyV, PANEL_JUSTIFY_BOTTOM);
    EXPECT_EQ(s->GetPortPanelRecord(0), grid);
    Settle();
    EXPECT_EQ(grid->GetFocused(), b11); // the default button on entering
}

TEST_F(PanelLoad, PopupsAnswerWithTheFocusedButtonAndGiveThePortsBack)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    static int kind, answer;
    kind = answer = -1;
    Screen *s = ScreenStack_GetCurrentScreen();
    s->popupClosedHandler = [](Screen *, int k, int r) { kind = k, answer = r; };
    Settle();
    Panel *grid = s->FindPanel("Grid");
    Panel *popup = static_cast<Panel *>(ScreenStack_PushPopup("Popup_YN", 7, 0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->owner, s);
    EXPECT_EQ(popup->stackedPopup, 1);
    EXPECT_EQ(s->GetPortPanelRecord(0), popup);
    EXPECT_GT(popup->layer, grid->layer);
    EXPECT_NE(popup->FindGadget("Text"), nullptr); // the instance's gadgets come along
    Settle();
    s->Input(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(popup->GetFocused(), popup->FindGadget("No"));
    s->Input(0, SCREENINPUT_SELECT);
    // Answered, the popup leaves the stack and fades out before it closes.
    EXPECT_EQ(ScreenStack_GetTop(), s);
    EXPECT_EQ(popup->state, PANELITEM_CLOSING);
    EXPECT_TRUE(s->HasPopup());
    EXPECT_EQ(answer, -1);
    s->Input(0, SCREENINPUT_SELECT); // input waits for the fade: the screen stays
    s->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(ScreenStack_GetTop(), s);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    Screen_UpdateAll(FRONTEND_STEP);
    EXPECT_TRUE(s->HasPopup());
    EXPECT_GT(popup->progress, 0.0f);
    EXPECT_LT(popup->progress, 1.0f);
    Settle();
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(s->HasPopup());
    EXPECT_EQ(s->GetPortPanelRecord(0), grid); // the saved ports come back
    EXPECT_EQ(ScreenStack_GetTop(), s);
    // Both instances of a layout can be out at once, a third cannot.
    ASSERT_NE(ScreenStack_PushPopup("Popup_OK", 1, 0), nullptr);
    ASSERT_NE(ScreenStack_PushPopup("Popup_OK", 1, 0), nullptr);
    EXPECT_EQ(ScreenStack_PushPopup("Popup_OK", 1, 0), nullptr);
    EXPECT_EQ(s->popupCount, 2);
    Settle();
    s->Input(0, SCREENINPUT_BACK); // the result map answers back with 0
    Settle();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(s->popupCount, 1);
    EXPECT_EQ(s->GetPortPanel(0), s->popups[0]); // the popup below takes port 0 again
    // A popup opened while the one before still fades gets the ports once
    // that one is gone, and the screen's own ports come back after both.
    s->Input(0, SCREENINPUT_BACK);
    Panel *next = static_cast<Panel *>(ScreenStack_PushPopup("Popup_YN", 4, 0));
    ASSERT_NE(next, nullptr);
    Settle();
    EXPECT_EQ(s->popupCount, 1);
    EXPECT_EQ(s->popups[0], next);
    EXPECT_EQ(s->GetPortPanelRecord(0), next);
    EXPECT_EQ(ScreenStack_GetTop(), next);
    s->Input(0, SCREENINPUT_BACK);
    Settle();
    EXPECT_FALSE(s->HasPopup());
    EXPECT_EQ(s->GetPortPanelRecord(0), grid);
    EXPECT_EQ(Popup_FindInstance("Popup_OK", s), nullptr); // every instance is free again
    EXPECT_EQ(Popup_FindInstance("Popup_YN", s), nullptr);
}

TEST_F(PanelLoad, InlinePopupsLeaveWithTheirAnswerAndFreeTheirInstance)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    static int answer;
    answer = -1;
    Screen *s = ScreenStack_GetCurrentScreen();
    s->popupClosedHandler = [](Screen *, int, int r) { answer = r; };
    Settle();
    const int before = s->panelRecordCount;
    Panel *popup = s->OpenInlinePopup(320, 256, "Popup_YN", 3, nullptr, nullptr, "No", 0, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(s->panelRecordCount, before + 1);
    EXPECT_FALSE(s->HasPopup()); // not stacked
    EXPECT_EQ(popup->GetFocused(), popup->FindGadget("No"));
    Settle();
    s->Input(0, SCREENINPUT_SELECT);
    Settle();
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(s->panelRecordCount, before);
    EXPECT_NE(Popup_FindInstance("Popup_YN", nullptr), nullptr);
    s->RemoveInlinePopup(popup); // gone already: the handler hears of it
    EXPECT_EQ(answer, 9999999);
}

TEST_F(PanelLoad, AScreenNamingAMissingBackgroundDrawsNothing)
{
    Start("StartScrn = { background = \"nowhere\", defaultpanel = \"Grid\", Panels = { Grid = { panel = \"GridT\" } } }",
          {{"GridT", kGridPanel}});
    Screen *s = ScreenStack_GetCurrentScreen();
    Settle();
    // The slot's sprite holds no picture (this data has no sprite table, so
    // the test gives the screen one of its own).
    FeSpriteRecord empty;
    FeSprite_Reset(&empty);
    if (!s->backgroundSprite) s->SetBackgroundSprite(&empty);
    EXPECT_EQ(s->backgroundSprite->texture, nullptr);
    static int drawn;
    drawn = 0;
    s->preDraw = [](Screen *) { drawn++; };
    s->midDraw = [](Screen *) { drawn += 10; };
    s->Draw();
    EXPECT_EQ(drawn, 1); // the pre-draw step only: no panel pass
    s->backgroundName = nullptr;
    s->Draw();
    EXPECT_EQ(drawn, 12); // both passes now
    s->SetBackgroundSprite(nullptr);
}

// The grid gaps persist from one gadget table to the next: a grid of two
// numbers reuses them.
TEST(PanelLoader, ATwoNumberGridReusesThePreviousGaps)
{
    TestEngine_Start();
    ScriptHost_Open();
    ASSERT_TRUE(DoScript("T1 = { B = { family = 'SelectableButton', wh = {100, 20}, grid = {2, 1, 4, 6} } }"
                         "T2 = { C = { family = 'SelectableButton', wh = {10, 10}, grid = {1, 2} } }",
                         -1, "grids"));
    Panel_ResetLoader();
    Panel first, second;
    first.Reset();
    second.Reset();
    ASSERT_TRUE(ScriptHost_PushPath("T1", nullptr, 1));
    Panel_LoadGadgets(&first);
    ScriptHost_Pop(1);
    ASSERT_TRUE(ScriptHost_PushPath("T2", nullptr, 1));
    Panel_LoadGadgets(&second);
    ScriptHost_Pop(1);
    ASSERT_EQ(first.gadgetCount, 2);
    ASSERT_EQ(second.gadgetCount, 2);
    EXPECT_FLOAT_EQ(first.FindGadget("B_01_00")->x, 104.0f);
    EXPECT_FLOAT_EQ(second.FindGadget("C_00_01")->y, 16.0f);
    first.DestroyGadgets();
    second.DestroyGadgets();
    ScriptHost_Close();
    TestEngine_Stop();
}

// A grid that would pass the panel's room stops there; the cells refused
// are destroyed, not kept.
TEST(PanelLoader, GridCellsPastTheRoomAreDropped)
{
    TestEngine_Start();
    ScriptHost_Open();
    ASSERT_TRUE(DoScript("T = { G = { family = 'TextBox', wh = {1, 1}, grid = {20, 20, 0, 0} } }", -1, "big"));
    Panel p;
    p.Reset();
    ASSERT_TRUE(ScriptHost_PushPath("T", nullptr, 1));
    Panel_LoadGadgets(&p);
    ScriptHost_Pop(1);
    EXPECT_EQ(p.gadgetCount, PANEL_GADGETS);
    EXPECT_NE(p.FindGadget("G_09_07"), nullptr); // cell 150 in row-major order
    EXPECT_EQ(p.FindGadget("G_10_07"), nullptr);
    p.DestroyGadgets();
    EXPECT_EQ(p.gadgetCount, 0);
    ScriptHost_Close();
    TestEngine_Stop();
}

// A screen script with more panels than a screen can hold keeps the first
// ones it reaches (room is left for the five popup records).
TEST_F(PanelLoad, PanelsPastAScreensRoomAreRefused)
{
    std::string script = "StartScrn = { Panels = {";
    for (int i = 0; i < 70; i++) script += " P" + std::to_string(i) + " = { panel = \"GridT\" },";
    script += " } }";
    ::testing::internal::CaptureStderr();
    Start(script, {{"GridT", kGridPanel}});
    const std::string reports = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("Screen script 'StartScrn': only 58 of its 70 panels are kept"), std::string::npos) << reports;
    Screen *s = Screen_FindByName("StartScrn");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->panelCount, SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS);
    EXPECT_EQ(s->panelRecordCount, SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS);
    // Popups still find their spare records.
    Settle();
    EXPECT_NE(ScreenStack_PushPopup("Popup_YN", 1, 0), nullptr);
    EXPECT_EQ(s->panelRecordCount, SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS + 1);
}

// The pointer finds a stacked popup's buttons first and nothing beneath it.
TEST_F(PanelLoad, APopupHoldsThePointer)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    Screen *s = ScreenStack_GetCurrentScreen();
    Settle();
    float sx = 1.0f, sy = 1.0f;
    Blitter2D_GetScale(&sx, &sy);
    if (sx <= 0.0f) sx = 1.0f;
    if (sy <= 0.0f) sy = 1.0f;
    Panel *grid = s->FindPanel("Grid");
    EXPECT_EQ(s->MouseHitTest(150 * sx, 60 * sy), grid->FindGadget("B")); // the grid's first cell
    Panel *popup = static_cast<Panel *>(ScreenStack_PushPopup("Popup_YN", 1, 0));
    ASSERT_NE(popup, nullptr);
    Settle();
    EXPECT_EQ(s->MouseHitTest(150 * sx, 60 * sy), nullptr); // under the popup's hold
    EXPECT_EQ(s->MouseHitTest(250 * sx, 276 * sy), popup->FindGadget("Yes"));
    EXPECT_EQ(popup->GetFocused(), popup->FindGadget("Yes"));
}

// Opening a popup moves the pointer: in the OK layouts onto "No" (whatever
// the opener asked to focus, and without focusing it), in the others onto
// the gadget the opener names, which also takes the focus; without one the
// pointer stays where it was.
TEST_F(PanelLoad, OkLayoutsWarpThePointerToNoOthersToTheirFocusGadget)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    Mouse_Init(nullptr);
    Screen *s = ScreenStack_GetCurrentScreen();
    Settle();
    float sx = 1.0f, sy = 1.0f;
    Blitter2D_GetScale(&sx, &sy);
    // Every popup layout is 200 x 100 about (320, 256): "Yes" is centred at
    // (270, 276) and "No" at (370, 276).
    struct Case {
        const char *layout, *focus, *pointerOn, *focused;
    };
    const Case cases[] = {
        {"Popup_OK", "Yes", "No", nullptr}, {"Popup_OKsm", nullptr, "No", nullptr}, {"Popup_LOK", "No", "No", nullptr},
        {"Popup_YN", "No", "No", "No"},     {"Popup_MYN", "Yes", "Yes", "Yes"},     {"Popup_LYN", nullptr, nullptr, nullptr},
        {"Popup_YNsm", "Nowhere", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        Mouse_SetPosition(3, 4);
        Popup_Request(0, 0, c.layout, 1, nullptr, nullptr, c.focus, 0, 0, 0);
        Popup_OpenPending();
        Panel *popup = static_cast<Panel *>(ScreenStack_GetTop());
        ASSERT_TRUE(popup && popup->stackedPopup) << c.layout;
        Settle();
        const float cx = c.pointerOn ? (std::string(c.pointerOn) == "No" ? 370.0f : 270.0f) : 0.0f;
        EXPECT_EQ(Mouse_GetX(), c.pointerOn ? (int32_t)(cx * sx) : 3) << c.layout;
        EXPECT_EQ(Mouse_GetY(), c.pointerOn ? (int32_t)(276.0f * sy) : 4) << c.layout;
        // Unnamed, the focus is the first selectable gadget in the list.
        Gadget *first = nullptr;
        for (int g = 0; g < popup->gadgetCount && !first; g++)
            if (Gadget_AsSelectable(popup->gadgets[g])) first = popup->gadgets[g];
        EXPECT_EQ(popup->GetFocused(), c.focused ? popup->FindGadget(c.focused) : first) << c.layout;
        s->Input(0, SCREENINPUT_BACK);
        Settle();
        EXPECT_FALSE(s->HasPopup()) << c.layout;
    }
    Mouse_DeInit();
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}

namespace {
// Two panels of two buttons side by side; each port may hold its own.
const char *kTwoPanels = "StartScrn = { useallcontrollers = false, defaultpanel = \"A\", Panels = {"
                         " A = { panel = \"TwoT\", pos = {100, 100}, right = \"B\", defaultbutton = \"X\" },"
                         " B = { panel = \"TwoT\", pos = {300, 100}, left = \"A\", defaultbutton = \"X\" } } }";
const char *kTwoT = "TwoT = { Gadgets = {"
                    " X = { family = \"SelectableButton\", pos = {0, 0}, wh = {50, 20}, down = \"Y\" },"
                    " Y = { family = \"SelectableButton\", pos = {0, 30}, wh = {50, 20}, up = \"X\" } } }";
} // namespace

// In single mode each port moves in its own panel and a popup opened for one
// port takes only that port (the others wait, cleared) and hands every port
// its panel back on closing; in shared mode a popup for any port covers all
// four and any of them answers it.
TEST_F(PanelLoad, PortPanelsInSingleAndSharedModeAroundPopups)
{
    Start(kTwoPanels, {{"TwoT", kTwoT}});
    Screen *s = ScreenStack_GetCurrentScreen();
    ASSERT_NE(s, nullptr);
    Settle();
    Panel *a = s->FindPanel("A"), *b = s->FindPanel("B");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(s->useAllControllers);
    auto ports = [&] {
        std::string out;
        for (Panel *p : s->portPanels) out += p == a ? 'A' : p == b ? 'B' : !p ? '-' : p->stackedPopup ? 'P' : '?';
        return out;
    };
    EXPECT_EQ(ports(), "A---");
    ASSERT_EQ(s->SetPortPanel(b, 1), 0);
    EXPECT_EQ(ports(), "AB--");
    s->Input(1, SCREENINPUT_DOWN);
    EXPECT_EQ(b->GetFocused(), b->FindGadget("Y"));
    EXPECT_EQ(a->GetFocused(), a->FindGadget("X"));
    s->Input(2, SCREENINPUT_RIGHT); // a port without a panel moves nothing
    EXPECT_EQ(ports(), "AB--");
    s->Input(0, SCREENINPUT_RIGHT); // out of A along its link
    EXPECT_EQ(ports(), "BB--");
    s->Input(0, SCREENINPUT_LEFT);
    EXPECT_EQ(ports(), "AB--");

    static int answer;
    answer = -1;
    s->popupClosedHandler = [](Screen *, int, int r) { answer = r; };
    Popup_Request(0, 0, "Popup_YN", 3, nullptr, nullptr, "No", 1, 0, 0);
    Popup_OpenPending();
    Settle();
    EXPECT_EQ(ports(), "-P--");
    s->Input(0, SCREENINPUT_SELECT); // not port 0's popup
    Settle();
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(s->HasPopup());
    s->Input(1, SCREENINPUT_SELECT);
    Settle();
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(ports(), "AB--");

    s->SetUseAllControllers(true);
    ASSERT_EQ(s->SetPortPanel(a, 2), 0);
    EXPECT_EQ(ports(), "AAAA");
    s->Input(3, SCREENINPUT_RIGHT); // one port moves the shared panel
    EXPECT_EQ(ports(), "BBBB");
    Popup_Request(0, 0, "Popup_YN", 3, nullptr, nullptr, "Yes", 2, 0, 0);
    Popup_OpenPending();
    Settle();
    EXPECT_EQ(ports(), "PPPP");
    s->Input(3, SCREENINPUT_SELECT);
    Settle();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ports(), "BBBB");
}

// Five stacked popups fit on a screen; a sixth is refused and its instance
// stays free, and closing one makes room again.
TEST_F(PanelLoad, ASixthStackedPopupIsRefused)
{
    Start(kGridScreen, {{"GridT", kGridPanel}});
    Screen *s = ScreenStack_GetCurrentScreen();
    Settle();
    const int records = s->panelRecordCount;
    for (const char *layout : {"Popup_YN", "Popup_YNsm", "Popup_OK", "Popup_OKsm", "Popup_OYN"})
        ASSERT_NE(ScreenStack_PushPopup(layout, 1, 0), nullptr) << layout;
    EXPECT_EQ(s->popupCount, SCREEN_MAX_POPUPS);
    EXPECT_EQ(ScreenStack_PushPopup("Popup_MYN", 1, 0), nullptr);
    EXPECT_EQ(Popup_FindInstance("Popup_MYN", s), nullptr);
    EXPECT_EQ(s->panelRecordCount, records + SCREEN_MAX_POPUPS);
    Settle();
    s->Input(0, SCREENINPUT_BACK);
    Settle();
    EXPECT_EQ(s->popupCount, SCREEN_MAX_POPUPS - 1);
    EXPECT_NE(ScreenStack_PushPopup("Popup_MYN", 1, 0), nullptr);
    EXPECT_NE(Popup_FindInstance("Popup_MYN", s), nullptr);
}

// A gadget the script gives a sprite but no size takes the sprite's size,
// and the panel's bounds grow by it; a scripted size stays.
TEST_F(PanelLoad, AGadgetWithoutASizeTakesItsSpritesSize)
{
    Start("StartScrn = { defaultpanel = \"S\", Panels = { S = { panel = \"SprT\", pos = {0, 0} } } }",
          {{"SprT", "SprT = { Gadgets = {"
                    " A = { family = \"PlainBox\", pos = {10, 5}, sprite = \"Box\" },"
                    " B = { family = \"PlainBox\", pos = {0, 0}, wh = {7, 9}, sprite = \"Box\" } } }"}},
          "sprites = { Box = { texture = \"none\", uv = { 0, 0, 40, 16 } } }", true);
    Screen *s = Screen_FindByName("StartScrn");
    ASSERT_NE(s, nullptr);
    Panel *p = s->FindPanel("S");
    ASSERT_NE(p, nullptr);
    Gadget *a = p->FindGadget("A"), *b = p->FindGadget("B");
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->width, 40.0f);
    EXPECT_FLOAT_EQ(a->height, 16.0f);
    EXPECT_FLOAT_EQ(b->width, 7.0f);
    EXPECT_FLOAT_EQ(b->height, 9.0f);
    float right = 0, left = 0, bottom = 0, top = 0;
    p->GetBounds(&right, &left, &bottom, &top);
    EXPECT_FLOAT_EQ(left, 0.0f);
    EXPECT_FLOAT_EQ(right, 50.0f);
    EXPECT_FLOAT_EQ(top, 0.0f);
    EXPECT_FLOAT_EQ(bottom, 21.0f);
}
