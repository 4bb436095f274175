// The characters' animation player, in its least form until the full player
// is built: it plays one animation at a time with its working copy,
// advances it by the frame timing's animation milliseconds per tick and
// keeps up to eight queued animations.
#pragma once

#include "game/characters/AnimInfo.h"

#include <cstdint>

struct Man;

// The play record a request carries: the caller's bent working copy and the
// playback modifiers derived from it.
struct AnimPlayParams {
    AnimInfoCopy working;
    float xScale;        // displacement factor, or x offset in metres with runtime flag 0x100
    float zScale;
    float turnDelta;     // radians added over the animation
    float raise;         // cm
    float timeScale;
    float contactShiftX; // metres, game axes
    float contactShiftZ;
};

struct AnimQueueEntry {
    int32_t slot; // -1 empty
    int32_t mode;
    AnimPlayParams params;
};

constexpr int ANIMQUEUE_SIZE = 8;

// A ring of requests waiting behind the current animation.
struct AnimQueue {
    AnimQueueEntry entries[ANIMQUEUE_SIZE];
    int32_t writeIndex;
    int32_t readIndex;
    int32_t count;
    int32_t highWater;
};

void AnimPlayParams_Init(AnimPlayParams *params);
// Derives the playback modifiers from the working copy's runtime flags
// against the slot's bank description.
void AnimPlayParams_Prepare(AnimQueueEntry *entry);
void AnimQueue_Reset(AnimQueue *queue);
int AnimQueue_Push(const AnimQueueEntry *entry, AnimQueue *queue);
int AnimQueue_Pop(AnimQueueEntry *out, AnimQueue *queue);
AnimQueueEntry *AnimQueue_Peek(AnimQueue *queue);
int AnimQueue_IsFull(const AnimQueue *queue);
int AnimQueue_IsEmpty(const AnimQueue *queue);
int AnimQueue_NextIndex(int flag, int index);
void ManAnim_ResetQueue(AnimQueue *queue);
// a - b wrapped to [-pi, pi) through a 32-bit binary angle.
float ManAnim_WrapAngleDiff(float a, float b);
// The replay playback's blend limit (frames) and its switch.
float ManAnim_GetMaxBlendTime();
int ManAnim_IsBlendEnabled();

// Start modes: 1 and 0 start at once (1 also clears the queue), 5 queues
// behind the current animation (starts at once when none plays).
constexpr int MANANIM_MODE_NOW = 1;
constexpr int MANANIM_MODE_QUEUE = 5;
// Starts or queues an animation; copy null takes the bank's description.
// 1 on success, 0 when the queue is full, the man is null or the
// animation is not loaded.
int ManAnim_Play(Man *man, int mode, int animId, const AnimInfoCopy *copy);
// The working copy of the current animation, null when none plays.
const AnimInfoCopy *ManAnim_GetCopy(const Man *man);
int ManAnim_GetPrevAnimId(const Man *man);
int ManAnim_GetQueued(const Man *man);
int ManAnim_IsMirrored(const Man *man);
// 1 when nothing has been played yet.
int ManAnim_IsFresh(const Man *man);
// The current animation ends within the next time step and nothing is
// queued.
int ManAnim_IsFinishing(const Man *man);
// Milliseconds left in the current animation, 0 when none.
float ManAnim_GetTimeLeft(const Man *man);
// The start decision of a start rule (0..4, 5 for a code without a row) on
// the man's current animation: 0 at once, 1 now (free or finishing), 2 wait.
int ManAnim_StartDecision(const Man *man, int rule);
// The start mode of a decision: 1 for 0, 5 for 1, else 0.
int ManAnim_StartModeOf(int decision);
// Advances the current animation by one tick; a finished one gives way to
// the next queued one. Returns the milliseconds played this tick.
float ManAnim_Advance(Man *man);

// The play record of the current animation: its working copy and the
// playback modifiers derived from it. 0 when none plays.
int ManAnim_GetPlayParams(const Man *man, AnimPlayParams *out);

// The id of the character's current animation, -1 when none.
int ManAnim_GetAnimId(const Man *man);
// Milliseconds since the current animation started, 0 when none.
float ManAnim_GetElapsed(const Man *man);
// The time position in the current animation in milliseconds.
float ManAnim_GetFrame(const Man *man);

// Plays an animation with the default play record.
void ManAnim_PlayDefault(Man *man, int mode, int animId);
// The per-man steps the match tick calls for each active man: frame start,
// control gained, touched, the restart step (mode 1 for an outfield man,
// 0 for a keeper at his restart), the animation step and the held step.
void ManAnim_FrameStart(Man *man);
void ManAnim_ControlGained(Man *man);
void ManAnim_Touched(Man *man);
void ManAnim_RestartStep(Man *man, int mode);
void ManAnim_Step(Man *man);
void ManAnim_HeldStep(Man *man);
