#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "game/common/Tweak.h"
#include "game/common/TweakMenu.h"
#include "game/screens/Debug.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "Core/text/Language.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/MenuInput.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenDispatch.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/FrontEndFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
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
        EXPECT_GE(screen->panelCount, 1) << screen->name;
        // Every laid-out screen has its header, its footer and a panel a port can take.
        // The loading screens take no input; the squad screen's footer is one per side.
        // The shoot-out board and the replay controls lie over the match as the
        // overlay does, with no header or footer.
        if (!std::strcmp(screen->name, "Dummy") || !std::strcmp(screen->name, "CntConfig2") ||
            !std::strcmp(screen->name, "PreMatchV") || !std::strcmp(screen->name, "Penalty") ||
            !std::strcmp(screen->name, "ReplayMenu"))
            continue;
        const bool perSide = !std::strcmp(screen->name, "SquadSelect");
        EXPECT_NE(screen->FindPanel(perSide ? "HomeTooltip" : "Tooltip"), nullptr) << screen->name;
        if (std::strcmp(screen->name, "StartScrn") != 0) {
            // (the start screen's code takes every input itself)
            EXPECT_NE(screen->GetPortPanelRecord(0), nullptr) << screen->name;
            EXPECT_NE(screen->FindPanelGadget("Header", "TitleText"), nullptr) << screen->name;
            EXPECT_NE(screen->title, nullptr) << screen->name;
        }
    }
    EXPECT_EQ(PanelTemplate_GetCount(), 107);
    for (int l = 0; l < POPUP_LAYOUTS; l++) {
        Panel *popup = Popup_FindInstance(Popup_GetLayoutName(l), nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup->FindGadget("Text"), nullptr) << popup->name;
    }
    // The start screen leads to the main menu; its nine buttons lead on.
    Screen *start = ScreenStack_GetCurrentScreen();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    start->Input(0, SCREENINPUT_SELECT);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    Screen *menu = ScreenStack_GetCurrentScreen();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    EXPECT_STREQ(Language_GetString("STR_MAIN_MENU", LANGUAGE_FRONTEND), menu->title);
    const struct {
        const char *button;
        const char *opens; // null: the binder acts
    } kMenu[] = {{"Friendly", "Friendly"},     {"Retro_Turfo", nullptr},    {"Preset_Competition", "TeamSelect"},
                 {"DIY_Competition", "DIYSel"}, {"Custom_Career", "LoadCust"}, {"Name_Editor", "NameEdMenu"},
                 {"Options", "Options"},       {"Extras", nullptr},         {"Load", nullptr}};
    for (const auto &c : kMenu) {
        Gadget *button = menu->FindGadget(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_NE(menu->FindGadget((std::string("SB_") + c.button).c_str()), nullptr) << c.button;
        menu->GetPortPanelRecord(0)->SetFocus(button);
        menu->Input(0, SCREENINPUT_SELECT);
        if (!c.opens) {
            EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen")) << c.button;
            continue;
        }
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed(c.opens)) << c.button;
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
        ScreenStack_GetCurrentScreen()->Input(0, SCREENINPUT_BACK);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen")) << c.button;
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    }
    EXPECT_EQ(ScreenStack_GetDepth(), 2);
    // The options lead to the controller set-up: six labelled rows; back
    // at the defaults returns to the options.
    menu->GetPortPanelRecord(0)->SetFocus(menu->FindGadget("Options"));
    menu->Input(0, SCREENINPUT_SELECT);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("Options"));
    Screen *options = ScreenStack_GetCurrentScreen();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    options->GetPortPanelRecord(0)->SetFocus(options->FindGadget("ContConfig"));
    options->Input(0, SCREENINPUT_SELECT);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("ContConfig"));
    Screen *config = ScreenStack_GetCurrentScreen();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    for (const char *row : {"BlueBut", "YellowBut", "RedBut", "GreenBut", "LeftStick", "RightStick"}) {
        TextBox *b = dynamic_cast<TextBox *>(config->FindGadget(row));
        ASSERT_NE(b, nullptr) << row;
        EXPECT_NE(b->GetText(), nullptr) << row;
        if (b->GetText()) {
            EXPECT_GT(std::strlen(b->GetText()), 0u) << row;
        }
    }
    config->Input(0, SCREENINPUT_BACK);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Options"));
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    options->Input(0, SCREENINPUT_BACK);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    // The tweak screen, reached by name only, over the pages the program
    // registers at start: it lists their titles and the time-stamp line.
    TweakMenu_RegisterAll();
    ASSERT_NE(ScreenStack_Push("Debug"), nullptr);
    Screen *debug = ScreenStack_GetCurrentScreen();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    TextBox *info = dynamic_cast<TextBox *>(debug->FindPanelGadget("DebugMenu", "Info"));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetText(), "Tweaks File Not Loaded!");
    const TweakPage *tweakPages = TweakMenu_GetPages();
    ASSERT_GT(TweakMenu_GetPageCount(), 0);
    TextBox *firstTitle = dynamic_cast<TextBox *>(debug->FindPanelGadget("DebugMenu", "MenuTitles"));
    ASSERT_NE(firstTitle, nullptr);
    EXPECT_STREQ(firstTitle->GetText(), tweakPages[0].title);
    // A page opened lists its items; Right steps an integer or real item
    // and, against the snapshot a tweak script leaves, the item and its
    // page's title take the changed tints.
    TweakHooks tweakHooks{};
    tweakHooks.runScript = [](const char *, uint32_t, const char *, TweakEntryFn) { return true; };
    Tweak_SetHooks(&tweakHooks);
    ASSERT_TRUE(Tweak_RunScript(TweakMenu_GetPages(), "-", 1));
    int page = -1, item = -1;
    for (int p = 0; p < TweakMenu_GetPageCount() && p < DEBUG_TITLE_ROWS && page < 0; p++)
        for (int k = 0; k < tweakPages[p].count && k < DEBUG_ITEM_ROWS; k++) {
            const TweakItem &it = tweakPages[p].items[k];
            if (it.callback || it.toggleVar) continue;
            if (it.intVar ? *it.intVar + it.intStep > it.intMax : *it.floatVar + it.floatStep > it.floatMax) continue;
            page = p, item = k;
            break;
        }
    ASSERT_GE(page, 0);
    const std::string titleName = page == 0 ? "MenuTitles" : "MenuTitles_00_" + std::string(page < 10 ? "0" : "") + std::to_string(page);
    const std::string itemName = item == 0 ? "MenuPages" : "MenuPages_00_" + std::string(item < 10 ? "0" : "") + std::to_string(item);
    Panel *titlesPanel = debug->FindPanel("DebugMenu");
    Panel *itemsPanel = debug->FindPanel("DebugPages");
    ASSERT_TRUE(titlesPanel && itemsPanel);
    titlesPanel->SetFocus(titlesPanel->FindGadget(titleName.c_str()));
    debug->Input(0, SCREENINPUT_SELECT);
    EXPECT_EQ(Debug_GetPage(), page);
    TextBox *itemBox = dynamic_cast<TextBox *>(itemsPanel->FindGadget(itemName.c_str()));
    TextBox *titleBox = dynamic_cast<TextBox *>(titlesPanel->FindGadget(titleName.c_str()));
    ASSERT_TRUE(itemBox && titleBox);
    EXPECT_STREQ(itemBox->GetText(), tweakPages[page].items[item].label);
    EXPECT_EQ(itemBox->colour, DEBUG_ITEM_PLAIN);
    EXPECT_EQ(titleBox->textColour, DEBUG_TITLE_PLAIN);
    const TweakItem &stepped = tweakPages[page].items[item];
    const float before = stepped.intVar ? (float)*stepped.intVar : *stepped.floatVar;
    itemsPanel->SetFocus(itemBox);
    debug->Input(0, SCREENINPUT_RIGHT);
    EXPECT_GT(stepped.intVar ? (float)*stepped.intVar : *stepped.floatVar, before);
    EXPECT_EQ(itemBox->colour, DEBUG_ITEM_CHANGED);
    EXPECT_EQ(titleBox->textColour, DEBUG_TITLE_CHANGED);
    // Back twice leaves.
    debug->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(Debug_GetPage(), DEBUG_NO_PAGE);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Debug"));
    debug->Input(0, SCREENINPUT_BACK);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    Tweak_SetHooks(nullptr);
    Tweak_ResetValues();
    TweakMenu_Reset();
    TweakMenu_ClearRegistered();
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    EXPECT_EQ(ScreenStack_GetDepth(), 2);
    // Every background a script names, and those the screens' code names,
    // is a picture of the texture archive: a missing one would keep its
    // screen from drawing at all.
    std::vector<std::string> backgrounds = {"m_men_bg"};
    for (int i = 0; i < Screen_GetCount(); i++)
        if (const char *b = Screen_GetByIndex(i)->backgroundName) backgrounds.push_back(b);
    ASSERT_EQ(BigFile_Open("frontend\\textures.big", nullptr, 0), 0);
    for (const std::string &b : backgrounds) EXPECT_GE(BigFile_Find((b + ".dds").c_str()), 0) << b;
    BigFile_Close();
    EXPECT_NE(FrontEnd_GetMenuColour(), 1u); // no section yet
    EXPECT_NE(FrontEnd_GetSectionColour(0, 0), 0u);
    EXPECT_NE(FrontEnd_GetSectionColour(7, 3), 0u);
    EXPECT_GT(FrontEnd_GetScriptBytes(), 0u);
    // The arena only ever grows while the scripts load: with every screen
    // of the front end in, a quarter of it stays free for more.
    EXPECT_LT(FrontEnd_GetScriptBytes(), SCRIPTHOST_ARENA_SIZE / 4 * 3);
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
        ::testing::internal::CaptureStderr();
        FrontEnd_Init();
        const std::string reports = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(reports.find("Error in lua script 'Broken'"), std::string::npos) << reports;
        EXPECT_NE(reports.find("Error in lua script 'Spin'"), std::string::npos) << reports;
        EXPECT_EQ(FrontEnd_IsRunning(), 1);
        EXPECT_EQ(Screen_FindByName("Broken"), nullptr);
        EXPECT_NE(Screen_FindByName("Second"), nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
}
