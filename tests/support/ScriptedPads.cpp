#include "tests/support/ScriptedPads.h"

#include <cstring>

#include "game/ui/menu/PadMap.h"

namespace {

struct ScriptedPort {
    int connected;
    PadActionRecord actions;
};
ScriptedPort g_ports[PADMAP_PORTS];

int ReadScriptedPort(int port, PadActionRecord *actions)
{
    if (port < 0 || port >= PADMAP_PORTS || !g_ports[port].connected)
        return 0;
    if (actions)
        *actions = g_ports[port].actions;
    return 1;
}

bool Valid(int port, int action)
{
    return port >= 0 && port < PADMAP_PORTS && action >= 0 && action < PADMAP_ACTIONS;
}

} // namespace

void ScriptedPads_Install()
{
    memset(g_ports, 0, sizeof(g_ports));
    PadMap_SetDeviceReader(ReadScriptedPort);
}

void ScriptedPads_Remove()
{
    PadMap_SetDeviceReader(nullptr);
    memset(g_ports, 0, sizeof(g_ports));
}

void ScriptedPads_Connect(int port, int connected)
{
    if (port >= 0 && port < PADMAP_PORTS)
        g_ports[port].connected = connected ? 1 : 0;
}

// Slots are scripted as the device actions that feed them through
// controller configuration 0.
void ScriptedPads_Press(int port, int action)
{
    if (Valid(port, action)) {
        int a = PadMap_KeyAction(action);
        g_ports[port].actions.held[a] = 1;
        g_ports[port].actions.pressed[a] = 1;
        g_ports[port].actions.value[a] = 32767;
    }
}

void ScriptedPads_Release(int port, int action)
{
    if (Valid(port, action)) {
        int a = PadMap_KeyAction(action);
        g_ports[port].actions.held[a] = 0;
        g_ports[port].actions.released[a] = 1;
        g_ports[port].actions.value[a] = 0;
    }
}

void ScriptedPads_SetDevice(int port, const PadDeviceActions *actions)
{
    if (port >= 0 && port < PADMAP_PORTS && actions) g_ports[port].actions = *actions;
}

void ScriptedPads_ClearActions()
{
    for (ScriptedPort &p : g_ports)
        memset(&p.actions, 0, sizeof(p.actions));
}
