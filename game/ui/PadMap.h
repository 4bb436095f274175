// Stands in for the controller ports and their action maps until they are
// built: ports are not bound to the engine's controllers; each port's device
// is read through an installed reader instead, and with none installed
// every port is unbound, not connected and reads as an idle pad. The ready
// and initialised flags, the per-port action records of the last update,
// the port-in-use flags and the mouse-in-use flag are kept.
#pragma once
#include <cstdint>

struct PlayerConfig;

constexpr int PADMAP_PORTS = 4;
constexpr int PADMAP_ACTIONS = 20;

// A port's action states (560 bytes).
struct PadActionRecord {
    int32_t held[PADMAP_ACTIONS];     // the action is down
    int32_t pressed[PADMAP_ACTIONS];  // went down or auto-repeated this frame
    int32_t released[PADMAP_ACTIONS]; // went up this frame
    int32_t heldTime[PADMAP_ACTIONS];
    int32_t repeatTime[PADMAP_ACTIONS];
    int32_t doubleTap[PADMAP_ACTIONS];
    float value[PADMAP_ACTIONS];      // analogue value, 1.0 at full deflection
};
static_assert(sizeof(PadActionRecord) == 560, "action record layout");

// Reads a port's device: 1 when a present device is bound to the port, with
// its actions in *actions when that is not null; 0 otherwise.
typedef int (*PadMapDeviceReader)(int port, PadActionRecord *actions);
// Installs the reader of the ports' devices; null unbinds every port.
void PadMap_SetDeviceReader(PadMapDeviceReader reader);

// Start-up: marks the module ready (the controller ports enabled); the
// shutdown clears it.
void PadMap_SetReady();
void PadMap_ClearReady();
int PadMap_IsReady();
// Controller timer, vibration on, rumble and repeat reset; sets the
// initialised flag.
void PadMap_InitTimers();
int PadMap_IsInitialised();
// Builds the port-to-device map from the launcher's players (may be null);
// every port's record starts idle.
void PadMap_Init(const PlayerConfig *players);
// Per frame: each connected port's action record is read from its device.
void PadMap_Update();
// Copies the port's record of the last update; a cleared record for a port
// outside 0 to 3 or not connected.
void PadMap_GetActionRecord(PadActionRecord *destination, int port);
// Reads the port's device now (cleared when not connected).
void PadMap_ReadActions(PadActionRecord *destination, int port);
// 1 when the port has a device bound and that device is present.
int PadMap_IsPortConnected(int port);
void PadMap_SetPortInUse(int port, int on);
int PadMap_IsPortInUse(int port);
void PadMap_ClearPortsInUse();
// Clears the four port-assignment words (leaving a match).
void PadMap_ClearPortAssignments();
// 1 when every port in use has its device connected.
int PadMap_AreUsedPortsConnected();

// Whether the mouse pointer is in use (the front end shows the cursor).
void PadMap_SetMouseInUse(int on);
int PadMap_IsMouseInUse();

// 1 when a connected port's action record shows an action pressed this
// frame (the engine's "any input" asks it).
int PadMap_AnyPortInput();
// The port's controller configuration (a saved set-up's index) for the match.
void PadMap_SetPortPreset(int port, int config);
int PadMap_GetPortPreset(int port);
// Stops every port's rumble.
void PadMap_StopAllRumble();
