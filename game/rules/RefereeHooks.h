// What the referee tells the front end and the replays: the overlay's
// incident line and the replay's close-miss and keeper-touch flags. The
// game installs the calls at start-up; with none installed nobody is told.
#pragma once

struct RefereeHooks {
    // Overlay incident: 0 booking, 1 sending-off, 2 offside, 3 injury.
    void (*setIncident)(int kind, int team, int slot);
    void (*setCloseMiss)(int flag);
    void (*setKeeperTouch)(int flag);
};

// Installs the calls (null clears them all).
void RefereeHooks_Set(const RefereeHooks *hooks);
void RefereeHooks_SetIncident(int kind, int team, int slot);
void RefereeHooks_SetCloseMiss(int flag);
void RefereeHooks_SetKeeperTouch(int flag);
