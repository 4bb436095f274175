/*
 * Turns a bar value, a stick direction and a man's attributes into the power, elevation, direction
 * and spin of a shot. In open play ShotAim_ComputeTarget picks the point and side, then
 * ShotAim_AimShot builds the kick from the bar curve, the penalties, an accuracy roll and an
 * error. Free kicks and penalties have shorter planners of their own. All men share one State, and
 * ShotAim_AimShot takes the side from there rather than from its aim argument, so the target must
 * be computed for the same man just before. ShotAim_Init must run first, since the tuning is all
 * zero until then.
 */
#include "game/control/ShotAim.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/match/FootballerAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/PowerBar.h"
#include "game/control/Support.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"

#include <cfloat>
#include <cmath>

namespace {

// Upper limit on the frames ShotAim_SimulateBend steps through for one trial kick.
constexpr int kBendSteps = 256;

// What nobody reads keeps its default too, so the table reads back whole.
const float kDefaults[SHOTAIM_TUNING_VALUES] = {
    26, 37, 31,                                   // 0..2 normal shot power
    17, 24, 20,                                   // 3..5 kind 1 power
    19, 26, 22,                                   // 6..8 kind 2 power
    95, 45,                                       // 9, 10 power attribute span
    7, 3,                                         // 11, 12
    1.75f * MATHFUNCTIONS_DEG, 27 * MATHFUNCTIONS_DEG,                      // 13, 14 normal elevation
    48.5f * MATHFUNCTIONS_DEG,                                 // 15 chip elevation
    4, 20, 15,                                    // 16..18 chip power
    10 * MATHFUNCTIONS_DEG,                                    // 19 low and strike elevation
    0.7f, 0.85f, 0.1f,                            // 20..22
    0.75f, 0.75f, 0.9f,                           // 23..25 knee at 9 m
    0.5f, 0.85f, 0.2f,                            // 26..28 knee at 19 m
    1,                                            // 29 side-aim post inset
    0.6f, 0.1f, 0.2f,                             // 30..32 facing away
    8 * MATHFUNCTIONS_DEG, 15 * MATHFUNCTIONS_DEG,                          // 33, 34 facing-away turn
    15, 15,                                       // 35, 36 side-turn penalty
    14.75f, 8.75f,                                // 37, 38 weak-foot penalty
    0,                                            // 39 kinds 1 and 2 behind
    15, 10, 0.2f,                                 // 40..42 attribute-9 penalty
    0, 3, 10, 5,                                  // 43..46
    10, 60,                                       // 47, 48 odds at 19 m
    30, 90,                                       // 49, 50 odds at 9 m
    0, 3 * MATHFUNCTIONS_DEG,                                  // 51, 52 accurate error
    3 * MATHFUNCTIONS_DEG, 9 * MATHFUNCTIONS_DEG,                           // 53, 54 inaccurate error
    5 * MATHFUNCTIONS_DEG, 10 * MATHFUNCTIONS_DEG, 5 * MATHFUNCTIONS_DEG, 20 * MATHFUNCTIONS_DEG, 10 * MATHFUNCTIONS_DEG,
    30 * MATHFUNCTIONS_DEG, 6 * MATHFUNCTIONS_DEG, 25 * MATHFUNCTIONS_DEG, 15 * MATHFUNCTIONS_DEG, 40 * MATHFUNCTIONS_DEG, // 55..64
    10, 10, 10,                                   // 65..67 ball motion
    7.5f, 15,                                     // 68, 69 facing the mouth
    0.05f,                                        // 70 least motion
    16, 40,                                       // 71, 72 free-kick power
    0.4f,                                         // 73
    3 * MATHFUNCTIONS_DEG, 16 * MATHFUNCTIONS_DEG,                          // 74, 75 free-kick elevation
    1,                                            // 76 free-kick post inset
    0, 1,                                         // 77, 78 free-kick odds
    0, 5 * MATHFUNCTIONS_DEG,                                  // 79, 80 free-kick error accurate
    5 * MATHFUNCTIONS_DEG, 14 * MATHFUNCTIONS_DEG,                          // 81, 82 free-kick error not
    0.7f,                                         // 83
    15,                                           // 84 ball-distance threshold
};

// One instance serves both teams, so the results in it belong to whichever shot was worked out
// last.
struct State {
    float tuning[SHOTAIM_TUNING_VALUES];
    // Derived.
    float powerSpan, elevationSpan, oneMinus20, sideAimZ, freeKickAimZ;
    // Final values of the last ShotAim_AimShot; the direction is written again once the contact
    // point is known.
    float direction, elevation, power;
    // The attribute as the caller passed it, before clamping and penalties.
    int attribute;
    // Written only when ShotAim_ComputeTarget aims by sector; its other two branches leave the
    // earlier side in place.
    int side;
    Vector4 aimPoint;
    Vector4 goalLinePoint;
    // Fractions from the last ShotAim_BarCurve call, whoever made it, including the set-piece and
    // facing-away paths.
    float curvePower, curveElevation;
    int32_t overrides[8];
    float teamHeading[2];
};
State s;

float T(int i) { return s.tuning[i]; }

// Must run after every write to the tuning, or the spans go stale. With the defaults the power
// span is 37 - 26 = 11 and the elevation span 27 - 1.75 = 25.25 degrees.
void Derive()
{
    s.powerSpan = T(1) - T(0);
    s.elevationSpan = T(14) - T(13);
    s.oneMinus20 = 1.0f - T(20);
    s.sideAimZ = PITCHGEOM_POST_Z - T(29);
    s.freeKickAimZ = PITCHGEOM_POST_Z - T(76);
}

float Unit() { return (float)CRand_Next() / (float)CRAND_MAX; }
int AttackSign(const Footballer *f)
{
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    // Never 0, so a product with the goal line's x cannot collapse to the middle of the pitch.
    return sign < 0 ? -1 : 1;
}
float HeadingTo(const Vector4 *from, float x, float z) { return std::atan2(z - from->z, x - from->x); }
// The aim point lies five ball radii behind the goal line, not on it.
float AimLineX(int sign) { return (float)sign * (PITCHGEOM_GOAL_LINE_X + 5.0f * Ball_GetRadius()); }

// min + pf x ((at0 + C x (at1 - at0)) - min): the power of a kind's columns.
float PowerOf(int iMin, int iAt1, int iAt0, float pf, float c)
{
    const float top = T(iAt0) + c * (T(iAt1) - T(iAt0));
    return T(iMin) + pf * (top - T(iMin));
}

} // namespace

void ShotAim_Init()
{
    s = State{};
    for (int i = 0; i < SHOTAIM_TUNING_VALUES; i++) s.tuning[i] = kDefaults[i];
    // Needs the table copied in first.
    Derive();
    s.side = SHOTAIM_SIDE_NONE;
    // Stands for "no goal-line point yet" until ShotAim_DirectionAtContact stores one.
    s.goalLinePoint = Vector4{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    s.aimPoint = Vector4{0, 0, 0, 1};
}

float ShotAim_GetTuning(int i) { return i >= 0 && i < SHOTAIM_TUNING_VALUES ? s.tuning[i] : 0.0f; }

// Returns 1 for an index outside the table and changes nothing; 0 means stored. The value itself
// is not checked.
int ShotAim_SetTuning(int i, float value)
{
    if (i < 0 || i >= SHOTAIM_TUNING_VALUES) return 1;
    s.tuning[i] = value;
    Derive();
    return 0;
}

// Points come off the attribute and a percentage off the power; either pointer may be null. The
// points lose their fraction first: with 14.75 points and 8.75 percent, attribute 80 becomes 66
// and power 30 becomes 27.375.
void ShotAim_Penalise(int *attribute, float *power, float points, float percent)
{
    if (attribute) *attribute = (int)MathFunctions_Clamp((float)(*attribute - (int)points), 0.0f, 100.0f);
    if (power) *power = MathFunctions_Clamp(*power - *power * percent / 100.0f, 0.0f, 200.0f);
}

// Blends from the full penalty at attribute 0 down to the share T(42) of it at 100. With the
// defaults, 0 gives 15 points and 10 percent, 50 gives 9 and 6, and 100 gives 3 and 2.
void ShotAim_PenaliseByAttribute9(int attribute9, float *outPoints, float *outPercent)
{
    const float f = (100.0f - (float)attribute9) / 100.0f;
    if (outPoints) *outPoints = T(40) * T(42) + f * (T(40) - T(40) * T(42));
    if (outPercent) *outPercent = T(42) * T(41) + f * (T(41) - T(42) * T(41));
}

// Straight line between 9 m and 19 m, flat outside. With the defaults the pair is 0.30 and 0.90 at
// 9 m, 0.20 and 0.75 at 14 m, and 0.10 and 0.60 from 19 m on.
void ShotAim_AccuracyOdds(float distance, float *outLow, float *outHigh)
{
    const float S = MathFunctions_Clamp((distance - 9.0f) * 0.1f, 0.0f, 1.0f);
    if (outLow) *outLow = (T(49) + S * (T(47) - T(49))) / 100.0f;
    if (outHigh) *outHigh = (T(50) + S * (T(48) - T(50))) / 100.0f;
}

int ShotAim_PowerMask(float power)
{
    // One bit per power class: 1 soft, 2 middle, 4 hard. Both limits belong to the outer classes,
    // and they come from the kick tuning, not from this table.
    return power <= KickExec_GetTuning(0) ? 1 : power >= KickExec_GetTuning(1) ? 4 : 2;
}

int ShotAim_GetSide() { return s.side; }
// Points into the shared state, so what it shows changes with the next target; copy it to keep it.
const Vector4 *ShotAim_GetAimPoint() { return &s.aimPoint; }
const Vector4 *ShotAim_GetGoalLinePoint() { return &s.goalLinePoint; }
int ShotAim_GetAttribute() { return s.attribute; }
void ShotAim_GetLastCurve(float *outPower, float *outElevation)
{
    if (outPower) *outPower = s.curvePower;
    if (outElevation) *outElevation = s.curveElevation;
}

float ShotAim_GetTeamShotHeading(int team)
{
    // Any team other than 0 or 1 gets no stored offset and, below, the attack direction of team 0.
    const float stored = team == 0 || team == 1 ? s.teamHeading[team] : 0.0f;
    // Stored relative to the attack: a team attacking -x adds half a turn.
    const float attack = MatchEntities_GetAttackSign(team == 1 ? 1 : 0) < 0 ? MATHFUNCTIONS_PI : 0.0f;
    return Angle_Wrap(attack + stored);
}

// ---- aim target -----------------------------------------------------------------

void ShotAim_AwayFromKeeper(Footballer *f, Vector4 *target)
{
    if (!f || !target) return;
    // The opponents' keeper is slot 0 of the other team.
    const Footballer *keeper = MatchEntities_GetMan(1 - Footballer_GetTeam(f), 0);
    if (!keeper) return;
    const int sign = AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 *end = Footballer_GetAnimEndPosition(f);
    const Vector4 *k = Footballer_GetPosition(keeper);
    const float gx = (float)sign * PITCHGEOM_GOAL_LINE_X;
    // The shooter's animation ends nearer the goal line than the keeper stands, so there is nobody
    // to avoid and the middle will do.
    if (std::fabs(gx - end->x) < std::fabs(gx - k->x)) {
        target->z = 0.0f;
        return;
    }
    // Across the shot line, to the side the keeper is not on.
    float ux = target->x - p->x, uz = target->z - p->z;
    const float len = std::sqrt(ux * ux + uz * uz);
    // Man and target coincide: there is no shot line to step off, so the target stays.
    if (len < 1e-6f) return;
    ux /= len;
    uz /= len;
    // Positive when the keeper stands on the (-uz, ux) side of the line. Shooting along +x from
    // (0, 0) with the keeper at z = 1 gives a positive cross, so a shift of size 1 is taken as -1
    // and moves the target to z = -1.
    const float cross = ux * (k->z - p->z) - uz * (k->x - p->x);
    const float shift = GameRandom_Float(0.5f, 1.8f) * (cross > 0.0f ? -1.0f : 1.0f);
    // The normal (-uz, ux) points to the positive-cross side.
    target->x += -uz * shift;
    target->z += ux * shift;
}

// Tries three sources in order: the team's shot heading for a human with through shots on, a
// ball-into-space target, then a sector across the goal mouth. A null man leaves the output zeroed
// and the shared aim point untouched.
void ShotAim_ComputeTarget(Footballer *f, ShotAimTarget *out, int sector)
{
    if (!out) return;
    *out = ShotAimTarget{};
    if (!f) return;
    const int team = Footballer_GetTeam(f);
    const int sign = AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    // Widest aim allowed, two ball radii inside the post.
    const float w = PITCHGEOM_POST_Z - 2.0f * Ball_GetRadius();
    Vector4 target{};
    if (g_tweak.throughShots && ActiveMan_IsHumanControlled(team, Footballer_GetSlot(f))) {
        target = Vector4{AimLineX(sign), 0.0f, 0.0f, 1.0f};
        // The direction comes from the team heading, not from the point, so the two need not lie
        // on one line.
        out->direction = ShotAim_GetTeamShotHeading(team);
    } else if (Support_BallIntoSpaceTarget(&target)) {
        target.w = 1.0f;
        out->direction = HeadingTo(p, target.x, target.z);
    } else {
        int a = sector;
        // A sector outside 0..15 means "use the man's own": his action direction, or his end
        // heading when that is zero.
        if (a < 0 || a >= 16) {
            const Vector4 *d = ManAction_GetDirection(f);
            a = (d->x != 0.0f || d->z != 0.0f) ? Angle_VectorToSector(d, 16)
                                                 : Angle_ToSector16(Footballer_GetEndHeading(f));
        }
        // The sector's cosine spreads the aim over the mouth: sector 0 gives +w, 4 the middle, 8
        // gives -w, and 12 the middle again.
        const float z = std::cos((float)a * MATHFUNCTIONS_PI / 8.0f) * w;
        target = Vector4{AimLineX(sign), 0.0f, z, 1.0f};
        // Multiplying by the attack sign makes the sides relative to the attack: z = 2 is NEAR for
        // a team attacking +x and FAR for one attacking -x. Within half a metre of the middle
        // counts as centre.
        const float sz = (float)sign * z;
        s.side = sz > 0.5f ? SHOTAIM_SIDE_NEAR : sz < -0.5f ? SHOTAIM_SIDE_FAR : SHOTAIM_SIDE_CENTRE;
        // Only central aims dodge the keeper. The shift ignores the posts, so the clamp has to
        // come after it, and the side stays CENTRE wherever the point ends up.
        if (s.side == SHOTAIM_SIDE_CENTRE) ShotAim_AwayFromKeeper(f, &target);
        target.z = MathFunctions_Clamp(target.z, -w, w);
        out->direction = HeadingTo(p, target.x, target.z);
    }
    out->point = target;
    s.aimPoint = target;
}

// ---- curves -------------------------------------------------------------------------

namespace {

// Knee, power and elevation at the knee for a distance fraction c.
void Knee(float c, float *k, float *pk, float *ek)
{
    *k = T(23) + c * (T(26) - T(23));
    *pk = T(24) + c * (T(27) - T(24));
    *ek = T(25) + c * (T(28) - T(25));
}

} // namespace

// Two straight pieces that meet at the knee, so power and elevation grow at different rates below
// and above it. At 19 m the knee is bar 0.5, power 0.85, elevation 0.2; bar 0.8 is 0.6 of the way
// beyond it and gives power 0.94 and elevation 0.68. The results are fractions for the caller to
// scale.
void ShotAim_BarCurve(float bar, float distance, float *outPower, float *outElevation)
{
    // 0 up to 9 m, 1 from 19 m on; Knee blends its two tuning rows by this.
    const float c = MathFunctions_Clamp((distance - 9.0f) * 0.1f, 0.0f, 1.0f);
    float k, P, E;
    Knee(c, &k, &P, &E);
    float pf, ef;
    if (bar <= k) {
        // A knee set to 0 leaves nothing below it.
        const float r = k > 0.0f ? bar / k : 0.0f;
        pf = r * P;
        ef = E * r;
    } else {
        // A knee at 1 leaves no room above it; the guard avoids dividing by zero and gives the
        // full value.
        const float m = 1.0f - k > 0.0f ? (bar - k) / (1.0f - k) : 1.0f;
        pf = P + m * (1.0f - P);
        ef = E + m * (1.0f - E);
    }
    s.curvePower = pf;
    s.curveElevation = ef;
    if (outPower) *outPower = pf;
    if (outElevation) *outElevation = ef;
}

void ShotAim_SetPieceCurve(float bar, float *outPower, float *outElevation)
{
    float pf, ef;
    ShotAim_BarCurve(bar, 11.0f, &pf, &ef);
    if (outPower) *outPower = T(71) + (T(72) - T(71)) * pf;
    if (outElevation) *outElevation = T(74) + (T(75) - T(74)) * ef;
}

// Undoes T(0) + span x fraction: power 31.5 is 0.5 with the defaults. The result is not clamped,
// so powers outside the range fall outside 0..1.
float ShotAim_PowerToFraction(float power) { return s.powerSpan != 0.0f ? (power - T(0)) / s.powerSpan : 0.0f; }

// Runs the elevation curve backwards: picks the elevation wanted at this distance, then finds the
// bar value that gives it. At 19 m that is about 6.75 degrees, fraction 0.198, bar 0.495; with the
// chip margin it becomes about 0.79.
float ShotAim_BarForDistance(Footballer *f, int attackSign, int chipMargin)
{
    if (!f) return 0.0f;
    const float d = PitchGeom_DistanceToGoalMouth(Footballer_GetPosition(f), attackSign);
    const float c = MathFunctions_Clamp((d - 9.0f) * 0.1f, 0.0f, 1.0f);
    // Fixed limits that equal the default normal elevations; retuning 13 or 14 does not move them.
    const float lo = 1.75f * MATHFUNCTIONS_DEG, hi = 27.0f * MATHFUNCTIONS_DEG;
    // The wanted slope falls from 0.25 at 9 m to 0.118421 at 19 m.
    const float h = MathFunctions_Clamp(std::atan(0.25f) + c * (std::atan(0.118421f) - std::atan(0.25f)), lo, hi);
    const float l = (h - lo) / (hi - lo);
    float k, P, E;
    Knee(c, &k, &P, &E);
    (void)P;
    float b;
    if (l <= E) {
        b = E > 0.0f ? k * l / E : 0.0f;
        // The margin sets in at 0.22 just past 13 m and grows to 0.33 at 22 m.
        if (chipMargin && d > 13.0f) b += 0.22f + MathFunctions_Clamp((d - 13.0f) / (22.0f - 13.0f), 0.0f, 1.0f) * (0.33f - 0.22f);
    } else {
        b = k + (1.0f - E > 0.0f ? (l - E) / (1.0f - E) : 1.0f) * (1.0f - k) + 0.1f;
    }
    return MathFunctions_Clamp(b, 0.0f, 1.0f);
}

// ---- pieces of the aim ----------------------------------------------------------------

int ShotAim_SimulateBend(const BallState *ball, const Footballer *f, const KickParams *kick, const Vector4 *target,
                         float *outAngle)
{
    // On this and the other failure return the output angle is left unwritten.
    if (!ball || !f || !kick || !target) return 0;
    // The trial kick runs on a copy, so the match ball does not move; the two flags are set before
    // the kick so they cover the whole run.
    BallState copy = *ball;
    Ball_SetNoEvents(&copy, 1);
    Ball_SetNoGuide(&copy, 1);
    // Ball_Kick takes a pointer it may write through, so it gets a copy of the caller's kick.
    KickParams k = *kick;
    Ball_Kick(&copy, &k);
    // A ball that curls round without reaching a goal line gives up in time.
    int crossed = 0;
    for (int i = 0; i < kBendSteps; i++) {
        Ball_StepFrame(&copy);
        // The absolute value accepts either goal line, not just the attacked one.
        if (std::fabs(copy.position.x) >= PITCHGEOM_GOAL_LINE_X) {
            crossed = 1;
            break;
        }
        if (Ball_GetSpeed(&copy) < 0.01f) break;
    }
    if (!crossed) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 &Q = copy.position;
    // Law of cosines: a and b run from the man to the target and to the crossing point, and m, the
    // side between them, is measured along z alone. With a = b = 20 and m = 2 the cosine is 0.995
    // and the angle about 5.7 degrees.
    const float a = std::hypot(p->x - target->x, p->z - target->z);
    const float b = std::hypot(p->x - Q.x, p->z - Q.z);
    const float m = Q.z - target->z;
    float angle;
    if (2.0f * a * b < 0.000001f) {
        angle = MATHFUNCTIONS_PI / 2.0f;
    } else {
        // The clamp keeps acos in its domain, because m ignores the x gap and the ratio can leave
        // -1..1.
        angle = std::acos(MathFunctions_Clamp((a * a + b * b - m * m) / (2.0f * a * b), -1.0f, 1.0f));
    }
    // The angle takes the sign of the sidespin, so the caller can simply add it to the kick
    // direction.
    if (kick->sidespin < 0.0f) angle = -angle;
    if (outAngle) *outAngle = angle;
    return 1;
}

int ShotAim_InsidePostTarget(Footballer *f, int side, float *outDirection)
{
    if (!f) return 0;
    const int sign = AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const float gx = (float)sign * PITCHGEOM_GOAL_LINE_X;
    const float a = HeadingTo(p, gx, 15.72f), b = HeadingTo(p, gx, -15.72f);
    // Works only for a man whose end heading points at the goal line within 15.72 m of its middle;
    // otherwise returns 0 and writes nothing.
    if (!Angle_IsBetween(Footballer_GetEndHeading(f), a, b, 0)) return 0;
    const float inside = GameRandom_Float(1.5f, 2.0f);
    // NEAR means +z only when attacking +x. A centre or unset side also lands on the -z post, so
    // the caller must check the side before using the direction.
    const bool plus = (side == SHOTAIM_SIDE_NEAR && sign == 1) || (side == SHOTAIM_SIDE_FAR && sign == -1);
    const float z = plus ? PITCHGEOM_POST_Z - inside : -(PITCHGEOM_POST_Z - inside);
    if (outDirection) *outDirection = HeadingTo(p, gx, z);
    return 1;
}

void ShotAim_AimFromBar(Footballer *f, float bar, float direction, float *outPower, float *outElevation,
                        float *outDirection)
{
    // Pushes the bar away from the middle: 0.5 drops to 0.3, while 0.6 rises to 0.7. The clamp
    // then holds it in 0..1.
    float v = bar < T(30) ? bar - T(32) : bar + T(31);
    v = MathFunctions_Clamp(v, 0.0f, 1.0f);
    float pf, ef;
    ShotAim_BarCurve(v, 11.0f, &pf, &ef);
    // Uses the full power span, so the man's power attribute plays no part here.
    if (outPower) *outPower = T(0) + s.powerSpan * pf;
    if (outElevation) *outElevation = T(13) + s.elevationSpan * ef;
    const float r = Attributes_Jitter(0.0f, T(33), T(34));
    // The same random turn is tried on both sides, and the one nearer the man's present heading
    // wins. Without a man the heading counts as 0.
    const float a = Angle_Wrap(direction - r), b = Angle_Wrap(direction + r);
    const float h = f ? Footballer_GetHeading(f) : 0.0f;
    if (outDirection)
        *outDirection = std::fabs(Angle_Wrap(a - h)) <= std::fabs(Angle_Wrap(b - h)) ? a : b;
}

void ShotAim_AdjustForBallAndGoal(const BallState *ball, Footballer *f, float *power, float *elevation)
{
    if (!f || !power || !elevation) return;
    const Vector4 *p = Footballer_GetPosition(f);
    if (ball) {
        const Vector4 &was = ball->previousPosition, &now = ball->position;
        // Squared distance to the man before minus after, so positive means the ball is coming to
        // him. From 1.1 m to 1.0 m gives 0.21, over the default threshold of 0.05. Coming raises
        // the elevation by 10 percent, going lowers it by as much, and power gains 10 percent both
        // ways.
        const float g = ((p->x - was.x) * (p->x - was.x) + (p->z - was.z) * (p->z - was.z)) -
                        ((p->x - now.x) * (p->x - now.x) + (p->z - now.z) * (p->z - now.z));
        if (std::fabs(g) > T(70)) {
            if (g > 0.0f) *elevation *= 1.0f + T(66) / 100.0f;
            else *elevation *= 1.0f - T(67) / 100.0f;
            *power *= 1.0f + T(65) / 100.0f;
            *elevation = MathFunctions_Clamp(*elevation, 0.0f, MATHFUNCTIONS_PI / 2.0f);
            *power = MathFunctions_Clamp(*power, 0.0f, 200.0f);
        }
    }
    // The animation he is in now, since the kick animation is chosen only after this step.
    const int anim = FootballerAnim_GetAnimId(f);
    if (anim < 0 || !AnimProp_Flag43(anim)) return;
    // His facing ray reaches the goal line between the posts.
    const float h = Footballer_GetHeading(f);
    const float c = std::cos(h);
    const float gx = (float)AttackSign(f) * PITCHGEOM_GOAL_LINE_X;
    if (std::fabs(c) < 1e-6f) return;
    const float t = (gx - p->x) / c;
    // The goal line is behind him.
    if (t <= 0.0f) return;
    const float z = p->z + t * std::sin(h);
    if (z < -PITCHGEOM_POST_Z || z > PITCHGEOM_POST_Z) return;
    *power = MathFunctions_Clamp(*power * (1.0f + (AnimProp_Flag41(anim) ? T(69) : T(68)) / 100.0f), 0.0f, 200.0f);
}

// The man and the ball move before the foot lands, so the heading is worked out again from where
// the ball will be at contact to the point on the goal line the original direction was meant for.
float ShotAim_DirectionAtContact(Footballer *f, int anim, float direction)
{
    if (!f) return direction;
    const int sign = AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const float gx = (float)sign * (PITCHGEOM_GOAL_LINE_X + Ball_GetRadius());
    const float c = std::cos(direction);
    // A shot line that never reaches the goal line keeps its direction.
    if (std::fabs(c) < 1e-6f) return direction;
    const float t = (gx - p->x) / c;
    if (t <= 0.0f) return direction;
    // Stored before the ball path is consulted, so it is updated even when the direction comes
    // back unchanged.
    s.goalLinePoint = Vector4{gx, 0.0f, p->z + t * std::sin(direction), 1.0f};
    ActionChain scratch;
    ActionChain_Clear(&scratch);
    // The lead-in is part of the measured chain; without it the contact frame would come too
    // early.
    ActionChain_AddAnimAtRate(&scratch, ACTION_ANIM_KICK_LEAD_IN, 1.0f);
    ActionChain_AddAnimAtRate(&scratch, anim, 1.0f);
    ChainMeasure m{};
    ActionChain_MeasureFrames(&m, &scratch);
    const int n = BallPath_GetLength();
    if (n <= 0) return direction;
    int index = m.contactFrames;
    // Contact later than the predicted path uses the path's last point.
    if (index > n - 1) index = n - 1;
    if (index < 0) index = 0;
    const BallPathPoint *pt = BallPath_GetPoint(index);
    if (!pt) return direction;
    return HeadingTo(&pt->position, s.goalLinePoint.x, s.goalLinePoint.z);
}

int ShotAim_StickSideFromBall(Footballer *f, float *outDirection)
{
    if (!f) return SHOTAIM_SIDE_CENTRE;
    const int sign = AttackSign(f);
    const Vector4 *stick = ManAction_GetStick(f);
    int side = SHOTAIM_SIDE_CENTRE;
    // A centred stick keeps the centre side.
    if (stick->x != 0.0f || stick->z != 0.0f) {
        const int sec = Angle_VectorToSector(stick, 8);
        const bool up = sec == 0 || sec == 2 || sec == 14;
        const bool down = sec == 6 || sec == 8 || sec == 10;
        // The side flips with the attack and so does the sign of z below, so sectors 0, 2 and 14
        // lead to +z for both teams.
        if (up) side = sign > 0 ? SHOTAIM_SIDE_NEAR : SHOTAIM_SIDE_FAR;
        else if (down) side = sign > 0 ? SHOTAIM_SIDE_FAR : SHOTAIM_SIDE_NEAR;
    }
    const float z = side == SHOTAIM_SIDE_NEAR ? (float)sign * s.freeKickAimZ
                    : side == SHOTAIM_SIDE_FAR ? -(float)sign * s.freeKickAimZ
                                               : 0.0f;
    const BallState *ball = MatchEntities_GetBall();
    // A free kick is aimed from the ball; the man's position is only the fallback.
    const Vector4 *from = ball ? &ball->position : Footballer_GetPosition(f);
    if (outDirection) *outDirection = HeadingTo(from, (float)sign * PITCHGEOM_GOAL_LINE_X, z);
    return side;
}

// ---- the shot ---------------------------------------------------------------------------

int ShotAim_AimShot(ActionPlan *plan, BallState *ball, Footballer *f, int attribute, float barValue, int kind,
                    float elevation, const ShotAimTarget *aim, int mode)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const ManRef id = Footballer_GetId(f);
    const int team = Footballer_GetTeam(f);
    const int sign = AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    // Kept apart from D, which later steps bend: the strike mode goes back to this line at the
    // end.
    const float D0 = aim ? aim->direction : Footballer_GetEndHeading(f);

    // 1. The keepers hear of the shooter; class of the turn, distance, curve.
    s.attribute = attribute;
    float D = D0;
    // Judged on the direction asked for, before any curl or error.
    const int turn = KickExec_ClassifyTurn(Footballer_GetEndHeading(f), D, kind);
    // Distance to the middle of the goal, not to the nearest part of the mouth.
    const float t = std::hypot((float)sign * PITCHGEOM_GOAL_LINE_X - p->x, p->z);
    float pf, ef;
    ShotAim_BarCurve(barValue, t, &pf, &ef);
    GKSaveDecision_NoteKick(f, 7);
    Vector4 space;
    const int intoSpace = Support_BallIntoSpaceTarget(&space);

    // 2. Elevation.
    float elev = elevation;
    // Kinds 1 and 2 keep the elevation the caller passed in.
    if (kind != 1 && kind != 2) {
        if (mode == SHOTAIM_MODE_CHIP) elev = T(15);
        else if (mode == SHOTAIM_MODE_LOW || mode == SHOTAIM_MODE_STRIKE) elev = T(19);
        else elev = intoSpace ? 0.0f : T(13) + s.elevationSpan * ef;
    }

    // 3. Power by the stamina-scaled power attribute.
    const float stamina = Condition_GetStamina(team, Footballer_GetSlot(f));
    const float a6 = (float)Attributes_GetWithStamina(id, 6, 1, (int)stamina);
    const float span = T(9) - T(10);
    // Where the attribute lies between 45 and 95 by default: 70 gives 0.5. If both limits are
    // tuned equal, the blend becomes a step at that value.
    const float C = span != 0.0f ? MathFunctions_Clamp((a6 - T(10)) / span, 0.0f, 1.0f) : (a6 >= T(9) ? 1.0f : 0.0f);
    // For a ball into space the power is the distance to the space, and the bar has no say unless
    // the kind or the chip mode decides first.
    float power;
    if (kind == 1 || kind == 2) GKSaveDecision_NoteKick(f, 10);
    if (kind == 1) power = PowerOf(3, 4, 5, pf, C);
    else if (kind == 2) power = PowerOf(6, 7, 8, pf, C);
    else if (mode == SHOTAIM_MODE_CHIP) power = PowerOf(16, 17, 18, pf, C);
    else if (intoSpace) power = std::hypot(space.x - p->x, space.z - p->z);
    else power = PowerOf(0, 1, 2, pf, C);

    // 4. Foot and the plain kick.
    int32_t turned = 0;
    // Chosen on the power before penalties and the direction before curl; the weak-foot penalty
    // below depends on the result.
    const int foot = Attributes_ChooseKickFoot(D, power, id, &turned);
    // A reference into the plan. It needs power, elevation and direction now, since the bend
    // simulation kicks with them; the later changes live in locals until step 12.
    KickParams &k = plan->kick;
    k = KickParams{};
    k.power = power;
    k.elevation = elev;
    k.direction = D;
    k.topspin = -0.004f;
    plan->kickClass = KICKCLASS_SHOT;
    k.sidespin = GameRandom_Float(-0.005f, 0.005f);

    // 5. A finished stick spin curls the shot round to the gesture's target.
    if (kind == 0 || kind == 3) {
        ActionRotation rot{};
        ActionUpdate_ReadRotation(&rot);
        if (rot.done && rot.count >= 3) {
            ShotAimTarget bendAim;
            // Also replaces the shared side when it aims by sector, so the error in step 9 then
            // follows the gesture's side.
            ShotAim_ComputeTarget(f, &bendAim, rot.startSector);
            const float a4 = (float)Attributes_Get(id, 4, 1);
            // Attribute 4 scales the curl from 0.0055 at 0 to 0.011 at 100.
            k.sidespin = 0.011f * (a4 * 0.005f + 0.5f) * (rot.clockwise ? -1.0f : 1.0f);
            float angle = 0.0f;
            // The kick is turned by the simulated angle so that the curl brings it back to the
            // target. If the simulation fails, the direction stays and only a tenth of the spin is
            // kept.
            if (ball && ShotAim_SimulateBend(ball, f, &k, &bendAim.point, &angle)) D = Angle_Wrap(k.direction + angle);
            else k.sidespin *= 0.1f;
        }
    }

    int A = (int)MathFunctions_Clamp((float)attribute, 0.0f, 100.0f);
    if (kind == 0 && (turn == 2 || turn == 3)) {
        // 6. Facing away: the bar alone, no penalties and no roll.
        ShotAim_AimFromBar(f, barValue, D, &power, &elev, &D);
    } else {
        // 7. Penalties.
        if (turn == 1) ShotAim_Penalise(&A, &power, T(35), T(36));
        // The weak foot's points are taken whole.
        if ((kind == 0 || kind == 3) && (foot == 2 || foot == 3)) ShotAim_Penalise(&A, &power, (float)(int)T(37), T(38));
        const int pending = ManAction_IsRequestPending(f) ? ManAction_GetRequestCode(f) : 0;
        const bool firstTime = pending == ACTION_SHOT_FIRST_TIME || pending == ACTION_FALLBACK_SHOT ||
                               pending == ACTION_BAR_PRESS7_FIRST_TIME;
        if ((kind == 0 || kind == 3) && firstTime) {
            float points, percent;
            ShotAim_PenaliseByAttribute9(Attributes_Get(id, 9, 1), &points, &percent);
            ShotAim_Penalise(&A, &power, points, percent);
        }
        if ((kind == 1 || kind == 2) && (turn == 2 || turn == 3)) ShotAim_Penalise(&A, &power, T(39), 0.0f);

        // 8. The accuracy roll, its odds falling with distance.
        float low, high;
        ShotAim_AccuracyOdds(t, &low, &high);
        const int accurate = Attributes_RollChance(low, high, (float)A);

        // 9. The error, away from the aim's side.
        const bool flip = std::fabs(D0) > 70.0f * MATHFUNCTIONS_DEG;
        float postDirection = 0.0f;
        // Asked before the error is applied; the result is used only by the inside-post case
        // below.
        const int inPostSpan = ShotAim_InsidePostTarget(f, s.side, &postDirection);
        // With the defaults the error is 0 to 3 degrees for an accurate shot and 3 to 9 for an
        // inaccurate one. The favoured value moves up the range with the bar: at 0.5 it is 1.5 or
        // 6 degrees.
        const float lo = accurate ? T(51) : T(53), hi = accurate ? T(52) : T(54);
        const float e = Attributes_BestOfDraws(lo, hi, lo + (hi - lo) * barValue, 3);
        switch (s.side) {
        case SHOTAIM_SIDE_NEAR:
            D = flip ? D - e : D + e;
            break;
        case SHOTAIM_SIDE_FAR:
            D = flip ? D + e : D - e;
            break;
        case SHOTAIM_SIDE_CENTRE:
            // A central aim has no side to lean to, so a coin toss decides.
            D = Unit() < 0.5f ? D - e : D + e;
            break;
        default:
            break;
        }
        // Three in ten inaccurate side shots drop their error and go just inside the post instead.
        if (inPostSpan && !accurate && Unit() < 0.3f &&
            (s.side == SHOTAIM_SIDE_NEAR || s.side == SHOTAIM_SIDE_FAR))
            D = postDirection;
        D = Angle_Wrap(D);
    }

    // 10. The ball's motion and an animation facing the mouth.
    ShotAim_AdjustForBallAndGoal(ball, f, &power, &elev);
    // 11. The strike at goal keeps its own line.
    if (mode == SHOTAIM_MODE_STRIKE) {
        // Set again because step 10 may have scaled it; the power keeps its penalties and bonuses.
        elev = T(19);
        D = D0;
    }
    // 12.
    k.power = power;
    k.elevation = elev;
    k.direction = D;
    s.power = power;
    s.elevation = elev;
    s.direction = D;
    plan->actionKind = mode == SHOTAIM_MODE_CHIP ? KICKKIND_CHIP : KICKKIND_POWER_SHOT;
    Footballer_SetTouchKind(f, TOUCHKIND_SHOT);

    // 13. The kick animation.
    if (kind == 3) {
        // The animation goes into the plan only: this kind reports none to the caller and gets no
        // contact correction.
        KickExec_ChooseKickAnim(plan, f, D, foot, turned, 1, 2);
        return ACTION_NO_ANIM;
    }
    if (kind != 0) return ACTION_NO_ANIM;
    const int anim =
        KickExec_ChooseKickAnim(plan, f, D, foot, turned, ShotAim_PowerMask(power), mode == SHOTAIM_MODE_CHIP ? 4 : 3);
    if (anim != ACTION_NO_ANIM) {
        // Only a chosen animation has a contact frame to correct for.
        k.direction = ShotAim_DirectionAtContact(f, anim, D);
        s.direction = k.direction;
    }
    return anim;
}

// ---- the free kick ----------------------------------------------------------------

void ShotAim_FreeKickShot(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return;
    const ManRef id = Footballer_GetId(f);
    const int attribute = Attributes_Get(id, 7, 0);
    float direction = 0.0f;
    const int side = ShotAim_StickSideFromBall(f, &direction);
    const float bar = PowerBar_GetPower(Footballer_GetTeam(f));
    float power = 0.0f, elev = 0.0f;
    ShotAim_SetPieceCurve(bar, &power, &elev);
    // The odds are fixed by tuning and do not fall with distance, unlike those of the open-play
    // shot.
    const int accurate = Attributes_RollChance(T(77), T(78), (float)attribute);
    const float e0 = accurate ? T(79) : T(81), e1 = accurate ? T(80) : T(82);
    // A fuller bar widens the error: at 0.5 it is 2.5 degrees when accurate and 9.5 when not.
    const float spread = e0 + (e1 - e0) * bar;
    // Separate limits for each way, so one can be capped without the other; with the defaults the
    // cap bites only on inaccurate kicks, whose spread reaches 14 degrees.
    float lower = spread, upper = spread;
    // The side aims never go wide of their post by more than 10 degrees.
    if (side == SHOTAIM_SIDE_NEAR) lower = std::fmin(lower, 10.0f * MATHFUNCTIONS_DEG);
    if (side == SHOTAIM_SIDE_FAR) upper = std::fmin(upper, 10.0f * MATHFUNCTIONS_DEG);
    if (side == SHOTAIM_SIDE_NONE) lower = upper = 0.0f;
    direction = Angle_Wrap(direction + GameRandom_Float(-lower, upper));
    KickParams &k = plan->kick;
    k = KickParams{};
    k.power = power;
    k.elevation = elev;
    k.direction = direction;
    k.topspin = -0.004f;
    plan->kickClass = KICKCLASS_SHOT;
    Aftertouch_Start(f, AFTERTOUCH_DIRECT_FREE_KICK);
}

namespace {
// The penalty is struck at this share of the bar's power, as the open-play
// penalty shot.
constexpr float kPenaltyPowerShare = 0.85f;
} // namespace

// Depends on its arguments and the kick-power tweaks alone: no roll, no error and no shared state.
// Power runs straight from the minimum to the maximum tweak before the share is taken, so a half
// bar gives 0.85 of their midpoint.
void ShotAim_PlanPenalty(KickParams *out, const Footballer *, float barValue, float direction)
{
    if (!out) return;
    const float p = MathFunctions_Clamp(barValue, 0.0f, 1.0f);
    *out = KickParams{};
    out->power = (g_tweak.minKickPower + p * (g_tweak.maxKickPower - g_tweak.minKickPower)) * kPenaltyPowerShare;
    // One degree, whatever the bar.
    out->elevation = MATHFUNCTIONS_DEG;
    out->direction = direction;
    out->topspin = -0.004f;
}
