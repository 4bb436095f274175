// The system keyboard: the current and previous state of every key, by key
// code (platform/input/InputKeys.h), refreshed once per frame.
#pragma once
#include <cstdint>

struct KeyboardParams {
    int32_t tag;
    int32_t allowWindowsKey; // default 1
    int32_t exclusive;       // default 0
    int32_t foreground;      // default 0
};

// Fills the defaults and the module tag; returns the tag.
int32_t Keyboard_GetDefaults(KeyboardParams *params);
// Opens the shared input interface when needed, clears both key states and
// pushes Keyboard_DeInit on the main shutdown stack.
void Keyboard_Init(KeyboardParams *params);
void Keyboard_DeInit();
int Keyboard_IsInitialised();

// Once per frame: the current state becomes the previous one and the device
// is read. When the read and a re-acquire both fail the current state stays
// as it was, so no key changes this frame.
void Keyboard_Update();

// 1 while the key is down (codes 0..255; anything else answers 0).
int Keyboard_IsKeyDown(int32_t code);
// 1 in the frame the key went down.
int Keyboard_IsKeyPressed(int32_t code);
// 1 in the frame the key went up.
int Keyboard_IsKeyReleased(int32_t code);
// 1 while Caps Lock is toggled on.
int Keyboard_IsCapsLockOn();

// The Latin-1 character of a key on a UK layout, 0 when it has none. Letters
// are upper case when exactly one of shift and caps lock is set; other keys
// take their shifted character with shift.
int Keyboard_KeyToChar(int32_t code, int shift, int capsLock);
// Writes the key's name (at most 16 bytes with the terminator); 1, or 0 with
// "[?]" for a key without a name.
int Keyboard_GetKeyName(int32_t code, char *out);
