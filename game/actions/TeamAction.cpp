/*
 * Decides where the men of both teams run to get at the ball, and issues the requests that move
 * them. Each TeamAction_Update picks a chaser, computes targets into per-man records, updates each
 * supported team's chaser and then turns the records into run requests. The shared state s carries
 * the records, the pursuit flag and the chaser between these steps, and the records also last into
 * the next update, where the chaser search reads them first. TeamAction_Init must run before any
 * of this. Pressing the holder and finding the lead chaser are separate entries that
 * TeamAction_Update does not call.
 */
#include "game/actions/TeamAction.h"

#include "game/actions/Action.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Shield.h"
#include "game/characters/ManAnim.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <cstring>

namespace {

// Half extents of the pitch around an origin at its centre: x runs from goal to goal, z from
// touchline to touchline.
constexpr float kGoalLineX = 52.46f;
constexpr float kTouchLineZ = 34.8025f;
constexpr int kTeams = 2;
constexpr int kSlots = 11;

// Records outlive an update: a man skipped this time keeps his earlier target and crossing values.
struct State {
    TeamActionRecord records[kTeams][kSlots];
    int32_t roundRobin;
    // Per team; zero keeps TeamAction_UpdateChasers from touching that team.
    int32_t support[kTeams];
    // The chaser of the moment, worked out once per update.
    int32_t pursuit;
    // Null during a pursuit, and also when no man qualifies.
    Footballer *chaser;
};
State s;

// Sixteen unit headings, 22.5 degrees apart, with sector 0 along +z; sector 4 gives sin 90 = 1, so
// it points along +x.
struct UnitTable {
    Vector4 v[16];
    UnitTable()
    {
        for (int k = 0; k < 16; k++) v[k] = Vector4{std::sin(k * 0.3926991f), 0.0f, std::cos(k * 0.3926991f), 1.0f};
    }
};
const UnitTable s_unit;

bool ValidMan(int team, int slot) { return team >= 0 && team < kTeams && slot >= 0 && slot < kSlots; }

TeamActionRecord *RecordOf(const Footballer *f)
{
    const int t = Footballer_GetTeam(f), sl = Footballer_GetSlot(f);
    return ValidMan(t, sl) ? &s.records[t][sl] : nullptr;
}

Footballer *ActiveMan(int team, int slot)
{
    if (!MatchEntities_IsManActive(team, slot)) return nullptr;
    return MatchEntities_GetMan(team, slot);
}

const Vector4 &BallPosition() { return MatchEntities_GetBallAt(0)->position; }

float DistXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float DistSqXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

int AnimHas(const Footballer *f, int property) { return AnimProp_HasFlag(FootballerAnim_GetAnimId(f), property); }

// Lower means the man gets to the ball sooner; RefineTarget also uses the value as a step on the
// ball path. Missing hooks count as unreachable.
int ReachIndexOf(const Footballer *f)
{
    const ActionHooks *h = ActionHooks_Get();
    if (!h->playerAIIsReachable || !h->playerAIGetReachIndex || !h->playerAIIsReachable(f)) return TEAMACTION_REACH_NONE;
    return h->playerAIGetReachIndex(f);
}

// The opponent whose run a pursuer meets: the holder, else the contact man.
const Footballer *PursuedMan()
{
    if (Possession_HasHolder()) return Possession_GetHolder();
    return Possession_HasContactMan() ? Possession_GetContactMan() : nullptr;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

// The mask wraps any sector into the table, negative ones included: -4 becomes 12 and 17 becomes
// 1. TeamAction_PursuitPoint depends on this when it adds a turn.
const Vector4 *Angle_UnitVector16(int sector) { return &s_unit.v[sector & 15]; }

void TeamAction_Init()
{
    Shield_Reset();
    // Clears everything at once; w is then put back to 1 so that even a target never computed is a
    // proper point.
    std::memset(&s, 0, sizeof(s));
    for (auto &team : s.records)
        for (TeamActionRecord &r : team) r.target.w = 1.0f;
}

void TeamAction_InitHook() {}

const TeamActionRecord *TeamAction_GetManRecord(int team, int slot)
{
    return ValidMan(team, slot) ? &s.records[team][slot] : nullptr;
}

void TeamAction_SetSupport(int team, int value)
{
    // Other team numbers are ignored, as they would index past the array.
    if (team == 0 || team == 1) s.support[team] = value;
}

int TeamAction_GetSupport(int team) { return team == 0 || team == 1 ? s.support[team] : 0; }

// Turns a vector about the vertical axis, leaving y and w alone. A quarter turn, angle pi/2, takes
// +z to +x and +x to -z.
void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle)
{
    if (!dst || !src) return;
    const float c = cosf(angle), sn = sinf(angle);
    // Copied first so dst and src may be the same vector, as in TeamAction_AvoidHolder; otherwise
    // the new x would spoil the z calculation.
    const Vector4 v = *src;
    dst->x = v.x * c + v.z * sn;
    dst->y = v.y;
    dst->z = -v.x * sn + v.z * c;
    dst->w = v.w;
}

int TeamAction_IsInBox(const Vector4 *p, const Vector4 *a, const Vector4 *b)
{
    if (!p || !a || !b) return 0;
    // The corners may come in any order. TeamAction_PressHolder needs this, since its attack sign
    // can swap which x is the larger. Edges count as inside and height is ignored.
    const float x0 = std::fmin(a->x, b->x), x1 = std::fmax(a->x, b->x);
    const float z0 = std::fmin(a->z, b->z), z1 = std::fmax(a->z, b->z);
    return p->x >= x0 && p->x <= x1 && p->z >= z0 && p->z <= z1 ? 1 : 0;
}

// ---- pressing --------------------------------------------------------------

void TeamAction_PressHolder()
{
    // Sends at most one defender at a holder who is inside the pressing box, and does nothing
    // during a set piece.
    if (!Possession_HasHolder() || SetPieceState_IsInProgress()) return;
    const Footballer *holder = Possession_GetHolder();
    if (!holder) return;
    const int attackers = Footballer_GetTeam(holder);
    if (attackers != 0 && attackers != 1) return;
    const float b = (float)MatchEntities_GetAttackSign(attackers);
    const Vector4 *hp = Footballer_GetPosition(holder);
    // Multiplying by the attack sign mirrors the box to the other end when the holder's team
    // attacks the other way.
    const Vector4 c1{TEAMACTION_PRESS_BOX_GOAL_X * b, 0.0f, TEAMACTION_PRESS_BOX_HALF_Z, 1.0f};
    const Vector4 c2{TEAMACTION_PRESS_BOX_INNER_X * b, 0.0f, -TEAMACTION_PRESS_BOX_HALF_Z, 1.0f};
    if (!TeamAction_IsInBox(hp, &c1, &c2)) return;
    const int defenders = 1 - attackers;
    const int sign = MatchEntities_GetAttackSign(defenders);
    const Vector4 &ball = BallPosition();
    // Sorted by key, ties keeping the lower slot first.
    float keys[kSlots];
    int order[kSlots];
    int n = 0;
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *f = ActiveMan(defenders, slot);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        float key = DistXZ(*p, ball);
        // Taking the bonus off the distance lets a man who passes this test sort ahead of a
        // somewhat nearer one who does not.
        if (PitchGeom_IsBackTowardGoal(hp, p, sign)) key -= TEAMACTION_PRESS_BEHIND_BONUS;
        int i = n++;
        // Insertion sort: with keys 3 and 7 in place, a new 5 moves the 7 up one and lands between
        // them. The order array shifts in step so each key keeps its slot.
        while (i > 0 && keys[i - 1] > key) {
            keys[i] = keys[i - 1];
            order[i] = order[i - 1];
            i--;
        }
        keys[i] = key;
        order[i] = slot;
    }
    const ActionHooks *h = ActionHooks_Get();
    // Keys ascend, so the first one at or over the limit ends the search.
    for (int i = 0; i < n && keys[i] < TEAMACTION_PRESS_KEY_LIMIT; i++) {
        const int slot = order[i];
        if (slot == 0) continue;
        // Passes over a man who already has an active-man slot and tries the next in order.
        // Without the hook nobody is passed over for this.
        if (h->activeManGetSlotOfMan && h->activeManGetSlotOfMan(defenders, slot) >= 0) continue;
        Footballer *f = MatchEntities_GetMan(defenders, slot);
        // The first man to get here ends the loop, whether or not he is asked: if he is already
        // running, no second defender is sent.
        if (!Footballer_IsRunning(f)) {
            const Vector4 none{0.0f, 0.0f, 0.0f, 1.0f};
            Action_Request68(f, &none);
        }
        break;
    }
}

// ---- reaction delay ----------------------------------------------------------

void TeamAction_ReactionDelay(Footballer *f)
{
    if (!f) return;
    const int stamina = (int)Condition_GetStamina(Footballer_GetTeam(f), Footballer_GetSlot(f));
    // The clamp bounds the delay: 50 or less gives the full maximum, 75 takes off half the span,
    // and 100 takes off the whole span.
    const float a = Clamp((float)Attributes_GetWithStamina(Footballer_GetId(f), TEAMACTION_DELAY_ATTRIBUTE, 1, stamina),
                          50.0f, 100.0f);
    const float ms = TEAMACTION_DELAY_MAX_MS - (a - 50.0f) * 0.02f * TEAMACTION_DELAY_SPAN_MS;
    Footballer_SetWatchTimer(f, (uint64_t)ms);
}

void TeamAction_DelayNearbyRunners(const Footballer *toucher)
{
    if (!toucher) return;
    // Yields the other team for 0 and 1 alone, so the next line rejects any other result before it
    // is used as a team.
    const int opponents = 1 - Footballer_GetTeam(toucher);
    if (opponents != 0 && opponents != 1) return;
    const Vector4 *tp = Footballer_GetPosition(toucher);
    const float heading = Footballer_GetHeading(toucher);
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *f = ActiveMan(opponents, slot);
        if (!f || !Footballer_IsRunning(f)) continue;
        // Only running men inside the arc around the toucher's heading, and within the radius, are
        // slowed down.
        if (Geom_IsInSector(Footballer_GetPosition(f), tp, heading, TEAMACTION_DELAY_ARC, TEAMACTION_DELAY_RADIUS))
            TeamAction_ReactionDelay(f);
    }
}

// ---- targets -------------------------------------------------------------------

int TeamAction_IsOpponentBall(int team)
{
    // A holder settles the question alone; the contact man is considered only when nobody holds
    // the ball.
    if (Possession_HasHolder()) {
        const Footballer *h = Possession_GetHolder();
        return h && Footballer_GetTeam(h) != team ? 1 : 0;
    }
    if (!Possession_HasContactMan()) return 0;
    const Footballer *c = Possession_GetContactMan();
    if (!c || Footballer_GetTeam(c) == team) return 0;
    // An opposing contact man counts once his animation is unlocked, unless that animation carries
    // the ball-away property.
    return Footballer_IsAnimUnlocked(c) && !AnimHas(c, TEAMACTION_PROP_BALL_AWAY) ? 1 : 0;
}

// Finds where the man can meet the opponent's run. The ball itself is the answer when there is no
// opponent or his animation has the on-ball property.
void TeamAction_PursuitPoint(Vector4 *out, const Footballer *man, const Footballer *p)
{
    const Vector4 &ball = BallPosition();
    *out = ball;
    out->w = 1.0f;
    if (!p || AnimHas(p, TEAMACTION_PROP_ON_BALL)) return;
    // Once his animation has started, the heading it ends on is used; before that, the one it
    // starts from.
    const int sector = ManAnim_HasStarted(Footballer_GetMan(p)) ? Footballer_GetEndHeadingSector(p)
                                                                 : Footballer_GetStartHeadingSector(p);
    const Vector4 d = *Angle_UnitVector16(sector);
    const int pRuns = AnimHas(p, TEAMACTION_PROP_RUN_PACE), mRuns = AnimHas(man, TEAMACTION_PROP_RUN_PACE);
    // l is the man's pace relative to the opponent's, chosen by which of the two is at running
    // pace.
    const float l = pRuns == mRuns ? TEAMACTION_SPEED_SAME : (mRuns ? TEAMACTION_SPEED_MAN_ONLY : TEAMACTION_SPEED_OPPONENT_ONLY);
    const Vector4 *m = Footballer_GetPosition(man);
    const float ex = ball.x - m->x, ez = ball.z - m->z;
    const float il2 = 1.0f / (l * l);
    // Solves for the t where the man's distance to ball + d * t equals l * t, so both arrive
    // together. With l = 1, the ball 10 away and coming straight at him, qa = 0, qb = -20 and qc =
    // 100, giving t = 5: each covers half the gap.
    const float qa = il2 - 1.0f, qb = 2.0f * il2 * (ex * d.x + ez * d.z), qc = (ex * ex + ez * ez) * il2;
    float t = -1.0f;
    // At equal pace the square term vanishes and the equation is linear. If qb is 0 as well, t
    // stays -1 and no meeting point is used.
    if (qa == 0.0f) {
        if (qb != 0.0f) t = -qc / qb;
    } else {
        float lo = 0.0f, hi = 0.0f;
        // lo is taken when positive, otherwise hi; the range test below throws out a hi that is
        // not positive.
        if (Geom_SolveQuadratic(&lo, &hi, qa, qb, qc)) t = lo > 0.0f ? lo : hi;
    }
    if (t > 0.0f && t < TEAMACTION_PURSUIT_REACH) {
        out->x = ball.x + d.x * t;
        out->z = ball.z + d.z * t;
        return;
    }
    Vector4 off;
    // No meeting within reach, so aim ahead of the ball instead: along its own first path step
    // when it is moving with a holder in the run variant, otherwise along the opponent's heading.
    if (Footballer_GetRunVariant(p) && !Ball_IsPlaced(MatchEntities_GetBallAt(0)) && Possession_HasHolder()) {
        const Vector4 &p0 = BallPath_GetPoint(0)->position, &p1 = BallPath_GetPoint(1)->position;
        off = Vector4{(p1.x - p0.x) * TEAMACTION_PURSUIT_PATH_SCALE, 0.0f, (p1.z - p0.z) * TEAMACTION_PURSUIT_PATH_SCALE, 0.0f};
    } else {
        off = Vector4{d.x * TEAMACTION_PURSUIT_REACH, 0.0f, d.z * TEAMACTION_PURSUIT_REACH, 0.0f};
    }
    const float dAngle = std::atan2(d.z, d.x);
    // The sideways shift goes to one side of the run or the other, depending on which way the man
    // would have to turn to match it.
    const int turn = Angle_IsNegativeTurn(Footballer_GetHeading(man), dAngle) ? TEAMACTION_PURSUIT_SIDE_SECTORS
                                                                               : -TEAMACTION_PURSUIT_SIDE_SECTORS;
    const Vector4 &side = *Angle_UnitVector16(sector + turn);
    out->x = ball.x + off.x + side.x * TEAMACTION_PURSUIT_SIDE_OFFSET;
    out->z = ball.z + off.z + side.z * TEAMACTION_PURSUIT_SIDE_OFFSET;
}

// Extends the man's heading into a line and looks for the first ball-path segment it crosses.
// Without a crossing, the distance to the last path point and its step are reported, so both
// outputs are always set.
void TeamAction_FindCrossing(const Footballer *man, float *outDistance, int32_t *outStep)
{
    const Vector4 m = *Footballer_GetPosition(man);
    Vector4 m1;
    Angle_ToUnitVector(&m1, Footballer_GetHeading(man));
    m1.x += m.x;
    m1.y = m.y;
    m1.z += m.z;
    for (int k = 1; k <= TEAMACTION_CROSS_LAST_STEP; k++) {
        float t = 0.0f, u = 0.0f;
        // No intersection on this segment, so go on to the next.
        if (!Geom_IntersectLines(&t, &u, &m, &m1, &BallPath_GetPoint(k - 1)->position, &BallPath_GetPoint(k)->position))
            continue;
        // u is the position along the path segment, so the limit rejects crossings outside it. t
        // is measured in unit headings from the man and may be negative when the crossing lies
        // behind him, hence the fabs.
        if (u >= 0.0f && u <= TEAMACTION_CROSS_SEGMENT_LIMIT) {
            *outDistance = std::fabs(t);
            *outStep = k;
            return;
        }
    }
    *outDistance = DistXZ(m, BallPath_GetPoint(TEAMACTION_CROSS_LAST_STEP)->position);
    *outStep = TEAMACTION_CROSS_LAST_STEP;
}

// Places a point between p and the goal the man defends, closer to p the closer he is. With p 20
// from the goal and the man 10 from p, f = 100 / 400 = 0.25, which is 5 along the line.
void TeamAction_GoalSidePoint(Vector4 *out, const Vector4 *p, const Footballer *man)
{
    const float sign = (float)MatchEntities_GetAttackSign(Footballer_GetTeam(man));
    const Vector4 g{-kGoalLineX * sign, 0.0f, 0.0f, 1.0f};
    const float toGoal = DistSqXZ(g, *p);
    // If p is on the goal centre the division is skipped and f is 1. A man farther from p than the
    // goal is also capped at 1 and gets the goal centre itself.
    float f = toGoal > 0.0f ? DistSqXZ(*Footballer_GetPosition(man), *p) / toGoal : 1.0f;
    if (f > 1.0f) f = 1.0f;
    *out = Vector4{p->x + f * (g.x - p->x), 0.0f, p->z + f * (g.z - p->z), 1.0f};
}

// Bends a running man's target around the holder when the holder is in his way. Each early return
// leaves the target as it was.
void TeamAction_AvoidHolder(const Footballer *man, Vector4 *target)
{
    if (!Footballer_IsRunning(man) || !Possession_HasHolder()) return;
    const Footballer *h = Possession_GetHolder();
    if (!h || h == man) return;
    const Vector4 m = *Footballer_GetPosition(man);
    const Vector4 hp = *Footballer_GetPosition(h);
    const Vector4 toTarget{target->x - m.x, 0.0f, target->z - m.z, 0.0f};
    const int hs = Footballer_GetHeadingSector(h);
    const int delta = Angle_SectorDelta(hs, Angle_VectorToSector(&toTarget, 16));
    // Only a run going roughly the same way as the holder faces is bent.
    if (delta < -TEAMACTION_AVOID_SECTORS || delta > TEAMACTION_AVOID_SECTORS) return;
    const float toHolder = DistXZ(m, hp), before = DistXZ(m, *target);
    // The holder must be nearer than the target and within range, or there is nothing to go
    // around.
    if (!(toHolder < before) || toHolder > TEAMACTION_AVOID_RANGE) return;
    Vector4 closest;
    const Vector4 a{m.x, 0.0f, m.z, 1.0f}, b{target->x, 0.0f, target->z, 1.0f}, q{hp.x, 0.0f, hp.z, 1.0f};
    // Tests how closely the straight run passes the holder, not how close the man is now.
    if (Geom_ClosestPointOnSegment(&a, &b, &q, &closest) > TEAMACTION_AVOID_WIDTH) return;
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(man));
    const Vector4 far{(1.0f - (float)sign) * kGoalLineX - hp.x, 0.0f, -hp.z, 0.0f};
    Vector4 off{TEAMACTION_AVOID_AHEAD, 0.0f, TEAMACTION_AVOID_SIDE, 0.0f};
    if (Angle_SectorDelta(Angle_VectorToSector(&far, 16), hs) >= 0) off.z = -TEAMACTION_AVOID_SIDE;
    // Ahead along his heading, aside across it.
    TeamAction_RotateByAngle(&off, &off, -Footballer_GetHeading(h));
    const float sx = hp.x + off.x - m.x, sz = hp.z + off.z - m.z;
    const float len = std::sqrt(sx * sx + sz * sz);
    if (len <= 0.0f) return;
    // Changes the direction but keeps the original distance: if the target was 8 away, the new one
    // is also 8 away, past the point beside the holder.
    target->x = m.x + sx / len * before;
    target->z = m.z + sz / len * before;
}

Footballer *TeamAction_FindChaser(int *outPursuit)
{
    // Looks at the records left by earlier target calculations. If one still carries the pursuit
    // mark, the update is a pursuit and has no chaser.
    int pursuit = 0;
    for (auto &team : s.records)
        for (const TeamActionRecord &r : team)
            if (r.crossStep == TEAMACTION_CROSS_PURSUIT) pursuit = 1;
    if (outPursuit) *outPursuit = pursuit;
    if (pursuit) return nullptr;
    Footballer *best = nullptr;
    int bestIndex = TEAMACTION_REACH_NONE;
    for (int t = 0; t < kTeams; t++)
        for (int slot = 0; slot < kSlots; slot++) {
            Footballer *f = ActiveMan(t, slot);
            if (!f || Footballer_GetBrainState(f) == 0) continue;
            const int i = ReachIndexOf(f);
            // The strict comparison keeps the first man found on a tie, so team 0 and lower slots
            // come first, and an unreachable man is never picked here.
            if (i < bestIndex) best = f, bestIndex = i;
        }
    const ManRef ref = Possession_GetPassTargetRef();
    Footballer *passTarget = ValidMan(ref.team, ref.slot) ? ActiveMan(ref.team, ref.slot) : nullptr;
    // Nobody can reach the ball: fall back on the pass target, then on the active man with the
    // smallest recorded crossing distance.
    if (!best) {
        if (passTarget) return passTarget;
        float d = 0.0f;
        for (int t = 0; t < kTeams; t++)
            for (int slot = 0; slot < kSlots; slot++) {
                Footballer *f = ActiveMan(t, slot);
                if (f && (!best || s.records[t][slot].crossDistance < d)) best = f, d = s.records[t][slot].crossDistance;
            }
        return best;
    }
    // The pass target may have been left out above because his brain state is 0. He takes over if
    // his index beats the best by more than the margin.
    if (passTarget && passTarget != best && ReachIndexOf(passTarget) + TEAMACTION_PASS_TARGET_MARGIN < bestIndex)
        return passTarget;
    return best;
}

namespace {

// Adjusts the first target by situation: pursuit, own team's chaser, or neither. pathTarget stays
// 1 only in the middle case, where the target comes from the ball path.
void RefineTarget(int team, Vector4 *target, Footballer *man, TeamActionRecord *rec)
{
    rec->pathTarget = 1;
    if (s.pursuit) {
        const Footballer *h = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
        rec->pathTarget = 0;
        if (h && AnimHas(h, TEAMACTION_PROP_BALL_AWAY)) {
            // The ball is away from the holder, so the man covers the line to his own goal instead
            // of steering around the holder.
            TeamAction_GoalSidePoint(target, &BallPosition(), man);
            return;
        }
        TeamAction_AvoidHolder(man, target);
        return;
    }
    if (s.chaser && Footballer_GetTeam(s.chaser) == team) {
        // Starts at the step where this man can reach the ball and takes the first path point low
        // enough to play.
        int k = ReachIndexOf(man);
        if (k > TEAMACTION_REACH_STEP_LIMIT) k = TEAMACTION_REACH_STEP_LIMIT;
        if (k < 0) k = 0;
        for (; k <= TEAMACTION_LOW_POINT_LAST_STEP; k++) {
            const Vector4 &p = BallPath_GetPoint(k)->position;
            if (p.y > TEAMACTION_LOW_POINT_HEIGHT) continue;
            // Step 0 leaves the target at the ball position set by the caller; so does finding no
            // low point at all.
            if (k != 0) *target = p;
            break;
        }
        TeamAction_AvoidHolder(man, target);
        return;
    }
    // The other team has the chaser, or there is none: stand goal side of him, or of the ball.
    const Vector4 from = s.chaser ? *Footballer_GetPosition(s.chaser) : BallPosition();
    TeamAction_GoalSidePoint(target, &from, man);
    rec->pathTarget = 0;
    TeamAction_AvoidHolder(man, target);
}

} // namespace

void TeamAction_ComputeTarget(Footballer *man)
{
    TeamActionRecord *rec = RecordOf(man);
    if (!rec) return;
    const int team = Footballer_GetTeam(man);
    Vector4 target;
    if (TeamAction_IsOpponentBall(team)) {
        TeamAction_PursuitPoint(&target, man, PursuedMan());
        // Measured before RefineTarget moves the target, so it is the distance to the meeting
        // point, not to the final target.
        rec->crossDistance = DistXZ(*Footballer_GetPosition(man), target);
        rec->crossStep = TEAMACTION_CROSS_PURSUIT;
        // Takes effect at once: men computed later in the same update already see a pursuit
        // without a chaser, so the order of the loop matters.
        s.pursuit = 1;
        s.chaser = nullptr;
    } else {
        TeamAction_FindCrossing(man, &rec->crossDistance, &rec->crossStep);
        target = BallPosition();
    }
    RefineTarget(team, &target, man, rec);
    // Comes after the refinement because going around the holder can push the target off the
    // pitch.
    target.x = Clamp(target.x, -kGoalLineX, kGoalLineX);
    target.z = Clamp(target.z, -kTouchLineZ, kTouchLineZ);
    target.w = 1.0f;
    rec->target = target;
}

// ---- chasers and runs --------------------------------------------------------------

void TeamAction_UpdateChasers()
{
    const ActionHooks *h = ActionHooks_Get();
    for (int team = 0; team < kTeams; team++) {
        if (!s.support[team] || !h->activeManFindBestCandidate) continue;
        const int cand = h->activeManFindBestCandidate(team);
        // Slot 0 is turned down along with invalid results, so the keeper is never made chaser
        // here.
        if (cand <= 0 || cand >= kSlots) continue;
        Footballer *candidate = MatchEntities_GetMan(team, cand);
        if (!candidate) continue;
        int chosen = cand;
        if (MatchEntities_HasChaser(team)) {
            const int chaser = MatchEntities_GetChaser(team);
            Footballer *c = ValidMan(team, chaser) ? MatchEntities_GetMan(team, chaser) : nullptr;
            if (c && chaser != cand) {
                // Each man is measured to his own target, and the distances are squared, so the
                // margin is too: a chaser 5 away against a candidate 4 away gives 25 - 16 = 9.
                // Without a margin the role could flip between two near-equal men on every update.
                const float dc = DistSqXZ(*Footballer_GetPosition(c), s.records[team][chaser].target);
                const float dn = DistSqXZ(*Footballer_GetPosition(candidate), s.records[team][cand].target);
                if (dc - dn > TEAMACTION_CHASER_SWITCH_MARGIN) MatchEntities_SetChaser(team, cand);
                else chosen = chaser;
            }
        } else {
            MatchEntities_SetChaserFlag(team);
            MatchEntities_SetChaser(team, cand);
        }
        Footballer_StartSprint(MatchEntities_GetMan(team, chosen));
    }
}

void TeamAction_UpdateRun(Footballer *man)
{
    if (!man || !Footballer_IsRunning(man)) return;
    const ActionHooks *h = ActionHooks_Get();
    // A standing tackle takes priority; once requested, no run request follows in this update.
    if (h->tackleCheckStanding && h->tackleCheckStanding(MatchEntities_GetBallAt(0), man)) {
        Action_Request138(man);
        return;
    }
    const TeamActionRecord *rec = RecordOf(man);
    if (!rec) return;
    Footballer_SetTargetPosition(man, &rec->target);
    const Vector4 *p = Footballer_GetPosition(man);
    const float dx = rec->target.x - p->x, dz = rec->target.z - p->z;
    // A man already on his target has no bearing, so 0 is used.
    const float bearing = dx == 0.0f && dz == 0.0f ? 0.0f : std::atan2(dz, dx);
    // Wrapped before the size is tested: bearing 3.0 and heading -3.0 differ by 6.0 as plain
    // numbers, though the directions are only about 0.28 apart.
    const float r = Angle_Wrap(bearing - Footballer_GetHeading(man));
    const bool straight = std::fabs(r) < TEAMACTION_RUN_STRAIGHT;
    // The run variant overrides both pace and turning. Otherwise sprinting and running each have a
    // straight and a turning request, and only the turning run resets the speed scale.
    if (Footballer_GetRunVariant(man)) Action_Request130(man);
    else if (Footballer_IsSprinting(man)) straight ? Action_Request129(man) : Action_Request132(man);
    else if (straight) Action_Request128(man);
    else {
        Footballer_SetMoveSpeedScale(man, 1.0f);
        Action_Request131(man);
    }
}

void TeamAction_Update()
{
    // The trap's reaction delay.
    if (Possession_WasTouchedLastFrame()) {
        int flag = 0;
        const ManRef last = Possession_GetLastToucherRef(&flag);
        // The reference is used only if the flag is set and both indices are in range.
        const Footballer *toucher = flag && ValidMan(last.team, last.slot) ? MatchEntities_GetMan(last.team, last.slot) : nullptr;
        if (toucher && Footballer_GetTouchKind(toucher) == TOUCHKIND_TRAP) TeamAction_DelayNearbyRunners(toucher);
    }
    if (s.roundRobin > kSlots - 1 || s.roundRobin < 0) s.roundRobin = 0;
    int pursuit = 0;
    // Must come before the targets are computed, because it reads the pursuit marks of the
    // previous update and its result steers RefineTarget.
    s.chaser = TeamAction_FindChaser(&pursuit);
    s.pursuit = pursuit;
    for (int team = 0; team < kTeams; team++)
        for (int slot = 0; slot < kSlots; slot++) {
            Footballer *f = ActiveMan(team, slot);
            // Running men are refreshed every update. The rest take turns by slot, one slot of
            // both teams at a time, so each comes round once in 11 updates.
            if (!f || (!Footballer_IsRunning(f) && slot != s.roundRobin)) continue;
            // A man still reacting keeps his old target, and TeamAction_UpdateRun goes on sending
            // him there; that is how the delay shows in play.
            if (Footballer_IsWatchTimerPending(f)) continue;
            TeamAction_ComputeTarget(f);
        }
    // Needs the fresh targets, since it compares distances to them, and it may start a sprint that
    // the run requests below take into account.
    TeamAction_UpdateChasers();
    for (int team = 0; team < kTeams; team++)
        for (int slot = 0; slot < kSlots; slot++)
            if (Footballer *f = ActiveMan(team, slot)) TeamAction_UpdateRun(f);
    // May step past the last slot; the check at the start of the next update brings it back to 0.
    s.roundRobin++;
}

// ---- the keeper's view of the loose ball -----------------------------------------

void TeamAction_FindBallChaser(int team, Footballer **outMan, Vector4 *outPoint, int *outFound)
{
    // Cleared first so that every early return reports failure. The man and the point are written
    // on success alone, so a caller must check this before using them.
    if (outFound) *outFound = 0;
    const ActionHooks *h = ActionHooks_Get();
    // All three hooks are needed; if one is unset the search ends without a find.
    if (!h->playerAIGetLeadChaser || !h->playerAIIsReachable || !h->playerAIReadReach) return;
    Footballer *man = h->playerAIGetLeadChaser(team);
    if (!man || !h->playerAIIsReachable(man)) return;
    Vector4 point;
    float time = 0.0f;
    if (!h->playerAIReadReach(man, &point, &time)) return;
    if (outMan) *outMan = man;
    if (outPoint) *outPoint = point;
    if (outFound) *outFound = 1;
}
