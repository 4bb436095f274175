// Animation playback on a Man: requests (at once, at a cut-in event frame
// of the current animation, or after it), the play queue, the start ring of
// the current animation's parts, and the play record whose modifiers the
// animation player applies. Transitions are timed cuts: a part ending
// inside an update hands the rest of the update to the next part.
#pragma once

#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimQueue.h"

#include <cstdint>

struct Man;

void ManAnim_ResetQueue(AnimQueue *queue);
// 1: a play that replaces the queue clears every entry rather than only
// emptying the ring (the comparison for the benchmarks; 0 at start).
void ManAnim_SetClearQueueOnPlay(int on);
// a - b wrapped to [-pi, pi) through a 32-bit binary angle.
float ManAnim_WrapAngleDiff(float a, float b);
// The replay playback's blend limit (frames) and its switch.
float ManAnim_GetMaxBlendTime();
int ManAnim_IsBlendEnabled();

// Play modes: MANANIM_MODE_* (beside the animation records).
constexpr int MANANIM_QUEUE = ANIMQUEUE_SIZE;
// Queues an animation with the caller's bent working copy (null: the
// bank's own info, no modifiers). The first request on a fresh Man plays at
// once whatever its mode. 1 when queued; 0 without a Man, for an id without
// a slot, or for mode 5 on a full queue.
int ManAnim_Play(Man *man, int mode, int animId, const AnimInfoCopy *copy);

// A move names its animation through the actions' property table, which
// lies above the characters: the game installs the player at start-up.
struct ManAnimHooks {
    int (*playMove)(const AnimInfoCopy *record, Man *man, int mode, int moveId);
};
void ManAnim_SetHooks(const ManAnimHooks *hooks);
// Plays a move on the Man: its animation resolved, mirrored by the move's
// rule, the length divided by the rate value. 0 when nothing was queued or
// no player is installed.
int ManAnim_StartMove(const AnimInfoCopy *record, Man *man, int mode, int moveId);
// Starts the next queued animation now when its mode's moment has come
// (called first in Man_Update); 1 when it did.
int ManAnim_CheckCutIn(Man *man);
// Moves the next queued entry (or the default animation, marking the Man
// fresh) into the current entry and fills the start ring with its parts.
void ManAnim_StartNext(Man *man);
// Starts the next part of the start ring as the current channel, after
// `delay` milliseconds of the coming update.
void ManAnim_StartNextPart(Man *man, float delay, int starting);
// Copies a part into the start ring at its write index.
void ManAnim_PushStart(Man *man, const AnimPart *part);
// The working copy of the current animation, null when none plays.
const AnimInfoCopy *ManAnim_GetCopy(const Man *man);
// The id of the slot of the channel released last, -1 without a Man.
int ManAnim_GetPrevAnimId(const Man *man);
int ManAnim_GetQueued(const Man *man);
int ManAnim_IsMirrored(const Man *man);
// 1 until the first request after allocation or after the queue ran dry.
int ManAnim_IsFresh(const Man *man);
// 1 in an update in which a new animation started.
int ManAnim_HasStarted(const Man *man);
// The current channel ends within one animation step and nothing is
// queued (also 1 with no channel and nothing queued).
int ManAnim_IsFinishing(const Man *man);
// Advancing the current channel by one step would finish it.
int ManAnim_EndsWithinStep(const Man *man);
// Bank milliseconds left in the current part, 0 when none plays.
float ManAnim_GetTimeLeft(const Man *man);
float ManAnim_GetTimeScale(const Man *man);
// Animation time / frame count of the current animation.
float ManAnim_GetProgress(const Man *man);

// The play record of the current animation: its working copy and the
// playback modifiers derived from it. 0 when none plays.
int ManAnim_GetPlayParams(const Man *man, AnimPlayParams *out);
// The seven play words after the working info (x scale, z scale, turn
// delta, raise, time scale, contact shift x and z) and its runtime flags;
// zeros without a Man.
void ManAnim_GetInfoExtra(const Man *man, float outWords[7], uint32_t *outFlags);
// 1 while requests wait in the Man's play queue.
int ManAnim_GetQueueFlag(const Man *man);

// The id of the character's current animation, -1 when none.
int ManAnim_GetAnimId(const Man *man);
// The play class of an animation (2, 5, 6, 4, 1 by animation groups; 0
// none). The groups are not built, so every animation answers 0.
int ManAnim_GetPlayClass(const Man *man, int *outPair, int animId);
// The ball-contact offset of an animation (its working copy) for a man of
// that height (metres): what the replay records for every man.
void ManAnim_GetContactOffset(Vector4 *out, const AnimInfoCopy *info, float height);
// The current channel's time, 0 when none.
float ManAnim_GetElapsed(const Man *man);
// The time position in the current BankAnim (start frame + channel time).
float ManAnim_GetFrame(const Man *man);

// Plays an animation with the default play record.
void ManAnim_PlayDefault(Man *man, int mode, int animId);
