// The controller ports: port-to-device map, each port's action tables and
// the per-frame action records.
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

// Builds the port-to-device map from the launcher's players (may be null).
void PadMap_Init(const PlayerConfig *players);
// Controller timer, vibration on, rumble and repeat reset.
void PadMap_InitTimers();
// Per-frame controller update.
void PadMap_Update();
// Enables (1) or disables (0) the controller ports (start-up, shutdown).
void PadMap_SetPortsEnabled(int on);
// Fills the port's action record; a cleared record for a port outside 0 to 3.
void PadMap_GetActionRecord(PadActionRecord *destination, int port);
void PadMap_ReadActions(PadActionRecord *destination, int port);
// 1 when the port has a device mapped and that device is present.
int PadMap_IsPortConnected(int port);
void PadMap_SetPortInUse(int port, int on);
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
