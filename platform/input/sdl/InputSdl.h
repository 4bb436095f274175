// SDL input backend (selected with INPUT_BACKEND_SDL; see InputDevice.h).
//
// The default backend:
//  - It never pumps or takes events from SDL's queue: the window module pumps
//    them as usual and this backend reads *state*. Keyboard keys and Caps Lock
//    come from SDL_GetKeyboardState / SDL_GetModState, the cursor from
//    SDL_GetMouseState, so they are as fresh as the window's last pump.
//  - Mouse movement, wheel and buttons are seen through an SDL event watch
//    (SDL_AddEventWatch), which observes each event as it is queued without
//    removing it; the watch keeps absolute totals and a small event buffer.
//  - Pads are refreshed with SDL_JoystickUpdate when polled. A pad that SDL's
//    controller database knows is presented in a fixed layout (10 buttons:
//    A, B, X, Y, left and right shoulder, back, start, left and right stick;
//    the d-pad as one hat, left stick X/Y, right stick Z/Z-rotation, the two
//    triggers as sliders that rest at 128 and read 255 fully pulled); any
//    other joystick as its own buttons, hats and axes. Besides SDL's own
//    database, "gamecontrollerdb.txt" in the data folder is loaded when
//    present, then the user's own file of that name in the program's
//    configuration folder (OsPath_GetConfigFolder; later mappings win);
//    never one in the current folder.
//  - A pad's instance identity is stable across unplugging: vendor, product,
//    a hash of SDL's device GUID and serial number, and an ordinal that tells
//    identical pads without serial numbers apart. An unplugged pad is taken
//    back by the first attached pad with the same device GUID (and serial).
//  - Force feedback goes through SDL's haptic devices; a pad with only rumble
//    motors plays constant and periodic effects as rumble.
//  - The clipboard is SDL's (UTF-8 converted to and from Latin-1); without a
//    running video subsystem it is kept inside the process.
#pragma once

// The key code (InputKeys.h) of an SDL scancode; 0 for keys the game has no code for.
int InputSdl_KeyFromScancode(int scancode);
