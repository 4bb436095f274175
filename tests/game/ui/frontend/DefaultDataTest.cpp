#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenDispatch.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/FrontEndFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The shipped front-end scripts all load, every screen finds its binder,
// and the whole load fits well inside the interpreter's arena.
TEST(FrontEndDefaultData, EveryShippedScriptLoadsAndBinds)
{
    const std::string data = TestPaths_BuildFile("bin/data");
    ASSERT_FALSE(TestReadFile(data + "/frontend/screens.big").empty()) << "the build did not make the front-end data";
    TestEngine_Start(32u << 20);
    GameHooks_Install();
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    File_SetDataFolder(data.c_str());
    BigFileParams bp;
    BigFile_GetDefaults(&bp);
    BigFile_Init(&bp);

    FrontEnd_Init();
    EXPECT_EQ(FrontEnd_IsRunning(), 1);
    EXPECT_EQ(ScriptHost_IsOpen(), 0);
    EXPECT_EQ(Screen_GetCount(), SCREENDISPATCH_SCREENS);
    for (int i = 0; i < SCREENDISPATCH_SCREENS; i++) {
        Screen *screen = Screen_FindByName(ScreenDispatch_GetName(i));
        ASSERT_NE(screen, nullptr) << ScreenDispatch_GetName(i);
        EXPECT_EQ(screen->panelCount, 1) << screen->name;
    }
    EXPECT_EQ(PanelTemplate_GetCount(), 18);
    for (int l = 0; l < POPUP_LAYOUTS; l++) EXPECT_NE(Popup_FindInstance(Popup_GetLayoutName(l), nullptr), nullptr);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
    EXPECT_NE(FrontEnd_GetMenuColour(), 1u); // no section yet
    EXPECT_NE(FrontEnd_GetSectionColour(0, 0), 0u);
    EXPECT_NE(FrontEnd_GetSectionColour(7, 3), 0u);
    EXPECT_GT(FrontEnd_GetScriptBytes(), 0u);
    EXPECT_LT(FrontEnd_GetScriptBytes(), SCRIPTHOST_ARENA_SIZE / 4);
    FrontEnd_Shutdown();
    TestEngine_Stop();
}

// A failing script is skipped; the front end starts with what loaded.
TEST(FrontEndDefaultData, AFailingScriptIsSkipped)
{
    TestEngine_Start();
    {
        FrontEndFixture fixture({{"StartScrn", FrontEndFixture::ScreenScript("StartScrn")},
                                 {"Broken", "Broken = {"},
                                 {"Spin", "while true do end"},
                                 {"Second", FrontEndFixture::ScreenScript("Second")}},
                                {}, "error('no sprites')");
        FrontEnd_Init();
        EXPECT_EQ(FrontEnd_IsRunning(), 1);
        EXPECT_EQ(Screen_FindByName("Broken"), nullptr);
        EXPECT_NE(Screen_FindByName("Second"), nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
}
