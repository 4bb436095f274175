/*
 * Boots the game straight into a match over a temporary copy of the data set and steps it frame by
 * frame on a fake clock. The ini file written into the copy turns the custom boot on, and the loop
 * watches the match flow state to learn when play has begun and when it is over. Environment,
 * clock and data folder are replaced before Core_Initialise and put back after the shutdown,
 * whether or not the engine started.
 */
#include "tests/support/GlMatchRun.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/system/CRand.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsInstance.h"
#include "tests/support/GlFixture.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Environment variables the run sets, put back as they were afterwards.
struct EnvSetting {
    const char *name;
    std::string value;
    // False means the variable was unset, so Restore removes it instead of leaving it empty.
    bool had;
    std::string old;
};

void Put(std::vector<EnvSetting> &saved, const char *name, const std::string &value)
{
    // The value is copied into the list before setenv, which may make this pointer stale.
    const char *old = getenv(name);
    saved.push_back({name, value, old != nullptr, old ? old : ""});
    setenv(name, value.c_str(), 1);
}

void Restore(std::vector<EnvSetting> &saved)
{
    // Newest first, so that a name put twice gets back the value it had before the first change.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->had) setenv(it->name, it->old.c_str(), 1);
        else unsetenv(it->name);
    }
    saved.clear();
}

std::string s_documents;

} // namespace

const std::string &GlMatchRun_DocumentsFolder() { return s_documents; }

GlMatchRunResult GlMatchRun_Play(const GlMatchRunOptions &options,
                                 const std::function<void(int frame, int after)> &eachFrame, std::string *error)
{
    GlMatchRunResult r{};
    // For failures before anything global has been changed: it returns the zeroed result and there
    // is nothing to put back.
    auto fail = [&](const char *what) {
        if (error) *error = what;
        return r;
    };
    const std::string built = MatchRun_BuiltData();
    if (built.empty()) return fail("the build's default data set (bin/data) is missing");
    const std::string bin = built.substr(0, built.rfind('/'));

    TestTempDir data, user;
    std::filesystem::copy(built, data.path, std::filesystem::copy_options::recursive |
                                                std::filesystem::copy_options::overwrite_existing);
    const std::string tw = "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=" +
                           std::to_string(options.numPlayers) + "\n";
    TestWriteFile(data.File("tw.ini"), tw.data(), tw.size());
    // Called after the copy and tw.ini are in place, so a test may replace either one's files.
    // GlMatchRun_DocumentsFolder is still empty at this point, as it is set further down.
    if (options.addData) options.addData(data.path);
    const std::string registry = "[HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006]\nLanguage=English\n";
    TestWriteFile(user.File("registry.ini"), registry.data(), registry.size());
    if (!options.settings.empty())
        TestWriteFile(user.File("Turfwise Soccer 2006/configpc.ini"), options.settings.data(), options.settings.size());

    s_documents = user.path;
    std::vector<EnvSetting> saved;
    Put(saved, "TW_DOCUMENTS_DIR", user.path);
    Put(saved, "TW_CONFIG_DIR", user.path);
    Put(saved, "XDG_RUNTIME_DIR", user.path); // the single-instance lock
    Put(saved, "TW_GPU", "gl");
    Put(saved, "TW_AUDIO_BACKEND", options.audioBackend);
    // The maths library lies beside the game program, not beside the test.
    Put(saved, "TW_VECTA_DIR", bin);
    // Only a default: a driver the caller has set is kept.
    if (!getenv("SDL_VIDEODRIVER")) Put(saved, "SDL_VIDEODRIVER", "offscreen");

    // The clock also moves on by itself, so the presents of the start-up
    // (black frames, splash) see their frame pace pass.
    OsClock_SetFake(1, 1000000, 1000000);
    OsClock_SetFakeStep(50);
    File_SetDataFolder(data.path.c_str());

    // As the game's entry does it.
    GameHooks_Install();
    CoreStartup startup = {};
    snprintf(startup.appName, sizeof(startup.appName), "%s", "Turfwise Soccer");
    if (Core_Initialise(&startup)) {
        r.engineStarted = 1;
        GraphicsParams gp;
        Graphics_GetParams(&gp);
        r.width = gp.width;
        r.height = gp.height;
        GlFixture_Adopt(gp.width, gp.height);

        Main_GameInitialise();
        bool clubsNamed = true;
        // The clubs are looked up once the game has initialised and before its first frame. If the
        // group yields no pair, MatchRun_UseClubs is not called and the loop below runs no frame,
        // but both shutdowns still take place.
        if (options.clubGroup >= 0) {
            int32_t clubs[2] = {-1, -1};
            clubsNamed = MatchRun_GroupClubs(options.clubGroup, clubs) && MatchRun_UseClubs(clubs[0], clubs[1]);
        }
        if (options.beforeFirstFrame) options.beforeFirstFrame();
        // Seeded last, so random numbers drawn during the start-up or by beforeFirstFrame do not
        // shift the sequence the match sees.
        CRand_Seed(options.seed);
        bool running = false;
        // The cap also covers the frames before the match. With maxFrames 60 and the match first
        // running after frame 9, at most 51 frames are counted in the result.
        for (int frame = 0; clubsNamed && frame < options.maxFrames; frame++) {
            OsClock_AdvanceFake(20000);
            if (eachFrame) eachFrame(frame, 0);
            if (Main_GameFrame() != 0) break;
            // Both calls come before the callback, so the test sees the state after the walk and
            // the interval have been dealt with.
            MatchRun_SkipKickOffWalk();
            MatchRun_AnswerInterval();
            if (eachFrame) eachFrame(frame, 1);
            if (MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING) {
                running = true;
                r.frames++;
            } else if (running) {
                r.ended = 1;
                break;
            }
        }
        // Stays 0 if the cap ran out before the match was reached, which a caller should check
        // before trusting the frame count.
        r.started = running;
        if (!clubsNamed && error) *error = "the club group has no two clubs with squads";
        Main_GameShutdown();
        Core_Shutdown();
    } else if (error) {
        *error = Core_GetStartupFailure() == CORE_STARTUP_NO_WINDOW ? "the engine could not make its window"
                                                                    : "the engine did not start";
    }
    // A later run in this process takes the lock again.
    OsInstance_Release();
    // Done after the shutdown, so the game closes down while its data folder, clock and
    // environment are still those of the run.
    File_SetDataFolder(nullptr);
    OsClock_SetFakeStep(0);
    OsClock_SetFake(0);
    Restore(saved);
    s_documents.clear();
    return r;
}
