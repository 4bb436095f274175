// The animation bank loaded from a fixture data folder through the file
// table: what the loaded AnimInfo records, facing tracks, ball tracks and
// morphs answer, and how each reader refuses a broken file.
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimMorph.h"
#include "game/characters/BankAnim.h"
#include "game/characters/CutsceneMorph.h"
#include "game/characters/MorphTrack.h"

#include <gtest/gtest.h>

#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "tests/game/characters/AnimBankFixture.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr float kPi = 3.14159265f;

// Runs the real load path: the fixture's files are written below this object's own `data` folder
// and read back through the file services. GoogleTest makes a new object for each test, so the
// folder, engine and loaded bank are set up afresh each time.
class AnimBankLoadTest : public ::testing::Test {
protected:
    TestTempDir data;

    void SetUp() override
    {
        // The folder is chosen before the file service starts, and the file wrapper comes up last,
        // on top of the file and timer services.
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start(32u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
    }
    void TearDown() override
    {
        // The bank goes first, while the heap and file services still run. This also follows tests
        // that have unloaded already or whose load failed, so unloading an empty bank has to work.
        // The property rows are restored because a test may have replaced one.
        AnimBank_Unload();
        AnimFlags_RestoreDefaults();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    // Writes the fixture set and loads it; the load's result.
    int Load(int frontEnd = 0, const std::vector<std::string> &skip = {})
    {
        // EXPECT is used since ASSERT cannot return from a function with a result. A failed write
        // is recorded and the load still runs.
        EXPECT_TRUE(AnimFixture_Write(data.path, AnimFixture_Build(AnimFixture_Make(frontEnd)), frontEnd, skip));
        return AnimBank_Load(frontEnd);
    }

    // Zeroing first gives a failed lookup known contents: the failure is recorded here and the
    // caller goes on with zeros, not with stack garbage.
    static AnimInfo Info(int slot)
    {
        AnimInfo i;
        memset(&i, 0, sizeof(i));
        EXPECT_EQ(AnimInfo_GetBySlot(&i, slot), 1) << slot;
        return i;
    }
    static AnimInfoCopy Copy(int slot)
    {
        AnimInfoCopy c;
        memset(&c, 0, sizeof(c));
        EXPECT_EQ(AnimInfo_CopyBySlot(&c, slot), 1) << slot;
        return c;
    }
};

// The default tolerance of 0.002 is 2 mm for positions in metres. w is compared too, because it
// tells a filled vector (1) from an empty one (0).
void ExpectVec(const Vector4 &v, float x, float y, float z, float w, float tol = 2e-3f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
    EXPECT_NEAR(v.w, w, tol);
}

// ---- loading ------------------------------------------------------------------------

TEST_F(AnimBankLoadTest, LoadsAndUnloadsThroughTheFileTableWithBalancedMemory)
{
    // Tracking has to be on before the first section begins, and the earlier state is put back at
    // the end of the test.
    int was = MemCheck_SetEnabled(1);
    MemCheckSection load = {}, unload = {};
    MemCheck_BeginSection(&load, "bank load");
    ASSERT_EQ(Load(), 0);
    MemCheck_EndSection(&load);
    // Without this, a load that took no tracked memory would also pass the balance check below.
    EXPECT_GT(MemCheck_GetBytesDelta(&load), 0);

    EXPECT_EQ(AnimBank_IsLoaded(), 1);
    EXPECT_EQ(AnimBank_GetBankCount(), 4);
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_SLOTS);
    EXPECT_EQ(AnimBank_IsFrontEnd(), 0);
    // Every slot has its AnimInfo; ids map to slots and back.
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        AnimInfo i;
        ASSERT_EQ(AnimInfo_GetBySlot(&i, slot), 1) << slot;
        EXPECT_GT(i.frameCount, 0) << slot;
        int id = AnimBank_GetAnimId(slot);
        EXPECT_EQ(AnimBank_GetSlot(id), slot) << slot;
    }
    AnimInfo i;
    EXPECT_EQ(AnimInfo_GetBySlot(&i, ANIMBANK_SLOTS), 0);
    // Animation ids have gaps and are not slot numbers: id 1932 is the last slot, 1085, while id
    // 14 has no slot.
    EXPECT_EQ(AnimBank_GetSlot(1932), 1085);
    EXPECT_EQ(AnimBank_GetSlot(14), -1);
    EXPECT_EQ(AnimBank_GetAnimId(1086), -1);
    // A BankAnim evaluates to a 44-bone pose.
    Pose pose;
    // A rotation of four nines has a squared length of 324, so a bone that the evaluation leaves
    // unwritten fails the unit-length check.
    for (auto &q : pose.rotations) q = {9, 9, 9, 9};
    BankAnim_Evaluate(&pose, AnimBank_GetBankAnim(1), 30.0f);
    for (int b = 0; b < BANKANIM_BONES; b++) {
        const Quat &q = pose.rotations[b];
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 4e-3f) << b;
    }
    // Time 30 is the middle key of entry 1, with heading 0.25 and root z 15. The y part is
    // therefore sin(0.25 / 2), and the translation is still in the bank's centimetres.
    EXPECT_NEAR(pose.rotations[0].y, sinf(0.125f), 2e-3f);
    EXPECT_FLOAT_EQ(pose.translations[0].z, 15.0f);
    // Clip events and pose types.
    const AnimClip *clip = AnimBank_GetClip(0);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->eventCount2, 2);
    EXPECT_EQ(clip->eventCount3, 1);
    EXPECT_EQ(AnimBank_GetClip(4), nullptr);
    // The fixture gives slot 0 the poses 1 and 2. With the second argument set, end pose 2 reads
    // as 3, and an id without a slot reads as 4.
    EXPECT_EQ(AnimBank_GetStartPose(0, 0), 1);
    EXPECT_EQ(AnimBank_GetEndPose(0, 0), 2);
    EXPECT_EQ(AnimBank_GetEndPose(0, 1), 3);
    EXPECT_EQ(AnimBank_GetEndPose(14, 0), 4);
    EXPECT_EQ(AnimBank_PosesDiffer(1, 0, 2, 0), 1); // both default
    // Slot 3 plays frames 20 to 100, so its length is 80 while start and end keep the clip's own
    // numbering.
    EXPECT_FLOAT_EQ(AnimBank_GetLength(3), 80.0f);
    EXPECT_FLOAT_EQ(AnimBank_GetStartFrame(3), 20.0f);
    EXPECT_FLOAT_EQ(AnimBank_GetEndFrame(3), 100.0f);

    MemCheck_BeginSection(&unload, "bank unload");
    AnimBank_Unload();
    MemCheck_EndSection(&unload);
    EXPECT_EQ(MemCheck_IsBalanced(&load, &unload), 1);
    EXPECT_EQ(AnimBank_IsLoaded(), 0);
    EXPECT_EQ(AnimInfo_GetBySlot(&i, 0), 0);
    EXPECT_EQ(AnimBallPos_HasSlot(2), 0);
    EXPECT_EQ(AnimMorph_Get(0), nullptr);
    MemCheck_ResetList();
    MemCheck_SetEnabled(was);
}

TEST_F(AnimBankLoadTest, ASecondLoadReplacesTheFirst)
{
    // Counted before any load, so the two loads and the single unload below must together give
    // back every block. A second load that dropped the first set without freeing it would leave
    // extra blocks.
    uint32_t blocks = Heap_GetStats(1, 0)->usedBlocks;
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(Load(1), 0);
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_FE_SLOTS);
    EXPECT_EQ(AnimBallPos_HasSlot(3), 1);
    AnimBank_Unload();
    EXPECT_EQ(Heap_GetStats(1, 0)->usedBlocks, blocks);
}

TEST_F(AnimBankLoadTest, FrontEndSetHasFortyTwoSlotsAndItsOwnIds)
{
    ASSERT_EQ(Load(1), 0);
    EXPECT_EQ(AnimBank_IsFrontEnd(), 1);
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_FE_SLOTS);
    // The front-end ids checked here are 10000 plus the slot, so 10041 is slot 41, the last one.
    EXPECT_EQ(AnimBank_GetSlot(10041), 41);
    EXPECT_EQ(AnimBank_GetAnimId(41), 10041);
    EXPECT_EQ(AnimBank_GetAnimId(42), -1);
    AnimInfo i;
    EXPECT_EQ(AnimInfo_GetBySlot(&i, 41), 1);
    EXPECT_EQ(AnimInfo_GetBySlot(&i, 42), 0);
    // Lookups check the loaded slots, not the match range.
    EXPECT_EQ(AnimBank_GetSlot(1932), -1);
    // Slot 42 would be valid in the match set; here it is the first one past the end.
    EXPECT_EQ(AnimBank_GetSlotRecord(42), nullptr);
    EXPECT_EQ(AnimMorph_Get(42), nullptr);
    EXPECT_NE(AnimMorph_Get(41), nullptr);
    EXPECT_EQ(AnimFacing_HasTrack(42), 0);
    // The front end reads its own ball tracks.
    EXPECT_EQ(AnimBallPos_Has(10002), 1);
    AnimBank_Unload();
    // A front-end file in the match set's place is refused: too few slots is fine, too many is not.
    ASSERT_TRUE(AnimFixture_Write(data.path, AnimFixture_Build(AnimFixture_Make(0)), 1));
    EXPECT_NE(AnimBank_Load(1), 0);
    EXPECT_NE(std::string(AnimBank_GetLastReport()).find("animFE44.xxx"), std::string::npos);
    // A refused load leaves no slots behind, so even the first front-end id finds nothing.
    EXPECT_EQ(AnimBank_GetSlot(10000), -1);
}

TEST_F(AnimBankLoadTest, MissingSubFilesLeaveTheirDataAbsentOnly)
{
    // These four files are optional: the load still returns 0 and the full slot count is there.
    ASSERT_EQ(Load(0, {"AnimData.big", "MorpData.b64", "CSMokDat.b64", "ballanim.b64"}), 0);
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_SLOTS);
    EXPECT_EQ(AnimFacing_HasTrack(5), 0);
    EXPECT_EQ(AnimBank_GetWindowWeight(6, 30.0f), 0.0f);
    EXPECT_EQ(AnimBallPos_HasSlot(2), 0);
    EXPECT_EQ(CutsceneMorph_Get(0), nullptr);
    // The slot still has a morph record, only with null data. Code using it has to test `data`,
    // not just the returned pointer.
    const MorphTrackSet *m = AnimMorph_Get(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data, nullptr);
    // Without a ball track the slot has no contacts.
    AnimInfo i = Info(2);
    EXPECT_EQ(i.infoFlags & ANIMINFO_HAS_CONTACTS, 0);
    EXPECT_EQ(i.contactFrame1, 0.0f);
}

TEST_F(AnimBankLoadTest, MissingTableLeavesNoAnimInfoAndLookupsFailSoftly)
{
    // The report counter is compared with its earlier value, as earlier loads in the same process
    // may already have raised it.
    int reports = AnimBank_GetReportCount();
    EXPECT_NE(Load(0, {"anim44.xxx"}), 0);
    EXPECT_GT(AnimBank_GetReportCount(), reports);
    EXPECT_EQ(AnimBank_IsLoaded(), 0);
    // The keyframe file is present, but its entries are not kept without the table that uses them.
    EXPECT_EQ(AnimBank_GetBankCount(), 0);
    AnimInfoCopy c;
    EXPECT_EQ(AnimBank_CopyInfo(&c, 0), 0);
    EXPECT_EQ(AnimBank_GetSlot(0), -1);
    EXPECT_EQ(AnimBank_GetLength(0), 0.0f);
    // 4 is the same pose that an id without a slot gets; with the set loaded, this call gives 1.
    EXPECT_EQ(AnimBank_GetStartPose(0, 0), 4);
    EXPECT_EQ(AnimBank_GetSideClass(0), 0);
}

// ---- AnimInfo build ----------------------------------------------------------------------

TEST_F(AnimBankLoadTest, InfoBuildAxesUnitsAndTurn)
{
    ASSERT_EQ(Load(), 0);
    // Bank centimetres become game metres with the axes swapped: game x is bank z / 100 and game z
    // is -bank x / 100. Slot 4 adds (0.6, -0.3) from clip 0 and (0.3, 0) from clip 1. Slot 5 turns
    // 1.3 - 1.0 = 0.3 by its facing track, although its clip's root turns 0.5.
    struct Case {
        int slot;
        float dx, dz, turn;
        uint16_t frames, start;
    } cases[] = {
        {0, 0.6f, -0.3f, 0.0f, 60, 0},  // bank (30, 0, 60) cm -> game (0.6, 0, -0.3) m
        {1, 0.3f, 0.0f, 0.5f, 60, 0},   // turn from the root's heading
        {5, 0.3f, 0.0f, 0.3f, 60, 0},   // turn from the facing track, not the root
        {4, 0.9f, -0.3f, 0.5f, 120, 0}, // two parts add up
        {3, 0.8f, 0.0f, 0.0f, 80, 20},  // from frame 20 on
    };
    for (const Case &c : cases) {
        AnimInfo i = Info(c.slot);
        ExpectVec(i.displacement, c.dx, 0.0f, c.dz, 1.0f);
        EXPECT_NEAR(i.turn.y, c.turn, 3e-3f) << c.slot;
        EXPECT_NEAR(i.distance, sqrtf(c.dx * c.dx + c.dz * c.dz), 1e-4f) << c.slot;
        EXPECT_EQ(i.frameCount, c.frames) << c.slot;
        EXPECT_EQ(i.startFrame, c.start) << c.slot;
        ExpectVec(i.referenceOffset, 0, 1, 0, 1);
    }
    // The root start is the last part's start with the root correction.
    ExpectVec(Info(4).rootStart, BANKANIM_ROOT_CORRECTION_X, 0, BANKANIM_ROOT_CORRECTION_Z, 1.0f, 1e-5f);
    // At its start frame of 20, entry 3's root is at z 20. The root start stays in bank axes and
    // centimetres, unlike the displacement.
    ExpectVec(Info(3).rootStart, BANKANIM_ROOT_CORRECTION_X, 0, 20.0f + BANKANIM_ROOT_CORRECTION_Z, 1.0f, 1e-4f);
}

TEST_F(AnimBankLoadTest, InfoContactsFromTheBallTrack)
{
    ASSERT_EQ(Load(), 0);
    // Slot 2: first key at 0, last key on the duration.
    AnimInfo a = Info(2);
    EXPECT_EQ(a.infoFlags & ANIMINFO_HAS_CONTACTS, ANIMINFO_HAS_CONTACTS);
    EXPECT_EQ(a.contactFrame1, 0.0f);
    EXPECT_EQ(a.contactFrame2, 60.0f);
    ExpectVec(a.ballPosition1, 0.3f, 0.2f, -0.1f, 1);
    ExpectVec(a.contact1, 0.3f, 1.2f, -0.1f, 1);
    // Contact 1 is on the first key, so there is no earlier key to take a direction from and (1,
    // 0, 0) stands in. Contact 2 is on the last key, with none after it, and its direction is
    // zero.
    ExpectVec(a.ballDirection1, 1, 0, 0, 1);
    ExpectVec(a.ballPosition2, 0.3f, 0.2f, -0.4f, 1);
    ExpectVec(a.contact2, 0.3f, 1.2f, -1.0f, 1);
    ExpectVec(a.ballDirection2, 0, 0, 0, 1);
    EXPECT_NEAR(a.reachCorner1[0], 0.3f, 1e-5f);
    EXPECT_NEAR(a.reachCorner1[1], -0.1f, 1e-5f);
    EXPECT_NEAR(a.reachCorner2[0], 0.3f, 1e-5f);
    EXPECT_NEAR(a.reachCorner2[1], -1.0f, 1e-5f);

    // Slot 3: first key at 10 (contact at key 1), last key before the end (contact at key n-2).
    AnimInfo b = Info(3);
    EXPECT_EQ(b.contactFrame1, 40.0f);
    EXPECT_EQ(b.contactFrame2, 70.0f);
    ExpectVec(b.contact1, 0.2f, 1.5f, -0.1f, 1);
    // From key 0 to key 1 the ball moves 10 in bank x, which is straight along negative game z.
    ExpectVec(b.ballDirection1, 0, 0, -1, 1);
    ExpectVec(b.contact2, 0.6f, 1.5f, -0.2f, 1);
    ExpectVec(b.ballDirection2, 0.7071068f, 0, -0.7071068f, 1);
    // The reach skips a late first key and an early last key.
    EXPECT_NEAR(b.reachCorner1[0], 0.4f, 1e-5f);
    EXPECT_NEAR(b.reachCorner1[1], -0.1f, 1e-5f);
    EXPECT_NEAR(b.reachCorner2[0], 0.8f, 1e-5f);
    EXPECT_NEAR(b.reachCorner2[1], -0.2f, 1e-5f);
    AnimInfoCopy c = Copy(3);
    // The getters count from the start frame: 40 - 20 = 20 and 70 - 20 = 50, while the record
    // keeps the clip's own frames.
    EXPECT_EQ(AnimInfo_GetContactFrame(&c), 20.0f);
    EXPECT_EQ(AnimInfo_GetSecondContactFrame(&c), 50.0f);

    // Using all keys and a drift widens the box.
    Vector2 c1, c2;
    Vector4 drift = {1.0f, 0, 0, 0}; // 1 m towards game x over the animation
    // The 0.5 is a margin added outwards on each side. The first corner holds the smallest x and
    // the largest z, and the second the opposite, so the margin is subtracted from c1.x but added
    // to c1.y.
    AnimInfo_GetReachBox(3, &drift, 1, 0.5f, &c1, &c2);
    EXPECT_NEAR(c1.x, 0.2f - 0.5f, 1e-4f); // key 0: bank z 0 + root 10 + 0.1 of the drift
    EXPECT_NEAR(c2.x, 2.0f + 0.5f, 1e-4f); // key 3: 20 + root 90 + 0.9 of the drift
    EXPECT_NEAR(c1.y, -0.0f + 0.5f, 1e-4f);
    EXPECT_NEAR(c2.y, -0.3f - 0.5f, 1e-4f);

    // Special slots, and none elsewhere.
    for (int slot : {102, 116, 130, 913, 924, 929, 953, 956})
        EXPECT_EQ(Info(slot).infoFlags & ANIMINFO_SPECIAL, ANIMINFO_SPECIAL) << slot;
    for (int slot : {0, 101, 103, 957})
        EXPECT_EQ(Info(slot).infoFlags & ANIMINFO_SPECIAL, 0) << slot;
}

TEST_F(AnimBankLoadTest, SolveBallOffsetKeepsTheBallOnOneSide)
{
    ASSERT_EQ(Load(), 0);
    float v = 0;
    // Slot 2, game x is bank z (30 cm at every key): to stay at or above 0.5 m
    // the drift must add 0.2 m by key 1 at half time: 0.4 m.
    ASSERT_EQ(AnimInfo_SolveBallOffset(2, 0.5f, 2, 1, 0, &v), 1);
    EXPECT_NEAR(v, 0.4f, 1e-5f);
    // At or below 0.1 m: -0.2 by key 2 (full time) is the tighter of -0.4 and -0.2.
    ASSERT_EQ(AnimInfo_SolveBallOffset(2, 0.1f, 2, 0, 0, &v), 1);
    EXPECT_NEAR(v, -0.4f, 1e-5f);
    // Axis 0 is game z, the negated bank x: keys 1 and 2 at -0.5 and -1.0 m.
    ASSERT_EQ(AnimInfo_SolveBallOffset(2, -0.5f, 0, 1, 0, &v), 1);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    // Slot 0 has no ball track, so there is nothing to solve and the result is 0.
    EXPECT_EQ(AnimInfo_SolveBallOffset(0, 0.0f, 0, 1, 0, &v), 0);
}

// ---- working copies ------------------------------------------------------------------------

TEST_F(AnimBankLoadTest, WorkingCopyOperationsRespectTheirFlagGuards)
{
    ASSERT_EQ(Load(), 0);
    const Vector4 v = {0.5f, 0.0f, -0.8f, 1.0f};
    // Each row holds one operation, the flag bits it adds, the bits that stop it on their own and
    // the bits that let it run. Most of the pairs are not symmetric: SetDisplacement passes with
    // 0x4 while AddDisplacement does not, and AdjustTurn is stopped by 0x4 alone but passes when
    // 0x200 is set with it.
    struct Op {
        const char *name;
        std::function<void(AnimInfoCopy *)> run;
        uint32_t sets;
        std::vector<uint32_t> blockedBy;
        std::vector<uint32_t> passes;
    } ops[] = {
        {"ScaleDistance", [](AnimInfoCopy *c) { AnimInfo_ScaleDistance(c, 1.2f); }, 0x2,
         {0x2, 0x4, 0x100, 0x200, 0x400}, {0x1, 0x8, 0x10}},
        {"ScaleDisplacement", [&](AnimInfoCopy *c) { AnimInfo_ScaleDisplacement(c, &v); }, 0x4,
         {0x2, 0x4, 0x200, 0x400}, {0x8, 0x100}},
        {"SetDisplacement", [&](AnimInfoCopy *c) { AnimInfo_SetDisplacement(c, &v); }, 0x104,
         {0x2, 0x200, 0x400}, {0x4, 0x8}},
        {"AddDisplacement", [&](AnimInfoCopy *c) { AnimInfo_AddDisplacement(c, &v); }, 0x104,
         {0x2, 0x4, 0x200, 0x400}, {0x8, 0x100}},
        {"SetTurn", [](AnimInfoCopy *c) { AnimInfo_SetTurn(c, 0.7f); }, 0x8, {0x8, 0x400}, {0x2, 0x4, 0x200}},
        {"SetTurnAtContact", [](AnimInfoCopy *c) { AnimInfo_SetTurnAtContact(c, 0.7f); }, 0x8, {0x8, 0x400},
         {0x2}},
        {"AdjustTurn", [](AnimInfoCopy *c) { AnimInfo_AdjustTurn(c, 0.3f); }, 0x400, {0x8, 0x2, 0x4},
         {0x4 | 0x200, 0x100, 0x400}},
        {"AlignContact", [&](AnimInfoCopy *c) { AnimInfo_AlignContact(c, &v, 1.85f); }, 0x200, {0x2, 0x4},
         {0x8, 0x200, 0x400}},
    };
    for (const Op &op : ops) {
        for (uint32_t f : op.blockedBy) {
            // Slot 3 has contacts, so only the flag can stop the operation. The whole copy is
            // compared, which means a blocked call may not touch the flags either.
            AnimInfoCopy c = Copy(3);
            c.runtimeFlags = f;
            AnimInfoCopy before = c;
            op.run(&c);
            EXPECT_EQ(memcmp(&c, &before, sizeof(c)), 0) << op.name << " with " << f;
        }
        for (uint32_t f : op.passes) {
            AnimInfoCopy c = Copy(3);
            c.runtimeFlags = f;
            AnimInfoCopy before = c;
            op.run(&c);
            // The earlier bits must survive beside the new ones. The second check makes sure that
            // the record changed too, and not just its flags.
            EXPECT_EQ(c.runtimeFlags, f | op.sets) << op.name << " with " << f;
            EXPECT_NE(memcmp(&c.info, &before.info, sizeof(c.info)), 0) << op.name << " with " << f;
        }
    }
    // Without contacts the contact operations change nothing.
    AnimInfoCopy none = Copy(0);
    // Slot 0 has no ball track and therefore no contacts; the calls return 0 and set no flag, so
    // later operations are not blocked.
    EXPECT_EQ(AnimInfo_AdjustTurn(&none, 0.3f), 0u);
    EXPECT_EQ(AnimInfo_AlignContact(&none, &v, 1.85f), 0u);
    EXPECT_EQ(none.runtimeFlags, 0u);
    Vector4 o;
    AnimInfo_GetContactOffset(&o, &none, 1.85f);
    // w is 0 here, which sets "no contact" apart from a contact at the origin, where w would be 1.
    ExpectVec(o, 0, 0, 0, 0);
}

TEST_F(AnimBankLoadTest, WorkingCopyValuesAndMirrorRules)
{
    ASSERT_EQ(Load(), 0);
    AnimInfoCopy plain = Copy(3);
    AnimInfoCopy m = Copy(3);
    AnimInfo_SetMirrored(&m, 1);
    EXPECT_EQ(AnimInfo_IsMirrored(&m), 1);
    EXPECT_EQ(m.runtimeFlags, (uint32_t)ANIMINFO_MIRRORED);
    Vector4 a, b;

    // Getters negate game z and the turn when mirrored.
    AnimInfo_GetBallDirection(&a, &plain);
    // Slot 3 suits this test, as both of its ball directions and its first contact have a z other
    // than 0. A getter that forgot to negate would show.
    AnimInfo_GetBallDirection(&b, &m);
    EXPECT_FLOAT_EQ(b.z, -a.z);
    AnimInfo_GetSecondBallDirection(&a, &plain);
    AnimInfo_GetSecondBallDirection(&b, &m);
    EXPECT_FLOAT_EQ(b.z, -a.z);
    AnimInfo_GetContactOffset(&a, &plain, 1.85f);
    AnimInfo_GetContactOffset(&b, &m, 1.85f);
    EXPECT_FLOAT_EQ(b.z, -a.z);
    // At height 1.85 the contact comes back unscaled; other heights scale against it.
    ExpectVec(a, plain.info.contact1.x, plain.info.contact1.y, plain.info.contact1.z, 1, 1e-5f);
    AnimInfo_GetContactOffsetLocal(&a, &plain, 1.85f);
    // Contact 1 is (0.2, 1.5, -0.1) and the ball's own offset (0, 0.5, -0.1). Their difference
    // leaves the root's 0.2 m of travel from frame 20 to 40 and the height of 1.
    ExpectVec(a, 0.2f - 0.0f, 1.0f, -0.1f + 0.1f, 1); // the root at the contact
    // Contact offset at other heights scales the ball's offset and the height only.
    AnimInfo_GetContactOffset(&a, &plain, 0.925f);
    // 0.925 is half of 1.85, so the y of 1.5 is halved to 0.75.
    EXPECT_NEAR(a.y, 0.75f, 1e-4f);

    // Setting the turn on a mirrored copy stores it negated.
    AnimInfo_SetTurn(&m, 0.5f);
    // The getter negates again, so a caller reads back the 0.5 it set and does not see the stored
    // sign.
    EXPECT_FLOAT_EQ(m.info.turn.y, -0.5f);
    EXPECT_FLOAT_EQ(AnimInfo_GetTurn(&m), 0.5f);
    // Displacements given by a caller are mirror-adjusted in z.
    AnimInfoCopy d = Copy(0);
    // The mirror flag has to be set before the displacement, because the sign of z is settled when
    // the value is stored.
    AnimInfo_SetMirrored(&d, 1);
    Vector4 target = {0.4f, 0.0f, 0.3f, 1.0f};
    AnimInfo_SetDisplacement(&d, &target);
    EXPECT_FLOAT_EQ(d.info.displacement.z, -0.3f);
    AnimInfo_GetDisplacement(&a, &d);
    EXPECT_FLOAT_EQ(a.z, 0.3f);
    EXPECT_FLOAT_EQ(a.x, 0.4f);
    // The distance follows the new displacement: sqrt(0.16 + 0.09) = 0.5.
    EXPECT_FLOAT_EQ(AnimInfo_GetDistance(&d), 0.5f);

    // Scaling the distance stretches the contacts about the ball.
    AnimInfoCopy s = Copy(2);
    // The argument is the wanted distance in metres, not a factor. Going from 0.6 to 1.2 doubles
    // the path, so contact 2, 0.6 behind the ball's -0.4, moves to -0.4 - 1.2 = -1.6.
    AnimInfo_ScaleDistance(&s, 1.2f); // from 0.6 m
    ExpectVec(s.info.displacement, 0, 0, -1.2f, 1);
    EXPECT_NEAR(s.info.contact2.z, -0.4f + (-1.0f + 0.4f) * 2.0f, 1e-5f);
    // A zero x displacement scales x by 0 and still scales z.
    AnimInfoCopy z = Copy(2);
    Vector4 half = {5.0f, 0, -0.3f, 1};
    // Slot 2 moves only in z, so the x ratio 5 / 0 has no value and 0 is used. The z ratio is -0.3
    // / -0.6 = 0.5.
    AnimInfo_ScaleDisplacement(&z, &half);
    EXPECT_FLOAT_EQ(z.info.displacement.x, 0.0f);
    EXPECT_NEAR(z.info.displacement.z, -0.3f, 1e-6f);
    // Frame counts rescale the contact frames about the start frame.
    AnimInfoCopy f = Copy(3);
    AnimInfo_SetFrameCount(&f, 160);
    // 160 frames are twice the 80 of slot 3. The contact at 40 is 20 after the start, so it moves
    // to 20 + 40 = 60.
    EXPECT_FLOAT_EQ(f.info.contactFrame1, 20.0f + 20.0f * 2.0f);
    EXPECT_EQ(f.runtimeFlags, (uint32_t)ANIMINFO_FRAMES_SET);
    // Target and facing override read back only when set.
    AnimInfoCopy t = Copy(0);
    AnimInfo_GetTarget(&a, &t);
    // An unset target reads as zeros with w 0, so callers can tell it from a real target, whose w
    // is 1.
    ExpectVec(a, 0, 0, 0, 0);
    EXPECT_EQ(AnimInfo_GetFacingOverride(&t), 0.0f);
    AnimInfo_SetTarget(&t, &target);
    AnimInfo_SetFacingOverride(&t, 1.5f);
    AnimInfo_GetTarget(&a, &t);
    ExpectVec(a, 0.4f, 0, 0.3f, 1);
    EXPECT_EQ(AnimInfo_GetFacingOverride(&t), 1.5f);
    // Aligning the contact slides the whole path so contact 1 meets the target.
    AnimInfoCopy al = Copy(2);
    Vector4 goal = {1.0f, 0, 2.0f, 1};
    // Contact 1 starts at x 0.3 and z -0.1, so the path moves by 0.7 in x and 2.1 in z. Only these
    // two are checked; the goal's height plays no part in the test.
    AnimInfo_AlignContact(&al, &goal, 1.85f);
    AnimInfo_GetContactOffset(&a, &al, 1.85f);
    EXPECT_NEAR(a.x, 1.0f, 1e-5f);
    EXPECT_NEAR(a.z, 2.0f, 1e-5f);
    EXPECT_EQ(al.info.infoFlags & ANIMINFO_ALIGNED, ANIMINFO_ALIGNED);
    // The bank's own records never change.
    AnimInfo own = Info(2);
    EXPECT_EQ(own.infoFlags & ANIMINFO_ALIGNED, 0);
    // Copies start without runtime flags, whatever the caller's copy held.
    AnimInfoCopy again = al;
    ASSERT_EQ(AnimBank_CopyInfo(&again, 2), 1);
    EXPECT_EQ(again.runtimeFlags, 0u);
}

TEST_F(AnimBankLoadTest, RaiseOperationsFollowTheWindow)
{
    ASSERT_EQ(Load(), 0);
    // Slot 6 has the window 10/30/50 but no ball track: the raise is kept, no contact moves.
    AnimInfoCopy c = Copy(6);
    AnimInfo_RaiseContactByWindow(&c, 0.4f, 6);
    EXPECT_EQ(c.runtimeFlags, (uint32_t)ANIMINFO_RAISED);
    EXPECT_FLOAT_EQ(AnimInfo_GetRaise(&c), 0.4f);
    // Frame 20 (start 0) lies in (10, 50]: weight 0.5 gives raise h / 0.5.
    AnimInfoCopy at = Copy(6);
    // The stored raise is the one at the window's peak: 0.8 times the weight 0.5 at frame 20 gives
    // the 0.4 asked for.
    AnimInfo_RaiseContactAt(&at, 0.4f, 20.0f, 6);
    EXPECT_FLOAT_EQ(AnimInfo_GetRaise(&at), 0.8f);
    AnimInfoCopy out = Copy(6);
    // Frame 10 is the window's first edge, where the weight is 0. It counts as outside, so nothing
    // is divided by that weight and no flag is set.
    AnimInfo_RaiseContactAt(&out, 0.4f, 10.0f, 6);
    EXPECT_EQ(out.runtimeFlags, 0u);
    EXPECT_EQ(AnimInfo_GetRaise(&out), 0.0f);
    // Without a window nothing is raised by a contact test.
    AnimInfoCopy w = Copy(7);
    AnimInfo_RaiseContact(&w, 0.4f, 7);
    EXPECT_EQ(w.runtimeFlags, 0u);
}

// ---- facing tracks and windows ---------------------------------------------------------------

TEST_F(AnimBankLoadTest, WindowWeightsRiseAndFall)
{
    ASSERT_EQ(Load(), 0);
    struct Case {
        // The weight climbs as (t - 10) / 20 up to the peak at 30 and falls as (50 - t) / 20 after
        // it, so 20 and 40 both give 0.5.
        float t, w;
    } cases[] = {{0, 0}, {10, 0}, {20, 0.5f}, {30, 1}, {40, 0.5f}, {50, 0}, {51, 0}};
    for (const Case &c : cases) EXPECT_FLOAT_EQ(AnimBank_GetWindowWeight(6, c.t), c.w) << c.t;
    EXPECT_EQ(AnimBank_HasWindow(6), 1);
    EXPECT_EQ(AnimBank_HasWindow(7), 0); // peak -1
    EXPECT_EQ(AnimBank_GetWindowWeight(7, 30), 0.0f);
    // Slot 5 has a facing track but no window. Having a track says nothing about having a window.
    EXPECT_EQ(AnimBank_GetWindowWeight(5, 30), 0.0f);
    // The frame is cut to a whole number first and must then lie above 10 and not above 50. That
    // is why 10.5 still fails and 11 is the first to pass.
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(6, 10.0f), 0);
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(6, 10.5f), 0); // truncated to 10
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(6, 11.0f), 1);
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(6, 50.0f), 1);
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(6, 51.0f), 0);
    EXPECT_EQ(AnimBank_ContactInRaiseWindow(6), 0); // no contacts: contact frame 0
}

TEST_F(AnimBankLoadTest, FacingAnglesWrapAcrossZero)
{
    ASSERT_EQ(Load(), 0);
    // Angles are stored in 16 bits, 65536 steps to a full turn or about 0.0001 rad each. One
    // stored angle may be off by one step, and a difference of two angles by two.
    const float step = 2 * kPi / 65536;
    EXPECT_EQ(AnimFacing_HasTrack(6), 1);
    EXPECT_EQ(AnimFacing_HasTrack(0), 0);
    // 350 and 10 degrees: halfway is 0, never 180.
    float mid = AnimFacing_GetAngle(6, 10.0f);
    // Halfway may come out just above 0 or just below 2 pi. The smaller of the two distances
    // measures the error round the circle.
    EXPECT_LT(fminf(mid, 2 * kPi - mid), 1e-3f);
    // A quarter of the way through the 20 degrees from 350 is 355; at three quarters it is 365,
    // which reads as 5.
    float quarter = AnimFacing_GetAngle(6, 5.0f);
    EXPECT_NEAR(quarter, 355.0f * kPi / 180.0f, 1e-3f);
    EXPECT_NEAR(AnimFacing_GetAngle(6, 15.0f), 5.0f * kPi / 180.0f, 1e-3f);
    EXPECT_NEAR(AnimFacing_GetAngle(6, -5.0f), 350.0f * kPi / 180.0f, 1e-3f); // before the first key
    EXPECT_NEAR(AnimFacing_GetAngle(6, 99.0f), 10.0f * kPi / 180.0f, 1e-3f);  // after the last
    // -0.5 is stored as 2pi - 0.5; 7.0 as 7.0 - 2pi.
    EXPECT_NEAR(AnimFacing_GetAngle(7, 0.0f), 2 * kPi - 0.5f, step);
    EXPECT_NEAR(AnimFacing_GetAngle(7, 10.0f), 7.0f - 2 * kPi, step);
    EXPECT_NEAR(AnimFacing_GetTotalTurn(5), 0.3f, 2 * step);
    // The total is the short way, 20 degrees, and not the 340 that subtracting the stored angles
    // would suggest.
    EXPECT_NEAR(AnimFacing_GetTotalTurn(6), 20.0f * kPi / 180.0f, 2 * step);
    EXPECT_EQ(AnimFacing_GetTotalTurn(0), 0.0f);
}

TEST_F(AnimBankLoadTest, MirrorRotationsAreBuiltWithTheFacingTracks)
{
    ASSERT_EQ(Load(), 0);
    const float h = 0.70710677f;
    const Quat *yp = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Y_POS);
    const Quat *zn = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Z_NEG);
    ASSERT_NE(yp, nullptr);
    EXPECT_NEAR(yp->y, h, 1e-6f);
    EXPECT_NEAR(yp->w, h, 1e-6f);
    EXPECT_NEAR(zn->z, -h, 1e-6f);
    // A = Y- x Z-, B = Z+ x Y+: B undoes A.
    Quat ab;
    Quaternion_Multiply(&ab, AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_A),
                        AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_B));
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when the two
    // cancel.
    EXPECT_NEAR(fabsf(ab.w), 1.0f, 1e-5f);
    const Quat *a = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_A);
    // The sign of x fixes the order of the product: Y- times Z- gives 0.5, and swapping the
    // factors would give -0.5. y, z and w are the same either way.
    EXPECT_NEAR(a->x, 0.5f, 1e-6f);
    EXPECT_NEAR(a->y, -0.5f, 1e-6f);
    EXPECT_NEAR(a->z, -0.5f, 1e-6f);
    EXPECT_NEAR(a->w, 0.5f, 1e-6f);
    EXPECT_EQ(AnimBank_GetMirrorRotation(6), nullptr);
}

// ---- morphs ------------------------------------------------------------------------------

TEST_F(AnimBankLoadTest, MorphRecordsIndexTheirTracks)
{
    ASSERT_EQ(Load(), 0);
    const MorphTrackSet *m = AnimMorph_Get(0);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->data, nullptr);
    // Targets 3 and 7; target 40 and the keyless track are skipped.
    EXPECT_EQ(MorphTrack_GetCount(m), 2);
    // The tracks are pointers into the record's own bytes, not copies, and stay valid only as long
    // as the data does.
    EXPECT_EQ(m->tracks[0], m->data);
    uint16_t target;
    // The second kept track starts after the 20 bytes of target 3, the 12 of target 40 and the 4
    // of the keyless track. Skipped tracks still have to be stepped over by their full size.
    memcpy(&target, m->tracks[1], 2);
    EXPECT_EQ(target, 7);
    // A slot marked -1 has a record without data, whereas a slot outside the bank, as below, gets
    // no record at all.
    EXPECT_EQ(AnimMorph_Get(1)->data, nullptr);
    EXPECT_EQ(MorphTrack_GetCount(AnimMorph_Get(2)), 1);
    EXPECT_EQ(AnimMorph_Get(1086), nullptr);
    EXPECT_EQ(AnimMorph_Get(-1), nullptr);
    // Cutscene morphs by index and name.
    EXPECT_EQ(CutsceneMorph_GetCount(), 13);
    EXPECT_STREQ(CutsceneMorph_GetName(12), "SPC_01_MOK");
    EXPECT_EQ(CutsceneMorph_GetName(13), nullptr);
    EXPECT_EQ(CutsceneMorph_GetIndex(-1), -1);
    ASSERT_NE(CutsceneMorph_Get(12), nullptr);
    EXPECT_EQ(MorphTrack_GetCount(CutsceneMorph_Get(12)), 1);
    EXPECT_EQ(CutsceneMorph_Get(13), nullptr);
}

TEST(MorphTrackTest, IndexWalksTracksAndRefusesBadOnes)
{
    std::string good = AnimFixture_MorphTrack(1, {{0, 1}}) + AnimFixture_MorphTrack(35, {{0, 1}}) +
                       AnimFixture_MorphTrack(2, {{0, 1}, {5, 2}});
    MorphTrackSet set;
    ASSERT_EQ(MorphTrack_Index(&set, good.data(), (uint32_t)good.size()), MORPHTRACK_OK);
    EXPECT_EQ(MorphTrack_GetCount(&set), 2);
    // Tracks 1 and 35 take 4 + 8 = 12 bytes each, so the track for target 2 starts at 24. Target
    // 35 is skipped, which makes 34 the highest possible one.
    EXPECT_EQ(set.tracks[1], reinterpret_cast<const uint8_t *>(good.data()) + 24);
    // 36 tracks: the set keeps the first 35.
    std::string many;
    // The tracks share target 0 and are still counted one by one; only the limit on entries stops
    // the count.
    for (int i = 0; i < 36; i++) many += AnimFixture_MorphTrack(0, {{0, 1}});
    ASSERT_EQ(MorphTrack_Index(&set, many.data(), (uint32_t)many.size()), MORPHTRACK_OK);
    EXPECT_EQ(MorphTrack_GetCount(&set), 35);
    std::string negative = AnimFixture_MorphTrack(1, {{0, 1}});
    // Bytes 2 and 3 hold the key count, and 0xFFFF reads as -1 in a signed 16-bit value.
    negative[2] = (char)0xFF;
    negative[3] = (char)0xFF;
    struct Case {
        const char *what;
        std::string bytes;
        int result;
    } bad[] = {
        {"keys past the data", good.substr(0, good.size() - 1), MORPHTRACK_SHORT},
        {"header cut", good + "ab", MORPHTRACK_SHORT},
        {"negative key count", negative, MORPHTRACK_BAD_COUNT},
    };
    for (const Case &c : bad) {
        // `set` still holds the 35 tracks from the good data when the first bad case runs, so a
        // refused call has to clear it and not merely leave it alone.
        EXPECT_EQ(MorphTrack_Index(&set, c.bytes.data(), (uint32_t)c.bytes.size()), c.result) << c.what;
        EXPECT_EQ(set.data, nullptr) << c.what;
        EXPECT_EQ(MorphTrack_GetCount(&set), 0) << c.what;
    }
}

// ---- ball tracks ---------------------------------------------------------------------------

TEST_F(AnimBankLoadTest, BallTrackCodesSnappingAndMirroring)
{
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(AnimBallPos_Has(2), 1);
    EXPECT_EQ(AnimBallPos_Has(0), 0);
    EXPECT_EQ(AnimBallPos_GetKeyCount(3), 4u);
    EXPECT_EQ(AnimBallPos_GetKeyCount(1086), 0u);
    Matrix root;
    MathFunctions_MatrixIdentity(&root);
    // A root away from the origin, with a different value on each axis, shows whether the offset
    // is added to it and on the right axis.
    root.m[12] = 5.0f;
    root.m[13] = 2.0f;
    root.m[14] = -1.0f;
    // The offsets are track centimetres / 100 in the bank's own axes, without the swap the
    // AnimInfo records use. Time 25 is halfway from key 10 to key 40, where x goes from 0 to 10,
    // so 0.05. Inner keys report BETWEEN even when hit exactly; the end keys have codes of their
    // own.
    struct Case {
        int slot;
        float t;
        int code;
        float x, y, z; // expected ball offset in metres (before the root)
    } cases[] = {
        {0, 10, ANIMBALLPOS_NO_TRACK, 0, 0, 0},
        {3, 5, ANIMBALLPOS_BEFORE, 0, 0, 0},
        {3, 10, ANIMBALLPOS_FIRST, 0, 0.5f, 0},
        {3, 10.09f, ANIMBALLPOS_FIRST, 0, 0.5f, 0}, // within 0.1 snaps to the key
        {3, 25, ANIMBALLPOS_BETWEEN, 0.05f, 0.5f, 0},
        {3, 39.95f, ANIMBALLPOS_BETWEEN, 0.1f, 0.5f, 0},
        {3, 70, ANIMBALLPOS_BETWEEN, 0.2f, 0.5f, 0.1f},
        {3, 89.9f, ANIMBALLPOS_LAST, 0.3f, 0.5f, 0.2f},
        {3, 95, ANIMBALLPOS_AFTER, 0, 0, 0},
    };
    for (const Case &c : cases) {
        AnimBallSample s;
        memset(&s, 0, sizeof(s));
        EXPECT_EQ(AnimBallPos_EvalSlot(&s, c.slot, c.t, 0, nullptr, 0.0f, &root, nullptr, 1.0f), c.code) << c.t;
        EXPECT_EQ(s.code, c.code);
        if (c.code == ANIMBALLPOS_NO_TRACK) continue;
        // Before the first key and after the last, the expected offset is 0: the ball sits on the
        // root itself.
        EXPECT_NEAR(s.ball.m[12], 5.0f + c.x, 1e-5f) << c.t;
        EXPECT_NEAR(s.ball.m[13], 2.0f + c.y, 1e-5f) << c.t;
        EXPECT_NEAR(s.ball.m[14], -1.0f + c.z, 1e-5f) << c.t;
        EXPECT_EQ(AnimBallPos_IsOnTrack(c.code), c.code >= 3 && c.code <= 5);
    }
    // Mirrored: the offset goes through the mirror matrix (x, -y, -z) before the facing turn.
    AnimBallSample s;
    // The offset at 70 is (0.2, 0.5, 0.1), which the mirror makes (0.2, -0.5, -0.1).
    AnimBallPos_EvalSlot(&s, 3, 70, 1, nullptr, 0.0f, &root, nullptr, 1.0f);
    EXPECT_NEAR(s.ball.m[12], 5.2f, 1e-5f);
    EXPECT_NEAR(s.ball.m[13], 1.5f, 1e-5f);
    EXPECT_NEAR(s.ball.m[14], -1.1f, 1e-5f);
    AnimBallPos_EvalSlot(&s, 3, 70, 0, nullptr, kPi / 2, &root, nullptr, 1.0f);
    EXPECT_NEAR(s.ball.m[12], 5.0f + 0.1f, 1e-5f); // (0.2, 0.1) turned a quarter about y
    EXPECT_NEAR(s.ball.m[14], -1.0f - 0.2f, 1e-5f);
    // Scale: the track offset by the full scale, the root height by (scale + 1) / 2.
    AnimBallPos_EvalSlot(&s, 3, 10, 0, nullptr, 0.0f, &root, nullptr, 2.0f);
    // The root height 2 is scaled by (2 + 1) / 2 = 1.5 to 3, and the offset 0.5 by 2 to 1, so 4 in
    // total.
    EXPECT_NEAR(s.ball.m[13], 2.0f * 1.5f + 1.0f, 1e-5f);
    // Orientation relative to the reference key (key 1 here, as key 0 starts late).
    AnimBallPos_EvalSlot(&s, 3, 40, 0, nullptr, 0.0f, &root, nullptr, 1.0f);
    EXPECT_NEAR(s.ball.m[0], 1.0f, 1e-5f);
    EXPECT_NEAR(s.ball.m[10], 1.0f, 1e-5f);
    // With the rotation switch off the orientation is the facing turn alone.
    AnimBallPosSettings off = {1, 0, 0, 0};
    // The settings are shared by the whole module and not tied to one call, so the defaults have
    // to go back in before the next evaluation.
    AnimBallPos_SetSettings(&off);
    AnimBallPos_EvalSlot(&s, 3, 70, 0, nullptr, 0.0f, &root, nullptr, 1.0f);
    EXPECT_NEAR(s.ball.m[0], 1.0f, 1e-6f);
    AnimBallPosSettings def;
    AnimBallPos_DefaultSettings(&def);
    AnimBallPos_SetSettings(&def);
    AnimBallPos_EvalSlot(&s, 3, 70, 0, nullptr, 0.0f, &root, nullptr, 1.0f);
    // The key at 70 is a half turn and the reference key at 40 a quarter. The difference is a
    // quarter turn, whose cosine is 0.
    EXPECT_NEAR(s.ball.m[0], 0.0f, 1e-5f); // a quarter turn past the reference
    // First and final balls: the contact keys as the track gives them.
    ASSERT_EQ(AnimBallPos_GetFirstBall(&s, 3), 1);
    EXPECT_EQ(s.code, ANIMBALLPOS_FIRST);
    // The code says FIRST although this is key 1, because key 0 comes at 10 and not at 0. The
    // matrix holds raw track centimetres here, so x is 10 and not 0.1.
    EXPECT_EQ(s.time, 40.0f);
    EXPECT_FLOAT_EQ(s.ball.m[12], 10.0f);
    ASSERT_EQ(AnimBallPos_GetFinalBall(&s, 3), 1);
    EXPECT_EQ(s.code, ANIMBALLPOS_LAST);
    EXPECT_EQ(s.time, 70.0f); // the last key is not at the end time
    ASSERT_EQ(AnimBallPos_GetFinalBall(&s, 2), 1);
    // Slot 2's last key is exactly at its end time of 60 and is used itself. Slot 3 ends at 100
    // with its last key at 90, so it falls back to the key at 70.
    EXPECT_EQ(s.time, 60.0f);
    EXPECT_EQ(AnimBallPos_GetFirstBall(&s, 0), 0);
    EXPECT_EQ(s.code, 0);
}

TEST(AnimBallPosTest, EvaluationNeedsNoBoundMathLibrary)
{
    // The engine without the vector library: its stubs end the program, so
    // evaluating here proves the track code does not call them.
    TestEngine_Start();
    AnimFixture f = AnimFixture_Make(0);
    std::vector<uint8_t> image = AnimBankWriter_BallTracks(f.ballSlots, f.ballTracks, f.ballEnds);
    AnimBallPos_Init(nullptr);
    // With 0 as the third argument the image stays the vector's, which must outlive the tracks;
    // the other tests pass 1 together with a heap block and leave the block to the loader.
    ASSERT_EQ(AnimBallPos_LoadImage(image.data(), (uint32_t)image.size(), 0, "tracks"), 0);
    AnimBallSample s;
    Matrix p;
    MathFunctions_MatrixIdentity(&p);
    EXPECT_EQ(AnimBallPos_EvalSlot(&s, 3, 55, 1, nullptr, 0.3f, &p, &p, 1.2f), ANIMBALLPOS_BETWEEN);
    // Both matrices may be null.
    EXPECT_EQ(AnimBallPos_EvalSlot(&s, 2, 0, 0, nullptr, 0.0f, nullptr, nullptr, 1.0f), ANIMBALLPOS_FIRST);
    AnimBallPos_Unload();
    TestEngine_Stop();
}

// ---- properties -----------------------------------------------------------------------------

TEST_F(AnimBankLoadTest, PropertyKindsAndDefaults)
{
    ASSERT_EQ(Load(), 0);
    // The readers over a plain row: no flags, play mode 1, rates 1, no direction.
    AnimPropRow plain{};
    plain.animId = 0;
    plain.playMode = 1;
    plain.rate79 = plain.rate81 = 1.0f;
    plain.direction27 = plain.direction28 = 16;
    ASSERT_EQ(AnimFlags_SetRow(0, &plain), 1);
    struct Case {
        int property, kind;
        int mirrored;
        int value; // integer reading (floats compared through their value)
    } cases[] = {
        {3, 0, 0, 0},   {4, 0, 0, 0},     {2, 1, 0, 1},   {79, 2, 0, 1}, {81, 2, 0, 1}, {22, 5, 0, 0},
        {23, 5, 0, 0},  {84, 6, 0, 0},    {27, 9, 0, 16}, {27, 9, 1, 16}, {28, 9, 1, 16},
    };
    for (const Case &c : cases) {
        // The reader writes an int or a float through the same pointer, and the returned kind
        // tells which: 2 means float. The -7 put in first shows up if nothing is written.
        union {
            int i;
            float f;
        } holder;
        holder.i = -7;
        EXPECT_EQ(AnimFlags_GetAnimProperty(&holder, 0, c.mirrored, c.property), c.kind) << c.property;
        if (c.kind == 2)
            EXPECT_EQ(holder.f, (float)c.value) << c.property;
        else
            EXPECT_EQ(holder.i, c.value) << c.property;
    }
    // Move-list kinds through a property row's descriptor: not written.
    int v = -7;
    EXPECT_EQ(AnimFlags_GetAnimProperty(&v, 0, 0, 86), 7);
    EXPECT_EQ(v, -7);
    // Ids without a slot read as "not set".
    EXPECT_EQ(AnimFlags_Test(&v, 14, 3), 0);
    EXPECT_EQ(AnimFlags_GetValue2(&v, 14, 2), 0);
    AnimFlags_GetDirectionMirrored(&v, 14, 1, 27);
    EXPECT_EQ(v, 16);
    // Wrong numbers give each reader's default.
    float fl = -1;
    AnimFlags_GetFloat(&fl, 0, 80);
    EXPECT_EQ(fl, 0.0f);
    AnimFlags_GetDirection(&v, 0, 29);
    EXPECT_EQ(v, 16);
    AnimFlags_GetMoveRowProperty(&v, 0, 87);
    EXPECT_EQ(v, 0);
    v = -7;
    EXPECT_EQ(AnimFlags_GetMoveRowProperty(&v, 0, 2), 1);
    EXPECT_EQ(v, 0); // kind 1 but not property 0
    // Moves: through the row or through the move's animation.
    EXPECT_EQ(AnimFlags_GetMoveProperty(&v, 3, 1), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(AnimFlags_GetMoveProperty(&v, 1452, 0), 1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(AnimFlags_GetMoveProperty(&v, 3, 27), 9);
    EXPECT_EQ(v, 16);
    // The other argument packings read alike.
    int b = 0, c = 0, d = 0, e = 0, g = 0;
    AnimMoveQuery q = {&g, 3, 1};
    AnimFlags_GetMovePropertyB(3, 1, &b);
    AnimFlags_GetMovePropertyC(1, 3, &c);
    AnimFlags_GetMovePropertyD(&d, 1, 3);
    AnimFlags_GetMovePropertyE(3, &e, 1);
    EXPECT_EQ(AnimFlags_GetMovePropertyF(&q), 0);
    EXPECT_EQ(b + c + d + e + g, 5);
    // Descriptors.
    EXPECT_EQ(AnimFlags_GetSource(0), 0);
    EXPECT_EQ(AnimFlags_GetSource(2), 1);
    EXPECT_EQ(AnimFlags_GetSource(88), 0);
    EXPECT_EQ(AnimFlags_GetDescribed(101), 1);
    EXPECT_EQ(AnimFlags_GetDescribed(103), 0);
    EXPECT_EQ(AnimFlags_GetExtra(102), 1);
    EXPECT_EQ(AnimFlags_GetExtra(101), 0);
}

TEST(AnimFlagsTest, TransitionClassesForAFreshMan)
{
    // A man who has played nothing yet: no property 3, fresh, not finishing.
    struct Case {
        int kind, cls;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 2}, {4, 1}, {5, 2}, {-1, 2}};
    // A null man is accepted and stands for the fresh one. Kind -1 gets class 2, as 0, 3 and 5 do.
    for (const Case &c : cases) EXPECT_EQ(AnimFlags_GetTransitionClass(nullptr, c.kind), c.cls) << c.kind;
}

// ---- refused files ----------------------------------------------------------------------------

std::vector<uint8_t> Big(const std::vector<std::string> &entries)
{
    // The entry names are made up, so what a reader finds is settled by the order of the entries,
    // with the index first where the format has one.
    std::vector<BigWriterEntry> e;
    for (size_t i = 0; i < entries.size(); i++) e.push_back({"e" + std::to_string(i), entries[i]});
    return BigWriter_Build(e);
}
std::string Str(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }
// Overwrites four bytes in place in the machine's byte order and does not grow the string, so `at`
// + 4 must lie within it.
void Put32(std::string &s, size_t at, uint32_t v) { memcpy(&s[at], &v, 4); }
void PutF(std::string &s, size_t at, float v) { memcpy(&s[at], &v, 4); }
std::string Index(std::vector<int32_t> v)
{
    // The count comes first and then one 32-bit number per item. Index({0}) is thus 8 bytes, and
    // cutting it to 6 ends in the middle of its only number.
    std::string s(4 + 4 * v.size(), '\0');
    Put32(s, 0, (uint32_t)v.size());
    for (size_t i = 0; i < v.size(); i++) Put32(s, 4 + 4 * i, (uint32_t)v[i]);
    return s;
}

// Copies an image into the engine heap, because the parsers given such a block take it over, also
// when they refuse it. The extra byte keeps the request above 0 for an empty image.
void *Block(const std::vector<uint8_t> &bytes)
{
    void *b = Heap_Alloc((uint32_t)bytes.size() + 1);
    memcpy(b, bytes.data(), bytes.size());
    return b;
}

struct Corruption {
    const char *what;
    std::vector<uint8_t> bytes;
};

// Feeds images straight to the parsers, without files, so only the engine is started. Each test
// first has damaged images refused and counts reports and heap blocks around every try; several
// then parse a good image to show that the refusals left the reader usable.
class AnimReaderTest : public ::testing::Test {
protected:
    void SetUp() override { TestEngine_Start(32u << 20); }
    void TearDown() override
    {
        AnimBank_Unload();
        TestEngine_Stop();
    }
    // Each corruption is refused with a report naming the file, and every
    // arena block taken is given back.
    template <typename Reader>
    void ExpectRefused(const std::vector<Corruption> &cases, Reader read)
    {
        for (const Corruption &c : cases) {
            // The statistics are copied, since Heap_GetStats returns a pointer and a later call
            // may change what it points to.
            HeapStats before = *Heap_GetStats(1, 0);
            int reports = AnimBank_GetReportCount();
            EXPECT_NE(read(c.bytes), 0) << c.what;
            // Exactly one report per refusal, so an error noticed at two levels may not be
            // reported twice.
            EXPECT_EQ(AnimBank_GetReportCount(), reports + 1) << c.what;
            EXPECT_NE(std::string(AnimBank_GetLastReport()).find("\"fixture\""), std::string::npos) << c.what;
            // `read` allocates the image itself, so equal counts mean that the parser freed the
            // input as well as anything it had built before it gave up.
            EXPECT_EQ(Heap_GetStats(1, 0)->usedBlocks, before.usedBlocks) << c.what;
        }
    }
    // Built with the test object, before SetUp starts the engine, so the writer has to manage
    // without the engine heap.
    AnimFixtureFiles files = AnimFixture_Build(AnimFixture_Make(0));
};

int ParseBank(const std::vector<uint8_t> &b)
{
    return AnimBank_ParseBank(Block(b), (uint32_t)b.size(), "fixture");
}

TEST_F(AnimReaderTest, KeyframeBankRefusals)
{
    AnimFixture f = AnimFixture_Make(0);
    std::string good = AnimBankWriter_Anim(f.anims[0]);
    // The damaged entry comes second, behind a good one. By then the first may already have been
    // accepted, so the refusal has to undo that too.
    auto with = [&](std::function<void(std::string &)> edit) {
        std::string e = good;
        edit(e);
        return Big({AnimBankWriter_Anim(f.anims[1]), e});
    };
    // The offsets of the times and ranges are read from the entry's own header, so the edits below
    // still hit them if the writer moves those blocks.
    uint32_t timesAt, rangesAt;
    memcpy(&timesAt, &good[20], 4);
    memcpy(&rangesAt, &good[24], 4);
    // The third time becomes 5, below the 20 before it. A NaN compares false with everything, so
    // the check has to ask for rising times and not merely look for falling ones. Bytes 0 and 1 at
    // the ranges are the pair {0, 1}, and 2 and 3 are the static pair {2, 43}, where 44 is one
    // bone too many.
    std::vector<Corruption> cases = {
        {"not an archive", {'n', 'o', 'p', 'e'}},
        {"entry shorter than its header", with([](std::string &e) { e.resize(40); })},
        {"one key", Big({AnimBankWriter_Anim(AnimFixture_Anim({0}, {0, 0, 0}, {}))})},
        {"key count past the entry", with([](std::string &e) { Put32(e, 12, 0x7FFFFFFF); })},
        {"times not ascending", with([&](std::string &e) { PutF(e, timesAt + 8, 5.0f); })},
        {"time not a number", with([&](std::string &e) { PutF(e, timesAt + 4, std::numeric_limits<float>::quiet_NaN()); })},
        {"times past the entry", with([](std::string &e) { Put32(e, 20, (uint32_t)e.size() - 8); })},
        {"roots past the entry", with([](std::string &e) { Put32(e, 40, (uint32_t)e.size() - 16); })},
        {"keys past the entry", with([](std::string &e) { Put32(e, 32, (uint32_t)e.size()); })},
        {"bone 44", with([&](std::string &e) { e[rangesAt + 1] = 44; })},
        {"reversed range", with([&](std::string &e) { e[rangesAt] = 1, e[rangesAt + 1] = 0; })},
        {"word count not the ranges'", with([](std::string &e) { e[8] = 3; })},
        {"static bones past 43", with([&](std::string &e) { e[rangesAt + 3] = 44; })},
    };
    ExpectRefused(cases, ParseBank);
    // None of the good first entries may remain after the refusals.
    EXPECT_EQ(AnimBank_GetBankCount(), 0);
    ASSERT_EQ(ParseBank(files.bank), 0);
    EXPECT_EQ(AnimBank_GetBankCount(), 4);
}

TEST_F(AnimReaderTest, AnimationTableRefusals)
{
    // The table is checked against the loaded entries, so the bank has to be parsed first;
    // otherwise no clip could name a valid entry.
    ASSERT_EQ(ParseBank(files.bank), 0);
    AnimFixture f = AnimFixture_Make(0);
    std::string good = Str(files.table);
    // With four clips, the clip offsets follow the two counts at 8 and the slot offsets begin at 8
    // + 4 * 4 = 24.
    uint32_t C = 4;
    uint32_t clip0, slot0;
    memcpy(&clip0, &good[8], 4);
    memcpy(&slot0, &good[8 + 4 * C], 4);
    auto with = [&](std::function<void(std::string &)> edit) {
        std::string t = good;
        edit(t);
        return std::vector<uint8_t>(t.begin(), t.end());
    };
    // Index 4 is the first one past the four entries and clips. 0x80 in the upper byte turns a
    // 16-bit field negative. 0x10000 leaves the low 16 bits at 0, so the length is 0 although the
    // 32-bit word is not. The case with 12 bytes left moves the last slot, 1085, where its header
    // fits but its parts do not.
    std::vector<Corruption> cases = {
        {"shorter than its header", {1, 0, 0, 0}},
        {"no slots", with([](std::string &t) { Put32(t, 4, 0); })},
        {"more slots than the bank", with([](std::string &t) { Put32(t, 4, 1087); })},
        {"no clips", with([](std::string &t) { Put32(t, 0, 0); })},
        {"tables longer than the file", with([](std::string &t) { t.resize(8 + 4 * 4 + 4 * 100); })},
        {"clip outside the file", with([](std::string &t) { Put32(t, 8, (uint32_t)t.size() - 10); })},
        {"clip names no bank entry", with([&](std::string &t) { t[clip0] = 4; })},
        {"negative clip index", with([&](std::string &t) { t[clip0 + 1] = (char)0x80; })},
        {"negative event count", with([&](std::string &t) { t[clip0 + 5] = (char)0x80; })},
        {"events outside the file", with([&](std::string &t) { Put32(t, clip0 + 12, (uint32_t)t.size() - 2); })},
        {"slot outside the file", with([&](std::string &t) { Put32(t, 8 + 4 * C, (uint32_t)t.size() - 4); })},
        {"no parts", with([&](std::string &t) { Put32(t, slot0, 0); })},
        {"eight parts", with([&](std::string &t) { Put32(t, slot0, 8); })},
        {"length 0", with([&](std::string &t) { Put32(t, slot0 + 4, 0x10000); })},
        {"parts outside the file",
         with([&](std::string &t) { Put32(t, 8 + 4 * C + 4 * 1085, (uint32_t)t.size() - 12); })},
        {"part names no clip", with([&](std::string &t) { t[slot0 + 8] = 4; })},
    };
    ExpectRefused(cases, [](const std::vector<uint8_t> &b) {
        return AnimBank_ParseTable(Block(b), (uint32_t)b.size(), "fixture");
    });
    EXPECT_EQ(AnimBank_GetSlotCount(), 0);
    ASSERT_EQ(AnimBank_ParseTable(Block(files.table), (uint32_t)files.table.size(), "fixture"), 0);
    EXPECT_EQ(AnimBank_GetSlotCount(), 1086);
}

TEST_F(AnimReaderTest, FacingFileRefusals)
{
    AnimFixture f = AnimFixture_Make(0);
    // A record is a 4-byte key count, 8 bytes per key and 12 bytes after them, so one key fills 24
    // bytes.
    auto record = [](uint32_t keys, size_t bytes) {
        std::string r(bytes, '\0');
        Put32(r, 0, keys);
        return r;
    };
    std::string ok = record(1, 4 + 8 + 12);
    // Two keys would need 4 + 16 + 12 = 32 bytes, not 24. The huge count times 8 is 2^32, which
    // wraps to 0 in 32 bits, so a size check done that way would let it through. -2 is refused
    // because only -1 means "no record".
    std::vector<Corruption> cases = {
        {"not an archive", {'B', 'I', 'G'}},
        {"index too short", Big({"ab", ok})},
        {"index longer than its entry", Big({Index({0}).substr(0, 6), ok})},
        {"record too short", Big({Index({0}), std::string(12, '\0')})},
        {"keys past the record", Big({Index({0}), record(2, 4 + 8 + 12)})},
        {"key count huge", Big({Index({0}), record(0x20000000, 4 + 8 + 12)})},
        {"slot names no record", Big({Index({0, 1}), ok})},
        {"slot names a negative record", Big({Index({-2}), ok})},
    };
    ExpectRefused(cases, [](const std::vector<uint8_t> &b) {
        // This memory belongs to a vector that is gone when the lambda returns, so the facing
        // parser may neither free it nor keep pointers into it.
        std::vector<uint8_t> copy = b;
        return AnimFacing_Parse(copy.data(), (uint32_t)copy.size(), "fixture");
    });
    // Only the first 1086 slots are read; a single entry makes no records.
    std::vector<int32_t> longIndex(1200, 0);
    longIndex[1100] = 5; // beyond the slots: never read
    std::vector<uint8_t> wide = Big({Index(longIndex), ok});
    EXPECT_EQ(AnimFacing_Parse(wide.data(), (uint32_t)wide.size(), "fixture"), 0);
    std::vector<uint8_t> single = Big({Index({})});
    EXPECT_EQ(AnimFacing_Parse(single.data(), (uint32_t)single.size(), "fixture"), 0);
    AnimFacing_Free();
}

TEST_F(AnimReaderTest, MorphFileRefusals)
{
    std::string track = AnimFixture_MorphTrack(1, {{0, 1}});
    // Index({0, 0}) is 12 bytes, and cutting it to 8 leaves one of its two slots. Index({1}) names
    // a second track entry where there is only one. The last string is given its length of 4, as
    // it would otherwise end at its zero byte.
    std::vector<Corruption> cases = {
        {"not an archive", {0, 0, 0, 0}},
        {"index too short", Big({"ab", track})},
        {"more slots than the bank", Big({Index(std::vector<int32_t>(1087, -1)), track})},
        {"index longer than its entry", Big({Index({0, 0}).substr(0, 8), track})},
        {"slot names no entry", Big({Index({1}), track})},
        {"slot names a negative entry", Big({Index({-3}), track})},
        {"track past its entry", Big({Index({0}), track.substr(0, track.size() - 2)})},
        {"negative key count", Big({Index({0}), std::string("\x01\x00\xFF\xFF", 4)})},
    };
    ExpectRefused(cases, [](const std::vector<uint8_t> &b) {
        return AnimMorph_Parse(Block(b), (uint32_t)b.size(), "fixture");
    });
    // Cutscene files have no index: each entry is a morph. The second entry holds a header and one
    // byte of a key, and this refuses the whole file although the first entry is good.
    std::vector<Corruption> cutscene = {
        {"not an archive", {1, 2, 3}},
        {"track past its entry", Big({track, track.substr(0, 5)})},
    };
    ExpectRefused(cutscene, [](const std::vector<uint8_t> &b) {
        return CutsceneMorph_Parse(Block(b), (uint32_t)b.size(), "fixture");
    });
}

TEST_F(AnimReaderTest, BallTrackFileRefusals)
{
    // The header is 16 bytes, with the key count at 6 and the end time at 12. Keys follow in steps
    // of 60 bytes, each beginning with its time.
    auto track = [](uint16_t keys, size_t keyBytes, std::vector<float> times) {
        std::string t(16 + keyBytes, '\0');
        memcpy(&t[6], &keys, 2);
        for (size_t i = 0; i < times.size(); i++) PutF(t, 16 + 60 * i, times[i]);
        return t;
    };
    std::string ok = track(2, 120, {0, 10});
    std::string nanEnd = ok;
    // The value stored is infinity, which passes a simple NaN test, so the reader has to ask for a
    // finite number.
    PutF(nanEnd, 12, std::numeric_limits<float>::infinity());
    // This index runs the other way from the facing and morph ones: it lists a slot for each
    // track. Two tracks can therefore claim the same slot, as {4, 4} does. Three keys would need
    // 180 bytes where 120 are given.
    std::vector<Corruption> cases = {
        {"not an archive", {'x'}},
        {"index too short", Big({"ab", ok})},
        {"index longer than its entry", Big({Index({0, 1}).substr(0, 8), ok})},
        {"more tracks than entries", Big({Index({0, 1}), ok})},
        {"slot past the bank", Big({Index({1086}), ok})},
        {"negative slot", Big({Index({-1}), ok})},
        {"two tracks for one slot", Big({Index({4, 4}), ok, ok})},
        {"track header short", Big({Index({0}), std::string(10, '\0')})},
        {"one key", Big({Index({0}), track(1, 60, {0})})},
        {"keys past the entry", Big({Index({0}), track(3, 120, {0, 10})})},
        {"times falling", Big({Index({0}), track(2, 120, {10, 0})})},
        {"end time not finite", Big({Index({0}), nanEnd})},
    };
    ExpectRefused(cases, [](const std::vector<uint8_t> &b) {
        int r = AnimBallPos_LoadImage(Block(b), (uint32_t)b.size(), 1, "fixture");
        // Several of the cases name slot 0, so a track entered before the error was found would
        // show here.
        EXPECT_EQ(AnimBallPos_HasSlot(0), 0);
        return r;
    });
    ASSERT_EQ(AnimBallPos_LoadImage(Block(files.balls), (uint32_t)files.balls.size(), 1, "fixture"), 0);
    EXPECT_EQ(AnimBallPos_HasSlot(3), 1);
    AnimBallPos_Unload();
}

} // namespace
