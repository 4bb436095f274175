// Skeletons: posing from model-space and local matrices, mirroring, bone
// boxes, reference counting and the skeleton chunk reader.
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Skeleton.h"
#include "tests/support/TestEngine.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how skeletons turn bone matrices into a pose, a skinning palette and bounds, and how they
// are counted, copied and read from chunks. Matrices keep their translation in elements 12 to 14,
// which Translation writes and ExpectTranslation reads. Skeleton_SetPose takes model-space
// matrices directly, while Skeleton_SetLocalMatrices stores local ones that take effect at
// Skeleton_UpdatePose. Results are read per bone afterwards, so a test must pose the skeleton
// before looking at matrices, palette or boxes.
Matrix Translation(float x, float y, float z)
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}

void ExpectTranslation(const Matrix *m, float x, float y, float z)
{
    // Compares the translation alone; the rotation part of the matrix is not looked at.
    EXPECT_NEAR(m->m[12], x, 1e-5f);
    EXPECT_NEAR(m->m[13], y, 1e-5f);
    EXPECT_NEAR(m->m[14], z, 1e-5f);
}

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(16u << 20);
        ASSERT_EQ(Skeleton_Init(nullptr), 0);
    }
    // Stopping the engine ends each test, so tests that do not study reference counts leave their
    // skeletons unreleased.
    void TearDown() override { TestEngine_Stop(); }
};

TEST_F(SkeletonTest, CreateGivesDefaultBones)
{
    SkeletonRecord *k = Skeleton_Create(3);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Skeleton_GetBoneCount(k), 3u);
    Bone *b = Skeleton_GetBone(k, 2);
    EXPECT_EQ(Skeleton_GetBoneIndex(b), 2u);
    // A bone starts as its own mirror partner.
    EXPECT_EQ(b->mirrorPartner, 2u);
    EXPECT_FLOAT_EQ(Skeleton_GetBoneRadius(b), 0.1f);
    EXPECT_EQ(Skeleton_GetBonePosition(b)->w, 1.0f);
    // Three bones have the indices 0 to 2, so 3 is the first one refused. Counts of 0 and one
    // above the maximum are the nearest bad sizes on either side.
    EXPECT_EQ(Skeleton_GetBone(k, 3), nullptr);
    EXPECT_EQ(Skeleton_Create(0), nullptr);
    EXPECT_EQ(Skeleton_Create(SKELETON_MAX_BONES + 1), nullptr);
}

TEST_F(SkeletonTest, SetPoseAppliesOnlyTheRootsHeightOffset)
{
    SkeletonRecord *k = Skeleton_Create(2);
    Bone *root = Skeleton_GetBone(k, 0), *child = Skeleton_GetBone(k, 1);
    Skeleton_SetBoneParent(child, root);
    Vector4 rootOffset{1, 2, 3, 1}, childOffset{0.5f, 0, 0, 1};
    Skeleton_SetBoneOffset(root, &rootOffset);
    Skeleton_SetBoneOffset(child, &childOffset);
    Matrix pose[2] = {Translation(0, 0, 0), Translation(0, 1, 0)};
    Skeleton_SetPose(k, pose);
    // Of the root's offset (1, 2, 3) just the height is used, giving (0, 2, 0). The child's 0.5 in
    // x is applied in full: (0, 1, 0) becomes (0.5, 1, 0), and the root then lifts it to (0.5, 3,
    // 0).
    ExpectTranslation(Skeleton_GetBoneMatrix(root), 0, 2, 0);
    // The child's model-space matrix takes its offset, then the parent's matrix.
    ExpectTranslation(Skeleton_GetBoneMatrix(child), 0.5f, 3, 0);
    // Palette: transposed skinning matrix, translation in the fourth column.
    EXPECT_NEAR(k->palette[1].m[7], 3.0f, 1e-5f);
    // Element 13 would hold the height if the matrix had not been transposed, so the zero here
    // matters as much as the 3 in element 7.
    EXPECT_NEAR(k->palette[1].m[13], 0.0f, 1e-5f);
}

TEST_F(SkeletonTest, UpdatePoseChainsLocalMatricesWithOffsets)
{
    SkeletonRecord *k = Skeleton_Create(2);
    Bone *root = Skeleton_GetBone(k, 0), *child = Skeleton_GetBone(k, 1);
    Skeleton_SetBoneParent(child, root);
    Vector4 offset{0, 0.5f, 0, 1};
    Skeleton_SetBoneOffset(child, &offset);
    Matrix rot, local;
    MathFunctions_MatrixRotationY(&rot, 3.14159265f * 0.5f);
    local = rot;
    // The root turns and then rises by 1, so the child's point has to be rotated before it is
    // lifted.
    local.m[12] = 0, local.m[13] = 1, local.m[14] = 0;
    Matrix locals[2] = {local, Translation(1, 0, 0)};
    Skeleton_SetLocalMatrices(k, locals);
    Skeleton_UpdatePose(k);
    // (1, 0.5, 0) turned a quarter about y lands on z, then lifted by 1.
    Vector4 p{1, 0.5f, 0, 1}, expect;
    // The expected point goes through the same rotation matrix, so the test does not depend on
    // which way a positive angle turns.
    Camera_TransformPoint(&expect, &p, &rot);
    ExpectTranslation(Skeleton_GetBoneMatrix(child), expect.x, expect.y + 1, expect.z);
}

TEST_F(SkeletonTest, MirroringTakesThePartnersPoseReflected)
{
    SkeletonRecord *k = Skeleton_Create(2);
    Matrix locals[2] = {Translation(-1, 0, 0), Translation(2, 0.5f, 0)};
    Skeleton_SetLocalMatrices(k, locals);
    const uint32_t partners[2] = {1, 0};
    const Vector4 plane{1, 0, 0, 0};
    Skeleton_SetMirror(k, partners, &plane, &plane);
    // Off: the partners and the root matrix are ignored.
    Skeleton_UpdatePose(k);
    ExpectTranslation(Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 0)), -1, 0, 0);
    Skeleton_EnableMirror(k, 1);
    Skeleton_UpdatePose(k);
    // The plane's normal is the x axis, so x changes sign. Bone 0 takes bone 1's (2, 0.5, 0) as
    // (-2, 0.5, 0), and bone 1 takes bone 0's (-1, 0, 0) as (1, 0, 0).
    ExpectTranslation(Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 0)), -2, 0.5f, 0);
    ExpectTranslation(Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 1)), 1, 0, 0);
}

TEST_F(SkeletonTest, BoneBoxesPickTheirReferenceAxis)
{
    struct Case {
        float x, y, z;     // child position, parent at the origin
        // With the default radius of 0.1, a child at (0, 2, 0) has its first corner at (0.1, 2,
        // 0.1).
        Vector4 firstCorner; // e1 + (r + s) x radius
    } cases[] = {
        {0, 2, 0, {0.1f, 2, 0.1f, 1}}, // along y: z is the reference axis
        {2, 0, 0, {2, 0.1f, 0.1f, 1}}, // along x: y is the reference axis
    };
    for (const Case &c : cases) {
        SkeletonRecord *k = Skeleton_Create(2);
        Bone *child = Skeleton_GetBone(k, 1);
        Skeleton_SetBoneParent(child, Skeleton_GetBone(k, 0));
        Matrix pose[2] = {Translation(0, 0, 0), Translation(c.x, c.y, c.z)};
        Skeleton_SetPose(k, pose);
        // The bounds come from the current bone matrices, so the pose is set first.
        const Vector4 *box = Skeleton_UpdateBounds(k);
        const Vector4 *corners = Skeleton_GetBoneCorners(child);
        EXPECT_NEAR(corners[0].x, c.firstCorner.x, 1e-5f);
        EXPECT_NEAR(corners[0].y, c.firstCorner.y, 1e-5f);
        EXPECT_NEAR(corners[0].z, c.firstCorner.z, 1e-5f);
        // The far end sits at the parent.
        EXPECT_NEAR(corners[4].x + corners[6].x, 0.0f, 1e-5f);
        // The skeleton box spans the bone from the parent to the child.
        EXPECT_NEAR(box[4].x, fmaxf(c.x, 0.1f), 1e-5f);
        // Corner 4 of the skeleton's box holds the largest x and y. A bone along y reaches 2 in y
        // but just the radius, 0.1, in x.
        EXPECT_NEAR(box[4].y, fmaxf(c.y, 0.1f), 1e-5f);
        // The root has no parent to span a box to, so its corners stay at zero.
        for (const Vector4 &root : Skeleton_GetBone(k, 0)->corners) EXPECT_EQ(root.x, 0.0f);
        Skeleton_Release(k);
    }
}

TEST_F(SkeletonTest, ReleaseFreesAtTheLastReference)
{
    SkeletonRecord *k = Skeleton_Create(1);
    Skeleton_AddRef(k); // a second skinned model holds it
    // Release returns the references that remain, and the skeleton stays in the pool until that
    // reaches 0.
    EXPECT_EQ(Skeleton_Release(k), 1u);
    EXPECT_EQ(Skeleton_GetUsedCount(), 1u);
    EXPECT_EQ(Skeleton_Release(k), 0u);
    EXPECT_EQ(Skeleton_GetUsedCount(), 0u);
}

TEST_F(SkeletonTest, PoolExhaustionGivesNull)
{
    SkeletonParams p;
    Skeleton_GetDefaults(&p);
    p.count = 2;
    // Starting the module again with new parameters replaces the pool from SetUp. It holds two
    // skeletons and does not grow for a third.
    ASSERT_EQ(Skeleton_Init(&p), 0);
    EXPECT_NE(Skeleton_Create(1), nullptr);
    EXPECT_NE(Skeleton_Create(1), nullptr);
    EXPECT_EQ(Skeleton_Create(1), nullptr);
}

TEST_F(SkeletonTest, ChunkGivesBonesBindAndCopiesRepointParents)
{
    SkinnedModelFile figure = ModelWriter_Figure();
    // The offset and user word are changed from the fixture's values so that reading them back
    // shows they came from the chunk.
    figure.bones[2].offset[1] = 0.25f;
    figure.bones[2].userA = 77;
    std::vector<uint8_t> chunk = ModelWriter_SkeletonChunk(figure.bones);
    SkeletonRecord *k = Skeleton_CreateFromChunk(chunk.data(), (uint32_t)chunk.size());
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(Skeleton_GetBoneCount(k), 5u);
    Bone *head = Skeleton_GetBone(k, 2);
    EXPECT_STREQ(Skeleton_GetBoneName(head), "head");
    EXPECT_EQ(Skeleton_GetBoneParent(head), Skeleton_GetBone(k, 1));
    EXPECT_EQ(Skeleton_GetBoneUserWord(head), 77u);
    // The inverse bind matrix undoes a bind height of 1.6. With the body at 0.9 that leaves the
    // 0.7 used for the head's local matrix below.
    EXPECT_FLOAT_EQ(Skeleton_GetBoneInverseBind(head)->m[13], -1.6f);
    EXPECT_FLOAT_EQ(Skeleton_GetBoneInverseBind(head)->m[15], 1.0f);
    EXPECT_FLOAT_EQ(Skeleton_GetBonePosition(head)->y, 0.25f);

    // Bind pose as locals: the head sits 0.7 above the body, less its offset.
    Matrix locals[5];
    Skeleton_GetBindLocalMatrices(k, locals);
    ExpectTranslation(&locals[1], 0, 0.9f, 0);
    // The offset is taken out because Skeleton_UpdatePose adds it again: 0.45 + 0.25 + 0.9 gives
    // back 1.6, which the inverse bind cancels.
    ExpectTranslation(&locals[2], 0, 0.7f - 0.25f, 0);
    // Posed with them, every palette entry is the identity.
    Skeleton_SetLocalMatrices(k, locals);
    Skeleton_UpdatePose(k);
    for (uint32_t i = 0; i < 5; ++i)
        for (int e = 0; e < 16; ++e) EXPECT_NEAR(k->palette[i].m[e], (e % 5) == 0 ? 1.0f : 0.0f, 1e-5f);

    SkeletonRecord *copy = Skeleton_Copy(k);
    ASSERT_NE(copy, nullptr);
    // Parents are pointers, so the copy's must lead to its own bones; pointers into the source
    // would dangle once that was freed.
    EXPECT_EQ(Skeleton_GetBoneParent(Skeleton_GetBone(copy, 2)), Skeleton_GetBone(copy, 1));
    EXPECT_STREQ(Skeleton_GetBoneName(Skeleton_GetBone(copy, 4)), "rightLeg");
    // The source's head is posed at 1.6 by now, so the zero shows that the copy does not take over
    // the pose.
    EXPECT_FLOAT_EQ(Skeleton_GetBoneMatrix(Skeleton_GetBone(copy, 2))->m[13], 0.0f);
}

TEST_F(SkeletonTest, BadChunksAreRefused)
{
    SkinnedModelFile figure = ModelWriter_Figure();
    std::vector<uint8_t> good = ModelWriter_SkeletonChunk(figure.bones);
    std::vector<uint8_t> shortChunk(good.begin(), good.end() - 1);
    figure.bones[1].parent = 3; // a parent after its child
    std::vector<uint8_t> late = ModelWriter_SkeletonChunk(figure.bones);
    std::vector<uint8_t> huge = good;
    // The count is little-endian, so byte 3 is its highest: 5 becomes 0x7F000005.
    huge[3] = 0x7F; // bone count far beyond the bytes
    for (const auto *c : {&shortChunk, &late, &huge})
        EXPECT_EQ(Skeleton_CreateFromChunk(c->data(), (uint32_t)c->size()), nullptr);
    // Three bytes cannot even hold the bone count.
    EXPECT_EQ(Skeleton_CreateFromChunk(good.data(), 3), nullptr);
    EXPECT_EQ(Skeleton_GetUsedCount(), 0u);
}

} // namespace
