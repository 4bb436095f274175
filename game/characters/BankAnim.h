// Keyframe animations of the bank: one BankAnim per entry of the keyframe
// archive, read in place from the loaded image after every count, offset,
// range and key time has been checked against the entry. Times are the
// bank's (milliseconds); lengths centimetres on the bank's axes.
#pragma once
#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"

#include <cstdint>

constexpr int BANKANIM_BONES = 44;
constexpr uint32_t BANKANIM_HEADER_SIZE = 44;

// The parsed form: the arrays point into the entry (which may be unaligned:
// words are read bytewise).
struct BankAnim {
    uint8_t boneWords;      // animated bones (words per key)
    uint8_t rangeCount;     // animated bone ranges
    uint8_t staticRangeCount;
    uint8_t staticBones;    // bones covered by the static ranges
    uint32_t keyCount;
    float duration;
    const uint8_t *times;       // keyCount floats, strictly ascending
    const uint8_t *ranges;      // rangeCount {first, last}
    const uint8_t *staticRanges;
    const uint8_t *keys;        // keyCount x boneWords packed words
    const uint8_t *statics;     // one packed word per static bone
    const uint8_t *roots;       // keyCount x {x, y, z, w}
};

// Results of BankAnim_Parse.
enum : int {
    BANKANIM_OK = 0,
    BANKANIM_SHORT = 1,        // entry smaller than the header
    BANKANIM_BAD_KEYS = 2,     // fewer than two keys, or times not ascending / not finite
    BANKANIM_BAD_OFFSET = 3,   // an array lies outside the entry
    BANKANIM_BAD_RANGE = 4,    // a range past bone 43, reversed, or not matching the word count
};

// Pose: a rotation per bone and a translation per bone (only the root's is written).
struct Pose {
    Quat rotations[BANKANIM_BONES];
    Vector4 translations[BANKANIM_BONES];
};

// Checks the entry's bytes and fills `out`; BANKANIM_OK or a reason.
int BankAnim_Parse(BankAnim *out, const void *entry, uint32_t size);
// The step of the parse that resolves the six array offsets at 20..40
// against the entry, from the counts already in `anim` (keys, bone words,
// ranges, static ranges, static bones): BANKANIM_OK, or BANKANIM_BAD_OFFSET
// (BANKANIM_SHORT for a missing or short entry) with `anim` unchanged when
// an array would not lie inside the entry's `size` bytes.
int BankAnim_Relocate(BankAnim *anim, const void *entry, uint32_t size);
// Duration (time of the last key, bank time units).
float BankAnim_GetDuration(const BankAnim *anim);
float BankAnim_GetKeyTime(const BankAnim *anim, uint32_t key);
// The key pair (k, k + 1) around `time`: at or before key 0 gives (0, 1),
// after the last (K - 2, K - 1), exactly on key k >= 1 gives (k - 1, k).
void BankAnim_FindKeys(const BankAnim *anim, float time, uint32_t *outLo, uint32_t *outHi);
// Rotations of the animated and static bones and the root translation.
void BankAnim_Evaluate(Pose *pose, const BankAnim *anim, float time);
// The root translation alone.
void BankAnim_EvaluateRoot(const BankAnim *anim, float time, Vector4 *out);
// What BankAnim_Evaluate writes for the root bone alone (its rotation, when
// a range holds it, and the root translation), bit for bit the same values:
// the root is all that moves a Man nobody looks at.
void BankAnim_EvaluateRootBone(Pose *pose, const BankAnim *anim, float time);

// Root offset correction applied after evaluations feeding playback and
// the AnimInfo build.
constexpr float BANKANIM_ROOT_CORRECTION_X = 0.002809f;
constexpr float BANKANIM_ROOT_CORRECTION_Z = -1.940503f;
