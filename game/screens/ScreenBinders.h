// Stands in for the binders of the front-end screens until the screens are
// built: a binder installs no handler, so every screen keeps the default
// behaviour, except the match statistics (binder 46), which counts as shown
// on entry and closes itself after three seconds so that no match waits on
// it.
#pragma once

struct Screen;

// Binds the screen with the dispatcher's binder number (0 to 46).
void ScreenBinders_Bind(int binder, Screen *screen);
