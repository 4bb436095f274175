// SDL input backend (selected with INPUT_BACKEND_SDL; see InputDevice.h).
#pragma once

// The key code (InputKeys.h) of an SDL scancode; 0 for keys the game has no code for.
int InputSdl_KeyFromScancode(int scancode);
