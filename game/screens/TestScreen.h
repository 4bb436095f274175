// The main menu (screen "TestScreen"): the base of the screen stack once
// the start screen is left. Nine buttons each prepare and open the next
// screen; the menu hides its buttons while something else draws over it,
// sends the user back to the custom career after a career match, draws a
// small cursor beside the focused button and checks the competition names
// for two cheat names on every entry.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

// 0 shown; 1 gadgets hidden and input swallowed; any other value input
// swallowed with the gadgets left as they are.
enum TestScreenMenuMode : int32_t {
    MENUMODE_SHOWN = 0,
    MENUMODE_HIDDEN = 1,
};

enum TestScreenButton : int32_t {
    MAINMENU_FRIENDLY = 0,
    MAINMENU_RETRO,
    MAINMENU_PRESET,
    MAINMENU_DIY,
    MAINMENU_CAREER,
    MAINMENU_NAME_EDITOR,
    MAINMENU_OPTIONS,
    MAINMENU_EXTRAS,
    MAINMENU_LOAD,
    MAINMENU_BUTTONS,
};

// Menu sections the buttons choose.
enum TestScreenSection : int32_t {
    MENUSECTION_FRIENDLY = 0,
    MENUSECTION_DIY = 2,
    MENUSECTION_OPTIONS = 3,
    MENUSECTION_NAME_EDITOR = 4,
    MENUSECTION_SAVES = 5,
};

constexpr int32_t TESTSCREEN_NO_COMPETITION = 8;
constexpr float TESTSCREEN_CURSOR_MIRROR_X = 256.0f;

// Set by the first cheat name (and the data editor); never cleared. The
// squad selection reads it.
extern int32_t ScoreEntrySwitch;

int TestScreen_GetMenuMode();
void TestScreen_SetMenuMode(int mode);
void TestScreen_SetReturnToCareer(int flag);
int TestScreen_GetReturnToCareer();
int TestScreen_GetCursorVisible();

void TestScreen_Bind(Screen *screen);
int TestScreen_OnEnter(Screen *screen);
void TestScreen_OnResume(Screen *screen);
// 1 lets the default navigation have the code, 0 swallows it.
int TestScreen_FilterInput(Screen *screen, int port, int code);
void TestScreen_OnUpdate(Screen *screen);
void TestScreen_DrawCursorSprite(Screen *screen);
void TestScreen_CheckCheatNames();

void TestScreen_OnFriendly(SelectableButton *button);
void TestScreen_OnPresetCompetition(SelectableButton *button);
void TestScreen_OnDiyCompetition(SelectableButton *button);
void TestScreen_OnOptions(SelectableButton *button);
void TestScreen_OnNameEditor(SelectableButton *button);
void TestScreen_OnExtras(SelectableButton *button);
void TestScreen_OnRetro(SelectableButton *button);
void TestScreen_OnLoad(SelectableButton *button);
void TestScreen_OnCustomCareer(SelectableButton *button);

// Where the cursor sprite goes for a focused gadget whose anchored top-left
// is (x, y) and width w: left and right edges and top (mirrored: right <
// left).
void TestScreen_CursorRect(float x, float y, float w, float spriteWidth, float *left, float *right, float *top);
