/*
 * Checks the particle systems and the deformable grids. A test shapes a template with Plain,
 * creates a system from it, starts it, moves the clock with Frame and calls FxParticles_Update,
 * which emits, ages, moves and kills. Emission needs a started system, but particles already alive
 * go on ageing after a stop. The update takes its time step from the manager's clock, so Frame has
 * to come before it whenever time should pass. Most tests set the emission rate to 0 and use
 * bursts, which makes the number of particles exact.
 */
#include "tests/game/world/fx/FxFixture.h"

#include "Core/system/Timer.h"

#include <cmath>

namespace {

class FxParticlesTest : public FxFixture {
protected:
    // Spawn points at whole x values from 0 to 31, all at height 20, so that a test can recognise
    // a freshly spawned particle by its position.
    Vector4 points[32];

    void SetUp() override
    {
        FxFixture::SetUp();
        FxManager_Init(); // the clock, the random tables, gravity
        for (int i = 0; i < 32; i++) points[i] = Vector4{(float)i, 20.0f, 200.0f, 1.0f};
        // The first number is the count of system slots: a third system at the same time is
        // refused.
        FxParticlesParams p = {2, 32};
        FxParticles_Init(&p);
    }
    void TearDown() override
    {
        FxParticles_DeInit();
        FxFixture::TearDown();
    }
    // Runs the effect clock forward by ms for the next update.
    void Frame(int ms)
    {
        TimerRecord *timer = FxManager_GetTimer();
        // The first step takes up the real time since the last one, so that the second measures ms
        // and little more. Values above 2000 would be cut by the clock's cap.
        FxManager_UpdateTime();
        Timer_SetElapsed(timer, TIMER_MILLISECONDS, Timer_GetElapsed(timer, TIMER_MILLISECONDS) + (uint64_t)ms);
        FxManager_UpdateTime();
    }
    FxParticleTemplate Plain(int count = 64, float rate = 64.0f)
    {
        // A copy, so that changes here and in the tests leave the shared confetti template alone.
        FxParticleTemplate t = *FxCrowd_GetConfettiTemplate();
        t.spawn = nullptr; // the default spawn: no camera rule
        t.particleCount = count;
        // Eight kinds share the particles evenly: 64 particles make 8 of each kind.
        t.kindCount = 8;
        t.emissionRate = rate;
        return t;
    }
};

TEST_F(FxParticlesTest, SlotsRunOutAndAreFreedAgain)
{
    FxParticleTemplate t = Plain();
    FxParticleSystem *a = FxParticles_Create(&t, points, nullptr);
    FxParticleSystem *b = FxParticles_Create(&t, points, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FxParticles_Create(&t, points, nullptr), nullptr);
    FxParticles_Destroy(a);
    // The freed slot is handed out again, at the same address.
    EXPECT_EQ(FxParticles_Create(&t, points, nullptr), a);
    FxParticleTemplate bad = t;
    bad.kindCount = 0;
    // A slot is freed first, so the null below can only come from the bad template and not from a
    // full pool.
    FxParticles_Destroy(a);
    EXPECT_EQ(FxParticles_Create(&bad, points, nullptr), nullptr);
}

TEST_F(FxParticlesTest, CreationFillsKindsDefaultsAndForces)
{
    FxParticleTemplate t = Plain(64);
    // The forces are added up once at creation: (1, 0, 0) and (0, 0, 2) give (1, 0, 2).
    t.forceCount = 2;
    Vector4 forces[2] = {{1, 0, 0, 0}, {0, 0, 2, 0}};
    FxParticleSystem *s = FxParticles_Create(&t, points, forces);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->perKind, 8);
    EXPECT_EQ(s->particles[9].kind, 1);
    EXPECT_EQ(s->particles[9].state, FXPARTICLE_FREE);
    // The system holds its own template, here with the default kill and update operations in it.
    EXPECT_EQ(s->t.kill, FxParticles_KillParticle);
    EXPECT_EQ(s->t.update, FxParticles_UpdateParticle);
    EXPECT_FLOAT_EQ(s->forceSum.x, 1.0f);
    EXPECT_FLOAT_EQ(s->forceSum.z, 2.0f);
    for (int k = 0; k < t.kindCount; k++) {
        const FxParticleKind &kind = s->kinds[k];
        // Each kind draws its own values: life 7 s give or take 0.5, size 0.3 give or take 0.05.
        EXPECT_GE(kind.life, 6.5f);
        EXPECT_LE(kind.life, 7.5f);
        EXPECT_GE(kind.size, 0.25f);
        EXPECT_LE(kind.size, 0.35f);
        EXPECT_FLOAT_EQ(kind.gravity.y, -9.81f * kind.weight);
        EXPECT_FLOAT_EQ(kind.invWeight, 1.0f / kind.weight);
        // A facing quad's corners lie half its size around the centre.
        float d = std::sqrt(kind.corner[0].x * kind.corner[0].x + kind.corner[0].y * kind.corner[0].y +
                            kind.corner[0].z * kind.corner[0].z);
        // A corner is half the size away along both of the quad's axes, so its distance is size
        // times the root of one half: about 0.212 for size 0.3.
        EXPECT_NEAR(d, kind.size * std::sqrt(0.5f), 1e-4f);
    }
    Vector4 f = {0, 5, 0, 0};
    FxParticles_SetForce(s, &f, 1);
    EXPECT_FLOAT_EQ(s->forceSum.y, 5.0f);
    // Setting forces replaces the old sum instead of adding to it: z falls from 2 back to 0.
    EXPECT_FLOAT_EQ(s->forceSum.z, 0.0f);
}

TEST_F(FxParticlesTest, AStoppedSystemCatchesUpWhenStarted)
{
    // 512 particles leave room for the roughly 129 that come out at once below.
    FxParticleTemplate t = Plain(512, 64.0f);
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    // 100 frames of 20 ms make 2 s. A new system is stopped until FxParticles_Start, so nothing
    // comes out, but the time is saved up.
    for (int i = 0; i < 100; i++) {
        Frame(20);
        FxParticles_Update(s);
    }
    EXPECT_EQ(s->living, 0);
    FxParticles_Start(s);
    Frame(20);
    FxParticles_Update(s);
    // 2.02 s at 64 a second is 129.28, so 129; the tolerance covers the real time that slips into
    // the frames.
    EXPECT_NEAR(s->living, (int)(2.02f * 64.0f), 3); // 2 s stopped plus this frame
    // The fraction left after emitting is dropped, not carried into the next frame.
    EXPECT_EQ(s->accumulator, 0.0f);
    int before = s->living;
    Frame(20);
    FxParticles_Update(s);
    EXPECT_EQ(s->living, before + 1); // 0.02 s x 64 = 1.28
}

TEST_F(FxParticlesTest, BurstsAreEmittedAtOnceWithinTheFreeParticles)
{
    // Rate 0, so that the bursts alone decide the count.
    FxParticleTemplate t = Plain(512, 0.0f);
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    FxParticles_Start(s);
    FxParticles_SetBurst(s, 200);
    Frame(1);
    FxParticles_Update(s);
    EXPECT_EQ(s->living, 200);
    EXPECT_EQ(s->burst, 0);
    // Only 312 particles are free, so a burst of 400 is cut to fill the pool at 512. It goes out
    // without a new clock step.
    FxParticles_SetBurst(s, 400);
    FxParticles_Update(s);
    EXPECT_EQ(s->living, 512);
    int alive = 0;
    // Counts the states themselves, to show that the running total in living agrees with them.
    for (int i = 0; i < 512; i++) alive += s->particles[i].state == FXPARTICLE_ALIVE;
    EXPECT_EQ(alive, 512);
}

TEST_F(FxParticlesTest, AnExpiredParticleIsKilledBeforeItsUpdate)
{
    FxParticleTemplate t = Plain(8, 0.0f);
    // With no spread the life is exactly 0.1 s, which the 200 ms frame below is sure to pass.
    t.lifeSpread = 0.0f;
    t.lifeBase = 0.1f;
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    FxParticles_Start(s);
    FxParticles_SetBurst(s, 1);
    Frame(1);
    FxParticles_Update(s);
    ASSERT_EQ(s->living, 1);
    // Emission ends here, but the next update still ages and kills the living particle.
    FxParticles_Stop(s);
    FxParticle *p = nullptr;
    for (int i = 0; i < 8; i++)
        if (s->particles[i].state == FXPARTICLE_ALIVE) p = &s->particles[i];
    ASSERT_NE(p, nullptr);
    Vector4 before = p->position;
    Frame(200);
    FxParticles_Update(s);
    EXPECT_EQ(s->living, 0);
    EXPECT_EQ(p->state, FXPARTICLE_FREE);
    EXPECT_EQ(p->position.y, before.y); // never moved on its last frame
}

TEST_F(FxParticlesTest, ParticlesFallFadeAndSpawnAtTheSpawnPoints)
{
    FxParticleTemplate t = Plain(64, 0.0f);
    // With no starting speed or spread, nothing carries a particle up or sideways at the start, so
    // a lower height later shows the fall.
    t.velocity = Vector4{0, 0, 0, 0};
    for (float &v : t.velocitySpread) v = 0.0f;
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    FxParticles_Start(s);
    FxParticles_SetBurst(s, 10);
    Frame(1);
    FxParticles_Update(s);
    FxParticles_Stop(s);
    for (int i = 0; i < 64; i++) {
        const FxParticle &p = s->particles[i];
        // Free slots hold no particle to check; only 10 of the 64 are in use.
        if (p.state != FXPARTICLE_ALIVE) continue;
        EXPECT_EQ(p.position.y, 20.0f);
        EXPECT_EQ(p.position.x, std::floor(p.position.x)); // one of the points
        EXPECT_EQ(p.colour, 0x8CBEB9CDu);
    }
    // 100 frames of 60 ms make 6 s, less than the shortest life of 6.5 s, so the particles are
    // still there to check.
    for (int f = 0; f < 100; f++) {
        Frame(60);
        FxParticles_Update(s);
    }
    for (int i = 0; i < 64; i++) {
        const FxParticle &p = s->particles[i];
        if (p.state != FXPARTICLE_ALIVE) continue;
        EXPECT_LT(p.position.y, 20.0f);
        EXPECT_LT(p.colour >> 24, 0x8Cu); // fading to 0 alpha over its life
        // Even at the longest life, 7.5 s, 6 s is 0.8 of it.
        EXPECT_GT(p.lifeFraction, 0.5f);
    }
}

TEST_F(FxParticlesTest, FacingQuadsGoOutInBatchesOfThirtyTwo)
{
    FxParticleTemplate t = Plain(512, 0.0f);
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    FxParticles_Start(s);
    FxParticles_SetBurst(s, 70);
    Frame(1);
    FxParticles_Update(s);
    // The draw counts add up over calls, so they are cleared before each measured render.
    FxParticles_ResetDrawCounts();
    FxParticles_Render(s);
    uint32_t quads = 0, batches = 0;
    FxParticles_GetDrawCounts(&quads, &batches);
    EXPECT_EQ(quads, 70u);
    // 70 quads go out as 32 + 32 + 6: a batch that is not full still counts.
    EXPECT_EQ(batches, 3u);
    // Flat quads are not drawn; by-operation systems call their operation.
    s->t.renderMode = FXRENDER_FLAT;
    FxParticles_ResetDrawCounts();
    FxParticles_Render(s);
    FxParticles_GetDrawCounts(&quads, &batches);
    EXPECT_EQ(quads, 0u);
    // Static, because a lambda that captures nothing can become a plain function pointer and can
    // still reach it. It is zeroed separately in case the test runs again in the same process.
    static int calls;
    calls = 0;
    s->t.renderMode = FXRENDER_BY_OPERATION;
    s->t.render = [](FxParticleSystem *, FxParticle *) { calls++; };
    FxParticles_Render(s);
    EXPECT_EQ(calls, 70);
}

TEST_F(FxParticlesTest, KillAllRunsTheKillOperationOnTheLiving)
{
    FxParticleTemplate t = Plain(64, 0.0f);
    static int kills;
    kills = 0;
    // A kill operation of one's own has to free the particle itself; the living count is kept by
    // the system, as the last check shows.
    t.kill = [](FxParticleSystem *, FxParticle *p) {
        kills++;
        p->state = FXPARTICLE_FREE;
    };
    FxParticleSystem *s = FxParticles_Create(&t, points, nullptr);
    FxParticles_Start(s);
    FxParticles_SetBurst(s, 5);
    Frame(1);
    FxParticles_Update(s);
    FxParticles_KillAll(s);
    EXPECT_EQ(kills, 5);
    EXPECT_EQ(s->living, 0);
}

TEST_F(FxParticlesTest, DeformableGridsRefuseOversizeAndWaveByType)
{
    // In order: top left, top right, bottom left, bottom right.
    Vector4 corners[4] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}};
    // A size of 256 one way or 300 the other gives no mesh at all.
    EXPECT_EQ(FxDeform_Create(256, 4, 2, 1, corners, nullptr, 0), nullptr);
    EXPECT_EQ(FxDeform_Create(4, 300, 2, 1, corners, nullptr, 0), nullptr);
    // A grid of 4 by 4 cells with 4 frames of animation and 2 instances.
    FxDeformMesh *m = FxDeform_Create(4, 4, 4, 2, corners, nullptr, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->draw, 1);
    EXPECT_EQ(m->instancesDrawn, 2);
    // Flat: the corners, bilinear between.
    const float *v = FxDeform_GetVertex(m, 0, 2, 2);
    // Row 2, column 2 of 4 cells is the middle of the unit square.
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    struct Case {
        int type;
        int axis; // the one that moves at (row 1, column 1) of frame 1
    } cases[] = {{FXDEFORM_WAVE_X, 0}, {FXDEFORM_WAVE_Y, 1}, {FXDEFORM_WAVE_Z, 2}, {FXDEFORM_RIPPLE, 2}};
    const float scale[3] = {0.5f, 0.5f, 0.5f}, freq[3] = {0.3f, 0.3f, 0.3f};
    for (const Case &c : cases) {
        FxDeform_SetWave(m, c.type, scale, freq);
        // Fetched again after each change of wave, since the vertices are worked out anew.
        const float *w = FxDeform_GetVertex(m, 1, 1, 1);
        // Where row 1, column 1 lies without a wave: x is 1/4, and y is 1 - 1/4 because rows run
        // downwards. The other axes match it each time, so one wave leaves nothing behind for the
        // next.
        float flat[3] = {0.25f, 0.75f, 0.0f};
        for (int a = 0; a < 3; a++) {
            if (a == c.axis) EXPECT_NE(w[a], flat[a]) << c.type;
            else EXPECT_FLOAT_EQ(w[a], flat[a]) << c.type << " " << a;
        }
    }
    // Frames step on after the delay; a rebuild request is honoured once.
    m->countsFrames = 1;
    m->delay = 1;
    int frame = m->instances[0].frame;
    for (int i = 0; i < 3; i++) FxDeform_Update(m);
    // Compared with the starting frame, whatever that was; after frame 3 the count wraps to 0.
    EXPECT_EQ(m->instances[0].frame, (frame + 1) % 4);
    m->rebuild = 1;
    FxDeform_Update(m);
    EXPECT_EQ(m->rebuild, 0);
    // The mesh belongs to the test, and TearDown only shuts down the particle systems.
    FxDeform_Free(m);
}

} // namespace
