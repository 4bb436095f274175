/*
 * Simulates and draws particle systems from a fixed pool, and animates grids whose deformed frames
 * are computed ahead. A system goes from FxParticles_Init through FxParticles_Create to the
 * update, which ages, kills, moves and spawns, and the render, which turns living particles into
 * quads. Behaviour is reached through the operations in the system's template, with the functions
 * here as defaults. Particles and grids share one quad queue that is drawn with whatever texture
 * is set at the time, so a texture must be set before queueing and the queue flushed before the
 * next one is set.
 */
#include "game/world/fx/FxParticles.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "game/common/MemCheck.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/fx/FxManager.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float TWO_PI = 2.0f * MATHFUNCTIONS_PI;
constexpr int DEFAULT_SYSTEMS = 1;
constexpr int DEFAULT_BATCH = 32;
constexpr uint32_t MARKER_COUNT = 4;

struct State {
    int initialised;
    FxParticlesParams params;
    FxParticleSystem *systems;
    std::vector<Blitter3DQuad> batch;
    // Running totals of what Flush has sent, kept until FxParticles_ResetDrawCounts.
    uint32_t quadsSent, batchesSent;
    int markersReady;
    Blitter3DQuad markers[MARKER_COUNT];
};
State s;
MemCheckSection s_initSection, s_deinitSection;

// Centred on 0 with a total width of 1, so a spread in a template is the full width of its range:
// base 2 with spread 1 gives 1.5 to 2.5.
float Spread() { return FxRandom_Float(-0.5f, 0.5f); }

// v x M on x, y, z (rows are the axes).
Vector4 Rotate(const Vector4 &v, const Matrix &m)
{
    // The translation row is left out and w is 0, as this turns directions and offsets, not
    // positions.
    return Vector4{v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
                   v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10], 0.0f};
}

// With row vectors the left matrix acts first, which gives RotationZXY its order.
Matrix Multiply(const Matrix &a, const Matrix &b)
{
    Matrix out;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++) sum += a.m[r * 4 + k] * b.m[k * 4 + c];
            out.m[r * 4 + c] = sum;
        }
    return out;
}

// Rotation about z, then x, then y (the engine's ZXY order), in plain float
// arithmetic: the particles need no vector library.
Matrix RotationZXY(const float angle[3])
{
    Matrix z, x, y;
    MathFunctions_MatrixRotationZ(&z, angle[2]);
    MathFunctions_MatrixRotationX(&x, angle[0]);
    MathFunctions_MatrixRotationY(&y, angle[1]);
    return Multiply(Multiply(z, x), y);
}

// Computes the four corner offsets once per kind, so its particles need only add their position.
// The corner order is upper left, upper right, lower left, lower right, and the texture
// coordinates in FxParticles_RenderParticle rely on it. Other render modes leave the corners
// unchanged.
void BuildCorners(FxParticleSystem *system, FxParticleKind *kind)
{
    float size = kind->scale * kind->size;
    if (system->t.renderMode == FXRENDER_FACING) {
        static const Vector4 unit[4] = {
            {-0.5f, 0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 0.0f, 0.0f}};
        Matrix m = RotationZXY(kind->angle);
        for (int i = 0; i < 4; i++) {
            Vector4 c = Rotate(unit[i], m);
            kind->corner[i] = Vector4{c.x * size, c.y * size, c.z * size, 0.0f};
        }
    } else if (system->t.renderMode == FXRENDER_FLAT) {
        // Half the side, since the quad is centred: a size of 0.4 reaches from -0.2 to 0.2.
        float t = size * 0.5f;
        kind->corner[0] = Vector4{-t, t, 0.0f, 0.0f};
        kind->corner[1] = Vector4{t, t, 0.0f, 0.0f};
        kind->corner[2] = Vector4{-t, -t, 0.0f, 0.0f};
        kind->corner[3] = Vector4{t, -t, 0.0f, 0.0f};
    }
}

// Sends the waiting quads with the current texture. The empty test avoids a draw call with nothing
// in it when Queue has just sent a full batch.
void Flush()
{
    if (s.batch.empty()) return;
    Blitter3D_DrawQuads(s.batch.data(), (uint32_t)s.batch.size());
    s.quadsSent += (uint32_t)s.batch.size();
    s.batchesSent++;
    // Clearing a vector keeps its capacity, so the storage is reused by the next batch.
    s.batch.clear();
}

// Draws as soon as a batch is full; the caller flushes the rest. With 32 quads per batch, 70 quads
// make two draws here and leave 6 for the final Flush.
void Queue(const Blitter3DQuad &quad)
{
    s.batch.push_back(quad);
    if ((int)s.batch.size() >= s.params.quadsPerBatch) Flush();
}

void FreeArrays(FxParticleSystem *system)
{
    delete[] system->kinds;
    delete[] system->particles;
    delete[] system->spawnPoints;
    delete[] system->forces;
    // Null pointers let a second call pass harmlessly and make FxParticles_KillAll return early.
    system->kinds = nullptr;
    system->particles = nullptr;
    system->spawnPoints = nullptr;
    system->forces = nullptr;
}

} // namespace

void FxParticles_GetDefaultParams(FxParticlesParams *params)
{
    if (params) *params = FxParticlesParams{DEFAULT_SYSTEMS, DEFAULT_BATCH};
}

// Null parameters select the defaults, a negative system count becomes 0 and a batch size below 1
// becomes 32. The pool pointer is overwritten, so a second call needs FxParticles_DeInit before
// it.
void FxParticles_Init(const FxParticlesParams *params)
{
    MemCheck_BeginSection(&s_initSection, "FxParticles_Init");
    FxParticlesParams p;
    FxParticles_GetDefaultParams(&p);
    if (params) p = *params;
    if (p.systemCount < 0) p.systemCount = 0;
    if (p.quadsPerBatch < 1) p.quadsPerBatch = DEFAULT_BATCH;
    s.params = p;
    // The trailing parentheses zero the pool, which marks every slot as free. With no systems the
    // pointer is null and FxParticles_Create returns null.
    s.systems = p.systemCount ? new FxParticleSystem[p.systemCount]() : nullptr;
    s.batch.clear();
    s.batch.reserve((size_t)p.quadsPerBatch);
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

void FxParticles_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "FxParticles_DeInit");
    // Systems still in use are destroyed before the pool goes, because their arrays are separate
    // allocations reached through it.
    for (int i = 0; i < s.params.systemCount && s.systems; i++)
        if (s.systems[i].inUse) FxParticles_Destroy(&s.systems[i]);
    delete[] s.systems;
    s.systems = nullptr;
    s.params.systemCount = 0;
    s.initialised = 0;
    MemCheck_EndSection(&s_deinitSection);
    // Compares the two memory sections, so what is allocated in one has to be released in the
    // other.
    MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int FxParticles_IsInitialised() { return s.initialised; }

// Claims the first free slot and returns a pointer into the pool, or null when the template is
// unusable or no slot is free. The template, spawn points and forces are copied, so the caller's
// versions may go afterwards. The system is released with FxParticles_Destroy, not with delete.
FxParticleSystem *FxParticles_Create(const FxParticleTemplate *t, const Vector4 *spawnPoints, const Vector4 *forces)
{
    if (!t || !s.systems || t->particleCount <= 0 || t->kindCount <= 0 || t->spawnPointCount < 0 ||
        t->forceCount < 0)
        return nullptr;
    FxParticleSystem *system = nullptr;
    for (int i = 0; i < s.params.systemCount && !system; i++)
        if (!s.systems[i].inUse) system = &s.systems[i];
    if (!system) return nullptr;
    memset(system, 0, sizeof(*system));
    // Copied before the forces are set, because FxParticles_SetForces checks against the count in
    // the system's own template.
    system->t = *t;
    system->perKind = t->particleCount / t->kindCount;
    system->particles = new FxParticle[t->particleCount]();
    for (int i = 0; i < t->particleCount; i++) {
        FxParticle &p = system->particles[i];
        // Kinds are dealt out in turn: five particles of two kinds get 0, 1, 0, 1, 0.
        p.kind = i % t->kindCount;
        p.state = FXPARTICLE_FREE;
        p.position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        p.velocity = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    system->kinds = new FxParticleKind[t->kindCount]();
    system->spawnPoints = new Vector4[t->spawnPointCount > 0 ? t->spawnPointCount : 1]();
    // Without given points, the spawn points start at the origin until FxParticles_SetSpawnPoint
    // moves them.
    for (int i = 0; i < t->spawnPointCount; i++)
        system->spawnPoints[i] = spawnPoints ? spawnPoints[i] : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    system->forces = new Vector4[t->forceCount > 0 ? t->forceCount : 1]();
    system->forceSum = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (forces && t->forceCount > 0) FxParticles_SetForces(system, forces, t->forceCount);
    FxParticleTemplate &ops = system->t;
    // Filling the gaps with defaults here lets the update, kill and render code call the
    // operations without a null test.
    if (!ops.spawn) ops.spawn = FxParticles_Spawn;
    if (!ops.kill) ops.kill = FxParticles_KillParticle;
    if (!ops.render) ops.render = FxParticles_RenderParticle;
    if (!ops.update) ops.update = FxParticles_UpdateParticle;
    if (!ops.updateKind) ops.updateKind = FxParticles_UpdateKind;
    if (!ops.initKind) ops.initKind = FxParticles_InitKind;
    system->inUse = 1;
    // Runs last so that an initKind operation finds the template, the arrays and the force sum in
    // place.
    for (int k = 0; k < t->kindCount; k++) ops.initKind(system, &system->kinds[k]);
    return system;
}

// Kills the living particles first, so that the kill operation still sees valid arrays. The slot
// can then be taken by a later FxParticles_Create, so the caller must drop its pointer. A null or
// unused system is ignored.
void FxParticles_Destroy(FxParticleSystem *system)
{
    if (!system || !system->inUse) return;
    FxParticles_KillAll(system);
    FreeArrays(system);
    system->inUse = 0;
}

void FxParticles_Start(FxParticleSystem *system)
{
    if (system) system->t.emitting = 1;
}
// Ends spawning only; living particles go on moving and ageing until their life is over.
void FxParticles_Stop(FxParticleSystem *system)
{
    if (system) system->t.emitting = 0;
}

void FxParticles_KillAll(FxParticleSystem *system)
{
    if (!system || !system->particles) return;
    for (int i = 0; i < system->t.particleCount; i++)
        if (system->particles[i].state == FXPARTICLE_ALIVE) system->t.kill(system, &system->particles[i]);
    // The kill operation does not maintain the count, so it is set here in one go.
    system->living = 0;
}

// Read by the default spawn operation, so it affects particles born afterwards and not those
// already flying.
void FxParticles_SetVelocity(FxParticleSystem *system, const Vector4 *velocity)
{
    if (system && velocity) system->t.velocity = *velocity;
}

void FxParticles_SetSpawnPoint(FxParticleSystem *system, int index, const Vector4 *point)
{
    if (system && point && index >= 0 && index < system->t.spawnPointCount) system->spawnPoints[index] = *point;
}

// Replaces the first forces and sums the whole array, so entries beyond the given count still act.
// With room for three and one given, the second and third keep their old values in the sum. A
// larger count is cut to the room available.
void FxParticles_SetForces(FxParticleSystem *system, const Vector4 *forces, int count)
{
    if (!system || !forces) return;
    if (count > system->t.forceCount) count = system->t.forceCount;
    system->forceSum = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; i++) system->forces[i] = forces[i];
    for (int i = 0; i < system->t.forceCount; i++) {
        system->forceSum.x += system->forces[i].x;
        system->forceSum.y += system->forces[i].y;
        system->forceSum.z += system->forces[i].z;
    }
}

void FxParticles_SetForce(FxParticleSystem *system, const Vector4 *force, int index)
{
    if (!system || !force || index < 0 || index >= system->t.forceCount) return;
    system->forces[index] = *force;
    // Passing the system's own array copies it onto itself, which changes nothing, and refreshes
    // the sum.
    FxParticles_SetForces(system, system->forces, system->t.forceCount);
}

// Replaces a burst still waiting rather than adding to it. It is used at the next update on which
// the system is emitting.
void FxParticles_SetBurst(FxParticleSystem *system, int count)
{
    if (system) system->burst = count;
}

// Draws the random properties once per kind, so particles of one kind share life, size, angle and
// weight, and variety comes from the number of kinds.
void FxParticles_InitKind(FxParticleSystem *system, FxParticleKind *kind)
{
    const FxParticleTemplate &t = system->t;
    kind->scale = 1.0f;
    kind->life = Spread() * t.lifeSpread + t.lifeBase;
    kind->size = Spread() * t.sizeSpread + t.sizeBase;
    for (int c = 0; c < 3; c++) kind->angle[c] = Spread() * t.angleSpread[c] + t.angleBase[c];
    for (int c = 0; c < 3; c++) kind->spin[c] = Spread() * t.spinSpread[c] + t.spinBase[c];
    kind->weight = Spread() * t.weightSpread + t.weightBase;
    // A weight of 0 gives an inverse of 0, which avoids the division and means forces have no
    // effect on that kind.
    kind->invWeight = kind->weight != 0.0f ? 1.0f / kind->weight : 0.0f;
    // Stored as a force. The update multiplies by the inverse weight, so kinds fall alike: weight
    // 2 gives -19.62, and half of that is -9.81 again. The gravity value is read here, so a later
    // change in the editor does not reach existing kinds.
    kind->gravity = Vector4{0.0f, -FxManager_GetGravity() * kind->weight, 0.0f, 0.0f};
    BuildCorners(system, kind);
}

void FxParticles_Spawn(FxParticleSystem *system, FxParticle *particle)
{
    const FxParticleTemplate &t = system->t;
    // With no spawn points the particle starts where it last was, which is the origin for one
    // never used.
    if (t.spawnPointCount > 0) particle->position = system->spawnPoints[FxRandom_Int(0, t.spawnPointCount - 1)];
    particle->velocity.x = t.velocity.x + Spread() * t.velocitySpread[0];
    particle->velocity.y = t.velocity.y + Spread() * t.velocitySpread[1];
    particle->velocity.z = t.velocity.z + Spread() * t.velocitySpread[2];
    particle->age = 0.0f;
    particle->lifeFraction = 0.0f;
    particle->colour = t.startColour;
    particle->state = FXPARTICLE_ALIVE;
    particle->user = nullptr;
}

// Leaves the living count to the caller; FxParticles_Update and FxParticles_KillAll both adjust it
// themselves. A replacement operation must also set the state to free, or the particle stays in
// use.
void FxParticles_KillParticle(FxParticleSystem *, FxParticle *particle) { particle->state = FXPARTICLE_FREE; }

void FxParticles_UpdateParticle(FxParticleSystem *system, FxParticle *particle, float dt)
{
    const FxParticleKind &kind = system->kinds[particle->kind];
    Vector4 a = system->forceSum;
    if (system->t.gravityOn) a.x += kind.gravity.x, a.y += kind.gravity.y, a.z += kind.gravity.z;
    // Force divided by weight, times the frame time: a force of 4 on weight 2 over 0.02 s adds
    // 0.04 to the velocity.
    float k = dt * kind.invWeight;
    // Damping is applied once per update and not scaled by dt: a factor of 0.9 turns 10 into 9 on
    // each update.
    particle->velocity.x = (particle->velocity.x + a.x * k) * system->t.damping;
    particle->velocity.y = (particle->velocity.y + a.y * k) * system->t.damping;
    particle->velocity.z = (particle->velocity.z + a.z * k) * system->t.damping;
    // Moves by the velocity just computed, so the velocity has to be updated first.
    particle->position.x += particle->velocity.x * dt;
    particle->position.y += particle->velocity.y * dt;
    particle->position.z += particle->velocity.z * dt;
    // Depends on the life fraction that FxParticles_Update sets just before this call.
    particle->colour = FxColour_Lerp(system->t.startColour, system->t.endColour, particle->lifeFraction);
}

void FxParticles_UpdateKind(FxParticleSystem *system, FxParticleKind *kind, float dt)
{
    if (system->t.renderMode == FXRENDER_FACING) {
        for (int c = 0; c < 3; c++) kind->angle[c] += kind->spin[c] * dt;
        // The angles have changed, so the shared corners are rebuilt, once for the kind rather
        // than for each of its particles.
        BuildCorners(system, kind);
    } else if (system->t.renderMode == FXRENDER_FLAT) {
        kind->angle[2] += dt * kind->spin[2];
    }
}

// Ages and moves the living particles first and spawns afterwards, so a new particle is drawn once
// at its starting place before it moves. Emission stops at the particle count in the template.
void FxParticles_Update(FxParticleSystem *system)
{
    if (!system || !system->inUse) return;
    FxParticleTemplate &t = system->t;
    // Milliseconds to seconds: a 20 ms frame gives 0.02.
    float dt = FxManager_GetFrameSeconds() * 0.001f;
    if (system->living > 0) {
        for (int k = 0; k < t.kindCount; k++) t.updateKind(system, &system->kinds[k], dt);
        for (int i = 0; i < t.particleCount; i++) {
            FxParticle *p = &system->particles[i];
            if (p->state != FXPARTICLE_ALIVE) continue;
            const FxParticleKind &kind = system->kinds[p->kind];
            p->age += dt;
            if (p->age > kind.life) {
                // Counted down here because the kill operation does not do it.
                system->living--;
                t.kill(system, p);
            } else {
                // A life of 0 counts as fully used, which avoids dividing by zero.
                p->lifeFraction = kind.life > 0.0f ? p->age / kind.life : 1.0f;
                t.update(system, p, dt);
            }
        }
    }
    // The accumulator grows on every update, so a system started again
    // catches up on the time it was stopped.
    system->accumulator += dt;
    if (!t.emitting) return;
    // Whole particles due. At a rate of 20 per second and 0.02 s per frame the product runs 0.4,
    // 0.8, 1.2, so the third update spawns one.
    int n = system->burst + (int)(system->accumulator * t.emissionRate);
    // Cleared whether or not there is room, so the part of a burst that finds no free particle is
    // dropped.
    system->burst = 0;
    // Starting at a random slot varies which particles, and so which kinds, are used. The search
    // wraps round and looks at each slot at most once, so it ends even when few are free.
    int i = FxRandom_Int(0, t.particleCount - 1);
    for (int looked = 0; n > 0 && system->living < t.particleCount && looked < t.particleCount; looked++) {
        FxParticle *p = &system->particles[i];
        if (p->state == FXPARTICLE_FREE) {
            t.spawn(system, p);
            // A spawn operation may decline by leaving the state unchanged. Such a particle is not
            // counted as living, but it still uses up one of those due.
            if (p->state == FXPARTICLE_ALIVE) system->living++;
            system->accumulator = 0.0f;
            n--;
        }
        i = i + 1 >= t.particleCount ? 0 : i + 1;
    }
}

// Adds the kind's corner offsets to the particle's position and queues the result. It sets no
// texture, so the caller has to do that first, and has to flush afterwards.
void FxParticles_RenderParticle(FxParticleSystem *system, FxParticle *particle)
{
    const FxParticleKind &kind = system->kinds[particle->kind];
    Blitter3DQuad q;
    for (int c = 0; c < 4; c++) {
        q.corner[c][0] = kind.corner[c].x + particle->position.x;
        q.corner[c][1] = kind.corner[c].y + particle->position.y;
        q.corner[c][2] = kind.corner[c].z + particle->position.z;
        q.corner[c][3] = 1.0f;
        q.colour[c] = particle->colour;
    }
    q.u[0] = 0.0f, q.u[1] = 1.0f, q.u[2] = 0.0f, q.u[3] = 1.0f;
    q.v[0] = 0.0f, q.v[1] = 0.0f, q.v[2] = 1.0f, q.v[3] = 1.0f;
    Queue(q);
}

void FxParticles_Render(FxParticleSystem *system)
{
    if (!system || !system->inUse) return;
    const FxParticleTemplate &t = system->t;
    if (t.renderMode == FXRENDER_FACING) {
        TextureRecord *texture = FxManager_GetTexture(t.texture);
        Texture_Set(texture, 0);
        for (int i = 0; i < t.particleCount; i++)
            if (system->particles[i].state == FXPARTICLE_ALIVE)
                FxParticles_RenderParticle(system, &system->particles[i]);
        // The remainder must go out now, before another system sets a different texture.
        Flush();
    } else if (t.renderMode == FXRENDER_BY_OPERATION) {
        // The render operation chooses its own texture in this mode. The Flush below sends
        // whatever it queued through FxParticles_RenderParticle.
        for (int i = 0; i < t.particleCount; i++)
            if (system->particles[i].state == FXPARTICLE_ALIVE) t.render(system, &system->particles[i]);
        Flush();
    }
}

// Passes the current camera's up vector on for facing quads, so it belongs before the particles
// are drawn. Without a camera nothing is set.
void FxParticles_BeginRender()
{
    CameraRecord *camera = Camera_GetCurrent();
    if (!camera) return;
    Vector4 up;
    Camera_GetUp(camera, &up);
    Blitter3D_SetFacingBasis(&up);
}

// Tests the pool pointer as well as the count, so it does nothing before FxParticles_Init or after
// FxParticles_DeInit.
void FxParticles_UpdateAll()
{
    for (int i = 0; i < s.params.systemCount && s.systems; i++)
        if (s.systems[i].inUse) FxParticles_Update(&s.systems[i]);
}

void FxParticles_RenderAll()
{
    for (int i = 0; i < s.params.systemCount && s.systems; i++)
        if (s.systems[i].inUse) FxParticles_Render(&s.systems[i]);
}

void FxParticles_GetDrawCounts(uint32_t *quads, uint32_t *batches)
{
    if (quads) *quads = s.quadsSent;
    if (batches) *batches = s.batchesSent;
}
void FxParticles_ResetDrawCounts() { s.quadsSent = s.batchesSent = 0; }

// ---- deformable meshes ----------------------------------------------------

FxDeformMesh *FxDeform_Create(int columns, int rows, int frames, int instances, const Vector4 corners[4],
                              TextureRecord **textures, int textureCount)
{
    // At least one cell, frame and instance is needed, which also keeps the divisions below away
    // from zero. Frames and instances are limited to the 16-bit range because the shown counts are
    // stored in that size.
    if (columns < 1 || rows < 1 || columns > FXDEFORM_MAX_GRID || rows > FXDEFORM_MAX_GRID || frames < 1 ||
        instances < 1 || instances > INT16_MAX || frames > INT16_MAX || !corners)
        return nullptr;
    FxDeformMesh *m = new FxDeformMesh();
    m->columns = columns, m->rows = rows, m->frameCount = frames, m->instanceCount = instances;
    m->draw = 1;
    m->instancesDrawn = (int16_t)instances;
    m->frameCountShown = (int16_t)frames;
    for (int i = 0; i < 4; i++) m->corners[i] = corners[i];
    m->textureCount = textures ? textureCount : 0;
    m->textures = m->textureCount > 0 ? new TextureRecord *[m->textureCount] : nullptr;
    // Only the pointer array belongs to the mesh; FxDeform_Free deletes the array and leaves the
    // textures alone.
    for (int i = 0; i < m->textureCount; i++) m->textures[i] = textures[i];
    // A grid has one more vertex than cells in each direction: 4 columns by 2 rows need 15.
    int vertices = (columns + 1) * (rows + 1);
    m->frames = new float[(size_t)frames * vertices * 3]();
    m->texCoords = new float[(size_t)vertices * 2];
    for (int r = 0; r <= rows; r++)
        for (int c = 0; c <= columns; c++) {
            float *uv = &m->texCoords[(r * (columns + 1) + c) * 2];
            // Both coordinates run from 1 down to 0 as column and row increase.
            uv[0] = 1.0f - (float)c / (float)columns;
            uv[1] = 1.0f - (float)r / (float)rows;
        }
    m->instances = new FxDeformInstance[instances]();
    for (int i = 0; i < instances; i++) {
        // Random starting frames keep the instances from moving in step.
        m->instances[i].frame = FxRandom_Int(0, frames - 1);
        m->instances[i].colour = FXDEFORM_DEFAULT_COLOUR;
    }
    int half = columns / 2 > 0 ? columns / 2 : 1;
    // Columns skipped per quad at each detail level: 8 columns give 1, 2, 4 and 8. A step wider
    // than the grid does no harm, as FxDeform_Render cuts the last quad to the edge.
    m->lodStep[0] = 1, m->lodStep[1] = 2, m->lodStep[2] = half, m->lodStep[3] = columns;
    m->type = FXDEFORM_FLAT;
    for (int c = 0; c < 3; c++) m->scale[c] = 1.0f, m->frequency[c] = 2.0f;
    // Comes last because it reads the corners, scale, frequency and type and writes into the frame
    // array.
    FxDeform_Build(m);
    return m;
}

void FxDeform_Free(FxDeformMesh *mesh)
{
    if (!mesh) return;
    delete[] mesh->frames;
    delete[] mesh->texCoords;
    delete[] mesh->instances;
    delete[] mesh->textures;
    delete mesh;
}

// Vertices lie frame by frame, then row by row, three floats each. With 4 columns and 2 rows,
// frame 1, row 2, column 3 starts at (15 + 10 + 3) * 3 = 84. Nothing is checked, so the indices
// must be in range.
const float *FxDeform_GetVertex(const FxDeformMesh *mesh, int frame, int row, int column)
{
    int vertices = (mesh->columns + 1) * (mesh->rows + 1);
    return &mesh->frames[((size_t)frame * vertices + row * (mesh->columns + 1) + column) * 3];
}

// Computes every vertex of every frame in advance, so that animating an instance later is a change
// of frame number. The cost is frames times vertices, which is why it runs on changes and not on
// each update.
void FxDeform_Build(FxDeformMesh *mesh)
{
    if (!mesh) return;
    const Vector4 *k = mesh->corners;
    float wx = TWO_PI * mesh->frequency[0], wy = TWO_PI * mesh->frequency[1], wz = TWO_PI * mesh->frequency[2];
    float sx = mesh->scale[0], sy = mesh->scale[1], sz = mesh->scale[2];
    for (int i = 0; i < mesh->frameCount; i++) {
        // Phase of the frame, stopping short of 1: four frames give 0, 0.25, 0.5 and 0.75. With a
        // whole-number frequency the step from the last frame back to the first is then as even as
        // the others.
        float f = (float)i / (float)mesh->frameCount;
        for (int r = 0; r <= mesh->rows; r++)
            for (int c = 0; c <= mesh->columns; c++) {
                float m = (float)r / (float)mesh->rows, u = (float)c / (float)mesh->columns;
                // Swing strength, from 0.5 at the first column to 1 at the last, so the far side
                // moves most.
                float w = u * 0.5f + 0.5f;
                float *v = (float *)FxDeform_GetVertex(mesh, i, r, c);
                // The flat grid: corners 0, 1 along the first row, 2, 3 along the last.
                float x = (k[0].x * (1 - u) + k[1].x * u) * (1 - m) + (k[2].x * (1 - u) + k[3].x * u) * m;
                float y = (k[0].y * (1 - u) + k[1].y * u) * (1 - m) + (k[2].y * (1 - u) + k[3].y * u) * m;
                float z = (k[0].z * (1 - u) + k[1].z * u) * (1 - m) + (k[2].z * (1 - u) + k[3].z * u) * m;
                float d = m + sy * (std::sin(u * wy) + 1.0f) + f;
                // Phase lag from 0 at the first row to a quarter turn at the last, which makes the
                // rows of the curl follow one another.
                float l = m * MATHFUNCTIONS_PI / 2.0f;
                switch (mesh->type) {
                case FXDEFORM_WAVE_X: x += sx * std::sin(wx * (u + f)); break;
                case FXDEFORM_WAVE_Y: y += sy * std::sin(wy * (m + f)); break;
                case FXDEFORM_WAVE_Z: z += sz * std::sin(wz * (m + f)); break;
                case FXDEFORM_RIPPLE: z += sz * std::sin(wy * (u + f)) * std::sin(wx * (m + f)); break;
                case FXDEFORM_FLAG:
                    x += sx * std::cos(d * wx);
                    z += sz * std::sin(d * wz);
                    break;
                case FXDEFORM_FLAG_SWING:
                    // Sets all three coordinates outright, so unlike the neighbouring cases the
                    // corners have no influence here.
                    x = w * sx * std::sin(wx * f + MATHFUNCTIONS_PI) + sx * std::cos(d * wx);
                    z = std::cos(wz * f + MATHFUNCTIONS_PI) * w * sz + sz * std::sin(d * wz);
                    y = (std::cos(wy * f) + 1.0f) * sy / 2.0f + sy * std::sin(d * wy);
                    break;
                case FXDEFORM_SWING:
                    x += w * sx * std::sin(wx * f + MATHFUNCTIONS_PI);
                    y += (std::cos(wy * f) + 1.0f) * sy / 2.0f;
                    z += w * sz * std::cos(wz * f + MATHFUNCTIONS_PI);
                    break;
                case FXDEFORM_CURL:
                    x = x / TWO_PI + w * sx * std::sin(wx * f + MATHFUNCTIONS_PI - l);
                    y += (std::cos(wy * f - l) + 1.0f) * sy / 2.0f;
                    z += w * sz * std::cos(wz * f - l - MATHFUNCTIONS_PI);
                    break;
                // Drawn afresh for each vertex and frame, so rebuilding gives a different surface.
                case FXDEFORM_NOISE: z += sz * FxRandom_Float(0.0f, 1.0f); break;
                default: break;
                }
                v[0] = x, v[1] = y, v[2] = z;
            }
    }
}

// A null scale or frequency keeps the present values, and a type out of range changes nothing. The
// whole mesh is rebuilt before returning.
void FxDeform_SetWave(FxDeformMesh *mesh, int type, const float scale[3], const float frequency[3])
{
    if (!mesh || type < 0 || type >= FXDEFORM_TYPES) return;
    mesh->type = type;
    for (int c = 0; c < 3; c++) {
        if (scale) mesh->scale[c] = scale[c];
        if (frequency) mesh->frequency[c] = frequency[c];
    }
    FxDeform_Build(mesh);
}

// The count acts as a switch: above 0 gives each instance a random turn about the y axis,
// otherwise the turns are cleared.
void FxDeform_SetRotations(FxDeformMesh *mesh, int count)
{
    if (!mesh) return;
    mesh->hasRotations = count > 0;
    for (int i = 0; i < mesh->instanceCount; i++)
        mesh->instances[i].rotationY = count > 0 ? FxRandom_Float(0.0f, TWO_PI) : 0.0f;
}

void FxDeform_SetTextureGroups(FxDeformMesh *mesh, const int32_t *groups, int count)
{
    if (!mesh || !groups) return;
    for (int i = 0; i < mesh->instanceCount && i < count; i++) mesh->instances[i].textureGroup = groups[i];
}

void FxDeform_Update(FxDeformMesh *mesh)
{
    if (!mesh) return;
    // Lets several changes to the mesh be gathered into one rebuild at the next update.
    if (mesh->rebuild) {
        FxDeform_Build(mesh);
        mesh->rebuild = 0;
    }
    float rate = Replay_GetAnimationRate();
    // A shown count outside the built range falls back to all the frames.
    int frames = mesh->frameCountShown > 0 && mesh->frameCountShown <= mesh->frameCount ? mesh->frameCountShown
                                                                                        : mesh->frameCount;
    for (int i = 0; i < mesh->instanceCount; i++) {
        FxDeformInstance &in = mesh->instances[i];
        // A slower replay raises the wait. When counting updates, a delay of 2 at a rate of 0.5
        // becomes 4, so the counter has to reach 5 before the frame changes. A rate of 0 is kept
        // out of the division.
        float limit = rate != 0.0f ? (float)(mesh->delay + in.extraDelay) / std::fabs(rate) : 0.0f;
        if ((float)in.stepCounter > limit) {
            in.stepCounter = 0;
            // A negative rate plays the frames backwards, going from the first to the last.
            if (rate < 0.0f) in.frame = in.frame <= 0 ? frames - 1 : in.frame - 1;
            else in.frame = in.frame + 1 >= frames ? 0 : in.frame + 1;
        } else {
            in.stepCounter += mesh->countsFrames ? 1 : FxManager_GetFrameMs();
        }
    }
}

void FxDeform_Render(FxDeformMesh *mesh)
{
    if (!mesh || !mesh->draw) return;
    for (int i = 0; i < mesh->instanceCount && i < mesh->instancesDrawn; i++) {
        const FxDeformInstance &in = mesh->instances[i];
        // Instance frames are plain data that can be changed from outside, so one beyond the built
        // frames is skipped rather than read.
        if (in.frame < 0 || in.frame >= mesh->frameCount) continue;
        Vector4 at = {in.x, in.y, in.z, 1.0f};
        int level = mesh->forceLevel0 ? 0 : FxManager_GetLodLevel(&at, 1.0f);
        // The step must be at least 1, or the column loop would never advance.
        int cs = mesh->lodStep[level] < 1 ? 1 : mesh->lodStep[level];
        // Rows have no table of their own. For 8 columns by 6 rows, the levels 0 to 3 draw 48, 12,
        // 4 and 1 quads.
        int rs = level == 3 ? mesh->rows : level == 2 ? (mesh->rows / 2 > 0 ? mesh->rows / 2 : 1) : cs;
        float cy = std::cos(in.rotationY), sy = std::sin(in.rotationY);
        // Turns about the y axis around the mesh's own origin and then moves to the instance, so
        // the order matters.
        auto place = [&](const float *v, float out[4]) {
            float x = v[0], z = v[2];
            if (mesh->hasRotations) x = v[0] * cy + v[2] * sy, z = -v[0] * sy + v[2] * cy;
            out[0] = x + in.x, out[1] = v[1] + in.y, out[2] = z + in.z, out[3] = 1.0f;
        };
        // Groups beyond the texture count wrap round: group 5 with three textures uses texture 2.
        TextureRecord *texture = mesh->textureCount > 0 ? mesh->textures[in.textureGroup % mesh->textureCount] : nullptr;
        Texture_Set(texture, 0);
        for (int r = 0; r < mesh->rows; r += rs)
            for (int c = 0; c < mesh->columns; c += cs) {
                // The last quad is cut to the grid's edge: 5 columns in steps of 2 give 0 to 2, 2
                // to 4 and 4 to 5.
                int r1 = r + rs > mesh->rows ? mesh->rows : r + rs, c1 = c + cs > mesh->columns ? mesh->columns : c + cs;
                int rr[4] = {r, r, r1, r1}, cc[4] = {c, c1, c, c1};
                Blitter3DQuad q;
                for (int k = 0; k < 4; k++) {
                    place(FxDeform_GetVertex(mesh, in.frame, rr[k], cc[k]), q.corner[k]);
                    const float *uv = &mesh->texCoords[(rr[k] * (mesh->columns + 1) + cc[k]) * 2];
                    q.u[k] = uv[0], q.v[k] = uv[1];
                    q.colour[k] = in.colour;
                }
                Queue(q);
            }
        // Sent before the marker or the next instance sets another texture.
        Flush();
        // Draws one extra quad across the grid's outer corners, shifted by 0.1 along x so that it
        // does not lie in the same place. It bypasses the queue and so does not appear in the draw
        // counts.
        if (mesh->markers) {
            int rr[4] = {0, 0, mesh->rows, mesh->rows}, cc[4] = {0, mesh->columns, 0, mesh->columns};
            Blitter3DQuad q;
            for (int k = 0; k < 4; k++) {
                place(FxDeform_GetVertex(mesh, in.frame, rr[k], cc[k]), q.corner[k]);
                q.corner[k][0] -= 0.1f;
                // The two bits of k give the coordinates (0,0), (1,0), (0,1) and (1,1), matching
                // the corner order above.
                q.u[k] = (float)(k & 1), q.v[k] = (float)(k >> 1);
                q.colour[k] = in.colour;
            }
            Texture_Set(FxManager_GetTexture(FXTEX_CONFETTI), 0);
            Blitter3D_DrawQuads(&q, 1);
        }
    }
}

void FxDeform_InitMarkers()
{
    memset(s.markers, 0, sizeof(s.markers));
    s.markersReady = 1;
}
int FxDeform_IsMarkersReady() { return s.markersReady; }
// Resets the flag and leaves the marker quads as they are; FxDeform_InitMarkers zeroes them.
void FxDeform_ClearMarkers() { s.markersReady = 0; }
