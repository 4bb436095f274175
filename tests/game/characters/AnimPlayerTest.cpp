/*
 * Plays small generated clips through an animation player and checks the root matrix it produces.
 * Each clip is written to bytes and parsed back, started on a channel with optional parameters,
 * and advanced by updates of a given step. After an update, the root matrix holds the motion and
 * turn of that step alone, in centimetres and radians, while the Man's position is kept in metres.
 * The player works on matrices, an anchor, a facing and a position owned by the fixture, so tests
 * change or read those directly between updates. Pose mirroring and the channel time helpers are
 * tested without a player.
 */
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimPlayer.h"

#include "game/characters/AnimBank.h"
#include "game/characters/AnimPose.h"
#include "tests/game/characters/AnimBankFixture.h"
#include "tools/animbank/AnimBankWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr float kCorrX = BANKANIM_ROOT_CORRECTION_X;
constexpr float kCorrZ = BANKANIM_ROOT_CORRECTION_Z;

// A parsed animation whose root faces the bank's rest heading (-pi/2), so
// the player sees no turn of its own; `roots` are x, y, z per key, given
// after the root offset correction.
struct TestAnim {
    // Kept beside the parsed animation so that the buffer lives as long as anim, whatever the
    // parse may refer to in it.
    std::string bytes;
    BankAnim anim{};
    TestAnim(const std::vector<float> &times, std::vector<float> roots)
    {
        for (size_t k = 0; k < times.size(); k++) {
            // Takes the correction off beforehand, so that the root ends up at the given x and z
            // once it is applied. The y value is left alone.
            roots[3 * k] -= kCorrX;
            roots[3 * k + 2] -= kCorrZ;
        }
        bytes = AnimBankWriter_Anim(AnimFixture_Anim(times, roots, std::vector<float>(times.size(), -kHalfPi)));
        EXPECT_EQ(BankAnim_Parse(&anim, bytes.data(), (uint32_t)bytes.size()), BANKANIM_OK);
    }
};

class AnimPlayerTest : public ::testing::Test {
protected:
    AnimPlayer player{};
    Matrix matrices[BANKANIM_BONES];
    float anchorFacing = 0.0f;
    Vector4 anchor{};
    float facing = 0.0f, posX = 0.0f, posZ = 0.0f;

    void SetUp() override
    {
        // Some tests call SetUp() again for each case to get a fresh player. It does not itself
        // assign facing, posX or posZ, so a loop that changes them has to set them again.
        AnimFacing_Init();
        AnimPlayer_Init(&player, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap(), matrices, &anchorFacing, &anchor);
    }
    // Hands over the addresses of the fixture's facing and position, so an update can both read
    // and change them. The result is null when no channel is free.
    AnimChannel *Start(const TestAnim &a, const AnimChannelParams *p = nullptr, int slot = 100)
    {
        return AnimPlayer_StartChannel(&player, &a.anim, p, slot, &facing, &posX, &posZ);
    }
    // The turn about y in the root matrix, which is the turn of the last update and not the Man's
    // heading in the world.
    float RootHeading() const { return atan2f(matrices[0].m[8], matrices[0].m[10]); }
};

TEST_F(AnimPlayerTest, StartDelayShorterAndLongerThanTheStep)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 100});
    struct Case {
        float delay, timeScale, time, delayLeft;
        int started;
    } cases[] = {{15, 1, 5, 0, 1}, {25, 1, 0, 5, 0}, {15, 2, 10, 0, 1}, {20, 1, 0, 0, 1}};
    // What the delay leaves of the 20 ms step is scaled and played: 15 leaves 5 ms, or 10 at time
    // scale 2. A delay of 25 keeps 5 ms for the next update; one of exactly 20 starts the channel
    // at time 0.
    for (const Case &c : cases) {
        SetUp();
        AnimChannelParams p;
        AnimChannel_InitParams(&p);
        p.startDelay = c.delay;
        p.timeScale = c.timeScale;
        AnimChannel *ch = Start(a, &p);
        ASSERT_NE(ch, nullptr);
        AnimPlayer_Update(&player, 20.0f);
        EXPECT_FLOAT_EQ(ch->time, c.time) << c.delay;
        EXPECT_FLOAT_EQ(ch->params.startDelay, c.delayLeft) << c.delay;
        EXPECT_EQ(ch->started, c.started) << c.delay;
    }
}

TEST_F(AnimPlayerTest, ChannelEndingInsideAnUpdateIsCutAndReleasedNextUpdate)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 100});
    AnimChannel *ch = Start(a, nullptr, 321);
    // Three steps reach 90 of 100 ms. The fourth has room for only 10, so the step is cut and the
    // time stops exactly at the end.
    for (int i = 0; i < 3; i++) AnimPlayer_Update(&player, 30.0f);
    EXPECT_FALSE(ch->finished);
    AnimPlayer_Update(&player, 30.0f);
    EXPECT_TRUE(ch->finished);
    EXPECT_FLOAT_EQ(ch->time, 100.0f);
    EXPECT_FLOAT_EQ(ch->step, 10.0f);
    // The cut step still moves the man: 10 ms of a 1 cm/ms clip, along his
    // facing (world x at facing 0).
    EXPECT_NEAR(matrices[0].m[12], 10.0f, 1e-3f);
    // The finished channel stays active until the next update, so its last motion can still be
    // used.
    EXPECT_EQ(player.activeCount, 1);
    float over = 0;
    EXPECT_EQ(AnimChannel_WillEnd(&player, ch, 0.0f, &over), 1);
    AnimPlayer_Update(&player, 30.0f);
    EXPECT_EQ(player.activeCount, 0);
    EXPECT_EQ(player.lastReleasedSlot, 321);
    // With no channel left the root must not repeat the last step's motion.
    EXPECT_NEAR(matrices[0].m[12], 0.0f, 1e-6f);
}

TEST_F(AnimPlayerTest, FiveChannelsAtMostAndReleaseReusesThem)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 0});
    // The value before any release, which a caller must not take for a slot that was played.
    EXPECT_EQ(player.lastReleasedSlot, 712);
    AnimChannel *ch[ANIMPLAYER_CHANNELS];
    for (auto &c : ch) ASSERT_NE(c = Start(a), nullptr);
    // A sixth start is refused; it does not push out a running channel.
    EXPECT_EQ(Start(a), nullptr);
    EXPECT_EQ(player.activeCount, 5);
    AnimPlayer_ReleaseChannel(&player, ch[2]);
    EXPECT_EQ(player.activeCount, 4);
    AnimChannel *again = Start(a);
    // Only one channel is free, so the new start has to reuse it.
    EXPECT_EQ(again, ch[2]);
    // Appended at the tail: start order is kept.
    AnimChannel *last = player.active;
    while (last->next) last = last->next;
    EXPECT_EQ(last, again);
}

TEST_F(AnimPlayerTest, ForwardClipMovesAlongTheFacingScaledAndTurned)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 100});
    struct Case {
        float facing, xScale, turn, mx, mz, heading;
    } cases[] = {
        // Forward (bank z at the rest heading) is world x at facing 0.
        {0.0f, 1.0f, 0.0f, 20.0f, 0.0f, 0.0f},
        {0.0f, 2.0f, 0.0f, 40.0f, 0.0f, 0.0f},
        {kHalfPi, 1.0f, 0.0f, 0.0f, -20.0f, 0.0f},
        // A spread turn of 0.2 rad per 20 ms; the path keeps the start facing.
        {0.0f, 1.0f, 1.0f, 20.0f, 0.0f, 0.2f},
    };
    for (const Case &c : cases) {
        SetUp();
        facing = c.facing;
        // The anchor is set to the same facing, so the start is not seen as a Man standing away
        // from his anchor.
        anchorFacing = c.facing;
        AnimChannelParams p;
        AnimChannel_InitParams(&p);
        p.xScale = c.xScale;
        p.turnDelta = c.turn;
        Start(a, &p);
        // The first update gives the turn, which is added to the facing before the second one,
        // where the motion is measured. The clip moves 100 in 100 ms, so a 20 ms step gives 20, or
        // 40 at xScale 2.
        AnimPlayer_Update(&player, 20.0f);
        EXPECT_NEAR(RootHeading(), c.heading, 1e-4f);
        facing += RootHeading();
        AnimPlayer_Update(&player, 20.0f);
        EXPECT_NEAR(matrices[0].m[12], c.mx, 1e-3f) << c.facing << " " << c.turn;
        EXPECT_NEAR(matrices[0].m[14], c.mz, 1e-3f) << c.facing << " " << c.turn;
        EXPECT_NEAR(RootHeading(), c.heading, 1e-4f);
    }
}

TEST_F(AnimPlayerTest, MirroredClipNegatesSidewaysMotionAndTurn)
{
    TestAnim a({0, 100}, {0, 0, 0, 50, 0, 0});
    float side[2];
    for (int mirrored = 0; mirrored < 2; mirrored++) {
        SetUp();
        AnimChannelParams p;
        AnimChannel_InitParams(&p);
        p.mirrored = mirrored;
        p.turnDelta = 0.5f;
        AnimChannel *ch = Start(a, &p);
        // The sign is already changed when the channel starts, so the stored parameter is the
        // mirrored one.
        EXPECT_FLOAT_EQ(ch->params.turnDelta, mirrored ? -0.5f : 0.5f);
        AnimPlayer_Update(&player, 20.0f);
        AnimPlayer_Update(&player, 20.0f);
        side[mirrored] = matrices[0].m[14]; // bank x is the world's -z at facing 0
    }
    // Sideways, the clip moves 50 in 100 ms, or 10 per step. The turn per step is 0.5 * 20 / 100 =
    // 0.1 rad; this test does not add it to the facing, hence the cosine.
    EXPECT_NEAR(side[0], -10.0f * cosf(0.1f), 1e-3f);
    EXPECT_NEAR(side[1], -side[0], 1e-3f);
}

TEST_F(AnimPlayerTest, AbsoluteDisplacementIsSpreadOverThePlayLength)
{
    // 1 m over 50 frames: 2 cm of bank z per frame.
    TestAnim a({0, 50}, {0, 0, 0, 0, 0, 0});
    AnimChannelParams p;
    AnimChannel_InitParams(&p);
    p.absoluteDisplacement = 1;
    // In this mode the scales are distances in metres and not factors. The clip itself stands
    // still, so all the motion comes from them: 10 of 50 frames give 20 cm.
    p.xScale = 1.0f;
    p.zScale = 0.0f;
    Start(a, &p);
    AnimPlayer_Update(&player, 10.0f);
    AnimPlayer_Update(&player, 10.0f);
    EXPECT_NEAR(matrices[0].m[12], 20.0f, 1e-3f);
    EXPECT_NEAR(matrices[0].m[14], 0.0f, 1e-3f);
}

TEST_F(AnimPlayerTest, ContactAlignedShiftIsSpreadUpToTheContact)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 0});
    AnimChannelParams p;
    AnimChannel_InitParams(&p);
    p.contactAligned = 1;
    p.contactShiftX = 0.4f; // metres
    p.contactFrame = 40.0f;
    Start(a, &p);
    float z[3];
    for (float &v : z) {
        // The third update runs from 40 to 60, wholly past the contact frame, so it must add
        // nothing.
        AnimPlayer_Update(&player, 20.0f);
        v = matrices[0].m[12];
    }
    EXPECT_NEAR(z[1], 20.0f, 1e-3f); // half of 40 cm per 20 of the 40 frames
    EXPECT_NEAR(z[2], 0.0f, 1e-3f);  // nothing after the contact
}

TEST_F(AnimPlayerTest, AnchorKeptUnderOneMillimetreAndOneMilliradian)
{
    // A Man standing within 1 mm / 0.001 rad of the last anchor is pulled
    // back onto it by the first update of a new channel; farther off, the
    // anchor follows him.
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 0});
    struct Case {
        float offset;
        bool kept;
    } cases[] = {{0.0005f, true}, {0.005f, false}};
    for (const Case &c : cases) {
        SetUp();
        // The same number serves as metres and as radians, so both limits of 0.001 are tested on
        // the same side in each case.
        posZ = c.offset;
        facing = c.offset;
        Start(a);
        AnimPlayer_Update(&player, 20.0f);
        if (c.kept) {
            EXPECT_NEAR(anchor.z, 0.0f, 1e-7f);
            EXPECT_NEAR(anchorFacing, 0.0f, 1e-7f);
            // The pull back is the opposite of the offset, in centimetres: 0.0005 m becomes -0.05.
            EXPECT_NEAR(matrices[0].m[14], -c.offset * 100.0f, 1e-4f);
            EXPECT_NEAR(RootHeading(), -c.offset, 1e-5f);
        } else {
            EXPECT_NEAR(anchor.z, c.offset, 1e-7f);
            EXPECT_NEAR(anchorFacing, c.offset, 1e-7f);
            EXPECT_NEAR(matrices[0].m[14], 0.0f, 1e-4f);
            EXPECT_NEAR(RootHeading(), 0.0f, 1e-5f);
        }
    }
}

TEST_F(AnimPlayerTest, FacingOverrideAndTargetActOnce)
{
    TestAnim a({0, 100}, {0, 0, 0, 0, 0, 100});
    AnimChannelParams p;
    AnimChannel_InitParams(&p);
    p.hasFacingOverride = 1;
    p.facingOverride = 1.25f;
    p.hasTarget = 1;
    p.targetX = 3.0f;
    p.targetZ = -2.0f;
    AnimChannel *ch = Start(a, &p);
    AnimPlayer_Update(&player, 20.0f);
    EXPECT_FLOAT_EQ(facing, 1.25f);
    EXPECT_FLOAT_EQ(posX, 3.0f);
    EXPECT_FLOAT_EQ(posZ, -2.0f);
    // The flags are cleared once used, otherwise each later update would put the Man back to the
    // same place and facing.
    EXPECT_FALSE(ch->params.hasFacingOverride);
    EXPECT_FALSE(ch->params.hasTarget);
}

TEST(AnimPoseTest, MirrorSwapsSidesAndIsItsOwnInverse)
{
    AnimFacing_Init();
    Pose pose{};
    // Every bone gets a different unit rotation, so a swap with the wrong bone cannot pass.
    for (int i = 0; i < BANKANIM_BONES; i++) {
        float s = 0.01f * (float)(i + 1);
        Quat q = {s, 2 * s, 0.5f * s, 1.0f};
        float l = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        pose.rotations[i] = {q.x / l, q.y / l, q.z / l, q.w / l};
        pose.translations[i] = {0, 0, 0, 1};
    }
    pose.translations[0] = {3, 4, 5, 1};
    const Pose original = pose;
    const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
    // Checks one pair from each group of sides and a middle bone, which maps to itself.
    EXPECT_EQ(map[8], 22);
    EXPECT_EQ(map[35], 21);
    EXPECT_EQ(map[39], 43);
    EXPECT_EQ(map[5], 5);
    AnimPose_Mirror(&pose, BANKANIM_BONES, map);
    EXPECT_FLOAT_EQ(pose.translations[0].x, -3.0f);
    // Bone 8 takes the rotation of bone 22 with x and z negated and y kept, which reflects it
    // across the plane x = 0.
    EXPECT_FLOAT_EQ(pose.rotations[8].x, -original.rotations[22].x);
    EXPECT_FLOAT_EQ(pose.rotations[8].y, original.rotations[22].y);
    EXPECT_FLOAT_EQ(pose.rotations[22].z, -original.rotations[8].z);
    // Bones 36 and 40 carry the opposite sign as well.
    EXPECT_FLOAT_EQ(pose.rotations[40].w, -original.rotations[36].w);
    EXPECT_FLOAT_EQ(pose.rotations[3].y, original.rotations[3].y);
    // A second mirroring must give back each component with its sign, including the pair that
    // changes sign as a whole.
    AnimPose_Mirror(&pose, BANKANIM_BONES, map);
    for (int i = 0; i < BANKANIM_BONES; i++) {
        EXPECT_NEAR(pose.rotations[i].x, original.rotations[i].x, 1e-5f) << i;
        EXPECT_NEAR(pose.rotations[i].y, original.rotations[i].y, 1e-5f) << i;
        EXPECT_NEAR(pose.rotations[i].z, original.rotations[i].z, 1e-5f) << i;
        EXPECT_NEAR(pose.rotations[i].w, original.rotations[i].w, 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(pose.translations[0].x, 3.0f);
}

TEST(AnimChannelTest, MissingChannelAndStoppedClock)
{
    float over = 0.0f;
    EXPECT_EQ(AnimChannel_WillEnd(nullptr, nullptr, 7.0f, &over), 1);
    // Without a channel nothing is played, so the whole 7 ms are left over.
    EXPECT_FLOAT_EQ(over, 7.0f);
    EXPECT_FLOAT_EQ(AnimChannel_GetTime(nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(AnimChannel_GetHeading(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(AnimChannel_GetFacingCorrection(nullptr, nullptr), 0.0f);
    // A channel at its end with a zero time scale overshoots by nothing
    // rather than dividing by zero.
    AnimChannel c{};
    TestAnim a({0, 50}, {0, 0, 0, 0, 0, 0});
    c.anim = &a.anim;
    c.time = 50.0f;
    EXPECT_EQ(AnimChannel_WillEnd(nullptr, &c, 10.0f, &over), 1);
    EXPECT_FLOAT_EQ(over, 0.0f);
    EXPECT_TRUE(std::isfinite(over));
    // At twice the speed the last 10 ms of the clip take 5 ms, which leaves 5 of the 10 ms step.
    c.params.timeScale = 2.0f;
    c.time = 40.0f;
    EXPECT_EQ(AnimChannel_WillEnd(nullptr, &c, 10.0f, &over), 1);
    EXPECT_FLOAT_EQ(over, 5.0f);
}

} // namespace
