// Controller ports against arbitrary launcher players and saved controller
// configurations: binding them and running frames never indexes outside the
// port tables.
#include <cstring>

#include "game/common/ConfigPc.h"
#include "game/data/GameSettings.h"
#include "game/ui/menu/PadMap.h"

// Fills the player table first and the controller configuration from whatever is left: with a
// 100-byte table, 130 bytes of input leave 30 for the configuration. Short input leaves zeros, and
// surplus is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlayerConfig players[CONFIGPC_PLAYERS];
    uint8_t config[GAMESETTINGS_CONTROLLER_BYTES];
    memset(players, 0, sizeof(players));
    memset(config, 0, sizeof(config));
    size_t take = size < sizeof(players) ? size : sizeof(players);
    if (take) memcpy(players, data, take);
    if (size > take) memcpy(config, data + take, size - take < sizeof(config) ? size - take : sizeof(config));
    uint8_t *live = GameSettings_GetControllerConfig(1);
    if (!live) return 0;
    uint8_t saved[GAMESETTINGS_CONTROLLER_BYTES];
    // The live settings outlast this call, so they are saved here and put back at the end;
    // otherwise one input would affect the next.
    memcpy(saved, live, sizeof(saved));
    memcpy(live, config, sizeof(config));
    PadMap_Init(players);
    for (int port = 0; port < PADMAP_PORTS; port++) PadMap_SetPortPreset(port, 1);
    PadMap_Update();
    // A second frame runs on the state the first one left.
    PadMap_Update();
    PadActionRecord record;
    // Starts one below the first port and ends one past the last, so both out-of-range neighbours
    // are tried.
    for (int port = -1; port <= PADMAP_PORTS; port++) {
        PadMap_ReadActions(&record, port);
        PadMap_GetActionRecord(&record, port);
        PadMap_Rumble(port, port + 1);
    }
    PadMap_StopAllRumble();
    PadMap_ResetPorts();
    memcpy(live, saved, sizeof(saved));
    return 0;
}
