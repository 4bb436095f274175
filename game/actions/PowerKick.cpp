#include "game/actions/PowerKick.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/ai/CallForBall.h"
#include "game/match/FootballerAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PassTarget.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kThrowReach = 36.9f;
constexpr float kThrowBand = 46.9f;
constexpr int kBandValues = 3;

const float kDefaults[POWERKICK_VALUES] = {
    65.0f, 5.0f, 30.0f * MATHFUNCTIONS_DEG, 65.0f, 75.0f * MATHFUNCTIONS_DEG, 35.0f, 20.0f, 5.0f,
    0.8f,  0.1f, 5.0f,         10.0f, 5.72f,        15.0f, 0.7f,  0.005f,
};
const float kBandDefaults[kBandValues] = {52.09f, 62.09f, 45.0f * MATHFUNCTIONS_DEG};

struct State {
    float value[POWERKICK_VALUES];
    float ratio[2];
    float band[kBandValues];
    ManRef kicker, receiver;
    float length;
    float restartLength;
};
State s;

float V(int i) { return s.value[i]; }
float Unit() { return (float)CRand_Next() / (float)CRAND_MAX; }
int Variant() { return CRand_Next() % 3; }
int Sign(const Footballer *f) { return MatchEntities_GetAttackSign(Footballer_GetTeam(f)) < 0 ? -1 : 1; }

void Derive()
{
    const float r = V(POWERKICK_REACH);
    s.ratio[0] = r != 0.0f ? V(POWERKICK_CONE_B_REACH) / r : 0.0f;
    s.ratio[1] = r != 0.0f ? 25.0f / r : 0.0f;
}

int HasVector(const Vector4 *v) { return v && (v->x != 0.0f || v->z != 0.0f); }

// The pushed direction of a pending action, else the facing, as an angle.
float PushedOrFacing(const Footballer *f)
{
    const Vector4 *d = ManAction_GetDirection(f);
    if ((ManAction_IsActionPending(f) || ManAction_IsRequestPending(f)) && HasVector(d)) return std::atan2(d->z, d->x);
    return Footballer_GetHeading(f);
}

// Even compass sector of an angle (an 8-point direction).
int Sector8(float angle) { return Angle_ToSector(angle, 8); }

// The kick's foot, the flip of its offset and sidespin by foot, and its
// direction word set to `direction` plus the (flipped) offset.
void FootAndFlip(KickParams *k, const Footballer *f, float direction, int keepOffset, int *outFoot, int *outCross)
{
    int32_t cross = 0;
    const int foot = Attributes_ChooseKickFoot(direction, k->power, Footballer_GetId(f), &cross);
    KickExec_FlipByFoot(k, foot, cross);
    k->direction = Angle_Wrap(direction + (keepOffset ? k->direction : 0.0f));
    k->topspin = -0.004f;
    if (outFoot) *outFoot = foot;
    if (outCross) *outCross = cross;
}

void StartOrClear(ManRef kicker, int team, int receiver)
{
    if (receiver >= 0) Possession_StartPass(kicker, ManRef{team, receiver}, 1);
    else Possession_ClearPassState();
}

} // namespace

// ---- module values ----------------------------------------------------------------

void PowerKick_Init()
{
    for (int i = 0; i < POWERKICK_VALUES; i++) s.value[i] = kDefaults[i];
    Derive();
    s.kicker = ManRef{0, -1};
    s.receiver = ManRef{0, -1};
}

void RestartKick_Init()
{
    for (int i = 0; i < kBandValues; i++) s.band[i] = kBandDefaults[i];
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

float RestartKick_GetLength() { return s.restartLength; }
float RestartKick_GetBand(int i) { return i >= 0 && i < kBandValues ? s.band[i] : 0.0f; }
int RestartKick_SetBand(int i, float value)
{
    if (i < 0 || i >= kBandValues) return 1;
    s.band[i] = value;
    return 0;
}

// ---- power kick -------------------------------------------------------------------

int PowerKick_KickSector(Footballer *f)
{
    const Vector4 *p = Footballer_GetPosition(f);
    // Out wide in the attacking zone the kick goes across.
    if ((float)Sign(f) * p->x > 30.0f && std::fabs(p->z) > 9.22f) return p->z < 0.0f ? 0 : 8;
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
    const int sign = Sign(f);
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
    const int caller = CallForBall_GetCaller(team);
    if (caller >= 0 && caller < 11 && caller != slot && g.valid[caller] &&
        g.distance[caller] > CallForBall_GetLongMinDistance() && g.distance[caller] < CallForBall_GetLongMaxDistance()) {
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
    const int variant = Variant();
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
    FootAndFlip(&k, f, direction, 1, &foot, &cross);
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
    StartOrClear(Footballer_GetId(f), s.receiver.team, s.receiver.slot);
}

void PowerKick_QueuePass(Footballer *f)
{
    if (!f) return;
    if (s.receiver.slot >= 0) Possession_QueuePass(Footballer_GetId(f), s.receiver, 1);
    else Possession_ClearPassState();
}

void PowerKick_DrawCones() {}

// ---- restart kicks ----------------------------------------------------------------

int RestartKick_GoalThrowGroupOf(float fraction) { return fraction < 0.4336f ? 0 : fraction < 0.5962f ? 1 : 2; }

float RestartKick_ClampThrowLength(int candidate, const KickMateGeometry *g, float value, float reach)
{
    const float d = (g && candidate >= 0 && candidate < 11) ? g->distance[candidate] : value * reach;
    return std::fmin(std::fmax(d, g_tweak.goalThrowMinPower), reach);
}

float RestartKick_MateAngle(int candidate, const KickMateGeometry *g, int sector)
{
    return (g && candidate >= 0 && candidate < 11) ? g->angle[candidate] : Angle_FromSector(sector);
}

float RestartKick_PassTiming(float lead)
{
    ActionChain c;
    ActionChain_Clear(&c);
    if (!ActionChain_AddAnimAtRate(&c, ACTION_ANIM_REFERENCE_PASS, 1.0f) || c.count < 1) return 0.0f;
    const AnimInfo &info = c.entries[0].anim.info;
    const float length = std::hypot(info.displacement.x, info.displacement.z) * (float)info.frameCount;
    // A missing or still animation times nothing.
    return length > 0.0f ? lead / length : 0.0f;
}

int RestartKick_LongKick(ActionPlan *plan, BallState *, Footballer *taker)
{
    if (!plan || !taker) return -1;
    const int team = Footballer_GetTeam(taker), sign = Sign(taker);
    const ManRef id = Footballer_GetId(taker);
    const float a15 = (float)Attributes_Get(id, 15, 0);
    const float reach = s.band[1] - (100.0f - a15) / 10.0f;
    const int s8 = Sector8(PushedOrFacing(taker));
    int sector;
    if (s8 == 0 || s8 == 2 || s8 == 14) sector = sign > 0 ? 3 : 13;
    else if (s8 == 4 || s8 == 12) sector = sign > 0 ? 4 : 12;
    else sector = sign > 0 ? 5 : 11;
    const float sectorAngle = Angle_FromSector(sector);
    const Vector4 *p = Footballer_GetPosition(taker);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, sectorAngle);
    int receiver = -1;
    if (reach != 0.0f) {
        float best = 0.0f;
        for (int m = 0; m < 11; m++) {
            const float rel = std::fabs(g.relative[m]);
            if (!g.valid[m] || rel > s.band[2] / 2.0f || g.distance[m] <= s.band[0]) continue;
            if (receiver < 0 || rel < best) {
                receiver = m;
                best = rel;
            }
        }
    }
    StartOrClear(id, team, receiver);
    const float length = receiver >= 0 ? g.distance[receiver] : reach;
    float direction = sectorAngle;
    if (receiver >= 0) {
        float dz = g.dz[receiver];
        if (Unit() < MathFunctions_Clamp(0.3f + 0.05f * (length - s.band[0]), 0.0f, 1.0f)) {
            const float m = Unit() * (100.0f - a15) * 0.1f;
            dz = dz > 0.0f ? dz - m : dz + m;
        }
        direction = std::atan2(dz, g.dx[receiver]);
    }
    s.restartLength = length;
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByAngleFirst(&k, (int)length, Variant());
    FootAndFlip(&k, taker, direction, 1, nullptr, nullptr);
    plan->kickClass = 4;
    return receiver;
}

int RestartKick_GoalThrow(ActionPlan *plan, Footballer *taker, const Vector4 *takerPosition)
{
    if (!plan || !taker) return -1;
    const int team = Footballer_GetTeam(taker), sign = Sign(taker);
    const ManRef id = Footballer_GetId(taker);
    const Vector4 *p = takerPosition ? takerPosition : Footballer_GetPosition(taker);
    const float a15 = (float)Attributes_Get(id, 15, 0);
    const float reach = kThrowReach - (100.0f - a15) / 10.0f;
    const float minimum = g_tweak.goalThrowMinPower;
    // Within 45 degrees of the attack direction.
    const float attack = sign > 0 ? 0.0f : -MATHFUNCTIONS_PI;
    const float rel = MathFunctions_Clamp(Angle_Wrap(PushedOrFacing(taker) - attack), -MATHFUNCTIONS_PI / 4.0f, MATHFUNCTIONS_PI / 4.0f);
    const float direction0 = Angle_Wrap(attack + rel);
    const int sector = Angle_ToSector16(direction0);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, direction0);
    int mark[11] = {}; // 2 primary, 1 secondary
    for (int m = 0; m < 11; m++) {
        if (!g.valid[m] || g.distance[m] <= minimum || g.distance[m] >= kThrowBand) continue;
        (void)RestartKick_GoalThrowGroupOf(g.distance[m] / kThrowReach);
        const int d = Angle_SectorDelta(g.sector[m], sector);
        mark[m] = d == 0 ? 2 : (d == 1 || d == -1) ? 1 : 0;
    }
    int receiver = -1;
    for (int want = 2; want >= 1 && receiver < 0; want--) {
        float best = 0.0f;
        for (int m = 0; m < 11; m++) {
            if (mark[m] != want || g.distance[m] < minimum || g.distance[m] > reach) continue;
            const float off = std::fabs(g.distance[m] - reach);
            if (receiver < 0 || off < best) {
                receiver = m;
                best = off;
            }
        }
    }
    StartOrClear(id, team, receiver);
    float length = RestartKick_ClampThrowLength(receiver, receiver >= 0 ? &g : nullptr, 1.0f, reach);
    const float direction = RestartKick_MateAngle(receiver, receiver >= 0 ? &g : nullptr, sector);
    if (Unit() < MathFunctions_Clamp(0.05f * (length - 20.0f), 0.0f, 1.0f)) length -= Unit() * (100.0f - a15) * 0.1f;
    s.restartLength = length;
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByIndex(&k, (int)length, Variant());
    FootAndFlip(&k, taker, direction, 0, nullptr, nullptr);
    k.sidespin = 0.0f;
    plan->kickClass = 4;
    return receiver;
}

int RestartKick_Pass(KickParams *out, ManRef *receiver, Footballer *taker)
{
    if (!out || !taker) return -1;
    const int sign = Sign(taker), team = Footballer_GetTeam(taker);
    *out = KickParams{};
    int sector = Sector8(PushedOrFacing(taker));
    // Kept in the forward half.
    if (sign > 0) {
        if (sector == 0) sector = 2;
        else if (sector == 8) sector = 6;
        else if (sector == 10 || sector == 12 || sector == 14) sector = 4;
    } else {
        if (sector == 0) sector = 14;
        else if (sector == 2 || sector == 4 || sector == 6) sector = 12;
        else if (sector == 8) sector = 10;
    }
    const float sectorAngle = Angle_FromSector(sector);
    const Vector4 *p = Footballer_GetPosition(taker);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, sectorAngle);
    // Mates straight along the sector within reach first, then those one
    // sector either side.
    PassFan fan{};
    fan.lastPrimary = fan.lastSecondary = -1;
    const int own = Footballer_GetSlot(taker);
    const int left = (sector + 14) % 16, right = (sector + 2) % 16;
    for (int m = 0; m < 11; m++) {
        if (m == own || !g.valid[m]) continue;
        if (g.sector8[m] == sector && g.distance[m] < PassTarget_GetTuning(1)) {
            fan.primary[m] = 1;
            fan.primaryCount++;
            fan.lastPrimary = m;
        }
        if (g.sector8[m] == left || g.sector8[m] == right) {
            fan.secondary[m] = 1;
            fan.secondaryCount++;
            fan.lastSecondary = m;
        }
    }
    const int chosen = PassTarget_ChooseReceiver(&fan, &g, sector, taker);
    const int valid = chosen >= 0 && chosen < 11 && chosen != own && g.valid[chosen];
    const int kind = valid ? PassTarget_ClassifyReceiver(taker, chosen) : 0;
    PassAim aim{sectorAngle, 0.0f, 0};
    if (valid) {
        // Aimed ahead of the receiver by the kind's lead.
        const float lead = kind >= 0 && kind <= 2 ? PassTarget_GetTuning(13 - kind) : 0.0f;
        const float x = (float)sign * lead + g.dx[chosen], z = g.dz[chosen];
        aim = PassAim{std::atan2(z, x), x * x + z * z, 1};
    }
    PassLine line;
    PassTarget_MakePassLine(&line, &aim, p);
    float direction = aim.direction, length = 10.0f;
    if (aim.hasReceiver) {
        ObstacleList list;
        PassTarget_CollectObstacles(&list, taker, PassTarget_GetTuning(23), PassTarget_GetTuning(24), &line);
        direction = PassTarget_FindGap(&list, &line, PassTarget_GetTuning(24));
        length = std::fmin(std::fmax(line.length, 1.0f), 60.0f);
    }
    if (receiver) *receiver = ManRef{team, valid ? chosen : -1};
    if (!valid) Possession_ClearPassState();
    const float wanted = RestartKick_PassTiming(PassTarget_GetTuning(13));
    if (length > 59.0f) length = 58.0f;
    s.restartLength = length;
    for (int level = 1; level >= 0; level--) {
        Mechanics_GetKickEntry(out, (int)length, level);
        BallContact_RandomFlip(out);
        if ((float)Mechanics_GetRandomKickPower((int)length, level) * 80.0f >= wanted) break;
    }
    const int turn = KickExec_ClassifyTurn(Footballer_GetEndHeading(taker), direction, 0);
    out->direction = Angle_Wrap(direction + PassTarget_RandomSpread(turn));
    return valid ? chosen : -1;
}
