// Pass targeting: for a man who could pass now, to whom and how hard. The
// receiver comes from the team-mates lying in the direction the pass is
// meant to go (or, for a human, from his selection record), the direction
// is moved around opponents that block it, and the distance becomes a kick
// from the mechanics distance table. One module pass result holds the
// outcome; every entry point overwrites it (except the two that take the
// caller's record), so its getters answer the frame's last computation.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/actions/KickExec.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct Footballer;

constexpr int PASSTARGET_TUNING_VALUES = 28;

// Match start: tuning defaults, derived values, the obstruction switch from
// "Check for obstructions", the result reset.
void PassTarget_Init();

// The entry points (each resets the module result first).
// Per frame for the man on the ball: current heading (or his pending
// action's direction), facing his end heading, turn class 0.
void PassTarget_UpdateForHolder(Footballer *holder);
// The man's frame step: only while the receiver's loose-turn flag is set;
// facing his current heading, the turn class from it.
void PassTarget_UpdateForFrameStep(Footballer *f);
// Along the team's stored through-shot heading (0 relative to its attack
// direction), turn class 0.
void PassTarget_UpdateForAI(Footballer *f);
// Along the given heading; the turn class from the final direction; returns
// the kicking-foot code recomputed for the final kick (also stored).
int PassTarget_EvaluateHeading(Footballer *f, float heading);
// For the on-ball evaluation, into the caller's records: no power; the turn
// class is KickExec_ClassifyTurn(facing, sector angle, mode).
void PassTarget_ComputeForOption(Footballer *f, float heading, float facing, int mode, int distanceKind,
                                 PassResult *out, KickMateGeometry *outMates, int useStick);
// A scratch computation along the heading for the set pieces.
void PassTarget_ProbeHeading(Footballer *f, float heading, int *outHasReceiver, int *outSlot);

// The even compass sector of the heading, or of the man's pending action
// direction when useStick is set and it is not zero.
int PassTarget_SectorForDirection(const Footballer *f, float heading, int useStick);

// The receiver search for sector `sector` into `out` (no power).
void PassTarget_ComputePass(int sector, Footballer *passer, KickMateGeometry *mates, int skipObstruction,
                            int distanceKind, PassResult *out);
// Fills the fans: active team-mates whose animation is free, inside the
// pitch, strictly between `minimum` and the kind's maximum (primary) or
// tuning 6 (secondary). Kinds 0..3; another kind has no primary candidates.
void PassTarget_BuildFans(PassFan *fan, const KickMateGeometry *mates, int sector, const Footballer *passer,
                          int distanceKind, float minimum);
// The receiver slot for the fans, -1 when none.
int PassTarget_ChooseReceiver(const PassFan *fan, const KickMateGeometry *mates, int sector, Footballer *passer);
// The best of the flagged candidates by angle and distance score, unblocked
// corridors first; -1 when none.
int PassTarget_ChooseFromFan(const int32_t *flags, int count, const KickMateGeometry *mates, int sector,
                             const Footballer *passer, int excludeKeeper);
// Always 0: a plain pass.
int PassTarget_ClassifyReceiver(const Footballer *passer, int receiver);
// The team-mate nearest the ball other than the passer and the keeper, -1
// when none.
int PassTarget_NearestToBall(const Footballer *passer);
// The power factor jittered by a failed roll of the passer's attribute
// (number): a random cut of up to min(1 % per metre, 25 %), not below 0.
float PassTarget_JitterPowerFactor(const Footballer *passer, int attribute, float distance, float factor);
// Fills the power, foot and kick of the module result.
void PassTarget_ComputePower(const KickMateGeometry *mates, Footballer *passer, int receiver, int turnClass);

// The opponents of the passer blocking the wedge of half angle `halfAngle`
// about the line, each as a segment of half width `width` across the line.
// Returns the count.
int PassTarget_CollectObstacles(ObstacleList *out, const Footballer *passer, float width, float halfAngle,
                                const PassLine *line);
// The nearest free direction off the line's direction within maxDeviation;
// the line's direction unchanged when both gaps are wider.
float PassTarget_FindGap(const ObstacleList *list, const PassLine *line, float maxDeviation);
void PassTarget_MakePassLine(PassLine *out, const PassAim *aim, const Vector4 *origin);
// The passer's direction error by attribute 8 (none with "Turfo Autopass").
float PassTarget_ApplyDirectionError(const Footballer *passer, float direction, int receiver, const PassAim *aim);
// The distance-based power level for a lead of the pass kind: the frames
// the moving-forward animation 929 takes to cover it, truncated; 0 when the
// animation is missing or does not move.
int PassTarget_LeadLevel(int passKind);

// The pass executor of codes 1 and 2: the pass animation by the current
// direction and foot, kick class 3, action kind 1, the current kick.
// Returns the animation (1452 none).
int PassTarget_ExecPass(ActionPlan *plan, BallState *ball, Footballer *f);
// The pass animation by the sector of the pass off the man's facing, the
// foot and (for two of the sectors) a skill draw; appended to the plan with
// `mode` as its force flag. Returns it (1452 for an odd sector).
int PassTarget_ChoosePassAnim(ActionPlan *plan, Footballer *f, float heading, int foot, int mode);
// After the pass chain fitted: the pass is in flight to the receiver, or
// (no receiver) the pass state is cleared and the plan's kick class is 5.
void PassTarget_StartPass(Footballer *f, ActionPlan *plan);
void PassTarget_QueuePass(Footballer *f, ManRef receiver);

// The module result.
const PassResult *PassTarget_GetResult();
const ManRef *PassTarget_GetReceiver();
float PassTarget_GetPassPower();
float PassTarget_GetDirection();
float PassTarget_GetAimDirection();
int PassTarget_GetTurnClass();
int PassTarget_GetPassKind();
int PassTarget_HasReceiver();
int PassTarget_GetFoot();
int PassTarget_WasDiverted();
// Fixed power (14) for the next computations.
void PassTarget_SetFixedPower(int on);

// The loft of every pass: 1 degree, in radians.
float PassTarget_GetDefaultLoft();
// The pass kick the set-piece aim tries for a power fraction: the largest
// pass power (40) scaled by the fraction, at the pass loft.
void PassTarget_Class11Kick(float value, float *outPower, float *outElevation);
// Tuning value 0..27 (0 for another index); the setter ignores another index
// and re-derives the dependent values in every case.
float PassTarget_GetTuning(int index);
void PassTarget_SetTuning(int index, float value);
void PassTarget_DeriveTuning();
// Derived: the fan score's angle and distance weights; the squares of
// tuning 7, 8, 9 and 10 (index 0..3; 0 otherwise).
float PassTarget_GetAngleWeight();
float PassTarget_GetDistanceWeight();
float PassTarget_GetSquaredTuning(int which);
// Spread 0..3 of tuning 19..22 as a random angle in [-spread, spread]; 0
// for another kind.
float PassTarget_RandomSpread(int kind);
// 1 when x is nearer the team's own goal than the reference.
int PassTarget_IsBehind(int team, float x, float reference);
// The obstruction switch (tests and tools may change it).
int PassTarget_GetObstructionSwitch();
void PassTarget_SetObstructionSwitch(int on);
