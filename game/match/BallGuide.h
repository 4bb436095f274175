// The ball guide: spreads a small shift of the ball over the frames up to a
// footballer's animation contact, so that the ball arrives where his foot
// will touch it. The ball's per-frame update applies one share per frame.
#pragma once

struct Man;

// Idle, counter and delay 0.
void BallGuide_Init();
// Schedules the shift (dx, dy, dz), after `delay` frames, spread up to the
// contact time (ms) of the man's animation. A schedule whose contact time
// covers only the delay and one frame does nothing.
void BallGuide_Schedule(float dx, float dy, float dz, int delay, float contactMs, Man *man);
// Per-frame step on the match ball (from its update, never for copies).
void BallGuide_Update();
int BallGuide_IsShifting();
int BallGuide_IsWaiting();
int BallGuide_GetShiftFrames();
// Ends any schedule.
void BallGuide_Cancel();

// The guided man's animation clock lives with the characters above.
struct BallGuideHooks {
    float (*manAnimElapsed)(const Man *man);
};
// Installs the calls (null clears them).
void BallGuide_SetHooks(const BallGuideHooks *hooks);
