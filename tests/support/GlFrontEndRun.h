// The game's own start to its front end on the offscreen GL device: the
// engine's start-up, the game hooks, the game's initialise (the intro videos
// go to IntroVideos' player, which plays nothing) and frames over a copy of
// the build's default data set, with scripted controller ports (port 1
// connected, a pad) and null sound. Every frame is drawn to the GL back buffer,
// which GlFixture reads. Ends with the game's and the engine's shutdown.
//
// One run per process at a time; the engine's globals are the game's own.
#pragma once
#include <functional>
#include <string>

struct GlFrontEndRunResult {
    int engineStarted; // Core_Initialise succeeded
    int frames;        // game frames run
    unsigned width, height; // the back buffer
};

// Runs up to `maxFrames` game frames (the clock put 20 ms on before each).
// `eachFrame` runs before (after 0) and after (after 1) every frame; it
// answers false to end the run. On failure the reason goes to *error.
// `settings` (may be empty) is the launcher's settings file ("configpc.ini"
// in the user folder), e.g. "[graphics]\nres_x=1280\nres_y=720\n".
GlFrontEndRunResult GlFrontEndRun_Play(int maxFrames, const std::function<bool(int frame, int after)> &eachFrame,
                                       std::string *error = nullptr, const std::string &settings = {});

// The next run plays with the keyboard as a player does: no scripted pads,
// the scripted input backend behind the game's own controller reading, so
// port 0 is the keyboard (the game's default with no controller settings).
// Cleared by the run.
void GlFrontEndRun_UseKeyboard();

// The next run reads the system's own devices through the game's SDL
// backend, as the program does: no scripted keyboard or pads, so a pad the
// test attaches through SDL's virtual joysticks is a player's pad. Cleared
// by the run.
void GlFrontEndRun_UseSystemDevices();

// Holds these keys (InputKeys.h codes) down from the next frame on, every
// other key up; an empty list releases everything. Keyboard runs only.
void GlFrontEndRun_HoldKeys(std::initializer_list<int> codes);

// Holds these menu slots (PadMap key slots: 3 down, 6 select, 5 back, ...)
// on port 1 from the next frame on; an empty list releases everything.
void GlFrontEndRun_Hold(std::initializer_list<int> slots);
