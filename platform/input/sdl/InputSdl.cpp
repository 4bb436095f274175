// SDL input backend; see platform/input/InputDevice.h for what it reads and
// how it shares SDL's events with the window module.
#include "platform/input/InputBackend.h"
#include "platform/input/InputKeys.h"
#include "platform/input/sdl/InputSdl.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsPath.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
constexpr int MAX_PADS = 32;
constexpr int MAX_EFFECTS = 64;
// Events kept between two reads; one more than this marks an overflow.
constexpr int MOUSE_BUFFER = 320;
// Must match the button table in PadRead, whose order defines the button numbers of mapped pads.
constexpr int MAPPED_BUTTONS = 10;
}

// One opened pad. The record outlives the device: after an unplug joy is null, but used, the
// identity and the settings stay so that PadAcquire can find the same pad again. It must remain
// plain data, since it is cleared with memset.
struct SdlPad {
    InputPad handle; // what callers hold; impl points back here
    int used;
    // Null while the device is gone. For a mapped pad it belongs to gc and must not be closed by
    // itself.
    SDL_Joystick *joy;
    // Set when SDL has a controller mapping for the device and could open it as such.
    SDL_GameController *gc;
    SDL_Haptic *haptic;
    // The feature bits SDL reported for haptic; effect types, gain, auto-centre and pause are
    // checked against them.
    unsigned hapticQuery;
    // Effects are played with SDL_JoystickRumble instead of haptic, which is null then.
    int rumbleOnly;
    int acquired;
    // Chooses between the fixed controller layout and the device's own numbering, in FillLayout
    // and PadRead alike.
    int mapped;
    int autoCenter;
    int gain;
    // Describes the model, not the single unit, so two identical pads can share it.
    SDL_JoystickGUID guid;
    // Hash of the GUID, followed by the serial number where there is one.
    uint64_t serialHash;
    uint32_t ordinal; // tells identical pads without serial numbers apart
    int hasSerial;
    InputPadInfo info;
};

// One force effect. Its params are kept here so that it can be uploaded again after the device has
// lost it.
struct SdlEffect {
    InputEffect handle;
    int used;
    // Stays a valid address because pads live in a static array.
    SdlPad *pad;
    InputEffectParams params;
    int sdlId;         // -1 while not uploaded (also after the pad came back)
    int playing;
    // SDL tick of the last start, from which a parameter change works out how much rumble time is
    // left.
    uint32_t startTick;
};

namespace {

// ---- Key code table -----------------------------------------------------------

struct ScanPair {
    SDL_Scancode sdl;
    uint8_t key;
};

// Read in both directions: KeyboardRead walks it on each read, and InputSdl_KeyFromScancode
// searches it. Two scancodes share KEY_HASH, so either of them sets that key.
const ScanPair kScanPairs[] = {
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_1, KEY_1}, {SDL_SCANCODE_2, KEY_2}, {SDL_SCANCODE_3, KEY_3},
    {SDL_SCANCODE_4, KEY_4}, {SDL_SCANCODE_5, KEY_5}, {SDL_SCANCODE_6, KEY_6},
    {SDL_SCANCODE_7, KEY_7}, {SDL_SCANCODE_8, KEY_8}, {SDL_SCANCODE_9, KEY_9},
    {SDL_SCANCODE_0, KEY_0},
    {SDL_SCANCODE_MINUS, KEY_MINUS}, {SDL_SCANCODE_EQUALS, KEY_EQUALS},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE}, {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_Q, KEY_Q}, {SDL_SCANCODE_W, KEY_W}, {SDL_SCANCODE_E, KEY_E},
    {SDL_SCANCODE_R, KEY_R}, {SDL_SCANCODE_T, KEY_T}, {SDL_SCANCODE_Y, KEY_Y},
    {SDL_SCANCODE_U, KEY_U}, {SDL_SCANCODE_I, KEY_I}, {SDL_SCANCODE_O, KEY_O},
    {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFT_BRACKET}, {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHT_BRACKET},
    {SDL_SCANCODE_RETURN, KEY_RETURN}, {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL},
    {SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_S, KEY_S}, {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_F, KEY_F}, {SDL_SCANCODE_G, KEY_G}, {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_J, KEY_J}, {SDL_SCANCODE_K, KEY_K}, {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE}, {SDL_SCANCODE_LSHIFT, KEY_LEFT_SHIFT},
    {SDL_SCANCODE_BACKSLASH, KEY_HASH}, {SDL_SCANCODE_NONUSHASH, KEY_HASH},
    {SDL_SCANCODE_Z, KEY_Z}, {SDL_SCANCODE_X, KEY_X}, {SDL_SCANCODE_C, KEY_C},
    {SDL_SCANCODE_V, KEY_V}, {SDL_SCANCODE_B, KEY_B}, {SDL_SCANCODE_N, KEY_N},
    {SDL_SCANCODE_M, KEY_M},
    {SDL_SCANCODE_COMMA, KEY_COMMA}, {SDL_SCANCODE_PERIOD, KEY_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_SLASH}, {SDL_SCANCODE_RSHIFT, KEY_RIGHT_SHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KEYPAD_MULTIPLY}, {SDL_SCANCODE_LALT, KEY_LEFT_ALT},
    {SDL_SCANCODE_SPACE, KEY_SPACE}, {SDL_SCANCODE_CAPSLOCK, KEY_CAPS_LOCK},
    {SDL_SCANCODE_F1, KEY_F1}, {SDL_SCANCODE_F2, KEY_F2}, {SDL_SCANCODE_F3, KEY_F3},
    {SDL_SCANCODE_F4, KEY_F4}, {SDL_SCANCODE_F5, KEY_F5}, {SDL_SCANCODE_F6, KEY_F6},
    {SDL_SCANCODE_F7, KEY_F7}, {SDL_SCANCODE_F8, KEY_F8}, {SDL_SCANCODE_F9, KEY_F9},
    {SDL_SCANCODE_F10, KEY_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUM_LOCK}, {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL_LOCK},
    {SDL_SCANCODE_KP_7, KEY_KEYPAD_7}, {SDL_SCANCODE_KP_8, KEY_KEYPAD_8}, {SDL_SCANCODE_KP_9, KEY_KEYPAD_9},
    {SDL_SCANCODE_KP_MINUS, KEY_KEYPAD_MINUS},
    {SDL_SCANCODE_KP_4, KEY_KEYPAD_4}, {SDL_SCANCODE_KP_5, KEY_KEYPAD_5}, {SDL_SCANCODE_KP_6, KEY_KEYPAD_6},
    {SDL_SCANCODE_KP_PLUS, KEY_KEYPAD_PLUS},
    {SDL_SCANCODE_KP_1, KEY_KEYPAD_1}, {SDL_SCANCODE_KP_2, KEY_KEYPAD_2}, {SDL_SCANCODE_KP_3, KEY_KEYPAD_3},
    {SDL_SCANCODE_KP_0, KEY_KEYPAD_0}, {SDL_SCANCODE_KP_PERIOD, KEY_KEYPAD_PERIOD},
    {SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_F11, KEY_F11}, {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_F13, KEY_F13}, {SDL_SCANCODE_F14, KEY_F14}, {SDL_SCANCODE_F15, KEY_F15},
    {SDL_SCANCODE_INTERNATIONAL2, KEY_KANA}, {SDL_SCANCODE_INTERNATIONAL1, KEY_INTERNATIONAL1},
    {SDL_SCANCODE_INTERNATIONAL4, KEY_CONVERT}, {SDL_SCANCODE_INTERNATIONAL5, KEY_NO_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, KEY_YEN},
    {SDL_SCANCODE_KP_EQUALS, KEY_KEYPAD_EQUALS},
    {SDL_SCANCODE_AUDIOPREV, KEY_PREVIOUS_TRACK}, {SDL_SCANCODE_AUDIONEXT, KEY_NEXT_TRACK},
    {SDL_SCANCODE_KP_ENTER, KEY_KEYPAD_ENTER}, {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL},
    {SDL_SCANCODE_AUDIOMUTE, KEY_MUTE}, {SDL_SCANCODE_CALCULATOR, KEY_CALCULATOR},
    {SDL_SCANCODE_AUDIOPLAY, KEY_PLAY_PAUSE}, {SDL_SCANCODE_AUDIOSTOP, KEY_MEDIA_STOP},
    {SDL_SCANCODE_VOLUMEDOWN, KEY_VOLUME_DOWN}, {SDL_SCANCODE_VOLUMEUP, KEY_VOLUME_UP},
    {SDL_SCANCODE_AC_HOME, KEY_WEB_HOME}, {SDL_SCANCODE_KP_COMMA, KEY_KEYPAD_COMMA},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KEYPAD_DIVIDE}, {SDL_SCANCODE_PRINTSCREEN, KEY_PRINT_SCREEN},
    {SDL_SCANCODE_RALT, KEY_RIGHT_ALT}, {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_HOME, KEY_HOME}, {SDL_SCANCODE_UP, KEY_UP}, {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP},
    {SDL_SCANCODE_LEFT, KEY_LEFT}, {SDL_SCANCODE_RIGHT, KEY_RIGHT}, {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_DOWN, KEY_DOWN}, {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN},
    {SDL_SCANCODE_INSERT, KEY_INSERT}, {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_LGUI, KEY_LEFT_WINDOWS}, {SDL_SCANCODE_RGUI, KEY_RIGHT_WINDOWS},
    {SDL_SCANCODE_APPLICATION, KEY_APPLICATION}, {SDL_SCANCODE_POWER, KEY_POWER},
    {SDL_SCANCODE_SLEEP, KEY_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, KEY_WEB_SEARCH}, {SDL_SCANCODE_AC_BOOKMARKS, KEY_WEB_FAVORITES},
    {SDL_SCANCODE_AC_REFRESH, KEY_WEB_REFRESH}, {SDL_SCANCODE_AC_STOP, KEY_WEB_STOP},
    {SDL_SCANCODE_AC_FORWARD, KEY_WEB_FORWARD}, {SDL_SCANCODE_AC_BACK, KEY_WEB_BACK},
    {SDL_SCANCODE_COMPUTER, KEY_MY_COMPUTER}, {SDL_SCANCODE_MAIL, KEY_MAIL},
    {SDL_SCANCODE_MEDIASELECT, KEY_MEDIA_SELECT},
};

// ---- State ------------------------------------------------------------------------

struct MouseWatch {
    // The event watch can run on whichever thread queues an event, so everything below is touched
    // with this held.
    std::mutex lock;
    // Running totals and button states; they stay correct even when events are dropped.
    InputMouseState state;
    InputMouseEvent events[MOUSE_BUFFER];
    int32_t count;
    int overflow;
};

int s_open = 0;
int s_haveJoystick = 0;
// Can be set only together with s_haveJoystick, as the haptic devices here are opened from
// joysticks.
int s_haveHaptic = 0;
MouseWatch s_mouse;
// Handles given to callers point into this array, so its entries must not move.
SdlPad s_pads[MAX_PADS];
SdlEffect s_effects[MAX_EFFECTS];
std::string s_clipboard; // used while no video subsystem runs

// Appends one event, or merges it into the last one. The caller must hold s_mouse.lock.
void PushMouseEvent(int32_t offset, int32_t data)
{
    // Axis data are absolute totals, so a newer reading of the same axis can
    // replace an unread older one: a fast mouse never floods the buffer.
    if (offset <= INPUT_MOUSE_Z && s_mouse.count > 0 && s_mouse.events[s_mouse.count - 1].offset == offset) {
        s_mouse.events[s_mouse.count - 1].data = data;
        return;
    }
    if (s_mouse.count == MOUSE_BUFFER) {
        s_mouse.overflow = 1;
        return;
    }
    s_mouse.events[s_mouse.count].offset = offset;
    s_mouse.events[s_mouse.count].data = data;
    s_mouse.count++;
}

// SDL numbers left, middle, right as 1, 2, 3, while the buttons here run left, right, middle.
// Further buttons shift down by one, so 4 becomes 3 and 8 becomes 7; anything beyond gives -1 and
// is ignored.
int MouseButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return (sdlButton >= 4 && sdlButton <= 8) ? sdlButton - 1 : -1;
    }
}

// Observes events as SDL queues them; never removes any.
// Keys pressed since the last keyboard read. SDL's key state shows a key
// pressed and released between two reads (a quick tap on a slow frame) as
// never pressed: the read shows such a key down once.
std::atomic<uint8_t> s_keyPressed[SDL_NUM_SCANCODES];

// Turns SDL events into key latches, mouse totals and buffered mouse events. It may run on another
// thread than the reads, hence the atomics for keys and the lock for the mouse.
int SDLCALL WatchEvents(void *, SDL_Event *ev)
{
    switch (ev->type) {
    case SDL_KEYDOWN:
        // Auto-repeat is not a new press: latching it could show the key down once more after its
        // release. The range check protects the array index.
        if (!ev->key.repeat && ev->key.keysym.scancode > SDL_SCANCODE_UNKNOWN &&
            ev->key.keysym.scancode < SDL_NUM_SCANCODES)
            s_keyPressed[ev->key.keysym.scancode].store(1, std::memory_order_relaxed);
        break;
    case SDL_MOUSEMOTION: {
        // SDL also makes mouse events out of touches; those are left out here, and likewise for
        // the wheel and the buttons.
        if (ev->motion.which == SDL_TOUCH_MOUSEID) break;
        std::lock_guard<std::mutex> g(s_mouse.lock);
        if (ev->motion.xrel) {
            s_mouse.state.x += ev->motion.xrel;
            PushMouseEvent(INPUT_MOUSE_X, s_mouse.state.x);
        }
        if (ev->motion.yrel) {
            s_mouse.state.y += ev->motion.yrel;
            PushMouseEvent(INPUT_MOUSE_Y, s_mouse.state.y);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (ev->wheel.which == SDL_TOUCH_MOUSEID || ev->wheel.y == 0) break;
        int32_t notches = ev->wheel.y;
        // With flipped scrolling SDL reports the opposite sign, so it is turned back.
        if (ev->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        std::lock_guard<std::mutex> g(s_mouse.lock);
        // One notch is 120 units: two notches up add 240 to the total.
        s_mouse.state.z += notches * 120;
        PushMouseEvent(INPUT_MOUSE_Z, s_mouse.state.z);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev->button.which == SDL_TOUCH_MOUSEID) break;
        int b = MouseButtonIndex(ev->button.button);
        if (b < 0) break;
        uint8_t v = ev->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        std::lock_guard<std::mutex> g(s_mouse.lock);
        s_mouse.state.buttons[b] = v;
        PushMouseEvent(INPUT_MOUSE_BUTTON0 + b, v);
        break;
    }
    default: break;
    }
    // SDL ignores what an event watch returns.
    return 1;
}

// One mapping file, opened through the file layer so that a named pipe in
// its place is refused rather than waited on; a missing file adds nothing.
void AddMappingsFrom(const std::string &path)
{
    FILE *f = OsFiles_OpenStream(path.c_str());
    if (!f) return;
    // SDL_TRUE makes the stream own f, and the 1 makes SDL close the stream after loading, which
    // closes f too. Only when no stream could be made does f still need closing here.
    if (SDL_RWops *rw = SDL_RWFromFP(f, SDL_TRUE)) SDL_GameControllerAddMappingsFromRW(rw, 1);
    else fclose(f);
}

void LoadMappings()
{
    // The shipped database from the data folder first, then the user's own
    // file, whose lines replace those for the same pads. Never the current
    // folder: what lies where the game happens to be started is not ours.
    const char *data = OsPath_GetDataFolder();
    if (data && *data) {
        std::string shipped = std::string(data) + "/gamecontrollerdb.txt";
        AddMappingsFrom(shipped);
    }
    char folder[OS_PATH_MAX];
    if (OsPath_GetConfigFolder(folder, sizeof folder)) {
        std::string user = std::string(folder) + "/gamecontrollerdb.txt";
        AddMappingsFrom(user);
    }
}

// Succeeds even when SDL has no joystick or haptic support; pads then count as none, or come
// without haptic effects.
int Open()
{
    // Pads are read in the background like the keyboard's own window focus
    // rules allow; the game decides what to do with input while inactive.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    s_haveJoystick = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    s_haveHaptic = s_haveJoystick && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (s_haveJoystick) LoadMappings();
    {
        // Old totals, events and key latches are cleared before the watch is added, so nothing
        // that arrives afterwards is wiped.
        std::lock_guard<std::mutex> g(s_mouse.lock);
        memset(&s_mouse.state, 0, sizeof s_mouse.state);
        s_mouse.count = 0;
        s_mouse.overflow = 0;
    }
    for (auto &k : s_keyPressed) k.store(0, std::memory_order_relaxed);
    SDL_AddEventWatch(WatchEvents, nullptr);
    memset(s_pads, 0, sizeof s_pads);
    memset(s_effects, 0, sizeof s_effects);
    s_open = 1;
    return INPUT_OK;
}

void DetachPad(SdlPad *p);

// Undoes Open in reverse: the watch goes first so that no more events arrive, then the devices,
// and the SDL subsystems last because closing a device needs them.
void Close()
{
    SDL_DelEventWatch(WatchEvents, nullptr);
    // Effects are merely marked free; SDL destroys those still on a device when its haptic is
    // closed in DetachPad.
    for (auto &e : s_effects) e.used = 0;
    for (auto &p : s_pads)
        if (p.used) {
            DetachPad(&p);
            p.used = 0;
        }
    if (s_haveHaptic) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (s_haveJoystick) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    s_haveHaptic = s_haveJoystick = 0;
    s_open = 0;
}

// ---- Keyboard ------------------------------------------------------------------------

int KeyboardAcquire() { return INPUT_OK; }

// Builds the whole key array anew from SDL's current state plus the latched presses. SDL's state
// changes only as events are pumped, which does not happen here.
int KeyboardRead(uint8_t keys[256])
{
    int n = 0;
    const Uint8 *state = SDL_GetKeyboardState(&n);
    memset(keys, 0, 256);
    for (const ScanPair &p : kScanPairs) {
        // The latch is taken even for a key still held; left set, it would show the key down for
        // one read too many after its release.
        const bool tapped = s_keyPressed[p.sdl].exchange(0, std::memory_order_relaxed) != 0;
        // Keys are only ever set in this loop, so the second scancode of a shared key cannot clear
        // what the first one set.
        if (tapped || (state && (int)p.sdl < n && state[p.sdl])) keys[p.key] = 0x80;
    }
    return INPUT_OK;
}

int KeyboardCapsLock() { return (SDL_GetModState() & KMOD_CAPS) ? 1 : 0; }

// ---- Mouse -------------------------------------------------------------------------------

int MouseAcquire() { return INPUT_OK; }

void MouseGetCaps(int32_t *buttons, int32_t *axes)
{
    // SDL does not say; left, right, middle and two side buttons, X, Y and the wheel.
    if (buttons) *buttons = 5;
    if (axes) *axes = 3;
}

int MouseReadState(InputMouseState *out)
{
    std::lock_guard<std::mutex> g(s_mouse.lock);
    if (out) *out = s_mouse.state;
    return INPUT_OK;
}

// Hands over the oldest events, up to max, and keeps the rest for the next read. After an overflow
// it drops the buffer and writes neither out nor count; MouseReadState still has the correct
// totals.
int MouseReadEvents(InputMouseEvent *out, int32_t max, int32_t *count)
{
    std::lock_guard<std::mutex> g(s_mouse.lock);
    if (s_mouse.overflow) {
        s_mouse.overflow = 0;
        s_mouse.count = 0;
        return INPUT_NO_EFFECT;
    }
    int32_t n = s_mouse.count < max ? s_mouse.count : max;
    if (n < 0) n = 0;
    // A click quicker than a frame (press and release between two reads)
    // would read as never pressed: the read ends before a release whose
    // press it holds, and the release comes with the next read.
    uint8_t pressed = 0;
    // With press, X, release of one button waiting, the read ends after X, and the next one starts
    // with the release. That release then passes, because pressed starts at 0 in each read. A cut
    // comes after at least one event, so reading cannot stall.
    for (int32_t i = 0; i < n; i++) {
        const int32_t b = s_mouse.events[i].offset - INPUT_MOUSE_BUTTON0;
        if (b < 0 || b >= 8) continue;
        if (s_mouse.events[i].data & 0x80) pressed |= (uint8_t)(1u << b);
        else if (pressed & (1u << b)) {
            n = i;
            break;
        }
    }
    memcpy(out, s_mouse.events, sizeof(InputMouseEvent) * (size_t)n);
    // The remaining events move to the front over their old places, so the ranges can overlap.
    memmove(s_mouse.events, s_mouse.events + n, sizeof(InputMouseEvent) * (size_t)(s_mouse.count - n));
    s_mouse.count -= n;
    if (count) *count = n;
    return INPUT_OK;
}

// SDL gives the position relative to the window that has the mouse focus, not to the screen.
void GetCursorPos(int32_t *x, int32_t *y)
{
    int cx = 0, cy = 0;
    SDL_GetMouseState(&cx, &cy);
    if (x) *x = cx;
    if (y) *y = cy;
}

void SetCursorPos(int32_t x, int32_t y)
{
    // Does nothing without the video subsystem, as there is no window to move the pointer in.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseInWindow(SDL_GetMouseFocus(), x, y);
}

// ---- Pads ---------------------------------------------------------------------------------

uint64_t Fnv1a(uint64_t h, const void *data, size_t n)
{
    const uint8_t *p = (const uint8_t *)data;
    for (size_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Tells whether one of our pads already holds this device, so that PadAcquire does not take over
// another pad's twin.
int InstanceOpen(SDL_JoystickID id)
{
    for (auto &p : s_pads)
        if (p.used && p.joy && SDL_JoystickInstanceID(p.joy) == id) return 1;
    return 0;
}

// Marks the pad's effects as not uploaded, because their SDL ids belonged to the haptic that was
// closed. The next Upload creates them again from the saved params.
int ReuploadNeeded(SdlPad *p)
{
    for (auto &e : s_effects)
        if (e.used && e.pad == p) e.sdlId = -1;
    return 0;
}

// Picks how the pad plays force effects: a real haptic device if it offers at least one of the
// listed kinds, otherwise rumble if available, otherwise nothing. The effect and axis counts in
// info follow from that choice and are reset first, as this also runs on a reconnect.
void OpenHaptic(SdlPad *p)
{
    p->haptic = nullptr;
    p->hapticQuery = 0;
    p->rumbleOnly = 0;
    p->info.effectCount = 0;
    p->info.forceAxes = 0;
    const unsigned kinds[] = {SDL_HAPTIC_CONSTANT, SDL_HAPTIC_RAMP, SDL_HAPTIC_SINE, SDL_HAPTIC_TRIANGLE,
                              SDL_HAPTIC_SAWTOOTHUP, SDL_HAPTIC_SAWTOOTHDOWN, SDL_HAPTIC_SPRING, SDL_HAPTIC_DAMPER};
    if (s_haveHaptic && SDL_JoystickIsHaptic(p->joy) == 1) {
        p->haptic = SDL_HapticOpenFromJoystick(p->joy);
        if (p->haptic) {
            p->hapticQuery = SDL_HapticQuery(p->haptic);
            for (unsigned k : kinds)
                if (p->hapticQuery & k) p->info.effectCount++;
            if (p->info.effectCount > 0) {
                p->info.forceAxes = SDL_HapticNumAxes(p->haptic);
                return;
            }
            // A haptic device with none of these kinds is of no use here, so it is closed and the
            // pad may still fall back to rumble.
            SDL_HapticClose(p->haptic);
            p->haptic = nullptr;
            p->hapticQuery = 0;
        }
    }
    if (SDL_JoystickHasRumble(p->joy)) {
        // Two motors, heavy and light: constant and periodic effects play as rumble.
        p->rumbleOnly = 1;
        p->info.effectCount = 6;
        p->info.forceAxes = 2;
    }
}

// Fills the name, product and controls in info from the open device. The counts set here are the
// bounds PadRead loops over, so they must fit the arrays of InputPadState.
void FillLayout(SdlPad *p)
{
    InputPadInfo &in = p->info;
    const char *name = p->gc ? SDL_GameControllerName(p->gc) : SDL_JoystickName(p->joy);
    InputDevice_Utf8ToLatin1(name ? name : "", in.name, sizeof in.name);
    in.vendor = SDL_JoystickGetVendor(p->joy);
    in.product = SDL_JoystickGetProduct(p->joy);
    memset(in.productId, 0, sizeof in.productId);
    // Little-endian: vendor 0x1234 and product 0x5678 give 34 12 78 56. With the text at the end
    // this has the form of a DirectInput product GUID.
    in.productId[0] = (uint8_t)in.vendor;
    in.productId[1] = (uint8_t)(in.vendor >> 8);
    in.productId[2] = (uint8_t)in.product;
    in.productId[3] = (uint8_t)(in.product >> 8);
    memcpy(in.productId + 10, "PIDVID", 6);
    memset(in.axisSlot, 0, sizeof in.axisSlot);
    if (p->mapped) {
        in.buttonCount = MAPPED_BUTTONS;
        in.hatCount = 1;
        in.axisCount = 6;
        // The two sliders at the end carry the left and right triggers in PadRead.
        const int32_t slots[6] = {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_Z, INPUT_AXIS_RZ,
                                  INPUT_AXIS_SLIDER0, INPUT_AXIS_SLIDER1};
        memcpy(in.axisSlot, slots, sizeof slots);
    } else {
        int b = SDL_JoystickNumButtons(p->joy), h = SDL_JoystickNumHats(p->joy), a = SDL_JoystickNumAxes(p->joy);
        // SDL answers a negative number on failure, which counts as none; larger counts are cut to
        // what the state arrays hold.
        in.buttonCount = b < 0 ? 0 : (b > INPUT_PAD_MAX_BUTTONS ? INPUT_PAD_MAX_BUTTONS : b);
        in.hatCount = h < 0 ? 0 : (h > INPUT_PAD_MAX_HATS ? INPUT_PAD_MAX_HATS : h);
        in.axisCount = a < 0 ? 0 : (a > INPUT_PAD_MAX_AXES ? INPUT_PAD_MAX_AXES : a);
        // Unmapped axes keep the device's order: axis 0 goes to slot 0, and so on.
        for (int i = 0; i < in.axisCount; i++) in.axisSlot[i] = i;
    }
}

// Opens the device at an SDL index into p and refreshes all that depends on it; used for the first
// opening and for a reconnect. Returns 0 with joy null on failure. It does not set used or the
// identity, which are PadOpen's task.
int AttachIndex(SdlPad *p, int index)
{
    p->gc = nullptr;
    p->joy = nullptr;
    p->mapped = 0;
    if (SDL_IsGameController(index)) {
        p->gc = SDL_GameControllerOpen(index);
        if (p->gc) {
            p->joy = SDL_GameControllerGetJoystick(p->gc);
            p->mapped = 1;
        }
    }
    // Reached for devices without a mapping and also when opening as a controller failed.
    if (!p->joy) p->joy = SDL_JoystickOpen(index);
    if (!p->joy) return 0;
    p->acquired = 1;
    FillLayout(p);
    OpenHaptic(p);
    ReuploadNeeded(p);
    return 1;
}

// Lets go of the SDL device but keeps the record, its effects and its identity. Calling it on a
// pad already detached does no harm, as each handle is checked and then set to null.
void DetachPad(SdlPad *p)
{
    for (auto &e : s_effects)
        if (e.used && e.pad == p && e.sdlId >= 0 && p->haptic) {
            SDL_HapticDestroyEffect(p->haptic, e.sdlId);
            e.sdlId = -1;
        }
    // The haptic was opened from the joystick, so it must be closed before it.
    if (p->haptic) SDL_HapticClose(p->haptic);
    // Closing the controller closes its joystick too; closing both would release the joystick
    // twice.
    if (p->gc)
        SDL_GameControllerClose(p->gc);
    else if (p->joy)
        SDL_JoystickClose(p->joy);
    p->haptic = nullptr;
    p->gc = nullptr;
    p->joy = nullptr;
    p->acquired = 0;
}

int32_t PadCount() { return s_haveJoystick ? SDL_NumJoysticks() : 0; }

// Opens the device at index, or returns the pad that already has it. Opens are not counted, so a
// single PadClose ends the pad for each holder. Returns null for a bad index, a full table or a
// device SDL cannot open.
SdlPad *PadOpen(int32_t index)
{
    if (!s_haveJoystick || index < 0 || index >= SDL_NumJoysticks()) return nullptr;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (auto &p : s_pads)
        if (p.used && p.joy && SDL_JoystickInstanceID(p.joy) == id) return &p;
    SdlPad *p = nullptr;
    for (auto &q : s_pads)
        if (!q.used) {
            p = &q;
            break;
        }
    if (!p) return nullptr;
    // The slot may hold a closed pad's data. It is marked used only after attaching worked, so a
    // failure leaves it free.
    memset(p, 0, sizeof *p);
    if (!AttachIndex(p, index)) return nullptr;
    p->used = 1;
    p->autoCenter = 1;
    p->gain = 10000;
    p->guid = SDL_JoystickGetGUID(p->joy);
    const char *serial = SDL_JoystickGetSerial(p->joy);
    p->hasSerial = serial && serial[0];
    p->serialHash = Fnv1a(14695981039346656037ull, &p->guid, sizeof p->guid);
    if (p->hasSerial) p->serialHash = Fnv1a(p->serialHash, serial, strlen(serial));
    // Identical pads without serial numbers are told apart by the order in
    // which they were first opened: the lowest ordinal no open twin holds.
    uint32_t ordinal = 0;
    // Two twins open at once get 0 and 1; if the first is closed and opened again, it gets 0 back.
    // The loop ends because the other pads can hold no more than MAX_PADS - 1 ordinals.
    for (;;) {
        int taken = 0;
        for (auto &q : s_pads)
            if (&q != p && q.used && q.serialHash == p->serialHash && q.ordinal == ordinal)
                taken = 1;
        if (!taken) break;
        ordinal++;
    }
    p->ordinal = ordinal;
    // Layout: 4 bytes of product, 4 of ordinal, 8 of hash, the numbers little-endian. Identical
    // pads without serials therefore differ in bytes 4 to 7.
    uint8_t *id16 = p->info.instanceId;
    memcpy(id16, p->info.productId, 4);
    for (int i = 0; i < 4; i++) id16[4 + i] = (uint8_t)(ordinal >> (8 * i));
    for (int i = 0; i < 8; i++) id16[8 + i] = (uint8_t)(p->serialHash >> (8 * i));
    return p;
}

// Frees the pad's effects as well, since they point to a record that the next PadOpen may reuse.
// Handles to the pad and its effects must not be used afterwards.
void PadClose(SdlPad *pad)
{
    for (auto &e : s_effects)
        if (e.used && e.pad == pad) e.used = 0;
    DetachPad(pad);
    pad->used = 0;
}

int PadGetInfo(SdlPad *pad, InputPadInfo *out)
{
    if (out) *out = pad->info;
    return INPUT_OK;
}

// Refreshes SDL's joystick state, which PadRead does not do itself, so poll before reading. A
// detached pad still answers INPUT_OK; its loss is reported by PadRead.
int PadPoll(SdlPad *pad)
{
    if (!pad->used) return INPUT_ERR_HANDLE;
    SDL_JoystickUpdate();
    if (pad->joy && !pad->acquired) return INPUT_ERR_NOT_ACQUIRED;
    return INPUT_OK;
}

// Acquires a pad that is still connected, or searches the present devices for the one that was
// unplugged: not open elsewhere, same GUID, and same serial if it had one. On success the same
// handle works on, with its effects waiting to be uploaded again.
int PadAcquire(SdlPad *pad)
{
    if (!pad->used) return INPUT_ERR_HANDLE;
    if (pad->joy && SDL_JoystickGetAttached(pad->joy)) {
        pad->acquired = 1;
        return INPUT_OK;
    }
    if (pad->joy) DetachPad(pad);
    // Lets SDL notice devices plugged in since the last update before they are listed.
    SDL_JoystickUpdate();
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; i++) {
        if (InstanceOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
        SDL_JoystickGUID g = SDL_JoystickGetDeviceGUID(i);
        if (memcmp(&g, &pad->guid, sizeof g) != 0) continue;
        uint8_t keep[16];
        memcpy(keep, pad->info.instanceId, 16);
        if (!AttachIndex(pad, i)) continue;
        // The serial can be read only from an open device, so the candidate is attached first and
        // let go again if its hash differs, as with a second pad of the same model.
        if (pad->hasSerial) {
            const char *serial = SDL_JoystickGetSerial(pad->joy);
            uint64_t h = Fnv1a(14695981039346656037ull, &pad->guid, sizeof pad->guid);
            if (serial) h = Fnv1a(h, serial, strlen(serial));
            if (h != pad->serialHash) {
                DetachPad(pad);
                memcpy(pad->info.instanceId, keep, 16);
                continue;
            }
        }
        // The pad keeps the identity it was first given.
        memcpy(pad->info.instanceId, keep, 16);
        return INPUT_OK;
    }
    return INPUT_ERR_UNPLUGGED;
}

int PadUnacquire(SdlPad *pad)
{
    pad->acquired = 0;
    return INPUT_OK;
}

// Maps -32768..32767 to 0..255. The centre, 0, gives 32768 * 255 / 65535 = 127, the same value
// PadRead uses for axes at rest.
int32_t AxisRaw(Sint16 v) { return ((int32_t)v + 32768) * 255 / 65535; }

// Hundredths of a degree, clockwise from up. Centred gives -1, and so do impossible pairs such as
// up with down.
int32_t HatHundredths(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Reads SDL's current values without updating them. A pad found unplugged is detached here and
// goes on answering INPUT_ERR_INPUT_LOST until PadAcquire finds it again.
int PadRead(SdlPad *pad, InputPadState *out)
{
    if (!pad->used) return INPUT_ERR_HANDLE;
    if (!pad->joy || !SDL_JoystickGetAttached(pad->joy)) {
        if (pad->joy) DetachPad(pad);
        return INPUT_ERR_INPUT_LOST;
    }
    if (!pad->acquired) return INPUT_ERR_NOT_ACQUIRED;
    memset(out, 0, sizeof *out);
    // Controls the pad lacks must read as resting; zero would mean an axis pushed to its end and a
    // hat pointing up.
    for (int &a : out->axes) a = 127;
    for (int &h : out->hats) h = -1;
    if (pad->mapped) {
        static const SDL_GameControllerButton buttons[MAPPED_BUTTONS] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (int i = 0; i < MAPPED_BUTTONS; i++)
            out->buttons[i] = SDL_GameControllerGetButton(pad->gc, buttons[i]) ? 0x80 : 0;
        // The four direction buttons are combined into SDL's hat bits, so up and right together
        // come out as 4500 like on a real hat.
        Uint8 hat = 0;
        if (SDL_GameControllerGetButton(pad->gc, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
        if (SDL_GameControllerGetButton(pad->gc, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
        if (SDL_GameControllerGetButton(pad->gc, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
        if (SDL_GameControllerGetButton(pad->gc, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
        out->hats[0] = HatHundredths(hat);
        out->axes[INPUT_AXIS_X] = AxisRaw(SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_LEFTX));
        out->axes[INPUT_AXIS_Y] = AxisRaw(SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_LEFTY));
        out->axes[INPUT_AXIS_Z] = AxisRaw(SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_RIGHTX));
        out->axes[INPUT_AXIS_RZ] = AxisRaw(SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_RIGHTY));
        // Triggers rest at the centre of the range like every other axis and
        // pull towards its top, so an axis calibration reads them 0 to 32767.
        int32_t lt = SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        int32_t rt = SDL_GameControllerGetAxis(pad->gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // Released gives 128, half pulled (16384) gives 128 + 63 = 191, fully pulled gives 255.
        out->axes[INPUT_AXIS_SLIDER0] = 128 + (lt < 0 ? 0 : lt) * 127 / 32767;
        out->axes[INPUT_AXIS_SLIDER1] = 128 + (rt < 0 ? 0 : rt) * 127 / 32767;
    } else {
        for (int i = 0; i < pad->info.buttonCount; i++)
            out->buttons[i] = SDL_JoystickGetButton(pad->joy, i) ? 0x80 : 0;
        for (int i = 0; i < pad->info.hatCount; i++) out->hats[i] = HatHundredths(SDL_JoystickGetHat(pad->joy, i));
        for (int i = 0; i < pad->info.axisCount; i++)
            out->axes[pad->info.axisSlot[i]] = AxisRaw(SDL_JoystickGetAxis(pad->joy, i));
    }
    return INPUT_OK;
}

// ---- Force feedback ------------------------------------------------------------------------

Sint16 Scale16(int32_t v)
{
    // Signed 10000 scale to SDL's 16 bits: 10000 gives 32767, 5000 gives 16383, and values past
    // the range are clamped. The product needs 64 bits for large inputs.
    int64_t s = (int64_t)v * 32767 / 10000;
    return (Sint16)(s < -32768 ? -32768 : (s > 32767 ? 32767 : s));
}

Uint16 ScaleU16(uint32_t v)
{
    // Same idea unsigned: 10000 gives 65535 and 5000 gives 32767.
    uint64_t s = (uint64_t)v * 65535 / 10000;
    return (Uint16)(s > 65535 ? 65535 : s);
}

Uint16 Ms16(uint32_t us)
{
    // Microseconds to whole milliseconds, rounded down and capped: 250000 gives 250, 999 gives 0,
    // and anything above 65535 ms gives 65535.
    uint32_t ms = us / 1000;
    return (Uint16)(ms > 65535 ? 65535 : ms);
}

// Translates params into SDL's effect structure and then checks the needed kind against query, the
// device's feature bits. h is filled even when the answer is INPUT_ERR_UNSUPPORTED, so it may be
// used only after a success.
int BuildHaptic(const InputEffectParams *e, SDL_HapticEffect *h, unsigned query)
{
    memset(h, 0, sizeof *h);
    SDL_HapticDirection dir;
    memset(&dir, 0, sizeof dir);
    dir.type = SDL_HAPTIC_CARTESIAN;
    dir.dir[0] = e->direction[0];
    // A one-axis effect ignores whatever the second direction holds.
    dir.dir[1] = e->axisCount > 1 ? e->direction[1] : 0;
    Uint32 length = e->durationUs == INPUT_INFINITE ? SDL_HAPTIC_INFINITY : e->durationUs / 1000;
    Uint16 delay = Ms16(e->startDelayUs);
    // SDL uses 0 for no trigger button, so button 0 becomes 1 and a negative number becomes 0.
    Uint16 button = e->triggerButton < 0 ? 0 : (Uint16)(e->triggerButton + 1);
    unsigned need = 0;
    switch (e->type) {
    case INPUT_EFFECT_CONSTANT: {
        need = SDL_HAPTIC_CONSTANT;
        SDL_HapticConstant &c = h->constant;
        c.type = SDL_HAPTIC_CONSTANT;
        c.direction = dir;
        c.length = length;
        c.delay = delay;
        c.button = button;
        c.level = Scale16(e->magnitude);
        c.attack_length = Ms16(e->attackTimeUs);
        // Halved because SDL's envelope levels end at 32767: full level is 65535 / 2 = 32767.
        c.attack_level = ScaleU16(e->attackLevel) / 2;
        c.fade_length = Ms16(e->fadeTimeUs);
        c.fade_level = ScaleU16(e->fadeLevel) / 2;
        break;
    }
    case INPUT_EFFECT_RAMP: {
        need = SDL_HAPTIC_RAMP;
        SDL_HapticRamp &r = h->ramp;
        r.type = SDL_HAPTIC_RAMP;
        r.direction = dir;
        // A ramp needs an end to slope towards, so an endless one runs for 65535 ms instead.
        r.length = length == SDL_HAPTIC_INFINITY ? 0xFFFF : length;
        r.delay = delay;
        r.button = button;
        r.start = Scale16(e->rampStart);
        r.end = Scale16(e->rampEnd);
        break;
    }
    case INPUT_EFFECT_SINE:
    case INPUT_EFFECT_TRIANGLE:
    case INPUT_EFFECT_SAWTOOTH_UP:
    case INPUT_EFFECT_SAWTOOTH_DOWN: {
        need = e->type == INPUT_EFFECT_SINE       ? SDL_HAPTIC_SINE
               : e->type == INPUT_EFFECT_TRIANGLE ? SDL_HAPTIC_TRIANGLE
               : e->type == INPUT_EFFECT_SAWTOOTH_UP ? SDL_HAPTIC_SAWTOOTHUP
                                                     : SDL_HAPTIC_SAWTOOTHDOWN;
        SDL_HapticPeriodic &p = h->periodic;
        p.type = (Uint16)need;
        p.direction = dir;
        p.length = length;
        p.delay = delay;
        p.button = button;
        p.period = Ms16(e->periodUs);
        p.magnitude = Scale16(e->magnitude);
        p.offset = Scale16(e->offset);
        // Hundredths of a degree, wrapped to one turn: 45000 becomes 9000.
        p.phase = (Uint16)(e->phase % 36000);
        p.attack_length = Ms16(e->attackTimeUs);
        p.attack_level = ScaleU16(e->attackLevel) / 2;
        p.fade_length = Ms16(e->fadeTimeUs);
        p.fade_level = ScaleU16(e->fadeLevel) / 2;
        break;
    }
    case INPUT_EFFECT_SPRING:
    case INPUT_EFFECT_DAMPER: {
        need = e->type == INPUT_EFFECT_SPRING ? SDL_HAPTIC_SPRING : SDL_HAPTIC_DAMPER;
        SDL_HapticCondition &c = h->condition;
        c.type = (Uint16)need;
        c.direction = dir;
        c.length = length;
        c.delay = delay;
        c.button = button;
        // One condition per axis; the positive side goes to SDL's right and the negative to its
        // left.
        for (int i = 0; i < 2; i++) {
            const InputCondition &k = e->conditions[i];
            c.right_sat[i] = ScaleU16(k.positiveSaturation);
            c.left_sat[i] = ScaleU16(k.negativeSaturation);
            c.right_coeff[i] = Scale16(k.positiveCoefficient);
            c.left_coeff[i] = Scale16(k.negativeCoefficient);
            c.deadband[i] = ScaleU16(k.deadBand < 0 ? 0 : (uint32_t)k.deadBand);
            c.center[i] = Scale16(k.offset);
        }
        break;
    }
    default: return INPUT_ERR_UNSUPPORTED; // square waves have no SDL counterpart
    }
    return (query & need) ? INPUT_OK : INPUT_ERR_UNSUPPORTED;
}

// Rumble motors can imitate a steady or a repeating force, but not a ramp, spring or damper. The
// range test relies on the periodic types being numbered in sequence.
int RumbleSupports(int32_t type)
{
    return type == INPUT_EFFECT_CONSTANT || (type >= INPUT_EFFECT_SINE && type <= INPUT_EFFECT_SAWTOOTH_DOWN);
}

// Plays an effect on the two motors for the part of its duration left after elapsedMs. Only the
// size of the magnitude counts, as a motor has no direction.
int Rumble(SdlEffect *e, uint32_t elapsedMs)
{
    const InputEffectParams &p = e->params;
    uint32_t mag = (uint32_t)(p.magnitude < 0 ? -p.magnitude : p.magnitude);
    if (mag > 10000) mag = 10000;
    // Magnitude and gain both scale the result: magnitude 10000 at gain 5000 gives 65535 * 5000 /
    // 10000 = 32767.
    uint64_t strength = (uint64_t)mag * 65535 / 10000 * (p.gain > 10000 ? 10000 : p.gain) / 10000;
    uint64_t low = strength, high = strength;
    if (p.axisCount > 1) {
        // The heavy motor follows the second axis, the light one the first.
        uint32_t d0 = (uint32_t)std::abs(p.direction[0]), d1 = (uint32_t)std::abs(p.direction[1]);
        // Dividing by the larger part keeps one motor at full strength: direction 3, 4 gives the
        // heavy motor all of it and the light one three quarters. With no direction both stay at
        // full strength.
        uint32_t dmax = d0 > d1 ? d0 : d1;
        if (dmax) {
            low = strength * d1 / dmax;
            high = strength * d0 / dmax;
        }
    }
    uint32_t ms = p.durationUs == INPUT_INFINITE ? 0xFFFF : p.durationUs / 1000;
    // The time is already over, so there is nothing to play. Otherwise the rest is used: 500 ms
    // with 200 elapsed rumbles for 300 more.
    if (ms <= elapsedMs) return INPUT_OK;
    ms -= elapsedMs;
    return SDL_JoystickRumble(e->pad->joy, (Uint16)low, (Uint16)high, ms) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

// Makes sure the effect exists on the device. It does nothing if it is there already or if the pad
// uses rumble, where nothing is stored on the device, so callers can use it freely before a start.
int Upload(SdlEffect *e)
{
    if (e->sdlId >= 0 || e->pad->rumbleOnly) return INPUT_OK;
    if (!e->pad->haptic) return INPUT_ERR_INPUT_LOST;
    SDL_HapticEffect h;
    int r = BuildHaptic(&e->params, &h, e->pad->hapticQuery);
    if (r < 0) return r;
    // A failure gives a negative id, which again means not uploaded, so a later start tries once
    // more.
    e->sdlId = SDL_HapticNewEffect(e->pad->haptic, &h);
    return e->sdlId >= 0 ? INPUT_OK : INPUT_ERR_DEVICE_FULL;
}

// Checks the pad, takes a free record and uploads the effect at once, so an unsupported type or a
// full device shows up here and not at the first start.
int EffectCreate(SdlPad *pad, const InputEffectParams *params, SdlEffect **out)
{
    if (!pad->used) return INPUT_ERR_HANDLE;
    if (!pad->joy) return INPUT_ERR_INPUT_LOST;
    if (!pad->haptic && !pad->rumbleOnly) return INPUT_ERR_UNSUPPORTED;
    if (pad->rumbleOnly && !RumbleSupports(params->type)) return INPUT_ERR_UNSUPPORTED;
    SdlEffect *e = nullptr;
    for (auto &q : s_effects)
        if (!q.used) {
            e = &q;
            break;
        }
    if (!e) return INPUT_ERR_OUT_OF_MEMORY;
    memset(e, 0, sizeof *e);
    e->pad = pad;
    e->params = *params;
    // Must come before Upload, which takes the zero left by memset for a valid id.
    e->sdlId = -1;
    int r = Upload(e);
    if (r < 0) return r;
    // Set last: after a failed upload the record is still free and out is untouched.
    e->used = 1;
    *out = e;
    return INPUT_OK;
}

// Stores the new params first, so that they take effect at the next upload even if the pad is gone
// now, which still answers INPUT_ERR_INPUT_LOST.
int EffectSetParams(SdlEffect *e, const InputEffectParams *params)
{
    if (!e->used) return INPUT_ERR_HANDLE;
    // The number of axes is fixed at creation, so the old value is put back over the new one.
    int32_t axes = e->params.axisCount;
    e->params = *params;
    e->params.axisCount = axes;
    if (!e->pad->joy) return INPUT_ERR_INPUT_LOST;
    if (e->pad->rumbleOnly) {
        if (!RumbleSupports(params->type)) return INPUT_ERR_UNSUPPORTED;
        // A playing rumble is sent again with its new strength but only its remaining time, so
        // frequent changes do not lengthen it.
        return e->playing ? Rumble(e, SDL_GetTicks() - e->startTick) : INPUT_OK;
    }
    // Not on the device at the moment: uploading carries the new params with it.
    if (e->sdlId < 0) return Upload(e);
    SDL_HapticEffect h;
    int r = BuildHaptic(&e->params, &h, e->pad->hapticQuery);
    if (r < 0) return r;
    return SDL_HapticUpdateEffect(e->pad->haptic, e->sdlId, &h) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

// Uploads first if needed, which is how effects return after a reconnect, a reset command or an
// unload. A rumble pad plays once, whatever iterations says.
int EffectStart(SdlEffect *e, uint32_t iterations)
{
    if (!e->used) return INPUT_ERR_HANDLE;
    if (!e->pad->joy) return INPUT_ERR_INPUT_LOST;
    int r = Upload(e);
    if (r < 0) return r;
    e->playing = 1;
    e->startTick = SDL_GetTicks();
    if (e->pad->rumbleOnly) return Rumble(e, 0);
    // Zero iterations count as one.
    Uint32 it = iterations == INPUT_INFINITE ? SDL_HAPTIC_INFINITY : (iterations ? iterations : 1);
    return SDL_HapticRunEffect(e->pad->haptic, e->sdlId, it) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

int EffectStop(SdlEffect *e)
{
    if (!e->used) return INPUT_ERR_HANDLE;
    // Cleared before the pad is checked, so a stop counts even while it is unplugged.
    e->playing = 0;
    if (!e->pad->joy) return INPUT_ERR_INPUT_LOST;
    if (e->pad->rumbleOnly) return SDL_JoystickRumble(e->pad->joy, 0, 0, 0) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
    if (e->sdlId < 0) return INPUT_OK;
    return SDL_HapticStopEffect(e->pad->haptic, e->sdlId) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

// Takes the effect off the device but keeps the record and params, so EffectStart can upload it
// again.
int EffectUnload(SdlEffect *e)
{
    if (!e->used) return INPUT_ERR_HANDLE;
    // Stopping comes first because it needs the id that is destroyed next.
    if (e->playing) EffectStop(e);
    if (e->sdlId >= 0 && e->pad->haptic) SDL_HapticDestroyEffect(e->pad->haptic, e->sdlId);
    e->sdlId = -1;
    return INPUT_OK;
}

// Unloads and frees the record, which a later EffectCreate may hand out again; the old handle must
// be dropped.
void EffectRelease(SdlEffect *e)
{
    if (!e->used) return;
    EffectUnload(e);
    e->used = 0;
}

int PadSetAutoCenter(SdlPad *pad, int32_t on)
{
    if (!pad->haptic || !(pad->hapticQuery & SDL_HAPTIC_AUTOCENTER)) return INPUT_ERR_UNSUPPORTED;
    // SDL takes a strength from 0 to 100, so on means full strength.
    if (SDL_HapticSetAutocenter(pad->haptic, on ? 100 : 0) != 0) return INPUT_ERR_GENERIC;
    pad->autoCenter = on ? 1 : 0;
    return INPUT_OK;
}

int PadGetAutoCenter(SdlPad *pad, int32_t *on)
{
    if (!pad->haptic || !(pad->hapticQuery & SDL_HAPTIC_AUTOCENTER)) return INPUT_ERR_UNSUPPORTED;
    *on = pad->autoCenter;
    return INPUT_OK;
}

int PadSetGain(SdlPad *pad, int32_t gain)
{
    if (gain < 0 || gain > 10000) return INPUT_ERR_INVALID_PARAM;
    if (!pad->haptic || !(pad->hapticQuery & SDL_HAPTIC_GAIN)) return INPUT_ERR_UNSUPPORTED;
    // From 0..10000 to SDL's 0..100, rounded down: 7550 sets 75, while the pad remembers 7550 and
    // PadGetGain returns that.
    if (SDL_HapticSetGain(pad->haptic, gain / 100) != 0) return INPUT_ERR_GENERIC;
    pad->gain = gain;
    return INPUT_OK;
}

int PadGetGain(SdlPad *pad, int32_t *gain)
{
    if (!pad->haptic || !(pad->hapticQuery & SDL_HAPTIC_GAIN)) return INPUT_ERR_UNSUPPORTED;
    *gain = pad->gain;
    return INPUT_OK;
}

// Passes a device-wide command to the pad. A rumble pad has no stored effects or pause, so
// continue does nothing there and any other command stops the motors.
int PadSendCommand(SdlPad *pad, int32_t command)
{
    if (!pad->joy) return INPUT_ERR_INPUT_LOST;
    if (pad->rumbleOnly) {
        if (command == INPUT_COMMAND_CONTINUE) return INPUT_OK;
        for (auto &e : s_effects)
            if (e.used && e.pad == pad) e.playing = 0;
        return SDL_JoystickRumble(pad->joy, 0, 0, 0) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
    }
    if (!pad->haptic) return INPUT_ERR_UNSUPPORTED;
    int r = -1;
    switch (command) {
    case INPUT_COMMAND_RESET:
        // After stopping, the pad's effects are also removed from the device. Their records stay
        // in use with id -1, so the next start uploads them again.
        r = SDL_HapticStopAll(pad->haptic);
        for (auto &e : s_effects)
            if (e.used && e.pad == pad) {
                e.playing = 0;
                if (e.sdlId >= 0) SDL_HapticDestroyEffect(pad->haptic, e.sdlId);
                e.sdlId = -1;
            }
        break;
    case INPUT_COMMAND_PAUSE:
        if (!(pad->hapticQuery & SDL_HAPTIC_PAUSE)) return INPUT_ERR_UNSUPPORTED;
        r = SDL_HapticPause(pad->haptic);
        break;
    case INPUT_COMMAND_CONTINUE:
        if (!(pad->hapticQuery & SDL_HAPTIC_PAUSE)) return INPUT_ERR_UNSUPPORTED;
        r = SDL_HapticUnpause(pad->haptic);
        break;
    default: return INPUT_ERR_INVALID_PARAM;
    }
    return r == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

// ---- Clipboard ---------------------------------------------------------------------------

int ClipboardSet(const char *latin1)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        s_clipboard = latin1;
        return INPUT_OK;
    }
    // A Latin-1 character takes at most two bytes in UTF-8, plus one for the end: 3 characters
    // need up to 7 bytes.
    size_t n = strlen(latin1) * 2 + 1;
    std::string utf8(n, '\0');
    InputDevice_Latin1ToUtf8(latin1, utf8.data(), (int32_t)n);
    return SDL_SetClipboardText(utf8.c_str()) == 0 ? INPUT_OK : INPUT_ERR_GENERIC;
}

// Returns the length or -1 when there is no text. Its source follows the same video check as
// ClipboardSet, so text stored before video started is not seen afterwards.
int32_t ClipboardGet(char *out, int32_t size)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (s_clipboard.empty()) return -1;
        int32_t n = (int32_t)s_clipboard.size();
        if (n > size - 1) n = size - 1;
        memcpy(out, s_clipboard.data(), (size_t)n);
        out[n] = 0;
        return n;
    }
    if (!SDL_HasClipboardText()) return -1;
    char *text = SDL_GetClipboardText();
    if (!text) return -1;
    int32_t n = InputDevice_Utf8ToLatin1(text, out, size);
    // SDL allocated the copy, so it must be given back with SDL_free.
    SDL_free(text);
    return n;
}

// Turns a caller's handle back into the record around it. It depends on impl, which the table's
// open and create entries set.
SdlPad *P(InputPad *h) { return (SdlPad *)h->impl; }
SdlEffect *E(InputEffect *h) { return (SdlEffect *)h->impl; }

const InputBackend kBackend = {
    Open, Close,
    KeyboardAcquire, KeyboardRead, KeyboardCapsLock,
    MouseAcquire, MouseGetCaps, MouseReadState, MouseReadEvents, GetCursorPos, SetCursorPos,
    PadCount,
    [](int32_t index) -> InputPad * {
        SdlPad *p = PadOpen(index);
        if (!p) return nullptr;
        // PadOpen clears the record for a new pad, so impl has to be set after it, on each open.
        p->handle.impl = p;
        return &p->handle;
    },
    [](InputPad *h) { PadClose(P(h)); },
    [](InputPad *h, InputPadInfo *out) { return PadGetInfo(P(h), out); },
    [](InputPad *h) { return PadPoll(P(h)); },
    [](InputPad *h) { return PadAcquire(P(h)); },
    [](InputPad *h) { return PadUnacquire(P(h)); },
    [](InputPad *h, InputPadState *out) { return PadRead(P(h), out); },
    [](InputPad *h, const InputEffectParams *params, InputEffect **out) {
        SdlEffect *e = nullptr;
        int r = EffectCreate(P(h), params, &e);
        if (r >= 0 && e) {
            // Set on success only; a failed create leaves the caller's out pointer as it was.
            e->handle.impl = e;
            *out = &e->handle;
        }
        return r;
    },
    [](InputEffect *h, const InputEffectParams *params) { return EffectSetParams(E(h), params); },
    [](InputEffect *h, uint32_t iterations) { return EffectStart(E(h), iterations); },
    [](InputEffect *h) { return EffectStop(E(h)); },
    [](InputEffect *h) { return EffectUnload(E(h)); },
    [](InputEffect *h) { EffectRelease(E(h)); },
    [](InputPad *h, int32_t on) { return PadSetAutoCenter(P(h), on); },
    [](InputPad *h, int32_t *on) { return PadGetAutoCenter(P(h), on); },
    [](InputPad *h, int32_t gain) { return PadSetGain(P(h), gain); },
    [](InputPad *h, int32_t *gain) { return PadGetGain(P(h), gain); },
    [](InputPad *h, int32_t command) { return PadSendCommand(P(h), command); },
    ClipboardSet, ClipboardGet,
    // SDL knows no pad pictures.
    [](InputPad *, InputPadImageHeader *, InputPadImageEntry *, int32_t) { return (int)INPUT_ERR_UNSUPPORTED; },
};
} // namespace

const InputBackend *InputSdl_GetBackend() { return &kBackend; }

// Gives the key code for one SDL scancode through a linear search of the same table KeyboardRead
// uses; 0 means the scancode has no entry.
int InputSdl_KeyFromScancode(int scancode)
{
    for (const ScanPair &p : kScanPairs)
        if ((int)p.sdl == scancode) return p.key;
    return 0;
}
