#include "tests/support/MatchRun.h"

#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/CRand.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/devtools/CustomBoot.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "Core/math/MathFunctions.h"
#include <cstdio>
#include "game/match/MatchHost.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Presentation.h"
#include "game/shell/Core.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "game/shell/FloorHooks.h"
#include "game/shell/GameHooks.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsInstance.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <unistd.h>

namespace {
// The window's start loads the system's GL and EGL stacks and its end
// unloads them again. Their allocations that are never freed then belong
// to no loaded library, so the leak check can no longer match them to the
// library suppressions, and a process that starts the game many times
// loads them afresh each time. Every system library loaded by now stays
// loaded for the rest of the process (the project's own libraries are
// left alone: a fresh start reloads them fresh).
int PinSystemLibrary(struct dl_phdr_info *info, size_t, void *)
{
    const char *name = info->dlpi_name;
    if (name && (strncmp(name, "/usr/", 5) == 0 || strncmp(name, "/lib", 4) == 0))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void PinSystemLibraries() { dl_iterate_phdr(PinSystemLibrary, nullptr); }
} // namespace

std::string MatchRun_BuiltData()
{
    std::string build;
    if (const char *b = getenv("TW_BINARY_DIR")) {
        build = b;
    } else {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        if (n <= 0) return "";
        exe[n] = 0;
        build = exe;
        build = build.substr(0, build.rfind('/'));
        build = build.substr(0, build.rfind('/'));
    }
    std::string data = build + "/bin/data";
    return std::filesystem::exists(data + "/mech/distance.bin") ? data : "";
}

bool MatchRun_PrepareFolders(const TestTempDir &data, const TestTempDir &user, int players)
{
    const std::string built = MatchRun_BuiltData();
    if (built.empty()) return false;
    setenv("TW_DOCUMENTS_DIR", user.path.c_str(), 1);
    setenv("TW_CONFIG_DIR", user.path.c_str(), 1);
    const std::string registry = "[HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006]\nLanguage=English\n";
    TestWriteFile(user.File("registry.ini"), registry.data(), registry.size());
    std::filesystem::copy(built, data.path, std::filesystem::copy_options::recursive |
                                                std::filesystem::copy_options::overwrite_existing);
    const std::string tw =
        "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=" + std::to_string(players) + "\n";
    TestWriteFile(data.File("tw.ini"), tw.data(), tw.size());
    return true;
}

void MatchRun_StartEngine(const std::string &dataFolder)
{
    File_SetDataFolder(dataFolder.c_str());
    TestEngine_Start();
    FloorHooks_Install();
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    int32_t tag = 0;
    Registry_GetDefaults(&tag);
    Registry_Init(&tag);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    Timer_Init(&tp);
    FileWrapper_Init(nullptr);
}

namespace {
int s_kickOffWalk;
int s_gameStart;
int s_intervalSkip = MATCHRUN_INTERVAL_ANSWER;
// The pad's skip button in a controller's action record.
constexpr int kSkipButton = 4;
} // namespace

void MatchRun_SetIntervalSkip(int mode) { s_intervalSkip = mode; }

int MatchRun_AnswerInterval()
{
    if (s_intervalSkip == MATCHRUN_INTERVAL_WAIT || MatchPhase_GetState() != MATCHSTATE_STOPPAGE) return 0;
    if (Presentation_GetStepKind() != PRESSTEP_INTERVAL) return 0;
    const PresentationSceneRecord *scene = Presentation_GetSceneRecord(Presentation_GetScene());
    const int index = Presentation_GetStepIndex();
    if (!scene || index < 0 || index >= scene->stepCount) return 0;
    // An interval with a length ends by itself; only one without waits.
    if (s_intervalSkip == MATCHRUN_INTERVAL_ANSWER && scene->steps[index].durationMs > 0) return 0;
    MatchRun_PressSkip();
    return 1;
}

void MatchRun_PressSkip()
{
    MatchPadRecord record{};
    record.pressed[kSkipButton] = 1;
    Presentation_HandlePadInput(&record, 0);
}

void MatchRun_SetGameStart(int gameStart) { s_gameStart = gameStart; }

int MatchRun_IsOpenPlay()
{
    return MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() && !Possession_IsPassInFlight();
}

void MatchRun_SkipKickOffWalk()
{
    if (s_kickOffWalk || MatchPhase_GetState() != MATCHSTATE_RESTART_PENDING) return;
    if (SetPieceState_GetRestartType() != RESTART_KICKOFF_PERIOD || SetPieceSeq_GetStage() != SETPIECESEQ_WALKING) return;
    // The men on their places the way the sequence places them for the
    // restarts it does not walk them to.
    SetPieceSeq_PlaceMen();
}

void MatchRun_SetKickOffWalk(int walk) { s_kickOffWalk = walk; }

MatchRunResult MatchRun_Play(uint32_t seed, int paced, int maxFrames,
                             const std::function<void(int frame, int after)> &eachFrame, int players)
{
    MatchRunResult r{};
    std::string built = MatchRun_BuiltData();
    if (built.empty()) return r;
    TestTempDir data, user;
    if (!MatchRun_PrepareFolders(data, user, players)) return r;
    setenv("TW_GPU", "null", 1);
    setenv("TW_AUDIO_BACKEND", "null", 1);
    const std::string bin = built.substr(0, built.rfind('/'));

    // The same start for both ways of pacing: the clock stands at one second.
    OsClock_SetFake(1, 1000000, 1000000);
    if (paced) OsClock_SetFakeStep(50);
    const int gameStart = s_gameStart;
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    const std::string oldRuntime = runtime ? runtime : "";
    auto restoreRuntime = [&] {
        if (runtime) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    };
    if (gameStart) {
        // As the game's entry starts it, with the null drawing device: the
        // graphics and scene modules come up, so the men's bodies load.
        // The clock also moves on by itself, so the presents of the start-up
        // (black frames) see their frame pace pass.
        OsClock_SetFakeStep(50);
        setenv("XDG_RUNTIME_DIR", user.path.c_str(), 1); // the single-instance lock
        setenv("TW_VECTA_DIR", bin.c_str(), 1);
        if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        File_SetDataFolder(data.path.c_str());
        GameHooks_Install();
        CoreStartup startup = {};
        snprintf(startup.appName, sizeof(startup.appName), "%s", "Turfwise Soccer");
        const int started = Core_Initialise(&startup);
        PinSystemLibraries();
        if (!started) {
            OsInstance_Release();
            File_SetDataFolder(nullptr);
            OsClock_SetFakeStep(0);
            OsClock_SetFake(0);
            restoreRuntime();
            for (const char *v : {"TW_DOCUMENTS_DIR", "TW_CONFIG_DIR", "TW_GPU", "TW_AUDIO_BACKEND", "TW_VECTA_DIR"})
                unsetenv(v);
            return r;
        }
    } else {
        MatchRun_StartEngine(data.path);
    }

    Main_GameInitialise();
    // The recorded matches play the longest length; a fresh competition
    // would play the middle one.
    Competition_SetMatchLength(4);
    // The maths library lies beside the game program, not beside this one.
    if (!MathFunctions_IsInitialised()) {
        MathFunctionsParams math;
        MathFunctions_GetDefaults(&math);
        snprintf(math.dllFolder, sizeof(math.dllFolder), "%s", bin.c_str());
        MathFunctions_Init(&math);
    }
    CRand_Seed(seed);
    bool running = false;
    for (int frame = 0; frame < maxFrames; frame++) {
        if (!paced) OsClock_AdvanceFake(20000);
        if (eachFrame) eachFrame(frame, 0);
        if (Main_GameFrame() != 0) break;
        MatchRun_SkipKickOffWalk();
        MatchRun_AnswerInterval();
        if (eachFrame) eachFrame(frame, 1);
        bool now = MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING;
        if (now) {
            running = true;
            r.frames++;
            r.goals[0] = TeamStats_GetGoals(0);
            r.goals[1] = TeamStats_GetGoals(1);
            r.clockSeconds = MatchClock_GetSeconds();
            r.ticks = MatchTick_Get();
            r.phase = MatchPhase_GetState();
        } else if (running) {
            r.ended = 1;
            break;
        }
    }
    r.started = running;
    Main_GameShutdown();
    if (gameStart) {
        Core_Shutdown();
        // A later run in this process takes the lock again.
        OsInstance_Release();
        OsClock_SetFakeStep(0);
        restoreRuntime();
        unsetenv("TW_VECTA_DIR");
    } else {
        Core_SetReady(0);
        TestEngine_Stop();
    }
    File_SetDataFolder(nullptr);
    OsClock_SetFake(0);
    unsetenv("TW_DOCUMENTS_DIR");
    unsetenv("TW_CONFIG_DIR");
    unsetenv("TW_GPU");
    unsetenv("TW_AUDIO_BACKEND");
    return r;
}

bool MatchRun_GroupClubs(int group, int32_t out[2])
{
    int found = 0;
    for (int list = 0; list < 2 && found < 2; list++)
        for (int i = 0; i < WorldDb_GetGroupClubCount(group, list) && found < 2; i++) {
            const int32_t club = WorldDb_GetGroupClub(group, list, i);
            int32_t ids[WORLDDB_SQUAD_SIZE];
            if (club >= 0 && WorldDb_GetClubPlayerIds(club, ids)) out[found++] = club;
        }
    return found == 2;
}

void MatchRun_SetLaunchSkill(int players)
{
    // As the front end launches a match: level 3, or 2 when side 1 has no
    // human and its team rating lies in the lower half.
    int level = 3;
    if (players < 2 && !(Tweak_LerpByTeamRating(1, 0.0f, 1.0f) > 0.5f)) level = 2;
    Competition_SetSkillLevel(level);
}

bool MatchRun_UseClubs(int32_t home, int32_t away, int players)
{
    const int32_t clubs[2] = {home, away};
    for (int32_t club : clubs) {
        int32_t ids[WORLDDB_SQUAD_SIZE];
        if (!WorldDb_GetClubPlayerIds(club, ids)) return false;
    }
    CustomBoot_SetUpFriendly(clubs, CustomBoot_GetRoundKind(), players);
    return true;
}
