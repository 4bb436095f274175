/*
 * Plays the game's front end from start-up to shutdown in a throwaway copy of the data set, with
 * environment, clock, data folder and input replaced for the run. Play sets all of this up before
 * Core_Initialise, runs the frames with the test's callback around each, then shuts down and puts
 * the replacements back. The two Use functions choose the input for the next run and must be
 * called before it; the Hold functions change the input while it is going, usually from the
 * callback.
 */
#include "tests/support/GlFrontEndRun.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Main.h"
#include "game/ui/menu/PadMap.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsInstance.h"
#include "tests/support/GlFixture.h"
#include "tests/support/IntroVideos.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
struct EnvSetting {
    const char *name;
    // Keeps a variable that was unset apart from one set to an empty string.
    bool had;
    std::string old;
};

// The old value is copied before setenv, which may make the pointer from getenv stale.
void Put(std::vector<EnvSetting> &saved, const char *name, const std::string &value)
{
    const char *old = getenv(name);
    saved.push_back({name, old != nullptr, old ? old : ""});
    setenv(name, value.c_str(), 1);
}

// Goes backwards so that a name put twice ends with the value saved first, the one from before the
// run.
void Restore(std::vector<EnvSetting> &saved)
{
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->had) setenv(it->name, it->old.c_str(), 1);
        else unsetenv(it->name);
    }
    saved.clear();
}

bool g_keyboard = false;
bool g_system = false;
std::vector<int> g_keysDown;
} // namespace

void GlFrontEndRun_UseKeyboard() { g_keyboard = true; }
void GlFrontEndRun_UseSystemDevices() { g_system = true; }

// Releases the earlier keys before pressing the new ones, so a key in both lists ends up down.
void GlFrontEndRun_HoldKeys(std::initializer_list<int> codes)
{
    for (int code : g_keysDown) InputScripted_SetKey(code, 0);
    g_keysDown.assign(codes.begin(), codes.end());
    for (int code : g_keysDown) InputScripted_SetKey(code, 1);
}

// Sends a whole fresh record each time, so a slot left out of the list is released. A held slot is
// also marked pressed and given 32767, the largest 16-bit signed value.
void GlFrontEndRun_Hold(std::initializer_list<int> slots)
{
    PadActionRecord d;
    std::memset(&d, 0, sizeof d);
    for (int slot : slots) {
        const int a = PadMap_KeyAction(slot);
        d.held[a] = d.pressed[a] = 1;
        d.value[a] = 32767;
    }
    ScriptedPads_SetDevice(1, &d);
}

GlFrontEndRunResult GlFrontEndRun_Play(int maxFrames, const std::function<bool(int frame, int after)> &eachFrame,
                                       std::string *error, const std::string &settings)
{
    GlFrontEndRunResult r{};
    const std::string built = MatchRun_BuiltData();
    if (built.empty()) {
        if (error) *error = "the build's default data set (bin/data) is missing";
        return r;
    }
    // The folder holding the data set: "/x/bin/data" gives "/x/bin".
    const std::string bin = built.substr(0, built.rfind('/'));
    // Both folders live until the function returns, so they outlast the shutdown and the restoring
    // of the environment that names them.
    TestTempDir data, user;
    std::filesystem::copy(built, data.path, std::filesystem::copy_options::recursive |
                                                std::filesystem::copy_options::overwrite_existing);
    const std::string tw = "[ini]\nsave=0\n";
    TestWriteFile(data.File("tw.ini"), tw.data(), tw.size());
    const std::string registry = "[HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006]\nLanguage=English\n";
    TestWriteFile(user.File("registry.ini"), registry.data(), registry.size());
    if (!settings.empty())
        TestWriteFile(user.File("Turfwise Soccer 2006/configpc.ini"), settings.data(), settings.size());

    std::vector<EnvSetting> saved;
    Put(saved, "TW_DOCUMENTS_DIR", user.path);
    Put(saved, "TW_CONFIG_DIR", user.path);
    Put(saved, "XDG_RUNTIME_DIR", user.path);
    Put(saved, "TW_GPU", "gl");
    Put(saved, "TW_AUDIO_BACKEND", "null");
    Put(saved, "TW_VECTA_DIR", bin);
    // A video driver chosen by the caller stands.
    if (!getenv("SDL_VIDEODRIVER")) Put(saved, "SDL_VIDEODRIVER", "offscreen");

    OsClock_SetFake(1, 1000000, 1000000);
    OsClock_SetFakeStep(50);
    File_SetDataFolder(data.path.c_str());
    IntroVideos_Install();
    // The choices are taken over and cleared before the engine starts, so a failed start does not
    // pass them on to the following run. The locals are still needed at the end, to undo the same
    // input set-up.
    const bool keyboard = g_keyboard, system = g_system;
    g_keyboard = g_system = false;
    g_keysDown.clear();
    // The system devices win if both choices were made; nothing is installed then, so there is
    // nothing to undo either.
    if (system) {
    } else if (keyboard) {
        InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED);
        InputScripted_Reset();
    } else {
        ScriptedPads_Install();
        ScriptedPads_Connect(1, 1);
    }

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
        for (int frame = 0; frame < maxFrames; frame++) {
            OsClock_AdvanceFake(20000);
            // A stop here leaves the frame unrun and uncounted, while a stop after the frame
            // counts it: false at frame 4 gives 4 frames here and 5 below. A frame that answers
            // non-zero is not counted and gets no second callback.
            if (eachFrame && !eachFrame(frame, 0)) break;
            if (Main_GameFrame() != 0) break;
            r.frames++;
            if (eachFrame && !eachFrame(frame, 1)) break;
        }
        // Reached however the loop ended, so a test that stops early still goes through the full
        // shutdown.
        Main_GameShutdown();
        Core_Shutdown();
    } else if (error) {
        *error = "the engine did not start";
    }
    OsInstance_Release();
    if (system) {
    } else if (keyboard) {
        InputScripted_Reset();
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
    } else {
        ScriptedPads_Remove();
    }
    IntroVideos_Remove();
    // The overrides come off only after the shutdown, which thus still runs on the run's own data
    // folder and clock.
    File_SetDataFolder(nullptr);
    OsClock_SetFakeStep(0);
    OsClock_SetFake(0);
    Restore(saved);
    return r;
}
