#include "game/rules/SetPieceKick.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionRequest.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Attributes.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/characters/Man.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG45 = 0.785398163f;
constexpr float SPECIAL_OFFSET = 1.0471976f;
constexpr float THROW_TURN_LIMIT = 0.523599f;
constexpr uint16_t FLAGS_KEEP = 0xE03F;
constexpr uint16_t FLAGS_KICK = 0x30;
constexpr uint16_t FLAGS_RESTLESS_KEEP = 0xE0BF;
constexpr uint16_t FLAGS_RESTLESS = 0xB0;
constexpr int ATTR_BEND = 4;
constexpr int ATTR_POWER = 6;
constexpr float BEND_SIDE = 0.2f;
constexpr float SHORT_KICK_POWER = 0.2f;

struct State {
    float contactAngleOffset;
    int restlessTurn;
};
State s;

float Tweak(int i) { return SetPieceState_GetTweaks()[i]; }

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

float Wrap(float a) { return ActionChain_WrapAngle(a); }

Footballer *Taker()
{
    return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker());
}

// The kicker's foot value with 2 counted as 1 (0 is the left foot).
int Foot(const Footballer *f)
{
    if (!f) return 1;
    return MatchPlayer_GetFoot(MatchEntities_TeamToSide(f->id.team), f->id.slot) == 0 ? 0 : 1;
}

int32_t Attribute(const Footballer *f, int attribute)
{
    return f ? Attributes_Get(f->id, attribute, 1) : 0;
}

void SetKickFlags(ActionPlan *plan) { plan->flags = (uint16_t)((plan->flags & FLAGS_KEEP) | FLAGS_KICK); }

float ManHeight(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? Man_GetHeight(man) : 1.8f;
}

// The move with its turn set, for the throw-in turns.
void AddTurn(ActionChain *chain, int move, float angle)
{
    ActionChainEntry *e = nullptr;
    if (ActionChain_AddAnimGetEntry(chain, &e, move) && e) AnimInfo_SetTurn(&e->anim, angle);
}

float Heading(const Footballer *f) { return f ? f->heading.angle : 0.0f; }

} // namespace

// ---- builders ----

void SetPieceKick_SideStep(Footballer *, ActionPlan *) {}

void SetPieceKick_Stand(ActionPlan *plan)
{
    if (!plan) return;
    ActionChainEntry *e = nullptr;
    if (ActionChain_AddAnimGetEntry(&plan->chain, &e, SETPIECEKICK_MOVE_STAND) && e)
        AnimInfo_SetFrameCount(&e->anim, (uint32_t)((float)e->anim.info.frameCount * Geom_RandFloat(0.5f, 1.5f)));
    SetKickFlags(plan);
}

void SetPieceKick_PenaltyReady(ActionPlan *plan)
{
    if (!plan) return;
    ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_PENALTY_READY, 1.0f);
    SetKickFlags(plan);
}

void SetPieceKick_Kick(ActionPlan *) {}

void SetPieceKick_ThrowerTurn(ActionChain *chain)
{
    if (!chain) return;
    const float heading = Heading(Taker());
    const float aim = SetPieceState_GetAimAngle();
    float turn = Wrap(heading - aim);
    if (turn > THROW_TURN_LIMIT) turn = THROW_TURN_LIMIT;
    if (turn < -THROW_TURN_LIMIT) turn = -THROW_TURN_LIMIT;
    const int move = Wrap(aim - heading) < 0.0f ? SETPIECEKICK_MOVE_THROW_TURN_LEFT : SETPIECEKICK_MOVE_THROW_TURN_RIGHT;
    AddTurn(chain, move, turn);
}

void SetPieceKick_ThrowRunUp(ActionChain *chain)
{
    if (!chain) return;
    const Footballer *f = Taker();
    float h = Heading(f);
    if (h > PI / 2) h -= PI;
    if (h < -PI / 2) h += PI;
    const int first = h > 0.0f ? SETPIECEKICK_MOVE_THROW_TURN_RIGHT : SETPIECEKICK_MOVE_THROW_TURN_LEFT;
    const int second = first == SETPIECEKICK_MOVE_THROW_TURN_RIGHT ? SETPIECEKICK_MOVE_THROW_TURN_LEFT
                                                                   : SETPIECEKICK_MOVE_THROW_TURN_RIGHT;
    AddTurn(chain, first, h);
    ActionChain walk{};
    if (ActionChain_AddAnimAtRate(&walk, SETPIECEKICK_MOVE_THROW_WALK, 1.0f)) {
        ChainMeasure m{};
        ActionChain_MeasureDisplacement(&m, &walk, ManHeight(f));
        SetPieceState_AddAccumulator(std::sqrt(ActionChain_PlanarLengthSq(&m.totalDisplacement)));
    }
    ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_THROW_WALK, 1.0f);
    AddTurn(chain, second, -h);
    ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_THROW_READY, 1.0f);
}

void SetPieceKick_KeeperBounce(ActionChain *chain)
{
    if (chain) ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_KEEPER_BOUNCE, 1.0f);
}

void SetPieceKick_Restless(ActionPlan *plan)
{
    if (!plan) return;
    int move;
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KEEPER_HOLDS:
        move = SETPIECEKICK_MOVE_RESTLESS_KEEPER;
        break;
    case RESTART_PENALTY:
        move = (CRand_Next() & 1) ? SETPIECEKICK_MOVE_RESTLESS_PENALTY_B : SETPIECEKICK_MOVE_RESTLESS_PENALTY_A;
        break;
    default: {
        static constexpr int kTurns[3] = {SETPIECEKICK_MOVE_RESTLESS_A, SETPIECEKICK_MOVE_RESTLESS_B,
                                          SETPIECEKICK_MOVE_RESTLESS_C};
        move = kTurns[s.restlessTurn];
        s.restlessTurn = (s.restlessTurn + 1) % 3;
        break;
    }
    }
    ActionChain_AddAnimAtRate(&plan->chain, move, 1.0f);
    plan->flags = (uint16_t)((plan->flags & FLAGS_RESTLESS_KEEP) | FLAGS_RESTLESS);
}

void SetPieceKick_WalkToBall(ActionChain *chain)
{
    if (!chain) return;
    const float heading = Heading(Taker());
    const float target = Wrap(SetPieceState_GetAimAngle() + Tweak(SPK_TWEAK_RUN_UP_OFFSET));
    ActionChain_AddAnim(chain, SETPIECEKICK_MOVE_WALK, Wrap(target - heading) < 0.0f ? 1 : 0);
}

// ---- kick model ----

void SetPieceKick_PowerAndElevation(float p, float l, int table, float *outPower, float *outElevation)
{
    float power, elevation;
    if (table == SETPIECEKICK_TABLE_THROW) {
        power = Tweak(SPK_TWEAK_LONG_THROW_POWER_BASE) + Tweak(SPK_TWEAK_LONG_THROW_POWER_SPAN) * p;
        elevation = Tweak(SPK_TWEAK_LONG_THROW_ELEVATION);
    } else {
        const bool corner = table == SETPIECEKICK_TABLE_CORNER || table == SETPIECEKICK_TABLE_GOAL_KICK;
        const int base = corner ? SPK_TWEAK_CORNER_POWER_BASE : SPK_TWEAK_CPU_POWER_BASE;
        const float p0 = Tweak(base);
        const float p1 = table == SETPIECEKICK_TABLE_GOAL_KICK ? Tweak(SPK_TWEAK_GOAL_KICK_POWER_SPAN) : Tweak(base + 1);
        const int e = corner ? SPK_TWEAK_CORNER_ELEVATION_0 : SPK_TWEAK_FK_ELEVATION_0;
        const float e0 = Tweak(e), e1 = Tweak(e + 1), l0 = Tweak(e + 2), l1 = Tweak(e + 3), emin = Tweak(e + 4);
        power = p0 + p1 * p;
        elevation = (e0 + (e1 - e0) * l + l0 + (l1 - l0) * p) * SetPieceState_GetControlFlags()->word0;
        if (elevation < emin) elevation = emin;
    }
    if (outPower) *outPower = power;
    if (outElevation) *outElevation = elevation;
}

void SetPieceKick_Power(float *outPower, const Footballer *kicker, float p)
{
    if (!outPower) return;
    float q = 0.0f;
    if (kicker) {
        const int32_t stamina = Condition_GetStaminaPercent(kicker->id.team, kicker->id.slot);
        const float a = (float)Attributes_GetWithStamina(kicker->id, ATTR_POWER, 1, stamina);
        q = Clamp01((a - Tweak(SPK_TWEAK_POWER_ATTR_WORST)) /
                    (Tweak(SPK_TWEAK_POWER_ATTR_BEST) - Tweak(SPK_TWEAK_POWER_ATTR_WORST)));
    }
    if (kicker && ActionRequest_TeamHasHumanMan(kicker->id.team)) {
        const float lo = g_tweak.minCornerKickPower, hi = g_tweak.maxCornerKickPower;
        *outPower = lo + (hi - lo) * q * p;
    } else {
        const float worst = Tweak(SPK_TWEAK_CPU_POWER_SPAN_WORST), best = Tweak(SPK_TWEAK_CPU_POWER_SPAN_BEST);
        *outPower = Tweak(SPK_TWEAK_CPU_POWER_BASE) * 0.95f + (worst + (best - worst) * q) * p;
    }
}

void SetPieceKick_Sidespin(float bend, const Footballer *kicker, float *outSidespin)
{
    if (!outSidespin) return;
    const float sp = -bend;
    const float c = Clamp01(((float)Attribute(kicker, ATTR_BEND) - Tweak(SPK_TWEAK_BEND_ATTR_WORST)) /
                            (Tweak(SPK_TWEAK_BEND_ATTR_BEST) - Tweak(SPK_TWEAK_BEND_ATTR_WORST)));
    float factor = Tweak(SPK_TWEAK_BEND_WORST) + c * (Tweak(SPK_TWEAK_BEND_SCALE) - Tweak(SPK_TWEAK_BEND_WORST));
    const int foot = Foot(kicker);
    if ((sp > 0.0f && foot == 1) || (sp < 0.0f && foot == 0)) factor *= Tweak(SPK_TWEAK_BEND_WEAK_SIDE);
    *outSidespin = sp * factor;
}

void SetPieceKick_BendToSidespin(float bend, float *outSidespin)
{
    if (outSidespin) *outSidespin = -bend * SetPieceState_GetControlFlags()->word1;
}

int SetPieceKick_Topspin(float *outTopspin)
{
    const int kind = SetPieceState_GetKickKind();
    const bool shot = kind == SETPIECEKICK_LOFTED_TOPSPIN || kind == SETPIECEKICK_FREE_KICK_SECOND;
    float t = Tweak(SPK_TWEAK_TOPSPIN);
    if (shot) {
        const float a = (float)Attribute(Taker(), ATTR_BEND);
        t = Tweak(SPK_TWEAK_SHOT_TOPSPIN_0) + a * (Tweak(SPK_TWEAK_SHOT_TOPSPIN_100) - Tweak(SPK_TWEAK_SHOT_TOPSPIN_0)) * 0.01f;
    }
    if (outTopspin) *outTopspin = t;
    return shot ? SETPIECEKICK_SHOT_STYLE : 0;
}

void SetPieceKick_Jitter(const Footballer *, KickParams *) {}

void SetPieceKick_BuildKickParams(ActionPlan *) {}

int SetPieceKick_TableOfKind(int kind)
{
    switch (kind) {
    case SETPIECEKICK_GOAL_KICK:
    case SETPIECEKICK_CORNER:
    case SETPIECEKICK_LOFTED_TOPSPIN:
        return SETPIECEKICK_TABLE_CORNER;
    case SETPIECEKICK_THROW_IN_SHORT:
    case SETPIECEKICK_THROW_IN_LONG:
        return SETPIECEKICK_TABLE_THROW;
    case SETPIECEKICK_PENALTY:
        return SETPIECEKICK_TABLE_PENALTY;
    default:
        return SETPIECEKICK_TABLE_FREE_KICK;
    }
}

int SetPieceKick_BuildFromState(KickParams *out)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    KickParams r{};
    SetPieceKick_PowerAndElevation(k.power, (k.shape2 + 0.2f) / 1.2f, SetPieceKick_TableOfKind(k.kind), &r.power,
                                   &r.elevation);
    r.direction = k.direction;
    SetPieceKick_BendToSidespin(k.shape1, &r.sidespin);
    const int shot = SetPieceKick_Topspin(&r.topspin);
    r.ground = 0;
    if (out) *out = r;
    return shot;
}

void SetPieceKick_WriteKickRequest(int kind, float power, float loftFraction, float bend, float direction,
                                   SetPieceKick *out)
{
    if (!out) return;
    *out = SetPieceKick{};
    out->kind = kind;
    out->power = power;
    out->shape1 = bend;
    out->shape2 = loftFraction * 1.2f - 0.2f;
    out->direction = direction;
}

void SetPieceKick_StoreTrial(int kind, float power, float loftFraction, float bend, float direction)
{
    SetPieceState_SetKickParams(kind, direction, power, bend, loftFraction * 1.2f - 0.2f);
}

void SetPieceKick_ReadKickRequest(float *outPower, float *outLoftFraction, float *outBend, float *outDirection)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    if (outPower) *outPower = k.power;
    if (outLoftFraction) *outLoftFraction = (k.shape2 + 0.2f) / 1.2f;
    if (outBend) *outBend = k.shape1;
    if (outDirection) *outDirection = k.direction;
}

int SetPieceKick_ChooseKickMove(float p, float b)
{
    const Footballer *f = Taker();
    const int foot = Foot(f);
    int move;
    float offset;
    if ((b < -BEND_SIDE && foot == 1) || (b > BEND_SIDE && foot == 0)) {
        offset = 0.0f;
        move = SETPIECEKICK_MOVE_BENT_KICK;
    } else if (p <= SHORT_KICK_POWER) {
        offset = -DEG45;
        move = SETPIECEKICK_MOVE_SHORT_KICK;
    } else {
        const int32_t id = f ? MatchPlayer_GetPlayerId(MatchEntities_TeamToSide(f->id.team), f->id.slot) : -1;
        if (id >= 0 && WorldDb_GetPlayerKey(id) == SETPIECEKICK_SPECIAL_PLAYER_KEY) {
            offset = -SPECIAL_OFFSET;
            move = SetPieceState_GetRestartType() == RESTART_CORNER ? SETPIECEKICK_MOVE_SPECIAL_CORNER
                                                                     : SETPIECEKICK_MOVE_SPECIAL_KICK;
        } else {
            offset = -DEG45;
            move = SETPIECEKICK_MOVE_LOFTED_KICK;
        }
    }
    if (foot == 0) {
        offset = -offset;
        if (move == SETPIECEKICK_MOVE_LOFTED_KICK) move = SETPIECEKICK_MOVE_LOFTED_KICK_LEFT;
        if (move == SETPIECEKICK_MOVE_BENT_KICK) move = SETPIECEKICK_MOVE_BENT_KICK_LEFT;
        if (move == SETPIECEKICK_MOVE_SHORT_KICK) move = SETPIECEKICK_MOVE_SHORT_KICK_LEFT;
    }
    s.contactAngleOffset = offset;
    return move;
}

float SetPieceKick_GetContactAngleOffset() { return s.contactAngleOffset; }
void SetPieceKick_SetContactAngleOffset(float radians) { s.contactAngleOffset = radians; }
