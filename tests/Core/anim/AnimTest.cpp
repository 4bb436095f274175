// The shared pose buffers and the pose operators: weights, range walking,
// matrices and the retarget passes.
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimTestSupport.h"

namespace {

// Runs the pose operators on small hand-made poses and compares the results with values worked out
// by hand. In blend, copy, add and subtract the source is packed, with one entry per track, while
// the destination is indexed by bone; the inclusive range list links the two, so its order
// matters. Matrices use row vectors with the translation in elements 12 to 14, which is how the
// helper here fills them and how the conversion and retarget tests read them. Poses start out
// filled with a marker value, which shows up entries that an operator should have left alone.
Matrix Translate(float x, float y, float z)
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}

} // namespace

TEST_F(AnimTest, InitTakesTheDefaultCapacityAndDeInitGivesTheHeapBack)
{
    EXPECT_EQ(Anim_IsInitialised(), 1);
    EXPECT_EQ(Anim_GetMaxBones(), 64);
    uint32_t before = Heap_GetStats(0, 1)->usedBlockBytes;
    // The heap figure must fall here, which shows that the shared pose buffers belong to the
    // module and are freed by it.
    Anim_DeInit();
    EXPECT_EQ(Anim_IsInitialised(), 0);
    EXPECT_LT(Heap_GetStats(0, 1)->usedBlockBytes, before);
    AnimParams p;
    // Start from the defaults so that only the bone limit differs from the fixture's own start.
    Anim_GetDefaults(&p);
    p.maxBones = 80;
    ASSERT_EQ(Anim_Init(&p), 0);
    EXPECT_EQ(Anim_GetMaxBones(), 80);
}

TEST_F(AnimTest, BlendWeights)
{
    struct Case {
        float weight;
        Quat expectRotation;
        float expectX;
    };
    // Destination identity / x 2, source (0, 1, 0, 0) / x 4.
    const Case cases[] = {
        {1.0f, {0, 1, 0, 0}, 4.0f},          // exactly 1 copies
        {0.0f, {0, 0, 0, 1}, 2.0f},          // 0 does nothing
        {-0.5f, {0, 0, 0, 1}, 2.0f},         // below 0 does nothing
        {0.25f, {0, 0.25f, 0, 0.75f}, 2.5f}, // componentwise, not normalised
    };
    BoneRange range{0, 0};
    for (const Case &c : cases) {
        TestPose dst, src;
        dst.rotations[0] = Quat{0, 0, 0, 1};
        dst.translations[0] = Vector4{2, 0, 0, 1};
        src.rotations[0] = Quat{0, 1, 0, 0};
        src.translations[0] = Vector4{4, 0, 0, 1};
        Anim_PoseBlend(&dst.pose, &src.pose, &range, 1, c.weight);
        SCOPED_TRACE(c.weight);
        ExpectQuatNear(dst.rotations[0], c.expectRotation.x, c.expectRotation.y, c.expectRotation.z,
                       c.expectRotation.w);
        EXPECT_FLOAT_EQ(dst.translations[0].x, c.expectX);
    }
}

TEST_F(AnimTest, HalfBlendOfOppositeQuaternionsIsZero)
{
    TestPose dst, src;
    Quat q = AnimTest_YRotation(0.7f);
    dst.rotations[0] = q;
    // q and -q are the same rotation, but the blend does not flip signs to match them: 0.5 q - 0.5
    // q is zero, which is no rotation at all. Callers that need a usable result must bring both
    // quaternions to the same sign first.
    src.rotations[0] = Quat{-q.x, -q.y, -q.z, -q.w};
    BoneRange range{0, 0};
    Anim_PoseBlend(&dst.pose, &src.pose, &range, 1, 0.5f);
    ExpectQuatNear(dst.rotations[0], 0, 0, 0, 0);
}

TEST_F(AnimTest, RangesMapPackedTracksToBones)
{
    // The destination starts at 0 and the source has y = 10 in the tracks used, so any write to a
    // bone outside the ranges shows in y.
    TestPose dst(0.0f), src;
    for (int i = 0; i < 5; ++i) {
        src.rotations[i] = Quat{(float)i, 0, 0, 1};
        src.translations[i] = Vector4{(float)i, 10, 0, 1};
    }
    // Three bones, then two: tracks 0 to 2 go to bones 0 to 2, and tracks 3 and 4 carry on at
    // bones 5 and 6. The track number does not restart with a new range.
    const BoneRange ranges[] = {{0, 2}, {5, 6}};
    Anim_PoseCopy(&dst.pose, &src.pose, ranges, 2);
    const int bones[] = {0, 1, 2, 5, 6};
    for (int track = 0; track < 5; ++track) {
        EXPECT_EQ(dst.rotations[bones[track]].x, (float)track);
        EXPECT_EQ(dst.translations[bones[track]].x, (float)track);
    }
    // Bones between the ranges are not touched.
    EXPECT_EQ(dst.translations[3].y, 0.0f);
    EXPECT_EQ(dst.translations[4].y, 0.0f);
    EXPECT_EQ(dst.translations[7].y, 0.0f);
}

TEST_F(AnimTest, AddAndSubtractWalkTheRangesToo)
{
    TestPose dst, src;
    // Two ranges of one bone each: track 0 goes to bone 1 and track 1 to bone 3.
    const BoneRange ranges[] = {{1, 1}, {3, 3}};
    Quat a = AnimTest_YRotation(0.4f), b = AnimTest_YRotation(0.3f);
    for (int bone : {1, 3}) {
        dst.rotations[bone] = a;
        dst.translations[bone] = Vector4{1, 2, 3, 1};
    }
    for (int track : {0, 1}) {
        src.rotations[track] = b;
        src.translations[track] = Vector4{10, 20, 30, 1};
    }
    Anim_PoseAdd(&dst.pose, &src.pose, ranges, 2);
    // Adding rotations composes them: turns of 0.4 and 0.3 about the same axis make 0.7. Adding
    // the quaternion components would not give a unit result.
    Quat sum = AnimTest_YRotation(0.7f);
    for (int bone : {1, 3}) {
        ExpectQuatNear(dst.rotations[bone], sum.x, sum.y, sum.z, sum.w);
        // Translations add in all four components, so w becomes 1 + 1 = 2; the subtraction below
        // takes it back to 1.
        ExpectVecNear(dst.translations[bone], 11, 22, 33, 2);
    }
    Anim_PoseSubtract(&dst.pose, &src.pose, ranges, 2);
    for (int bone : {1, 3}) {
        ExpectQuatNear(dst.rotations[bone], a.x, a.y, a.z, a.w);
        ExpectVecNear(dst.translations[bone], 1, 2, 3, 1);
    }
    // Bone 2 lies between the ranges and keeps the marker through both operators.
    EXPECT_EQ(dst.rotations[2].x, 9.0f);
}

TEST_F(AnimTest, MatrixOfARotationAndTranslation)
{
    TestPose pose;
    pose.rotations[0] = Quat{0, 0, 0, 1};
    // The w of 7 must not reach the matrix: element 15 is expected to be 1.
    pose.translations[0] = Vector4{1, 2, 3, 7};
    // A quarter turn about y takes the x axis to -z (row vectors).
    pose.rotations[1] = AnimTest_YRotation(MATHFUNCTIONS_PI / 2);
    pose.translations[1] = Vector4{0, 0, 0, 0};
    Matrix *m = Anim_PoseToMatrices(&pose.pose, 2);
    const float expect[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[0].m[i], expect[i]) << i;
    // Elements 0 to 2 are the image of the x axis, (0, 0, -1), and element 8 is the x part of the
    // image of z. The tolerance is needed because a float quarter turn does not give an exact
    // zero.
    EXPECT_NEAR(m[1].m[0], 0, 1e-6f);
    EXPECT_NEAR(m[1].m[2], -1, 1e-6f);
    EXPECT_NEAR(m[1].m[8], 1, 1e-6f);
}

TEST_F(AnimTest, RetargetAppliesTheThreeMatricesByBoneAndRemaps)
{
    TestPose pose;
    for (int i = 0; i < 3; ++i) {
        pose.rotations[i] = Quat{0, 0, 0, 1};
        pose.translations[i] = Vector4{(float)i, 0, 0, 1};
    }
    Matrix a = Translate(1, 0, 0), b = Translate(0, 2, 0), c = Translate(0, 0, 4);
    BoneRange range{0, 2};
    // The identity remap leaves only the matrices to act in this call; the second call does the
    // reverse, with identity matrices and a real remap.
    const int32_t identity[] = {0, 1, 2};
    Anim_Retarget(&pose.pose, &range, 1, identity, &a, &b, &c);
    // Bone 0: B x (M x A); bone 1: C x (M x B); bone 2: C x (M x C).
    ExpectVecNear(pose.translations[0], 1, 2, 0, 1);
    ExpectVecNear(pose.translations[1], 1, 2, 4, 1);
    // Bone 2 gets C twice, so z is 4 + 4 = 8, while x keeps its starting value of 2.
    ExpectVecNear(pose.translations[2], 2, 0, 8, 1);

    // The second pass reads matrix index[j] into entry j.
    const int32_t swapped[] = {2, 1, 0};
    Matrix id;
    MathFunctions_MatrixIdentity(&id);
    Anim_Retarget(&pose.pose, &range, 1, swapped, &id, &id, &id);
    ExpectVecNear(pose.translations[0], 2, 0, 8, 1);
    ExpectVecNear(pose.translations[2], 1, 2, 0, 1);
}

TEST_F(AnimTest, RangeListsThatDoNotFitThePoseAreRefused)
{
    struct Case {
        std::vector<BoneRange> ranges;
        int32_t tracks;
    };
    // A range counts last - first + 1 tracks, so {0, 2} and {5, 6} give 3 + 2 = 5. An empty list
    // is valid and gives 0, distinct from the -1 of a refusal. In the last case each range fits by
    // itself, but 41 + 41 = 82 tracks exceed the 64 bones.
    const Case cases[] = {
        {{{0, 2}, {5, 6}}, 5},
        {{{0, 63}}, 64},
        {{}, 0},
        {{{3, 2}}, -1},          // backwards
        {{{0, 64}}, -1},         // a bone past the pose
        {{{0, 40}, {0, 40}}, -1}, // more tracks than bones
    };
    for (const Case &c : cases)
        EXPECT_EQ(Anim_CountTracks(c.ranges.data(), (uint32_t)c.ranges.size()), c.tracks);
}
