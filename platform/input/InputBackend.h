// The table of operations each input backend fills. Only InputDevice.cpp
// and the backends include this.
#pragma once
#include "platform/input/InputDevice.h"

// The handles callers hold: the SDL backend points impl at its own record,
// the scripted backend numbers its pads and effects.
struct InputPad {
    // The wrappers in InputDevice.cpp never look inside a handle; they only test it for null.
    void *impl;
    int32_t index;
};

struct InputEffect {
    void *impl;
    int32_t index;
};

// InputDevice.cpp tests the table pointer but not the single entries, so a backend has to fill
// every one the wrappers call.
struct InputBackend {
    // A negative result leaves the interface closed, and close is then not called for that
    // attempt.
    int (*open)();
    void (*close)();

    int (*keyboardAcquire)();
    int (*keyboardRead)(uint8_t keys[256]);
    int (*keyboardCapsLock)();

    int (*mouseAcquire)();
    void (*mouseGetCaps)(int32_t *buttons, int32_t *axes);
    int (*mouseReadState)(InputMouseState *out);
    // count is already 0 on entry if the caller gave one; a null count is passed on as it is.
    int (*mouseReadEvents)(InputMouseEvent *out, int32_t max, int32_t *count);
    void (*getCursorPos)(int32_t *x, int32_t *y);
    void (*setCursorPos)(int32_t x, int32_t y);

    int32_t (*padCount)();
    InputPad *(*padOpen)(int32_t index);
    // Entries from here on that take a pad or an effect get a non-null one, as the wrappers turn
    // null away first.
    void (*padClose)(InputPad *pad);
    int (*padGetInfo)(InputPad *pad, InputPadInfo *out);
    int (*padPoll)(InputPad *pad);
    int (*padAcquire)(InputPad *pad);
    int (*padUnacquire)(InputPad *pad);
    int (*padRead)(InputPad *pad, InputPadState *out);

    int (*effectCreate)(InputPad *pad, const InputEffectParams *params, InputEffect **out);
    int (*effectSetParams)(InputEffect *effect, const InputEffectParams *params);
    int (*effectStart)(InputEffect *effect, uint32_t iterations);
    int (*effectStop)(InputEffect *effect);
    int (*effectUnload)(InputEffect *effect);
    void (*effectRelease)(InputEffect *effect);
    int (*padSetAutoCenter)(InputPad *pad, int32_t on);
    int (*padGetAutoCenter)(InputPad *pad, int32_t *on);
    int (*padSetGain)(InputPad *pad, int32_t gain);
    int (*padGetGain)(InputPad *pad, int32_t *gain);
    int (*padSendCommand)(InputPad *pad, int32_t command);

    int (*clipboardSet)(const char *latin1);
    // out already holds an empty string and size is at least 1 here.
    int32_t (*clipboardGet)(char *out, int32_t size);

    int (*padGetImageInfo)(InputPad *pad, InputPadImageHeader *header, InputPadImageEntry *entries, int32_t capacity);
};

const InputBackend *InputSdl_GetBackend();
const InputBackend *InputScripted_GetBackend();
