/*
 * Checks a raw keyframe entry and samples it at a given time. BankAnim_Parse reads the counts and
 * validates them, and BankAnim_Relocate turns the stored offsets into pointers to the entry's own
 * bytes, so the entry must outlive the BankAnim. Sampling finds the two keys around the time,
 * blends their packed rotations, unpacks the static ones and interpolates the root translation.
 * The evaluators do not check the animation again, so they need one that parsed with BANKANIM_OK.
 */
#include "game/characters/BankAnim.h"

#include "game/characters/Pose.h"

#include "Core/file/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace {

// An array of `bytes` at the offset stored at `field` must lie inside the entry.
const uint8_t *Array(const uint8_t *base, uint32_t size, uint32_t field, uint64_t bytes, bool *ok)
{
    uint32_t offset = LittleEndian_U32(base + field);
    // The sum is taken in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus 32 bytes
    // would come out as 16 and pass. The flag is only ever cleared, so a caller can test it once
    // after several arrays.
    if ((uint64_t)offset + bytes > size) {
        *ok = false;
        return nullptr;
    }
    return base + offset;
}

// Bones covered by `count` ranges; -1 for a reversed range or one past the skeleton.
int CountRangeBones(const uint8_t *ranges, int count)
{
    int bones = 0;
    for (int i = 0; i < count; i++) {
        int first = ranges[2 * i], last = ranges[2 * i + 1];
        if (first > last || last >= BANKANIM_BONES) return -1;
        // Both ends are included: {0, 3} and {8, 8} cover 4 + 1 = 5 bones.
        bones += last - first + 1;
    }
    return bones;
}

} // namespace

int BankAnim_Relocate(BankAnim *anim, const void *entry, uint32_t size)
{
    if (!anim || !entry || size < BANKANIM_HEADER_SIZE) return BANKANIM_SHORT;
    const uint8_t *p = static_cast<const uint8_t *>(entry);
    // Offsets are resolved against the entry as 64-bit sums, each array
    // checked to end inside it; nothing changes unless all six do.
    const uint64_t k = anim->keyCount;
    bool ok = true;
    BankAnim a = *anim;
    a.times = Array(p, size, 20, k * 4, &ok);
    a.ranges = Array(p, size, 24, (uint64_t)a.rangeCount * 2, &ok);
    a.staticRanges = Array(p, size, 28, (uint64_t)a.staticRangeCount * 2, &ok);
    // Each key stores one 4-byte word per animated bone, so 10 keys of 5 bones need 200 bytes. The
    // 64-bit k keeps the product from overflowing.
    a.keys = Array(p, size, 32, k * a.boneWords * 4, &ok);
    a.statics = Array(p, size, 36, (uint64_t)a.staticBones * 4, &ok);
    a.roots = Array(p, size, 40, k * 16, &ok);
    if (!ok) return BANKANIM_BAD_OFFSET;
    *anim = a;
    return BANKANIM_OK;
}

int BankAnim_Parse(BankAnim *out, const void *entry, uint32_t size)
{
    if (!out) return BANKANIM_SHORT;
    // Any failure below leaves the output zeroed, with no keys and no pointers.
    memset(out, 0, sizeof(*out));
    if (!entry || size < BANKANIM_HEADER_SIZE) return BANKANIM_SHORT;
    const uint8_t *p = static_cast<const uint8_t *>(entry);
    BankAnim a{};
    a.boneWords = p[8];
    a.rangeCount = p[9];
    a.staticRangeCount = p[11];
    a.keyCount = LittleEndian_U32(p + 12);
    a.duration = LittleEndian_F32(p + 16);
    // The key search reads a second key: one key is not an animation.
    if (a.keyCount < 2 || a.keyCount > size) return BANKANIM_BAD_KEYS;
    // The counts of the last three arrays come from the ranges: those are
    // read first.
    bool ok = true;
    uint64_t k = a.keyCount;
    // Called for its bounds check alone; BankAnim_Relocate resolves the pointer later.
    Array(p, size, 20, k * 4, &ok);
    const uint8_t *ranges = Array(p, size, 24, (uint64_t)a.rangeCount * 2, &ok);
    const uint8_t *staticRanges = Array(p, size, 28, (uint64_t)a.staticRangeCount * 2, &ok);
    if (!ok) return BANKANIM_BAD_OFFSET;
    if (a.boneWords > BANKANIM_BONES) return BANKANIM_BAD_RANGE;
    int animated = CountRangeBones(ranges, a.rangeCount);
    int statics = CountRangeBones(staticRanges, a.staticRangeCount);
    // The -1 for a malformed range can never equal boneWords, so this comparison refuses it too.
    if (animated != a.boneWords || statics < 0 || statics > BANKANIM_BONES) return BANKANIM_BAD_RANGE;
    a.staticBones = (uint8_t)statics;
    // The array of static words can be bounded only now that staticBones is known.
    if (BankAnim_Relocate(&a, entry, size) != BANKANIM_OK) return BANKANIM_BAD_OFFSET;
    // Frame ratios divide by the gap between keys: times must rise.
    float prev = LittleEndian_F32(a.times);
    if (!std::isfinite(prev)) return BANKANIM_BAD_KEYS;
    for (uint32_t i = 1; i < a.keyCount; i++) {
        float t = LittleEndian_F32(a.times + 4 * i);
        if (!std::isfinite(t) || !(t > prev)) return BANKANIM_BAD_KEYS;
        prev = t;
    }
    if (!std::isfinite(a.duration)) return BANKANIM_BAD_KEYS;
    *out = a;
    return BANKANIM_OK;
}

float BankAnim_GetDuration(const BankAnim *anim) { return anim ? anim->duration : 0.0f; }

float BankAnim_GetKeyTime(const BankAnim *anim, uint32_t key)
{
    if (!anim || key >= anim->keyCount) return 0.0f;
    return LittleEndian_F32(anim->times + 4 * key);
}

void BankAnim_FindKeys(const BankAnim *anim, float time, uint32_t *outLo, uint32_t *outHi)
{
    uint32_t lo = 0, hi = anim->keyCount - 1;
    uint32_t n = anim->keyCount;
    // Halves the gap until lo and hi are neighbours. For key times 0, 10, 20, 30 and time 20, mid
    // 2 is not below the time, so hi = 2; then mid 1 is, so lo = 1 and the pair is (1, 2).
    while (n > 1) {
        n /= 2;
        uint32_t mid = lo + n;
        if (time > LittleEndian_F32(anim->times + 4 * mid))
            lo = mid;
        else
            hi = mid;
        n = hi - lo;
    }
    // With two keys and a time past the second, lo ends on key 1, which has no successor, so it
    // steps back to 0.
    if (lo + 1 >= anim->keyCount) lo = anim->keyCount - 2;
    *outLo = lo;
    *outHi = lo + 1;
}

namespace {

float KeyFraction(const BankAnim *anim, float time, uint32_t *k)
{
    uint32_t k1;
    BankAnim_FindKeys(anim, time, k, &k1);
    float t0 = LittleEndian_F32(anim->times + 4 * *k), t1 = LittleEndian_F32(anim->times + 4 * k1);
    // The fraction is not clamped: for keys at 100 and 200, time 150 gives 0.5 and time 250 gives
    // 1.5. RootAt settles on the end key in such cases.
    return (time - t0) / (t1 - t0);
}

void RootAt(const BankAnim *anim, uint32_t k, float f, Vector4 *out)
{
    Vector4 a, b;
    // Copied bytewise because the entry may not be aligned for floats.
    memcpy(&a, anim->roots + 16 * k, 16);
    memcpy(&b, anim->roots + 16 * (k + 1), 16);
    // The math library's lerp, computed here so evaluation needs no bound vector library.
    if (f < 0.0001f) *out = a;
    else if (f > 0.9999f) *out = b;
    else *out = {a.x * (1 - f) + b.x * f, a.y * (1 - f) + b.y * f, a.z * (1 - f) + b.z * f, a.w * (1 - f) + b.w * f};
}

} // namespace

void BankAnim_Evaluate(Pose *pose, const BankAnim *anim, float time)
{
    uint32_t k;
    float f = KeyFraction(anim, time, &k);
    // Keys lie back to back, so with 5 words per key, key 3 starts at byte 60 and its successor 20
    // bytes on.
    const uint8_t *w0 = anim->keys + 4u * anim->boneWords * k;
    const uint8_t *w1 = w0 + 4u * anim->boneWords;
    // Words follow the order of the ranges, not bone numbers: with {0, 1} and {5, 6} the third
    // word belongs to bone 5. Bones in no range keep the rotation they had.
    for (int r = 0; r < anim->rangeCount; r++) {
        for (int j = anim->ranges[2 * r]; j <= anim->ranges[2 * r + 1]; j++) {
            Quat a, b;
            Pose_UnpackRotation(&a, LittleEndian_U32(w0));
            Pose_UnpackRotation(&b, LittleEndian_U32(w1));
            Pose_LerpRotation(&a, &b, &pose->rotations[j], f);
            w0 += 4;
            w1 += 4;
        }
    }
    // Static bones have a single word outside the keys, so nothing is blended. Written last, they
    // win over an animated range holding the same bone.
    const uint8_t *s = anim->statics;
    for (int r = 0; r < anim->staticRangeCount; r++) {
        for (int j = anim->staticRanges[2 * r]; j <= anim->staticRanges[2 * r + 1]; j++) {
            Pose_UnpackRotation(&pose->rotations[j], LittleEndian_U32(s));
            s += 4;
        }
    }
    RootAt(anim, k, f, &pose->translations[0]);
}

// Gives the track as stored; the BANKANIM_ROOT_CORRECTION offsets are not added here.
void BankAnim_EvaluateRoot(const BankAnim *anim, float time, Vector4 *out)
{
    uint32_t k;
    float f = KeyFraction(anim, time, &k);
    RootAt(anim, k, f, out);
}

void BankAnim_EvaluateRootBone(Pose *pose, const BankAnim *anim, float time)
{
    uint32_t k;
    float f = KeyFraction(anim, time, &k);
    // Ranges run upwards, so the root can only open one; a later range
    // holding it again overwrites, as the full evaluation does.
    uint32_t word = 0;
    // word counts the words of the ranges already passed: with {3, 5} before {0, 2} the root's
    // word is number 3.
    for (int r = 0; r < anim->rangeCount; r++) {
        const int first = anim->ranges[2 * r], last = anim->ranges[2 * r + 1];
        if (first == 0) {
            const uint8_t *w0 = anim->keys + 4u * (anim->boneWords * k + word);
            Quat a, b;
            Pose_UnpackRotation(&a, LittleEndian_U32(w0));
            Pose_UnpackRotation(&b, LittleEndian_U32(w0 + 4u * anim->boneWords));
            Pose_LerpRotation(&a, &b, &pose->rotations[0], f);
        }
        word += (uint32_t)(last - first + 1);
    }
    uint32_t word2 = 0;
    // Static ranges come second, as in BankAnim_Evaluate, so a static root replaces an animated
    // one in both.
    for (int r = 0; r < anim->staticRangeCount; r++) {
        const int first = anim->staticRanges[2 * r], last = anim->staticRanges[2 * r + 1];
        if (first == 0) Pose_UnpackRotation(&pose->rotations[0], LittleEndian_U32(anim->statics + 4u * word2));
        word2 += (uint32_t)(last - first + 1);
    }
    RootAt(anim, k, f, &pose->translations[0]);
}
