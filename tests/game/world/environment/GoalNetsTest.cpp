// The goal nets: vertex flags by part, impacts, the ripple over the
// generated stadium's net grids, its decay back to rest, the replay record
// and the push around a ball lying in the net.
#include "game/world/environment/GoalNets.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Stadium.h"
#include "tests/game/world/environment/EnvironmentFixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The nets and the ball are global, so SetUp and TearDown both put them back to a neutral state.
// Tests that look at meshes call Load; impacts alone need no mesh.
class GoalNetsTest : public EnvironmentFixture {
protected:
    // Stadium_SetSources gets a raw pointer into this buffer. As a member it outlives TearDown,
    // which unloads the stadium.
    std::vector<uint8_t> pack;
    float fps = 0.0f;

    void SetUp() override
    {
        FloorHooks_Install();
        EnvironmentFixture::SetUp();
        FrameTiming_Init();
        fps = FrameTiming_GetTicksPerSecond();
        GoalNets_DeInit();
        BallState *ball = MatchEntities_GetBall();
        // With the mark cleared and the ball at the origin, no push from the ball mixes into the
        // ripple tests.
        ball->netWord = 0;
        *Ball_GetPosition(ball) = Vector4{0, 0.11f, 0, 1};
    }
    void TearDown() override
    {
        GoalNets_DeInit();
        Stadium_Unload();
        Stadium_FreeViews();
        MatchEntities_GetBall()->netWord = 0;
        EnvironmentFixture::TearDown();
    }
    // The generated stadium's first pack, then the nets over it.
    void Load()
    {
        pack = EnvironGen_StadiumPack();
        Stadium_Reset(nullptr);
        Stadium_SetSources(pack.data(), (uint32_t)pack.size(), nullptr, 0);
        ASSERT_EQ(Stadium_Load(0), STADIUM_OK);
        GoalNets_Init();
        ASSERT_EQ(GoalNets_IsEnabled(), 1);
    }
    // How far the goal's mesh is from its rest positions: the largest move
    // of a vertex with the flag (or any, for -1).
    static float MaxMove(int goal, int flag)
    {
        // Starting at zero means a goal with no vertices, or none with the flag, also returns 0. A
        // result of 0 shows stillness only if the mesh has vertices, which the ripple test asserts
        // first.
        float worst = 0.0f;
        for (int i = 0; i < GoalNets_GetVertexCount(goal); ++i) {
            Vector4 rest, now;
            uint8_t f = 0;
            if (GoalNets_GetRestVertex(goal, i, &rest, &f) != 0 || GoalNets_GetMeshVertex(goal, i, &now) != 0) continue;
            if (flag >= 0 && f != flag) continue;
            worst = std::fmax(worst, std::hypot(now.x - rest.x, now.y - rest.y, now.z - rest.z));
        }
        return worst;
    }
    void Impact(float x, float y, float z, float speed)
    {
        const Vector4 at{x, y, z, 1}, v{speed, 0, 0, 0};
        GoalNets_AddImpact(&at, &v);
    }
};

TEST_F(GoalNetsTest, VerticesAreFlaggedByTheirPartsRules)
{
    // Each box is flat in one axis: the side in z, the roof in y, the back in x. Rows for parts 0
    // and 1 both use the side box.
    const Vector4 side0Lo{52.46f, 0, 3.66f, 1}, side0Hi{54.46f, 2.44f, 3.66f, 1};
    const Vector4 roofLo{52.46f, 2.44f, -3.66f, 1}, roofHi{54.46f, 2.44f, 3.66f, 1};
    const Vector4 backLo{54.46f, 0, -3.66f, 1}, backHi{54.46f, 2.44f, 3.66f, 1};
    // Several rows differ in one coordinate. On the roof at x 54.0, z 0 is HELD but z 3.0 is FREE,
    // so only the centre is held. At x 54.3, z 0 is HELD but z 3.6 is PINNED.
    struct Case {
        const char *name;
        int part;
        Vector4 v;
        const Vector4 *lo, *hi;
        uint8_t flag;
    } cases[] = {
        {"side middle", 0, {53.4f, 1.2f, 3.66f, 1}, &side0Lo, &side0Hi, GOALNETS_FREE},
        {"side at the post", 0, {52.6f, 1.2f, 3.66f, 1}, &side0Lo, &side0Hi, GOALNETS_PINNED},
        {"side at the top", 1, {53.4f, 2.3f, 3.66f, 1}, &side0Lo, &side0Hi, GOALNETS_PINNED},
        {"side on the ground", 1, {53.4f, 0.1f, 3.66f, 1}, &side0Lo, &side0Hi, GOALNETS_PINNED},
        {"roof middle", 2, {53.4f, 2.44f, 0, 1}, &roofLo, &roofHi, GOALNETS_FREE},
        {"roof at the back, centre", 2, {54.3f, 2.44f, 0, 1}, &roofLo, &roofHi, GOALNETS_HELD},
        {"roof near the back, centre", 2, {54.0f, 2.44f, 0, 1}, &roofLo, &roofHi, GOALNETS_HELD},
        {"roof near the back, wide", 2, {54.0f, 2.44f, 3.0f, 1}, &roofLo, &roofHi, GOALNETS_FREE},
        {"roof at the back corner", 2, {54.3f, 2.44f, 3.6f, 1}, &roofLo, &roofHi, GOALNETS_PINNED},
        {"roof at the bar", 2, {52.6f, 2.44f, 0, 1}, &roofLo, &roofHi, GOALNETS_PINNED},
        {"back middle", 3, {54.46f, 1.2f, 0, 1}, &backLo, &backHi, GOALNETS_FREE},
        {"back near the top, centre", 3, {54.46f, 2.1f, 0, 1}, &backLo, &backHi, GOALNETS_HELD},
        {"back near the top, wide", 3, {54.46f, 2.1f, 3.0f, 1}, &backLo, &backHi, GOALNETS_FREE},
        {"back top corner", 3, {54.46f, 2.3f, 3.6f, 1}, &backLo, &backHi, GOALNETS_PINNED},
        {"back on the ground", 3, {54.46f, 0.1f, 0, 1}, &backLo, &backHi, GOALNETS_PINNED},
    };
    for (const Case &c : cases) EXPECT_EQ(GoalNets_FlagVertex(c.part, &c.v, c.lo, c.hi), c.flag) << c.name;
    int axis = -1;
    float sign = 0;
    // Axes 0, 1 and 2 are x, y and z, matching the flat axis of each part's box. Between the goals
    // the back's sign flips, while side 0 keeps +1.
    const struct {
        int goal, part, axis;
        float sign;
    } axes[] = {{0, 0, 2, 1}, {1, 0, 2, 1}, {0, 1, 2, -1}, {0, 2, 1, -1}, {0, 3, 0, 1}, {1, 3, 0, -1}};
    for (const auto &a : axes) {
        GoalNets_GetPartAxis(a.goal, a.part, &axis, &sign);
        EXPECT_EQ(axis, a.axis);
        EXPECT_FLOAT_EQ(sign, a.sign);
    }
}

TEST_F(GoalNetsTest, ImpactsTakeAClampedAmplitudeAndTheEndOfTheirPointAndAThirdIsIgnored)
{
    // The unclamped value fits |a x b| x 0.2: 0.1 x 35.7 x 0.2 = 0.714. By that rule 3.0 would
    // give about 21 and is cut to 1; 0.02 would give 0.14 and is raised to 0.25.
    EXPECT_FLOAT_EQ(GoalNets_ImpactAmplitude(3.0f, 35.7f), 1.0f);
    EXPECT_FLOAT_EQ(GoalNets_ImpactAmplitude(0.02f, 35.7f), 0.25f);
    EXPECT_NEAR(GoalNets_ImpactAmplitude(0.1f, 35.7f), 0.714f, 1e-4f);
    EXPECT_FLOAT_EQ(GoalNets_ImpactAmplitude(-0.1f, 35.7f), GoalNets_ImpactAmplitude(0.1f, 35.7f));
    Impact(-54.0f, 1.0f, 0.5f, 3.0f);
    GoalNetsReplayState r;
    GoalNets_GetReplayState(&r);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.goalEnd, 0);
    EXPECT_FLOAT_EQ(r.amplitude[0], 1.0f);
    Impact(54.0f, 2.0f, -1.0f, 0.01f);
    Impact(0.0f, 0.0f, 0.0f, 3.0f); // a third: ignored
    GoalNets_GetReplayState(&r);
    EXPECT_EQ(r.count, 2);
    // One goalEnd serves both slots: it was 0 after the first impact and now follows the second,
    // at positive x.
    EXPECT_EQ(r.goalEnd, 1);
    EXPECT_FLOAT_EQ(r.point1[0], 54.0f);
    EXPECT_FLOAT_EQ(r.amplitude[1], 0.25f);
}

TEST_F(GoalNetsTest, AnImpactRipplesTheFreeVerticesOnlyAndTheNetReturnsToRestOnceItFades)
{
    Load();
    ASSERT_GT(GoalNets_GetVertexCount(1), 0);
    EXPECT_EQ(GoalNets_IsAtRest(), 1);
    // Into the back of the net at the positive end.
    Impact(54.4f, 1.2f, 0.3f, 3.0f);
    float freeMove = 0.0f;
    int frames = 0;
    // The cap makes an impact that never fades fail the checks below instead of looping forever.
    while (GoalNets_GetImpactCount() > 0 && frames < 2000) {
        GoalNets_Update();
        ++frames;
        // Sampled early, while the impact is still strong. Pinned and held vertices must match
        // their rest positions exactly, so no tolerance is given.
        if (frames == 10) {
            freeMove = MaxMove(1, GOALNETS_FREE);
            EXPECT_EQ(MaxMove(1, GOALNETS_PINNED), 0.0f);
            EXPECT_EQ(MaxMove(1, GOALNETS_HELD), 0.0f);
            EXPECT_EQ(MaxMove(0, -1), 0.0f); // the other goal is left alone
            EXPECT_EQ(GoalNets_IsAtRest(), 0);
        }
    }
    EXPECT_GT(freeMove, 0.05f);
    // Amplitude 1 decays below 0.01 after about seven seconds.
    EXPECT_NEAR((float)frames / fps, 7.0f, 0.1f);
    // The update that drops the last impact leaves the mesh displaced, and one more is needed to
    // restore it. Code that stopped updating once the count reached 0 would leave the net bent.
    EXPECT_EQ(GoalNets_IsAtRest(), 0);
    GoalNets_Update();
    EXPECT_EQ(GoalNets_IsAtRest(), 1);
    EXPECT_EQ(MaxMove(1, -1), 0.0f);
}

TEST_F(GoalNetsTest, WhenTheFirstOfTwoImpactsFadesTheSecondTakesItsSlot)
{
    Impact(-54.0f, 1.0f, 0.0f, 0.01f); // amplitude 0.25: gone after about 3.4 s
    // Ages the weak impact before the strong one arrives, so the two slots hold different ages and
    // slot 0 runs out first.
    for (int i = 0; i < 60; ++i) GoalNets_Update();
    Impact(-54.2f, 0.5f, 1.5f, 3.0f);
    const float strength = GoalNets_GetStrength(1);
    int frames = 0;
    while (GoalNets_GetImpactCount() == 2 && frames < 1000) GoalNets_Update(), ++frames;
    ASSERT_EQ(GoalNets_GetImpactCount(), 1);
    GoalNetsReplayState r;
    GoalNets_GetReplayState(&r);
    EXPECT_FLOAT_EQ(r.point0[0], -54.2f);
    EXPECT_FLOAT_EQ(r.point0[2], 1.5f);
    EXPECT_FLOAT_EQ(r.amplitude[0], 1.0f);
    // frames counts updates since the second impact only, so a match shows that its age moved to
    // slot 0 with it.
    EXPECT_NEAR(r.age[0], (float)frames / fps, 1e-3f);
    EXPECT_LT(GoalNets_GetStrength(0), strength);
    EXPECT_FLOAT_EQ(r.amplitude[1], 0.0f);
}

TEST_F(GoalNetsTest, TheReplayRecordRoundTripsAndDrivesTheNet)
{
    Load();
    Impact(54.4f, 1.2f, 0.3f, 3.0f);
    // With the later loop the impacts end up 15 and 3 updates old, so the record has to carry two
    // different ages.
    for (int i = 0; i < 12; ++i) GoalNets_Update();
    Impact(54.4f, 0.6f, -2.0f, 0.2f);
    for (int i = 0; i < 3; ++i) GoalNets_Update();
    GoalNetsReplayState recorded;
    GoalNets_GetReplayState(&recorded);
    EXPECT_EQ(recorded.count, 2);
    std::vector<Vector4> drawn;
    for (int i = 0; i < GoalNets_GetVertexCount(1); ++i) {
        Vector4 v{};
        GoalNets_GetMeshVertex(1, i, &v);
        drawn.push_back(v);
    }
    // Back to rest, then the record: the net draws and records the same.
    GoalNetsReplayState none{};
    none.goalEnd = 1;
    GoalNets_SetReplayState(&none);
    GoalNets_SetReplayState(&none);
    ASSERT_EQ(MaxMove(1, -1), 0.0f);
    GoalNets_SetReplayState(&recorded);
    GoalNetsReplayState back;
    GoalNets_GetReplayState(&back);
    // Compares every byte, so floats must return bit for bit and GoalNets_GetReplayState has to
    // fill the whole struct, unused slots included.
    EXPECT_EQ(0, memcmp(&recorded, &back, sizeof(back)));
    EXPECT_EQ(GoalNets_IsAtRest(), 0);
    for (int i = 0; i < GoalNets_GetVertexCount(1); ++i) {
        Vector4 v{};
        GoalNets_GetMeshVertex(1, i, &v);
        EXPECT_NEAR(v.x, drawn[(size_t)i].x, 1e-5f) << i;
        EXPECT_NEAR(v.z, drawn[(size_t)i].z, 1e-5f) << i;
    }
    // A record of no impacts puts the net back to rest.
    GoalNets_SetReplayState(&none);
    EXPECT_EQ(GoalNets_IsAtRest(), 1);
    EXPECT_EQ(MaxMove(1, -1), 0.0f);
    // A damaged record is held in range.
    GoalNetsReplayState bad{};
    bad.count = 9;
    bad.age[0] = NAN;
    // Count 9 is cut to 2, the number of impact slots. The NaN age only has to be survived; what
    // it becomes is not checked.
    GoalNets_SetReplayState(&bad);
    EXPECT_EQ(GoalNets_GetImpactCount(), 2);
}

TEST_F(GoalNetsTest, ABallLyingInTheNetPushesTheNetOutAroundIt)
{
    Load();
    BallState *ball = MatchEntities_GetBall();
    // Against the back net at the positive end, low and central.
    *Ball_GetPosition(ball) = Vector4{54.3f, 0.8f, 0.2f, 1};
    ball->netWord = GOALNETS_BALL_IN_NET;
    GoalNetsReplayState none{};
    none.goalEnd = 1;
    // There are no impacts and no GoalNets_Update here: setting the record is enough to apply the
    // push.
    GoalNets_SetReplayState(&none);
    EXPECT_EQ(GoalNets_IsAtRest(), 0);
    EXPECT_EQ(MaxMove(1, GOALNETS_PINNED), 0.0f);
    EXPECT_EQ(MaxMove(0, -1), 0.0f);
    // The back net's free vertices near the ball move out along +x, to at
    // most 1.2 radii beyond the ball.
    float pushed = 0.0f;
    for (int i = 0; i < GoalNets_GetVertexCount(1); ++i) {
        Vector4 rest, now;
        uint8_t flag = 0;
        GoalNets_GetRestVertex(1, i, &rest, &flag);
        GoalNets_GetMeshVertex(1, i, &now);
        // Vertices out of reach keep their x and are skipped. For the others the limit is 54.3 +
        // 1.2 x 0.11 = 54.432, plus a little for rounding. The check on pushed after the loop
        // proves that at least one vertex moved.
        if (now.x != rest.x) {
            EXPECT_GT(now.x, rest.x) << i;
            EXPECT_LE(now.x, 54.3f + 1.2f * 0.11f + 1e-4f) << i;
        }
        pushed = std::fmax(pushed, now.x - rest.x);
    }
    EXPECT_GT(pushed, 0.0f);
    // Out of the net: the next record without impacts puts it back.
    ball->netWord = 0;
    GoalNets_SetReplayState(&none);
    GoalNets_SetReplayState(&none);
    EXPECT_EQ(MaxMove(1, -1), 0.0f);
}

TEST_F(GoalNetsTest, WithoutNetPartsEveryOperationLeavesTheMeshesAsLoaded)
{
    Stadium_Reset(nullptr);
    // After a reset with no load there are no net grids, so Init leaves the nets disabled.
    GoalNets_Init();
    EXPECT_EQ(GoalNets_IsEnabled(), 0);
    EXPECT_EQ(GoalNets_GetVertexCount(0), 0);
    Impact(54.0f, 1.0f, 0.0f, 1.0f);
    for (int i = 0; i < 5; ++i) GoalNets_Update();
    GoalNetsReplayState r;
    GoalNets_GetReplayState(&r);
    GoalNets_SetReplayState(&r);
    // The impact outlasts five updates and a trip through the record, so slots are kept even with
    // no mesh to move.
    EXPECT_EQ(GoalNets_GetImpactCount(), 1);
}

} // namespace
