// What the replay controls screen asks of a running replay: its owner, its
// progress, the footballer its camera follows and the playback and camera
// controls. The replay installs the calls at start-up; until then every
// answer is that of a replay that stores and plays nothing: no owning port,
// progress 0, the camera on preset 0 following team 0's first man, rotation
// 0, and the controls do nothing.
#pragma once

struct ReplayControl {
    int (*startPort)();
    float (*progress)();
    void (*cameraTeam)(int *team, int *player);
    void (*stopFromMenu)();
    void (*restart)();
    void (*togglePause)();
    // The playback speed asked for (the replay doubles it while it runs).
    void (*setPlaybackSpeed)(float value);
    // The next and previous camera preset of the cycle.
    void (*cameraNext)();
    void (*cameraPrevious)();
    // One zoom step out (0) or in (1).
    void (*zoomStep)(int up);
    // Follows the next (0) or previous (1) man.
    void (*followPlayer)(int backwards);
    int (*cameraPreset)();
    float (*rotation)();
    void (*setRotation)(float value);
};
// Installs the calls; a null entry (or a null record) answers the default.
void ReplayControl_Set(const ReplayControl *control);
// The record in force, every entry set.
const ReplayControl *ReplayControl_Get();
