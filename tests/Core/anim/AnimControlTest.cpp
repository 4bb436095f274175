// Controllers: layer timing (delay, loops, backward play, synchronisation),
// markers, the fade envelope, root motion (accumulation, locks, deltas),
// removal while evaluating, and a captured clip played to matrices.
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimChunkWriter.h"
#include "tests/Core/anim/AnimTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// Drives controllers with clips whose root position tells the time they were sampled at, so a pose
// shows directly whether delay, wrapping and weighting worked. Ramp and Params build the usual
// clip and layer settings, and Record is the marker callback that logs into Calls and can remove
// layers while an evaluation is running. Each test steps a controller with AnimControl_Evaluate
// and compares layer times, poses or matrices with values worked out by hand. The steps build on
// one another, so changing one step shifts each later expectation in that test.
const BoneRange kRoot{0, 0};

// A clip of `frames` frames, period 1, root x = frame index.
AnimRecord *Ramp(uint32_t frames, const BoneRange *range = &kRoot)
{
    // With period 1 the clip is one shorter than its frame count, as the last frame marks the end:
    // three frames last 2.
    AnimRecord *c = AnimMocap_Create(frames, 1.0f, range, 1, ANIM_FLAG_NO_SPLINE);
    for (uint32_t i = 0; i < frames; ++i) {
        Vector4 v{(float)i, 0, 0, 1};
        AnimMocap_SetFrameTranslation(c, i, 0, &v);
    }
    return c;
}

AnimLayerParams Params(int32_t loops, int32_t mode = ANIM_INTERP_LINEAR)
{
    // Starts from the defaults, so a field that a test does not set keeps the library's own value.
    AnimLayerParams p;
    AnimControl_DefaultLayerParams(&p);
    p.loopCount = loops;
    p.interpolation = mode;
    return p;
}

// What Record logs and does. In removeOnCall 0 means remove nothing, which is free for that use
// because layer identifiers start at 1.
struct Calls {
    std::vector<int32_t> ids;
    AnimController *controller = nullptr;
    int32_t removeOnCall = 0;
};

void Record(AnimController *c, int32_t id, void *user)
{
    Calls *calls = (Calls *)user;
    calls->ids.push_back(id);
    // Removes another layer and then the very layer whose marker is firing, the harder case for a
    // controller that is still walking its layers.
    if (calls->removeOnCall) {
        AnimControl_RemoveLayer(c, calls->removeOnCall);
        AnimControl_RemoveLayer(c, id);
    }
}

// The rotation matrix of a unit quaternion about y by angle, row vectors.
Matrix YMatrix(float angle, float tx, float ty, float tz)
{
    float c = std::cos(angle), s = std::sin(angle);
    // With row vectors the translation sits in the last row, elements 12 to 14, and the sine in
    // the first row is the negative one.
    Matrix m = {{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, tx, ty, tz, 1}};
    return m;
}

void ExpectMatrixNear(const Matrix &a, const Matrix &b)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
}

} // namespace

TEST_F(AnimTest, DelayedLayerStartsPlaysAndFinishes)
{
    AnimController *c = AnimControl_Create(4, 1);
    AnimRecord *clip = Ramp(3); // length 2
    AnimLayerParams p = Params(1);
    int32_t id = AnimControl_AddLayer(c, clip, 0.5f, ANIMBLEND_COPY, &p);
    EXPECT_EQ(id, 1);
    // Half of the step uses up the delay and the other half plays, so both the local time and x
    // are 0.5.
    BonePose *pose = AnimControl_Evaluate(c, 1.0f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, id), 0.5f);
    EXPECT_FLOAT_EQ(pose->translations[0].x, 0.5f);
    AnimControl_Evaluate(c, 1.0f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, id), 1.5f);
    EXPECT_EQ(AnimControl_IsLayerGone(c, id), 0);
    // Past 2: finished, still sampled at its wrapped time, then removed.
    pose = AnimControl_Evaluate(c, 1.0f);
    // Local time 2.5 wraps to 0.5 in a clip of length 2.
    EXPECT_FLOAT_EQ(pose->translations[0].x, 0.5f);
    EXPECT_EQ(AnimControl_IsLayerGone(c, id), 1);
    EXPECT_EQ(AnimControl_GetLayerCount(c), 0);
    // The controller's own clock counts all three steps, the delay included.
    EXPECT_FLOAT_EQ(AnimControl_GetTime(c), 3.0f);
    // A delay that outlasts every loop finishes it without playing.
    int32_t late = AnimControl_AddLayer(c, clip, 0.5f, ANIMBLEND_COPY, &p);
    EXPECT_EQ(late, 2);
    // After the delay 4.5 is left, more than the single pass of 2.
    AnimControl_Evaluate(c, 5.0f);
    EXPECT_EQ(AnimControl_IsLayerGone(c, late), 1);
}

TEST_F(AnimTest, AccumulatedRootMotionKeepsMovingOverEndlessLoops)
{
    AnimController *c = AnimControl_Create(4, 1);
    AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER);
    p.accumulate = 1;
    AnimControl_AddLayer(c, Ramp(3), 0, ANIMBLEND_COPY, &p);
    for (int step = 1; step <= 12; ++step) {
        BonePose *pose = AnimControl_Evaluate(c, 0.75f);
        // The clip alone falls back to 0 every 2 units; each wrap has to add the 2 it covered.
        // Step 3 is at 2.25, which is 0.25 from the clip plus 2 carried, and step 12 reaches 9
        // after four wraps.
        EXPECT_NEAR(pose->translations[0].x, 0.75f * step, 1e-4f) << step;
    }
    EXPECT_EQ(AnimControl_GetTimeLeft(c), ANIMCONTROL_TIME_ENDLESS);
}

TEST_F(AnimTest, MarkersFireOnceEachWayAndTheLargestFloatAtEveryWrap)
{
    AnimController *c = AnimControl_Create(4, 1);
    Calls calls;
    AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER);
    int32_t id = AnimControl_AddLayer(c, Ramp(3), 0, ANIMBLEND_COPY, &p);
    AnimControl_SetLayerMarker(c, id, 1.0f, Record, &calls);
    for (int i = 0; i < 4; ++i) AnimControl_Evaluate(c, 0.4f); // 0.4 .. 1.6
    // Only the third step, from 0.8 to 1.2, crosses the marker at 1.0.
    EXPECT_EQ(calls.ids, std::vector<int32_t>{id});
    p.rate = -1.0f;
    AnimControl_SetLayerParams(c, id, &p);
    // Playing back passes 1.2, 0.8 and 0.4, so the marker is crossed once more, in the second
    // step.
    for (int i = 0; i < 3; ++i) AnimControl_Evaluate(c, 0.4f); // back to 0.4
    EXPECT_EQ(calls.ids, (std::vector<int32_t>{id, id}));

    // Cleared so that the count below holds the wraps alone.
    calls.ids.clear();
    AnimControl_SetLayerMarker(c, id, ANIMLAYER_MARKER_AT_WRAP, Record, &calls);
    p.rate = 1.0f;
    AnimControl_SetLayerParams(c, id, &p);
    for (int i = 0; i < 10; ++i) AnimControl_Evaluate(c, 0.5f); // 0.4 -> 5.4: wraps at 2 and 4
    EXPECT_EQ(calls.ids.size(), 2u);
}

TEST_F(AnimTest, FadeEnvelopeWeighsTheLayer)
{
    AnimLayer layer{};
    AnimControl_DefaultLayerParams(&layer.params);
    layer.params.fadeIn = 0.5f;
    layer.params.fadeOut = 1.0f;
    layer.params.w0 = 0.0f;
    layer.params.w1 = 1.0f;
    layer.params.w2 = 0.5f;
    // Pairs of local time and expected weight in a layer of length 4. The weight climbs from w0 to
    // w1 over the first 0.5 and moves from w1 to w2 over the last 1.0: at 0.25 it is half of 1, at
    // 3.5 it is half way from 1 to 0.5, which is 0.75.
    const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {2, 1}, {3, 1}, {3.5f, 0.75f}, {4, 0.5f}};
    for (auto k : cases) {
        layer.localTime = k.first;
        EXPECT_FLOAT_EQ(AnimControl_GetLayerWeight(&layer, 4.0f), k.second) << k.first;
    }
    // No fade times: w1 everywhere, also at the very end.
    layer.params.fadeIn = layer.params.fadeOut = 0;
    // The end is the delicate point: with a fade-out of zero length the weight must remain w1 and
    // not jump to w2, which is still 0.5.
    layer.localTime = 4.0f;
    EXPECT_FLOAT_EQ(AnimControl_GetLayerWeight(&layer, 4.0f), 1.0f);

    // In a controller: weight 0.5 at local 0.25, skipped at local 0.
    AnimController *c = AnimControl_Create(4, 1);
    AnimRecord *clip = AnimMocap_Create(2, 1.0f, &kRoot, 1, ANIM_FLAG_NO_SPLINE);
    // Both frames hold the same value, so whatever changes in the pose comes from the weight
    // alone.
    Vector4 v{4, 0, 0, 1};
    AnimMocap_SetFrameTranslation(clip, 0, 0, &v);
    AnimMocap_SetFrameTranslation(clip, 1, 0, &v);
    AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER, ANIM_INTERP_STEP);
    p.fadeIn = 0.5f;
    p.w0 = 0.0f;
    AnimControl_AddLayer(c, clip, 0, ANIMBLEND_WEIGHTED, &p);
    BonePose *pose = AnimControl_Evaluate(c, 0.0f);
    ExpectVecNear(pose->translations[0], 0, 0, 0, 0);
    // The pose keeps the weighted sum, 4 x 0.5 = 2, and the weight itself in w.
    pose = AnimControl_Evaluate(c, 0.25f);
    ExpectVecNear(pose->translations[0], 2, 0, 0, 0.5f);
}

TEST_F(AnimTest, RootLocksScaleAndRotationWeight)
{
    AnimRecord *clip = AnimMocap_Create(2, 1.0f, &kRoot, 1, ANIM_FLAG_NO_SPLINE);
    Vector4 v{1, 2, 3, 1};
    Quat q = AnimTest_YRotation(1.0f);
    // Both frames are identical, so the sampling time has no influence on the result.
    for (uint32_t f = 0; f < 2; ++f) {
        AnimMocap_SetFrameTranslation(clip, f, 0, &v);
        AnimMocap_SetFrameRotation(clip, f, 0, &q);
    }
    struct Case {
        int32_t lock;
        Vector4 expect;
    };
    // From the clip's (1, 2, 3), x and z are doubled by the root scale and y is left as it is; a
    // lock then zeroes the axes it names.
    const Case cases[] = {{ANIMROOT_LOCK_NONE, {2, 2, 6, 1}},
                          {ANIMROOT_LOCK_XZ, {0, 2, 0, 1}},
                          {ANIMROOT_LOCK_X, {0, 2, 6, 1}},
                          {ANIMROOT_LOCK_Z, {2, 2, 0, 1}}};
    for (const Case &k : cases) {
        AnimController *c = AnimControl_Create(1, 1);
        AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER, ANIM_INTERP_STEP);
        p.rootLock = k.lock;
        p.rootScale[0] = 2, p.rootScale[2] = 2;
        p.rootRotationWeight = 0.5f;
        AnimControl_AddLayer(c, clip, 0, ANIMBLEND_COPY, &p);
        BonePose *pose = AnimControl_Evaluate(c, 0.1f);
        ExpectVecNear(pose->translations[0], k.expect.x, k.expect.y, k.expect.z, k.expect.w);
        // A rotation weight of 0.5 turns the root by half of the clip's 1.0 radian. The tolerance
        // here is wider than in the other rotation checks.
        Quat half = AnimTest_YRotation(0.5f);
        ExpectQuatNear(pose->rotations[0], half.x, half.y, half.z, half.w, 1e-2f);
        AnimControl_Destroy(c);
    }
}

TEST_F(AnimTest, ControllerFlagsMakeTheRootADelta)
{
    AnimRecord *clip = AnimMocap_Create(3, 1.0f, &kRoot, 1, ANIM_FLAG_NO_SPLINE);
    for (uint32_t f = 0; f < 3; ++f) {
        // The three axes grow at different rates, so a delta applied to the wrong axis shows up in
        // the numbers.
        Vector4 v{(float)f, 10.0f * f, 100.0f * f, 1};
        Quat q = AnimTest_YRotation(0.2f * f);
        AnimMocap_SetFrameTranslation(clip, f, 0, &v);
        AnimMocap_SetFrameRotation(clip, f, 0, &q);
    }
    struct Case {
        uint32_t flags;
        Vector4 second; // root translation of the second evaluation
        float angle;    // root rotation of the second evaluation
    };
    // The two evaluations fall at 0.5 and 1.0. Without flags the second reads frame 1 as it is,
    // (1, 10, 100) turned by 0.2; a delta flag leaves only the change since the first, for
    // instance 100 - 50 = 50 on z.
    const Case cases[] = {
        {0, {1, 10, 100, 1}, 0.2f},
        {ANIMCONTROL_DELTA_XZ, {0.5f, 10, 50, 1}, 0.2f},
        {ANIMCONTROL_DELTA_Y, {1, 5, 100, 1}, 0.2f},
        {ANIMCONTROL_DELTA_ROTATION, {1, 10, 100, 1}, 0.1f},
    };
    for (const Case &k : cases) {
        AnimController *c = AnimControl_Create(1, 1);
        AnimControl_SetFlags(c, k.flags);
        EXPECT_EQ(AnimControl_GetFlags(c), k.flags);
        // Spherical interpolation gives exactly half the angle half way between two frames, which
        // the 0.1 expected for the rotation delta relies on.
        AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER, ANIM_INTERP_SPHERICAL);
        AnimControl_AddLayer(c, clip, 0, ANIMBLEND_COPY, &p);
        // Its pose is not checked; it supplies the earlier root that the deltas are measured from.
        AnimControl_Evaluate(c, 0.5f);
        BonePose *pose = AnimControl_Evaluate(c, 0.5f);
        SCOPED_TRACE(k.flags);
        ExpectVecNear(pose->translations[0], k.second.x, k.second.y, k.second.z, k.second.w, 1e-4f);
        Quat q = AnimTest_YRotation(k.angle);
        ExpectQuatNear(pose->rotations[0], q.x, q.y, q.z, q.w, 1e-4f);
        AnimControl_Destroy(c);
    }
}

TEST_F(AnimTest, TimeLeftOfALayer)
{
    AnimController *c = AnimControl_Create(4, 1);
    // A controller without layers has no time left, as opposed to endless time.
    EXPECT_EQ(AnimControl_GetTimeLeft(c), 0.0f);
    AnimLayerParams p = Params(2);
    int32_t id = AnimControl_AddLayer(c, Ramp(3), 0, ANIMBLEND_COPY, &p);
    AnimControl_Evaluate(c, 0.5f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, id), 0.5f);
    // Two passes of length 2 make 4, less the 0.5 already played.
    EXPECT_FLOAT_EQ(AnimControl_GetTimeLeft(c), 3.5f);
    AnimControl_SetSpeed(c, 0.5f);
    // The answer is in the caller's time: 3.5 at half speed takes 7, and at speed zero below it
    // never ends.
    EXPECT_FLOAT_EQ(AnimControl_GetTimeLeft(c), 7.0f);
    AnimControl_SetSpeed(c, 0.0f);
    EXPECT_EQ(AnimControl_GetTimeLeft(c), ANIMCONTROL_TIME_ENDLESS);
}

TEST_F(AnimTest, BackwardLayersPlayTheirPassesFromTheEnd)
{
    AnimController *c = AnimControl_Create(4, 1);
    AnimLayerParams p = Params(2);
    p.rate = -1.0f;
    int32_t id = AnimControl_AddLayer(c, Ramp(3), 0, ANIMBLEND_COPY, &p);
    AnimControl_Evaluate(c, 0.0f); // a zero step starts it at local time 0
    BonePose *pose = AnimControl_Evaluate(c, 0.5f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, id), 1.5f); // wrapped at 0 at once
    EXPECT_FLOAT_EQ(pose->translations[0].x, 1.5f);
    // Together with the step before, this makes eight steps of 0.5, exactly the two passes of 2.
    // Reaching the limit does not finish the layer yet; the next step, which goes past it, does.
    for (int i = 0; i < 7; ++i) AnimControl_Evaluate(c, 0.5f); // 4.0 s: two passes
    EXPECT_EQ(AnimControl_IsLayerGone(c, id), 0);
    AnimControl_Evaluate(c, 0.5f);
    EXPECT_EQ(AnimControl_IsLayerGone(c, id), 1);

    // Waiting with a negative step: the delay only grows.
    int32_t waiting = AnimControl_AddLayer(c, Ramp(3), 1.0f, ANIMBLEND_COPY, &p);
    // The step is scaled by the rate of -1, so four steps of 0.5 turn the delay of 1 into 3 and
    // the layer never starts.
    for (int i = 0; i < 4; ++i) AnimControl_Evaluate(c, 0.5f);
    EXPECT_EQ(AnimControl_IsLayerGone(c, waiting), 0);
    EXPECT_EQ(AnimControl_GetLayerTime(c, waiting), 0.0f);
    EXPECT_EQ(AnimControl_GetTimeLeft(c), 3.0f + 2.0f); // its grown delay, then two passes
}

TEST_F(AnimTest, LayersFollowTheirMasterAndManualTime)
{
    AnimController *c = AnimControl_Create(4, 2);
    AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER);
    int32_t master = AnimControl_AddLayer(c, Ramp(5), 0, ANIMBLEND_COPY, &p); // length 4
    // A bone of its own for the follower, so that the two layers do not write to the same one.
    const BoneRange second{1, 1};
    int32_t follower = AnimControl_AddLayer(c, Ramp(3, &second), 0, ANIMBLEND_COPY, &p); // length 2
    EXPECT_NE(AnimControl_SyncLayer(c, follower, master, 0.0f), nullptr);
    // An unknown master is refused, and the link made just before stays, as the follower's times
    // below show.
    EXPECT_EQ(AnimControl_SyncLayer(c, follower, 99, 0.0f), nullptr);
    AnimControl_Evaluate(c, 1.0f);
    AnimControl_Evaluate(c, 1.0f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, master), 2.0f);
    // By itself the follower would have advanced 2 units; it takes its master's fraction instead,
    // 2 of 4, which is 1 of its own 2.
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, follower), 1.0f); // half way, like its master
    // The master removed: the follower plays on by itself.
    AnimControl_RemoveLayer(c, master);
    AnimControl_Evaluate(c, 0.5f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, follower), 1.5f);

    // In manual time the step given to Evaluate is ignored, so even 5.0 moves nothing; only what
    // AnimControl_AddTime put in counts, 1.5 + 0.25 = 1.75.
    AnimControl_SetManualTime(c, 1);
    AnimControl_Evaluate(c, 5.0f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, follower), 1.5f);
    AnimControl_AddTime(c, 0.25f);
    AnimControl_Evaluate(c, 5.0f);
    EXPECT_FLOAT_EQ(AnimControl_GetLayerTime(c, follower), 1.75f);
    // Identifiers that name no layer get neutral answers, null and 0.
    EXPECT_EQ(AnimControl_GetLayerAnim(c, 42), nullptr);
    EXPECT_EQ(AnimControl_GetLayerAnimTime(c, 42), 0.0f);
}

TEST_F(AnimTest, LayersRemovedByACallbackDuringEvaluationAreSkipped)
{
    AnimController *c = AnimControl_Create(4, 3);
    AnimLayerParams p = Params(ANIMLAYER_LOOP_FOREVER);
    const BoneRange bones[] = {{0, 0}, {1, 1}, {2, 2}};
    int32_t ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = AnimControl_AddLayer(c, Ramp(3, &bones[i]), 0, ANIMBLEND_COPY, &p);
    Calls calls;
    // When the first layer's marker fires, Record removes the second layer, whose turn has not
    // come, and then the first one itself.
    calls.removeOnCall = ids[1];
    AnimControl_SetLayerMarker(c, ids[0], 0.5f, Record, &calls);
    BonePose *pose = AnimControl_Evaluate(c, 1.0f);
    EXPECT_EQ(calls.ids, std::vector<int32_t>{ids[0]});
    EXPECT_FLOAT_EQ(pose->translations[0].x, 1.0f); // sampled before its callback
    EXPECT_FLOAT_EQ(pose->translations[1].x, 0.0f); // removed before its turn
    EXPECT_FLOAT_EQ(pose->translations[2].x, 1.0f);
    // Room for the controller's full capacity of four layers, though only one is left.
    int32_t left[4];
    EXPECT_EQ(AnimControl_GetLayerIds(c, left), 1);
    EXPECT_EQ(left[0], ids[2]);
    // Identifiers keep counting; a full layer pool answers 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AnimControl_AddLayer(c, Ramp(2), 0, ANIMBLEND_COPY, &p), 4 + i);
    // The surviving layer and the three new ones fill the capacity of four.
    EXPECT_EQ(AnimControl_AddLayer(c, Ramp(2), 0, ANIMBLEND_COPY, &p), 0);
    AnimControl_RemoveAllLayers(c);
    EXPECT_EQ(AnimControl_GetLayerCount(c), 0);
}

TEST_F(AnimTest, ControllerPoolAndBoneCountLimits)
{
    AnimControlParams params;
    AnimControl_GetDefaults(&params);
    EXPECT_EQ(params.controllerCapacity, 32);
    params.controllerCapacity = 2;
    ASSERT_EQ(AnimControl_Init(&params), 0);
    // 64 bones are accepted and 65 are not. The refused call uses up no controller, or the two
    // creations after it would not both fit in a pool of two.
    EXPECT_EQ(AnimControl_Create(4, 65), nullptr);
    EXPECT_NE(AnimControl_Create(4, 64), nullptr);
    // Zero layers is a valid capacity, and this controller still takes the second place in the
    // pool.
    EXPECT_NE(AnimControl_Create(0, 1), nullptr);
    EXPECT_EQ(AnimControl_Create(4, 1), nullptr);
}

// A captured clip from an "ANM " chunk on a faded, looped, accumulating layer,
// played to matrices.
TEST_F(AnimTest, CapturedClipPlaysToMatrices)
{
    // Period 0.5, three frames (length 1): root about y by 0, 0.2, 0.4 and
    // x 0, 1, 2; bone 1 turned 0.3 about y, one up.
    std::vector<std::vector<AnmTrackFrame>> frames(3);
    for (int i = 0; i < 3; ++i) {
        Quat r = AnimTest_YRotation(0.2f * i), b = AnimTest_YRotation(0.3f);
        frames[i].push_back(AnmTrackFrame{{r.x, r.y, r.z, r.w}, {(float)i, 0, 0, 1}});
        frames[i].push_back(AnmTrackFrame{{b.x, b.y, b.z, b.w}, {0, 1, 0, 1}});
    }
    // A single range from bone 0 to bone 1, matching the two tracks pushed for each frame.
    std::vector<uint8_t> chunk = AnimChunk_Anm(0.5f, {{0, 1}}, frames);
    AnimRecord *clip = AnimMocap_LoadANM(chunk.data(), (uint32_t)chunk.size(), 0);
    ASSERT_NE(clip, nullptr);
    AnimController *c = AnimControl_Create(2, 2);
    AnimLayerParams p = Params(2, ANIM_INTERP_STEP);
    p.accumulate = 1;
    p.fadeIn = 0.5f;
    p.w0 = 0.0f;
    int32_t id = AnimControl_AddLayer(c, clip, 0, ANIMBLEND_WEIGHTED, &p);

    // 0.25: frame 0 at weight 0.5 over the identity.
    Matrix *m = AnimControl_EvaluateToMatrices(c, 0.25f);
    ExpectMatrixNear(m[0], YMatrix(0, 0, 0, 0));
    Quat b = AnimTest_YRotation(0.3f);
    // Half of bone 1's rotation plus half of the identity, whose w is 1.
    Quat half{0.5f * b.x, 0.5f * b.y, 0.5f * b.z, 0.5f * b.w + 0.5f}; // not normalised
    float s = half.y, w = half.w;
    // Built from the mixed quaternion as it is. Normalising it first would change the sine terms
    // by nearly 0.001, far outside the tolerance of 1e-5. The height of 1 is halved to 0.5 as
    // well.
    Matrix bone1 = {{1 - 2 * s * s, 0, -2 * s * w, 0, 0, 1, 0, 0, 2 * s * w, 0, 1 - 2 * s * s, 0, 0, 0.5f, 0, 1}};
    ExpectMatrixNear(m[1], bone1);

    // 1.25: wrapped once, the root carried by the loop motion (0.4, x 2), weight 0.5 again.
    m = AnimControl_EvaluateToMatrices(c, 1.0f);
    // One pass carries the root from frame 0 to frame 2, a turn of 0.4 and 2 along x. Local time
    // is back at 0.25, so frame 0 is sampled and the fade-in halves the weight again, leaving x at
    // 1.
    Quat loop = AnimTest_YRotation(0.4f);
    Quat mixed{0, 0.5f * loop.y, 0, 0.5f * loop.w + 0.5f};
    Matrix root = {{1 - 2 * mixed.y * mixed.y, 0, -2 * mixed.y * mixed.w, 0, 0, 1, 0, 0, 2 * mixed.y * mixed.w, 0,
                    1 - 2 * mixed.y * mixed.y, 0, 1, 0, 0, 1}};
    ExpectMatrixNear(m[0], root);

    // 1.75: frame 1 at full weight, carried: 0.2 + 0.4 about y, x 1 + 2.
    m = AnimControl_EvaluateToMatrices(c, 0.5f);
    ExpectMatrixNear(m[0], YMatrix(0.6f, 3, 0, 0));
    // Bone 1 shows its own 0.3 and height 1 with nothing of the root's turn or x of 3: the
    // matrices are relative to the parent, not chained.
    ExpectMatrixNear(m[1], YMatrix(0.3f, 0, 1, 0));
    Matrix mine[2];
    // A step of zero evaluates the same moment again, so converting the pose by hand must give the
    // same root matrix.
    AnimControl_PoseToMatrices(mine, AnimControl_Evaluate(c, 0.0f), 2);
    ExpectMatrixNear(mine[0], YMatrix(0.6f, 3, 0, 0));

    // 2.25: the second loop ends; sampled once more at 0.25, then gone.
    AnimControl_EvaluateToMatrices(c, 0.5f);
    // Two passes of length 1 end at 2, and the total is now 2.25.
    EXPECT_EQ(AnimControl_IsLayerGone(c, id), 1);
    EXPECT_EQ(AnimControl_GetTimeLeft(c), 0.0f);
}
