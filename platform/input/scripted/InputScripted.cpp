/*
 * Stands in for the input hardware with plain memory. Script calls change one shared record of
 * keys, mouse, pads, effects and clipboard, and the functions in the backend table answer from
 * that same record, so a value stays as set until the next call that changes it. Mouse changes
 * also go into an event buffer, which reading drains. Pads are named by slot in script calls and
 * by a handle holding the slot in backend calls; both pass through one lookup. A pad must be added
 * before it can be opened, and resetting empties the slots.
 */
#include "platform/input/scripted/InputScripted.h"

#include "platform/input/InputBackend.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int MOUSE_BUFFER = 320;

// One pad slot: what the script has set together with what the backend callers have sent. It must
// stay plain data, because AddPad and Reset clear it with memset.
struct ScriptedPad {
    // Set by InputScripted_AddPad and cleared by a reset. Unplugging leaves it set, so the slot
    // keeps its state and settings for a replug.
    int used;
    int attached;
    int opened;
    // PadRead needs this. It drops when a read finds the pad unplugged, so the caller must acquire
    // again after a replug.
    int acquired;
    int pollResult;
    int readCount;
    int command;
    int gain;
    int autoCenter;
    InputPadInfo info;
    InputPadState state;
    // Callers hold the address of this member, so it has to stay inside the static pad array.
    InputPad handle;
};

// Holds a std::string, so the struct as a whole must not be cleared with memset;
// InputScripted_Reset clears it member by member.
struct Scripted {
    int open;
    uint8_t keys[256];
    int capsLock;
    int keyboardReadFails, keyboardAcquireFails;
    int32_t mouseButtons, mouseAxes;
    InputMouseState mouse;
    // Oldest event first; the first eventCount entries are valid.
    InputMouseEvent events[MOUSE_BUFFER];
    int32_t eventCount;
    int overflow;
    int32_t cursorX, cursorY;
    ScriptedPad pads[INPUT_SCRIPTED_MAX_PADS];
    InputScriptedEffect effects[INPUT_SCRIPTED_MAX_EFFECTS];
    // Runs parallel to effects: handle i carries index i.
    InputEffect effectHandles[INPUT_SCRIPTED_MAX_EFFECTS];
    int32_t effectCount;
    int effectCreateResult;
    std::string clipboard;
};

Scripted s;
// A zero-filled record would report a mouse with no buttons. This flag lets the first user fill in
// the defaults once, without overwriting values scripted before Open.
int s_defaultsSet = 0;

// Pad pictures, by slot (none while the header's view count is 0).
struct ScriptedImage {
    InputPadImageHeader header;
    std::vector<InputPadImageEntry> entries;
};
// Kept apart from ScriptedPad because the vector inside would not survive the memset that clears a
// pad.
ScriptedImage s_images[INPUT_SCRIPTED_MAX_PADS];

void SetDefaults()
{
    s.mouseButtons = 5;
    s.mouseAxes = 3;
    s.effectCreateResult = INPUT_OK;
    s_defaultsSet = 1;
}

// The lookup behind both the script calls and the pad handles: a slot outside the array or not yet
// added gives null, which backend calls turn into INPUT_ERR_HANDLE. An unplugged pad is still
// found.
ScriptedPad *PadAt(int slot)
{
    if (slot < 0 || slot >= INPUT_SCRIPTED_MAX_PADS || !s.pads[slot].used) return nullptr;
    return &s.pads[slot];
}

// Appends one event. With 320 waiting, the next one is dropped and overflow is set, which makes
// the next read discard the whole buffer.
void PushMouseEvent(int32_t offset, int32_t data)
{
    if (s.eventCount == MOUSE_BUFFER) {
        s.overflow = 1;
        return;
    }
    s.events[s.eventCount].offset = offset;
    s.events[s.eventCount].data = data;
    s.eventCount++;
}

int Open()
{
    if (!s_defaultsSet) SetDefaults();
    s.open = 1;
    return INPUT_OK;
}

// Ends the open and acquired marks but leaves the scripted devices alone, so pads added earlier
// are there again after the next Open.
void Close()
{
    s.open = 0;
    for (auto &p : s.pads) {
        p.opened = 0;
        p.acquired = 0;
    }
}

int KeyboardAcquire() { return s.keyboardAcquireFails ? INPUT_ERR_NOT_ACQUIRED : INPUT_OK; }

int KeyboardRead(uint8_t keys[256])
{
    if (s.keyboardReadFails) return INPUT_ERR_INPUT_LOST;
    memcpy(keys, s.keys, 256);
    return INPUT_OK;
}

int KeyboardCapsLock() { return s.capsLock; }

int MouseAcquire() { return INPUT_OK; }

void MouseGetCaps(int32_t *buttons, int32_t *axes)
{
    if (buttons) *buttons = s.mouseButtons;
    if (axes) *axes = s.mouseAxes;
}

int MouseReadState(InputMouseState *out)
{
    if (out) *out = s.mouse;
    return INPUT_OK;
}

// Hands over up to max of the oldest events and keeps the rest in order. With 5 waiting and max 2,
// two are copied, the other three move to the front and count becomes 2.
int MouseReadEvents(InputMouseEvent *out, int32_t max, int32_t *count)
{
    // Neither out nor count is written in this case, so a caller must check the result first.
    // Clearing the flag lets the following read work normally.
    if (s.overflow) {
        s.overflow = 0;
        s.eventCount = 0;
        return INPUT_NO_EFFECT;
    }
    int32_t n = s.eventCount < max ? s.eventCount : max;
    // A negative max would otherwise turn into a huge size_t in the copy below.
    if (n < 0) n = 0;
    memcpy(out, s.events, sizeof(InputMouseEvent) * (size_t)n);
    // Source and destination overlap, hence memmove.
    memmove(s.events, s.events + n, sizeof(InputMouseEvent) * (size_t)(s.eventCount - n));
    s.eventCount -= n;
    if (count) *count = n;
    return INPUT_OK;
}

void GetCursorPos(int32_t *x, int32_t *y)
{
    if (x) *x = s.cursorX;
    if (y) *y = s.cursorY;
}

void SetCursorPos(int32_t x, int32_t y)
{
    s.cursorX = x;
    s.cursorY = y;
}

int32_t PadCount()
{
    int32_t n = 0;
    for (auto &p : s.pads)
        if (p.used && p.attached) n++;
    return n;
}

// Counts index down over the attached pads. With slots 0, 1 and 2 added and slot 1 unplugged,
// index 1 opens slot 2.
InputPad *PadOpen(int32_t index)
{
    for (int i = 0; i < INPUT_SCRIPTED_MAX_PADS; i++) {
        ScriptedPad &p = s.pads[i];
        if (!p.used || !p.attached) continue;
        if (index-- == 0) {
            p.opened = 1;
            p.acquired = 1;
            // The slot is stored, not the enumeration index, so the handle keeps meaning the same
            // pad when others are unplugged.
            p.handle.index = i;
            return &p.handle;
        }
    }
    return nullptr;
}

void PadClose(InputPad *pad)
{
    if (ScriptedPad *p = PadAt(pad->index)) {
        p->opened = 0;
        p->acquired = 0;
    }
}

int PadGetInfo(InputPad *pad, InputPadInfo *out)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    if (out) *out = p->info;
    return INPUT_OK;
}

// Answers the scripted result even for an unplugged pad; the loss itself shows up in PadRead.
int PadPoll(InputPad *pad)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    return p->pollResult;
}

int PadAcquire(InputPad *pad)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    if (!p->attached) return INPUT_ERR_UNPLUGGED;
    p->acquired = 1;
    return INPUT_OK;
}

int PadUnacquire(InputPad *pad)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    p->acquired = 0;
    return INPUT_OK;
}

// Checks in order: slot, attached, acquired. After unplug, read and replug, the next read answers
// INPUT_ERR_NOT_ACQUIRED until PadAcquire is called.
int PadRead(InputPad *pad, InputPadState *out)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    if (!p->attached) {
        p->acquired = 0;
        return INPUT_ERR_INPUT_LOST;
    }
    if (!p->acquired) return INPUT_ERR_NOT_ACQUIRED;
    if (out) *out = p->state;
    // Failed reads return above and are not counted.
    p->readCount++;
    return INPUT_OK;
}

// A released effect counts as unknown here, so later calls through its handle answer
// INPUT_ERR_HANDLE. Its record stays visible through InputScripted_GetEffect.
InputScriptedEffect *EffectAt(InputEffect *e)
{
    if (!e || e->index < 0 || e->index >= s.effectCount) return nullptr;
    return s.effects[e->index].live ? &s.effects[e->index] : nullptr;
}

// Takes the next record in order. Releasing does not give a record back, so at most 64 effects can
// be created between two resets, and indices match the order of creation.
int EffectCreate(InputPad *pad, const InputEffectParams *params, InputEffect **out)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    if (!p->attached) return INPUT_ERR_INPUT_LOST;
    // A scripted failure returns before a record is taken, leaving the effect count unchanged.
    if (s.effectCreateResult < 0) return s.effectCreateResult;
    if (s.effectCount == INPUT_SCRIPTED_MAX_EFFECTS) return INPUT_ERR_DEVICE_FULL;
    int i = s.effectCount++;
    InputScriptedEffect &e = s.effects[i];
    memset(&e, 0, sizeof e);
    e.slot = pad->index;
    e.live = 1;
    e.params = *params;
    s.effectHandles[i].index = i;
    *out = &s.effectHandles[i];
    return INPUT_OK;
}

int EffectSetParams(InputEffect *effect, const InputEffectParams *params)
{
    InputScriptedEffect *e = EffectAt(effect);
    if (!e) return INPUT_ERR_HANDLE;
    if (!s.pads[e->slot].attached) return INPUT_ERR_INPUT_LOST;
    // The axes are fixed when an effect is created.
    InputEffectParams kept = *params;
    kept.axisCount = e->params.axisCount;
    e->params = kept;
    e->updates++;
    return INPUT_OK;
}

int EffectStart(InputEffect *effect, uint32_t)
{
    InputScriptedEffect *e = EffectAt(effect);
    if (!e) return INPUT_ERR_HANDLE;
    if (!s.pads[e->slot].attached) return INPUT_ERR_INPUT_LOST;
    // No time passes here: playing stays 1, whatever the effect's duration, until a stop, unload,
    // release or reset.
    e->playing = 1;
    e->starts++;
    return INPUT_OK;
}

int EffectStop(InputEffect *effect)
{
    InputScriptedEffect *e = EffectAt(effect);
    if (!e) return INPUT_ERR_HANDLE;
    e->playing = 0;
    return INPUT_OK;
}

int EffectUnload(InputEffect *effect)
{
    InputScriptedEffect *e = EffectAt(effect);
    if (!e) return INPUT_ERR_HANDLE;
    e->playing = 0;
    return INPUT_OK;
}

void EffectRelease(InputEffect *effect)
{
    if (InputScriptedEffect *e = EffectAt(effect)) {
        e->live = 0;
        e->playing = 0;
    }
}

int PadSetAutoCenter(InputPad *pad, int32_t on)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    p->autoCenter = on ? 1 : 0;
    return INPUT_OK;
}

int PadGetAutoCenter(InputPad *pad, int32_t *on)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    *on = p->autoCenter;
    return INPUT_OK;
}

int PadSetGain(InputPad *pad, int32_t gain)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    if (gain < 0 || gain > 10000) return INPUT_ERR_INVALID_PARAM;
    p->gain = gain;
    return INPUT_OK;
}

int PadGetGain(InputPad *pad, int32_t *gain)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    *gain = p->gain;
    return INPUT_OK;
}

int PadSendCommand(InputPad *pad, int32_t command)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    p->command = command;
    return INPUT_OK;
}

int ClipboardSet(const char *latin1)
{
    s.clipboard = latin1;
    return INPUT_OK;
}

// Cuts the text to fit size with its terminator: "abcdef" with size 4 gives "abc" and returns 3.
// An empty clipboard answers -1, not 0.
int32_t ClipboardGet(char *out, int32_t size)
{
    if (s.clipboard.empty()) return -1;
    int32_t n = (int32_t)s.clipboard.size();
    if (n > size - 1) n = size - 1;
    memcpy(out, s.clipboard.data(), (size_t)n);
    out[n] = 0;
    return n;
}

int PadGetImageInfo(InputPad *pad, InputPadImageHeader *header, InputPadImageEntry *entries, int32_t capacity)
{
    ScriptedPad *p = PadAt(pad->index);
    if (!p) return INPUT_ERR_HANDLE;
    const ScriptedImage &image = s_images[pad->index];
    if (image.header.viewCount == 0) return INPUT_ERR_UNSUPPORTED;
    *header = image.header;
    // Reports the full number even when capacity is smaller: 5 entries with capacity 2 copy two
    // and still report 5, so a caller can learn the size it needs first.
    header->entryCount = (int32_t)image.entries.size();
    for (int32_t i = 0; i < capacity && i < header->entryCount; i++)
        entries[i] = image.entries[(size_t)i];
    return INPUT_OK;
}

const InputBackend kBackend = {
    Open, Close,
    KeyboardAcquire, KeyboardRead, KeyboardCapsLock,
    MouseAcquire, MouseGetCaps, MouseReadState, MouseReadEvents, GetCursorPos, SetCursorPos,
    PadCount, PadOpen, PadClose, PadGetInfo, PadPoll, PadAcquire, PadUnacquire, PadRead,
    EffectCreate, EffectSetParams, EffectStart, EffectStop, EffectUnload, EffectRelease,
    PadSetAutoCenter, PadGetAutoCenter, PadSetGain, PadGetGain, PadSendCommand,
    ClipboardSet, ClipboardGet,
    PadGetImageInfo,
};
} // namespace

const InputBackend *InputScripted_GetBackend() { return &kBackend; }

// Puts the devices back to their defaults but leaves the backend open or closed as it was. Handles
// from before stop resolving, since no slot is used and the effect count is 0.
void InputScripted_Reset()
{
    int open = s.open;
    s.clipboard.clear();
    memset(&s.keys, 0, sizeof s.keys);
    s.capsLock = 0;
    s.keyboardReadFails = s.keyboardAcquireFails = 0;
    memset(&s.mouse, 0, sizeof s.mouse);
    s.eventCount = 0;
    s.overflow = 0;
    s.cursorX = s.cursorY = 0;
    memset(s.pads, 0, sizeof s.pads);
    for (ScriptedImage &image : s_images) {
        image.header = InputPadImageHeader{};
        image.entries.clear();
    }
    memset(s.effects, 0, sizeof s.effects);
    s.effectCount = 0;
    SetDefaults();
    s.open = open;
}

void InputScripted_SetKey(int32_t code, int down)
{
    if (code >= 0 && code < 256) s.keys[code] = down ? 0x80 : 0;
}

void InputScripted_SetCapsLock(int on) { s.capsLock = on ? 1 : 0; }

void InputScripted_SetKeyboardFailure(int readFails, int acquireFails)
{
    s.keyboardReadFails = readFails;
    s.keyboardAcquireFails = acquireFails;
}

void InputScripted_SetMouseCaps(int32_t buttons, int32_t axes)
{
    // Without this, a later Open would find the defaults unset and overwrite the values given
    // here.
    if (!s_defaultsSet) SetDefaults();
    s.mouseButtons = buttons;
    s.mouseAxes = axes;
}

// Each axis that moves gets its own event, carrying the new total, not the step. Two calls with dx
// 5 queue 5 and then 10; a zero step queues nothing.
void InputScripted_MoveMouse(int32_t dx, int32_t dy)
{
    if (dx) {
        s.mouse.x += dx;
        PushMouseEvent(INPUT_MOUSE_X, s.mouse.x);
    }
    if (dy) {
        s.mouse.y += dy;
        PushMouseEvent(INPUT_MOUSE_Y, s.mouse.y);
    }
}

void InputScripted_TurnWheel(int32_t units)
{
    s.mouse.z += units;
    PushMouseEvent(INPUT_MOUSE_Z, s.mouse.z);
}

void InputScripted_SetMouseButton(int32_t button, int down)
{
    if (button < 0 || button >= 8) return;
    s.mouse.buttons[button] = down ? 0x80 : 0;
    PushMouseEvent(INPUT_MOUSE_BUTTON0 + button, down ? 0x80 : 0);
}

void InputScripted_SetCursor(int32_t x, int32_t y)
{
    s.cursorX = x;
    s.cursorY = y;
}

void InputScripted_OverflowMouse() { s.overflow = 1; }

// Takes the lowest unused slot, clears what it held and puts the pad at rest: axes at 127, the
// middle of 0 to 255, and hats at -1 for centred.
int InputScripted_AddPad(const InputPadInfo *info)
{
    if (!s_defaultsSet) SetDefaults();
    for (int i = 0; i < INPUT_SCRIPTED_MAX_PADS; i++) {
        ScriptedPad &p = s.pads[i];
        if (p.used) continue;
        memset(&p, 0, sizeof p);
        s_images[i].header = InputPadImageHeader{};
        s_images[i].entries.clear();
        p.used = 1;
        p.attached = 1;
        p.pollResult = INPUT_OK;
        p.command = -1;
        p.gain = 10000;
        p.autoCenter = 1;
        p.info = *info;
        for (int a = 0; a < INPUT_PAD_MAX_AXES; a++) p.state.axes[a] = 127;
        for (int h = 0; h < INPUT_PAD_MAX_HATS; h++) p.state.hats[h] = -1;
        return i;
    }
    return -1;
}

int InputScripted_AddSimplePad(const char *name, int32_t buttons, int32_t hats, int32_t axes,
                               int32_t forceAxes, int32_t serial)
{
    InputPadInfo info;
    memset(&info, 0, sizeof info);
    snprintf(info.name, sizeof info.name, "%s", name ? name : "");
    info.vendor = 0x1234;
    info.product = 0x5678;
    info.buttonCount = buttons;
    info.hatCount = hats;
    static const int32_t order[4] = {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_Z, INPUT_AXIS_RZ};
    info.axisCount = axes < 4 ? axes : 4;
    for (int a = 0; a < info.axisCount; a++) info.axisSlot[a] = order[a];
    info.forceAxes = forceAxes;
    info.effectCount = forceAxes ? 1 : 0;
    info.productId[0] = 0x34;
    info.productId[1] = 0x12;
    info.productId[2] = 0x78;
    info.productId[3] = 0x56;
    // Bytes 0 to 3 repeat the product and bytes 8 and 9 take the low 16 bits of serial, so serials
    // 1 and 2 give distinct instances while 1 and 65537 do not.
    memcpy(info.instanceId, info.productId, 4);
    info.instanceId[8] = (uint8_t)serial;
    info.instanceId[9] = (uint8_t)(serial >> 8);
    return InputScripted_AddPad(&info);
}

void InputScripted_SetPadButton(int slot, int32_t button, int down)
{
    if (ScriptedPad *p = PadAt(slot))
        if (button >= 0 && button < INPUT_PAD_MAX_BUTTONS) p->state.buttons[button] = down ? 0x80 : 0;
}

void InputScripted_SetPadAxis(int slot, int32_t axisSlot, int32_t raw)
{
    if (ScriptedPad *p = PadAt(slot))
        if (axisSlot >= 0 && axisSlot < INPUT_PAD_MAX_AXES) p->state.axes[axisSlot] = raw;
}

void InputScripted_SetPadHat(int slot, int32_t hat, int32_t hundredths)
{
    if (ScriptedPad *p = PadAt(slot))
        if (hat >= 0 && hat < INPUT_PAD_MAX_HATS) p->state.hats[hat] = hundredths;
}

void InputScripted_SetPadState(int slot, const InputPadState *state)
{
    if (ScriptedPad *p = PadAt(slot)) p->state = *state;
}

void InputScripted_UnplugPad(int slot)
{
    if (ScriptedPad *p = PadAt(slot)) p->attached = 0;
}

void InputScripted_ReplugPad(int slot)
{
    if (ScriptedPad *p = PadAt(slot)) p->attached = 1;
}

void InputScripted_SetPadPollResult(int slot, int result)
{
    if (ScriptedPad *p = PadAt(slot)) p->pollResult = result;
}

int32_t InputScripted_GetPadReadCount(int slot)
{
    ScriptedPad *p = PadAt(slot);
    return p ? p->readCount : 0;
}

void InputScripted_SetEffectCreateResult(int result) { s.effectCreateResult = result; }

int32_t InputScripted_GetEffectCount() { return s.effectCount; }

const InputScriptedEffect *InputScripted_GetEffect(int32_t index)
{
    return (index >= 0 && index < s.effectCount) ? &s.effects[index] : nullptr;
}

int32_t InputScripted_GetPadCommand(int slot)
{
    ScriptedPad *p = PadAt(slot);
    return p ? p->command : -1;
}

int32_t InputScripted_GetPadGain(int slot)
{
    ScriptedPad *p = PadAt(slot);
    return p ? p->gain : 0;
}

int32_t InputScripted_GetPadAutoCenter(int slot)
{
    ScriptedPad *p = PadAt(slot);
    return p ? p->autoCenter : 0;
}

const char *InputScripted_GetClipboard() { return s.clipboard.c_str(); }

void InputScripted_SetPadImage(int slot, const InputPadImageHeader *header, const InputPadImageEntry *entries,
                               int32_t count)
{
    if (!PadAt(slot)) return;
    ScriptedImage &image = s_images[slot];
    image.header = header ? *header : InputPadImageHeader{};
    // Null entries or a count of zero or less give an empty list.
    image.entries.assign(entries, entries + (entries && count > 0 ? count : 0));
}
