// Indexed keyframe animations: packed keys into shared value tables, their
// checks, sampling and cursor sampling, and the launcher build's older form.
#include "Core/anim/AnimKeyframeStaticIndexed.h"
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimChunkWriter.h"
#include "tests/Core/anim/AnimTestSupport.h"

#include <cmath>

namespace {

// Ranges include both ends, so this one covers bone 0 alone and yields a single track, while {0,
// 1} in the tests below yields two.
const BoneRange kRoot{0, 0};

// Rounds to the nearest step and not toward zero, so 0.5 gives 16383.5 and then 16384. The input
// must lie in -1 to 1: 1 becomes 32767 and -1 becomes -32767, and a larger value would not fit the
// 16 bits.
int16_t Quantise(float v) { return (int16_t)std::lround(v * 32767.0f); }

// Root and one more track: rotations at frames 0, 8, 20, 30 (one of them in
// the other hemisphere), root translations at 0, 12, 30. The same keys as an
// "ANK " chunk (end = start) and as an "ANP "/"AND " pair.
struct Pair {
    // Both encodings of one animation. anp holds only frames and indices, so it has to be loaded
    // together with values, while ank carries its values inside its keys.
    std::vector<uint8_t> ank, anp, values;
};

// Builds both forms in one pass so that they cannot drift apart. The value lists grow across
// tracks: track 0 uses rotation entries 0-3 and translation entries 0-2, track 1 uses 4-7 and 3-5.
Pair MakePair()
{
    const uint32_t frames[] = {0, 8, 20, 30};
    const float angles[] = {0.1f, 1.2f, 2.0f, 2.6f};
    const uint32_t tframes[] = {0, 12, 30};
    const float tx[] = {0, 3, -2};
    std::vector<AnkTrack> ank(2);
    std::vector<AnpTrack> anp(2);
    std::vector<std::vector<int16_t>> rotations;
    std::vector<std::vector<float>> translations;
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 4; ++k) {
            Quat q = AnimTest_YRotation(angles[k] * (t + 1));
            // The negated quaternion is the same rotation, but it makes the blends from frame 8 to
            // 20 and from 20 to 30 start with a negative dot product, so a sampler that skips the
            // sign check takes the long way round.
            if (k == 2) q = Quat{-q.x, -q.y, -q.z, -q.w};
            std::vector<int16_t> qi = {Quantise(q.x), Quantise(q.y), Quantise(q.z), Quantise(q.w)};
            // The dynamic form gets the rounded values scaled back to floats, not q itself. Both
            // records then start from the same numbers, and the later comparison measures the
            // samplers and not the 16-bit rounding.
            ank[t].rotations.push_back({frames[k], frames[k], qi[0] / 32767.0f, qi[1] / 32767.0f, qi[2] / 32767.0f,
                                        qi[3] / 32767.0f});
            // The index is the list size before the push below, which is the slot this key's value
            // is about to take. Swapping the two lines would make every index one too high.
            anp[t].rotations.push_back(AnimChunk_PackedKey(frames[k], (uint32_t)rotations.size()));
            rotations.push_back(qi);
        }
        for (int k = 0; k < 3; ++k) {
            // Track 1's translation keys are in the file but never kept.
            anp[t].translations.push_back(AnimChunk_PackedKey(tframes[k], (uint32_t)translations.size()));
            // The dynamic form leaves track 1 without translations, which is what the packed
            // loader is expected to end up with after skipping the keys written for it here.
            if (t == 0) ank[t].translations.push_back({tframes[k], tframes[k], tx[k], 1, 2 * tx[k], 1});
            translations.push_back({tx[k], 1, 2 * tx[k]});
        }
    }
    Pair p;
    p.ank = AnimChunk_Ank(40, {{0, 1}}, ank);
    // The last argument gives each key a second word, so a key takes 8 bytes. The byte offsets
    // used in PackedLoaderRefusesBadCountsAndIndices depend on that.
    p.anp = AnimChunk_Anp(40, {{0, 1}}, anp, true);
    p.values = AnimChunk_And(rotations, translations);
    return p;
}

// Hands over the key chunk and the value chunk with their own sizes, since the loader checks
// indices in the first against the entry counts of the second. A refused pair comes back as null.
AnimRecord *LoadPair(const Pair &p)
{
    return AnimKeyframe_LoadANP(p.anp.data(), (uint32_t)p.anp.size(), p.values.data(), (uint32_t)p.values.size());
}

} // namespace

TEST_F(AnimTest, PackedKeyWordAndRotationScale)
{
    // The frame starts at bit 18: 0x00140000 shifted down by 18 is 5, and the low bits that remain
    // are the table index 7.
    EXPECT_EQ(PackedKey_Frame(0x00140007), 5u);
    EXPECT_EQ(PackedKey_Index(0x00140007), 7u);
    // The two extremes of the scale. The results below are compared exactly and not within a
    // tolerance, so 32767 has to become 1.0 and -32767 has to become -1.0 with no rounding left
    // over.
    std::vector<uint8_t> values = AnimChunk_And({{32767, 0, 0, 0}, {-32767, 0, 0, 0}}, {});
    std::vector<uint8_t> anp =
        AnimChunk_Anp(10, {{0, 1}}, {AnpTrack{{AnimChunk_PackedKey(0, 0)}, {}}, AnpTrack{{AnimChunk_PackedKey(0, 1)}, {}}});
    AnimRecord *a = AnimKeyframe_LoadANP(anp.data(), (uint32_t)anp.size(), values.data(), (uint32_t)values.size());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, ANIM_FLAG_NO_SPLINE); // no second words: no spline data
    TestPose p;
    // Step mode at time 3 holds the only key, at frame 0, so the table value reaches the pose
    // without any blending or normalising that could hide a wrong scale.
    Anim_SampleInto(&p.pose, a, 3, ANIM_INTERP_STEP);
    EXPECT_EQ(p.rotations[0].x, 1.0f);
    EXPECT_EQ(p.rotations[1].x, -1.0f);
    EXPECT_EQ(AnimKeyframe_GetStats()->indexedAnims, 1u);
}

// Uses the dynamic encoding as the reference: the same keys go through both loaders, then both
// records are sampled at the same times and the poses compared.
TEST_F(AnimTest, PackedPairSamplesTheDynamicKeysWithinQuantisation)
{
    Pair pair = MakePair();
    AnimRecord *d = AnimKeyframe_LoadANK(pair.ank.data(), (uint32_t)pair.ank.size(), 0);
    AnimRecord *x = LoadPair(pair);
    ASSERT_TRUE(d && x);
    EXPECT_EQ(x->flags, 0u); // second words: spline data claimed
    void *t1 = AnimKeyframe_GetTrack(x, 1);
    // The chunk stores three translation keys for track 1, yet the count is 0: only track 0 keeps
    // its translations after loading.
    EXPECT_EQ(AnimKeyframe_CountTranslationKeys(t1), 0);
    EXPECT_EQ(AnimKeyframe_CountTranslationKeys(AnimKeyframe_GetTrack(x, 0)), 3);
    for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL})
        for (float time = 0.0f; time <= 30.0f; time += 0.5f) {
            TestPose pd, px;
            Anim_SampleInto(&pd.pose, d, time, mode);
            Anim_SampleInto(&px.pose, x, time, mode);
            SCOPED_TRACE(testing::Message() << "mode " << mode << " time " << time);
            for (int i = 0; i < 2; ++i)
                ExpectQuatNear(px.rotations[i], pd.rotations[i].x, pd.rotations[i].y, pd.rotations[i].z,
                               pd.rotations[i].w, 1e-5f);
            const Vector4 &v = pd.translations[0];
            ExpectVecNear(px.translations[0], v.x, v.y, v.z, v.w);
            // A track without translation keys yields w 0, whereas a sampled translation has w 1,
            // so w tells the two apart.
            ExpectVecNear(px.translations[1], 0, 0, 0, 0);
        }
    ExpectQuatNear(x->loopRotation, d->loopRotation.x, d->loopRotation.y, d->loopRotation.z, d->loopRotation.w);
    // Last key minus first: (-2, 1, -4) less (0, 1, 0) is (-2, 0, -4). It is written out and not
    // compared with d because w is 1 here, while the dynamic encoding leaves 0 there.
    ExpectVecNear(x->loopTranslation, -2, 0, -4, 1);
    // Past the last key the value holds; spline mode writes nothing.
    TestPose p;
    Anim_SampleInto(&p.pose, x, 35, ANIM_INTERP_LINEAR);
    ExpectVecNear(p.translations[0], -2, 1, -4, 1);
    // A fresh TestPose is filled with 9, so a 9 that survives the call proves that nothing was
    // written, even though the flags of x claim spline data.
    TestPose untouched;
    Anim_SampleInto(&untouched.pose, x, 10, ANIM_INTERP_SPLINE);
    ExpectQuatNear(untouched.rotations[0], 9, 9, 9, 9);
}

// The search returns the last key whose frame is not after the time, and -1 before the first key.
// The key functions answer with their failure values, -1 for an add and 0 for the rest.
TEST_F(AnimTest, PackedSearchAndEditingRefused)
{
    std::vector<uint8_t> values = AnimChunk_And({{0, 0, 0, 32767}}, {{1, 2, 3}});
    // All three keys point at rotation entry 0. Several keys may share one table entry, and the
    // search depends on the frames alone.
    std::vector<uint8_t> anp = AnimChunk_Anp(
        30, {kRoot},
        {AnpTrack{{AnimChunk_PackedKey(0, 0), AnimChunk_PackedKey(10, 0), AnimChunk_PackedKey(20, 0)}, {}}});
    AnimRecord *a = AnimKeyframe_LoadANP(anp.data(), (uint32_t)anp.size(), values.data(), (uint32_t)values.size());
    void *t = AnimKeyframe_GetTrack(a, 0);
    const std::pair<float, int32_t> cases[] = {{15, 1}, {25, 2}, {-1, -1}, {0, 0}, {10, 1}};
    for (auto c : cases) EXPECT_EQ(AnimKeyframe_FindRotationKey(t, c.first), c.second) << c.first;
    Quat q{0, 0, 0, 1};
    EXPECT_EQ(AnimKeyframe_AddRotationKey(t, &q, 0, 0), -1);
    EXPECT_EQ(AnimKeyframe_DeleteRotationKey(t, 0), 0);
    EXPECT_EQ(AnimKeyframe_SetRotationKey(t, 0, &q, 0, 0), 0);
    // Even reading is refused for packed keys, unlike the float-key form in
    // OlderFormSamplesLikeTheDynamicEncoding, where a key can be read back.
    EXPECT_EQ(AnimKeyframe_GetRotationKey(t, 0, &q, nullptr, nullptr), 0);
}

// Each bad chunk is a good one with a single word changed, apart from the one with too many
// tracks, so a refusal can be traced to one check. The offsets assume two-word keys and one range.
TEST_F(AnimTest, PackedLoaderRefusesBadCountsAndIndices)
{
    Pair pair = MakePair();
    std::vector<uint8_t> countTooBig = pair.anp;
    LittleEndian_Put32(countTooBig.data() + 24, 1000); // track 0's rotation count
    std::vector<uint8_t> rotationIndex = pair.anp;
    LittleEndian_Put32(rotationIndex.data() + 28, AnimChunk_PackedKey(0, 8)); // 8 rotation entries: 0-7
    std::vector<uint8_t> translationIndex = pair.anp;
    // Track 0's first translation key, past the 6 translation entries.
    LittleEndian_Put32(translationIndex.data() + 28 + 4 * 8 + 4, AnimChunk_PackedKey(0, 6));
    // Bones 0 to 64 make 65 tracks.
    std::vector<uint8_t> tooManyTracks = AnimChunk_Anp(10, {{0, 64}}, {});
    // Taken before the first refusal and compared at the end, so a block left behind by any
    // refused load, or by the one that succeeds and is destroyed, would show up.
    uint32_t heap = Heap_GetStats(0, 1)->usedBlockBytes;
    for (const std::vector<uint8_t> *c : {&countTooBig, &rotationIndex, &translationIndex, &tooManyTracks})
        EXPECT_EQ(AnimKeyframe_LoadANP(c->data(), (uint32_t)c->size(), pair.values.data(),
                                       (uint32_t)pair.values.size()),
                  nullptr);
    // Track 1's translation keys are never read: an index past the table is no fault there.
    std::vector<uint8_t> skipped = pair.anp;
    // Continues from byte 64: three translation keys end at 88, track 1's rotation count ends at
    // 92, its four rotation keys at 124 and its translation count at 128, where its first
    // translation key begins.
    size_t track1Translations = 28 + 4 * 8 + 4 + 3 * 8 + 4 + 4 * 8 + 4;
    LittleEndian_Put32(skipped.data() + track1Translations, AnimChunk_PackedKey(0, 99));
    AnimRecord *a =
        AnimKeyframe_LoadANP(skipped.data(), (uint32_t)skipped.size(), pair.values.data(), (uint32_t)pair.values.size());
    EXPECT_NE(a, nullptr);
    // The record has to be gone before the two checks below, which expect no indexed bytes and the
    // heap level from the start.
    Anim_Destroy(a);
    EXPECT_EQ(AnimKeyframe_GetStats()->indexedBytes, 0u);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlockBytes, heap);
}

// A value chunk of the wrong version does not refuse the load. The keys are kept, and sampling
// falls back to the identity rotation and a zero translation.
TEST_F(AnimTest, PackedWithoutValueTablesSamplesIdentityAndZero)
{
    Pair pair = MakePair();
    std::vector<uint8_t> wrong = pair.values;
    // The version text follows the four-byte kind word, hence offset 4.
    AnimChunk_SetText(wrong, 4, "1.01");
    AnimRecord *a = AnimKeyframe_LoadANP(pair.anp.data(), (uint32_t)pair.anp.size(), wrong.data(),
                                         (uint32_t)wrong.size());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AnimKeyframeStaticIndexed_GetRotationTable(wrong.data(), (uint32_t)wrong.size()), nullptr);
    for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL}) {
        TestPose p;
        Anim_SampleInto(&p.pose, a, 10, mode);
        ExpectQuatNear(p.rotations[0], 0, 0, 0, 1);
        // Track 0 does have translation keys, but with no table behind them the result is the same
        // as for a track without keys, w included.
        ExpectVecNear(p.translations[0], 0, 0, 0, 0);
    }
}

// Covers the spans where a blend factor could go wrong: a single key, whose span to itself is 0
// and must not be divided by, and a time after the last key.
TEST_F(AnimTest, ARunOfOneKeyAndTimesPastTheLastKeyHold)
{
    std::vector<uint8_t> values = AnimChunk_And({{0, 0, 0, 32767}, {32767, 0, 0, 0}}, {{5, 6, 7}});
    // Track 0 has one key, at frame 4, using rotation entry 1. Track 1 goes from entry 0 at frame
    // 2 to entry 1 at frame 9, so holding its last key gives (1, 0, 0, 0).
    std::vector<uint8_t> anp = AnimChunk_Anp(
        30, {{0, 1}},
        {AnpTrack{{AnimChunk_PackedKey(4, 1)}, {AnimChunk_PackedKey(4, 0)}},
         AnpTrack{{AnimChunk_PackedKey(2, 0), AnimChunk_PackedKey(9, 1)}, {}}});
    AnimRecord *a = AnimKeyframe_LoadANP(anp.data(), (uint32_t)anp.size(), values.data(), (uint32_t)values.size());
    ASSERT_NE(a, nullptr);
    for (int32_t mode : {ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL}) {
        TestPose p;
        Anim_SampleInto(&p.pose, a, 6, mode); // one key: a span of 0 to itself
        ExpectQuatNear(p.rotations[0], 1, 0, 0, 0);
        ExpectVecNear(p.translations[0], 5, 6, 7, 1);
        Anim_SampleInto(&p.pose, a, 12, mode); // past the last key
        ExpectQuatNear(p.rotations[1], 1, 0, 0, 0);
    }
    uint32_t k = AnimChunk_PackedKey(4, 0);
    // The indices differ (0 and 3) but must not leak into the span: 9 - 4 is 5. The reversed call
    // must give -5, so the unsigned frames cannot simply be subtracted as they are, which would
    // wrap.
    EXPECT_EQ(AnimKeyframeStaticIndexed_FrameSpan(k, AnimChunk_PackedKey(9, 3)), 5.0f);
    EXPECT_EQ(AnimKeyframeStaticIndexed_FrameSpan(AnimChunk_PackedKey(9, 3), k), -5.0f);
}

// Cursor sampling keeps its place in arrays owned by the caller. At every step its result must
// equal the one from Anim_SampleInto, which is given no cursors.
TEST_F(AnimTest, CursorSamplingPlaysForward)
{
    Pair pair = MakePair();
    AnimRecord *x = LoadPair(pair);
    // One cursor per track for rotations and a separate one for the root translation, because
    // their key frames differ. All start at the first key.
    uint16_t cursors[2] = {0, 0}, rootCursor = 0;
    // The last time sampled is 29.25, just short of the keys at frame 30, which is why the cursors
    // are expected to stop at indices 2 and 1 and not on the last keys.
    for (float time = 0.0f; time < 30.0f; time += 0.75f) {
        TestPose viaCursor, viaSearch, linear;
        AnimKeyframeStaticIndexed_SampleSphericalCursor(&viaCursor.pose, x, time, cursors, &rootCursor, 0);
        Anim_SampleInto(&viaSearch.pose, x, time, ANIM_INTERP_SPHERICAL);
        SCOPED_TRACE(time);
        for (int i = 0; i < 2; ++i)
            ExpectQuatNear(viaCursor.rotations[i], viaSearch.rotations[i].x, viaSearch.rotations[i].y,
                           viaSearch.rotations[i].z, viaSearch.rotations[i].w);
        ExpectVecNear(viaCursor.translations[0], viaSearch.translations[0].x, viaSearch.translations[0].y,
                      viaSearch.translations[0].z, 1);
        ExpectVecNear(viaCursor.translations[1], 0, 0, 0, 0);
        Vector4 root;
        // Needs no pose and no cursor, and must give the root translation that full sampling
        // writes for track 0.
        AnimKeyframeStaticIndexed_GetRootTranslation(x, time, &root);
        ExpectVecNear(root, viaSearch.translations[0].x, viaSearch.translations[0].y, viaSearch.translations[0].z, 1);
        // Root only, no cursors: the other tracks are left alone.
        AnimKeyframeStaticIndexed_SampleLinearCursor(&linear.pose, x, time, nullptr, nullptr, 1);
        EXPECT_EQ(linear.rotations[1].x, 9.0f);
    }
    EXPECT_EQ(cursors[0], 2); // the key at frame 20
    EXPECT_EQ(rootCursor, 1); // the key at frame 12
    // Time going back starts the search again.
    TestPose back, search;
    // The cursors still name the keys at frames 20 and 12, both later than time 3, so going on
    // from them would find the wrong span.
    AnimKeyframeStaticIndexed_SampleSphericalCursor(&back.pose, x, 3, cursors, &rootCursor, 0);
    Anim_SampleInto(&search.pose, x, 3, ANIM_INTERP_SPHERICAL);
    ExpectQuatNear(back.rotations[0], search.rotations[0].x, search.rotations[0].y, search.rotations[0].z,
                   search.rotations[0].w);
    // No result is compared here; the call only has to return when given the same arguments.
    AnimKeyframeStaticIndexed_SampleSplineCursor(&back.pose, x, 3, cursors, &rootCursor, 0);
}

// Time 17 falls between keys for rotations (8 and 20) and translations (12 and 30), so the clone
// needs two keys and their table values for each. The comparison is byte for byte, since the same
// data through the same arithmetic leaves no room for a tolerance.
TEST_F(AnimTest, IndexedCloneSharesTheValuesAndOutlivesItsSource)
{
    Pair pair = MakePair();
    AnimRecord *x = LoadPair(pair);
    TestPose before, after;
    Anim_SampleInto(&before.pose, x, 17, ANIM_INTERP_SPHERICAL);
    AnimRecord *c = Anim_Clone(x);
    ASSERT_NE(c, nullptr);
    Anim_Destroy(x);
    Anim_SampleInto(&after.pose, c, 17, ANIM_INTERP_SPHERICAL);
    EXPECT_EQ(memcmp(before.rotations, after.rotations, 2 * sizeof(Quat)), 0);
    EXPECT_EQ(memcmp(before.translations, after.translations, 2 * sizeof(Vector4)), 0);
}

// The launcher build's older form: float keys with start and end into one
// table of four floats, all four modes.
TEST_F(AnimTest, OlderFormSamplesLikeTheDynamicEncoding)
{
    AnimKeyframeStaticIndexedParams params;
    AnimKeyframeStaticIndexed_GetDefaults(&params);
    params.format = INDEXED_FORMAT_FLOAT_KEYS;
    // The format must be set before the chunks are loaded, because both forms go through
    // AnimKeyframe_LoadANP and the call itself does not say which one it is given.
    ASSERT_EQ(AnimKeyframeStaticIndexed_Init(&params), 0);

    std::vector<std::vector<float>> entries;
    AnkTrack ank;
    AnpFloatTrack anp;
    // The keys hold over 0-4 and 10-12, and at 22 only, so blends run over 4-10, 12-22 and, across
    // the seam, 22-30.
    const uint32_t starts[] = {0, 10, 22}, ends[] = {4, 12, 22};
    for (int k = 0; k < 3; ++k) {
        Quat q = AnimTest_YRotation(0.9f * k);
        ank.rotations.push_back({starts[k], ends[k], q.x, q.y, q.z, q.w});
        // The control entry is the value itself: squad reduces to the slerp.
        anp.rotations.push_back({starts[k], ends[k], (uint32_t)entries.size(), (uint32_t)entries.size()});
        entries.push_back({q.x, q.y, q.z, q.w});
        ank.translations.push_back({starts[k], ends[k], (float)k, 0, 1, 1});
        anp.translations.push_back({starts[k], ends[k], (uint32_t)entries.size(), 0});
        entries.push_back({(float)k, 0, 1, 1});
    }
    std::vector<uint8_t> ankChunk = AnimChunk_Ank(30, {kRoot}, {ank});
    std::vector<uint8_t> values = AnimChunk_AndFloat(entries);
    std::vector<uint8_t> withControls = AnimChunk_AnpFloat(30, {kRoot}, {anp}, true);
    // The same keys without the control index. This form loads and samples too, but is marked as
    // having no spline data.
    std::vector<uint8_t> without = AnimChunk_AnpFloat(30, {kRoot}, {anp}, false);
    AnimRecord *d = AnimKeyframe_LoadANK(ankChunk.data(), (uint32_t)ankChunk.size(), 0);
    AnimRecord *o = AnimKeyframe_LoadANP(withControls.data(), (uint32_t)withControls.size(), values.data(),
                                         (uint32_t)values.size());
    AnimRecord *n = AnimKeyframe_LoadANP(without.data(), (uint32_t)without.size(), values.data(),
                                         (uint32_t)values.size());
    ASSERT_TRUE(d && o && n);
    EXPECT_EQ(o->flags, 0u);
    EXPECT_EQ(n->flags, ANIM_FLAG_NO_SPLINE);
    for (int32_t mode : {ANIM_INTERP_STEP, ANIM_INTERP_LINEAR, ANIM_INTERP_SPHERICAL})
        for (float time = 0; time < 30; time += 0.5f) {
            TestPose pd, po;
            Anim_SampleInto(&pd.pose, d, time, mode);
            Anim_SampleInto(&po.pose, o, time, mode);
            SCOPED_TRACE(testing::Message() << "mode " << mode << " time " << time);
            ExpectQuatNear(po.rotations[0], pd.rotations[0].x, pd.rotations[0].y, pd.rotations[0].z, pd.rotations[0].w);
            ExpectVecNear(po.translations[0], pd.translations[0].x, pd.translations[0].y, pd.translations[0].z,
                          pd.translations[0].w);
        }
    // Spline: the control entries stand in for computed ones.
    TestPose ps, pn;
    Anim_SampleInto(&ps.pose, o, 7, ANIM_INTERP_SPLINE); // from key 0 (end 4) toward key 1 (start 10)
    Quat k0 = AnimTest_YRotation(0), k1 = AnimTest_YRotation(0.9f), expect;
    // Time 7 is (7 - 4) / (10 - 4) = 0.5 of the gap, measured from the end of key 0 and not from
    // its start. Each key serves as its own control.
    Anim_SplineRotation(&expect, &k0, &k0, &k1, &k1, 0.5f);
    ExpectQuatNear(ps.rotations[0], expect.x, expect.y, expect.z, expect.w);
    Anim_SampleInto(&pn.pose, n, 7, ANIM_INTERP_SPLINE);
    ExpectQuatNear(pn.rotations[0], 9, 9, 9, 9);
    // Keys can be read, not changed.
    void *t = AnimKeyframe_GetTrack(o, 0);
    Vector4 v;
    float s, e;
    EXPECT_EQ(AnimKeyframe_GetTranslationKey(t, 2, &v, &s, &e), 1);
    // Translation key 2 is table entry 5. Index 3 is one past the last key and answers 0.
    ExpectVecNear(v, 2, 0, 1, 1);
    EXPECT_EQ(s, 22.0f);
    EXPECT_EQ(AnimKeyframe_GetTranslationKey(t, 3, &v, &s, &e), 0);
    EXPECT_EQ(AnimKeyframe_FindRotationKey(t, 11), 1);
    EXPECT_EQ(AnimKeyframe_SetTranslationKey(t, 0, &v, 0, 0), 0);
    // A value index past the table refuses the load.
    anp.rotations[1].value = (uint32_t)entries.size();
    std::vector<uint8_t> bad = AnimChunk_AnpFloat(30, {kRoot}, {anp}, true);
    EXPECT_EQ(AnimKeyframe_LoadANP(bad.data(), (uint32_t)bad.size(), values.data(), (uint32_t)values.size()), nullptr);
}
