// Screen and video grabbing: the settings that arm them, numbering that goes
// on after earlier grabs, and grabs of the frame on the recording device.
#include "game/shell/AviGrab.h"
#include "game/shell/ScreenGrab.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/common/Ini.h"
#include "Core/graphics/Graphics.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tests/Core/graphics/TextureFixture.h"

#include <filesystem>

namespace {

// Checks the two grab modules through two fixtures that each work in their own temporary data
// folder. The first writes an ini text, reloads the ini layers and calls a module's Init, so a
// test sees what those settings lead to without stepping frames. The second adds the texture
// fixture's device and a scripted pad and steps frames by hand: pad state, both grab updates, file
// poll; its tests then look at the bitmaps on disk. The grab modules, ini layers and data folder
// are shared by the whole process, so each TearDown puts them back.
class GrabSettingsTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    // Kept as a member so that the pointer handed to File_SetDataFolder stays valid until TearDown
    // replaces it with null.
    std::string dataDir;
    void SetUp() override
    {
        dataDir = tmp.File("data");
        TestEngine_Start();
        File_SetDataFolder(dataDir.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
    }
    void TearDown() override
    {
        // The layers go first, so the AviGrab_Init after it finds no [avigrab] section and leaves
        // video grabbing off for the next test.
        Ini_FreeLayers();
        AviGrab_Init();
        ScreenGrab_Disarm();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // Replaces the whole ini file, and frees the layers before Ini_Init so that no value of an
    // earlier call in the same test survives. A failed ASSERT leaves only this helper; the calling
    // test runs on.
    void Settings(const std::string &text)
    {
        ASSERT_TRUE(TestWriteFile(dataDir + "/ini/tw.ini", text.data(), text.size()));
        Ini_FreeLayers();
        Ini_Init();
        ASSERT_TRUE(Ini_IsDataLayerLoaded());
    }
};

TEST_F(GrabSettingsTest, ScreenGrabArmsOnlyWhenEnabled)
{
    Settings("[screengrab]\r\nenabled=0\r\npad=2\r\nbutton=7\r\n");
    EXPECT_EQ(ScreenGrab_Init(), 0);
    EXPECT_EQ(ScreenGrab_IsArmed(), 0);
    // A value of 3 arms as 1 does, unlike the video grab, which takes nothing but 1.
    Settings("[screengrab]\r\nenabled=3\r\npad=2\r\nbutton=7\r\n");
    EXPECT_EQ(ScreenGrab_Init(), 1);
    EXPECT_EQ(ScreenGrab_GetState(), 1);
    EXPECT_EQ(ScreenGrab_GetPort(), 2);
    EXPECT_EQ(ScreenGrab_GetButton(), 7);
    EXPECT_EQ(ScreenGrab_GetCount(), 0u);
    ScreenGrab_Disarm();
    EXPECT_EQ(ScreenGrab_IsArmed(), 0);
}

TEST_F(GrabSettingsTest, ArmTakesTheRecordOrFallsBackToPortZero)
{
    const ScreenGrabSettings settings = {3, 9, 42};
    ScreenGrab_Arm(&settings);
    EXPECT_EQ(ScreenGrab_GetPort(), 3);
    EXPECT_EQ(ScreenGrab_GetButton(), 9);
    EXPECT_EQ(ScreenGrab_GetCount(), 42u);
    // A null record resets the port and the first number but not the button, so the 9 of the call
    // before is still there.
    ScreenGrab_Arm(nullptr);
    EXPECT_EQ(ScreenGrab_GetPort(), 0);
    EXPECT_EQ(ScreenGrab_GetButton(), 9);
    EXPECT_EQ(ScreenGrab_GetCount(), 0u);
    ScreenGrabSettings cleared = {3, 9, 42};
    ScreenGrab_ClearSettings(&cleared);
    EXPECT_EQ(cleared.port, 0);
    EXPECT_EQ(cleared.button, 9);
    EXPECT_EQ(cleared.firstNumber, 0);
}

TEST_F(GrabSettingsTest, NumberingGoesOnAfterTheHighestEarlierGrab)
{
    // Two bytes are no complete bitmap, so the numbering has to come from the file names.
    const char bytes[2] = {'B', 'M'};
    ASSERT_TRUE(TestWriteFile(dataDir + "/scrgrabs/img000.bmp", bytes, 2));
    ASSERT_TRUE(TestWriteFile(dataDir + "/scrgrabs/img006.bmp", bytes, 2));
    Settings("[screengrab]\r\nenabled=1\r\n");
    ASSERT_EQ(ScreenGrab_Init(), 1);
    // Highest number 6 plus one gives 7; the gap from 001 to 005 is not filled.
    EXPECT_EQ(ScreenGrab_GetCount(), 7u);
}

TEST_F(GrabSettingsTest, VideoGrabNeedsEnabledExactlyOne)
{
    const struct {
        const char *text;
        int enabled;
    } cases[] = {{"[avigrab]\r\nenabled=1\r\npad=1\r\nbutton=4\r\n", 1},
                 {"[avigrab]\r\nenabled=2\r\n", 0},
                 {"[avigrab]\r\nenabled=0\r\n", 0},
                 {"[other]\r\nx=1\r\n", 0}};
    for (const auto &c : cases) {
        Settings(c.text);
        // Init runs again for each row with nothing in between, so the rows expecting 0 also show
        // that the enabled state left by the first row is cleared.
        AviGrab_Init();
        EXPECT_EQ(AviGrab_IsEnabled(), c.enabled) << c.text;
        EXPECT_EQ(AviGrab_IsRecording(), 0);
        EXPECT_EQ(AviGrab_GetFrameCount(), 0u);
    }
}

// Grabs of the frame on the recording device, triggered by action 6 of a
// scripted port 0.
class GrabFrameTest : public TextureFixture {
protected:
    TestTempDir tmp;
    std::string dataDir;
    void SetUp() override
    {
        TextureFixture::SetUp();
        dataDir = tmp.File("data");
        File_SetDataFolder(dataDir.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        ScriptedPads_Install();
        ScriptedPads_Connect(0, 1);
    }
    void TearDown() override
    {
        // Lets writes still queued by the last grab finish and complete before the modules, the
        // data folder and the device are taken down.
        File_WaitAllAsync(0);
        File_PollAsync();
        AviGrab_Init();
        ScreenGrab_Disarm();
        Ini_FreeLayers();
        ScriptedPads_Remove();
        File_SetDataFolder(nullptr);
        TextureFixture::TearDown();
    }
    // Pad 0 and button 6 must match the press in Frame. The module's Init is left to the test,
    // which calls it after this.
    void Settings(const char *section)
    {
        const std::string text = std::string("[") + section + "]\r\nenabled=1\r\npad=0\r\nbutton=6\r\n";
        ASSERT_TRUE(TestWriteFile(dataDir + "/ini/tw.ini", text.data(), text.size()));
        Ini_FreeLayers();
        Ini_Init();
    }
    // One frame's start: the button down or not, then the grabs' steps and
    // the file poll that completes their writes.
    static void Frame(bool pressed)
    {
        // Presses are dropped at the start of each frame, so a pressed frame after an unpressed
        // one counts as a new press.
        ScriptedPads_ClearActions();
        if (pressed) ScriptedPads_Press(0, 6);
        ScreenGrab_Update();
        AviGrab_Update();
        File_PollAsync();
    }
    std::string Read(const std::string &name) { return TestReadFile(dataDir + "/" + name); }
};

TEST_F(GrabFrameTest, TriggerWritesNumberedBitmapsOfTheFrame)
{
    Settings("screengrab");
    ASSERT_EQ(ScreenGrab_Init(), 1);
    Frame(false);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/scrgrabs/img000.bmp"));
    Frame(true);
    Frame(false);
    Frame(true);
    const std::string first = Read("scrgrabs/img000.bmp");
    ASSERT_GT(first.size(), 54u);
    EXPECT_EQ(first.substr(0, 2), "BM");
    const uint32_t w = Graphics_GetDesktopMode()->width ? Graphics_GetDesktopMode()->width : Graphics_GetWidth();
    const uint32_t h = Graphics_GetDesktopMode()->height ? Graphics_GetDesktopMode()->height : Graphics_GetHeight();
    // A 24-bit bitmap has 54 bytes of headers, and each row is padded to a multiple of four bytes:
    // a width of 322 gives 966 bytes, stored as 968.
    EXPECT_EQ(first.size(), ((w * 3 + 3) & ~3u) * h + 54);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/scrgrabs/img001.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/scrgrabs/img002.bmp"));
    EXPECT_EQ(ScreenGrab_GetCount(), 2u);
}

TEST_F(GrabFrameTest, WithoutTheTriggerPortNothingIsGrabbed)
{
    Settings("screengrab");
    ASSERT_EQ(ScreenGrab_Init(), 1);
    // Unplugged only after arming, so the grab is still armed and it is the missing port that
    // stops it.
    ScriptedPads_Connect(0, 0);
    Frame(true);
    EXPECT_EQ(ScreenGrab_GetCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/scrgrabs"));
}

TEST_F(GrabFrameTest, VideoGrabRecordsEveryFrameBetweenTwoPresses)
{
    Settings("avigrab");
    AviGrab_Init();
    ASSERT_EQ(AviGrab_IsEnabled(), 1);
    // Of the four frames from press to press three are recorded, so just one of the two press
    // frames counts. File numbers start at 1 here, not at 0 as for screen grabs.
    Frame(true);
    EXPECT_EQ(AviGrab_IsRecording(), 1);
    Frame(false);
    Frame(false);
    Frame(true);
    EXPECT_EQ(AviGrab_IsRecording(), 0);
    // Shows that nothing is recorded after the stop, and polls the files once more before they are
    // read.
    Frame(false);
    EXPECT_EQ(AviGrab_GetFrameCount(), 3u);
    for (const char *name : {"avigrabs/00000001.bmp", "avigrabs/00000002.bmp", "avigrabs/00000003.bmp"})
        EXPECT_EQ(Read(name).substr(0, 2), "BM") << name;
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/avigrabs/00000004.bmp"));
}

} // namespace
