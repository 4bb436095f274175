// The animation module every skeletal animation kind shares: the common head
// of an animation record and its per-kind class table, one module-wide pose
// buffer every sample goes into, a matrix buffer of the same capacity, and the
// pose operators that combine samples over bone ranges.
//
// A pose's destination side is indexed by bone number, its source side by
// packed track number: the tracks of an animation are the bones of its ranges
// in order (track 0 is the first bone of the first range).
#pragma once
#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"

#include <cstdint>

constexpr int32_t ANIM_DEFAULT_MAX_BONES = 64;

// Interpolation modes of every sample.
enum AnimInterpolation : int32_t {
    ANIM_INTERP_STEP = 0,
    ANIM_INTERP_LINEAR = 1,
    ANIM_INTERP_SPHERICAL = 2,
    ANIM_INTERP_SPLINE = 3,
};

// Flags word of an animation.
constexpr uint32_t ANIM_FLAG_NO_SPLINE = 1u << 0; // no spline data: spline sampling writes nothing
constexpr uint32_t ANIM_FLAG_STATIC = 1u << 1;    // creation only: the static keyframe encoding

// First word of a class table.
constexpr uint32_t ANIM_CLASS_MOCAP = 0;
constexpr uint32_t ANIM_CLASS_KEYFRAME = 1;

struct AnimParams {
    int32_t tag;
    int32_t maxBones; // default 64
};

struct BonePose {
    Quat *rotations;
    Vector4 *translations;
};

struct BoneRange {
    uint16_t first, last; // inclusive
};
static_assert(sizeof(BoneRange) == 4, "two 16-bit bone numbers");

struct AnimRecord;
struct KeyframeTable;

typedef AnimRecord *(*AnimCloneFn)(AnimRecord *anim);
typedef void (*AnimDestroyFn)(AnimRecord *anim);
typedef void (*AnimSampleFn)(BonePose *pose, AnimRecord *anim, float time, int32_t mode);

struct AnimClassTable {
    uint32_t keyframe; // ANIM_CLASS_KEYFRAME or ANIM_CLASS_MOCAP
    AnimCloneFn clone;
    AnimDestroyFn destroy;
    AnimSampleFn sample;
};

// Common head of every animation kind; the kinds append their own fields.
struct AnimRecord {
    AnimRecord *poolLink;
    const AnimClassTable *classTable;
    void *data; // range list and track records, one heap block
    uint32_t dataSize;
    uint32_t flags;
    float duration;
    BoneRange *ranges;
    uint16_t rangeCount;
    uint16_t trackCount;
    Quat loopRotation;       // root: last key times conjugate of first
    Vector4 loopTranslation; // root: last minus first
    uint32_t dirty;
    const KeyframeTable *keyframeTable; // keyframe kinds only
    void *tracks;
};

struct RetargetRecord {
    const int32_t *indices;
    Matrix a, b, c;
};

int32_t Anim_GetDefaults(AnimParams *params);
// Allocates the shared pose and matrix buffer; 0, or 1 when they cannot be
// allocated (the module stays uninitialised).
int Anim_Init(AnimParams *params);
void Anim_DeInit();
int Anim_IsInitialised();
int32_t Anim_GetMaxBones();

// Through the kind's class table; null / nothing for a null animation.
AnimRecord *Anim_Clone(AnimRecord *anim);
void Anim_Destroy(AnimRecord *anim);
// Samples into the shared pose and returns it.
BonePose *Anim_Sample(AnimRecord *anim, float time, int32_t mode);
void Anim_SampleInto(BonePose *pose, AnimRecord *anim, float time, int32_t mode);
// Anim_Sample, then the shared pose as matrices for the track count.
Matrix *Anim_SampleToMatrices(AnimRecord *anim, float time, int32_t mode);
// Entry i of the matrix buffer from rotation i and translation i (count is
// capped at the buffer's capacity); returns the buffer.
Matrix *Anim_PoseToMatrices(const BonePose *pose, uint32_t count);
// The rotation (not normalised first) as rows 0-2, the translation in
// elements 12-14, element 15 1.0.
void Anim_RotationToMatrix(Matrix *out, const Quat *rotation, const Vector4 *translation);

uint32_t Anim_IsKeyframe(const AnimRecord *anim);
float Anim_GetDuration(const AnimRecord *anim);
BoneRange *Anim_GetRanges(AnimRecord *anim, uint16_t *outCount);
uint16_t Anim_GetTrackCount(const AnimRecord *anim);
Quat *Anim_GetLoopRotation(AnimRecord *anim);
Vector4 *Anim_GetLoopTranslation(AnimRecord *anim);

// Pose operators: destination by bone number, source by packed track.
void Anim_PoseCopy(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount);
// Rotation dst x src, translation dst + src (four components).
void Anim_PoseAdd(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount);
// Rotation dst x conjugate(src), translation dst - src.
void Anim_PoseSubtract(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount);
// Weight 1.0 copies, weight <= 0 does nothing, else componentwise
// dst(1 - w) + src w (no normalisation, no choice of hemisphere).
void Anim_PoseBlend(BonePose *dst, const BonePose *src, const BoneRange *ranges, uint32_t rangeCount, float weight);
// Change of basis with bone remapping (two passes through the matrix
// buffer); an index outside the buffer leaves its pose entry as it is.
void Anim_Retarget(BonePose *pose, const BoneRange *ranges, uint32_t rangeCount, const int32_t *indices,
                   const Matrix *a, const Matrix *b, const Matrix *c);

// Tracks of a range list, or -1 when a range runs backwards, names a bone
// past the pose, or the tracks would not fit the pose (the loaders refuse).
int32_t Anim_CountTracks(const BoneRange *ranges, uint32_t rangeCount);

struct NodePool;
// A keyframe animation's record from `pool` (nodes of `nodeSize` bytes with
// the record at their start, zeroed) and one 16-byte aligned, zeroed block
// holding a copy of the bone ranges and the record's tracks of `trackSize`
// bytes; the fields every keyframe kind shares are set. The kind links its
// tracks and counts its statistics. Null when the ranges are refused or
// memory runs out (nothing kept).
AnimRecord *Anim_NewKeyframeRecord(NodePool *pool, uint32_t nodeSize, const AnimClassTable *classTable,
                                   const KeyframeTable *keyframeTable, uint32_t trackSize, float duration,
                                   const BoneRange *ranges, uint16_t rangeCount, uint32_t flags);

// Interpolation rules shared by every kind (u the fraction from k to n).
// Linear toward n, or toward -n when the four-component dot is negative.
void Anim_LerpRotation(Quat *out, const Quat *k, const Quat *n, float u);
// Spherical: componentwise when the signed dot is above 0.9999 (toward -n
// when it is below -0.9999), else through acos(|dot|), subtracting the n term
// for a negative dot.
void Anim_SphericalRotation(Quat *out, const Quat *k, const Quat *n, float u);
// Squad from k (control kc) to n (control nc).
void Anim_SplineRotation(Quat *out, const Quat *k, const Quat *kc, const Quat *n, const Quat *nc, float u);
// x, y, z linear; w 1.0.
void Anim_LerpTranslation(Vector4 *out, const Vector4 *k, const Vector4 *n, float u);
// Cubic Hermite with the tangents; w 1.0.
void Anim_HermiteTranslation(Vector4 *out, const Vector4 *k, const Vector4 *n, const Vector4 *mk, const Vector4 *mn,
                             float u);
