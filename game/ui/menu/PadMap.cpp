/*
 * Binds four ports to pads or emulated keyboards and turns their input into slot records. Input
 * passes through two stages: a device's elements become 20 device actions, through a button map
 * for pads, and a key-to-slot table then places those actions in slots. PadMap_Update does this
 * once a frame with each port's own table and keeps the record, tap history and rumble times in
 * the shared state. The menus read the device again through a table of their own, without touching
 * that state. PadMap_Init sets the bindings; PadMap_InitTimers supplies the clock and loads the
 * tables.
 */
#include "game/ui/menu/PadMap.h"

#include <cstring>

#include "Core/file/LittleEndian.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/input/Controller.h"
#include "Core/input/Keyboard.h"
#include "Core/system/Clock.h"
#include "Core/system/FileLog.h"
#include "Core/system/Timer.h"
#include "Core/text/Font.h"
#include "game/common/ConfigPc.h"
#include "game/common/Platform.h"
#include "game/control/PadSlot.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/ui/TextResource.h"

namespace {

constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_F1 = 0x3B;
// Second-stick value a held direction stands for; as an amount it is 3000 / 32767, about 0.09.
constexpr int32_t STICK_SHIFT = 3000;
constexpr uint64_t DOUBLE_MS = 300;
constexpr uint64_t TRIPLE_MS = 550;
constexpr uint64_t WAIT_MS = 2000;
// Maps the stick value 32767 to 1.0.
constexpr float AMOUNT_SCALE = 1.0f / 32767.0f;

// Device action each key 0..19 of a key-to-slot table reads.
const int kKeyAction[PADMAP_ACTIONS] = {12, 13, 10, 11, 7, 5, 4, 6, 0, 1, 2, 3, 9, 8, 14, 15, 16, 17, 18, 19};
// The same table in its own order, as the set-up screens search it.
const int kKeyOrder[PADMAP_ACTIONS] = {6, 7, 5, 4, 1, 0, 3, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Device action of each configured pad slot 0..7; later slots feed none.
const int kPadSlotAction[8] = {4, 5, 3, 7, 8, 0, 18, 19};
// Default keyboard, device actions 0..19 (DirectInput scan codes).
const int32_t kDefaultKeys[PADMAP_ACTIONS] = {0x13, 0x01, -1, 0x39, 0x2C, 0x2D, -1, 0x0F, 0x36, 0x3B,
                                              0xC8, 0xD0, 0xCB, 0xCD, -1, -1, -1, -1, -1, -1};
struct RumbleKind {
    int32_t duration, strength;
};
// Indexed by rumble kind, with the duration in milliseconds. Entry 0 is the silent one that
// out-of-range kinds fall back to.
const RumbleKind kRumble[8] = {{0, 0}, {4000, 15000}, {60, 15000}, {60, 30000},
                               {90, 15000}, {90, 30000}, {140, 15000}, {140, 30000}};

struct Rumble {
    int32_t kind;
    uint64_t start, duration;
};
// Two separate histories: last and previous serve the double tap, the chain of three the triple
// tap. Reporting one does not clear the other.
struct Tap {
    uint64_t last, previous, chain1, chain2, chain3;
    int lastSet, previousSet, chain1Set, chain2Set, chain3Set; // a press at time 0 still counts
};

struct State {
    int32_t controller[PADMAP_PORTS] = {PADMAP_NO_CONTROLLER, PADMAP_NO_CONTROLLER, PADMAP_NO_CONTROLLER,
                                        PADMAP_NO_CONTROLLER};
    // Configuration 0 until the ports are reset.
    PadKeySlot table[PADMAP_PORTS][PADMAP_ACTIONS] = {
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
         {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
         {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
         {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
         {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}}};
    // Device action fed by each pad element, -1 for none.
    int32_t buttonMap[PADMAP_PORTS][PADMAP_BUTTON_MAP];
    int32_t secondStick[PADMAP_PORTS];
    int32_t menuMerge;
    // Set while the port is connected; the change from 0 to 1 makes PadMap_Update apply the
    // vibration settings again.
    int32_t seen[PADMAP_PORTS];
    int32_t inUse[PADMAP_PORTS];
    Rumble rumble[PADMAP_PORTS];
    Tap tap[PADMAP_PORTS][3];
    int32_t tapResults[2];
    // Written by PadMap_Update and left unchanged while a port is disconnected.
    PadActionRecord records[PADMAP_PORTS];
    int32_t presets[PADMAP_PORTS];
    TimerRecord *timer;
    int initialised, ready, mouseInUse;
};
State s;
PadMapDeviceReader s_reader;
PadMapClock s_clock;

bool ValidPort(int port) { return port >= 0 && port < PADMAP_PORTS; }

// Null for a bad or unbound port; Present and Kind both accept that null.
ControllerRecord *PortController(int port)
{
    if (!ValidPort(port) || s.controller[port] == PADMAP_NO_CONTROLLER) return nullptr;
    return Controller_Get(s.controller[port]);
}

bool Present(ControllerRecord *c)
{
    int32_t status = CONTROLLER_STATUS_NOT_PRESENT;
    return c && Controller_GetStatus(c, &status) == CR_OK && status != CONTROLLER_STATUS_NOT_PRESENT;
}

int32_t Kind(ControllerRecord *c)
{
    int32_t kind = CONTROLLER_KIND_DISCONNECTED;
    if (c) Controller_GetDeviceKind(c, &kind);
    return kind;
}

void IdentityTable(PadKeySlot *table)
{
    for (int k = 0; k < PADMAP_ACTIONS; k++) table[k] = {k, k};
}

// Configuration n of the game settings: 20 little-endian {key, slot} pairs.
void LoadConfig(int port, int config)
{
    // Each pair takes 8 bytes, key first: pair 3 has its key at byte 24 and its slot at byte 28.
    // Without a configuration the port gets the identity table.
    const uint8_t *bytes = GameSettings_GetControllerConfig(config);
    if (!bytes) {
        IdentityTable(s.table[port]);
        return;
    }
    for (int k = 0; k < PADMAP_ACTIONS; k++) {
        s.table[port][k].key = (int32_t)LittleEndian_U32(bytes + k * 8);
        s.table[port][k].slot = (int32_t)LittleEndian_U32(bytes + k * 8 + 4);
    }
}

void CopyAction(PadDeviceActions *to, int a, const PadDeviceActions &from, int b)
{
    to->held[a] = from.held[b];
    to->pressed[a] = from.pressed[b];
    to->released[a] = from.released[b];
    to->value[a] = from.value[b];
}

void ClearAction(PadDeviceActions *d, int a)
{
    d->held[a] = d->pressed[a] = d->released[a] = d->value[a] = 0;
}

// While action 2 is held the directions and the first stick become the second stick.
void StickShift(PadDeviceActions *d)
{
    if (!d->held[2]) return;
    // When both opposite directions are held, 12 wins over 13 and 10 over 11.
    int32_t x = d->held[12] ? -STICK_SHIFT : d->held[13] ? STICK_SHIFT : 0;
    int32_t y = d->held[10] ? -STICK_SHIFT : d->held[11] ? STICK_SHIFT : 0;
    // Directions take precedence and leave the first stick where it is. Only without them does the
    // first stick move over, and it is then cleared so that it does not act twice.
    if (x || y) {
        d->value[18] = x;
        d->value[19] = y;
    } else {
        d->value[18] = d->value[16];
        d->value[19] = d->value[17];
        ClearAction(d, 16);
        ClearAction(d, 17);
    }
    for (int a = 10; a <= 13; a++) ClearAction(d, a);
}

// The variable is zeroed before each query, so a call that does not write it reads as 0. The
// action's previous contents are overwritten, not merged.
void ReadElement(ControllerRecord *c, int32_t element, PadDeviceActions *d, int a)
{
    int32_t v = 0;
    Controller_GetButtonValue(c, element, &v);
    d->value[a] = v;
    v = 0;
    Controller_IsButtonHeld(c, element, &v);
    d->held[a] = v ? 1 : 0;
    v = 0;
    Controller_IsButtonPressed(c, element, &v);
    d->pressed[a] = v ? 1 : 0;
    v = 0;
    Controller_IsButtonReleased(c, element, &v);
    d->released[a] = v ? 1 : 0;
}

int ElementCount(ControllerRecord *c)
{
    int32_t n = 0;
    Controller_GetElementCount(c, &n);
    // Clamped because callers index the button map with element numbers.
    return n < 0 ? 0 : n > PADMAP_BUTTON_MAP ? PADMAP_BUTTON_MAP : n;
}

void ReadController(int port, ControllerRecord *c, PadDeviceActions *d)
{
    int32_t kind = Kind(c);
    if (kind == CONTROLLER_KIND_PAD) {
        int n = ElementCount(c);
        // Elements go in rising order, so when two are mapped to one action the later one's state
        // stands.
        for (int e = 0; e < n; e++)
            if (s.buttonMap[port][e] >= 0 && s.buttonMap[port][e] < PADMAP_ACTIONS)
                ReadElement(c, e, d, s.buttonMap[port][e]);
        // A pad with its own second stick needs no substitute for it.
        if (!s.secondStick[port]) StickShift(d);
    } else if (kind == CONTROLLER_KIND_EMULATED) {
        // An emulated keyboard's elements are the device actions themselves, so no button map is
        // involved.
        for (int b = 0; b < PADMAP_ACTIONS; b++) ReadElement(c, b, d, b);
        StickShift(d);
    }
}

void ReadDevice(int port, PadDeviceActions *d)
{
    memset(d, 0, sizeof(*d));
    if (!ValidPort(port)) return;
    // An installed reader replaces the controllers entirely, and whatever it wrote is discarded
    // when it reports failure.
    if (s_reader) {
        if (!s_reader(port, d)) memset(d, 0, sizeof(*d));
        return;
    }
    ControllerRecord *c = PortController(port);
    if (!Present(c)) return;
    // With the menu merge on, port 0 listens to the emulated keyboard at controller index 2 as
    // well as to its own pad.
    if (s.menuMerge && port == 0) {
        ControllerRecord *keys = Controller_Get(2);
        if (Kind(keys) == CONTROLLER_KIND_EMULATED) {
            for (int b = 0; b < PADMAP_ACTIONS; b++) ReadElement(keys, b, d, b);
            StickShift(d);
        }
        if (Kind(c) == CONTROLLER_KIND_PAD) {
            // Read into its own buffer, since reading straight into d would overwrite the
            // keyboard's actions and run the stick shift over both devices.
            PadDeviceActions pad;
            memset(&pad, 0, sizeof(pad));
            ReadController(port, c, &pad);
            // The pad fills an action only where the keyboard has no value or is just letting go,
            // so a key being held wins.
            for (int a = 0; a < PADMAP_ACTIONS; a++)
                if ((pad.held[a] || pad.pressed[a] || pad.released[a] || pad.value[a]) &&
                    (d->value[a] == 0 || d->released[a]))
                    CopyAction(d, a, pad, a);
        }
        return;
    }
    ReadController(port, c, d);
    // Escape works on every port.
    ControllerRecord *raw = Controller_Get(0);
    // Replaces action 1 outright; the button map never assigns that action to a pad element.
    if (raw) ReadElement(raw, KEY_ESCAPE, d, 1);
}

// Press times of a tap slot; results in the tap results.
void TapCheck(Tap &t, int pressed, uint64_t now)
{
    s.tapResults[0] = s.tapResults[1] = 0;
    if (pressed) {
        t.previous = t.last;
        t.previousSet = t.lastSet;
        t.chain3 = t.chain2;
        t.chain3Set = t.chain2Set;
        t.chain2 = t.chain1;
        t.chain2Set = t.chain1Set;
        t.last = t.chain1 = now;
        t.lastSet = t.chain1Set = 1;
    }
    if (t.previousSet && t.last - t.previous < DOUBLE_MS) {
        s.tapResults[0] = 1;
        t.previousSet = t.lastSet = 0;
        t.previous = t.last = 0;
    }
    if (t.chain3Set && t.chain1 - t.chain3 < TRIPLE_MS) {
        s.tapResults[1] = 1;
        t.chain1Set = t.chain2Set = t.chain3Set = 0;
        t.chain1 = t.chain2 = t.chain3 = 0;
    }
}

// Only slots 6, 7 and 5 have tap histories; other slots get -1 and report no taps.
int TapIndex(int slot) { return slot == 6 ? 0 : slot == 7 ? 1 : slot == 5 ? 2 : -1; }

// Turns device actions into slots through a key-to-slot table; `port` >= 0
// runs the tap checks and the slot-13 shift against that port's record.
void MapActions(PadActionRecord *record, const PadDeviceActions &d, const PadKeySlot *table, int port)
{
    // Pairs run in table order, so when two name the same slot the later one stands. A slot
    // without a pair keeps what the record already had.
    for (int i = 0; i < PADMAP_ACTIONS; i++) {
        int key = table[i].key, slot = table[i].slot;
        // Pairs come from saved settings: out-of-range ones are skipped.
        if (key < 0 || key >= PADMAP_ACTIONS || slot < 0 || slot >= PADMAP_ACTIONS) continue;
        int source = kKeyAction[key];
        int32_t value = d.value[source];
        // This looks at the record being filled, so it is the previous update's slot 13 until that
        // slot's own pair has run. With the identity table keys 0 to 3 see the old state and keys
        // 16 to 19 the new one.
        if (port >= 0 && record->held[13]) {
            // These pairs are dropped during the shift: keys 0 and 2 stand for both directions of
            // their axis and write slots 18 and 19 themselves.
            if (key == 1 || key == 3 || (key >= 16 && key <= 19)) continue;
            if (key == 0 || key == 2) {
                int32_t stick = key == 0 ? d.value[16] : d.value[17];
                int32_t keys = key == 0 ? d.value[13] - d.value[12] : d.value[11] - d.value[10];
                int32_t sm = stick < 0 ? -stick : stick, km = keys < 0 ? -keys : keys;
                // The larger magnitude wins and a tie goes to the stick: stick -20000 against keys
                // 5000 gives -20000, an amount of about -0.61.
                value = sm >= km ? stick : keys;
                slot = key == 0 ? 18 : 19;
            }
        }
        record->doubleTap[slot] = record->tripleTap[slot] = 0;
        int tap = TapIndex(slot);
        if (port >= 0 && tap >= 0) {
            // Each call feeds the port's history, so a second reader in the same frame would
            // disturb it; such readers pass port -1.
            TapCheck(s.tap[port][tap], d.pressed[source], PadMap_GetTimeMs());
            record->doubleTap[slot] = s.tapResults[0];
            record->tripleTap[slot] = s.tapResults[1];
        }
        record->held[slot] = d.held[source];
        record->pressed[slot] = d.pressed[source];
        record->released[slot] = d.released[source];
        record->value[slot] = value;
        record->amount[slot] = (float)value * AMOUNT_SCALE;
    }
}

// Render states 6 and 7 of the loading screen leave the ports alone; no
// loading screen reports them in this build.
bool LoadingBlocksInput() { return false; }

// A configured number outside the button map becomes -1, which the caller skips.
int32_t ControlNumber(int32_t n) { return n >= 0 && n < PADMAP_BUTTON_MAP ? n : -1; }

// Works in two passes: sticks, hat and other axes are placed by element kind, then the configured
// controls fill elements still at -1. Running the second pass first would let a button assignment
// block or be overwritten by an axis.
void BuildButtonMap(int port, ControllerRecord *c, const int32_t *slots)
{
    int32_t *map = s.buttonMap[port];
    int n = ElementCount(c);
    int32_t buttons = 0;
    Controller_GetPadButtonCount(c, &buttons);
    if (buttons < 0) buttons = 0;
    if (buttons > PADMAP_BUTTON_MAP) buttons = PADMAP_BUTTON_MAP;
    for (int e = 0; e < PADMAP_BUTTON_MAP; e++) map[e] = -1;
    bool hatDone = false;
    for (int e = 0; e < n; e++) {
        int32_t kind = -1;
        Controller_GetElementKind(c, e, &kind);
        if (kind == CONTROLLER_ELEMENT_X) {
            map[e] = 16;
        } else if (kind == CONTROLLER_ELEMENT_Y) {
            map[e] = 17;
        } else if (kind == 9) {
            // Only the first hat is mapped. Its four directions are consecutive elements, and
            // adding 3 plus the loop's own step moves past them.
            if (!hatDone) {
                hatDone = true;
                const int hat[4] = {12, 13, 10, 11};
                for (int i = 0; i < 4 && e + i < PADMAP_BUTTON_MAP; i++) map[e + i] = hat[i];
                e += 3;
            }
        } else if (kind >= 3 && kind <= 7) {
            // Axes are configured by numbers counted on from the buttons: with 10 buttons, an
            // element of kind 3 matches the setting 10 + 5 + 3 = 18.
            for (int slot = 0; slot < CONFIGPC_PAD_ACTIONS; slot++)
                if (slots[slot] != -1 && slots[slot] == buttons + 5 + kind)
                    map[e] = slot < 8 ? kPadSlotAction[slot] : -1;
        }
    }
    for (int slot = 0; slot < CONFIGPC_PAD_ACTIONS; slot++) {
        int32_t control = ControlNumber(slots[slot]);
        // The first slot to name a control keeps it. With slots[0] at 2 and element 2 still free,
        // element 2 gets action 4.
        if (control < 0 || map[control] != -1) continue;
        int action = slot < 8 ? kPadSlotAction[slot] : -1;
        if (action < 0) continue;
        bool used = false;
        // An action already on one of the buttons is not given to a second control.
        for (int b = 0; b < buttons; b++) used = used || map[b] == action;
        if (!used) map[control] = action;
    }
    bool x2 = false, y2 = false;
    for (int e = 0; e < PADMAP_BUTTON_MAP; e++) {
        x2 = x2 || map[e] == 18;
        y2 = y2 || map[e] == 19;
    }
    // Both axes are needed; with only one of them mapped the pad still uses the stick shift.
    s.secondStick[port] = x2 && y2 ? 1 : 0;
}

// Appends an emulated keyboard for the port; the port stays unbound when the
// controller module refuses it.
bool BindKeyboard(int port, const int32_t *primary, const int32_t *alternate)
{
    int32_t keys[2][CONTROLLER_EMULATED_KEYS];
    for (int k = 0; k < CONTROLLER_EMULATED_KEYS; k++) {
        keys[0][k] = primary[k];
        keys[1][k] = alternate ? alternate[k] : -1;
    }
    // Forced over the configured keys, so that a player's settings cannot take Escape or F1 away.
    keys[0][1] = KEY_ESCAPE;
    keys[0][9] = KEY_F1;
    int32_t index = -1;
    if (Controller_AddEmulatedKeyboard(CONTROLLER_EMULATED_KEYS, keys, &index, nullptr) != CR_OK || index < 0 ||
        index >= CONTROLLER_RECORDS) {
        if (FileLog_IsInitialised()) FileLog_Write("PadMap: no emulated keyboard for a port; it stays unbound\n");
        return false;
    }
    s.controller[port] = index;
    return true;
}

void RunRumbleTimers()
{
    uint64_t now = PadMap_GetTimeMs();
    for (int port = 0; port < PADMAP_PORTS; port++) {
        Rumble &r = s.rumble[port];
        ControllerRecord *c = PortController(port);
        if (!r.kind || !Present(c)) continue;
        uint64_t elapsed = now - r.start;
        // The end is exclusive: a 60 ms rumble started at 1000 still runs at 1060 and is dropped
        // by the first update after that.
        if (elapsed > r.duration) {
            r.kind = 0;
            continue;
        }
        // The controller's vibration output only reports a status.
        Controller_GetVibrationStatus(c);
    }
}

} // namespace

void PadMap_SetDeviceReader(PadMapDeviceReader reader) { s_reader = reader; }
void PadMap_SetClock(PadMapClock clock) { s_clock = clock; }

void PadMap_SetReady() { s.ready = 1; }
void PadMap_ClearReady() { s.ready = 0; }
int PadMap_IsReady() { return s.ready; }

void PadMap_InitTimers()
{
    // A timer of an earlier run went with the timer module's shutdown.
    s.timer = nullptr;
    if (Timer_IsInitialised()) {
        s.timer = Timer_Create();
        if (s.timer) Timer_Start(s.timer);
    }
    // Must come before the reset, which passes these settings on to the connected controllers.
    PadMap_EnableAllVibration();
    PadMap_ResetPorts();
    s.initialised = 1;
}

void PadMap_DeInitTimers()
{
    // The timer is destroyed only while its module is running; otherwise the pointer is just
    // forgotten.
    if (s.timer && Timer_IsInitialised()) Timer_Destroy(&s.timer);
    s.timer = nullptr;
    s.initialised = 0;
}

int PadMap_IsInitialised() { return s.initialised; }

// The array needs PADMAP_PORTS entries, or may be null. Each port starts unbound and stays so when
// its configured pad is not found. Key-to-slot tables and tap histories are not touched.
void PadMap_Init(const PlayerConfig *players)
{
    memset(s.records, 0, sizeof(s.records));
    memset(s.seen, 0, sizeof(s.seen));
    bool bound = false;
    for (int port = 0; port < PADMAP_PORTS; port++) {
        s.controller[port] = PADMAP_NO_CONTROLLER;
        s.secondStick[port] = 0;
        for (int e = 0; e < PADMAP_BUTTON_MAP; e++) s.buttonMap[port][e] = -1;
        if (!players) continue;
        const PlayerConfig &p = players[port];
        if (p.kind == CONFIGPC_KIND_PAD) {
            uint8_t guid[16];
            memcpy(guid, &p.map.pad.guid, sizeof(guid));
            int32_t index = -1;
            if (Controller_FindByGuid(guid, &index) == CR_OK && index >= 0 && index < CONTROLLER_RECORDS) {
                ControllerRecord *c = Controller_Get(index);
                if (c) {
                    // Built before the port is bound, from the controller's own element list, so
                    // binding a different pad needs a new map.
                    BuildButtonMap(port, c, p.map.pad.actionIdMap);
                    s.controller[port] = index;
                    bound = true;
                }
            }
        } else if (p.kind == CONFIGPC_KIND_KEYBOARD) {
            if (BindKeyboard(port, p.map.keyIds[0], p.map.keyIds[1])) bound = true;
        }
    }
    // Leaves at least one way to play: when no port could be bound, port 0 tries the default
    // keyboard.
    if (!bound) BindKeyboard(0, kDefaultKeys, nullptr);
    Controller_SetPortInputQuery(PadMap_AnyPortInput);
}

// Returns tables, presets, rumble and menu merge to their defaults. Controller bindings and button
// maps stay as PadMap_Init made them.
void PadMap_ResetPorts()
{
    memset(s.rumble, 0, sizeof(s.rumble));
    memset(s.seen, 0, sizeof(s.seen));
    for (int port = 0; port < PADMAP_PORTS; port++) {
        LoadConfig(port, 0);
        s.presets[port] = 0;
    }
    s.tapResults[0] = s.tapResults[1] = 0;
    PadMap_ApplyVibrationSettings();
    s.menuMerge = 0;
}

void PadMap_Update()
{
    // Devices are refreshed before any port is read, so the ports see the same frame. An installed
    // reader brings its own input and needs no refresh.
    if (!s_reader) {
        Keyboard_Update();
        Controller_Update();
    }
    RunRumbleTimers();
    for (int port = 0; port < PADMAP_PORTS; port++) {
        if (!PadMap_IsPortConnected(port) || LoadingBlocksInput()) {
            s.seen[port] = 0;
            continue;
        }
        // First update after a connection: the controller has not had the settings yet, as they
        // are applied only to connected ports.
        if (!s.seen[port]) {
            s.seen[port] = 1;
            PadMap_ApplyVibrationSettings();
        }
        PadDeviceActions d;
        ReadDevice(port, &d);
        MapActions(&s.records[port], d, s.table[port], port);
    }
}

void PadMap_GetActionRecord(PadActionRecord *destination, int port)
{
    if (!destination) return;
    if (ValidPort(port))
        *destination = s.records[port];
    else
        memset(destination, 0, sizeof(*destination));
}

// Reads the device now, without refreshing it, so it sees what the last controller update left. A
// bad port or null table gives an all-zero record.
void PadMap_ReadActionsThrough(PadActionRecord *destination, int port, const PadKeySlot *table)
{
    if (!destination) return;
    memset(destination, 0, sizeof(*destination));
    if (!table || !ValidPort(port) || LoadingBlocksInput()) return;
    PadDeviceActions d;
    ReadDevice(port, &d);
    // Port -1 leaves out tap checks and the slot-13 shift, so this read does not use up taps that
    // PadMap_Update should see.
    MapActions(destination, d, table, -1);
}

// Goes through the identity table and so ignores the port's chosen configuration.
void PadMap_ReadActions(PadActionRecord *destination, int port)
{
    PadKeySlot identity[PADMAP_ACTIONS];
    IdentityTable(identity);
    PadMap_ReadActionsThrough(destination, port, identity);
}

void PadMap_ReadPortDevice(int port, PadDeviceActions *out)
{
    if (out) ReadDevice(port, out);
}

int PadMap_IsPortConnected(int port)
{
    if (!ValidPort(port)) return 0;
    // A reader is called with a null buffer as a pure presence query and must accept that.
    if (s_reader) return s_reader(port, nullptr) ? 1 : 0;
    return Present(PortController(port)) ? 1 : 0;
}

int PadMap_CountConnectedPorts()
{
    int n = 0;
    for (int port = 0; port < PADMAP_PORTS; port++) n += PadMap_IsPortConnected(port);
    return n;
}

int PadMap_IsKeyboardPort(int port)
{
    ControllerRecord *c = PortController(port);
    if (!c) return 0;
    int32_t kind = Kind(c);
    return kind == CONTROLLER_KIND_EMULATED || kind == 0 ? 1 : 0;
}

int32_t PadMap_GetPortController(int port) { return ValidPort(port) ? s.controller[port] : PADMAP_NO_CONTROLLER; }

// An installed clock comes before the timer. With neither, time stands at 0.
uint64_t PadMap_GetTimeMs()
{
    if (s_clock) return s_clock();
    return s.timer && Timer_IsInitialised() ? Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0;
}

int PadMap_FindActionId(int key)
{
    // The search doubles as the range check: the action table is indexed only after the key was
    // found, and other keys give -1.
    for (int i = 0; i < PADMAP_ACTIONS; i++)
        if (kKeyOrder[i] == key) return kKeyAction[key];
    return -1;
}

int PadMap_KeyAction(int key) { return key >= 0 && key < PADMAP_ACTIONS ? kKeyAction[key] : -1; }

int PadMap_GetButtonMapEntry(int port, int control)
{
    if (!ValidPort(port) || control < 0 || control >= PADMAP_BUTTON_MAP) return -1;
    return s.buttonMap[port][control];
}

int PadMap_HasSecondStick(int port) { return ValidPort(port) ? s.secondStick[port] : 0; }

// The number is remembered even when that configuration does not exist and the identity table is
// loaded instead.
void PadMap_SetPortPreset(int port, int config)
{
    if (!ValidPort(port)) return;
    s.presets[port] = config;
    LoadConfig(port, config);
}

int PadMap_GetPortPreset(int port) { return ValidPort(port) ? s.presets[port] : 0; }

// Copies all PADMAP_ACTIONS pairs; the output is left untouched for a bad port.
void PadMap_GetPortTable(int port, PadKeySlot *out)
{
    if (out && ValidPort(port)) memcpy(out, s.table[port], sizeof(s.table[port]));
}

void PadMap_SetMenuMerge(int on) { s.menuMerge = on ? 1 : 0; }
int PadMap_GetMenuMerge() { return s.menuMerge; }

void PadMap_SetPortInUse(int port, int on)
{
    if (ValidPort(port)) s.inUse[port] = on ? 1 : 0;
}

int PadMap_IsPortInUse(int port) { return ValidPort(port) ? s.inUse[port] : 0; }
void PadMap_ClearPortsInUse() { memset(s.inUse, 0, sizeof(s.inUse)); }
void PadMap_ResetPortsInUse() { PadMap_ClearPortsInUse(); }
void PadMap_ClearPortAssignments() {}

// A missing port counts only if it is both marked in use and active as a pad slot, so with no port
// in use the answer is 1.
int PadMap_AreUsedPortsConnected()
{
    for (int port = 0; port < PADMAP_PORTS; port++)
        if (s.inUse[port] && !PadMap_IsPortConnected(port) && PadSlot_IsActive(port)) return 0;
    return 1;
}

// Goes by the in-use marks alone, without asking whether the pad slot is active. The shade is
// drawn before the font is fetched, so without a font the screen is only darkened.
void PadMap_DrawReconnectMessage()
{
    bool missing = false;
    for (int port = 0; port < PADMAP_PORTS; port++)
        if (s.inUse[port] && !PadMap_IsPortConnected(port)) missing = true;
    if (!missing || !Blitter2D_IsInitialised()) return;
    Blitter2DPlainQuad shade{};
    // Corners in the order top left, top right, bottom left, bottom right, covering the 640 x 512
    // layout.
    const float xs[4] = {0.0f, 640.0f, 0.0f, 640.0f}, ys[4] = {0.0f, 0.0f, 512.0f, 512.0f};
    for (int i = 0; i < 4; i++) {
        shade.colour[i] = 0xA8000000u;
        shade.x[i] = xs[i];
        shade.y[i] = ys[i];
    }
    Blitter2D_DrawPlainQuads(&shade, 1);
    FontRecord *font = TextResource_GetFont(0);
    if (!font) return;
    if (font->texture) Platform_SetTextureFilter(font->texture, 2, 2, 2);
    uint32_t flags;
    float advance, xScale, yScale;
    Font_GetStyle(font, &flags, &advance, &xScale, &yScale);
    // Keeps the font's flags and advance but replaces whatever scale an earlier text left with 1.
    Font_SetStyle(font, flags, advance, 1.0f, 1.0f);
    SaveMessage request;
    SaveGame_InitMessage(&request);
    request.messageId = SAVEMESSAGE_CONTROLLER_OUT;
    request.folderKindWord = SAVEFOLDER_MAIN;
    request.device = 0;
    char text[256];
    SaveGame_FormatMessage(&request, 0, text, (int)sizeof text);
    // A heavy black outline under the light text.
    const float shadow[5][2] = {{319, 214}, {319, 216}, {321, 214}, {321, 216}, {322, 218}};
    for (const auto &at : shadow) Font_Print(font, text, at[0], at[1], 18u, 0xFF000000u);
    Font_Print(font, text, 320.0f, 215.0f, 18u, 0xFFF0F0F0u);
}

// Switches the controller only. The stored setting is unchanged, so the next
// PadMap_ApplyVibrationSettings puts that back.
void PadMap_SetVibrationEnabled(int port, int on)
{
    ControllerRecord *c = PortController(port);
    if (Present(c)) Controller_SetVibration(c, on ? 1 : 0);
}

void PadMap_ApplyVibrationSettings()
{
    for (int port = 0; port < PADMAP_PORTS; port++)
        if (PadMap_IsPortConnected(port)) PadMap_SetVibrationEnabled(port, GameSettings_GetPortVibration(port));
}

// Changes the stored settings only; controllers follow when PadMap_ApplyVibrationSettings runs.
void PadMap_EnableAllVibration()
{
    for (int port = 0; port < PADMAP_PORTS; port++) GameSettings_SetPortVibration(port, 1);
}

int PadMap_RumbleDuration(int kind) { return kind >= 1 && kind <= 7 ? kRumble[kind].duration : 0; }

// Replaces any rumble still running on the port. Kind 3 asks for 60 ms at strength 30000; a kind
// outside 1 to 7 is sent as zero duration and strength. The port's vibration setting is not
// consulted here.
void PadMap_Rumble(int port, int kind)
{
    if (!ValidPort(port) || s.controller[port] == PADMAP_NO_CONTROLLER) return;
    const RumbleKind &k = kRumble[kind >= 1 && kind <= 7 ? kind : 0];
    s.rumble[port] = {kind >= 1 && kind <= 7 ? kind : 0, PadMap_GetTimeMs(), (uint64_t)k.duration};
    ControllerRecord *c = PortController(port);
    if (!c) return;
    Controller_SetRumbleDuration(c, k.duration);
    Controller_SetRumbleMagnitude(c, k.strength);
    Controller_StartRumble(c);
}

int PadMap_GetRumbleKind(int port) { return ValidPort(port) ? s.rumble[port].kind : 0; }

// The rumble records are cleared for every port, so PadMap_GetRumbleKind answers 0 from here on.
void PadMap_StopAllRumble()
{
    for (int port = 0; port < PADMAP_PORTS; port++) {
        ControllerRecord *c = PortController(port);
        if (s.rumble[port].kind && c) Controller_GetVibrationStatus(c);
    }
    memset(s.rumble, 0, sizeof(s.rumble));
}

// Returns at once for a connected port and gives no result, so the caller has to ask again whether
// the port came back.
void PadMap_WaitForPort(int port)
{
    if (!ValidPort(port)) return;
    uint64_t start = PadMap_GetTimeMs();
    // At most one poll a millisecond, and no more polls than the wait has
    // milliseconds: a clock that stands still (paused, or not started) must
    // not hold the caller for ever.
    for (uint64_t polls = 0; !PadMap_IsPortConnected(port); polls++) {
        if (PadMap_GetTimeMs() - start >= WAIT_MS || polls >= WAIT_MS) return;
        // Without this refresh a controller plugged in during the wait would go unnoticed.
        if (!s_reader) Controller_Update();
        if (!s.timer && !s_clock) return; // no clock: nothing would ever end the wait
        Clock_Sleep(1);
    }
}

void PadMap_SetMouseInUse(int on) { s.mouseInUse = on ? 1 : 0; }
int PadMap_IsMouseInUse() { return s.mouseInUse; }

// PadMap_Init hands this to the controller module as its input query. It goes by the records of
// the last update and counts new presses, not buttons merely held.
int PadMap_AnyPortInput()
{
    for (int port = 0; port < PADMAP_PORTS; port++) {
        // A disconnected port keeps its last record, and a press frozen there must not count.
        if (!PadMap_IsPortConnected(port)) continue;
        for (int a = 0; a < PADMAP_ACTIONS; a++)
            if (s.records[port].pressed[a]) return 1;
    }
    return 0;
}
