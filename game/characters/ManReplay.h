// Posing a Man directly at a recorded time, which the replay player uses
// instead of playing animations: the record's animation is evaluated at its
// time, bent by the record's play modifiers (anchor, displacement, raise,
// facing, turn), optionally blended from a second record's pose, and the
// replay ball is taken over while the animation holds it.
#pragma once
#include <cstdint>

struct Man;

// Flags of a replay record.
enum : uint16_t {
    MANREPLAY_TURN_TO_END = 0x4,          // the turn spreads to the frame count
    MANREPLAY_MIRRORED = 0x100,
    MANREPLAY_BALL = 0x200,               // the ball is placed from the animation
    MANREPLAY_DISPLACE_BY_LENGTH = 0x800, // displacement spreads over the length
    MANREPLAY_DISPLACE_TO_END = 0x1000,   // displacement spreads to the frame count
};

// One Man's replay frame as the replay player unpacks it. Times are bank
// times in the animation's keyframe animation; positions metres.
struct ManReplayRecord {
    int16_t animId;
    uint16_t flags;
    float time;
    float blendWeight;
    float blendSourceTime; // where this animation stood when the blend began
    float displacementX, displacementZ;
    float turn;
    float heightFactor;
    float positionX, positionZ; // the animation's anchor
    float pivotX, pivotZ;
    float facing;
    const ManReplayRecord *blendSource; // the animation blended from, or null
};

// The replay ball lives with the replay, above the characters: the game
// installs it at start-up (none installed: the ball stays at rest and the
// pose's ball goes nowhere).
struct Matrix;
struct Vector4;
struct ManReplayHooks {
    void (*getBallMatrix)(Matrix *out);
    void (*setBallPosition)(const Vector4 *position);
    void (*setBallMatrix)(const Matrix *matrix);
};
void ManReplay_SetHooks(const ManReplayHooks *hooks);
// The hooks installed (all null when none).
const ManReplayHooks *ManReplay_GetHooks();
