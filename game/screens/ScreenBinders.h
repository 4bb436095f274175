// The binders of the front-end screens with code of their own: a binder
// installs the screen's handlers and finds its gadgets; every other screen
// keeps the default behaviour.
#pragma once

struct Screen;

// Binds the screen with the dispatcher's binder number (0 to 46).
void ScreenBinders_Bind(int binder, Screen *screen);
