// The built game program as a user starts it: a headless run that quits
// after a few frames through message 11, a refused second copy, the help
// and version options, and a bad command line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <fcntl.h>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Core/system/Runtime.h"
#include "game/shell/Core.h"
#include "platform/os/OsInstance.h"
#include "tools/common/DdsWriter.h"
#include "tests/support/IntroVideos.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ExitLimit.h"
#include "tests/support/TestPaths.h"


namespace {

struct RunResult {
    int exitCode;
    std::string out;    // stdout
    std::string err;    // stderr
    std::string output; // both
    int signalToExitMs = -1; // from the signal to the program's end
};

// 1 once a running copy holds the single-instance lock.
bool InstanceLockHeld()
{
    char path[512];
    OsInstance_GetLockPath(CORE_INSTANCE_NAME, path, sizeof(path));
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Runs the program with `folder` as its current directory and the
// arguments; its stdout and stderr are kept in `logs` (a folder outside
// `folder`, which the run must leave alone). With a signal given, it is sent
// `signalAfterMs` after the program has taken its single-instance lock (its
// start-up is then under way).
// What a run does to the program once it is under way: true once done
// (a signal sent, a window closed), false when it could not be done.
using Poke = std::function<bool(pid_t)>;

RunResult RunProgram(const std::string &program, const std::string &folder, const std::string &logs,
                     const std::vector<std::string> &args, int afterMs, const Poke &poke);

RunResult RunProgram(const std::string &program, const std::string &folder, const std::string &logs,
                     const std::vector<std::string> &args, int signalNumber = 0, int signalAfterMs = 0)
{
    if (!signalNumber)
        return RunProgram(program, folder, logs, args, 0, Poke());
    return RunProgram(program, folder, logs, args, signalAfterMs,
                      [signalNumber](pid_t pid) { return kill(pid, signalNumber) == 0; });
}

// Runs the program as above; with `poke` given, it is called `afterMs`
// after the program has taken its single-instance lock, and the time to the
// program's end is measured from its return.
RunResult RunProgram(const std::string &program, const std::string &folder, const std::string &logs,
                     const std::vector<std::string> &args, int afterMs, const Poke &poke)
{
    std::string outLog = logs + "/stdout.txt", errLog = logs + "/stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(90);
        int outFd = open(outLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int errFd = open(errLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0)
            _exit(92);
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(91);
    }
    auto nowMs = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
    };
    int64_t signalAt = -1;
    if (poke) {
        for (int i = 0; i < 3000 && !InstanceLockHeld(); i++)
            usleep(2000);
        usleep((useconds_t)afterMs * 1000);
        if (poke(pid))
            signalAt = nowMs();
    }
    // A program that does not end is a failure, not a hung test run.
    int status = 0;
    int waitedMs = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (waitedMs >= 60000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(5000);
        waitedMs += 5;
    }
    RunResult r;
    if (signalAt >= 0)
        r.signalToExitMs = (int)(nowMs() - signalAt);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = TestReadFile(outLog);
    r.err = TestReadFile(errLog);
    r.output = r.out + r.err;
    return r;
}

class ProgramRunTest : public ::testing::Test {
protected:
    TestTempDir dir;
    std::string program;
    std::string cwd;  // the program's current directory
    std::string docs; // its documents folder

    void SetUp() override
    {
        program = TestPaths_BuildFile("bin/TurfwiseSoccer2006");
        ASSERT_EQ(access(program.c_str(), X_OK), 0) << "the build makes " << program;
        cwd = dir.File("cwd");
        docs = dir.File("docs");
        std::string tw = "[ini]\nsave=0\n";
        std::string config = "[config]\nversion_build=dev\nmedia=HD\n";
        TestWriteFile(dir.File("data/ini/tw.ini"), tw.data(), tw.size());
        TestWriteFile(dir.File("data/ini/config.ini"), config.data(), config.size());
        const uint32_t pointer[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0x00000000u};
        std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, pointer, 1, 1);
        TestWriteFile(dir.File("data/pc/pointer.dds"), dds.data(), dds.size());
        // The engine's start loads every shader program of the data set.
        const std::string shaders = TestPaths_BuildFile("bin/data/shaders");
        ASSERT_TRUE(std::filesystem::is_directory(shaders)) << "the build makes " << shaders;
        std::filesystem::copy(shaders, dir.File("data/shaders"), std::filesystem::copy_options::recursive);
        // The intro videos the start-up plays, short so the runs stay short.
        ASSERT_TRUE(IntroVideos_WriteShort(dir.File("data")));
        std::filesystem::create_directories(cwd);
        setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
        setenv("TW_DOCUMENTS_DIR", docs.c_str(), 1);
        setenv("TW_CONFIG_DIR", dir.File("config").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("TW_DATA_DIR");
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The system's GL driver keeps a block of its own to the end, which a
        // sanitizer build's leak check would report as the program's.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }

    RunResult Run(const std::vector<std::string> &args, int signalNumber = 0, int signalAfterMs = 0)
    {
        return RunProgram(program, cwd, dir.path, args, signalNumber, signalAfterMs);
    }
    bool CurrentDirectoryIsEmpty() const { return std::filesystem::is_empty(cwd); }
};

TEST_F(ProgramRunTest, HeadlessRunQuitsAfterItsFramesWithExitCodeZero)
{
    RunResult r = Run({"--data", dir.File("data"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(ProgramRunTest, ErrorLogGoesToTheUsersFolderNotTheCurrentDirectory)
{
    RunResult r = Run({"--data", dir.File("data"), "--frames", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(docs + "/Turfwise Soccer 2006/error.txt"));
    EXPECT_TRUE(CurrentDirectoryIsEmpty());
}

TEST_F(ProgramRunTest, InterruptAndTerminateEndThroughTheOrderlyShutdown)
{
    // Early (during start-up) or late (in the frame loop): the quit message
    // is taken at the next look at the messages either way.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        for (int afterMs : {0, 1000}) {
            RunResult r = Run({"--data", dir.File("data")}, sig, afterMs);
            EXPECT_EQ(r.exitCode, 0) << sig << " after " << afterMs << " ms\n" << r.output;
        }
    }
}

TEST_F(ProgramRunTest, BrokenPipeIsIgnored)
{
    RunResult r = Run({"--data", dir.File("data"), "--frames", "20"}, SIGPIPE, 0);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// A failed start-up says what failed and ends with a failure code; only a
// second copy of the game answers "Application already running".
TEST_F(ProgramRunTest, VideoDriverThatCannotOpenAWindowFailsTheStart)
{
    setenv("SDL_VIDEODRIVER", "nosuch", 1);
    RunResult r = Run({"--data", dir.File("data"), "--frames", "5"});
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.err.find("The game could not start: the window could not be made"), std::string::npos) << r.output;
    EXPECT_NE(r.err.find("nosuch"), std::string::npos) << r.output; // the driver's own complaint
    EXPECT_EQ(r.err.find("Application already running"), std::string::npos) << r.output;
    EXPECT_TRUE(CurrentDirectoryIsEmpty());
}

// A documents folder that is a plain file: the game says so once and runs.
TEST_F(ProgramRunTest, UnusableDocumentsFolderIsReportedOnceAndTheGameRuns)
{
    std::string file = dir.File("not-a-folder");
    ASSERT_TRUE(TestWriteFile(file, "x", 1));
    setenv("TW_DOCUMENTS_DIR", file.c_str(), 1);
    RunResult r = Run({"--data", dir.File("data"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string warning = "cannot be written: saves, settings and the error log will not be kept";
    size_t at = r.err.find(warning);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.err.find(warning, at + 1), std::string::npos) << r.output;
    EXPECT_EQ(TestReadFile(file), "x");
}

// With no display nobody can answer the box: the refusal is a failure.
TEST_F(ProgramRunTest, SecondCopyWithoutADisplayIsRefusedWithAFailureCode)
{
    char path[512];
    OsInstance_GetLockPath(CORE_INSTANCE_NAME, path, sizeof(path));
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // the first copy
    RunResult r = Run({"--data", dir.File("data"), "--frames", "5"});
    close(fd);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Application already running"), std::string::npos) << r.output;
}

// An X server of the test's own for runs that need a display; skipped
// where none can be started.
struct TestDisplay {
    pid_t pid = -1;
    std::string name;
    TestDisplay()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        // Two servers started at once (another test's, a developer's) can
        // both pick the same free number; the loser reports it and quits.
        // A server that is gone a moment after it reported is started again.
        for (int attempt = 0; attempt < 3 && name.empty(); attempt++) {
            Start();
            if (name.empty()) {
                if (pid > 0) {
                    kill(pid, SIGTERM);
                    waitpid(pid, nullptr, 0);
                }
                pid = -1;
                continue;
            }
            usleep(200000);
            if (waitpid(pid, nullptr, WNOHANG) != 0) {
                pid = -1;
                name.clear();
            }
        }
    }
    void Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // -noreset: a server resetting after its last client left refuses
            // the next connection for a moment.
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "640x480x24",
                  "-nolisten", "tcp", (char *)nullptr);
            _exit(91);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof(buf) - 1); // the server writes its number once it is ready
        close(fds[0]);
        if (n > 0 && buf[0] >= '0' && buf[0] <= '9')
            name = ":" + std::string(buf, buf + std::strspn(buf, "0123456789"));
    }
    ~TestDisplay()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Asks the window of process `pid` on X display `name` to close, as a
// window manager's close button does (the WM_DELETE_WINDOW message of
// WM_PROTOCOLS). The X library is loaded at run time, and the few of its
// types used are spelled out here, so the test program neither links it
// nor takes its header's macros. False when there is no such window.
bool CloseWindowOf(const std::string &name, pid_t pid)
{
    using Window = unsigned long;
    using Atom = unsigned long;
    struct ClientMessage {
        int type;
        unsigned long serial;
        int sendEvent;
        void *display;
        Window window;
        Atom messageType;
        int format;
        long data[5];
    };
    union Event {
        ClientMessage message;
        long pad[24];
    };
    constexpr int kClientMessage = 33, kAnyPropertyType = 0;
    void *x = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x)
        return false;
    auto openDisplay = (void *(*)(const char *))dlsym(x, "XOpenDisplay");
    auto closeDisplay = (int (*)(void *))dlsym(x, "XCloseDisplay");
    auto rootWindow = (Window(*)(void *))dlsym(x, "XDefaultRootWindow");
    auto internAtom = (Atom(*)(void *, const char *, int))dlsym(x, "XInternAtom");
    auto queryTree = (int (*)(void *, Window, Window *, Window *, Window **, unsigned *))dlsym(x, "XQueryTree");
    auto getProperty = (int (*)(void *, Window, Atom, long, long, int, Atom, Atom *, int *, unsigned long *,
                                unsigned long *, unsigned char **))dlsym(x, "XGetWindowProperty");
    auto sendEvent = (int (*)(void *, Window, int, long, Event *))dlsym(x, "XSendEvent");
    auto xFree = (int (*)(void *))dlsym(x, "XFree");
    auto flush = (int (*)(void *))dlsym(x, "XFlush");
    void *d = openDisplay && closeDisplay ? openDisplay(name.c_str()) : nullptr;
    bool sent = false;
    if (d && rootWindow && internAtom && queryTree && getProperty && sendEvent && xFree && flush) {
        const Atom pidAtom = internAtom(d, "_NET_WM_PID", 0), protocols = internAtom(d, "WM_PROTOCOLS", 0),
                   close = internAtom(d, "WM_DELETE_WINDOW", 0);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (queryTree(d, rootWindow(d), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !sent; i++) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char *value = nullptr;
                if (getProperty(d, children[i], pidAtom, 0, 1, 0, kAnyPropertyType, &type, &format, &items, &after,
                                &value) == 0 &&
                    value && items == 1 && format == 32 && (pid_t) * (unsigned long *)value == pid) {
                    Event e;
                    memset(&e, 0, sizeof(e));
                    e.message.type = kClientMessage;
                    e.message.window = children[i];
                    e.message.messageType = protocols;
                    e.message.format = 32;
                    e.message.data[0] = (long)close;
                    sent = sendEvent(d, children[i], 0, 0, &e) != 0;
                    flush(d);
                }
                if (value)
                    xFree(value);
            }
            if (children)
                xFree(children);
        }
    }
    if (d)
        closeDisplay(d);
    dlclose(x);
    return sent;
}

// The second copy's box waits for a click nobody gives: a signal takes it
// down and ends the program at once with exit code 1.
TEST_F(ProgramRunTest, SecondCopysUnansweredBoxEndsOnASignalWithExitCodeOne)
{
    TestDisplay display;
    if (display.name.empty())
        GTEST_SKIP() << "no X server to show the box on";
    char path[512];
    OsInstance_GetLockPath(CORE_INSTANCE_NAME, path, sizeof(path));
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // the first copy
    const char *driver = getenv("SDL_VIDEODRIVER");
    const std::string keptDriver = driver ? driver : "";
    const char *x = getenv("DISPLAY");
    const std::string keptDisplay = x ? x : "";
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.name.c_str(), 1);
    for (int sig : {SIGTERM, SIGINT}) {
        // Long enough for the box to be up. A box the display could not
        // show (a busy X server refusing the connection) tests nothing: the
        // run is tried again.
        RunResult r;
        for (int attempt = 0; attempt < 3; attempt++) {
            r = Run({"--data", dir.File("data"), "--frames", "5"}, sig, 1500);
            if (r.err.find("(the box could not be shown") == std::string::npos)
                break;
        }
        EXPECT_EQ(r.exitCode, 1) << sig << "\n" << r.output;
        EXPECT_LE(r.signalToExitMs, kExitLimitMs) << sig;
        EXPECT_NE(r.err.find("Application already running"), std::string::npos) << r.output;
    }
    close(fd);
    if (keptDriver.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
    if (keptDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", keptDisplay.c_str(), 1);
}

// SIGTERM and SIGINT end the game through its orderly shutdown within 2 s
// whatever it is doing: the intro video, start-up loading, the menus, a
// match being loaded and a match under way (the built data, with and
// without a match straight away).
TEST_F(ProgramRunTest, SignalsEndEveryStateWithinTwoSeconds)
{
    const std::string built = TestPaths_BuildFile("bin/data");
    ASSERT_TRUE(std::filesystem::is_directory(built)) << "the build makes " << built;
    const std::string data = dir.File("full"), booted = dir.File("booted");
    std::filesystem::copy(built, data, std::filesystem::copy_options::recursive);
    std::filesystem::copy(built, booted, std::filesystem::copy_options::recursive);
    const std::string boot = "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=0\n";
    ASSERT_TRUE(TestWriteFile(booted + "/tw.ini", boot.data(), boot.size()));
    const struct {
        const char *state;
        const std::string *folder;
        int afterMs;
        int signal;
    } cases[] = {
        {"intro video", &data, 300, SIGTERM},
        {"start-up", &data, 2500, SIGINT},
        {"menus", &data, 7000, SIGTERM},
        {"match loading", &booted, 1000, SIGINT},
        {"match", &booted, 9000, SIGTERM},
        {"match", &booted, 12000, SIGINT},
    };
    for (const auto &c : cases) {
        RunResult r = Run({"--data", *c.folder}, c.signal, c.afterMs);
        EXPECT_EQ(r.exitCode, 0) << c.state << " after " << c.afterMs << " ms\n" << r.output;
        EXPECT_LE(r.signalToExitMs, kExitLimitMs) << c.state << " after " << c.afterMs << " ms";
    }
}

// Closing the window ends the game through its orderly shutdown within 2 s
// with exit code 0, whatever it is doing: the intro video, the menus, a
// match being loaded and a match under way. Runs on an X server of its own,
// where the close comes as a window manager's close button sends it.
TEST_F(ProgramRunTest, WindowCloseEndsEveryStateWithinTwoSeconds)
{
    TestDisplay display;
    if (display.name.empty())
        GTEST_SKIP() << "no X server to open the window on";
    const std::string built = TestPaths_BuildFile("bin/data");
    ASSERT_TRUE(std::filesystem::is_directory(built)) << "the build makes " << built;
    const std::string data = dir.File("full"), booted = dir.File("booted");
    std::filesystem::copy(built, data, std::filesystem::copy_options::recursive);
    std::filesystem::copy(built, booted, std::filesystem::copy_options::recursive);
    const std::string boot = "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=0\n";
    ASSERT_TRUE(TestWriteFile(booted + "/tw.ini", boot.data(), boot.size()));
    const char *driver = getenv("SDL_VIDEODRIVER");
    const std::string keptDriver = driver ? driver : "";
    const char *x = getenv("DISPLAY");
    const std::string keptDisplay = x ? x : "";
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.name.c_str(), 1);
    const struct {
        const char *state;
        const std::string *folder;
        int afterMs;
    } cases[] = {
        {"intro video", &data, 300},
        {"menus", &data, 7000},
        {"match loading", &booted, 1000},
        {"match", &booted, 9000},
    };
    for (const auto &c : cases) {
        const std::string name = display.name;
        // The window may still be on its way (a sanitizer build on a loaded
        // machine maps it seconds late): looked for again for up to a minute;
        // the 2 s are counted from the close.
        RunResult r = RunProgram(program, cwd, dir.path, {"--data", *c.folder}, c.afterMs, [name](pid_t pid) {
            for (int i = 0; i < 3000; i++) {
                if (CloseWindowOf(name, pid))
                    return true;
                usleep(20000);
            }
            return false;
        });
        EXPECT_GE(r.signalToExitMs, 0) << c.state << ": no window of the game was found to close\n" << r.output;
        EXPECT_EQ(r.exitCode, 0) << c.state << " after " << c.afterMs << " ms\n" << r.output;
        EXPECT_LE(r.signalToExitMs, kExitLimitMs) << c.state << " after " << c.afterMs << " ms";
    }
    if (keptDriver.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
    if (keptDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", keptDisplay.c_str(), 1);
}

TEST_F(ProgramRunTest, MissingDataEndsWithTheFatalReportOnStderr)
{
    RunResult r = Run({"--data", dir.File("nowhere"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, RUNTIME_EXIT_CODE);
    // The first data file the engine opens is the mouse pointer.
    EXPECT_NE(r.err.find("Open failed for data file \"pc\\pointer.dds\""), std::string::npos) << r.output;
    // The fatal report is kept in the error log as well, and shown once.
    std::string log = TestReadFile(docs + "/Turfwise Soccer 2006/error.txt");
    EXPECT_NE(log.find("[Fatal Error] Open failed for data file \"pc\\pointer.dds\""), std::string::npos) << log;
    size_t first = r.err.find("[Fatal Error]");
    EXPECT_EQ(r.err.find("[Fatal Error]", first + 1), std::string::npos) << r.output;
}

TEST_F(ProgramRunTest, HelpAndVersionAnswerOnStdoutAndStartNothing)
{
    struct Case {
        const char *option;
        const char *expected; // at the start of stdout
    } cases[] = {
        {"--help", "usage: "},
        {"-h", "usage: "},
        {"--version", "TurfwiseSoccer2006 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        // Options after a bad data folder: nothing is opened before they are taken.
        RunResult r = Run({"--data", dir.File("nowhere"), c.option});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.out.rfind(c.expected, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(std::filesystem::exists(docs));
        EXPECT_TRUE(CurrentDirectoryIsEmpty());
    }
    RunResult help = Run({"--help"});
    for (const char *option : {"--data", "--frames", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    RunResult version = Run({"--version"});
    EXPECT_NE(version.out.find(" 1.0.0 "), std::string::npos) << version.out;
}

TEST_F(ProgramRunTest, BadCommandLinesGetTheUsageOnStderrAndExitCodeTwo)
{
    struct Case {
        std::vector<std::string> args;
        const char *complaint;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"bogus"}, "unknown option 'bogus'"},
        {{"--frames", "0"}, "bad frame count '0'"},
        {{"--frames", "12x"}, "bad frame count '12x'"},
        {{"--frames"}, "missing value after '--frames'"},
        {{"--data"}, "missing value after '--data'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
}

} // namespace
