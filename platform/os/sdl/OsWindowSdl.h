// The window's SDL side, for the platform's own backends (the OpenGL device
// draws into the window and needs its SDL handle). Nothing above platform/
// includes this.
#pragma once

struct OsWindow;
struct SDL_Window;

SDL_Window *OsWindow_GetSdlWindow(OsWindow *window);
