// Posing a Man from a replay record over a small bank loaded through the
// file table: the travel since the animation's start turned to game axes
// and the facing, mirroring, the displacement and turn spreads with their
// flags and clamps, empty spans, the raise window, blending from a second
// record, and the replay ball taken over between the contact frames.
#include "game/characters/ManReplay.h"

#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Man.h"
#include "game/common/FileWrapper.h"
#include "game/presentation/replay/Replay.h"
#include "game/shell/FloorHooks.h"
#include "tests/game/characters/AnimBankFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kQuarter = 1.5707964f;
// The fixture's slots this test adds or uses.
constexpr int kWalk = 10;   // root x 0..30, z 0..60 over 60 ms (keys every 20), no turn
constexpr int kTurn = 11;   // root z 0..30, heading 0 -> 0.5 over 60 ms
constexpr int kLate = 3;    // frames 20..100 of a root z 0..100 over 100; a ball track
constexpr int kEmpty = 12;  // starts at its frame count: no span to spread over
constexpr int kRaise = 6;   // window 10 / 30 / 50

class ManReplayTest : public ::testing::Test {
protected:
    TestTempDir data;
    Man *man = nullptr;

    void SetUp() override
    {
        FloorHooks_Install();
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
        AnimFixture f = AnimFixture_Make(0);
        f.slots[kWalk] = {60, {{0, 0, 60, 0, 0}}};
        f.slots[kTurn] = {60, {{1, 0, 60, 0, 0}}};
        f.slots[kEmpty] = {60, {{0, 60, 60, 0, 0}}};
        ASSERT_TRUE(AnimFixture_Write(data.path, AnimFixture_Build(f), 0));
        ASSERT_EQ(AnimBank_Load(0), 0);
        Man_Load();
        ManDesc d;
        Man_InitDesc(&d);
        d.height = 1.85f;
        man = Man_Create(&d);
        ASSERT_NE(man, nullptr);
        Replay_InitRecorder();
    }
    void TearDown() override
    {
        Man_UnLoad();
        AnimBank_Unload();
        AnimFlags_RestoreDefaults();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    static ManReplayRecord Record(int slot, float time, float facing = 0.0f, float x = 0.0f, float z = 0.0f)
    {
        ManReplayRecord r{};
        r.animId = (int16_t)AnimBank_GetAnimId(slot);
        r.time = time;
        r.displacementX = r.displacementZ = 1.0f;
        r.positionX = x;
        r.positionZ = z;
        r.facing = facing;
        return r;
    }
    // Game-axes travel (cm) turned by a facing, as metres.
    static void Turned(float gx, float gz, float facing, float *x, float *z)
    {
        AnimPlayer_RotateXZ(&gx, &gz, facing);
        *x = gx * 0.01f;
        *z = gz * 0.01f;
    }
    float RootHeading() const { return atan2f(man->pose[0].m[8], man->pose[0].m[10]); }
};

TEST_F(ManReplayTest, TravelSinceTheStartIsTurnedToTheFacingFromTheAnchor)
{
    // The walk's root at keys 20, 40, 60: bank (10, 20), (20, 40), (30, 60);
    // bank (x, z) is game (z, -x), and mirrored the bank x changes sign.
    struct Case {
        float time, facing;
        int mirrored;
        float dx, dz;
        float bankX, bankZ;
    } cases[] = {
        {20, 0.0f, 0, 1, 1, 10, 20},  {40, 1.1f, 0, 1, 1, 20, 40},  {60, -2.5f, 0, 1, 1, 30, 60},
        {40, 0.0f, 1, 1, 1, -20, 40}, {60, 0.7f, 1, 1, 1, -30, 60}, {40, 0.4f, 0, 2, 0.5f, 20, 40},
        {0, 0.9f, 0, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        ManReplayRecord r = Record(kWalk, c.time, c.facing, 1.5f, -4.0f);
        r.flags = c.mirrored ? MANREPLAY_MIRRORED : 0;
        r.displacementX = c.dx;
        r.displacementZ = c.dz;
        Man_SetPoseFromRecord(man, &r);
        float x, z;
        Turned(c.bankZ * c.dx, -c.bankX * c.dz, c.facing, &x, &z);
        EXPECT_NEAR(man->position.x, 1.5f + x, 1e-4f) << c.time << " " << c.facing << " " << c.mirrored;
        EXPECT_NEAR(man->position.z, -4.0f + z, 1e-4f) << c.time << " " << c.facing << " " << c.mirrored;
        EXPECT_EQ(man->position.y, 0.0f);
        EXPECT_FLOAT_EQ(man->rotation[1], c.facing);
        EXPECT_EQ(man->pose[0].m[12], 0.0f);
        EXPECT_EQ(man->pose[0].m[14], 0.0f);
        EXPECT_FLOAT_EQ(man->replayTime, c.time);
        EXPECT_EQ(man->replaySlot, kWalk);
        // The bank's rest heading 0 becomes the game's quarter turn.
        EXPECT_NEAR(RootHeading(), c.mirrored ? -kQuarter : kQuarter, 1e-4f);
    }
}

TEST_F(ManReplayTest, DisplacementSpreadsByItsFlagClampedToTheSpan)
{
    // kLate starts at frame 20 and is 80 long (frame count 80): its root
    // stands at bank z 20 at the start.
    struct Case {
        const char *what;
        int slot;
        uint16_t flags;
        float time, dx, dz;
        float expectX, expectZ; // metres from the anchor, facing 0
    } cases[] = {
        {"by length", kWalk, MANREPLAY_DISPLACE_BY_LENGTH, 20, 0.6f, -0.3f, 0.20f + 0.20f, -0.10f - 0.10f},
        {"by length, whole", kWalk, MANREPLAY_DISPLACE_BY_LENGTH, 60, 0.6f, -0.3f, 0.60f + 0.60f, -0.30f - 0.30f},
        {"before the start clamps to 0", kLate, MANREPLAY_DISPLACE_BY_LENGTH, 10, 1.0f, 0.0f, -0.10f, 0.0f},
        {"to the end", kLate, MANREPLAY_DISPLACE_TO_END, 50, 0.6f, 0.0f, 0.30f + 0.30f, 0.0f},
        {"past the end clamps to 1", kLate, MANREPLAY_DISPLACE_TO_END, 100, 0.5f, 0.0f, 0.80f + 0.50f, 0.0f},
        {"no flag scales", kWalk, 0, 40, 0.5f, 3.0f, 0.20f, -0.60f},
    };
    for (const Case &c : cases) {
        ManReplayRecord r = Record(c.slot, c.time, 0.0f, 2.0f, 1.0f);
        r.flags = c.flags;
        r.displacementX = c.dx;
        r.displacementZ = c.dz;
        Man_SetPoseFromRecord(man, &r);
        EXPECT_NEAR(man->position.x, 2.0f + c.expectX, 1e-4f) << c.what;
        EXPECT_NEAR(man->position.z, 1.0f + c.expectZ, 1e-4f) << c.what;
    }
}

TEST_F(ManReplayTest, TurnSpreadsOverTheLengthOrToTheFrameCountAndSwingsAboutThePivotAfter)
{
    struct Case {
        const char *what;
        int slot;
        uint16_t flags;
        float time;
        float heading;
    } cases[] = {
        {"half the length", kWalk, 0, 30, kQuarter + 0.5f * 0.8f},
        {"over the length from frame 20", kLate, 0, 50, kQuarter + 0.375f * 0.8f},
        {"to the frame count from frame 20", kLate, MANREPLAY_TURN_TO_END, 50, kQuarter + 0.5f * 0.8f},
        {"clamped", kLate, MANREPLAY_TURN_TO_END, 100, kQuarter + 0.8f},
    };
    for (const Case &c : cases) {
        ManReplayRecord r = Record(c.slot, c.time);
        r.flags = c.flags;
        r.turn = 0.8f;
        Man_SetPoseFromRecord(man, &r);
        EXPECT_NEAR(RootHeading(), c.heading, 1e-4f) << c.what;
    }
    // Past the frame count the path is turned about the pivot: at frame 100
    // the root has come 80 cm (game x) and the pivot stands at 30 cm.
    ManReplayRecord r = Record(kLate, 100, 0.0f, 0.0f, 0.0f);
    r.flags = MANREPLAY_TURN_TO_END;
    r.turn = 0.5f;
    r.pivotX = 0.3f;
    Man_SetPoseFromRecord(man, &r);
    float x = 50.0f, z = 0.0f;
    AnimPlayer_RotateXZ(&x, &z, 0.5f);
    EXPECT_NEAR(man->position.x, 0.01f * (30.0f + x), 1e-4f);
    EXPECT_NEAR(man->position.z, 0.01f * z, 1e-4f);
    // Without the flag nothing swings.
    r.flags = 0;
    Man_SetPoseFromRecord(man, &r);
    EXPECT_NEAR(man->position.x, 0.80f, 1e-4f);
    EXPECT_NEAR(man->position.z, 0.0f, 1e-4f);
}

TEST_F(ManReplayTest, MirroringTurnsTheAnimationTheOtherWay)
{
    float turned[2];
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        ManReplayRecord r = Record(kTurn, 0);
        r.flags = mirrored ? MANREPLAY_MIRRORED : 0;
        Man_SetPoseFromRecord(man, &r);
        const float start = RootHeading();
        r.time = 60;
        Man_SetPoseFromRecord(man, &r);
        turned[mirrored] = RootHeading() - start;
    }
    EXPECT_NEAR(turned[0], 0.5f, 1e-3f);
    EXPECT_NEAR(turned[1], -0.5f, 1e-3f);
}

TEST_F(ManReplayTest, EmptySpansSpreadNothingInsteadOfDividingByZero)
{
    // The part starts at the frame count: (frame count - start) is 0 for
    // both the displacement and the turn.
    ManReplayRecord r = Record(kEmpty, 60, 0.0f, 1.0f, 1.0f);
    r.flags = MANREPLAY_DISPLACE_TO_END | MANREPLAY_TURN_TO_END;
    r.displacementX = 2.0f;
    r.turn = 1.0f;
    Man_SetPoseFromRecord(man, &r);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(man->pose[0].m[i])) << i;
    EXPECT_NEAR(man->position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(man->position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(RootHeading(), kQuarter, 1e-5f);
}

TEST_F(ManReplayTest, TheRaiseWindowLiftsTheRootByTheHeightFactor)
{
    struct Case {
        float time, weight;
    } cases[] = {{10, 0.0f}, {20, 0.5f}, {30, 1.0f}, {40, 0.5f}, {55, 0.0f}};
    for (const Case &c : cases) {
        ManReplayRecord r = Record(kRaise, c.time);
        r.heightFactor = 30.0f;
        Man_SetPoseFromRecord(man, &r);
        const float base = man->pose[0].m[13];
        r.heightFactor = 0.0f;
        Man_SetPoseFromRecord(man, &r);
        EXPECT_NEAR(base - man->pose[0].m[13], 30.0f * c.weight, 1e-4f) << c.time;
    }
}

TEST_F(ManReplayTest, ABlendSourceMixesRootPlaceAndHeadingByItsWeight)
{
    ManReplayRecord r = Record(kWalk, 40, 0.3f, 1.0f, 2.0f);
    r.blendSourceTime = 40; // the blend began where the record stands
    ManReplayRecord b = Record(kTurn, 0, -0.4f, 3.0f, -1.0f);
    r.blendSource = &b;

    // A source without weight is no source.
    b.blendWeight = 0.0f;
    Man_SetPoseFromRecord(man, &r);
    const Vector4 alone = man->position;
    EXPECT_FLOAT_EQ(man->rotation[1], 0.3f);
    r.blendSource = nullptr;
    Man_SetPoseFromRecord(man, &r);
    EXPECT_EQ(man->position.x, alone.x);
    EXPECT_EQ(man->position.z, alone.z);

    // The root goes the weight's part of the way to the source's root (its
    // anchor: it stands at its start), and the heading blends both facings
    // into the pose, leaving the Man's facing 0.
    for (float w : {0.25f, 0.6f}) {
        b.blendWeight = w;
        r.blendSource = &b;
        Man_SetPoseFromRecord(man, &r);
        EXPECT_NEAR(man->position.x, (1 - w) * alone.x + w * 3.0f, 1e-4f) << w;
        EXPECT_NEAR(man->position.z, (1 - w) * alone.z + w * -1.0f, 1e-4f) << w;
        EXPECT_EQ(man->rotation[1], 0.0f);
        EXPECT_NEAR(RootHeading(), kQuarter + (1 - w) * 0.3f + w * -0.4f, 1e-3f) << w;
    }
    // A source whose animation is not in the bank is no source either.
    b.animId = -1;
    Man_SetPoseFromRecord(man, &r);
    EXPECT_NEAR(man->position.x, alone.x, 1e-5f);
    EXPECT_FLOAT_EQ(man->rotation[1], 0.3f);
}

TEST_F(ManReplayTest, TheReplayBallFollowsTheAnimationBetweenItsContactFrames)
{
    AnimInfo info;
    ASSERT_EQ(AnimInfo_GetBySlot(&info, kLate), 1);
    ASSERT_LT(info.contactFrame1, info.contactFrame2);
    const float inside = 0.5f * (info.contactFrame1 + info.contactFrame2);
    // The replay ball starts turned, so the sample takes that orientation in.
    Matrix turned;
    MathFunctions_MatrixIdentity(&turned);
    turned.m[0] = turned.m[10] = 0.0f;
    turned.m[2] = 1.0f;
    turned.m[8] = -1.0f;
    const Vector4 away = {9, 9, 9, 1};
    struct Case {
        const char *what;
        int slot;
        uint16_t flags;
        float time;
        bool property8, placed;
    } cases[] = {
        {"between the contacts", kLate, MANREPLAY_BALL, inside, false, true},
        {"at the first contact", kLate, MANREPLAY_BALL, info.contactFrame1, false, true},
        {"at the second contact", kLate, MANREPLAY_BALL, info.contactFrame2, false, true},
        {"after the second contact", kLate, MANREPLAY_BALL, info.contactFrame2 + 1.0f, false, false},
        {"without the ball flag", kLate, 0, inside, false, false},
        {"without a ball track", kWalk, MANREPLAY_BALL, 30, false, false},
        {"with property 8", kLate, MANREPLAY_BALL, inside, true, false},
    };
    const AnimPropRow plain = *AnimFlags_GetRow(kLate);
    for (const Case &c : cases) {
        AnimPropRow row = plain;
        ASSERT_EQ(AnimFlags_SetRowFlag(&row, 8, c.property8 ? 1 : 0), 1);
        ASSERT_EQ(AnimFlags_SetRow(kLate, &row), 1);
        Replay_SetBallPosition(&away);
        Replay_SetBallMatrix(&turned);
        ManReplayRecord r = Record(c.slot, c.time, 0.6f, -2.0f, 5.0f);
        r.flags = c.flags | MANREPLAY_MIRRORED;
        Man_SetPoseFromRecord(man, &r);
        Vector4 p;
        Matrix o;
        Replay_GetBallPosition(&p);
        Replay_GetBallMatrix(&o);
        if (!c.placed) {
            EXPECT_EQ(p.x, away.x) << c.what;
            EXPECT_EQ(o.m[2], 1.0f) << c.what;
            continue;
        }
        AnimBallSample sample;
        ASSERT_TRUE(AnimBallPos_IsOnTrack(
            AnimBallPos_EvalForManAt(&sample, man, &turned, r.animId, r.time, 1)))
            << c.what;
        EXPECT_FLOAT_EQ(p.x, sample.ball.m[12]) << c.what;
        EXPECT_FLOAT_EQ(p.y, sample.ball.m[13]) << c.what;
        EXPECT_FLOAT_EQ(p.z, sample.ball.m[14]) << c.what;
        // Near the posed man, who stands 1.85 m tall.
        EXPECT_LT(std::hypot(p.x - man->position.x, p.z - man->position.z), 2.0f) << c.what;
        for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(o.m[i], sample.ball.m[i]) << c.what << " " << i;
        EXPECT_EQ(o.m[12], 0.0f);
        EXPECT_EQ(o.m[13], 0.0f);
        EXPECT_EQ(o.m[14], 0.0f);
        EXPECT_EQ(o.m[15], 1.0f);
    }
    // The recorder's start puts the replay ball back at rest.
    Replay_InitRecorder();
    Vector4 p;
    Matrix o;
    Replay_GetBallPosition(&p);
    Replay_GetBallMatrix(&o);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.w, 1.0f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(o.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

TEST_F(ManReplayTest, ModifiersOfAnAnimationWithoutInfoChangeNothing)
{
    Man_SetPosition(man, 4.0f, 0.0f, 4.0f);
    man->player.pose.translations[0] = {1, 2, 3, 1};
    ManReplayRecord r = Record(kWalk, 20, 1.0f, -3.0f, -3.0f);
    r.animId = 14; // no slot
    Man_ApplyPlayModifiers(man, &r, 20);
    EXPECT_EQ(man->position.x, 4.0f);
    EXPECT_EQ(man->player.pose.translations[0].z, 3.0f);
    // Posing from it keeps the pose but records the missing slot.
    Man_SetPoseFromRecord(man, &r);
    EXPECT_EQ(man->replaySlot, -1);
    Man_SetPoseFromRecord(nullptr, &r);
    Man_SetPoseFromRecord(man, nullptr);
}

} // namespace
