// Shot aim: turns a decision to shoot into the kick of a shot. The aim point
// comes from the stick (or the computer's chosen sector), power and loft from
// the bar value through a two-segment curve that depends on the distance to
// goal, the error from a roll of the shooting attribute whose odds fall with
// distance. A completed stick-spin gesture bends the shot and re-aims it by
// simulating the curling ball.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/actions/KickAction.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct Footballer;
struct KickParams;

constexpr int SHOTAIM_TUNING_VALUES = 85;
// Side of the aim: toward z = +attack sign, the centre, toward z = -sign, none.
enum { SHOTAIM_SIDE_NEAR = 0, SHOTAIM_SIDE_CENTRE = 1, SHOTAIM_SIDE_FAR = 2, SHOTAIM_SIDE_NONE = 3 };

// Match start: side none, tuning defaults and what derives from them, the
// predicted goal-line point forgotten.
void ShotAim_Init();
// The shot tuning value i (0..84); 0 for another index.
float ShotAim_GetTuning(int i);
// Sets value i and re-derives; other indices are refused (1), 0 when set.
int ShotAim_SetTuning(int i, float value);

// The aim target for a sector (16: by the stick, else the end heading); also
// kept as the module's aim target and side.
void ShotAim_ComputeTarget(Footballer *f, ShotAimTarget *out, int sector);
// Moves a centre aim across the shot line away from the keeper, or to the
// goal centre when the shooter is already past him.
void ShotAim_AwayFromKeeper(Footballer *f, Vector4 *target);
// The curve pair (power fraction, elevation fraction) of a bar value at a
// distance from goal; also kept as the module's last pair.
void ShotAim_BarCurve(float bar, float distance, float *outPower, float *outElevation);

// Fills the plan's kick for a shot; returns the kick animation (kind 0), 1452
// for the other kinds. Kind 0 a shot, 1 and 2 the computer's other shots, 3
// from the strike at goal.
// `attribute` is the shooting attribute value (0..100); the elevation is
// read for kinds 1 and 2 only.
int ShotAim_AimShot(ActionPlan *plan, BallState *ball, Footballer *f, int attribute, float barValue, int kind,
                    float elevation, const ShotAimTarget *aim, int mode);

// The set-piece penalty's kick: struck along the direction with the power
// of the bar, low (1 degree). Until the penalty's own aim is built this is
// the open-play penalty shot's power without its spread.
void ShotAim_PlanPenalty(KickParams *out, const Footballer *f, float barValue, float direction);

// The bar value the computer should use for a shot from where he stands.
float ShotAim_BarForDistance(Footballer *f, int attackSign, int chipMargin);
// The human taker's direct free kick; opens the free-kick aftertouch.
void ShotAim_FreeKickShot(ActionPlan *plan, Footballer *f);
// Free-kick power and elevation of a bar value.
void ShotAim_SetPieceCurve(float bar, float *outPower, float *outElevation);
// (power - minimum) / (maximum - minimum) of the normal shot; 0 when the
// span is nil.
float ShotAim_PowerToFraction(float power);

// ---- pieces of the aim, for the kick tool and the tests ------------------------

// Simulates the kick from the ball's place; when the ball reaches a goal line
// (within 256 steps), *outAngle is the angle at the shooter between the
// target and the crossing point (negative for negative sidespin) and 1 is
// returned; else 0.
int ShotAim_SimulateBend(const BallState *ball, const Footballer *f, const KickParams *kick, const Vector4 *target,
                         float *outAngle);
// Whether the end heading lies within the wide goal-line span; when it does,
// *outDirection points a random 1.5..2 m inside the post of the side.
int ShotAim_InsidePostTarget(Footballer *f, int side, float *outDirection);
// A shooter facing away: power, elevation and a turned direction from the bar.
void ShotAim_AimFromBar(Footballer *f, float bar, float direction, float *outPower, float *outElevation,
                        float *outDirection);
// Ball motion toward or away from the shooter, and an animation facing the
// goal mouth, adjust the elevation and power.
void ShotAim_AdjustForBallAndGoal(const BallState *ball, Footballer *f, float *power, float *elevation);
// The direction from the ball at the kick's contact to where the shot line
// meets the goal line (kept as the predicted goal-line point).
float ShotAim_DirectionAtContact(Footballer *f, int anim, float direction);
// Side of the free kick from the stick, and the direction from the ball to
// the matching point of the goal line.
int ShotAim_StickSideFromBall(Footballer *f, float *outDirection);

// The accuracy odds (low, high as fractions) at a distance from goal.
void ShotAim_AccuracyOdds(float distance, float *outLow, float *outHigh);
// The kick animation's power mask of a shot power: 1 up to kick tuning value
// 0, 4 from value 1, else 2.
int ShotAim_PowerMask(float power);
// Takes points off the attribute (kept 0..100) and percent off the power
// (kept 0..200).
void ShotAim_Penalise(int *attribute, float *power, float points, float percent);
// The points and percent of the penalty scaled by attribute 9 (0..100).
void ShotAim_PenaliseByAttribute9(int attribute9, float *outPoints, float *outPercent);

// Module state read by others.
int ShotAim_GetSide();
const Vector4 *ShotAim_GetAimPoint();
const Vector4 *ShotAim_GetGoalLinePoint();
void ShotAim_GetLastCurve(float *outPower, float *outElevation);
// The team's shot heading for through shots, as a pitch heading: its stored
// value (0) taken relative to the team's attack direction.
float ShotAim_GetTeamShotHeading(int team);
// The attribute value of the last aim (for the keepers).
int ShotAim_GetAttribute();
