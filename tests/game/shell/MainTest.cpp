#include "tests/game/shell/ShellTestSupport.h"
#include "tools/common/DdsWriter.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "Core/system/System.h"
#include "game/characters/Man.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/shell/Core.h"
#include "game/shell/Main.h"
#include "platform/os/OsInstance.h"
#include "platform/os/OsMessageBox.h"
#include "platform/os/OsWindow.h"
#include "platform/os/sdl/OsWindowSdl.h"
#include "tests/support/IntroVideos.h"
#include "tests/support/TestPaths.h"

#include <cstring>

namespace {

struct Box {
    std::string text;
    std::string title;
    int style;
};
std::vector<Box> g_boxes;

int RecordBox(const char *text, const char *title, int style)
{
    g_boxes.push_back({text, title, style});
    return OSBOX_ANSWER_OK;
}

// Boxes shown in a child process: printed, so the death test can match them.
int PrintBox(const char *text, const char *title, int)
{
    fprintf(stderr, "[%s] %s\n", title, text);
    return OSBOX_ANSWER_OK;
}

TEST(MainVersionTest, OnlyEngineVersion280IsAccepted)
{
    struct Case {
        CoreVersion version;
        int accepted;
    } cases[] = {
        {{2, 8, 0, 0}, 1},  {{2, 8, 0, 1234}, 1}, {{2, 8, 1, 0}, 0},
        {{2, 9, 0, 0}, 0},  {{1, 8, 0, 0}, 0},    {{3, 0, 0, 0}, 0},
    };
    OsMessageBox_SetSink(RecordBox);
    for (const Case &c : cases) {
        g_boxes.clear();
        EXPECT_EQ(Main_CheckEngineVersion(&c.version), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(g_boxes.empty());
        } else {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0].text, "Version error.\nExiting application\n");
            EXPECT_EQ(g_boxes[0].title, "Error");
            EXPECT_EQ(g_boxes[0].style, OSBOX_ERROR_OK);
        }
    }
    OsMessageBox_SetSink(nullptr);
}

TEST(MainVersionTest, TheEngineLibraryIsTheVersionTheGameWants)
{
    CoreVersion v = {0, 0, 0, 0};
    System_GetVersion(&v);
    OsMessageBox_SetSink(RecordBox);
    g_boxes.clear();
    EXPECT_EQ(Main_CheckEngineVersion(&v), 1);
    EXPECT_TRUE(g_boxes.empty());
    OsMessageBox_SetSink(nullptr);
}

using MainFrameTest = ShellTest;

// The first active man's character, made invisible; the match render shows
// every active man again.
Man *HideFirstMan()
{
    ManIterator it;
    Footballer *f = MatchEntities_FirstActiveMan(&it);
    Man *man = f ? Footballer_GetMan(f) : nullptr;
    if (man)
        man->visible = 0;
    return man;
}

int PressedOnPort(int port, int action)
{
    PadActionRecord record;
    PadMap_GetActionRecord(&record, port);
    return record.pressed[action];
}

TEST_F(MainFrameTest, QuitMessageEndsTheFrameBeforeControllersAndFrontEnd)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    Man *man = HideFirstMan();
    ASSERT_NE(man, nullptr);
    PressOnPort(0, PADACTION_PAUSE);
    EventQueue_Post(EVENTQ_PROGRAM, PROGRAM_QUIT);
    EXPECT_EQ(Main_GameFrame(), 1);
    EXPECT_EQ(PressedOnPort(0, PADACTION_PAUSE), 0); // the ports were not read
    EXPECT_EQ(MatchSteps(), steps);                // nor the match stepped
    EXPECT_EQ(man->visible, 0);                      // nor a frame drawn
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_PROGRAM), 0);
}

TEST_F(MainFrameTest, OtherProgramMessagesAreConsumedAndTheFrameRuns)
{
    PressOnPort(0, PADACTION_PAUSE);
    EventQueue_Post(EVENTQ_PROGRAM, 12);
    EXPECT_EQ(Main_GameFrame(), 0);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_PROGRAM), 0);
    EXPECT_EQ(PressedOnPort(0, PADACTION_PAUSE), 1);
}

TEST_F(MainFrameTest, FrameReadsThePortsThenStepsTheGameThenDrawsTheMatch)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    Restart_SetFirstKickOff(1);
    PressOnPort(1, PADACTION_PAUSE);
    Man *man = HideFirstMan();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(Main_GameFrame(), 0);
    // The pause read this frame's port record, the match stepped once, and
    // the render dispatcher drew the match afterwards.
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_MENU);
    EXPECT_EQ(notices[0].parameter, 1);
    EXPECT_EQ(MatchSteps(), steps + 1);
    EXPECT_EQ(man->visible, 1);
}

TEST_F(MainFrameTest, StartRequestIsHandledWithinTheFrame)
{
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    EXPECT_EQ(Main_GameFrame(), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    EXPECT_EQ(MatchSteps(), 9999 + 1);
}

using WindowProcTest = ShellTest;

TEST_F(WindowProcTest, MinimisingStopsFramesAndRestoringRestartsThem)
{
    Core_SetInactive(0);
    Core_WindowProc(nullptr, OSMSG_SIZE, OS_SIZE_MINIMIZED, 0);
    EXPECT_EQ(Core_IsInactive(), 1);
    Core_WindowProc(nullptr, OSMSG_SIZE, OS_SIZE_RESTORED, 0);
    EXPECT_EQ(Core_IsInactive(), 0);
    Core_WindowProc(nullptr, OSMSG_SIZE, OS_SIZE_MAXHIDE, 0);
    EXPECT_EQ(Core_IsInactive(), 1);
    Core_WindowProc(nullptr, OSMSG_ACTIVATE_APP, 1, 0);
    EXPECT_EQ(Core_IsInactive(), 0);
    Core_WindowProc(nullptr, OSMSG_ACTIVATE_APP, 0, 0);
    EXPECT_EQ(Core_IsInactive(), 1);
    Core_SetInactive(0);
}

TEST_F(WindowProcTest, SizeMessageIsSwallowedOnceWhileTheSkipWordIsSet)
{
    Core_SetInactive(0);
    Core_SkipNextSize();
    EXPECT_EQ(Core_WindowProc(nullptr, OSMSG_SIZE, OS_SIZE_MINIMIZED, 0), 0);
    EXPECT_EQ(Core_IsInactive(), 0);
    Core_WindowProc(nullptr, OSMSG_SIZE, OS_SIZE_MINIMIZED, 0);
    EXPECT_EQ(Core_IsInactive(), 1);
    Core_SetInactive(0);
}

TEST_F(WindowProcTest, MovingTheWindowBlocksFramesUntilItEnds)
{
    Core_SetInactive(0);
    Core_WindowProc(nullptr, OSMSG_ENTER_SIZEMOVE, 0, 0);
    EXPECT_EQ(Core_IsInactive(), 1);
    Core_WindowProc(nullptr, OSMSG_EXIT_SIZEMOVE, 0, 0);
    EXPECT_EQ(Core_IsInactive(), 0);
}

TEST_F(WindowProcTest, CloseAndDestroyPostTheQuitMessage)
{
    for (int kind : {OSMSG_CLOSE, OSMSG_DESTROY}) {
        OsWindow_ClearMessages();
        Core_WindowProc(nullptr, kind, 0, 0);
        OsMessage m = {};
        ASSERT_EQ(OsWindow_PeekMessage(&m), 1);
        EXPECT_EQ(m.kind, OSMSG_QUIT);
        EXPECT_EQ(m.wParam, 0);
        EXPECT_EQ(OsWindow_PeekMessage(&m), 0);
    }
}

TEST_F(WindowProcTest, ScreenSaverIsSwallowed)
{
    EXPECT_EQ(Core_WindowProc(nullptr, OSMSG_SYSCOMMAND, OS_SC_SCREENSAVE, 0), 1);
    EXPECT_EQ(Core_WindowProc(nullptr, OSMSG_SYSCOMMAND, OS_SC_MONITORPOWER, 0), 1);
    EXPECT_EQ(Core_WindowProc(nullptr, OSMSG_SYSCOMMAND, OS_SC_OTHER, 0), 0);
}

TEST_F(WindowProcTest, DeactivationDuringAReplayRoundPausesThePlayback)
{
    StartRunningMatch();
    Core_WindowProc(nullptr, OSMSG_ACTIVATE_APP, 0, 0);
    // No match record: round kind 18, so the replay is left alone.
    EXPECT_EQ(Replay_IsUserPaused(), 0);
    Core_SetInactive(0);
}

TEST(OsWindowTest, InterruptAndTerminatePostTheQuitMessage)
{
    OsWindow_InstallQuitSignals();
    for (int sig : {SIGINT, SIGTERM}) {
        OsWindow_ClearMessages();
        raise(sig);
        OsMessage m = {};
        ASSERT_EQ(OsWindow_PeekMessage(&m), 1);
        EXPECT_EQ(m.kind, OSMSG_QUIT);
        EXPECT_EQ(m.wParam, 0);
    }
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

intptr_t g_destroyed;
intptr_t RecordingProc(OsWindow *, int32_t kind, intptr_t, intptr_t)
{
    if (kind == OSMSG_DESTROY)
        g_destroyed++;
    return 0;
}

// Runs in a child process: the system's GL driver behind an offscreen
// window keeps a block of its own to the end, which the leak check would
// blame on the test.
void TypedTextAndDestroy()
{
    if (!getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    OsWindow *window = nullptr;
    if (OsWindow_Create(&window, "Turfwise Soccer", 10, 20, 640, 480, RecordingProc) != 1)
        _exit(10);
    if (strcmp(OsWindow_GetCaption(window), "Turfwise Soccer") != 0 || !OsWindow_GetSdlWindow(window))
        _exit(11);
    if (OsWindow_Create(nullptr, "again", 0, 0, 640, 480, RecordingProc) != 0) // one window only
        _exit(12);
    OsWindow_ClearMessages();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC"); // "a", e acute, euro sign (not Latin-1)
    SDL_PushEvent(&e);
    std::vector<intptr_t> chars;
    OsMessage m = {};
    while (OsWindow_PeekMessage(&m))
        if (m.kind == OSMSG_CHAR)
            chars.push_back(m.wParam);
    if (chars != std::vector<intptr_t>({'a', 0xE9}))
        _exit(13);

    g_destroyed = 0;
    OsWindow_Destroy(window);
    if (g_destroyed != 1 || OsWindow_Get() != nullptr)
        _exit(14);
    // The destroy message's quit is queued; after it nothing can arrive
    // without a window, and the wait answers as for a quit.
    if (OsWindow_GetMessage(&m) != 0 || OsWindow_GetMessage(&m) != 0)
        _exit(15);
    _exit(0);
}

TEST(OsWindowTest, TypedTextArrivesAsLatin1CharactersAndDestroyIsSent)
{
    EXPECT_EXIT(TypedTextAndDestroy(), ::testing::ExitedWithCode(0), "");
}

// Holds an instance lock the way another process would: its own open file.
int HoldLockAsAnotherInstance(const char *name)
{
    char path[512];
    OsInstance_GetLockPath(name, path, sizeof(path));
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// ---- whole program runs (each in a child process) ---------------------------

// The engine's math library lies beside the program in the build tree.
std::string BuildBinFolder() { return TestPaths_BuildFile("bin"); }

bool PrepareChildEnvironment(TestTempDir &dir)
{
    std::string vecta = BuildBinFolder();
    if (access((vecta + "/libVectaCPU.so").c_str(), R_OK) != 0)
        return false; // the build makes it: the caller fails
    setenv("TW_VECTA_DIR", vecta.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
    setenv("TW_DOCUMENTS_DIR", dir.path.c_str(), 1);
    if (!getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string data = dir.File("data");
    std::string tw = "[ini]\nsave=0\n";
    std::string config = "[config]\nversion_build=dev\nversion_major=1\nversion_minor=0\nmedia=HD\nplatform=pc\n";
    TestWriteFile(data + "/ini/tw.ini", tw.data(), tw.size());
    TestWriteFile(data + "/ini/config.ini", config.data(), config.size());
    const uint32_t pointer[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0x00000000u};
    std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, pointer, 1, 1);
    TestWriteFile(data + "/pc/pointer.dds", dds.data(), dds.size());
    // The engine's start loads every shader program of the data set.
    const std::string shaders = TestPaths_BuildFile("bin/data/shaders");
    if (!std::filesystem::is_directory(shaders))
        return false; // the build makes it: the caller fails
    std::filesystem::copy(shaders, data + "/shaders", std::filesystem::copy_options::recursive);
    setenv("TW_DATA_DIR", data.c_str(), 1);
    return IntroVideos_WriteShort(data);
}

void RunGameForFrames(const std::string &folder, int frames)
{
    if (chdir(folder.c_str()) != 0)
        exit(90);
    OsMessageBox_SetSink(PrintBox);
    Main_SetFrameLimit(frames);
    int code = WinMain(nullptr, nullptr, "", 1);
    fprintf(stderr, "frames %d\n", Main_GetFrameCount());
    // _exit: the system's GL driver behind the offscreen window keeps a
    // block of its own to the end, which the leak check would blame on us.
    fflush(stderr);
    _exit(code);
}

TEST(MainRunTest, GameRunsFramesAndQuitsCleanlyOnMessage11)
{
    TestTempDir dir;
    ASSERT_TRUE(PrepareChildEnvironment(dir)) << "the build makes " << BuildBinFolder() << "/libVectaCPU.so and bin/introgen";
    EXPECT_EXIT(RunGameForFrames(dir.path, 5), ::testing::ExitedWithCode(0), "frames 6");
}

TEST(MainRunTest, SecondInstanceIsRefused)
{
    TestTempDir dir;
    ASSERT_TRUE(PrepareChildEnvironment(dir)) << "the build makes " << BuildBinFolder() << "/libVectaCPU.so and bin/introgen";
    int other = HoldLockAsAnotherInstance(CORE_INSTANCE_NAME);
    ASSERT_GE(other, 0);
    // The printing sink stands for a player who answers the box.
    EXPECT_EXIT(RunGameForFrames(dir.path, 5), ::testing::ExitedWithCode(0),
                "\\[Error\\] Application already running");
    close(other);
}

TEST(OsInstanceTest, LockIsExclusiveUntilReleased)
{
    TestTempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    char path[512];
    OsInstance_GetLockPath("Lock Test", path, sizeof(path));
    EXPECT_EQ(std::string(path).rfind(dir.path + "/Lock_Test-", 0), 0u) << path;

    int other = HoldLockAsAnotherInstance("Lock Test");
    ASSERT_GE(other, 0);
    EXPECT_EQ(OsInstance_Acquire("Lock Test"), OSINSTANCE_RUNNING);
    close(other); // the other instance ends
    EXPECT_EQ(OsInstance_Acquire("Lock Test"), OSINSTANCE_ACQUIRED);
    EXPECT_EQ(HoldLockAsAnotherInstance("Lock Test"), -1);
    OsInstance_Release();
    unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
