// Skeletons: arrays of bones (parents before children), each with a bind
// matrix, a local pose and a model-space matrix, plus the matrix palette the
// skinning vertex shader reads (transposed inverse bind x model, four
// registers a bone). Posed from model-space matrices handed over each frame
// or from local matrices chained here; mirrored through a plane with a
// left/right bone map; boxes kept around bones for hit tests and bounds.
// Shared by reference count.
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct PreProcImage;

constexpr uint32_t SKELETON_NAME_SIZE = 64;
constexpr uint32_t SKELETON_CHUNK_BONE_SIZE = 136;
constexpr uint32_t SKELETON_MAX_BONES = 1024;

struct SkeletonParams {
    int32_t tag;
    int32_t count;         // skeletons (default 128)
    int32_t mirrorPalette; // matrices of the shared mirror palette (default 64)
};

struct Bone {
    uint32_t index;
    Bone *parent;
    uint32_t userA;
    uint32_t userB;
    char name[SKELETON_NAME_SIZE];
    float radius;          // half-width of the bone's box
    float extension;       // reach of the box past the bone's own position
    float parentExtension; // reach past the parent's position
    uint32_t mirrorPartner;
    Matrix mirror;
    Matrix inverseBind;    // model-space bind positions into the bone's space
    Vector4 offset;        // added to the local translation when posing
    Matrix local;
    Matrix model;
    Vector4 corners[8];
};

struct SkeletonRecord {
    SkeletonRecord *poolLink;
    uint32_t boneCount;
    Bone *bones;
    Matrix *palette; // one transposed skinning matrix per bone
    Matrix root;     // the second reflection of mirroring
    uint32_t mirrored;
    Vector4 corners[8];
    uint32_t references;
    uint32_t ownsMemory;
};

int32_t Skeleton_GetDefaults(SkeletonParams *params);
// 0, or 1 when the pool or the mirror palette cannot be allocated.
int Skeleton_Init(SkeletonParams *params);
void Skeleton_DeInit();
int Skeleton_IsInitialised();
uint32_t Skeleton_GetUsedCount();

// Null when the pool or the heap is used up, or the count is 0 or above
// SKELETON_MAX_BONES.
SkeletonRecord *Skeleton_Create(uint32_t boneCount);
// From a skeleton chunk of a model file: null when the chunk is short, a
// parent does not precede its bone, or nothing can be allocated.
SkeletonRecord *Skeleton_CreateFromChunk(const uint8_t *data, uint32_t size);
// Same bones, mirror data, corners; pose matrices and palette identity.
// A skeleton stored in a checked blob at `offset`, as a new skeleton with one
// reference; null when its bytes are inconsistent (a parent that is not an
// earlier bone, a mirror partner or name out of range) or the pool is full.
SkeletonRecord *Skeleton_ReadBlob(const PreProcImage *image, uint32_t offset);
SkeletonRecord *Skeleton_Copy(const SkeletonRecord *skeleton);
void Skeleton_AddRef(SkeletonRecord *skeleton);
// Remaining references; at 0 an owned skeleton is freed.
uint32_t Skeleton_Release(SkeletonRecord *skeleton);
void Skeleton_Destroy(SkeletonRecord *skeleton);

// One model-space matrix per bone, in bone order.
void Skeleton_SetPose(SkeletonRecord *skeleton, const Matrix *matrices);
// From the local matrices (and the mirror data when mirroring is on).
void Skeleton_UpdatePose(SkeletonRecord *skeleton);
void Skeleton_SetLocalMatrices(SkeletonRecord *skeleton, const Matrix *matrices);

// partnerMap holds one bone index per bone (out-of-range entries map a bone
// to itself). Mirroring needs at most the mirror palette's count of bones.
void Skeleton_SetMirror(SkeletonRecord *skeleton, const uint32_t *partnerMap, const Vector4 *plane,
                        const Vector4 *rootPlane);
void Skeleton_EnableMirror(SkeletonRecord *skeleton, int on);

void Skeleton_UpdateBoneCorners(Bone *bone);
void Skeleton_UpdateCorners(SkeletonRecord *skeleton);
const Vector4 *Skeleton_UpdateBounds(SkeletonRecord *skeleton);
const Vector4 *Skeleton_GetCorners(const SkeletonRecord *skeleton);
// The bind pose as local matrices, one per bone.
void Skeleton_GetBindLocalMatrices(const SkeletonRecord *skeleton, Matrix *out);

uint32_t Skeleton_GetBoneCount(const SkeletonRecord *skeleton);
Bone *Skeleton_GetBone(SkeletonRecord *skeleton, uint32_t index); // null past the end
uint32_t Skeleton_GetBoneIndex(const Bone *bone);
Bone *Skeleton_GetBoneParent(const Bone *bone);
void Skeleton_SetBoneParent(Bone *bone, Bone *parent);
uint32_t Skeleton_GetBoneUserWord(const Bone *bone);
void Skeleton_SetBoneUserWord(Bone *bone, uint32_t value);
const char *Skeleton_GetBoneName(const Bone *bone);
// Copies at most 63 characters; returns the position after the text's terminator.
const char *Skeleton_SetBoneName(Bone *bone, const char *text);
const Vector4 *Skeleton_GetBonePosition(const Bone *bone); // the offset
void Skeleton_SetBoneOffset(Bone *bone, const Vector4 *offset);
const Matrix *Skeleton_GetBoneLocalMatrix(const Bone *bone);
void Skeleton_SetBoneLocalMatrix(Bone *bone, const Matrix *matrix);
const Matrix *Skeleton_GetBoneInverseBind(const Bone *bone);
const Matrix *Skeleton_GetBoneMatrix(const Bone *bone);
float Skeleton_GetBoneRadius(const Bone *bone);
void Skeleton_SetBoneRadius(Bone *bone, float radius);
float Skeleton_GetBoneExtension(const Bone *bone);
void Skeleton_SetBoneExtension(Bone *bone, float value);
float Skeleton_GetBoneParentExtension(const Bone *bone);
void Skeleton_SetBoneParentExtension(Bone *bone, float value);
const Vector4 *Skeleton_GetBoneCorners(const Bone *bone);
