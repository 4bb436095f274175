/*
 * Plans how a man moves: which step, turn, touch or stop he plays, how fast and from which
 * heading. Run_HandleMove sets pace and move record and passes them to Run_ExecMove, which picks a
 * free run, a dribble touch or a loose-ball dribble to fill the action plan, then sets start mode
 * and speed. A second part walks an imagined man through turns to estimate how long he needs to
 * face a target. Its turn tables need Run_BuildTurnTables, called after Run_InitStepTables, which
 * marks them unbuilt. Sprint-turn mode, turn budget and chosen table are file-wide, not kept per
 * man.
 */
#include "game/actions/Run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Receive.h"
#include "game/actions/ManAction.h"
#include "game/actions/ActionHooks.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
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
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

// Answers 1 when his current animation lies in one of six closed id ranges; the ids between them
// count as ordinary, so 1301 gives 1 and 1302 gives 0.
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

// The angle becomes one of eight directions and is counted from sector 4, the sector of a zero
// angle, so 0 means the turn rounds to straight ahead.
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
    // While values are forced, each attribute asked for reads as the same number, so a dribbler's
    // average of two is that number too.
    if (g_tweak.forcePlayerStats) return g_tweak.forcedStatValue21;
    return (float)Attributes_GetWithStamina(id, attribute, 1, 100);
}
} // namespace

// The pace is base + stat / 100 x effect, times the injury factor and the master tweak: base 0.8,
// effect 0.4 and stat 75 give 0.8 + 0.3 = 1.1 before those factors. Frame counts are divided by
// the result, so a higher pace means a shorter animation. A null man gives 1.
float Run_GetPaceFactor(const Footballer *f, int sprint, int dribble)
{
    if (!f) return 1.0f;
    const int team = Footballer_GetTeam(f);
    // The ball holder counts as dribbling even when the caller passed 0, so he does not get the
    // off-ball speeds.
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
        // Off the ball the base speed depends on his part: active man first, then supporter, then
        // the rest. The support question is asked only for a man who is not active.
        const bool active = ActionHooks_Get()->activeManGetSlotOfFootballer(f, nullptr) != 0;
        const bool support = !active && ActionHooks_Get()->supportIsSupporter(team, Footballer_GetSlot(f));
        // A side with a selection record takes fixed base speeds; any other side takes a value
        // between two tweaks, placed by its team rating.
        if (ActionHooks_Get()->selectionSideHasRecord(team))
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
    // A dribbler is judged on the mean of attributes 0 and 9, so 90 and 70 count as 80.
    if (dribble) stat = (PaceStat(id, 9) + stat) * 0.5f;
    const float m = (float)(stat * 0.01f * effect + base);
    return m * Run_GetInjuryFactor(id.team, id.slot) * g_tweak.masterPaceTweak;
}

// Maps the dribbling pace through straight pieces that break at 1 and 2. A pace of 1 gives 1.05 x
// 0.9 = 0.945 for a run and 0.95 x 1.04 x 0.9 = 0.889 for a sprint. Above 2 a run falls back to 1,
// while a sprint returns its pace unscaled.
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
// The heading and the two flags below are set together by Run_SetDribbleTurnTarget, but each flag
// is cleared by its own call.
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

// Takes both the step first chosen and its sprint turn, because the fallback is the step and not
// the sprint turn.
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

// The second map is laid over the first only for the active man of a controller slot in control
// mode 1. For him step 142 maps to 1195 and then to 1205, while step 117 maps to 1190, finds no
// row and falls back to 117, so changed is 0.
int Run_MapSprintTurnAnim(const Footballer *f, int anim, int *changed)
{
    int mapped = SprintTurnFor(anim);
    if (mapped != anim && f) {
        int slot;
        if (ActionHooks_Get()->activeManGetSlotOfFootballer(f, &slot) &&
            ActionHooks_Get()->activeManGetControlMode(Footballer_GetTeam(f), Footballer_GetSlot(f)) == 1)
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

// Rounds the size of the turn to 0, 45, 90, 135 or 180 degrees, with borders halfway between them;
// a turn on a border takes the larger animation. Both 100 and -100 degrees give the 90 degree
// turn, so the side is left to the caller, as Run_TurnOnSpot does by mirroring its copy.
int Run_TurnAnimForAngle(float angle)
{
    const float a = std::fabs(Angle_Wrap(angle));
    if (a < MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_0;
    if (a < 3 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_45;
    if (a < 5 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_90;
    if (a < 7 * MATHFUNCTIONS_PI / 8) return RUN_ANIM_SPOT_TURN_135;
    return RUN_ANIM_SPOT_TURN_180;
}

// Raises both flags; Run_LooseBallDribble drops the snap flag again when it stores the stick's
// exact heading.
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
// Lowers the request only: the heading and the flag read by Run_HasDribbleTurnTarget stay as they
// were.
void Run_ClearDribbleTurnTarget() { s_dribbleTurnRequest = 0; }

namespace {
float s_turnBudget; // 0 not started, -1 exhausted
} // namespace

void Run_ResetTurnBudget()
{
    if (g_tweak.turfoLoseBallTurns) s_turnBudget = 0.0f;
}
float Run_GetTurnBudget() { return s_turnBudget; }

// The first call of a sequence only fills the budget, from the mean of attributes 0 and 9: with
// limits 4 and 10, a mean of 75 gives 4 + 0.75 x 6 = 8.5. Later calls take off the size of the
// turn in radians, but turns up to 0.35 cost nothing. A spent budget becomes -1 and not 0, because
// 0 means not started and would be filled again on the next call.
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
        // A mark sets the timer to 25 and is used up below. Without a new mark the timer loses one
        // per update, so it reaches 0 on the 25th update after the last marked one.
        if (s_looseMark[t]) s_looseTimer[t] = kLooseTouchTicks;
        else if (s_looseTimer[t] > 0) s_looseTimer[t]--;
        s_looseMark[t] = 0;
    }
}

// A mark alone does not make the touch active: Run_IsLooseTouchActive reads the timer, which
// starts at the next Run_UpdateLooseTouchTimers.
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
// Reading uses the trigger up: however often it was raised, the first call answers 1 and the next
// 0.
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
// The start mode takes eight bits of the flags from bit 5 up. They are cleared first, or an
// earlier mode would mix with the new one. Mode 1 starts the move at once; mode 5 is for a move
// that follows the current animation.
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
    // The first match decides, so an animation with several of these properties settles by the
    // earliest test, and the id table is read only when none holds. In each pair class 0 takes the
    // lower id and the other classes the next one up.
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
    // Parameters the plan already carries are kept, so a copy made earlier is not replaced by the
    // settle animation.
    if (!(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim))
        plan->flags |= ACTIONPLAN_PARAMS;
    SetStartMode(plan, 1);
    if (AnimProp_HasFlag(current, ANIMPROP_SETTLE_IN_PLACE) && (plan->flags & ACTIONPLAN_PARAMS)) {
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &plan->params.anim);
        // Only the movement over the ground is cleared; the vertical part of the displacement
        // stays.
        d.x = d.z = 0.0f;
        AnimInfo_SetDisplacement(&plan->params.anim, &d);
    }
    (void)f;
    return move;
}

int SettleMoveFor(const Footballer *f, int a)
{
    const int cls = Receive_ChooseTrapForCurrent(f) != 0;
    // For this one animation the mirroring decides and the reception class plays no part.
    if (a == RUN_ANIM_MIRROR_SETTLED) {
        const Man *m = Footballer_GetMan(f);
        return m && ManAnim_IsMirrored(m) ? 100 : 99;
    }
    return SettleMove(a, cls);
}
} // namespace

namespace {
// Whether a move for this code leaves the man's current animation at once,
// whatever the new one is.
bool LeavesCurrentAtOnce(int code, int currentAnim)
{
    // These codes cut off the current animation without a look at its properties; for the others
    // one of four properties is enough. Run_ChoiceHeading and Run_SetStartMode both ask here, so
    // the heading a move is chosen from agrees with the moment it starts.
    switch (code) {
    case ACTION_DRIBBLE: case ACTION_LOOSE_BALL_DRIBBLE: case ACTION_SPARE_RUN: case ACTION_DRIBBLE_TURN:
    case ACTION_SPRINT_DRIBBLE_FITTED: case ACTION_SPRINT_SHIELDED: case ACTION_DEFENDER_RUN_TURN:
    case ACTION_DEFENDER_SPRINT_TURN: return true;
    default: break;
    }
    return AnimProp_HasFlag(currentAnim, ANIMPROP_LEAVE_AT_ONCE) || AnimProp_HasFlag(currentAnim, ANIMPROP_LOCOMOTION_A) ||
           AnimProp_HasFlag(currentAnim, ANIMPROP_LOCOMOTION_C) || AnimProp_HasFlag(currentAnim, ANIMPROP_LEAVE_AT_ONCE_ALT);
}
} // namespace

// The heading a new move is chosen from: where the current animation ends
// him when the move follows it, where he faces now when the move cuts it off
// (else a turn cut off at its first frame would count as made).
float Run_ChoiceHeading(const Footballer *f, int code)
{
    if (!f) return 0.0f;
    return LeavesCurrentAtOnce(code, FootballerAnim_GetAnimId(f)) ? Footballer_GetHeading(f) : Footballer_GetEndHeading(f);
}

void Run_SetStartMode(ActionPlan *plan, int code, int currentAnim, int newAnim)
{
    if (!plan) return;
    bool now = LeavesCurrentAtOnce(code, currentAnim);
    // A quick-start animation also cuts into one that lacks the property. When both have it, the
    // new one waits unless the first test has already let it start.
    if (!AnimProp_HasFlag(currentAnim, ANIMPROP_QUICK_START) && AnimProp_HasFlag(newAnim, ANIMPROP_QUICK_START)) now = true;
    SetStartMode(plan, now ? 1 : 5);
}

// Divides the length by the pace and drops the fraction: 40 frames at 1.25 become 32. A positive
// pace gives at least 1 frame. The negated test also catches a pace that is not a number and
// leaves the length alone.
uint32_t Run_ScaleLength(uint32_t frames, float pace)
{
    // Injury tweaks can take a pace to 0: such a pace leaves the length.
    if (!(pace > 0.0f)) return frames;
    const float scaled = (float)frames / pace;
    // A tiny pace can push the quotient past what 32 bits hold, and converting such a float is
    // undefined. The limit is the largest float below 2 to the power 32, and the value returned is
    // the same number.
    if (scaled >= 4294967040.0f) return 0xffffff00u;
    const uint32_t n = (uint32_t)scaled;
    return n < 1 ? 1 : n;
}

int Run_FinishThenPlay(ActionPlan *plan, Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    if (!plan || !m || !ManAnim_IsFinishing(m)) return ACTION_NO_ANIM;
    // Waiting is the starting assumption; a man in the stand has nothing worth finishing, so the
    // branch below changes it to an immediate start and plays another turn.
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
    if (ActionHooks_Get()->activeManGetSlotOfFootballer(f, nullptr))
        move = p10 && !p11 ? 81 : p11 ? 82 : ACTION_ANIM_STAND;
    else move = p10 ? ACTION_ANIM_ON_THE_SPOT : p11 ? 82 : ACTION_ANIM_STAND;
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    const int anim = AnimProp_ResolveId(move);
    if (anim >= 0 && !(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim))
        plan->flags |= ACTIONPLAN_PARAMS;
    // Turns are stored with their sign reversed, as ApplyAnimStep shows by subtracting them from
    // the heading. Taking needed away therefore turns him toward the ball: with a stored turn of 0
    // and 0.5 needed, -0.5 is stored and the heading rises by 0.5.
    if (plan->flags & ACTIONPLAN_PARAMS)
        AnimInfo_SetTurn(&plan->params.anim, AnimInfo_GetTurn(&plan->params.anim) - needed);
    return anim >= 0 ? move : ACTION_NO_ANIM;
}

int Run_FaceAndIdle(ActionChain *chain, const Vector4 *ballPosition, Footballer *f)
{
    if (!chain || !f || !ballPosition) return ACTION_NO_ANIM;
    const int i = ActionChain_AddAnimAtRate(chain, ACTION_ANIM_STAND, 1.0f);
    ActionChainEntry *e = ActionChain_GetEntry(chain, chain->count - 1);
    // The override is an absolute heading, stored negated like the turns; it points him from where
    // he stands now to the ball.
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
    // The two locomotion properties have stops of their own, tested in this order, ahead of the
    // settle choice. Property B thus stops on the spot, where SettleMove could answer 223.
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
    // The follow-up is queued behind the first animation only if the current one has the
    // foot-class property, and it comes from the same side of the class choice.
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
    // When parameters are present this only resolves the id, so a contact variant placed
    // beforehand survives a call.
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
        // A target exactly at his feet has no direction, so the record keeps its default heading.
        if (dx != 0.0f || dz != 0.0f) move->headingToTarget = std::atan2(dz, dx);
    }
    // While nobody holds the ball the budget is put back to not started, so the next holder's
    // first budgeted turn fills it afresh.
    if (g_tweak.turfoLoseBallTurns && !Possession_HasHolder()) s_turnBudget = 0.0f;
}

int Run_AutoHomeFrames(float distance)
{
    // The raw radius value 10, not the tweak: the frames ahead grow with the
    // distance up to the tuning value.
    const float d = distance < 10.0f ? distance : 10.0f;
    // With a tweak of 31, distance 0 looks 1 frame ahead, distance 5 looks 0.5 x 30 + 1 = 16
    // ahead, and 10 or more looks 31 ahead.
    int k = (int)(d / 10.0f * (float)(g_tweak.oppositionHomeFutureFrames - 1) + 1.0f);
    // The predicted path holds a fixed number of points: stay inside it.
    if (k < 0) k = 0;
    if (k > BALLPATH_POINTS - 1) k = BALLPATH_POINTS - 1;
    return k;
}

// Answers 1 only for the selected man of the side without the ball, inside the radius and with the
// stick pushed. Close to the ball any push will do; farther out it must point near the place where
// the ball is going to be.
int Run_ShouldAutoHome(const Footballer *f)
{
    if (!f || !g_tweak.autoHome) return 0;
    const int team = Footballer_GetTeam(f);
    if (!Possession_HasTeamPossession() || Possession_GetTeam() == team) return 0;
    if (ActionHooks_Get()->selectionGetSelectedMan(MatchEntities_TeamToSide(team)) != f) return 0;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // The tweak is scaled by 0.9144 before it meets a distance on the pitch: a setting of 10
    // reaches 9.144.
    if (d > g_tweak.autoHomeRadius * 0.9144f) return 0;
    const Vector4 *stick = ManAction_GetStick(f);
    // Inside the inner radius the angle is not looked at, but a set piece of any type rules the
    // help out.
    if (d <= g_tweak.autoHomeNoAngleRadius * 0.9144f) return StickPushed(stick) && !SetPieceState_IsInProgress();
    if (SetPieceState_IsInProgress()) {
        // Farther out a set piece rules it out only for restart types 10 and 1.
        const int type = SetPieceState_GetRestartType();
        if (type == 10 || type == 1) return 0;
    }
    if (!StickPushed(stick)) return 0;
    const BallPathPoint *pp = BallPath_GetPoint(Run_AutoHomeFrames(d));
    if (!pp) return 0;
    const Vector4 *q = &pp->position;
    const float toBall = std::atan2(q->z - p->z, q->x - p->x);
    // The push is compared with the direction to a predicted point of the ball's path, not to the
    // ball itself. Wrapping keeps 179 and -179 degrees 2 apart instead of 358.
    const float a = std::fabs(Angle_Wrap(toBall - std::atan2(stick->z, stick->x)));
    return a * 57.29578f <= g_tweak.autoHomeAssistAngle;
}

void Run_AutoHome(Footballer *f)
{
    const BallState *ball = MatchEntities_GetBall();
    if (!f || !ball) return;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
    // The look-ahead is computed as in Run_ShouldAutoHome, so he is sent to the same point of the
    // path that his push was measured against.
    const BallPathPoint *pp = BallPath_GetPoint(Run_AutoHomeFrames(std::sqrt(dx * dx + dz * dz)));
    if (!pp) return;
    const Vector4 *q = &pp->position;
    Vector4 target = *q;
    target.w = 1.0f;
    const float heading = std::atan2(q->z - p->z, q->x - p->x);
    Footballer_SetTargetPosition(f, &target);
    Footballer_SetTargetHeading(f, heading);
    // The player AI's move 14 then runs him onto that point.
    ActionHooks_Get()->playerAIExecuteMove(f, 14, &target, heading, nullptr, 0);
}

int Run_HandleMove(ActionPlan *plan, BallState *ball, Footballer *f, int code, int hasTarget)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    // Decided before anything is changed but acted on only after the turn on the spot below, so a
    // man in BRAIN_AIR with sub-state 5 is not sent after the ball.
    const int autoHome = Run_ShouldAutoHome(f);
    const int sprint = code == ACTION_SPRINT || code == ACTION_SPRINT_SHIELDED;
    const int holds = HoldsBall(f) ? 1 : 0;
    Footballer_SetAnimSpeed(f, Run_GetPaceFactor(f, sprint, holds));
    MoveRecord move;
    // The target handed over is the ball's position, and without a ball the record's target flag
    // drops to 0 whatever the caller asked.
    Run_SetMoveTarget(&move, f, code, holds, 0, hasTarget, ball ? &ball->position : nullptr);
    if (Footballer_GetBrainState(f) == BRAIN_AIR && Footballer_GetBrainSubState(f) == 5) return Run_TurnOnSpot(plan, f);
    if (autoHome) Run_AutoHome(f);
    return Run_ExecMove(plan, f, code, &move);
}

// Uses up the speed stored on the man: the plan's parameter copy, made here if there is none, has
// its length divided by it, and the stored speed is then reset so that it cannot act twice. When
// no animation can be copied the speed stays stored.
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
        // The frame count has 16 bits, so a slow pace is capped at 65535 before the cast;
        // otherwise a long result would wrap round to a short one.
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
    // A loose-ball dribble keeps the kick class the plan came with; other codes are marked as a
    // first touch.
    if (code != ACTION_LOOSE_BALL_DRIBBLE) plan->kickClass = KICKCLASS_FIRST_TOUCH;
    const int current = FootballerAnim_GetAnimId(f);
    if (!move->dribble) {
        // Without the ball only a directed move takes a touch. With it, a man in BRAIN_NONE who is
        // not sprinting (kind 5) takes the loose-ball path, and everyone else the dribble touch.
        if (move->directed) Run_DribbleTouch(plan, f, code, move);
        else Run_RunFree(plan, f, code, move);
    } else if (Footballer_GetBrainState(f) == BRAIN_NONE && move->kind != 5) {
        Run_LooseBallDribble(plan, f, code, move);
    } else {
        Run_DribbleTouch(plan, f, code, move);
    }
    if (move->anim < 0) move->anim = ACTION_NO_ANIM;
    // This must follow the choice, because the quick-start test needs the new animation. It
    // replaces a start mode set while choosing.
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
    // The caller's heading replaces the one the context read from the man, since only the caller
    // knows whether this move cuts off the current animation.
    if (setFacing) c.facing = facing;
    c.runDirection = runDir;
    c.wantedFacing = wanted;
    c.runTarget = runTarget;
    Receive_ChooseForWanted(f, choice, &c);
    int m = choice->anim;
    // Only the returned move is mapped: the choice keeps its own animation, sector and remaining
    // turn, and callers go on bending the copy by those.
    if (Run_IsSprintTurnMode()) m = Run_MapSprintTurnAnim(f, m, nullptr);
    return m;
}
} // namespace

int Run_RunFree(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    const float start = Run_ChoiceHeading(f, code);
    const Vector4 *stick = WantedDirection(f);
    // Without a push he keeps facing the start heading and running the way his current movement
    // ends.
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
        // Bends the step by what its sector leaves over, so that he ends on the wanted heading. A
        // 45 degree step for a wanted 50 leaves 5, which is subtracted because stored turns have
        // their sign reversed. Sprints and spare runs are left unbent.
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
    // The sprint touch pace scales the power on both paths. On the plain push a base of 10 at a
    // pace of 0.9 gives 9; the soft kicked touch without the ball starts from 8.5.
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
        plan->actionKind = KICKKIND_DRIBBLE_TOUCH;
        // Only the plain push shortens its animation here, by the sprint pace and not by the touch
        // pace that scaled the power.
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
    *start = from ? *from : Run_ChoiceHeading(f, code);
    *target = Angle_FromSector(Footballer_GetEndMoveSector(f) & 15);
    // A given heading comes first, then the stick, and otherwise the end movement sector stands.
    // The two sprint-turn codes ignore the stick here. Both headings are then snapped to one of
    // sixteen directions, so the step is chosen between whole sectors.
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
    // The start is worked back from the result: the sector he faces after the step, less the
    // sectors it turns him. Facing 2 after a turn of 3 gives (2 - 3) & 15 = 15.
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
    // The class is taken at time 0 of the new animation, as the step begins, and not from what he
    // plays now.
    move->touchKickValue = Receive_ClassifyTrap(anim, 0.0f, AnimProp_IsMirroredMove(m));
    int variant = 0;
    if (AnimProp_Move97(m)) {
        // A kicked touch with an opponent at his shoulder plays the run's
        // contact variant; the kick is set up on it all the same.
        variant = Run_ContactVariantOf(f, m, move->touchKickValue, move->kind != 5, move->kind == 5, 0,
                                       choice.turnSector);
        // The variant must be placed before ParamsForMove, which leaves existing parameters alone;
        // in the other order the plain step would be copied first.
        if (variant != 0) Run_PlaceVariantInParams(plan, m, variant, 0);
        ParamsForMove(plan, m);
        SetKickedTouch(plan, f, move, m);
    } else {
        // The touch may turn the step into a stand: the move it answers plays.
        m = KickAction_DribbleTouch(m, plan, f, man ? ManAnim_IsMirrored(man) : 0, sector, move->touchKickValue != 0);
    }
    // A directed move is also queued in the chain, where a variant has to be placed a second time
    // because the entry holds its own copy. A dribble instead leaves its start heading and sector
    // difference in the plan.
    if (move->directed && variant != 0) {
        if (ActionChain_AddAnimAtRate(&plan->chain, m, 1.0f))
            Run_PlaceVariantInEntry(ActionChain_GetEntry(&plan->chain, plan->chain.count - 1), variant);
    } else if (move->directed) {
        ActionChain_AddAnimAtRate(&plan->chain, m, 1.0f);
    } else if (move->dribble) {
        plan->actionValue = move->startHeading;
        plan->flags |= ACTIONPLAN_ANIM_FLAG;
        // The start facing plus the remaining turn is the facing that was wanted, so this counts
        // the sectors between it and what the step reaches.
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

// Plans a touch outside the Run_HandleMove path with a move record of its own. Unlike Run_ExecMove
// it sets neither the start mode nor the animation speed itself.
int Run_PlanDribbleTouch(Footballer *f, ActionPlan *plan, const Vector4 *stick, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    MoveRecord move;
    Run_SetMoveTarget(&move, f, code, HoldsBall(f), 0, 0, nullptr);
    return DribbleTouchFrom(plan, f, code, &move, stick, nullptr, nullptr);
}

int Run_PlanTouchToward(Footballer *f, ActionPlan *plan, const Vector4 *stick, float from, float to, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    MoveRecord move;
    Run_SetMoveTarget(&move, f, code, HoldsBall(f), 0, 0, nullptr);
    // Both headings are given, so neither the stick nor the man's own headings enter the choice of
    // start and target.
    return DribbleTouchFrom(plan, f, code, &move, stick, &from, &to);
}

int Run_LooseBallDribble(ActionPlan *plan, Footballer *f, int code, MoveRecord *move)
{
    const int team = Footballer_GetTeam(f);
    if (g_tweak.turfoLoseBallRuns) Run_MarkLooseTouch(team);
    const float end = Run_ChoiceHeading(f, code);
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
    // Only a human-controlled man spends the budget, and only with the tweak on, somebody holding
    // the ball and the team's power bar hidden.
    const bool budgeted =
        !ActionHooks_Get()->powerBarIsShown(team) && human && g_tweak.turfoLoseBallTurns && Possession_HasHolder();
    // Spent before the touch is made, so the turn that empties the budget loses the ball in this
    // same move.
    if (budgeted) Run_SpendTurnBudget(f, Angle_Wrap(wanted - end));
    int anim = AnimProp_ResolveId(m);
    if (anim < 0) {
        move->anim = ACTION_NO_ANIM;
        return move->anim;
    }
    const Man *man = Footballer_GetMan(f);
    const int touched = KickAction_DribbleTouch(m, plan, f, man ? ManAnim_IsMirrored(man) : 0, move->targetSector,
                                                Receive_ClassifyTrap(anim, 0.0f, AnimProp_IsMirroredMove(m)) != 0);
    // The exact comparison works because Run_SpendTurnBudget stores precisely -1 when the budget
    // runs out.
    if (s_turnBudget == -1.0f && budgeted) {
        // The turn was one too many: the ball runs loose.
        Footballer_ClearHasBall(f);
        // The man's own flag and the holder record both have to go, because HoldsBall accepts
        // either one.
        Possession_ClearHolder();
        // Back to not started, so that the next dribble gets a fresh budget instead of losing the
        // ball again at once.
        s_turnBudget = 0.0f;
        plan->kick.power = g_tweak.looseBallPower;
        plan->kick.direction = (float)CRand_Next() / 32767.0f * 200.0f - 100.0f;
        plan->kick.topspin = 50.0f;
        plan->kick.sidespin += ((float)CRand_Next() / 32767.0f * 2.0f - 1.0f) * 0.005f;
    }
    if (pushed) {
        const float h = std::atan2(stick->z, stick->x);
        const int q = Angle_ToSector16(h);
        // Where the two ways of finding a sector agree, the stick's exact heading is stored and
        // the snap flag dropped; where they differ, the heading is rounded to its sector and the
        // flag stays up.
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
        // With no push, a man with the ball gets no sprint turn, and the plan is left as it was.
        if (HoldsBall(f)) return ACTION_NO_ANIM;
        Run_SetSprintTurnMode(1);
        anim = Run_HandleMove(plan, ball, f, ACTION_SPRINT_TURN, 0);
        Run_SetSprintTurnMode(0);
    } else {
        // The mode is on only around the inner call, so each step ChooseStep picks during it is
        // mapped to a sprint turn. Left on, it would turn ordinary runs into sprint turns as well.
        Run_SetSprintTurnMode(1);
        anim = Run_HandleMove(plan, ball, f, ACTION_SPRINT_TURN, ball ? 1 : 0);
        Run_SetSprintTurnMode(0);
        // A pushed turn starts at once; this has to come after Run_HandleMove, which sets a start
        // mode of its own.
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
        // The length is scaled after the variant is placed, because a swap brings the variant's
        // own length. Scaling first would be lost.
        e->anim.info.frameCount =
            (uint16_t)std::min<uint32_t>(Run_ScaleLength(e->anim.info.frameCount, Run_GetPaceFactor(f, 1, 0)), 0xffffu);
        e->anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
        AnimInfo_SetFacingOverride(&e->anim, -Angle_FromSector(Footballer_GetEndHeadingSector(f) & 15));
    }
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    // Answers the move that was asked for, even when a contact variant plays in its place.
    return e ? e->requestedId : ACTION_NO_ANIM;
}

// Shortens the plan's animation by the sprint pace, for moves with property 92 only. An existing
// copy is scaled as it stands, so a second call on the same plan would scale it twice.
void Run_ScaleSprintAnim(ActionPlan *plan, Footballer *f, int move)
{
    if (!plan || !f || !AnimProp_Move92(move)) return;
    if (ParamsForMove(plan, move) < 0) return;
    plan->params.anim.info.frameCount = (uint16_t)std::min<uint32_t>(
        Run_ScaleLength(plan->params.anim.info.frameCount, Run_GetPaceFactor(f, 1, 0)), 0xffffu);
    plan->params.anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
}

// The same scaling for a chain entry, which already holds its own copy, so nothing is fetched
// first; here too a second call scales again.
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
    // The animation supplies only how far he travels; the stick supplies the direction. A planar
    // displacement of (0.3, 0.4) has length 0.5, which is laid along the stick as seen from his
    // heading.
    const float reach = std::sqrt(d.x * d.x + d.z * d.z);
    Vector4 local;
    ActionChain_ToLocal(&local, stick, heading);
    const float n = std::sqrt(local.x * local.x + local.z * local.z);
    if (n > 0.0f) {
        local.x /= n;
        local.z /= n;
    }
    Vector4 disp = {local.x * reach, d.y, local.z * reach, 0.0f};
    // If the stick lies on the other side of him than the animation's own movement, the copy is
    // mirrored. A sideways part of zero on either side decides nothing.
    if ((local.z < 0.0f) != (d.z < 0.0f) && local.z != 0.0f && d.z != 0.0f) AnimInfo_SetMirrored(&copy, 1);
    AnimInfo_SetDisplacement(&copy, &disp);
    Vector4 world;
    ActionChain_ToWorld(&world, &disp, heading);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const float ex = p->x + world.x - target->x, ez = p->z + world.z - target->z;
    const float limit = ActionHooks_Get()->onBallEvalGetTuning(23);
    // The turn is refused when it would end farther from his target position than tuning 23.
    // Squares are compared, so no root is needed.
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
    // The plan is written only now, so a turn refused by a test above leaves it untouched.
    plan->params.anim = copy;
    plan->flags |= ACTIONPLAN_PARAMS;
    return AnimProp_ResolveId(move) < 0 ? ACTION_NO_ANIM : move;
}

namespace {
constexpr float kPi = MATHFUNCTIONS_PI;
// An index means the same entry in a step list and in its reach array below. Run_InitStepTables
// measures the reaches from the animations, so they follow a change of id.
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
    // Radius as travel over angle, the step being taken as an arc: 1.5 travelled during a turn of
    // 0.5 radians gives 3. The sign of the turn does not matter.
    return std::fabs(PlanarLength(info.displacement) / turn);
}

void Run_InitStepTables()
{
    // The turn tables stop counting until Run_BuildTurnTables runs again, and the choice between
    // them returns to the state's selector.
    s_tablesBuilt = 0;
    s_forcedTable = -1;
    for (int i = 0; i < 8; i++) {
        Vector4 d;
        MoveDisplacement(kLongSteps[i], &d);
        // A reach is a fixed multiple of the step's planar length: a long step of 0.8 reaches 1.6,
        // and a short one of 0.4 reaches 0.4 x 2.5 = 1. A move that cannot be queued measures 0.
        s_longReach[i] = PlanarLength(d) * 2.0f;
        MoveDisplacement(kShortSteps[i], &d);
        s_shortReach[i] = PlanarLength(d) * 2.5f;
    }
    float wide = Run_TurnRadius(ACTIONANIM_WIDE_TURN_FIRST);
    for (int move = ACTIONANIM_WIDE_TURN_FIRST + 1; move <= ACTIONANIM_WIDE_TURN_LAST; move++) {
        const float r = Run_TurnRadius(move);
        // The widest of these turns sets the limit; it is kept squared, to be compared with
        // squared distances.
        if (r > wide) wide = r;
    }
    s_wideRadiusSq = wide * wide;
    const float plain = Run_TurnRadius(ACTIONANIM_PLAIN_TURN);
    // A plain turn that is missing or does not turn measures 0, and the value from before is then
    // kept.
    if (plain > 0.0f) s_plainRadiusSq = plain * plain;
    Vector4 longStep, shortStep;
    MoveDisplacement(ACTIONANIM_LONG_STEP_POS, &longStep);
    MoveDisplacement(ACTIONANIM_SHORT_STEP_NEG, &shortStep);
    const float k = Value81(ACTIONANIM_LONG_STEP_POS);
    const float l = PlanarLength(longStep) * k, m = PlanarLength(shortStep);
    // The split lies midway between the scaled long step and the short one: lengths 1.4 and 0.6
    // give a split of 1 and a sum of 2.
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
Vector4 Run_GetLongStepVector() { return s_longVector; }

namespace {
// The receive context of a move state, built from the man as he stands,
// then seeing the state's own pose and aim.
void BuildStateContext(RunMoveState *state, const Footballer *f, int kind)
{
    Receive_BuildContext(&state->context, f, kind, 0, 0);
    // The pose read from the man is replaced, because the state may already stand several imagined
    // steps ahead of him.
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
        // These codes cut in only on an animation that can be interrupted or is finishing. Without
        // a man they wait, whereas the default below starts at once.
        now = man && (AnimProp_HasFlag(a, ANIMPROP_INTERRUPTIBLE) || ManAnim_IsFinishing(man));
        break;
    default:
        now = !man || ManAnim_IsFresh(man) || AnimProp_HasFlag(a, ANIMPROP_LEAVE_AT_ONCE);
        break;
    }
    state->canStartNow = now ? 1 : 0;
    // Place, heading and movement direction all come from one moment: the present if the move can
    // start now, otherwise the end of the current animation. A mixture would give an offset and a
    // turn that do not belong together.
    if (now) {
        state->origin = *Footballer_GetPosition(f);
        state->heading = Footballer_GetHeading(f);
        state->moveDirection = Footballer_GetStartMoveDir(f);
    } else {
        state->origin = *Footballer_GetAnimEndPosition(f);
        state->heading = Footballer_GetEndHeading(f);
        state->moveDirection = Footballer_GetEndMoveDir(f);
    }
    // Without a target he aims at his own place, which makes the distance 0 and the direction his
    // heading.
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
    // A range test, so the defender codes have to stay consecutive, with the run first and the
    // sprint turn last.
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
    // The chooser branches on the context's kind, so it is brought into line with the kind asked
    // for here before the choice.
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
        // From here the property and rate lookups by animation read the variant, while the lookups
        // by move still read the run it replaces.
        anim = variant;
    } else if (!AnimBank_CopyInfo(&plan->params.anim, anim)) {
        return ACTION_NO_ANIM;
    }
    AnimInfoCopy *c = &plan->params.anim;
    AnimInfo_SetMirrored(c, AnimProp_IsMirroredMove(move));
    ReceivePlacement placed;
    Receive_OrientAnim(&choice, &placed, &state->context, move, c, AnimInfo_IsMirrored(c));
    // A turning step, or one with property 98, is bent by the remaining turn. A straight step is
    // instead given the target's direction as its absolute facing, so a small error in heading
    // disappears.
    if (choice.turnSector != 0 || AnimProp_Move98(move)) {
        AnimInfo_SetTurn(c, AnimInfo_GetTurn(c) - placed.remainingTurn);
    } else {
        AnimInfo_SetFacingOverride(c, -state->directionToTarget);
        const bool p13 = AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT) != 0;
        // The man's own scales apply only if the animation fits the kind: property 13 with kind 5,
        // or its absence with any other kind.
        if (AnimProp_Move96(move) && ((p13 && kind == 5) || (!p13 && kind != 5))) {
            const float speed = Footballer_GetMoveSpeedScale(f);
            if (speed != 1.0f && speed > 0.0f) {
                // This scale multiplies the length where a pace divides it: 1.5 makes 30 frames
                // 45. The cap keeps the result inside 16 bits.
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
        // Skipped once a length has been set, so the sprint pace is not laid over the man's own
        // scale.
        if (!(c->runtimeFlags & ANIMINFO_FRAMES_SET) && AnimProp_Move92(move)) {
            c->info.frameCount = (uint16_t)std::fmin(
                65535.0f, (float)Run_ScaleLength(c->info.frameCount, Run_GetPaceFactor(f, 1, 0)));
            c->runtimeFlags |= ANIMINFO_FRAMES_SET;
        }
    }
    plan->flags |= ACTIONPLAN_PARAMS;
    float rate;
    // A fixed rate acts on whatever length has come out so far, with at least one frame left: 45
    // frames at 1.5 become 30.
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
    // The borders lie at 11.25 and 22.5 degrees, and a smaller angle keeps the stand. Both sides
    // store minus the size of the angle, so 0.5 and -0.5 alike give -0.5; the side is carried by
    // the move chosen.
    if (a < -kPi / 8) move = ACTION_ANIM_TURN_NEG_WIDE, turn = a;
    else if (a < -kPi / 16) move = ACTION_ANIM_TURN_NEG_NARROW, turn = a;
    else if (a > kPi / 8) move = ACTION_ANIM_TURN_POS_WIDE, turn = -a;
    else if (a > kPi / 16) move = ACTION_ANIM_TURN_POS_NARROW, turn = -a;
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0 || !AnimBank_CopyInfo(&plan->params.anim, anim)) return ACTION_NO_ANIM;
    AnimInfoCopy *c = &plan->params.anim;
    // The stand keeps the turn of its own animation and is corrected by the small angle that is
    // left.
    if (move == 0) turn = AnimInfo_GetTurn(c) - a;
    AnimInfo_SetTurn(c, turn);
    c->runtimeFlags |= ANIMINFO_TURN_SET;
    AnimInfo_SetMirrored(c, AnimProp_IsMirroredMove(move));
    plan->flags |= ACTIONPLAN_PARAMS;
    return move;
}

// ---- contact variants ------------------------------------------------------------

namespace {
struct SubstitutionRow {
    int8_t cls, band, run, sprint, ballSide;
    int16_t anim;
    int8_t disabled;
};

struct SubstitutionTable {
    // Fourteen bases of four rows fill all 56 places exactly. Add does not check the bound, so
    // another base needs a larger array.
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
        // Band p + 6 is band p on his other side. Base 1274 on band 0 gives 1274 for class 0 in
        // band 0, 1275 for class 1 in band 6, 1276 for class 1 in band 0 and 1277 for class 0 in
        // band 6.
        Add(0, p, run, sprint, side, base);
        Add(1, p + 6, run, sprint, side, base + 1);
        Add(1, p, run, sprint, side, base + 2);
        Add(0, p + 6, run, sprint, side, base + 3);
    }
    SubstitutionTable()
    {
        // The ids follow this order of bands and not the numerical one: the fourth base, 1274 + 12
        // = 1286, belongs to band 5.
        const int bands[6] = {0, 1, 2, 5, 4, 3};
        for (int i = 0; i < 6; i++) AddBase(bands[i], 1274 + 4 * i, 1, 0, 0);
        for (int i = 0; i < 6; i++) AddBase(bands[i], 1306 + 4 * i, 0, 1, 0);
        AddBase(4, 1338, 1, 0, 1);
        AddBase(4, 1342, 0, 1, 1);
    }
};

const SubstitutionTable &Substitutions()
{
    // Built on the first call and shared by all later ones.
    static const SubstitutionTable table;
    return table;
}
} // namespace

// Names the band around the man that an angle in degrees falls in: 0 to 5 for negative angles, 6
// to 11 for positive ones, 12 for none. A band and its mirror are 6 apart: -30 gives 1 and 30
// gives 7. Angles beyond 180 either way are clamped first.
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

// In a duel only the counterpart counts: role 0 looks at his challenger, role 1 at the ball
// holder. In any other role the first active opponent in slot order who stands close enough
// decides, even if another is nearer. The answer 12 means nobody.
int Run_OpponentBand(const Footballer *f)
{
    if (!f) return 12;
    const Vector4 *p = Footballer_GetPosition(f);
    auto bandOf = [&](const Footballer *o) {
        if (!o || o == f) return 12;
        const Vector4 *q = Footballer_GetPosition(o);
        const float dx = q->x - p->x, dz = q->z - p->z;
        // Squares are compared, and an opponent exactly 1.2 away already counts as too far.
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
    // No opponent, reception class 2 or a step that turns him: none of these has a variant, so the
    // run stays.
    if (band == 12 || receptionClass == 2 || sectorOffset != 0) return 0;
    // Ball-side rows exist for one band on each side only, added as band 4 and its mirror 10, so
    // the band is reduced to its side before the search.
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
    // The range test is repeated ahead of the call so that other animations are spared the search
    // for an opponent.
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
    // The old copy is saved by value, because fetching the variant overwrites the same structure.
    const AnimInfoCopy old = *c;
    if (!AnimBank_CopyInfo(c, variant)) return false;
    if (keepPlacement) {
        constexpr uint32_t kPlacement = ANIMINFO_TURN_SET | ANIMINFO_FACING_OVERRIDE | ANIMINFO_DISPLACEMENT_SET |
                                        ANIMINFO_DISPLACEMENT_SCALED | ANIMINFO_MIRRORED;
        c->info.displacement = old.info.displacement;
        c->info.distance = old.info.distance;
        c->info.turn = old.info.turn;
        c->info.facingOverride = old.info.facingOverride;
        // Only the marks that belong to the placement are carried over. The old mark for a set
        // length is not among them, since the length is now the variant's.
        c->runtimeFlags |= old.runtimeFlags & kPlacement;
    }
    return true;
}
} // namespace

void Run_PlaceVariantInParams(ActionPlan *plan, int move, int variant, int keepPlacement)
{
    if (!plan || variant <= 0) return;
    if (!SwapCopy(&plan->params.anim, variant, keepPlacement)) return;
    // The mark tells later readers, such as EstimateStep and the table builder, to take the
    // animation from animId; requestedId still names the move that was asked for.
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

// Indexed by table, state class, step or sprint, direction relative to the heading, and reception
// class: 2 x 6 x 2 x 16 x 3 = 1152 entries. The class bits and facts below use the same layout,
// and FactsFor relies on that when it turns an entry's position into an index.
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
    // On the target itself there is no direction, so he keeps his heading. The movement direction
    // is set to the heading too, since after a step he is taken to move the way he faces.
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
    // The length serves as the current time, so the next choice sees this animation as played to
    // its end.
    c.frame = length;
    c.plain = plain;
    // Reads flags of the state, so those must already belong to the new animation: both step
    // functions renew them before they call this.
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

// Picks the row of the turn tables. The first flag that is set wins in the order 41, 9, 11, 12,
// 15, and a state with none is class 3; flags 12 and 15 together give class 2.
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
    // One sample move for each class, in the numbering of StateClass; the tables are built as if
    // he were playing it.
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
    // An override replaces his heading as the base, both for laying out the displacement and for
    // counting the turn. It is stored negated, hence the sign.
    const float base = facing ? -AnimInfo_GetFacingOverride(copy) : st->heading;
    Vector4 w;
    ActionChain_ToWorld(&w, &d, base);
    st->origin.x += w.x;
    st->origin.z += w.z;
    st->heading = Angle_Wrap(base - AnimInfo_GetTurn(copy));
    // The order matters: the aim needs the new place and heading, and TakeAnim needs the flags of
    // the new animation.
    AimAt(st, target);
    FlagsFromAnim(st, anim);
    const int mirrored = AnimInfo_IsMirrored(copy);
    const float length = (float)copy->info.frameCount;
    TakeAnim(st, anim, mirrored, length, Receive_ClassifyTrap(anim, length, mirrored));
}
} // namespace

// Runs the real chooser once for each combination of table, class, kind, direction and reception
// class, and stores what it picked, so that an estimate can look steps up. The first man of team 0
// serves as the sample; without him the tables stay unbuilt and estimates choose each step for
// real.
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
                        // The direction is counted from the sample's heading, which is how
                        // Run_TableStep looks it up.
                        const float a = Angle_FromSector(m) + h;
                        // At 1000 units away, the step's own travel hardly changes the direction
                        // to the target.
                        const Vector4 target = {origin.x + 1000.0f * std::cos(a), 0.0f,
                                                origin.z + 1000.0f * std::sin(a), 1.0f};
                        RunMoveState st;
                        Run_GetMoveState(sample, &target, &st, kind, kKindCodes[k]);
                        // The state was filled from the live man; from here his place, heading,
                        // flags and animation are replaced by those of the case being built.
                        st.origin = origin;
                        st.heading = h;
                        // Table 0 stands for a set selector and table 1 for a cleared one;
                        // Estimate makes the same swap when it picks a table.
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
                        // When a contact variant replaced the run, the entry records the variant,
                        // because its length and properties are what an estimate needs.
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
                        // A case without an animation stores no bits, and Run_TableStep answers
                        // null for it.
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
    // A reception class outside 0 to 2 reads the entries of class 0, which keeps the index inside
    // the table.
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
    // The stored displacement is relative to his facing, so it is turned by the heading he has
    // before the step.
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
    // A facing override leaves him looking straight at the target. Otherwise a miss below 33.75
    // degrees, or a turn marked as set, is closed completely: turned to 60 with the target at 80,
    // he ends at 80. With the target at 120 the miss is 60, so he stays at 60 and the next step
    // has to finish the turn.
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
    // The flags come from the bits stored with the entry, which spares a property search for each
    // flag at each step.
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

// Pins one table for later estimates: table 0 only for the active man of a controller slot in
// BRAIN_NONE whose animation lacks the ENDS_TURN property, table 1 for the rest. The choice is
// file-wide and holds for estimates of other men too, until Run_ReleaseTurnTable.
void Run_SelectTurnTableFor(const Footballer *f)
{
    if (!f) return;
    const Man *man = Footballer_GetMan(f);
    const int running = man && AnimProp_HasFlag(ManAnim_GetAnimId(man), ANIMPROP_ENDS_TURN);
    const int padMan = ActionHooks_Get()->activeManGetSlotOfFootballer(f, nullptr) != 0;
    s_forcedTable = (!padMan || running || Footballer_GetBrainState(f) != BRAIN_NONE) ? 1 : 0;
}

void Run_ReleaseTurnTable() { s_forcedTable = -1; }

namespace {
// One estimator step: a real turn inside the turn range (or without
// tables), else the table's entry. The step's animation, or -1.
int EstimateStep(Footballer *f, RunMoveState *st, const Vector4 *target, int kind, int tableKind, int table,
                 int useTables, int *finishes, int *contextBuilt, int *stepped)
{
    // Entries were built for a distant target and know only its direction, so within the turn
    // range, where distance counts, the step is chosen for real.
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
        // The rebuilt context describes the man's real animation. If table steps have moved the
        // state on, the animation, length, class and the two context values saved beforehand are
        // put back; without that the choice would be made from an animation he has already left.
        // This is done once per estimate.
        BuildStateContext(st, f, kind);
        if (*stepped)
            TakeAnimWith(st, pose.currentAnim, pose.mirrored, pose.length, pose.receptionClass, pose.context.plain,
                         pose.context.prop13);
        *contextBuilt = 1;
    }
    ActionPlan scratch{};
    // The plan is a throwaway: the step is only imagined, and nothing of it reaches the man's real
    // plan.
    const int move = ActionAnim_IsWithinTurnRange(st) ? ActionAnim_ChooseTurn(&scratch, f, st)
                                                      : ActionAnim_ChooseReceiveOrTurn(&scratch, f, st, kind);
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
    // A pinned table goes first; otherwise a set selector reads table 0 and a cleared one table 1.
    const int table = s_forcedTable >= 0 ? s_forcedTable : (st.tableSelector ? 0 : 1);
    out->time = 0.0f;
    out->direction = st.directionToTarget;
    out->position = st.origin;
    const bool classFlags = st.flag9 || st.flag11 || st.flag12 || st.flag15 || st.flag41;
    // No step is needed, and the time stays 0, when the target rounds to straight ahead and either
    // no class flag is set or flag41 is.
    if (Run_TurnSectorDelta(st.directionToTarget - st.heading) == 0 && (!classFlags || st.flag41)) return 1;
    int result = 0;
    // At most five steps are tried. The limit is tested before each step, so the time returned can
    // pass it by part of the last one.
    for (int step = 0; step < 5 && out->time < timeLimit; step++) {
        int finishes = 0;
        const int anim = EstimateStep(f, &st, target, kind, kind1 ? 1 : 0, table, useTables && s_tablesBuilt, &finishes,
                                      &contextBuilt, &stepped);
        if (anim < 0) break;
        // The length is the frame count of the step just applied, so the time adds up in animation
        // frames.
        out->time += st.length;
        // Success needs both: a step whose animation carries the wanted property, and a heading
        // within about 5 degrees of the target. Facing the target in the middle of a run of turns
        // is not enough.
        if ((finishes & finish) && std::fabs(Angle_Wrap(st.directionToTarget - st.heading)) <= 0.0872665f) {
            result = 1;
            break;
        }
    }
    // Filled on failure too, so the caller sees how far the imagined man came.
    out->direction = st.directionToTarget;
    out->position = st.origin;
    return result;
}
} // namespace

int Run_EstimateTurnTime(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code)
{
    return Estimate(f, target, out, timeLimit, code, 1);
}

// The same estimate with the tables left out: each step is really chosen, which costs more but
// needs no tables.
int Run_EstimateTurnTimeChosen(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code)
{
    return Estimate(f, target, out, timeLimit, code, 0);
}
