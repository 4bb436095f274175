/*
 * Keeps one scripted state per controller port in g_ports, which the pad map reads through the
 * installed callback. Press, release, steer and clear only edit that table, so a test's changes
 * reach the game when the reader next runs. Install zeroes the table, so ports have to be
 * connected after it.
 */
#include "tests/support/ScriptedPads.h"

#include <cmath>
#include <cstring>

#include "game/control/PadInput.h"
#include "game/match/ControlTypes.h"
#include "game/match/SetPieceState.h"
#include "game/ui/menu/PadMap.h"

namespace {

struct ScriptedPort {
    int connected;
    PadActionRecord actions;
};
ScriptedPort g_ports[PADMAP_PORTS];

// Returns 0 for a bad or disconnected port and leaves *actions untouched; with null actions it
// just answers whether the port is connected.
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
        // The caller's action is translated to a device action before indexing, whereas
        // ScriptedPads_SetDevice takes a record already in device terms.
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
        // The pressed flag is not cleared here, so a press and a release with no clear between
        // them report both.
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

void ScriptedPads_Steer(int port, float dx, float dz)
{
    static const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int best = 0;
    float bestDot = -1e9f;
    for (int i = 0; i < 8; i++) {
        float ex, ey;
        PadInput_RotateForCamera((float)dirs[i][0], (float)dirs[i][1], &ex, &ey);
        // The stick's world direction is (ex, -ey). Dividing by its length stops diagonals winning
        // by being longer: for (dx, dz) = (1, 0) and an unturned stick, {1, 0} scores 1 and {1, 1}
        // about 0.71. A zero (dx, dz) ties every score, so the first entry wins.
        const float d = (ex * dx - ey * dz) / std::sqrt(ex * ex + ey * ey);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    // Earlier directions are not released, so clear the actions before steering again or opposite
    // ones can be held together.
    if (dirs[best][0] > 0) ScriptedPads_Press(port, 1);
    if (dirs[best][0] < 0) ScriptedPads_Press(port, 0);
    if (dirs[best][1] > 0) ScriptedPads_Press(port, 3);
    if (dirs[best][1] < 0) ScriptedPads_Press(port, 2);
}

void ScriptedPads_PassAtRestarts(int port)
{
    if (SetPieceState_IsInProgress() && PadInput_IsSetPiecePad(port)) ScriptedPads_Press(port, PAD_BUTTON_PASS);
}
