/*
 * Holds the tunable values of a long kick and a record of the last one struck, and works out the
 * sector, foot, lead and turn value such a kick needs. PowerKick_Init must run first, as the
 * values read as zero until then. The record in `s` joins the striker to the possession code:
 * PowerKick_SetLastKick fills it, and PowerKick_StartPass or PowerKick_QueuePass reads the
 * receiver back, so the record has to be made before either call.
 */
#include "game/actions/PowerKick.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

// The order must match PowerKickValue, whose indices read this table; angles are stored in
// radians.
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

// No range check here, unlike PowerKick_GetTuning, so pass enumerators.
float V(int i) { return s.value[i]; }

// Must rerun after a value changes, or the ratios go stale.
void Derive()
{
    const float r = V(POWERKICK_REACH);
    s.ratio[0] = r != 0.0f ? V(POWERKICK_CONE_B_REACH) / r : 0.0f;
    s.ratio[1] = r != 0.0f ? 25.0f / r : 0.0f;
}

// Height is ignored, so a purely vertical vector counts as no direction, as does null.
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
    // The foot comes first because the flip depends on it, and the flip comes before the sum below
    // so that the flipped offset is the one added. k->direction goes in as an offset and comes out
    // as a heading, so a second call with keepOffset would take that heading for an offset.
    int32_t cross = 0;
    const int foot = Attributes_ChooseKickFoot(direction, k->power, Footballer_GetId(f), &cross);
    KickExec_FlipByFoot(k, foot, cross);
    k->direction = Angle_Wrap(direction + (keepOffset ? k->direction : 0.0f));
    k->topspin = -0.004f;
    if (outFoot) *outFoot = foot;
    if (outCross) *outCross = cross;
}

// ---- module values ----------------------------------------------------------------

void PowerKick_Init()
{
    for (int i = 0; i < POWERKICK_VALUES; i++) s.value[i] = kDefaults[i];
    Derive();
    // Slot -1 means nobody, so a pass started before a kick is recorded has no receiver.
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
void PowerKick_SetLastKick(ManRef kicker, ManRef receiver, float length)
{
    s.kicker = kicker;
    s.receiver = receiver;
    s.length = length;
}

// ---- power kick -------------------------------------------------------------------

int PowerKick_KickSector(Footballer *f)
{
    const Vector4 *p = Footballer_GetPosition(f);
    // Out wide in the attacking zone the kick goes across.
    if ((float)PowerKick_AttackSign(f) * p->x > 30.0f && std::fabs(p->z) > 9.22f) return p->z < 0.0f ? 0 : 8;
    // The pushed direction counts only while an action or request is pending; otherwise the facing
    // decides.
    const Vector4 *d = ManAction_GetDirection(f);
    if ((ManAction_IsActionPending(f) || ManAction_IsRequestPending(f)) && HasVector(d))
        return Angle_VectorToSector(d, 8);
    return Angle_ToSector16(Footballer_GetHeading(f));
}

int PowerKick_Lead(const Vector4 *kicker, const Vector4 *receiver, int attackSign, int variant)
{
    const float step = V(POWERKICK_LEAD_STEP);
    int k = 1;
    // A step of zero or less skips the loop, and with it the division, leaving a lead of 1.
    // Running past the limit of 5 leaves k at 6.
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
    // With both on even sectors, the first difference past five is 6, a turn of 135 degrees.
    return std::abs(Angle_SectorDelta(pushed, facing)) > 5 ? V(POWERKICK_SMALL_TURN) : value;
}

void PowerKick_StartPass(Footballer *f)
{
    if (!f) return;
    Possession_StartPassOrClear(Footballer_GetId(f), s.receiver, POSSESSION_PASS_POWER_KICK);
}

void PowerKick_QueuePass(Footballer *f)
{
    if (!f) return;
    if (s.receiver.slot >= 0) Possession_QueuePass(Footballer_GetId(f), s.receiver, POSSESSION_PASS_POWER_KICK);
    else Possession_ClearPassState();
}

void PowerKick_DrawCones() {}
