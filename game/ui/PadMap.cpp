/*
 * Reads each port through the installed reader, in two ways. PadMap_Update stores a record per
 * port for PadMap_GetActionRecord and PadMap_AnyPortInput, while PadMap_ReadActions goes straight
 * to the device and leaves the stored records alone. Connection is not stored: every test of it
 * asks the reader again.
 */
#include "game/ui/PadMap.h"

#include "Core/input/Controller.h"

#include <cstring>

namespace {
PadMapDeviceReader s_reader;
int s_ready;
int s_initialised;
PadActionRecord s_records[PADMAP_PORTS];
int s_inUse[PADMAP_PORTS];
int s_mouseInUse;

bool ValidPort(int port) { return port >= 0 && port < PADMAP_PORTS; }
} // namespace

void PadMap_SetDeviceReader(PadMapDeviceReader reader) { s_reader = reader; }

void PadMap_SetReady() { s_ready = 1; }
void PadMap_ClearReady() { s_ready = 0; }
int PadMap_IsReady() { return s_ready; }
void PadMap_InitTimers() { s_initialised = 1; }
int PadMap_IsInitialised() { return s_initialised; }

void PadMap_Init(const PlayerConfig *)
{
    // Freshly bound ports have no last record.
    memset(s_records, 0, sizeof(s_records));
    // From here the engine's controller code can call back into this module for its input query.
    Controller_SetPortInputQuery(PadMap_AnyPortInput);
}

void PadMap_Update()
{
    if (!s_reader)
        return;
    // A port whose device is absent keeps its last record.
    for (int port = 0; port < PADMAP_PORTS; port++) {
        PadActionRecord record;
        memset(&record, 0, sizeof(record));
        // The reader fills a local copy, so one that fails half way cannot spoil the stored
        // record.
        if (s_reader(port, &record))
            s_records[port] = record;
    }
}

void PadMap_GetActionRecord(PadActionRecord *destination, int port)
{
    if (!destination)
        return;
    // The connection is tested now but the record dates from the last update, so a kept record of
    // an absent device stays hidden until it returns.
    if (PadMap_IsPortConnected(port))
        *destination = s_records[port];
    else
        memset(destination, 0, sizeof(*destination));
}

void PadMap_ReadActions(PadActionRecord *destination, int port)
{
    if (!destination)
        return;
    memset(destination, 0, sizeof(*destination));
    // Cleared a second time because a reader may have written part of the record before answering
    // 0.
    if (ValidPort(port) && s_reader && !s_reader(port, destination))
        memset(destination, 0, sizeof(*destination));
}

// The null record asks the reader for presence alone.
int PadMap_IsPortConnected(int port) { return ValidPort(port) && s_reader && s_reader(port, nullptr) ? 1 : 0; }

void PadMap_SetPortInUse(int port, int on)
{
    if (ValidPort(port))
        s_inUse[port] = on ? 1 : 0;
}

int PadMap_IsPortInUse(int port) { return ValidPort(port) ? s_inUse[port] : 0; }

void PadMap_ClearPortsInUse() { memset(s_inUse, 0, sizeof(s_inUse)); }

void PadMap_ClearPortAssignments() {}

int PadMap_AreUsedPortsConnected()
{
    // With no port in use nothing can fail the test, and the answer is 1.
    for (int p = 0; p < PADMAP_PORTS; p++)
        if (s_inUse[p] && !PadMap_IsPortConnected(p))
            return 0;
    return 1;
}

void PadMap_SetMouseInUse(int on) { s_mouseInUse = on ? 1 : 0; }
int PadMap_IsMouseInUse() { return s_mouseInUse; }

int PadMap_AnyPortInput()
{
    for (int port = 0; port < PADMAP_PORTS; port++) {
        // Skips absent ports, whose kept records could otherwise report an old press for ever.
        if (!PadMap_IsPortConnected(port)) continue;
        for (int a = 0; a < PADMAP_ACTIONS; a++)
            if (s_records[port].pressed[a]) return 1;
    }
    return 0;
}

namespace {
int s_presets[PADMAP_PORTS];
}

void PadMap_SetPortPreset(int port, int config)
{
    if (ValidPort(port)) s_presets[port] = config;
}

int PadMap_GetPortPreset(int port) { return ValidPort(port) ? s_presets[port] : 0; }
// The ports have no rumble running in this form.
void PadMap_StopAllRumble() {}
