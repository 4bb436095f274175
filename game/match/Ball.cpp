/*
 * Advances a ball record frame by frame and provides the kicks, placements and queries that act on
 * it. In Ball_Update, Ball_Step bends the velocity by the spins, applies drag, friction or
 * gravity, moves the ball and resolves a ground contact, after which Ball_Roll turns the model.
 * Velocities are distances per frame, so the shared constants depend on the frame time, and
 * Ball_ComputePhysicsConstants has to run before a kick or step. Prediction copies use the same
 * physics through Ball_StepFrame, and their noEvents flag keeps them out of statistics and replay.
 */
#include "game/match/Ball.h"

#include "Core/math/Quaternion.h"
#include "game/match/Angle.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/common/Tweak.h"

#include <cmath>

namespace {

// aftertouchOnKick is called untested once aftertouchIsActive says yes, so the two have to be
// installed together. The other calls may be left null.
BallHooks s_hooks = {};

} // namespace

void Ball_SetHooks(const BallHooks *hooks) { s_hooks = hooks ? *hooks : BallHooks{}; }

namespace {
// The presentation keeps the gravity; with no hook the standard 10.34 at the
// frame time in force.
float GravityPerFrame()
{
    if (s_hooks.gravityPerFrame) return s_hooks.gravityPerFrame();
    // 0.71428573 is 1 / 1.4, the time scale also used in Ball_ComputePhysicsConstants. It is
    // squared because velocity is a distance per frame: a frame time of 0.02 gives 0.0143^2 x
    // 10.34, about 0.0021.
    const float step = FrameTiming_GetDt() * 0.71428573f;
    return step * step * 10.34f;
}
} // namespace

namespace {

constexpr float kPitchMargin = 0.06f;
constexpr float kSidespinEpsilon = 1e-6f;
constexpr float kSidespinDecay = 0.9f;
constexpr float kHalfPi = 1.5707964f;
// The air's drag on speed s takes k s^2 of it; the speed left, s (1 - k s^2),
// peaks where k s^2 = 1/3, at 2 / (3 sqrt(3 k)).
constexpr float kDragPeakSpeedFactor = 0.38490018f; // 2 / (3 sqrt 3)

BallPhysicsConstants s_constants;
BallPhysicsSwitches s_switches;
int s_bounceTest;

void ClearSpins(BallState *ball)
{
    ball->sidespin = 0.0f;
    ball->topspin = 0.0f;
    ball->rollingSpin = 0.0f;
}

} // namespace

// ---- record -------------------------------------------------------------

void Ball_Reset(BallState *ball, const Vector4 *position)
{
    // Everything the previous match or flight left behind goes: kick start,
    // reference and saved positions, spins, bounce and kick flags. A copy
    // keeps its simulation flags.
    const int32_t noEvents = ball->noEvents, noGuide = ball->noGuide;
    *ball = BallState{};
    ball->noEvents = noEvents;
    ball->noGuide = noGuide;
    const Vector4 origin = {0.0f, 0.0f, 0.0f, 1.0f};
    ball->position = origin;
    ball->positionExtra = origin;
    ball->previousPosition = origin;
    ball->previousPositionExtra = origin;
    ball->velocity = origin;
    ball->previousVelocity = origin;
    // The position must not point into this ball, whose record has been wiped by now.
    Ball_Place(ball, position);
    MathFunctions_MatrixIdentity(&ball->orientation);
    MathFunctions_MatrixIdentity(&ball->contactMatrix);
    ball->touchMode = 0;
    ball->randomSeed = 0;
}

void Ball_Place(BallState *ball, const Vector4 *position)
{
    float dx = ball->position.x - position->x;
    float dz = ball->position.z - position->z;
    // A horizontal jump of one unit or more takes the previous and reference positions along, so
    // it does not read as travel. A shift of 0.6 by 0.6 gives 0.72 and leaves them; height does
    // not count.
    int moved = dx * dx + dz * dz >= 1.0f;
    ball->position.x = position->x;
    ball->position.y = position->y;
    ball->position.z = position->z;
    if (moved) {
        ball->previousPosition.x = position->x;
        ball->previousPosition.y = position->y;
        ball->previousPosition.z = position->z;
        ball->referencePosition.x = position->x;
        ball->referencePosition.y = position->y;
        ball->referencePosition.z = position->z;
    }
    ball->velocity = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    ClearSpins(ball);
    ball->effectiveSidespin = 0.0f;
    ball->effectiveTopspin = 0.0f;
    ball->speed = 0.0f;
    ball->atRest = 1;
}

void Ball_SetVelocity(BallState *ball, const Vector4 *velocity)
{
    ball->velocity = *velocity;
    ball->onGround = 0;
    ClearSpins(ball);
    ball->kickedThisStep = 1;
    ball->atRest = 0;
    ball->motionChanged = 1;
}

void Ball_Kick(BallState *ball, KickParams *kick)
{
    // A copy kicked for a prediction is no kick of the match: it leaves the
    // statistics and the open aftertouch to the real one.
    if (!ball->noEvents) MatchStats_SetLastKick(kick);
    ball->kickStartPosition = ball->position;
    ball->justKicked = 1;
    // The hook receives a modifiable kick, so it runs before power, direction and spins are read.
    if (!ball->noEvents && s_hooks.aftertouchIsActive && s_hooks.aftertouchIsActive()) s_hooks.aftertouchOnKick(kick);

    // (p, 0, 0, 1) raised by the elevation about z, then turned to the
    // direction about y.
    Vector4 v = {FrameTiming_GetDt() * kick->power, 0.0f, 0.0f, 1.0f};
    Matrix m;
    MathFunctions_MatrixRotationZ(&m, kick->elevation);
    VectaDLL_Vector4ApplyMatrix(&v, &v, &m);
    MathFunctions_MatrixRotationY(&m, -kick->direction);
    VectaDLL_Vector4ApplyMatrix(&v, &v, &m);
    ball->velocity = v;

    ball->onGround = 0;
    ClearSpins(ball);
    ball->kickedThisStep = 1;
    ball->atRest = 0;
    ball->motionChanged = 1;
    ball->sidespin = s_constants.kickSpinFactor * kick->sidespin;
    ball->topspin = s_constants.kickSpinFactor * kick->topspin;

    if (kick->ground) {
        ball->onGround = 1;
        ball->position.y = Ball_GetRadius();
        // Ball_RollFriction compares against the speed, which still dates from before the kick. A
        // ground kick pays friction at once, and one too weak for it is stopped here.
        ball->speed = VectaDLL_Vector4Magnitude(&ball->velocity);
        Ball_RollFriction(ball);
    }
    ball->bouncedSinceKick = 0;
}

void Ball_Lerp(BallState *out, const BallState *from, const BallState *to, float t)
{
    // Either input may be out: take what is needed before overwriting.
    const BallState a = *from;
    *out = *to;
    // This refers to out itself, so each field is read before its own result is written. Fields
    // not blended below, such as orientation and flags, stay those of the later ball.
    const BallState &b = *out;
    Vector4 d;
    VectaDLL_Vector4Sub(&d, &b.position, &a.position);
    VectaDLL_Vector4Scale(&d, &d, t);
    VectaDLL_Vector4Add(&out->position, &a.position, &d);
    VectaDLL_Vector4Sub(&d, &b.velocity, &a.velocity);
    VectaDLL_Vector4Scale(&d, &d, t);
    VectaDLL_Vector4Add(&out->velocity, &a.velocity, &d);
    out->sidespin = a.sidespin + (b.sidespin - a.sidespin) * t;
    out->topspin = a.topspin + (b.topspin - a.topspin) * t;
    out->rollingSpin = a.rollingSpin + (b.rollingSpin - a.rollingSpin) * t;
    out->effectiveSidespin = a.effectiveSidespin + (b.effectiveSidespin - a.effectiveSidespin) * t;
    out->effectiveTopspin = a.effectiveTopspin + (b.effectiveTopspin - a.effectiveTopspin) * t;
    out->speed = a.speed + (b.speed - a.speed) * t;
    if (out->onGround) Ball_StartRolling(out);
}

void Ball_StartRolling(BallState *ball)
{
    float radius = Ball_GetRadius();
    ball->velocity.y = 0.0f;
    ball->position.y = radius;
    ball->sidespin = 0.0f;
    ball->onGround = 1;
    // Matches the slip-free state in ExchangeSpin, where spin is minus speed over radius: speed
    // 0.22 at radius 0.11 gives -2 radians per frame. The speed field has to be current.
    ball->rollingSpin = -ball->speed / radius;
}

// The pointer getters hand out addresses inside the record, so a write through them changes the
// ball without setting motionChanged or clearing atRest.
Vector4 *Ball_GetPosition(BallState *ball) { return &ball->position; }
Vector4 *Ball_GetPositionPtr(BallState *ball) { return &ball->position; }
Vector4 *Ball_GetPreviousPosition(BallState *ball) { return &ball->previousPosition; }
Vector4 *Ball_GetPreviousPosition2(BallState *ball) { return &ball->previousPosition; }
Vector4 *Ball_GetVelocity(BallState *ball) { return &ball->velocity; }
Matrix *Ball_GetOrientation(BallState *ball) { return &ball->orientation; }
Vector4 *Ball_GetReferencePosition(BallState *ball) { return &ball->referencePosition; }
Vector4 *Ball_GetSavedPosition(BallState *ball) { return &ball->savedPosition; }
Vector4 *Ball_GetKickStartPosition(BallState *ball) { return &ball->kickStartPosition; }
void Ball_SetOrientation(BallState *ball, const Matrix *m) { ball->orientation = *m; }
void Ball_StoreReferencePosition(BallState *ball) { ball->referencePosition = ball->position; }
void Ball_SavePosition(BallState *ball) { ball->savedPosition = ball->position; }

float Ball_GetSpeed(const BallState *ball) { return ball->speed; }
float Ball_GetSideSpin(const BallState *ball) { return ball->sidespin; }
float Ball_GetTopSpin(const BallState *ball) { return ball->topspin; }
float Ball_GetEffectiveSideSpin(const BallState *ball) { return ball->effectiveSidespin; }
float Ball_GetEffectiveTopSpin(const BallState *ball) { return ball->effectiveTopspin; }
void Ball_SetSideSpin(BallState *ball, float value) { ball->sidespin = value; }
void Ball_SetTopSpin(BallState *ball, float value) { ball->topspin = value; }

int Ball_IsOnGround(const BallState *ball) { return ball->onGround; }
void Ball_SetOnGround(BallState *ball, int value) { ball->onGround = value; }
int Ball_IsPlaced(const BallState *ball) { return ball->atRest; }
int Ball_WasJustKicked(const BallState *ball) { return ball->justKicked; }
int Ball_HasBouncedThisFrame(const BallState *ball) { return ball->bouncedThisStep; }
int Ball_HasBouncedSinceKick(const BallState *ball) { return ball->bouncedSinceKick; }
int Ball_HasMotionChanged(const BallState *ball) { return ball->motionChanged; }
void Ball_SetMotionChanged(BallState *ball) { ball->motionChanged = 1; }
void Ball_ClearMotionChanged(BallState *ball) { ball->motionChanged = 0; }
int Ball_GetTouchMode(const BallState *ball) { return ball->touchMode; }
void Ball_SetTouchMode(BallState *ball, int mode) { ball->touchMode = mode; }
void Ball_ClearTouchMode(BallState *ball) { ball->touchMode = 0; }
int Ball_GetStateWord(const BallState *ball) { return ball->netWord; }
int Ball_IsKickedThisStep(const BallState *ball) { return ball->kickedThisStep; }
void Ball_SetNoEvents(BallState *ball, int flag) { ball->noEvents = flag; }
void Ball_SetNoGuide(BallState *ball, int flag) { ball->noGuide = flag; }
int Ball_IsAbove(const BallState *ball, float height) { return ball->position.y > height; }

float Ball_GetRadius()
{
    float radius = BALL_RADIUS;
    if (s_hooks.modelRadius) s_hooks.modelRadius(&radius, 0);
    return radius;
}

float Ball_GetPitchMargin() { return kPitchMargin; }

int Ball_IsPointOnPitch(const Vector4 *point)
{
    return std::fabs(point->x) <= PITCHGEOM_GOAL_LINE_X + kPitchMargin &&
           std::fabs(point->z) <= PITCHGEOM_TOUCH_LINE_Z + kPitchMargin;
}

int Ball_IsOnPitch() { return Ball_IsPointOnPitch(&Ball_GetBall()->position); }

float Ball_PerFrame(float value) { return value * FrameTiming_GetDt(); }
float Ball_PerSecond(float value) { return value / FrameTiming_GetDt(); }

uint32_t Ball_Random(BallState *ball, uint32_t n)
{
    // The seed keeps 21 bits, so the shift scales it to 0..n-1: 1048576 with n = 10 gives 5. An n
    // above 2048 can overflow the product. The seed lives in the ball, so a copy repeats the
    // original's draws.
    ball->randomSeed = (ball->randomSeed * 1021u + 1u) & 0x1FFFFFu;
    return (n * ball->randomSeed) >> 21;
}

void Ball_ToggleBounceTest(BallState *ball)
{
    s_bounceTest = !s_bounceTest;
    if (s_bounceTest) {
        Vector4 here = ball->position;
        // Placing first stops all motion, so the ball goes straight up; with restitution 1 in
        // Ball_GroundContact a bounce loses no height to the ground. Switching off leaves the
        // motion running.
        Ball_Place(ball, &here);
        const Vector4 up = {0.0f, 0.1f, 0.0f, 0.0f};
        Ball_SetVelocity(ball, &up);
    }
}

int Ball_IsBounceTestOn() { return s_bounceTest; }

const BallPhysicsConstants *Ball_GetPhysicsConstants() { return &s_constants; }
const BallPhysicsSwitches *Ball_GetPhysicsSwitches() { return &s_switches; }

int Ball_ComputePhysicsConstants()
{
    // The results are stored, so a new frame time, ballSpeed or airResistance takes effect when
    // this runs again. f must not be 0, since the drag values divide by it.
    float f = FrameTiming_GetDt() * g_tweak.ballSpeed / 1.4f;
    BallPhysicsConstants &c = s_constants;
    c.stopFactor = 0.23f;
    c.rollOverSpeed = f * 0.038f;
    c.dragSlow = g_tweak.airResistance / f;
    c.topspinDecay = 1.0f - f * 0.005f;
    c.spinScale = f * 100.0f;
    c.sidespinScale = 100.0f;
    c.kickSpinFactor = f;
    c.topspinFloor = f * 0.0001f;
    c.dragThreshold = f * 0.167f;
    c.dragFast = 0.022f / f;
    c.gripLimit = f * 0.327f;
    c.spinShare = 0.4f;
    s_switches = BallPhysicsSwitches{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return 1;
}

void Ball_Init() {}
void Ball_Prepare() {}
BallState *Ball_GetBall() { return MatchEntities_GetBallAt(0); }

// ---- physics step -------------------------------------------------------

void Ball_Update(BallState *ball)
{
    float radius = Ball_GetRadius();
    if (ball->onGround == 1 && ball->position.y > radius) ball->onGround = 0;

    // A holder who has lost the ball by more than the set distance no longer
    // keeps it.
    if (g_tweak.hackFixLooseBallBug && !SetPieceState_IsInProgress() && Possession_HasTeamPossession() &&
        Possession_HasHolder()) {
        const Footballer *holder = Possession_FindHolder();
        if (holder && Footballer_GetBallDistance(holder) > g_tweak.hackFixLooseBallDist)
            Possession_ResetTouchState();
    }

    // A kick made since the last update shows in justKicked for this frame; the next update finds
    // kickedThisStep cleared and drops it.
    ball->justKicked = ball->kickedThisStep;
    ball->kickedThisStep = 0;
    ball->bouncedThisStep = 0;
    // Taken before the step, so friction, grip and rolling spin work with this starting speed, not
    // the one drag has reduced.
    ball->speed = VectaDLL_Vector4Magnitude(&ball->velocity);
    Ball_Step(ball);
    // Ball_GroundContact has already rolled the part before an impact with the old spin. With an
    // impact at 0.25, the other 0.75 is rolled here with the new spin.
    Ball_Roll(ball, ball->bouncedThisStep ? 1.0f - ball->bounceFraction : 1.0f);
    if (ball->noGuide == 0) BallGuide_Update();
    if (ball->position.y < radius) ball->position.y = radius;
}

void Ball_StepFrame(BallState *ball)
{
    // The same bookkeeping as the real update, so that a copy follows the
    // real ball step for step: a bounce flag left from the real ball's last
    // update must not read as a bounce of the copy, and a ball lifted above
    // the ground by its own velocity leaves the ground.
    float radius = Ball_GetRadius();
    if (ball->onGround == 1 && ball->position.y > radius) ball->onGround = 0;
    ball->bouncedThisStep = 0;
    ball->speed = VectaDLL_Vector4Magnitude(&ball->velocity);
    // The closing roll and the kick flags are left out, so a copy's orientation and justKicked do
    // not follow the real ball. Set noEvents on a copy, or its bounces go into the replay record.
    Ball_Step(ball);
    if (ball->position.y < radius) ball->position.y = radius;
}

void Ball_Step(BallState *ball)
{
    // Ball_GroundContact rebuilds the moment of impact from these values, so they are saved before
    // anything changes.
    ball->previousPosition = ball->position;
    ball->previousPositionExtra = ball->positionExtra;
    ball->previousVelocity = ball->velocity;
    Ball_ApplySpinCurve(ball);
    Ball_DecaySpin(ball);
    Ball_ApplyDrag(ball);
    if (ball->onGround) Ball_RollFriction(ball);
    if (!ball->onGround) ball->velocity.y -= GravityPerFrame();
    Vector4 sum;
    VectaDLL_Vector4Add(&sum, &ball->velocity, &ball->previousVelocity);
    // The mean of old and new velocity is exact for steady acceleration: from 0.10 to 0.08 per
    // frame the ball travels 0.09.
    VectaDLL_Vector4Scale(&sum, &sum, 0.5f);
    VectaDLL_Vector4Add(&ball->position, &ball->position, &sum);
    Ball_GroundContact(ball);
    ball->position.w = 1.0f;
}

void Ball_ApplySpinCurve(BallState *ball)
{
    // The spins serve directly as radians per step. Positive sidespin lowers the ground-plane
    // angle and positive topspin raises the path; a ball on the ground is not tilted, or it would
    // gain vertical speed.
    if (std::fabs(ball->sidespin) > kSidespinEpsilon) Angle_RotateVector(&ball->velocity, ball->sidespin);
    if (!ball->onGround) Angle_TiltVector(&ball->velocity, ball->topspin);
}

void Ball_DecaySpin(BallState *ball)
{
    // This factor is per step whatever the frame time, and ten steps leave about 35 percent.
    // Topspin decays by time instead and snaps to 0 under its floor.
    ball->sidespin *= kSidespinDecay;
    if (std::fabs(ball->topspin) > s_constants.topspinFloor)
        ball->topspin *= s_constants.topspinDecay;
    else
        ball->topspin = 0.0f;
}

void Ball_ApplyDrag(BallState *ball)
{
    if (ball->onGround) return;
    float s = VectaDLL_Vector4Magnitude(&ball->velocity);
    // With f = 0.02 the fast coefficient is 1.1, so a speed of 0.3 is scaled by 1 - 1.1 x 0.09 =
    // 0.901.
    float k = s < s_constants.dragThreshold ? s_constants.dragSlow : s_constants.dragFast;
    // The step takes k s^2 of the speed s. From k s^2 = 1 on the factor
    // would be zero and then negative, throwing the ball back faster every
    // frame until it overflows: such a ball leaves the step at the speed
    // where the step's result peaks instead, never reversed.
    float factor = 1.0f - k * (s * s);
    // At k s^2 = 4 the plain factor would be -3; this one is 0.385 / 2, about 0.19.
    if (k > 0.0f && !(factor > 0.0f)) factor = kDragPeakSpeedFactor / (std::sqrt(k) * s);
    VectaDLL_Vector4Scale(&ball->velocity, &ball->velocity, factor);
}

void Ball_RollFriction(BallState *ball)
{
    int set = BallParams_GetCurrentSet(ball);
    float f = ball->touchMode == 0 ? BallParams_GetFriction(set) : BallParams_GetFriction2(set);
    // Scaling alone would only creep toward zero, so the ball is stopped below a limit: friction
    // 0.02 gives 0.02 x 0.23 = 0.0046 per frame.
    if (f * s_constants.stopFactor > ball->speed) {
        ball->velocity = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        ball->topspin = 0.0f;
        ball->sidespin = 0.0f;
        ball->atRest = 1;
    } else {
        VectaDLL_Vector4Scale(&ball->velocity, &ball->velocity, 1.0f - f);
    }
    ball->sidespin = ball->sidespin - ball->sidespin * f;
    ball->rollingSpin = -ball->speed / Ball_GetRadius();
}

float Ball_GetBounceFraction(const BallState *ball, float penetration)
{
    float d = ball->position.y - ball->previousPosition.y;
    if (!(d < 0.0f)) return 1.0f;
    // Falling from 0.06 above contact height to 0.02 below it gives d = -0.08 and 1 - 0.02 / 0.08
    // = 0.75. The clamp covers a ball that began the step below contact height.
    float t = 1.0f - penetration / d;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return t;
}

namespace {

// At most 1: grows with a steep, fast bounce.
float GripTerm(const BallState *ball, float horizontal, int set)
{
    // Runs after the velocity has been reflected, so this is the angle at which the ball leaves
    // the ground.
    float l = Angle_Wrap(std::atan2(ball->velocity.y, horizontal)) * BallParams_GetSpinGrip(set) * ball->speed;
    if (l > s_constants.gripLimit) l = s_constants.gripLimit;
    return l / s_constants.gripLimit;
}

// The slip between spin and rolling, shared between the spin and the
// ground speed. Returns the part that kicks the ball along the ground.
float ExchangeSpin(BallState *ball, float grip, float horizontal, float radius)
{
    float top = s_constants.spinScale * ball->topspin;
    // The slip is zero when the ball rolls cleanly. With top 0, horizontal / radius 2 and grip
    // 0.5, slip is 2 and m is 0.2: the spin becomes -0.4, and 0.3 x 2 = 0.6 is returned for the
    // ground speed.
    float slip = top + horizontal / radius;
    float m = grip * s_constants.spinShare;
    ball->topspin = (top - m * slip) / s_constants.spinScale;
    return (grip - m) * slip;
}

void ApplySpinKick(BallState *ball, float q, float radius)
{
    Vector4 &v = ball->velocity;
    float theta = (v.x == 0.0f && v.z == 0.0f) ? 0.0f : Angle_Wrap(std::atan2(v.z, v.x));
    v.x -= radius * q * std::cos(theta);
    v.z -= radius * q * std::sin(theta);
    if (v.x != 0.0f || v.z != 0.0f) {
        // A strong kick can reverse the direction of travel. Topspin is measured against that
        // direction, so its sign flips as well.
        float turned = Angle_Wrap(std::atan2(v.z, v.x) - theta);
        if (std::fabs(turned) >= kHalfPi) ball->topspin = -ball->topspin;
    }
}

} // namespace

void Ball_GroundContact(BallState *ball)
{
    // A rolling ball sits exactly at contact height, which would otherwise count as a bounce on
    // each step.
    if (ball->onGround == 1) return;
    float radius = Ball_GetRadius();
    float pen = ball->position.y - radius;
    if (pen > 0.0f) return;

    ball->bouncedThisStep = 1;
    ball->bouncedSinceKick = 1;
    int set = BallParams_GetCurrentSet(ball);
    float e = s_bounceTest ? 1.0f : BallParams_GetBounce(set);
    float bf = BallParams_GetBounceFriction(set);
    float loss = BallParams_GetSpinLoss(set);

    float t = Ball_GetBounceFraction(ball, pen);
    ball->bounceFraction = t;
    Vector4 point;
    VectaDLL_Vector4Sub(&point, &ball->position, &ball->previousPosition);
    VectaDLL_Vector4Scale(&point, &point, t);
    VectaDLL_Vector4Add(&point, &ball->previousPosition, &point);
    // Uses the spin from before the bounce, so it has to precede the changes below. The
    // orientation recorded further down is thereby that of the impact.
    Ball_Roll(ball, t);

    // The impact speed reflected with restitution e, then slowed for the
    // rest of the step.
    float delta = ball->previousVelocity.y - ball->velocity.y;
    // From -0.10 to -0.12 with t = 0.5 and e = 0.6, delta is 0.02 and the impact speed -0.11. The
    // rebound is 0.066, and the remaining half step takes 0.01 off it, leaving 0.056.
    ball->velocity.y = delta * ((1.0f + e) * t - 1.0f) - e * ball->previousVelocity.y;
    ball->velocity.x *= 1.0f - bf;
    ball->velocity.z *= 1.0f - bf;
    float up = -e * (ball->previousVelocity.y - delta * t);
    // The height gained after impact, from the mean speed over the rest of the step: (0.066 +
    // 0.056) / 2 x 0.5 = 0.0305.
    float h = (up + ball->velocity.y) * 0.5f * (1.0f - t);

    // A rebound that falls back within the step, or is slower than rollOverSpeed, ends the
    // bouncing; otherwise the ball would go on in ever smaller hops.
    if (h < 0.0f || ball->velocity.y < s_constants.rollOverSpeed) {
        Ball_StartRolling(ball);
        h = 0.0f;
    } else {
        ball->sidespin = ball->sidespin - ball->sidespin * loss;
        float horizontal = std::sqrt(ball->velocity.x * ball->velocity.x + ball->velocity.z * ball->velocity.z);
        float grip = GripTerm(ball, horizontal, set);
        float q = ExchangeSpin(ball, grip, horizontal, radius);
        ApplySpinKick(ball, q, radius);
    }

    if (ball->noEvents == 0) {
        // Renewed after the spin exchange, so the record gets the spin with which the ball leaves
        // the ground.
        Ball_UpdateTopSpin(ball);
        Ball_UpdateSideSpin(ball);
        Ball_RecordContact(ball, &point, &ball->orientation, t, &ball->velocity, ball->effectiveSidespin,
                           ball->effectiveTopspin, 1);
    }
    ball->position.y = radius + h;
}

void Ball_UpdateTopSpin(BallState *ball)
{
    // rollingSpin is already a turn per frame, while topspin is the small angle that steers the
    // flight and needs spinScale to become a turn of the model.
    ball->effectiveTopspin = ball->onGround ? ball->rollingSpin : ball->topspin * s_constants.spinScale;
}

void Ball_UpdateSideSpin(BallState *ball) { ball->effectiveSidespin = ball->sidespin * s_constants.sidespinScale; }

void Ball_Roll(BallState *ball, float fraction)
{
    Ball_UpdateTopSpin(ball);
    Ball_UpdateSideSpin(ball);
    float top = ball->effectiveTopspin;
    float side = ball->effectiveSidespin;
    float vx = ball->velocity.x;
    float theta = (-0.0001f < vx && vx < 0.0001f) ? 0.0f : std::atan2(ball->velocity.z, vx);
    Vector4 axis = {std::sin(theta) * top * 0.5f, -side, std::cos(theta) * top * -0.5f, 0.0f};
    VectaDLL_Vector4Normalise(&axis, &axis);
    Quat from, to, q;
    Quaternion_FromAxisAngle(&from, &axis, 0.0f);
    Quaternion_FromAxisAngle(&to, &axis, top);
    // Interpolating from no turn to the full one gives the wanted share of the frame: a top of 2
    // at fraction 0.25 turns the ball 0.5 radians.
    Quaternion_SlerpNoFlip(&q, &from, &to, fraction);
    Matrix r;
    Quaternion_ToMatrix(&r, &q);
    VectaDLL_MatrixMultiply(&ball->orientation, &ball->orientation, &r);
    // Keep the axes unit length against creeping rounding.
    for (int row = 0; row < 3; ++row) {
        float *m = &ball->orientation.m[row * 4];
        float len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        if (len > 1.1920929e-7f) {
            m[0] /= len;
            m[1] /= len;
            m[2] /= len;
        }
    }
}

void Ball_RecordContact(const BallState *ball, const Vector4 *point, const Matrix *matrix, float t,
                        const Vector4 *velocity, float side, float top, int flag)
{
    if (ball->noEvents) return;
    // Without a hook, or when it returns null, the contact goes unrecorded and the bounce itself
    // is unaffected.
    ReplayBallContact *r = s_hooks.contactRecord ? s_hooks.contactRecord() : nullptr;
    if (!r) return;
    r->matrix = *matrix;
    r->contactMatrix = ball->contactMatrix;
    r->point = *point;
    r->velocity = *velocity;
    r->t = t;
    r->sidespin = side;
    r->topspin = top;
    r->flag = flag;
    r->valid = 1;
}
