/*
 * Tests a moving ball, or another man, against a footballer's body modelled as capsules between
 * skeleton bones, and works out how the ball rebounds. BodyCollision_BuildCapsules turns the
 * current pose into world-space capsules, which the sweep and pair tests compare to fill a
 * BodyContact. The two reflect functions then take contact values from the caller and return a new
 * position and velocity. The module's own state is just two flags, which none of the tests or
 * reflections read.
 */
#include "game/match/BodyCollision.h"

#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "game/match/Ball.h"
#include "game/match/CollisionMaths.h"
#include "game/match/Footballer.h"

#include <cmath>

namespace {

// One body part: the two bones its axis runs through, a factor that stretches the axis about its
// middle, and the capsule's radius.
struct CapsuleEntry {
    int32_t boneA, boneB;
    float lengthFactor, radius;
};

// Upper body first (0 to 10), then the legs (11 to 16), left and right in pairs.
constexpr CapsuleEntry kCapsules[BODYCOLLISION_CAPSULES] = {
    {0, 4, 1.0f, 0.2f},    {4, 5, 1.6f, 0.08f},   {3, 4, 2.5f, 0.1f},    {4, 9, 1.25f, 0.09f},
    {4, 23, 1.25f, 0.09f}, {9, 10, 1.1f, 0.07f},  {23, 24, 1.1f, 0.07f}, {10, 11, 1.1f, 0.05f},
    {24, 25, 1.1f, 0.05f}, {11, 17, 1.5f, 0.05f}, {25, 31, 1.5f, 0.05f}, {36, 37, 1.1f, 0.12f},
    {40, 41, 1.1f, 0.12f}, {37, 38, 1.1f, 0.07f}, {41, 42, 1.1f, 0.07f}, {38, 39, 1.2f, 0.07f},
    {42, 43, 1.2f, 0.07f},
};

// Compared with squared lengths, so it stands for a length of about 0.032.
constexpr float kDegenerate = 0.001f;

struct BodyState {
    int initialised;
    int debug;
};
BodyState s;

Vector4 V(float x, float y, float z, float w = 0.0f) { return Vector4{x, y, z, w}; }

// The smaller root of |p + d t - c|^2 = R^2 when the discriminant is positive.
bool SphereRoot(const Vector4 &p, const Vector4 &d, const Vector4 &c, float R, float *t)
{
    Vector4 m = CollisionMaths_Sub(p, c);
    // Coefficients of a*t^2 + b*t + q = 0. A point 5 away from the centre, moving 10 straight at
    // it with R = 1, gives a = 100, b = -100 and q = 24, so disc = 400 and t = (100 - 20) / 200 =
    // 0.4.
    float a = CollisionMaths_Dot(d, d), b = 2.0f * CollisionMaths_Dot(m, d), q = CollisionMaths_Dot(m, m) - R * R;
    if (a <= 0.0f) return false;
    float disc = b * b - 4.0f * a * q;
    // A path that merely grazes the sphere does not count as a hit. If the path starts inside, the
    // smaller root is negative and the caller drops it.
    if (disc <= 0.0f) return false;
    *t = (-b - std::sqrt(disc)) / (2.0f * a);
    return true;
}

struct Hit {
    float t;
    Vector4 normal;
};

// The three swept tests of the ball (radius r, from p along d) against one
// capsule: side, start sphere, end sphere; the earliest (side first on ties).
bool SweptCapsule(const BodyCapsule &c, const Vector4 &p, const Vector4 &d, float r, Hit *out)
{
    // The ball's radius is added to the capsule's so the ball can be swept as a point: radii 0.1
    // and 0.2 give 0.3.
    const float R = r + c.radius;
    bool found = false;
    Hit best{2.0f, V(0, 0, 0)};

    // Side: the infinite cylinder of radius R about the axis.
    Vector4 m = CollisionMaths_Sub(p, c.start);
    // Removing the parts along the axis reduces the cylinder test to a point moving against a
    // circle. This relies on c.axis having unit length.
    Vector4 dPerp = CollisionMaths_Sub(d, CollisionMaths_Scale(c.axis, CollisionMaths_Dot(d, c.axis)));
    Vector4 mPerp = CollisionMaths_Sub(m, CollisionMaths_Scale(c.axis, CollisionMaths_Dot(m, c.axis)));
    float a = CollisionMaths_Dot(dPerp, dPerp), b = 2.0f * CollisionMaths_Dot(mPerp, dPerp), q = CollisionMaths_Dot(mPerp, mPerp) - R * R;
    // Zero when the ball moves parallel to the axis or not at all; then only the end spheres can
    // be hit.
    if (a > 0.0f) {
        float disc = b * b - 4.0f * a * q;
        if (disc >= 0.0f) {
            float t = (-b - std::sqrt(disc)) / (2.0f * a);
            if (t >= 0.0f && t <= 1.0f) {
                Vector4 centre = CollisionMaths_Add(p, CollisionMaths_Scale(d, t));
                float along = CollisionMaths_Dot(CollisionMaths_Sub(centre, c.start), c.axis);
                // A hit on the infinite cylinder beyond either end of the axis is discarded,
                // leaving that region to the end spheres.
                if (c.length > 0.0f && along >= 0.0f && along <= c.length) {
                    Vector4 axisPoint = CollisionMaths_Add(c.start, CollisionMaths_Scale(c.axis, along));
                    // This normal points from the ball to the axis, while an end sphere's normal
                    // points from the sphere to the ball. Code using the result has to cope with
                    // both directions.
                    Vector4 n = CollisionMaths_Sub(axisPoint, centre);
                    best = Hit{t, CollisionMaths_Dot(n, n) < kDegenerate ? V(0, 0, 1) : CollisionMaths_Normalised(n)};
                    found = true;
                }
            }
        }
    }
    // The end spheres.
    const Vector4 ends[2] = {c.start, CollisionMaths_Add(c.start, CollisionMaths_Scale(c.axis, c.length))};
    for (const Vector4 &e : ends) {
        float t;
        if (!SphereRoot(p, d, e, R, &t) || t < 0.0f || t > 1.0f) continue;
        if (found && !(t < best.t)) continue;
        Vector4 n = CollisionMaths_Sub(CollisionMaths_Add(p, CollisionMaths_Scale(d, t)), e);
        best = Hit{t, CollisionMaths_Dot(n, n) < kDegenerate ? V(1, 0, 0) : CollisionMaths_Normalised(n)};
        found = true;
    }
    if (found) *out = best;
    return found;
}

// The point of the capsule's axis segment nearest q.
Vector4 NearestOnAxis(const BodyCapsule &c, const Vector4 &q)
{
    float along = CollisionMaths_Dot(CollisionMaths_Sub(q, c.start), c.axis);
    // Clamping keeps the point on the segment: with length 0.5, a projection of 0.8 becomes 0.5
    // and one of -0.1 becomes 0.
    if (along < 0.0f) along = 0.0f;
    if (along > c.length) along = c.length;
    return CollisionMaths_Add(c.start, CollisionMaths_Scale(c.axis, along));
}

} // namespace

void BodyCollision_Init(const void *)
{
    s.initialised = 1;
    s.debug = 0;
}

void BodyCollision_DeInit() { s.initialised = 0; }
int BodyCollision_IsInitialised() { return s.initialised; }
int BodyCollision_GetCapsuleCount() { return BODYCOLLISION_CAPSULES; }

// Returns either the full capsule count or 0. `out` needs room for all of them, and when a bone is
// missing it may already be partly written, so it must not be used after a 0.
int BodyCollision_BuildCapsules(SmodelRecord *model, BodyCapsule *out)
{
    if (!model || !out) return 0;
    SkeletonRecord *skeleton = Smodel_GetSkeleton(model);
    if (!skeleton) return 0;
    const Matrix *world = Smodel_GetMatrix(model);
    for (int i = 0; i < BODYCOLLISION_CAPSULES; ++i) {
        const CapsuleEntry &e = kCapsules[i];
        Bone *ba = Skeleton_GetBone(skeleton, static_cast<uint32_t>(e.boneA));
        Bone *bb = Skeleton_GetBone(skeleton, static_cast<uint32_t>(e.boneB));
        if (!ba || !bb) return 0;
        Vector4 a, b;
        Matrix ma, mb;
        // The bone matrix is multiplied by the model's world matrix, so elements 12 to 14 of the
        // product are the bone's world position.
        VectaDLL_MatrixMultiply(&ma, Skeleton_GetBoneMatrix(ba), world);
        VectaDLL_MatrixMultiply(&mb, Skeleton_GetBoneMatrix(bb), world);
        a = V(ma.m[12], ma.m[13], ma.m[14], 1.0f);
        b = V(mb.m[12], mb.m[13], mb.m[14], 1.0f);
        Vector4 d = CollisionMaths_Sub(b, a);
        Vector4 l = CollisionMaths_Scale(d, e.lengthFactor);
        // Half of the added length goes to each end. A factor of 1.6 on bones 1.0 apart gives
        // length 1.6, starting 0.3 before the first bone and ending 0.3 past the second.
        Vector4 half = CollisionMaths_Scale(CollisionMaths_Sub(l, d), 0.5f);
        out[i].start = CollisionMaths_Point(CollisionMaths_Sub(a, half));
        out[i].axis = CollisionMaths_Normalised(l);
        out[i].length = std::sqrt(CollisionMaths_Dot(l, l));
        out[i].radius = e.radius;
    }
    return BODYCOLLISION_CAPSULES;
}

// Crossings do not end the scan, so among several the highest capsule index is reported, not the
// earliest t. An overlap at the end of the move returns at once and replaces any crossing found
// before it.
int BodyCollision_TestSweptCapsules(BodyContact *out, const BodyCapsule *capsules, int count, int first,
                                    const Vector4 *start, const BodyCollisionBall *end)
{
    *out = BodyContact{};
    if (!capsules || !start || !end) return 0;
    const float r = end->radius;
    Vector4 move = CollisionMaths_Sub(end->point, *start);
    // The sweep is lengthened by one ball radius at both ends. A move of 1.0 with radius 0.1
    // becomes 1.2 long, and t is measured on that: t = 0.25 is 0.3 along, or 0.2 past the real
    // start.
    Vector4 u = CollisionMaths_Scale(CollisionMaths_Normalised(move), r);
    const Vector4 s0 = CollisionMaths_Sub(*start, u), s1 = CollisionMaths_Add(end->point, u);
    const Vector4 d = CollisionMaths_Sub(s1, s0);

    // A negative first index is treated as 0.
    for (int i = first < 0 ? 0 : first; i < count; ++i) {
        const BodyCapsule &c = capsules[i];
        Hit hit;
        if (SweptCapsule(c, s0, d, r, &hit)) {
            Vector4 centre = CollisionMaths_Point(CollisionMaths_Add(s0, CollisionMaths_Scale(d, hit.t)));
            out->centre = centre;
            out->normal = hit.normal;
            // The contact point lies r from the centre along the normal, on the body's side.
            Vector4 toAxis = CollisionMaths_Sub(NearestOnAxis(c, centre), centre);
            // The normal's direction depends on whether the side or an end sphere was hit, so its
            // sign is checked against the direction to the axis before stepping from the centre
            // towards the body.
            float side = CollisionMaths_Dot(toAxis, hit.normal) >= 0.0f ? 1.0f : -1.0f;
            out->point = CollisionMaths_Point(CollisionMaths_Add(centre, CollisionMaths_Scale(hit.normal, r * side)));
            out->t = hit.t;
            out->hit = 1;
            out->valid = 1;
            out->overlap = 0;
            out->capsule = i;
            continue; // a later capsule's hit replaces this one
        }
        // No crossing: is the ball already inside at the end of its move?
        Vector4 axisPoint = NearestOnAxis(c, end->point);
        Vector4 off = CollisionMaths_Sub(end->point, axisPoint);
        const float R = r + c.radius;
        if (CollisionMaths_Dot(off, off) < R * R) {
            // With the ball's centre practically on the axis there is no usable direction
            // outwards, so x is taken.
            Vector4 dir = CollisionMaths_Dot(off, off) < kDegenerate ? V(1, 0, 0) : CollisionMaths_Normalised(off);
            // The reported normal opposes the ball's movement rather than pointing out from the
            // axis; a ball that hardly moved gets the x axis instead.
            Vector4 back = CollisionMaths_Scale(move, -1.0f);
            out->normal = CollisionMaths_Dot(back, back) < kDegenerate ? V(1, 0, 0) : CollisionMaths_Normalised(back);
            // Moves the centre out until ball and capsule just touch. With a capsule of 0.2 and a
            // ball of 0.1, the centre ends 0.3 from the axis and the contact point 0.2.
            out->centre = CollisionMaths_Point(CollisionMaths_Add(axisPoint, CollisionMaths_Scale(dir, R)));
            out->point = CollisionMaths_Point(CollisionMaths_Add(axisPoint, CollisionMaths_Scale(dir, c.radius)));
            out->t = 0.0f;
            out->hit = 1;
            out->valid = 1;
            out->overlap = 1;
            out->capsule = i;
            return 1;
        }
    }
    return out->hit;
}

int BodyCollision_TestSweptBall(BodyContact *out, const BodyCollisionMan *man, const Vector4 *start,
                                const BodyCollisionBall *end)
{
    BodyCapsule capsules[BODYCOLLISION_CAPSULES];
    // A null man and a failed build both give 0 capsules, which ends in a cleared contact and no
    // hit.
    int n = man ? BodyCollision_BuildCapsules(man->model, capsules) : 0;
    if (n == 0) {
        *out = BodyContact{};
        return 0;
    }
    return BodyCollision_TestSweptCapsules(out, capsules, n, 0, start, end);
}

// Compares the spheres at the capsule ends, four combinations per pair, and stops at the first
// overlap. The order of the capsules therefore decides which pair is reported, not how deep the
// overlap is. Unlike the ball sweep, the first indices are not clamped and must not be negative.
int BodyCollision_TestCapsulePairs(BodyContact *out, const BodyCapsule *a, int countA, int firstA,
                                   const BodyCapsule *b, int countB, int firstB)
{
    *out = BodyContact{};
    for (int i = firstA; i < countA; ++i) {
        const Vector4 ea[2] = {a[i].start, CollisionMaths_Add(a[i].start, CollisionMaths_Scale(a[i].axis, a[i].length))};
        for (int j = firstB; j < countB; ++j) {
            const Vector4 eb[2] = {b[j].start, CollisionMaths_Add(b[j].start, CollisionMaths_Scale(b[j].axis, b[j].length))};
            const float R = a[i].radius + b[j].radius;
            for (const Vector4 &p : ea)
                for (const Vector4 &q : eb) {
                    Vector4 d = CollisionMaths_Sub(p, q);
                    // Spheres that exactly touch do not count as overlapping.
                    if (CollisionMaths_Dot(d, d) < R * R) {
                        out->hit = 1;
                        out->capsule = i;
                        out->otherCapsule = j;
                        return 1;
                    }
                }
        }
    }
    return 0;
}

int BodyCollision_TestMen(BodyContact *out, const BodyCollisionMan *a, const BodyCollisionMan *b, int32_t setA,
                          int32_t setB)
{
    BodyCapsule ca[BODYCOLLISION_CAPSULES], cb[BODYCOLLISION_CAPSULES];
    int na = a ? BodyCollision_BuildCapsules(a->model, ca) : 0;
    int nb = b ? BodyCollision_BuildCapsules(b->model, cb) : 0;
    if (na == 0 || nb == 0) {
        *out = BodyContact{};
        return 0;
    }
    // BODYSET_LEGS starts the scan at the first leg capsule, which works because the table keeps
    // the legs last; any other set value tests the whole body.
    return BodyCollision_TestCapsulePairs(out, ca, na, setA == BODYSET_LEGS ? BODYCOLLISION_FIRST_LEG : 0, cb, nb,
                                          setB == BODYSET_LEGS ? BODYCOLLISION_FIRST_LEG : 0);
}

// Splits the planned move from s to e at the contact normal, which runs from contact point p to
// ball centre c. The part along the surface continues and the part into it is turned round and
// scaled by k. The parameter s hides the module's state of the same name.
void BodyCollision_Reflect(const Vector4 *c, const Vector4 *p, float t, const Vector4 *s, const Vector4 *e,
                           const Vector4 *v, Vector4 *outPosition, Vector4 *outVelocity, float k)
{
    Vector4 n = CollisionMaths_Normalised(CollisionMaths_Sub(*c, *p));
    Vector4 d = CollisionMaths_Sub(*e, *s);
    Vector4 dn = CollisionMaths_Scale(n, CollisionMaths_Dot(d, n));
    Vector4 dt = CollisionMaths_Sub(d, dn);
    const float rest = 1.0f - t;
    // Only the move remaining after the contact is replayed from c. With t = 0.25, a normal part
    // of -1 and k = 0.5, the ball ends 0.75 * 0.5 = 0.375 out along the normal.
    Vector4 position = CollisionMaths_Point(CollisionMaths_Sub(CollisionMaths_Add(*c, CollisionMaths_Scale(dt, rest)), CollisionMaths_Scale(dn, rest * k)));
    const float radius = Ball_GetRadius();
    // The rebound may not push the ball below its resting height on the ground.
    if (position.y < radius) position.y = radius;
    const float vn = CollisionMaths_Dot(*v, n);
    // Removes the normal speed and adds it back reversed and scaled: vn = -10 with k = 0.5 becomes
    // +5.
    Vector4 velocity = CollisionMaths_Sub(CollisionMaths_Sub(*v, CollisionMaths_Scale(n, vn)), CollisionMaths_Scale(n, k * vn));
    // The w component takes no part in the reflection and is carried over from the incoming
    // velocity.
    velocity.w = v->w;
    *outPosition = position;
    *outVelocity = velocity;
}

void BodyCollision_ReflectOffMan(const Vector4 *c, const Vector4 *n, const Vector4 *v, Vector4 *outPosition,
                                 Vector4 *outVelocity, float k, const Footballer *man)
{
    *outPosition = *c;
    // Scaling n by f gives the same vector whichever way n points, so both normal directions from
    // the sweep work here.
    const float f = -CollisionMaths_Dot(*v, *n);
    // The man's displacement since his previous position serves as his velocity. Without a man it
    // is zero, which leaves a plain reflection.
    Vector4 w = man ? CollisionMaths_Sub(man->position, *Footballer_GetPreviousPosition(man)) : V(0, 0, 0);
    // If the ball is at least as fast along the normal as the man, it bounces off him; otherwise
    // his whole movement, not just its normal part, drives the ball. With v along n of -2, a still
    // man and k = 0.5, the push adds 3 and the ball leaves at +1.
    Vector4 push = std::fabs(f) >= std::fabs(CollisionMaths_Dot(w, *n)) ? CollisionMaths_Scale(*n, f) : w;
    Vector4 velocity = CollisionMaths_Add(*v, CollisionMaths_Scale(push, 1.0f + k));
    velocity.w = v->w;
    *outVelocity = velocity;
}
