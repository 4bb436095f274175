// A custom-boot computer match started the way the game starts: the engine's
// own start-up (Core_Initialise: window, OpenGL device on the headless
// offscreen driver, scene modules, cameras, fonts), the game hooks, then the
// game's initialise and frame over a copy of the build's default data set,
// on the test clock, with null sound. Every frame goes through the real
// match render path to the GL back buffer, which GlFixture reads. Ends with
// the game's and the engine's shutdown.
//
// One run per process at a time; the engine's globals are the game's own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct GlMatchRunResult {
    int engineStarted; // Core_Initialise succeeded
    int started;       // the match was reached
    int ended;         // the match left its running state before the cap
    int frames;        // game frames run in the match
    uint32_t width, height; // the back buffer
};

struct GlMatchRunOptions {
    uint32_t seed = 3;
    int maxFrames = 60;
    // The launcher's settings file ("configpc.ini" in the user folder), e.g.
    // "[graphics]\nOPT_SCORE=1\n"; empty: none (every graphics option off).
    std::string settings;
    // Called with the run's copy of the data folder before the game starts,
    // to add fixture files (e.g. character archives); may be empty.
    std::function<void(const std::string &dataFolder)> addData;
    // Both clubs from this club group of the world database (8: national
    // teams; MatchRun_GroupClubs, MatchRun_UseClubs); -1: the custom boot's
    // own clubs.
    int clubGroup = -1;
    // Human controller ports of the custom boot (0: a computer match; 1:
    // port 0 plays the home side; 2: and port 1 the away side).
    int numPlayers = 0;
    // The sound backend the game chooses (TW_AUDIO_BACKEND): "null", or
    // "sdl" for SDL's own driver (SDL_AUDIODRIVER picks it, e.g. "disk").
    std::string audioBackend = "null";
    // Called once the game has initialised, before its first frame (e.g.
    // to set game settings the custom boot leaves at their defaults).
    std::function<void()> beforeFirstFrame;
};

// Runs up to `maxFrames` game frames (the clock put 20 ms on before each, so
// presents never wait). `eachFrame` (may be empty) runs around every frame
// with its index and 0 before, 1 after; the back buffer then holds that
// frame. On failure the reason goes to *error when given.
GlMatchRunResult GlMatchRun_Play(const GlMatchRunOptions &options,
                                 const std::function<void(int frame, int after)> &eachFrame = {},
                                 std::string *error = nullptr);

// While a run is going: the documents folder it gave the game (saves,
// settings, "ScreenShots"); empty otherwise.
const std::string &GlMatchRun_DocumentsFolder();
