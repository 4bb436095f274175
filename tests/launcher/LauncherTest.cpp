/*
 * Tests the launcher outside its windows: language choice, graphics card rules, the settings check
 * at opening, the pad check, the resolution list with its page, and starting the game. Messages go
 * to a recorder instead of a window, and pads come from the scripted input backend. Many tests
 * save settings, reset the store and load again, so that the values they compare come from the
 * file and not from memory. The graphics page works on its own state, which reaches the settings
 * store only through GraphicsPage_Ok.
 */
#include "launcher/GraphicsPage.h"
#include "launcher/Launcher.h"
#include "launcher/Settings.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/file/Registry.h"
#include "Core/graphics/Graphics.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/launcher/SettingsFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One message as the launcher sent it. The order in s_shown is the order of showing, which the
// corrupt file test relies on.
struct Shown {
    std::string text;
    int icon;
};
// RecordMessage gets no context argument, so the log lives at file scope. SetUp empties it,
// otherwise the messages of one test would count in the next.
std::vector<Shown> s_shown;
// A null text is logged as an empty string, because a std::string cannot be built from a null
// pointer.
void RecordMessage(const char *text, int icon) { s_shown.push_back({text ? text : "", icon}); }

class LauncherTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        s_shown.clear();
        // The callbacks not assigned here stay null; these tests install a message callback only.
        LauncherUi ui = {};
        ui.message = RecordMessage;
        Launcher_SetUi(&ui);
        // The backend is chosen before the reset and before AddPad, so each test starts on the
        // scripted backend and adds the pads it needs itself.
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
    }

    void TearDown() override
    {
        Launcher_SetUi(nullptr);
        SettingsFixture::TearDown();
    }

    void SetLanguage(const char *name)
    {
        int32_t slot = -1;
        ASSERT_EQ(Registry_Open(&slot, "Turfwise Soccer 2006", REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
        ASSERT_EQ(Registry_WriteString(slot, "Language", name), REGISTRY_OK);
        Registry_Close(slot);
    }

    // A pad of the scripted backend with this instance GUID.
    void AddPad(const SettingsGuid &guid)
    {
        InputPadInfo info = {};
        std::snprintf(info.name, sizeof(info.name), "Test pad");
        // The GUID is copied as 16 raw bytes, so a pad matches a player's stored device only if
        // both come from the same GUID.
        std::memcpy(info.instanceId, &guid, 16);
        info.buttonCount = 8;
        info.axisCount = 2;
        ASSERT_GE(InputScripted_AddPad(&info), 0);
    }
};

SettingsGuid Guid(const char *text)
{
    SettingsGuid g;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(Settings_ParseGuid(text, &g), 1) << text;
    return g;
}

TEST_F(LauncherTest, LanguageTable)
{
    // The order of the rows matters: the null row must run first, while no test code has written a
    // language yet. Later rows overwrite the value of the row before.
    struct Case {
        const char *value; // null: no value in the registry
        int index;
        const char *pleaseWait;
        const char *prefix;
    } cases[] = {
        {nullptr, 0, "Please Wait", "eng"},
        {"English", 0, "Please Wait", "eng"},
        {"french", 1, "Patientez", "fre"},
        {"ITALIAN", 2, "Attendi", "ita"},
        {"Spanish", 3, "Por favor, espera", "spa"},
        {"german", 4, "Bitte warten", "ger"},
        {"Catalan", 5, "Please Wait", "eng"},
        {"Dutch", 6, "Please Wait", "eng"},
        {"Klingon", -1, "Please Wait", "eng"},
        {"", -1, "Please Wait", "eng"},
    };
    for (const Case &c : cases) {
        if (c.value)
            SetLanguage(c.value);
        EXPECT_EQ(Launcher_GetLanguage(), c.index) << (c.value ? c.value : "(none)");
        // The language module must receive the same index, the -1 of an unknown name included.
        EXPECT_EQ(Language_GetLanguageId(), c.index);
        EXPECT_STREQ(Launcher_GetPleaseWaitText(c.index), c.pleaseWait);
        // The index is mapped twice. Launcher_GetLoaderLanguage first folds languages without
        // tables of their own, so 5, 6 and -1 all end at the prefix "eng".
        EXPECT_STREQ(Launcher_GetLanguagePrefix(Launcher_GetLoaderLanguage(c.index)), c.prefix);
    }
    // The notices are Latin-1: one byte per accented letter.
    EXPECT_NE(std::strstr(Launcher_GetResetNotice(4), "erh\xF6hen"), nullptr);
    // Indices without a notice of their own, here 6 and the unknown -1, share the text of index 0.
    EXPECT_STREQ(Launcher_GetResetNotice(6), Launcher_GetResetNotice(0));
    EXPECT_STREQ(Launcher_GetResetNotice(-1), Launcher_GetResetNotice(0));
}

TEST_F(LauncherTest, MissingStringKeysShowTheKey)
{
    // No string table is loaded in this test, so the key itself is returned. A null key gives an
    // empty string, not null.
    EXPECT_STREQ(Launcher_Text("STR_PC_CORRUPT_CONFIG"), "STR_PC_CORRUPT_CONFIG");
    EXPECT_STREQ(Launcher_Text(nullptr), "");
}

TEST_F(LauncherTest, CardRuleByVendorAndDevice)
{
    // The limit depends on the vendor. For 0x12D2 it lies exactly between 0x031B and 0x031C, for
    // 0x10DE somewhere between 0x0311 and 0x0330. Device 0x0311 under vendor 0x1002 is not
    // low-end, so the device number alone decides nothing.
    struct Case {
        uint32_t vendor, device;
        int lowEnd;
    } cases[] = {
        {0x10DE, 0x0311, 1}, {0x10DE, 0x0330, 0}, {0x10B4, 0x0200, 1}, {0x12D2, 0x031B, 1},
        {0x12D2, 0x031C, 0}, {0x1002, 0x0311, 0}, {0x8086, 0x0200, 0}, {0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Launcher_IsLowEndId(c.vendor, c.device), c.lowEnd) << std::hex << c.vendor << " " << c.device;
    // Version 1.0 itself is not above 1.0; 1.1 is the first that passes, and a higher major
    // version passes with minor 0.
    struct Shader {
        int major, minor, above10;
    } shaders[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 4, 1}, {2, 0, 1}, {3, 0, 1}};
    for (const Shader &s : shaders)
        EXPECT_EQ(Launcher_IsPixelShaderAbove10(GpuCaps_PixelShaderVersion(s.major, s.minor)), s.above10)
            << s.major << "." << s.minor;
    // Without the device object the card counts as low-end.
    EXPECT_EQ(Launcher_IsLowEndCard(), 1);
    // The other two queries also answer without a device: no pixel shader 1.1, and 0 as the
    // highest multisample quality.
    EXPECT_EQ(Launcher_HasPixelShader11(), 0);
    EXPECT_EQ(Launcher_GetMaxMultisampleQuality(), 0);
}

TEST_F(LauncherTest, CheckPadsFallsBackFromAbsentPads)
{
    SettingsGuid padA = Guid("{6F1D2B61-D5A0-11CF-BFC7-444553540000}");
    SettingsGuid padB = Guid("{6F1D2B62-D5A0-11CF-BFC7-444553540000}");
    SettingsGuid padC = Guid("{6F1D2B63-D5A0-11CF-BFC7-444553540000}");
    Settings_SetDefaults(0, 1);
    // All three pads get a controller record, but only padB is attached later. A record in the
    // settings therefore does not make a pad count as present.
    Settings_AddController(&padA);
    Settings_AddController(&padB);
    Settings_AddController(&padC);
    Settings_SetPlayerGuid(0, &padA); // unplugged: becomes the keyboard
    Settings_SetPlayerGuid(1, &padB); // attached: kept
    Settings_SetPlayerGuid(2, &padC); // unplugged: no device
    AddPad(padB);
    // The result matches the two players whose pad is gone, 0 and 2. Player 0 falls back to the
    // keyboard, the others to no device.
    EXPECT_EQ(Start_CheckPads(), 2);
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &KeyboardGuid));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &padB));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(2), &NoDeviceGuid));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(3), &NoDeviceGuid));
    // The change was written.
    Settings_Reset();
    // The store was reset just before, so the devices compared next can only come from the file.
    ASSERT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &KeyboardGuid));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &padB));
    // Nothing to change: nothing is written.
    std::string before = TestReadFile(FilePath());
    // With the file removed, any write would create it again. The empty read below therefore
    // proves that a check without changes does not save.
    ASSERT_EQ(std::remove(FilePath().c_str()), 0);
    EXPECT_EQ(Start_CheckPads(), 0);
    EXPECT_EQ(TestReadFile(FilePath()), "");
    (void)before;
}

TEST_F(LauncherTest, OpenWritesDefaultsForAMissingFile)
{
    // A missing file is not an error: the defaults are stored, and one notice with the information
    // icon tells the player.
    EXPECT_EQ(Start_OnOpen(), SETTINGS_LOAD_MISSING);
    ASSERT_EQ(s_shown.size(), 1u);
    EXPECT_EQ(s_shown[0].text, Launcher_GetResetNotice(0));
    EXPECT_EQ(s_shown[0].icon, LAUNCHER_ICON_INFO);
    Settings_Reset();
    // The file written by Start_OnOpen must be complete enough to load without a further repair.
    EXPECT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
}

TEST_F(LauncherTest, OpenWarnsThenRepairsACorruptFile)
{
    SetLanguage("German");
    // The language is read before opening, because the reset notice is chosen by it: German is
    // index 4.
    Launcher_GetLanguage();
    // The text is 25 bytes long: 12 for the section line, 2 for the empty line, 11 for res_x=800
    // with its line end. One setting alone does not make a complete file.
    ASSERT_TRUE(TestWriteFile(FilePath(), "[graphics]\r\n\r\nres_x=800\r\n", 25));
    EXPECT_EQ(Start_OnOpen(), SETTINGS_LOAD_CORRUPT);
    ASSERT_EQ(s_shown.size(), 2u);
    // The warning must come before the notice. It shows as its key because no string table is
    // loaded.
    EXPECT_EQ(s_shown[0].text, "STR_PC_CORRUPT_CONFIG");
    EXPECT_EQ(s_shown[0].icon, LAUNCHER_ICON_WARNING);
    EXPECT_EQ(s_shown[1].text, Launcher_GetResetNotice(4));
    // The 800 in the damaged file is not salvaged; the default width replaces it.
    EXPECT_EQ(Settings_GetResX(), 640);
    Settings_Reset();
    EXPECT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
}

TEST_F(LauncherTest, OpenKeepsAFileItCannotRead)
{
    // The file cannot be opened: defaults in memory, no message, no write.
    std::string path = FilePath();
    ASSERT_TRUE(TestWriteFile(userDir + "/keep", "x", 1));
    // A folder at the file's path makes reading fail even for a user whom file permissions would
    // not stop.
    std::filesystem::create_directories(path);
    int result = Start_OnOpen();
    // Unreadable is an outcome of its own. Treated as missing or corrupt, it would lead to a
    // message and an attempt to overwrite the file.
    EXPECT_NE(result, SETTINGS_LOAD_OK);
    EXPECT_NE(result, SETTINGS_LOAD_MISSING);
    EXPECT_NE(result, SETTINGS_LOAD_CORRUPT);
    EXPECT_TRUE(s_shown.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(Settings_GetControllerCount(), 1);
    EXPECT_EQ(Settings_GetResX(), 640);
}

TEST_F(LauncherTest, OpenKeepsACompleteFile)
{
    Settings_SetDefaults(0, 1);
    Settings_SetResX(800);
    Settings_SetResY(600);
    ASSERT_EQ(Settings_Save(), 1);
    // The reset drops the saved values from memory, so the 800 checked below has made the way
    // through the file.
    Settings_Reset();
    EXPECT_EQ(Start_OnOpen(), SETTINGS_LOAD_OK);
    EXPECT_TRUE(s_shown.empty());
    EXPECT_EQ(Settings_GetResX(), 800);
}

// Builds a mode from positional fields. The default format is one the list accepts; the R5G6B5
// case below shows a format that is skipped.
DisplayMode Mode(uint32_t w, uint32_t h, uint32_t refresh, uint32_t format = GPU_FMT_X8R8G8B8)
{
    return DisplayMode{w, h, format, refresh, 1};
}

TEST_F(LauncherTest, ResolutionListByFormatSizeAndRefresh)
{
    // Each size appears once. 60 Hz wins wherever it stands in the input, and another rate stays
    // only while no 60 Hz mode of that size turns up. With 56, 60, 75 the 60 replaces the 56, and
    // the 75 is then ignored.
    struct Case {
        const char *what;
        std::vector<DisplayMode> modes;
        std::vector<std::pair<std::string, uint32_t>> entries; // text, refresh
    } cases[] = {
        {"60, 75, 56", {Mode(800, 600, 60), Mode(800, 600, 75), Mode(800, 600, 56)}, {{"800 x 600", 60}}},
        {"56, 60, 75", {Mode(800, 600, 56), Mode(800, 600, 60), Mode(800, 600, 75)}, {{"800 x 600", 60}}},
        {"75 alone", {Mode(800, 600, 75)}, {{"800 x 600", 75}}},
        {"R5G6B5 never", {Mode(640, 480, 60, GPU_FMT_R5G6B5), Mode(800, 600, 60)}, {{"800 x 600", 60}}},
        {"a replaced size moves to the end",
         {Mode(640, 480, 56), Mode(800, 600, 60), Mode(640, 480, 60)},
         {{"800 x 600", 60}, {"640 x 480", 60}}},
        {"sizes in order", {Mode(640, 480, 60), Mode(1024, 768, 60)}, {{"640 x 480", 60}, {"1024 x 768", 60}}},
    };
    for (const Case &c : cases) {
        GraphicsPageState page;
        std::memset(&page, 0, sizeof(page));
        GraphicsPage_BuildResolutionList(&page, c.modes.data(), (int)c.modes.size());
        // The count is asserted first, so the loop below cannot read past the entries the page
        // really has.
        ASSERT_EQ(page.entryCount, (int)c.entries.size()) << c.what;
        for (size_t i = 0; i < c.entries.size(); i++) {
            char text[32];
            GraphicsPage_EntryText(&page.entries[i], text, sizeof(text));
            EXPECT_EQ(text, c.entries[i].first) << c.what;
            EXPECT_EQ(page.entries[i].refreshRate, c.entries[i].second) << c.what;
        }
    }
    // More sizes than the list holds are dropped, not overrun.
    std::vector<DisplayMode> many;
    // Every width differs (640, 641, 642 and so on). Modes of equal size would merge into one
    // entry and never fill the list.
    for (uint32_t i = 0; i < GRAPHICS_PAGE_MAX_ENTRIES + 20; i++)
        many.push_back(Mode(640 + i, 480, 60));
    GraphicsPageState page;
    // This page was not cleared beforehand, so the build has to set the count itself.
    GraphicsPage_BuildResolutionList(&page, many.data(), (int)many.size());
    EXPECT_EQ(page.entryCount, GRAPHICS_PAGE_MAX_ENTRIES);
}

TEST_F(LauncherTest, ResolutionListSelectsTheStoredSize)
{
    Settings_SetResX(800);
    Settings_SetResY(600);
    DisplayMode modes[] = {Mode(640, 480, 60), Mode(800, 600, 56), Mode(1024, 768, 60), Mode(800, 600, 60)};
    GraphicsPageState page;
    GraphicsPage_BuildResolutionList(&page, modes, 4);
    // The list first holds 640, 800 at 56 Hz and 1024. The 60 Hz mode then removes the 800 entry
    // and is appended, which leaves 640, 1024, 800. The selection must be worked out after that
    // move.
    ASSERT_EQ(page.selected, 2); // the replaced entry at the end
    EXPECT_EQ(page.entries[2].refreshRate, 60u);
    // 320 x 600 is not in the list. The result is -1, no selection, rather than the nearest or the
    // first entry.
    Settings_SetResX(320);
    GraphicsPage_BuildResolutionList(&page, modes, 4);
    EXPECT_EQ(page.selected, -1);
}

TEST_F(LauncherTest, GraphicsPageOkWritesTheStore)
{
    Settings_SetDefaults(0, 1);
    DisplayMode modes[] = {Mode(640, 480, 60), Mode(1024, 768, 75)};
    GraphicsPageState page;
    std::memset(&page, 0, sizeof(page));
    GraphicsPage_BuildResolutionList(&page, modes, 2);
    // The page counts as shown from here on; GraphicsPage_Ok ignores a page that was never shown.
    page.shown = 1;
    page.maxQuality = 4;
    page.selected = 1;
    page.quality = 3;
    page.highDetail = 0;
    // Entry 1 is 1024 x 768 at 75 Hz, so one selected index supplies all three stored mode values.
    GraphicsPage_Ok(&page);
    EXPECT_EQ(Settings_GetResX(), 1024);
    EXPECT_EQ(Settings_GetResY(), 768);
    EXPECT_EQ(Settings_GetRefresh(), 75);
    EXPECT_EQ(Settings_GetMultisampleQuality(), 3);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Settings_GetOption(i), 0) << i;
    // Setting the switch turns all six on, depth of field included.
    page.highDetail = 1;
    GraphicsPage_Ok(&page);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Settings_GetOption(i), 1) << i;
    // No entry selected: the stored mode stays.
    page.selected = -1;
    // The stored mode is set to values no entry of the list has, so any write from the page would
    // be noticed.
    Settings_SetResX(1280);
    Settings_SetResY(1024);
    Settings_SetRefresh(85);
    GraphicsPage_Ok(&page);
    EXPECT_EQ(Settings_GetResX(), 1280);
    EXPECT_EQ(Settings_GetResY(), 1024);
    EXPECT_EQ(Settings_GetRefresh(), 85);
    // A page never shown changes nothing.
    page.shown = 0;
    // All six options are still 1. If the page were applied, this 0 would clear them, so an option
    // that is still 1 shows that nothing was written.
    page.highDetail = 0;
    GraphicsPage_Ok(&page);
    EXPECT_EQ(Settings_GetOption(0), 1);
}

TEST_F(LauncherTest, SetDefaultsTouchesOnlyThePage)
{
    // These defaults leave high detail off in the store, and the last check of the test expects it
    // still off.
    Settings_SetDefaults(1, 0);
    Settings_SetMultisampleQuality(2);
    Settings_SetResX(1024);
    Settings_SetResY(768);
    DisplayMode modes[] = {Mode(1024, 768, 60), Mode(640, 480, 60), Mode(640, 480, 50)};
    GraphicsPageState page;
    GraphicsPage_BuildResolutionList(&page, modes, 3);
    page.quality = 2;
    page.highDetail = 0;
    GraphicsPage_SetDefaults(&page, 0);
    EXPECT_EQ(page.quality, 0);
    // The default selection is 640 x 480. It is entry 1, because the 50 Hz mode of that size adds
    // no entry after the 60 Hz one.
    EXPECT_EQ(page.selected, 1);
    EXPECT_EQ(page.highDetail, 1);
    // The second argument decides the switch: 0 turns high detail on, 1 turns it off.
    GraphicsPage_SetDefaults(&page, 1);
    EXPECT_EQ(page.highDetail, 0);
    // The store still holds the values from before. Defaults change the page alone and would reach
    // the store only through OK.
    EXPECT_EQ(Settings_GetMultisampleQuality(), 2);
    EXPECT_EQ(Settings_GetResX(), 1024);
    EXPECT_EQ(Settings_GetOption(SETTINGS_OPT_HIGH_DETAIL), 0);
}

TEST_F(LauncherTest, GamePathIsBesideTheLauncher)
{
    char path[4096];
    ASSERT_EQ(Launcher_GetGamePath(path, sizeof(path)), 1);
    EXPECT_EQ(path[0], '/');
    std::string p = path;
    // Only the ending is compared, since the folder depends on where the test program lies.
    EXPECT_EQ(p.substr(p.size() - std::strlen("/TurfwiseSoccer2006")), "/TurfwiseSoccer2006");
    char tiny[4];
    // A path that does not fit is refused as a whole: the result is 0 and the buffer an empty
    // string, never a shortened path.
    EXPECT_EQ(Launcher_GetGamePath(tiny, sizeof(tiny)), 0);
    EXPECT_STREQ(tiny, "");
}

TEST_F(LauncherTest, GameInTheCurrentFolderIsNeverStarted)
{
    // A program of the game's name in the current folder, none beside the
    // test program: nothing starts.
    std::string marker = tmp.File("started");
    // The script leaves a file behind when it runs, so the existence of the marker tells whether
    // the fake game was started.
    std::string script = "#!/bin/sh\ntouch '" + marker + "'\n";
    std::string fake = tmp.File("TurfwiseSoccer2006");
    ASSERT_TRUE(TestWriteFile(fake, script.data(), script.size()));
    // Without the execute right the script could not start anyway, and the test would prove
    // nothing.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    ASSERT_EQ(chdir(tmp.path.c_str()), 0);
    char path[4096];
    ASSERT_EQ(Launcher_GetGamePath(path, sizeof(path)), 1);
    // Stops the test if a game really lies beside the test program, because the next call would
    // launch it.
    ASSERT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(Launcher_StartGame(), 0);
    // The old folder is restored before the checks that follow and before the fixture cleans up.
    ASSERT_EQ(chdir(old), 0);
    // A started program runs in parallel. The pause gives a wrongly started script time to create
    // its marker before the check.
    usleep(100 * 1000);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LauncherTest, SpawnReportsAProgramThatCannotStart)
{
    // The array is a program path followed by its arguments and must end with a null pointer. A
    // path that does not exist has to be reported to the caller as 0, and so does a null array.
    const char *missing[] = {"/nonexistent/TurfwiseSoccer2006", nullptr};
    EXPECT_EQ(Launcher_Spawn(missing, 0), 0);
    const char *ok[] = {"/bin/true", nullptr};
    EXPECT_EQ(Launcher_Spawn(ok, 0), 1);
    EXPECT_EQ(Launcher_Spawn(nullptr, 0), 0);
}

} // namespace
