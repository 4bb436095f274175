/*
 * Aims a goalkeeper's rush at an attacker and decides whether a held ball may be challenged, with
 * a debug overlay beside them. Init turns the rush animation's travel and length into time, reach
 * and minimum step, which the aiming code then shares through one static state. UpdateRush
 * describes the attacker afresh, compares him with the stored record and, when a new aim is due,
 * goes through BuildRush to get target, look point and velocity. The overlay needs
 * CreateCoverQuads first, then BuildCoverQuads to fill the buffer and DrawCoverQuads to show it.
 */
#include "game/keeper/GKGoalMouth.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/math/MathFunctions.h"
#include "game/actions/ActionAnimData.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKPosition.h"
#include "game/match/Angle.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kGoalLine = 52.46f;
constexpr float kTouchLine = 34.8025f;
constexpr float kPost = 3.72f;

struct GoalMouthState {
    // The one-second default keeps the division in VelocityTo valid even before Init has run.
    float rushTime = 1.0f, rushReach = 0.0f, rushMinStep = 0.0f;
    RushRecord rush[2];
    int initialised;
    GKCoverQuad quadTemplate;
    GKCoverQuad square[2], cover[2];
    int coverValid[2];
    // Owned here: allocated by CreateCoverQuads, released by FreeCoverQuads, and null while there
    // is no overlay.
    GKCoverQuad *buffer;
    int count;
    int enabled;
};
GoalMouthState s;

bool ValidTeam(int t) { return t == 0 || t == 1; }

// The goal lies opposite the attacking direction: attack sign +1 gives x = -52.46.
Vector4 OwnGoal(int team) { return Vector4{-(float)MatchEntities_GetAttackSign(team) * kGoalLine, 0, 0, 1}; }

} // namespace

void GKGoalMouth_SetRushConstants(float rushTime, float rushReach, float minStep)
{
    // VelocityTo divides by this time, so zero or a negative value is replaced here.
    s.rushTime = rushTime > 0.0f ? rushTime : 1.0f;
    s.rushReach = rushReach;
    s.rushMinStep = minStep;
}

void GKGoalMouth_Init()
{
    AnimInfo info{};
    // Without the animation the travel is 0, which makes both reach and minimum step 0. A travel
    // of 2 m gives a reach of 4.2 m and a minimum step of 0.84 m.
    const float dx = AnimBank_GetInfo(&info, GKGOALMOUTH_RUSH_ANIM) ? info.displacement.x : 0.0f;
    float t = 0.0f;
    ActionAnimData_ClampSaveTime(GKGOALMOUTH_RUSH_ANIM, &t);
    GKGoalMouth_SetRushConstants(t * 0.001f, GKGOALMOUTH_REACH_SCALE * dx,
                                 GKGOALMOUTH_MIN_STEP_FACTOR * GKGOALMOUTH_REACH_SCALE * dx);
    GKGoalMouth_ClearRushes();
    s.initialised = 1;
}

void GKGoalMouth_Reset() { s.initialised = 0; }
int GKGoalMouth_IsInitialised() { return s.initialised; }
void GKGoalMouth_ClearRush(int team)
{
    // Only the flag is dropped; the old mover stays in the record, and the inactive flag alone
    // makes the next UpdateRush aim again.
    if (ValidTeam(team)) s.rush[team].active = 0;
}
void GKGoalMouth_ClearRushes()
{
    GKGoalMouth_ClearRush(0);
    GKGoalMouth_ClearRush(1);
}
void GKGoalMouth_Start() {}
void GKGoalMouth_Stop() {}
float GKGoalMouth_GetRushTime() { return s.rushTime; }
float GKGoalMouth_GetRushReach() { return s.rushReach; }
float GKGoalMouth_GetRushMinStep() { return s.rushMinStep; }
const RushRecord *GKGoalMouth_GetRush(int team) { return ValidTeam(team) ? &s.rush[team] : nullptr; }

// Works on the line from the keeper's own goal to where the attacker will be after the rush time.
// It takes the line's closest point to the keeper, steps from there toward the attacker as far as
// reach allows, then shortens the step to keep a margin.
void GKGoalMouth_ComputeRushTarget(const GKPlanMover *m, const Footballer *keeper, Vector4 *target, Vector4 *look)
{
    if (!m || !keeper || !m->position) return;
    const Vector4 k = *Footballer_GetPosition(keeper);
    const Vector4 G = OwnGoal(Footballer_GetTeam(keeper));
    Vector4 P;
    GKPlanRecord_PredictMover(m, s.rushTime, &P);
    P.y = 0.0f;
    Vector4 C;
    const float d = Geom_ClosestPointOnSegment(&G, &P, &k, &C);
    float step;
    // With the line out of reach the square root below would have a negative argument, so the
    // minimum step is used. Otherwise reach is the hypotenuse: reach 5 and distance 3 give a step
    // of 4.
    if (d > s.rushReach) step = s.rushMinStep;
    else step = fmaxf(sqrtf(s.rushReach * s.rushReach - d * d), s.rushMinStep);
    Vector4 u{P.x - G.x, 0, P.z - G.z, 0};
    Geom_NormaliseXZ(&u, &u);
    float f = 1.0f;
    if (m->footballer) {
        Vector4 h{};
        Angle_ToUnitVector(&h, Footballer_GetHeading(m->footballer));
        f = u.x * h.x + u.z * h.z;
    }
    // The unit vector u points away from the goal, so running at goal makes f negative. Below cos
    // 140 degrees, about -0.766, the heading is within 40 degrees of straight at goal. Without a
    // footballer f stays 1 and the wider margins apply.
    const bool atGoal = f < cosf((float)GKGOALMOUTH_FACING_CONE_DEG * GKGOALMOUTH_RAD_PER_DEG);
    const int cls = m->motionClass >= 0 && m->motionClass <= 2 ? m->motionClass : 0;
    const float margin = GKGOALMOUTH_MARGINS[atGoal ? 0 : 1][cls];
    const float lx = C.x - P.x, lz = C.z - P.z;
    const float l = sqrtf(lx * lx + lz * lz);
    // The margin overrides even the minimum step. With 3 m to the attacker, a step of 2.5 and a
    // margin of 1, the step becomes 2; if the attacker is nearer than the margin it turns negative
    // and the target falls back toward goal.
    if (l - step < margin) step = l - margin;
    const Vector4 raw{C.x + step * u.x, 0.0f, C.z + step * u.z, 1.0f};
    Vector4 out = raw;
    // The minimum step can put the raw point beyond the keeper's reach, hence this last limit
    // around his position.
    GKPlanRecord_ClampToRadius(&out, &k, &raw, s.rushReach);
    out.w = 1.0f;
    if (target) *target = out;
    if (look) {
        Vector4 onRun;
        const float runDist = Geom_ClosestPointOnSegment(m->position, &P, &k, &onRun);
        const BallState *ball = MatchEntities_GetBall();
        if (runDist < GKGOALMOUTH_LOOK_SWITCH && ball) *look = ball->position;
        else *look = P;
    }
}

void GKGoalMouth_VelocityTo(const Footballer *f, const Vector4 *target, Vector4 *velocity)
{
    if (!f || !target || !velocity) return;
    const Vector4 *p = Footballer_GetPosition(f);
    // For a target 4 m away and a rush time of 0.8 s this gives 4 / 800 = 0.005 m per ms.
    const float k = 1.0f / (s.rushTime * GKGOALMOUTH_MS_PER_SECOND);
    *velocity = Vector4{(target->x - p->x) * k, (target->y - p->y) * k, (target->z - p->z) * k, 0.0f};
}

void GKGoalMouth_BuildRush(const GKPlanMover *m, const Footballer *keeper, Vector4 *target, Vector4 *look,
                           Vector4 *velocity, RushRecord *record)
{
    if (!m || !keeper) return;
    Vector4 t{}, l{};
    // Computed into locals so that velocity can be had even when the caller passes no target or
    // look pointer.
    GKGoalMouth_ComputeRushTarget(m, keeper, &t, &l);
    if (target) *target = t;
    if (look) *look = l;
    if (velocity) GKGoalMouth_VelocityTo(keeper, &t, velocity);
    if (record) {
        // The slot is not known here; UpdateRush fills it in after this call.
        record->mover = *m;
        record->active = 1;
    }
}

void GKGoalMouth_UpdateRush(int team, int attackerSlot, int *changed, Vector4 *target, Vector4 *look,
                            Vector4 *velocity)
{
    if (changed) *changed = 0;
    if (!ValidTeam(team)) return;
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    Footballer *attacker = MatchEntities_GetMan(1 - team, attackerSlot);
    if (!keeper || !attacker) return;
    GKPlanMover fresh{};
    GKPlanRecord_DescribeMover(attacker, &fresh);
    RushRecord &r = s.rush[team];
    const Man *man = Footballer_GetMan(keeper);
    const int finishing = man ? ManAnim_IsFinishing(man) : 0;
    // While the attacker's description holds and the keeper's animation is not finishing, the
    // current aim stands: the outputs are left untouched and changed remains 0.
    if (!finishing && r.active && r.mover.sector == fresh.sector && r.mover.motionClass == fresh.motionClass &&
        r.mover.animId == fresh.animId)
        return;
    GKGoalMouth_BuildRush(&fresh, keeper, target, look, velocity, &r);
    r.attackerSlot = attackerSlot;
    if (changed) *changed = 1;
}

int GKGoalMouth_CanChallengeHolder(int team)
{
    const Footballer *holder = Possession_GetHolder();
    if (!holder || Footballer_GetTeam(holder) == team) return 1;
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    const BallState *ball = MatchEntities_GetBall();
    if (!keeper || !ball) return 0;
    const Vector4 *h = Footballer_GetPosition(holder);
    const Vector4 *k = Footballer_GetPosition(keeper);
    Vector4 facing{};
    Angle_ToUnitVector(&facing, Footballer_GetEndHeading(holder));
    const float tx = k->x - h->x, tz = k->z - h->z;
    const float len = sqrtf(tx * tx + tz * tz);
    // A keeper on the holder's spot counts as faced.
    float dot = len > 0.0f ? (facing.x * tx + facing.z * tz) / len : 1.0f;
    // Rounding can push the quotient just past 1, where acosf returns NaN; no row would then match
    // and a holder facing the keeper could not be challenged.
    if (dot > 1.0f) dot = 1.0f;
    if (dot < -1.0f) dot = -1.0f;
    const float a = acosf(dot);
    float factor = 0.0f;
    // Rows run by rising angle and the first limit above the angle wins. At 60 degrees (1.047) the
    // second row gives 0.75, so the ball must be within 2.175 m of the keeper. An angle matching
    // no row leaves the factor 0, which refuses the challenge.
    for (const GKChallengeRow &row : GKGOALMOUTH_CHALLENGE_TABLE) {
        if (row.angleLimit > a) {
            factor = row.factor;
            break;
        }
    }
    const float bx = ball->position.x - k->x, bz = ball->position.z - k->z;
    return sqrtf(bx * bx + bz * bz) < GKGOALMOUTH_CHALLENGE_DISTANCE * factor ? 1 : 0;
}

// ---- coverage overlay ----------------------------------------------------------------------------------

void GKGoalMouth_InitQuadTemplate()
{
    GKCoverQuad &q = s.quadTemplate;
    q = GKCoverQuad{};
    // Corners 0 and 1 are the top edge, 2 and 3 the bottom; even indices take the negative side.
    // BuildCoverQuads and BuildCoverQuad keep this order.
    q.corners[0] = Vector4{0, 2.0f, -2.0f, 1};
    q.corners[1] = Vector4{0, 2.0f, 2.0f, 1};
    q.corners[2] = Vector4{0, 0, -2.0f, 1};
    q.corners[3] = Vector4{0, 0, 2.0f, 1};
    for (uint32_t &c : q.colours) c = GKGOALMOUTH_ORANGE;
}

int GKGoalMouth_CreateCoverQuads()
{
    GKGoalMouth_InitQuadTemplate();
    // An existing buffer is reused, so repeated calls do not leak; a failed allocation leaves the
    // overlay disabled.
    if (!s.buffer) s.buffer = static_cast<GKCoverQuad *>(calloc(GKGOALMOUTH_QUAD_CAPACITY, sizeof(GKCoverQuad)));
    s.count = 0;
    s.enabled = s.buffer ? 1 : 0;
    return s.buffer ? 1 : 0;
}

void GKGoalMouth_FreeCoverQuads()
{
    free(s.buffer);
    s.buffer = nullptr;
    s.count = 0;
    s.enabled = 0;
}

namespace {
void Append(const GKCoverQuad &q)
{
    // Quads beyond the capacity are dropped silently. One build adds at most four, two for each
    // team.
    if (s.buffer && s.count < GKGOALMOUTH_QUAD_CAPACITY) s.buffer[s.count++] = q;
}
} // namespace

// Projects lines from the ball point through the bottom corners of the team's square onto its goal
// line, giving the stretch the keeper hides. It reads that square, so BuildCoverQuads must have
// set it first.
void GKGoalMouth_BuildCoverQuad(int team)
{
    if (!ValidTeam(team)) return;
    Vector4 P;
    GKIntercept_GetBallPoint(&P, team);
    P.y = 0.0f;
    const GKCoverQuad &sq = s.square[team];
    Vector4 c2 = sq.corners[2], c3 = sq.corners[3];
    c2.z = fminf(fmaxf(c2.z, -kGoalLine), kGoalLine);
    c3.z = fminf(fmaxf(c3.z, -kGoalLine), kGoalLine);
    const float gx = -(float)MatchEntities_GetAttackSign(team) * kGoalLine;
    const Vector4 l0{gx, 0, -kTouchLine, 1}, l1{gx, 0, kTouchLine, 1};
    float t1, u1, t2, u2;
    const int hit1 = Geom_IntersectLines(&t1, &u1, &P, &c2, &l0, &l1);
    const int hit2 = Geom_IntersectLines(&t2, &u2, &P, &c3, &l0, &l1);
    GKCoverQuad &q = s.cover[team];
    q = GKCoverQuad{};
    // The fraction u1 runs along the goal line from -34.8025 to 34.8025. A value of 0.52 gives z =
    // 1.39; 0.6 gives 6.96, which is held to the post at 3.72.
    Vector4 e1{gx, 0, fminf(fmaxf(l0.z + u1 * (l1.z - l0.z), -kPost), kPost), 1};
    Vector4 e2{gx, 0, fminf(fmaxf(l0.z + u2 * (l1.z - l0.z), -kPost), kPost), 1};
    q.corners[2] = e1;
    q.corners[3] = e2;
    q.corners[0] = Vector4{e1.x, 2.0f, e1.z, 1};
    q.corners[1] = Vector4{e2.x, 2.0f, e2.z, 1};
    for (uint32_t &c : q.colours) c = GKGOALMOUTH_RED;
    // The quad is stored either way, but joins the draw buffer only when both lines met the goal
    // line.
    s.coverValid[team] = hit1 && hit2;
    if (s.coverValid[team]) Append(q);
}

void GKGoalMouth_BuildCoverQuads()
{
    s.count = 0;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        // A quarter turn makes the square lie across the keeper's angle: at angle 0 its ends sit 2
        // m either side of him in z.
        const float a = GKPosition_GetAngle(t) + MATHFUNCTIONS_PI * 0.5f;
        Vector4 base;
        MatchEntities_GetManPosition(&base, t, 0);
        GKCoverQuad &q = s.square[t];
        // Heights and colours come from the template, so CreateCoverQuads or InitQuadTemplate has
        // to run beforehand.
        q = s.quadTemplate;
        const float cx = 2.0f * cosf(a), cz = 2.0f * sinf(a);
        for (int i = 0; i < 4; i++) {
            const float sgn = (i % 2 == 0) ? -1.0f : 1.0f;
            q.corners[i] = Vector4{base.x + sgn * cx, s.quadTemplate.corners[i].y, base.z + sgn * cz, 1};
        }
        Append(q);
        GKGoalMouth_BuildCoverQuad(t);
    }
}

void GKGoalMouth_DrawCoverQuads()
{
    if (MatchEntities_GetTeamCount() < 1 || !s.enabled || !s.buffer || s.count <= 0) return;
    Blitter3DQuad quads[GKGOALMOUTH_QUAD_CAPACITY] = {};
    const int n = s.count < GKGOALMOUTH_QUAD_CAPACITY ? s.count : GKGOALMOUTH_QUAD_CAPACITY;
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 4; c++) {
            const Vector4 &p = s.buffer[i].corners[c];
            quads[i].corner[c][0] = p.x;
            quads[i].corner[c][1] = p.y;
            quads[i].corner[c][2] = p.z;
            quads[i].corner[c][3] = p.w;
            quads[i].colour[c] = s.buffer[i].colours[c];
        }
    Blitter3D_DrawQuads(quads, (uint32_t)n);
}

// Switching on creates no buffer; drawing still needs one from CreateCoverQuads.
void GKGoalMouth_EnableCoverQuads(int on) { s.enabled = on ? 1 : 0; }
int GKGoalMouth_GetCoverQuadCount() { return s.count; }
const GKCoverQuad *GKGoalMouth_GetCoverQuad(int index)
{
    // The pointer leads into the shared buffer: the next build overwrites its contents and
    // FreeCoverQuads ends its life.
    return s.buffer && index >= 0 && index < s.count ? &s.buffer[index] : nullptr;
}
int GKGoalMouth_IsCoverValid(int team) { return ValidTeam(team) ? s.coverValid[team] : 0; }
