/*
 * Runs the shared half of the animation module: one static state holds a pose buffer and a matrix
 * buffer of equal capacity, and clone, destroy and sample calls go through the function pointers
 * in each record's class table. Anim_Init must succeed before the shared buffers can be used, and
 * what Anim_Sample or Anim_PoseToMatrices returns lasts only until the next call that writes the
 * same buffer. The pose operators merge a packed sample into a pose indexed by bone, and the
 * interpolation functions at the end keep no state.
 */
#include "Core/anim/Anim.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

namespace {

struct AnimState {
    int initialised;
    int32_t tag;
    int32_t maxBones;
    BonePose pose;
    Matrix *matrices;
};

// All-zero is the uninitialised state, which is why both teardown paths end in a memset of this
// object.
AnimState s;

// Serves a half-finished Anim_Init as well as Anim_DeInit, so some of the pointers may still be
// null here.
void FreeBuffers()
{
    Heap_FreeIfNotNull(s.matrices);
    Heap_FreeIfNotNull(s.pose.translations);
    Heap_FreeIfNotNull(s.pose.rotations);
    s.matrices = nullptr;
    s.pose.translations = nullptr;
    s.pose.rotations = nullptr;
}

// About 0.81 degrees of arc between the two quaternions (acos 0.9999 is roughly 0.0141). Past it
// the division by sin(theta) loses precision.
constexpr float kNearlyParallel = 0.9999f;

// Componentwise slerp on the signed dot (no hemisphere choice), as squad's
// three steps take it.
Quat SlerpSigned(const Quat &a, const Quat &b, float t)
{
    float d = Quaternion_Dot(&a, &b);
    float wa, wb;
    // This test also catches a dot that rounding has pushed just beyond 1 or -1, where acos would
    // return NaN.
    if (d > kNearlyParallel || d < -kNearlyParallel) {
        // Nearly opposite: sin(theta) is near 0, blend componentwise instead.
        wa = 1.0f - t;
        wb = t;
    } else {
        // Both weights come from the same angle. With d = 0 and t = 0.5, theta is 90 degrees and
        // each weight is sin(45)/1, about 0.707, which keeps unit length where plain halves would
        // not.
        float theta = std::acos(d);
        float st = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / st;
        wb = std::sin(t * theta) / st;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

} // namespace

int32_t Anim_GetDefaults(AnimParams *params)
{
    int32_t tag = System_GetModuleTag("Anim.cpp");
    if (params) {
        params->tag = tag;
        params->maxBones = ANIM_DEFAULT_MAX_BONES;
    }
    return tag;
}

int Anim_Init(AnimParams *params)
{
    // The memset below would lose the pointers of a live module, so its buffers have to be
    // released first.
    if (s.initialised) Anim_DeInit();
    AnimParams p;
    if (params) p = *params;
    else Anim_GetDefaults(&p);
    // Keeps the capacity within 1 to 65535, in step with the 16-bit bone numbers and track counts;
    // 0 or 70000, for example, becomes 64.
    if (p.maxBones <= 0 || p.maxBones > 0xFFFF) p.maxBones = ANIM_DEFAULT_MAX_BONES;
    memset(&s, 0, sizeof s);
    s.tag = p.tag;
    s.maxBones = p.maxBones;
    uint32_t n = (uint32_t)p.maxBones;
    s.pose.rotations = (Quat *)Heap_AllocAligned(n * (uint32_t)sizeof(Quat), 16);
    s.pose.translations = (Vector4 *)Heap_AllocAligned(n * (uint32_t)sizeof(Vector4), 16);
    s.matrices = (Matrix *)Heap_AllocAligned(n * (uint32_t)sizeof(Matrix), 16);
    // One failed allocation gives up all three. The state goes back to zero, so Anim_IsInitialised
    // reports 0 and Anim_DeInit has nothing to do.
    if (!s.pose.rotations || !s.pose.translations || !s.matrices) {
        FreeBuffers();
        memset(&s, 0, sizeof s);
        return 1;
    }
    for (uint32_t i = 0; i < n; ++i) {
        s.pose.rotations[i] = Quat{0, 0, 0, 1};
        s.pose.translations[i] = Vector4{0, 0, 0, 0};
        MathFunctions_MatrixIdentity(&s.matrices[i]);
    }
    // Reached only after success. A direct Anim_DeInit and the pushed one may both run, because
    // the function returns at once when the module is not initialised.
    Destruct_Push(Destruct_GetMainStack(), Anim_DeInit);
    s.initialised = 1;
    return 0;
}

void Anim_DeInit()
{
    if (!s.initialised) return;
    FreeBuffers();
    memset(&s, 0, sizeof s);
}

int Anim_IsInitialised() { return s.initialised; }
// Reads 0 while the module is down; AnimControl_Init tests for that and falls back to the default
// capacity.
int32_t Anim_GetMaxBones() { return s.maxBones; }

AnimRecord *Anim_Clone(AnimRecord *anim) { return anim ? anim->classTable->clone(anim) : nullptr; }

void Anim_Destroy(AnimRecord *anim)
{
    if (anim) anim->classTable->destroy(anim);
}

// Returns the shared pose even when nothing was sampled. A null animation leaves the earlier
// contents in place, and before Anim_Init the two pointers inside the pose are null, so callers
// check those rather than the result.
BonePose *Anim_Sample(AnimRecord *anim, float time, int32_t mode)
{
    if (anim && s.initialised) anim->classTable->sample(&s.pose, anim, time, mode);
    return &s.pose;
}

void Anim_SampleInto(BonePose *pose, AnimRecord *anim, float time, int32_t mode)
{
    if (anim && pose) anim->classTable->sample(pose, anim, time, mode);
}

Matrix *Anim_SampleToMatrices(AnimRecord *anim, float time, int32_t mode)
{
    BonePose *pose = Anim_Sample(anim, time, mode);
    // A null animation converts zero entries, so the matrix buffer comes back with its earlier
    // contents.
    return Anim_PoseToMatrices(pose, anim ? anim->trackCount : 0);
}

// Expects a unit quaternion. A quarter turn about z, (0, 0, 0.707, 0.707), gives m[0] = 0, m[1] =
// 1, m[4] = -1 and m[5] = 0, so the first row is (0, 1, 0).
void Anim_RotationToMatrix(Matrix *out, const Quat *q, const Vector4 *t)
{
    float x = q->x, y = q->y, z = q->z, w = q->w;
    float *m = out->m;
    m[0] = 1 - 2 * y * y - 2 * z * z;
    m[1] = 2 * x * y + 2 * z * w;
    m[2] = 2 * x * z - 2 * y * w;
    m[3] = 0;
    m[4] = 2 * x * y - 2 * z * w;
    m[5] = 1 - 2 * x * x - 2 * z * z;
    m[6] = 2 * y * z + 2 * x * w;
    m[7] = 0;
    m[8] = 2 * x * z + 2 * y * w;
    m[9] = 2 * y * z - 2 * x * w;
    m[10] = 1 - 2 * x * x - 2 * y * y;
    m[11] = 0;
    m[12] = t->x;
    m[13] = t->y;
    m[14] = t->z;
    m[15] = 1.0f;
}

Matrix *Anim_PoseToMatrices(const BonePose *pose, uint32_t count)
{
    if (!s.initialised) return nullptr;
    // The cap protects the matrix buffer only; the pose passed in must itself hold count entries.
    if (count > (uint32_t)s.maxBones) count = (uint32_t)s.maxBones;
    for (uint32_t i = 0; i < count; ++i)
        Anim_RotationToMatrix(&s.matrices[i], &pose->rotations[i], &pose->translations[i]);
    return s.matrices;
}

uint32_t Anim_IsKeyframe(const AnimRecord *anim) { return anim->classTable->keyframe; }
float Anim_GetDuration(const AnimRecord *anim) { return anim->duration; }

BoneRange *Anim_GetRanges(AnimRecord *anim, uint16_t *outCount)
{
    if (outCount) *outCount = anim->rangeCount;
    return anim->ranges;
}

uint16_t Anim_GetTrackCount(const AnimRecord *anim) { return anim->trackCount; }
Quat *Anim_GetLoopRotation(AnimRecord *anim) { return &anim->loopRotation; }
Vector4 *Anim_GetLoopTranslation(AnimRecord *anim) { return &anim->loopTranslation; }

// Walks the source with one running index while the destination jumps from range to range. For
// ranges 2-3 and 7-7, source entries 0 and 1 land on bones 2 and 3, and entry 2 on bone 7. Ranges
// must run forwards, as Anim_CountTracks checks, and the two poses must not overlap because of
// memcpy.
void Anim_PoseCopy(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount)
{
    uint32_t si = 0;
    for (uint32_t r = 0; r < rangeCount; ++r) {
        uint32_t first = ranges[r].first, n = (uint32_t)ranges[r].last - first + 1;
        memcpy(&dst->rotations[first], &src->rotations[si], n * sizeof(Quat));
        memcpy(&dst->translations[first], &src->translations[si], n * sizeof(Vector4));
        si += n;
    }
}

// Bones outside the ranges keep their values. The loop counter is 32 bits wide, so a range ending
// at bone 65535 still terminates.
void Anim_PoseAdd(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount)
{
    uint32_t si = 0;
    for (uint32_t r = 0; r < rangeCount; ++r)
        for (uint32_t b = ranges[r].first; b <= ranges[r].last; ++b, ++si) {
            Quaternion_Multiply(&dst->rotations[b], &dst->rotations[b], &src->rotations[si]);
            VectaDLL_Vector4Add(&dst->translations[b], &dst->translations[b], &src->translations[si]);
        }
}

// Undoes Anim_PoseAdd of the same source, up to rounding, as long as the source rotations have
// unit length.
void Anim_PoseSubtract(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount)
{
    uint32_t si = 0;
    for (uint32_t r = 0; r < rangeCount; ++r)
        for (uint32_t b = ranges[r].first; b <= ranges[r].last; ++b, ++si) {
            Quaternion_MultiplyConjugate(&dst->rotations[b], &dst->rotations[b], &src->rotations[si]);
            VectaDLL_Vector4Sub(&dst->translations[b], &dst->translations[b], &src->translations[si]);
        }
}

void Anim_PoseBlend(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount, float weight)
{
    if (weight == 1.0f) {
        Anim_PoseCopy(dst, src, ranges, rangeCount);
        return;
    }
    if (weight <= 0.0f) return;
    // A weight above 1 extrapolates: 1.5 gives a keep of -0.5. With 0.25, three quarters of the
    // destination remain.
    float keep = 1.0f - weight;
    uint32_t si = 0;
    for (uint32_t r = 0; r < rangeCount; ++r)
        for (uint32_t b = ranges[r].first; b <= ranges[r].last; ++b, ++si) {
            Quat a, c;
            Quaternion_Scale(&a, &dst->rotations[b], keep);
            Quaternion_Scale(&c, &src->rotations[si], weight);
            Quaternion_Add(&dst->rotations[b], &a, &c);
            Vector4 ta, tc;
            VectaDLL_Vector4Scale(&ta, &dst->translations[b], keep);
            VectaDLL_Vector4Scale(&tc, &src->translations[si], weight);
            VectaDLL_Vector4Add(&dst->translations[b], &ta, &tc);
        }
}

// The first pass builds a matrix for each bone, the second writes pose entries from matrices
// picked by indices. They can't be merged: with indices 2, 0, 1, entry 0 needs matrix 2, which is
// not ready until the first pass has gone that far.
void Anim_Retarget(BonePose *pose, const BoneRange *ranges, uint32_t rangeCount, const int32_t *indices,
                   const Matrix *a, const Matrix *b, const Matrix *c)
{
    if (!s.initialised) return;
    uint32_t n = 0;
    for (uint32_t r = 0; r < rangeCount; ++r)
        for (uint32_t k = ranges[r].first; k <= ranges[r].last; ++k) {
            if (k >= (uint32_t)s.maxBones) continue;
            Matrix *m = &s.matrices[k];
            Anim_RotationToMatrix(m, &pose->rotations[k], &pose->translations[k]);
            // Bone 0 becomes b * m * a, bone 1 becomes c * m * b, and the rest c * m * c.
            const Matrix *right = k == 0 ? a : k == 1 ? b : c;
            const Matrix *left = k == 0 ? b : c;
            VectaDLL_MatrixMultiply(m, m, right);
            VectaDLL_MatrixMultiply(m, left, m);
            ++n;
        }
    // Without an index list the pose stays as it was and the results are left in the matrix
    // buffer.
    if (!indices) return;
    // n counts the bones converted above, so indices must hold at least that many entries, up to
    // the capacity.
    for (uint32_t j = 0; j < n && j < (uint32_t)s.maxBones; ++j) {
        int32_t index = indices[j];
        if (index < 0 || index >= s.maxBones) continue;
        const Matrix *m = &s.matrices[index];
        Quaternion_FromMatrix(&pose->rotations[j], m);
        // Only x, y and z are replaced; w keeps its old value.
        pose->translations[j].x = m->m[12];
        pose->translations[j].y = m->m[13];
        pose->translations[j].z = m->m[14];
    }
}

// Ranges 0-3 and 10-11 give 4 + 2 = 6, and an empty list gives 0 even when the pointer is null.
int32_t Anim_CountTracks(const BoneRange *ranges, uint32_t rangeCount)
{
    int32_t limit = s.initialised ? s.maxBones : ANIM_DEFAULT_MAX_BONES;
    if (rangeCount && !ranges) return -1;
    int32_t tracks = 0;
    for (uint32_t r = 0; r < rangeCount; ++r) {
        if (ranges[r].first > ranges[r].last || ranges[r].last >= limit) return -1;
        tracks += ranges[r].last - ranges[r].first + 1;
        // Overlapping ranges count twice, so 0-40 listed twice makes 82 and is refused at a limit
        // of 64. Testing inside the loop also keeps the sum small.
        if (tracks > limit) return -1;
    }
    return tracks;
}

void Anim_LerpRotation(Quat *out, const Quat *k, const Quat *n, float u)
{
    Quat t = *n;
    // A quaternion and its negative are the same rotation, so flipping n takes the shorter way.
    // From w = 1 to w = -1 at u = 0.5 the result is w = 1 instead of a zero quaternion.
    if (Quaternion_Dot(k, n) < 0.0f) t = Quat{-n->x, -n->y, -n->z, -n->w};
    *out = Quat{k->x + u * (t.x - k->x), k->y + u * (t.y - k->y), k->z + u * (t.z - k->z), k->w + u * (t.w - k->w)};
}

void Anim_SphericalRotation(Quat *out, const Quat *k, const Quat *n, float u)
{
    float d = Quaternion_Dot(k, n);
    if (d > kNearlyParallel) {
        *out = Quat{k->x + u * (n->x - k->x), k->y + u * (n->y - k->y), k->z + u * (n->z - k->z),
                    k->w + u * (n->w - k->w)};
        return;
    }
    if (d < -kNearlyParallel) {
        // Nearly opposite: the same rotation from the other hemisphere.
        *out = Quat{k->x + u * (-n->x - k->x), k->y + u * (-n->y - k->y), k->z + u * (-n->z - k->z),
                    k->w + u * (-n->w - k->w)};
        return;
    }
    // Using |d| keeps theta at 90 degrees or less. For d = -0.5 and u = 0.5, theta is 60 degrees
    // and both weights are about 0.577, with b then negated to aim at -n.
    float theta = std::acos(std::fabs(d));
    float st = std::sin(theta);
    float a = std::sin((1.0f - u) * theta) / st;
    float b = std::sin(u * theta) / st;
    if (d < 0.0f) b = -b;
    *out = Quat{a * k->x + b * n->x, a * k->y + b * n->y, a * k->z + b * n->z, a * k->w + b * n->w};
}

void Anim_SplineRotation(Quat *out, const Quat *k, const Quat *kc, const Quat *n, const Quat *nc, float u)
{
    // One slerp runs along the keys and one along the controls. The last one mixes them by 2u(1 -
    // u), which is 0 at both ends and 0.5 in the middle, so the curve meets k at u = 0 and n at u
    // = 1.
    Quat s1 = SlerpSigned(*k, *n, u);
    Quat s2 = SlerpSigned(*kc, *nc, u);
    *out = SlerpSigned(s1, s2, 2.0f * u * (1.0f - u));
}

void Anim_LerpTranslation(Vector4 *out, const Vector4 *k, const Vector4 *n, float u)
{
    Vector4 r{k->x + u * (n->x - k->x), k->y + u * (n->y - k->y), k->z + u * (n->z - k->z), 1.0f};
    *out = r;
}

void Anim_HermiteTranslation(Vector4 *out, const Vector4 *k, const Vector4 *n, const Vector4 *mk, const Vector4 *mn,
                             float u)
{
    float u2 = u * u, u3 = u2 * u;
    // The weights are 1, 0, 0, 0 at u = 0 and 0, 1, 0, 0 at u = 1, so the keys are met exactly; at
    // u = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    float h0 = 2 * u3 - 3 * u2 + 1, h1 = 3 * u2 - 2 * u3, h2 = u3 - 2 * u2 + u, h3 = u3 - u2;
    Vector4 r{h0 * k->x + h1 * n->x + h2 * mk->x + h3 * mn->x, h0 * k->y + h1 * n->y + h2 * mk->y + h3 * mn->y,
              h0 * k->z + h1 * n->z + h2 * mk->z + h3 * mn->z, 1.0f};
    *out = r;
}

AnimRecord *Anim_NewKeyframeRecord(NodePool *pool, uint32_t nodeSize, const AnimClassTable *classTable,
                                   const KeyframeTable *keyframeTable, uint32_t trackSize, float duration,
                                   const BoneRange *ranges, uint16_t rangeCount, uint32_t flags)
{
    const int32_t tracks = Anim_CountTracks(ranges, rangeCount);
    if (tracks < 0) return nullptr;
    // Rounds up to a multiple of 16 so the tracks behind the ranges start aligned: 3 ranges take
    // 12 bytes and reserve 16, 5 take 20 and reserve 32.
    const uint32_t rangeBytes = (rangeCount * (uint32_t)sizeof(BoneRange) + 15u) & ~15u;
    const uint32_t size = rangeBytes + (uint32_t)tracks * trackSize;
    AnimRecord *a = (AnimRecord *)NodePool_Alloc(pool, nullptr);
    if (!a) return nullptr;
    // An animation without ranges has size 0 but still gets a 16-byte block, so a null result can
    // only mean failure.
    void *data = Heap_AllocAligned(size ? size : 16, 16);
    if (!data) {
        NodePool_Free(pool, a);
        return nullptr;
    }
    // The link word lives inside the node and belongs to the pool, so it has to survive the
    // memset.
    AnimRecord *link = a->poolLink;
    memset(a, 0, nodeSize);
    a->poolLink = link;
    memset(data, 0, size ? size : 16);
    a->classTable = classTable;
    a->keyframeTable = keyframeTable;
    a->data = data;
    a->dataSize = size;
    a->flags = flags;
    a->duration = duration;
    a->ranges = (BoneRange *)data;
    if (rangeCount) memcpy(a->ranges, ranges, rangeCount * sizeof(BoneRange));
    a->rangeCount = rangeCount;
    // The cast loses nothing: Anim_CountTracks caps the count at the bone capacity, which is at
    // most 65535.
    a->trackCount = (uint16_t)tracks;
    // Neutral loop motion: until real values are stored, a wrap adds no travel to an accumulating
    // layer.
    a->loopRotation = Quat{0, 0, 0, 1};
    a->loopTranslation = Vector4{0, 0, 0, 0};
    a->dirty = 1;
    a->tracks = (char *)data + rangeBytes;
    return a;
}
