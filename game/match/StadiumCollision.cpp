/*
 * Bounces the ball off the four corner flag poles and the stadium's triangle meshes, and notes
 * whether it ends beyond the outer model's bounds. StadiumCollision_Test handles one movement,
 * from referencePosition to position: flags first, then meshes, then the outside check on whatever
 * position the bounces left. Models come through installed hooks, and both results stay in shared
 * state for the query functions. A separate helper pushes a point out of the models' boxes.
 */
#include "game/match/StadiumCollision.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/BodyCollision.h"
#include "game/match/CollisionMaths.h"
#include "game/match/Geom.h"

#include <cmath>

namespace {
StadiumCollisionHooks s_hooks;
}

void StadiumCollision_SetHooks(const StadiumCollisionHooks *hooks)
{
    s_hooks = hooks ? *hooks : StadiumCollisionHooks{};
}

namespace {
// Counts nothing unless both hooks are set, so the loops below may call s_hooks.model without
// testing it.
int32_t ModelCount() { return s_hooks.modelCount && s_hooks.model ? s_hooks.modelCount() : 0; }
const StadiumCollisionModel *OuterModel() { return s_hooks.outerModel ? s_hooks.outerModel() : nullptr; }
} // namespace

namespace {

constexpr float kFlagX = 52.46f, kFlagZ = 34.8025f;
constexpr float kFlagRadius = 0.03f, kFlagHeight = 1.6f;
constexpr float kTestX = 51.96f;
constexpr float kFlagRestitution = 0.1f, kMeshRestitution = 0.3f;

struct StadiumState {
    int hit;
    int outside;
};
StadiumState s;


void TakeBounce(BallState *ball, const Vector4 &centre, const Vector4 &point, float t, const Vector4 &start,
                const Vector4 &end, float k)
{
    Vector4 position, velocity;
    // Reflect writes to locals because the ball's own velocity is among its inputs.
    BodyCollision_Reflect(&centre, &point, t, &start, &end, &ball->velocity, &position, &velocity, k);
    ball->position = position;
    ball->velocity = velocity;
    Ball_SetSideSpin(ball, Ball_GetSideSpin(ball) * 0.1f);
}

void CornerFlags(BallState *ball)
{
    const float r = Ball_GetRadius();
    const Vector4 S = ball->referencePosition, B = ball->position;
    // Height is judged at the end of the movement alone: the centre must be no higher than 1.6
    // plus the ball's radius.
    if (B.y > r + kFlagHeight) return;
    const float spots[4][2] = {{kFlagX, kFlagZ}, {-kFlagX, kFlagZ}, {kFlagX, -kFlagZ}, {-kFlagX, -kFlagZ}};
    for (const auto &spot : spots) {
        const Vector4 pole{spot[0], 0.0f, spot[1], 1.0f};
        SweptCircleQuery q{&pole, &pole, &S, &B, kFlagRadius, r};
        SweptCircleContact c;
        if (!Geom_SweptCircles(&c, &q)) continue;
        Vector4 C = c.bAt, P = c.point;
        P.y = C.y; // the pole is vertical: the normal stays level
        C.w = P.w = 1.0f;
        TakeBounce(ball, C, P, c.t, S, B, kFlagRestitution);
        Ball_RecordContact(ball, &P, &ball->orientation, c.t, &ball->velocity, Ball_GetEffectiveSideSpin(ball),
                           Ball_GetEffectiveTopSpin(ball), 0);
        Ball_SetMotionChanged(ball);
        return;
    }
}

// Both points beyond the same face of the box grown by r, on some axis.
bool MissesBox(const StadiumCollisionModel &m, const Vector4 &S, const Vector4 &B, float r)
{
    const float lo[3] = {m.minimum.x - r, m.minimum.z - r, m.minimum.y - r};
    const float hi[3] = {m.maximum.x + r, m.maximum.z + r, m.maximum.y + r};
    const float sv[3] = {S.x, S.z, S.y}, bv[3] = {B.x, B.z, B.y};
    for (int a = 0; a < 3; ++a)
        if ((sv[a] < lo[a] && bv[a] < lo[a]) || (sv[a] > hi[a] && bv[a] > hi[a])) return true;
    return false;
}

// The swept sphere against one triangle: the time, the touching point Q and
// the centre at contact C.
bool SweptTriangle(const Vector4 &ka, const Vector4 &kb, const Vector4 &kc, const Vector4 &S, const Vector4 &B,
                   float r, float *tOut, Vector4 *qOut, Vector4 *cOut)
{
    Vector4 e1 = CollisionMaths_Sub(kb, ka), e2 = CollisionMaths_Sub(kc, ka);
    Vector4 n = CollisionMaths_Cross(e1, e2);
    float len = std::sqrt(CollisionMaths_Dot(n, n));
    if (len <= 0.0f) return false;
    // With the normal scaled to length r, S + n and S - n are the sphere's two points that can
    // meet the plane first.
    n = CollisionMaths_Scale(n, r / len);
    const float G = CollisionMaths_Dot(ka, n);
    const Vector4 d = CollisionMaths_Sub(B, S);
    const float H = CollisionMaths_Dot(d, n);
    if (H == 0.0f) return false;
    const Vector4 sPlus = CollisionMaths_Add(S, n), sMinus = CollisionMaths_Sub(S, n);
    // Times at which those two points cross the plane. With the plane at x = 0, r = 0.1, n = (0.1,
    // 0, 0) and a ball going from x = 1 to x = -1, t0 is 0.55 and t1 is 0.45; the earlier wins,
    // giving Q at x = 0 and C at x = 0.1.
    const float t0 = (G - CollisionMaths_Dot(sPlus, n)) / H;
    const float t1 = (G - CollisionMaths_Dot(sMinus, n)) / H;
    const bool in0 = t0 >= 0.0f && t0 <= 1.0f, in1 = t1 >= 0.0f && t1 <= 1.0f;
    if (!in0 && !in1) return false;
    const bool plus = in0 && (!in1 || t0 < t1);
    const float t = plus ? t0 : t1;
    Vector4 side = plus ? sPlus : Vector4{sMinus.x, sMinus.y, sMinus.z, 1.0f};
    Vector4 Q = CollisionMaths_Add(side, CollisionMaths_Scale(d, t));
    Vector4 C = plus ? Vector4{Q.x - n.x, Q.y - n.y, Q.z - n.z, 1.0f} : CollisionMaths_Add(Q, n);

    // Q in the triangle's edge coordinates.
    Vector4 q = CollisionMaths_Sub(Q, ka);
    const float d11 = CollisionMaths_Dot(e1, e1), d12 = CollisionMaths_Dot(e1, e2), d22 = CollisionMaths_Dot(e2, e2);
    const float q1 = CollisionMaths_Dot(q, e1), q2 = CollisionMaths_Dot(q, e2);
    const float den = d11 * d22 - d12 * d12;
    if (den == 0.0f) return false;
    // Q is ka + w * e1 + u * e2, inside when neither weight is negative and they sum to at most 1:
    // 0.5 and 0.6 is outside.
    const float w = (d22 * q1 - d12 * q2) / den; // along kb - ka
    const float u = (d11 * q2 - d12 * q1) / den; // along kc - ka
    if (u < 0.0f || w < 0.0f || u + w > 1.0f) return false;
    *tOut = t;
    *qOut = Q;
    *cOut = C;
    return true;
}

void Meshes(BallState *ball)
{
    const float r = Ball_GetRadius();
    const Vector4 S = ball->referencePosition;
    for (int32_t i = 0; i < ModelCount(); ++i) {
        const StadiumCollisionModel *m = s_hooks.model(i);
        if (!m || !m->vertices || !m->strip || m->stripCount < 3) continue;
        if (MissesBox(*m, S, ball->position, r)) continue;
        // Each index from the third on forms a triangle with the two before it. The winding
        // alternates along a strip, which does no harm because SweptTriangle tries both sides.
        for (int32_t k = 2; k < m->stripCount; ++k) {
            const uint16_t ia = m->strip[k - 2], ib = m->strip[k - 1], ic = m->strip[k];
            if (ia == ib || ib == ic || ia == ic) continue;
            if (ia >= m->vertexCount || ib >= m->vertexCount || ic >= m->vertexCount) continue;
            float t;
            Vector4 Q, C;
            // Read afresh for each triangle, since a bounce moves the ball: later triangles test
            // the path from the same S to the bounced position.
            const Vector4 B = ball->position;
            if (!SweptTriangle(m->vertices[ia], m->vertices[ib], m->vertices[ic], S, B, r, &t, &Q, &C)) continue;
            // Recorded before TakeBounce, which overwrites the velocity and cuts the side spin
            // passed here.
            Ball_RecordContact(ball, &C, &ball->orientation, t, &ball->velocity, Ball_GetEffectiveSideSpin(ball),
                               Ball_GetEffectiveTopSpin(ball), 0);
            Ball_SetMotionChanged(ball);
            TakeBounce(ball, C, Q, t, S, B, kMeshRestitution);
            s.hit = 1;
            Ball_SetOnGround(ball, 0);
        }
    }
}

void OutsideCheck(const BallState *ball)
{
    const StadiumCollisionModel *outer = OuterModel();
    if (!outer) {
        s.outside = 0;
        return;
    }
    const Vector4 &p = ball->position;
    s.outside = (p.x < outer->minimum.x || p.x > outer->maximum.x || p.z < outer->minimum.z ||
                 p.z > outer->maximum.z)
                    ? 1
                    : 0;
}

} // namespace

void StadiumCollision_Init() { s = StadiumState{}; }
// The hit flag is left alone; the next test clears it.
void StadiumCollision_Reset() { s.outside = 0; }

void StadiumCollision_Test(BallState *ball)
{
    // Cleared ahead of the null test, so a null ball reports no hit but keeps the earlier outside
    // answer. Meshes sets it; a flag bounce does not.
    s.hit = 0;
    if (!ball) return;
    // Passing either limit is enough: x = 52, z = 0 is tested, x = 50, z = 30 is not.
    if (std::fabs(ball->position.x) > kTestX || std::fabs(ball->position.z) > kFlagZ) {
        CornerFlags(ball);
        Meshes(ball);
        OutsideCheck(ball);
    } else {
        s.outside = 0;
    }
}

int StadiumCollision_WasHit() { return s.hit; }
int StadiumCollision_IsBallOutside() { return s.outside; }

void StadiumCollision_PushOutPoint(Vector4 *point, float radius)
{
    if (!point) return;
    for (int32_t i = 0; i < ModelCount(); ++i) {
        const StadiumCollisionModel *m = s_hooks.model(i);
        if (!m) continue;
        if (!(point->x > m->minimum.x - radius && point->x < m->maximum.x + radius &&
              point->z > m->minimum.z - radius && point->z < m->maximum.z + radius))
            continue;
        // The point leaves by the nearest face, to radius beyond it. With x bounds 10 to 20,
        // radius 1 and a point at x = 12 that is 5 from the nearer z face, dx is 2 and x becomes
        // 9. Equal distances favour z, and the maximum side.
        const float toMinX = std::fabs(point->x - m->minimum.x), toMaxX = std::fabs(m->maximum.x - point->x);
        const float toMinZ = std::fabs(point->z - m->minimum.z), toMaxZ = std::fabs(m->maximum.z - point->z);
        const bool maxX = toMaxX <= toMinX, maxZ = toMaxZ <= toMinZ;
        const float dx = maxX ? toMaxX : toMinX, dz = maxZ ? toMaxZ : toMinZ;
        if (dx < dz) point->x = maxX ? m->maximum.x + radius : m->minimum.x - radius;
        else point->z = maxZ ? m->maximum.z + radius : m->minimum.z - radius;
    }
}
