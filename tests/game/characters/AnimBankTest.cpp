/*
 * Checks the animation bank code piece by piece, without starting the engine: packed rotations and
 * their blending, parsing and evaluating one entry, and the lookups of ids, slots and flags. For
 * the entry tests, an AnimBankWriterAnim is filled in, AnimBankWriter_Anim turns it into bytes,
 * and BankAnim_Parse has to accept them before keys are searched or a pose is evaluated. The
 * parsed record points into those bytes rather than copying them, so the string must outlive every
 * use of the record.
 */
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/BankAnim.h"

#include <gtest/gtest.h>

#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/characters/Pose.h"
#include "game/common/FileWrapper.h"
#include "tests/support/TestEngine.h"
#include "tools/animbank/AnimBankWriter.h"

#include <cmath>
#include <cstring>

namespace {

TEST(PoseUnpackTest, CodesAndFieldExtremes)
{
    Quat q;
    // The low two bits name the component that is left out and rebuilt from unit length. With all
    // stored fields zero the rebuilt one is 1: code 0 gives w, code 3 gives x.
    Pose_UnpackRotation(&q, 0);
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    Pose_UnpackRotation(&q, 3);
    EXPECT_FLOAT_EQ(q.x, 1.0f);
    EXPECT_FLOAT_EQ(q.w, 0.0f);
    // A field is ten bits, signed, in steps of 0.7071068 / 511. So 511 is the largest positive
    // value, while 512 reads as -512 and lands one step beyond the negative end, at -0.7084906.
    Pose_UnpackRotation(&q, 511u << 2);
    EXPECT_NEAR(q.x, 0.7071068f, 1e-6f);
    Pose_UnpackRotation(&q, 512u << 2);
    EXPECT_NEAR(q.x, -0.7084906f, 1e-6f);
    // Round trip through the writer's packing for every left-out component.
    const float c[4][4] = {{0.1f, 0.2f, 0.3f, 0.927f}, {0.9f, 0.1f, 0.3f, 0.3f}, {0.1f, 0.95f, 0.2f, 0.2f},
                           {0.2f, 0.2f, 0.9f, 0.33f}};
    // The largest component is in turn w, x, y and z. Each row is normalised first because the
    // left-out component can only be rebuilt for a unit quaternion; the tolerance of 2e-3 covers
    // the packing step of about 0.0014.
    for (auto &v : c) {
        float l = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        Pose_UnpackRotation(&q, AnimBankWriter_PackRotation(v[0] / l, v[1] / l, v[2] / l, v[3] / l));
        EXPECT_NEAR(q.x, v[0] / l, 2e-3f);
        EXPECT_NEAR(q.y, v[1] / l, 2e-3f);
        EXPECT_NEAR(q.z, v[2] / l, 2e-3f);
        EXPECT_NEAR(q.w, v[3] / l, 2e-3f);
    }
}

TEST(PoseLerpTest, ShortestWay)
{
    // b is a with every sign flipped, which is the same rotation. A plain halfway blend would
    // cancel to zero, so getting a back shows that one side is negated before blending.
    Quat a = {0.6f, 0, 0, 0.8f}, b = {-0.6f, 0, 0, -0.8f}, out;
    Pose_LerpRotation(&a, &b, &out, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.w, 0.8f);
}

// Builds an entry covering bones 0 to 43: two animated, 42 static, as range ends are inclusive.
// Keys are stored time by time, one word per animated bone. The root's x is 10 times the key's
// index, not its time, so uneven times would change its speed.
AnimBankWriterAnim TwoBoneAnim(std::vector<float> times)
{
    AnimBankWriterAnim a;
    a.times = times;
    a.ranges = {{0, 1}};
    a.staticRanges = {{2, 43}};
    for (size_t k = 0; k < times.size(); k++) {
        a.keys.push_back(AnimBankWriter_PackRotation(0, 0, 0, 1));
        a.keys.push_back(AnimBankWriter_PackRotation(0, 0, 0, 1));
        for (float v : {10.0f * k, 0.0f, 0.0f, 1.0f}) a.roots.push_back(v);
    }
    a.statics.assign(42, 0);
    return a;
}

TEST(BankAnimTest, KeySearchAtBeforeAndAfterKeys)
{
    std::string e = AnimBankWriter_Anim(TwoBoneAnim({0, 20, 40, 60}));
    BankAnim a;
    ASSERT_EQ(BankAnim_Parse(&a, e.data(), (uint32_t)e.size()), BANKANIM_OK);
    struct Case {
        // The lower key is the last one strictly before t, held between 0 and the key count minus
        // 2 so that a following key exists. Time 20 therefore still belongs to pair 0 and 1, and
        // 99 uses the last pair, 2 and 3.
        float t;
        uint32_t lo;
    } cases[] = {{-5, 0}, {0, 0}, {10, 0}, {20, 0}, {21, 1}, {40, 1}, {60, 2}, {99, 2}};
    for (auto &c : cases) {
        uint32_t lo, hi;
        BankAnim_FindKeys(&a, c.t, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.t;
        EXPECT_EQ(hi, c.lo + 1) << c.t;
    }
    Pose pose;
    BankAnim_Evaluate(&pose, &a, 40);
    EXPECT_FLOAT_EQ(pose.translations[0].x, 20.0f);
    // Time 50 is halfway between keys 2 and 3, whose x values are 20 and 30.
    BankAnim_Evaluate(&pose, &a, 50);
    EXPECT_FLOAT_EQ(pose.translations[0].x, 25.0f);
}

TEST(BankAnimTest, RootBoneAloneIsWhatTheFullEvaluationWritesForIt)
{
    const uint32_t turnA = AnimBankWriter_PackRotation(0, 0.38268343f, 0, 0.9238795f);
    const uint32_t turnB = AnimBankWriter_PackRotation(0, 0.70710678f, 0, 0.70710678f);
    const uint32_t other = AnimBankWriter_PackRotation(0.5f, 0.5f, 0.5f, 0.5f);
    // The root animated (opening the first range), static, animated and then
    // static again (the later write holds), and in no range at all (kept).
    struct Case {
        const char *name;
        std::vector<std::pair<uint8_t, uint8_t>> ranges, statics;
    } cases[] = {
        {"animated", {{0, 3}, {10, 11}}, {{4, 9}}},
        {"static", {{2, 3}}, {{0, 1}, {4, 43}}},
        {"animated then static", {{0, 1}}, {{0, 0}, {5, 6}}},
        {"in no range", {{1, 2}}, {{3, 3}}},
    };
    for (const Case &c : cases) {
        AnimBankWriterAnim w;
        w.times = {0, 20, 60};
        w.ranges = c.ranges;
        w.staticRanges = c.statics;
        int animated = 0, statics = 0;
        for (auto r : c.ranges) animated += r.second - r.first + 1;
        for (auto r : c.statics) statics += r.second - r.first + 1;
        for (size_t k = 0; k < w.times.size(); k++) {
            // Words follow the order of the ranges, so b == 0 is the root only where the first
            // range starts at bone 0; otherwise it is that range's first bone. The middle key
            // differs so that blending has a visible effect.
            for (int b = 0; b < animated; b++) w.keys.push_back(b == 0 ? (k == 1 ? turnB : turnA) : other);
            for (float v : {3.0f * k, 1.0f, -7.0f * k, 1.0f}) w.roots.push_back(v);
        }
        for (int b = 0; b < statics; b++) w.statics.push_back(b == 0 ? turnB : other);
        const std::string e = AnimBankWriter_Anim(w);
        BankAnim a;
        ASSERT_EQ(BankAnim_Parse(&a, e.data(), (uint32_t)e.size()), BANKANIM_OK) << c.name;
        for (float t : {-1.0f, 0.0f, 7.0f, 20.0f, 33.0f, 60.0f, 80.0f}) {
            Pose full{}, root{};
            // Both poses start from the same rotation, unlike any in the entry, so the case with
            // the root in no range shows that neither function writes it.
            full.rotations[0] = root.rotations[0] = {0.1f, 0.2f, 0.3f, 0.9f};
            BankAnim_Evaluate(&full, &a, t);
            BankAnim_EvaluateRootBone(&root, &a, t);
            // Compared bit for bit: the short path must do the same arithmetic, not merely come
            // close.
            EXPECT_EQ(memcmp(&full.rotations[0], &root.rotations[0], sizeof(Quat)), 0) << c.name << " at " << t;
            EXPECT_EQ(memcmp(&full.translations[0], &root.translations[0], sizeof(Vector4)), 0) << c.name << " at " << t;
        }
    }
}

TEST(BankAnimTest, RefusesBadEntries)
{
    std::string one = AnimBankWriter_Anim(TwoBoneAnim({0}));
    std::string flat = AnimBankWriter_Anim(TwoBoneAnim({0, 20, 20}));
    std::string good = AnimBankWriter_Anim(TwoBoneAnim({0, 20}));
    std::string badBone = good;
    // Byte 24 of the header locates the animated ranges, and the byte after a range's first bone
    // is its last. Bone 44 is one past the highest, 43.
    badBone[good[24] + 1] = 44; // animated range 0..44
    std::string badOffset = good;
    // An offset equal to the entry's size points just past its end.
    uint32_t far = (uint32_t)good.size();
    memcpy(&badOffset[40], &far, 4);
    BankAnim a;
    EXPECT_EQ(BankAnim_Parse(&a, one.data(), (uint32_t)one.size()), BANKANIM_BAD_KEYS);
    EXPECT_EQ(BankAnim_Parse(&a, flat.data(), (uint32_t)flat.size()), BANKANIM_BAD_KEYS);
    EXPECT_EQ(BankAnim_Parse(&a, badBone.data(), (uint32_t)badBone.size()), BANKANIM_BAD_RANGE);
    EXPECT_EQ(BankAnim_Parse(&a, badOffset.data(), (uint32_t)badOffset.size()), BANKANIM_BAD_OFFSET);
    // 20 bytes cannot hold the 44-byte header.
    EXPECT_EQ(BankAnim_Parse(&a, good.data(), 20), BANKANIM_SHORT);
}

// The relocation step alone, on the counts of a parsed entry, gives the
// parsed arrays; against too short an entry it leaves the record alone.
TEST(BankAnimTest, RelocatedEqualsParsed)
{
    const std::string e = AnimBankWriter_Anim(TwoBoneAnim({0, 20, 40}));
    BankAnim parsed;
    ASSERT_EQ(BankAnim_Parse(&parsed, e.data(), (uint32_t)e.size()), BANKANIM_OK);
    BankAnim a{};
    a.boneWords = parsed.boneWords;
    a.rangeCount = parsed.rangeCount;
    a.staticRangeCount = parsed.staticRangeCount;
    a.staticBones = parsed.staticBones;
    a.keyCount = parsed.keyCount;
    a.duration = parsed.duration;
    ASSERT_EQ(BankAnim_Relocate(&a, e.data(), (uint32_t)e.size()), BANKANIM_OK);
    // These compare addresses, not contents: both records must point at the same places in e.
    EXPECT_EQ(a.times, parsed.times);
    EXPECT_EQ(a.ranges, parsed.ranges);
    EXPECT_EQ(a.staticRanges, parsed.staticRanges);
    EXPECT_EQ(a.keys, parsed.keys);
    EXPECT_EQ(a.statics, parsed.statics);
    EXPECT_EQ(a.roots, parsed.roots);
    const uint8_t *base = reinterpret_cast<const uint8_t *>(e.data());
    EXPECT_EQ(a.times - base, 44 + 0) << "the first array follows the header";
    BankAnim short_{};
    short_.keyCount = parsed.keyCount;
    short_.boneWords = parsed.boneWords;
    short_.staticBones = parsed.staticBones;
    // Four bytes fewer cut off the end of the data, though the times still fit. Their pointer
    // staying null shows that nothing is stored until all offsets have passed.
    EXPECT_EQ(BankAnim_Relocate(&short_, e.data(), (uint32_t)e.size() - 4), BANKANIM_BAD_OFFSET);
    EXPECT_EQ(short_.times, nullptr);
    EXPECT_EQ(short_.roots, nullptr);
    EXPECT_EQ(BankAnim_Relocate(&short_, e.data(), 20), BANKANIM_SHORT);
    EXPECT_EQ(BankAnim_Relocate(nullptr, e.data(), (uint32_t)e.size()), BANKANIM_SHORT);
}

TEST(AnimIdMapTest, RunsCrossedPairAndUnmapped)
{
    // Ids 1622 to 1625 give slots 887, 888, 885, 886, two pairs swapped, so a slot cannot be found
    // by a constant difference. Ids without a slot give -1.
    struct Case {
        int id, slot;
    } cases[] = {{0, 0}, {14, -1}, {1932, 1085}, {1622, 887}, {1623, 888}, {1624, 885}, {1625, 886},
                 {1061, 964}, {1066, 955}, {1074, 963}, {2117, 60}, {2118, -1}, {-1, -1}, {10041, 41}};
    for (auto &c : cases) EXPECT_EQ(AnimBank_MapIdToSlot(c.id), c.slot) << c.id;
    // Each slot's id must lead back to that slot, so no two slots can share a match id.
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++)
        EXPECT_EQ(AnimBank_MapIdToSlot(AnimBank_MapSlotToMatchId(slot)), slot) << slot;
    EXPECT_EQ(AnimBank_MapSlotToMatchId(1086), -1);
}

TEST(AnimFlagsTest, DirectionsAndWrongNumberDefaults)
{
    EXPECT_EQ(AnimFlags_MirrorDirection(4), 12);
    EXPECT_EQ(AnimFlags_MirrorDirection(8), 8);
    // 4 and 8 fit 16 minus the direction, but 16 stays 16 instead of becoming 0.
    EXPECT_EQ(AnimFlags_MirrorDirection(16), 16);
    int v = -1;
    // v is not reset between calls; each expected value differs from the one before, so a call
    // that wrote nothing would fail.
    AnimFlags_GetPair(&v, 0, 5);
    EXPECT_EQ(v, 3);
    AnimFlags_GetValue84(&v, 0, 5);
    EXPECT_EQ(v, 5);
    AnimFlags_GetValue2(&v, 0, 5);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(AnimFlags_ModeForFlag(0), 1);
    EXPECT_EQ(AnimFlags_ModeForFlag(1), 5);
    AnimFlags_GetMoveRowProperty(&v, 0, 0);
    EXPECT_EQ(v, 908);
    AnimFlags_GetMoveRowProperty(&v, 3, 1);
    EXPECT_EQ(v, 1);
}

} // namespace
