// The playback cursor: a float position over the stored frames moved by a
// speed each step, with an end rule, producing the frame to pose (two
// neighbouring frames interpolated, or the nearer one with interpolation off).
#pragma once

#include "game/presentation/replay/ReplayRecorder.h"

#include <cstdint>

enum ReplayEndRule : int32_t {
    REPLAYEND_STOP = 0,
    REPLAYEND_WRAP = 1,
    REPLAYEND_PING_PONG = 2,
};

struct ReplayCursor {
    int32_t id;     // 1..100
    float position; // frame index 0 .. count - 1
    int32_t count;  // stored frames when opened
    float speed;    // frames per step; negative plays backwards
    int32_t endRule;
    int32_t finished;
    int32_t holderPresent, holderTeam, holderSlot; // the last frame's possession
};

struct ReplayCursorParams {
    float speed;
    int32_t endRule;
};

// A new cursor (the one instance): new id, count = stored frames, the
// store's caches emptied. The caller sets the position.
ReplayCursor *ReplayCursor_Open(const ReplayCursorParams *params);
ReplayCursor *ReplayCursor_GetCursor();
void ReplayCursor_SetPosition(ReplayCursor *cursor, float progress);
float ReplayCursor_GetProgress(const ReplayCursor *cursor);
int ReplayCursor_IsTooShort();
void ReplayCursor_SetSpeed(float speed);
float ReplayCursor_GetSpeed();
int ReplayCursor_IsFinished();
void ReplayCursor_ClearFinished();
// The possession triple of the last frame stepped to.
void ReplayCursor_GetHolder(int *present, int *team, int *slot);
// Advances by the speed and produces the frame there; 0 when fewer than 2
// frames exist (then position 0 and finished).
int ReplayCursor_Step(ReplayCursor *cursor, ReplayCapture *out);
// Moves the position by the speed under the end rule (the first half of a step).
void ReplayCursor_Advance(ReplayCursor *cursor);
// The interpolation switch (default on); the toggle answers the new state.
int ReplayCursor_ToggleInterpolation();
int ReplayCursor_IsInterpolationOn();
void ReplayCursor_SetInterpolation(int on);
// Back to id 0 and interpolation on (the replay module's reset).
void ReplayCursor_Reset();
