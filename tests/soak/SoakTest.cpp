// A long run of seeded computer-v-computer matches in one game process, as a
// player leaving one match for the next would: the game starts once, then
// match after match is built, played to its end, left and torn down. What a
// match takes it must give back: the arena, the texture and mesh pools and
// the process's resident memory must not creep from one match to the next.
//
// The matches are shortened by running the match clock faster (the whole
// flow still runs: kick-off, half time, second half, full time, the end of
// match and the tear-down). TW_SOAK_FULL_LENGTH=1 plays them at the shortest
// length a player can choose, by hand.
#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/TSshape.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "game/data/EventQueue.h"
#include "game/match/MatchClock.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsInstance.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kMatches = 100;
// The clock runs this many times faster in a shortened match.
constexpr int kShortRate = 400;
// Frames a match may take before the soak counts it as stuck.
constexpr int kFrameCap = 40000;

struct Balance {
    uint32_t heapBytes;
    uint32_t textures;
    uint32_t meshes;
};

Balance Take()
{
    return Balance{Heap_GetStats(0, 1)->bytesInUse, Texture_GetPoolStats()->usedCount, TSshape_GetPoolStats()->used};
}

// Resident set size in bytes.
uint64_t ResidentBytes()
{
    FILE *f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int n = fscanf(f, "%lu %lu", &size, &resident);
    fclose(f);
    return n == 2 ? (uint64_t)resident * (uint64_t)sysconf(_SC_PAGESIZE) : 0;
}

bool FullLength()
{
    const char *v = getenv("TW_SOAK_FULL_LENGTH");
    return v && *v && strcmp(v, "0") != 0;
}

struct MatchOutcome {
    bool started = false;
    bool ended = false;
    int frames = 0;
};

// One match from the start request to the front end again.
// The custom boot asks for the first match itself; later ones are asked for
// as the front end would.
MatchOutcome PlayOne(uint32_t seed, bool full, bool ask)
{
    MatchOutcome out;
    CRand_Seed(seed);
    if (ask) EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    for (int frame = 0; frame < kFrameCap; frame++) {
        OsClock_AdvanceFake(20000);
        if (Main_GameFrame() != 0) break;
        // What is soaked is the match's memory, not its walk-ons: the men
        // are put on their kick-off places at once.
        MatchRun_SkipKickOffWalk();
        const MatchFlowState state = MatchFlow_GetState();
        if (state == MATCHFLOW_MATCH_RUNNING) {
            // The handler sets the clock up as the match is built; the rate
            // is raised once play is under way.
            if (!out.started && !full) MatchClock_SetRate(kShortRate);
            out.started = true;
            out.frames++;
        } else if (out.started) {
            out.ended = true;
            break;
        }
    }
    // The end-of-match screen's way out: leave, then one frame to tear the
    // match down.
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_LEAVE_MATCH);
    OsClock_AdvanceFake(20000);
    Main_GameFrame();
    OsClock_AdvanceFake(20000);
    Main_GameFrame();
    return out;
}

TEST(SoakTest, HundredMatchesGiveBackWhatEachMatchTakes)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const bool full = FullLength();
    const std::string built = MatchRun_BuiltData();
    TestTempDir data, user;
    ASSERT_TRUE(MatchRun_PrepareFolders(data, user, 0));
    setenv("XDG_RUNTIME_DIR", user.path.c_str(), 1); // the single-instance lock
    setenv("TW_GPU", "null", 1);
    setenv("TW_AUDIO_BACKEND", "null", 1);
    // The maths library lies beside the game program, not beside the test.
    setenv("TW_VECTA_DIR", built.substr(0, built.rfind('/')).c_str(), 1);
    OsClock_SetFake(1, 1000000, 1000000);
    OsClock_SetFakeStep(50);
    File_SetDataFolder(data.path.c_str());

    // As the game's entry starts it.
    GameHooks_Install();
    CoreStartup startup = {};
    snprintf(startup.appName, sizeof(startup.appName), "%s", "Turfwise Soccer");
    ASSERT_TRUE(Core_Initialise(&startup)) << "the engine did not start";
    Main_GameInitialise();

    Balance first{};
    std::vector<uint64_t> rss;
    for (int m = 0; m < kMatches; m++) {
        const MatchOutcome o = PlayOne(9000u + (uint32_t)m, full, m > 0);
        ASSERT_TRUE(o.started) << "match " << m << " never started";
        ASSERT_TRUE(o.ended) << "match " << m << " did not end within " << kFrameCap << " frames";
        ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END) << "match " << m << " was not left";
        const Balance now = Take();
        if (m == 0) first = now;
        rss.push_back(ResidentBytes());
        std::printf("match %d: %d frames, arena %u, textures %u, meshes %u, rss %llu KB\n", m, o.frames,
                    now.heapBytes, now.textures, now.meshes, (unsigned long long)(rss.back() >> 10));
        std::fflush(stdout);
    }
    const Balance last = Take();
    EXPECT_EQ(last.heapBytes, first.heapBytes);
    EXPECT_EQ(last.textures, first.textures);
    EXPECT_EQ(last.meshes, first.meshes);
    // The highest of the ten matches before the last fifty against the
    // highest of the last ten: the sanitizer's quarantine of freed memory
    // makes single readings swing by a percent or so.
    const uint64_t rssAtHalf = *std::max_element(rss.end() - 60, rss.end() - 50);
    const uint64_t rssAtEnd = *std::max_element(rss.end() - 10, rss.end());
    ASSERT_GT(rssAtHalf, 0u);
    EXPECT_LT((double)rssAtEnd, (double)rssAtHalf * 1.02)
        << "resident memory grew from " << rssAtHalf << " to " << rssAtEnd << " bytes over the last 50 matches";

    // The game shuts down; the engine under it stays up until the process
    // ends. Closing the video system unloads the EGL driver the window
    // loaded, and the one block that driver never frees would then show
    // as a leak of an unknown library, past the system libraries'
    // suppressions.
    Main_GameShutdown();
    OsInstance_Release();
    File_SetDataFolder(nullptr);
    OsClock_SetFakeStep(0);
    OsClock_SetFake(0);
    for (const char *v : {"TW_DOCUMENTS_DIR", "TW_CONFIG_DIR", "XDG_RUNTIME_DIR", "TW_GPU", "TW_AUDIO_BACKEND",
                          "TW_VECTA_DIR"})
        unsetenv(v);
}

} // namespace
