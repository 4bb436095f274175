/*
 * Keeps a fixed pool of skeleton records, fills them from a bone count, a chunk, a blob or another
 * skeleton, and turns poses into the matrix palette for skinning. Every creation path goes through
 * Allocate, which takes a pool slot and two heap arrays, and the last Skeleton_Release or a
 * Skeleton_Destroy gives them back. Posing walks the bones once in array order, so each parent
 * must stand before its children. Bounds are built from the posed model matrices and so come after
 * a pose call. The pool and the mirror scratch palette are shared module state, which
 * Skeleton_Init must set up first.
 */
#include "Core/scene/Skeleton.h"

#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/PreProc.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace {

// The module's single state. A zeroed struct means "not initialised", which is why failure and
// shutdown both end in a memset. mirrorPalette is scratch for one Skeleton_UpdatePose call at a
// time, shared by all skeletons.
struct SkeletonState {
    SkeletonParams params;
    NodePool pool;
    void *memory;
    Matrix *mirrorPalette;
    int initialised;
};

SkeletonState s;

// Leaves the bone as a parentless root that is its own mirror partner, so it can be posed before
// any other data is set.
void InitBone(Bone *b, uint32_t index)
{
    memset(b, 0, sizeof *b);
    b->index = index;
    b->radius = 0.1f;
    b->mirrorPartner = index;
    MathFunctions_MatrixIdentity(&b->mirror);
    MathFunctions_MatrixIdentity(&b->inverseBind);
    MathFunctions_MatrixIdentity(&b->local);
    MathFunctions_MatrixIdentity(&b->model);
    b->offset = Vector4{0, 0, 0, 1};
}

// Clearing the pointers lets this run twice on one record, as Skeleton_DeInit does, and marks the
// slot as empty there.
void FreeMemory(SkeletonRecord *k)
{
    Heap_FreeIfNotNull(k->bones);
    Heap_FreeIfNotNull(k->palette);
    k->bones = nullptr;
    k->palette = nullptr;
}

void Free(SkeletonRecord *k)
{
    if (!k->ownsMemory) return;
    FreeMemory(k);
    NodePool_Free(&s.pool, k);
}

// A pooled record with bone and palette arrays, identity everywhere.
SkeletonRecord *Allocate(uint32_t boneCount)
{
    // The upper limit also keeps the 32-bit size products below from overflowing.
    if (!s.initialised || boneCount == 0 || boneCount > SKELETON_MAX_BONES) return nullptr;
    SkeletonRecord *k = (SkeletonRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!k) return nullptr;
    void *link = k->poolLink;
    // poolLink is the first member, so the clear starts one pointer in and leaves the pool's link
    // alone.
    memset((char *)k + sizeof(void *), 0, sizeof *k - sizeof(void *));
    k->poolLink = (SkeletonRecord *)link;
    k->bones = (Bone *)Heap_AllocAligned(boneCount * (uint32_t)sizeof(Bone), 16);
    k->palette = (Matrix *)Heap_AllocAligned(boneCount * (uint32_t)sizeof(Matrix), 16);
    // Either array may have failed; FreeMemory skips the null one, and the slot goes back so that
    // a failed call uses up nothing.
    if (!k->bones || !k->palette) {
        FreeMemory(k);
        NodePool_Free(&s.pool, k);
        return nullptr;
    }
    k->boneCount = boneCount;
    for (uint32_t i = 0; i < boneCount; ++i) {
        InitBone(&k->bones[i], i);
        MathFunctions_MatrixIdentity(&k->palette[i]);
    }
    MathFunctions_MatrixIdentity(&k->root);
    k->references = 1;
    k->ownsMemory = 1;
    return k;
}

// Builds the skinning matrix, from bind position through bone space to the posed position, then
// transposes it for the shader: the translation at 12, 13, 14 moves to 3, 7, 11. Must run after
// the bone's model matrix is final.
void PaletteEntry(SkeletonRecord *k, uint32_t i)
{
    Matrix skin;
    Camera_MatrixMultiply(&skin, &k->bones[i].inverseBind, &k->bones[i].model);
    Camera_MatrixTranspose(&k->palette[i], &skin);
}

// Sub, Scale and Normalise give directions (w 0), Add gives a point (w 1).
Vector4 Sub(const Vector4 &a, const Vector4 &b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
Vector4 Add(const Vector4 &a, const Vector4 &b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, 1}; }
Vector4 Scale(const Vector4 &a, float k) { return Vector4{a.x * k, a.y * k, a.z * k, 0}; }
// A zero-length vector comes back as zero instead of being divided by 0.
Vector4 Normalise(const Vector4 &a)
{
    float l = sqrtf(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? Vector4{a.x / l, a.y / l, a.z / l, 0} : Vector4{0, 0, 0, 0};
}
Vector4 Translation(const Matrix &m) { return Vector4{m.m[12], m.m[13], m.m[14], 1}; }

// Corners 0 to 3 go round the min z face, 4 to 7 round the max z face, and corner i + 4 lies
// diagonally opposite corner i. Skeleton_UpdateBoneCorners keeps the same pairing.
void BoxCorners(Vector4 *out, const Vector4 &mn, const Vector4 &mx)
{
    out[0] = {mn.x, mn.y, mn.z, 1};
    out[1] = {mn.x, mx.y, mn.z, 1};
    out[2] = {mx.x, mx.y, mn.z, 1};
    out[3] = {mx.x, mn.y, mn.z, 1};
    out[4] = {mx.x, mx.y, mx.z, 1};
    out[5] = {mx.x, mn.y, mx.z, 1};
    out[6] = {mn.x, mn.y, mx.z, 1};
    out[7] = {mn.x, mx.y, mx.z, 1};
}

} // namespace

int32_t Skeleton_GetDefaults(SkeletonParams *params)
{
    int32_t tag = System_GetModuleTag("Skeleton.cpp");
    if (params) {
        params->tag = tag;
        params->count = 128;
        params->mirrorPalette = 64;
    }
    return tag;
}

// A second call tears the first setup down, which ends all existing skeletons. Null params means
// the defaults.
int Skeleton_Init(SkeletonParams *params)
{
    if (s.initialised) Skeleton_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Skeleton_GetDefaults(&s.params);
    // A count of 0 or less falls back to 128, but a mirrorPalette of 0 is a valid choice: no
    // palette is allocated and Skeleton_UpdatePose then ignores mirroring.
    if (s.params.count <= 0) s.params.count = 128;
    if (s.params.mirrorPalette < 0) s.params.mirrorPalette = 64;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(SkeletonRecord), 16);
    s.mirrorPalette = s.params.mirrorPalette
                          ? (Matrix *)Heap_AllocAligned((uint32_t)s.params.mirrorPalette * (uint32_t)sizeof(Matrix), 16)
                          : nullptr;
    if (!s.memory || (s.params.mirrorPalette && !s.mirrorPalette)) {
        Heap_FreeIfNotNull(s.memory);
        Heap_FreeIfNotNull(s.mirrorPalette);
        memset(&s, 0, sizeof s);
        return 1;
    }
    // Skeleton_DeInit walks every slot, even those not handed out, and needs their bones and
    // palette pointers to be null.
    memset(s.memory, 0, count * sizeof(SkeletonRecord));
    NodePool_Init(&s.pool, count, sizeof(SkeletonRecord), s.memory, 0);
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Skeleton_DeInit);
    return 0;
}

// Every record pointer handed out is invalid afterwards, whatever its reference count. The bone
// and palette arrays must go before s.memory, because the records that point to them live in it.
// Repeated calls do nothing, so an explicit call and the one from the destruct stack can both
// happen.
void Skeleton_DeInit()
{
    if (!s.initialised) return;
    // One reference of each skeleton in use is dropped; what reaches 0 goes.
    for (uint32_t i = 0; i < (uint32_t)s.params.count; ++i) {
        SkeletonRecord *k = (SkeletonRecord *)((char *)s.memory + i * sizeof(SkeletonRecord));
        if (!k->bones) continue;
        if (k->references && --k->references == 0) FreeMemory(k);
    }
    // Skeletons still referenced lose their memory with the pool.
    for (uint32_t i = 0; i < (uint32_t)s.params.count; ++i) {
        SkeletonRecord *k = (SkeletonRecord *)((char *)s.memory + i * sizeof(SkeletonRecord));
        FreeMemory(k);
    }
    Heap_FreeIfNotNull(s.mirrorPalette);
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int Skeleton_IsInitialised() { return s.initialised; }
uint32_t Skeleton_GetUsedCount() { return s.initialised ? NodePool_GetUsedCount(&s.pool) : 0; }

// The bones come without parents; the caller links them with Skeleton_SetBoneParent.
SkeletonRecord *Skeleton_Create(uint32_t boneCount) { return Allocate(boneCount); }

// The chunk is a bone count followed by 136-byte bones: parent index at 0, two user words at 4 and
// 8, name at 12, a 4 x 3 matrix at 76 and an offset at 124. Everything is checked before Allocate,
// so a refused chunk needs no cleanup.
SkeletonRecord *Skeleton_CreateFromChunk(const uint8_t *data, uint32_t size)
{
    if (!data || size < 4) return nullptr;
    uint32_t count = LittleEndian_U32(data);
    // Two bones, for example, need 4 + 2 * 136 = 276 bytes.
    if (count == 0 || count > SKELETON_MAX_BONES || (uint64_t)count * SKELETON_CHUNK_BONE_SIZE > size - 4)
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t parent = (int32_t)LittleEndian_U32(data + 4 + i * SKELETON_CHUNK_BONE_SIZE);
        // -1 marks a root. Bone 0 can only be a root, since no index is below its own.
        if (parent < -1 || parent >= (int32_t)i) return nullptr;
    }
    SkeletonRecord *k = Allocate(count);
    if (!k) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *p = data + 4 + i * SKELETON_CHUNK_BONE_SIZE;
        Bone &b = k->bones[i];
        int32_t parent = (int32_t)LittleEndian_U32(p);
        b.parent = parent >= 0 ? &k->bones[parent] : nullptr;
        b.userA = LittleEndian_U32(p + 4);
        b.userB = LittleEndian_U32(p + 8);
        // The last byte of the stored name is dropped for the terminator, leaving at most 63
        // characters.
        memcpy(b.name, p + 12, SKELETON_NAME_SIZE - 1);
        b.name[SKELETON_NAME_SIZE - 1] = 0;
        // The chunk holds three columns of each row; the fourth is always 0, 0, 0, 1 and is filled
        // in below. Row 3, the translation, is read from p + 112 into elements 12 to 14.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) b.inverseBind.m[r * 4 + c] = LittleEndian_F32(p + 76 + (r * 3 + c) * 4);
        b.inverseBind.m[3] = b.inverseBind.m[7] = b.inverseBind.m[11] = 0;
        b.inverseBind.m[15] = 1;
        b.offset = Vector4{LittleEndian_F32(p + 124), LittleEndian_F32(p + 128), LittleEndian_F32(p + 132), 1};
    }
    return k;
}

// The copy starts with one reference of its own. Local and model matrices are not taken over, so
// it needs a pose before its palette is of use.
SkeletonRecord *Skeleton_Copy(const SkeletonRecord *src)
{
    if (!src) return nullptr;
    SkeletonRecord *k = Allocate(src->boneCount);
    if (!k) return nullptr;
    k->mirrored = src->mirrored;
    k->root = src->root;
    memcpy(k->corners, src->corners, sizeof k->corners);
    for (uint32_t i = 0; i < src->boneCount; ++i) {
        const Bone &a = src->bones[i];
        Bone &b = k->bones[i];
        // Parent pointers are moved to the copy's array by index: a parent at src->bones[3]
        // becomes k->bones[3]. The source's parents must therefore lie in its own array.
        b.parent = a.parent ? &k->bones[a.parent - src->bones] : nullptr;
        b.userA = a.userA;
        b.userB = a.userB;
        memcpy(b.name, a.name, sizeof b.name);
        b.radius = a.radius;
        b.extension = a.extension;
        b.parentExtension = a.parentExtension;
        b.inverseBind = a.inverseBind;
        b.offset = a.offset;
        b.mirrorPartner = a.mirrorPartner;
        b.mirror = a.mirror;
        memcpy(b.corners, a.corners, sizeof b.corners);
    }
    return k;
}

void Skeleton_AddRef(SkeletonRecord *k)
{
    if (k) ++k->references;
}

uint32_t Skeleton_Release(SkeletonRecord *k)
{
    if (!k || k->references == 0) return 0;
    if (--k->references) return k->references;
    Free(k);
    return 0;
}

// Frees the skeleton however many references remain, so other holders are left with a dead
// pointer.
void Skeleton_Destroy(SkeletonRecord *k)
{
    if (!k) return;
    k->references = 0;
    Free(k);
}

// Chains the given matrices directly, leaving the local matrices untouched and ignoring mirroring.
// By this code a child's matrix is relative to its parent, as it is multiplied by the parent's
// model matrix.
void Skeleton_SetPose(SkeletonRecord *k, const Matrix *matrices)
{
    if (!k || !matrices) return;
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        Bone &b = k->bones[i];
        b.model = matrices[i];
        if (b.parent) {
            b.model.m[12] += b.offset.x;
            b.model.m[13] += b.offset.y;
            b.model.m[14] += b.offset.z;
            // The parent's model matrix was finished earlier in this same loop. The result
            // overwrites the first operand, so this relies on Camera_MatrixMultiply allowing that.
            Camera_MatrixMultiply(&b.model, &b.model, &b.parent->model);
        } else {
            // A root keeps its ground position: only its height offset applies.
            b.model.m[13] += b.offset.y;
        }
        PaletteEntry(k, i);
    }
}

// Works in two passes: the first chains local matrices into model matrices and, when mirroring,
// puts each bone's reflected matrix in the scratch palette; the second hands these to the partners
// and fills the skinning palette.
void Skeleton_UpdatePose(SkeletonRecord *k)
{
    if (!k) return;
    // A skeleton too big for the scratch palette is posed unmirrored: with the default 64
    // matrices, one of 65 bones.
    const int mirror = k->mirrored && s.mirrorPalette && k->boneCount <= (uint32_t)s.params.mirrorPalette;
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        Bone &b = k->bones[i];
        Matrix m = b.local;
        m.m[12] += b.offset.x;
        m.m[13] += b.offset.y;
        m.m[14] += b.offset.z;
        if (b.parent) Camera_MatrixMultiply(&b.model, &m, &b.parent->model);
        else b.model = m;
        // The reflected matrix goes to scratch, because later children still need the unmirrored
        // model matrix of this bone.
        if (mirror) {
            Matrix r;
            Camera_MatrixMultiply(&r, &b.model, &k->root);
            Camera_MatrixMultiply(&s.mirrorPalette[i], &b.mirror, &r);
        }
    }
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        // A partner may come later in the array, so this waits for the whole first pass: if bones
        // 3 and 5 are partners, bone 3 takes entry 5.
        if (mirror) k->bones[i].model = s.mirrorPalette[k->bones[i].mirrorPartner];
        PaletteEntry(k, i);
    }
}

// Shows only after the next Skeleton_UpdatePose, which adds each bone's offset on top, so the
// matrices should not include it.
void Skeleton_SetLocalMatrices(SkeletonRecord *k, const Matrix *matrices)
{
    if (!k || !matrices) return;
    for (uint32_t i = 0; i < k->boneCount; ++i) k->bones[i].local = matrices[i];
}

// Prepares the mirror data without switching mirroring on. Each bone gets a correction from its
// own bind axes to its partner's, made of the partner's bind matrix times the inverse of its own
// reflected bind matrix. With the same plane given twice and a two-way map, a bind pose mirrors to
// the same bind orientations. Call it again if the inverse bind matrices change.
void Skeleton_SetMirror(SkeletonRecord *k, const uint32_t *partnerMap, const Vector4 *plane, const Vector4 *rootPlane)
{
    if (!k || !partnerMap || !plane || !rootPlane) return;
    Matrix p;
    MathFunctions_MatrixReflect(&p, plane);
    MathFunctions_MatrixReflect(&k->root, rootPlane);
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        uint32_t m = partnerMap[i] < k->boneCount ? partnerMap[i] : i;
        Bone &b = k->bones[i];
        b.mirrorPartner = m;
        Matrix bindM, bindI, t, tInv;
        // Rigid inverses hold for rotation, reflection and translation, but not for bind matrices
        // with scale.
        MathFunctions_MatrixInverseRigid(&bindM, &k->bones[m].inverseBind);
        MathFunctions_MatrixInverseRigid(&bindI, &b.inverseBind);
        Camera_MatrixMultiply(&t, &bindI, &p);
        MathFunctions_MatrixInverseRigid(&tInv, &t);
        Camera_MatrixMultiply(&b.mirror, &bindM, &tInv);
        // Only the change of axes is kept; the mirrored position comes from reflecting the bone's
        // model matrix through root.
        b.mirror.m[12] = b.mirror.m[13] = b.mirror.m[14] = 0;
    }
}

// Read by Skeleton_UpdatePose at its next call; Skeleton_SetPose does not look at it.
void Skeleton_EnableMirror(SkeletonRecord *k, int on)
{
    if (k) k->mirrored = on ? 1 : 0;
}

// Builds a box along the line from parent to bone, using their current model matrices. With the
// parent at the origin, the bone at (2, 0, 0), radius 0.1, extension 0.5 and parentExtension 0.25,
// it runs from x = -0.25 to 2.5 and from -0.1 to 0.1 in y and z. A root has no such line and gets
// zeroed corners.
void Skeleton_UpdateBoneCorners(Bone *bone)
{
    if (!bone) return;
    if (!bone->parent) {
        memset(bone->corners, 0, sizeof bone->corners);
        return;
    }
    const Vector4 pos = Translation(bone->model), parentPos = Translation(bone->parent->model);
    // When bone and parent coincide, this is zero and so are the side axes, and all eight corners
    // fall on that one point.
    const Vector4 q = Normalise(Sub(pos, parentPos));
    // The helper axis must not be nearly parallel to the bone or the cross product vanishes, so
    // bones steeper than about 45 degrees use z instead of y.
    Vector4 r = fabsf(q.y) > 0.707f ? Vector4{0, 0, 1, 0} : Vector4{0, 1, 0, 0};
    const Vector4 sAxis = Normalise(MathFunctions_Cross(q, r));
    r = MathFunctions_Cross(sAxis, q);
    // a and b are the two half-diagonals of the square cross-section, so its sides lie one radius
    // from the centre line.
    const Vector4 a = Scale(Vector4{r.x + sAxis.x, r.y + sAxis.y, r.z + sAxis.z, 0}, bone->radius);
    const Vector4 b = Scale(Vector4{r.x - sAxis.x, r.y - sAxis.y, r.z - sAxis.z, 0}, bone->radius);
    const Vector4 e1 = Add(pos, Scale(q, bone->extension));
    const Vector4 e2 = Add(parentPos, Scale(q, -bone->parentExtension));
    const Vector4 na = Scale(a, -1), nb = Scale(b, -1);
    bone->corners[0] = Add(e1, a);
    bone->corners[1] = Add(e1, b);
    bone->corners[2] = Add(e1, na);
    bone->corners[3] = Add(e1, nb);
    bone->corners[4] = Add(e2, na);
    bone->corners[5] = Add(e2, nb);
    bone->corners[6] = Add(e2, a);
    bone->corners[7] = Add(e2, b);
}

// Fits an axis-aligned box round the stored bone corners, which must be up to date. Roots are left
// out because their zeroed corners would pull the box to the origin.
void Skeleton_UpdateCorners(SkeletonRecord *k)
{
    if (!k) return;
    Vector4 mn{0, 0, 0, 1}, mx{0, 0, 0, 1};
    int any = 0;
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        const Bone &b = k->bones[i];
        if (!b.parent) continue;
        for (const Vector4 &c : b.corners) {
            // The first corner seeds both limits, so the origin is not included by accident. With
            // no parented bone the box stays a point at the origin.
            if (!any) {
                mn = mx = c;
                any = 1;
                continue;
            }
            mn.x = fminf(mn.x, c.x), mn.y = fminf(mn.y, c.y), mn.z = fminf(mn.z, c.z);
            mx.x = fmaxf(mx.x, c.x), mx.y = fmaxf(mx.y, c.y), mx.z = fmaxf(mx.z, c.z);
        }
    }
    BoxCorners(k->corners, mn, mx);
}

// Bone boxes come first, since the skeleton's box is made from them. The returned corners belong
// to the record and change with the next update.
const Vector4 *Skeleton_UpdateBounds(SkeletonRecord *k)
{
    if (!k) return nullptr;
    for (uint32_t i = 0; i < k->boneCount; ++i) Skeleton_UpdateBoneCorners(&k->bones[i]);
    Skeleton_UpdateCorners(k);
    return k->corners;
}

const Vector4 *Skeleton_GetCorners(const SkeletonRecord *k) { return k ? k->corners : nullptr; }

// Undoes what Skeleton_UpdatePose does, so that feeding the result back gives the bind pose. For
// plain translations with a child bound at x = 5, its parent at 3 and an offset of 1, the child
// gets 5 - 3 - 1 = 1, and posing returns 1 + 1 + 3 = 5. out must hold one matrix per bone.
void Skeleton_GetBindLocalMatrices(const SkeletonRecord *k, Matrix *out)
{
    if (!k || !out) return;
    for (uint32_t i = 0; i < k->boneCount; ++i) {
        const Bone &b = k->bones[i];
        Matrix bind;
        Camera_MatrixInverse(&bind, &b.inverseBind);
        if (b.parent) Camera_MatrixMultiply(&out[i], &bind, &b.parent->inverseBind);
        else out[i] = bind;
        out[i].m[12] -= b.offset.x;
        out[i].m[13] -= b.offset.y;
        out[i].m[14] -= b.offset.z;
    }
}

uint32_t Skeleton_GetBoneCount(const SkeletonRecord *k) { return k ? k->boneCount : 0; }
Bone *Skeleton_GetBone(SkeletonRecord *k, uint32_t index) { return k && index < k->boneCount ? &k->bones[index] : nullptr; }
// The bone accessors from here on need a non-null bone, unlike the skeleton calls, which accept
// null.
uint32_t Skeleton_GetBoneIndex(const Bone *b) { return b->index; }
Bone *Skeleton_GetBoneParent(const Bone *b) { return b->parent; }
// Nothing is checked here: the parent must be an earlier bone of the same skeleton, or posing
// reads a stale matrix and Skeleton_Copy computes a wrong index.
void Skeleton_SetBoneParent(Bone *b, Bone *parent) { b->parent = parent; }
uint32_t Skeleton_GetBoneUserWord(const Bone *b) { return b->userA; }
void Skeleton_SetBoneUserWord(Bone *b, uint32_t value) { b->userA = value; }
const char *Skeleton_GetBoneName(const Bone *b) { return b->name; }

// The return value skips the full text even when the name is cut, so a run of packed strings can
// be walked: 100 characters store 63 and return text + 101.
const char *Skeleton_SetBoneName(Bone *b, const char *text)
{
    size_t n = strlen(text);
    size_t keep = n < SKELETON_NAME_SIZE - 1 ? n : SKELETON_NAME_SIZE - 1;
    memcpy(b->name, text, keep);
    b->name[keep] = 0;
    return text + n + 1;
}

const Vector4 *Skeleton_GetBonePosition(const Bone *b) { return &b->offset; }
void Skeleton_SetBoneOffset(Bone *b, const Vector4 *offset) { b->offset = *offset; }
const Matrix *Skeleton_GetBoneLocalMatrix(const Bone *b) { return &b->local; }
void Skeleton_SetBoneLocalMatrix(Bone *b, const Matrix *m) { b->local = *m; }
const Matrix *Skeleton_GetBoneInverseBind(const Bone *b) { return &b->inverseBind; }
const Matrix *Skeleton_GetBoneMatrix(const Bone *b) { return &b->model; }
float Skeleton_GetBoneRadius(const Bone *b) { return b->radius; }
void Skeleton_SetBoneRadius(Bone *b, float radius) { b->radius = radius; }
float Skeleton_GetBoneExtension(const Bone *b) { return b->extension; }
void Skeleton_SetBoneExtension(Bone *b, float value) { b->extension = value; }
float Skeleton_GetBoneParentExtension(const Bone *b) { return b->parentExtension; }
void Skeleton_SetBoneParentExtension(Bone *b, float value) { b->parentExtension = value; }
const Vector4 *Skeleton_GetBoneCorners(const Bone *b) { return b->corners; }

namespace {

// Takes 64 bytes at `at`; the caller has already checked that range.
void ReadBlobMatrix(const PreProcImage *image, uint32_t at, Matrix *out)
{
    for (int i = 0; i < 16; ++i) out->m[i] = PreProc_ReadF32(image, at + 4 * i);
}

void ReadBlobVectors(const PreProcImage *image, uint32_t at, Vector4 *out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = Vector4{PreProc_ReadF32(image, at + 16 * i), PreProc_ReadF32(image, at + 16 * i + 4),
                         PreProc_ReadF32(image, at + 16 * i + 8), PreProc_ReadF32(image, at + 16 * i + 12)};
}

} // namespace

// Copies a stored skeleton field by field, because the stored records use 32-bit pointers and
// cannot be overlaid on the native structs. A first pass checks all bones, so the second can read
// without failing. The stored palette is not read: the new one stays identity until a pose call.
SkeletonRecord *Skeleton_ReadBlob(const PreProcImage *image, uint32_t offset)
{
    constexpr uint32_t RECORD = 240, BONE = 496;
    if (!s.initialised || !PreProc_InData(image, offset, RECORD) || offset % 4) return nullptr;
    const uint32_t count = PreProc_ReadU32(image, offset + 4);
    uint32_t bonesAt = 0, paletteAt = 0;
    // The count limit is tested before count * BONE is formed, which keeps the product small: at
    // most 1024 * 496 = 507904.
    if (count == 0 || count > SKELETON_MAX_BONES || !PreProc_ReadPointer(image, offset + 8, &bonesAt) ||
        !PreProc_InData(image, bonesAt, count * BONE) || !PreProc_ReadPointer(image, offset + 12, &paletteAt))
        return nullptr;
    // Parents precede their children: posing walks the array once.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = bonesAt + BONE * i;
        uint32_t parent = 0;
        // Requiring a terminator within the 64 name bytes lets the whole field be copied as it is
        // later.
        if (!PreProc_ReadPointer(image, at + 4, &parent) || !memchr(image->data + at + 16, 0, SKELETON_NAME_SIZE) ||
            PreProc_ReadU32(image, at + 92) >= count)
            return nullptr;
        // A parent of 0 marks a root; others must hit the start of an earlier bone. With bonesAt
        // 1000, parent 1992 is (1992 - 1000) / 496 = bone 2, accepted from bone 3 on.
        if (parent && (parent < bonesAt || (parent - bonesAt) % BONE || (parent - bonesAt) / BONE >= i)) return nullptr;
    }
    SkeletonRecord *k = Allocate(count);
    if (!k) return nullptr;
    ReadBlobMatrix(image, offset + 16, &k->root);
    k->mirrored = PreProc_ReadU32(image, offset + 80) ? 1 : 0;
    ReadBlobVectors(image, offset + 96, k->corners, 8);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = bonesAt + BONE * i;
        Bone &b = k->bones[i];
        uint32_t parent = 0;
        PreProc_ReadPointer(image, at + 4, &parent);
        // The same division turns the checked offset into an index in the new array.
        b.parent = parent ? &k->bones[(parent - bonesAt) / BONE] : nullptr;
        b.userA = PreProc_ReadU32(image, at + 8);
        b.userB = PreProc_ReadU32(image, at + 12);
        memcpy(b.name, image->data + at + 16, SKELETON_NAME_SIZE);
        b.radius = PreProc_ReadF32(image, at + 80);
        b.extension = PreProc_ReadF32(image, at + 84);
        b.parentExtension = PreProc_ReadF32(image, at + 88);
        b.mirrorPartner = PreProc_ReadU32(image, at + 92);
        ReadBlobMatrix(image, at + 96, &b.mirror);
        ReadBlobMatrix(image, at + 160, &b.inverseBind);
        ReadBlobVectors(image, at + 224, &b.offset, 1);
        ReadBlobMatrix(image, at + 240, &b.local);
        ReadBlobMatrix(image, at + 304, &b.model);
        ReadBlobVectors(image, at + 368, b.corners, 8);
    }
    return k;
}
