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
#include "game/screens/ContConfig.h"
#include "game/screens/Options.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/menu/PadMap.h"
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

// Returns the key itself as the text, so the tests compare language keys such as "ALWAYS_ON" and
// need no text files.
const char *Lookup(const char *key, int) { return key; }

// The player answers every question of the save flow with yes.
int AnswerYes(int kind, const char *const[3], int) { return kind == SAVEPOPUP_YES_NO ? SAVEFLOW_ANSWER_YES : 1; }

// Gives an empty string when no screen is on the stack, so a failed expectation reports a name
// mismatch instead of reading through a null pointer.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// Builds the options screen in code on top of "TestScreen", with file access, settings and the
// save flow running for real against a temporary folder. The folder object is declared first and
// therefore destroyed last, after the screens that may still refer to files in it.
class OptionsScreenTest : public ::testing::Test {
protected:
    TestTempDir docs;
    ScreenSet screens;
    Screen *options = nullptr;

    void SetUp() override
    {
        // Set before the engine and the file layer start, because the folder made further down
        // uses the same path. The last argument replaces a value already in the environment.
        setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
        TestEngine_Start(48u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        // This name must match the folder created below. The two literals are separate, so a
        // change to one needs the same change to the other.
        std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        fs::create_directories(docs.File("docs") + "/Turfwise Soccer 2006");
        GameData::Init();
        Text_Init();
        Language_SetLookup(Lookup);
        SaveFlow_SetHooks(nullptr);
        SaveFlow_Install();
        // Static because the address is handed on: a local would be gone when SetUp returns, while
        // the save flow asks its questions later, inside the tests. Only the question hook is
        // filled in.
        static const SaveGameHooks kPlayer = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};
        SaveGame_SetHooks(&kPlayer);
        SaveGame_SetWaitTimeoutMs(30000);
        // The save info lives outside the fixture, so it is zeroed to keep one test's save from
        // being seen by the next.
        std::memset(SaveFlow_GetSaveInfo(), 0, SAVEINFO_BYTES);
        // Takes up a question left waiting by an earlier test. The back test expects
        // Popup_IsPending to be 0 and would otherwise fail for a foreign reason.
        Popup_OpenPending();

        screens.Make({"StartScrn", "TestScreen", "Options", "SelMemCrd", "Load", "ContConfig"});
        Panel *main = screens.AddPanel("Options", "Main");
        screens.Add<PlainBox>(main, "BG_BOX");
        // These names are the contract with the options code, which looks its gadgets up by name.
        // They have to exist before Options_Bind runs.
        for (const char *n : {"CrowdVol", "SFXVol", "MusicVol", "PlayerArrows", "Display", "Vibration"})
            screens.Add<SettingButton>(main, n);
        screens.Add<SelectableButton>(main, "Save");
        options = Screen_FindByName("Options");
        Options_Bind(options);
        // A screen underneath gives every way out of the options something to return to; the tests
        // recognise "left the screen" by this name.
        ScreenStack_Push("TestScreen");
    }
    // Takes things down against the order of SetUp: the screens go while texts and game data still
    // exist, then the hooks are cleared, and the engine stops after the data that was set up on
    // it.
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

// Checks the way from stored value to shown item. A volume step n above 0 is stored as n * 10 - 1,
// so 79 is step 8 and 39 is step 4, while 0 stays step 0; steps 0 to 8 make the nine items.
TEST_F(OptionsScreenTest, TheSettingsShowTheStoredValues)
{
    GameSettings_SetCrowdVolume(79);
    GameSettings_SetSfxVolume(39);
    GameSettings_SetMusicVolume(0);
    GameSettings_SetPlayerArrows(OPTIONS_ARROWS_OFF);
    GameSettings_SetScoreDisplay(OPTIONS_SCORE_ALWAYS_ON);
    // Setting port 0 alone is enough for the single vibration item to read "OFF" here, whatever
    // the other ports hold.
    GameSettings_SetPortVibration(0, 0);
    ScreenStack_Push("Options");
    // The item position does not mean the same everywhere: item 0 is "OFF" for vibration but
    // "ALWAYS_ON" for the display, and for the arrows "OFF" is the last item, 2.
    const struct {
        int which, items, selected;
        const char *text;
    } cases[] = {{OPTIONS_CROWD, 9, 8, "8"},         {OPTIONS_SFX, 9, 4, "4"},
                 {OPTIONS_MUSIC, 9, 0, "0"},         {OPTIONS_ARROWS, 3, 2, "OFF"},
                 {OPTIONS_DISPLAY, 2, 0, "ALWAYS_ON"}, {OPTIONS_VIBRATION, 2, 0, "OFF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.which);
        SettingButton *b = Setting(c.which);
        // An assertion rather than an expectation, since the pointer is used on the next lines.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetItemCount(), c.items);
        EXPECT_EQ(b->GetSelectedItem(), c.selected);
        EXPECT_STREQ(b->items[b->GetSelectedItem()], c.text);
    }
    // The focus starts on the display setting, not on the first gadget added to the panel.
    EXPECT_EQ(options->FindPanel("Main")->GetFocused(), Setting(OPTIONS_DISPLAY));
    // Filling the gadgets from the stored values must not count as a change, or leaving at once
    // would raise the question.
    EXPECT_EQ(Options_HasChanges(), 0);
}

TEST_F(OptionsScreenTest, ArrowModesAreStoredByPositionAndSelectingMovesToTheNextItem)
{
    ScreenStack_Push("Options");
    const char *keys[] = {"ONALLTIME", "ONINPOSSESSION", "OFF"};
    for (int mode = 0; mode < 3; mode++) {
        // The item position is itself the stored value, so reordering the items would change the
        // meaning of settings already saved.
        Setting(OPTIONS_ARROWS)->SetSelectedItem(mode);
        // Writes the gadgets' choices to the settings without leaving the screen, which lets the
        // loop try all three modes on one opening.
        Options_StoreSettings();
        EXPECT_EQ(GameSettings_GetPlayerArrows(), mode);
        EXPECT_STREQ(Setting(OPTIONS_ARROWS)->items[mode], keys[mode]);
    }
    // Selecting wraps from the last item to the first.
    Setting(OPTIONS_ARROWS)->OnSelect();
    // The loop ended on item 2, the last of three, so one more select has to land on 0.
    EXPECT_EQ(Setting(OPTIONS_ARROWS)->GetSelectedItem(), 0);
}

TEST_F(OptionsScreenTest, BackWithoutChangesLeavesAndWithChangesAsks)
{
    // 79 puts the music at step 8, so the step to the left further down has a known result, 7.
    GameSettings_SetMusicVolume(79);
    ScreenStack_Push("Options");
    // A step away and back is no change.
    Setting(OPTIONS_CROWD)->StepLeft();
    // Changes are judged by comparing values, not by noting that a setting was touched, so this
    // pair of steps cancels out.
    Setting(OPTIONS_CROWD)->StepRight();
    options->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(Popup_IsPending(), 0);
    EXPECT_STREQ(Current(), "TestScreen");

    ScreenStack_Push("Options");
    Setting(OPTIONS_MUSIC)->StepLeft();
    EXPECT_EQ(Setting(OPTIONS_MUSIC)->GetSelectedItem(), 7);
    options->Input(0, SCREENINPUT_BACK);
    // The request must be there before its layout and kind are read.
    ASSERT_EQ(Popup_IsPending(), 1);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    EXPECT_EQ(Popup_GetRequestKind(), OPTIONS_POPUP_CANCEL);
    // Takes the request off the waiting list; the answers are then handed straight to the handler,
    // without a player working the pop-up.
    Popup_OpenPending();
    // An answer other than yes keeps the screen open with the changed choice, so the same question
    // can be answered again right after.
    Options_OnPopupResult(options, OPTIONS_POPUP_CANCEL, 2);
    EXPECT_STREQ(Current(), "Options");
    Options_OnPopupResult(options, OPTIONS_POPUP_CANCEL, OPTIONS_ANSWER_YES);
    EXPECT_STREQ(Current(), "TestScreen");
    // The preview stored nothing.
    EXPECT_EQ(GameSettings_GetMusicVolume(), 79);
}

// Carries six choices through the whole chain: gadgets to settings, settings to the save folder,
// defaults in between, and back through the start-up load to the gadgets.
TEST_F(OptionsScreenTest, SavedOptionsAreInForceAtTheNextStart)
{
    // The save needs a game folder to go into; 0 is success, and without it nothing after this
    // would mean anything.
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    ScreenStack_Push("Options");
    Setting(OPTIONS_CROWD)->SetSelectedItem(3);
    Setting(OPTIONS_SFX)->SetSelectedItem(0);
    Setting(OPTIONS_MUSIC)->SetSelectedItem(6);
    Setting(OPTIONS_ARROWS)->SetSelectedItem(OPTIONS_ARROWS_IN_POSSESSION);
    Setting(OPTIONS_DISPLAY)->SetSelectedItem(OPTIONS_SCORE_ALWAYS_ON);
    Setting(OPTIONS_VIBRATION)->SetSelectedItem(0);
    // The questions raised on the way are answered by AnswerYes, so the save has run and the
    // screen has been left by the time this returns.
    Options_OnSave(nullptr);
    EXPECT_STREQ(Current(), "TestScreen");
    // Step 3 is stored as 3 * 10 - 1 = 29.
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 29);
    // One vibration choice on the screen is spread over all ports, unlike the reading side, which
    // the first test drives through port 0 alone.
    for (int p = 0; p < OPTIONS_PORTS; p++) EXPECT_EQ(GameSettings_GetPortVibration(p), 0) << p;

    // The next start: defaults, then the start-up load of the saved game.
    GameSettings_Reset();
    // Proves that the reset really dropped the choice. Otherwise the 29 still in memory would pass
    // for a loaded value.
    ASSERT_EQ(GameSettings_GetCrowdVolume(), 79);
    SaveFlow_AutoLoad();
    // The loaded 29 has to read back as step 3, so the rounding between volume and step must agree
    // in both directions.
    EXPECT_EQ(Options_GetCrowdVolumeStep(), 3);
    EXPECT_EQ(Options_GetSfxVolumeStep(), 0);
    EXPECT_EQ(Options_GetMusicVolumeStep(), 6);
    EXPECT_EQ(Options_GetPlayerArrows(), OPTIONS_ARROWS_IN_POSSESSION);
    EXPECT_EQ(Options_GetScoreDisplay(), OPTIONS_SCORE_ALWAYS_ON);
    EXPECT_EQ(Options_GetVibration(), 0);
    ScreenStack_Push("Options");
    EXPECT_EQ(Setting(OPTIONS_MUSIC)->GetSelectedItem(), 6);
    // On opening, the loaded values become the new basis for comparison; the defaults no longer
    // count.
    EXPECT_EQ(Options_HasChanges(), 0);
}

// ---- the controller button set-up, reached from the options

class ContConfigTest : public OptionsScreenTest {
protected:
    // Adds the controller screen to the options world. "Options" is pushed below it because
    // leaving this screen is recognised by "Options" being current again.
    void SetUp() override
    {
        OptionsScreenTest::SetUp();
        // The live configurations belong to the settings, not to the fixture, so a swap made by
        // one test would still be there in the next without this.
        for (int kind = 0; kind < CONTCONFIG_LIVE_CONFIGS; kind++) Restore(kind);
        Tooltip_Init();
        Panel *setup = screens.AddPanel("ContConfig", "Setup");
        screens.Add<PlainBox>(setup, "BG");
        screens.Add<SettingButton>(setup, "Setting");
        Panel *buttons = screens.AddPanel("ContConfig", "Buttons");
        for (const char *n : {"BlueBut", "YellowBut", "RedBut", "GreenBut"}) screens.Add<SelectableButton>(buttons, n);
        Panel *sticks = screens.AddPanel("ContConfig", "Sticks");
        for (const char *n : {"LeftStick", "RightStick"}) screens.Add<SelectableButton>(sticks, n);
        screen = Screen_FindByName("ContConfig");
        screen->hasTooltipLine = 1;
        // Needs Tooltip_Init to have run; BackTip later reads the texts through the line number
        // kept here.
        screen->tooltipLine = Tooltip_ReadLine(0);
        // Marks every row before the bind, so that the screen takes this value for the rows' own
        // colour. ColoursFollowTheSelection recognises it again.
        for (int i = 0; i < CONTCONFIG_GADGET_ROWS; i++) Row(CONTCONFIG_FIRST_GADGET_ROW + i)->colour = 0xFF123456u;
        ContConfig_Bind(screen);
        ScreenStack_Push("Options");
        ScreenStack_Push("ContConfig");
        screen->SetPortPanel(buttons, 0);
    }
    void TearDown() override
    {
        // Restored before the base class shuts the game data down, while the tables can still be
        // reached.
        for (int kind = 0; kind < CONTCONFIG_LIVE_CONFIGS; kind++) Restore(kind);
        OptionsScreenTest::TearDown();
    }
    // Copies the whole default table of a kind over its live one, undoing swaps byte for byte.
    static void Restore(int kind)
    {
        std::memcpy(GameSettings_GetControllerConfig(kind), GameSettings_GetDefaultControllerConfig(kind),
                    GAMESETTINGS_CONTROLLER_BYTES);
    }
    // Maps a row number to its gadget: the first gadget row is "BlueBut" and the sixth
    // "RightStick". The row is not checked, so callers must stay within those six.
    SelectableButton *Row(int row)
    {
        static const char *const names[] = {"BlueBut", "YellowBut", "RedBut", "GreenBut", "LeftStick", "RightStick"};
        return Gadget_AsSelectable(
            Screen_FindByName("ContConfig")->FindGadget(names[row - CONTCONFIG_FIRST_GADGET_ROW]));
    }
    std::string Label(int row) { return Row(row)->GetText() ? Row(row)->GetText() : ""; }
    static std::string Key(int label) { return ContConfig_GetLabelKey(label); }
    // Reads bytes 4 and 5 of an entry as one number, low byte first: bytes 0x34 and 0x12 give
    // 0x1234. The tests pass a row number as the entry, since the two run alike.
    static int Slot(int kind, int entry)
    {
        const uint8_t *c = GameSettings_GetControllerConfig(kind);
        return (int)(c[entry * CONTCONFIG_ENTRY_BYTES + 4] | c[entry * CONTCONFIG_ENTRY_BYTES + 5] << 8);
    }
    std::string BackTip()
    {
        // The line holds what the last update wrote, so it is brought up to date before it is
        // read; a null text becomes an empty string.
        ContConfig_UpdateTooltip(screen);
        const char *t = Tooltip_GetLine(screen->tooltipLine)[TOOLTIPKEY_BACK];
        return t ? t : "";
    }
    Screen *screen = nullptr;
};

TEST_F(ContConfigTest, TheTablesBetweenActionCodesAndLabels)
{
    // The two directions are not exact inverses. Codes 16 and 17 share label 11, which goes back
    // to 17 only, and 18 and 19 share label 12, which goes back to 19.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 16, 17, 18, 19};
    const int labels[] = {7, 8, 9, 10, 14, 1, 2, 15, 13, 5, 4, 11, 11, 12, 12};
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; i++) EXPECT_EQ(ContConfig_CodeToLabel(codes[i]), labels[i]) << codes[i];
    // Codes without an entry, negative ones included, fall back to label 0, and label 0 goes back
    // to code 7.
    for (int other : {-1, 7, 12, 13, 14, 15, 20}) EXPECT_EQ(ContConfig_CodeToLabel(other), 0) << other;
    const int fromLabels[] = {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int toCodes[] = {7, 5, 6, 11, 10, 0, 1, 2, 3, 17, 19, 9, 4, 8};
    for (size_t i = 0; i < sizeof fromLabels / sizeof fromLabels[0]; i++)
        EXPECT_EQ(ContConfig_LabelToCode(fromLabels[i]), toCodes[i]) << fromLabels[i];
    // The gaps on this side give a marker instead of a usable code, so callers can tell "no code"
    // from code 0.
    for (int other : {3, 6, 16, -1}) EXPECT_EQ(ContConfig_LabelToCode(other), CONTCONFIG_NO_CODE) << other;
    EXPECT_EQ(Key(CONTCONFIG_LABEL_INSTANT_REPLAY), "INSTANT_REPLAY");
    EXPECT_EQ(Key(99), "NONE");
}

// Follows one swap through all that depends on it: labels, table entries, tooltips, the changed
// flag and the way back.
TEST_F(ContConfigTest, RowsShowTheirEntriesAndTwoSelectedRowsSwapThem)
{
    // Each row shows the action of its entry in the configuration shown.
    for (int row = CONTCONFIG_FIRST_GADGET_ROW; row < CONTCONFIG_FIRST_GADGET_ROW + CONTCONFIG_GADGET_ROWS; row++)
        EXPECT_EQ(Label(row), Key(ContConfig_CodeToLabel(PadMap_FindActionId(Slot(0, row))))) << row;
    EXPECT_EQ(ContConfig_GetSelectedRow(), CONTCONFIG_NO_ROW);
    EXPECT_EQ(BackTip(), "EXIT");
    const std::string blue = Label(4), red = Label(6);
    const int blueSlot = Slot(0, 4), redSlot = Slot(0, 6);
    // With equal labels a swap would be invisible, and the checks below would pass without one.
    ASSERT_NE(blue, red);

    // Select, deselect, select again, then swap.
    ContConfig_OnRow(Row(4));
    EXPECT_EQ(ContConfig_GetSelectedRow(), 4);
    EXPECT_STREQ(ContConfig_GetRowTooltip(4), "DESELECT_TT");
    // A row's tooltip depends on the selection elsewhere: with row 4 selected row 6 offers a swap,
    // with none selected it offers a selection.
    EXPECT_STREQ(ContConfig_GetRowTooltip(6), "SWAP_TT");
    ContConfig_OnRow(Row(4));
    EXPECT_EQ(ContConfig_GetSelectedRow(), CONTCONFIG_NO_ROW);
    EXPECT_STREQ(ContConfig_GetRowTooltip(6), "SELECT_TT");
    ContConfig_OnRow(Row(4));
    ContConfig_OnRow(Row(6));
    // Completing a swap also clears the selection, so the next press starts a new pair.
    EXPECT_EQ(ContConfig_GetSelectedRow(), CONTCONFIG_NO_ROW);
    EXPECT_EQ(Label(4), red);
    EXPECT_EQ(Label(6), blue);
    // The configuration shown holds what the rows show.
    EXPECT_EQ(Slot(0, 4), redSlot);
    EXPECT_EQ(Slot(0, 6), blueSlot);
    EXPECT_EQ(ContConfig_AnyChanged(), 1);
    EXPECT_EQ(BackTip(), "RESTORE_CONFIG");

    // Back is refused away from the defaults; the restore question puts
    // them back.
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "ContConfig");
    // Any answer but yes leaves the swap in place.
    ContConfig_OnPopupResult(screen, CONTCONFIG_POPUP_RESTORE, 2);
    EXPECT_EQ(Label(4), red);
    ContConfig_OnPopupResult(screen, CONTCONFIG_POPUP_RESTORE, CONTCONFIG_ANSWER_YES);
    EXPECT_EQ(Label(4), blue);
    EXPECT_EQ(ContConfig_AnyChanged(), 0);
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "Options");
}

TEST_F(ContConfigTest, ColoursFollowTheSelection)
{
    const uint32_t menu1 = FrontEnd_GetMenuColour1();
    // Restates the idle rule for one row: sticks are grey, rows without an action take the menu
    // colour, pause and instant replay are grey, and the rest keep the colour set in SetUp.
    auto expectedIdle = [&](int row) {
        if (row >= CONTCONFIG_LEFT_STICK_ROW) return CONTCONFIG_GREY_COLOUR;
        switch (ContConfig_GetRowAction(row)) {
        case CONTCONFIG_LABEL_NONE:
        case CONTCONFIG_LABEL_NONE_3:
        case CONTCONFIG_LABEL_NONE_5: return menu1;
        case CONTCONFIG_LABEL_PAUSE:
        case CONTCONFIG_LABEL_INSTANT_REPLAY: return CONTCONFIG_GREY_COLOUR;
        default: return 0xFF123456u; // the scripted colour
        }
    };
    for (int row = 4; row <= 9; row++) EXPECT_EQ(Row(row)->colour, expectedIdle(row)) << row;
    // A scripted colour shows on at least one row of the defaults.
    bool scripted = false;
    // Guards the loop above, which would also pass if no default row used its own colour. Only
    // face buttons are asked, as the sticks are grey anyway.
    for (int row = 4; row <= 7; row++) scripted = scripted || Row(row)->colour == 0xFF123456u;
    EXPECT_TRUE(scripted);

    ContConfig_OnRow(Row(5));
    EXPECT_EQ(Row(5)->colour, CONTCONFIG_SELECTED_COLOUR);
    for (int row : {4, 6, 7}) {
        const int a = ContConfig_GetRowAction(row);
        // While a row is selected the others light up as swap partners, but pause and instant
        // replay turn from grey to the menu colour instead.
        const uint32_t want =
            a == CONTCONFIG_LABEL_PAUSE || a == CONTCONFIG_LABEL_INSTANT_REPLAY ? menu1 : CONTCONFIG_HIGHLIGHT_COLOUR;
        EXPECT_EQ(Row(row)->colour, want) << row;
    }
    // The sticks are not in port 0's panel, and grey in any case.
    EXPECT_EQ(Row(8)->colour, CONTCONFIG_GREY_COLOUR);
    EXPECT_EQ(Row(9)->colour, CONTCONFIG_GREY_COLOUR);
}

TEST_F(ContConfigTest, StoreKeepsTheLiveTablesInTheSettingsAndSaveIsInForceAtTheNextStart)
{
    ContConfig_OnRow(Row(5));
    ContConfig_OnRow(Row(7));
    // Read after the swap, so these are the values the save has to bring back.
    const int yellow = Slot(0, 5), green = Slot(0, 7);
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, CONTCONFIG_INPUT_STORE), 0);
    EXPECT_STREQ(Current(), "Options");
    // Storing copies live configuration 0 into configuration 4, which is compared over its full
    // length.
    EXPECT_EQ(std::memcmp(GameSettings_GetControllerConfig(4), GameSettings_GetControllerConfig(0),
                          GAMESETTINGS_CONTROLLER_BYTES),
              0);

    // Made only now, since storing in the settings needs no folder and only the save does.
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    ScreenStack_Push("ContConfig");
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, CONTCONFIG_INPUT_SAVE), 0);
    EXPECT_STREQ(Current(), "Options");

    // The next start: defaults, then the start-up load of the saved game.
    GameSettings_Reset();
    Restore(0);
    // Shows that the swap is gone from memory, so that finding it after the load can only be the
    // work of the save.
    ASSERT_NE(Slot(0, 5), yellow);
    SaveFlow_AutoLoad();
    EXPECT_EQ(Slot(0, 5), yellow);
    EXPECT_EQ(Slot(0, 7), green);
}

// Unlike the test before, nothing is stored first: the save input alone has to take over the live
// table before it writes.
TEST_F(ContConfigTest, ASwapSavedStraightAwayIsHeldAtTheNextStart)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    // Read as the rows' actions: the start-up load sets the saved language,
    // whose texts this world does not hold.
    const int blue = ContConfig_GetRowAction(4), green = ContConfig_GetRowAction(7);
    ASSERT_NE(blue, green);
    const int blueSlot = Slot(0, 4), greenSlot = Slot(0, 7);
    // The table entries must differ as well as the actions, since both are compared after the
    // load.
    ASSERT_NE(blueSlot, greenSlot);
    ContConfig_OnRow(Row(4));
    ContConfig_OnRow(Row(7));
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, CONTCONFIG_INPUT_SAVE), 0);
    EXPECT_STREQ(Current(), "Options");

    // The next start: defaults, then the start-up load of the saved game;
    // the screen opened again shows the swapped labels.
    GameSettings_Reset();
    Restore(0);
    ASSERT_EQ(Slot(0, 4), blueSlot);
    SaveFlow_AutoLoad();
    EXPECT_EQ(Slot(0, 4), greenSlot);
    EXPECT_EQ(Slot(0, 7), blueSlot);
    ScreenStack_Push("ContConfig");
    // The reopened screen has to build its rows from the loaded table, not from what it showed
    // last time.
    EXPECT_EQ(ContConfig_GetRowAction(4), green);
    EXPECT_EQ(ContConfig_GetRowAction(7), blue);
}

TEST_F(ContConfigTest, UpAndDownCrossBetweenTheFaceButtonsAndTheSticks)
{
    Panel *buttons = screen->FindPanel("Buttons");
    Panel *sticks = screen->FindPanel("Sticks");
    buttons->SetFocus(Row(7));
    // Returns 1, unlike back, store and save: the filter has moved the focus of the other panel
    // from the fourth face button to the right stick.
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, SCREENINPUT_DOWN), 1);
    EXPECT_EQ(sticks->GetFocused(), Row(9));
    // The test moves the port to the stick panel itself, so that "up" starts from there.
    screen->SetPortPanel(sticks, 0);
    EXPECT_EQ(ContConfig_InputFilter(screen, 0, SCREENINPUT_UP), 1);
    EXPECT_EQ(buttons->GetFocused(), Row(7));
}

} // namespace
