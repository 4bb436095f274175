// Damaged files in the data folder, each met by the game's own start: every
// file the game opens on its way to the front end or to the first match is
// cut short, emptied, filled with noise or given one flipped bit, and the
// game is started over that copy in a child process under a watchdog. The
// game must end with a fatal report naming the file, or carry on with a
// warning naming it; never crash, hang, or start on the damaged file without
// a word. One flipped bit may go unnoticed (not every byte of every format
// can be checked), but it must not crash or hang either.
#include "Core/file/File.h"
#include "Core/system/CRand.h"
#include "Core/system/Runtime.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsProcess.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The two ways the game starts: to its front end (intros, menus), or by the
// custom boot straight into a computer match.
enum class Start { FrontEnd, Match };

// The child's own ends besides the game's.
constexpr int kChildReached = 0;       // ran to its goal
constexpr int kChildNoMatch = 90;      // ran its frames and never reached the match
constexpr int kChildNoEngine = 91;     // the engine did not start
constexpr int kChildGameQuit = 92;     // the game asked to quit on its own
constexpr int kFrontEndFrames = 150;
constexpr int kMatchFrameCap = 1500;
constexpr int kMatchFramesAfterStart = 25;
constexpr int kWatchdogSeconds = 60;

enum Damage { kTruncated, kEmpty, kRandom, kBitFlip };
const char *const kDamageNames[] = {"truncated", "empty", "random", "bitflip"};

// The child: the game's start as its entry does it, over `data`, then frames
// on the test clock. Never returns.
[[noreturn]] void ChildRun(Start start, const std::string &data, const std::string &user, const std::string &bin)
{
    setenv("TW_DOCUMENTS_DIR", user.c_str(), 1);
    setenv("TW_CONFIG_DIR", user.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", user.c_str(), 1);
    setenv("TW_GPU", "null", 1);
    setenv("TW_AUDIO_BACKEND", "null", 1);
    setenv("TW_VECTA_DIR", bin.c_str(), 1);
    // A fatal report ends the child at once with its code, without the test
    // program's own exit handlers.
    OsProcess_SetExitHook([](int code) {
        fflush(stdout);
        fflush(stderr);
        _exit(code);
    });
    OsClock_SetFake(1, 1000000, 1000000);
    OsClock_SetFakeStep(50);
    File_SetDataFolder(data.c_str());
    GameHooks_Install();
    CoreStartup startup = {};
    snprintf(startup.appName, sizeof(startup.appName), "%s", "Turfwise Soccer");
    if (!Core_Initialise(&startup)) _exit(kChildNoEngine);
    Main_GameInitialise();
    CRand_Seed(77);
    int code = start == Start::Match ? kChildNoMatch : kChildReached;
    int inMatch = 0;
    const int frames = start == Start::Match ? kMatchFrameCap : kFrontEndFrames;
    for (int frame = 0; frame < frames; frame++) {
        OsClock_AdvanceFake(20000);
        if (Main_GameFrame() != 0) {
            code = kChildGameQuit;
            break;
        }
        if (start == Start::Match && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING &&
            ++inMatch >= kMatchFramesAfterStart) {
            code = kChildReached;
            break;
        }
    }
    Main_GameShutdown();
    Core_Shutdown();
    fflush(stdout);
    fflush(stderr);
    _exit(code);
}

struct Outcome {
    enum Kind { Exited, Signalled, Hung } kind = Exited;
    int code = 0;
    std::string log; // stdout and stderr together
};

// Runs the game's start in a child with its output in `logPath`; kills it
// when the watchdog runs out.
Outcome RunChild(Start start, const std::string &data, const std::string &user, const std::string &logPath)
{
    const std::string built = MatchRun_BuiltData();
    const std::string bin = built.substr(0, built.rfind('/'));
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        ChildRun(start, data, user, bin);
    }
    Outcome o;
    if (pid < 0) {
        o.kind = Outcome::Signalled;
        o.log = "fork failed";
        return o;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kWatchdogSeconds);
    int status = 0;
    for (;;) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            o.kind = Outcome::Hung;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (o.kind != Outcome::Hung) {
        if (WIFSIGNALED(status)) {
            o.kind = Outcome::Signalled;
            o.code = WTERMSIG(status);
        } else {
            o.code = WEXITSTATUS(status);
        }
    }
    o.log = TestReadFile(logPath);
    return o;
}

// The files under `data` that the child opens, found by watching every
// folder for opens while a clean start runs. Paths relative to `data`.
std::set<std::string> FilesOpened(Start start, const std::string &data, const std::string &user,
                                  const std::string &logPath, Outcome *clean)
{
    std::set<std::string> opened;
    const int fd = inotify_init1(IN_NONBLOCK);
    if (fd < 0) return opened;
    std::map<int, std::string> folders;
    auto watch = [&](const fs::path &p) {
        const int wd = inotify_add_watch(fd, p.c_str(), IN_OPEN);
        if (wd >= 0) folders[wd] = fs::relative(p, data).generic_string();
    };
    watch(data);
    for (const auto &e : fs::recursive_directory_iterator(data))
        if (e.is_directory()) watch(e.path());
    *clean = RunChild(start, data, user, logPath);
    alignas(inotify_event) char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buffer + at);
            if (ev->len && !(ev->mask & IN_ISDIR)) {
                const std::string folder = folders[ev->wd];
                const std::string rel = folder == "." ? ev->name : folder + "/" + ev->name;
                if (fs::is_regular_file(fs::path(data) / rel)) opened.insert(rel);
            }
            at += (ssize_t)sizeof(inotify_event) + ev->len;
        }
    }
    close(fd);
    return opened;
}

std::string Lower(std::string s)
{
    for (char &c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Lines of `log` naming the file (its name, in any case) that the clean
// start did not print.
std::vector<std::string> LinesNaming(const std::string &log, const std::string &file, const std::string &cleanLog)
{
    const std::string name = Lower(fs::path(file).filename().string());
    std::set<std::string> clean;
    size_t at = 0;
    while (at < cleanLog.size()) {
        size_t end = cleanLog.find('\n', at);
        if (end == std::string::npos) end = cleanLog.size();
        clean.insert(cleanLog.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> lines;
    at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (Lower(line).find(name) != std::string::npos && !clean.count(line)) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::vector<uint8_t> Damaged(const std::string &original, Damage d, std::mt19937 &rng)
{
    std::vector<uint8_t> bytes(original.begin(), original.end());
    switch (d) {
    case kTruncated:
        if (bytes.size() > 1) bytes.resize(1 + rng() % (bytes.size() - 1));
        else bytes.clear();
        break;
    case kEmpty:
        bytes.clear();
        break;
    case kRandom:
        for (uint8_t &b : bytes) b = (uint8_t)rng();
        break;
    case kBitFlip:
        if (!bytes.empty()) bytes[rng() % bytes.size()] ^= (uint8_t)(1u << (rng() % 8));
        break;
    }
    return bytes;
}

// Damage that a start may take without a word, and why. Everything else
// that is cut, emptied or filled with noise must be named.
struct Unseen {
    const char *ending; // the file name ends so (any case)
    Damage damage;
    const char *why;
};
const Unseen kUnseen[] = {
    // Shader text is checked by the drawing device when it compiles it; the
    // null device the walk runs on takes any text that is not empty.
    {".vso", kTruncated, "shader text is the drawing device's to compile"},
    {".vso", kRandom, "shader text is the drawing device's to compile"},
    {".pso", kTruncated, "shader text is the drawing device's to compile"},
    {".pso", kRandom, "shader text is the drawing device's to compile"},
    // Fixed-size tables of plain values with no mark or check sum: noise of
    // the right size cannot be told from data.
    {"COMPS.DAT", kRandom, "a table of plain values"},
    {"KITS.DAT", kRandom, "a table of plain values"},
    {"PSCTBL.DAT", kRandom, "a table of plain values"},
    {"SPUTBL.DAT", kRandom, "a table of plain values"},
    {"Position.bin", kRandom, "a table of plain values"},
    {"HSDPal.bin", kRandom, "a table of plain values"},
    // An intro video cut short plays the frames it holds and ends early.
    {".vid", kTruncated, "a cut video plays up to the cut"},
};

const char *UnseenWhy(const std::string &file, Damage d)
{
    const std::string name = Lower(file);
    for (const Unseen &u : kUnseen) {
        const std::string ending = Lower(u.ending);
        if (u.damage == d && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return u.why;
    }
    return nullptr;
}

// Judges one damaged start; "" when the game behaved.
std::string Judge(const Outcome &o, Damage d, const std::string &file, const std::string &cleanLog)
{
    const std::vector<std::string> named = LinesNaming(o.log, file, cleanLog);
    if (o.kind == Outcome::Hung) return "hung (killed after " + std::to_string(kWatchdogSeconds) + " s)";
    if (o.kind == Outcome::Signalled) return "crashed with signal " + std::to_string(o.code);
    if (o.code == kChildNoEngine) return "the engine did not start";
    if (o.code == kChildReached) {
        if (d != kBitFlip && named.empty() && !UnseenWhy(file, d)) return "started on the damaged file without a word";
        return "";
    }
    if (o.code == kChildNoMatch) return "never reached the match, without ending";
    if (o.code == kChildGameQuit) return named.empty() ? "quit without naming the file" : "";
    if (o.code != RUNTIME_EXIT_CODE) return "ended with code " + std::to_string(o.code);
    if (named.empty()) return "ended with code " + std::to_string(o.code) + " without naming the file";
    return "";
}

// One copy of the data set and user folder for a test, with the clean
// starts' opened files and logs.
struct Walk {
    TestTempDir data, user, logs;
    std::map<std::string, Start> files; // each file with the start that opens it
    Outcome clean[2];
    bool ready = false;

    Walk()
    {
        if (!MatchRun_PrepareFolders(data, user, 0)) return;
        for (Start s : {Start::FrontEnd, Start::Match}) {
            WriteTw(s);
            const std::set<std::string> opened =
                FilesOpened(s, data.path, user.path, logs.File("clean.txt"), &clean[(int)s]);
            // The match start opens most of what the front end does too;
            // a file is damaged under the start that reaches it first
            // cheaply: the match start when it opens it.
            for (const std::string &f : opened)
                if (f != "tw.ini" && (s == Start::Match || !files.count(f))) files[f] = s;
        }
        ready = true;
    }
    void WriteTw(Start s)
    {
        const std::string tw = s == Start::Match ? "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=0\n"
                                                 : "[ini]\nsave=0\n";
        TestWriteFile(data.File("tw.ini"), tw.data(), tw.size());
    }
};

Walk &TheWalk()
{
    static Walk w;
    return w;
}

TEST(DamagedDataTest, CleanDataReachesTheFrontEndAndTheMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Walk &w = TheWalk();
    ASSERT_TRUE(w.ready);
    for (Start s : {Start::FrontEnd, Start::Match}) {
        const Outcome &o = w.clean[(int)s];
        EXPECT_EQ(o.kind, Outcome::Exited) << o.log;
        EXPECT_EQ(o.code, kChildReached) << o.log;
    }
    // The walk sees the files the game reads first of all.
    for (const char *f : {"ini/config.ini", "worlddat/AttribNw.bin", "kits/kits.big", "frontend/screens.big"})
        EXPECT_TRUE(w.files.count(f)) << f << " was not seen opened";
}

class DamagedDataWalk : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDataWalk, EveryFileTheStartReads)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Walk &w = TheWalk();
    ASSERT_TRUE(w.ready);
    const Damage d = GetParam();
    std::vector<std::string> faults;
    for (const auto &[file, start] : w.files) {
        const std::string path = w.data.File(file);
        const std::string original = TestReadFile(path);
        std::seed_seq seq{(uint32_t)d, (uint32_t)std::hash<std::string>{}(file)};
        std::mt19937 rng(seq);
        const std::vector<uint8_t> bytes = Damaged(original, d, rng);
        ASSERT_TRUE(TestWriteFile(path, bytes.data(), bytes.size()));
        w.WriteTw(start);
        const auto t0 = std::chrono::steady_clock::now();
        const Outcome o = RunChild(start, w.data.path, w.user.path, w.logs.File("case.txt"));
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_TRUE(TestWriteFile(path, original.data(), original.size()));
        const std::string fault = Judge(o, d, file, w.clean[(int)start].log);
        const std::vector<std::string> named = LinesNaming(o.log, file, w.clean[(int)start].log);
        std::printf("%-40s %-8s %-9s code %3d %5.2f s  %s\n", file.c_str(), kDamageNames[d],
                    start == Start::Match ? "match" : "front end", o.code, secs,
                    fault.empty() ? (named.empty() ? "-" : named[0].c_str()) : fault.c_str());
        std::fflush(stdout);
        if (!fault.empty()) {
            std::string tail = o.log.size() > 600 ? o.log.substr(o.log.size() - 600) : o.log;
            faults.push_back(file + " (" + kDamageNames[d] + "): " + fault + "\n" + tail);
        }
    }
    for (const std::string &f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDataWalk, testing::Values(kTruncated, kEmpty, kRandom, kBitFlip),
                         [](const testing::TestParamInfo<Damage> &i) { return std::string(kDamageNames[i.param]); });

} // namespace
