/*
 * Forwards input calls to one of two backend tables and keeps the reference count that decides
 * when that backend opens and closes. The kind is chosen first, the first open fetches its table
 * and runs its open, and the last close drops the table again. The table pointer is non-null
 * exactly while the count is above zero, so the wrappers test that pointer alone to learn whether
 * the interface is open. The text and key code helpers at the end use none of this state and work
 * while the interface is closed.
 */
#include "platform/input/InputDevice.h"

#include "platform/input/InputBackend.h"
#include "platform/input/InputKeys.h"

#include <cstring>

namespace {
int s_kind = INPUT_BACKEND_SDL;
const InputBackend *s_backend = nullptr; // set while open
int s_refs = 0;

// Asked only by the first open, so a chosen kind takes effect there and not before.
const InputBackend *Chosen()
{
    return s_kind == INPUT_BACKEND_SCRIPTED ? InputScripted_GetBackend() : InputSdl_GetBackend();
}
} // namespace

int InputDevice_SelectBackend(int kind)
{
    if (kind != INPUT_BACKEND_SDL && kind != INPUT_BACKEND_SCRIPTED) return INPUT_ERR_INVALID_PARAM;
    // Refusing while references are held keeps s_kind in step with the table in use, so
    // InputDevice_GetBackend names the running backend.
    if (s_refs > 0) return INPUT_ERR_ACQUIRED;
    s_kind = kind;
    return INPUT_OK;
}

int InputDevice_GetBackend() { return s_kind; }

int InputDevice_Open()
{
    // Later opens only count. After two opens, one close takes the count from 2 to 1 and the
    // devices stay open.
    if (s_refs > 0) {
        s_refs++;
        return INPUT_OK;
    }
    const InputBackend *b = Chosen();
    int r = b->open();
    // Only negative results are failures. Neither the table nor the count has changed yet, so a
    // later open starts afresh.
    if (r < 0) return r;
    s_backend = b;
    s_refs = 1;
    return INPUT_OK;
}

void InputDevice_Close()
{
    // A surplus close is ignored; otherwise the count would go below zero and the next open would
    // not bring it to 1.
    if (s_refs <= 0) return;
    if (--s_refs == 0) {
        s_backend->close();
        s_backend = nullptr;
    }
}

int InputDevice_IsOpen() { return s_refs > 0; }

// Every call below answers "not initialised" while the interface is closed,
// so a module used out of order fails cleanly instead of touching SDL.
#define TW_INPUT_CALL(fn, ...) (s_backend ? s_backend->fn(__VA_ARGS__) : INPUT_ERR_NOT_INITIALISED)

int InputDevice_KeyboardAcquire() { return TW_INPUT_CALL(keyboardAcquire); }

int InputDevice_KeyboardRead(uint8_t keys[256]) { return TW_INPUT_CALL(keyboardRead, keys); }

int InputDevice_KeyboardCapsLock() { return s_backend ? s_backend->keyboardCapsLock() : 0; }

int InputDevice_MouseAcquire() { return TW_INPUT_CALL(mouseAcquire); }

void InputDevice_MouseGetCaps(int32_t *buttons, int32_t *axes)
{
    if (s_backend) {
        s_backend->mouseGetCaps(buttons, axes);
        return;
    }
    if (buttons) *buttons = 0;
    if (axes) *axes = 0;
}

int InputDevice_MouseReadState(InputMouseState *out) { return TW_INPUT_CALL(mouseReadState, out); }

int InputDevice_MouseReadEvents(InputMouseEvent *out, int32_t max, int32_t *count)
{
    // Cleared before the call so that a closed interface also reports no events.
    if (count) *count = 0;
    return TW_INPUT_CALL(mouseReadEvents, out, max, count);
}

void InputDevice_GetCursorPos(int32_t *x, int32_t *y)
{
    if (s_backend) {
        s_backend->getCursorPos(x, y);
        return;
    }
    if (x) *x = 0;
    if (y) *y = 0;
}

void InputDevice_SetCursorPos(int32_t x, int32_t y)
{
    if (s_backend) s_backend->setCursorPos(x, y);
}

int32_t InputDevice_PadCount() { return s_backend ? s_backend->padCount() : 0; }

InputPad *InputDevice_PadOpen(int32_t index) { return s_backend ? s_backend->padOpen(index) : nullptr; }

void InputDevice_PadClose(InputPad *pad)
{
    if (s_backend && pad) s_backend->padClose(pad);
}

// Serves pads and effects alike. The handle is tested first, so a null one gives INPUT_ERR_POINTER
// even while the interface is closed. The handle expression is evaluated twice, so pass a plain
// variable. __VA_OPT__ drops the comma for calls with no further arguments.
#define TW_INPUT_PAD_CALL(fn, pad, ...) \
    (!(pad) ? INPUT_ERR_POINTER : TW_INPUT_CALL(fn, pad __VA_OPT__(, ) __VA_ARGS__))

int InputDevice_PadGetInfo(InputPad *pad, InputPadInfo *out) { return TW_INPUT_PAD_CALL(padGetInfo, pad, out); }
int InputDevice_PadPoll(InputPad *pad) { return TW_INPUT_PAD_CALL(padPoll, pad); }
int InputDevice_PadAcquire(InputPad *pad) { return TW_INPUT_PAD_CALL(padAcquire, pad); }
int InputDevice_PadUnacquire(InputPad *pad) { return TW_INPUT_PAD_CALL(padUnacquire, pad); }
int InputDevice_PadRead(InputPad *pad, InputPadState *out) { return TW_INPUT_PAD_CALL(padRead, pad, out); }

int InputDevice_PadGetImageInfo(InputPad *pad, InputPadImageHeader *header, InputPadImageEntry *entries,
                                int32_t capacity)
{
    // Null entries are accepted only with capacity 0, the call that just learns the count. A bad
    // argument is reported ahead of a null pad.
    if (!header || capacity < 0 || (capacity > 0 && !entries)) return INPUT_ERR_INVALID_PARAM;
    return TW_INPUT_PAD_CALL(padGetImageInfo, pad, header, entries, capacity);
}

int InputDevice_EffectCreate(InputPad *pad, const InputEffectParams *params, InputEffect **out)
{
    // Cleared ahead of every check, so the caller holds null after any refusal made here.
    if (out) *out = nullptr;
    if (!params || !out) return INPUT_ERR_INVALID_PARAM;
    return TW_INPUT_PAD_CALL(effectCreate, pad, params, out);
}

int InputDevice_EffectSetParams(InputEffect *effect, const InputEffectParams *params)
{
    if (!params) return INPUT_ERR_INVALID_PARAM;
    return TW_INPUT_PAD_CALL(effectSetParams, effect, params);
}

int InputDevice_EffectStart(InputEffect *effect, uint32_t iterations)
{
    return TW_INPUT_PAD_CALL(effectStart, effect, iterations);
}

int InputDevice_EffectStop(InputEffect *effect) { return TW_INPUT_PAD_CALL(effectStop, effect); }
int InputDevice_EffectUnload(InputEffect *effect) { return TW_INPUT_PAD_CALL(effectUnload, effect); }

void InputDevice_EffectRelease(InputEffect *effect)
{
    if (s_backend && effect) s_backend->effectRelease(effect);
}

int InputDevice_PadSetAutoCenter(InputPad *pad, int32_t on) { return TW_INPUT_PAD_CALL(padSetAutoCenter, pad, on); }
int InputDevice_PadGetAutoCenter(InputPad *pad, int32_t *on) { return TW_INPUT_PAD_CALL(padGetAutoCenter, pad, on); }
int InputDevice_PadSetGain(InputPad *pad, int32_t gain) { return TW_INPUT_PAD_CALL(padSetGain, pad, gain); }
int InputDevice_PadGetGain(InputPad *pad, int32_t *gain) { return TW_INPUT_PAD_CALL(padGetGain, pad, gain); }
int InputDevice_PadSendCommand(InputPad *pad, int32_t command)
{
    return TW_INPUT_PAD_CALL(padSendCommand, pad, command);
}

int InputDevice_ClipboardSet(const char *text)
{
    if (!text) return INPUT_ERR_INVALID_PARAM;
    return TW_INPUT_CALL(clipboardSet, text);
}

int32_t InputDevice_ClipboardGet(char *out, int32_t size)
{
    if (!out || size <= 0) return -1;
    // Leaves a terminated empty string even when the interface is closed and the answer is -1.
    out[0] = 0;
    return s_backend ? s_backend->clipboardGet(out, size) : -1;
}

// Each sequence becomes one byte: the lead byte gives the top bits and the number of continuation
// bytes, each of which adds six bits. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. E2 82 AC gives
// 0x20AC, which is beyond 0xFF and becomes '?'. Null input counts as empty text.
int32_t InputDevice_Utf8ToLatin1(const char *utf8, char *out, int32_t size)
{
    if (!out || size <= 0) return 0;
    int32_t n = 0;
    const unsigned char *p = (const unsigned char *)(utf8 ? utf8 : "");
    // One byte stays free for the terminator, so longer text is cut at size - 1 characters.
    while (*p && n < size - 1) {
        uint32_t c = *p;
        int extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
        } else {
            // A stray continuation or invalid lead byte stands for one unknown character.
            out[n++] = '?';
            p++;
            continue;
        }
        p++;
        int ok = 1;
        for (int i = 0; i < extra; i++) {
            // The byte that breaks a sequence is not consumed but decoded next as a lead: C3 41
            // gives "?A". The terminating zero fails this test too, which keeps a cut-off sequence
            // from reading past the end.
            if ((*p & 0xC0) != 0x80) {
                ok = 0;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
            p++;
        }
        out[n++] = (ok && c <= 0xFF) ? (char)c : '?';
    }
    out[n] = 0;
    return n;
}

// Bytes from 0x80 up become two: 0xE9 gives C0 | 3 = C3 and 80 | 0x29 = A9.
int32_t InputDevice_Latin1ToUtf8(const char *latin1, char *out, int32_t size)
{
    if (!out || size <= 0) return 0;
    int32_t n = 0;
    const unsigned char *p = (const unsigned char *)(latin1 ? latin1 : "");
    for (; *p; p++) {
        if (*p < 0x80) {
            if (n + 1 > size - 1) break;
            out[n++] = (char)*p;
        } else {
            // Stops before a character that does not fit whole, so the output never ends in half a
            // sequence. With size 2, a lone 0xE9 yields an empty string.
            if (n + 2 > size - 1) break;
            out[n++] = (char)(0xC0 | (*p >> 6));
            out[n++] = (char)(0x80 | (*p & 0x3F));
        }
    }
    out[n] = 0;
    return n;
}

namespace {
// Linux key codes past the first 83 (which are the set-1 codes themselves).
struct LinuxKey {
    int16_t code;
    uint8_t key;
};
// Searched from the start by code, so the order of the rows does not matter.
const LinuxKey kLinuxKeys[] = {
    {86, KEY_BACKSLASH},   {87, KEY_F11},           {88, KEY_F12},          {89, KEY_INTERNATIONAL1},
    {92, KEY_CONVERT},     {93, KEY_KANA},          {94, KEY_NO_CONVERT},   {96, KEY_KEYPAD_ENTER},
    {97, KEY_RIGHT_CONTROL}, {98, KEY_KEYPAD_DIVIDE}, {99, KEY_PRINT_SCREEN}, {100, KEY_RIGHT_ALT},
    {102, KEY_HOME},       {103, KEY_UP},           {104, KEY_PAGE_UP},     {105, KEY_LEFT},
    {106, KEY_RIGHT},      {107, KEY_END},          {108, KEY_DOWN},        {109, KEY_PAGE_DOWN},
    {110, KEY_INSERT},     {111, KEY_DELETE},       {113, KEY_MUTE},        {114, KEY_VOLUME_DOWN},
    {115, KEY_VOLUME_UP},  {116, KEY_POWER},        {117, KEY_KEYPAD_EQUALS}, {119, KEY_PAUSE},
    {121, KEY_KEYPAD_COMMA}, {124, KEY_YEN},        {125, KEY_LEFT_WINDOWS}, {126, KEY_RIGHT_WINDOWS},
    {127, KEY_APPLICATION}, {140, KEY_CALCULATOR},  {142, KEY_SLEEP},       {155, KEY_MAIL},
    {156, KEY_WEB_FAVORITES}, {157, KEY_MY_COMPUTER}, {158, KEY_WEB_BACK},  {159, KEY_WEB_FORWARD},
    {163, KEY_NEXT_TRACK}, {164, KEY_PLAY_PAUSE},   {165, KEY_PREVIOUS_TRACK}, {166, KEY_MEDIA_STOP},
    {172, KEY_WEB_HOME},   {173, KEY_WEB_REFRESH},  {183, KEY_F13},         {184, KEY_F14},
    {185, KEY_F15},        {217, KEY_WEB_SEARCH},   {226, KEY_MEDIA_SELECT},
};
} // namespace

int InputDevice_KeyFromLinuxCode(int32_t code)
{
    // These codes are returned unchanged before the table is searched, so a row for one of them
    // would have no effect.
    if (code >= KEY_ESCAPE && code <= KEY_KEYPAD_PERIOD) return code;
    for (const LinuxKey &k : kLinuxKeys)
        if (k.code == code) return k.key;
    // Gaps in the table end here: 111 and 113 have rows, 112 has none and gives 0.
    return 0;
}
