// What the referee tells the front end and the replays: the overlay's
// incident line and the replay's close-miss and keeper-touch flags; and the
// text of its debug display. The game installs the calls at start-up; with
// none installed nobody is told and nothing is drawn.
#pragma once
#include <cstdint>

struct RefereeHooks {
    // Overlay incident: 0 booking, 1 sending-off, 2 offside, 3 injury.
    void (*setIncident)(int kind, int team, int slot);
    void (*setCloseMiss)(int flag);
    void (*setKeeperTouch)(int flag);
    // One line of debug text in the front end's font of that index.
    void (*drawDebugText)(int font, float x, float y, uint32_t colour, const char *text);
};

// Installs the calls (null clears them all).
void RefereeHooks_Set(const RefereeHooks *hooks);
void RefereeHooks_SetIncident(int kind, int team, int slot);
void RefereeHooks_SetCloseMiss(int flag);
void RefereeHooks_SetKeeperTouch(int flag);
void RefereeHooks_DrawDebugText(int font, float x, float y, uint32_t colour, const char *text);
