/*
 * Works out for each team where the goalkeeper should stand between the ball and his goal, and
 * whether he should move there this frame. The spot lies on an arc from one post, through a home
 * point in front of goal, to the other post: a parameter picks the point on the arc, and stepping
 * out or back moves the home point. GKCover_Update drives the frame: it clears the per-frame
 * flags, lets either the stick or the computer path change home and parameter, and derives the
 * move kind last. Both paths write the same record, so the computer's values are saved when the
 * stick takes over and restored after a wait. A free-kick wall, while set, is shuffled or sent to
 * its spots in the same update.
 */
#include "game/keeper/GKCover.h"

#include "Core/graphics/RenderState.h"

#include "game/actions/Action.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PadSlot.h"
#include "game/ai/PitchZone.h"
#include "game/ai/TeamShape.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/BallTypes.h"
#include "game/match/DebugDraw.h"
#include "game/match/FrameTiming.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/FreeKickWall.h"

#include <cmath>
#include <initializer_list>

namespace {

// x runs from goal to goal with 0 at halfway, so a team with attack sign +1 defends the goal at x
// = -52.46, with its posts at z = 3.72 and z = -3.72.
constexpr float kGoalLine = 52.46f;
constexpr float kPost = 3.72f;
constexpr int kPorts = 4;

KeeperArcRecord s_records[2];
// One switch shared by both teams: 1 puts the spot on the arc, 0 puts it at the ball.
// GKCover_ChooseArcParameter sets it afresh on each call, so it reflects the team handled last.
int s_arcMode = 1;
// Per-team wall latches, A for the half of the goal toward the +z post and B for the half toward
// the -z post. A set latch keeps the wall from shuffling again for a keeper in that half.
int s_latchA[2], s_latchB[2];
// For the debug view: the arc search's aim point and the predicted
// goal-line crossing of the last struck shot.
Vector4 s_debugAim{0, 0, 0, 1}, s_debugCrossing{0, 0, 0, 1};
int s_debugCrossingSet;

bool ValidTeam(int t) { return t == 0 || t == 1; }
float Sign(int team) { return (float)MatchEntities_GetAttackSign(team); }

Vector4 KeeperPos(int team)
{
    Vector4 k;
    MatchEntities_GetManPosition(&k, team, 0);
    return k;
}

// Falls back to the pitch centre when there is no ball, so callers need no null check.
Vector4 BallPos()
{
    const BallState *b = MatchEntities_GetBall();
    return b ? b->position : Vector4{0, 0, 0, 1};
}

float DistXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

bool PlayStopped() { return MatchPhase_GetState() == MATCHSTATE_STOPPAGE; }

// Reads goalCentre, which must therefore be set first. With attack sign +1 and a tweak distance of
// 2, home is at x = -50.46.
Vector4 DefaultHome(int team)
{
    const KeeperArcRecord &r = s_records[team];
    return Vector4{r.goalCentre.x + Sign(team) * g_tweak.defaultDistFromGoal, 0, 0, 1};
}

} // namespace

// ---- record --------------------------------------------------------------------------------------------

void GKCover_InitTeam(int team)
{
    if (!ValidTeam(team)) return;
    KeeperArcRecord &r = s_records[team];
    // The race state is the one value carried across the reset, because GKCover_ChooseArcParameter
    // acts on the state the previous frame left.
    const int32_t race = r.raceState;
    r = KeeperArcRecord{};
    r.raceState = race;
    const float gx = -kGoalLine * Sign(team);
    r.goalCentre = Vector4{gx, 0, 0, 0};
    r.postA = Vector4{gx, 0, kPost, 1};
    r.postB = Vector4{gx, 0, -kPost, 1};
    r.home = r.savedHome = DefaultHome(team);
    r.arcParam = r.savedArcParam = 1.0f;
    // The defaults count as a saved state, so the first stick frame after a reset saves nothing
    // and the end of the wait brings back the default home and parameter 1.
    r.savedValid = 1;
    // -1 means no wall men: the loops over 0..wallLast then do nothing.
    r.wallLast = -1;
    r.moveKind = GKCOVER_MOVE_HELD;
    s_arcMode = 1;
}

void GKCover_Init()
{
    for (int t = 0; t < 2; t++) {
        s_latchA[t] = s_latchB[t] = 0;
        s_debugCrossingSet = 0;
        // Must come before GKCover_InitTeam, which keeps whatever race state it finds.
        s_records[t].raceState = GKCOVER_RACE_NORMAL;
        GKCover_InitTeam(t);
    }
}

KeeperArcRecord *GKCover_GetRecord(int team) { return ValidTeam(team) ? &s_records[team] : nullptr; }
int GKCover_GetArcMode() { return s_arcMode; }
void GKCover_OnWallSetup() {}
float GKCover_GetStickSpeed() { return g_tweak.rightStickMoveSpeed; }
void GKCover_BeginFrame(KeeperArcRecord *r)
{
    if (!r) return;
    r->moveNeeded = 0;
    r->execFlag = 0;
}

// Copies the computer's home and parameter before the stick alters them. savedValid then stops
// later stick frames from overwriting the copy with the human's values. The team is not checked
// here and must be 0 or 1.
void GKCover_SaveAIState(int team)
{
    KeeperArcRecord &r = s_records[team];
    r.savedHome = r.home;
    r.savedArcParam = r.arcParam;
    r.savedValid = 1;
}

void GKCover_RestoreAIState(int team)
{
    KeeperArcRecord &r = s_records[team];
    // With a wall set, the current home and parameter stay. The saved pair is spent either way, so
    // the next stick frame takes a new copy.
    if (!r.wallMode) {
        r.home = r.savedHome;
        r.arcParam = r.savedArcParam;
    }
    r.savedValid = 0;
}

void GKCover_ResetHome(int team) { s_records[team].home = DefaultHome(team); }

// ---- geometry ------------------------------------------------------------------------------------------

void GKCover_ShiftX(Vector4 *v, float dx)
{
    if (v) v->x += dx;
}

// Blends post and home with sine weights: m = 0 gives weights 1 and 0, the post itself, and m = 1
// gives home. In between, the weights need not add up to 1, so both points must be relative to the
// goal centre; with pitch coordinates the curve would be scaled about the halfway line instead.
void GKCover_Slerp(Vector4 *out, const Vector4 *home, const Vector4 *post, float m)
{
    const float st = sinf(GKCOVER_SLERP_THETA);
    const float a = sinf((1.0f - m) * GKCOVER_SLERP_THETA) / st, b = sinf(m * GKCOVER_SLERP_THETA) / st;
    out->x = a * post->x + b * home->x;
    out->z = a * post->z + b * home->z;
    out->y = 0.0f;
    out->w = 1.0f;
}

// More than a getter: it writes the clamped parameter back and, when the spot is the ball, can set
// positioning flags in the record. Code that must leave the record alone uses SpotForView.
void GKCover_GetArcPosition(int team, Vector4 *out)
{
    if (!out) return;
    if (!ValidTeam(team)) {
        *out = Vector4{0, 0, 0, 1};
        return;
    }
    KeeperArcRecord &r = s_records[team];
    if (!s_arcMode) {
        const Vector4 b = BallPos();
        *out = Vector4{b.x, 0, b.z, 1};
        if (!r.shotStruck) {
            r.aiPositioning = 1;
            r.followBall = 1;
        }
        return;
    }
    r.arcParam = fminf(fmaxf(r.arcParam, GKCOVER_ARC_MIN), GKCOVER_ARC_MAX);
    const float gx = r.goalCentre.x;
    Vector4 home = r.home, post = r.arcParam <= 1.0f ? r.postA : r.postB;
    // 0 is the +z post, 1 is home and 2 the -z post. A parameter of 1.4 uses postB with m = 0.6,
    // the mirror image of 0.6 on postA's side.
    const float m = r.arcParam <= 1.0f ? r.arcParam : 2.0f - r.arcParam;
    GKCover_ShiftX(&home, -gx);
    GKCover_ShiftX(&post, -gx);
    GKCover_Slerp(out, &home, &post, m);
    GKCover_ShiftX(out, gx);
}

int GKCover_IsNear(const Vector4 *a, const Vector4 *b) { return GKCover_CompareAxes(a, b, GKCOVER_NEAR); }

// Tests each axis on its own, so this is a square and not a circle: points apart by the full limit
// on both x and z still pass. Height is ignored.
int GKCover_CompareAxes(const Vector4 *a, const Vector4 *b, float limit)
{
    return fabsf(a->x - b->x) <= limit && fabsf(a->z - b->z) <= limit ? 1 : 0;
}

// A null point tests the keeper himself, with limits 2 units tighter on each axis than for a given
// point, so he stops short of the edge. With attack sign +1, a ball at x = -36 is inside (36 >=
// 35.83), while a keeper there is not (36 < 37.83). There is no limit behind the goal line.
int GKCover_IsInOwnArea(int team, const Vector4 *point)
{
    const Vector4 p = point ? *point : KeeperPos(team);
    const float zLimit = point ? 20.22f : 18.22f;
    const float fromHalfway = point ? 35.83f : 37.83f;
    return fabsf(p.z) <= zLimit && -Sign(team) * p.x >= fromHalfway ? 1 : 0;
}

// Scales the length of one run animation to the distance: 20 frames that cover 4 units make 50
// frames for a ball 10 units away. Returns -1 when no estimate is possible, so callers must test
// for a negative value before comparing times.
float GKCover_FramesToReach(const Footballer *man, const Vector4 *ball)
{
    if (!man || !ball) return -1.0f;
    AnimInfo info{};
    if (!AnimBank_GetInfo(&info, GKCOVER_RACE_ANIM)) return -1.0f;
    const float travel = sqrtf(info.displacement.x * info.displacement.x + info.displacement.z * info.displacement.z);
    if (travel <= 0.0f) return -1.0f;
    return (float)info.frameCount * DistXZ(*Footballer_GetPosition(man), *ball) / travel;
}

// ---- home and arc steps --------------------------------------------------------------------------------

namespace {
// Folds the current arc spot into home before stepping one stick-speed length toward the target.
// The parameter then becomes 1, where spot and home are the same point; keeping the old parameter
// would apply the sideways offset a second time.
void MoveHome(int team, const Vector4 *toward)
{
    KeeperArcRecord &r = s_records[team];
    r.moveNeeded = 1;
    Vector4 spot;
    GKCover_GetArcPosition(team, &spot);
    r.home = spot;
    Vector4 d{toward->x - r.home.x, 0, toward->z - r.home.z, 0};
    Geom_NormaliseXZ(&d, &d);
    r.home.x += d.x * GKCover_GetStickSpeed();
    r.home.z += d.z * GKCover_GetStickSpeed();
    r.arcParam = 1.0f;
}
} // namespace

// Returns 0 without moving anything once a shot is struck or when the keeper is outside his own
// area. GKCover_RaceForBall relies on that result to call off a race.
int GKCover_StepOut(int team, const Vector4 *toward)
{
    if (!ValidTeam(team) || !toward) return 0;
    if (s_records[team].shotStruck || !GKCover_IsInOwnArea(team, nullptr)) return 0;
    MoveHome(team, toward);
    return 1;
}

// Has none of the refusals of GKCover_StepOut, so a keeper can be brought back whatever the state
// of the shot or his position.
void GKCover_StepBack(int team, const Vector4 *toward)
{
    if (ValidTeam(team) && toward) MoveHome(team, toward);
}

namespace {
// Moves the parameter one step toward a post, or, at the limit, reports whether the keeper has
// arrived. At a stick speed of 0.5 a step is 0.1, so going from home to a post takes ten steps.
void ShiftArc(int team, int stick, bool down)
{
    KeeperArcRecord &r = s_records[team];
    float lo = 0.0f, hi = 2.0f;
    if (stick) {
        Vector4 g = r.goalCentre;
        const float d = DistXZ(KeeperPos(team), g);
        // The further the keeper is from goal, the less of the arc the stick may use: 0.7 to 1.3
        // when far, 0.4 to 1.6 at middle range and the full 0 to 2 close in.
        if (d >= GKCOVER_FAR_FROM_GOAL) lo = 0.7f, hi = 1.3f;
        else if (d >= GKCOVER_MID_FROM_GOAL) lo = 0.4f, hi = 1.6f;
    }
    const float step = 0.2f * GKCover_GetStickSpeed();
    const bool beyond = down ? r.arcParam > lo : r.arcParam < hi;
    if (beyond) {
        r.moveNeeded = 1;
        r.atPosition = 0;
        r.arcParam = down ? fmaxf(r.arcParam - step, lo) : fminf(r.arcParam + step, hi);
        r.arcParam = fminf(fmaxf(r.arcParam, 0.0f), 2.0f);
        return;
    }
    Vector4 spot;
    GKCover_GetArcPosition(team, &spot);
    const Vector4 k = KeeperPos(team);
    // At the limit the parameter no longer changes, but the keeper may still be on his way, so the
    // move goes on until he is near the spot.
    if (stick && !GKCover_IsNear(&k, &spot)) {
        r.moveNeeded = 1;
        return;
    }
    r.atPosition = 1;
}
} // namespace

// Down lowers the parameter, toward the +z post; GKCover_ShiftArcUp goes toward the -z post. A
// non-zero stick turns on the distance limits and the arrival test.
void GKCover_ShiftArcDown(int team, int stick)
{
    if (ValidTeam(team)) ShiftArc(team, stick, true);
}
void GKCover_ShiftArcUp(int team, int stick)
{
    if (ValidTeam(team)) ShiftArc(team, stick, false);
}

// ---- computer ------------------------------------------------------------------------------------------

namespace {
// The side whose man struck the ball last frame: the last kicker of a shot,
// or, at a penalty (whose kick the shot statistics may not record), the
// last man to touch it.
int ShooterTeam()
{
    if (!SetPieceState_IsPenaltySituation()) return TeamStats_GetLastKickerRef().team;
    int known = 0;
    const ManRef toucher = Possession_GetLastToucherRef(&known);
    return known ? toucher.team : -1;
}
} // namespace

// Marks a shot as struck at this team's keeper. Only a touch in the last frame counts, and the
// kick must be of a shot kind unless a penalty is on. The mark then blocks stepping out, racing
// and stick movement until a team has possession or the record is reset.
void GKCover_CheckShot(int team)
{
    if (!ValidTeam(team) || !Possession_WasTouchedLastFrame()) return;
    if (!TeamStats_IsShotKind(TeamStats_GetLastKickKind()) && !SetPieceState_IsPenaltySituation()) return;
    // Both teams run the check each frame: a shot is only struck at the
    // keeper whose goal it is aimed at, never at the shooter's own keeper.
    if (ShooterTeam() == team) return;
    GKSaveDecision_OnShot(team);
    s_records[team].shotStruck = 1;
}

void GKCover_ChooseArcParameter(int team)
{
    KeeperArcRecord &r = s_records[team];
    const float kept = r.arcParam;
    s_arcMode = 1;
    // Has to come before the shot check, so that an old shot is cleared without wiping out one
    // struck in this frame.
    if (r.shotStruck && Possession_HasTeamPossession()) r.shotStruck = 0;
    GKCover_CheckShot(team);
    // A keeper who stepped out last frame keeps his parameter, since a new search would undo the
    // sideways shift made then. GKCover_StepTowardBall runs after this and refreshes the state.
    if (r.raceState == GKCOVER_RACE_STEPPING_OUT || PlayStopped()) return;
    if (SetPieceState_IsInProgress()) {
        // For a corner the keeper stands at home; during other set pieces the parameter stays as
        // it was.
        if (SetPieceState_GetRestartType() == GKCOVER_RESTART_CORNER) r.arcParam = 1.0f;
    } else {
        const Vector4 B = BallPos();
        const float bx = B.x - r.goalCentre.x, bz = B.z - r.goalCentre.z;
        if (bx * bx + bz * bz < GKCOVER_ARC_SEARCH_RANGE_SQ) {
            Vector4 A{r.goalCentre.x, 0, 0, 1};
            if (r.shotStruck) {
                // Once a shot is struck, the aim moves from the goal centre to the height and side
                // of a point on the watched path, placed on the goal line.
                const Vector4 p = GKShotWatch_GetPathPoint(26);
                A = Vector4{r.goalCentre.x, p.y, p.z, 1};
                s_debugCrossing = A;
                s_debugCrossingSet = 1;
            }
            s_debugAim = A;
            // The spot is the arc point on the ball's line to the aim: of
            // the points seen from the ball within the tolerance of the
            // aim's direction, the nearest to it. (Taking the first point
            // of the band from the +z post and then leading it 0.2 toward
            // the -z post, or 0.15 back, put the spot up to 1.8 m across
            // the line, on the side away from the ball.)
            // Only points on the ball's side of the aim count: with the
            // ball level with the goal line both posts lie on its line to
            // the goal centre, and the far one is behind the aim.
            const float a = fabsf(atan2f(A.x - B.x, A.z - B.z));
            const float abx = A.x - B.x, abz = A.z - B.z, ab2 = abx * abx + abz * abz;
            bool hit = false;
            float best = GKCOVER_ARC_SEARCH_TOLERANCE, bestC = kept;
            for (int i = 0; i * GKCOVER_ARC_SEARCH_STEP < 2.0f; i++) {
                const float C = (float)i * GKCOVER_ARC_SEARCH_STEP;
                // GKCover_GetArcPosition reads the parameter from the record, so the search uses
                // the field as scratch and must write a final value after the loop.
                r.arcParam = C;
                Vector4 S;
                GKCover_GetArcPosition(team, &S);
                // Compares the projection on the ball-to-aim line with that line's squared length.
                // With the aim 10 away the limit is 100: a point 8 along gives 80 and stays, one
                // 12 along gives 120 and is skipped.
                if ((S.x - B.x) * abx + (S.z - B.z) * abz > ab2) continue;
                const float off = fabsf(fabsf(atan2f(S.x - B.x, S.z - B.z)) - a);
                if (off < best) {
                    best = off;
                    bestC = C;
                    hit = true;
                }
            }
            r.arcParam = bestC;
            // When no arc point lies close enough to the line, the old parameter is kept and the
            // spot becomes the ball's own position.
            if (!hit) {
                r.arcParam = kept;
                s_arcMode = 0;
            }
        } else {
            r.arcParam = 1.0f;
        }
    }
    Vector4 spot;
    GKCover_GetArcPosition(team, &spot);
    const Vector4 k = KeeperPos(team);
    if (!GKCover_IsNear(&k, &spot)) r.moveNeeded = 1;
}

// Decides whether the keeper goes for a ball in his area by comparing his frames to reach it with
// those of his own defenders and the opposing forwards. It starts from the normal state, so each
// early return also ends an earlier race.
void GKCover_RaceForBall(int team)
{
    KeeperArcRecord &r = s_records[team];
    r.raceState = GKCOVER_RACE_NORMAL;
    const Vector4 B = BallPos();
    const bool ownHolds = Possession_HasTeamPossession() && Possession_GetTeam() == team;
    if (!GKCover_IsInOwnArea(team, &B) || r.shotStruck || ownHolds || r.wallMode) return;
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const float k = GKCover_FramesToReach(keeper, &B);
    float t1 = GKCOVER_RACE_NONE, t2 = GKCOVER_RACE_NONE;
    int forward = -1;
    for (int slot = 1; slot <= 10; slot++) {
        if (MatchEntities_IsManActive(team, slot)) {
            const int role = TeamShape_GetRole(team, slot);
            if (role >= SHAPE_ROLE_FULL_BACK && role <= SHAPE_ROLE_WING_BACK) {
                const float t = GKCover_FramesToReach(MatchEntities_GetMan(team, slot), &B);
                // Negative times mean no estimate and must not win the comparison.
                if (t >= 0.0f && t < t1) t1 = t;
            }
        }
        if (MatchEntities_IsManActive(1 - team, slot)) {
            const int role = TeamShape_GetRole(1 - team, slot);
            if (role >= SHAPE_ROLE_STRIKER && role <= SHAPE_ROLE_WIDE_ATTACKER) {
                const float t = GKCover_FramesToReach(MatchEntities_GetMan(1 - team, slot), &B);
                if (t >= 0.0f && t < t2) {
                    t2 = t;
                    forward = slot;
                }
            }
        }
    }
    r.raceFlag = 0;
    if (k < 0.0f) return;
    // He goes when he beats both groups: at 30 frames against a defender's 45 and a forward's 40,
    // he races. If the step out is refused, the state falls back to normal and the record notes
    // that he was blocked.
    if (k < t1 && k < t2) {
        r.raceState = GKCOVER_RACE_RACING;
        if (!GKCover_StepOut(team, &B)) {
            r.raceState = GKCOVER_RACE_NORMAL;
            r.raceBlocked = 1;
        }
        return;
    }
    const bool opponentsHold = Possession_HasTeamPossession() && Possession_GetTeam() != team;
    // Even when he would not be first, he rushes if opponents have the ball, one of their forwards
    // could be timed and his own time is under the limit.
    if (k < GKCOVER_RACE_FRAMES_LIMIT && forward >= 0 && opponentsHold) {
        r.raceFlag = 1;
        GKSave_SetAIRush(team, 1);
        r.raceState = GKCOVER_RACE_RACING;
        if (!GKCover_StepOut(team, &B)) r.raceState = GKCOVER_RACE_NORMAL;
    }
}

void GKCover_StepTowardBall(int team)
{
    KeeperArcRecord &r = s_records[team];
    if (r.shotStruck || r.wallMode) return;
    // A race takes precedence: it has already moved home toward the ball, and the step below would
    // move it again.
    GKCover_RaceForBall(team);
    if (r.raceState == GKCOVER_RACE_RACING) return;
    if (r.stepOutAllowed) {
        r.raceState = GKCOVER_RACE_STEPPING_OUT;
        const Vector4 B = BallPos();
        Vector4 D{B.x - r.goalCentre.x, 0, B.z - r.goalCentre.z, 0};
        const float len = sqrtf(D.x * D.x + D.z * D.z);
        // He comes out 1 unit for every n the ball is from the goal centre: with n = 5 and the
        // ball 20 away, the target is 4 units out on the line to the ball. An n of zero or less
        // gives 0 and avoids the division.
        const float n = g_tweak.move1MtrForEveryNMtrs;
        const float out = n > 0.0f ? len / n : 0.0f;
        Geom_NormaliseXZ(&D, &D);
        const Vector4 T{r.goalCentre.x + out * D.x, 0, r.goalCentre.z + out * D.z, 1};
        const Vector4 k = KeeperPos(team);
        if (fabsf(T.x - k.x) > GKCOVER_NEAR) GKCover_StepOut(team, &T);
        if (fabsf(T.z - k.z) > GKCOVER_NEAR) {
            // A lower parameter lies toward +z, so a target at greater z means shifting down. This
            // follows GKCover_StepOut because that call sets the parameter to 1.
            if (T.z > k.z) GKCover_ShiftArcDown(team, 0);
            else GKCover_ShiftArcUp(team, 0);
        }
    }
    // With neither a race nor a step out, home returns to its default, so an earlier advance does
    // not linger.
    if (r.raceState != GKCOVER_RACE_RACING && !r.stepOutAllowed && !r.shotStruck) GKCover_ResetHome(team);
}

// Under computer control the keeper is free to move to the spot. After stick use the same choices
// are made, but atPosition holds him still until the wait is over.
void GKCover_UpdateWithoutStick(int team)
{
    KeeperArcRecord &r = s_records[team];
    if (r.aiControl) {
        if (!r.wallMode) {
            GKCover_ChooseArcParameter(team);
            GKCover_StepTowardBall(team);
            // A racing keeper, or one facing a struck shot, is not flagged for ordinary
            // positioning.
            if (r.raceState != GKCOVER_RACE_RACING && !r.shotStruck) r.aiPositioning = 1;
        }
        r.atPosition = 0;
        return;
    }
    r.waitTimer += (uint32_t)FrameTiming_GetMsPerFrame();
    if (!r.wallMode) {
        GKCover_ChooseArcParameter(team);
        GKCover_StepTowardBall(team);
    }
    r.atPosition = 1;
    // The timer counts milliseconds and the tweak is in seconds: at 20 ms a frame, a wait of 2
    // seconds lasts 100 frames. Control then returns to the computer with its saved home and
    // parameter.
    if ((float)r.waitTimer * 0.001f >= g_tweak.secondsToWaitReturnToAi) {
        GKCover_RestoreAIState(team);
        r.aiControl = 1;
        r.waitTimer = 0;
    }
}

// ---- human ---------------------------------------------------------------------------------------------

void GKCover_ReadStick(int team, Vector4 *out)
{
    // The first active port that belongs to the team supplies the stick. With none, the result is
    // zero on both axes, which GKCover_Update treats as no stick input.
    if (!out) return;
    *out = Vector4{0, 0, 0, 1};
    if (!ValidTeam(team)) return;
    for (int port = 0; port < kPorts; port++) {
        if (!PadSlot_IsActive(port) || PadSlot_GetTeam(port) != team) continue;
        MatchPadRecord rec{};
        MatchHost_Get()->getPortRecord(port, &rec);
        float y = rec.amount[GKCOVER_STICK_Y_ACTION];
        if (Sign(team) < 0.0f) y = -y;
        *out = Vector4{rec.amount[GKCOVER_STICK_X_ACTION], 0, y, 1};
        return;
    }
}

// Takes control from the computer, then applies the sideways part before the forward or back part,
// because stepping folds the shifted spot into home. Control changes hands even when the movement
// itself is refused by a stoppage, a struck shot or a position outside the area.
void GKCover_ApplyStick(int team, float sx, float sy, KeeperMoveRequest *request)
{
    KeeperArcRecord &r = s_records[team];
    r.atPosition = 0;
    r.aiControl = 0;
    // The wait runs from the last stick frame: a wait already running
    // (after a re-initialisation) starts again.
    r.waitTimer = 0;
    // Done once, on the first stick frame, before anything below changes home or the parameter.
    if (!r.savedValid) GKCover_SaveAIState(team);
    if (request) request->stickMoved = 1;
    if (PlayStopped() || r.shotStruck) return;
    if (!GKCover_IsInOwnArea(team, nullptr)) {
        r.outOfArea = 1;
        return;
    }
    if (r.wallMode) {
        r.aiControl = 0;
        r.atPosition = 1;
    }
    if (sx < -GKCOVER_STICK_SIDE) GKCover_ShiftArcDown(team, 1);
    else if (sx > GKCOVER_STICK_SIDE) GKCover_ShiftArcUp(team, 1);
    // At a penalty the keeper may move along the arc but not step off his line.
    if (SetPieceState_IsPenaltySituation()) return;
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == GKCOVER_RESTART_5) return;
    if (sy < -GKCOVER_STICK_FORWARD) {
        const Vector4 B = BallPos();
        GKCover_StepOut(team, &B);
    } else if (sy > GKCOVER_STICK_FORWARD) {
        GKCover_ResetHome(team);
        // A copy is needed: GKCover_StepBack overwrites the record's home before it reads the
        // target, so a pointer to that field would give a direction of zero length.
        const Vector4 home = r.home;
        GKCover_StepBack(team, &home);
    }
}

// ---- wall ----------------------------------------------------------------------------------------------

int GKCover_ShuffleWall(int team)
{
    // Splits the triangle from the ball to the posts at the goal centre and counts the wall men in
    // each half. If the keeper shares his half with any of them, the wall moves one step toward
    // the other post. Returns 1 when it moved, and 0 also when he is in neither half.
    KeeperArcRecord &r = s_records[team];
    const Vector4 ball = BallPos();
    const Vector4 G{r.goalCentre.x, 0, 0, 1};
    const Vector4 k = KeeperPos(team);
    const int last = r.wallLast < 10 ? r.wallLast : 10;
    int nA = 0, nB = 0;
    for (int i = 0; i <= last; i++) {
        Vector4 p;
        MatchEntities_GetManPosition(&p, team == 0 ? 0 : 1, r.wallSlots[i]);
        if (Geom_IsPointInTriangle(&ball, &p, &r.postA, &G)) nA++;
        if (Geom_IsPointInTriangle(&ball, &p, &r.postB, &G)) nB++;
    }
    const bool inA = Geom_IsPointInTriangle(&ball, &k, &r.postA, &G) != 0;
    const bool inB = Geom_IsPointInTriangle(&ball, &k, &r.postB, &G) != 0;
    int &lA = s_latchA[team], &lB = s_latchB[team];
    float shift = 0.0f;
    bool testA = true;
    // Both latches are set once the keeper has been in each half without needing a move. The one
    // for his present half is released, so the wall can react to him again.
    if (lA && lB) {
        if (inB) lB = 0;
        else lA = 0;
    }
    if (!(lA && lB)) {
        // With two men in the keeper's B half, each call moves the wall toward +z until none is
        // left there. Then latch B is set and the wall rests, even if a man comes back into that
        // half. A move for half A is what clears B again, and the other way round.
        if (inB && nB >= 1 && lB == 0) {
            lA = 0;
            shift = GKCOVER_WALL_STEP;
            testA = false;
        } else if (inB) {
            lB = 1;
            testA = false;
        }
    }
    if (testA && shift == 0.0f) {
        if (inA && nA >= 1 && lA == 0) {
            lB = 0;
            shift = -GKCOVER_WALL_STEP;
        } else if (inA) {
            lA = 1;
        }
    }
    if (shift == 0.0f) return 0;
    for (int i = 0; i <= last; i++) {
        // The stored spot moves with the man; otherwise GKCover_SendWallToSpots would send him
        // back to where he was.
        r.wallSpots[i].z += shift;
        Footballer *f = MatchEntities_GetMan(team, r.wallSlots[i]);
        if (!f) continue;
        Footballer_SetPosition(f, &r.wallSpots[i]);
        if (Man *man = Footballer_GetMan(f)) ManAnim_Play(man, 4, GKCOVER_WALL_SHUFFLE_ANIM, nullptr);
    }
    return 1;
}

int GKCover_ShuffleWallIfSet(KeeperArcRecord *record, KeeperMoveRequest *request)
{
    if (!record || !record->wallMode || !request || !ValidTeam(request->team)) return 0;
    return GKCover_ShuffleWall(request->team);
}

// Gives each wall man his spot as target. Members of a running wall get the target too, but not
// the action request.
void GKCover_SendWallToSpots(int team)
{
    KeeperArcRecord &r = s_records[team];
    for (int i = 0; i <= r.wallLast && i < 11; i++) {
        Footballer *f = MatchEntities_GetMan(team, r.wallSlots[i]);
        if (!f) continue;
        Footballer_SetTargetPosition(f, &r.wallSpots[i]);
        // A man the running wall animates takes his step from the wall: a
        // turn posted over it would replace his forming, standing or jump
        // every frame, and the wall would never stand.
        if (FreeKickWall_IsActive() && FreeKickWall_GetTeam() == team && FreeKickWall_GetMemberOf(r.wallSlots[i]) >= 0)
            continue;
        Action_Request224(f);
    }
}

// ---- per frame -----------------------------------------------------------------------------------------

void GKCover_Update(KeeperMoveRequest *request)
{
    if (!request || !ValidTeam(request->team)) return;
    const int team = request->team;
    KeeperArcRecord &r = s_records[team];
    // While the keeper is engaged, his own pass is flagged or a keeper holds the ball, the record
    // is put back to its defaults each frame, which also drops a struck shot and any stick
    // control.
    if (GKPosition_IsKeeperEngaged(team) || GKPlan_GetOwnPassFlag(team) || MatchEntities_IsKeeperHolding()) {
        GKCover_InitTeam(team);
        return;
    }
    const int type = SetPieceState_GetRestartType();
    if ((SetPieceState_IsInProgress() || MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING) &&
        (type == GKCOVER_RESTART_GOAL_KICK || type == GKCOVER_RESTART_KEEPER_BALL || type == GKCOVER_RESTART_9)) {
        GKCover_InitTeam(team);
        return;
    }
    r.outOfArea = 0;
    r.aiPositioning = 0;
    const Vector4 B = BallPos();
    const int mode = GKMode_Get(team);
    r.stepOutAllowed = !SetPieceState_IsInProgress() &&
                       PitchZone_IsIn(GKPOSITION_ZONE_OWN_AREA, &B, MatchEntities_GetAttackSign(team)) &&
                       (mode == GKMODE_APPROACH || mode == GKMODE_WIDE_WEDGE);
    Vector4 stick;
    GKCover_ReadStick(team, &stick);
    GKCover_BeginFrame(&r);
    // Wall mode ends with the set piece, before the wall code below can use it.
    if (!SetPieceState_IsInProgress()) r.wallMode = 0;
    int wallMoved = 0;
    if (r.wallMode) wallMoved = GKCover_ShuffleWallIfSet(&r, request);
    request->stickMoved = 0;
    const bool penalty = SetPieceState_IsPenaltySituation() != 0;
    if (stick.x == 0.0f && stick.z == 0.0f) {
        // A wall shuffled in this frame has already been placed on its new spots.
        if (!wallMoved && r.wallMode) GKCover_SendWallToSpots(team);
        // At a penalty the computer does not reposition the keeper; only the shot check still
        // runs, so that the kick is noticed.
        if (!penalty) GKCover_UpdateWithoutStick(team);
        else GKCover_CheckShot(team);
    } else if (!(penalty && SetPieceState_GetPenaltyStep() == 0)) {
        GKCover_ApplyStick(team, stick.x, stick.z, request);
    }
    // Decided last, from the flags set above: needing a move is not enough, because atPosition
    // overrides it for a keeper who has arrived or is waiting for the computer to take over.
    if (r.moveNeeded && !r.atPosition) r.moveKind = GKCOVER_MOVE_TO_SPOT;
    else r.moveKind = penalty ? GKCOVER_MOVE_PENALTY : GKCOVER_MOVE_HELD;
}

namespace {
// The spot as GKCover_GetArcPosition gives it, without its write-backs.
Vector4 SpotForView(const KeeperArcRecord &r)
{
    if (!s_arcMode) {
        const Vector4 b = BallPos();
        return Vector4{b.x, 0, b.z, 1};
    }
    const float p = fminf(fmaxf(r.arcParam, GKCOVER_ARC_MIN), GKCOVER_ARC_MAX);
    Vector4 home = r.home, post = p <= 1.0f ? r.postA : r.postB, out;
    GKCover_ShiftX(&home, -r.goalCentre.x);
    GKCover_ShiftX(&post, -r.goalCentre.x);
    GKCover_Slerp(&out, &home, &post, p <= 1.0f ? p : 2.0f - p);
    GKCover_ShiftX(&out, r.goalCentre.x);
    return out;
}

} // namespace

void GKCover_DrawCircle(const Vector4 *at, uint32_t colour)
{
    if (!at) return;
    DebugColour c;
    DebugDraw_SetSolidColour(&c, colour);
    const DebugAnchor anchor{DEBUGANCHOR_POINT, ManRef{0, 0}, at};
    const DebugArc arc{0.0f, 2.0f * 3.14159265f, GKCOVER_VIEW_RADIUS, c};
    DebugDraw_GroundArc(&anchor, &arc);
}

// Works on copies, so flattening both ends to the view height leaves the caller's points
// unchanged.
void GKCover_DrawLine(const Vector4 *from, const Vector4 *to, uint32_t colour)
{
    if (!from || !to) return;
    DebugColour c;
    DebugDraw_SetSolidColour(&c, colour);
    Vector4 a = *from, b = *to;
    a.y = b.y = GKCOVER_VIEW_HEIGHT;
    DebugDraw_Line(&a, &b, &c);
}

void GKCover_DrawDebug()
{
    // The previous depth settings are kept and put back at the end, so later drawing is
    // unaffected.
    const uint32_t zTest = RenderState_SetZEnable(0), zWrite = RenderState_SetZWriteEnable(0);
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const KeeperArcRecord &r = s_records[t];
        // The two halves of the arc, post to home.
        for (const Vector4 *postPtr : {&r.postA, &r.postB}) {
            Vector4 home = r.home, post = *postPtr, prev{};
            GKCover_ShiftX(&home, -r.goalCentre.x);
            GKCover_ShiftX(&post, -r.goalCentre.x);
            // Step 0 is the post and the last step is home, so each half is drawn as
            // GKCOVER_VIEW_STEPS straight pieces. The first point has no predecessor and draws
            // nothing.
            for (int i = 0; i <= GKCOVER_VIEW_STEPS; i++) {
                Vector4 q;
                GKCover_Slerp(&q, &home, &post, (float)i / (float)GKCOVER_VIEW_STEPS);
                GKCover_ShiftX(&q, r.goalCentre.x);
                if (i > 0) GKCover_DrawLine(&prev, &q, GKCOVER_VIEW_RED);
                prev = q;
            }
        }
        const Vector4 k = KeeperPos(t), b = BallPos(), spot = SpotForView(r);
        GKCover_DrawCircle(&spot, GKCOVER_VIEW_RED);
        GKCover_DrawCircle(&k, GKCOVER_VIEW_YELLOW);
        GKCover_DrawCircle(&b, GKCOVER_VIEW_CYAN);
        for (int i = 0; i <= r.wallLast && i < 11; i++) GKCover_DrawCircle(&r.wallSpots[i], GKCOVER_VIEW_GREY);
        GKCover_DrawLine(&k, &b, GKCOVER_VIEW_RED);
    }
    if (s_debugCrossingSet) GKCover_DrawCircle(&s_debugCrossing, GKCOVER_VIEW_GREEN);
    // The view is drawn over the scene, never hidden by it.
    RenderState_SetZWriteEnable(zWrite);
    RenderState_SetZEnable(zTest);
}

const Vector4 *GKCover_GetDebugAim() { return &s_debugAim; }
// Null until a search has run with a struck shot. The point then stays available after the shot is
// over, until GKCover_Init clears it.
const Vector4 *GKCover_GetDebugCrossing() { return s_debugCrossingSet ? &s_debugCrossing : nullptr; }
