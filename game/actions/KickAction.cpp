/*
 * Works out how a footballer strikes the ball and writes the result into an ActionPlan. Crosses,
 * shots and strikes read the stick, power bar, heading and attributes, add random error or spread
 * in some cases, then fill the plan's kick and pick an animation. Dribble steps instead consult a
 * touch record per man, which decides whether the step kicks the ball. The tuning values, cross
 * depths, cross target and touch records are static and shared between calls, so KickAction_Init
 * must run first: until then the tuning values are zero. A cross must also be aimed before its
 * direction at contact is computed, because that step reads the stored target.
 */
#include "game/actions/KickAction.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionHooks.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionExec.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/actions/Receive.h"
#include "game/actions/Run.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {


// KickAction_GetTuning and KickAction_SetTuning walk these nine floats as an array, and
// KickAction_Init fills them by position. Declaration order is therefore the tuning index, 0 for
// strongStrike up to 8 for cpuShotMaxDeg. A new, moved or non-float field means changing the
// initialiser and the bound of 9 as well.
struct Constants {
    float strongStrike;
    float strikeTopspin;
    float strikeElevationDeg;
    float strikeFloor;
    float strikeMultiplier;
    float keeperWarning;
    float cpuShotElevationFactor;
    float cpuShotLowDeg;
    float cpuShotMaxDeg;
};

Constants s_k;
float s_depth[3];
Vector4 s_crossTarget = {0, 0, 0, 1};
const Footballer *s_crosser;
KickTouchRecord s_touch[2][11];

// Attribute 0 gives low and 100 gives high; values outside 0..100 are not clamped and extrapolate.
// Lerp(15, 24, 50) is 19.5.
float Lerp(float low, float high, float attribute) { return low + attribute * 0.01f * (high - low); }

ManRef Id(const Footballer *f) { return Footballer_GetId(f); }

int Attribute(const Footballer *f, int a) { return Attributes_Get(Id(f), a, 0); }

int IsHuman(const Footballer *f)
{
    return ActionHooks_Get()->activeManIsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f));
}

// The stick stored with the posted code.
const Vector4 *Stick(const Footballer *f) { return ManAction_GetStick(f); }
int StickPushed(const Footballer *f)
{
    // A missing stick counts as not pushed. The test is for exact zero, so there is no dead zone
    // here, unlike the 0.01 used when a cross picks its depth.
    const Vector4 *s = Stick(f);
    return s && (s->x != 0.0f || s->z != 0.0f);
}

// The opposing goalkeeper.
Footballer *OpposingKeeper(const Footballer *f) { return MatchEntities_GetMan(1 - Footballer_GetTeam(f), 0); }

} // namespace

void KickAction_Init()
{
    s_k = Constants{90.0f, -32.0f * 0.0002f, 5.0f, 45.0f, 1.1f, 8.0f, 0.7f, 18.0f, 30.0f};
    s_crossTarget = Vector4{0, 0, 0, 1};
    s_crosser = nullptr;
    // No cross aimed yet this match: the depths read as none until one is,
    // whatever the match before left behind.
    for (float &d : s_depth) d = 0.0f;
    KickAction_ResetTouchRecords();
}
void KickAction_InitHook() {}
void KickAction_Reset() {}
void KickAction_FrameStart() {}
void KickAction_RestartReset() {}

float KickAction_GetTuning(int index)
{
    const float *v = &s_k.strongStrike;
    return index >= 0 && index < 9 ? v[index] : 0.0f;
}
void KickAction_SetTuning(int index, float value)
{
    float *v = &s_k.strongStrike;
    if (index >= 0 && index < 9) v[index] = value;
}

void KickAction_ResetTouchRecords()
{
    for (auto &team : s_touch)
        for (KickTouchRecord &r : team) r = KickTouchRecord{0, 0, 1, 0};
}
void KickAction_ResetTouchRecord(int team, int slot)
{
    if (team >= 0 && team < 2 && slot >= 0 && slot < 11) s_touch[team][slot] = KickTouchRecord{0, 0, 1, 0};
}
const KickTouchRecord *KickAction_GetTouchRecord(int team, int slot)
{
    return team >= 0 && team < 2 && slot >= 0 && slot < 11 ? &s_touch[team][slot] : nullptr;
}

float KickAction_AddAngles(float a, float b) { return Angle_Wrap(a + b); }

int KickAction_RandomRange(int a, int b)
{
    if (b < a) return a;
    return a + CRand_Next() % (b - a + 1);
}

// ---- crosses ----------------------------------------------------------------

void KickAction_SetCrossDepths(int attackSign)
{
    // The depths carry the sign of the attacking side, so they can be used directly as x
    // coordinates. KickAction_GetCrossDepth takes the sign off again and numbers them 2 to 4.
    const float s = attackSign < 0 ? -1.0f : 1.0f;
    s_depth[0] = s * 46.46f;
    s_depth[1] = s * 43.46f;
    s_depth[2] = s * 40.46f;
}
float KickAction_GetCrossDepth(int index) { return index >= 2 && index <= 4 ? std::fabs(s_depth[index - 2]) : 0.0f; }
const Vector4 *KickAction_GetCrossTarget() { return &s_crossTarget; }

float KickAction_PullCrossTarget(float kickerX, float targetX, int attackSign)
{
    const float d = std::fabs(kickerX), t = std::fabs(targetX);
    if (d <= t) return targetX;
    // The target follows the kicker by three quarters of the excess, but by no more than 3. With
    // the kicker at 50 and the target at 46.46, the excess is 3.54 and the target moves to about
    // 49.1. The cap takes over once the excess passes 4.
    const float pulled = std::fmin(t + 0.75f * (d - t), t + 3.0f);
    return (attackSign < 0 ? -1.0f : 1.0f) * pulled;
}

void KickAction_GetCrossRange(int code, float *low, float *high)
{
    float l = 0.0f, h = 0.0f;
    if (code == ACTION_CROSS || code == ACTION_CROSS_RELEASE || code == ACTION_CROSS_FIRST_TIME) {
        l = 10.0f;
        h = 50.0f;
    } else if (code == ACTION_CROSS_VARIANT || code == ACTION_CROSS_VARIANT_RELEASE ||
               code == ACTION_CROSS_VARIANT_FIRST_TIME) {
        l = 10.0f;
        h = 30.0f;
    } else if (code == ACTION_SPARE_KICK_FIRST_TIME) {
        // The middle cross lies between the long and the short one.
        l = 10.0f;
        h = 40.0f;
    }
    if (low) *low = l;
    if (high) *high = h;
}

float KickAction_CrossCurve(float p, float a, float b)
{
    // The curve is 1 - 1/x, with x running from b to a as p goes from 0 to 1, rescaled to 0..1.
    // The 0.8 is 1 - 1/5, so the result starts at 0 only when b is 5. With a = 9 and b = 5, p =
    // 0.5 gives x = 7 and a result of about 0.643: the first half of the bar covers more than half
    // of the range.
    const float top = (1.0f - 1.0f / a) - 0.8f;
    return ((1.0f - 1.0f / (b + (a - b) * p)) - 0.8f) / top;
}

float KickAction_CrossCurveInverse(float r, float a, float b)
{
    // Solves KickAction_CrossCurve for p, so the 0.8 must match the one there. For r = 0.643, a =
    // 9 and b = 5, e is about 0.857, inv is 7 and the result is 0.5.
    const float e = 0.8f + r * ((1.0f - 1.0f / a) - 0.8f);
    // An e of exactly 1 would divide by zero, so a fixed 10 stands in for the reciprocal.
    const float inv = e == 1.0f ? 10.0f : 1.0f / (1.0f - e);
    return (inv - b) / (a - b);
}

float KickAction_CrossPowerForDistance(int code, float distance)
{
    float low, high;
    KickAction_GetCrossRange(code, &low, &high);
    if (high <= low) return 0.0f;
    // Clamping to the range first keeps the inverse curve on the part the bar can reach. A
    // distance of 30 in the range 10 to 50 is r = 0.5, which comes back as a bar value of about
    // 0.36.
    const float d = std::fmin(std::fmax(distance, low), high);
    const float p = KickAction_CrossCurveInverse((d - low) / (high - low), 9.0f, 5.0f);
    return std::fmin(std::fmax(p, 0.0f), 1.0f);
}

void KickAction_KickErrorRange(int turnClass, int attribute, float *power, float *angleDeg)
{
    // angle at 100, at 0; power error at 100, at 0. A better kicker never
    // errs more than a worse one.
    static const float kRows[4][4] = {
        {1, 4, 0.0f, 0.0f}, {2, 5, 0.001f, 0.004f}, {3, 7, 0.02f, 0.05f}, {5, 10, 0.01f, 0.05f}};
    const int c = turnClass < 0 ? 0 : turnClass > 3 ? 3 : turnClass;
    // The attribute's shortfall from 100 blends the two ends of the row. Class 2 at attribute 60
    // gives d = 40, a power error of 0.032 and an angle error of 4.6 degrees.
    const float d = 100.0f - (float)attribute;
    if (power) *power = kRows[c][2] + (kRows[c][3] - kRows[c][2]) * 0.01f * d;
    if (angleDeg) *angleDeg = kRows[c][0] + (kRows[c][1] - kRows[c][0]) * 0.01f * d;
}

float KickAction_ApplyKickError(Footballer *f, ActionPlan *plan, float direction)
{
    // The error depends on how far the man must turn from the heading he ends his current move
    // with, so the turn is classified from the intended direction before any error is added.
    const int turnClass = KickExec_ClassifyTurn(Footballer_GetEndHeading(f), direction, 0);
    int32_t crossFlag = 0;
    const int foot = Attributes_ChooseKickFoot(direction, plan->kick.power, Id(f), &crossFlag);
    KickExec_FlipByFoot(&plan->kick, foot, crossFlag);
    // On entry the plan's direction holds only the kick's own offset, not a heading. It is flipped
    // for the foot first and then added to the wanted direction; flipping after the sum would
    // mirror the whole heading.
    plan->kick.direction = direction + plan->kick.direction;
    float powerRange, angleRange;
    KickAction_KickErrorRange(turnClass, Attribute(f, 8), &powerRange, &angleRange);
    // The power error is a signed fraction of the power, while the angle is drawn as a size and
    // given its sign by a separate draw. A range of 0.032 scales the power by 0.968 to 1.032.
    const float powerError = GameRandom_Float(-powerRange, powerRange);
    float angleError = GameRandom_Float(0.0f, angleRange) * MATHFUNCTIONS_DEG;
    if (GameRandom_SequenceInt(2) == 0) angleError = -angleError;
    plan->kick.direction = KickAction_AddAngles(plan->kick.direction, angleError);
    plan->kick.power *= 1.0f + powerError;
    // The signed error is handed back because KickAction_Cross later replaces the plan's direction
    // and has to add the same error again.
    return angleError;
}

namespace {

// Aims the cross; returns the bend offset and fills the plan's kick entry.
float KickAction_CrossAim(ActionPlan *plan, Footballer *f, int code, float *outDirection)
{
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    s_crossTarget = Vector4{0, 0, 0, 1};
    KickAction_SetCrossDepths(sign);
    const Vector4 *stick = Stick(f);
    const float sx = stick ? stick->x : 0.0f;
    int index = 2;
    // A stick with almost no x picks the middle depth, 43.46. Pushed toward the attacked end it
    // picks the deepest, 46.46, and pulled back the shallowest, 40.46. With sign -1, for example,
    // a negative x counts as toward the attacked end.
    if (std::fabs(sx) <= 0.01f) index = 1;
    else if ((sx <= 0.0f) == (sign == -1)) index = 0;
    const Vector4 *p = Footballer_GetPosition(f);
    Vector4 target = {KickAction_PullCrossTarget(p->x, s_depth[index], sign), 0.0f, 0.0f, 1.0f};
    float low, high;
    KickAction_GetCrossRange(code, &low, &high);
    // The power bar alone sets the length. Half a bar on a range of 10 to 50 gives 10 + 0.643 *
    // 40, about 35.7.
    const float distance =
        low +
        KickAction_CrossCurve(ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f)), 9.0f, 5.0f) * (high - low);
    float vx = target.x - p->x, vz = target.z - p->z;
    const float len = std::sqrt(vx * vx + vz * vz);
    // The vector to the aim point is rescaled to the bar's distance, so the aim point sets only
    // the line and the ball may be meant to fall short of it or beyond it. A kicker standing
    // exactly on the aim point keeps a zero vector, which avoids a division by zero.
    if (len > 0.0f) {
        vx *= distance / len;
        vz *= distance / len;
    }
    const float direction = std::atan2(vz, vx);
    // The stored target is the point at the bar's distance, not the aim point.
    // KickAction_CrossDirectionAtContact reads it after the animation is known.
    s_crossTarget = Vector4{p->x + vx, 0.0f, p->z + vz, 1.0f};
    const int variant = Mechanics_RandomVariant(5);
    if (code == ACTION_CROSS || code == ACTION_CROSS_RELEASE || code == ACTION_CROSS_FIRST_TIME)
        Mechanics_GetLobKick(&plan->kick, (int)distance, variant);
    else Mechanics_GetLobKick2(&plan->kick, (int)distance, variant);
    *outDirection = direction;
    // The lob lookup leaves its bend in the direction field. It is returned with its sign chosen
    // by the side the man turns to, while the plan keeps the unsigned value for
    // KickAction_ApplyKickError.
    const float bend = plan->kick.direction;
    return Angle_Wrap(direction - Footballer_GetHeading(f)) <= 0.0f ? bend : -bend;
}

} // namespace

float KickAction_CrossDirectionAtContact(int anim, float offset)
{
    // A scratch chain of the lead-in and the kick is measured to find how many frames pass before
    // contact, leaving the real plan alone. That count is then used as an index into the predicted
    // ball path.
    ActionChain scratch;
    ActionChain_Clear(&scratch);
    ActionChain_AddAnimAtRate(&scratch, ACTION_ANIM_KICK_LEAD_IN, 1.0f);
    ActionChain_AddAnimAtRate(&scratch, anim, 1.0f);
    ChainMeasure m{};
    ActionChain_MeasureFrames(&m, &scratch);
    int index = m.contactFrames;
    const int last = BallPath_GetLength() - 1;
    // The upper clamp has to come first: with an empty path last is -1, and the second clamp then
    // brings the index back to 0.
    if (index > last) index = last;
    if (index < 0) index = 0;
    const BallPathPoint *pt = BallPath_GetPoint(index);
    const Vector4 b = pt ? pt->position : Vector4{0, 0, 0, 1};
    return KickAction_AddAngles(std::atan2(s_crossTarget.z - b.z, s_crossTarget.x - b.x), offset);
}

int KickAction_Cross(ActionPlan *plan, BallState *, Footballer *f, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    s_crosser = f;
    float direction = 0.0f;
    const float bend = KickAction_CrossAim(plan, f, code, &direction);
    const float angleError = KickAction_ApplyKickError(f, plan, direction);
    int32_t crossFlag = 0;
    // The foot is chosen again, now from the direction and power that include the error, so the
    // animation suits the kick as it will be struck.
    const int foot = Attributes_ChooseKickFoot(plan->kick.direction, plan->kick.power, Id(f), &crossFlag);
    const int anim = KickExec_ChooseKickAnim(plan, f, plan->kick.direction, foot, crossFlag, 2, 3);
    plan->kickClass = KICKCLASS_SHOT;
    const bool cross = code == ACTION_CROSS || code == ACTION_CROSS_RELEASE || code == ACTION_CROSS_FIRST_TIME;
    plan->actionKind = cross                                    ? KICKKIND_CROSS
                       : code == ACTION_SPARE_KICK_FIRST_TIME ? KICKKIND_SPARE_CROSS_FIRST_TIME
                                                              : KICKKIND_SPARE_CROSS;
    // The direction is replaced because the ball will have moved by the contact frame, and that
    // frame is known only once the animation is chosen. The power keeps its error and is only
    // scaled.
    plan->kick.direction = KickAction_CrossDirectionAtContact(anim, angleError + bend);
    plan->kick.power *= g_tweak.crossPowerModifier;
    return anim;
}

// ---- shots ------------------------------------------------------------------

float KickAction_PickShotSector(const Footballer *f, float direction, int allowed)
{
    const float facing = Footballer_GetHeading(f);
    // The search goes from the man's own turn class down to the nearest allowed one. Own class 3
    // with classes 0 and 1 allowed ends at 1. If his own class is allowed, or nothing at or below
    // it is, the direction comes back unchanged.
    const int own = KickExec_ClassifyTurn(facing, direction, 0);
    int c = own;
    while (c >= 0 && !(allowed & (1 << c))) c--;
    if (c < 0 || c == own) return direction;
    const float start = KickExec_GetArc(c, 0) * MATHFUNCTIONS_DEG;
    const float turn = Footballer_GetPosition(f)->z >= 0.0f ? MATHFUNCTIONS_PI / 2.0f - start : start - MATHFUNCTIONS_PI / 2.0f;
    return KickAction_AddAngles(facing, turn);
}

void KickAction_ComputeShot(Footballer *f, KickParams *out, int *outFoot, int *outCrossFlag, int kind)
{
    if (!f || !out) return;
    *out = KickParams{};
    const int human = IsHuman(f);
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    const BallState *ball = MatchEntities_GetBall();
    const float ballSpeed = ball ? Ball_GetSpeed(ball) : 0.0f;
    float direction;
    if (kind == 2) {
        ActionHooks_Get()->gkSaveDecisionNoteKick(f, 10);
        direction = sign > 0 ? 0.0f : MATHFUNCTIONS_PI;
        // The pushed stick is snapped to one of 16 sectors, steps of 22.5 degrees. Without it a
        // human header goes straight along x toward the attacked end.
        if (human && StickPushed(f)) direction = Angle_FromSector(Angle_VectorToSector(Stick(f), 16));
        if (human) {
            out->power = ballSpeed + g_tweak.fixedHeaderPower;
            out->elevation = g_tweak.headAngleDeg * MATHFUNCTIONS_DEG;
        } else {
            const float a = (float)Attribute(f, 10);
            direction = KickAction_PickShotSector(f, direction, 1 | 2);
            const int anim = FootballerAnim_GetAnimId(f);
            if (anim >= 0 && AnimProp_Flag40(anim))
                direction = Lerp(Footballer_GetHeading(f), direction, a);
            const float spread = Lerp(20.0f * MATHFUNCTIONS_DEG, 0.0f, a);
            // The miss is the full spread to one side or the other, not a value in between: 20
            // degrees at attribute 0, 10 at 50 and none at 100.
            direction = KickAction_AddAngles(direction, (CRand_Next() & 1) ? spread : -spread);
            out->elevation = Lerp(22.0f * MATHFUNCTIONS_DEG, 28.0f * MATHFUNCTIONS_DEG, a) * (1.0f - Lerp(10.0f, 0.0f, a) * 0.01f);
            // Attribute 10 raises the base power and also shrinks a loss of up to 10 percent. At
            // 50 this is 19.5 * 0.95, about 18.5; the elevation above works the same way and gives
            // 23.75 degrees.
            out->power = Lerp(15.0f, 24.0f, a) * (1.0f - Lerp(10.0f, 0.0f, a) * 0.01f);
        }
    } else {
        ActionHooks_Get()->gkSaveDecisionNoteKick(f, 7);
        const float bar = ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f));
        direction = human ? ActionHooks_Get()->powerBarGetHeading() : Footballer_GetEndMoveDir(f);
        const float shotPower = g_tweak.minKickPower + bar * (g_tweak.maxKickPower - g_tweak.minKickPower);
        if (human) {
            out->elevation = g_tweak.kickAngleDefaultDeg * MATHFUNCTIONS_DEG;
            // A human volley adds a fixed amount to the ball's speed and ignores the bar. The
            // computer's volley takes the bar power like an ordinary shot.
            out->power = kind == 1 ? ballSpeed + g_tweak.fixedVolleyPower : shotPower;
        } else {
            // With the initial tuning this runs from 18 degrees at attribute 0 to 0.7 * 30 = 21
            // degrees at 100.
            out->elevation = Lerp(s_k.cpuShotLowDeg * MATHFUNCTIONS_DEG, s_k.cpuShotElevationFactor * s_k.cpuShotMaxDeg * MATHFUNCTIONS_DEG,
                                  (float)Attribute(f, 7));
            out->power = shotPower;
        }
    }
    out->direction = direction;
    out->sidespin = 0.0f;
    out->topspin = -0.004f;
    int32_t crossFlag = 0;
    // A fixed, very large power is passed in place of the shot's own, so the choice of foot does
    // not vary with how hard this shot is.
    int foot = Attributes_ChooseKickFoot(direction, 1000000.0f, Id(f), &crossFlag);
    if (foot < 0 || foot > 4) foot = 4;
    if (outFoot) *outFoot = foot;
    if (outCrossFlag) *outCrossFlag = crossFlag;
}

int KickAction_PowerShot(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    int foot = 4, crossFlag = 0;
    KickAction_ComputeShot(f, &plan->kick, &foot, &crossFlag, 0);
    plan->kickClass = KICKCLASS_SHOT;
    plan->actionKind = KICKKIND_POWER_SHOT;
    return KickExec_ChooseKickAnim(plan, f, plan->kick.direction, foot, crossFlag, 4, 4);
}

void KickAction_Volley(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return;
    KickAction_ComputeShot(f, &plan->kick, nullptr, nullptr, 1);
    plan->kickClass = KICKCLASS_SHOT;
    plan->actionKind = KICKKIND_VOLLEY_OR_HEADER;
}

void KickAction_Header(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return;
    KickAction_ComputeShot(f, &plan->kick, nullptr, nullptr, 2);
    plan->kickClass = KICKCLASS_SHOT;
    plan->actionKind = KICKKIND_VOLLEY_OR_HEADER;
}

int KickAction_PenaltyShot(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const float p = ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f));
    // The spread is the full width of the error and grows with the bar. Half of it is subtracted
    // below to centre it on the aim, so a full bar strays by up to about 10 degrees either way and
    // an empty bar not at all.
    const float spread = p * 20.0f * MATHFUNCTIONS_DEG;
    KickParams &k = plan->kick;
    k = KickParams{};
    k.power = (g_tweak.minKickPower + p * (g_tweak.maxKickPower - g_tweak.minKickPower)) * 0.85f;
    k.elevation = 1.0f * MATHFUNCTIONS_DEG;
    k.direction = KickExec_GetSetPieceAim() + (float)(CRand_Next() % 1000) * 0.001f * spread - spread * 0.5f;
    int32_t crossFlag = 0;
    const int foot = Attributes_ChooseKickFoot(Footballer_GetHeading(f), k.power, Id(f), &crossFlag);
    plan->kickClass = KICKCLASS_SHOT;
    plan->actionKind = KICKKIND_POWER_SHOT;
    return KickExec_ChooseKickAnim(plan, f, k.direction, foot, crossFlag, 4, 4);
}

int KickAction_FirstTouchDirection(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f || !StickPushed(f)) return 0;
    const float angle = Angle_FromSector(Angle_VectorToSector(Stick(f), 8));
    // The angle compared is the stick snapped to 8 sectors, not the raw stick. A snapped angle 15
    // degrees off the heading passes; one 25 degrees off returns 0 and leaves the plan untouched.
    if (std::fabs(Angle_Wrap(angle - Footballer_GetHeading(f))) > MATHFUNCTIONS_PI / 8.0f) return 0;
    plan->kick = KickParams{0.0f, 0.0f, angle, 0.0f, 0.0f, 0};
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    return 1;
}

// ---- strike -------------------------------------------------------------------

int KickAction_Strike(ActionPlan *plan, float *outValue, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const float end = Footballer_GetEndHeading(f);
    const Vector4 *stick = Stick(f);
    const int stickSector = stick ? Angle_VectorToSector(stick, 16) : Angle_ToSector16(end);
    const int rc = Angle_SectorDelta(stickSector, Angle_ToSector16(end));
    // A stick straight ahead leaves the side to an even draw. The draw is taken for every zero rc,
    // though only a special animation then uses the side.
    const bool sideA = rc < 0 || (rc == 0 && GameRandom_Float(0.0f, 1.0f) < 0.5f);
    const bool special = FootballerAnim_IsFlag9To11(f) || Run_IsSpecialRunAnim(f);
    int anim;
    float direction;
    if (rc != 0 || special) {
        anim = sideA ? (special ? KICKACTION_ANIM_STRIKE_SIDE_A_SPECIAL : KICKACTION_ANIM_STRIKE_SIDE_A)
                     : (special ? KICKACTION_ANIM_STRIKE_SIDE_B_SPECIAL : KICKACTION_ANIM_STRIKE_SIDE_B);
        // The stick chooses only the side. The ball leaves 45 degrees off the end heading however
        // far the stick is turned.
        direction = KickAction_AddAngles(end, sideA ? MATHFUNCTIONS_PI / 4.0f : -MATHFUNCTIONS_PI / 4.0f);
    } else {
        const int cur = FootballerAnim_GetAnimId(f);
        const Man *m = Footballer_GetMan(f);
        anim = Receive_ClassifyTrap(cur, m ? ManAnim_GetFrame(m) : 0.0f, m ? ManAnim_IsMirrored(m) : 0) == 1
                   ? KICKACTION_ANIM_STRIKE_STRAIGHT_CLASS1
                   : KICKACTION_ANIM_STRIKE_STRAIGHT;
        direction = end;
    }
    const Footballer *keeper = OpposingKeeper(f);
    // Without an opposing keeper the caller's value is not written, so it must hold something
    // usable beforehand.
    if (outValue && keeper) {
        const Vector4 *a = Footballer_GetPosition(f), *b = Footballer_GetPosition(keeper);
        *outValue = std::atan2(b->z - a->z, b->x - a->x);
    }
    const int stamina = (int)Condition_GetStamina(Footballer_GetTeam(f), Footballer_GetSlot(f));
    const float raw = (float)Attributes_GetWithStamina(Id(f), 9, 0, stamina);
    const float a = std::fmax(raw, s_k.strikeFloor);
    // A is 0 at attribute 100 and 1 at the floor or below, so weaker men get the larger value.
    // Attribute 67 with a floor of 45 gives 33 / 55 = 0.6. The tuned floor must stay below 100,
    // since it forms the divisor.
    const float A = (100.0f - a) / (100.0f - s_k.strikeFloor);
    float base = 8.0f;
    const bool side = anim == KICKACTION_ANIM_STRIKE_SIDE_A || anim == KICKACTION_ANIM_STRIKE_SIDE_B ||
                      anim == KICKACTION_ANIM_STRIKE_SIDE_A_SPECIAL || anim == KICKACTION_ANIM_STRIKE_SIDE_B_SPECIAL;
    const bool straight = anim == KICKACTION_ANIM_STRIKE_STRAIGHT || anim == KICKACTION_ANIM_STRIKE_STRAIGHT_CLASS1;
    if (side) base = 7.2f;
    else if (straight) base = 4.5f;
    KickParams &k = plan->kick;
    // A higher A pushes the ball further: with A = 0.6 a side strike gets 1.06 * 7.2, about 7.63,
    // and a straight one 1.06 * 4.5 = 4.77.
    k.power = (A * (s_k.strikeMultiplier - 1.0f) + 1.0f) * base;
    k.elevation = s_k.strikeElevationDeg * MATHFUNCTIONS_DEG;
    k.direction = direction;
    k.sidespin = 0.0f;
    k.topspin = s_k.strikeTopspin;
    k.ground = 0;
    // Uses the attribute before the floor is applied, and strictly: exactly 90 is still an
    // ordinary kick under the initial tuning.
    const bool strong = raw > s_k.strongStrike;
    Footballer_SetTouchKind(f, strong ? TOUCHKIND_STRONG_KICK : TOUCHKIND_KICK);
    plan->kickClass = strong ? 8 : 5;
    plan->actionKind = KICKKIND_STRIKE;
    if (ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f) && plan->chain.count > 0) {
        // The animation is added at rate 1 and sped up by shortening its frame count in the
        // chain's own copy. With A = 0.6 a side strike has E = 1.47, so 30 frames become 20 after
        // truncation.
        const float E = straight ? 1.42f - 0.04f * A : 1.5f - 0.05f * A;
        AnimInfoCopy &c = plan->chain.entries[plan->chain.count - 1].anim;
        AnimInfo_SetFrameCount(&c, (uint32_t)((float)c.info.frameCount / E));
    }
    return anim;
}

void KickAction_StrikeAtGoal(float *, BallState *ball, Footballer *f)
{
    if (!f) return;
    Footballer *keeper = OpposingKeeper(f);
    if (!keeper) return;
    const Vector4 *a = Footballer_GetPosition(f), *b = Footballer_GetPosition(keeper);
    const float dx = b->x - a->x, dz = b->z - a->z;
    // Squared distances are compared, which avoids a square root. A keeper at exactly the warning
    // distance is still warned.
    if (dx * dx + dz * dz > s_k.keeperWarning * s_k.keeperWarning) return;
    // The shot is aimed into a throwaway plan so that the striker's real plan keeps its strike.
    // The target must be computed first, because the aiming call takes it, and the filled plan
    // then goes to the shot watch.
    ActionPlan scratch{};
    KickAction_ResetActionPlan(&scratch);
    ShotAimTarget aim;
    ActionHooks_Get()->shotAimComputeTarget(f, &aim, 16);
    ActionHooks_Get()->shotAimAimShot(&scratch, ball, f, Attributes_Get(Id(f), 7, 0),
                                      ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f)), 0, 0.0f, &aim,
                                      SHOTAIM_MODE_STRIKE);
    ActionHooks_Get()->gkShotWatchOnShot(f, KICKACTION_ANIM_STRIKE_SIDE_B, &scratch);
}

// ---- look flag ------------------------------------------------------------------

int KickAction_IsBallPlayAnim(int anim)
{
    // Both ends of a pair are included, so a single animation is written as a pair of equal
    // numbers.
    static const int16_t kRanges[][2] = {{200, 251}, {504, 519}, {705, 705}, {708, 708}, {815, 821},
                                         {900, 1015}, {1104, 1104}, {1200, 1262}, {1500, 1620}};
    for (const auto &r : kRanges)
        if (anim >= r[0] && anim <= r[1]) return 1;
    return 0;
}

void KickAction_UpdateManLookFlag(Man *man)
{
    if (!man) return;
    bool ballPlay = KickAction_IsBallPlayAnim(ManAnim_GetAnimId(man)) != 0;
    const Footballer *holder = Possession_FindHolder();
    const Footballer *contact = Possession_GetContactMan();
    // The ball holder and the contact man count as playing the ball whatever animation they are
    // in.
    if ((holder && Footballer_GetMan(holder) == man) || (contact && Footballer_GetMan(contact) == man)) ballPlay = true;
    if (ballPlay) {
        man->lookAt[0] = 0;
        man->lookAt[1] = 0;
        man->lookAt[2] = 0;
    } else {
        // Only the first word is set here; the other two keep their earlier values, whereas ball
        // play clears all three.
        man->lookAt[0] = 1;
    }
}

// ---- dribble touches ------------------------------------------------------------

namespace {
// The touch properties live with the moves.
int MoveFlag(int move, int property)
{
    int v = 0;
    AnimFlags_GetMoveProperty(&v, move, property);
    return v ? 1 : 0;
}
} // namespace

void KickAction_SetDribbleKick(ActionPlan *plan, int anim, int sector, int half)
{
    if (!plan) return;
    const int row = Mechanics_FindDribbleRow(anim);
    KickParams &k = plan->kick;
    k = KickParams{};
    k.direction = Angle_FromSector(sector);
    // Row 144 means the animation has no dribble row. The kick then keeps only its direction, with
    // power and elevation as cleared.
    if (row != 144) {
        k.power = Mechanics_GetDribbleValue(row, half);
        k.elevation = Mechanics_GetDribbleValue2(row, half);
    }
    plan->handlerWords[0] = 0;
    plan->handlerWords[3] = 1;
    plan->actionKind = KICKKIND_DRIBBLE_TOUCH;
}

int KickAction_DribbleTouch(int anim, ActionPlan *plan, Footballer *f, int, int sector, int half)
{
    if (!f) return anim;
    int d = anim;
    const int forced = Run_IsStepForced(f);
    const int touchAnim = MoveFlag(d, 93);
    const int counting = MoveFlag(d, 88);
    KickTouchRecord &r = s_touch[Footballer_GetTeam(f) & 1][Footballer_GetSlot(f) % 11];
    int brainFlag = 0;
    const int brain = Footballer_GetBrainState(f);
    if (brain != 0) {
        // The reset leaves the record counting with a counter of 0, which makes asks true below. A
        // nonzero brain state therefore leads to a touch, including state 32, which does not set
        // the flag.
        r = KickTouchRecord{0, 0, 1, 0};
        if (brain != 32) brainFlag = 1;
    }
    const bool asks = r.counting && r.counter <= 0;
    // A touch happens when exactly one of counting and forced holds, when the animation lacks the
    // touch property, when the counter has run out, or when the brain flag is set.
    const bool touch = (counting && !forced) || !touchAnim || asks || brainFlag || (forced && !counting);
    r.brain = brainFlag;
    r.noTouch = !touchAnim;
    // The counter falls by one on steps that do not ask. If the last touch stored 2 and nothing
    // else forces one, the next two steps pass without a touch and the third kicks.
    if (asks || !touchAnim) r.counting = 0;
    else if (r.counting) r.counter -= 1;
    // A touch animation on a step that does not kick is swapped for a standing one when one
    // exists.
    if (touchAnim && !touch) {
        const int stand = Receive_GetStandAnim(1, half);
        if (stand != ACTION_NO_ANIM) d = stand;
    }
    if (touch) {
        // The touch restarts the count from the class of the animation being played. This happens
        // even with a null plan; only the kick itself is skipped.
        r.counting = 1;
        r.counter = Mechanics_GetAnimDribbleClass(d);
        KickAction_SetDribbleKick(plan, d, sector, half);
        if (plan) plan->kick.power *= Run_GetTouchPace(f);
    }
    // The swap comes last so that the dribble class and row above are looked up with the original
    // animation.
    return d == KICKACTION_ANIM_STANDING_DRIBBLE_STEP ? Receive_StandingAnim(0, 1) : d;
}

float KickAction_SetAnimRateByAttribute(int anim, ActionPlan *plan, Footballer *f)
{
    if (!f) return 1.0f;
    float a = (float)Attribute(f, 9);
    // For the man in slot 0 the scale is inverted, so a higher attribute gives a slower rate.
    if (Footballer_GetSlot(f) == 0) a = 100.0f - a;
    const bool quick = Run_IsSprintTurnAnim(anim) != 0;
    const float low = quick ? 45.0f : 25.0f, high = 100.0f;
    const float slow = quick ? 0.6f : 0.875f, fast = quick ? 1.2f : 1.12f;
    // The rate is flat outside low..high and linear between. Attribute 70 on the ordinary scale
    // gives 0.875 + 45 / 75 * 0.245 = 1.022, which turns 30 frames into 29.
    float rate = a <= low ? slow : a >= high ? fast : slow + (a - low) / (high - low) * (fast - slow);
    // The info is copied afresh before its frames are divided, so repeated calls do not shorten it
    // again. A null plan still yields the rate.
    if (plan && AnimBank_CopyInfo(&plan->params.anim, anim)) {
        plan->flags |= ACTIONPLAN_PARAMS;
        plan->params.anim.runtimeFlags |= ANIMINFO_FRAMES_SET;
        AnimInfo_SetFrameCount(&plan->params.anim, (uint32_t)((float)plan->params.anim.info.frameCount / rate));
    }
    return rate;
}

// ---- small helpers ---------------------------------------------------------------

int KickAction_IsZeroVector(const Vector4 *v) { return v && v->x == 0.0f && v->z == 0.0f; }

int KickAction_HolderHasFlag42(const Footballer *f)
{
    const int a = f ? FootballerAnim_GetAnimId(f) : -1;
    return f && Footballer_HasBall(f) && a >= 0 && AnimProp_HasFlag(a, ANIMPROP_LOOSE_DRIBBLE);
}

int KickAction_StandAnimForStick(const Footballer *f)
{
    return StickPushed(f) ? ACTION_ANIM_STICK_FIRST_TOUCH : KICKACTION_ANIM_DRIBBLE_TOUCH_B;
}

void KickAction_RequestForStandAnim(int anim, Footballer *f)
{
    if (!f) return;
    if (anim == ACTION_ANIM_MEET_SPRINT || anim == ACTION_ANIM_STICK_FIRST_TOUCH) {
        // The parameters are cleared before the post, so the first touch does not carry over any
        // set for an earlier action.
        ManAction_SetParams(f, nullptr, 0);
        ManAction_PostAction(f, ACTION_FIRST_TOUCH_DIRECTION);
    } else if (anim == KICKACTION_ANIM_DRIBBLE_TOUCH_A || anim == KICKACTION_ANIM_DRIBBLE_TOUCH_B) {
        ManAction_PostAction(f, ACTION_LOOSE_BALL_DRIBBLE);
    }
}

void KickAction_OnHolderFlag42(Footballer *f)
{
    if (!f) return;
    if (!Footballer_HasBall(f)) {
        // Losing the ball resets the records of both teams, not just this man's.
        KickAction_ResetTouchRecords();
        return;
    }
    if (!StickPushed(f)) KickAction_RequestForStandAnim(KickAction_StandAnimForStick(f), f);
}

void KickAction_ResetActionPlan(ActionPlan *plan)
{
    // Clears the low five flag bits and keeps the rest. The plan must not be null. The action kind
    // and the handler words other than the first are left as they were, so a handler that relies
    // on them has to set them itself.
    plan->flags &= (uint16_t)~0x1f;
    plan->kickClass = KICKCLASS_NONE;
    plan->touchValue = 0;
    plan->fitWanted = 0;
    plan->resetNine = 9;
    plan->handlerWords[0] = 0;
    ActionChain_Clear(&plan->chain);
    plan->chain.built = 0;
    plan->params.anim.runtimeFlags = 0;
    plan->spare = 0;
    plan->kick = KickParams{};
}
