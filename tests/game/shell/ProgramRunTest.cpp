// The built game program as a user starts it: a headless run that quits
// after a few frames through message 11, a refused second copy, and a bad
// command line. Skipped when the program has not been built.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/shell/CoreInit.h"
#include "platform/os/OsInstance.h"
#include "tools/common/DdsWriter.h"
#include "tests/support/TestEngine.h"

namespace {

std::string BuildFolder()
{
    if (const char *build = getenv("TW_BINARY_DIR"))
        return build;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return "";
    exe[n] = 0;
    std::string path(exe);
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

struct RunResult {
    int exitCode;
    std::string output;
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

// Runs the program in `folder` with the arguments; stdout and stderr kept.
// With a signal given, it is sent `signalAfterMs` after the program has
// taken its single-instance lock (its start-up is then under way).
RunResult RunProgram(const std::string &program, const std::string &folder, const std::vector<std::string> &args,
                     int signalNumber = 0, int signalAfterMs = 0)
{
    std::string log = folder + "/output.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(90);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(91);
    }
    if (signalNumber) {
        for (int i = 0; i < 3000 && !InstanceLockHeld(); i++)
            usleep(2000);
        usleep((useconds_t)signalAfterMs * 1000);
        kill(pid, signalNumber);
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
        usleep(10000);
        waitedMs += 10;
    }
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = TestReadFile(log);
    return r;
}

class ProgramRunTest : public ::testing::Test {
protected:
    TestTempDir dir;
    std::string program;

    void SetUp() override
    {
        program = BuildFolder() + "/bin/TurfwiseSoccer2006";
        if (access(program.c_str(), X_OK) != 0)
            GTEST_SKIP() << "the game program is not built";
        std::string tw = "[ini]\nsave=0\n";
        std::string config = "[config]\nversion_build=dev\nmedia=HD\n";
        TestWriteFile(dir.File("data/ini/tw.ini"), tw.data(), tw.size());
        TestWriteFile(dir.File("data/ini/config.ini"), config.data(), config.size());
        const uint32_t pointer[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0x00000000u};
        std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, pointer, 1, 1);
        TestWriteFile(dir.File("data/pc/pointer.dds"), dds.data(), dds.size());
        setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
        setenv("TW_DOCUMENTS_DIR", dir.path.c_str(), 1);
        setenv("TW_CONFIG_DIR", dir.path.c_str(), 1);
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
};

TEST_F(ProgramRunTest, HeadlessRunQuitsAfterItsFramesWithExitCodeZero)
{
    RunResult r = RunProgram(program, dir.path, {"--data", dir.File("data"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(ProgramRunTest, InterruptAndTerminateEndThroughTheOrderlyShutdown)
{
    // Early (during start-up) or late (in the frame loop): the quit message
    // is taken at the next look at the messages either way.
    for (int sig : {SIGINT, SIGTERM}) {
        for (int afterMs : {0, 1000}) {
            RunResult r = RunProgram(program, dir.path, {"--data", dir.File("data")}, sig, afterMs);
            EXPECT_EQ(r.exitCode, 0) << sig << " after " << afterMs << " ms\n" << r.output;
        }
    }
}

TEST_F(ProgramRunTest, SecondCopyIsRefusedWithExitCodeZero)
{
    char path[512];
    OsInstance_GetLockPath(CORE_INSTANCE_NAME, path, sizeof(path));
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // the first copy
    RunResult r = RunProgram(program, dir.path, {"--data", dir.File("data"), "--frames", "5"});
    close(fd);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Application already running"), std::string::npos) << r.output;
}

TEST_F(ProgramRunTest, MissingDataEndsWithTheFatalReport)
{
    RunResult r = RunProgram(program, dir.path, {"--data", dir.File("nowhere"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 3);
    // The first data file the engine opens is the mouse pointer.
    EXPECT_NE(r.output.find("Open failed for data file \"pc\\pointer.dds\""), std::string::npos) << r.output;
}

TEST_F(ProgramRunTest, UnknownOptionsAreRefused)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--frames", "0"}, {"--frames"},
                                          {"--frames", "12x"}}) {
        RunResult r = RunProgram(program, dir.path, args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.output.find("usage:"), std::string::npos);
    }
}

} // namespace
