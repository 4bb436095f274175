/*
 * Turns buffered mouse events into per-frame state held in s_mouse. Mouse_Init takes the device's
 * position as the origin and empties the event buffer, so that later events are measured from that
 * point. Mouse_Update then copies the current buttons to the previous ones, applies the new events
 * in order and reads the cursor separately. The query functions only look at the stored state, so
 * their answers change with an update or with one of the setters.
 */
#include "Core/input/Mouse.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/input/InputDevice.h"

#include <cstring>

namespace {
// The most events taken in one read, and the size of the allocated array.
constexpr int EVENT_BUFFER = 16;

struct MouseState {
    MouseParams params;
    int opened;
    InputMouseEvent *events; // from the arena
    int32_t buttonCount, axisCount;
    uint8_t current[8];
    uint8_t previous[8];
    int32_t originX, originY, originZ;
    int32_t moveX, moveY;
    int32_t wheel; // 120 a notch
    int16_t cursorX, cursorY;
    int32_t flag;
    int initialised;
};

MouseState s_mouse;

int ValidButton(int32_t b) { return b >= 0 && b < 8; }

// The locals start at 0, which is what gets stored if the call writes nothing. Positions are
// narrowed to 16 bits.
void ReadCursor()
{
    int32_t x = 0, y = 0;
    InputDevice_GetCursorPos(&x, &y);
    s_mouse.cursorX = (int16_t)x;
    s_mouse.cursorY = (int16_t)y;
}
} // namespace

int32_t Mouse_GetDefaults(MouseParams *params)
{
    int32_t tag = System_GetModuleTag("Mouse.cpp");
    if (params) params->tag = tag;
    return tag;
}

void Mouse_Init(MouseParams *params)
{
    if (params)
        s_mouse.params = *params;
    else
        Mouse_GetDefaults(&s_mouse.params);
    // No button counts as held at the start; the copy into previous further down makes both frames
    // equal, so no press or release is reported.
    memset(s_mouse.current, 0, sizeof s_mouse.current);
    s_mouse.moveX = s_mouse.moveY = s_mouse.wheel = 0;
    s_mouse.buttonCount = s_mouse.axisCount = 0;
    s_mouse.opened = InputDevice_Open() == INPUT_OK;

    s_mouse.events = (InputMouseEvent *)Heap_Alloc(sizeof(InputMouseEvent) * EVENT_BUFFER);
    InputDevice_MouseGetCaps(&s_mouse.buttonCount, &s_mouse.axisCount);
    ReadCursor();
    InputDevice_MouseAcquire();

    InputMouseState st;
    // Zeroed so that the origin is 0 when the read leaves the structure untouched.
    memset(&st, 0, sizeof st);
    InputDevice_MouseReadState(&st);
    s_mouse.originX = st.x;
    s_mouse.originY = st.y;
    s_mouse.originZ = st.z;
    // Events already buffered describe movement before the origin was taken.
    if (s_mouse.events) {
        int32_t n = 0;
        while (InputDevice_MouseReadEvents(s_mouse.events, EVENT_BUFFER, &n) >= 0 && n > 0) {
        }
    }
    s_mouse.flag = 1;
    memcpy(s_mouse.previous, s_mouse.current, sizeof s_mouse.current);
    Destruct_Push(Destruct_GetMainStack(), Mouse_DeInit);
    s_mouse.initialised = 1;
}

void Mouse_DeInit()
{
    Heap_FreeIfNotNull(s_mouse.events);
    // Mouse_Update returns at once without an event array, which also covers a failed allocation
    // in Mouse_Init.
    s_mouse.events = nullptr;
    if (s_mouse.opened) InputDevice_Close();
    s_mouse.opened = 0;
    s_mouse.initialised = 0;
}

int Mouse_IsInitialised() { return s_mouse.initialised; }

void Mouse_Update()
{
    if (!s_mouse.initialised || !s_mouse.events) return;
    int32_t count = 0;
    int r = InputDevice_MouseReadEvents(s_mouse.events, EVENT_BUFFER, &count);
    // A lost device is acquired again and read once more, so input can resume in the same frame.
    if (r == INPUT_ERR_INPUT_LOST || r == INPUT_ERR_NOT_ACQUIRED) {
        InputDevice_MouseAcquire();
        r = InputDevice_MouseReadEvents(s_mouse.events, EVENT_BUFFER, &count);
    }
    // Movement, wheel and cursor keep their last values on this path, because it returns before
    // the events are looked at.
    if (r == INPUT_NO_EFFECT) {
        // Events were lost: only the buttons can be trusted, from the device's state.
        memcpy(s_mouse.previous, s_mouse.current, sizeof s_mouse.current);
        InputMouseState st;
        if (InputDevice_MouseReadState(&st) >= 0)
            for (int b = 0; b < 8; b++) s_mouse.current[b] = (st.buttons[b] & 0x80) ? 0xFF : 0;
        return;
    }
    if (r < 0) return;
    memcpy(s_mouse.previous, s_mouse.current, sizeof s_mouse.current);
    // Events are applied in order, so the last one for an axis or button decides its value for the
    // frame. The second bound keeps the loop inside the array whatever count says.
    for (int32_t i = 0; i < count && i < EVENT_BUFFER; i++) {
        const InputMouseEvent &e = s_mouse.events[i];
        switch (e.offset) {
        // The data is treated as an absolute position: with an origin of 100, an event of 130
        // gives a movement of 30, replacing the earlier value and not adding to it.
        case INPUT_MOUSE_X: s_mouse.moveX = e.data - s_mouse.originX; break;
        case INPUT_MOUSE_Y: s_mouse.moveY = e.data - s_mouse.originY; break;
        // The low 16 bits are taken as signed, so 0xFF88 becomes -120, one notch backwards.
        case INPUT_MOUSE_Z: s_mouse.wheel = (int32_t)(int16_t)e.data - s_mouse.originZ; break;
        default:
            if (e.offset >= INPUT_MOUSE_BUTTON0 && e.offset < INPUT_MOUSE_BUTTON0 + 8)
                s_mouse.current[e.offset - INPUT_MOUSE_BUTTON0] = (e.data & 0x80) ? 0xFF : 0;
            break;
        }
    }
    ReadCursor();
}

int Mouse_IsButtonDown(int32_t b) { return ValidButton(b) && s_mouse.current[b] ? 1 : 0; }

int Mouse_IsButtonPressed(int32_t b)
{
    return ValidButton(b) && s_mouse.current[b] && !s_mouse.previous[b] ? 1 : 0;
}

int Mouse_IsButtonReleased(int32_t b)
{
    return ValidButton(b) && !s_mouse.current[b] && s_mouse.previous[b] ? 1 : 0;
}

int Mouse_SetButton(int32_t b, int down)
{
    if (!ValidButton(b)) return 0;
    // Only the current state changes, so a button that was up last frame counts as pressed
    // straight away. The stored 1 differs from the 0xFF of the device path, but the queries test
    // only for non-zero.
    s_mouse.current[b] = down ? 1 : 0;
    return s_mouse.current[b];
}

int32_t Mouse_GetX() { return s_mouse.cursorX; }
int32_t Mouse_GetY() { return s_mouse.cursorY; }

void Mouse_SetPosition(int32_t x, int32_t y)
{
    InputDevice_SetCursorPos(x, y);
    // Stored here too, so that Mouse_GetX and Mouse_GetY answer with the new position before the
    // next update.
    s_mouse.cursorX = (int16_t)x;
    s_mouse.cursorY = (int16_t)y;
}

int32_t Mouse_GetMoveX() { return s_mouse.moveX; }
int32_t Mouse_GetMoveY() { return s_mouse.moveY; }
// Integer division drops part notches towards zero: 250 gives 2 and -250 gives -2.
int32_t Mouse_GetWheel() { return s_mouse.wheel / 120; }
// Holds until the next wheel event, which replaces the value.
void Mouse_SetWheel(int32_t notches) { s_mouse.wheel = notches * 120; }
int32_t Mouse_GetButtonCount() { return s_mouse.buttonCount; }
int32_t Mouse_GetAxisCount() { return s_mouse.axisCount; }
int32_t Mouse_GetFlag() { return s_mouse.flag; }
void Mouse_SetFlag(int32_t flag) { s_mouse.flag = flag; }
