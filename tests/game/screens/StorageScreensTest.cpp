// The storage choice screen and the file list screen in front of the save
// flow's pages: texts copied from the flow, inputs forwarded, and the way
// back when the storage goes away.
#include "Core/text/Language.h"
#include "game/screens/Load.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/SelMemCrd.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/Text.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

int g_selects, g_backs, g_lefts, g_rights;

class StorageScreensTest : public ::testing::Test {
protected:
    ScreenSet screens;
    void SetUp() override
    {
        TestEngine_Start();
        Text_Init();
        Layout_Init();
        Layout_CreatePage();
        screens.Make({"StartScrn", "TestScreen", "SelMemCrd", "Load"});
        g_selects = g_backs = g_lefts = g_rights = 0;
    }
    void TearDown() override
    {
        screens.Free();
        Layout_FreePage();
        Layout_Shutdown();
        Text_DeInit();
        TestEngine_Stop();
    }
};

// Left, right, select and back go to the device page's handlers; other codes
// pass on.
TEST_F(StorageScreensTest, StorageChoiceForwardsToTheDevicePage)
{
    Screen *sel = Screen_FindByName("SelMemCrd");
    Panel *p = screens.AddPanel("SelMemCrd", "MemCard");
    SettingButton *button = screens.Add<SettingButton>(p, "MemCardButton");
    SelMemCrd_Bind(sel);
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_SELECT, [] { g_selects++; });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_BACK, [] { g_backs++; });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_LEFT, [] { g_lefts++; });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_RIGHT, [] { g_rights++; });
    EXPECT_EQ(SelMemCrd_FilterInput(sel, 0, SCREENINPUT_SELECT), 0);
    EXPECT_EQ(SelMemCrd_FilterInput(sel, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(SelMemCrd_FilterInput(sel, 0, SCREENINPUT_LEFT), 0);
    EXPECT_EQ(SelMemCrd_FilterInput(sel, 0, SCREENINPUT_RIGHT), 0);
    EXPECT_EQ(SelMemCrd_FilterInput(sel, 0, SCREENINPUT_UP), 1);
    EXPECT_EQ(g_selects + g_backs + g_lefts + g_rights, 4);
    EXPECT_EQ(g_selects, 1);

    // The button shows the device page's title and device text, refreshed
    // each frame; one device only: no cycling.
    Text_SetItemText(SAVEFLOW_TEXT_DEVICE_TITLE, 0, "Choose", 0, 1);
    Text_SetItemText(SAVEFLOW_TEXT_DEVICE, 0, "/home/saves\\", 0, 1);
    SelMemCrd_OnEnter(sel);
    EXPECT_STREQ(button->GetText(), "Choose");
    ASSERT_EQ(button->itemCount, 1);
    EXPECT_STREQ(button->items[0], "/home/saves\\");
    Text_SetItemText(SAVEFLOW_TEXT_DEVICE, 0, "elsewhere", 0, 1);
    SelMemCrd_OnUpdate(sel);
    EXPECT_STREQ(button->items[0], "elsewhere");
    EXPECT_EQ(SelMemCrd_GetCycleFlag(), 0);
}

TEST_F(StorageScreensTest, TheAutoSaveQuestionLeadsBackToTheMainMenu)
{
    Screen *sel = Screen_FindByName("SelMemCrd");
    SelMemCrd_Bind(sel);
    for (int answer : {2, 1}) {
        ScreenStack_Push("SelMemCrd");
        ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));
        SelMemCrd_OnPopupResult(sel, SAVEFLOW_POPUPID_AUTOSAVE, answer);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen")) << answer;
    }
    // Other popups are not this screen's.
    ScreenStack_Push("SelMemCrd");
    SelMemCrd_OnPopupResult(sel, SAVEFLOW_POPUPID_YES_NO, 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));
}

// With the storage gone (none started here) and no row at work, the list
// goes back to the storage choice; back returns to the remembered screen.
TEST_F(StorageScreensTest, FileListGoesBackWhenTheStorageIsGone)
{
    Screen *load = Screen_FindByName("Load");
    Load_Bind(load);
    ScreenStack_Push("Load");
    Load_OnUpdate(load);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));

    ScreenStack_Push("Load");
    Load_SetReturnScreen("TestScreen");
    EXPECT_EQ(Load_FilterInput(load, 0, SCREENINPUT_SELECT), 1);
    EXPECT_EQ(Load_FilterInput(load, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    // The name is used once.
    ScreenStack_Push("SelMemCrd");
    ScreenStack_Push("Load");
    Load_FilterInput(load, 0, SCREENINPUT_BACK);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));
}

TEST_F(StorageScreensTest, FileListTitleByMode)
{
    Language_SetLookup([](const char *key, int) -> const char * { return key; });
    Screen *load = Screen_FindByName("Load");
    Load_Bind(load);
    Load_SetMode(LOAD_MODE_SAVE);
    Load_OnEnter(load);
    EXPECT_EQ(Load_GetMode(), LOAD_MODE_SAVE);
    ASSERT_NE(load->title, nullptr);
    EXPECT_NE(std::string(load->title).find("SAVE_FILE"), std::string::npos);
    Load_SetMode(LOAD_MODE_LOAD);
    Load_OnEnter(load);
    EXPECT_NE(std::string(load->title).find("LOAD_FILE"), std::string::npos);
    Language_SetLookup(nullptr);
}
} // namespace
