// The animation summary records a footballer keeps in his action chain:
// the per-animation summary (root displacement and turn, two ball contacts,
// length, reach box), a caller's working copy with the runtime flags that
// record what was changed, and the play modes it is handed to playback
// with. The table that builds them lives with the animation bank; the
// records sit here because match records embed them.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct AnimInfo {
    Vector4 displacement;
    Vector4 turn;            // (0, turn, 0, 1)
    Vector4 referenceOffset; // (0, 1, 0, 1)
    Vector4 contact1;
    Vector4 ballDirection1;
    Vector4 ballPosition1;
    Vector4 contact2;
    Vector4 ballDirection2;
    Vector4 ballPosition2;
    Vector4 rootStart;       // bank units and axes
    Vector4 target;
    float reachCorner1[2];
    float reachCorner2[2];
    float facingOverride;
    float distance;
    float raise;
    float contactFrame1;
    float contactFrame2;
    float turnAdjustment;
    uint16_t frameCount;
    uint16_t startFrame;
    uint8_t infoFlags;
};

enum : uint8_t {
    ANIMINFO_HAS_CONTACTS = 0x01,
    ANIMINFO_ALIGNED = 0x04,
    ANIMINFO_SPECIAL = 0x10,
};

// A working copy: the info and what a caller changed in it.
struct AnimInfoCopy {
    AnimInfo info;
    uint32_t runtimeFlags;
};

enum : uint32_t {
    ANIMINFO_FRAMES_SET = 0x1,
    ANIMINFO_DISTANCE_SCALED = 0x2,
    ANIMINFO_DISPLACEMENT_SCALED = 0x4,
    ANIMINFO_TURN_SET = 0x8,
    ANIMINFO_RAISED = 0x10,
    ANIMINFO_MIRRORED = 0x20,
    ANIMINFO_FACING_OVERRIDE = 0x40,
    ANIMINFO_TARGET = 0x80,
    ANIMINFO_DISPLACEMENT_SET = 0x100,
    ANIMINFO_CONTACT_ALIGNED = 0x200,
    ANIMINFO_TURN_ADJUSTED = 0x400,
    // The entry's own animation id replaces the one its move resolves to
    // (a contact variant of a run).
    ANIMINFO_ANIM_REPLACED = 0x800,
};

// How playback starts an animation handed to it (play modes): 1 starts at the next update, 2 and 3 at the current clip's
// type-2 or type-3 event frame, 5 queues behind the current animation;
// every other mode starts when the current animation ends. Every mode but 5
// empties the queue first.
constexpr int MANANIM_MODE_AT_END = 0;
constexpr int MANANIM_MODE_NOW = 1;
constexpr int MANANIM_MODE_AT_EVENT2 = 2;
constexpr int MANANIM_MODE_AT_EVENT3 = 3;
constexpr int MANANIM_MODE_QUEUE = 5;
