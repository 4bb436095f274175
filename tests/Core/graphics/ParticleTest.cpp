// Particle systems: emission at a rate with its remainder, spawning with the
// random draws in order and their clamps, the four shapes, the system
// matrix, the backwards update walk, dying by age or fading, killing,
// banks, and the forces and colliders with their instance arrays.
#include "tests/Core/graphics/ParticleFixture.h"

#include <cmath>
#include <cstring>

namespace {

using ParticleTest = ParticleFixture;

// A full turn in radians, used to turn a random draw between 0 and 1 into the angles expected of
// the disc and sphere shapes and to check the azimuth reduction.
constexpr float kTwoPi = 2.0f * MATHFUNCTIONS_PI;

// Pins the values a caller gets without setting anything, so a changed default shows up here
// first. It also covers the size of the system pool and what remains after deinitialisation.
TEST_F(ParticleTest, DefaultsAndInitState)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    EXPECT_EQ(p.systems, 8);
    EXPECT_EQ(p.forceDefs, 8);
    EXPECT_EQ(p.forceInstances, 16);
    EXPECT_EQ(p.colliderDefs, 8);
    EXPECT_EQ(p.colliderInstances, 16);
    EXPECT_EQ(p.particlesPerBank, 200);
    EXPECT_EQ(p.batchSize, 512);
    EXPECT_EQ(p.banks, 1);
    // A null argument is accepted and the tag is still returned, so the tag can be read without
    // filling a record.
    EXPECT_EQ(p.tag, Particle_GetDefaults(nullptr));
    EXPECT_TRUE(Particle_IsInitialised());
    // Index 4 is a quarter turn and index 8 a half turn, which fixes the table step at one
    // sixteenth of a turn.
    EXPECT_NEAR(ParticleCos[4], 0.0f, 1e-6f);
    EXPECT_NEAR(ParticleSin[4], 1.0f, 1e-6f);
    EXPECT_NEAR(ParticleCos[8], -1.0f, 1e-6f);
    for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(Slot(i)->state, PARTICLE_FREE);

    // The first argument comes back as the maximum and the second as the draw mode. This system
    // also takes one of the eight pool entries, which is why only seven more are made below.
    ParticleSystem *sys = System(7, 1);
    ParticleSystemInfo info{};
    Particle_GetSystemInfo(sys, &info);
    EXPECT_EQ(info.maximum, 7u);
    EXPECT_EQ(info.drawMode, PARTICLE_DRAW_LINES);
    EXPECT_EQ(info.values[0], 10.0f); // rate
    EXPECT_EQ(info.values[1], 2.0f);  // life
    EXPECT_EQ(info.values[3], 2.0f);  // speed
    EXPECT_EQ(info.values[9], 0.2f);  // start size
    EXPECT_EQ(info.renderMode, 2u);
    EXPECT_EQ(info.shape, PARTICLE_SHAPE_POINT);
    EXPECT_EQ(info.second[0], 1.0f);
    EXPECT_EQ(info.radius, 1.0f);
    EXPECT_EQ(info.startColour[3], 255.0f);
    EXPECT_EQ(info.endColour[3], 64.0f);
    EXPECT_EQ(info.timeScale, 1.0f);
    EXPECT_EQ(Particle_GetShapeGizmo(sys), 1);

    // The pool of eight systems, newest first in the list.
    ParticleSystem *made[7];
    for (auto &m : made) m = System();
    EXPECT_EQ(Particle_GetFirstSystem(), made[6]);
    // All eight entries are taken by now, so creating a ninth system yields null instead of
    // growing the pool.
    ParticleSystemDesc d{1, 0};
    EXPECT_EQ(Particle_CreateSystem(&d, nullptr), nullptr);

    // Deinit is on the shutdown stack and clears the state.
    Particle_DeInit();
    EXPECT_FALSE(Particle_IsInitialised());
    // The same description is refused again, this time because nothing is initialised any more.
    EXPECT_EQ(Particle_CreateSystem(&d, nullptr), nullptr);
}

// Each frame adds rate times step, 2 x 0.125 = 0.25, to the system's remainder. On the fourth
// frame the sum reaches 1, one particle is spawned and the whole part is taken off. All these
// values are exact in binary, so the remainder returns to exactly 0 and does not drift.
TEST_F(ParticleTest, RateTwoAtAnEighthSecondEmitsEveryFourthFrame)
{
    ParticleSystem *sys = System();
    Particle_SetRate(sys, 2.0f);
    Particle_SetFixedStep(sys, 0.125f, 1);
    Particle_SetLife(sys, 100, 0);
    Particle_StartEmitting(sys);
    const float remainders[8] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    const uint32_t lives[8] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (int f = 0; f < 8; ++f) {
        // Only emission runs in this loop and no update, so nothing ages and the live count can
        // only grow.
        Particle_EmitAll();
        EXPECT_FLOAT_EQ(sys->remainder, remainders[f]) << "frame " << f;
        EXPECT_EQ(sys->live, lives[f]) << "frame " << f;
    }
    EXPECT_EQ(Live(), 2u);
    // The second emission went to the next slot: the cursor points at it.
    EXPECT_EQ(Particle_GetBankRecord(0)->cursor, 1u);
    // A slot stores its own index. RecordUpdate relies on that to report which slots were walked.
    EXPECT_EQ(Slot(1)->slot, 1u);
}

// The effective step is the fixed step times the time scale. Each case makes that product zero or
// negative, by one factor or the other, and must leave both the live count and the remainder
// untouched.
TEST_F(ParticleTest, NothingIsEmittedWithoutAPositiveStep)
{
    struct Case {
        float step, scale;
    } cases[] = {{0.0f, 1.0f}, {-0.5f, 1.0f}, {0.5f, 0.0f}, {0.5f, -2.0f}};
    for (const Case &c : cases) {
        ParticleSystem *sys = System();
        Particle_SetRate(sys, 100.0f);
        Particle_SetFixedStep(sys, c.step, 1);
        Particle_SetTimeScale(sys, c.scale);
        Particle_Emit(sys);
        EXPECT_EQ(sys->live, 0u) << c.step << " x " << c.scale;
        // A negative step must not be saved up either: a remainder below zero would delay later
        // emission.
        EXPECT_EQ(sys->remainder, 0.0f);
        Particle_DestroySystem(sys);
    }
    ParticleSystem *sys = System();
    // The setter raises a negative scale to 0, so a system can be paused this way but not run
    // backwards.
    Particle_SetTimeScale(sys, -3.0f);
    EXPECT_EQ(sys->timeScale, 0.0f);
}

// Two limits apply to emission: the system's own maximum and the free slots of the bank, which all
// systems share. The bank is cut to ten slots here so that both limits are met with few particles.
TEST_F(ParticleTest, TheMaximumAndAFullBankStopEmissionQuietly)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.particlesPerBank = 10;
    StartParticles(&p);
    ParticleSystem *a = System(4);
    // At a step of 0.02 s this asks for 20 particles in one call, far above the maximum of 4.
    Particle_SetRate(a, 1000.0f);
    Particle_SetLife(a, 100, 0);
    Particle_Emit(a);
    EXPECT_EQ(a->live, 4u);
    Particle_Emit(a);
    EXPECT_EQ(a->live, 4u);

    ParticleSystem *b = System(100);
    Particle_SetRate(b, 1000.0f);
    Particle_SetLife(b, 100, 0);
    Particle_Emit(b);
    // The maximum of 100 would allow all 20, but the first system holds 4 of the 10 slots and so
    // only 6 are left.
    EXPECT_EQ(b->live, 6u);
    EXPECT_EQ(Live(), 10u);
    Particle_Emit(b);
    EXPECT_EQ(b->live, 6u);

    // SpawnAt is limited by the bank only.
    Vector4 at{1, 2, 3, 0};
    EXPECT_EQ(Particle_SpawnAt(b, &at), 0);
    // Killing gives the four slots back to the bank and lowers both the bank's and the system's
    // counts. The cursor then reads 0, so the next spawn starts its search there.
    Particle_KillSystemParticles(a);
    EXPECT_EQ(Live(), 6u);
    EXPECT_EQ(a->live, 0u);
    EXPECT_EQ(Particle_GetBankRecord(0)->cursor, 0u);
    EXPECT_EQ(Particle_SpawnAt(a, &at), 1);
    EXPECT_EQ(Slot(0)->system, a); // the first free slot from slot 0
    EXPECT_EQ(Slot(0)->position.x, 1.0f);
    // The caller passed w = 0, but the stored position has w = 1.
    EXPECT_EQ(Slot(0)->position.w, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Particle_SpawnAt(a, &at), 1);
    EXPECT_EQ(a->live, 4u);
    // Six particles of one system and four of the other fill the ten slots again, so this spawn is
    // refused.
    EXPECT_EQ(Particle_SpawnAt(a, &at), 0);
}

// The first part checks the clamps on values drawn at spawn, the second which random draw feeds
// which property. Adding, removing or reordering a draw shifts every later one, so the index into
// the peeked values is what this test protects.
TEST_F(ParticleTest, SpawnDrawsInOrderAndClamps)
{
    // The first row goes below the minimum of life and start size and above the maximum of end
    // size and speed: 0.001 becomes 0.02, 0.001 becomes 0.01, 2000 becomes 1000 and 600 becomes
    // 500. The second row takes the other ends: a life of 5000 becomes 3600 and a speed of -10
    // becomes 0.
    struct Case {
        float life, lifeRange;
        float startSize, endSize;
        float speed, speedRange;
        uint32_t endColour; // with range 0xFF... to push above 255
        float expectLife;
        float expectStartSize, expectEndSize;
        // Both rows have a speed range of 0, so this is the exact speed expected and not just a
        // bound.
        float maxSpeed;
    } cases[] = {
        {0.001f, 0, 0.001f, 2000, 600, 0, 0xFFFFFFFFu, 0.02f, 0.01f, 1000, 500},
        {5000, 0, 5, 5, -10, 0, 0x80808080u, 3600, 5, 5, 0},
    };
    for (const Case &c : cases) {
        ParticleSystem *sys = System();
        Particle_SetLife(sys, c.life, c.lifeRange);
        Particle_SetSize(sys, c.startSize, 0, c.endSize, 0);
        Particle_SetSpeed(sys, c.speed, c.speedRange);
        Particle_SetColours(sys, 0xFF000000u, 0, c.endColour, 0xFFFFFFFFu);
        Vector4 at{0, 0, 0, 0};
        PeekRandom(99, 0);
        ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
        ParticleSlot *p = Slot(0);
        EXPECT_FLOAT_EQ(p->life, c.expectLife);
        EXPECT_FLOAT_EQ(p->size, c.expectStartSize);
        // Rates use the clamped values, not the ones set: in the first row (1000 - 0.01) / 0.02,
        // about 49999.5 a second.
        EXPECT_FLOAT_EQ(p->sizeRate, (c.expectEndSize - c.expectStartSize) * (1.0f / c.expectLife));
        // The spawn direction has unit length, so the length of the velocity is the speed,
        // whatever the angles were.
        const float speed = std::sqrt(p->velocity.x * p->velocity.x + p->velocity.y * p->velocity.y +
                                      p->velocity.z * p->velocity.z);
        EXPECT_NEAR(speed, c.maxSpeed, 1e-3f);
        // Destroying the system frees its particle, so the next row finds its own in slot 0 again.
        Particle_DestroySystem(sys);
    }

    // Draw order: life, colour, start size, end size, start spin, end spin,
    // (shape), polar, azimuth, speed; the colour's end may reach 256.
    ParticleSystem *sys = System();
    Particle_SetLife(sys, 1, 2);
    // Bytes run alpha, red, green, blue from the top, so 0x10 is the start alpha and 0x20 the
    // start red. The range of 1 in every channel lets the draw show directly in the result.
    Particle_SetColours(sys, 0x10203040u, 0x01010101u, 0xFFFFFFFFu, 0xFFFFFFFFu);
    Particle_SetSize(sys, 1, 1, 3, 1);
    Particle_SetSpin(sys, 0, 1, 10, 1);
    Particle_SetPolar(sys, 0, 1);
    Particle_SetAzimuth(sys, 0, 1);
    Particle_SetSpeed(sys, 1, 1);
    // These are the values the coming emission will draw. Nothing that draws may be put between
    // this call and the emit. Nine are enough: six before the shape, none for a point, then polar,
    // azimuth and speed.
    const std::vector<float> r = PeekRandom(4321, 9);
    // 60 x 0.02 = 1.2, which gives one particle and keeps 0.2 as remainder. A second particle
    // would move the draws on.
    Particle_SetRate(sys, 60); // one particle at 0.02
    Particle_Emit(sys);
    ASSERT_EQ(sys->live, 1u);
    ParticleSlot *p = Slot(0);
    const float life = 1 + 2 * r[0];
    EXPECT_FLOAT_EQ(p->life, life);
    EXPECT_FLOAT_EQ(p->r, 0x20 + r[1]);
    // Red and alpha both use the second draw: one random number serves all four channels, so the
    // hue does not scatter.
    EXPECT_FLOAT_EQ(p->a, 0x10 + r[1]);
    // 256 is reached as soon as the shared colour draw is above 1/255.
    EXPECT_FLOAT_EQ(p->rate[3], (256.0f - (0x10 + r[1])) * (1.0f / life)); // 255 + 255 e clamps at 256
    EXPECT_FLOAT_EQ(p->size, 1 + r[2]);
    EXPECT_FLOAT_EQ(p->sizeRate, ((3 + r[3]) - (1 + r[2])) * (1.0f / life));
    EXPECT_FLOAT_EQ(p->spin, r[4]);
    EXPECT_FLOAT_EQ(p->spinRate, ((10 + r[5]) - r[4]) * (1.0f / life));
    // The ranges are 1 and the bases 0, 0 and 1, so the last three draws are nearly the values
    // themselves. The polar angle is measured from +y, which is why y takes the cosine.
    const float theta = r[6], phi = r[7], speed = 1 + r[8];
    EXPECT_FLOAT_EQ(p->velocity.x, std::sin(theta) * std::cos(phi) * speed);
    EXPECT_FLOAT_EQ(p->velocity.y, std::cos(theta) * speed);
    EXPECT_FLOAT_EQ(p->velocity.z, std::sin(theta) * std::sin(phi) * speed);
    EXPECT_EQ(p->velocity.w, 0.0f);
    // Emission does not pack a colour, unlike SpawnAt. The value seen is the one SpawnAt packed in
    // the loop above from the start colour 0xFF000000.
    EXPECT_EQ(p->colour, 0xFF000000u); // left from the slot's last particle until the first update
    EXPECT_EQ(p->system, sys);
    // A new particle has no earlier position, so previous starts out equal to position. Colliders
    // that put a particle back where it was would otherwise use a stale place.
    EXPECT_EQ(p->previous.x, p->position.x);
}

// Each shape is set by its own setter, read back, and then checked by recomputing the place of one
// particle from the peeked draws.
TEST_F(ParticleTest, TheFourShapesPlaceParticles)
{
    const Vector4 o{1, 2, 3, 0}, second{5, 6, 11, 0};
    const float R = 2.0f;
    for (uint32_t shape : {PARTICLE_SHAPE_POINT, PARTICLE_SHAPE_LINE, PARTICLE_SHAPE_DISC, PARTICLE_SHAPE_SPHERE}) {
        ParticleSystem *sys = System();
        Particle_SetRate(sys, 60);
        switch (shape) {
        case PARTICLE_SHAPE_POINT: Particle_SetShapePoint(sys, &o); break;
        case PARTICLE_SHAPE_LINE: Particle_SetShapeLine(sys, &o, &second); break;
        case PARTICLE_SHAPE_DISC: Particle_SetShapeDisc(sys, &o, R); break;
        default: Particle_SetShapeSphere(sys, &o, R); break;
        }
        Vector4 go, gs;
        float gr = 0;
        EXPECT_EQ(Particle_GetShape(sys, &go, &gs, &gr), shape);
        // Every output is optional; with three nulls the call still returns the shape.
        EXPECT_EQ(Particle_GetShape(sys, nullptr, nullptr, nullptr), shape);
        // Twelve covers the longest case: six draws before the shape, three for the sphere, then
        // polar, azimuth and speed.
        const std::vector<float> r = PeekRandom(77 + shape, 12);
        Particle_Emit(sys);
        ASSERT_EQ(sys->live, 1u);
        // After an emission the cursor stands on the slot filled last, so the particle is found
        // without assuming slot 0.
        const Vector4 &p = Slot(Particle_GetBankRecord(0)->cursor)->position;
        Vector4 e{};
        switch (shape) {
        case PARTICLE_SHAPE_POINT: e = o; break;
        case PARTICLE_SHAPE_LINE:
            // One draw is shared by the three axes, which keeps the point on the line. The factors
            // 4, 4 and 8 are the second point minus the first.
            e = {o.x + r[6] * 4, o.y + r[6] * 4, o.z + r[6] * 8, 0};
            break;
        case PARTICLE_SHAPE_DISC: {
            // The disc takes the angle first and the distance second, and lies flat in x and z at
            // the height of its centre. The distance is linear in the draw, so particles gather
            // towards the middle.
            const float a = r[6] * kTwoPi, rr = r[7] * R;
            e = {o.x + rr * std::sin(a), o.y, o.z + rr * std::cos(a), 0};
            break;
        }
        default: {
            // Three draws in the order angle from the x axis, angle about it, distance. Swapping
            // any two would still fill the sphere but break this expectation.
            const float a = r[6] * kTwoPi, b = r[7] * kTwoPi, rr = r[8] * R;
            e = {o.x + rr * std::cos(a), o.y + rr * std::sin(a) * std::cos(b), o.z + rr * std::sin(a) * std::sin(b), 0};
            break;
        }
        }
        EXPECT_NEAR(p.x, e.x, 1e-4f) << "shape " << shape;
        EXPECT_NEAR(p.y, e.y, 1e-4f) << "shape " << shape;
        EXPECT_NEAR(p.z, e.z, 1e-4f) << "shape " << shape;
        EXPECT_EQ(p.w, 1.0f);
        Particle_DestroySystem(sys);
    }
    // The radius setter only for round shapes; SetShapePoints keeps the shape.
    ParticleSystem *sys = System();
    Particle_SetShapeRadius(sys, 9);
    // The system is a point here, so the setter is ignored and the default radius of 1 stays.
    EXPECT_EQ(sys->radius, 1.0f);
    // A null first point is accepted, and the second point is stored all the same.
    Particle_SetShapePoints(sys, nullptr, &second);
    EXPECT_EQ(sys->second.z, 11.0f);
    EXPECT_EQ(sys->shape, PARTICLE_SHAPE_POINT);
    Particle_SetShapeDisc(sys, &o, 1);
    Particle_SetShapeRadius(sys, 9);
    EXPECT_EQ(sys->radius, 9.0f);
}

// Emission and SpawnAt treat the matrix differently: emission applies only its rotation to place
// and velocity, while SpawnAt applies the translation as well. The uneven numbers make a wrong
// axis or a lost translation visible.
TEST_F(ParticleTest, TheMatrixTurnsSpawnsAndSpawnAtAddsItsTranslation)
{
    // A quarter turn about y (x -> -z, z -> x) moved by (10, 20, 30).
    Matrix m{};
    // Vectors are rows: the first row (0, 0, -1) is where x goes, the third (1, 0, 0) where z
    // goes, and elements 12 to 14 hold the translation.
    m.m[2] = -1, m.m[5] = 1, m.m[8] = 1, m.m[15] = 1;
    m.m[12] = 10, m.m[13] = 20, m.m[14] = 30;
    ParticleSystem *sys = System();
    const Vector4 o{1, 0, 0, 0};
    Particle_SetShapePoint(sys, &o);
    Particle_SetPolar(sys, MATHFUNCTIONS_PI / 2, 0); // along +x
    Particle_SetSpeed(sys, 3, 0);
    Particle_SetMatrix(sys, &m);
    Particle_SetRate(sys, 60);
    Particle_Emit(sys);
    ParticleSlot *p = Slot(0);
    EXPECT_NEAR(p->position.x, 0, 1e-5f);
    EXPECT_NEAR(p->position.z, -1, 1e-5f); // no translation at spawn
    // The speed of 3 along +x is turned by the same rotation and ends up along -z.
    EXPECT_NEAR(p->velocity.z, -3, 1e-5f);
    EXPECT_NEAR(p->velocity.x, 0, 1e-5f);

    const Vector4 at{2, 0, 0, 1};
    ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
    ParticleSlot *q = Slot(1);
    EXPECT_NEAR(q->position.x, 10, 1e-5f);
    EXPECT_NEAR(q->position.y, 20, 1e-5f);
    // 2 along x turns into -2 along z, and the translation of 30 makes it 28.
    EXPECT_NEAR(q->position.z, 28, 1e-5f);
    // SpawnAt fills the drawn position and the packed colour at once, so the particle can be shown
    // before its first update.
    EXPECT_EQ(q->drawn.z, q->position.z);
    EXPECT_EQ(q->colour, Particle_PackColour(120, 120, 120, 255));
}

TEST_F(ParticleTest, AnglesAreReducedAndColoursPacked)
{
    ParticleSystem *sys = System();
    Particle_SetAzimuth(sys, 7.0f, 0.5f);
    // 7 radians is more than a full turn and is stored as about 0.717. The range is kept as given.
    EXPECT_FLOAT_EQ(sys->azimuth, std::fmod(7.0f, kTwoPi));
    EXPECT_NEAR(sys->azimuth, 7.0f - kTwoPi, 1e-5f);
    EXPECT_EQ(sys->azimuthRange, 0.5f);
    Particle_SetPolar(sys, 3.0f, 0);
    EXPECT_EQ(sys->polar, 3.0f);
    // Each channel is cut to its low byte, not clamped: 0x112 becomes 0x12 and 0x178 becomes 0x78.
    // Alpha goes to the top byte, then red, green and blue.
    EXPECT_EQ(Particle_PackColour(0x112, 0x34, 0x56, 0x178), 0x78123456u);
    Particle_SetColours(sys, 0x80FF4020u, 0, 0, 0);
    // The unpacked array is ordered red, green, blue, alpha, so the top byte 0x80 ends up last, as
    // 128.
    EXPECT_EQ(sys->startColour[0], 255.0f);
    EXPECT_EQ(sys->startColour[1], 64.0f);
    EXPECT_EQ(sys->startColour[2], 32.0f);
    EXPECT_EQ(sys->startColour[3], 128.0f);
}

// The update callback is a plain function without a user pointer, so the visited slots are
// collected in this global. Clear it before each walk that is to be checked.
std::vector<uint32_t> g_updated;
void RecordUpdate(ParticleSlot *p) { g_updated.push_back(p->slot); }

// The walk starts at the cursor, goes down, wraps from slot 0 to the end of the bank, and stops
// once it has met as many living particles as the bank counts. The order and the count are both
// part of what is checked.
TEST_F(ParticleTest, TheUpdateWalksBackwardsFromTheCursor)
{
    ParticleSystem *sys = System();
    Particle_SetLife(sys, 100, 0);
    // 210 x 0.02 = 4.2, so slots 0 to 3 are filled.
    Particle_SetRate(sys, 210); // four a frame
    Particle_Emit(sys);
    ASSERT_EQ(sys->live, 4u);
    EXPECT_EQ(Particle_GetBankRecord(0)->cursor, 3u);
    // Slot 1 freed: the walk takes 3, 2, 0 and, with three seen, stops.
    Slot(1)->state = PARTICLE_FREE;
    // The slot was freed by hand, so the bank's and the system's counts must be lowered to match.
    // The walk trusts the bank's count to know when to end.
    Particle_GetBankRecord(0)->live = 3;
    sys->live = 3;
    Particle_GetBankRecord(0)->cursor = 2;
    g_updated.clear();
    Particle_SetUpdateCallback(sys, RecordUpdate);
    Particle_UpdateAll();
    // From cursor 2 it visits 2, skips the free slot 1, visits 0, wraps to slot 199 and comes down
    // to 3, the third and last living particle.
    EXPECT_EQ(g_updated, (std::vector<uint32_t>{2, 0, 3}));

    // An inactive system's particles stand still.
    g_updated.clear();
    const float z = Slot(0)->position.y;
    Particle_SetActive(sys, 0);
    Particle_UpdateAll();
    // Neither the callback nor the movement runs for an inactive system, though its particles stay
    // in the bank.
    EXPECT_TRUE(g_updated.empty());
    EXPECT_EQ(Slot(0)->position.y, z);
}

// Two ways to die are separated here. First alpha runs out well before the lifetime; then alpha
// stays constant, so only age can end the particle.
TEST_F(ParticleTest, AParticleDiesWhenItsAlphaReachesZeroOrItsTimeIsUp)
{
    ParticleSystem *sys = System();
    Particle_SetLife(sys, 10, 0);
    // Alpha 255 to 0 would take the lifetime; rate -25.5 a second at 0.02 ...
    Particle_SetColours(sys, 0x0A000000u, 0, 0x00000000u, 0);
    // ... 10 to 0 in 10 s: -1 a second, so a step of 4 s, then 6 s leaves 0.
    Particle_SetFixedStep(sys, 4.0f, 1);
    Vector4 at{0, 0, 0, 0};
    ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
    // A living particle keeps the start values and rates stored in its slot at spawn, so this
    // changes only later ones. With start and end alpha equal, the second particle will not fade.
    Particle_SetColours(sys, 0xFF000000u, 0, 0xFF000000u, 0);
    Slot(0)->rate[3] = -2.0f; // 10 - 8 = 2 after one step, then -6: dead at age 8 < 10
    Particle_UpdateAll();
    EXPECT_EQ(Slot(0)->state, PARTICLE_ALIVE);
    EXPECT_FLOAT_EQ(Slot(0)->a, 2.0f);
    // The packed colour is refreshed by the update and carries the new alpha in its top byte.
    EXPECT_EQ(Slot(0)->colour >> 24, 2u);
    Particle_UpdateAll();
    EXPECT_EQ(Slot(0)->state, PARTICLE_FREE);
    // Death lowers the system's count and the bank's together; if one were missed, the maximum or
    // the update walk would go wrong.
    EXPECT_EQ(sys->live, 0u);
    EXPECT_EQ(Live(), 0u);

    // Age reaching the lifetime kills too.
    Particle_SetLife(sys, 8, 0);
    ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
    Particle_UpdateAll();
    EXPECT_EQ(Slot(0)->state, PARTICLE_ALIVE);
    Particle_UpdateAll();
    EXPECT_EQ(Slot(0)->state, PARTICLE_FREE);
}

// A system is shared by all banks, while its particles belong to the bank that was current when
// they were emitted. Emitting, killing and updating act on the selected bank; destroying a system
// reaches all of them.
TEST_F(ParticleTest, BanksHoldTheirOwnParticles)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.banks = 2;
    p.particlesPerBank = 8;
    StartParticles(&p);
    ParticleSystem *sys = System();
    // 160 x 0.02 = 3.2. The fraction carried over adds up to only 0.6 after three calls, so each
    // of them gives three particles.
    Particle_SetRate(sys, 160); // three a frame
    Particle_SetLife(sys, 100, 0);
    Particle_Emit(sys);
    Particle_SelectBank(1);
    EXPECT_EQ(Particle_GetBank(), 1u);
    Particle_Emit(sys);
    Particle_Emit(sys);
    EXPECT_EQ(Live(0), 3u);
    EXPECT_EQ(Live(1), 6u);
    Particle_SelectBank(5); // refused
    EXPECT_EQ(Particle_GetBank(), 1u);
    // The index is one past the last of the two banks and yields null.
    EXPECT_EQ(Particle_GetBankRecord(2), nullptr);
    // Killing works on the current bank only.
    Particle_KillSystemParticles(sys);
    EXPECT_EQ(Live(1), 0u);
    EXPECT_EQ(Live(0), 3u);
    Particle_SelectBank(0);
    const float y = Slot(0)->position.y;
    // The particles of bank 0 outlived the kill in bank 1 and move again once their bank is
    // selected.
    Particle_UpdateAll();
    EXPECT_GT(Slot(0)->position.y, y);

    // Destroying the system frees its particles in every bank.
    Particle_SelectBank(1);
    Particle_Emit(sys);
    EXPECT_EQ(Live(1), 3u);
    Particle_DestroySystem(sys);
    EXPECT_EQ(Live(0), 0u);
    EXPECT_EQ(Live(1), 0u);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Slot(i, 0)->state, PARTICLE_FREE);
}

// --- Forces ---

struct ForceCase {
    // Printed with a failed expectation, since all rows run through the same loop.
    const char *name;
    // The meaning of the mode depends on the kind; the constant force takes none.
    uint32_t kind, mode;
    Vector4 strength;
    Vector4 centre; // w: radius
    float height;
    Vector4 particle;
    Vector4 expect; // acceleration
};

// Each row is turned into a real force on a real system, and the acceleration is read back from
// the velocity gained in one step by a particle that starts at rest.
TEST_F(ParticleTest, ForcesByKindAndMode)
{
    // Positive strength pushes away from a point's centre. Direction: 2 times the unit vector,
    // whatever the distance. Distance: 1 x 3 = 3. Inverse: 4 / 2 = 2, with no force very near the
    // centre, where the division would blow up. Falloff: 2 x (1 - 1/4) = 1.5 inside the radius;
    // (3, 0, 3) is about 4.24 away, outside a radius of 4, and gets nothing.
    const ForceCase cases[] = {
        {"constant", PARTICLE_FORCE_CONSTANT, 0, {1, -9.8f, 2, 0}, {}, 0, {5, 5, 5, 1}, {1, -9.8f, 2, 0}},
        {"point direction", PARTICLE_FORCE_POINT, PARTICLE_MODE_DIRECTION, {2, 2, 2, 0}, {0, 0, 0, 1}, 0, {0, 0, -4, 1},
         {0, 0, -2, 0}},
        {"point distance", PARTICLE_FORCE_POINT, PARTICLE_MODE_DISTANCE, {1, 1, 1, 0}, {0, 0, 0, 1}, 0, {3, 0, 0, 1},
         {3, 0, 0, 0}},
        {"point inverse", PARTICLE_FORCE_POINT, PARTICLE_MODE_INVERSE, {4, 4, 4, 0}, {0, 0, 0, 1}, 0, {2, 0, 0, 1},
         {2, 0, 0, 0}},
        {"point inverse at the centre", PARTICLE_FORCE_POINT, PARTICLE_MODE_INVERSE, {4, 4, 4, 0}, {0, 0, 0, 1}, 0,
         {0.0005f, 0, 0, 1}, {0, 0, 0, 0}},
        {"point falloff inside", PARTICLE_FORCE_POINT, PARTICLE_MODE_FALLOFF, {2, 2, 2, 0}, {0, 0, 0, 4}, 0,
         {1, 0, 0, 1}, {1.5f, 0, 0, 0}},
        {"point falloff outside", PARTICLE_FORCE_POINT, PARTICLE_MODE_FALLOFF, {2, 2, 2, 0}, {0, 0, 0, 4}, 0,
         {3, 0, 3, 1}, {0, 0, 0, 0}},
        {"cylinder constant", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_CONSTANT, {0, 5, 0, 0}, {0, 0, 0, 2}, 10,
         {1, 3, 0, 1}, {0, 5, 0, 0}},
        {"cylinder above the top", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_CONSTANT, {0, 5, 0, 0}, {0, 0, 0, 2}, 10,
         {1, 10, 0, 1}, {0, 0, 0, 0}},
        {"cylinder outside", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_CONSTANT, {0, 5, 0, 0}, {0, 0, 0, 2}, 10,
         {1.5f, 3, 1.5f, 1}, {0, 0, 0, 0}},
        {"cylinder fade", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_FADE, {0, 8, 0, 0}, {0, 0, 0, 2}, 10,
         {0, 7.5f, 0, 1}, {0, 2, 0, 0}},
        {"cylinder fade at the bottom", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_FADE, {0, 8, 0, 0}, {0, 0, 0, 2},
         10, {0, 0, 0, 1}, {0, 8, 0, 0}},
        {"cylinder pull", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_PULL, {2, 3, 4, 0}, {0, 0, 0, 2}, 10,
         {1, 5, -1, 1}, {2, -3, -4, 0}},
        {"cylinder pull fade", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_PULL_FADE, {2, 4, 4, 0}, {0, 0, 0, 2}, 10,
         {1, 5, -1, 1}, {1, -2, -2, 0}},
        {"cylinder of no height", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_FADE, {0, 8, 0, 0}, {0, 0, 0, 2}, 0,
         {0, -1, 0, 1}, {0, 0, 0, 0}},
        {"cylinder of negative height", PARTICLE_FORCE_CYLINDER, PARTICLE_MODE_CYL_CONSTANT, {0, 8, 0, 0},
         {0, 0, 0, 2}, -3, {0, -5, 0, 1}, {0, 0, 0, 0}},
    };
    for (const ForceCase &c : cases) {
        ParticleSystem *sys = System();
        Particle_SetLife(sys, 100, 0);
        Particle_SetSpeed(sys, 0, 0);
        ParticleForceDef *f = nullptr;
        switch (c.kind) {
        case PARTICLE_FORCE_CONSTANT: f = Particle_CreateConstantForce(&c.strength); break;
        case PARTICLE_FORCE_POINT: f = Particle_CreatePointForce(&c.strength, &c.centre, 0, c.mode); break;
        // The centre is the middle of the base. The bottom counts as inside, the top does not: y =
        // 10 of height 10 gets nothing. Fading weakens with height: 8 x (1 - 7.5/10) = 2. The pull
        // modes act outwards from the axis for positive x and z strength and downwards in y; half
        // way up, the fading one gives half. A height of zero or less gives no force.
        default: f = Particle_CreateCylinderForce(&c.strength, &c.centre, c.height, 0, c.mode); break;
        }
        ASSERT_NE(f, nullptr) << c.name;
        ASSERT_EQ(Particle_AttachForce(sys, f), 1);
        Particle_Emit(sys); // refreshes the instance (and spawns nothing at rate 10 x 0.02)
        ASSERT_EQ(Particle_SpawnAt(sys, &c.particle), 1);
        ParticleSlot *p = Slot(0);
        // Calling the single-particle update directly gives the step freely and leaves other slots
        // alone.
        Particle_Update(p, 0.5f);
        // The step moves the particle by nothing (speed 0), then the velocity takes A x dt.
        EXPECT_NEAR(p->velocity.x, c.expect.x * 0.5f, 1e-4f) << c.name;
        EXPECT_NEAR(p->velocity.y, c.expect.y * 0.5f, 1e-4f) << c.name;
        EXPECT_NEAR(p->velocity.z, c.expect.z * 0.5f, 1e-4f) << c.name;
        Particle_DestroySystem(sys);
        // There are sixteen rows but only eight definitions in the pool, so each must be given
        // back before the next row.
        Particle_DestroyForce(f);
    }
}

// Adds to the acceleration and does not overwrite it, so forces on the same system sum up.
void PushUp(ParticleSlot *, Vector4 *a) { a->y += 7; }

// A system holds its own instance of each attached force. Emission refreshes that instance from
// the definition and, if the definition is attached, from the system matrix; the update reads only
// the instance.
TEST_F(ParticleTest, CallbackForcesAndAttachedForcesFollowTheMatrix)
{
    ParticleSystem *sys = System();
    Particle_SetSpeed(sys, 0, 0);
    Particle_SetLife(sys, 100, 0);
    ParticleForceDef *cb = Particle_CreateCallbackForce(PushUp);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(Particle_GetForceGizmo(cb), 0);
    Particle_SetForceGizmo(cb, 1);
    // A callback force has no place to draw, so its gizmo cannot be switched on.
    EXPECT_EQ(Particle_GetForceGizmo(cb), 0);
    const Vector4 strength{1, 1, 1, 0}, sphere{1, 0, 0, 5};
    ParticleForceDef *pt = Particle_CreatePointForce(&strength, &sphere, 1, PARTICLE_MODE_DISTANCE);
    ASSERT_EQ(Particle_AttachForce(sys, cb), 1);
    ASSERT_EQ(Particle_AttachForce(sys, pt), 1);
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = 10;
    Particle_SetMatrix(sys, &m);
    Particle_Emit(sys);
    EXPECT_EQ(sys->forces->position.x, 11.0f); // the attached centre moved by the matrix
    Vector4 at{0, 0, 0, 1};
    // Dropping the matrix keeps SpawnAt from moving the particle. No emission follows, so the
    // instance still has its centre at x = 11.
    Particle_SetMatrix(sys, nullptr);
    ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
    Particle_Update(Slot(0), 1.0f);
    EXPECT_FLOAT_EQ(Slot(0)->velocity.y, 7.0f);
    // Offset from the centre 0 - 11 = -11, times strength 1, over a step of 1 s.
    EXPECT_FLOAT_EQ(Slot(0)->velocity.x, -11.0f);
    // Without the attached flag the instance keeps the centre.
    pt->attached = 0;
    Particle_SetMatrix(sys, &m);
    Particle_Emit(sys);
    EXPECT_EQ(sys->forces->position.x, 1.0f);

    // Setters and the description record.
    ParticleForceDesc d{};
    Particle_GetForceDesc(pt, &d);
    EXPECT_EQ(d.kind, PARTICLE_FORCE_POINT);
    EXPECT_EQ(d.radius, 5.0f);
    EXPECT_EQ(d.mode, PARTICLE_MODE_DISTANCE);
    d.radius = 3;
    d.height = 4;
    d.centre[3] = 9;
    Particle_SetForceDesc(pt, &d);
    // Definitions keep the radius squared. The description gives the plain radius, and the fourth
    // value of the centre is dropped.
    EXPECT_EQ(pt->radius2, 9.0f);
    EXPECT_EQ(pt->centre.w, 0.0f);
    EXPECT_EQ(pt->height, 4.0f);
    const Vector4 cyl{0, 1, 0, 2};
    Particle_SetForceCylinder(pt, &cyl);
    // Here the radius does come in the fourth component: 2 is stored as 4.
    EXPECT_EQ(pt->radius2, 4.0f);
    Particle_SetForceKind(pt, PARTICLE_FORCE_CYLINDER);
    Particle_SetForceHeight(pt, 6);
    Particle_SetForceMode(pt, PARTICLE_MODE_CYL_FADE);
    EXPECT_EQ(pt->kind, PARTICLE_FORCE_CYLINDER);
    EXPECT_EQ(pt->height, 6.0f);
    EXPECT_EQ(pt->mode, PARTICLE_MODE_CYL_FADE);
}

// --- Colliders ---

TEST_F(ParticleTest, GroundBouncesThenRestsAndSlides)
{
    struct Case {
        float vy, expectVy;
        uint32_t state;
    } cases[] = {{-4.0f, 2.0f, PARTICLE_ALIVE}, {-1.5f, 0.0f, PARTICLE_RESTING}};
    for (const Case &c : cases) {
        ParticleSystem *sys = System();
        Particle_SetLife(sys, 100, 0);
        ParticleColliderDef *g = Particle_CreateGroundCollider(1.0f, 0.5f, 1.0f, 0.5f, 0);
        ASSERT_EQ(Particle_AttachCollider(sys, g), 1);
        // Refreshes the collider's instance with the ground height. At the default rate this is
        // 0.2 of a particle, so slot 0 stays free for the spawn below.
        Particle_Emit(sys);
        Vector4 at{0, 1.1f, 0, 1};
        ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
        ParticleSlot *p = Slot(0);
        p->velocity = Vector4{2, c.vy, 0, 0};
        // From 1.1 the two speeds lead to 0.7 and 0.95, both below the ground at 1, so each row
        // really hits it.
        Particle_Update(p, 0.1f); // y goes below 1
        EXPECT_FLOAT_EQ(p->velocity.y, c.expectVy) << c.vy;
        EXPECT_EQ(p->state, c.state);
        EXPECT_GE(p->position.y, 1.0f);
        if (c.state == PARTICLE_RESTING) {
            EXPECT_EQ(p->position.y, 1.0f);
            // An upward speed given to a resting particle is cleared, so once at rest it does not
            // lift off again, while friction halves the sideways speed from 2 to 1.
            p->velocity.y = 3; // resting: no lift, friction on the sides
            Particle_Update(p, 0.1f);
            EXPECT_EQ(p->velocity.y, 0.0f);
            EXPECT_FLOAT_EQ(p->velocity.x, 1.0f);
            EXPECT_EQ(p->state, PARTICLE_RESTING);
        }
        Particle_DestroySystem(sys);
        Particle_DestroyCollider(g);
    }
}

int g_hits;
// The return value decides whether the particle lives on after the hit; 0 frees it. The counter
// shows that the callback ran exactly once.
int KillOnHit(ParticleSlot *)
{
    ++g_hits;
    return 0;
}

// The colliders are attached one at a time and detached after use, so each result comes from one
// collider alone.
TEST_F(ParticleTest, FloorPlaneDiscAndSphereColliders)
{
    ParticleSystem *sys = System();
    Particle_SetLife(sys, 100, 0);
    auto spawn = [&](Vector4 at, Vector4 v) {
        Particle_KillSystemParticles(sys);
        Particle_Emit(sys);
        // The emit is needed to refresh the collider instances, but its remainder grows by 0.2
        // with each call and may spawn a particle of its own. This second kill removes it, so that
        // SpawnAt gets slot 0.
        Particle_KillSystemParticles(sys);
        EXPECT_EQ(Particle_SpawnAt(sys, &at), 1);
        Slot(0)->velocity = v;
        return Slot(0);
    };

    // Floor: the particle's own plane (normal up, height 2), restitution 1.
    ParticleColliderDef *floor = Particle_CreateFloorCollider(0, 1.0f, 0.5f, 0.9f, 0);
    Particle_SetFloorPlane(sys, 0, 1, 0, 2);
    Particle_AttachCollider(sys, floor);
    // The step takes it from 2.1 to 1.7, under the floor at 2.
    ParticleSlot *p = spawn({0, 2.1f, 0, 1}, {0, -4, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_FLOAT_EQ(p->velocity.y, 4.0f);
    EXPECT_EQ(p->position.y, 2.1f); // the previous height
    Particle_DetachCollider(sys, floor);

    // Plane x = 0 facing +x: back to the previous position, reflected, scaled.
    const Vector4 a{0, 0, 0, 0}, b{0, 1, 0, 0}, c{0, 0, 1, 0};
    ParticleColliderDef *plane = Particle_CreatePlaneCollider(&a, &b, &c, 0.5f, 0);
    ASSERT_NE(plane, nullptr);
    Particle_AttachCollider(sys, plane);
    // The side the normal faces depends on the order of the three points. Taking its sign lets the
    // particle always come from the front.
    const float sign = plane->plane.x > 0 ? 1.0f : -1.0f;
    // It moves 0.2 towards the plane from 0.1 away and so crosses it.
    p = spawn({0.1f * sign, 0, 0, 1}, {-2 * sign, 1, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_FLOAT_EQ(p->position.x, 0.1f * sign);
    EXPECT_NEAR(p->velocity.x, 1 * sign, 1e-5f);
    // Restitution scales the whole reflected velocity, so the movement along the plane is halved
    // too.
    EXPECT_NEAR(p->velocity.y, 0.5f, 1e-5f);
    Particle_DetachCollider(sys, plane);

    // Disc at y 0, radius 1, restitution 0.5: vertical x r^2 reversed, horizontal x r.
    const Vector4 disc{0, 0, 0, 1};
    ParticleColliderDef *d = Particle_CreateDiscCollider(&disc, 0.5f, 0);
    Particle_AttachCollider(sys, d);
    // It crosses y = 0 at about x = 0.4 at most, inside the radius. Vertical: 4 x 0.25 = 1,
    // upwards; horizontal: 2 x 0.5 = 1.
    p = spawn({0.2f, 0.1f, 0, 1}, {2, -4, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_FLOAT_EQ(p->velocity.y, 1.0f);
    EXPECT_FLOAT_EQ(p->velocity.x, 1.0f);
    EXPECT_EQ(p->position.y, 0.1f);
    // Beside the disc it falls through.
    p = spawn({1.5f, 0.1f, 0, 1}, {0, -4, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_FLOAT_EQ(p->velocity.y, -4.0f);
    Particle_DetachCollider(sys, d);

    // Sphere of radius 1 at the origin: entering it reflects about the centre line.
    const Vector4 ball{0, 0, 0, 1};
    ParticleColliderDef *sp = Particle_CreateSphereCollider(&ball, 1.0f, 0);
    Particle_AttachCollider(sys, sp);
    // One step leads to 0.95, inside the radius of 1. The hit is straight on, so the reflection
    // simply reverses the velocity.
    p = spawn({0, 1.05f, 0, 1}, {0, -1, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_EQ(p->position.y, 1.05f);
    EXPECT_NEAR(p->velocity.y, 1.0f, 1e-5f);

    // A hit callback answering 0 frees the particle.
    g_hits = 0;
    Particle_SetColliderCallback(sp, KillOnHit);
    p = spawn({0, 1.05f, 0, 1}, {0, -1, 0, 0});
    Particle_Update(p, 0.1f);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(p->state, PARTICLE_FREE);
    EXPECT_EQ(sys->live, 0u);
    EXPECT_EQ(Live(), 0u);
}

// The attached colliders are moved by the system matrix on each refresh, and the definitions
// themselves stay in their own space.
TEST_F(ParticleTest, AttachedCollidersFollowTheSystemMatrix)
{
    ParticleSystem *sys = System();
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = 5, m.m[13] = 3, m.m[14] = -2;
    Particle_SetMatrix(sys, &m);
    ParticleColliderDef *g = Particle_CreateGroundCollider(1.0f, 0.5f, 1, 1, 1);
    const Vector4 disc{1, 1, 1, 2};
    ParticleColliderDef *d = Particle_CreateDiscCollider(&disc, 0.5f, 1);
    const Vector4 a{0, 0, 0, 0}, b{0, 1, 0, 0}, c{0, 0, 1, 0};
    ParticleColliderDef *pl = Particle_CreatePlaneCollider(&a, &b, &c, 1, 1);
    Particle_AttachCollider(sys, g);
    Particle_AttachCollider(sys, d);
    Particle_AttachCollider(sys, pl);
    Particle_Emit(sys);
    ParticleColliderInst *ci = sys->colliders; // newest first: plane, disc, ground
    EXPECT_EQ(ci->def, pl);
    // The normal may face either way, and the sign of w goes with it, so only the distance is
    // compared.
    EXPECT_NEAR(std::fabs(ci->plane.w), 5.0f, 1e-5f); // x = 5
    EXPECT_EQ(ci->next->position.x, 6.0f);
    EXPECT_EQ(ci->next->position.y, 4.0f);
    EXPECT_EQ(ci->next->position.z, -1.0f);
    // The ground follows the vertical translation only: 1 + 3 = 4.
    EXPECT_EQ(ci->next->next->position.y, 4.0f);
    // Unattached, the ground is its height.
    g->attached = 0;
    Particle_Emit(sys);
    // The refresh writes into the existing instances, so the pointer taken before the second emit
    // still leads to them.
    EXPECT_EQ(ci->next->next->position.y, 1.0f);
}

// Instances come from one array for all systems, cut to two here. An attachment fails when that
// array is full, even if the system asking has none yet.
TEST_F(ParticleTest, AttachDetachAndTheInstanceArrays)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.colliderInstances = 2;
    p.forceInstances = 2;
    StartParticles(&p);
    ParticleSystem *a = System(), *b = System();
    ParticleColliderDef *g = Particle_CreateGroundCollider(0, 0.5f, 1, 1, 0);
    ParticleColliderDef *f = Particle_CreateFloorCollider(0, 0.5f, 1, 1, 0);
    EXPECT_EQ(Particle_AttachCollider(nullptr, g), 0);
    EXPECT_EQ(Particle_AttachCollider(a, nullptr), 0);
    EXPECT_EQ(Particle_IsColliderAttached(nullptr, g), 0);
    EXPECT_EQ(Particle_IsColliderAttached(a, nullptr), 0);
    // Null arguments are accepted and change nothing.
    Particle_DetachCollider(nullptr, g);
    Particle_DetachCollider(a, nullptr);
    EXPECT_EQ(Particle_AttachCollider(a, g), 1);
    EXPECT_EQ(Particle_AttachCollider(a, f), 1);
    EXPECT_EQ(Particle_AttachCollider(b, g), 0); // the array is full
    EXPECT_EQ(Particle_GetSystemCollider(a, 0), f);
    EXPECT_EQ(Particle_GetSystemCollider(a, 1), g);
    EXPECT_EQ(Particle_GetSystemCollider(a, 2), nullptr);
    EXPECT_EQ(Particle_GetSystemCollider(nullptr, 0), nullptr);
    Particle_DetachCollider(a, g);
    EXPECT_EQ(Particle_IsColliderAttached(a, g), 0);
    EXPECT_EQ(Particle_IsColliderAttached(a, f), 1);
    EXPECT_EQ(Particle_GetColliderInstancesInUse(), 1u);
    // The detached instance is free again and can go to another system.
    EXPECT_EQ(Particle_AttachCollider(b, g), 1);
    // Destroying a definition detaches it everywhere.
    EXPECT_EQ(Particle_AttachCollider(a, g), 0);
    // This frees the instance held by the first system, which makes room for the attachment that
    // was refused a moment ago.
    Particle_DestroyCollider(f);
    EXPECT_EQ(Particle_IsColliderAttached(a, f), 0);
    EXPECT_EQ(Particle_AttachCollider(a, g), 1);
    Particle_DestroyCollider(g);
    EXPECT_EQ(a->colliders, nullptr);
    EXPECT_EQ(b->colliders, nullptr);
    EXPECT_EQ(Particle_GetColliderInstancesInUse(), 0u);

    const Vector4 s{0, -1, 0, 0};
    ParticleForceDef *k = Particle_CreateConstantForce(&s);
    EXPECT_EQ(Particle_AttachForce(nullptr, k), 0);
    EXPECT_EQ(Particle_AttachForce(a, nullptr), 0);
    EXPECT_EQ(Particle_AttachForce(a, k), 1);
    EXPECT_EQ(Particle_AttachForce(b, k), 1);
    // Both force instances are in use, one for each system.
    EXPECT_EQ(Particle_AttachForce(b, k), 0);
    EXPECT_EQ(Particle_GetSystemForce(b, 0), k);
    EXPECT_EQ(Particle_IsForceAttached(b, k), 1);
    Particle_DestroyForce(k);
    EXPECT_EQ(Particle_IsForceAttached(a, k), 0);
    EXPECT_EQ(Particle_IsForceAttached(b, k), 0);
    EXPECT_EQ(Particle_GetForceInstancesInUse(), 0u);

    // The definition pools run out into null.
    for (int i = 0; i < 8; ++i) EXPECT_NE(Particle_CreateConstantForce(&s), nullptr);
    EXPECT_EQ(Particle_CreateConstantForce(&s), nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_NE(Particle_CreateGroundCollider(0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(Particle_CreateGroundCollider(0, 0, 0, 0, 0), nullptr);
}

TEST_F(ParticleTest, DestroyingASystemReturnsItsInstances)
{
    ParticleColliderDef *g = Particle_CreateGroundCollider(0, 0.5f, 1, 1, 0);
    const Vector4 s{0, -1, 0, 0};
    ParticleForceDef *k = Particle_CreateConstantForce(&s);
    // Twenty systems one after another with a collider and a force each: the
    // sixteen-entry arrays would run out if a destroy kept them.
    for (int i = 0; i < 20; ++i) {
        ParticleSystem *sys = System();
        // 500 x 0.02 gives ten particles, so each round also checks that the slots come back.
        Particle_SetRate(sys, 500);
        Particle_Emit(sys);
        ASSERT_EQ(Particle_AttachCollider(sys, g), 1) << i;
        ASSERT_EQ(Particle_AttachForce(sys, k), 1) << i;
        Particle_DestroySystem(sys);
        EXPECT_EQ(Particle_GetColliderInstancesInUse(), 0u);
        EXPECT_EQ(Particle_GetForceInstancesInUse(), 0u);
        EXPECT_EQ(Live(), 0u);
    }
    // The record comes back zeroed behind its link, and a second destroy does nothing.
    ParticleSystem *sys = System();
    Particle_DestroySystem(sys);
    // Systems live in a fixed pool, so the record can still be read after it was destroyed.
    EXPECT_EQ(sys->maximum, 0u);
    EXPECT_EQ(sys->rate, 0.0f);
    Particle_DestroySystem(sys);
    EXPECT_EQ(Particle_GetFirstSystem(), nullptr);
}

// The points array is three groups of four values. A sphere uses the first for its centre; the
// other two read back as zeros with a last value of 1.
TEST_F(ParticleTest, ColliderDescriptionsRoundTrip)
{
    const Vector4 sphere{1, 2, 3, 4};
    ParticleColliderDef *d = Particle_CreateSphereCollider(&sphere, 0.25f, 0);
    ParticleColliderDesc desc{};
    Particle_GetColliderDesc(d, &desc);
    EXPECT_EQ(desc.kind, PARTICLE_COLLIDER_SPHERE);
    EXPECT_EQ(desc.radius, 4.0f);
    EXPECT_EQ(desc.restitution, 0.25f);
    const float rest[12] = {1, 2, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(desc.points[i], rest[i]) << i;
    desc.radius = 2;
    desc.points[0] = 7;
    Particle_SetColliderDesc(d, &desc);
    // The radius is squared on the way in, 2 to 4, and given back plain by the getter.
    EXPECT_EQ(d->radius2, 4.0f);
    EXPECT_EQ(d->centre.x, 7.0f);

    // A plane description keeps its three points and makes its plane from them.
    desc = ParticleColliderDesc{};
    // The same definition changes from sphere to plane in place.
    desc.kind = PARTICLE_COLLIDER_PLANE;
    // Three points at height 2: (0, 2, 0), (1, 2, 0) and (0, 2, 1), each with a fourth value of 0.
    const float pts[12] = {0, 2, 0, 0, 1, 2, 0, 0, 0, 2, 1, 0};
    memcpy(desc.points, pts, sizeof pts);
    Particle_SetColliderDesc(d, &desc);
    EXPECT_NEAR(std::fabs(d->plane.y), 1.0f, 1e-5f);
    // Points on the plane satisfy normal times point plus w = 0, so at height 2 w is -2 times the
    // normal's y, whichever way it faces.
    EXPECT_NEAR(d->plane.w, -2.0f * d->plane.y, 1e-5f);
    ParticleColliderDesc back{};
    Particle_GetColliderDesc(d, &back);
    // An exact comparison works because the points are stored as given and not worked out again
    // from the plane.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back.points[i], pts[i]);
    EXPECT_EQ(Particle_GetColliderGizmo(d), 1);
    Particle_SetColliderGizmo(d, 0);
    EXPECT_EQ(Particle_GetColliderGizmo(d), 0);
}

} // namespace
