// The four controller ports. Each port is bound once, from the launcher's
// players, to one controller of the engine's controller module; every frame
// its device is read into 20 device actions and turned, through the port's
// key-to-slot table, into the port's PadActionRecord. Also: rumble, the
// port-in-use flags, the start-up wait for a device and the reconnect notice.
#pragma once
#include <cstdint>

struct PlayerConfig;

constexpr int PADMAP_PORTS = 4;
constexpr int PADMAP_ACTIONS = 20;
constexpr int32_t PADMAP_NO_CONTROLLER = 18;
constexpr int PADMAP_BUTTON_MAP = 256;

// A port's action states, one entry per action slot (560 bytes). Action
// words elsewhere index it as array x 20 + slot.
struct PadActionRecord {
    int32_t held[PADMAP_ACTIONS];     // the action is down
    int32_t pressed[PADMAP_ACTIONS];  // went down or auto-repeated this frame
    int32_t released[PADMAP_ACTIONS]; // went up this frame
    int32_t doubleTap[PADMAP_ACTIONS];
    int32_t tripleTap[PADMAP_ACTIONS];
    int32_t value[PADMAP_ACTIONS];    // -32767..32767
    float amount[PADMAP_ACTIONS];     // value / 32767
};
static_assert(sizeof(PadActionRecord) == 560, "action record layout");

// One port's key-to-slot table: device key k feeds action slot `slot`.
struct PadKeySlot {
    int32_t key;
    int32_t slot;
};

// Device-level reading of a port: the 20 device actions with held, pressed,
// released and value (the other arrays unused).
typedef PadActionRecord PadDeviceActions;

// Reads a port's device in place of the controller module: 1 when a present
// device is bound to the port, with its device actions in *actions when that
// is not null; 0 otherwise. Tests script devices through it.
typedef int (*PadMapDeviceReader)(int port, PadDeviceActions *actions);
void PadMap_SetDeviceReader(PadMapDeviceReader reader);
// Replaces the module's millisecond clock (null: the module's timer).
typedef uint64_t (*PadMapClock)();
void PadMap_SetClock(PadMapClock clock);

// Start-up and shutdown.
void PadMap_SetReady();
void PadMap_ClearReady();
int PadMap_IsReady();
// Creates the timer, switches every port's vibration setting on and resets
// the ports; sets the initialised flag.
void PadMap_InitTimers();
void PadMap_DeInitTimers();
int PadMap_IsInitialised();
// Binds the ports from the launcher's four players (null: none bound, so
// port 0 gets the default keyboard).
void PadMap_Init(const PlayerConfig *players);
// Clears rumble and seen flags, gives every port configuration 0, applies
// the vibration settings and clears the menu merge flag.
void PadMap_ResetPorts();

// Per frame: reads each bound, present port into its action record.
void PadMap_Update();
void PadMap_GetActionRecord(PadActionRecord *destination, int port);
// Reads the port's device now through configuration 0 (no double or triple
// presses); zeros in the loading screen's render states 6 and 7.
void PadMap_ReadActions(PadActionRecord *destination, int port);
// The same through the caller's 20 pairs.
void PadMap_ReadActionsThrough(PadActionRecord *destination, int port, const PadKeySlot *table);
// Reads the port's 20 device actions (all zero for an unbound or absent port).
void PadMap_ReadPortDevice(int port, PadDeviceActions *out);

int PadMap_IsPortConnected(int port);
int PadMap_CountConnectedPorts();
int PadMap_IsKeyboardPort(int port);
int32_t PadMap_GetPortController(int port);
uint64_t PadMap_GetTimeMs();
// Device action of a key of the key table; -1 when not in it.
int PadMap_FindActionId(int key);
// The device action key k (0..19) reads.
int PadMap_KeyAction(int key);
// The pad button map entry of a port's control (-1 none or out of range).
int PadMap_GetButtonMapEntry(int port, int control);
int PadMap_HasSecondStick(int port);

// Copies controller configuration `config` into the port's key-to-slot table.
void PadMap_SetPortPreset(int port, int config);
int PadMap_GetPortPreset(int port);
void PadMap_GetPortTable(int port, PadKeySlot *out);
void PadMap_SetMenuMerge(int on);
int PadMap_GetMenuMerge();

void PadMap_SetPortInUse(int port, int on);
int PadMap_IsPortInUse(int port);
void PadMap_ClearPortsInUse();
void PadMap_ResetPortsInUse();
// Clears the four port-assignment words (leaving a match).
void PadMap_ClearPortAssignments();
// 0 when a port in use has no present device while its human-control pad
// slot is active.
int PadMap_AreUsedPortsConnected();
// While a port in use is unbound or has no device: shades the screen and
// asks for the controller in font 0 of the front end.
void PadMap_DrawReconnectMessage();

void PadMap_SetVibrationEnabled(int port, int on);
void PadMap_ApplyVibrationSettings();
void PadMap_EnableAllVibration();
void PadMap_Rumble(int port, int kind);
int PadMap_GetRumbleKind(int port);
// Duration of a rumble kind in ms (0 stops).
int PadMap_RumbleDuration(int kind);
void PadMap_StopAllRumble();

// Polls the controllers until the port has a present device or 2000 ms pass.
void PadMap_WaitForPort(int port);

// Whether the mouse pointer is in use (the front end shows the cursor).
void PadMap_SetMouseInUse(int on);
int PadMap_IsMouseInUse();
// 1 when a connected port's record shows an action pressed this frame.
int PadMap_AnyPortInput();
