// The user replay's controls over the match: the port that started the
// replay cycles the cameras, follows a player, zooms and turns the camera,
// plays, pauses, winds, restarts and stops the replay, and can shrink the
// controls to a small panel. When the replay ends the screen goes back to
// the overlay.
#pragma once

struct Screen;
struct SelectableButton;

constexpr int REPLAYMENU_NAME_CHARS = 32; // 31 characters and the end
constexpr int REPLAYMENU_ARROW_MS = 200;
constexpr unsigned REPLAYMENU_DIM_COLOUR = 0x80808080u;
constexpr int REPLAYMENU_PLAYER_CAMERA = 16;
constexpr float REPLAYMENU_SPEED_GROWTH = 1.2f;
constexpr float REPLAYMENU_WIND_SPEED_MAX = 1.0f;
constexpr float REPLAYMENU_ROTATE_SPEED_MAX = 0.05f;
// The shared speed after the hold keys' reset and while no select is held.
constexpr float REPLAYMENU_KEY_RESET_SPEED = 0.05f;
constexpr float REPLAYMENU_IDLE_SPEED = 0.1f;
// Keyboard codes: the minimise toggles, the hold reset and the two winds.
constexpr int REPLAYMENU_KEY_MINIMISE_A = 7;
constexpr int REPLAYMENU_KEY_MINIMISE_B = 77;
constexpr int REPLAYMENU_KEY_HOLD_RESET = 28;
constexpr int REPLAYMENU_KEY_REWIND = 5;
constexpr int REPLAYMENU_KEY_FAST_FORWARD = 6;
// The port's select action in its action record.
constexpr int REPLAYMENU_ACTION_SELECT = 6;
constexpr int REPLAYMENU_INPUT_BACK = 5;

// The replay-state word the replay camera writes: 0 a follow step started,
// 1 the followed player changed.
enum ReplayMenuState {
    REPLAYMENU_FOLLOW_STARTED = 0,
    REPLAYMENU_FOLLOW_CHANGED = 1,
};

enum ReplayMenuHold {
    REPLAYMENU_HOLD_ZOOM_DOWN = 0,
    REPLAYMENU_HOLD_ZOOM_UP,
    REPLAYMENU_HOLD_FAST_FORWARD,
    REPLAYMENU_HOLD_REWIND,
    REPLAYMENU_HOLD_ROTATE_LEFT,
    REPLAYMENU_HOLD_ROTATE_RIGHT,
    REPLAYMENU_HOLDS,
};

void ReplayMenu_Bind(Screen *screen);
void ReplayMenu_OnEnter(Screen *screen);
// Other ports than the replay's are swallowed (0); back from the replay's
// port stops the replay (0); other input passes (1).
int ReplayMenu_InputFilter(Screen *screen, int port, int code);
void ReplayMenu_OnFrame(Screen *screen);
// Written by the replay camera when it follows another player.
void ReplayMenu_SetReplayState(int state);
// Switches between the full and the minimised controls.
void ReplayMenu_ToggleMinimise();

// The camera preset's label key, or null when it shows no label (the player
// camera shows the followed player's name).
const char *ReplayMenu_CameraLabel(int preset);
// "%c.%s" of the first name's first letter and the surname, or the surname
// alone when the first name is empty or begins with a blank.
void ReplayMenu_FormatName(const char *first, const char *surname, char *out, int size);

int ReplayMenu_IsMinimised();
int ReplayMenu_GetHold(int hold);
float ReplayMenu_GetSpeed();
const char *ReplayMenu_GetName();
