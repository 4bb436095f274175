// The generated animation set under the match tick's short cuts: the slot ->
// id table answers as the scan of the id runs for every slot, and the
// root-only evaluation of the men nobody draws moves them exactly as the
// full evaluation does, on every animation of the set; a pose built later
// on request equals the one built at every update.
#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/AnimPose.h"
#include "game/characters/BankAnim.h"
#include "game/common/FileWrapper.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string DataDir() { return TestPaths_BuildFile("bin/data"); }

bool Same(const void *a, const void *b, size_t n) { return memcmp(a, b, n) == 0; }

class DefaultAnimRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestReadFile(DataDir() + "/actions/anim44.b64").empty()) << "the build did not make the bank";
        File_SetDataFolder(DataDir().c_str());
        TestEngine_Start(64u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(AnimBank_Load(0), 0) << AnimBank_GetLastReport();
    }
    void TearDown() override
    {
        AnimBank_Unload();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
};

TEST_F(DefaultAnimRoot, SlotToIdTableAnswersAsTheScanForEverySlot)
{
    ASSERT_EQ(AnimBank_GetSlotCount(), ANIMBANK_SLOTS);
    int mapped = 0;
    for (int slot = -2; slot < ANIMBANK_SLOTS + 2; slot++) {
        const int id = AnimBank_MapSlotToMatchId(slot);
        ASSERT_EQ(id, AnimBank_ScanSlotToMatchId(slot)) << slot;
        ASSERT_EQ(AnimBank_GetAnimId(slot), id) << slot;
        if (id < 0) continue;
        mapped++;
        // Every slot the bank fills is reached back from its id.
        EXPECT_EQ(AnimBank_GetSlot(id), slot) << id;
    }
    EXPECT_EQ(mapped, ANIMBANK_SLOTS);
    // The comparison path gives the same answers.
    AnimBank_SetScanLookup(1);
    for (int slot : {-1, 0, 142, 520, 1085, 1086}) EXPECT_EQ(AnimBank_MapSlotToMatchId(slot), AnimBank_ScanSlotToMatchId(slot));
    AnimBank_SetScanLookup(0);
}

TEST_F(DefaultAnimRoot, RootOnlyEvaluationIsTheFullOnesRootOnEveryAnimation)
{
    const int count = AnimBank_GetBankCount();
    ASSERT_GT(count, 0);
    const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
    for (int i = 0; i < count; i++) {
        const BankAnim *a = AnimBank_GetBankAnim(i);
        ASSERT_NE(a, nullptr) << i;
        std::vector<float> times = {-10.0f, BankAnim_GetDuration(a) + 10.0f};
        for (uint32_t k = 0; k < a->keyCount; k++) {
            const float t = BankAnim_GetKeyTime(a, k);
            times.push_back(t);
            if (k + 1 < a->keyCount) {
                const float next = BankAnim_GetKeyTime(a, k + 1);
                times.push_back(t + (next - t) * 0.5f);
                times.push_back(t + (next - t) * 0.00005f); // inside the lerp's snap to the first key
                times.push_back(next - (next - t) * 0.3f);
            }
        }
        for (float t : times) {
            Pose full{}, root{};
            // Different leftovers: only what the evaluation writes may agree.
            for (int b = 0; b < BANKANIM_BONES; b++) {
                full.rotations[b] = {0.1f, 0.2f, 0.3f, 0.9f};
                root.rotations[b] = full.rotations[b];
            }
            BankAnim_Evaluate(&full, a, t);
            BankAnim_EvaluateRootBone(&root, a, t);
            ASSERT_TRUE(Same(&full.rotations[0], &root.rotations[0], sizeof(Quat))) << "anim " << i << " at " << t;
            ASSERT_TRUE(Same(&full.translations[0], &root.translations[0], sizeof(Vector4))) << "anim " << i << " at " << t;
            AnimPose_Mirror(&full, BANKANIM_BONES, map);
            AnimPose_Mirror(&root, 1, map);
            ASSERT_TRUE(Same(&full.rotations[0], &root.rotations[0], sizeof(Quat))) << "mirrored anim " << i << " at " << t;
            ASSERT_TRUE(Same(&full.translations[0], &root.translations[0], sizeof(Vector4))) << "mirrored anim " << i;
        }
    }
}

// Two players fed alike, one posing every bone at each update and one the
// root alone with the pose built on request.
struct PlayerPair {
    struct Side {
        AnimPlayer player{};
        Matrix matrices[BANKANIM_BONES];
        float anchorFacing = 0.0f;
        Vector4 anchor{};
        float facing = 0.3f, x = 1.0f, z = -2.0f;
    } side[2];
    PlayerPair()
    {
        for (int s = 0; s < 2; s++) {
            AnimPlayer_Init(&side[s].player, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap(), side[s].matrices,
                            &side[s].anchorFacing, &side[s].anchor);
            AnimPlayer_SetPosing(&side[s].player, s == 0);
        }
    }
    bool Start(int slot, const AnimChannelParams &p)
    {
        const BankAnim *a = AnimBank_GetSlotBankAnim(slot);
        int started = 0;
        for (Side &s : side) started += AnimPlayer_StartChannel(&s.player, a, &p, slot, &s.facing, &s.x, &s.z) != nullptr;
        return started == 2;
    }
    void Update(float dt)
    {
        for (Side &s : side) AnimPlayer_Update(&s.player, dt);
    }
    int Active() const { return side[0].player.activeCount; }
};

TEST_F(DefaultAnimRoot, PlayersPosingTheRootAloneMoveAsThoseThatPoseEveryBone)
{
    constexpr float kStep = 34.0f;
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        PlayerPair pair;
        AnimChannelParams p;
        AnimChannel_InitParams(&p);
        // A spread of the modifiers that feed the root motion.
        p.mirrored = slot & 1;
        p.turnDelta = (slot % 3) * 0.2f - 0.2f;
        p.xScale = p.zScale = 1.0f + (slot % 5) * 0.1f;
        p.contactFrame = (slot % 4) * 10.0f;
        p.raise = (slot % 7 == 0) ? 0.5f : 0.0f;
        p.contactAligned = slot % 6 == 1;
        p.contactShiftX = 0.2f;
        p.contactShiftZ = -0.1f;
        p.turnAdjusted = slot % 8 == 3;
        p.absoluteDisplacement = slot % 10 == 9;
        ASSERT_TRUE(pair.Start(slot, p)) << slot;
        for (int step = 0; step < 400 && pair.Active() > 0; step++) {
            if (step == 3) {
                // A second animation joins with a start delay: both channels
                // move the root, the later one shows.
                AnimChannelParams q;
                AnimChannel_InitParams(&q);
                q.startDelay = 10.0f;
                q.mirrored = !(slot & 1);
                ASSERT_TRUE(pair.Start((slot + 1) % ANIMBANK_SLOTS, q)) << slot;
            }
            pair.Update(kStep);
            const PlayerPair::Side &a = pair.side[0], &b = pair.side[1];
            ASSERT_TRUE(Same(&a.matrices[0], &b.matrices[0], sizeof(Matrix))) << "slot " << slot << " step " << step;
            ASSERT_TRUE(Same(&a.facing, &b.facing, sizeof(float))) << "slot " << slot << " step " << step;
            ASSERT_TRUE(Same(&a.x, &b.x, sizeof(float)) && Same(&a.z, &b.z, sizeof(float))) << slot;
            ASSERT_TRUE(Same(&a.anchor, &b.anchor, sizeof(Vector4))) << slot;
            ASSERT_TRUE(Same(&a.anchorFacing, &b.anchorFacing, sizeof(float))) << slot;
            ASSERT_EQ(a.player.poseStale, 0);
            ASSERT_EQ(b.player.poseStale, 1);
            // Asked for now and then: the whole pose is the posing player's.
            if (step % 3 == 2) {
                EXPECT_EQ(AnimPlayer_Pose(&pair.side[1].player), 1);
                EXPECT_EQ(AnimPlayer_Pose(&pair.side[1].player), 0) << "built once per update";
                ASSERT_TRUE(Same(a.matrices, b.matrices, sizeof(a.matrices))) << "slot " << slot << " step " << step;
            }
        }
    }
}

} // namespace
