/*
 * Holds the one record of replay calls behind the replay controls, filled so that each entry can
 * be called without a null test. Installing passes every entry through a fallback to a do-nothing
 * or fixed-answer function, and readers get a pointer to the same static record.
 */
#include "game/match/ReplayControl.h"

namespace {
int NoPort() { return -1; }
float NoProgress() { return 0.0f; }
void FirstMan(int *team, int *player)
{
    if (team) *team = 0;
    if (player) *player = 0;
}
void Nothing() {}
void NoSpeed(float) {}
void NoStep(int) {}
int PresetZero() { return 0; }

// Filled by position, so the order must follow the struct; several entries share a signature and a
// swap would still compile. NoProgress and NoSpeed also serve as the rotation pair.
const ReplayControl kAbsent = {NoPort,  NoProgress, FirstMan, Nothing,    Nothing,    Nothing, NoSpeed,
                               Nothing, Nothing,    NoStep,   NoStep,     PresetZero, NoProgress, NoSpeed};
ReplayControl s_control = kAbsent;

template <class F> void Take(F *slot, F given, F fallback) { *slot = given ? given : fallback; }
} // namespace

void ReplayControl_Set(const ReplayControl *control)
{
    // An install replaces the whole record: an entry left null goes back to its default and does
    // not keep the call installed before.
    const ReplayControl in = control ? *control : kAbsent;
    Take(&s_control.startPort, in.startPort, kAbsent.startPort);
    Take(&s_control.progress, in.progress, kAbsent.progress);
    Take(&s_control.cameraTeam, in.cameraTeam, kAbsent.cameraTeam);
    Take(&s_control.stopFromMenu, in.stopFromMenu, kAbsent.stopFromMenu);
    Take(&s_control.restart, in.restart, kAbsent.restart);
    Take(&s_control.togglePause, in.togglePause, kAbsent.togglePause);
    Take(&s_control.setPlaybackSpeed, in.setPlaybackSpeed, kAbsent.setPlaybackSpeed);
    Take(&s_control.cameraNext, in.cameraNext, kAbsent.cameraNext);
    Take(&s_control.cameraPrevious, in.cameraPrevious, kAbsent.cameraPrevious);
    Take(&s_control.zoomStep, in.zoomStep, kAbsent.zoomStep);
    Take(&s_control.followPlayer, in.followPlayer, kAbsent.followPlayer);
    Take(&s_control.cameraPreset, in.cameraPreset, kAbsent.cameraPreset);
    Take(&s_control.rotation, in.rotation, kAbsent.rotation);
    Take(&s_control.setRotation, in.setRotation, kAbsent.setRotation);
}

// The address stays the same, so a pointer kept by a caller sees later installs.
const ReplayControl *ReplayControl_Get() { return &s_control; }
