// A walk through the front end by keyboard, as a player makes it: from the
// start screen (Return once its text shows), each step presses its key until
// its screen state holds, then checks it and presses the next key. A step
// that cannot be reached fails the test with the step's name and the screen
// it stood on.
#pragma once
#include "tests/support/GlFrontEndRun.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Screen;

// One step of the walk: until `done` holds, `key` is pressed (at most
// `tries` times; a step without a key waits a while for its screen); then
// `check` runs and the walk goes on with `next` pressed (0: none).
struct KeyWalkStep {
    const char *what;
    std::function<bool(Screen *)> done;
    int key;
    int tries;
    std::function<void(Screen *)> check;
    int next;
    // When given, chooses the key to press instead of `key`.
    std::function<int(Screen *)> keyFor = nullptr;
};

struct KeyWalkResult {
    GlFrontEndRunResult run;
    size_t reached; // steps done
    std::string error;
};

// Runs the walk over at most `maxFrames` frames with the keyboard on port 0.
// `atStart` (may be empty) runs once the start screen's text shows, before
// its Return.
KeyWalkResult KeyWalk_Run(const std::vector<KeyWalkStep> &steps, int maxFrames,
                          const std::function<void()> &atStart = nullptr);

// The current screen's name ("" when none); port 0's panel on it; whether
// the gadget of that name has port 0's focus.
const char *KeyWalk_CurrentScreen();
const char *KeyWalk_PortPanel(Screen *s);
bool KeyWalk_FocusIs(Screen *s, const char *gadget);
// Saves the back buffer under test-output/ when the test has failed or
// TW_SAVE_FE_GRABS is set.
void KeyWalk_SaveGrab(const char *name);
// The share of pixels that are not black.
double KeyWalk_Lit(const std::vector<uint32_t> &pixels);
// Pixels of a stretch of the 640 x 512 layout (x0..x1 by y0..y1) that stand
// out from its most common colour: letters on it.
int KeyWalk_LinePixels(const std::vector<uint32_t> &pixels, int x0, int x1, int y0, int y1);
// Every shown text and setting item of the screen has been found in the
// text tables (none reads "!!String Not Found!!").
void KeyWalk_ExpectNoMissingTexts(Screen *s);
// A screen's frame as the player sees it: the screen of that name, a
// picture that is not blank and unlike `previous`, the header's subtitle
// `subtitle` set and printed on the title line (null: the title printed
// there), no missing text. `previous`
// becomes this frame; the frame is saved as `grab` (KeyWalk_SaveGrab).
void KeyWalk_LookAtFrame(Screen *s, const char *screen, const char *subtitle, std::vector<uint32_t> *previous,
                         const char *grab);
