// A computer-v-computer match of the default length through the real game
// frame (custom boot, null drawing device, null sound), over a copy of the
// build's default data set, on the test clock. Used by the match tests and
// the match benchmark.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/TestEngine.h"

// <build>/bin/data, or "" when it has not been built.
std::string MatchRun_BuiltData();

// The folders a custom-boot game starts from: `data` gets a copy of the
// build's default data set and a "tw.ini" that boots straight into a match
// with `players` controller ports; `user` gets a registry naming the
// language and becomes the documents and settings folder (TW_DOCUMENTS_DIR,
// TW_CONFIG_DIR). False when the data set has not been built.
bool MatchRun_PrepareFolders(const TestTempDir &data, const TestTempDir &user, int players);
// Names the clubs of a custom-boot match, as the custom boot names its own:
// after the game's initialise and before its first frame, the single-match
// competition, the fixture, both team sheets and the match information are
// made again for `home` and `away`; `players` gives the ports as the boot
// does. False when either club has no squad.
bool MatchRun_UseClubs(int32_t home, int32_t away, int players = 0);
// The computer skill level of the competition record, set as the front
// end's match launch sets it for `players` human ports (the custom boot
// leaves the record's level, the lowest): 3, or 2 when side 1 is the
// computer's and its team rating lies in the lower half. A test that plays
// at a launched match's level calls it in its frame-0 step (before the
// frame); MatchRun_Play itself keeps the custom boot's level.
void MatchRun_SetLaunchSkill(int players);
// The first two clubs of a club group of the world database (8 and 9 are
// national teams); false when the group has fewer.
bool MatchRun_GroupClubs(int group, int32_t out[2]);
// What the game's start stands on, over the data folder: the test engine,
// the files, the registry, the timers and the file wrapper.
void MatchRun_StartEngine(const std::string &dataFolder);

struct MatchRunResult {
    int started;          // the match was reached
    int ended;            // the match left its running state before the cap
    int frames;           // game frames run in the match
    int goals[2];
    int32_t clockSeconds; // the match clock when it ended
    uint64_t ticks;       // match ticks run
    int phase;            // the match state at the last frame
};

// Starts the game into the match (seeded with `seed`), runs frames until the
// match is over or `maxFrames` have run, and shuts the game down. `paced`:
// the test clock moves on by itself while the present waits for the frame
// pace; otherwise it is put 20 ms on before each frame so the present never
// waits. `eachFrame` (may be empty) runs around every frame with its index
// and 0 before, 1 after. `players` 1 gives controller port 0 to side 0 (2:
// port 1 to side 1 as well).
// A period's kick-off waits while the men walk from the line-up to their
// places (about 15 s). Match tests about other things start from the men on
// their places: by default the harness puts them there the frame the
// kick-off is staged, so play starts within the first second. 1 lets them
// walk, as in the game.
void MatchRun_SetKickOffWalk(int walk);
// The harness step behind it, run after every game frame (the GL harness
// runs it too).
void MatchRun_SkipKickOffWalk();

// The half-time and extra-time intervals. A match with a human side waits
// in its interval until the player presses skip; nothing in a test presses
// it, so the harness does, through the presentation's pad input (button 4,
// as a pad's skip button reaches it), after every game frame.
enum MatchRunInterval {
    MATCHRUN_INTERVAL_WAIT = 0,     // nothing answers: a test presses skip itself
    MATCHRUN_INTERVAL_ANSWER = 1,   // the default: an interval that waits for the player is skipped
    MATCHRUN_INTERVAL_SKIP_ALL = 2, // every interval is skipped, a computer match's 30 s too
};
// Holds for later runs until set again.
void MatchRun_SetIntervalSkip(int mode);
// The harness step behind it, run after every game frame (the GL harness
// runs it too): presses skip while an interval step runs that the mode
// answers. 1 when it pressed.
int MatchRun_AnswerInterval();
// Presses skip once through the presentation's pad input, as a pad's skip
// button reaches it.
void MatchRun_PressSkip();

// How a run starts the engine under the game. 0 (the default): the test
// engine's bottom modules only (files, registry, timers): no window and no
// graphics or scene modules, so the men have no body models and the ball
// meets no body. 1: the game's own start (window on the driver
// SDL_VIDEODRIVER names, offscreen when unset; the null drawing device; the
// maths library from the build), so the men's bodies load and the ball
// strikes them as in the game. Holds for later runs until set again.
void MatchRun_SetGameStart(int gameStart);

// 1 once play runs with no restart being taken and no pass in flight: after
// a kick-off, its pass has reached its man (or ended), so a test that sets
// its own scene then is not undone by the kick-off's receiver taking the
// ball and the port.
int MatchRun_IsOpenPlay();

MatchRunResult MatchRun_Play(uint32_t seed, int paced, int maxFrames,
                             const std::function<void(int frame, int after)> &eachFrame = {}, int players = 0);
