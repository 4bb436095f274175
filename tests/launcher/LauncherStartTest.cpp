/*
 * Starts the launcher's engine and runs its whole program without windows or a real graphics card.
 * Functions set in a LauncherUi record messages, please-wait texts and window steps in file-wide
 * vectors, which the tests then compare. A test first writes a language to the registry if it
 * needs one, then sets a null graphics device, and only then starts the launcher, which reads
 * both. The environment variables lead all folders into a temporary directory, and tear-down runs
 * the shutdown stack before they are removed.
 */
#include "Core/system/Runtime.h"
#include "launcher/Launcher.h"

#include "Core/file/Registry.h"
#include "Core/graphics/Graphics.h"
#include "Core/system/Destruct.h"
#include "launcher/Settings.h"
#include "platform/input/InputDevice.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_messages;
std::vector<std::string> s_pleaseWait;
void RecordMessage(const char *text, int) { s_messages.push_back(text); }
void RecordPleaseWait(const char *text) { s_pleaseWait.push_back(text); }
// What the windows were asked to do, in order.
std::vector<std::string> s_steps;
void RecordHide() { s_steps.push_back("hide"); }
// Notes whether input is open at the moment the dialog would run, which could not be told
// afterwards because the shutdown closes it.
void RecordStartDialog() { s_steps.push_back(InputDevice_IsOpen() ? "start dialog, input open" : "start dialog"); }

// The launcher starts the engine itself: no test engine here, only the
// shutdown stack it leaves behind is run.
class LauncherStartTest : public ::testing::Test {
protected:
    TestTempDir tmp;

    void SetUp() override
    {
        // Set before any engine start, so that the registry file and the user folder land in this
        // test's own directory.
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        setenv("TW_DATA_DIR", tmp.File("data").c_str(), 1);
        s_messages.clear();
        s_pleaseWait.clear();
        LauncherUi ui = {};
        ui.message = RecordMessage;
        ui.showPleaseWait = RecordPleaseWait;
        ui.hidePleaseWait = RecordHide;
        ui.runStartDialog = RecordStartDialog;
        Launcher_SetUi(&ui);
        s_steps.clear();
    }

    void TearDown() override
    {
        // Comes first, while the recorders and the folder variables are still in place for
        // whatever the shutdown entries do.
        TestEngine_Stop();
        Launcher_SetUi(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
        unsetenv("TW_DATA_DIR");
    }

    // The registry file is written before the launcher opens its store.
    void SetLanguage(const char *name)
    {
        // The registry needs a running engine, so one is started just for this write and stopped
        // again. The launcher then starts from nothing and finds the language in the file.
        TestEngine_Start();
        Registry_Init(nullptr);
        int32_t slot = -1;
        ASSERT_EQ(Registry_Open(&slot, "Turfwise Soccer 2006", REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
        ASSERT_EQ(Registry_WriteString(slot, "Language", name), REGISTRY_OK);
        Registry_Close(slot);
        TestEngine_Stop();
    }

    void UseDevice(int psMajor, int psMinor)
    {
        GpuNullConfig cfg;
        GpuNull_GetDefaultConfig(&cfg);
        // Only the shader version differs from the default adapter, so a refused start can be put
        // down to it.
        cfg.caps.pixelShaderVersion = GpuCaps_PixelShaderVersion(psMajor, psMinor);
        Graphics_UseDeviceObject(GpuNull_Create(&cfg));
    }
};

TEST_F(LauncherStartTest, StartsAndMakesTheUserFolder)
{
    UseDevice(2, 0);
    ASSERT_EQ(Launcher_StartEngine(), 1);
    EXPECT_TRUE(s_messages.empty());
    ASSERT_EQ(s_pleaseWait.size(), 1u);
    // No language was written for this test, and the start still succeeds with the English text.
    EXPECT_EQ(s_pleaseWait[0], "Please Wait");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.File("docs/Turfwise Soccer 2006")));
    EXPECT_EQ(Launcher_GetMaxMultisampleQualityValue(), 4);
    EXPECT_EQ(Launcher_HasPixelShader11(), 1);
    EXPECT_EQ(Launcher_IsLowEndCard(), 0); // the recording adapter has no listed id
}

TEST_F(LauncherStartTest, InputStaysOpenUntilTheShutdownStackRuns)
{
    UseDevice(2, 0);
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    ASSERT_EQ(Launcher_StartEngine(), 1);
    ASSERT_EQ(Launcher_CreateDirectInput(), 1);
    EXPECT_TRUE(InputDevice_IsOpen());
    Launcher_IsPadAttached(&KeyboardGuid); // a pad query leaves it open
    EXPECT_TRUE(InputDevice_IsOpen());
    // Run by hand instead of waiting for tear-down, so that the closing of the input can be
    // checked inside the test.
    Destruct_Run(Destruct_GetMainStack());
    EXPECT_FALSE(InputDevice_IsOpen());
}

TEST_F(LauncherStartTest, GermanShowsItsPleaseWait)
{
    SetLanguage("german");
    UseDevice(2, 0);
    ASSERT_EQ(Launcher_StartEngine(), 1);
    ASSERT_EQ(s_pleaseWait.size(), 1u);
    EXPECT_EQ(s_pleaseWait[0], "Bitte warten");
}

TEST_F(LauncherStartTest, UnknownLanguageEndsTheProgram)
{
    SetLanguage("Klingon");
    UseDevice(2, 0);
    EXPECT_EQ(Launcher_StartEngine(), 0);
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_EQ(s_messages[0], "Turfwise Soccer is not installed correctly. Please reinstall");
    // The language is checked before the please-wait window is shown, so a broken install gives
    // just the message.
    EXPECT_TRUE(s_pleaseWait.empty());
    // Takes back the device set above, so that it does not carry over into a later test.
    Graphics_UseDeviceObject(nullptr);
}

TEST_F(LauncherStartTest, PixelShaderOneZeroIsRefused)
{
    UseDevice(1, 0);
    // Version 2.0 starts in the tests above; here 1.0 ends the start with 0 and one message, and
    // the process goes on.
    EXPECT_EQ(Launcher_StartEngine(), 0);
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_EQ(s_messages[0], "STR_PC_INVALIDGFXCARD");
}

// No display mode of at least 640 x 480: a fatal report names the card
// text and the process ends after its shutdown stack.
TEST_F(LauncherStartTest, NoUsableModeIsAFatalReport)
{
    static const GpuNullMode kSmall[] = {{320, 240, 60, GPU_FMT_X8R8G8B8, 1}};
    // The statement runs in a child process, so its exit does not end the test program. Should the
    // start return, exit code 0 would not match the expected code and the test would fail.
    EXPECT_EXIT(
        {
            GpuNullConfig cfg;
            GpuNull_GetDefaultConfig(&cfg);
            cfg.modes = kSmall;
            cfg.modeCount = 1;
            Graphics_UseDeviceObject(GpuNull_Create(&cfg));
            Launcher_StartEngine();
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "Fatal Error.*STR_PC_INVALIDGFXCARD");
}

// The program's run: the please-wait window goes before the start dialog,
// which has the input interface; the shutdown stack runs after it. A broken
// install never reaches the dialog.
TEST_F(LauncherStartTest, InitInstanceRunsTheStartDialogBetweenStartAndShutdown)
{
    struct Case {
        const char *language;
        std::vector<std::string> steps;
        size_t messages;
    } cases[] = {
        {"English", {"hide", "start dialog, input open", "hide"}, 0},
        {"Klingon", {"hide"}, 1},
    };
    for (const Case &c : cases) {
        SetLanguage(c.language);
        // Cleared after SetLanguage, which starts and stops an engine of its own, so the lists
        // hold only what this run records.
        s_steps.clear();
        s_messages.clear();
        UseDevice(2, 0);
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        // The result is 0 for both languages, so only the steps and the message count tell a full
        // run from a broken install.
        EXPECT_EQ(Launcher_InitInstance(), 0);
        EXPECT_EQ(s_steps, c.steps) << c.language;
        EXPECT_EQ(s_messages.size(), c.messages) << c.language;
        EXPECT_FALSE(InputDevice_IsOpen()) << c.language;
        // Tear-down runs once for the whole test, so the device and the engine are cleared here
        // between the cases.
        Graphics_UseDeviceObject(nullptr);
        TestEngine_Stop();
    }
}

} // namespace
