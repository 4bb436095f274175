/*
 * Picks the team-mate a pass goes to, then works out its direction, power, foot and animation. An
 * entry point reduces a heading to a sector; PassTarget_ComputePass measures the team-mates, sorts
 * them into fans, chooses a receiver, bends the line round opponents and adds the passer's error.
 * PassTarget_ComputePower then works on the shared module result, so a ComputePass into that same
 * result has to come first. PassTarget_ExecPass and PassTarget_StartPass hand the stored result to
 * the action plan and to possession. PassTarget_Init must run before any of this, since the tuning
 * is zero until then.
 */
#include "game/control/PassTarget.h"

#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/ai/CallForBall.h"
#include "game/characters/AnimInfo.h"
#include "game/match/FootballerAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Selection.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/Geom.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kLoft = MECHANICS_PASS_LOFT;
// The strongest pass.
constexpr float kClass11Power = 40.0f;

// Read by index throughout: 0 is the close-man distance, 1, 3 and 5 the primary fan's reach, 6 the
// side fans' reach, 11 to 13 the leads, 15 to 18 the power factor per turn class, 19 to 22 the
// random spreads, 23 and 24 the width and half angle for opponents, 25 the angle weight and 26 the
// near-tie ratio. Reordering the table breaks those uses.
constexpr float kDefaults[PASSTARGET_TUNING_VALUES] = {
    5.0f,  30.0f, 1.0f,  20.0f, 20.0f, 40.0f,    30.0f,   7.5f,   17.0f,   6.0f,
    3.0f,  2.0f,  1.0f,  0.0f,  0.19635f, 1.15f, 1.05f,   0.85f,  0.65f,   0.0f,
    0.1309f, 0.2618f, 0.0f, 1.0f, 0.785398f, 10.0f, 1.1f, 6.0f,
};

// The weights, squares and copies are derived from tuning, so a change to tuning must be followed
// by PassTarget_DeriveTuning. The result is shared by the entry points, and each new computation
// overwrites the last one.
struct Module {
    float tuning[PASSTARGET_TUNING_VALUES];
    float angleWeight, distanceWeight;
    float squares[4];
    float copy7, copy8;
    int obstruction;
    int checkWords[2];
    int fixedPower;
    PassResult result;
};
Module s;

// Slot -1 is what PassTarget_StartPass tests for no receiver. Turn class 4 lies outside the 0 to 3
// that the power factors cover, so it marks a result whose turn has not been worked out.
void ResetResult(PassResult *r)
{
    *r = PassResult{};
    r->receiver = ManRef{-1, -1};
    r->turnClass = 4;
    r->passKind = PASSTARGET_KIND_NONE;
    r->foot = 4;
}

// The lead of a pass kind: tuning 13, 12 and 11 for kinds 0, 1 and 2.
float Lead(int kind) { return (kind >= 0 && kind <= 2) ? s.tuning[13 - kind] : 0.0f; }

// By default 30, 20, 40 and 35 metres. An unknown kind gives 0, which leaves the primary fan empty
// because no distance lies below it.
float MaxDistance(int kind)
{
    switch (kind) {
    case PASSDISTANCE_PRIMARY: return s.tuning[1];
    case PASSDISTANCE_SHORT: return s.tuning[3];
    case PASSDISTANCE_LONG: return s.tuning[5];
    case PASSDISTANCE_SECONDARY: return 35.0f;
    default: return 0.0f;
    }
}

// The heading of the man's pending action when it has a direction.
float PendingHeading(const Footballer *f, float heading)
{
    if (!ManAction_IsActionPending(f)) return heading;
    // A zero vector has no angle, so the caller's heading stands unless x or z is non-zero.
    const Vector4 *d = ManAction_GetDirection(f);
    if (d && (d->x != 0.0f || d->z != 0.0f)) return Angle_Wrap(std::atan2(d->z, d->x));
    return heading;
}

// The range test comes first, so callers may pass -1 for no man without reading outside the array.
int ValidMate(const KickMateGeometry *t, int slot) { return slot >= 0 && slot < 11 && t->valid[slot]; }

// How an entry point takes its turn class.
enum TurnRule { TURN_ZERO, TURN_FROM_SECTOR };

void Compute(Footballer *f, float heading, float facing, TurnRule rule, int power)
{
    ResetResult(&s.result);
    if (!f) return;
    heading = PendingHeading(f, heading);
    const int sector = KickExec_AngleToSector(heading);
    // The turn is measured to the centre of the sector, not to the raw heading, so small stick
    // changes within one sector don't alter the class.
    const int turn = KickExec_ClassifyTurn(facing, Angle_FromSector(sector), 0);
    KickMateGeometry mates;
    PassTarget_ComputePass(sector, f, &mates, 0, PASSDISTANCE_PRIMARY, &s.result);
    const int c = rule == TURN_ZERO ? 0 : turn;
    // Needs the geometry and the direction, distance and pass kind that ComputePass has just
    // stored; run earlier it would work from the reset values.
    if (power) PassTarget_ComputePower(&mates, f, s.result.receiver.slot, c);
    s.result.turnClass = c;
}

} // namespace

// ---- tuning -----------------------------------------------------------------

void PassTarget_DeriveTuning()
{
    // Distance counts one point per metre. With tuning 25 at 10, the angle weight is 5 / 0.3927,
    // about 12.73 points per radian.
    s.distanceWeight = 1.0f;
    // 5 metres for every 22.5 degrees off the sector.
    s.angleWeight = (s.tuning[25] - 5.0f) / (MATHFUNCTIONS_PI / 8.0f);
    s.squares[0] = s.tuning[7] * s.tuning[7];
    s.squares[1] = s.tuning[8] * s.tuning[8];
    s.squares[2] = s.tuning[9] * s.tuning[9];
    s.squares[3] = s.tuning[10] * s.tuning[10];
    s.copy7 = s.tuning[7];
    s.copy8 = s.tuning[8];
}

float PassTarget_GetTuning(int index)
{
    return (index >= 0 && index < PASSTARGET_TUNING_VALUES) ? s.tuning[index] : 0.0f;
}

void PassTarget_SetTuning(int index, float value)
{
    // An index outside the table changes no tuning value. Deriving after each write keeps the
    // weights and squares in step with the table.
    if (index >= 0 && index < PASSTARGET_TUNING_VALUES) s.tuning[index] = value;
    PassTarget_DeriveTuning();
}

float PassTarget_GetAngleWeight() { return s.angleWeight; }
float PassTarget_GetDistanceWeight() { return s.distanceWeight; }
float PassTarget_GetSquaredTuning(int which) { return (which >= 0 && which < 4) ? s.squares[which] : 0.0f; }

float PassTarget_RandomSpread(int kind)
{
    if (kind < 0 || kind > 3) return 0.0f;
    // Kinds 0 to 3 read tuning 19 to 22. Kind 1 by default gives a value between -0.1309 and
    // 0.1309 radians, 7.5 degrees either way.
    const float spread = s.tuning[19 + kind];
    return GameRandom_Float(-spread, spread);
}

int PassTarget_IsBehind(int team, float x, float reference)
{
    // A team attacking toward -x has its own goal at +x, so a larger x is further back; for the
    // other team it is a smaller x. Equal x counts as not behind.
    return MatchEntities_GetAttackSign(team) == -1 ? (x > reference ? 1 : 0) : (x < reference ? 1 : 0);
}

float PassTarget_GetDefaultLoft() { return kLoft; }

void PassTarget_Class11Kick(float value, float *outPower, float *outElevation)
{
    // The value is a share of the strongest pass: 0.5 gives 20. Either output may be null.
    if (outPower) *outPower = value * kClass11Power;
    if (outElevation) *outElevation = kLoft;
}

int PassTarget_GetObstructionSwitch() { return s.obstruction; }
void PassTarget_SetObstructionSwitch(int on) { s.obstruction = on ? 1 : 0; }
void PassTarget_SetFixedPower(int on) { s.fixedPower = on ? 1 : 0; }

void PassTarget_Init()
{
    for (int i = 0; i < PASSTARGET_TUNING_VALUES; i++) s.tuning[i] = kDefaults[i];
    PassTarget_DeriveTuning();
    // The tweak is sampled here only; a later change to it has no effect until the next Init or a
    // call to PassTarget_SetObstructionSwitch.
    s.obstruction = g_tweak.checkForObstructions ? 1 : 0;
    s.checkWords[0] = s.checkWords[1] = 0;
    s.fixedPower = 0;
    ResetResult(&s.result);
}

// ---- entry points -----------------------------------------------------------

void PassTarget_UpdateForHolder(Footballer *holder)
{
    if (!holder) return;
    // TURN_ZERO makes the power use the straight-ahead factor, tuning 15 (1.15 by default),
    // whatever the real turn is.
    Compute(holder, Footballer_GetHeading(holder), Footballer_GetEndHeading(holder), TURN_ZERO, 1);
}

void PassTarget_UpdateForFrameStep(Footballer *f)
{
    if (!f || !ManState_GetLooseTurnFlag()) return;
    const float h = Footballer_GetHeading(f);
    // The same heading serves as aim and facing, so apart from rounding to a sector, a turn class
    // comes only from a pending action that points elsewhere.
    Compute(f, h, h, TURN_FROM_SECTOR, 1);
}

void PassTarget_UpdateForAI(Footballer *f)
{
    if (!f) return;
    // The stored heading is 0 along the team's own attack direction, so a
    // team attacking -x passes toward -x too.
    const float heading = MatchEntities_GetAttackSign(Footballer_GetTeam(f)) < 0 ? Angle_Wrap(MATHFUNCTIONS_PI) : 0.0f;
    // This heading is a default: a pending action with a direction still replaces it inside
    // Compute.
    Compute(f, heading, Footballer_GetEndHeading(f), TURN_ZERO, 1);
}

int PassTarget_EvaluateHeading(Footballer *f, float heading)
{
    ResetResult(&s.result);
    if (!f) return s.result.foot;
    const float end = Footballer_GetEndHeading(f);
    const int sector = KickExec_AngleToSector(PendingHeading(f, heading));
    KickMateGeometry mates;
    PassTarget_ComputePass(sector, f, &mates, 0, PASSDISTANCE_PRIMARY, &s.result);
    // Classified against the final direction, after any detour and error, unlike Compute, which
    // uses the sector. It must come before ComputePower, which adds the kick's own direction
    // offset.
    const int c = KickExec_ClassifyTurn(end, s.result.kick.direction, 0);
    PassTarget_ComputePower(&mates, f, s.result.receiver.slot, c);
    s.result.turnClass = c;
    // Chosen again because ComputePower has changed both direction and power since it picked a
    // foot, and with fixed power it picks none.
    s.result.foot = Attributes_ChooseKickFoot(s.result.kick.direction, s.result.kick.power, Footballer_GetId(f), nullptr);
    return s.result.foot;
}

void PassTarget_ComputeForOption(Footballer *f, float heading, float facing, int mode, int distanceKind,
                                 PassResult *out, KickMateGeometry *outMates, int useStick)
{
    if (!out || !outMates) return;
    // Works in the caller's record, so options can be compared without disturbing the module
    // result. No power is computed here, so only direction, receiver and turn are meaningful.
    ResetResult(out);
    if (!f) return;
    const int sector = PassTarget_SectorForDirection(f, heading, useStick);
    PassTarget_ComputePass(sector, f, outMates, 0, distanceKind, out);
    out->turnClass = KickExec_ClassifyTurn(facing, Angle_FromSector(sector), mode);
}

void PassTarget_ProbeHeading(Footballer *f, float heading, int *outHasReceiver, int *outSlot)
{
    // A local record keeps the probe from overwriting the pass already stored in the module. A
    // null man reports no receiver and slot -1.
    PassResult r;
    ResetResult(&r);
    if (f) {
        KickMateGeometry mates;
        PassTarget_ComputePass(KickExec_AngleToSector(PendingHeading(f, heading)), f, &mates, 0, PASSDISTANCE_PRIMARY,
                               &r);
    }
    if (outHasReceiver) *outHasReceiver = r.hasReceiver;
    if (outSlot) *outSlot = r.receiver.slot;
}

int PassTarget_SectorForDirection(const Footballer *f, float heading, int useStick)
{
    // Without useStick the given heading is used as it is, even when an action is pending.
    if (f && useStick) heading = PendingHeading(f, heading);
    return KickExec_AngleToSector(heading);
}

// ---- the receiver search ------------------------------------------------------

void PassTarget_BuildFans(PassFan *fan, const KickMateGeometry *t, int sector, const Footballer *passer,
                          int distanceKind, float minimum)
{
    if (!fan) return;
    *fan = PassFan{};
    // The last slots are used only when their count is 1, which spares a search for the lone
    // candidate.
    fan->lastPrimary = fan->lastSecondary = -1;
    if (!t || !passer) return;
    const int team = Footballer_GetTeam(passer), own = Footballer_GetSlot(passer);
    const float maximum = MaxDistance(distanceKind);
    // The neighbouring sectors on either side, in steps of an eight-way circle, feed the secondary
    // fan.
    const int left = Angle_StepSector(sector, 8, 0), right = Angle_StepSector(sector, 8, 1);
    for (int i = 0; i < 11; i++) {
        if (i == own || !t->valid[i] || !MatchEntities_IsManActive(team, i)) continue;
        const Footballer *m = MatchEntities_GetMan(team, i);
        if (!m || !FootballerAnim_IsFree(m) || !PitchGeom_IsInsidePitch(Footballer_GetPosition(m))) continue;
        const float d = t->distance[i];
        // Both limits are strict, so with a minimum of 0 a man on the passer's exact spot is left
        // out.
        if (t->sector8[i] == sector && d > minimum && d < maximum) {
            fan->primary[i] = 1;
            fan->primaryCount++;
            fan->lastPrimary = i;
        }
        // The side fans reach to tuning 6 whatever the distance kind, so a short pass limits only
        // the fan straight ahead.
        if ((t->sector8[i] == left || t->sector8[i] == right) && d > minimum && d < s.tuning[6]) {
            fan->secondary[i] = 1;
            fan->secondaryCount++;
            fan->lastSecondary = i;
        }
    }
}

// The constant kind 0 selects the lead in tuning 13, which is 0 by default, so the ball is aimed
// at where the man stands.
int PassTarget_ClassifyReceiver(const Footballer *, int) { return 0; }

int PassTarget_NearestToBall(const Footballer *passer)
{
    if (!passer) return -1;
    const int team = Footballer_GetTeam(passer), own = Footballer_GetSlot(passer);
    int best = -1;
    float bestDistance = 0.0f;
    // Slot 0, the keeper, is skipped. On equal distances the lower slot stays, as only a strictly
    // smaller one replaces it.
    for (int i = 1; i < 11; i++) {
        if (i == own || !MatchEntities_IsManActive(team, i)) continue;
        const Footballer *m = MatchEntities_GetMan(team, i);
        if (!m) continue;
        const float d = Footballer_GetBallDistance(m);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

namespace {

// The corridor from the passer to a team-mate: the number of opponents in
// the narrow wedge along it.
int BlockersTo(const Footballer *passer, const KickMateGeometry *t, int slot)
{
    // The distance is squared because PassTarget_MakePassLine takes the root. The slot must
    // already have passed ValidMate. The wedge opens 11.25 degrees to each side.
    PassAim aim{t->angle[slot], t->distance[slot] * t->distance[slot], 1};
    PassLine line;
    PassTarget_MakePassLine(&line, &aim, Footballer_GetPosition(passer));
    ObstacleList list;
    return PassTarget_CollectObstacles(&list, passer, s.tuning[23], MATHFUNCTIONS_PI / 16.0f, &line);
}

} // namespace

int PassTarget_ChooseFromFan(const int32_t *flags, int count, const KickMateGeometry *t, int sector,
                             const Footballer *passer, int excludeKeeper)
{
    if (!flags || !t || !passer) return -1;
    // The local arrays hold 11 men, so a larger count is cut down.
    if (count > 11) count = 11;
    int candidate[11], blocked[11], n = 0, open = 0;
    for (int i = 0; i < count; i++) {
        if (!flags[i] || !ValidMate(t, i) || (excludeKeeper && i == 0)) continue;
        candidate[n] = i;
        // Every corridor is tested before the choice begins, because the loop below must already
        // know whether any candidate is open.
        blocked[n] = BlockersTo(passer, t, i) > 0;
        if (!blocked[n]) open++;
        n++;
    }
    const float sectorAngle = Angle_FromSector(sector);
    const int team = Footballer_GetTeam(passer);
    int best = -1, bestClose = 0;
    float bestScore = 0.0f, bestX = 0.0f;
    for (int k = 0; k < n; k++) {
        // Blocked men are dropped as soon as one open man exists; when all are blocked they
        // compete as usual, so the passer still gets a receiver.
        if (open > 0 && blocked[k]) continue;
        const int i = candidate[k];
        // Lower is better. By default a man at 15 metres and 22.5 degrees off scores 5 + 15 = 20
        // and loses to one straight ahead at 18.
        const float score = s.angleWeight * std::fabs(Angle_Wrap(sectorAngle - t->angle[i])) +
                            s.distanceWeight * t->distance[i];
        const int close = t->distance[i] < s.tuning[0];
        // A man closer than tuning 0 (5 metres) is a stopgap: the next candidate replaces him
        // whatever its score, and a close man can't displace a farther one on score alone.
        bool take = best < 0 || bestClose || (score < bestScore && !close);
        bool keepScore = false;
        // A near tie goes to the man nearer the passer's own goal; a best
        // score of 0 leaves no ratio to take.
        if (!take && bestScore != 0.0f && score / bestScore < s.tuning[26] &&
            PassTarget_IsBehind(team, t->x[i], bestX)) {
            take = true;
            // The old score stays as the yardstick so that near ties can't creep upward. With a
            // best of 20, a man at 21 is taken, and the next tie must still be under 22, not 23.1.
            keepScore = true;
        }
        if (!take) continue;
        best = i;
        bestX = t->x[i];
        bestClose = close;
        if (!keepScore) bestScore = score;
    }
    return best;
}

int PassTarget_ChooseReceiver(const PassFan *fan, const KickMateGeometry *t, int sector, Footballer *passer)
{
    if (!fan || !t || !passer) return -1;
    const int team = Footballer_GetTeam(passer), own = Footballer_GetSlot(passer);
    const float minimum = CallForBall_GetMinPassDistance(), maximum = CallForBall_GetMaxPassDistance();
    if (ActiveMan_GetControlMode(team, own) != CONTROL_CPU_SLOT) {
        // A human's pass goes to what his selection fans point at.
        int padSlot = -1;
        if (!ActiveMan_GetSlotOfFootballer(passer, &padSlot)) return -1;
        const int c = Selection_GetCandidateOfSlot(team, padSlot);
        if (c == own || !ValidMate(t, c)) return -1;
        // The automatic pass tweak waives the distance limits, but the candidate must still be
        // valid and not the passer himself.
        if (g_tweak.turfoAutopass || (t->distance[c] > minimum && t->distance[c] < maximum)) return c;
        return -1;
    }
    int receiver = -1;
    if (fan->primaryCount == 1) {
        // A keeper alone in the primary fan means no receiver; the side fans are not tried in his
        // place.
        receiver = fan->lastPrimary == 0 ? -1 : fan->lastPrimary;
    } else if (fan->primaryCount > 1) {
        receiver = PassTarget_ChooseFromFan(fan->primary, 11, t, sector, passer, 1);
    } else if (fan->secondaryCount == 1) {
        receiver = fan->lastSecondary;
    } else if (fan->secondaryCount > 1) {
        receiver = PassTarget_ChooseFromFan(fan->secondary, 11, t, sector, passer, 1);
    } else {
        int facingGoal = 0;
        // Reached only when both fans are empty. If the arc test reports the passer facing the
        // goal, he gets no receiver; otherwise the man nearest the ball serves as fallback.
        KickExec_PostArcTest(Footballer_GetPosition(passer), Footballer_GetEndHeading(passer),
                             MatchEntities_GetAttackSign(team), &facingGoal, nullptr, nullptr);
        receiver = facingGoal ? -1 : PassTarget_NearestToBall(passer);
    }
    // A calling team-mate with a clear corridor takes the pass.
    const int caller = CallForBall_GetCaller(team);
    // This overrides whatever the fans gave, including -1. ValidMate stands before the distance
    // tests because the caller slot is used as an index there.
    if (caller != own && ValidMate(t, caller) && t->distance[caller] > minimum && t->distance[caller] < maximum &&
        BlockersTo(passer, t, caller) == 0)
        receiver = caller;
    return receiver;
}

void PassTarget_MakePassLine(PassLine *out, const PassAim *aim, const Vector4 *origin)
{
    if (!out || !aim || !origin) return;
    // A squared distance of 25 gives a length of 5. An aim without a receiver has 0, so the line
    // shrinks to the passer's position but keeps its direction.
    out->length = std::sqrt(aim->distanceSq > 0.0f ? aim->distanceSq : 0.0f);
    out->direction = aim->direction;
    Vector4 u;
    Angle_ToUnitVector(&u, aim->direction);
    out->offset = Vector4{u.x * out->length, 0.0f, u.z * out->length, 0.0f};
    out->end = Vector4{origin->x + out->offset.x, origin->y, origin->z + out->offset.z, 1.0f};
}

int PassTarget_CollectObstacles(ObstacleList *out, const Footballer *passer, float width, float halfAngle,
                                const PassLine *line)
{
    if (!out) return 0;
    out->count = 0;
    if (!passer || !line) return 0;
    const Vector4 p = *Footballer_GetPosition(passer);
    // The wedge's far edge passes through the line's end; a half angle near
    // a right angle has no far edge, so the reach is capped.
    float c = std::cos(halfAngle);
    if (c < 1e-4f) c = 1e-4f;
    // Dividing by the cosine puts the far edge, not the corners, at the target: 10 metres with a
    // half angle of 45 degrees gives sides of 14.14.
    const float reach = line->length / c;
    Vector4 ua, ub, across;
    Angle_ToUnitVector(&ua, line->direction + halfAngle);
    Angle_ToUnitVector(&ub, line->direction - halfAngle);
    Angle_ToUnitVector(&across, line->direction + MATHFUNCTIONS_PI / 2.0f);
    // Points are laid flat at height 0, so the tests ignore how high a man or the ball is.
    const Vector4 a = {p.x + ua.x * reach, 0.0f, p.z + ua.z * reach, 1.0f};
    const Vector4 b = {p.x + ub.x * reach, 0.0f, p.z + ub.z * reach, 1.0f};
    const Vector4 apex = {p.x, 0.0f, p.z, 1.0f};
    const Vector4 end = {line->end.x, 0.0f, line->end.z, 1.0f};
    const int team = Footballer_GetTeam(passer);
    for (int other = 0; other < 2; other++) {
        if (other == team) continue;
        for (int i = 0; i < 11; i++) {
            // A full list stops recording, so the count never exceeds the array.
            if (!MatchEntities_IsManActive(other, i) || out->count >= PASSTARGET_MAX_OBSTACLES) continue;
            const Vector4 *q = Footballer_GetPosition(MatchEntities_GetMan(other, i));
            // Each opponent counts as a bar lying across the pass, reaching the given width to
            // either side; the default of 1 makes it 2 metres long.
            const Vector4 e1 = {q->x + across.x * width, 0.0f, q->z + across.z * width, 1.0f};
            const Vector4 e2 = {q->x - across.x * width, 0.0f, q->z - across.z * width, 1.0f};
            int blocks = Geom_IsPointInTriangle(&apex, &e1, &a, &b) || Geom_IsPointInTriangle(&apex, &e2, &a, &b);
            if (!blocks) {
                // Near the apex the wedge is narrower than the bar, so both ends can lie outside
                // it. Two metres out in an 11.25 degree wedge the half width is only 0.4, yet a
                // man on the line must still block. Both parameters within 0 to 1 mean the
                // segments really cross.
                float tt, uu;
                blocks = Geom_IntersectLines(&tt, &uu, &end, &apex, &e1, &e2) && tt >= 0.0f && tt <= 1.0f &&
                         uu >= 0.0f && uu <= 1.0f;
            }
            if (!blocks) continue;
            // The ends become angles relative to the pass, so 0 is the straight line.
            // PassTarget_FindGap depends on this and on low not exceeding high.
            const float r1 = Angle_Wrap(std::atan2(e1.z - p.z, e1.x - p.x) - line->direction);
            const float r2 = Angle_Wrap(std::atan2(e2.z - p.z, e2.x - p.x) - line->direction);
            out->low[out->count] = r1 < r2 ? r1 : r2;
            out->high[out->count] = r1 < r2 ? r2 : r1;
            out->count++;
        }
    }
    return out->count;
}

float PassTarget_FindGap(const ObstacleList *list, const PassLine *line, float maxDeviation)
{
    if (!line) return 0.0f;
    if (!list || list->count <= 0) return line->direction;
    const int n = list->count < PASSTARGET_MAX_OBSTACLES ? list->count : PASSTARGET_MAX_OBSTACLES;
    // Each move goes to another interval's end, so n + 1 rounds suffice.
    float lower = 0.0f, upper = 0.0f;
    // Walks from the straight line to the near side of every overlapping interval. With (-0.2,
    // 0.1) and (-0.35, -0.1), lower goes from 0 to -0.2 and on to -0.35, while upper stops at 0.1.
    for (int round = 0; round <= n; round++) {
        bool moved = false;
        for (int i = 0; i < n; i++)
            if (list->low[i] < lower && lower < list->high[i]) {
                lower = list->low[i];
                moved = true;
            }
        if (!moved) break;
    }
    for (int round = 0; round <= n; round++) {
        bool moved = false;
        for (int i = 0; i < n; i++)
            if (list->low[i] < upper && upper < list->high[i]) {
                upper = list->high[i];
                moved = true;
            }
        if (!moved) break;
    }
    // The smaller turn wins, 0.1 in that example; equal turns take the upper side. If no interval
    // covers 0, both are still 0 and the pass stays straight.
    const float pick = std::fabs(lower) < std::fabs(upper) ? lower : upper;
    // A gap that needs more than the allowed turn is given up, and the pass goes along the
    // original line despite the opponents.
    if (std::fabs(pick) <= maxDeviation) return Angle_Wrap(line->direction + pick);
    return line->direction;
}

float PassTarget_ApplyDirectionError(const Footballer *passer, float direction, int receiver, const PassAim *aim)
{
    if (!passer) return direction;
    const int attribute = Attributes_Get(Footballer_GetId(passer), 8, 1);
    // A successful roll on the passer's attribute 8 keeps the direction exact, as does the
    // automatic pass tweak.
    const int ok = Attributes_RollChance(Attributes_GetFixedValue(4), Attributes_GetFixedValue(5), (float)attribute);
    if (g_tweak.turfoAutopass || ok) return direction;
    float spread = Attributes_GetFixedValue(6);
    // With a receiver the spread grows with the square of the distance, so twice as far means four
    // times the error until the cap below applies.
    if (aim && aim->hasReceiver && receiver >= 0 && receiver < 11) spread *= aim->distanceSq;
    if (spread > Attributes_GetFixedValue(7)) spread = Attributes_GetFixedValue(7);
    return Attributes_JitterAngleSigned(direction, 0.0f, spread);
}

// Fills direction, receiver, distance and flags of the given result, but leaves power, foot and
// turn class to the caller. The geometry it writes to t is needed afterwards by
// PassTarget_ComputePower.
void PassTarget_ComputePass(int sector, Footballer *passer, KickMateGeometry *t, int skipObstruction,
                            int distanceKind, PassResult *r)
{
    if (!passer || !t || !r) return;
    const Vector4 *p = Footballer_GetPosition(passer);
    const float sectorAngle = Angle_FromSector(sector);
    const int team = Footballer_GetTeam(passer);
    const int sign = MatchEntities_GetAttackSign(team);
    KickExec_MateGeometry(t, passer, p, sectorAngle);
    PassFan fan;
    PassTarget_BuildFans(&fan, t, sector, passer, distanceKind, 0.0f);
    const int receiver = PassTarget_ChooseReceiver(&fan, t, sector, passer);
    const int kind = PassTarget_ClassifyReceiver(passer, receiver);

    // Until a receiver is confirmed the pass goes along the sector's centre line.
    PassAim aim{sectorAngle, 0.0f, 0};
    if (ValidMate(t, receiver)) {
        // The lead shifts the target toward the goal the team attacks: with sign -1, a lead of 1
        // and dx of 5, x becomes 4.
        const float x = (float)sign * Lead(kind) + t->dx[receiver], z = t->dz[receiver];
        aim.direction = std::atan2(z, x);
        aim.distanceSq = x * x + z * z;
        aim.hasReceiver = 1;
        // A human's first-time pass goes along the stick, not at the man.
        if (ActionRequest_IsHumanControlled(passer) && g_tweak.turfoFirstTimePass && kind == 0 &&
            Footballer_GetPlayOption(passer) == PLAYOPTION_PASS)
            aim.direction = sectorAngle;
    }
    PassLine line;
    PassTarget_MakePassLine(&line, &aim, p);

    float direction = aim.direction;
    // 20 metres is the distance used for power when there is no receiver.
    int distance = 20, diverted = 0;
    if (aim.hasReceiver) {
        if (s.obstruction && !skipObstruction) {
            ObstacleList list;
            PassTarget_CollectObstacles(&list, passer, s.tuning[23], s.tuning[24], &line);
            direction = PassTarget_FindGap(&list, &line, s.tuning[24]);
            // Set before the error is added, so it reports only a detour round opponents;
            // directionChanged below also covers the error and the turn away from the own goal.
            diverted = direction != aim.direction;
        }
        // Cut to whole metres: 14.9 becomes 14. It keeps the man's distance even when the
        // direction follows the stick.
        distance = (int)line.length;
    }
    direction = PassTarget_ApplyDirectionError(passer, direction, receiver, &aim);

    if (g_tweak.passAwayFromGoal) {
        int changed = 0;
        // Runs after the error, so that a random deviation can't undo the correction.
        KickExec_KeepOutOfOwnGoal(p, direction, sign, 7.0f, 1.5f, &changed, &direction);
    }

    r->kick.direction = direction;
    r->passKind = kind;
    r->aimDirection = aim.direction;
    r->hasReceiver = aim.hasReceiver;
    r->directionChanged = direction != aim.direction;
    r->diverted = diverted;
    r->distance = distance;
    // The team is filled in even without a receiver; test the slot or hasReceiver, not the team.
    r->receiver = ManRef{team, aim.hasReceiver ? receiver : -1};
}

// ---- power --------------------------------------------------------------------

int PassTarget_LeadLevel(int passKind)
{
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, ACTION_ANIM_REFERENCE_PASS)) return 0;
    // A still or missing animation gives no level rather than a division by 0.
    if (!(info.distance > 0.0f)) return 0;
    // The frames the reference animation needs to cover the lead: a lead of 2 metres, with 4
    // metres covered in 30 frames, gives 15.
    const float level = Lead(passKind) / info.distance * (float)info.frameCount;
    return std::isfinite(level) ? (int)level : 0;
}

float PassTarget_JitterPowerFactor(const Footballer *passer, int attribute, float distance, float factor)
{
    if (!passer) return factor;
    const int value = Attributes_Get(Footballer_GetId(passer), attribute, 1);
    if (Attributes_RollChance(Attributes_GetFixedValue(0), Attributes_GetFixedValue(1), (float)value)) return factor;
    // The possible loss grows by 1 percent per metre up to 25 percent. A factor of 1.15 at 20
    // metres can lose up to 0.23; beyond 25 metres the share stays the same.
    const float cut = factor * (0.01f * distance < 0.25f ? 0.01f * distance : 0.25f);
    factor = Attributes_Jitter(factor, -cut, 0.0f);
    return factor < 0.0f ? 0.0f : factor;
}

void PassTarget_ComputePower(const KickMateGeometry *t, Footballer *passer, int receiver, int turnClass)
{
    // Reads and writes the module result, not a caller's record, so results from
    // PassTarget_ComputeForOption can't be given their power here.
    PassResult *r = &s.result;
    if (!passer) return;
    // Clamped so the index stays within the four factors at tuning 15 to 18; the reset class 4
    // would read past them.
    const int c = turnClass < 0 ? 0 : turnClass > 3 ? 3 : turnClass;
    float factor = s.tuning[15 + c];
    // Receivers within tuning 7 (7.5 metres) get the exact factor; only longer passes risk losing
    // power.
    if (t && ValidMate(t, receiver) && t->distance[receiver] > s.tuning[7] && !g_tweak.turfoAutopass) {
        factor = PassTarget_JitterPowerFactor(passer, 8, t->distance[receiver], factor);
    }
    r->fixedPower = s.fixedPower;
    float power;
    if (s.fixedPower) {
        // Fixed power ignores the turn factor and distance, and leaves foot and direction as they
        // were.
        power = 14.0f;
    } else {
        // Held to 1 to 60 metres for the kick lookup, and a result of exactly 60 is then lowered
        // to 58.
        int distance = r->distance < 1 ? 1 : r->distance > 60 ? 60 : r->distance;
        const int level = PassTarget_LeadLevel(r->passKind);
        if (distance == 60) distance = 58;
        const int variant = Mechanics_RandomVariant(1);
        // Saved because the lookup writes over the whole kick. The direction it returns is an
        // offset, flipped for the foot first and then added back onto the saved pass direction.
        const float kept = r->kick.direction;
        Mechanics_GetKickByDistance(&r->kick, distance, level, 0, variant);
        int32_t cross = 0;
        r->foot = Attributes_ChooseKickFoot(kept, r->kick.power, Footballer_GetId(passer), &cross);
        KickExec_FlipByFoot(&r->kick, r->foot, cross);
        r->kick.direction = Angle_Wrap(kept + r->kick.direction);
        power = r->kick.power * factor;
        // The cap applies before the tweak multiplier, so a multiplier above 1 can still take the
        // final power past 40.
        if (power > 40.0f) power = 40.0f;
    }
    r->kick.power = power * g_tweak.passPowerMultiplier;
}

// ---- execution ----------------------------------------------------------------

int PassTarget_ChoosePassAnim(ActionPlan *plan, Footballer *f, float heading, int foot, int mode)
{
    if (!f) return ACTION_NO_ANIM;
    const int current = FootballerAnim_GetAnimId(f);
    const float facing = (ActionTimer_GetPassFlag() && current >= 0 && AnimProp_Flag25(current))
                             ? Footballer_GetHeading(f)
                             : Footballer_GetEndHeading(f);
    // The turn relative to the facing, shifted by 12 on a circle of 16: sector 0 becomes 12 and
    // sector 4 becomes 0. The case labels below depend on this shift.
    const int e = (KickExec_AngleToSector(Angle_Wrap(heading - facing)) + 12) % 16;
    const int g = Attributes_Get(Footballer_GetId(f), 9, 1);
    float m = ((float)g - 70.0f) / (90.0f - 70.0f);
    m = m < 0.0f ? 0.0f : m > 1.0f ? 1.0f : m;
    // Below 70 the chance is nil and no random number is drawn. From there it rises evenly: 10
    // percent at 70, 30 at 80, and 50 from 90 up.
    const bool skilled = g >= 70 && GameRandom_Float(0.0f, 1.0f) <= 0.1f + m * (0.5f - 0.1f);
    const bool first = foot == 0 || foot == 2;
    int anim;
    switch (e) {
    case 0: anim = first ? 919 : 933; break;
    case 2: anim = first ? 931 : 935; break;
    case 4: anim = first ? 929 : 936; break;
    case 6: anim = skilled ? 930 : 928; break;
    case 8: anim = first ? 923 : 937; break;
    case 10: anim = skilled ? 939 : 938; break;
    case 12: anim = first ? 922 : 940; break;
    case 14: anim = first ? 921 : 941; break;
    // Odd values have no animation, so the function leaves before anything is added to the plan.
    default: return ACTION_NO_ANIM;
    }
    if (plan) KickExec_AppendKickAnim(plan, anim, f, mode, 0);
    return anim;
}

int PassTarget_ExecPass(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int anim = PassTarget_ChoosePassAnim(plan, f, s.result.kick.direction, s.result.foot, 0);
    // Class, kind and kick are set even when no animation was found, so the caller must check the
    // returned value.
    plan->kickClass = KICKCLASS_PASS;
    plan->actionKind = KICKKIND_PASS;
    plan->kick = s.result.kick;
    return anim;
}

void PassTarget_StartPass(Footballer *f, ActionPlan *plan)
{
    if (!f) return;
    // Without a receiver the kick is no longer tracked as a pass. Call this after
    // PassTarget_ExecPass, which would otherwise set the plan's class back to a pass.
    if (s.result.receiver.slot == -1) {
        Possession_ClearPassState();
        if (plan) plan->kickClass = KICKCLASS_KICK;
        return;
    }
    Possession_StartPass(Footballer_GetId(f), s.result.receiver, POSSESSION_PASS);
}

void PassTarget_QueuePass(Footballer *f, ManRef receiver)
{
    // The receiver comes from the caller; the module result is neither read nor changed.
    if (f) Possession_QueuePass(Footballer_GetId(f), receiver, POSSESSION_PASS);
}

// ---- the module result ------------------------------------------------------

const PassResult *PassTarget_GetResult() { return &s.result; }
// Points into the live module result, so the next computation changes what it shows. Copy the
// value if it must outlast that.
const ManRef *PassTarget_GetReceiver() { return &s.result.receiver; }
// Already includes the turn factor, the cap and the tweak multiplier, so it must not be scaled
// again.
float PassTarget_GetPassPower() { return s.result.kick.power; }
float PassTarget_GetDirection() { return s.result.kick.direction; }
float PassTarget_GetAimDirection() { return s.result.aimDirection; }
int PassTarget_GetTurnClass() { return s.result.turnClass; }
int PassTarget_GetPassKind() { return s.result.passKind; }
int PassTarget_HasReceiver() { return s.result.hasReceiver; }
int PassTarget_GetFoot() { return s.result.foot; }
int PassTarget_WasDiverted() { return s.result.diverted; }
