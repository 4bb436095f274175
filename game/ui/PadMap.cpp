#include "game/ui/PadMap.h"

#include "Core/input/Controller.h"

#include <cstring>

#include "game/shell/ServiceLog.h"

namespace {
int s_inUse[PADMAP_PORTS];
}

void PadMap_Init(const PlayerConfig *)
{
    ServiceLog_Record("PadMap_Init", 0);
    Controller_SetPortInputQuery(PadMap_AnyPortInput);
}
void PadMap_InitTimers() { ServiceLog_Record("PadMap_InitTimers", 0); }
void PadMap_Update() { ServiceLog_Record("PadMap_Update", 0); }
void PadMap_SetPortsEnabled(int on) { ServiceLog_Record("PadMap_SetPortsEnabled", on); }

// No devices are mapped yet: the record reads as an idle pad unless a
// check scripts button states (key: port x 100 + action).
void PadMap_GetActionRecord(PadActionRecord *destination, int port)
{
    if (!destination)
        return;
    memset(destination, 0, sizeof(*destination));
    if (port < 0 || port >= PADMAP_PORTS)
        return;
    for (int a = 0; a < PADMAP_ACTIONS; a++) {
        destination->pressed[a] = ServiceLog_Answer("PadMap.pressed", port * 100 + a, 0);
        destination->released[a] = ServiceLog_Answer("PadMap.released", port * 100 + a, 0);
    }
}

void PadMap_ReadActions(PadActionRecord *destination, int port) { PadMap_GetActionRecord(destination, port); }

int PadMap_IsPortConnected(int port)
{
    if (port < 0 || port >= PADMAP_PORTS)
        return 0;
    return ServiceLog_Answer("PadMap_IsPortConnected", port, 0);
}

void PadMap_SetPortInUse(int port, int on)
{
    ServiceLog_Record("PadMap_SetPortInUse", port * 10 + (on ? 1 : 0));
    if (port >= 0 && port < PADMAP_PORTS)
        s_inUse[port] = on ? 1 : 0;
}

void PadMap_ClearPortsInUse()
{
    ServiceLog_Record("PadMap_ClearPortsInUse", 0);
    memset(s_inUse, 0, sizeof(s_inUse));
}

void PadMap_ClearPortAssignments() { ServiceLog_Record("PadMap_ClearPortAssignments", 0); }

int PadMap_AreUsedPortsConnected()
{
    for (int p = 0; p < PADMAP_PORTS; p++)
        if (s_inUse[p] && !PadMap_IsPortConnected(p))
            return 0;
    return 1;
}

namespace {
int s_mouseInUse;
}

void PadMap_SetMouseInUse(int on) { s_mouseInUse = on ? 1 : 0; }
int PadMap_IsMouseInUse() { return s_mouseInUse; }

int PadMap_AnyPortInput()
{
    for (int port = 0; port < 4; port++) {
        if (!PadMap_IsPortConnected(port)) continue;
        PadActionRecord record;
        PadMap_GetActionRecord(&record, port);
        for (int a = 0; a < PADMAP_ACTIONS; a++)
            if (record.pressed[a]) return 1;
    }
    return 0;
}
