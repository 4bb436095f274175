/*
 * Moves a fractional position through the stored replay frames and builds the frame to show at
 * that position. An opened cursor needs its position set before stepping; each step then moves it
 * under the end rule, unpacks the two neighbouring frames and either copies the earlier or blends
 * both. One static cursor is shared by all callers, so opening it again restarts the playback
 * everyone sees.
 */
#include "game/presentation/replay/ReplayCursor.h"

#include "game/presentation/replay/ReplayStore.h"

#include <cmath>

namespace {
constexpr int32_t kMaxId = 100;
ReplayCursor s_cursor;
int s_interpolation = 1;
ReplayCapture s_earlier, s_later;
} // namespace

ReplayCursor *ReplayCursor_Open(const ReplayCursorParams *params)
{
    ReplayCursor &c = s_cursor;
    // Ids run 1 to 100 and then start again at 1; 0 is seen only before the first open or after a
    // reset.
    c.id = c.id >= kMaxId ? 1 : c.id + 1;
    c.finished = 0;
    c.count = ReplayStore_GetFrameCount();
    c.speed = params ? params->speed : 1.0f;
    c.endRule = params ? params->endRule : REPLAYEND_STOP;
    ReplayStore_InvalidateCaches();
    return &c;
}

ReplayCursor *ReplayCursor_GetCursor() { return &s_cursor; }

void ReplayCursor_SetPosition(ReplayCursor *c, float progress)
{
    if (!c) return;
    // Progress is a fraction of the last index: with 101 frames, 0.5 gives position 50.
    c->position = c->count > 0 ? (float)(c->count - 1) * progress : 0.0f;
}

float ReplayCursor_GetProgress(const ReplayCursor *c)
{
    // A single frame would make the divisor below zero.
    if (!c || c->count <= 1) return 0.0f;
    return c->position / (float)(c->count - 1);
}

int ReplayCursor_IsTooShort() { return ReplayStore_GetFrameCount() < 2 ? 1 : 0; }
void ReplayCursor_SetSpeed(float speed) { s_cursor.speed = speed; }
float ReplayCursor_GetSpeed() { return s_cursor.speed; }
int ReplayCursor_IsFinished() { return s_cursor.finished; }
void ReplayCursor_ClearFinished() { s_cursor.finished = 0; }

void ReplayCursor_GetHolder(int *present, int *team, int *slot)
{
    if (present) *present = s_cursor.holderPresent;
    if (team) *team = s_cursor.holderTeam;
    if (slot) *slot = s_cursor.holderSlot;
}

void ReplayCursor_Advance(ReplayCursor *c)
{
    const float n = (float)c->count;
    c->position += c->speed;
    if (c->position < 0.0f) {
        switch (c->endRule) {
        case REPLAYEND_STOP:
            c->finished = 1;
            c->position = 0.0f;
            break;
        case REPLAYEND_WRAP:
            c->position += n - 2.0f;
            break;
        case REPLAYEND_PING_PONG:
            c->position = -c->position;
            c->speed = -c->speed;
            break;
        }
    }
    // The last index counts as the end: with 10 frames, 8.9 still plays between frames 8 and 9,
    // while 9.0 triggers the end rule.
    if (std::floor(c->position) >= n - 1.0f) {
        switch (c->endRule) {
        case REPLAYEND_STOP:
            c->finished = 1;
            c->position = n - 1.0f;
            break;
        case REPLAYEND_WRAP:
            c->position -= n - 1.0f;
            break;
        case REPLAYEND_PING_PONG:
            c->position = (n - 1.0f) - (c->position - n);
            c->speed = -c->speed;
            break;
        }
    }
}

int ReplayCursor_Step(ReplayCursor *c, ReplayCapture *out)
{
    if (!c) return 0;
    if (c->count < 2) {
        c->position = 0.0f;
        c->finished = 1;
        return 0;
    }
    ReplayCursor_Advance(c);
    // Held inside the frames whatever the end rule left.
    if (c->position < 0.0f) c->position = 0.0f;
    if (c->position > (float)(c->count - 1)) c->position = (float)(c->count - 1);
    int i = (int)c->position;
    if (i < 0) i = 0;
    // On the last frame there is no neighbour, so j equals i and the frame is copied unblended.
    int j = i + 1 > c->count - 1 ? c->count - 1 : i + 1;
    ReplayStore_UnpackFrame(i, &s_earlier);
    ReplayStore_UnpackFrame(j, &s_later);
    // A later frame that starts a new sequence is not continuous with the earlier one, so nothing
    // is blended across that break.
    if (!s_interpolation || i == j || s_later.sequenceStart) {
        *out = s_earlier;
        for (ReplayPlayerPart &p : out->players) {
            p.anim.partnerWeight = 0.0f;
            p.hasSecond = 0;
            p.secondWeight = 0.0f;
        }
    } else {
        Replay_InterpolateFrames(&s_earlier, &s_later, c->position - (float)i, out);
        // Must follow the interpolation, which clears the second animation that this call may set.
        Replay_FixBlends(out, &s_later, j);
    }
    c->holderPresent = out->holderPresent;
    c->holderTeam = out->holderTeam;
    c->holderSlot = out->holderSlot;
    return 1;
}

int ReplayCursor_ToggleInterpolation()
{
    s_interpolation = !s_interpolation;
    return s_interpolation;
}
int ReplayCursor_IsInterpolationOn() { return s_interpolation; }
void ReplayCursor_SetInterpolation(int on) { s_interpolation = on ? 1 : 0; }

void ReplayCursor_Reset()
{
    s_cursor = ReplayCursor{};
    s_interpolation = 1;
}
