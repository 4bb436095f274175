// Kick actions: crosses, shots, volleys, headers and strikes. Each turns an
// executed code into the plan's kick (power, elevation, direction, spins),
// its kick class and action kind, and appends the kick animation; the ball
// is kicked later, at the animation's contact frame.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct BallState;
struct ActionPlan;
struct KickParams;
struct Man;

// The shot aim record the shot aiming fills: direction (radians) and target
// point.
struct ShotAimTarget {
    float direction;
    int32_t words[3];
    Vector4 point;
};

// How a shot is struck.
enum ShotAimMode { SHOTAIM_MODE_NORMAL = 0, SHOTAIM_MODE_LOW = 1, SHOTAIM_MODE_CHIP = 2, SHOTAIM_MODE_STRIKE = 3 };

// The strikes: to side A or B (their special forms after a property 9-11
// or special run animation), and straight ahead (the second for a current
// reception class of 1).
constexpr int KICKACTION_ANIM_STRIKE_SIDE_B = 911;
constexpr int KICKACTION_ANIM_STRIKE_SIDE_A = 912;
constexpr int KICKACTION_ANIM_STRIKE_SIDE_A_SPECIAL = 915;
constexpr int KICKACTION_ANIM_STRIKE_SIDE_B_SPECIAL = 916;
constexpr int KICKACTION_ANIM_STRIKE_STRAIGHT = 917;
constexpr int KICKACTION_ANIM_STRIKE_STRAIGHT_CLASS1 = 918;
// The dribble touches that post the kicked dribble touch (action 97); the
// second is the stand a still stick gives.
constexpr int KICKACTION_ANIM_DRIBBLE_TOUCH_A = 582;
constexpr int KICKACTION_ANIM_DRIBBLE_TOUCH_B = 583;
// A dribble step that is played as the second standing receive.
constexpr int KICKACTION_ANIM_STANDING_DRIBBLE_STEP = 14;

void KickAction_Init();
void KickAction_InitHook();
// Every dribble touch record to {0, 0, 1, 0}: the next dribble step touches.
void KickAction_ResetTouchRecords();
void KickAction_ResetTouchRecord(int team, int slot);
void KickAction_Reset();
void KickAction_FrameStart();
void KickAction_RestartReset();

// Cross codes 10, 11, 13, 14 and the computer's 25, 26, 27: returns the kick
// animation.
int KickAction_Cross(ActionPlan *plan, BallState *ball, Footballer *f, int code);
// Codes 15/16 for a human with the bar, 50/51: returns the kick animation.
int KickAction_PowerShot(ActionPlan *plan, BallState *ball, Footballer *f);
// Codes 19..24: returns the strike animation (911..918); *outValue the angle
// from the striker to the opposing keeper.
int KickAction_Strike(ActionPlan *plan, float *outValue, BallState *ball, Footballer *f);
// After a fitted strike: the keepers are warned of a shot when the opposing
// keeper is within 8 m.
void KickAction_StrikeAtGoal(float *value, BallState *ball, Footballer *f);
// Code 96: a first touch toward the stick when it points within pi/8 of the
// facing. Returns the kick class given (0 none).
int KickAction_FirstTouchDirection(ActionPlan *plan, BallState *ball, Footballer *f);
// A human taker's penalty in the shoot-out; returns the kick animation.
int KickAction_PenaltyShot(ActionPlan *plan, BallState *ball, Footballer *f);
// The computer's volley and header options: the plan's kick only.
void KickAction_Volley(ActionPlan *plan, Footballer *f);
void KickAction_Header(ActionPlan *plan, Footballer *f);

// The direction moved into the first allowed turn class (flags bit per
// class) at or below its own: facing + (pi/2 - arc start) for a kicker at
// z >= 0, the other way otherwise.
float KickAction_PickShotSector(const Footballer *f, float direction, int allowed);
// The shot, volley (kind 1) or header (kind 2) kick of a man; foot code and
// cross flag as the foot choice gives them.
void KickAction_ComputeShot(Footballer *f, KickParams *out, int *outFoot, int *outCrossFlag, int kind);

// Cross pieces.
// The cross depth of index 2..4 (absolute, metres); 0 outside.
float KickAction_GetCrossDepth(int index);
void KickAction_SetCrossDepths(int attackSign);
const Vector4 *KickAction_GetCrossTarget();
// The target x pulled toward a kicker beyond it.
float KickAction_PullCrossTarget(float kickerX, float targetX, int attackSign);
// The code's cross distance range (0, 0 for a code that crosses nothing).
void KickAction_GetCrossRange(int code, float *low, float *high);
float KickAction_CrossCurve(float p, float a, float b);
float KickAction_CrossCurveInverse(float r, float a, float b);
// The bar value 0..1 for a wanted cross distance; 0 for a code without a
// range.
float KickAction_CrossPowerForDistance(int code, float distance);
// The kick error by turn class and attribute 8; returns the angle error
// (radians). The plan's direction word and power take it.
float KickAction_ApplyKickError(Footballer *f, ActionPlan *plan, float direction);
// The power and angle error ranges of a turn class at an attribute.
void KickAction_KickErrorRange(int turnClass, int attribute, float *power, float *angleDeg);

// a + b through a binary angle.
float KickAction_AddAngles(float a, float b);
// a + rand() mod (b - a + 1); a when b < a.
int KickAction_RandomRange(int a, int b);

// Dribble touch records: brain flag, no-touch flag, counting, counter.
struct KickTouchRecord {
    int32_t brain, noTouch, counting, counter;
};
const KickTouchRecord *KickAction_GetTouchRecord(int team, int slot);

// The ball-play look flag of a Man, per frame.
void KickAction_UpdateManLookFlag(Man *man);
int KickAction_IsBallPlayAnim(int anim);

float KickAction_GetTuning(int index);
void KickAction_SetTuning(int index, float value);

// The cross's final direction: the predicted ball at the chosen animation's
// contact (after a lead-in) toward the cross target, plus the offset.
float KickAction_CrossDirectionAtContact(int anim, float offset);

// A dribble step's touch (dribble animations only): whether the step kicks
// the ball by the man's touch record and the animation's touch properties;
// a touch fills the plan with the dribble kick. Returns the animation to
// play (1223 in place of 14).
int KickAction_DribbleTouch(int anim, ActionPlan *plan, Footballer *f, int mirrored, int sector, int half);
// The dribble kick of an animation's row and half along a sector.
void KickAction_SetDribbleKick(ActionPlan *plan, int anim, int sector, int half);
// The chain rate of an animation by attribute 9 (inverted for a keeper); the
// animation's info is loaded into the plan with its frames divided by it.
float KickAction_SetAnimRateByAttribute(int anim, ActionPlan *plan, Footballer *f);

// Small helpers.
int KickAction_HolderHasFlag42(const Footballer *f);
int KickAction_StandAnimForStick(const Footballer *f);
void KickAction_RequestForStandAnim(int anim, Footballer *f);
void KickAction_OnHolderFlag42(Footballer *f);
int KickAction_IsZeroVector(const Vector4 *v);
// The plan reset before every action.
void KickAction_ResetActionPlan(ActionPlan *plan);
