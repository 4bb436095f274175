// Motion-capture clips: frame timing, holds, the "ANM " loader and its
// checks, frame editing and clones.
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimChunkWriter.h"
#include "tests/Core/anim/AnimTestSupport.h"

#include <cmath>

namespace {

// Builds clips in two ways, from chunk bytes in memory through the loader and frame by frame
// through Create and the setters, then samples them into a caller's pose at chosen times. Expected
// values come from one formula: frame i has x = i and a turn of 0.1 i, so a sampled x reads
// directly as a frame position. Other tests check that a refused load leaves nothing allocated,
// that an edit reaches the loop motion only after an update, and that a clone outlives its source.
// The fixture starts the modules afresh for each test, so clip counts begin at zero.
const BoneRange kRoot{0, 0};

// Frame i: root translation x = i, rotation about y by 0.1 i.
std::vector<std::vector<AnmTrackFrame>> Frames(int count, int tracks = 1)
{
    // An empty track list per frame; count 0 would give no frames at all. Tracks of one frame
    // share the rotation and differ only in y, which holds the track number, so a mixed-up track
    // shows in the translation.
    std::vector<std::vector<AnmTrackFrame>> frames(count);
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < tracks; ++t) {
            Quat q = AnimTest_YRotation(0.1f * i);
            frames[i].push_back(AnmTrackFrame{{q.x, q.y, q.z, q.w}, {(float)i, (float)t, 0, 1}});
        }
    return frames;
}

} // namespace

TEST_F(AnimTest, MocapFrameTimingAndHolds)
{
    // Five frames 0.5 apart have four gaps, hence the duration of 2.0 rather than 2.5.
    std::vector<uint8_t> chunk = AnimChunk_Anm(0.5f, {kRoot}, Frames(5));
    AnimRecord *c = AnimMocap_LoadANM(chunk.data(), (uint32_t)chunk.size(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Anim_GetDuration(c), 2.0f);
    EXPECT_EQ(Anim_IsKeyframe(c), ANIM_CLASS_MOCAP);
    EXPECT_EQ(AnimMocap_GetFrameCount(c), 5u);
    struct Case {
        float time;
        int32_t mode;
        float x;
        float angle;
    };
    // The frame position is time / 0.5: 1.25 gives 2.5, so x is 2.5 and the angle 0.25 when
    // blending, while step drops the fraction and stays on frame 2.
    const Case cases[] = {
        {1.25f, ANIM_INTERP_LINEAR, 2.5f, 0.25f},    // halfway between frames 2 and 3
        {1.25f, ANIM_INTERP_SPHERICAL, 2.5f, 0.25f},
        {1.25f, ANIM_INTERP_STEP, 2.0f, 0.2f},
        {2.0f, ANIM_INTERP_LINEAR, 4.0f, 0.4f},      // the last frame holds, no wrap blend
        {2.0f, ANIM_INTERP_SPLINE, 4.0f, 0.4f},
        {0.5f, ANIM_INTERP_SPLINE, 1.0f, 0.1f},      // on a frame, spline gives the frame
        {9.0f, ANIM_INTERP_LINEAR, 4.0f, 0.4f},      // past the end: the last frame
        {-1.0f, ANIM_INTERP_LINEAR, 0.0f, 0.0f},     // before the start: the first
    };
    for (const Case &k : cases) {
        // A new pose filled with 9 for each case, so a sample that writes nothing cannot pass on
        // the values of the case before.
        TestPose p;
        Anim_SampleInto(&p.pose, c, k.time, k.mode);
        SCOPED_TRACE(testing::Message() << k.time << " mode " << k.mode);
        EXPECT_NEAR(p.translations[0].x, k.x, 1e-5f);
        Quat q = AnimTest_YRotation(k.angle);
        if (k.mode == ANIM_INTERP_LINEAR) {
            // Linear is not normalised: compare the direction.
            float len = std::sqrt(Quaternion_Dot(&p.rotations[0], &p.rotations[0]));
            ExpectQuatNear(Quat{p.rotations[0].x / len, p.rotations[0].y / len, p.rotations[0].z / len,
                                p.rotations[0].w / len},
                           q.x, q.y, q.z, q.w, 1e-4f);
        } else {
            ExpectQuatNear(p.rotations[0], q.x, q.y, q.z, q.w, 1e-4f);
        }
    }
    // Loop motion of the root: last frame against the first.
    Quat loop = AnimTest_YRotation(0.4f);
    ExpectQuatNear(*Anim_GetLoopRotation(c), loop.x, loop.y, loop.z, loop.w);
    // The difference covers w as well: both frames hold w = 1, which leaves 0.
    ExpectVecNear(*Anim_GetLoopTranslation(c), 4, 0, 0, 0);
}

TEST_F(AnimTest, MocapOneFrameWithoutSplineAlwaysSamplesFrameZero)
{
    AnimRecord *c = AnimMocap_Create(1, 0.5f, &kRoot, 1, ANIM_FLAG_NO_SPLINE);
    ASSERT_NE(c, nullptr);
    // One frame has no gap after it, so the duration is 0 whatever the frame time; sampling must
    // not depend on dividing by it.
    EXPECT_EQ(Anim_GetDuration(c), 0.0f);
    Vector4 v{3, 4, 5, 1};
    AnimMocap_SetFrameTranslation(c, 0, 0, &v);
    for (float time : {0.0f, 0.3f, 1.0f, 7.0f})
        for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL}) {
            TestPose p;
            Anim_SampleInto(&p.pose, c, time, mode);
            ExpectVecNear(p.translations[0], 3, 4, 5, 1);
            // No rotation was ever set, so this is the identity that Create puts into new frames.
            ExpectQuatNear(p.rotations[0], 0, 0, 0, 1);
        }
    TestPose p;
    Anim_SampleInto(&p.pose, c, 0.0f, ANIM_INTERP_SPLINE);
    // Without spline data a spline sample leaves the pose alone: the marker 9 is still there, and
    // no other mode is used in its place.
    ExpectVecNear(p.translations[0], 9, 9, 9, 9);
    // With spline data the one frame is its own neighbour.
    AnimRecord *s = AnimMocap_Create(1, 0.5f, &kRoot, 1, 0);
    AnimMocap_SetFrameTranslation(s, 0, 0, &v);
    Anim_SampleInto(&p.pose, s, 0.2f, ANIM_INTERP_SPLINE);
    ExpectVecNear(p.translations[0], 3, 4, 5, 1);
    ExpectQuatNear(p.rotations[0], 0, 0, 0, 1);
}

TEST_F(AnimTest, MocapLoaderChecksFramingAndCounts)
{
    // Three frames of two tracks. The refused chunks below are mostly copies of this one with a
    // single change, and the unchanged chunk must still load at the end.
    std::vector<uint8_t> good = AnimChunk_Anm(0.5f, {{0, 1}}, Frames(3, 2));
    std::vector<uint8_t> otherVersion = good;
    AnimChunk_SetText(otherVersion, 4, "0.99");
    std::vector<uint8_t> frameCount = good;
    LittleEndian_Put32(frameCount.data() + 20, 4); // one frame more than the bytes hold
    std::vector<uint8_t> hugeFrames = good;
    // In 32 bits this count times any even frame size wraps to the size of one frame, so a check
    // on the wrapped product would accept it.
    LittleEndian_Put32(hugeFrames.data() + 20, 0x80000001);
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<uint8_t> pastPose = AnimChunk_Anm(0.5f, {{0, 64}}, {});
    std::vector<uint8_t> noFrames = AnimChunk_Anm(0.5f, {kRoot}, {});
    // Taken before the loads, so that equality afterwards shows a refused chunk gives back
    // whatever it had allocated.
    uint32_t heap = Heap_GetStats(0, 1)->usedBlockBytes;
    for (const std::vector<uint8_t> *b : {&otherVersion, &frameCount, &hugeFrames, &cut, &pastPose, &noFrames})
        EXPECT_EQ(AnimMocap_LoadANM(b->data(), (uint32_t)b->size(), 0), nullptr);
    EXPECT_EQ(AnimMocap_GetStats()->clips, 0u);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlockBytes, heap);
    AnimRecord *c = AnimMocap_LoadANM(good.data(), (uint32_t)good.size(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Anim_GetTrackCount(c), 2);
    // Frame 2, track 1: x is the frame and y the track, so swapped indices would read 1, 2.
    ExpectVecNear(*AnimMocap_GetFrameTranslation(c, 2, 1), 2, 1, 0, 1);
    // Valid frames are 0 to 2 and valid tracks 0 to 1; the first index past either end answers
    // null.
    EXPECT_EQ(AnimMocap_GetFrameTranslation(c, 3, 0), nullptr);
    EXPECT_EQ(AnimMocap_GetFrameRotation(c, 0, 2), nullptr);
    EXPECT_EQ(AnimMocap_GetStats()->clips, 1u);
    // A lower bound of 64 bytes per track and frame, 384 here; the clip may count more than its
    // frames.
    EXPECT_GE(AnimMocap_GetStats()->bytes, 3u * 2 * 64);
    Anim_Destroy(c);
    EXPECT_EQ(AnimMocap_GetStats()->bytes, 0u);
}

TEST_F(AnimTest, MocapEditingMarksDirtyAndClonesKeepTheirFrames)
{
    AnimRecord *c = AnimMocap_Create(3, 1.0f, &kRoot, 1, 0);
    ASSERT_NE(c, nullptr);
    Quat rotations[1] = {AnimTest_YRotation(0.5f)};
    Vector4 translations[1] = {{6, 0, 0, 1}};
    MocapFrame f{rotations, translations};
    TestPose p;
    Anim_SampleInto(&p.pose, c, 0, ANIM_INTERP_STEP);
    EXPECT_EQ(c->dirty, 0u);
    // Frame 2 is the last of three, so this edit changes the loop motion, which the update then
    // works out anew: x is 6 - 0 = 6.
    AnimMocap_SetFrame(c, 2, &f);
    EXPECT_EQ(c->dirty, 1u);
    AnimMocap_Update(c);
    ExpectVecNear(*Anim_GetLoopTranslation(c), 6, 0, 0, 1);
    EXPECT_EQ(AnimMocap_GetFrame(c, 2)->translations[0].x, 6.0f);
    EXPECT_EQ(AnimMocap_GetFrame(c, 3), nullptr);
    AnimRecord *k = Anim_Clone(c);
    ASSERT_NE(k, nullptr);
    // The source goes first, so the clone can only be sampled correctly if it has frames of its
    // own.
    Anim_Destroy(c);
    // Time 1.5 at one unit per frame lies halfway between the untouched frame 1 (x = 0) and the
    // edited frame 2 (x = 6), which gives x = 3.
    Anim_SampleInto(&p.pose, k, 1.5f, ANIM_INTERP_LINEAR);
    ExpectVecNear(p.translations[0], 3, 0, 0, 1);
    EXPECT_EQ(AnimMocap_GetStats()->clips, 1u);
}

TEST_F(AnimTest, MocapFullPoolAnswersNull)
{
    AnimMocapParams params;
    AnimMocap_GetDefaults(&params);
    params.clipCapacity = 2;
    // The fixture has already initialised the module with defaults; this second call replaces that
    // capacity with 2. The clips below are not destroyed, so both slots stay taken when the third
    // is asked for.
    ASSERT_EQ(AnimMocap_Init(&params), 0);
    EXPECT_NE(AnimMocap_Create(2, 1, &kRoot, 1, 0), nullptr);
    EXPECT_NE(AnimMocap_Create(2, 1, &kRoot, 1, 0), nullptr);
    EXPECT_EQ(AnimMocap_Create(2, 1, &kRoot, 1, 0), nullptr);
    EXPECT_EQ(AnimMocap_Create(0, 1, &kRoot, 1, 0), nullptr);
}
