// Binds each screen built from the scripts to its screen's code, by name,
// once at load time.
#pragma once

struct Screen;

constexpr int SCREENDISPATCH_SCREENS = 47;

// Hands the screen to the binder of its name; returns the binder's place in
// the table (1 to 47), or 0 when the name matches none (the screen keeps
// the default behaviour).
int Screen_Dispatch(Screen *screen);
// The table's screen names in order (index 0 to 46), null outside.
const char *ScreenDispatch_GetName(int index);
