#include "game/actions/PowerKick.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/match/ActionPlan.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ActionHooks.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

const float kDefaults[POWERKICK_VALUES] = {
    65.0f, 5.0f, 30.0f * MATHFUNCTIONS_DEG, 65.0f, 75.0f * MATHFUNCTIONS_DEG, 35.0f, 20.0f, 5.0f,
    0.8f,  0.1f, 5.0f,         10.0f, 5.72f,        15.0f, 0.7f,  0.005f,
};

struct State {
    float value[POWERKICK_VALUES];
    float ratio[2];
    ManRef kicker, receiver;
    float length;
};
State s;

float V(int i) { return s.value[i]; }

void Derive()
{
    const float r = V(POWERKICK_REACH);
    s.ratio[0] = r != 0.0f ? V(POWERKICK_CONE_B_REACH) / r : 0.0f;
    s.ratio[1] = r != 0.0f ? 25.0f / r : 0.0f;
}

int HasVector(const Vector4 *v) { return v && (v->x != 0.0f || v->z != 0.0f); }

// Even compass sector of an angle (an 8-point direction).
int Sector8(float angle) { return Angle_ToSector(angle, 8); }

} // namespace

int PowerKick_AttackSign(const Footballer *f) { return MatchEntities_GetAttackSign(Footballer_GetTeam(f)) < 0 ? -1 : 1; }
int PowerKick_RandomVariant() { return CRand_Next() % 3; }

// The kick's foot, the flip of its offset and sidespin by foot, and its
// direction word set to `direction` plus the (flipped) offset.
void PowerKick_FootAndFlip(KickParams *k, const Footballer *f, float direction, int keepOffset, int *outFoot, int *outCross)
{
    int32_t cross = 0;
    const int foot = Attributes_ChooseKickFoot(direction, k->power, Footballer_GetId(f), &cross);
    KickExec_FlipByFoot(k, foot, cross);
    k->direction = Angle_Wrap(direction + (keepOffset ? k->direction : 0.0f));
    k->topspin = -0.004f;
    if (outFoot) *outFoot = foot;
    if (outCross) *outCross = cross;
}

void PowerKick_StartOrClearPass(ManRef kicker, int team, int receiver)
{
    if (receiver >= 0) Possession_StartPass(kicker, ManRef{team, receiver}, 1);
    else Possession_ClearPassState();
}

// ---- module values ----------------------------------------------------------------

void PowerKick_Init()
{
    for (int i = 0; i < POWERKICK_VALUES; i++) s.value[i] = kDefaults[i];
    Derive();
    s.kicker = ManRef{0, -1};
    s.receiver = ManRef{0, -1};
}

float PowerKick_GetTuning(int i) { return i >= 0 && i < POWERKICK_VALUES ? s.value[i] : 0.0f; }
int PowerKick_SetTuning(int i, float value)
{
    if (i < 0 || i >= POWERKICK_VALUES) return 1;
    s.value[i] = value;
    Derive();
    return 0;
}
float PowerKick_GetReach() { return V(POWERKICK_REACH); }
float PowerKick_GetConeRatio(int i) { return i == 0 || i == 1 ? s.ratio[i] : 0.0f; }
ManRef PowerKick_GetReceiver() { return s.receiver; }
ManRef PowerKick_GetKicker() { return s.kicker; }
float PowerKick_GetLength() { return s.length; }

// ---- power kick -------------------------------------------------------------------

int PowerKick_KickSector(Footballer *f)
{
    const Vector4 *p = Footballer_GetPosition(f);
    // Out wide in the attacking zone the kick goes across.
    if ((float)PowerKick_AttackSign(f) * p->x > 30.0f && std::fabs(p->z) > 9.22f) return p->z < 0.0f ? 0 : 8;
    const Vector4 *d = ManAction_GetDirection(f);
    if ((ManAction_IsActionPending(f) || ManAction_IsRequestPending(f)) && HasVector(d))
        return Angle_VectorToSector(d, 8);
    return Angle_ToSector16(Footballer_GetHeading(f));
}

int PowerKick_Lead(const Vector4 *kicker, const Vector4 *receiver, int attackSign, int variant)
{
    const float step = V(POWERKICK_LEAD_STEP);
    int k = 1;
    while ((float)k <= V(POWERKICK_LEAD_LIMIT) && step > 0.0f) {
        const float dx = receiver->x + (float)(k * attackSign) - kicker->x, dz = receiver->z - kicker->z;
        const int flight = Mechanics_GetKickAngleValue(0, (int)std::sqrt(dx * dx + dz * dz), variant);
        if ((int)((float)k / step) < flight) break;
        k++;
    }
    return k;
}

float PowerKick_StickTurnValue(const Footballer *f, float value)
{
    if (!f) return value;
    const Vector4 *d = ManAction_GetDirection(f);
    if (!HasVector(d)) return value;
    const int pushed = Angle_VectorToSector(d, 8);
    const int facing = Sector8(Footballer_GetHeading(f));
    return std::abs(Angle_SectorDelta(pushed, facing)) > 5 ? V(POWERKICK_SMALL_TURN) : value;
}

int KickExec_PowerKick(ActionPlan *plan, BallState *, Footballer *f, float power)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    const int sign = PowerKick_AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const int sector = PowerKick_KickSector(f);
    const float sectorAngle = Angle_FromSector(sector);

    // Mates in the two cones.
    KickMateGeometry g;
    KickExec_MateGeometry(&g, f, p, sectorAngle);
    const float minimum = V(POWERKICK_MINIMUM);
    bool candidate[11] = {};
    bool any = false;
    for (int m = 0; m < 11; m++) {
        if (!g.valid[m]) continue;
        const float d = g.distance[m], rel = std::fabs(g.relative[m]);
        const bool inA = rel <= V(POWERKICK_CONE_A_WIDTH) / 2.0f && d > minimum && d < V(POWERKICK_CONE_A_REACH);
        const bool inB = rel <= V(POWERKICK_CONE_B_WIDTH) / 2.0f && d > minimum && d < V(POWERKICK_CONE_B_REACH);
        candidate[m] = inA || inB;
        any = any || candidate[m];
    }

    // The free mate nearest the wanted length; a caller in his window wins.
    const float wanted = V(POWERKICK_REACH) * power;
    int receiver = -1;
    if (any) {
        float best = V(POWERKICK_TOLERANCE);
        for (int m = 0; m < 11; m++) {
            if (!candidate[m] || !FootballerAnim_IsFree(MatchEntities_GetMan(team, m))) continue;
            const float off = std::fabs(g.distance[m] - wanted);
            if (off <= best) {
                if (receiver < 0 || off < best) receiver = m;
                best = off;
            }
        }
    }
    bool callerIsReceiver = false;
    const int caller = ActionHooks_Get()->callForBallGetCaller(team);
    if (caller >= 0 && caller < 11 && caller != slot && g.valid[caller] &&
        g.distance[caller] > ActionHooks_Get()->callForBallGetLongMinDistance() &&
        g.distance[caller] < ActionHooks_Get()->callForBallGetLongMaxDistance()) {
        receiver = caller;
        callerIsReceiver = true;
    }

    // No pass out of the own box while facing the own goal.
    int facesOwn = 0, facesAttack = 0;
    KickExec_PostArcTest(p, Footballer_GetHeading(f), -sign, &facesOwn, nullptr, nullptr);
    KickExec_PostArcTest(p, Footballer_GetHeading(f), sign, &facesAttack, nullptr, nullptr);
    const float ox = -(float)sign * PITCHGEOM_GOAL_LINE_X - p->x;
    if (facesOwn && ox * ox + p->z * p->z <= V(POWERKICK_OWN_BOX) * V(POWERKICK_OWN_BOX)) {
        receiver = -1;
        callerIsReceiver = false;
    }
    plan->kickClass = receiver >= 0 ? 4 : 5;

    // Length.
    float length = wanted;
    if (receiver > 0 && std::fabs(g.distance[receiver] - wanted) <= V(POWERKICK_SNAP)) length = g.distance[receiver];
    if (receiver == 0) length = g.distance[0] * V(POWERKICK_KEEPER_FACTOR);
    length = MathFunctions_Clamp(length, minimum, V(POWERKICK_REACH));
    if (callerIsReceiver) length = g.distance[receiver];

    // Direction, and the kick entry's variant it is led by.
    const int variant = PowerKick_RandomVariant();
    float direction = sectorAngle;
    bool clearance = false;
    if (receiver < 0) {
        if (facesAttack || facesOwn) {
            clearance = true;
            const float gx = (float)(facesAttack ? sign : -sign) * PITCHGEOM_GOAL_LINE_X;
            const float w = V(POWERKICK_POST_ARC);
            const float a = std::atan2(w - p->z, gx - p->x), b = std::atan2(-w - p->z, gx - p->x);
            // Never into the goal's mouth: out to the nearer edge.
            if (Angle_IsBetween(direction, a, b, 0))
                direction = std::fabs(Angle_Wrap(direction - a)) <= std::fabs(Angle_Wrap(direction - b)) ? a : b;
        }
    } else if (g.dx[receiver] * (float)sign < 0.0f) {
        direction = g.angle[receiver];
    } else {
        const Vector4 *r = Footballer_GetPosition(MatchEntities_GetMan(team, receiver));
        const int lead = PowerKick_Lead(p, r, sign, variant);
        direction = std::atan2(g.dz[receiver], g.dx[receiver] + (float)(lead * sign));
    }

    // The kick entry, foot and animation.
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByAngle(&k, 0, (int)length, variant);
    int foot = 0, cross = 0;
    PowerKick_FootAndFlip(&k, f, direction, 1, &foot, &cross);
    // Literally mask 2: the bar's 0..1 power never reaches the strong mask.
    const int anim = KickExec_ChooseKickAnim(plan, f, direction, foot, cross, 2, 6);

    // Short kicks to the keeper and short clearances go softer; the rest
    // take the kicker's error.
    if ((receiver == 0 || clearance) && length < V(POWERKICK_SHORT_KICK)) {
        k.power *= V(POWERKICK_SHORT_POWER);
    } else {
        const float a = (float)Attributes_Get(Footballer_GetId(f), 8, 1);
        const float a2 = std::fmax(0.0f, a - Attributes_GetFixedValue(32));
        const int r1 = Attributes_RollChance(Attributes_GetFixedValue(28), Attributes_GetFixedValue(29), a);
        const int r2 = Attributes_RollChance(Attributes_GetFixedValue(28), Attributes_GetFixedValue(29), a2);
        float Q = 0.0f, range = 0.0f;
        if (!r1 || !r2) {
            if (receiver >= 0) Q = g.distance[receiver] * g.distance[receiver];
            range = std::fmin(Q * Attributes_GetFixedValue(30), Attributes_GetFixedValue(31));
        }
        if (!r1) k.direction = Angle_Wrap(Attributes_JitterSigned(k.direction, 0.0f, range));
        if (!Attributes_RollChance(Attributes_GetFixedValue(24), Attributes_GetFixedValue(25), a))
            k.power = Attributes_JitterSigned(
                k.power, 0.0f, std::fmin(Q * Attributes_GetFixedValue(26), Attributes_GetFixedValue(27)) * k.power);
    }
    plan->actionKind = 4;
    s.kicker = Footballer_GetId(f);
    s.receiver = ManRef{team, receiver};
    s.length = length;
    return anim;
}

void PowerKick_StartPass(Footballer *f)
{
    if (!f) return;
    PowerKick_StartOrClearPass(Footballer_GetId(f), s.receiver.team, s.receiver.slot);
}

void PowerKick_QueuePass(Footballer *f)
{
    if (!f) return;
    if (s.receiver.slot >= 0) Possession_QueuePass(Footballer_GetId(f), s.receiver, 1);
    else Possession_ClearPassState();
}

void PowerKick_DrawCones() {}
