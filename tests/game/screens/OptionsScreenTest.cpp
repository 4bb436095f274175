// The options screen of the main menu: the settings shown as stored (volumes
// as steps, arrow modes, display, vibration), no question when nothing
// changed, a music preview that a discard takes back, and "Save" keeping
// the choices in the save folder so that they are in force at the next
// start.
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/text/Language.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/screens/Options.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/layout/Text.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const char *Lookup(const char *key, int) { return key; }

// The player answers every question of the save flow with yes.
int AnswerYes(int kind, const char *const[3], int) { return kind == SAVEPOPUP_YES_NO ? SAVEFLOW_ANSWER_YES : 1; }

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

class OptionsScreenTest : public ::testing::Test {
protected:
    TestTempDir docs;
    ScreenSet screens;
    Screen *options = nullptr;

    void SetUp() override
    {
        setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
        TestEngine_Start(48u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        fs::create_directories(docs.File("docs") + "/Turfwise Soccer 2006");
        GameData::Init();
        Text_Init();
        Language_SetLookup(Lookup);
        SaveFlow_SetHooks(nullptr);
        SaveFlow_Install();
        static const SaveGameHooks kPlayer = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};
        SaveGame_SetHooks(&kPlayer);
        SaveGame_SetWaitTimeoutMs(30000);
        std::memset(SaveFlow_GetSaveInfo(), 0, SAVEINFO_BYTES);
        Popup_OpenPending();

        screens.Make({"StartScrn", "TestScreen", "Options", "SelMemCrd", "Load"});
        Panel *main = screens.AddPanel("Options", "Main");
        screens.Add<PlainBox>(main, "BG_BOX");
        for (const char *n : {"CrowdVol", "SFXVol", "MusicVol", "PlayerArrows", "Display", "Vibration"})
            screens.Add<SettingButton>(main, n);
        screens.Add<SelectableButton>(main, "Save");
        options = Screen_FindByName("Options");
        Options_Bind(options);
        ScreenStack_Push("TestScreen");
    }
    void TearDown() override
    {
        Popup_OpenPending();
        screens.Free();
        SaveGame_SetHooks(nullptr);
        Language_SetLookup(nullptr);
        Text_DeInit();
        GameData::DeInit();
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
    }
    static SettingButton *Setting(int which) { return Options_GetSetting(which); }
};

TEST_F(OptionsScreenTest, TheSettingsShowTheStoredValues)
{
    GameSettings_SetCrowdVolume(79);
    GameSettings_SetSfxVolume(39);
    GameSettings_SetMusicVolume(0);
    GameSettings_SetPlayerArrows(OPTIONS_ARROWS_OFF);
    GameSettings_SetScoreDisplay(OPTIONS_SCORE_ALWAYS_ON);
    GameSettings_SetPortVibration(0, 0);
    ScreenStack_Push("Options");
    const struct {
        int which, items, selected;
        const char *text;
    } cases[] = {{OPTIONS_CROWD, 9, 8, "8"},         {OPTIONS_SFX, 9, 4, "4"},
                 {OPTIONS_MUSIC, 9, 0, "0"},         {OPTIONS_ARROWS, 3, 2, "OFF"},
                 {OPTIONS_DISPLAY, 2, 0, "ALWAYS_ON"}, {OPTIONS_VIBRATION, 2, 0, "OFF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.which);
        SettingButton *b = Setting(c.which);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetItemCount(), c.items);
        EXPECT_EQ(b->GetSelectedItem(), c.selected);
        EXPECT_STREQ(b->items[b->GetSelectedItem()], c.text);
    }
    EXPECT_EQ(options->FindPanel("Main")->GetFocused(), Setting(OPTIONS_DISPLAY));
    EXPECT_EQ(Options_HasChanges(), 0);
}

TEST_F(OptionsScreenTest, ArrowModesAreStoredByPositionAndSelectingMovesToTheNextItem)
{
    ScreenStack_Push("Options");
    const char *keys[] = {"ONALLTIME", "ONINPOSSESSION", "OFF"};
    for (int mode = 0; mode < 3; mode++) {
        Setting(OPTIONS_ARROWS)->SetSelectedItem(mode);
        Options_StoreSettings();
        EXPECT_EQ(GameSettings_GetPlayerArrows(), mode);
        EXPECT_STREQ(Setting(OPTIONS_ARROWS)->items[mode], keys[mode]);
    }
    // Selecting wraps from the last item to the first.
    Setting(OPTIONS_ARROWS)->OnSelect();
    EXPECT_EQ(Setting(OPTIONS_ARROWS)->GetSelectedItem(), 0);
}

TEST_F(OptionsScreenTest, BackWithoutChangesLeavesAndWithChangesAsks)
{
    GameSettings_SetMusicVolume(79);
    ScreenStack_Push("Options");
    // A step away and back is no change.
    Setting(OPTIONS_CROWD)->StepLeft();
    Setting(OPTIONS_CROWD)->StepRight();
    options->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(Popup_IsPending(), 0);
    EXPECT_STREQ(Current(), "TestScreen");

    ScreenStack_Push("Options");
    Setting(OPTIONS_MUSIC)->StepLeft();
    EXPECT_EQ(Setting(OPTIONS_MUSIC)->GetSelectedItem(), 7);
    options->Input(0, SCREENINPUT_BACK);
    ASSERT_EQ(Popup_IsPending(), 1);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    EXPECT_EQ(Popup_GetRequestKind(), OPTIONS_POPUP_CANCEL);
    Popup_OpenPending();
    Options_OnPopupResult(options, OPTIONS_POPUP_CANCEL, 2);
    EXPECT_STREQ(Current(), "Options");
    Options_OnPopupResult(options, OPTIONS_POPUP_CANCEL, OPTIONS_ANSWER_YES);
    EXPECT_STREQ(Current(), "TestScreen");
    // The preview stored nothing.
    EXPECT_EQ(GameSettings_GetMusicVolume(), 79);
}

TEST_F(OptionsScreenTest, SavedOptionsAreInForceAtTheNextStart)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    ScreenStack_Push("Options");
    Setting(OPTIONS_CROWD)->SetSelectedItem(3);
    Setting(OPTIONS_SFX)->SetSelectedItem(0);
    Setting(OPTIONS_MUSIC)->SetSelectedItem(6);
    Setting(OPTIONS_ARROWS)->SetSelectedItem(OPTIONS_ARROWS_IN_POSSESSION);
    Setting(OPTIONS_DISPLAY)->SetSelectedItem(OPTIONS_SCORE_ALWAYS_ON);
    Setting(OPTIONS_VIBRATION)->SetSelectedItem(0);
    Options_OnSave(nullptr);
    EXPECT_STREQ(Current(), "TestScreen");
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 29);
    for (int p = 0; p < OPTIONS_PORTS; p++) EXPECT_EQ(GameSettings_GetPortVibration(p), 0) << p;

    // The next start: defaults, then the start-up load of the saved game.
    GameSettings_Reset();
    ASSERT_EQ(GameSettings_GetCrowdVolume(), 79);
    SaveFlow_AutoLoad();
    EXPECT_EQ(Options_GetCrowdVolumeStep(), 3);
    EXPECT_EQ(Options_GetSfxVolumeStep(), 0);
    EXPECT_EQ(Options_GetMusicVolumeStep(), 6);
    EXPECT_EQ(Options_GetPlayerArrows(), OPTIONS_ARROWS_IN_POSSESSION);
    EXPECT_EQ(Options_GetScoreDisplay(), OPTIONS_SCORE_ALWAYS_ON);
    EXPECT_EQ(Options_GetVibration(), 0);
    ScreenStack_Push("Options");
    EXPECT_EQ(Setting(OPTIONS_MUSIC)->GetSelectedItem(), 6);
    EXPECT_EQ(Options_HasChanges(), 0);
}

} // namespace
