#include "game/actions/Run.h"

#include <algorithm>
#include <cmath>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Receive.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/ai/PlayerAIMove.h"
#include "game/control/ActiveMan.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/match/FootballerAnim.h"
#include "game/control/OnBallEval.h"
#include "game/control/PowerBar.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

int Run_IsSpecialRunAnim(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    if (!man) return 0;
    const int a = ManAnim_GetAnimId(man);
    static const int16_t kRuns[][2] = {{1300, 1301}, {1303, 1304}, {1310, 1313},
                                       {1320, 1323}, {1330, 1333}, {1340, 1341}};
    for (const auto &r : kRuns)
        if (a >= r[0] && a <= r[1]) return 1;
    return 0;
}

int Run_TurnSectorDelta(float angle) { return Angle_SectorDelta(Angle_ToSector(angle, 8), 4); }

float Run_GetInjuryFactor(int team, int slot)
{
    switch (Condition_GetInjury(team, slot)) {
    case 1: return g_tweak.minorInjuryMultiplyer;
    case 2: return g_tweak.majorInjuryMultiplyer;
    default: return 1.0f;
    }
}

namespace {
// The pace attribute (or the forced value), read without stamina loss.
float PaceStat(ManRef id, int attribute)
{
    if (g_tweak.forcePlayerStats) return g_tweak.forcedStatValue21;
    return (float)Attributes_GetWithStamina(id, attribute, 1, 100);
}
} // namespace

float Run_GetPaceFactor(const Footballer *f, int sprint, int dribble)
{
    if (!f) return 1.0f;
    const int team = Footballer_GetTeam(f);
    if (!dribble && Possession_HasTeamPossession() && Possession_GetTeam() == team && Possession_HasHolder() &&
        Possession_GetHolder() == f)
        dribble = 1;
    float base, effect;
    if (sprint) {
        base = dribble ? g_tweak.dribSprintBaseSpeed : g_tweak.offbSprintBaseSpeed;
        effect = dribble ? g_tweak.dribSprintStatEffect : g_tweak.offbSprintStatEffect;
    } else if (dribble) {
        base = g_tweak.dribRunBaseSpeed;
        effect = g_tweak.dribRunStatEffect;
    } else {
        effect = g_tweak.offbRunStatEffect;
        const bool active = ActiveMan_GetSlotOfFootballer(f, nullptr) != 0;
        const bool support = !active && Support_IsSupporter(f);
        if (Selection_SideHasRecord(team))
            base = active ? g_tweak.offbRunCurrent : support ? g_tweak.offbRunSupporting : g_tweak.offbRunDrone;
        else if (active)
            base = Tweak_LerpByTeamRating(team, g_tweak.aiOffbRunCurrentMin, g_tweak.aiOffbRunCurrentMax);
        else if (support)
            base = Tweak_LerpByTeamRating(team, g_tweak.aiOffbRunSupportingMin, g_tweak.aiOffbRunSupportingMax);
        else
            base = Tweak_LerpByTeamRating(team, g_tweak.aiOffbRunDroneMin, g_tweak.aiOffbRunDroneMax);
    }
    const ManRef id = Footballer_GetId(f);
    float stat = PaceStat(id, 0);
    if (dribble) stat = (PaceStat(id, 9) + stat) * 0.5f;
    const float m = (float)(stat * 0.01f * effect + base);
    return m * Run_GetInjuryFactor(id.team, id.slot) * g_tweak.masterPaceTweak;
}

float Run_GetTouchPaceFactor(const Footballer *f, int sprint)
{
    const float x = Run_GetPaceFactor(f, sprint, 1);
    if (!sprint) {
        if (x < 1.0f) return (0.64f * x + 0.41f) * 0.9f;
        if (x <= 2.0f) return ((x - 1.0f) * 0.45f + 1.05f) * 0.9f;
        return 1.0f;
    }
    if (x < 1.0f) return x * 0.95f * 1.04f * 0.9f;
    if (x <= 2.0f) return ((x - 1.0f) * 1.3f + 0.95f) * 1.04f * 0.9f;
    return x;
}

void Run_SetRunAnimSpeed(Footballer *f)
{
    if (f) Footballer_SetAnimSpeed(f, Run_GetPaceFactor(f, 0, 0));
}

float Run_GetProperty50Scale() { return 2.3f; }

namespace {
int s_sprintTurnMode;
float s_dribbleTurnHeading;
int s_dribbleTurnSnap;
int s_dribbleTurnRequest;

// The sprint turn each step plays as: {step, sprint turn}. Steps not
// listed take the default sprint turn; the stand stays the stand.
const int16_t kSprintTurns[][2] = {
    {117, 1190}, {118, 1190}, {142, 1195}, {157, 1195}, {144, 1205}, {158, 1205}, {146, 1184}, {147, 1184},
    {159, 1184}, {762, 1184}, {767, 1184}, {772, 1184}, {777, 1184}, {782, 1184}, {149, 1196}, {160, 1196},
    {151, 1206}, {161, 1206}, {153, 1185}, {154, 1185}, {162, 1185}, {738, 1185}, {743, 1185}, {748, 1185},
    {753, 1185}, {758, 1185}, {155, 1215}, {156, 1215}, {163, 1215}, {164, 1215}, {165, 1215}, {166, 1215},
    {211, 1215}, {212, 1215}, {739, 1215}, {744, 1215}, {749, 1215}, {754, 1215}, {759, 1215}, {763, 1215},
    {768, 1215}, {773, 1215}, {778, 1215}, {783, 1215}, {186, 1193}, {193, 1193}, {187, 1203}, {194, 1203},
    {188, 1188}, {195, 1188}, {704, 1188}, {708, 1188}, {720, 1188}, {724, 1188}, {189, 1194}, {196, 1194},
    {190, 1204}, {197, 1204}, {191, 1189}, {198, 1189}, {712, 1189}, {716, 1189}, {728, 1189}, {732, 1189},
    {192, 1213}, {199, 1213}, {705, 1213}, {709, 1213}, {713, 1213}, {717, 1213}, {721, 1213}, {729, 1213},
};

int SprintTurnFor(int anim)
{
    if (anim == ACTION_ANIM_STAND) return ACTION_ANIM_STAND;
    for (const auto &r : kSprintTurns)
        if (r[0] == anim) return r[1];
    return RUN_ANIM_SPRINT_TURN_DEFAULT;
}
} // namespace

int Run_MapSprintTurnAnimHuman(int chosen, int mapped)
{
    // {sprint turn, what a man in control mode 1 plays}; other sprint turns
    // give the chosen step back.
    static const int16_t kHuman[][2] = {{1184, 1205}, {1195, 1205}, {1185, 1206}, {1196, 1206},
                                        {1188, 1203}, {1193, 1203}, {1189, 1204}, {1194, 1204},
                                        {1203, 1203}, {1204, 1204}, {1205, 1205}, {1206, 1206}};
    for (const auto &r : kHuman)
        if (r[0] == mapped) return r[1];
    return chosen;
}

int Run_MapSprintTurnAnim(const Footballer *f, int anim, int *changed)
{
    int mapped = SprintTurnFor(anim);
    if (mapped != anim && f) {
        int slot;
        if (ActiveMan_GetSlotOfFootballer(f, &slot) &&
            ActiveMan_GetControlMode(Footballer_GetTeam(f), Footballer_GetSlot(f)) == 1)
            mapped = Run_MapSprintTurnAnimHuman(anim, mapped);
    }
    if (changed) *changed = mapped != anim ? 1 : 0;
    return mapped;
}

int Run_IsSprintTurnAnim(int anim)
{
    return anim >= RUN_ANIM_SPRINT_TURN_FIRST && anim <= RUN_ANIM_SPRINT_TURN_LAST ? 1 : 0;
}
int Run_IsSprintTurnMode() { return s_sprintTurnMode; }
void Run_SetSprintTurnMode(int on) { s_sprintTurnMode = on ? 1 : 0; }

int Run_TurnAnimForAngle(float angle)
{
    const float a = std::fabs(Angle_Wrap(angle));
    if (a < MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_0;
    if (a < 3 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_45;
    if (a < 5 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_90;
    if (a < 7 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_135;
    return RUN_ANIM_SPOT_TURN_180;
}

void Run_SetDribbleTurnTarget(float heading)
{
    s_dribbleTurnHeading = heading;
    s_dribbleTurnSnap = 1;
    s_dribbleTurnRequest = 1;
}
float Run_GetDribbleTurnTarget() { return s_dribbleTurnHeading; }
int Run_HasDribbleTurnTarget() { return s_dribbleTurnSnap; }
int Run_IsDribbleTurnRequested() { return s_dribbleTurnRequest; }
void Run_ClearDribbleTurnFlag() { s_dribbleTurnSnap = 0; }
void Run_ClearDribbleTurnTarget() { s_dribbleTurnRequest = 0; }

namespace {
float s_turnBudget; // 0 not started, -1 exhausted
} // namespace

void Run_ResetTurnBudget()
{
    if (g_tweak.turfoLoseBallTurns) s_turnBudget = 0.0f;
}
float Run_GetTurnBudget() { return s_turnBudget; }

float Run_SpendTurnBudget(const Footballer *f, float turn)
{
    if (s_turnBudget == 0.0f) {
        float s = 50.0f;
        if (f) {
            const ManRef id = Footballer_GetId(f);
            s = (Attributes_Get(id, 0, 1) + Attributes_Get(id, 9, 1)) * 0.5f;
        }
        s_turnBudget = g_tweak.dribbleTurnMin + s * 0.01f * (g_tweak.dribbleTurnMax - g_tweak.dribbleTurnMin);
    } else if (std::fabs(turn) > 0.35f && s_turnBudget > 0.0f) {
        s_turnBudget -= std::fabs(turn);
        if (s_turnBudget <= 0.0f) s_turnBudget = -1.0f;
    }
    return s_turnBudget;
}
void Run_ClearSprintTurnMode() { s_sprintTurnMode = 0; }
void Run_Reset() {}

namespace {
constexpr int kLooseTouchTicks = 25;
int s_looseMark[2];
int s_looseTimer[2];
bool ValidTeam(int team) { return team == 0 || team == 1; }
} // namespace

void Run_ResetLooseTouchTimers()
{
    for (int t = 0; t < 2; t++) s_looseMark[t] = s_looseTimer[t] = 0;
}

void Run_UpdateLooseTouchTimers()
{
    for (int t = 0; t < 2; t++) {
        if (s_looseMark[t]) s_looseTimer[t] = kLooseTouchTicks;
        else if (s_looseTimer[t] > 0) s_looseTimer[t]--;
        s_looseMark[t] = 0;
    }
}

void Run_MarkLooseTouch(int team)
{
    if (ValidTeam(team)) s_looseMark[team] = 1;
}

int Run_IsLooseTouchActive(int team) { return ValidTeam(team) && s_looseTimer[team] > 0; }

void Run_ClearLooseTouch(int team)
{
    if (ValidTeam(team)) s_looseMark[team] = s_looseTimer[team] = 0;
}

namespace {
int s_holdSwitch;
int s_holdTrigger[2];
int s_holdCounter[2];
bool ValidHold(int index) { return index >= 0 && index < 2; }
} // namespace

int Run_IsHoldSwitchOn() { return s_holdSwitch; }
void Run_SetHoldSwitch(int on) { s_holdSwitch = on ? 1 : 0; }
void Run_RaiseHoldTrigger(int index)
{
    if (ValidHold(index)) s_holdTrigger[index] = 1;
}
int Run_TakeHoldTrigger(int index)
{
    if (!ValidHold(index)) return 0;
    int raised = s_holdTrigger[index];
    s_holdTrigger[index] = 0;
    return raised;
}
int Run_GetHoldCounter(int index) { return ValidHold(index) ? s_holdCounter[index] : 0; }
void Run_SetHoldCounter(int index, int value)
{
    if (ValidHold(index)) s_holdCounter[index] = value;
}

namespace {
void SetStartMode(ActionPlan *plan, int mode)
{
    plan->flags &= (uint16_t)~(0xff << 5);
    plan->flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (mode << 5));
}

float HeadingTo(const Footballer *f, const Vector4 *point)
{
    const Vector4 *p = Footballer_GetPosition(f);
    return std::atan2(point->z - p->z, point->x - p->x);
}

// The settle step after the current animation a (class: the reception class
// of a at its current time is not 0).
int SettleMove(int a, int cls)
{
    if (AnimProp_HasFlag(a, ANIMPROP_SETTLE_PAIR_A)) return cls ? 296 : 295;
    if (AnimProp_HasFlag(a, ANIMPROP_ENDS_TURN) || AnimProp_HasFlag(a, ANIMPROP_ENDS_TURN_SPRINT)) return cls ? 38 : 37;
    if (AnimProp_HasFlag(a, ANIMPROP_SETTLE_PAIR_B)) return cls ? 376 : 375;
    if (AnimProp_HasFlag(a, ANIMPROP_SETTLE_PAIR_C)) return cls ? 321 : 320;
    if (AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_B)) return 223;
    // {current animation, settle move}; anything else settles with none
    // (the mirror-dependent one is taken by the caller).
    static const int16_t kSettle[][2] = {
        {2, 1155},    {5, 1158},    {8, 1161},    {22, 1174},   {33, 1165},   {416, 1054},  {500, 402},
        {501, 402},   {502, 402},   {503, 402},   {606, 1109},  {607, 1095},  {608, 1098},  {625, 1114},
        {950, 1131},  {995, 1138},  {1106, 1073}, {1541, 84},   {1542, 84},   {1544, 102},  {1545, 97},
    };
    for (const auto &r : kSettle)
        if (r[0] == a) return r[1];
    return 0;
}

// The tail shared by the settle and stop choices: the move's animation as
// the parameters (unless present), start at once, and no displacement after
// a property-83 animation. Answers the move.
int SettleTail(ActionPlan *plan, Footballer *f, int move, int current)
{
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0) return ACTION_NO_ANIM;
    if (!(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim))
        plan->flags |= ACTIONPLAN_PARAMS;
    SetStartMode(plan, 1);
    if (AnimProp_HasFlag(current, ANIMPROP_SETTLE_IN_PLACE) && (plan->flags & ACTIONPLAN_PARAMS)) {
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &plan->params.anim);
        d.x = d.z = 0.0f;
        AnimInfo_SetDisplacement(&plan->params.anim, &d);
    }
    (void)f;
    return move;
}

int SettleMoveFor(const Footballer *f, int a)
{
    const int cls = Receive_ChooseTrapForCurrent(f) != 0;
    if (a == RUN_ANIM_MIRROR_SETTLED) {
        const Man *m = Footballer_GetMan(f);
        return m && ManAnim_IsMirrored(m) ? 100 : 99;
    }
    return SettleMove(a, cls);
}
} // namespace

void Run_SetStartMode(ActionPlan *plan, int code, int currentAnim, int newAnim)
{
    if (!plan) return;
    bool now = false;
    switch (code) {
    case ACTION_DRIBBLE: case ACTION_LOOSE_BALL_DRIBBLE: case ACTION_SPARE_RUN: case ACTION_DRIBBLE_TURN:
    case ACTION_SPRINT_DRIBBLE_FITTED: case ACTION_SPRINT_SHIELDED: case ACTION_DEFENDER_RUN_TURN:
    case ACTION_DEFENDER_SPRINT_TURN: now = true; break;
    default: break;
    }
    if (AnimProp_HasFlag(currentAnim, ANIMPROP_LEAVE_AT_ONCE) || AnimProp_HasFlag(currentAnim, ANIMPROP_LOCOMOTION_A) ||
        AnimProp_HasFlag(currentAnim, ANIMPROP_LOCOMOTION_C) ||
        AnimProp_HasFlag(currentAnim, ANIMPROP_LEAVE_AT_ONCE_ALT))
        now = true;
    if (!AnimProp_HasFlag(currentAnim, ANIMPROP_QUICK_START) && AnimProp_HasFlag(newAnim, ANIMPROP_QUICK_START)) now = true;
    SetStartMode(plan, now ? 1 : 5);
}

uint32_t Run_ScaleLength(uint32_t frames, float pace)
{
    // Injury tweaks can take a pace to 0: such a pace leaves the length.
    if (!(pace > 0.0f)) return frames;
    const float scaled = (float)frames / pace;
    if (scaled >= 4294967040.0f) return 0xffffff00u;
    const uint32_t n = (uint32_t)scaled;
    return n < 1 ? 1 : n;
}

int Run_FinishThenPlay(ActionPlan *plan, Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    if (!plan || !m || !ManAnim_IsFinishing(m)) return ACTION_NO_ANIM;
    SetStartMode(plan, 5);
    if (ManAnim_GetAnimId(m) == AnimProp_ResolveId(ACTION_ANIM_STAND)) {
        SetStartMode(plan, 1);
        ActionChain_AddAnimAtRate(&plan->chain, RUN_ANIM_FIXED_TURN_B, 1.0f);
        return RUN_ANIM_FIXED_TURN_B;
    }
    ActionChain_AddAnimAtRate(&plan->chain, RUN_ANIM_FIXED_TURN_C, 1.0f);
    return RUN_ANIM_FIXED_TURN_C;
}

int Run_PlayStepAnim(ActionPlan *plan, Footballer *)
{
    if (!plan) return ACTION_NO_ANIM;
    SetStartMode(plan, 1);
    ActionChain_AddAnimAtRate(&plan->chain, RUN_ANIM_FIXED_TURN_C, 1.0f);
    return RUN_ANIM_FIXED_TURN_C;
}

int Run_TurnTowards(ActionPlan *plan, const Vector4 *ballPosition, Footballer *f)
{
    if (!plan || !f || !ballPosition || Footballer_HasBall(f)) return 0;
    const float needed = HeadingTo(f, ballPosition) - Footballer_GetHeading(f);
    const int a = FootballerAnim_GetAnimId(f);
    const int p10 = AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_B), p11 = AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_C);
    int move;
    if (ActiveMan_GetSlotOfFootballer(f, nullptr)) move = p10 && !p11 ? 81 : p11 ? 82 : ACTION_ANIM_STAND;
    else move = p10 ? ACTION_ANIM_ON_THE_SPOT : p11 ? 82 : ACTION_ANIM_STAND;
    plan->kickClass = 1;
    const int anim = AnimProp_ResolveId(move);
    if (anim >= 0 && !(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim))
        plan->flags |= ACTIONPLAN_PARAMS;
    if (plan->flags & ACTIONPLAN_PARAMS)
        AnimInfo_SetTurn(&plan->params.anim, AnimInfo_GetTurn(&plan->params.anim) - needed);
    return anim >= 0 ? move : ACTION_NO_ANIM;
}

int Run_FaceAndIdle(ActionChain *chain, const Vector4 *ballPosition, Footballer *f)
{
    if (!chain || !f || !ballPosition) return ACTION_NO_ANIM;
    const int i = ActionChain_AddAnimAtRate(chain, ACTION_ANIM_STAND, 1.0f);
    ActionChainEntry *e = ActionChain_GetEntry(chain, chain->count - 1);
    if (e) AnimInfo_SetFacingOverride(&e->anim, -HeadingTo(f, ballPosition));
    (void)i;
    return ACTION_ANIM_STAND;
}

int Run_ChooseSettleAnim(ActionPlan *plan, const Vector4 *, Footballer *f, int)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int a = FootballerAnim_GetAnimId(f);
    return SettleTail(plan, f, SettleMoveFor(f, a), a);
}

int Run_ChooseStopAnim(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int a = FootballerAnim_GetAnimId(f);
    const int move = AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_A)   ? 225
                     : AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_B) ? ACTION_ANIM_ON_THE_SPOT
                                                                  : SettleMoveFor(f, a);
    return SettleTail(plan, f, move, a);
}

int Run_PlayFootedAnim(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int cls = Receive_ChooseTrapForCurrent(f) != 0;
    plan->flags |= ACTIONPLAN_KEEP_CHAIN;
    ActionChain_Clear(&plan->chain);
    ActionChain_AddAnimPlain(&plan->chain, cls ? RUN_ANIM_FOOTED_OTHER_CLASS : RUN_ANIM_FOOTED);
    if (AnimProp_HasFlag(FootballerAnim_GetAnimId(f), ANIMPROP_FOOT_CLASS))
        ActionChain_AddAnimPlain(&plan->chain, cls ? RUN_ANIM_FOOTED_FOLLOW_OTHER_CLASS : RUN_ANIM_FOOTED_FOLLOW);
    SetStartMode(plan, 1);
    return cls ? RUN_ANIM_FOOTED_OTHER_CLASS : RUN_ANIM_FOOTED;
}

int Run_IsStepForced(const Footballer *) { return 0; }
float Run_GetTouchPace(const Footballer *f) { return f ? Run_GetTouchPaceFactor(f, 0) : 1.0f; }

// ---- the movement handler --------------------------------------------------------

namespace {
bool StickPushed(const Vector4 *s) { return s && (s->x != 0.0f || s->z != 0.0f); }

// Where the man is asked to go: the stick, or the direction posted with the
// code (the player AI's men have no stick).
const Vector4 *WantedDirection(const Footballer *f)
{
    const Vector4 *s = ManAction_GetStick(f);
    if (StickPushed(s)) return s;
    const Vector4 *d = ManAction_GetDirection(f);
    return StickPushed(d) ? d : nullptr;
}

// The move's animation copied into the plan's parameters (unless present),
// mirrored as the move says. The animation id, or -1.
int ParamsForMove(ActionPlan *plan, int move)
{
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0) return -1;
    if (!(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim)) {
        AnimInfo_SetMirrored(&plan->params.anim, AnimProp_IsMirroredMove(move));
        plan->flags |= ACTIONPLAN_PARAMS;
    }
    return anim;
}

bool HoldsBall(const Footballer *f)
{
    return Footballer_HasBall(f) || (Possession_HasHolder() && Possession_GetHolder() == f);
}
} // namespace

void Run_SetMoveTarget(MoveRecord *move, const Footballer *f, int code, int dribble, int directed, int hasTarget,
                       const Vector4 *targetPoint)
{
    if (!move) return;
    *move = MoveRecord{};
    move->anim = ACTION_NO_ANIM;
    move->kind = ActionRequest_MoveClassOf(code);
    move->dribble = dribble ? 1 : 0;
    move->directed = directed ? 1 : 0;
    move->hasTarget = hasTarget && targetPoint ? 1 : 0;
    if (move->hasTarget && f) {
        const Vector4 *p = Footballer_GetPosition(f);
        const float dx = targetPoint->x - p->x, dz = targetPoint->z - p->z;
        if (dx != 0.0f || dz != 0.0f) move->headingToTarget = std::atan2(dz, dx);
    }
    if (g_tweak.turfoLoseBallTurns && !Possession_HasHolder()) s_turnBudget = 0.0f;
}

int Run_AutoHomeFrames(float distance)
{
    // The raw radius value 10, not the tweak: the frames ahead grow with the
    // distance up to the tuning value.
    const float d = distance < 10.0f ? distance : 10.0f;
    int k = (int)(d / 10.0f * (float)(g_tweak.oppositionHomeFutureFrames - 1) + 1.0f);
    // The predicted path holds a fixed number of points: stay inside it.
    if (k < 0) k = 0;
    if (k > BALLPATH_POINTS - 1) k = BALLPATH_POINTS - 1;
    return k;
}

int Run_ShouldAutoHome(const Footballer *f)
{
    if (!f || !g_tweak.autoHome) return 0;
    const int team = Footballer_GetTeam(f);
    if (!Possession_HasTeamPossession() || Possession_GetTeam() == team) return 0;
    if (Selection_GetSelectedMan(MatchEntities_TeamToSide(team)) != f) return 0;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d > g_tweak.autoHomeRadius * 0.9144f) return 0;
    const Vector4 *stick = ManAction_GetStick(f);
    if (d <= g_tweak.autoHomeNoAngleRadius * 0.9144f) return StickPushed(stick) && !SetPieceState_IsInProgress();
    if (SetPieceState_IsInProgress()) {
        const int type = SetPieceState_GetRestartType();
        if (type == 10 || type == 1) return 0;
    }
    if (!StickPushed(stick)) return 0;
    const BallPathPoint *pp = BallPath_GetPoint(Run_AutoHomeFrames(d));
    if (!pp) return 0;
    const Vector4 *q = &pp->position;
    const float toBall = std::atan2(q->z - p->z, q->x - p->x);
    const float a = std::fabs(Angle_Wrap(toBall - std::atan2(stick->z, stick->x)));
    return a * 57.29578f <= g_tweak.autoHomeAssistAngle;
}

void Run_AutoHome(Footballer *f)
{
    const BallState *ball = MatchEntities_GetBall();
    if (!f || !ball) return;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
    const BallPathPoint *pp = BallPath_GetPoint(Run_AutoHomeFrames(std::sqrt(dx * dx + dz * dz)));
    if (!pp) return;
    const Vector4 *q = &pp->position;
    Vector4 target = *q;
    target.w = 1.0f;
    const float heading = std::atan2(q->z - p->z, q->x - p->x);
    Footballer_SetTargetPosition(f, &target);
    Footballer_SetTargetHeading(f, heading);
    // The player AI's move 14 then runs him onto that point.
    PlayerAI_ExecuteMove(f, 14, &target, heading);
}

int Run_HandleMove(ActionPlan *plan, BallState *ball, Footballer *f, int code, int hasTarget)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int autoHome = Run_ShouldAutoHome(f);
    const int sprint = code == ACTION_SPRINT || code == ACTION_SPRINT_SHIELDED;
    const int holds = HoldsBall(f) ? 1 : 0;
    Footballer_SetAnimSpeed(f, Run_GetPaceFactor(f, sprint, holds));
    MoveRecord move;
    Run_SetMoveTarget(&move, f, code, holds, 0, hasTarget, ball ? &ball->position : nullptr);
    if (Footballer_GetBrainState(f) == 16 && Footballer_GetBrainSubState(f) == 5) return Run_TurnOnSpot(plan, f);
    if (autoHome) Run_AutoHome(f);
    return Run_ExecMove(plan, f, code, &move);
}

void Run_ApplyAnimSpeedOverride(ActionPlan *plan, Footballer *f, int move)
{
    if (!plan || !f || !Footballer_HasAnimSpeed(f)) return;
    const float factor = Footballer_GetAnimSpeed(f);
    if (!(plan->flags & ACTIONPLAN_PARAMS)) {
        const int anim = move == ACTION_NO_ANIM ? -1 : AnimProp_ResolveId(move);
        if (anim < 0 || !AnimBank_CopyInfo(&plan->params.anim, anim)) return;
        AnimInfo_SetMirrored(&plan->params.anim, AnimProp_IsMirroredMove(move));
    }
    if (plan->params.anim.info.frameCount != 0) {
        plan->params.anim.info.frameCount = (uint16_t)std::min<uint32_t>(
            Run_ScaleLength(plan->params.anim.info.frameCount, factor), 0xffffu);
        plan->params.anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
    }
    plan->flags |= ACTIONPLAN_PARAMS;
    Footballer_ResetAnimSpeed(f);
}

int Run_ExecMove(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    if (!plan || !f || !move) return ACTION_NO_ANIM;
    Footballer_SetAnimSpeed(f, Run_GetPaceFactor(f, move->kind == 5, move->dribble));
    if (code != ACTION_LOOSE_BALL_DRIBBLE) plan->kickClass = 1;
    const int current = FootballerAnim_GetAnimId(f);
    if (!move->dribble) {
        if (move->directed) Run_DribbleTouch(plan, f, code, move);
        else Run_RunFree(plan, f, code, move);
    } else if (Footballer_GetBrainState(f) == 0 && move->kind != 5) {
        Run_LooseBallDribble(plan, f, code, move);
    } else {
        Run_DribbleTouch(plan, f, code, move);
    }
    if (move->anim < 0) move->anim = ACTION_NO_ANIM;
    Run_SetStartMode(plan, code, current, AnimProp_ResolveId(move->anim));
    if (move->anim != ACTION_NO_ANIM) Run_ApplyAnimSpeedOverride(plan, f, move->anim);
    return move->anim;
}

namespace {
// The receive choice for a wanted heading, the sprint-turn map applied
// while that mode is on. Returns the move.
int ChooseStep(ReceiveChoice *choice, Footballer *f, const MoveRecord *move, float facing, float wanted, float runDir,
               float runTarget, int setFacing)
{
    ReceiveContext c;
    Receive_BuildContext(&c, f, move->kind, move->dribble, move->directed);
    if (setFacing) c.facing = facing;
    c.runDirection = runDir;
    c.wantedFacing = wanted;
    c.runTarget = runTarget;
    Receive_ChooseForWanted(f, choice, &c);
    int m = choice->anim;
    if (Run_IsSprintTurnMode()) m = Run_MapSprintTurnAnim(f, m, nullptr);
    return m;
}
} // namespace

int Run_RunFree(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    const float start = Footballer_GetEndHeading(f);
    const Vector4 *stick = WantedDirection(f);
    float wanted = start, runTarget = Footballer_GetEndMoveDir(f);
    if (StickPushed(stick)) wanted = runTarget = std::atan2(stick->z, stick->x);
    ReceiveChoice choice;
    const int m = ChooseStep(&choice, f, move, start, wanted, Footballer_GetEndMoveDir(f), runTarget, 1);
    const int anim = ParamsForMove(plan, m);
    move->anim = anim < 0 ? ACTION_NO_ANIM : m;
    move->startHeading = start;
    move->targetHeading = wanted;
    move->startSector = Angle_ToSector16(start);
    move->targetSector = Angle_ToSector16(wanted);
    move->choiceSector = choice.turnSector;
    move->choiceValue = choice.value;
    if (anim >= 0 && code != ACTION_SPRINT && code != ACTION_SPARE_RUN) {
        AnimInfo_SetTurn(&plan->params.anim, AnimInfo_GetTurn(&plan->params.anim) - choice.remainingTurn);
        plan->flags |= ACTIONPLAN_PARAMS;
    }
    return move->anim;
}

namespace {
// A kicked touch: the kick module's own set-up for move property 95, else a
// low push along the record's sector at the sprint touch pace.
void SetKickedTouch(ActionPlan *plan, Footballer *f, MoveRecord *move, int m)
{
    const float pace = Run_GetTouchPaceFactor(f, 1);
    if (AnimProp_Move95(m)) {
        KickAction_SetDribbleKick(plan, m, move->targetSector, move->touchKickValue != 0);
        plan->kick.power *= pace;
    } else {
        plan->kick = KickParams{};
        const float base = m == RUN_ANIM_SOFT_KICKED_TOUCH && !move->dribble ? 8.5f : 10.0f;
        plan->kick.power = base * pace;
        plan->kick.elevation = 0.0174533f;
        plan->kick.direction = Angle_FromSector(move->targetSector);
        plan->actionKind = 28;
        if (plan->flags & ACTIONPLAN_PARAMS) {
            const float sprint = Run_GetPaceFactor(f, 1, move->dribble);
            plan->params.anim.info.frameCount =
                (uint16_t)std::min<uint32_t>(Run_ScaleLength(plan->params.anim.info.frameCount, sprint), 0xffffu);
            plan->params.anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
        }
    }
    plan->touchValue = 1;
}
} // namespace

namespace {
// The dribble touch toward the stick, or between given headings (the
// player AI's touches); absent ones come from the end heading and end
// movement sectors.
void TouchHeadingsFrom(const Footballer *f, int code, const Vector4 *stick, const float *from, const float *to,
                       float *start, float *target)
{
    *start = from ? *from : Angle_FromSector(Footballer_GetEndHeadingSector(f) & 15);
    *target = Angle_FromSector(Footballer_GetEndMoveSector(f) & 15);
    if (to) *target = *to;
    else if (StickPushed(stick) && code != ACTION_SPRINT_TURN && code != ACTION_SPRINT_TURN_GO)
        *target = std::atan2(stick->z, stick->x);
    *start = Angle_FromSector(Angle_ToSector16(*start));
    *target = Angle_FromSector(Angle_ToSector16(*target));
}

int DribbleTouchFrom(ActionPlan *plan, Footballer *f, int code, MoveRecord *move, const Vector4 *stick,
                     const float *from, const float *to)
{
    float start, target;
    TouchHeadingsFrom(f, code, stick, from, to, &start, &target);
    return Run_ChooseDribbleTouch(plan, f, move, start, target);
}
} // namespace

void Run_TouchHeadings(const Footballer *f, int code, const Vector4 *stick, float *start, float *target)
{
    if (!f || !start || !target) return;
    TouchHeadingsFrom(f, code, stick, nullptr, nullptr, start, target);
}

int Run_ChooseDribbleTouch(ActionPlan *plan, Footballer *f, MoveRecord *move, float start, float target)
{
    if (!plan || !f || !move) return ACTION_NO_ANIM;
    ReceiveChoice choice;
    int m = ChooseStep(&choice, f, move, start, target, Footballer_GetEndMoveDir(f), target, 1);
    const int sector = Angle_ToSector16(choice.startFacing);
    move->startSector = (sector - choice.turnSector) & 15;
    move->targetSector = sector;
    move->startHeading = Angle_FromSector(move->startSector);
    move->targetHeading = Angle_FromSector(sector);
    move->choiceSector = choice.turnSector;
    move->choiceValue = choice.value;
    int anim = AnimProp_ResolveId(m);
    if (anim < 0) {
        move->anim = ACTION_NO_ANIM;
        return move->anim;
    }
    const Man *man = Footballer_GetMan(f);
    move->touchKickValue = Receive_ClassifyTrap(anim, 0.0f, AnimProp_IsMirroredMove(m));
    int variant = 0;
    if (AnimProp_Move97(m)) {
        // A kicked touch with an opponent at his shoulder plays the run's
        // contact variant; the kick is set up on it all the same.
        variant = Run_ContactVariantOf(f, m, move->touchKickValue, move->kind != 5, move->kind == 5, 0,
                                       choice.turnSector);
        if (variant != 0) Run_PlaceVariantInParams(plan, m, variant, 0);
        ParamsForMove(plan, m);
        SetKickedTouch(plan, f, move, m);
    } else {
        // The touch may turn the step into a stand: the move it answers plays.
        m = KickAction_DribbleTouch(m, plan, f, man ? ManAnim_IsMirrored(man) : 0, sector, move->touchKickValue != 0);
    }
    if (move->directed && variant != 0) {
        if (ActionChain_AddAnimAtRate(&plan->chain, m, 1.0f))
            Run_PlaceVariantInEntry(ActionChain_GetEntry(&plan->chain, plan->chain.count - 1), variant);
    } else if (move->directed) {
        ActionChain_AddAnimAtRate(&plan->chain, m, 1.0f);
    } else if (move->dribble) {
        plan->actionValue = move->startHeading;
        plan->flags |= ACTIONPLAN_ANIM_FLAG;
        plan->resetNine = Angle_SectorDelta(sector, Angle_ToSector16(choice.startFacing + choice.remainingTurn));
    }
    plan->flags |= ACTIONPLAN_TOUCH_ANYWAY;
    plan->exitSector = move->startSector;
    move->anim = m;
    return m;
}

int Run_DribbleTouch(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    if (!plan || !f || !move) return ACTION_NO_ANIM;
    return DribbleTouchFrom(plan, f, code, move, WantedDirection(f), nullptr, nullptr);
}

int Run_PlanDribbleTouch(Footballer *f, ActionPlan *plan, const Vector4 *stick, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = 1;
    MoveRecord move;
    Run_SetMoveTarget(&move, f, code, HoldsBall(f), 0, 0, nullptr);
    return DribbleTouchFrom(plan, f, code, &move, stick, nullptr, nullptr);
}

int Run_PlanTouchToward(Footballer *f, ActionPlan *plan, const Vector4 *stick, float from, float to, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = 1;
    MoveRecord move;
    Run_SetMoveTarget(&move, f, code, HoldsBall(f), 0, 0, nullptr);
    return DribbleTouchFrom(plan, f, code, &move, stick, &from, &to);
}

int Run_LooseBallDribble(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    const int team = Footballer_GetTeam(f);
    if (g_tweak.turfoLoseBallRuns) Run_MarkLooseTouch(team);
    const float end = Footballer_GetEndHeading(f);
    const Vector4 *stick = WantedDirection(f);
    const bool pushed = StickPushed(stick);
    const float wanted = pushed ? std::atan2(stick->z, stick->x) : end;
    ReceiveChoice choice;
    const int m = ChooseStep(&choice, f, move, end, wanted, Footballer_GetEndMoveDir(f), wanted, 1);
    const float chosen = Angle_Wrap(choice.startFacing + choice.remainingTurn);
    move->targetSector = Angle_ToSector16(chosen);
    move->startSector = Angle_ToSector16(end);
    move->choiceSector = choice.turnSector;
    plan->exitSector = move->startSector;
    const int human = ActionRequest_IsHumanControlled(f);
    const bool budgeted = !PowerBar_IsShown(team) && human && g_tweak.turfoLoseBallTurns && Possession_HasHolder();
    if (budgeted) Run_SpendTurnBudget(f, Angle_Wrap(wanted - end));
    int anim = AnimProp_ResolveId(m);
    if (anim < 0) {
        move->anim = ACTION_NO_ANIM;
        return move->anim;
    }
    const Man *man = Footballer_GetMan(f);
    const int touched = KickAction_DribbleTouch(m, plan, f, man ? ManAnim_IsMirrored(man) : 0, move->targetSector,
                                                Receive_ClassifyTrap(anim, 0.0f, AnimProp_IsMirroredMove(m)) != 0);
    if (s_turnBudget == -1.0f && budgeted) {
        // The turn was one too many: the ball runs loose.
        Footballer_ClearHasBall(f);
        Possession_ClearHolder();
        s_turnBudget = 0.0f;
        plan->kick.power = g_tweak.looseBallPower;
        plan->kick.direction = (float)CRand_Next() / 32767.0f * 200.0f - 100.0f;
        plan->kick.topspin = 50.0f;
        plan->kick.sidespin += ((float)CRand_Next() / 32767.0f * 2.0f - 1.0f) * 0.005f;
    }
    if (pushed) {
        const float h = std::atan2(stick->z, stick->x);
        const int q = Angle_ToSector16(h);
        if (q == KickExec_AngleToSector(h)) {
            Run_SetDribbleTurnTarget(h);
            s_dribbleTurnSnap = 0;
        } else {
            Run_SetDribbleTurnTarget(Angle_FromSector(q));
        }
    }
    ActionChain_AddAnimAtRate(&plan->chain, touched, Run_GetPaceFactor(f, 0, 1));
    move->anim = touched;
    (void)code;
    return touched;
}

int Run_ExecSprintTurn(ActionPlan *plan, BallState *ball, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 *stick = ManAction_GetStick(f);
    int anim = ACTION_NO_ANIM;
    if (!StickPushed(stick)) {
        if (HoldsBall(f)) return ACTION_NO_ANIM;
        Run_SetSprintTurnMode(1);
        anim = Run_HandleMove(plan, ball, f, ACTION_SPRINT_TURN, 0);
        Run_SetSprintTurnMode(0);
    } else {
        Run_SetSprintTurnMode(1);
        anim = Run_HandleMove(plan, ball, f, ACTION_SPRINT_TURN, ball ? 1 : 0);
        Run_SetSprintTurnMode(0);
        SetStartMode(plan, 1);
    }
    // Sprint turns that are played as they are, never fitted.
    static const int16_t kUnfitted[] = {1188, 1189, 1190, 1193, 1194, 1203, 1204, 1213, 1214};
    for (int id : kUnfitted)
        if (anim == id) plan->fitWanted = 0;
    return anim;
}

int Run_ReceiveTrap(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    ReceiveContext c;
    Receive_BuildContext(&c, f, 3, HoldsBall(f), 0);
    const int m = Receive_Kind3Anim(&c);
    if (!ActionChain_AddAnimAtRate(&plan->chain, m, 1.0f)) return ACTION_NO_ANIM;
    ActionChainEntry *e = ActionChain_GetEntry(&plan->chain, plan->chain.count - 1);
    // An opponent at his shoulder turns the trap into its contact variant.
    const int variant = Run_ContactVariantOf(f, m, c.receptionClass, 1, 0, 0, 0);
    if (variant != 0) Run_PlaceVariantInEntry(e, variant);
    if (e) {
        e->anim.info.frameCount =
            (uint16_t)std::min<uint32_t>(Run_ScaleLength(e->anim.info.frameCount, Run_GetPaceFactor(f, 1, 0)), 0xffffu);
        e->anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
        AnimInfo_SetFacingOverride(&e->anim, -Angle_FromSector(Footballer_GetEndHeadingSector(f) & 15));
    }
    plan->kickClass = 1;
    return e ? e->requestedId : ACTION_NO_ANIM;
}

void Run_ScaleSprintAnim(ActionPlan *plan, Footballer *f, int move)
{
    if (!plan || !f || !AnimProp_Move92(move)) return;
    if (ParamsForMove(plan, move) < 0) return;
    plan->params.anim.info.frameCount = (uint16_t)std::min<uint32_t>(
        Run_ScaleLength(plan->params.anim.info.frameCount, Run_GetPaceFactor(f, 1, 0)), 0xffffu);
    plan->params.anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
}

void Run_ScaleSprintEntry(ActionChainEntry *entry, Footballer *f, int move)
{
    if (!entry || !f || !AnimProp_Move92(move)) return;
    entry->anim.info.frameCount = (uint16_t)std::min<uint32_t>(
        Run_ScaleLength(entry->anim.info.frameCount, Run_GetPaceFactor(f, 1, 0)), 0xffffu);
    entry->anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
}

int Run_TurnOnSpot(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 *stick = ManAction_GetStick(f);
    if (!StickPushed(stick)) return ACTION_NO_ANIM;
    const float heading = Footballer_GetHeading(f);
    const int turn = Run_TurnAnimForAngle(std::atan2(stick->z, stick->x) - heading);
    AnimInfoCopy copy{};
    if (!AnimBank_CopyInfo(&copy, turn)) return ACTION_NO_ANIM;
    Vector4 d;
    AnimInfo_GetDisplacement(&d, &copy);
    const float reach = std::sqrt(d.x * d.x + d.z * d.z);
    Vector4 local;
    ActionChain_ToLocal(&local, stick, heading);
    const float n = std::sqrt(local.x * local.x + local.z * local.z);
    if (n > 0.0f) {
        local.x /= n;
        local.z /= n;
    }
    Vector4 disp = {local.x * reach, d.y, local.z * reach, 0.0f};
    if ((local.z < 0.0f) != (d.z < 0.0f) && local.z != 0.0f && d.z != 0.0f) AnimInfo_SetMirrored(&copy, 1);
    AnimInfo_SetDisplacement(&copy, &disp);
    Vector4 world;
    ActionChain_ToWorld(&world, &disp, heading);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const float ex = p->x + world.x - target->x, ez = p->z + world.z - target->z;
    const float limit = OnBallEval_GetTuning(23);
    if (ex * ex + ez * ez > limit * limit) return ACTION_NO_ANIM;
    // The move that plays each turn on the spot; the quarter turn by default.
    int move;
    switch (turn) {
    case RUN_ANIM_SPOT_TURN_0: move = 322; break;
    case RUN_ANIM_SPOT_TURN_135: move = 325; break;
    case RUN_ANIM_SPOT_TURN_180: move = 328; break;
    case RUN_ANIM_SPOT_TURN_45: move = 331; break;
    default: move = 334; break;
    }
    plan->params.anim = copy;
    plan->flags |= ACTIONPLAN_PARAMS;
    return AnimProp_ResolveId(move) < 0 ? ACTION_NO_ANIM : move;
}
