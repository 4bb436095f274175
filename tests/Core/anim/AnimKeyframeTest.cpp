// Keyframe animations: chunk framing and checks, the dynamic key lists
// (editing, search, sampling, lazy update) and the static key arrays, which
// must sample an "ANK " chunk exactly as the dynamic encoding does.
#include "Core/anim/AnimKeyframeDynamic.h"
#include "Core/anim/AnimKeyframeStatic.h"
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimChunkWriter.h"
#include "tests/Core/anim/AnimTestSupport.h"

#include <cmath>

namespace {

const BoneRange kRoot{0, 0};

// The w of 1 matters: sampling a track without keys gives w 0, so a test can tell a key at x 0
// from no key at all.
Vector4 V(float x) { return Vector4{x, 0, 0, 1}; }

// One track of translation keys [start, end] with value x = start.
AnimRecord *DynamicWith(std::initializer_list<std::pair<float, float>> keys, float duration = 30.0f)
{
    // Flags of 0 select the dynamic encoding, which is the one that accepts added keys. Keys go in
    // through the normal add call, so they are clamped against those already present; callers list
    // them in time order with gaps.
    AnimRecord *a = AnimKeyframe_Create(duration, &kRoot, 1, 0);
    void *t = AnimKeyframe_GetTrack(a, 0);
    for (auto k : keys) {
        Vector4 v = V(k.first);
        AnimKeyframe_AddTranslationKey(t, &v, k.first, k.second);
    }
    return a;
}

// Reads the spans back through the public calls, so the same check works on dynamic and static
// tracks. The value pointer may be null when only the times are wanted.
std::vector<std::pair<float, float>> Spans(void *track)
{
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < AnimKeyframe_CountTranslationKeys(track); ++i) {
        float s, e;
        AnimKeyframe_GetTranslationKey(track, i, nullptr, &s, &e);
        out.push_back({s, e});
    }
    return out;
}

using SpanList = std::vector<std::pair<float, float>>;

// Three tracks over two ranges, keys with spans, a wrap and uneven gaps.
std::vector<uint8_t> SampleChunk()
{
    // The rotation keys hold over 0-2, at 6, over 14-20 and 26-27. With a duration of 32 the seam
    // gap runs from 27 to 32.
    std::vector<AnkTrack> tracks(3);
    const float angles[] = {0.0f, 0.8f, 2.0f, 2.9f};
    const uint32_t starts[] = {0, 6, 14, 26}, ends[] = {2, 6, 20, 27};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k) {
            Quat q = AnimTest_YRotation(angles[k] * (t + 1) * 0.5f);
            if (t == 2 && k == 2) q = Quat{-q.x, -q.y, -q.z, -q.w}; // the other hemisphere
            tracks[t].rotations.push_back({starts[k], ends[k], q.x, q.y, q.z, q.w});
            // Track 0 gets three translation keys, track 1 two and track 2 one, which makes 6
            // beside the 12 rotation keys. They lie one frame later than the rotations, so a
            // sampler that reused the rotation span for translations would be caught.
            if (k < 3 - t) tracks[t].translations.push_back({starts[k] + 1, ends[k] + 1, (float)k, 2.0f * k, 1, 1});
        }
    return AnimChunk_Ank(32, {{0, 1}, {3, 3}}, tracks);
}

} // namespace

// Each case runs through both encodings, which must agree on what they accept: the right kind
// word, the right version and a complete header.
TEST_F(AnimTest, ChunkFramingAcceptsOnlyItsOwnKindAndVersion)
{
    std::vector<uint8_t> good = AnimChunk_Ank(10, {kRoot}, {AnkTrack{}});
    struct Case {
        std::vector<uint8_t> chunk;
        bool loads;
    };
    std::vector<uint8_t> otherVersion = AnimChunk_Ank(10, {kRoot}, {AnkTrack{}}, "1.01");
    std::vector<uint8_t> otherKind = good;
    AnimChunk_SetText(otherKind, 0, "ANM ");
    // Six bytes end in the middle of the version text, so the loader has to check the size before
    // it reads the version.
    std::vector<uint8_t> shortHead(good.begin(), good.begin() + 6);
    const Case cases[] = {{good, true}, {otherVersion, false}, {otherKind, false}, {shortHead, false}};
    for (uint32_t flags : {0u, ANIM_FLAG_STATIC})
        for (const Case &c : cases) {
            AnimRecord *a = AnimKeyframe_LoadANK(c.chunk.data(), (uint32_t)c.chunk.size(), flags);
            EXPECT_EQ(a != nullptr, c.loads);
            // Also reached with null, for the cases that were refused.
            Anim_Destroy(a);
        }
    // The first letter goes into the lowest byte: 'A' is 0x41 and the space, 0x20, ends up on top.
    // That is how the four letters read as one little-endian word.
    EXPECT_EQ(AnimKeyframe_MakeWord('A', 'N', 'K', ' '), 0x204B4E41u);
}

// Every count in a chunk must be checked against the bytes that are left before it is used, and a
// refusal must give back whatever was already allocated.
TEST_F(AnimTest, LoadersRefuseCountsThatDoNotFitTheChunk)
{
    AnkTrack t;
    t.rotations = {{0, 0, 0, 0, 0, 1}, {10, 10, 0, 0, 0, 1}};
    std::vector<uint8_t> good = AnimChunk_Ank(20, {kRoot}, {t});
    // Key count of track 0 claims a third key that is not there.
    std::vector<uint8_t> keysShort = good;
    LittleEndian_Put32(keysShort.data() + 20, 3);
    // The range count claims more ranges than bytes.
    std::vector<uint8_t> rangesShort = good;
    // A range takes 4 bytes, so this count times 4 is 0x100000000, which is 0 in 32 bits. A size
    // check that multiplies in 32 bits would let it pass.
    LittleEndian_Put32(rangesShort.data() + 12, 0x40000000);
    // The translation count is cut off.
    std::vector<uint8_t> cut(good.begin(), good.end() - 2);
    // The five tracks match bones 60 to 64, so the counts agree and it is the bone number 64 that
    // refuses the load.
    std::vector<uint8_t> pastPose = AnimChunk_Ank(20, {{60, 64}}, std::vector<AnkTrack>(5));
    // Each range of 41 bones is within bounds by itself; only their sum, 82 tracks, is too large.
    std::vector<uint8_t> tooMany = AnimChunk_Ank(20, {{0, 40}, {0, 40}}, std::vector<AnkTrack>(82));
    uint32_t heap = Heap_GetStats(0, 1)->usedBlockBytes;
    for (uint32_t flags : {0u, ANIM_FLAG_STATIC}) {
        for (const std::vector<uint8_t> *c : {&keysShort, &rangesShort, &cut, &pastPose, &tooMany})
            EXPECT_EQ(AnimKeyframe_LoadANK(c->data(), (uint32_t)c->size(), flags), nullptr);
        // The good chunk must still load after the refusals, in each encoding.
        AnimRecord *a = AnimKeyframe_LoadANK(good.data(), (uint32_t)good.size(), flags);
        ASSERT_NE(a, nullptr);
        Anim_Destroy(a);
    }
    const AnimKeyframeStats *st = AnimKeyframe_GetStats();
    // The counters are unsigned, so a sum of 0 stands for each of them being 0.
    EXPECT_EQ(st->dynamicAnims + st->staticAnims + st->dynamicKeyNodes + st->dynamicBytes + st->staticBytes, 0u);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlockBytes, heap);
}

TEST_F(AnimTest, StatisticsCountRecordsBlocksAndKeyNodes)
{
    std::vector<uint8_t> chunk = SampleChunk();
    AnimRecord *d = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), 0);
    AnimRecord *s = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), ANIM_FLAG_STATIC);
    ASSERT_TRUE(d && s);
    // A copy and not the pointer, because the add below changes the live counters and this state
    // is needed to compare against.
    const AnimKeyframeStats st = *AnimKeyframe_GetStats();
    EXPECT_EQ(st.dynamicAnims, 1u);
    EXPECT_EQ(st.staticAnims, 1u);
    EXPECT_EQ(st.dynamicKeyNodes, 18u); // 12 rotation and 6 translation keys
    // A dynamic key node counts as 64 bytes. The test is for at least this much, since the
    // record's own blocks may add to it; the exact growth per key is checked after the add below.
    EXPECT_GE(st.dynamicBytes, 18u * 64 + d->dataSize);
    EXPECT_GE(st.staticBytes, 18u * sizeof(StaticKey) + s->dataSize);
    Vector4 v = V(1);
    AnimKeyframe_AddTranslationKey(AnimKeyframe_GetTrack(d, 2), &v, 30, 30);
    EXPECT_EQ(AnimKeyframe_GetStats()->dynamicBytes, st.dynamicBytes + 64);
    Anim_Destroy(d);
    Anim_Destroy(s);
    const AnimKeyframeStats *after = AnimKeyframe_GetStats();
    EXPECT_EQ(after->dynamicBytes + after->staticBytes + after->dynamicKeyNodes, 0u);
}

// The new key goes in by its start, and its span is then cut to fit. The result is the index it
// took, or -1 when no span is left.
TEST_F(AnimTest, DynamicAddClampsAgainstItsNeighbours)
{
    AnimRecord *a = AnimKeyframe_Create(30, &kRoot, 1, 0);
    void *t = AnimKeyframe_GetTrack(a, 0);
    Vector4 v = V(0);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 0, 0), 0);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 10, 10), 1);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 20, 20), 2);
    // The new key lands between 0 and 10. The next key ends at 10, so the wished end 15 is cut to
    // one frame before that, 9.
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 5, 15), 1);
    EXPECT_EQ(Spans(t), (SpanList{{0, 0}, {5, 9}, {10, 10}, {20, 20}}));

    // The end is clamped against the next key's end, not its start.
    AnimRecord *b = DynamicWith({{0, 0}, {10, 20}});
    void *tb = AnimKeyframe_GetTrack(b, 0);
    // Here the next key ends at 20, which allows an end of up to 19, so 15 stays even though it
    // overlaps the next key's start at 10.
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(tb, &v, 5, 15), 1);
    EXPECT_EQ(Spans(tb), (SpanList{{0, 0}, {5, 15}, {10, 20}}));

    // Inside the last key's span: no next key to clamp against.
    AnimRecord *c = DynamicWith({{0, 0}, {10, 20}});
    void *tc = AnimKeyframe_GetTrack(c, 0);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(tc, &v, 15, 30), 2);
    EXPECT_EQ(Spans(tc), (SpanList{{0, 0}, {10, 20}, {15, 30}}));

    // Before the first key: it becomes the new first key.
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(tc, &v, -10, -5), 0);
    EXPECT_EQ(Spans(tc).front(), (std::pair<float, float>{-10, -5}));

    // Clamped to nothing: refused, nothing changes.
    AnimRecord *d = DynamicWith({{0, 10}, {20, 20}});
    void *td = AnimKeyframe_GetTrack(d, 0);
    // The start 5 lies inside the first key's span, which ends at 10, and the end 8 does not reach
    // beyond that, so there is nothing left to insert.
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(td, &v, 5, 8), -1);
    EXPECT_EQ(AnimKeyframe_CountTranslationKeys(td), 2);
}

// Takes the list down to nothing from both ends. Indices close up after each delete: once key 0 is
// gone, the key at 20 has index 1. An index past the end, or any index on an empty list, answers
// 0.
TEST_F(AnimTest, DynamicDeleteFirstLastAndOnlyKey)
{
    AnimRecord *a = DynamicWith({{0, 0}, {10, 10}, {20, 20}});
    void *t = AnimKeyframe_GetTrack(a, 0);
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 3), 0);
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 0), 1);
    EXPECT_EQ(Spans(t), (SpanList{{10, 10}, {20, 20}}));
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 1), 1);
    EXPECT_EQ(Spans(t), (SpanList{{10, 10}}));
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 0), 1);
    EXPECT_EQ(AnimKeyframe_CountTranslationKeys(t), 0);
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 0), 0);
    TestPose p;
    // An emptied track has to sample like one that never had keys, with no link left to a freed
    // node.
    Anim_SampleInto(&p.pose, a, 10, ANIM_INTERP_LINEAR);
    ExpectVecNear(p.translations[0], 0, 0, 0, 0);
    ExpectQuatNear(p.rotations[0], 0, 0, 0, 1);
    EXPECT_EQ(AnimKeyframe_GetStats()->dynamicKeyNodes, 0u);
}

// The three calls build on each other, since each clamp reads the spans left by the one before.
// Changing their order would change the expected result, which must be the same for both
// encodings.
TEST_F(AnimTest, SetClampsStartAgainstThePredecessorAndEndAgainstTheSuccessor)
{
    std::vector<uint8_t> chunk = AnimChunk_Ank(
        30, {kRoot}, {AnkTrack{{}, {{0, 0, 0, 0, 0, 1}, {10, 10, 1, 0, 0, 1}, {20, 20, 2, 0, 0, 1}}}});
    for (uint32_t flags : {0u, ANIM_FLAG_STATIC}) {
        AnimRecord *a = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), flags);
        void *t = AnimKeyframe_GetTrack(a, 0);
        Vector4 v = V(7);
        // The start -5 moves to one past key 0's end, 1, and the end 25 to one before key 2's end,
        // 19.
        EXPECT_EQ(AnimKeyframe_SetTranslationKey(t, 1, &v, -5, 25), 1);
        // Key 1 now ends at 19, so the start 5 becomes 20. The end has no successor to limit it
        // and may even pass the duration of 30.
        EXPECT_EQ(AnimKeyframe_SetTranslationKey(t, 2, &v, 5, 100), 1); // the last: only its start
        // The limit is one before key 1's end, 19 - 1 = 18, and not its start, so this span
        // overlaps key 1, which begins at 1.
        EXPECT_EQ(AnimKeyframe_SetTranslationKey(t, 0, &v, -3, 50), 1); // the first: only its end
        EXPECT_EQ(AnimKeyframe_SetTranslationKey(t, 3, &v, 0, 0), 0);
        EXPECT_EQ(Spans(t), (SpanList{{-3, 18}, {1, 19}, {20, 100}})) << flags;
        Vector4 got;
        AnimKeyframe_GetTranslationKey(t, 1, &got, nullptr, nullptr);
        EXPECT_EQ(got.x, 7.0f);
        Anim_Destroy(a);
    }
}

// A time between keys belongs to the earlier one, so 9.5 gives 0 and 10 gives 1. The last key also
// answers for later times, while times before the first give -1, as does a track without keys.
TEST_F(AnimTest, FindAndCountInBothEncodings)
{
    // Keys starting at 0, 10, 20 with end = start.
    std::vector<uint8_t> chunk = AnimChunk_Ank(
        30, {kRoot}, {AnkTrack{{{0, 0, 0, 0, 0, 1}, {10, 10, 0, 0, 0, 1}, {20, 20, 0, 0, 0, 1}}, {}}});
    struct Case {
        float time;
        int32_t index;
    };
    const Case cases[] = {{15, 1}, {25, 2}, {-1, -1}, {0, 0}, {10, 1}, {9.5f, 0}};
    for (uint32_t flags : {0u, ANIM_FLAG_STATIC}) {
        AnimRecord *a = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), flags);
        void *t = AnimKeyframe_GetTrack(a, 0);
        EXPECT_EQ(AnimKeyframe_CountRotationKeys(t), 3);
        EXPECT_EQ(AnimKeyframe_CountTranslationKeys(t), 0);
        for (const Case &c : cases) EXPECT_EQ(AnimKeyframe_FindRotationKey(t, c.time), c.index) << c.time;
        EXPECT_EQ(AnimKeyframe_FindTranslationKey(t, 5), -1);
        // The record has one track, so index 1 is past the end and gives null.
        EXPECT_EQ(AnimKeyframe_GetTrack(a, 1), nullptr);
        Anim_Destroy(a);
    }
}

TEST_F(AnimTest, SamplingInterpolatesOverTheWrapGap)
{
    // Keys at 0 (x 0) and 20 (x 10), duration 30: at 25 halfway from 20 back to 0.
    AnimRecord *a = DynamicWith({{0, 0}, {20, 20}});
    // DynamicWith makes x equal to the start, which would be 20 here. The key keeps its times and
    // only its value changes.
    Vector4 v = V(10);
    void *t = AnimKeyframe_GetTrack(a, 0);
    AnimKeyframe_SetTranslationKey(t, 1, &v, 20, 20);
    TestPose p;
    // The gap runs from 20 to the duration 30 and leads back to the first key: (25 - 20) / 10 is
    // 0.5, so x goes from 10 halfway to 0.
    Anim_SampleInto(&p.pose, a, 25, ANIM_INTERP_LINEAR);
    ExpectVecNear(p.translations[0], 5, 0, 0, 1);
    Anim_SampleInto(&p.pose, a, 10, ANIM_INTERP_LINEAR);
    ExpectVecNear(p.translations[0], 5, 0, 0, 1);
    // Step holds the key; before the first key nothing is found.
    Anim_SampleInto(&p.pose, a, 25, ANIM_INTERP_STEP);
    ExpectVecNear(p.translations[0], 10, 0, 0, 1);
    Anim_SampleInto(&p.pose, a, -1, ANIM_INTERP_STEP);
    ExpectVecNear(p.translations[0], 0, 0, 0, 0);
}

// The track remembers where the last search ended. Deleting that key would leave the memory
// pointing at a freed node, and the add then reuses that node, so a stale cursor would look valid
// but start in the wrong place.
TEST_F(AnimTest, EditsResetTheSearchCursor)
{
    AnimRecord *a = DynamicWith({{0, 0}, {10, 10}, {20, 20}});
    void *t = AnimKeyframe_GetTrack(a, 0);
    TestPose p;
    Anim_SampleInto(&p.pose, a, 20, ANIM_INTERP_STEP); // the cursor sits on the last key
    EXPECT_EQ(AnimKeyframe_DeleteTranslationKey(t, 2), 1);
    // The value 40 differs from the start 12, so a sample that wrongly comes from the new key is
    // easy to tell from the others.
    Vector4 v = V(40);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 12, 12), 2); // takes the freed node
    // Time 11 lies before the new key at 12, so the search must not begin there; it has to find
    // the key at 10.
    Anim_SampleInto(&p.pose, a, 11, ANIM_INTERP_STEP);
    ExpectVecNear(p.translations[0], 10, 0, 0, 1);
    Anim_SampleInto(&p.pose, a, 5, ANIM_INTERP_STEP);
    ExpectVecNear(p.translations[0], 0, 0, 0, 1);
    Anim_SampleInto(&p.pose, a, 13, ANIM_INTERP_STEP);
    ExpectVecNear(p.translations[0], 40, 0, 0, 1);
}

// Edits only mark the record dirty, and the derived data is computed when a spline sample needs
// it. The same keys are run on bone 0 and on bone 1: the curve must be the same, but only bone 0
// may set the loop motion.
TEST_F(AnimTest, UpdateRunsLazilyAndLoopMotionComesFromBoneZero)
{
    const BoneRange notRoot{1, 1};
    for (const BoneRange *r : {&kRoot, &notRoot}) {
        AnimRecord *a = AnimKeyframe_Create(30, r, 1, 0);
        void *t = AnimKeyframe_GetTrack(a, 0);
        Quat q0 = AnimTest_YRotation(0.2f), q1 = AnimTest_YRotation(1.0f);
        Vector4 v0{1, 2, 3, 1}, v1{4, 6, 8, 1};
        AnimKeyframe_AddRotationKey(t, &q0, 0, 0);
        AnimKeyframe_AddRotationKey(t, &q1, 10, 10);
        AnimKeyframe_AddTranslationKey(t, &v0, 0, 0);
        AnimKeyframe_AddTranslationKey(t, &v1, 10, 10);
        EXPECT_EQ(a->dirty, 1u);
        // Asking for the loop rotation does not trigger the update, so it still reads as identity
        // although keys are present.
        ExpectQuatNear(*Anim_GetLoopRotation(a), 0, 0, 0, 1); // not derived yet
        TestPose p;
        Anim_SampleInto(&p.pose, a, 5, ANIM_INTERP_SPLINE);
        EXPECT_EQ(a->dirty, 0u);
        // The loop rotation leads from the first key to the last, 1.0 - 0.2 = 0.8 radians. The
        // loop translation is likewise the difference, (4, 6, 8) less (1, 2, 3), with w 0.
        Quat loop = r == &kRoot ? AnimTest_YRotation(0.8f) : Quat{0, 0, 0, 1};
        ExpectQuatNear(*Anim_GetLoopRotation(a), loop.x, loop.y, loop.z, loop.w);
        if (r == &kRoot) ExpectVecNear(*Anim_GetLoopTranslation(a), 3, 4, 5, 0);
        else ExpectVecNear(*Anim_GetLoopTranslation(a), 0, 0, 0, 0);

        // Two keys: both controls take their neighbours across the seam.
        Quat d, prevFirst, next, first, last;
        // The step d from first to last key is carried on at both ends: the key before the first
        // stands at 0.2 - 0.8 = -0.6 radians and the one after the last at 1.0 + 0.8 = 1.8.
        Quaternion_MultiplyConjugate(&d, &q1, &q0);
        Quaternion_MultiplyConjugate(&prevFirst, &q0, &d);
        Quaternion_Multiply(&next, &q1, &d);
        // Copies go in so that q0 and q1 keep their values for the spline call below, whatever the
        // control point function does with its arguments.
        Quat a0 = prevFirst, b0 = q0, c0 = q1, a1 = q0, b1 = q1;
        Quaternion_SquadControlPoint(&first, &a0, &b0, &c0);
        Quaternion_SquadControlPoint(&last, &a1, &b1, &next);
        Quat expect;
        Anim_SplineRotation(&expect, &q0, &first, &q1, &last, 0.5f);
        ExpectQuatNear(p.rotations[0], expect.x, expect.y, expect.z, expect.w);
        // Both tangents are the chord: the Hermite curve is the line.
        ExpectVecNear(p.translations[0], 2.5f, 4, 5.5f, 1, 1e-4f);
        Anim_Destroy(a);
    }
}

// The flag is given at load time and must be obeyed by both encodings. The pose keeps its fill
// value of 9 in every track, for rotations and translations alike.
TEST_F(AnimTest, SplineModeWithoutSplineDataWritesNothing)
{
    std::vector<uint8_t> chunk = SampleChunk();
    for (uint32_t flags : {ANIM_FLAG_NO_SPLINE, ANIM_FLAG_NO_SPLINE | ANIM_FLAG_STATIC}) {
        AnimRecord *a = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), flags);
        TestPose p;
        Anim_SampleInto(&p.pose, a, 8, ANIM_INTERP_SPLINE);
        for (int i = 0; i < 3; ++i) {
            ExpectQuatNear(p.rotations[i], 9, 9, 9, 9);
            ExpectVecNear(p.translations[i], 9, 9, 9, 9);
        }
        // The same record and pose in linear mode do get written, which shows that the 9s above
        // come from the mode and not from a record that cannot be sampled.
        Anim_SampleInto(&p.pose, a, 8, ANIM_INTERP_LINEAR);
        EXPECT_NE(p.rotations[0].w, 9.0f);
        Anim_Destroy(a);
    }
}

TEST_F(AnimTest, DynamicAndStaticLoadsOfOneChunkSampleTheSame)
{
    std::vector<uint8_t> chunk = SampleChunk();
    AnimRecord *d = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), 0);
    AnimRecord *s = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), ANIM_FLAG_STATIC);
    ASSERT_TRUE(d && s);
    EXPECT_EQ(Anim_GetTrackCount(d), 3);
    EXPECT_EQ(Anim_IsKeyframe(d), ANIM_CLASS_KEYFRAME);
    EXPECT_EQ(Anim_GetDuration(s), 32.0f);
    for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL, ANIM_INTERP_SPLINE})
        for (float time = -1.0f; time <= 33.0f; time += 0.25f) {
            TestPose pd, ps;
            Anim_SampleInto(&pd.pose, d, time, mode);
            Anim_SampleInto(&ps.pose, s, time, mode);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " time " << time << " track " << i);
                const Quat &r = ps.rotations[i];
                const Vector4 &v = ps.translations[i];
                ExpectQuatNear(pd.rotations[i], r.x, r.y, r.z, r.w);
                ExpectVecNear(pd.translations[i], v.x, v.y, v.z, v.w);
                // One sum covers all four parts: a NaN or an infinity in any of them makes it
                // non-finite.
                EXPECT_TRUE(std::isfinite(r.x + r.y + r.z + r.w));
            }
        }
    // Has to come after the loops: their spline pass has run the lazy update on the dynamic
    // record, so its loop rotation is derived by now.
    ExpectQuatNear(*Anim_GetLoopRotation(d), s->loopRotation.x, s->loopRotation.y, s->loopRotation.z,
                   s->loopRotation.w);
}

TEST_F(AnimTest, StaticCloneOutlivesItsSource)
{
    std::vector<uint8_t> chunk = SampleChunk();
    AnimRecord *s = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), ANIM_FLAG_STATIC);
    TestPose before;
    // At 9.5 the rotations lie between the keys at 6 and 14, and spline mode also draws on their
    // control values, so the clone needs more than its raw keys.
    Anim_SampleInto(&before.pose, s, 9.5f, ANIM_INTERP_SPLINE);
    AnimRecord *c = Anim_Clone(s);
    ASSERT_NE(c, nullptr);
    Anim_Destroy(s);
    // Scribble over the freed block's memory through a new allocation.
    AnimRecord *other = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), ANIM_FLAG_STATIC);
    // Changes the key at frame 6, which the sample at 9.5 depends on. A clone that still pointed
    // into the freed block would now give a different pose.
    AnimKeyframe_SetRotationKey(AnimKeyframe_GetTrack(other, 0), 1, &before.rotations[2], 6, 6);
    TestPose after;
    Anim_SampleInto(&after.pose, c, 9.5f, ANIM_INTERP_SPLINE);
    EXPECT_EQ(memcmp(before.rotations, after.rotations, 3 * sizeof(Quat)), 0);
    EXPECT_EQ(memcmp(before.translations, after.translations, 3 * sizeof(Vector4)), 0);
    // A dynamic clone keeps every key too.
    AnimRecord *d = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), 0);
    AnimRecord *dc = Anim_Clone(d);
    Anim_Destroy(d);
    Anim_SampleInto(&after.pose, dc, 9.5f, ANIM_INTERP_SPLINE);
    // Compared within a tolerance this time, because the reference came from the static encoding
    // and the two samplers need not agree to the last bit.
    ExpectQuatNear(after.rotations[1], before.rotations[1].x, before.rotations[1].y, before.rotations[1].z,
                   before.rotations[1].w);
}

// A static record made without a chunk has no keys and cannot gain any, yet it must remain usable:
// its tracks can be fetched and counted, and sampling gives the rest values.
TEST_F(AnimTest, CreatedStaticAnimationRefusesKeysAndSamplesEmpty)
{
    const BoneRange ranges[] = {{0, 1}};
    AnimRecord *s = AnimKeyframe_Create(10, ranges, 1, ANIM_FLAG_STATIC);
    AnimRecord *d = AnimKeyframe_Create(10, ranges, 1, 0);
    ASSERT_TRUE(s && d);
    // The table behind a record identifies its encoding, and the flag passed at creation chose it.
    EXPECT_EQ(s->keyframeTable->word, KEYFRAME_TABLE_STATIC);
    EXPECT_EQ(d->keyframeTable->word, KEYFRAME_TABLE_DYNAMIC);
    void *t = AnimKeyframe_GetTrack(s, 1);
    Quat q{0, 0, 0, 1};
    Vector4 v{1, 1, 1, 1};
    EXPECT_EQ(AnimKeyframe_AddRotationKey(t, &q, 0, 0), -1);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 0, 0), -1);
    EXPECT_EQ(AnimKeyframe_DeleteRotationKey(t, 0), 0);
    EXPECT_EQ(AnimKeyframe_SetRotationKey(t, 0, &q, 0, 0), 0);
    EXPECT_EQ(AnimKeyframe_CountRotationKeys(t), 0);
    for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL, ANIM_INTERP_SPLINE}) {
        TestPose p;
        Anim_SampleInto(&p.pose, s, 3, mode);
        // No flag rules out splines here, so spline mode also writes the identity and zero instead
        // of leaving the pose alone.
        ExpectQuatNear(p.rotations[1], 0, 0, 0, 1);
        ExpectVecNear(p.translations[1], 0, 0, 0, 0);
    }
    EXPECT_EQ(AnimKeyframe_GetStats()->staticAnims, 1u);
    EXPECT_EQ(AnimKeyframe_GetStats()->dynamicAnims, 1u);
}

// Fills each pool in turn. Running out must give an error value and leave what exists unchanged.
TEST_F(AnimTest, FullPoolsAnswerNullAndMinusOne)
{
    AnimKeyframeDynamicParams p;
    AnimKeyframeDynamic_GetDefaults(&p);
    // Two records and three key nodes; the nodes are one pool for all records, not a limit per
    // track.
    p.animCapacity = 2;
    p.keyCapacity = 3;
    ASSERT_EQ(AnimKeyframeDynamic_Init(&p), 0);
    AnimRecord *a = AnimKeyframe_Create(10, &kRoot, 1, 0);
    AnimRecord *b = AnimKeyframe_Create(10, &kRoot, 1, 0);
    EXPECT_NE(b, nullptr);
    // Both record slots are taken, so this fails although no key node has been used yet.
    EXPECT_EQ(AnimKeyframe_Create(10, &kRoot, 1, 0), nullptr);
    void *t = AnimKeyframe_GetTrack(a, 0);
    Vector4 v = V(0);
    for (float start : {0.0f, 5.0f, 9.0f}) EXPECT_GE(AnimKeyframe_AddTranslationKey(t, &v, start, start), 0);
    EXPECT_EQ(AnimKeyframe_AddTranslationKey(t, &v, 10, 10), -1);
    EXPECT_EQ(AnimKeyframe_CountTranslationKeys(t), 3);
    // Frees a record slot, so that the refusals below can only come from the lack of key nodes.
    Anim_Destroy(b);
    // A chunk with more keys than free nodes is refused whole.
    std::vector<uint8_t> chunk = AnimChunk_Ank(20, {kRoot}, {AnkTrack{{{0, 0, 0, 0, 0, 1}}, {}}});
    EXPECT_EQ(AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(), 0), nullptr);
    // The refused load had a free record slot to take, so a count of 1 shows that it did not keep
    // it.
    EXPECT_EQ(AnimKeyframe_GetStats()->dynamicAnims, 1u);
    // A clone needs its own nodes for all three keys, and none are free.
    EXPECT_EQ(Anim_Clone(a), nullptr);
}
