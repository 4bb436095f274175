// The file list screen "Load": it stands in front of the save flow's slot
// page, copying the flow's list and detail texts into its gadgets every
// frame and forwarding the player's choices to the flow.
#pragma once

struct Screen;
struct Gadget;

enum LoadMode : int {
    LOAD_MODE_LOAD = 0,
    LOAD_MODE_SAVE = 1,
};
constexpr int LOAD_ROWS = 7;
constexpr int LOAD_DETAIL_ROWS = 5;

// Set by the screens that start a competition load or save.
void Load_SetMode(int mode);
int Load_GetMode();
// The screen "back" returns to (null is ignored).
void Load_SetReturnScreen(const char *name);

void Load_Bind(Screen *screen);
void Load_OnEnter(Screen *screen);
void Load_OnUpdate(Screen *screen);
int Load_FilterInput(Screen *screen, int port, int code);
void Load_OnPopupResult(Screen *screen, int id, int result);
void Load_OnRowActivated(Gadget *gadget);
void Load_ReturnToCaller();
