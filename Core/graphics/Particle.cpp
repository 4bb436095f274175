/*
 * Simulates and draws particles held in banks of slots, with emitters, colliders and forces taken
 * from pools sized in Particle_Init. The working order is emit, update, render: emission refreshes
 * placed colliders and forces and fills free slots, updating moves, ages and collides live
 * particles, and rendering draws them by system or in one depth-sorted pass. These passes work on
 * the selected bank. The live counts of bank and system let walks stop early, so a change of a
 * slot's state has to keep them in step. Systems share collider and force definitions through
 * small instance records.
 */
#include "Core/graphics/Particle.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/Random.h"
#include "Core/system/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Points of the unit circle in steps of 22.5 degrees, filled by Particle_Init and read by Circle.
// Until then they are zero and a circle collapses to its centre.
float ParticleCos[16];
float ParticleSin[16];

namespace {

constexpr float kTwoPi = 2.0f * MATHFUNCTIONS_PI;
// Alpha for the outer end of a cross arm, so that each arm fades from opaque to 0x20.
constexpr uint32_t kCrossFade = 0x20000000u;
constexpr uint32_t kCrossRed = 0x00ff0000u, kCrossGreen = 0x0000ff00u, kCrossBlue = 0x000000ffu;
// Has to stay even: the checkerboard adds two triangles per cell and flushes when its count equals
// this number. An odd size would be stepped over and the array overrun.
constexpr uint32_t kTriangleBatch = 64;

// One candidate of the depth sort. The distance is measured along the camera's forward axis, not
// straight to the eye.
struct SortEntry {
    ParticleSlot *particle;
    float distance;
};

// Everything the module owns, kept in one block so that a memset returns it to the uninitialised
// state. The pools only manage the three memory blocks; those are freed separately in
// Particle_DeInit.
struct State {
    int initialised;
    ParticleParams params;
    NodePool systems;
    NodePool colliderDefs;
    NodePool forceDefs;
    void *systemMemory;
    void *colliderMemory;
    void *forceMemory;
    ParticleColliderInst *colliderInsts;
    ParticleForceInst *forceInsts;
    // One block for the slots of all banks; each bank points to its own stretch of it.
    ParticleSlot *slots;
    ParticleBank *banks;
    uint32_t bank;
    // Has room for particlesPerBank entries, so the particles of one bank fit whatever their
    // number.
    SortEntry *sortList;
    uint32_t sortCount;
    // Quads waiting for a blitter call, at most batchSize. The sorted and the unsorted drawing
    // share it, and each empties it before returning.
    Blitter3DFacingQuad *batch;
};
State s;

// The divisor turns a draw of 65535 into exactly 1, so a range can then count in full.
float Rnd() { return (float)Random_Get(0) / 65535.0f; }

// A NaN fails both comparisons and passes through unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Null before Particle_Init. Spawn and DrawSorted use the result unchecked because their callers
// have already tested initialised.
ParticleBank *Bank() { return s.initialised ? &s.banks[s.bank] : nullptr; }

uint32_t BankSize() { return (uint32_t)s.params.particlesPerBank; }

// Compares addresses along the list of records in use and never reads through node, so a stale
// pointer can be asked about.
int InUse(const NodePool *pool, const void *node)
{
    if (!node) return 0;
    for (void *n = NodePool_First(pool); n; n = NodePool_Next(n))
        if (n == node) return 1;
    return 0;
}

int IsSystem(const ParticleSystem *sys) { return s.initialised && InUse(&s.systems, sys); }

// A fixed step replaces the frame time but is still scaled: a step of 0.02 at time scale 0.5 gives
// 0.01. A scale of 0 gives a step of 0, on which emission and Particle_UpdateAll both do nothing
// for the system.
float SystemStep(const ParticleSystem *sys, float frameTime)
{
    return (sys->fixedStepOn ? sys->fixedStep : frameTime) * sys->timeScale;
}

// The point moved by the matrix without translation, then offset by its
// translation row.
Vector4 Place(const Vector4 &p, const Matrix *m)
{
    // The w of 0 keeps the translation out of the product, so adding the row m[12..14] afterwards
    // counts it once. The point's own w comes back unchanged.
    Vector4 in{p.x, p.y, p.z, 0}, out;
    VectaDLL_Vector4ApplyMatrix(&out, &in, m);
    out.x += m->m[12];
    out.y += m->m[13];
    out.z += m->m[14];
    out.w = p.w;
    return out;
}

// Takes the particle out of both counts. The bank charged is the selected one, so p must lie in
// that bank. The tests for 0 matter after Particle_KillSystemParticles, which sets the system's
// count to 0 while particles in another bank may still name it.
void FreeParticle(ParticleSlot *p)
{
    p->state = PARTICLE_FREE;
    ParticleBank *b = Bank();
    if (b && b->live) --b->live;
    if (p->system && p->system->live) --p->system->live;
}

// A system's particle into a free slot: the random draws in their order.
void Spawn(ParticleSystem *sys, ParticleSlot *p)
{
    ParticleBank *b = Bank();
    p->state = PARTICLE_ALIVE;
    // Both counts rise before the spawn callback runs, so a callback that reads them already finds
    // this particle included.
    ++b->live;
    ++sys->live;
    p->previousAge = 0;
    p->age = 0;
    // The lower limit keeps the inverse below bounded: the shortest life, 0.02, gives inv = 50.
    p->life = Clamp(sys->life + sys->lifeRange * Rnd(), 0.02f, 3600.0f);
    const float inv = 1.0f / p->life;

    // One draw serves all four channels, at the start and at the end, so a particle's colour moves
    // along the range as a whole instead of mixing channels at random.
    const float e = Rnd();
    float *channel[4] = {&p->r, &p->g, &p->b, &p->a};
    for (int c = 0; c < 4; ++c) {
        // With a start of 120, a range of 40 and e = 0.5 the channel begins at 140. An end of 40
        // without a range, over a life of 2, then gives a rate of (40 - 140) x 0.5 = -50 per
        // second.
        const float start = Clamp(sys->startColour[c] + sys->startColourRange[c] * e, 0.0f, 255.0f);
        const float end = Clamp(sys->endColour[c] + sys->endColourRange[c] * e, 0.0f, 256.0f);
        *channel[c] = start;
        p->rate[c] = (end - start) * inv;
    }

    // Start and end take a draw each, for size and again for spin. The rates are per unit of time,
    // so the end value is reached when the age equals the life.
    const float startSize = Clamp(sys->startSize + sys->startSizeRange * Rnd(), 0.01f, 1000.0f);
    const float endSize = Clamp(sys->endSize + sys->endSizeRange * Rnd(), 0.01f, 1000.0f);
    p->size = startSize;
    p->sizeRate = (endSize - startSize) * inv;
    const float startSpin = sys->startSpin + sys->startSpinRange * Rnd();
    const float endSpin = sys->endSpin + sys->endSpinRange * Rnd();
    p->spin = startSpin;
    p->spinRate = (endSpin - startSpin) * inv;

    // Stays the result for a shape that is none of the cases below.
    Vector4 pos{0, 0, 0, 1};
    const Vector4 &o = sys->origin;
    switch (sys->shape) {
    case PARTICLE_SHAPE_POINT:
        pos = Vector4{o.x, o.y, o.z, 1};
        break;
    case PARTICLE_SHAPE_LINE: {
        // One draw for all three axes keeps the point on the segment between origin and second.
        const float t = Rnd();
        pos = Vector4{o.x + t * (sys->second.x - o.x), o.y + t * (sys->second.y - o.y),
                      o.z + t * (sys->second.z - o.z), 1};
        break;
    }
    // The radius is drawn evenly, not by area, so particles gather toward the centre. The disc
    // lies flat at the origin's y.
    case PARTICLE_SHAPE_DISC: {
        const float a = Rnd() * kTwoPi;
        const float r = Rnd() * sys->radius;
        pos = Vector4{o.x + r * std::sin(a), o.y, o.z + r * std::cos(a), 1};
        break;
    }
    // The squares of the three offsets add up to r x r for any two angles, so the point lies
    // exactly r from the origin.
    case PARTICLE_SHAPE_SPHERE: {
        const float a = Rnd() * kTwoPi;
        const float bAngle = Rnd() * kTwoPi;
        const float r = Rnd() * sys->radius;
        pos = Vector4{o.x + r * std::cos(a), o.y + r * std::sin(a) * std::cos(bAngle),
                      o.z + r * std::sin(a) * std::sin(bAngle), 1};
        break;
    }
    default:
        break;
    }

    // theta is measured from the y axis and phi turns around that axis. A theta of 0 sends the
    // particle straight up at the drawn speed, a quarter turn sends it off level.
    const float theta = sys->polar + sys->polarRange * Rnd();
    const float phi = sys->azimuth + sys->azimuthRange * Rnd();
    const float speed = Clamp(sys->speed + sys->speedRange * Rnd(), 0.0f, 500.0f);
    Vector4 vel{std::sin(theta) * std::cos(phi) * speed, std::cos(theta) * speed, std::sin(theta) * std::sin(phi) * speed,
                0};
    if (sys->matrix) {
        // Turned by the matrix, not moved by it: the translation row is left out.
        Vector4 v = vel, q{pos.x, pos.y, pos.z, 0};
        VectaDLL_Vector4ApplyMatrix(&vel, &v, sys->matrix);
        VectaDLL_Vector4ApplyMatrix(&pos, &q, sys->matrix);
        pos.w = 1.0f;
    }
    // All three start equal, so no trace is left of the slot's last user: a streak has no length
    // yet, and a collider cannot see a crossing from the old place.
    p->position = pos;
    p->previous = pos;
    p->drawn = pos;
    p->velocity = vel;
    p->system = sys;
    // Texture, floor and tag are copied, so later changes of the system reach only the copies of
    // particles spawned after them.
    p->texture = sys->texture;
    memcpy(p->floor, sys->floor, sizeof p->floor);
    p->tag = sys->tag;
    // Runs last so that the callback can override the values set above. The slot number is not
    // among them: the caller writes it after this returns.
    if (sys->spawn) sys->spawn(p);
}

// Brings the geometry of the shared definitions into this system's instances, moved by the
// system's matrix where the definition is attached. Only Particle_Emit calls it, so a moved matrix
// or a changed centre takes effect with the system's next emission. Radius, restitution and
// friction need no refresh, because Collide reads them from the definition.
void RefreshInstances(ParticleSystem *sys)
{
    const Matrix *m = sys->matrix;
    for (ParticleColliderInst *ci = sys->colliders; ci; ci = ci->next) {
        const ParticleColliderDef *d = ci->def;
        // Without a matrix there is nothing to follow, so an attached definition then uses its own
        // coordinates like a free one.
        const int placed = d->attached && m;
        switch (d->kind) {
        case PARTICLE_COLLIDER_GROUND:
        case PARTICLE_COLLIDER_FLOOR:
            if (placed) {
                VectaDLL_Vector4ApplyMatrix(&ci->position, &sys->origin, m);
                ci->position.y += m->m[13] + d->groundHeight;
            } else {
                // A ground is a level height, so Collide needs only the y of its position.
                ci->position.y = d->groundHeight;
            }
            break;
        case PARTICLE_COLLIDER_PLANE:
            if (placed) {
                // The plane is built anew from its three moved points, so the normal needs no
                // transform of its own.
                Vector4 p0 = Place(d->points[0], m), p1 = Place(d->points[1], m), p2 = Place(d->points[2], m);
                MathFunctions_PlaneFromPoints(&ci->plane, &p0, &p1, &p2);
            } else {
                ci->plane = d->plane;
            }
            break;
        case PARTICLE_COLLIDER_DISC:
        case PARTICLE_COLLIDER_SPHERE:
            ci->position = placed ? Place(d->centre, m) : d->centre;
            break;
        default:
            break;
        }
    }
    for (ParticleForceInst *fi = sys->forces; fi; fi = fi->next) {
        const ParticleForceDef *d = fi->def;
        // Constant and callback forces have no place to refresh.
        if (d->kind != PARTICLE_FORCE_POINT && d->kind != PARTICLE_FORCE_CYLINDER) continue;
        fi->position = d->attached && m ? Place(d->centre, m) : d->centre;
    }
}

// Sums the accelerations of the attached forces. d points from the particle to the force and the
// point modes subtract it, so a positive strength pushes the particle away and a negative one
// draws it in.
void ApplyForces(ParticleSlot *p, Vector4 *acc)
{
    *acc = Vector4{0, 0, 0, 0};
    for (ParticleForceInst *fi = p->system->forces; fi; fi = fi->next) {
        const ParticleForceDef *f = fi->def;
        const Vector4 &sv = f->strength;
        Vector4 d{fi->position.x - p->position.x, fi->position.y - p->position.y, fi->position.z - p->position.z, 0};
        switch (f->kind) {
        case PARTICLE_FORCE_CONSTANT:
            acc->x += sv.x, acc->y += sv.y, acc->z += sv.z;
            break;
        case PARTICLE_FORCE_POINT:
            switch (f->mode) {
            // With d made a unit vector the push is the same at any distance.
            case PARTICLE_MODE_DIRECTION:
                VectaDLL_Vector4Normalise(&d, &d);
                acc->x -= d.x * sv.x, acc->y -= d.y * sv.y, acc->z -= d.z * sv.z;
                break;
            // d keeps its length here, so the push grows with distance: at 3 units it is three
            // times what it is at 1.
            case PARTICLE_MODE_DISTANCE:
                acc->x -= d.x * sv.x, acc->y -= d.y * sv.y, acc->z -= d.z * sv.z;
                break;
            case PARTICLE_MODE_INVERSE: {
                const float len = VectaDLL_Vector4Normalise(&d, &d);
                // The length comes back from the normalising, which also leaves d a unit vector,
                // so the push is strength / length: half at 2 units. The limit avoids dividing by
                // a length near 0.
                if (len > 0.001f) {
                    const float k = 1.0f / len;
                    acc->x -= k * sv.x * d.x, acc->y -= k * sv.y * d.y, acc->z -= k * sv.z * d.z;
                }
                break;
            }
            case PARTICLE_MODE_FALLOFF:
                // The box test on x and z spares far particles the normalising; the true distance,
                // y included, decides below. With radius 4 and distance 1 the factor is 1 - 1/4 =
                // 0.75, and it falls to 0 at the radius.
                if (std::fabs(d.x) <= f->radius && std::fabs(d.z) <= f->radius) {
                    const float len = VectaDLL_Vector4Normalise(&d, &d);
                    if (len < f->radius) {
                        const float k = 1.0f - len / f->radius;
                        acc->x -= k * sv.x * d.x, acc->y -= k * sv.y * d.y, acc->z -= k * sv.z * d.z;
                    }
                }
                break;
            default:
                break;
            }
            break;
        case PARTICLE_FORCE_CYLINDER: {
            // A cylinder without height has no inside: it pushes nothing.
            if (!(f->height > 0.0f)) break;
            const float r = f->radius;
            // The axis runs along y through the force's position, so the radius is tested on x and
            // z alone and the height separately.
            if (!(std::fabs(d.x) <= r && std::fabs(d.z) <= r && d.x * d.x + d.z * d.z < f->radius2 &&
                  p->position.y < fi->position.y + f->height))
                break;
            // 1 at the base and 0 at the top: with the base at 2, a height of 4 and the particle
            // at 3 it is 1 - 1/4 = 0.75.
            const float h = 1.0f - (p->position.y - fi->position.y) / f->height;
            switch (f->mode) {
            case PARTICLE_MODE_CYL_CONSTANT:
                acc->x += sv.x, acc->y += sv.y, acc->z += sv.z;
                break;
            case PARTICLE_MODE_CYL_FADE:
                acc->x += h * sv.x, acc->y += h * sv.y, acc->z += h * sv.z;
                break;
            // Sideways the push grows with the distance from the axis, while y takes the plain
            // strength with its sign turned.
            case PARTICLE_MODE_CYL_PULL:
                acc->x -= d.x * sv.x, acc->y -= sv.y, acc->z -= d.z * sv.z;
                break;
            case PARTICLE_MODE_CYL_PULL_FADE:
                acc->x -= h * sv.x * d.x, acc->y -= h * sv.y, acc->z -= h * sv.z * d.z;
                break;
            default:
                break;
            }
            break;
        }
        case PARTICLE_FORCE_CALLBACK:
            // The callback gets the running sum, so it can add to it or replace what earlier
            // forces in the list gave.
            if (f->callback) f->callback(p, acc);
            break;
        default:
            break;
        }
    }
}

// Friction is a factor per update, not scaled by the time step: 0.9 leaves 81 percent of the
// sideways speed after two updates.
void Slide(ParticleSlot *p, float friction)
{
    p->velocity.y = 0;
    p->velocity.x *= friction;
    p->velocity.z *= friction;
}

// The copies carry a w of 0, so that a plane's distance, which sits in w, stays out of the
// reflection.
Vector4 Reflect(const Vector4 &v, const Vector4 &n)
{
    Vector4 in{v.x, v.y, v.z, 0}, normal{n.x, n.y, n.z, 0}, out;
    MathFunctions_Vector3Reflect(&out, &in, &normal);
    return out;
}

// 0 when a hit callback freed the particle.
int Collide(ParticleSlot *p)
{
    // Colliders act in list order, the newest attachment first, and each one starts from the
    // position and velocity the one before it left.
    for (ParticleColliderInst *ci = p->system->colliders; ci; ci = ci->next) {
        const ParticleColliderDef *c = ci->def;
        const float r = c->restitution, t = c->threshold, f = c->friction;
        // Reports the contact before the response is worked out, so the callback sees the particle
        // as it arrived. When the callback returns 0 the slot is freed, and Collide has to return
        // at once because the particle is no longer live.
        auto hit = [&]() {
            if (c->hit && c->hit(p) == 0) {
                FreeParticle(p);
                return 0;
            }
            return 1;
        };
        switch (c->kind) {
        case PARTICLE_COLLIDER_GROUND: {
            const float y = ci->position.y;
            // A resting particle only slides; it is not tested for contact again and so makes no
            // further hit calls.
            if (p->state == PARTICLE_RESTING) {
                Slide(p, f);
            } else if (p->position.y < y) {
                if (!hit()) return 0;
                // Takes the previous height, or the ground's when the previous one was lower.
                p->position.y = std::max(p->previous.y, y);
                const float vy = p->velocity.y;
                // For a falling particle the two lines come to -r x vy: with vy = -4 and r = 0.5,
                // v is first -6 and then -4 + 6 = 2.
                float v = (r + 1.0f) * vy;
                if (vy <= 0) v = vy - v;
                p->velocity.y = v;
                // A rebound slower than the threshold ends the bouncing. previous is levelled as
                // well, so that both ends of the particle's streak lie on the ground.
                if (p->velocity.y < t) {
                    p->velocity.y = 0;
                    p->previous.y = y;
                    p->state = PARTICLE_RESTING;
                    p->position.y = y;
                }
            }
            break;
        }
        case PARTICLE_COLLIDER_FLOOR: {
            // The height comes from the particle's own floor, copied at spawn, not from the
            // instance. Spawn and update callbacks receive the slot and can give each particle a
            // different floor.
            const float h = p->floor[3];
            if (p->state == PARTICLE_RESTING) {
                // The height is taken again on each update, so a resting particle follows a floor
                // value that changes under it.
                p->previous.y = p->position.y = h;
                Slide(p, f);
            } else if (p->position.y < h) {
                if (!hit()) return 0;
                p->position.y = std::max(p->previous.y, h);
                const Vector4 n{p->floor[0], p->floor[1], p->floor[2], 1};
                const float k = VectaDLL_Vector4DotProduct(&p->velocity, &n) * (r + 1.0f);
                p->velocity.x -= n.x * k, p->velocity.y -= n.y * k, p->velocity.z -= n.z * k, p->velocity.w -= n.w * k;
                if (p->velocity.y < t) {
                    p->velocity.y = 0;
                    p->previous.y = h;
                    p->state = PARTICLE_RESTING;
                    p->position.y = h;
                }
            }
            break;
        }
        case PARTICLE_COLLIDER_PLANE: {
            const Vector4 &P = ci->plane;
            // The side the normal points to is free space; at 0 or less the particle has touched
            // or crossed the plane.
            if (P.x * p->position.x + P.y * p->position.y + P.z * p->position.z + P.w <= 0) {
                if (!hit()) return 0;
                // The step is undone before the velocity is turned, so the particle leaves from
                // the side it came from. r then scales the whole velocity, not only the part along
                // the normal.
                p->position = p->previous;
                p->velocity = Reflect(p->velocity, P);
                p->velocity.x *= r, p->velocity.y *= r, p->velocity.z *= r;
            }
            break;
        }
        case PARTICLE_COLLIDER_DISC: {
            const Vector4 &C = ci->position;
            const float R = c->radius, dx = C.x - p->position.x, dz = C.z - p->position.z;
            const int below = p->position.y - C.y <= 0, wasBelow = p->previous.y - C.y <= 0;
            // A hit needs the particle to have changed sides of the disc's height during this step
            // and to be within the radius at its end. A particle moving level above or below the
            // disc never counts.
            if (std::fabs(dx) <= R && std::fabs(dz) <= R && dx * dx + dz * dz <= c->radius2 && below != wasBelow) {
                if (!hit()) return 0;
                p->position.y = std::max(p->previous.y, C.y);
                p->velocity.y = -(p->velocity.y * r) * r;
                p->velocity.x *= r;
                p->velocity.z *= r;
            }
            break;
        }
        case PARTICLE_COLLIDER_SPHERE: {
            const Vector4 &C = ci->position;
            const float R = c->radius;
            Vector4 d{C.x - p->position.x, C.y - p->position.y, C.z - p->position.z, 0};
            // The per-axis tests drop far particles before the squares are needed, and comparing
            // with radius2 saves the root.
            if (std::fabs(d.x) <= R && std::fabs(d.y) <= R && std::fabs(d.z) <= R &&
                d.x * d.x + d.y * d.y + d.z * d.z <= c->radius2) {
                if (!hit()) return 0;
                p->position = p->previous;
                // Measured again from the restored position, so the reflection uses the direction
                // from outside the contact and not from the point reached inside.
                d = Vector4{C.x - p->position.x, C.y - p->position.y, C.z - p->position.z, 0};
                p->velocity = Reflect(p->velocity, d);
                p->velocity.x *= r, p->velocity.y *= r, p->velocity.z *= r;
            }
            break;
        }
        default:
            break;
        }
    }
    return 1;
}

// Finds a free record without marking it. The caller must set inUse before the next search, or
// that search returns the same record. Null when all are taken.
ParticleColliderInst *TakeColliderInst()
{
    for (int i = 0; i < s.params.colliderInstances; ++i)
        if (!s.colliderInsts[i].inUse) return &s.colliderInsts[i];
    return nullptr;
}

ParticleForceInst *TakeForceInst()
{
    for (int i = 0; i < s.params.forceInstances; ++i)
        if (!s.forceInsts[i].inUse) return &s.forceInsts[i];
    return nullptr;
}

// Clearing a record also clears inUse, which is what makes it free again. next has to be read
// before that.
void ReleaseInstances(ParticleSystem *sys)
{
    for (ParticleColliderInst *ci = sys->colliders, *next; ci; ci = next) {
        next = ci->next;
        memset(ci, 0, sizeof *ci);
    }
    for (ParticleForceInst *fi = sys->forces, *next; fi; fi = next) {
        next = fi->next;
        memset(fi, 0, sizeof *fi);
    }
    sys->colliders = nullptr;
    sys->forces = nullptr;
}

// Zeroes a pool record behind its link and returns it.
void FreeRecord(NodePool *pool, void *record, size_t size)
{
    memset((char *)record + sizeof(void *), 0, size - sizeof(void *));
    NodePool_Free(pool, record);
}

// The first word of the record is the pool's link and must survive, so clearing starts behind it.
// Fields not set here start at 0, the hit callback included.
ParticleColliderDef *NewCollider(uint32_t kind, float restitution, int attached)
{
    if (!s.initialised) return nullptr;
    ParticleColliderDef *c = (ParticleColliderDef *)NodePool_Alloc(&s.colliderDefs, nullptr);
    if (!c) return nullptr;
    memset((char *)c + sizeof(void *), 0, sizeof *c - sizeof(void *));
    c->kind = kind;
    c->restitution = restitution;
    c->attached = attached ? 1 : 0;
    c->gizmo = 1;
    return c;
}

// A callback force has no place or extent to show, so its gizmo flag starts at 0.
ParticleForceDef *NewForce(uint32_t kind)
{
    if (!s.initialised) return nullptr;
    ParticleForceDef *f = (ParticleForceDef *)NodePool_Alloc(&s.forceDefs, nullptr);
    if (!f) return nullptr;
    memset((char *)f + sizeof(void *), 0, sizeof *f - sizeof(void *));
    f->kind = kind;
    f->gizmo = kind == PARTICLE_FORCE_CALLBACK ? 0 : 1;
    return f;
}

// One vector carries both: x, y, z are the centre and w the radius. The square is stored beside it
// and must change with it, as the distance tests read the square.
void SetSphere(Vector4 *centre, float *radius, float *radius2, const Vector4 *sphere)
{
    *centre = Vector4{sphere->x, sphere->y, sphere->z, 0};
    *radius = sphere->w;
    *radius2 = sphere->w * sphere->w;
}

// Drawing helpers.
void Line(const Vector4 &a, const Vector4 &b, uint32_t ca, uint32_t cb)
{
    Blitter3DLine l{};
    memcpy(l.end1, &a, sizeof l.end1);
    memcpy(l.end2, &b, sizeof l.end2);
    // The points may carry any w, such as the 0 of a stored centre; a line end needs 1.
    l.end1[3] = l.end2[3] = 1;
    l.colour1 = ca;
    l.colour2 = cb;
    Blitter3D_DrawLines(&l, 1);
}

// 16 segments through centre + r (cos, sin) laid on the axes a and b.
void Circle(const Vector4 &c, float r, uint32_t colour, int a, int b)
{
    Blitter3DLine lines[PARTICLE_CIRCLE_SEGMENTS]{};
    // The index wraps at 16, so the last segment ends on the first point and closes the ring.
    auto point = [&](int i, float *out) {
        out[0] = c.x, out[1] = c.y, out[2] = c.z, out[3] = 1;
        out[a] += r * ParticleCos[i % 16];
        out[b] += r * ParticleSin[i % 16];
    };
    for (int i = 0; i < PARTICLE_CIRCLE_SEGMENTS; ++i) {
        point(i, lines[i].end1);
        point(i + 1, lines[i].end2);
        lines[i].colour1 = lines[i].colour2 = colour;
    }
    Blitter3D_DrawLines(lines, PARTICLE_CIRCLE_SEGMENTS);
}

// Writes only what differs between particles. The remaining offsets, the texture coordinates and
// the centre's w were set once by Particle_Init and must be left alone. The size is a half extent:
// 0.2 gives a quad 0.4 wide.
void FillQuad(Blitter3DFacingQuad *q, const ParticleSlot *p)
{
    const float sz = p->size;
    q->centre[0] = p->drawn.x;
    q->centre[1] = p->drawn.y;
    q->centre[2] = p->drawn.z;
    q->offset[0][0] = -sz, q->offset[0][1] = sz;
    q->offset[1][0] = sz, q->offset[1][1] = sz;
    q->offset[2][0] = -sz, q->offset[2][1] = -sz;
    q->offset[3][0] = sz, q->offset[3][1] = -sz;
    q->colour = p->colour;
    q->angle = p->spin;
}

void DrawColliderGizmos(ParticleSystem *sys)
{
    const Matrix *m = sys->matrix;
    for (ParticleColliderInst *ci = sys->colliders; ci; ci = ci->next) {
        const ParticleColliderDef *c = ci->def;
        if (!c->gizmo) continue;
        const int placed = c->attached && m;
        switch (c->kind) {
        case PARTICLE_COLLIDER_GROUND: {
            // A ground that follows no matrix is shown around x = 0 and z = 0 at its own height.
            Vector4 at{0, c->groundHeight, 0, 1};
            if (placed) {
                at = Place(sys->origin, m);
                at.y += c->groundHeight;
            }
            Particle_DrawCheckerboard(PARTICLE_GROUND_CELLS, PARTICLE_GROUND_CELLS, PARTICLE_GIZMO_GROUND_A,
                                      PARTICLE_GIZMO_GROUND_B, &at);
            break;
        }
        case PARTICLE_COLLIDER_PLANE:
            if (placed) {
                Vector4 p0 = Place(c->points[0], m), p1 = Place(c->points[1], m), p2 = Place(c->points[2], m);
                Particle_DrawTriangle(&p0, &p1, &p2);
            } else {
                Particle_DrawTriangle(&c->points[0], &c->points[1], &c->points[2]);
            }
            break;
        case PARTICLE_COLLIDER_DISC:
            Particle_DrawCircle(&c->centre, c->radius, PARTICLE_GIZMO_COLLIDER);
            break;
        case PARTICLE_COLLIDER_SPHERE:
            Particle_DrawSphere(&c->centre, PARTICLE_GIZMO_COLLIDER, c->radius);
            break;
        default:
            break;
        }
    }
}

// Shows the instance positions, which are those of the system's last emission. A cylinder appears
// as two rings, base and top, in different colours.
void DrawForceGizmos(ParticleSystem *sys)
{
    for (ParticleForceInst *fi = sys->forces; fi; fi = fi->next) {
        const ParticleForceDef *f = fi->def;
        if (!f->gizmo) continue;
        if (f->kind == PARTICLE_FORCE_POINT) {
            Particle_DrawSphere(&fi->position, PARTICLE_GIZMO_FORCE, f->radius);
        } else if (f->kind == PARTICLE_FORCE_CYLINDER) {
            Particle_DrawCircle(&fi->position, f->radius, PARTICLE_GIZMO_FORCE);
            Vector4 top = fi->position;
            top.y += f->height;
            Particle_DrawCircle(&top, f->radius, PARTICLE_GIZMO_FORCE_TOP);
        }
    }
}

// Collects the particles of the sorted, visible, facing systems into one list and draws it
// farthest first, so particles of different systems interleave by depth. Without a current camera
// there is no distance to sort by and nothing is drawn.
void DrawSorted()
{
    CameraRecord *cam = Camera_GetCurrent();
    if (!cam) return;
    Vector4 forward, eye;
    Camera_GetForward(cam, &forward);
    Camera_GetPosition(cam, &eye);
    ParticleBank *b = Bank();
    s.sortCount = 0;
    for (uint32_t i = 0; i < BankSize(); ++i) {
        ParticleSlot *p = &b->slots[i];
        if (p->state == PARTICLE_FREE || !p->system) continue;
        if (p->system->drawMode != PARTICLE_DRAW_FACING || !p->system->sorted || !p->system->visible) continue;
        // The distance is the projection on the view direction, and 0 or less lies behind the eye.
        // The test d > 0 also drops a NaN, which would break the strict ordering std::sort relies
        // on.
        const float d = forward.x * (p->drawn.x - eye.x) + forward.y * (p->drawn.y - eye.y) +
                        forward.z * (p->drawn.z - eye.z);
        if (d > 0) s.sortList[s.sortCount++] = SortEntry{p, d};
    }
    if (!s.sortCount) return;
    // The blitter's own sorting is off only for this pass. The returns above come before the
    // switch, so they leave it untouched.
    Blitter3D_SetSorting(0);
    std::sort(s.sortList, s.sortList + s.sortCount,
              [](const SortEntry &a, const SortEntry &c) { return a.distance > c.distance; });
    Blitter3D_SetFacingBasis(nullptr);
    const uint32_t capacity = (uint32_t)s.params.batchSize;
    uint32_t n = 0;
    const TextureRecord *texture = nullptr;
    uint32_t renderMode = 0;
    int first = 1;
    for (uint32_t i = 0; i < s.sortCount; ++i) {
        ParticleSlot *p = s.sortList[i].particle;
        // A null texture is a possible value, so comparing with the initial null would miss the
        // first Texture_Set; the flag forces it.
        const int textureChanged = first || p->texture != texture;
        const int changed = textureChanged || p->system->renderMode != renderMode;
        // Comes before the texture switch, so the waiting quads go out under the texture they were
        // collected for. A change of render mode also ends the batch.
        if (n && (n == capacity || changed)) {
            Blitter3D_DrawFacingQuads(s.batch, n);
            n = 0;
        }
        if (textureChanged) Texture_Set(p->texture, 0);
        texture = p->texture;
        renderMode = p->system->renderMode;
        first = 0;
        FillQuad(&s.batch[n++], p);
    }
    if (n) Blitter3D_DrawFacingQuads(s.batch, n);
    Blitter3D_SetSorting(1);
}

} // namespace

int32_t Particle_GetDefaults(ParticleParams *params)
{
    const int32_t tag = System_GetModuleTag("Particle.cpp");
    // The values follow the field order of ParticleParams, so a field added or moved there changes
    // which number goes where.
    if (params) *params = ParticleParams{8, 8, 16, 8, 16, 200, 512, 1, tag};
    return tag;
}

// Returns 0, or 1 for sizes out of range or a failed allocation. An earlier set-up is torn down
// first, so systems, colliders and forces created under it are gone afterwards.
int Particle_Init(ParticleParams *params)
{
    if (s.initialised) Particle_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Particle_GetDefaults(&s.params);
    ParticleParams &p = s.params;
    // A slot's index is stored in 16 bits, which caps the size of a bank. Pools and instance
    // tables may be empty, but there has to be a bank, a slot and a batch quad.
    if (p.systems < 0 || p.forceDefs < 0 || p.forceInstances < 0 || p.colliderDefs < 0 || p.colliderInstances < 0 ||
        p.particlesPerBank < 1 || p.particlesPerBank > 0xFFFF || p.batchSize < 1 || p.banks < 1)
        return 1;
    if (!Random_IsInitialised()) Random_Init(nullptr);

    // Sizes are worked out in 64 bits, so a product too large for the 32-bit heap call is refused
    // here instead of wrapping to a small block.
    auto alloc = [](uint64_t bytes) -> void * {
        if (bytes == 0) return nullptr;
        if (bytes > 0x7FFFFFFF) return nullptr;
        void *m = Heap_Alloc((uint32_t)bytes);
        if (m) memset(m, 0, (size_t)bytes);
        return m;
    };
    const uint64_t slots = (uint64_t)p.banks * (uint64_t)p.particlesPerBank;
    s.systemMemory = alloc((uint64_t)p.systems * sizeof(ParticleSystem));
    s.colliderMemory = alloc((uint64_t)p.colliderDefs * sizeof(ParticleColliderDef));
    s.forceMemory = alloc((uint64_t)p.forceDefs * sizeof(ParticleForceDef));
    s.colliderInsts = (ParticleColliderInst *)alloc((uint64_t)p.colliderInstances * sizeof(ParticleColliderInst));
    s.forceInsts = (ParticleForceInst *)alloc((uint64_t)p.forceInstances * sizeof(ParticleForceInst));
    s.slots = (ParticleSlot *)alloc(slots * sizeof(ParticleSlot));
    s.banks = (ParticleBank *)alloc((uint64_t)p.banks * sizeof(ParticleBank));
    s.sortList = (SortEntry *)alloc((uint64_t)p.particlesPerBank * sizeof(SortEntry));
    s.batch = (Blitter3DFacingQuad *)alloc((uint64_t)p.batchSize * sizeof(Blitter3DFacingQuad));
    // A null block counts as a failure only when its count is above 0, because alloc returns null
    // for zero bytes.
    if ((p.systems && !s.systemMemory) || (p.colliderDefs && !s.colliderMemory) || (p.forceDefs && !s.forceMemory) ||
        (p.colliderInstances && !s.colliderInsts) || (p.forceInstances && !s.forceInsts) || !s.slots || !s.banks ||
        !s.sortList || !s.batch) {
        // Particle_DeInit returns at once while the flag is 0, so the flag is set for the
        // clean-up. The wipe at the end of it clears the flag again.
        s.initialised = 1;
        Particle_DeInit();
        return 1;
    }
    NodePool_Init(&s.systems, (uint32_t)p.systems, sizeof(ParticleSystem), s.systemMemory, 0);
    NodePool_Init(&s.colliderDefs, (uint32_t)p.colliderDefs, sizeof(ParticleColliderDef), s.colliderMemory, 0);
    NodePool_Init(&s.forceDefs, (uint32_t)p.forceDefs, sizeof(ParticleForceDef), s.forceMemory, 0);
    // Each bank gets its stretch of the common block: with 200 particles per bank, bank 2 starts
    // at slot 400.
    for (int i = 0; i < p.banks; ++i) s.banks[i].slots = s.slots + (size_t)i * (size_t)p.particlesPerBank;
    for (int i = 0; i < 16; ++i) {
        ParticleCos[i] = std::cos((float)i * kTwoPi / 16.0f);
        ParticleSin[i] = std::sin((float)i * kTwoPi / 16.0f);
    }
    // The constant fields of the facing quads are written once.
    for (int i = 0; i < p.batchSize; ++i) {
        Blitter3DFacingQuad &q = s.batch[i];
        q.centre[3] = 1;
        for (int k = 0; k < 4; ++k) q.offset[k][2] = 0, q.offset[k][3] = 1;
        q.u1 = 0, q.u2 = 1, q.v1 = 0, q.v2 = 1;
        q.angle = 0;
    }
    Destruct_Push(Destruct_GetMainStack(), Particle_DeInit);
    s.initialised = 1;
    return 0;
}

// Systems, colliders and forces still in use go with their memory; they are not detached or
// destroyed one by one. Blocks that were never allocated are skipped, which lets Particle_Init
// call this halfway through.
void Particle_DeInit()
{
    if (!s.initialised) return;
    if (s.systemMemory) NodePool_Reset(&s.systems);
    if (s.colliderMemory) NodePool_Reset(&s.colliderDefs);
    if (s.forceMemory) NodePool_Reset(&s.forceDefs);
    Heap_FreeIfNotNull(s.systemMemory);
    Heap_FreeIfNotNull(s.colliderMemory);
    Heap_FreeIfNotNull(s.forceMemory);
    Heap_FreeIfNotNull(s.colliderInsts);
    Heap_FreeIfNotNull(s.forceInsts);
    Heap_FreeIfNotNull(s.slots);
    Heap_FreeIfNotNull(s.banks);
    Heap_FreeIfNotNull(s.sortList);
    Heap_FreeIfNotNull(s.batch);
    memset(&s, 0, sizeof s);
}

int Particle_IsInitialised() { return s.initialised; }

// An index out of range leaves the selection as it was. Systems are not tied to a bank, so a
// system that emits under different selections owns particles in several.
void Particle_SelectBank(uint32_t index)
{
    if (s.initialised && index < (uint32_t)s.params.banks) s.bank = index;
}

uint32_t Particle_GetBank() { return s.bank; }

ParticleBank *Particle_GetBankRecord(uint32_t index)
{
    return s.initialised && index < (uint32_t)s.params.banks ? &s.banks[index] : nullptr;
}

// The new system is active and visible but not emitting: Particle_StartEmitting, or a direct
// Particle_Emit, makes it produce. Fields not set here are 0 after the clearing, so there is no
// matrix, no texture and no spread. Null without a description or a free record.
ParticleSystem *Particle_CreateSystem(const ParticleSystemDesc *desc, ParticleSystemCallback preEmit)
{
    if (!s.initialised || !desc) return nullptr;
    ParticleSystem *sys = (ParticleSystem *)NodePool_Alloc(&s.systems, nullptr);
    if (!sys) return nullptr;
    memset((char *)sys + sizeof(void *), 0, sizeof *sys - sizeof(void *));
    sys->maximum = desc->maximum;
    sys->sorted = desc->sorted ? 1 : 0;
    sys->active = 1;
    sys->visible = 1;
    sys->shape = PARTICLE_SHAPE_POINT;
    sys->second = Vector4{1, 1, 0, 0};
    sys->radius = 1.0f;
    sys->rate = 10.0f;
    sys->life = 2.0f;
    sys->speed = 2.0f;
    sys->startSize = 0.2f;
    sys->endSize = 0.2f;
    const float start[4] = {120, 120, 120, 255}, end[4] = {120, 120, 120, 64};
    memcpy(sys->startColour, start, sizeof start);
    memcpy(sys->endColour, end, sizeof end);
    sys->renderMode = 2;
    sys->renderParam = 255;
    sys->fixedStep = 0.02f;
    sys->timeScale = 1.0f;
    sys->drawMode = PARTICLE_DRAW_LINES;
    sys->preEmit = preEmit;
    // The default floor has its normal straight up and lies at height 0.
    sys->floor[1] = 1.0f;
    sys->shapeGizmo = 1;
    return sys;
}

// Ignores a pointer that is not a system in use. The particles go first, then the collider and
// force instances, and the record last, because the earlier steps still need it.
void Particle_DestroySystem(ParticleSystem *sys)
{
    if (!IsSystem(sys)) return;
    Particle_KillSystemParticles(sys);
    // Particles left in the other banks would point at a record that is
    // about to be reused: they go too.
    for (int k = 0; k < s.params.banks; ++k) {
        ParticleBank &b = s.banks[k];
        for (uint32_t i = 0; i < BankSize(); ++i) {
            ParticleSlot &p = b.slots[i];
            if (p.state == PARTICLE_FREE || p.system != sys) continue;
            p.state = PARTICLE_FREE;
            p.system = nullptr;
            if (b.live) --b.live;
        }
    }
    ReleaseInstances(sys);
    FreeRecord(&s.systems, sys, sizeof *sys);
}

// Frees the slots of the selected bank without calling any callback, and sends the next search for
// free slots back to slot 0.
void Particle_KillSystemParticles(ParticleSystem *sys)
{
    ParticleBank *b = Bank();
    if (!b || !sys) return;
    uint32_t freed = 0;
    for (uint32_t i = 0; i < BankSize(); ++i) {
        ParticleSlot &p = b->slots[i];
        if (p.state != PARTICLE_FREE && p.system == sys) {
            p.state = PARTICLE_FREE;
            ++freed;
        }
    }
    // The bank counts what it really lost, so its walk stays exact even
    // when the system has particles in another bank.
    b->live -= std::min(b->live, freed);
    sys->live = 0;
    b->cursor = 0;
}

ParticleSystem *Particle_GetFirstSystem() { return s.initialised ? (ParticleSystem *)NodePool_First(&s.systems) : nullptr; }

void Particle_StartEmitting(ParticleSystem *sys)
{
    if (sys) sys->emitting = 1;
}
void Particle_StopEmitting(ParticleSystem *sys)
{
    if (sys) sys->emitting = 0;
}

// Moves the points without changing the shape; a null argument leaves its point alone.
void Particle_SetShapePoints(ParticleSystem *sys, const Vector4 *origin, const Vector4 *second)
{
    if (!sys) return;
    if (origin) sys->origin = *origin;
    if (second) sys->second = *second;
}

// Has no effect on a point or line system, so the shape has to be chosen first.
void Particle_SetShapeRadius(ParticleSystem *sys, float radius)
{
    if (sys && (sys->shape == PARTICLE_SHAPE_DISC || sys->shape == PARTICLE_SHAPE_SPHERE)) sys->radius = radius;
}

void Particle_SetShapePoint(ParticleSystem *sys, const Vector4 *origin)
{
    if (!sys || !origin) return;
    sys->origin = *origin;
    sys->shape = PARTICLE_SHAPE_POINT;
}

void Particle_SetShapeLine(ParticleSystem *sys, const Vector4 *origin, const Vector4 *second)
{
    if (!sys || !origin || !second) return;
    sys->origin = *origin;
    sys->second = *second;
    sys->shape = PARTICLE_SHAPE_LINE;
}

void Particle_SetShapeDisc(ParticleSystem *sys, const Vector4 *centre, float radius)
{
    if (!sys || !centre) return;
    sys->origin = *centre;
    sys->radius = radius;
    sys->shape = PARTICLE_SHAPE_DISC;
}

void Particle_SetShapeSphere(ParticleSystem *sys, const Vector4 *centre, float radius)
{
    if (!sys || !centre) return;
    sys->origin = *centre;
    sys->radius = radius;
    sys->shape = PARTICLE_SHAPE_SPHERE;
}

// Null outputs are skipped. The stored values come back whatever the shape is: second matters only
// to a line, the radius only to a disc or sphere.
uint32_t Particle_GetShape(const ParticleSystem *sys, Vector4 *origin, Vector4 *second, float *radius)
{
    if (!sys) return 0;
    if (origin) *origin = sys->origin;
    if (second) *second = sys->second;
    if (radius) *radius = sys->radius;
    return sys->shape;
}

// Need not be a whole number per frame, since Particle_Emit carries the fraction over to its next
// call.
void Particle_SetRate(ParticleSystem *sys, float perSecond)
{
    if (sys) sys->rate = perSecond;
}

// Each life is base + range x a random share, so 2 with a range of 1 spreads from 2 up to 3 and
// not around 2. The other base and range pairs work the same way.
void Particle_SetLife(ParticleSystem *sys, float base, float range)
{
    if (sys) sys->life = base, sys->lifeRange = range;
}

void Particle_SetSpeed(ParticleSystem *sys, float base, float range)
{
    if (sys) sys->speed = base, sys->speedRange = range;
}

// fmod keeps the sign of its first argument: 7 becomes about 0.717 and -7 about -0.717. Sine and
// cosine see the same angle as before. Only base angles pass through here; ranges are stored as
// given.
static float ReduceAngle(float a) { return (a < 0.0f || a > kTwoPi) ? std::fmod(a, kTwoPi) : a; }

void Particle_SetAzimuth(ParticleSystem *sys, float base, float range)
{
    if (sys) sys->azimuth = ReduceAngle(base), sys->azimuthRange = range;
}

void Particle_SetPolar(ParticleSystem *sys, float base, float range)
{
    if (sys) sys->polar = ReduceAngle(base), sys->polarRange = range;
}

void Particle_SetSize(ParticleSystem *sys, float startBase, float startRange, float endBase, float endRange)
{
    if (!sys) return;
    sys->startSize = startBase, sys->startSizeRange = startRange;
    sys->endSize = endBase, sys->endSizeRange = endRange;
}

void Particle_SetSpin(ParticleSystem *sys, float startBase, float startRange, float endBase, float endRange)
{
    if (!sys) return;
    sys->startSpin = startBase, sys->startSpinRange = startRange;
    sys->endSpin = endBase, sys->endSpinRange = endRange;
}

void Particle_SetTag(ParticleSystem *sys, uint16_t tag)
{
    if (sys) sys->tag = tag;
}

// The order red, green, blue, alpha has to match the channel array in Spawn. 0x80FF4000 gives 255,
// 64, 0, 128.
static void Channels(float *out, uint32_t c)
{
    out[0] = (float)(c >> 16 & 0xFF);
    out[1] = (float)(c >> 8 & 0xFF);
    out[2] = (float)(c & 0xFF);
    out[3] = (float)(c >> 24 & 0xFF);
}

// Range bytes are unsigned, so the random share can only raise a channel, up to the clamp in
// Spawn.
void Particle_SetColours(ParticleSystem *sys, uint32_t start, uint32_t startRange, uint32_t end, uint32_t endRange)
{
    if (!sys) return;
    Channels(sys->startColour, start);
    Channels(sys->startColourRange, startRange);
    Channels(sys->endColour, end);
    Channels(sys->endColourRange, endRange);
}

void Particle_SetRenderMode(ParticleSystem *sys, uint32_t word, uint32_t parameter)
{
    if (sys) sys->renderMode = word, sys->renderParam = parameter;
}

void Particle_SetFixedStep(ParticleSystem *sys, float step, int on)
{
    if (sys) sys->fixedStep = step, sys->fixedStepOn = on ? 1 : 0;
}

// A negative scale would run ages and positions backwards, so it becomes 0, which halts the system
// instead.
void Particle_SetTimeScale(ParticleSystem *sys, float scale)
{
    if (sys) sys->timeScale = scale < 0.0f ? 0.0f : scale;
}

void Particle_SetTexture(ParticleSystem *sys, TextureRecord *texture)
{
    if (sys) sys->texture = texture;
}
// Particle_UpdateAll skips the particles of an inactive system, but they are still drawn, standing
// still, while the system is visible. Its collider and force gizmos are not drawn.
void Particle_SetActive(ParticleSystem *sys, int on)
{
    if (sys) sys->active = on ? 1 : 0;
}
void Particle_SetVisible(ParticleSystem *sys, int on)
{
    if (sys) sys->visible = on ? 1 : 0;
}
// Only the pointer is kept, so the matrix has to live as long as the system uses it. Changes made
// in it are picked up at the next emission without another call.
void Particle_SetMatrix(ParticleSystem *sys, const Matrix *matrix)
{
    if (sys) sys->matrix = matrix;
}
void Particle_SetPreEmitCallback(ParticleSystem *sys, ParticleSystemCallback fn)
{
    if (sys) sys->preEmit = fn;
}
void Particle_SetUpdateCallback(ParticleSystem *sys, ParticleCallback fn)
{
    if (sys) sys->update = fn;
}
void Particle_SetSpawnCallback(ParticleSystem *sys, ParticleCallback fn)
{
    if (sys) sys->spawn = fn;
}

// Reaches floor colliders through the copy each particle takes at spawn, so particles already
// alive keep their old floor.
void Particle_SetFloorPlane(ParticleSystem *sys, float nx, float ny, float nz, float height)
{
    if (!sys) return;
    sys->floor[0] = nx, sys->floor[1] = ny, sys->floor[2] = nz, sys->floor[3] = height;
}

void Particle_SetShapeGizmo(ParticleSystem *sys, int on)
{
    if (sys) sys->shapeGizmo = on ? 1 : 0;
}
int Particle_GetShapeGizmo(const ParticleSystem *sys) { return sys ? (int)sys->shapeGizmo : 0; }

void Particle_GetSystemInfo(const ParticleSystem *sys, ParticleSystemInfo *info)
{
    if (!sys || !info) return;
    info->live = sys->live;
    info->maximum = sys->maximum;
    info->emitting = sys->emitting;
    info->drawMode = sys->drawMode;
    // Readers of info->values depend on this order: the rate alone at the front, then eight pairs
    // of base and range.
    const float values[17] = {sys->rate,         sys->life,      sys->lifeRange,      sys->speed,
                              sys->speedRange,   sys->azimuth,   sys->azimuthRange,   sys->polar,
                              sys->polarRange,   sys->startSize, sys->startSizeRange, sys->endSize,
                              sys->endSizeRange, sys->startSpin, sys->startSpinRange, sys->endSpin,
                              sys->endSpinRange};
    memcpy(info->values, values, sizeof values);
    info->timeScale = sys->timeScale;
    info->renderMode = sys->renderMode;
    info->texture = sys->texture;
    info->shape = sys->shape;
    memcpy(info->origin, &sys->origin, sizeof info->origin);
    memcpy(info->second, &sys->second, sizeof info->second);
    info->radius = sys->radius;
    memcpy(info->startColour, sys->startColour, sizeof info->startColour);
    memcpy(info->startColourRange, sys->startColourRange, sizeof info->startColourRange);
    memcpy(info->endColour, sys->endColour, sizeof info->endColour);
    memcpy(info->endColourRange, sys->endColourRange, sizeof info->endColourRange);
}

// The link is read after Particle_Emit returns, so pre-emit and spawn callbacks must leave the
// system being walked in the pool.
void Particle_EmitAll()
{
    if (!s.initialised) return;
    for (ParticleSystem *sys = Particle_GetFirstSystem(); sys; sys = sys->link)
        if (sys->emitting) Particle_Emit(sys);
}

// Turns the elapsed time into whole particles and puts them into free slots of the selected bank.
// The emitting flag is not looked at, so a direct call also works on a stopped system.
void Particle_Emit(ParticleSystem *sys)
{
    if (!s.initialised || !sys) return;
    // Comes before the early returns, so attached colliders and forces keep following the matrix
    // even when the system is full.
    RefreshInstances(sys);
    // Runs before the maximum, the step and the rate are read, so the callback can still change
    // them for this emission.
    if (sys->preEmit) sys->preEmit(sys);
    if (sys->live >= sys->maximum) return;
    const float dt = SystemStep(sys, Graphics_GetFrameTime(nullptr));
    if (dt <= 0.0f) return;
    // With dt = 0.02, a rate of 70 and a remainder of 0.3, x is 1.7: one particle now and 0.7
    // carried over. Whole particles that find no free slot or exceed the maximum are dropped, not
    // carried.
    const float x = dt * sys->rate + sys->remainder;
    int64_t n = (int64_t)x;
    sys->remainder = x - (float)n;
    ParticleBank *b = Bank();
    const uint32_t size = BankSize();
    uint32_t slot = b->cursor;
    // Begins at the last filled slot and goes forward round the ring, at most once through the
    // bank.
    for (uint32_t k = 0; k < size && n > 0 && sys->live < sys->maximum; ++k, slot = (slot + 1) % size) {
        ParticleSlot *p = &b->slots[slot];
        if (p->state != PARTICLE_FREE) continue;
        Spawn(sys, p);
        // The cursor stays on the newest particle, which is where Particle_UpdateAll begins its
        // walk backwards.
        b->cursor = slot;
        p->slot = (uint16_t)slot;
        --n;
    }
}

// Places one particle at once without looking at the system's maximum, its rate or its time step.
// Returns 1, or 0 when the bank is full or an argument is null. The emission cursor does not move.
int Particle_SpawnAt(ParticleSystem *sys, const Vector4 *position)
{
    if (!s.initialised || !sys || !position) return 0;
    ParticleBank *b = Bank();
    for (uint32_t i = 0; i < BankSize(); ++i) {
        ParticleSlot *p = &b->slots[i];
        if (p->state != PARTICLE_FREE) continue;
        Spawn(sys, p);
        p->slot = (uint16_t)i;
        // Replaces the place that Spawn drew from the shape, and does so after the spawn callback.
        // Here the matrix's translation counts as well.
        Vector4 at{position->x, position->y, position->z, 1};
        if (sys->matrix) at = Place(at, sys->matrix);
        at.w = 1;
        p->position = p->previous = p->drawn = at;
        // Spawn leaves the packed colour alone. An emitted particle gets it at its first update,
        // but this one may be drawn before that.
        p->colour = Particle_PackColour((uint32_t)p->r, (uint32_t)p->g, (uint32_t)p->b, (uint32_t)p->a);
        return 1;
    }
    return 0;
}

// Walks backwards from the newest slot and stops once it has met as many particles as the bank
// held at the start. The count is copied first, because particles die during the walk and lower
// b->live. Particles of inactive systems are skipped but still counted as met, or the walk would
// run on.
void Particle_UpdateAll()
{
    if (!s.initialised) return;
    const float frame = Graphics_GetFrameTime(nullptr);
    ParticleBank *b = Bank();
    const uint32_t size = BankSize(), live = b->live;
    uint32_t seen = 0, slot = b->cursor % size;
    const ParticleSystem *last = nullptr;
    float dt = 0;
    for (uint32_t k = 0; k < size && seen < live; ++k, slot = slot ? slot - 1 : size - 1) {
        ParticleSlot *p = &b->slots[slot];
        if (p->state == PARTICLE_FREE) continue;
        ++seen;
        ParticleSystem *sys = p->system;
        if (!sys || !sys->active) continue;
        // A run of slots with the same system reuses the step worked out for the first of them.
        if (sys != last) {
            dt = SystemStep(sys, frame);
            last = sys;
        }
        if (dt > 0.0f) Particle_Update(p, dt);
    }
}

// Moves one particle on by dt: age, position, colour, size and spin, then the check for death,
// then forces and colliders. The position uses the velocity from before this step's forces, so a
// force shows in the place one update later. p has to lie in the selected bank, since FreeParticle
// counts against that one.
void Particle_Update(ParticleSlot *p, float dt)
{
    if (!p || p->state == PARTICLE_FREE || !p->system) return;
    p->previousAge = p->age;
    p->age += dt;
    // Collide needs the old position to undo a step or notice a crossing, and the line drawing
    // uses it as the far end of the streak.
    p->previous = p->position;
    p->position.x += p->velocity.x * dt;
    p->position.y += p->velocity.y * dt;
    p->position.z += p->velocity.z * dt;
    p->r += p->rate[0] * dt;
    p->g += p->rate[1] * dt;
    p->b += p->rate[2] * dt;
    p->a += p->rate[3] * dt;
    // Goes through a signed integer, because a channel can fall below 0 and converting a float of
    // -1 or less straight to unsigned is undefined.
    p->colour = Particle_PackColour((uint32_t)(int32_t)p->r, (uint32_t)(int32_t)p->g, (uint32_t)(int32_t)p->b,
                                    (uint32_t)(int32_t)p->a);
    p->size += p->sizeRate * dt;
    p->spin += p->spinRate * dt;
    // Any one of the three ends the particle. The check comes before the collisions, so a particle
    // that dies in this step makes no hit call.
    if (p->age >= p->life || p->a <= 0.0f || p->size <= 0.0f) {
        FreeParticle(p);
        return;
    }
    Vector4 acc{0, 0, 0, 0};
    if (p->system->forces) ApplyForces(p, &acc);
    p->velocity.x += acc.x * dt;
    p->velocity.y += acc.y * dt;
    p->velocity.z += acc.z * dt;
    // A result of 0 means that the slot has been freed already, so nothing below may touch p.
    if (p->system->colliders && !Collide(p)) return;
    // Taken after the collisions. The callback can still shift drawn for the picture without
    // disturbing position, from which the next update goes on.
    p->drawn = p->position;
    if (p->system->update) p->system->update(p);
}

// Each channel is cut to its low eight bits, not limited: 255 stays 255, but 256 becomes 0.
uint32_t Particle_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// --- Colliders ---

ParticleColliderDef *Particle_CreateGroundCollider(float height, float restitution, float threshold, float friction,
                                                   int attached)
{
    ParticleColliderDef *c = NewCollider(PARTICLE_COLLIDER_GROUND, restitution, attached);
    if (c) c->groundHeight = height, c->threshold = threshold, c->friction = friction;
    return c;
}

ParticleColliderDef *Particle_CreateFloorCollider(float height, float restitution, float threshold, float friction,
                                                  int attached)
{
    ParticleColliderDef *c = NewCollider(PARTICLE_COLLIDER_FLOOR, restitution, attached);
    if (c) c->groundHeight = height, c->threshold = threshold, c->friction = friction;
    return c;
}

ParticleColliderDef *Particle_CreatePlaneCollider(const Vector4 *p0, const Vector4 *p1, const Vector4 *p2,
                                                  float restitution, int attached)
{
    if (!p0 || !p1 || !p2) return nullptr;
    ParticleColliderDef *c = NewCollider(PARTICLE_COLLIDER_PLANE, restitution, attached);
    if (!c) return nullptr;
    c->points[0] = *p0, c->points[1] = *p1, c->points[2] = *p2;
    // Particle_AttachCollider copies this plane into the instance, so it has to be ready before
    // the first refresh.
    MathFunctions_PlaneFromPoints(&c->plane, p0, p1, p2);
    return c;
}

ParticleColliderDef *Particle_CreateDiscCollider(const Vector4 *sphere, float restitution, int attached)
{
    if (!sphere) return nullptr;
    ParticleColliderDef *c = NewCollider(PARTICLE_COLLIDER_DISC, restitution, attached);
    if (c) SetSphere(&c->centre, &c->radius, &c->radius2, sphere);
    return c;
}

ParticleColliderDef *Particle_CreateSphereCollider(const Vector4 *sphere, float restitution, int attached)
{
    if (!sphere) return nullptr;
    ParticleColliderDef *c = NewCollider(PARTICLE_COLLIDER_SPHERE, restitution, attached);
    if (c) SetSphere(&c->centre, &c->radius, &c->radius2, sphere);
    return c;
}

// Overwrites kind and geometry in place, for all systems that share the collider. The attached
// flag, hit callback and gizmo flag stay as they are. A plane reads three groups of four floats
// from points; other kinds take their centre from the first three floats.
void Particle_SetColliderDesc(ParticleColliderDef *c, const ParticleColliderDesc *d)
{
    if (!c || !d) return;
    c->kind = d->kind;
    c->groundHeight = d->groundHeight;
    c->threshold = d->threshold;
    c->friction = d->friction;
    c->restitution = d->restitution;
    c->radius = d->radius;
    c->radius2 = d->radius * d->radius;
    if (d->kind == PARTICLE_COLLIDER_PLANE) {
        for (int i = 0; i < 3; ++i) memcpy(&c->points[i], d->points + 4 * i, sizeof(Vector4));
        MathFunctions_PlaneFromPoints(&c->plane, &c->points[0], &c->points[1], &c->points[2]);
    } else {
        c->centre = Vector4{d->points[0], d->points[1], d->points[2], 0};
    }
}

// The counterpart of Particle_SetColliderDesc. For kinds without three points the two unused
// groups are filled with 0, 0, 0, 1, so d->points is always written in full.
void Particle_GetColliderDesc(const ParticleColliderDef *c, ParticleColliderDesc *d)
{
    if (!c || !d) return;
    d->kind = c->kind;
    d->groundHeight = c->groundHeight;
    d->threshold = c->threshold;
    d->friction = c->friction;
    d->restitution = c->restitution;
    d->radius = c->radius;
    if (c->kind == PARTICLE_COLLIDER_PLANE) {
        for (int i = 0; i < 3; ++i) memcpy(d->points + 4 * i, &c->points[i], sizeof(Vector4));
    } else {
        const float rest[12] = {c->centre.x, c->centre.y, c->centre.z, c->centre.w, 0, 0, 0, 1, 0, 0, 0, 1};
        memcpy(d->points, rest, sizeof rest);
    }
}

void Particle_SetColliderCallback(ParticleColliderDef *c, ParticleHitCallback fn)
{
    if (c) c->hit = fn;
}
void Particle_SetColliderGizmo(ParticleColliderDef *c, int on)
{
    if (c) c->gizmo = on ? 1 : 0;
}
int Particle_GetColliderGizmo(const ParticleColliderDef *c) { return c ? (int)c->gizmo : 0; }

// Each system lets go of the collider first, since an instance left behind would name a freed
// record. The detaching is repeated because one system may hold the same collider more than once.
void Particle_DestroyCollider(ParticleColliderDef *c)
{
    if (!s.initialised || !InUse(&s.colliderDefs, c)) return;
    for (ParticleSystem *sys = Particle_GetFirstSystem(); sys; sys = sys->link)
        while (Particle_IsColliderAttached(sys, c)) Particle_DetachCollider(sys, c);
    FreeRecord(&s.colliderDefs, c, sizeof *c);
}

// Puts an instance at the head of the system's list; the definition itself stays shared.
// Duplicates are not refused, and a collider attached twice acts twice. Returns 0 when the
// instances are used up.
int Particle_AttachCollider(ParticleSystem *sys, ParticleColliderDef *c)
{
    if (!s.initialised || !sys || !c) return 0;
    ParticleColliderInst *ci = TakeColliderInst();
    if (!ci) return 0;
    memset(ci, 0, sizeof *ci);
    ci->inUse = 1;
    ci->def = c;
    // Unmoved values from the definition; RefreshInstances brings in the matrix at the next
    // emission.
    ci->position = c->centre;
    ci->plane = c->plane;
    ci->next = sys->colliders;
    sys->colliders = ci;
    return 1;
}

int Particle_IsColliderAttached(const ParticleSystem *sys, const ParticleColliderDef *c)
{
    if (!sys || !c) return 0;
    for (const ParticleColliderInst *ci = sys->colliders; ci; ci = ci->next)
        if (ci->def == c) return 1;
    return 0;
}

void Particle_DetachCollider(ParticleSystem *sys, ParticleColliderDef *c)
{
    if (!sys || !c) return;
    // Walking the address of each link lets the head and the later records be unlinked in the same
    // way. Only the first match is removed, so a duplicate stays attached.
    for (ParticleColliderInst **link = &sys->colliders; *link; link = &(*link)->next) {
        ParticleColliderInst *ci = *link;
        if (ci->def != c) continue;
        *link = ci->next;
        ci->inUse = 0;
        ci->def = nullptr;
        ci->next = nullptr;
        return;
    }
}

// Index 0 is the collider attached last, because new instances go to the head. Null past the end
// of the list.
ParticleColliderDef *Particle_GetSystemCollider(const ParticleSystem *sys, uint32_t index)
{
    if (!sys) return nullptr;
    for (const ParticleColliderInst *ci = sys->colliders; ci; ci = ci->next)
        if (index-- == 0) return ci->def;
    return nullptr;
}

// --- Forces ---

ParticleForceDef *Particle_CreateConstantForce(const Vector4 *strength)
{
    if (!strength) return nullptr;
    ParticleForceDef *f = NewForce(PARTICLE_FORCE_CONSTANT);
    if (f) f->strength = *strength;
    return f;
}

// Takes the radius from the w of sphere. Of the point modes, only the falloff limits its reach by
// that radius; the others act at any distance.
ParticleForceDef *Particle_CreatePointForce(const Vector4 *strength, const Vector4 *sphere, int attached, uint32_t mode)
{
    if (!strength || !sphere) return nullptr;
    ParticleForceDef *f = NewForce(PARTICLE_FORCE_POINT);
    if (!f) return nullptr;
    f->strength = *strength;
    SetSphere(&f->centre, &f->radius, &f->radius2, sphere);
    f->attached = attached ? 1 : 0;
    f->mode = mode;
    return f;
}

ParticleForceDef *Particle_CreateCylinderForce(const Vector4 *strength, const Vector4 *cylinder, float height,
                                               int attached, uint32_t mode)
{
    if (!strength || !cylinder) return nullptr;
    ParticleForceDef *f = NewForce(PARTICLE_FORCE_CYLINDER);
    if (!f) return nullptr;
    f->strength = *strength;
    SetSphere(&f->centre, &f->radius, &f->radius2, cylinder);
    f->height = height;
    f->attached = attached ? 1 : 0;
    f->mode = mode;
    return f;
}

ParticleForceDef *Particle_CreateCallbackForce(ParticleForceCallback fn)
{
    ParticleForceDef *f = NewForce(PARTICLE_FORCE_CALLBACK);
    if (f) f->callback = fn;
    return f;
}

void Particle_SetForceKind(ParticleForceDef *f, uint32_t kind)
{
    if (f) f->kind = kind;
}
void Particle_SetForceStrength(ParticleForceDef *f, const Vector4 *strength)
{
    if (f && strength) f->strength = *strength;
}
void Particle_SetForceMode(ParticleForceDef *f, uint32_t mode)
{
    if (f) f->mode = mode;
}
void Particle_SetForceSphere(ParticleForceDef *f, const Vector4 *sphere)
{
    if (f && sphere) SetSphere(&f->centre, &f->radius, &f->radius2, sphere);
}
void Particle_SetForceCylinder(ParticleForceDef *f, const Vector4 *cylinder)
{
    if (f && cylinder) SetSphere(&f->centre, &f->radius, &f->radius2, cylinder);
}
void Particle_SetForceHeight(ParticleForceDef *f, float height)
{
    if (f) f->height = height;
}
void Particle_SetForceGizmo(ParticleForceDef *f, int on)
{
    if (f && f->kind != PARTICLE_FORCE_CALLBACK) f->gizmo = on ? 1 : 0;
}
int Particle_GetForceGizmo(const ParticleForceDef *f) { return f ? (int)f->gizmo : 0; }

void Particle_SetForceDesc(ParticleForceDef *f, const ParticleForceDesc *d)
{
    if (!f || !d) return;
    f->kind = d->kind;
    memcpy(&f->strength, d->strength, sizeof f->strength);
    f->centre = Vector4{d->centre[0], d->centre[1], d->centre[2], 0};
    f->radius = d->radius;
    // The square has to follow the radius here too, because the cylinder test in ApplyForces
    // compares with it.
    f->radius2 = d->radius * d->radius;
    f->height = d->height;
    f->mode = d->mode;
}

void Particle_GetForceDesc(const ParticleForceDef *f, ParticleForceDesc *d)
{
    if (!f || !d) return;
    d->kind = f->kind;
    memcpy(d->strength, &f->strength, sizeof d->strength);
    memcpy(d->centre, &f->centre, sizeof d->centre);
    d->radius = f->radius;
    d->height = f->height;
    d->mode = f->mode;
}

// Works as for colliders: the force is detached from the systems, duplicates included, before its
// record returns to the pool.
void Particle_DestroyForce(ParticleForceDef *f)
{
    if (!s.initialised || !InUse(&s.forceDefs, f)) return;
    for (ParticleSystem *sys = Particle_GetFirstSystem(); sys; sys = sys->link)
        while (Particle_IsForceAttached(sys, f)) Particle_DetachForce(sys, f);
    FreeRecord(&s.forceDefs, f, sizeof *f);
}

// Acts on the system's particles from their next update, at the force's unmoved centre until the
// next emission places it. Returns 0 when no instance is free.
int Particle_AttachForce(ParticleSystem *sys, ParticleForceDef *f)
{
    if (!s.initialised || !sys || !f) return 0;
    ParticleForceInst *fi = TakeForceInst();
    if (!fi) return 0;
    memset(fi, 0, sizeof *fi);
    fi->inUse = 1;
    fi->def = f;
    fi->position = f->centre;
    fi->next = sys->forces;
    sys->forces = fi;
    return 1;
}

int Particle_IsForceAttached(const ParticleSystem *sys, const ParticleForceDef *f)
{
    if (!sys || !f) return 0;
    for (const ParticleForceInst *fi = sys->forces; fi; fi = fi->next)
        if (fi->def == f) return 1;
    return 0;
}

void Particle_DetachForce(ParticleSystem *sys, ParticleForceDef *f)
{
    if (!sys || !f) return;
    for (ParticleForceInst **link = &sys->forces; *link; link = &(*link)->next) {
        ParticleForceInst *fi = *link;
        if (fi->def != f) continue;
        *link = fi->next;
        fi->inUse = 0;
        fi->def = nullptr;
        fi->next = nullptr;
        return;
    }
}

ParticleForceDef *Particle_GetSystemForce(const ParticleSystem *sys, uint32_t index)
{
    if (!sys) return nullptr;
    for (const ParticleForceInst *fi = sys->forces; fi; fi = fi->next)
        if (index-- == 0) return fi->def;
    return nullptr;
}

// The initialised test sits in the loop condition, so the count is 0 before Particle_Init and the
// null table is not touched.
uint32_t Particle_GetColliderInstancesInUse()
{
    uint32_t n = 0;
    for (int i = 0; s.initialised && i < s.params.colliderInstances; ++i) n += s.colliderInsts[i].inUse ? 1 : 0;
    return n;
}

uint32_t Particle_GetForceInstancesInUse()
{
    uint32_t n = 0;
    for (int i = 0; s.initialised && i < s.params.forceInstances; ++i) n += s.forceInsts[i].inUse ? 1 : 0;
    return n;
}

// --- Drawing ---

void Particle_Render()
{
    if (!s.initialised) return;
    for (ParticleSystem *sys = Particle_GetFirstSystem(); sys; sys = sys->link) {
        if (!sys->active || !sys->visible) continue;
        DrawColliderGizmos(sys);
        if (!sys->forces) continue;
        // Depth testing is off for the force gizmos, so geometry in front of them does not hide
        // them. It is on again before the next system's collider gizmos.
        RenderState_SetZEnable(0);
        DrawForceGizmos(sys);
        RenderState_SetZEnable(1);
    }
    // Sorted facing systems are held back for a single pass after the others, since their
    // particles have to be ordered across systems and not one system at a time.
    int waiting = 0;
    for (ParticleSystem *sys = Particle_GetFirstSystem(); sys; sys = sys->link) {
        if (!sys->visible) continue;
        if (sys->drawMode == PARTICLE_DRAW_FACING && sys->sorted) waiting = 1;
        else Particle_DrawSystem(sys);
    }
    if (waiting) DrawSorted();
}

// Draws the shape gizmo and then the system's particles in the selected bank, as the draw mode
// says. The visible and sorted flags are not looked at: Particle_Render has done that, and a
// direct call draws regardless.
void Particle_DrawSystem(ParticleSystem *sys)
{
    if (!s.initialised || !sys) return;
    if (sys->shapeGizmo) {
        switch (sys->shape) {
        case PARTICLE_SHAPE_POINT:
            Particle_DrawCross(&sys->origin, 1.0f);
            break;
        case PARTICLE_SHAPE_LINE:
            Particle_DrawCross(&sys->origin, 1.0f);
            Particle_DrawCross(&sys->second, 1.0f);
            Line(sys->origin, sys->second, PARTICLE_GIZMO_SHAPE_LINE, PARTICLE_GIZMO_SHAPE_LINE);
            break;
        case PARTICLE_SHAPE_DISC:
            Particle_DrawCircle(&sys->origin, sys->radius, PARTICLE_GIZMO_SHAPE_ROUND);
            break;
        case PARTICLE_SHAPE_SPHERE:
            Particle_DrawSphere(&sys->origin, PARTICLE_GIZMO_SHAPE_ROUND, sys->radius);
            break;
        default:
            break;
        }
    }
    if (!sys->live) return;
    ParticleBank *b = Bank();
    const uint32_t size = BankSize();
    // Counting down from the live count ends each walk at the system's last particle. When some of
    // its particles lie in another bank, the slot limit ends the walk instead.
    uint32_t left = sys->live;
    auto owned = [&](const ParticleSlot &p) { return p.state != PARTICLE_FREE && p.system == sys; };
    switch (sys->drawMode) {
    case PARTICLE_DRAW_POINTS:
        for (uint32_t i = 0; i < size && left; ++i) {
            const ParticleSlot &p = b->slots[i];
            if (!owned(p)) continue;
            Blitter3DPoint pt{};
            memcpy(pt.position, &p.drawn, sizeof pt.position);
            pt.colour = p.colour;
            Blitter3D_DrawPoints(&pt, 1);
            --left;
        }
        break;
    case PARTICLE_DRAW_LINES:
        for (uint32_t i = 0; i < size && left; ++i) {
            const ParticleSlot &p = b->slots[i];
            if (!owned(p)) continue;
            // A streak over the last update's movement, so its length grows with speed and with
            // the time step.
            Line(p.position, p.previous, p.colour, p.colour);
            --left;
        }
        break;
    case PARTICLE_DRAW_FACING: {
        // One texture serves the whole system here, taken from the system itself. The sorted pass
        // uses the one each particle copied at spawn.
        Texture_Set(sys->texture, 0);
        Blitter3D_SetFacingBasis(nullptr);
        const uint32_t capacity = (uint32_t)s.params.batchSize;
        // Starts at the cursor, the slot filled last by emission, and goes backwards round the
        // ring.
        uint32_t n = 0, slot = b->cursor % size;
        for (uint32_t k = 0; k < size && left; ++k, slot = slot ? slot - 1 : size - 1) {
            const ParticleSlot &p = b->slots[slot];
            if (!owned(p)) continue;
            FillQuad(&s.batch[n++], &p);
            --left;
            // Tested after each quad is added, so n never passes the end of the batch, even with a
            // batch size of 1.
            if (n == capacity) {
                Blitter3D_DrawFacingQuads(s.batch, n);
                n = 0;
            }
        }
        if (n) Blitter3D_DrawFacingQuads(s.batch, n);
        break;
    }
    case PARTICLE_DRAW_CUSTOM:
        for (uint32_t i = 0; i < size && left; ++i) {
            ParticleSlot &p = b->slots[i];
            if (!owned(p)) continue;
            // Counted before the callback, because the particle may be freed right after it.
            // Freeing lowers sys->live, while left is a copy and keeps the walk correct.
            --left;
            if (sys->draw && sys->draw(&p) == 0) FreeParticle(&p);
        }
        break;
    default:
        break;
    }
}

void Particle_SetDrawPoints(ParticleSystem *sys)
{
    if (sys) sys->drawMode = PARTICLE_DRAW_POINTS;
}
void Particle_SetDrawLines(ParticleSystem *sys)
{
    if (sys) sys->drawMode = PARTICLE_DRAW_LINES;
}
// A null texture keeps the one already set, so the mode can be switched alone.
void Particle_SetDrawFacing(ParticleSystem *sys, TextureRecord *texture)
{
    if (!sys) return;
    sys->drawMode = PARTICLE_DRAW_FACING;
    if (texture) sys->texture = texture;
}
// The texture is dropped here, so a later return to facing quads has to name one again.
void Particle_SetDrawCustom(ParticleSystem *sys, ParticleDrawCallback fn)
{
    if (!sys) return;
    sys->drawMode = PARTICLE_DRAW_CUSTOM;
    sys->draw = fn;
    sys->texture = nullptr;
}

void Particle_DrawCross(const Vector4 *point, float half)
{
    if (!point) return;
    const uint32_t colours[3] = {kCrossRed, kCrossGreen, kCrossBlue};
    Blitter3DLine lines[6]{};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = 0; sign < 2; ++sign) {
            Blitter3DLine &l = lines[2 * axis + sign];
            const float p[4] = {point->x, point->y, point->z, 1};
            memcpy(l.end1, p, sizeof p);
            memcpy(l.end2, p, sizeof p);
            l.end2[axis] += sign ? -half : half;
            l.colour1 = 0xff000000u | colours[axis];
            l.colour2 = kCrossFade | colours[axis];
        }
    Blitter3D_DrawLines(lines, 6);
}

void Particle_DrawCircle(const Vector4 *c, float radius, uint32_t colour)
{
    // Written with a negation so that a NaN radius is refused along with 0 and negative ones.
    if (!c || !(radius > 0.0f)) return;
    Circle(*c, radius, colour, 0, 2);
}

// Suggests the sphere by three rings through its centre, lying in the xz, xy and yz planes.
void Particle_DrawSphere(const Vector4 *c, uint32_t colour, float radius)
{
    if (!c || !(radius > 0.0f)) return;
    Circle(*c, radius, colour, 0, 2);
    Circle(*c, radius, colour, 0, 1);
    Circle(*c, radius, colour, 1, 2);
}

void Particle_DrawTriangle(const Vector4 *p0, const Vector4 *p1, const Vector4 *p2)
{
    if (!p0 || !p1 || !p2) return;
    Blitter3DTriangle t{};
    const Vector4 *p[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        t.corner[i][0] = p[i]->x, t.corner[i][1] = p[i]->y, t.corner[i][2] = p[i]->z, t.corner[i][3] = 1;
        t.colour[i] = PARTICLE_GIZMO_COLLIDER;
    }
    Blitter3D_DrawTriangles(&t, 1);
}

// Cells are 1 unit wide and the board is centred on position: 4 columns around x = 0 begin at -2.
// The parity of row plus column picks the colour, so cells that share an edge differ.
void Particle_DrawCheckerboard(int rows, int columns, uint32_t colourA, uint32_t colourB, const Vector4 *position)
{
    if (!position || rows <= 0 || columns <= 0) return;
    Blitter3DTriangle tris[kTriangleBatch];
    uint32_t n = 0;
    const float x0 = position->x - 0.5f * (float)columns, z0 = position->z - 0.5f * (float)rows, y = position->y;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t colour = ((r + c) & 1) ? colourB : colourA;
            const float xa = x0 + (float)c, xb = xa + 1, za = z0 + (float)r, zb = za + 1;
            const float quad[4][2] = {{xa, za}, {xb, za}, {xb, zb}, {xa, zb}};
            // Both triangles use the diagonal from corner 0 to corner 2, so together they cover
            // the cell without overlapping.
            const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto &tri : corners) {
                Blitter3DTriangle &t = tris[n++];
                t = Blitter3DTriangle{};
                for (int k = 0; k < 3; ++k) {
                    t.corner[k][0] = quad[tri[k]][0], t.corner[k][1] = y, t.corner[k][2] = quad[tri[k]][1];
                    t.corner[k][3] = 1;
                    t.colour[k] = colour;
                }
            }
            // Two triangles per cell bring the count to exactly 64 after 32 cells. A remainder is
            // sent after the loops.
            if (n == kTriangleBatch) {
                Blitter3D_DrawTriangles(tris, n);
                n = 0;
            }
        }
    if (n) Blitter3D_DrawTriangles(tris, n);
}
