// The controller choice with scripted controller ports: placements, the
// arrow choice, when the screen goes on, popups, back, unplugging, resume.
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/screens/ContSelect.h"
#include "game/screens/MatchCond.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/menu/PadMap.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace {

constexpr float kMiddleX = 220.0f;

class ContSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 2, {0});
        world.Start(&attrib, &names);
        GameData::ResetLastMatchChoice();
        Competition_Reset();
        Competition_SetDisplayType(0);
        ScriptedPads_Install();
        PadMap_ClearPortsInUse();
        screens.Make({"Base", "ContSelect", "MatchCond"});
        for (int i = 0; i < 4; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "Controller%d", i + 1);
            Panel *p = panels[i] = screens.AddPanel("ContSelect", name);
            p->SetPosition(kMiddleX, 100.0f + 80.0f * (float)i);
            screens.Add<SelectableButton>(p, "ContImage");
            screens.Add<TextBox>(p, "PlayerText");
            screens.Add<TextBox>(p, "PlayerTextBottom");
            top[i] = screens.Add<SettingButton>(p, "TopSB");
            screens.Add<TextBox>(p, "BackGround");
            screens.Add<TextBox>(p, "SB_BackGround");
        }
        Panel *pair = screens.AddPanel("ContSelect", "TeamPair");
        boxes[0] = screens.Add<TextBox>(pair, "TVTBoxBL");
        boxes[1] = screens.Add<TextBox>(pair, "TVTBoxBR");
        Panel *header = screens.AddPanel("ContSelect", "Header");
        screens.Add<TextBox>(header, "TitleText");
        screen = Screen_FindByName("ContSelect");
        ContSelect_Bind(screen);
        FrontEnd_SetSideControl(0, 1);
        FrontEnd_SetSideControl(1, 1);
    }
    void TearDown() override
    {
        screens.Free();
        ScriptedPads_Remove();
        PadMap_ClearPortsInUse();
        world.Stop();
    }
    void Connect(std::initializer_list<int> ports)
    {
        for (int p = 0; p < 4; p++) ScriptedPads_Connect(p, 0);
        for (int p : ports) ScriptedPads_Connect(p, 1);
    }
    void Open()
    {
        ContSelectChoice choice{};
        choice.title = "FRIENDLY";
        ContSelect_SetMatchChoice(&choice);
        ASSERT_EQ(ScreenStack_Push("ContSelect"), screen);
    }
    int In(int port, int code) { return ContSelect_InputFilter(screen, port, code); }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    Panel *panels[4] = {};
    SettingButton *top[4] = {};
    TextBox *boxes[2] = {};
    Screen *screen = nullptr;
};

TEST_F(ContSelectTest, ASideTakesTwoControllersAndRefusesAThird)
{
    Connect({0, 1, 2});
    Open();
    EXPECT_EQ(In(0, SCREENINPUT_LEFT), 1);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);
    EXPECT_FLOAT_EQ(panels[0]->x, CONTSELECT_HOME_X);
    EXPECT_FLOAT_EQ(panels[0]->y, CONTSELECT_FIRST_Y);
    In(1, SCREENINPUT_LEFT);
    EXPECT_EQ(ContSelect_GetPortPlace(1), CONTPLACE_HOME_2);
    EXPECT_FLOAT_EQ(panels[1]->y, CONTSELECT_SECOND_Y);
    In(2, SCREENINPUT_LEFT);
    EXPECT_EQ(ContSelect_GetPortPlace(2), -1);
    // Left again changes nothing; right brings the controller back.
    In(0, SCREENINPUT_LEFT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);
    In(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), -1);
    EXPECT_FLOAT_EQ(panels[0]->x, kMiddleX);
    In(2, SCREENINPUT_LEFT);
    EXPECT_EQ(ContSelect_GetPortPlace(2), CONTPLACE_HOME_1);
    In(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_AWAY_1);
    EXPECT_FLOAT_EQ(panels[0]->x, CONTSELECT_AWAY_X);
}

TEST_F(ContSelectTest, AComputerSideAcceptsNoController)
{
    Connect({0});
    FrontEnd_SetSideControl(1, 0);
    Open();
    In(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), -1);
    In(0, SCREENINPUT_LEFT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);
}

TEST_F(ContSelectTest, TheArrowChoiceStartsFromTheSettingOrTheRememberedChoice)
{
    Connect({0, 1});
    GameSettings_SetPlayerArrows(CONTARROWS_OFF);
    Open();
    In(0, SCREENINPUT_LEFT);
    EXPECT_TRUE(top[0]->IsHidden());
    In(0, SCREENINPUT_SELECT);
    EXPECT_FALSE(top[0]->IsHidden());
    EXPECT_EQ(top[0]->GetSelectedItem(), CONTARROWS_OFF);
    // While the arrow choice is open the controller stays where it is.
    In(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);

    LastMatchChoice *last = GameData::GetLastMatchChoice();
    last->words[CONTSELECT_CHOICE_REMEMBERED] = 1;
    last->words[CONTSELECT_CHOICE_SLOTS + 6] = 3; // away first: port 3
    last->words[CONTSELECT_CHOICE_SLOTS + 8] = CONTARROWS_IN_POSSESSION;
    In(1, SCREENINPUT_RIGHT);
    In(1, SCREENINPUT_SELECT);
    EXPECT_EQ(top[1]->GetSelectedItem(), CONTARROWS_IN_POSSESSION);
}

TEST_F(ContSelectTest, AllConnectedControllersConfirmedGoesOnToTheMatchConditions)
{
    Connect({0, 1});
    Open();
    In(0, SCREENINPUT_LEFT);
    In(0, SCREENINPUT_SELECT);
    top[0]->SetSelectedItem(CONTARROWS_IN_POSSESSION);
    In(0, SCREENINPUT_SELECT);
    EXPECT_EQ(ContSelect_IsPortConfirmed(0), 1);
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 0), 0);
    EXPECT_EQ(FrontEnd_GetSideChoices()->sides[0].slots[0].arrowMode, CONTARROWS_IN_POSSESSION);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ContSelect"));
    // A confirmed controller no longer moves.
    In(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(ContSelect_GetPortPlace(0), CONTPLACE_HOME_1);

    In(1, SCREENINPUT_RIGHT);
    In(1, SCREENINPUT_SELECT);
    In(1, SCREENINPUT_SELECT);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchCond"));
    EXPECT_EQ(FrontEnd_GetSideControl(0), 1);
    EXPECT_EQ(FrontEnd_GetSideControl(1), 1);
    EXPECT_EQ(PadMap_IsPortInUse(0), 1);
    EXPECT_EQ(PadMap_IsPortInUse(1), 1);
    const int32_t *context = MatchCond_GetContext();
    EXPECT_EQ(context[3], CONTSELECT_MODE_MENU);
    EXPECT_EQ(context[4], 0);
    const LastMatchChoice *last = GameData::GetLastMatchChoice();
    EXPECT_EQ(last->words[CONTSELECT_CHOICE_REMEMBERED], 1);
    EXPECT_EQ(last->words[CONTSELECT_CHOICE_SLOTS + 0], 0);
    EXPECT_EQ(last->words[CONTSELECT_CHOICE_SLOTS + 2], CONTARROWS_IN_POSSESSION);
    EXPECT_EQ(last->words[CONTSELECT_CHOICE_SLOTS + 3], -1);
    EXPECT_EQ(last->words[CONTSELECT_CHOICE_SLOTS + 6], 1);
}

TEST_F(ContSelectTest, AConfirmedPlacedControllerGoesOnWithoutTheOthers)
{
    Connect({0, 1, 2});
    Open();
    In(0, SCREENINPUT_LEFT);
    In(0, SCREENINPUT_SELECT);
    In(0, SCREENINPUT_SELECT);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ContSelect"));
    In(0, SCREENINPUT_SELECT);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchCond"));
    // The away side had no controller: computer, no human slots.
    EXPECT_EQ(FrontEnd_GetSideControl(1), 0);
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(1, 0), -1);
    EXPECT_EQ(PadMap_IsPortInUse(0), 1);
    EXPECT_EQ(PadMap_IsPortInUse(1), 0);
}

TEST_F(ContSelectTest, SelectWithNoControllerOnASideAsksThenPlaysComputerOnly)
{
    Connect({0});
    Open();
    In(0, SCREENINPUT_SELECT);
    EXPECT_EQ(ContSelect_GetPopupPort(), 0);
    ContSelect_OnPopupResult(screen, CONTSELECT_POPUP_COMPUTER_MATCH, 2);
    EXPECT_EQ(ContSelect_GetPopupPort(), -1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ContSelect"));
    // The OK popup keeps its port on answer 1 only.
    In(0, SCREENINPUT_SELECT);
    ContSelect_OnPopupResult(screen, CONTSELECT_POPUP_NO_CONTROLLER, 1);
    EXPECT_EQ(ContSelect_GetPopupPort(), 0);
    ContSelect_OnPopupResult(screen, CONTSELECT_POPUP_NO_CONTROLLER, 2);
    EXPECT_EQ(ContSelect_GetPopupPort(), -1);
    ContSelect_OnPopupResult(screen, CONTSELECT_POPUP_COMPUTER_MATCH, 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchCond"));
    EXPECT_EQ(FrontEnd_GetSideControl(0), 0);
    EXPECT_EQ(FrontEnd_GetSideControl(1), 0);
}

TEST_F(ContSelectTest, BackReturnsAPlacedControllerElseLeaves)
{
    Connect({0, 1});
    Open();
    In(0, SCREENINPUT_LEFT);
    In(0, SCREENINPUT_SELECT);
    In(0, SCREENINPUT_SELECT);
    ASSERT_EQ(ContSelect_IsPortConfirmed(0), 1);
    EXPECT_EQ(In(0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(ContSelect_GetPortPlace(0), -1);
    EXPECT_EQ(ContSelect_IsPortConfirmed(0), 0);
    EXPECT_TRUE(top[0]->IsHidden());
    // The side no longer holds the port that left it.
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 0), -1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ContSelect"));
    EXPECT_EQ(In(0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
}

TEST_F(ContSelectTest, AnUnpluggedControllerLeavesTheScreenNextFrame)
{
    Connect({0, 1});
    Open();
    In(1, SCREENINPUT_RIGHT);
    ASSERT_EQ(ContSelect_GetPortPlace(1), CONTPLACE_AWAY_1);
    Connect({0});
    ContSelect_RefreshPorts();
    EXPECT_EQ(ContSelect_GetPortPlace(1), -1);
    EXPECT_FALSE(panels[1]->IsVisible());
    EXPECT_TRUE(panels[0]->IsVisible());
    // Plugged in again, it shows again.
    Connect({0, 1});
    ContSelect_RefreshPorts();
    EXPECT_TRUE(panels[1]->IsVisible());
}

TEST_F(ContSelectTest, ResumePutsBackTheSideControlsUnlessTheRestoreFlagIsCleared)
{
    Connect({0});
    Open();
    EXPECT_EQ(ContSelect_GetMatchChoice()->restore, 1);
    EXPECT_EQ(ContSelect_GetMatchChoice()->displayType, 0);
    // A friendly hides the sides' boxes.
    EXPECT_TRUE(boxes[0]->IsHidden());
    FrontEnd_SetSideControl(0, 0);
    ContSelect_OnResume(screen);
    EXPECT_EQ(FrontEnd_GetSideControl(0), 1);
    FrontEnd_SetSideControl(0, 0);
    ContSelect_SetRestoreFlag(0);
    ContSelect_OnResume(screen);
    EXPECT_EQ(FrontEnd_GetSideControl(0), 0);
    EXPECT_EQ(ContSelect_GetMatchChoice()->restore, 1);
}

TEST(ContSelectHelpers, PanelNumbersFromNames)
{
    const struct {
        const char *name;
        int number;
    } cases[] = {{"Controller1", 0}, {"Controller4", 3}, {"Controller5", -1}, {"controller1", -1}, {"", -1}};
    for (const auto &c : cases) EXPECT_EQ(ContSelect_PanelNumberFromName(c.name), c.number) << c.name;
    EXPECT_EQ(ContSelect_PanelNumberFromName(nullptr), -1);
}

} // namespace

namespace {

TEST_F(ContSelectTest, TheBottomSettingListsTheFourControllerLetters)
{
    SettingButton *bottom = screens.Add<SettingButton>(panels[0], "BottomSB");
    Connect({0});
    Open(); // fills TopSB: the bottom setting takes the same look
    ContSelect_FillBottomSB(panels[0]);
    ASSERT_EQ(bottom->GetItemCount(), 4);
    EXPECT_EQ(bottom->colour, top[0]->colour);
    EXPECT_EQ(bottom->sprites[GADGET_STATE_NORMAL], top[0]->sprites[GADGET_STATE_NORMAL]);
    // Filling again does not grow the list; a panel without it is skipped.
    ContSelect_FillBottomSB(panels[0]);
    EXPECT_EQ(bottom->GetItemCount(), 4);
    ContSelect_FillBottomSB(panels[1]);
    ContSelect_FillBottomSB(nullptr);
}

TEST_F(ContSelectTest, TheBlackPanelsGoToThePlacesWithTheirPicturesMovedOutwards)
{
    Gadget *picture = panels[0]->FindGadget("ContImage");
    picture->SetPosition(60.0f, 20.0f);
    Gadget *images[4] = {};
    for (int i = 0; i < 4; i++) {
        char name[24];
        std::snprintf(name, sizeof name, "BlkController%d", i + 1);
        images[i] = screens.Add<SelectableButton>(screens.AddPanel("ContSelect", name), "ContImageBlack");
    }
    ContSelect_PlaceBlackPanels(screen);
    const struct {
        const char *panel;
        float x, y, pictureX;
    } cases[] = {
        {"BlkController1", CONTSELECT_HOME_X, CONTSELECT_FIRST_Y, 15.0f},
        {"BlkController2", CONTSELECT_AWAY_X, CONTSELECT_FIRST_Y, 105.0f},
        {"BlkController3", CONTSELECT_HOME_X, CONTSELECT_SECOND_Y, 15.0f},
        {"BlkController4", CONTSELECT_AWAY_X, CONTSELECT_SECOND_Y, 105.0f},
    };
    for (int i = 0; i < 4; i++) {
        Panel *p = screen->FindPanel(cases[i].panel);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->x, cases[i].x) << cases[i].panel;
        EXPECT_FLOAT_EQ(p->y, cases[i].y) << cases[i].panel;
        EXPECT_FLOAT_EQ(images[i]->x, cases[i].pictureX) << cases[i].panel;
        EXPECT_FLOAT_EQ(images[i]->y, 20.0f) << cases[i].panel;
    }
    ContSelect_PlaceBlackPanels(nullptr);
}

TEST_F(ContSelectTest, PanelsAndPortsByNumber)
{
    Connect({0, 2});
    Open();
    const struct {
        int number;
        int panel; // index into panels, -1 none
    } byNumber[] = {{0, 0}, {3, 3}, {4, 0}, {7, 3}, {-1, -1}, {8, -1}};
    for (const auto &c : byNumber)
        EXPECT_EQ(ContSelect_GetControllerPanel(c.number), c.panel < 0 ? nullptr : panels[c.panel]) << c.number;
    EXPECT_EQ(ContSelect_GetPanelPort(0), 0);
    EXPECT_EQ(ContSelect_GetPanelPort(2), 2);
    EXPECT_EQ(ContSelect_GetPanelPort(1), 1); // every port shows its own panel from the entry on
    EXPECT_EQ(ContSelect_GetPanelPort(9), CONTSELECT_NO_PORT);
    EXPECT_EQ(ContSelect_PanelNumberFromName("Controller3"), 2);
    EXPECT_EQ(ContSelect_PanelNumberFromName("Controller5"), -1);
    EXPECT_EQ(ContSelect_GetPanelNumber(panels[3]), 3);
}

TEST_F(ContSelectTest, APortsActivePanelIsTheGivenPanelButThePopupPortKeepsThePopup)
{
    Connect({0, 1});
    Open();
    ContSelect_SetPortActivePanel(1, panels[3]);
    EXPECT_EQ(screen->GetPortPanelRecord(1), panels[3]);
    In(0, SCREENINPUT_SELECT); // no controller placed: the friendly's question for port 0
    ASSERT_EQ(ContSelect_GetPopupPort(), 0);
    Panel *open = screen->GetPortPanelRecord(0);
    ContSelect_SetPortActivePanel(0, panels[2]);
    ContSelect_RefreshPorts();
    EXPECT_EQ(screen->GetPortPanelRecord(0), open);
    ContSelect_SetPortActivePanel(7, panels[0]); // no such port: nothing
}

TEST_F(ContSelectTest, AGadgetIsDisabledOnlyByFlagOne)
{
    Gadget *g = panels[0]->FindGadget("ContImage");
    for (const auto &c : {std::pair{1, (int)GADGET_STATE_DISABLED}, std::pair{0, (int)GADGET_STATE_NORMAL},
                          std::pair{2, (int)GADGET_STATE_NORMAL}}) {
        ContSelect_SetGadgetDisabled(g, c.first);
        EXPECT_EQ(g->GetState(), c.second) << c.first;
    }
    ContSelect_SetGadgetDisabled(nullptr, 1);
}

} // namespace
