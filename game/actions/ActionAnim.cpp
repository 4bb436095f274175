#include "game/actions/ActionAnim.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PassTarget.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {
constexpr float kPi = MATHFUNCTIONS_PI;
constexpr int kLongSteps[8] = {351, 348, 339, 349, 352, 343, 345, 342};
constexpr int kShortSteps[8] = {335, 332, 323, 333, 336, 327, 329, 326};

int s_tablesBuilt;      // the turn tables stand for the step tables they were built on
int s_forcedTable = -1; // -1: the state's selector chooses
float s_longReach[8];
float s_shortReach[8];
float s_wideRadiusSq;
float s_plainRadiusSq;
float s_split;
float s_sum;
Vector4 s_longVector;

float PlanarLength(const Vector4 &v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The root displacement of a move as a chain entry at rate 1.
int MoveDisplacement(int move, Vector4 *out)
{
    ActionChain chain;
    ActionChain_Clear(&chain);
    *out = Vector4{0, 0, 0, 0};
    if (!ActionChain_AddAnimAtRate(&chain, move, 1.0f)) return 0;
    AnimInfo_GetDisplacement(out, &chain.entries[0].anim);
    return 1;
}

float Value81(int move)
{
    float v = 1.0f;
    const int anim = AnimProp_ResolveId(move);
    if (anim >= 0) AnimFlags_GetFloat(&v, anim, ANIMPROP_STEP_SCALE_VALUE);
    return v;
}

void SetStartMode(ActionPlan *plan, int mode)
{
    plan->flags &= (uint16_t)~(0xff << 5);
    plan->flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (mode << 5));
}

ActionChainEntry *AppendAtRate(ActionPlan *plan, int move)
{
    if (!ActionChain_AddAnimAtRate(&plan->chain, move, 1.0f)) return nullptr;
    return ActionChain_GetEntry(&plan->chain, plan->chain.count - 1);
}
} // namespace

int Run_SubstituteForOpponent(const Footballer *f, int receptionClass, int runFlag, int sprintFlag, int ballSide,
                              int sectorOffset, int anim);

float Run_TurnRadius(int move)
{
    const int anim = AnimProp_ResolveId(move);
    AnimInfo info;
    if (anim < 0 || !AnimBank_GetInfo(&info, anim)) return 0.0f;
    const float turn = info.turn.y;
    // A move that does not turn has no arc to measure.
    if (turn == 0.0f) return 0.0f;
    return std::fabs(PlanarLength(info.displacement) / turn);
}

void Run_InitStepTables()
{
    s_tablesBuilt = 0;
    s_forcedTable = -1;
    for (int i = 0; i < 8; i++) {
        Vector4 d;
        MoveDisplacement(kLongSteps[i], &d);
        s_longReach[i] = PlanarLength(d) * 2.0f;
        MoveDisplacement(kShortSteps[i], &d);
        s_shortReach[i] = PlanarLength(d) * 2.5f;
    }
    float wide = Run_TurnRadius(ACTIONANIM_WIDE_TURN_FIRST);
    for (int move = ACTIONANIM_WIDE_TURN_FIRST + 1; move <= ACTIONANIM_WIDE_TURN_LAST; move++) {
        const float r = Run_TurnRadius(move);
        if (r > wide) wide = r;
    }
    s_wideRadiusSq = wide * wide;
    const float plain = Run_TurnRadius(ACTIONANIM_PLAIN_TURN);
    if (plain > 0.0f) s_plainRadiusSq = plain * plain;
    Vector4 longStep, shortStep;
    MoveDisplacement(ACTIONANIM_LONG_STEP_POS, &longStep);
    MoveDisplacement(ACTIONANIM_SHORT_STEP_NEG, &shortStep);
    const float k = Value81(ACTIONANIM_LONG_STEP_POS);
    const float l = PlanarLength(longStep) * k, m = PlanarLength(shortStep);
    s_split = (l + m) * 0.5f;
    s_sum = l + m;
    s_longVector = longStep;
    s_longVector.z *= k;
}


int Run_GetLongStep(int index) { return index >= 0 && index < 8 ? kLongSteps[index] : ACTION_NO_ANIM; }
int Run_GetShortStep(int index) { return index >= 0 && index < 8 ? kShortSteps[index] : ACTION_NO_ANIM; }
float Run_GetLongStepReach(int index) { return index >= 0 && index < 8 ? s_longReach[index] : 0.0f; }
float Run_GetShortStepReach(int index) { return index >= 0 && index < 8 ? s_shortReach[index] : 0.0f; }
float Run_GetWideTurnRadiusSq() { return s_wideRadiusSq; }
float Run_GetPlainTurnRadiusSq() { return s_plainRadiusSq; }
float Run_GetStepSplit() { return s_split; }
float Run_GetStepSum() { return s_sum; }

namespace {
// The receive context of a move state, built from the man as he stands,
// then seeing the state's own pose and aim.
void BuildStateContext(RunMoveState *state, const Footballer *f, int kind)
{
    Receive_BuildContext(&state->context, f, kind, 0, 0);
    state->context.facing = state->heading;
    state->context.runDirection = state->moveDirection;
    state->context.wantedFacing = state->directionToTarget;
    state->context.runTarget = state->directionToTarget;
}

// The move state; the context only when asked (the turn estimate builds it
// when a step first needs a real choice).
void FillMoveState(Footballer *f, const Vector4 *target, RunMoveState *state, int kind, int code, bool context)
{
    *state = RunMoveState{};
    const Man *man = Footballer_GetMan(f);
    const int a = FootballerAnim_GetAnimId(f);
    bool now;
    switch (code) {
    case ACTION_STEP_TO_REACH_CUT_IN: case ACTION_FACING_STEP_CUT_IN: case ACTION_SPRINT_TO_REACH_CUT_IN:
    case ACTION_SPRINT_TO_REACH_AT_ONCE: case ACTION_RECEIVE_AT_REACH_CUT_IN: case ACTION_UNUSED_127:
    case ACTION_DEFENDER_RUN_TURN: case ACTION_DEFENDER_SPRINT_TURN:
        now = man && (AnimProp_HasFlag(a, ANIMPROP_INTERRUPTIBLE) || ManAnim_IsFinishing(man));
        break;
    default:
        now = !man || ManAnim_IsFresh(man) || AnimProp_HasFlag(a, ANIMPROP_LEAVE_AT_ONCE);
        break;
    }
    state->canStartNow = now ? 1 : 0;
    if (now) {
        state->origin = *Footballer_GetPosition(f);
        state->heading = Footballer_GetHeading(f);
        state->moveDirection = Footballer_GetStartMoveDir(f);
    } else {
        state->origin = *Footballer_GetAnimEndPosition(f);
        state->heading = Footballer_GetEndHeading(f);
        state->moveDirection = Footballer_GetEndMoveDir(f);
    }
    const Vector4 t = target ? *target : state->origin;
    state->offset = Vector4{t.x - state->origin.x, 0.0f, t.z - state->origin.z, 0.0f};
    state->distanceSq = state->offset.x * state->offset.x + state->offset.z * state->offset.z;
    state->directionToTarget =
        state->distanceSq > 0.0f ? std::atan2(state->offset.z, state->offset.x) : state->heading;
    state->currentAnim = a;
    state->mirrored = man ? ManAnim_IsMirrored(man) : 0;
    state->flag9 = AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_A);
    state->flag11 = AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_C);
    state->flag12 = AnimProp_HasFlag(a, ANIMPROP_TURN_CLASS_A);
    state->flag15 = AnimProp_HasFlag(a, ANIMPROP_TURN_CLASS_B);
    state->flag41 = AnimProp_HasFlag(a, ANIMPROP_FOOT_CLASS);
    state->receptionClass = Receive_ChooseTrapForCurrent(f);
    state->defendFlag = code >= ACTION_DEFENDER_RUN && code <= ACTION_DEFENDER_SPRINT_TURN;
    state->facingFlag = code == ACTION_FACING_STEP || code == ACTION_FACING_STEP_CUT_IN;
    if (context) BuildStateContext(state, f, kind);
}
} // namespace

void Run_GetMoveState(Footballer *f, const Vector4 *target, RunMoveState *state, int kind, int code)
{
    FillMoveState(f, target, state, kind, code, true);
}

int Run_ChooseReceiveTurn(Footballer *f, ActionPlan *plan, RunMoveState *state, int kind)
{
    ReceiveChoice choice;
    state->context.kind = kind;
    Receive_Choose(f, &choice, &state->context, Angle_Wrap(state->directionToTarget - state->heading),
                   Angle_Wrap(state->directionToTarget - state->moveDirection), 0);
    const int move = choice.anim;
    int anim = AnimProp_ResolveId(move);
    if (anim < 0) return ACTION_NO_ANIM;
    // An opponent at his shoulder turns a run into its contact variant: the
    // variant's copy is placed and bent as the run's would be.
    const int variant =
        Run_ContactVariantOf(f, move, state->receptionClass, kind != 5, kind == 5, 0, choice.turnSector);
    if (variant != 0) {
        Run_PlaceVariantInParams(plan, move, variant, 0);
        anim = variant;
    } else if (!AnimBank_CopyInfo(&plan->params.anim, anim)) {
        return ACTION_NO_ANIM;
    }
    AnimInfoCopy *c = &plan->params.anim;
    AnimInfo_SetMirrored(c, AnimProp_IsMirroredMove(move));
    ReceivePlacement placed;
    Receive_OrientAnim(&choice, &placed, &state->context, move, c, AnimInfo_IsMirrored(c));
    if (choice.turnSector != 0 || AnimProp_Move98(move)) {
        AnimInfo_SetTurn(c, AnimInfo_GetTurn(c) - placed.remainingTurn);
    } else {
        AnimInfo_SetFacingOverride(c, -state->directionToTarget);
        const bool p13 = AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT) != 0;
        if (AnimProp_Move96(move) && ((p13 && kind == 5) || (!p13 && kind != 5))) {
            const float speed = Footballer_GetMoveSpeedScale(f);
            if (speed != 1.0f && speed > 0.0f) {
                c->info.frameCount = (uint16_t)std::fmin(65535.0f, (float)c->info.frameCount * speed);
                c->runtimeFlags |= ANIMINFO_FRAMES_SET;
            }
            Vector4 d;
            AnimInfo_GetDisplacement(&d, c);
            const float k = Footballer_GetMoveScale2(f);
            d.x *= k;
            d.z *= k;
            AnimInfo_SetDisplacement(c, &d);
        }
        if (!(c->runtimeFlags & ANIMINFO_FRAMES_SET) && AnimProp_Move92(move)) {
            c->info.frameCount = (uint16_t)std::fmin(
                65535.0f, (float)Run_ScaleLength(c->info.frameCount, Run_GetPaceFactor(f, 1, 0)));
            c->runtimeFlags |= ANIMINFO_FRAMES_SET;
        }
    }
    plan->flags |= ACTIONPLAN_PARAMS;
    float rate;
    if (AnimProp_GetFixedRate(&rate, anim) && rate > 0.0f) {
        c->info.frameCount = (uint16_t)std::fmax(1.0f, (float)c->info.frameCount / rate);
        c->runtimeFlags |= ANIMINFO_FRAMES_SET;
    }
    return move;
}

int Run_ChooseTurnOnSpot(const RunMoveState *state, ActionPlan *plan)
{
    const float a = Angle_Wrap(state->directionToTarget - state->heading);
    int move = ACTION_ANIM_STAND;
    float turn = 0.0f;
    if (a < -kPi / 8) move = ACTION_ANIM_TURN_NEG_WIDE, turn = a;
    else if (a < -kPi / 16) move = ACTION_ANIM_TURN_NEG_NARROW, turn = a;
    else if (a > kPi / 8) move = ACTION_ANIM_TURN_POS_WIDE, turn = -a;
    else if (a > kPi / 16) move = ACTION_ANIM_TURN_POS_NARROW, turn = -a;
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0 || !AnimBank_CopyInfo(&plan->params.anim, anim)) return ACTION_NO_ANIM;
    AnimInfoCopy *c = &plan->params.anim;
    if (move == 0) turn = AnimInfo_GetTurn(c) - a;
    AnimInfo_SetTurn(c, turn);
    c->runtimeFlags |= ANIMINFO_TURN_SET;
    AnimInfo_SetMirrored(c, AnimProp_IsMirroredMove(move));
    plan->flags |= ACTIONPLAN_PARAMS;
    return move;
}

int ActionAnim_IsWithinTurnRange(const RunMoveState *state)
{
    if (Run_TurnSectorDelta(state->directionToTarget - state->heading) == 0) return 0;
    const float limit = state->flag9 ? s_wideRadiusSq : s_plainRadiusSq;
    return state->distanceSq < limit ? 1 : 0;
}

int ActionAnim_ChooseReceiveOrTurn(ActionPlan *plan, Footballer *f, RunMoveState *state, int kind)
{
    if (ActionAnim_IsWithinTurnRange(state)) {
        if (state->flag9 || state->flag11) return Run_ChooseTurnOnSpot(state, plan);
        return Run_ChooseSettleAnim(plan, nullptr, f, 0);
    }
    return Run_ChooseReceiveTurn(f, plan, state, kind);
}

int ActionAnim_ChooseFacingStep(ActionPlan *plan, Footballer *f, const RunMoveState *state)
{
    const int move = Receive_TurnOnSpotAnim(&state->context);
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, move);
    if (!e) return ACTION_NO_ANIM;
    Vector4 local;
    ActionChain_ToLocal(&local, &state->offset, state->heading);
    local.w = 0.0f;
    AnimInfo_SetDisplacement(&e->anim, &local);
    AnimInfo_SetTurn(&e->anim, -Angle_Wrap(Footballer_GetTargetHeading(f) - state->heading));
    return e->requestedId;
}

int ActionAnim_ExecReceive(ActionPlan *plan, Footballer *f, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = 1;
    const int kind = ActionRequest_MoveClassOf(code);
    RunMoveState state;
    Run_GetMoveState(f, Footballer_GetTargetPosition(f), &state, kind, code);
    int anim;
    const bool facing = (code == ACTION_FACING_STEP || code == ACTION_FACING_STEP_CUT_IN) && state.distanceSq < 2.25f;
    if (facing) anim = ActionAnim_ChooseFacingStep(plan, f, &state);
    else anim = ActionAnim_ChooseReceiveOrTurn(plan, f, &state, kind);
    // A contact variant may replace what the turn or the facing step plays
    // (the receive turn has taken its own already).
    const bool replaced = (plan->flags & ACTIONPLAN_PARAMS) && (plan->params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED);
    if (anim != ACTION_NO_ANIM && !replaced) {
        const int variant = Run_ContactVariantOf(f, anim, state.receptionClass, kind != 5, kind == 5, 0, 0);
        if (variant != 0 && plan->chain.count > 0)
            Run_PlaceVariantInEntry(ActionChain_GetEntry(&plan->chain, plan->chain.count - 1), variant);
        else if (variant != 0)
            Run_PlaceVariantInParams(plan, anim, variant, (plan->flags & ACTIONPLAN_PARAMS) != 0);
    }
    int mode = 5;
    if (facing) {
        if (state.canStartNow) mode = 1;
    } else {
        switch (code) {
        case ACTION_STEP_TO_REACH_CUT_IN: case ACTION_FACING_STEP_CUT_IN: case ACTION_SPRINT_TO_REACH_CUT_IN:
        case ACTION_SPRINT_TO_REACH_AT_ONCE: case ACTION_RECEIVE_AT_REACH_CUT_IN: case ACTION_UNUSED_127:
        case ACTION_DEFENDER_RUN_TURN: case ACTION_DEFENDER_SPRINT_TURN: mode = 1; break;
        default: break;
        }
        if (state.flag9 || state.flag11) mode = 1;
    }
    SetStartMode(plan, mode);
    Run_SetRunAnimSpeed(f);
    if (anim != ACTION_NO_ANIM && plan->chain.count == 0) Run_ApplyAnimSpeedOverride(plan, f, anim);
    return anim;
}

int ActionAnim_ChooseStepTowards(ActionPlan *plan, Footballer *f, int now)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 origin = now ? *Footballer_GetPosition(f) : *Footballer_GetAnimEndPosition(f);
    const BallState *ball = MatchEntities_GetBall();
    float heading = Footballer_GetHeading(f);
    // Facing the ball's approach; a ball at rest has none, so the heading stays.
    if (ball && (ball->velocity.x != 0.0f || ball->velocity.z != 0.0f)) {
        heading = Angle_FromSector((Angle_VectorToSector(&ball->velocity, 4) + 8) & 15);
        Footballer_SetHeading(f, heading);
    }
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const Vector4 offset = {target->x - origin.x, 0.0f, target->z - origin.z, 0.0f};
    const float d = PlanarLength(offset);
    const float c = d > 0.0f ? Angle_Wrap(std::atan2(offset.z, offset.x) - heading) : 0.0f;
    int move;
    bool longVector = false;
    if (d > s_split) {
        move = c < 0.0f ? ACTIONANIM_LONG_STEP_NEG : ACTIONANIM_LONG_STEP_POS;
        longVector = d >= s_sum;
    } else {
        move = c < 0.0f ? ACTIONANIM_SHORT_STEP_NEG : ACTIONANIM_SHORT_STEP_POS;
    }
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0 || !AnimBank_CopyInfo(&plan->params.anim, anim)) return ACTION_NO_ANIM;
    AnimInfoCopy *copy = &plan->params.anim;
    AnimInfo_SetMirrored(copy, AnimProp_IsMirroredMove(move));
    Vector4 disp;
    if (longVector) {
        disp = s_longVector;
    } else {
        ActionChain_ToLocal(&disp, &offset, heading);
        if (AnimProp_IsMirroredMove(move)) disp.z = -disp.z;
    }
    disp.w = 0.0f;
    AnimInfo_SetDisplacement(copy, &disp);
    plan->flags |= ACTIONPLAN_PARAMS;
    SetStartMode(plan, 1);
    return move;
}

int ActionAnim_ChooseTurnStep(ActionPlan *plan, Footballer *f, int now)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 origin = now ? *Footballer_GetPosition(f) : *Footballer_GetAnimEndPosition(f);
    const float h = now ? Footballer_GetHeading(f) : Footballer_GetEndHeading(f);
    const float T = Footballer_GetTargetHeading(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const Vector4 offset = {target->x - origin.x, 0.0f, target->z - origin.z, 0.0f};
    const float d = PlanarLength(offset);
    const float c = d > 0.0f ? std::atan2(offset.z, offset.x) : T;
    const int index = (Angle_ToSector(Angle_Wrap(c - T), 8) & 15) / 2;
    int move = kShortSteps[index];
    float reach = s_shortReach[index];
    if (reach < d) {
        move = kLongSteps[index];
        reach = s_longReach[index];
    }
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, move);
    if (!e) return ACTION_NO_ANIM;
    const float len = reach < d ? reach : d;
    const float rel = Angle_Wrap(c - h);
    const Vector4 disp = {len * std::cos(rel), 0.0f, len * std::sin(rel), 0.0f};
    AnimInfo_SetDisplacement(&e->anim, &disp);
    AnimInfo_SetTurn(&e->anim, -Angle_Wrap(T - h));
    SetStartMode(plan, now ? 1 : 5);
    return e->requestedId;
}

int ActionAnim_TurnToTarget(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, 0);
    if (e) AnimInfo_SetTurn(&e->anim, -Angle_Wrap(Footballer_GetTargetHeading(f) - Footballer_GetEndHeading(f)));
    SetStartMode(plan, 5);
    return 0;
}

// ---- contact variants ------------------------------------------------------------

namespace {
struct SubstitutionRow {
    int8_t cls, band, run, sprint, ballSide;
    int16_t anim;
    int8_t disabled;
};

struct SubstitutionTable {
    SubstitutionRow rows[56];
    int count = 0;
    void Add(int cls, int band, int run, int sprint, int side, int anim)
    {
        rows[count++] = SubstitutionRow{(int8_t)cls, (int8_t)band, (int8_t)run, (int8_t)sprint, (int8_t)side,
                                        (int16_t)anim, 0};
    }
    // Four rows per base: both classes on the band and on its mirror band.
    void AddBase(int p, int base, int run, int sprint, int side)
    {
        Add(0, p, run, sprint, side, base);
        Add(1, p + 6, run, sprint, side, base + 1);
        Add(1, p, run, sprint, side, base + 2);
        Add(0, p + 6, run, sprint, side, base + 3);
    }
    SubstitutionTable()
    {
        const int bands[6] = {0, 1, 2, 5, 4, 3};
        for (int i = 0; i < 6; i++) AddBase(bands[i], 1274 + 4 * i, 1, 0, 0);
        for (int i = 0; i < 6; i++) AddBase(bands[i], 1306 + 4 * i, 0, 1, 0);
        AddBase(4, 1338, 1, 0, 1);
        AddBase(4, 1342, 0, 1, 1);
    }
};

const SubstitutionTable &Substitutions()
{
    static const SubstitutionTable table;
    return table;
}
} // namespace

int Run_OpponentBandForAngle(float d)
{
    if (d < -180.0f) d = -180.0f;
    if (d > 180.0f) d = 180.0f;
    struct Band {
        float lo, hi;
    };
    // [lo, hi); band 8 starts at 45.5.
    static const Band kBands[12] = {{-22.5f, 0.0f},      {-45.0f, -22.5f}, {-90.0f, -45.0f}, {-135.0f, -90.0f},
                                    {-157.5f, -135.0f},  {-180.0f, -157.5f}, {0.0f, 22.5f},  {22.5f, 45.0f},
                                    {45.5f, 90.0f},      {90.0f, 135.0f},  {135.0f, 157.5f}, {157.5f, 180.0f}};
    for (int b = 0; b < 12; b++)
        if (d >= kBands[b].lo && d < kBands[b].hi) return b;
    // 180 itself closes the last band.
    return d == 180.0f ? 11 : 12;
}

int Run_OpponentBand(const Footballer *f)
{
    if (!f) return 12;
    const Vector4 *p = Footballer_GetPosition(f);
    auto bandOf = [&](const Footballer *o) {
        if (!o || o == f) return 12;
        const Vector4 *q = Footballer_GetPosition(o);
        const float dx = q->x - p->x, dz = q->z - p->z;
        if (dx * dx + dz * dz >= 1.2f * 1.2f) return 12;
        const float a = Angle_Wrap(Footballer_GetHeading(f) - std::atan2(dz, dx));
        return Run_OpponentBandForAngle(a * 57.29578f);
    };
    const int role = Footballer_GetDuelRole(f);
    if (role == 0) return bandOf(MatchEntities_GetManByRef(Footballer_GetChallengerId(f)));
    if (role == 1) return bandOf(Possession_HasHolder() ? Possession_GetHolder() : nullptr);
    const int other = 1 - Footballer_GetTeam(f);
    for (int s = 0; s < MatchEntities_GetMenCount(other) && s < 11; s++) {
        if (!MatchEntities_IsManActive(other, s)) continue;
        const int b = bandOf(MatchEntities_GetMan(other, s));
        if (b != 12) return b;
    }
    return 12;
}

int Run_SubstituteForBand(int band, int receptionClass, int runFlag, int sprintFlag, int ballSide, int sectorOffset,
                          int anim)
{
    if (anim < ACTION_ANIM_STAND_RECEIVE_FIRST || anim > ACTION_ANIM_STAND_RECEIVE_LAST) return 0;
    if (band == 12 || receptionClass == 2 || sectorOffset != 0) return 0;
    if (ballSide) band = band >= 6 ? 10 : 4;
    const SubstitutionTable &t = Substitutions();
    for (int i = 0; i < t.count; i++) {
        const SubstitutionRow &r = t.rows[i];
        if (r.cls == receptionClass && r.band == band && r.run == (runFlag != 0) && r.sprint == (sprintFlag != 0) &&
            r.ballSide == (ballSide != 0) && !r.disabled)
            return r.anim;
    }
    return 0;
}

int Run_SubstituteForOpponent(const Footballer *f, int receptionClass, int runFlag, int sprintFlag, int ballSide,
                              int sectorOffset, int anim)
{
    if (anim < ACTION_ANIM_STAND_RECEIVE_FIRST || anim > ACTION_ANIM_STAND_RECEIVE_LAST) return 0;
    return Run_SubstituteForBand(Run_OpponentBand(f), receptionClass, runFlag, sprintFlag, ballSide, sectorOffset,
                                 anim);
}

int Run_ContactVariantOf(const Footballer *f, int move, int receptionClass, int runFlag, int sprintFlag, int ballSide,
                         int sectorOffset)
{
    const int anim = move == ACTION_NO_ANIM ? -1 : AnimProp_ResolveId(move);
    if (anim < ACTION_ANIM_STAND_RECEIVE_FIRST || anim > ACTION_ANIM_STAND_RECEIVE_LAST) return 0;
    const int variant = Run_SubstituteForOpponent(f, receptionClass, runFlag, sprintFlag, ballSide, sectorOffset, anim);
    // A variant the bank does not hold leaves the run as it is.
    AnimInfo info;
    return variant != 0 && AnimBank_GetInfo(&info, variant) ? variant : 0;
}

namespace {
// The variant's copy; with keepPlacement the old copy's displacement, turn
// and facing (and their marks) stay, the rest (length, contacts) is the
// variant's.
bool SwapCopy(AnimInfoCopy *c, int variant, int keepPlacement)
{
    const AnimInfoCopy old = *c;
    if (!AnimBank_CopyInfo(c, variant)) return false;
    if (keepPlacement) {
        constexpr uint32_t kPlacement = ANIMINFO_TURN_SET | ANIMINFO_FACING_OVERRIDE | ANIMINFO_DISPLACEMENT_SET |
                                        ANIMINFO_DISPLACEMENT_SCALED | ANIMINFO_MIRRORED;
        c->info.displacement = old.info.displacement;
        c->info.distance = old.info.distance;
        c->info.turn = old.info.turn;
        c->info.facingOverride = old.info.facingOverride;
        c->runtimeFlags |= old.runtimeFlags & kPlacement;
    }
    return true;
}
} // namespace

void Run_PlaceVariantInParams(ActionPlan *plan, int move, int variant, int keepPlacement)
{
    if (!plan || variant <= 0) return;
    if (!SwapCopy(&plan->params.anim, variant, keepPlacement)) return;
    plan->params.anim.runtimeFlags |= ANIMINFO_ANIM_REPLACED;
    plan->params.animId = variant;
    plan->params.requestedId = move;
    plan->flags |= ACTIONPLAN_PARAMS;
}

void Run_PlaceVariantInEntry(ActionChainEntry *entry, int variant)
{
    if (!entry || variant <= 0) return;
    // A chain entry plays its own animation id already.
    if (SwapCopy(&entry->anim, variant, 1)) entry->animId = variant;
}

// ---- the turn tables and the estimator ---------------------------------------

namespace {
constexpr int kTableClasses = 6;
constexpr int kTableKinds = 2;
constexpr int kTableDirections = 16;
constexpr int kTableReceptions = 3;

TurnTableEntry s_turnTable[2][kTableClasses][kTableKinds][kTableDirections][kTableReceptions];
uint32_t s_classBits[2][kTableClasses][kTableKinds][kTableDirections][kTableReceptions];

// What a table step needs of its entry's animation, worked out once when
// the tables are built: the estimator steps through entries many times a
// frame, and each property lookup is a search.
struct EntryFacts {
    int8_t receptionClass; // at the entry's length, mirrored as it plays
    int8_t plain;
    int8_t prop13;
    int8_t finishes; // bit 0 property 13, bit 1 property 14
};
EntryFacts s_entryFacts[2][kTableClasses][kTableKinds][kTableDirections][kTableReceptions];
constexpr int kTableEntries = 2 * kTableClasses * kTableKinds * kTableDirections * kTableReceptions;

EntryFacts FactsOf(const TurnTableEntry &e)
{
    EntryFacts x{};
    if (e.resolved < 0) return x;
    const int mirrored = (e.runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
    x.receptionClass = (int8_t)Receive_ClassifyTrap(e.resolved, (float)e.length, mirrored);
    x.plain = (int8_t)Receive_IsPlainAnim(nullptr, e.resolved, 0);
    x.prop13 = (int8_t)AnimProp_HasFlag(e.resolved, ANIMPROP_ENDS_TURN_SPRINT);
    x.finishes = (int8_t)(x.prop13 | (AnimProp_HasFlag(e.resolved, ANIMPROP_ENDS_TURN) << 1));
    return x;
}

// The facts of an entry of the tables (worked out afresh for any other).
EntryFacts FactsFor(const TurnTableEntry *e)
{
    const TurnTableEntry *first = &s_turnTable[0][0][0][0][0];
    const std::ptrdiff_t i = e - first;
    if (s_tablesBuilt && i >= 0 && i < kTableEntries) return (&s_entryFacts[0][0][0][0][0])[i];
    return FactsOf(*e);
}

uint32_t ClassBits(int anim)
{
    uint32_t bits = 0;
    if (AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_A)) bits |= 4;
    if (AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_C)) bits |= 8;
    if (AnimProp_HasFlag(anim, ANIMPROP_TURN_CLASS_A)) bits |= 22;
    if (AnimProp_HasFlag(anim, ANIMPROP_FOOT_CLASS)) bits |= 1;
    if (AnimProp_HasFlag(anim, ANIMPROP_TURN_CLASS_B)) bits |= 2;
    return bits;
}

// The target seen from the state's origin.
void AimAt(RunMoveState *st, const Vector4 *target)
{
    st->offset = Vector4{target->x - st->origin.x, 0.0f, target->z - st->origin.z, 0.0f};
    st->distanceSq = st->offset.x * st->offset.x + st->offset.z * st->offset.z;
    st->directionToTarget = st->distanceSq > 0.0f ? std::atan2(st->offset.z, st->offset.x) : st->heading;
    st->moveDirection = st->heading;
    ReceiveContext &c = st->context;
    c.facing = st->heading;
    c.runDirection = st->moveDirection;
    c.wantedFacing = c.runTarget = st->directionToTarget;
}

// The state's current animation and what the receive choice reads of it.
void TakeAnimWith(RunMoveState *st, int anim, int mirrored, float length, int receptionClass, int plain, int prop13)
{
    st->currentAnim = anim;
    st->mirrored = mirrored;
    st->length = length;
    st->receptionClass = receptionClass;
    ReceiveContext &c = st->context;
    c.currentAnim = anim;
    c.mirrored = mirrored;
    c.frame = length;
    c.plain = plain;
    c.trap = c.plain && (st->flag11 || st->flag9);
    c.prop12 = st->flag12;
    c.prop13 = prop13;
    c.prop15 = st->flag15;
    c.receptionClass = receptionClass;
}

void TakeAnim(RunMoveState *st, int anim, int mirrored, float length, int receptionClass)
{
    TakeAnimWith(st, anim, mirrored, length, receptionClass, Receive_IsPlainAnim(nullptr, anim, 0),
                 AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT));
}

void FlagsFromAnim(RunMoveState *st, int anim)
{
    st->flag9 = AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_A);
    st->flag11 = AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_C);
    st->flag12 = AnimProp_HasFlag(anim, ANIMPROP_TURN_CLASS_A);
    st->flag15 = AnimProp_HasFlag(anim, ANIMPROP_TURN_CLASS_B);
    st->flag41 = AnimProp_HasFlag(anim, ANIMPROP_FOOT_CLASS);
}

int StateClass(const RunMoveState *st)
{
    if (st->flag41) return 5;
    if (st->flag9) return 0;
    if (st->flag11) return 1;
    if (st->flag12) return 2;
    return st->flag15 ? 4 : 3;
}

int SampleMove(int cls)
{
    static const int kSamples[kTableClasses] = {0, 82, 92, 73, 10, 24};
    return kSamples[cls];
}

// The state after a chosen step: where it takes him, how he faces, and the
// step's animation as his current one.
void ApplyAnimStep(RunMoveState *st, const Vector4 *target, const AnimInfoCopy *copy, int anim)
{
    Vector4 d;
    AnimInfo_GetDisplacement(&d, copy);
    const bool facing = (copy->runtimeFlags & ANIMINFO_FACING_OVERRIDE) != 0;
    const float base = facing ? -AnimInfo_GetFacingOverride(copy) : st->heading;
    Vector4 w;
    ActionChain_ToWorld(&w, &d, base);
    st->origin.x += w.x;
    st->origin.z += w.z;
    st->heading = Angle_Wrap(base - AnimInfo_GetTurn(copy));
    AimAt(st, target);
    FlagsFromAnim(st, anim);
    const int mirrored = AnimInfo_IsMirrored(copy);
    const float length = (float)copy->info.frameCount;
    TakeAnim(st, anim, mirrored, length, Receive_ClassifyTrap(anim, length, mirrored));
}
} // namespace

void Run_BuildTurnTables()
{
    s_tablesBuilt = 0;
    Footballer *sample = MatchEntities_GetMan(0, 0);
    if (!sample) return;
    const float h = Footballer_GetHeading(sample);
    const Vector4 origin = *Footballer_GetPosition(sample);
    static const int kKindCodes[kTableKinds] = {ACTION_STEP_TO_SPOT, ACTION_SPRINT_TO_REACH};
    for (int table = 0; table < 2; table++)
        for (int cls = 0; cls < kTableClasses; cls++)
            for (int k = 0; k < kTableKinds; k++) {
                const int kind = ActionRequest_MoveClassOf(kKindCodes[k]);
                const int anim = AnimProp_ResolveId(SampleMove(cls));
                for (int m = 0; m < kTableDirections; m++)
                    for (int r = 0; r < kTableReceptions; r++) {
                        const float a = Angle_FromSector(m) + h;
                        const Vector4 target = {origin.x + 1000.0f * std::cos(a), 0.0f,
                                                origin.z + 1000.0f * std::sin(a), 1.0f};
                        RunMoveState st;
                        Run_GetMoveState(sample, &target, &st, kind, kKindCodes[k]);
                        st.origin = origin;
                        st.heading = h;
                        st.tableSelector = table == 0 ? 1 : 0;
                        AimAt(&st, &target);
                        FlagsFromAnim(&st, anim);
                        TakeAnim(&st, anim, 0, 0.0f, r);
                        ActionPlan scratch{};
                        const int move = Run_ChooseReceiveTurn(sample, &scratch, &st, kind);
                        TurnTableEntry &e = s_turnTable[table][cls][k][m][r];
                        e = TurnTableEntry{};
                        e.chosen = move;
                        e.resolved = move == ACTION_NO_ANIM ? -1 : AnimProp_ResolveId(move);
                        if (e.resolved >= 0 && (scratch.flags & ACTIONPLAN_PARAMS) &&
                            (scratch.params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED))
                            e.resolved = scratch.params.animId;
                        if (e.resolved >= 0 && (scratch.flags & ACTIONPLAN_PARAMS)) {
                            const AnimInfoCopy &c = scratch.params.anim;
                            e.length = c.info.frameCount;
                            e.negatedTurn = AnimInfo_GetTurn(&c);
                            Vector4 d;
                            AnimInfo_GetDisplacement(&d, &c);
                            e.displacementX = d.x;
                            e.displacementZ = d.z;
                            e.runtimeFlags = c.runtimeFlags;
                            e.facing = AnimInfo_GetFacingOverride(&c);
                        }
                        s_classBits[table][cls][k][m][r] = e.resolved >= 0 ? ClassBits(e.resolved) : 0;
                        s_entryFacts[table][cls][k][m][r] = FactsOf(e);
                    }
            }
    s_tablesBuilt = 1;
}

int Run_HasTurnTables() { return s_tablesBuilt; }

const TurnTableEntry *Run_TableStep(const RunMoveState *st, int kind, int table, uint32_t *classBits)
{
    if (!st || !s_tablesBuilt || table < 0 || table > 1 || kind < 0 || kind >= kTableKinds) return nullptr;
    const int cls = StateClass(st);
    const int dir = Angle_ToSector16(Angle_Wrap(st->directionToTarget - st->heading)) & 15;
    const int r = st->receptionClass >= 0 && st->receptionClass < kTableReceptions ? st->receptionClass : 0;
    if (classBits) *classBits = s_classBits[table][cls][kind][dir][r];
    const TurnTableEntry *e = &s_turnTable[table][cls][kind][dir][r];
    return e->resolved >= 0 ? e : nullptr;
}

namespace {
void ApplyTableStep(RunMoveState *st, const Vector4 *target, const TurnTableEntry *e, uint32_t classBits,
                    const EntryFacts &facts)
{
    const Vector4 d = {e->displacementX, 0.0f, e->displacementZ, 0.0f};
    Vector4 w;
    ActionChain_ToWorld(&w, &d, st->heading);
    st->origin.x += w.x;
    st->origin.z += w.z;
    const Vector4 off = {target->x - st->origin.x, 0.0f, target->z - st->origin.z, 0.0f};
    // One direction for the new heading and the new aim (they see the same
    // offset).
    const bool away = off.x != 0.0f || off.z != 0.0f;
    const float direction = away ? std::atan2(off.z, off.x) : 0.0f;
    const float toTarget = away ? direction : st->heading;
    const float turned = st->heading - e->negatedTurn;
    const float miss = Angle_Wrap(toTarget - turned);
    if (e->runtimeFlags & ANIMINFO_FACING_OVERRIDE) st->heading = toTarget;
    else if (std::fabs(miss) < 3.0f * kPi / 16.0f || (e->runtimeFlags & ANIMINFO_TURN_SET)) st->heading = turned + miss;
    else st->heading = Angle_Wrap(turned);
    st->heading = Angle_Wrap(st->heading);
    // The aim from the new place, as AimAt takes it.
    st->offset = off;
    st->distanceSq = off.x * off.x + off.z * off.z;
    st->directionToTarget = st->distanceSq > 0.0f ? direction : st->heading;
    st->moveDirection = st->heading;
    ReceiveContext &c = st->context;
    c.facing = st->heading;
    c.runDirection = st->moveDirection;
    c.wantedFacing = c.runTarget = st->directionToTarget;
    st->flag9 = (classBits & 4) != 0;
    st->flag11 = (classBits & 8) != 0;
    st->flag12 = (classBits & 16) != 0;
    st->flag15 = (classBits & 2) != 0;
    st->flag41 = (classBits & 1) != 0;
    const int mirrored = (e->runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
    TakeAnimWith(st, e->resolved, mirrored, (float)e->length, facts.receptionClass, facts.plain, facts.prop13);
}
} // namespace

void Run_ApplyTableStep(RunMoveState *st, const Vector4 *target, const TurnTableEntry *e, uint32_t classBits)
{
    if (!st || !target || !e) return;
    ApplyTableStep(st, target, e, classBits, FactsFor(e));
}

void Run_SelectTurnTableFor(const Footballer *f)
{
    if (!f) return;
    const Man *man = Footballer_GetMan(f);
    const int running = man && AnimProp_HasFlag(ManAnim_GetAnimId(man), ANIMPROP_ENDS_TURN);
    const int padMan = ActiveMan_GetSlotOfFootballer(f, nullptr) != 0;
    s_forcedTable = (!padMan || running || Footballer_GetBrainState(f) != 0) ? 1 : 0;
}

void Run_ReleaseTurnTable() { s_forcedTable = -1; }

namespace {
// One estimator step: a real turn inside the turn range (or without
// tables), else the table's entry. The step's animation, or -1.
int EstimateStep(Footballer *f, RunMoveState *st, const Vector4 *target, int kind, int tableKind, int table,
                 int useTables, int *finishes, int *contextBuilt, int *stepped)
{
    if (useTables && !ActionAnim_IsWithinTurnRange(st)) {
        uint32_t bits = 0;
        const TurnTableEntry *e = Run_TableStep(st, tableKind, table, &bits);
        if (!e) return -1;
        const EntryFacts facts = FactsFor(e);
        ApplyTableStep(st, target, e, bits, facts);
        *finishes = facts.finishes;
        *stepped = 1;
        return e->resolved;
    }
    if (!*contextBuilt) {
        // As Run_GetMoveState would have left it, with what the table steps
        // since then changed.
        const RunMoveState pose = *st;
        BuildStateContext(st, f, kind);
        if (*stepped)
            TakeAnimWith(st, pose.currentAnim, pose.mirrored, pose.length, pose.receptionClass, pose.context.plain,
                         pose.context.prop13);
        *contextBuilt = 1;
    }
    ActionPlan scratch{};
    const int move = ActionAnim_ChooseReceiveOrTurn(&scratch, f, st, kind);
    if (move < 0 || move == ACTION_NO_ANIM) return -1;
    int anim = AnimProp_ResolveId(move);
    if (anim < 0) return -1;
    AnimInfoCopy copy;
    if (scratch.flags & ACTIONPLAN_PARAMS) {
        copy = scratch.params.anim;
        // A contact variant is what he would play.
        if (copy.runtimeFlags & ANIMINFO_ANIM_REPLACED) anim = scratch.params.animId;
    } else if (!AnimBank_CopyInfo(&copy, anim)) {
        return -1;
    }
    ApplyAnimStep(st, target, &copy, anim);
    *finishes = AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT) | (AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN) << 1);
    return anim;
}

int Estimate(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code, int useTables)
{
    if (!f || !target || !out) return 0;
    const bool kind1 = code >= ACTION_SPRINT_TO_REACH && code <= ACTION_SPRINT_TO_REACH_AT_ONCE;
    const int finish = kind1 ? 1 : 2; // property 13 or 14 of the step's animation
    const int kind = ActionRequest_MoveClassOf(code);
    RunMoveState st;
    FillMoveState(f, target, &st, kind, code, false);
    int contextBuilt = 0, stepped = 0;
    const int table = s_forcedTable >= 0 ? s_forcedTable : (st.tableSelector ? 0 : 1);
    out->time = 0.0f;
    out->direction = st.directionToTarget;
    out->position = st.origin;
    const bool classFlags = st.flag9 || st.flag11 || st.flag12 || st.flag15 || st.flag41;
    if (Run_TurnSectorDelta(st.directionToTarget - st.heading) == 0 && (!classFlags || st.flag41)) return 1;
    int result = 0;
    for (int step = 0; step < 5 && out->time < timeLimit; step++) {
        int finishes = 0;
        const int anim = EstimateStep(f, &st, target, kind, kind1 ? 1 : 0, table, useTables && s_tablesBuilt, &finishes,
                                      &contextBuilt, &stepped);
        if (anim < 0) break;
        out->time += st.length;
        if ((finishes & finish) && std::fabs(Angle_Wrap(st.directionToTarget - st.heading)) <= 0.0872665f) {
            result = 1;
            break;
        }
    }
    out->direction = st.directionToTarget;
    out->position = st.origin;
    return result;
}
} // namespace

int Run_EstimateTurnTime(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code)
{
    return Estimate(f, target, out, timeLimit, code, 1);
}

int Run_EstimateTurnTimeChosen(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code)
{
    return Estimate(f, target, out, timeLimit, code, 0);
}

void ActionAnim_ResetPassResult(PassResult *r)
{
    if (!r) return;
    *r = PassResult{};
    r->receiver = ManRef{-1, -1};
    r->turnClass = 4;
    r->passKind = 3;
    r->foot = 4;
}
