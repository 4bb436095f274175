/*
 * Keeps, for each team, a record of how the predicted ball path threatens its goal and what its
 * keeper could reach of it. GKAttr_Init builds one reach box from the save animations; each update
 * then rebuilds a record from the shot watch's path points, the ball, possession and the men's
 * animations. Geometry around a keeper is done in his own frame: GKAttr_FrameForHeading makes the
 * matrix, GKAttr_ToLocal applies it. The path points are read as they stand, so the shot watch has
 * to be updated first.
 */
#include "game/keeper/GKAttr.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ActionAnimData.h"
#include "game/ai/PitchZone.h"
#include "game/characters/AnimBank.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kGoalLine = 52.46f;
constexpr float kTouchline = 34.8025f;

// The records are indexed by team number; both teams share the one box. Static storage starts at
// zero, and a zero box contains no point.
struct State {
    KeeperShotSituation records[2];
    KeeperReachBox box;
    Vector4 debugCrossing;
    int initialised;
} s;

bool ValidTeam(int team) { return MatchEntities_IsValidTeam(team); }

int AnimOf(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

// 32-bit binary angle wrap into -pi..pi.
float Wrap(float a)
{
    // One turn is 2^24 units here, and the shift by 8 makes it 2^32, so whole turns fall off the
    // top and the sign bit picks the half. 4.712389 (three quarters of a turn) becomes 0xC0000000,
    // negative as a signed value, and comes back as about -1.5708.
    const int32_t bam = (int32_t)(a * 2670176.75f);
    return (float)(int32_t)((uint32_t)bam << 8) * 1.4629181e-9f;
}

// Only ever sets the two reach flags, so the caller has to zero them first. Every path point is
// tested against the keeper's present position, whatever time the ball needs to get there.
void TestPathInReach(int team, KeeperShotSituation *r)
{
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const Vector4 *k = Footballer_GetPosition(keeper);
    Matrix facing, turned;
    GKAttr_FrameForHeading(&facing, Footballer_GetHeading(keeper));
    const Vector4 first = GKShotWatch_GetPathPoint(0);
    // The turned frame looks at the first path point and stays the same for the whole path; it
    // does not follow the ball from point to point.
    GKAttr_FrameForHeading(&turned, atan2f(first.z - k->z, first.x - k->x));
    for (int i = 0; i < GKSHOTWATCH_PATH_STEPS; i++) {
        const Vector4 p = GKShotWatch_GetPathPoint(i);
        Vector4 a = p, b = p;
        GKAttr_ToLocal(&a, k, &facing);
        GKAttr_ToLocal(&b, k, &turned);
        if (GKAttr_IsInReachBox(&a)) r->reachAsFacing = 1;
        if (GKAttr_IsInReachBox(&b)) r->reachIfTurned = 1;
    }
}

int IsPathNearOwnGoal(int team)
{
    // The own goal lies opposite the attacking direction: attack sign +1 puts it at x = -52.46.
    const float goalX = -(float)MatchEntities_GetAttackSign(team) * kGoalLine;
    for (int i = 0; i < GKSHOTWATCH_PATH_STEPS; i++) {
        const Vector4 p = GKShotWatch_GetPathPoint(i);
        const float dx = p.x - goalX;
        // Points beyond either goal line are skipped, and height plays no part. A point 5 m out
        // and 5 m to the side gives 25 + 25 = 50, under 52.1284, and counts; 5 m out and 6 m to
        // the side gives 61 and does not.
        if (std::fabs(p.x) <= kGoalLine && dx * dx + p.z * p.z < GKATTR_NEAR_GOAL_SQ) return 1;
    }
    return 0;
}

int IsOpponentShooting(int team)
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it))
        if (Footballer_GetTeam(f) != team && AnimProp_Flag58(AnimOf(f))) return 1;
    return 0;
}

int OpponentHoldsDeep(int team)
{
    if (!Possession_HasHolder() || Possession_GetTeam() == team) return 0;
    // The third is judged with this team's attack sign, so it is the third the team defends, not
    // the holder's.
    return PitchZone_GetThird(Ball_GetPosition(MatchEntities_GetBall()), MatchEntities_GetAttackSign(team)) ==
           PITCHZONE_DEFENDING_THIRD;
}

int IsBallInFront(int team)
{
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return 0;
    Matrix facing;
    GKAttr_FrameForHeading(&facing, Footballer_GetHeading(keeper));
    Vector4 b = *Ball_GetPosition(MatchEntities_GetBall());
    GKAttr_ToLocal(&b, Footballer_GetPosition(keeper), &facing);
    // Local x points forward, so an angle within a quarter turn of zero means ahead of the keeper;
    // exactly sideways does not count.
    return std::fabs(Wrap(atan2f(b.z, b.x))) < 1.5707964f;
}

void Accumulate(bool first, const Vector4 &hi, const Vector4 &lo)
{
    // The first animation replaces the box outright. Merging it with the zeroed box would force 0
    // into the range even where no save reaches it.
    if (first) {
        s.box = KeeperReachBox{hi.x, lo.x, hi.y, lo.y, std::fabs(hi.z)};
        return;
    }
    s.box.maxX = std::fmax(s.box.maxX, hi.x);
    s.box.minX = std::fmin(s.box.minX, lo.x);
    s.box.maxY = std::fmax(s.box.maxY, hi.y);
    s.box.minY = std::fmin(s.box.minY, lo.y);
    s.box.maxAbsZ = std::fmax(s.box.maxAbsZ, std::fabs(hi.z));
}

} // namespace

void GKAttr_Init()
{
    // The box is read from the animation bank's slots, so the bank has to be filled before this
    // call.
    GKAttr_BuildReachBox();
    s.initialised = 1;
}

void GKAttr_Reset() { s.initialised = 0; }
void GKAttr_OnRestart() { GKAttr_ResetAll(); }

void GKAttr_ResetAll()
{
    for (KeeperShotSituation &r : s.records) GKAttr_ClearRecord(&r);
}

void GKAttr_Update() { GKAttr_UpdateAll(); }

void GKAttr_UpdateAll()
{
    for (int t = 0; t < 2; t++) GKAttr_UpdateTeam(t);
}

void GKAttr_UpdateTeam(int team)
{
    if (!ValidTeam(team)) return;
    KeeperShotSituation &r = s.records[team];
    s.debugCrossing.y = -1.0f;
    const Vector4 first = GKShotWatch_GetPathPoint(0);
    // Attack sign times x is negative only in the team's own half. With sign +1 a ball at x = 10
    // gives 10 and clears the record; at x = -10 the record is rebuilt. The halfway line itself
    // clears it.
    if ((float)MatchEntities_GetAttackSign(team) * first.x >= 0.0f) {
        GKAttr_ClearRecord(&r);
        return;
    }
    // TestPathInReach never writes 0, so without this a hit from an earlier frame would stay set.
    r.reachAsFacing = r.reachIfTurned = 0;
    TestPathInReach(team, &r);
    r.pathNearGoal = IsPathNearOwnGoal(team);
    r.opponentShooting = IsOpponentShooting(team);
    r.opponentHoldsDeep = OpponentHoldsDeep(team);
    r.ballInFront = IsBallInFront(team);
    r.keeperInSaveAnim = GKAttr_IsKeeperInSaveAnim(team);
    Vector4 crossing;
    int endsOnPitch = 0;
    const int found = GKAttr_FindGoalLineCrossing(&crossing, &endsOnPitch);
    r.pathEndsOnPitch = endsOnPitch;
    if (found) {
        s.debugCrossing = crossing;
        GKAttr_ClassifyCrossing(&r, &crossing);
    } else {
        // No crossing this frame: none of its classes holds any longer.
        r.shotOnTarget = r.overBar = r.wideLow = 0;
    }
}

// Returns the first outward crossing of either goal line, taking the path points in order. Without
// one, *out is the origin with w 1, so the result has to be checked before the point is used.
int GKAttr_FindGoalLineCrossing(Vector4 *out, int *outEndsOnPitch)
{
    Vector4 result{0.0f, 0.0f, 0.0f, 1.0f};
    const Vector4 last = GKShotWatch_GetPathPoint(GKSHOTWATCH_PATH_STEPS - 1);
    if (Ball_IsPointOnPitch(&last)) {
        if (outEndsOnPitch) *outEndsOnPitch = 1;
        if (out) *out = result;
        return 0;
    }
    if (outEndsOnPitch) *outEndsOnPitch = 0;
    for (int i = 0; i + 1 < GKSHOTWATCH_PATH_STEPS; i++) {
        Vector4 a = GKShotWatch_GetPathPoint(i), b = GKShotWatch_GetPathPoint(i + 1);
        // Flipping x for a pair in the negative half lets one test serve both goal lines; y and z
        // are left alone, and the sign is put back in the result.
        const bool mirrored = a.x < 0.0f && b.x < 0.0f;
        if (mirrored) {
            a.x = -a.x;
            b.x = -b.x;
        }
        if (!(a.x <= kGoalLine && b.x >= kGoalLine)) continue;
        const float dx = b.x - a.x;
        // Share of the step at which the line is met: from x 51.46 to 53.46 it is 0.5, so heights
        // 1 and 2 give 1.5. dx is 0 only when both points lie on the line, and the first one is
        // then used.
        const float t = dx != 0.0f ? (kGoalLine - a.x) / dx : 0.0f;
        const float z = a.z + (b.z - a.z) * t;
        if (std::fabs(z) > kTouchline) continue; // wide of the goal line itself
        result = Vector4{mirrored ? -kGoalLine : kGoalLine, a.y + (b.y - a.y) * t, z, 1.0f};
        if (out) *out = result;
        return 1;
    }
    if (out) *out = result;
    return 0;
}

void GKAttr_ClassifyCrossing(KeeperShotSituation *r, const Vector4 *c)
{
    if (!r || !c) return;
    const float y = c->y, z = std::fabs(c->z), rad = Ball_GetRadius();
    // The margins are generous, so the classes can overlap: at y 4 and z 0 this is 1, and with a
    // ball radius under 1.44 m overBar is 1 as well.
    r->shotOnTarget = y < GKATTR_ON_TARGET_HEIGHT_MARGIN + GKATTR_BAR && z < GKATTR_ON_TARGET_SIDE_MARGIN + GKATTR_POST;
    const int over = GKATTR_BAR_OUTSIDE + rad < y && y < GKATTR_JUST_OVER_BAND + GKATTR_BAR_OUTSIDE + rad;
    const bool justWide = GKATTR_POST_OUTSIDE + rad < z && z < GKATTR_JUST_WIDE_BAND + rad + GKATTR_POST_OUTSIDE;
    if (justWide && y < GKATTR_WIDE_LOW) {
        r->overBar = over;
        // Wide crossings split by height: below 1.1 m counts as wide and low, above 2.5 m as over
        // the bar. Between the two, wideLow is 0 and overBar follows the height band alone.
        r->wideLow = 1;
    } else if (justWide && y > GKATTR_WIDE_HIGH) {
        r->overBar = 1;
        r->wideLow = 0;
    } else {
        r->overBar = over;
        r->wideLow = 0;
    }
}

// These getters answer 0 for a bad team, the same as for a flag that is not set;
// GKAttr_GetSituation tells the two apart by returning null.
int GKAttr_GetPathNearGoal(int team) { return ValidTeam(team) ? s.records[team].pathNearGoal : 0; }
int GKAttr_GetOverBar(int team) { return ValidTeam(team) ? s.records[team].overBar : 0; }
int GKAttr_GetWideLow(int team) { return ValidTeam(team) ? s.records[team].wideLow : 0; }
int GKAttr_GetShotOnTarget(int team) { return ValidTeam(team) ? s.records[team].shotOnTarget : 0; }
int GKAttr_GetBallInFront(int team) { return ValidTeam(team) ? s.records[team].ballInFront : 0; }
int GKAttr_GetReachIfTurned(int team) { return ValidTeam(team) ? s.records[team].reachIfTurned : 0; }
int GKAttr_GetReachAsFacing(int team) { return ValidTeam(team) ? s.records[team].reachAsFacing : 0; }
int GKAttr_GetOpponentShooting(int team) { return ValidTeam(team) ? s.records[team].opponentShooting : 0; }
int GKAttr_GetKeeperInSaveAnim(int team) { return ValidTeam(team) ? s.records[team].keeperInSaveAnim : 0; }
int GKAttr_GetOpponentHoldsDeep(int team) { return ValidTeam(team) ? s.records[team].opponentHoldsDeep : 0; }
// The stored flag is inverted, so a cleared record answers 1 while a bad team answers 0.
int GKAttr_PathLeavesPitch(int team) { return ValidTeam(team) ? !s.records[team].pathEndsOnPitch : 0; }
// Points into the live record, which the next update or restart overwrites.
const KeeperShotSituation *GKAttr_GetSituation(int team) { return ValidTeam(team) ? &s.records[team] : nullptr; }
int GKAttr_IsReady() { return s.initialised; }

void GKAttr_BuildReachBox()
{
    bool first = true;
    s.box = KeeperReachBox{};
    const int slots = AnimBank_GetSlotCount() < ANIMBANK_SLOTS ? AnimBank_GetSlotCount() : ANIMBANK_SLOTS;
    for (int slot = 0; slot < slots; slot++) {
        const int id = AnimBank_GetAnimId(slot);
        if (id < 0 || !AnimProp_Flag62(id)) continue;
        // Points a pitch half length away on all axes, so that clamping brings them back to the
        // limits of the animation's reach.
        Vector4 hi{kGoalLine, kGoalLine, kGoalLine, 1.0f}, lo{-kGoalLine, -kGoalLine, -kGoalLine, 1.0f};
        const int axes = ACTIONANIMDATA_AXIS_X | ACTIONANIMDATA_AXIS_Y | ACTIONANIMDATA_AXIS_Z;
        ActionAnimData_ClampToReach(id, axes, &hi);
        ActionAnimData_ClampToReach(id, axes, &lo);
        Accumulate(first, hi, lo);
        first = false;
    }
    // Scaled once, after the loop; inside it the factor would multiply up with each animation. The
    // minimums keep their measured values: a maxX of 0.4 becomes 4.2 while minX stays.
    s.box.maxX *= GKATTR_REACH_SCALE;
    s.box.maxY *= GKATTR_REACH_SCALE;
    s.box.maxAbsZ *= GKATTR_REACH_SCALE;
}

void GKAttr_GetReachBox(KeeperReachBox *out)
{
    if (out) *out = s.box;
}

int GKAttr_IsInReachBox(const Vector4 *p) { return GKAttr_IsInBox(p, &s.box); }

int GKAttr_IsInBox(const Vector4 *p, const KeeperReachBox *b)
{
    if (!p || !b) return 0;
    // The upper limits are exclusive and the lower ones inclusive, so a box of zero size holds
    // nothing.
    return p->x < b->maxX && p->x >= b->minX && p->y < b->maxY && p->y >= b->minY && std::fabs(p->z) < b->maxAbsZ;
}

void GKAttr_FrameForHeading(Matrix *out, float heading)
{
    if (!out) return;
    const float c = cosf(heading), sn = sinf(heading);
    *out = Matrix{};
    // Row vector times matrix: local x = x c + z s, local z = z c - x s.
    out->m[0] = c;
    // For a heading of a quarter turn (facing +z) c is 0 and sn is 1, so a point 3 m away along z
    // gets local x 3 and local z 0.
    out->m[2] = -sn;
    out->m[5] = 1.0f;
    out->m[8] = sn;
    out->m[10] = c;
    out->m[15] = 1.0f;
}

void GKAttr_ToLocal(Vector4 *p, const Vector4 *o, const Matrix *m)
{
    if (!p || !o || !m) return;
    // All three differences are taken before *p is written, because the point is both input and
    // output.
    const float x = p->x - o->x, y = p->y - o->y, z = p->z - o->z;
    const float *a = m->m;
    *p = Vector4{x * a[0] + y * a[4] + z * a[8], x * a[1] + y * a[5] + z * a[9], x * a[2] + y * a[6] + z * a[10],
                 p->w};
}

void GKAttr_ClearRecord(KeeperShotSituation *r)
{
    if (r) *r = KeeperShotSituation{};
}

int GKAttr_IsKeeperInSaveAnim(int team)
{
    return ValidTeam(team) && AnimProp_Flag62(AnimOf(MatchEntities_GetMan(team, 0)));
}

Vector4 GKAttr_GetDebugCrossing() { return s.debugCrossing; }
