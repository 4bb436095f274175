/*
 * On each update, works out for both teams the spot where the goalkeeper should stand, decides
 * whether he rushes out at an opposing ball holder, and sends him there. GKPosition_Update runs
 * four steps in a fixed order: targets, rush decisions, engagement, movement. Later steps read
 * what earlier ones left in the shared state s, so the at-target rush condition and the move
 * request both rely on targets computed in the same update. The keeper mode value is a copy taken
 * by GKPosition_RefreshKeeperModes, which GKPosition_Update does not call itself. Which target
 * formula applies depends on the mode GKMode reports.
 */
#include "game/keeper/GKPosition.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/ManFlags.h"
#include "game/ai/PitchZone.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKSave.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.14159265f;

// Arrays are indexed by team, 0 or 1. The three floats with defaults tune the cover point and are
// shared by both teams.
struct PositionState {
    Vector4 target[2];
    Vector4 rushTarget[2];
    Vector4 rushLook[2];
    Vector4 rushVelocity[2];
    float keeperAngle[2];
    int32_t keeperModeValue[2];
    int32_t rushOn[2];
    int32_t aiRush[2];
    RushConditions conditions[2];
    int32_t engageWish[2];
    int32_t engaged[2];
    int32_t spareFlag[2];
    int32_t spareWord[2];
    float depthDivisor = 14.0f;
    float widthDivisor = 12.0f;
    float coverHalfWidth = 3.0f;
    float spareA, spareB;
    int initialised;
};
// Being static, members without an initialiser start at zero, so the first GKPosition_ResetAll can
// read engageWish before anything has written it.
PositionState s;

bool ValidTeam(int t) { return t == 0 || t == 1; }
// The own goal lies on the opposite side to the attack sign: a team attacking towards +x defends
// the goal at negative x, which is why own-goal coordinates carry -Sign(team).
float Sign(int team) { return (float)MatchEntities_GetAttackSign(team); }
Vector4 OwnGoal(int team) { return Vector4{-Sign(team) * GKPOSITION_GOAL_LINE, 0, 0, 1}; }

// Limits x and z only; height and w pass through unchanged.
void ClampToPitch(Vector4 *p)
{
    p->x = fminf(fmaxf(p->x, -GKPOSITION_GOAL_LINE), GKPOSITION_GOAL_LINE);
    p->z = fminf(fmaxf(p->z, -GKPOSITION_TOUCH_LINE), GKPOSITION_TOUCH_LINE);
}

// Squared and flat: height is ignored, and callers compare with squared limits to avoid a square
// root.
float DistSqXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Vector4 KeeperPos(int team)
{
    Vector4 k;
    MatchEntities_GetManPosition(&k, team, 0);
    return k;
}

Vector4 BallPos()
{
    // Without a ball the centre spot stands in, so callers need no null check.
    const BallState *b = MatchEntities_GetBall();
    return b ? b->position : Vector4{0, 0, 0, 1};
}

// Steps 1 to 3 of the cover point from the two distances.
Vector4 CoverBase(int team, const Vector4 &P, float toGoalLine, float toTouchline, float sideMax)
{
    // Depth grows with the ball's distance from the own goal line: with the default divisor 14, a
    // ball 28 m out puts the keeper 2 m further forward than the floor distance. The fmaxf keeps a
    // ball behind the line from pushing him back past that floor.
    const float depth = fmaxf(0.0f, toGoalLine / s.depthDivisor);
    // The side offset is largest at the touchline and shrinks by 1 m for every 12 m the ball is
    // away from it, with the default divisor. It stops at zero, so he does not cross to the far
    // side, and then takes the sign of the ball's z.
    float side = fmaxf(0.0f, sideMax - fabsf(toTouchline / s.widthDivisor));
    if (P.z < 0.0f) side = -side;
    return Vector4{-Sign(team) * ((GKPOSITION_GOAL_LINE - depth) - GKPOSITION_COVER_FLOOR), 0.0f, side, 1.0f};
}

int KeeperAnim(int team)
{
    // Yields -1 when there is no keeper or he has no man.
    const Footballer *k = MatchEntities_GetMan(team, 0);
    const Man *man = k ? Footballer_GetMan(k) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

} // namespace

// ---- lifecycle -----------------------------------------------------------------------------------------

void GKPosition_ClearTargets()
{
    for (int t = 0; t < 2; t++) {
        s.target[t] = Vector4{0, 0, 0, 1};
        s.keeperAngle[t] = 0.0f;
    }
}

// Runs on a restart as well as at init. The tuning divisors are not touched here, so values set
// through the setters survive a restart and return to their defaults only in GKPosition_Init.
void GKPosition_ResetAll()
{
    GKPosition_ClearTargets();
    for (int t = 0; t < 2; t++) {
        s.rushTarget[t] = s.rushLook[t] = Vector4{0, 0, 0, 1};
        s.rushVelocity[t] = Vector4{0, 0, 0, 0};
        s.keeperModeValue[t] = s.rushOn[t] = s.aiRush[t] = 0;
        s.conditions[t] = RushConditions{};
        s.engaged[t] = s.spareFlag[t] = s.spareWord[t] = 0;
        // The wish must be withdrawn from GKMode before it is forgotten. GKPosition_UpdateEngaged
        // reports changes only, so clearing engageWish alone would leave the keeper flags raised
        // with nothing to lower them while the wish stays 0.
        if (s.engageWish[t] && t < MatchEntities_GetTeamCount()) GKMode_SetKeeperFlags(t, 0);
        s.engageWish[t] = 0;
    }
}

void GKPosition_Init()
{
    GKPosition_ResetAll();
    s.depthDivisor = 14.0f;
    s.widthDivisor = 12.0f;
    s.coverHalfWidth = 3.0f;
    s.spareA = s.spareB = 0.0f;
    s.initialised = 1;
}

void GKPosition_Reset() { s.initialised = 0; }
void GKPosition_OnRestart() { GKPosition_ResetAll(); }

// Takes a copy for the rush decisions to read. A mode that GKPosition_DecideRush sets afterwards
// shows up here only at the next refresh. A team that is not present, or has no keeper mode, reads
// 0.
void GKPosition_RefreshKeeperModes()
{
    for (int t = 0; t < 2; t++)
        s.keeperModeValue[t] =
            t < MatchEntities_GetTeamCount() && MatchEntities_HasKeeperMode(t) ? MatchEntities_GetKeeperMode(t) : 0;
}
int GKPosition_GetKeeperModeValue(int team) { return ValidTeam(team) ? s.keeperModeValue[team] : 0; }

// ---- accessors -----------------------------------------------------------------------------------------

void GKPosition_GetTarget(Vector4 *out, int team)
{
    if (!out) return;
    *out = ValidTeam(team) ? s.target[team] : Vector4{0, 0, 0, 1};
}
float GKPosition_GetAngle(int team) { return ValidTeam(team) ? s.keeperAngle[team] : 0.0f; }
int GKPosition_IsKeeperEngaged(int team) { return ValidTeam(team) ? s.engaged[team] : 0; }
int GKPosition_GetEngageWish(int team) { return ValidTeam(team) ? s.engageWish[team] : 0; }
void GKPosition_GetRushTarget(Vector4 *out, int team)
{
    if (out) *out = ValidTeam(team) ? s.rushTarget[team] : Vector4{0, 0, 0, 1};
}
int GKPosition_IsRushOn(int team) { return ValidTeam(team) ? s.rushOn[team] : 0; }
int GKPosition_IsAIRush(int team) { return ValidTeam(team) ? s.aiRush[team] : 0; }
int GKPosition_GetSpareFlag(int team) { return ValidTeam(team) ? s.spareFlag[team] : 0; }
// Points into the live state, so the contents change with the next update; null for a team other
// than 0 or 1.
const RushConditions *GKPosition_GetConditions(int team) { return ValidTeam(team) ? &s.conditions[team] : nullptr; }
void GKPosition_SetConditions(int team, const RushConditions *c)
{
    if (ValidTeam(team) && c) s.conditions[team] = *c;
}
// Both divisors are used as they are in CoverBase, so they must not be zero. A larger width
// divisor moves the cover point further to the side; a larger depth divisor keeps it nearer the
// goal line.
void GKPosition_SetWidthDivisor(float v) { s.widthDivisor = v; }
void GKPosition_SetDepthDivisor(float v) { s.depthDivisor = v; }
void GKPosition_SetSpareA(float v) { s.spareA = v; }
void GKPosition_SetSpareB(float v) { s.spareB = v; }
int GKPosition_True() { return 1; }
int GKPosition_ReturnOne() { return 1; }
int GKPosition_ReturnOneCopy() { return 1; }

int GKPosition_OpponentHolds(int team)
{
    // Needs an actual man on the ball; a team in possession without a holder, for instance while a
    // pass is travelling, does not count.
    return Possession_HasHolder() && Possession_GetTeam() != team ? 1 : 0;
}

// ---- targets -------------------------------------------------------------------------------------------

void GKPosition_ComputeArcPoint(Vector4 *out, int team)
{
    if (!out || !ValidTeam(team)) return;
    const KeeperSituation *r = GKIntercept_GetRecord(team);
    const Vector4 P = r ? r->ballPoint : Vector4{0, 0, 0, 1};
    const float sg = Sign(team);
    const Vector4 G = OwnGoal(team);
    const float side = P.z > 0.0f ? GKPOSITION_ARC_SIDE : -GKPOSITION_ARC_SIDE;
    const Vector4 A0{-sg * GKPOSITION_ARC_OUT, 0, 0, 1};
    const Vector4 B0{-sg * GKPOSITION_GOAL_LINE, 0, side, 1};
    float t = 0.0f, u = 0.0f;
    float z = 0.0f;
    // A slanted segment runs from a point on the pitch axis in front of goal to the goal line on
    // the ball's side. Where the line from the ball to the goal centre crosses it, u is the
    // fraction along that segment, which gives z directly. If they do not meet within the segment,
    // z stays 0 and the keeper takes the middle.
    if (Geom_IntersectLines(&t, &u, &P, &G, &A0, &B0) && u >= 0.0f && u <= 1.0f) z = u * side;
    // q is 1 in the middle and 0 at the full side offset, and squaring it draws the keeper back
    // quickly as the angle narrows. Halfway to the side, q = 0.5 gives a quarter of the maximum
    // depth, unless the minimum depth is larger.
    const float q = (GKPOSITION_ARC_SIDE - fabsf(z)) / GKPOSITION_ARC_SIDE;
    const float depth = fmaxf(GKPOSITION_ARC_MIN_DEPTH, GKPOSITION_ARC_MAX_DEPTH * q * q);
    *out = Vector4{-sg * (GKPOSITION_GOAL_LINE - depth), 0.0f, z, 1.0f};
}

void GKPosition_ComputeProjectedCover(Vector4 *target, const Vector4 *ballPoint, const Vector4 *arcPoint)
{
    // Moves target, which is both input and output, to the nearest point on the line through the
    // ball point and the arc point, so he stands in the ball's path to that point.
    if (!target || !ballPoint || !arcPoint) return;
    const Vector4 A{ballPoint->x, 0, ballPoint->z, 0};
    const Vector4 B{arcPoint->x, 0, arcPoint->z, 0};
    // Two nearly equal points give no usable line direction; target is then left as it came in.
    if (DistSqXZ(A, B) <= GKPOSITION_PROJECT_MIN_SQ) return;
    Vector4 out;
    Geom_ClosestPointOnLine(&A, &B, target, 0, &out);
    target->x = out.x;
    target->z = out.z;
    target->y = 0.0f;
}

void GKPosition_ComputeCoverPoint(Vector4 *out, int team, int project)
{
    if (!out || !ValidTeam(team)) return;
    const KeeperSituation *r = GKIntercept_GetRecord(team);
    // Without a situation record, out is not written. GKPosition_ComputeTarget fills it beforehand
    // for that reason; other callers must do the same.
    if (!r) return;
    *out = CoverBase(team, r->ballPoint, r->distToOwnGoalLine, r->distToTouchline, GKPOSITION_COVER_SIDE);
    if (project) {
        Vector4 arc;
        GKPosition_ComputeArcPoint(&arc, team);
        GKPosition_ComputeProjectedCover(out, &r->ballPoint, &arc);
    }
    // Never nearer the goal line than the floor on the own goal's side.
    const float limit = GKPOSITION_GOAL_LINE - GKPOSITION_COVER_FLOOR;
    // CoverBase already respects this limit; the projection is what can carry the point back
    // beyond it.
    if (Sign(team) > 0.0f) out->x = fmaxf(out->x, -limit);
    else out->x = fminf(out->x, limit);
    out->w = 1.0f;
}

void GKPosition_GetBallPointTarget(Vector4 *out, int team)
{
    if (!out) return;
    const KeeperSituation *r = GKIntercept_GetRecord(team);
    *out = r ? r->ballPoint : Vector4{0, 0, 0, 1};
    out->w = 1.0f;
}

void GKPosition_GetStoppageSpot(Vector4 *out, int team)
{
    if (out) *out = Vector4{Sign(team) * -GKPOSITION_STOPPAGE_X, 0, 0, 1};
}

void GKPosition_ComputeTarget(Vector4 *out, int team)
{
    if (!out) return;
    *out = Vector4{0, 0, 0, 1};
    if (!ValidTeam(team)) return;
    // A mode without a case keeps the pitch centre set above. GKMODE_WIDE takes the unprojected
    // cover point, while the other cover modes shift it onto the line between ball and arc point.
    switch (GKMode_Get(team)) {
    case GKMODE_HELD:
    case GKMODE_WIDE_WEDGE:
    case GKMODE_LOOSE_AWAY: GKPosition_ComputeCoverPoint(out, team, 1); break;
    case GKMODE_WIDE: GKPosition_ComputeCoverPoint(out, team, 0); break;
    case GKMODE_APPROACH: GKPosition_ComputeArcPoint(out, team); break;
    case GKMODE_NEAR_GOAL: GKPosition_GetBallPointTarget(out, team); break;
    case GKMODE_STOPPED: GKPosition_GetStoppageSpot(out, team); break;
    default: break;
    }
    ClampToPitch(out);
}

void GKPosition_UpdateAngle(int team)
{
    // Radians, measured from +x towards +z. With no record the previous angle is kept.
    const KeeperSituation *r = GKIntercept_GetRecord(team);
    if (r) s.keeperAngle[team] = atan2f(r->keeperOffset.z, r->keeperOffset.x);
}

void GKPosition_ComputeAllTargets(Vector4 out[2])
{
    for (int t = 0; t < 2; t++) GKPosition_ComputeTarget(&out[t], t);
}

void GKPosition_UpdateTargets()
{
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        GKPosition_ComputeTarget(&s.target[t], t);
        GKPosition_UpdateAngle(t);
    }
}

void GKPosition_SetPieceCoverPoint(const Vector4 *point, int team, int project, const Vector4 *ball, Vector4 *out)
{
    if (!out) return;
    *out = Vector4{0, 0, 0, 1};
    if (!point || !ValidTeam(team)) return;
    KeeperSituationDistances d{};
    // Same base formula as in open play, but with distances computed for the given point rather
    // than read from the situation record, and with its own side maximum.
    GKIntercept_ComputeDistancesAt(MatchEntities_GetAttackSign(team), team, point, &d);
    *out = CoverBase(team, *point, d.distToOwnGoalLine, d.distToTouchline, GKPOSITION_SETPIECE_SIDE);
    if (!project || !ball) return;
    Vector4 Q;
    // Q comes from the goal-mouth bisector for the ball. The line from ball to Q is lengthened by
    // a factor, and the base point moves to the nearest place on that stretch. Because it is a
    // segment and not an endless line, the result cannot end up behind the ball. Only x and z are
    // replaced.
    Geom_GoalMouthBisectorPoint(MatchEntities_GetAttackSign(team), GKPOSITION_GOAL_LINE, GKPOSITION_SETPIECE_SIDE,
                                ball, &Q, s.coverHalfWidth);
    const Vector4 B{ball->x, 0, ball->z, 1};
    const Vector4 E{B.x + (Q.x - B.x) * GKPOSITION_SETPIECE_EXTEND, 0, B.z + (Q.z - B.z) * GKPOSITION_SETPIECE_EXTEND, 1};
    Vector4 onLine;
    Geom_ClosestPointOnSegment(&B, &E, out, &onLine);
    out->x = onLine.x;
    out->z = onLine.z;
}

// ---- rush conditions -----------------------------------------------------------------------------------

int GKPosition_IsBallInShotRange(int team)
{
    Vector4 R = BallPos();
    int index = -1;
    // When the ball path has a release point, the range is judged from there instead of from the
    // ball's present position.
    if (BallPath_GetReleaseIndex(&index) && index >= 0) {
        const BallPathPoint *p = BallPath_GetPoint(index);
        if (p) R = p->position;
    }
    const float sg = Sign(team);
    // -sg * R.x grows towards the own goal whichever way the team attacks. The box test and the
    // radius around the goal centre must both pass, so a deep ball that is too wide fails.
    const bool nearLine = -sg * R.x > GKPOSITION_SHOT_RANGE_X && fabsf(R.z) < GKPOSITION_SHOT_RANGE_Z;
    const Vector4 G = OwnGoal(team);
    return nearLine && DistSqXZ(R, G) < GKPOSITION_SHOT_RANGE * GKPOSITION_SHOT_RANGE ? 1 : 0;
}

int GKPosition_IsKeeperOffLine(int team)
{
    const float gx = -Sign(team) * GKPOSITION_GOAL_LINE;
    const Vector4 a{gx, 0, -GKPOSITION_GOAL_MOUTH_Z, 1}, b{gx, 0, GKPOSITION_GOAL_MOUTH_Z, 1};
    const Vector4 k = KeeperPos(team);
    Vector4 c;
    // The nearest point is limited to the goal mouth, so a keeper standing on the goal line but
    // wide of it still moves away from it by this measure.
    return Geom_ClosestPointOnSegment(&a, &b, &k, &c) > GKPOSITION_OFF_LINE ? 1 : 0;
}

int GKPosition_IsBallInFrontOfGoal(int team)
{
    const Vector4 b = BallPos();
    const float x = Sign(team) * b.x; // own goal now at x = -52.46
    // Measures from the nearest point of the mouth, not its centre. Ten metres out at z = 8, the
    // sideways part is 8 - 3.72 = 4.28, about 23 degrees, which counts as in front; at z = 15 it
    // is 11.28, about 48 degrees, which does not. The z axis needs no mirroring because the mouth
    // is symmetric.
    const float mz = fminf(fmaxf(b.z, -3.72f), 3.72f);
    const float dx = x + GKPOSITION_GOAL_LINE, dz = b.z - mz;
    // A ball on or behind the goal line is not in front of goal.
    if (dx <= 0.0f) return 0;
    return fabsf(atan2f(dz, dx)) < kPi * 0.25f ? 1 : 0;
}

int GKPosition_IsKeeperInShotTriangle(int team)
{
    // The holder's team is not checked here; GKPosition_UpdateConditions calls this only once it
    // knows an opponent has the ball.
    const Footballer *holder = Possession_GetHolder();
    if (!holder) return 0;
    const Vector4 h = *Footballer_GetPosition(holder);
    const float gx = -Sign(team) * GKPOSITION_GOAL_LINE;
    const Vector4 c1{gx, 0, GKPOSITION_TRIANGLE_Z, 1}, c2{gx, 0, -GKPOSITION_TRIANGLE_Z, 1};
    const Vector4 k = KeeperPos(team);
    // The triangle runs from the holder to two points on the goal line. A keeper outside it is not
    // between the ball and the goal.
    if (!Geom_IsPointInTriangle(&h, &k, &c1, &c2)) return 0;
    const Vector4 G = OwnGoal(team);
    const float keeperSq = DistSqXZ(k, G);
    for (int slot = 1; slot <= 10; slot++) {
        if (!MatchEntities_IsManActive(team, slot)) continue;
        const Footballer *m = MatchEntities_GetMan(team, slot);
        if (!m || !FootballerAnim_IsFree(m)) continue;
        const Vector4 p = *Footballer_GetPosition(m);
        // A free team mate inside the triangle and further out than the keeper is already in the
        // way, so the condition fails. The margin is added to squared distances, so in metres it
        // narrows as the keeper stands further from goal.
        if (Geom_IsPointInTriangle(&h, &p, &c1, &c2) && DistSqXZ(p, G) > keeperSq + GKPOSITION_MATE_MARGIN_SQ) return 0;
    }
    return 1;
}

int GKPosition_IsHolderAimingAtGoal(int team)
{
    const Footballer *holder = Possession_GetHolder();
    if (!holder) return 0;
    const Vector4 h = *Footballer_GetPosition(holder);
    Vector4 dir{};
    Angle_ToUnitVector(&dir, Footballer_GetEndHeading(holder));
    const Vector4 end{h.x + dir.x * GKPOSITION_GOAL_LINE, 0, h.z + dir.z * GKPOSITION_GOAL_LINE, 1};
    const float gx = -Sign(team) * GKPOSITION_GOAL_LINE;
    // The window on the goal line reaches 2 m further on the side across from the holder: from z =
    // -10 it spans -11.72 to 13.72.
    const float lo = h.z <= 0.0f ? -11.72f : -13.72f;
    const float hi = h.z <= 0.0f ? 13.72f : 11.72f;
    const Vector4 a{gx, 0, lo, 1}, b{gx, 0, hi, 1};
    float t = 0.0f, u = 0.0f;
    if (!Geom_IntersectLines(&t, &u, &h, &end, &a, &b)) return 0;
    // t limits the aim to the stretch ahead of the holder, one GKPOSITION_GOAL_LINE long, so a
    // heading away from goal or from too far off fails; u keeps the crossing inside the window.
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f ? 1 : 0;
}

int GKPosition_IsKeeperAtTarget(int team)
{
    // Compares with the stored target, so GKPosition_UpdateTargets has to run first.
    return DistSqXZ(KeeperPos(team), s.target[team]) < GKPOSITION_AT_TARGET_SQ ? 1 : 0;
}

void GKPosition_ClearConditions(int team)
{
    if (!ValidTeam(team)) return;
    int32_t *c = s.conditions[team].c;
    // The at-target entry and the two rule results are not in this list. With the holder entry
    // down, both rules come out false anyway when GKPosition_DecideRush recomputes them.
    for (int i : {GKRUSH_OPPONENT_HOLDS, GKRUSH_SHOT_RANGE, GKRUSH_OFF_LINE, GKRUSH_IN_FRONT, GKRUSH_CONSTANT,
                  GKRUSH_SHOT_TRIANGLE, GKRUSH_AIMING, GKRUSH_ONGOING})
        c[i] = 0;
}

void GKPosition_UpdateConditions(int team)
{
    int32_t *c = s.conditions[team].c;
    c[GKRUSH_OPPONENT_HOLDS] = GKPosition_OpponentHolds(team);
    // Without an opposing holder, or with a save already planned or playing, no rush may start or
    // go on, so the remaining conditions are dropped without being evaluated.
    if (!c[GKRUSH_OPPONENT_HOLDS] || GKPlan_IsKeeperBusy(team)) {
        for (int i = 1; i < GKRUSH_CONDITION_COUNT; i++) c[i] = 0;
        return;
    }
    c[GKRUSH_SHOT_RANGE] = GKPosition_IsBallInShotRange(team);
    c[GKRUSH_OFF_LINE] = GKPosition_IsKeeperOffLine(team);
    c[GKRUSH_CONSTANT] = GKPosition_True();
    c[GKRUSH_IN_FRONT] = GKPosition_IsBallInFrontOfGoal(team);
    c[GKRUSH_SHOT_TRIANGLE] = GKPosition_IsKeeperInShotTriangle(team);
    c[GKRUSH_AIMING] = GKPosition_IsHolderAimingAtGoal(team);
    c[GKRUSH_AT_TARGET] = GKPosition_IsKeeperAtTarget(team);
    // Still the outcome of the previous decision, because GKPosition_DecideRush runs after this.
    c[GKRUSH_ONGOING] = s.aiRush[team];
}

void GKPosition_DecideRush(int team)
{
    int32_t *c = s.conditions[team].c;
    // Only this rule can start a rush, and then the keeper has to be at his target. Once he runs
    // he leaves that spot, so the ongoing flag takes over that part of the test.
    c[GKRUSH_RULE_A] = c[GKRUSH_OPPONENT_HOLDS] && c[GKRUSH_SHOT_RANGE] && c[GKRUSH_SHOT_TRIANGLE] &&
                       c[GKRUSH_AIMING] && c[GKRUSH_IN_FRONT] && (c[GKRUSH_AT_TARGET] || c[GKRUSH_ONGOING]);
    // Can only prolong a rush. It drops the triangle and in-front tests, so a keeper already off
    // his line keeps going when the holder moves round him, as long as the holder still aims at
    // goal from within range.
    c[GKRUSH_RULE_B] = c[GKRUSH_OPPONENT_HOLDS] && c[GKRUSH_SHOT_RANGE] && c[GKRUSH_OFF_LINE] && c[GKRUSH_AIMING] &&
                       c[GKRUSH_ONGOING];
    // This is the refreshed copy, which may not yet show an AI rush started by the last decision.
    // That is why the branch ending a rush also looks at aiRush before clearing the mode.
    const int value = s.keeperModeValue[team];
    GKSave_SetHumanRush(team, value == GKKEEPERMODE_HUMAN_RUSH);
    GKSave_SetAIRush(team, value == GKKEEPERMODE_AI_RUSH);
    // A human rush needs none of the conditions and takes precedence over the AI's; an AI rush
    // also requires the planner's front flag.
    if (value == GKKEEPERMODE_HUMAN_RUSH) {
        s.rushOn[team] = 1;
        GKCaption_SetRushFlag(1);
        s.aiRush[team] = 0;
    } else if ((c[GKRUSH_RULE_A] || c[GKRUSH_RULE_B]) && GKPlan_GetFrontFlag(team)) {
        s.rushOn[team] = 1;
        MatchEntities_SetKeeperMode(team, GKKEEPERMODE_AI_RUSH);
        GKCaption_SetRushFlag(1);
        s.aiRush[team] = 1;
    } else {
        GKCaption_SetRushFlag(0);
        s.rushOn[team] = 0;
        // Only the AI rush's own value is taken back; the action layer's stay.
        if (value == GKKEEPERMODE_AI_RUSH || s.aiRush[team]) MatchEntities_ClearKeeperMode(team);
        s.aiRush[team] = 0;
    }
}

void GKPosition_UpdateRushDecisions()
{
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        // Clearing first matters when the update below is skipped during a penalty or set piece:
        // the rules then fail instead of acting on old conditions.
        GKPosition_ClearConditions(t);
        if (!GKPenaltyDive_IsReleasing(t) && !SetPieceState_IsInProgress()) GKPosition_UpdateConditions(t);
        const KeeperArcRecord *arc = GKCover_GetRecord(t);
        // While the cover record's race flag is up, no decision is taken and the rush state stays
        // as it was.
        if (!arc || !arc->raceFlag) GKPosition_DecideRush(t);
    }
}

// ---- engagement ----------------------------------------------------------------------------------------

int GKPosition_IsKeeperNearestToBall(int team)
{
    const Vector4 b = BallPos();
    const float k = DistSqXZ(KeeperPos(team), b);
    for (int slot = 1; slot <= 10; slot++) {
        if (!MatchEntities_IsManActive(team, slot)) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, team, slot);
        // Only his own active team mates are compared, not opponents, and a tie goes to the
        // keeper.
        if (DistSqXZ(p, b) < k) return 0;
    }
    return 1;
}

namespace {
int FirstAirManIsKeeperOrNone(int team)
{
    for (int slot = 0; slot <= 10; slot++) {
        const Footballer *f = MatchEntities_GetMan(team, slot);
        // Slot 0 is looked at first, so a keeper in the air state wins even when team mates are in
        // it too; with nobody in it the answer is also 1.
        if (f && Footballer_GetBrainState(f) == BRAIN_AIR) return slot == 0;
    }
    return 1;
}

int KeeperPlainTouch(int team)
{
    const Footballer *last = Possession_GetLastContact(nullptr, nullptr);
    // True when the keeper himself touched the ball last and the kick record shows neither of the
    // two listed kinds nor the contact flag. It stops nearness alone from sending him after a ball
    // he has just played.
    if (!last || last != MatchEntities_GetMan(team, 0)) return 0;
    const KickRecord *k = MatchEntities_GetKickRecord(0);
    if (!k) return 1;
    return k->lastKickKind != GKPOSITION_KICK_KIND_A && k->lastKickKind != GKPOSITION_KICK_KIND_B &&
           k->contactFlag2 == 0;
}
} // namespace

void GKPosition_UpdateEngaged()
{
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const KeeperSituation *r = GKIntercept_GetRecord(t);
        // Outside a pass to him, the keeper wants the ball only in open play with neither team in
        // possession. He must then be his team's nearest man without a plain last touch, or face a
        // shot on target with the record's own-area flag set.
        int wish = MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !Possession_HasTeamPossession() &&
                   FirstAirManIsKeeperOrNone(t) && GKPlan_GetOwnPassFlag(t) &&
                   ((GKPosition_IsKeeperNearestToBall(t) && !KeeperPlainTouch(t)) ||
                    (GKAttr_GetShotOnTarget(t) && r && r->inOwnPenaltyArea));
        // A pass aimed at the keeper overrides the conditions above.
        if (Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == t && Possession_GetPassTargetSlot() == 0)
            wish = 1;
        // GKMode hears about changes only, so engageWish must always match what was last sent.
        if (wish != s.engageWish[t]) {
            GKMode_SetKeeperFlags(t, wish);
            s.engageWish[t] = wish;
        }
        const Footballer *k = MatchEntities_GetMan(t, 0);
        const int brain = k ? Footballer_GetBrainState(k) : 0;
        // The wish is a request; this is the actual state, read from the keeper's brain.
        // GKPosition_MoveKeepers leaves an engaged keeper alone.
        s.engaged[t] = brain != BRAIN_NONE && brain != BRAIN_HUMAN_CHASER;
    }
}

// ---- moving --------------------------------------------------------------------------------------------

int GKPosition_PrepareRush(int team, int rushFlag)
{
    // The result tells the caller whether to submit a move request this update. Without a rush the
    // ordinary move always goes ahead.
    if (!rushFlag) return 1;
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return 1;
    if (Possession_HasTeamPossession() && Possession_GetTeam() == team) {
        GKGoalMouth_ClearRush(team);
        return 1;
    }
    const Vector4 k = *Footballer_GetPosition(keeper);
    // Outside his area he sprints through the footballer's own movement, so the stored rush is
    // cleared and 0 keeps a move request from being sent as well.
    if (!PitchZone_IsIn(GKPOSITION_ZONE_OWN_AREA, &k, MatchEntities_GetAttackSign(team))) {
        Footballer_StartSprint(keeper);
        GKGoalMouth_ClearRush(team);
        return 0;
    }
    int slot = -1;
    // The man to rush is the holder or, while an opposing pass is travelling, its receiver. With
    // neither, the rush is cleared and the ordinary move is submitted.
    if (Possession_HasHolder()) slot = Possession_GetHolderSlot();
    else if (Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == 1 - team) slot = Possession_GetPassTargetSlot();
    if (slot < 0) {
        GKGoalMouth_ClearRush(team);
        return 1;
    }
    int changed = 0;
    // Fills the stored rush target, look point and velocity that GKPosition_SubmitMove copies;
    // changed decides whether a request follows.
    GKGoalMouth_UpdateRush(team, slot, &changed, &s.rushTarget[team], &s.rushLook[team], &s.rushVelocity[team]);
    return changed;
}

void GKPosition_SubmitMove(int team, int rushFlag)
{
    KeeperMoveRequest r{};
    GKSave_InitMoveRequest(&r);
    // With a holder the ball's real position is used; a loose ball takes the ball point from the
    // situation record.
    if (Possession_HasHolder()) r.ballPoint = BallPos();
    else GKPosition_GetBallPointTarget(&r.ballPoint, team);
    ClampToPitch(&r.ballPoint);
    r.target = s.target[team];
    ClampToPitch(&r.target);
    // In a stoppage he is told to stay where he is, whatever target was computed.
    if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE) r.target = KeeperPos(team);
    r.rushTarget = s.rushTarget[team];
    r.rushLookPoint = s.rushLook[team];
    r.rushVelocity = s.rushVelocity[team];
    // Both possession flags are 0 when neither team has the ball, so they are not opposites.
    r.ownTeamHolds = Possession_HasTeamPossession() && Possession_GetTeam() == team;
    r.opponentsHold = Possession_HasTeamPossession() && Possession_GetTeam() != team;
    r.rushFlag = rushFlag;
    r.team = team;
    GKSave_SubmitMoveRequest(team, &r);
}

int GKPosition_WalkBackToArea(int team)
{
    // Save execution's moves are steps around the spot; a keeper left far
    // from it (the men's walk-on, a long run out) walks back the way the
    // other men move, unless he is rushing or racing. The arc is still
    // refreshed so the spot he walks to is this frame's.
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper || MatchPhase_GetState() != MATCHSTATE_IN_PLAY || s.rushOn[team]) return 0;
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    if (!arc || arc->raceState == GKCOVER_RACE_RACING || arc->shotStruck) return 0;
    const Vector4 k = *Footballer_GetPosition(keeper);
    Vector4 spot;
    GKCover_GetArcPosition(team, &spot);
    const bool inArea = PitchZone_IsIn(GKPOSITION_ZONE_OWN_AREA, &k, MatchEntities_GetAttackSign(team)) != 0;
    // Inside his area and close enough to the spot, save execution's small steps suffice, and 0
    // lets the normal path continue.
    if (inArea && DistSqXZ(k, spot) <= GKPOSITION_WALK_BACK * GKPOSITION_WALK_BACK) return 0;
    KeeperMoveRequest r{};
    GKSave_InitMoveRequest(&r);
    r.team = team;
    GKCover_Update(&r);
    GKCover_GetArcPosition(team, &spot);
    Footballer_SetTargetPosition(keeper, &spot);
    const Man *man = Footballer_GetMan(keeper);
    // The locomotion action is posted only when the current animation is finishing, or flagged or
    // fresh, so a running one is not cut off. The target is set either way and 1 is returned, so
    // no move request competes with the walk.
    if (man && (AnimProp_IsCurrentFinishing(man) || AnimProp_IsCurrentFlag4OrFresh(man)) && MoveChoice_ChooseMove(keeper))
        ManAction_PostAction(keeper, ACTION_LOCOMOTION);
    return 1;
}

void GKPosition_MoveKeepers()
{
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        if (s.engaged[t]) continue;
        const Footballer *keeper = MatchEntities_GetMan(t, 0);
        if (!keeper) continue;
        const int anim = KeeperAnim(t);
        const bool p21 = AnimProp_Flag21(anim) != 0;
        const bool takingSetPiece = SetPieceState_IsInProgress() && SetPieceState_GetTeam() == t;
        // Flag 21 of the current animation lets him move even when the other tests say no,
        // including a penalty or his team's set piece.
        const bool free = (!takingSetPiece && !GKPenaltyDive_IsReleasing(t) && !GKPenaltyDive_IsKeeperPenaltyTaker(t) &&
                           FootballerAnim_IsFree(keeper)) ||
                          p21;
        const bool keeperHolds = Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == 0;
        const KeeperArcRecord *arc = GKCover_GetRecord(t);
        // The cover record's mid-range flag overrides everything else, even holding the ball or a
        // busy planner.
        const bool moves = (free && !keeperHolds && !GKPlan_IsKeeperBusy(t)) || (arc && arc->midRange);
        if (!moves) {
            GKGoalMouth_ClearRush(t);
            continue;
        }
        ClampToPitch(&s.target[t]);
        if (GKPosition_WalkBackToArea(t)) continue;
        // Only a human rush travels in this flag; an AI rush reaches GKSave through the setter in
        // GKPosition_DecideRush.
        int rushFlag = s.keeperModeValue[t] == GKKEEPERMODE_HUMAN_RUSH;
        const int submit = GKPosition_PrepareRush(t, rushFlag);
        // During a flag 21 animation the request goes out as an ordinary move, and the rush is
        // cleared once it has been sent.
        if (p21) rushFlag = 0;
        if (submit) GKPosition_SubmitMove(t, rushFlag);
        if (p21) GKGoalMouth_ClearRush(t);
    }
}

void GKPosition_Update()
{
    GKPosition_UpdateTargets();
    GKPosition_UpdateRushDecisions();
    GKPosition_UpdateEngaged();
    GKPosition_MoveKeepers();
}
