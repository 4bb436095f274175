// The on-ball evaluation's kicks: the default kick made before the path
// search (its class decides which rows may play, its direction the kick
// window of every row) and the kick of the row the search chose.
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/ai/PitchZone.h"
#include "game/characters/ManAnim.h"
#include "game/control/OnBallEval.h"
#include "game/control/PassTarget.h"
#include "game/control/ShotAim.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMaxRowPassPower = 30.0f;
constexpr float kVolleyPowerLow = 10.0f, kVolleyPowerHigh = 30.0f;
constexpr float kFarShotLine = 20.0f;
constexpr int kAngleTableSwitch = 20;
constexpr float kPostAimFactor = 0.7f;
constexpr int kPostAimCap = 90;
// Equals three quarters of pi, so a clamped shot leaves at most 135 degrees to either side of the
// man's heading.
constexpr float kDirectionClamp = 2.356194f;
constexpr float kMishitChance[5] = {0.2f, 0.15f, 0.1f, 0.08f, 0.05f};

// Carries the default kick's findings over to the row kick. There is a single instance, so the
// default kick of another man overwrites the distance and the far flag, and a man's two steps must
// not be interleaved with another's. passState is 0 for nothing, 1 once a receiver is found and 2
// once a row kick has confirmed him.
struct KickState {
    int passState;
    ManRef receiver{-1, -1};
    float passDistance;
    int far;
} k;

float T(int i) { return OnBallEval_GetTuning(i); }

// A sign of zero counts as +1, so products with it never collapse to zero.
int AttackSign(const Footballer *f)
{
    return MatchEntities_GetAttackSign(Footballer_GetTeam(f)) < 0 ? -1 : 1;
}

bool PassOption(int option)
{
    return option == PLAYOPTION_PASS || option == PLAYOPTION_POWER_KICK || option == PLAYOPTION_FALLBACK_PASS ||
           option == PLAYOPTION_FALLBACK_POWER_KICK;
}
bool ShotOption(int option)
{
    return option == PLAYOPTION_SHOT || option == PLAYOPTION_FALLBACK_SHOT || option == PLAYOPTION_POWER_SHOT;
}

// Measured along x only, towards the goal his team attacks; how far he stands to the side does not
// count. The sign flip lets both teams share the same thresholds.
float GoalLineDistance(const Footballer *f)
{
    return PITCHGEOM_GOAL_LINE_X - (float)AttackSign(f) * Footballer_GetPosition(f)->x;
}

// Leaves kick.ground alone, which OnBallEval_BuildDefaultKick has already cleared.
void DefaultPassKick(KickParams *kick, float direction)
{
    kick->power = T(15);
    kick->elevation = T(16);
    kick->sidespin = T(17);
    kick->topspin = T(18);
    kick->direction = direction;
}

int CurrentAnim(const Footballer *f)
{
    const Man *m = Footballer_GetMan(f);
    return m ? ManAnim_GetAnimId(m) : ACTION_NO_ANIM;
}

// Searches for a receiver, then replaces the plan's kick with a table entry for that distance.
// Without a receiver, or with a distance outside the table range, the tuned default kick is used
// instead. It returns class 1 in every case, so a missing receiver does not stop the row search.
int PassKick(Footballer *f, int mode, ActionPlan *plan, float *outDistance)
{
    const int option = Footballer_GetPlayOption(f);
    const int kind = (option == PLAYOPTION_PASS || option == PLAYOPTION_FALLBACK_PASS) ? 1 : 2;
    float h0 = Footballer_GetHeading(f);
    int useStick = 1;
    const Vector4 *p = Footballer_GetPosition(f);
    // A power kick from the wide attacking zone searches straight across the pitch towards z = 0
    // and ignores the stick: at z = 25 the search heading is -pi/2, at z = -25 it is +pi/2.
    if (kind == 2 && PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, p, AttackSign(f))) {
        useStick = 0;
        h0 = p->z >= 0.0f ? -kPi / 2.0f : kPi / 2.0f;
    }
    PassResult pass;
    ActionAnim_ResetPassResult(&pass);
    KickMateGeometry mates{};
    PassTarget_ComputeForOption(f, h0, Footballer_GetHeading(f), mode, kind, &pass, &mates, useStick);
    if (pass.receiver.slot >= 0) {
        const int d = pass.distance;
        k.passDistance = (float)d;
        k.passState = 1;
        k.receiver = pass.receiver;
        const float direction = pass.kick.direction;
        KickParams entry{};
        bool table = false;
        // The accepted distances differ by kind: 1 to 59 for a pass, 5 to 64 for a power kick. A
        // power kick at 19 still asks for angle 0, one at 20 for angle 1.
        if (kind == 1 && d >= 1 && d < 60) {
            Mechanics_GetKickEntry4(&entry, d, 0, 2, Mechanics_RandomVariant(2));
            entry.power *= T(13);
            table = true;
        } else if (kind == 2 && d >= 5 && d < 65) {
            Mechanics_GetKickByAngle(&entry, d < kAngleTableSwitch ? 0 : 1, d, Mechanics_RandomVariant(3));
            entry.power *= T(14);
            table = true;
        }
        if (table) {
            int32_t cross = 0;
            // The foot is chosen from the already scaled power, so the tuning factor has to be
            // applied before this call.
            const int foot = Attributes_ChooseKickFoot(direction, entry.power, Footballer_GetId(f), &cross);
            KickExec_FlipByFoot(&entry, foot, cross);
            // The entry's direction is an offset from the pass line. It is added only after the
            // flip, so that the flip acts on the offset and not on the pass direction.
            entry.direction = KickAction_AddAngles(direction, entry.direction);
            // The next line overwrites the whole kick, so the plan's ground flag is copied into
            // the entry first.
            entry.ground = plan->kick.ground;
            plan->kick = entry;
        } else {
            DefaultPassKick(&plan->kick, direction);
        }
    } else {
        // Along the way he faces (the model yaw is the negated heading).
        DefaultPassKick(&plan->kick, Footballer_GetHeading(f));
    }
    // Stays 0 when no receiver was found, because the caller cleared passDistance beforehand.
    if (outDistance) *outDistance = k.passDistance;
    plan->kickClass = 3;
    Footballer_SetTouchKind(f, 5);
    return 1;
}

// Returns the class mask of the shot: 4 for a far or human shot, 2 for an aimed one, 130 for one
// aimed at the post.
int ShotKick(Footballer *f, int mode, ActionPlan *plan)
{
    int mask;
    const int human = ActionRequest_IsHumanControlled(f) != 0;
    // A human-controlled man takes this branch wherever he stands; for the others it depends on
    // being less than 20 past the halfway line in attack. OnBallEval_RowKick reads the flag again
    // to pick the matching branch.
    k.far = human || (float)AttackSign(f) * Footballer_GetPosition(f)->x < kFarShotLine;
    if (k.far) {
        KickAction_Header(plan, f);
        mask = 4;
    } else {
        mask = 2;
        const float d = GoalLineDistance(f);
        const float elevation = d < T(19) ? T(34) : d < T(20) ? T(35) : T(36);
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, 16);
        const int attribute = Attributes_Get(Footballer_GetId(f), 10, 1);
        ShotAim_AimShot(plan, MatchEntities_GetBall(), f, attribute, KickAction_GetTuning(2), mode, elevation, &aim,
                        SHOTAIM_MODE_NORMAL);
        plan->actionKind = 14;
        plan->kick.direction = aim.direction;
        const Vector4 *stick = ManAction_GetDirection(f);
        if (stick && (stick->x != 0.0f || stick->z != 0.0f) && std::fabs(stick->z) > 0.5f) {
            // The lower the attribute, the likelier the post aim. Attribute 85 gives a = 59 and b
            // = 41, so a draw below 41 takes the post; attribute 5 gives b = 97, which the cap
            // brings down to 90.
            const int a = (int)((float)attribute * kPostAimFactor);
            int b = 100 - a;
            b = b < 0 ? 0 : b > kPostAimCap ? kPostAimCap : b;
            if (KickAction_RandomRange(0, 99) < b) {
                ShotAimTarget post;
                OnBallEval_PostTarget(&post, f);
                plan->kick.direction = post.direction;
                // 130 is 2 plus 128, so a test for bit 2 still succeeds. OnBallEval_RowKick
                // compares with the full value to aim at the post again.
                mask = 130;
            }
        }
    }
    plan->kickClass = 10;
    Footballer_SetTouchKind(f, 2);
    OnBallEval_ClampShotDirection(f, plan);
    return mask;
}

} // namespace

// Only state 0 clears the receiver and distance; any other state keeps them.
void OnBallEval_SetPassState(int state)
{
    k.passState = state;
    if (state == 0) {
        k.receiver = ManRef{-1, -1};
        k.passDistance = 0.0f;
    }
}
int OnBallEval_GetPassState() { return k.passState; }
ManRef OnBallEval_GetPassReceiver() { return k.receiver; }

// Reports a receiver only in state 2, that is after a pass row kick. Reading does not consume him,
// so the caller has to clear him through OnBallEval_ClearQueuedSettle.
int OnBallEval_GetQueuedSettle(ManRef *out)
{
    if (k.passState != 2 || k.receiver.slot < 0) return 0;
    if (out) *out = k.receiver;
    return 1;
}
void OnBallEval_ClearQueuedSettle() { OnBallEval_SetPassState(0); }

// Returns the mask of row classes that may play, or 0 for a null argument or an option that is
// neither pass nor shot. outDistance is zeroed before those checks and stays 0 for shots. This
// must run before OnBallEval_RowKick, which builds on the plan and the state left here.
int OnBallEval_BuildDefaultKick(Footballer *f, int mode, ActionPlan *plan, float *outDistance)
{
    if (outDistance) *outDistance = 0.0f;
    if (!f || !plan) return 0;
    plan->kick.ground = 0;
    k.far = 0;
    k.passDistance = 0.0f;
    const int option = Footballer_GetPlayOption(f);
    if (PassOption(option)) return PassKick(f, mode, plan, outDistance);
    if (ShotOption(option)) return ShotKick(f, mode, plan);
    return 0;
}

int OnBallEval_ActionKindForRow(int rowKind, int playOption)
{
    if (PassOption(playOption)) return rowKind == 2 ? 10 : 11;
    if (ShotOption(playOption)) return rowKind == 2 ? 14 : 15;
    return 10;
}

// Targets a point on the goal line five ball radii beyond PITCHGEOM_POST_Z, on the side the
// stick's z points to. A missing stick or z = 0 picks the positive side. The direction runs from
// the man's position, not from the contact point.
void OnBallEval_PostTarget(ShotAimTarget *out, const Footballer *f)
{
    if (!out || !f) return;
    *out = ShotAimTarget{};
    const Vector4 *stick = ManAction_GetDirection(f);
    const float side = stick && stick->z < 0.0f ? -1.0f : 1.0f;
    out->point = Vector4{(float)AttackSign(f) * PITCHGEOM_GOAL_LINE_X, 0.0f,
                         (PITCHGEOM_POST_Z + 5.0f * Ball_GetRadius()) * side, 1.0f};
    const Vector4 *p = Footballer_GetPosition(f);
    out->direction = std::atan2(out->point.z - p->z, out->point.x - p->x);
}

// Aims from where the row meets the ball rather than from the man's own position, which matters
// most when the target is near. Without row data the man's position is used; a null man or target
// gives 0.
float OnBallEval_DirectionFromContact(int row, const Footballer *f, const Vector4 *target)
{
    const OnBallRowData *d = OnBallEval_GetRowData(row);
    if (!f || !target) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(f);
    float cx = p->x, cz = p->z;
    if (d) {
        const float h = Footballer_GetHeading(f), c = std::cos(h), sn = std::sin(h);
        // Turns the row's offset from the man's frame into pitch axes. At heading pi/2, an offset
        // of x = 1, z = 0 becomes one unit along +z.
        cx += d->contactOffset.x * c - d->contactOffset.z * sn;
        cz += d->contactOffset.x * sn + d->contactOffset.z * c;
    }
    return std::atan2(target->z - cz, target->x - cx);
}

// Leaves the direction untouched in a holding stance or inside a penalty area, where a shot may go
// any way.
void OnBallEval_ClampShotDirection(const Footballer *f, ActionPlan *plan)
{
    if (!f || !plan) return;
    if (AnimProp_HasFlag(CurrentAnim(f), ANIMPROP_HOLDING_STANCE) || PitchGeom_IsInPenaltyArea(Footballer_GetPosition(f)))
        return;
    const float heading = Footballer_GetHeading(f);
    // Wrapping comes before the limits: heading 3.0 and direction -3.0 are about 0.28 apart, not
    // 6.0, and must not be clamped.
    float off = Angle_Wrap(plan->kick.direction - heading);
    if (off > kDirectionClamp) off = kDirectionClamp;
    if (off < -kDirectionClamp) off = -kDirectionClamp;
    plan->kick.direction = Angle_Wrap(heading + off);
}

// Refines the plan's existing kick for the chosen row instead of building one from nothing. For
// passes it adjusts power only and queues the receiver; for shots it follows the far flag set by
// the default kick.
void OnBallEval_RowKick(Footballer *f, int row, int classMask)
{
    const OnBallRow *r = OnBallEval_GetRow(row);
    ActionPlan *plan = OnBallEval_GetPlan();
    if (!f || !r) return;
    const int option = Footballer_GetPlayOption(f);
    if (PassOption(option)) {
        if (k.passDistance > PassTarget_GetTuning(7)) {
            const int attribute = r->kind == 2 ? 7 : 10;
            plan->kick.power *= PassTarget_JitterPowerFactor(f, attribute, k.passDistance, 1.0f);
        }
        // Promotes the receiver only now that a row really plays the pass. State 0 stays 0, so a
        // pass without a receiver queues nobody.
        if (k.passState == 1) k.passState = 2;
        // Capped after the jitter, so a random factor cannot push the power back over the limit.
        if (r->kind != 2 && plan->kick.power > kMaxRowPassPower) plan->kick.power = kMaxRowPassPower;
        return;
    }
    if (!ShotOption(option)) return;
    if (k.far) {
        // The volley is written first so that the 10 to 30 limits below also apply to its power.
        if (r->kind == 2) KickAction_Volley(plan, f);
        float &power = plan->kick.power;
        power = power < kVolleyPowerLow ? kVolleyPowerLow : power > kVolleyPowerHigh ? kVolleyPowerHigh : power;
        return;
    }
    // Keeps the tuning index within its group of three: level 5 becomes 2 and reads T(45) for a
    // kind-2 row or T(42) for the others.
    const int level = r->level[1] < 0 ? 0 : r->level[1] > 2 ? 2 : r->level[1];
    float elevation, bar;
    int shotKind;
    if (r->kind == 2) {
        const float d = GoalLineDistance(f);
        elevation = d < 10.0f ? T(37) : d < 15.0f ? T(38) : T(39);
        bar = T(43 + level);
        shotKind = 3;
    } else {
        // Reuses the elevation already in the plan, so the default kick must have filled it in.
        elevation = plan->kick.elevation;
        bar = T(40 + level);
        shotKind = r->kind == 1 ? 2 : 1;
    }
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    ShotAim_AimShot(plan, MatchEntities_GetBall(), f, attribute, bar, shotKind, elevation, &aim, SHOTAIM_MODE_NORMAL);
    // The aimed shot writes its own kind; a kind-2 row stays a volley shot.
    if (r->kind == 2) plan->actionKind = 14;
    if (classMask == 130) OnBallEval_PostTarget(&aim, f);
    // Overrides the direction left by the aimed shot with one taken from the contact point, then
    // limits it again since it is a new value.
    plan->kick.direction = OnBallEval_DirectionFromContact(row, f, &aim.point);
    OnBallEval_ClampShotDirection(f, plan);
}

// A low or fast ball gets a scattered kick and skips OnBallEval_RowKick, so no receiver is queued
// for it. A normal found row gets the refined kick, with a possible mishit.
void OnBallEval_BuildRowKick(Footballer *f, int classMask, const OnBallCandidate *c)
{
    ActionPlan *plan = OnBallEval_GetPlan();
    if (!f || !c) return;
    const OnBallRow *row = OnBallEval_GetRow(c->row);
    const OnBallRowData *data = OnBallEval_GetRowData(c->row);
    if (c->lowBall || c->fastBall) {
        const float rowHeading = data ? data->contactHeading : 0.0f;
        // Starts 45 degrees to one side and adds a draw of up to 90, which spreads the kick evenly
        // around the row's contact heading.
        float direction = KickAction_AddAngles(Footballer_GetHeading(f), rowHeading - kPi / 4.0f);
        direction = KickAction_AddAngles(direction, GameRandom_Float(0.0f, kPi / 2.0f));
        plan->kick.direction = direction;
        plan->kick.power *= c->lowBall ? GameRandom_Float(T(24), T(25)) : GameRandom_Float(T(26), T(27));
    } else if (c->found && row) {
        OnBallEval_RowKick(f, c->row, classMask);
        // Human-controlled men never mishit here; for the others T(28) must be exactly 1 to switch
        // the check on.
        if (!ActionRequest_IsHumanControlled(f) && T(28) == 1.0f && c->speedRatio >= T(29)) {
            const ManRef id = Footballer_GetId(f);
            int a;
            if (row->kind == 2) {
                const int stamina = Condition_GetStaminaPercent(id.team, id.slot);
                a = (Attributes_Get(id, 7, 1) + Attributes_GetWithStamina(id, 6, 1, stamina)) / 2 - 1;
            } else {
                a = Attributes_Get(id, 10, 1) - 1;
            }
            // Bands are 20 points wide after subtracting one: attribute 20 gives 19 and band 0
            // with chance 0.2, while 100 gives 99 and band 4 with chance 0.05.
            if (a < 1) a = 0;
            int band = a / 20;
            band = band < 0 ? 0 : band > 4 ? 4 : band;
            if (kMishitChance[band] >= GameRandom_SequenceUnit()) {
                (void)GameRandom_Float(T(30), T(31));
                (void)GameRandom_SequenceUnit();
                plan->kick.power *= GameRandom_Float(T(32), T(33));
            }
        }
    }
    if (c->found && row) {
        // Runs last and for scattered kicks too, so it replaces whatever kind the aimed shot or
        // OnBallEval_RowKick wrote.
        plan->actionKind = OnBallEval_ActionKindForRow(row->kind, Footballer_GetPlayOption(f));
        // Applied after the power limits, so a pass capped at 30 with a rate of 1.1 leaves at 33.
        plan->kick.power *= row->rate;
    }
}
