// Running and dribbling: the pace model, the movement handler (free run,
// dribble touches, the loose-ball dribble), the sprint-turn animation maps,
// the turn on the spot, the fixed handlers and the dribble heading request.
// The hold switch, triggers and counters the match tick refreshes are kept.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/actions/Receive.h"

#include <cstdint>

// Per-match entries called by the match handler.
struct Footballer;

// The run variants: the ids 1300..1341 ending in 0 or 1.
constexpr int RUN_ANIM_VARIANT_FIRST = 1300;
constexpr int RUN_ANIM_VARIANT_LAST = 1341;
// The sprint turns, and the one a step with no mapping of its own gets.
constexpr int RUN_ANIM_SPRINT_TURN_FIRST = 1183;
constexpr int RUN_ANIM_SPRINT_TURN_LAST = 1218;
constexpr int RUN_ANIM_SPRINT_TURN_DEFAULT = 1183;
// The turns on the spot, by the angle they turn (nearest 45 degrees).
constexpr int RUN_ANIM_SPOT_TURN_0 = 924;
constexpr int RUN_ANIM_SPOT_TURN_45 = 927;
constexpr int RUN_ANIM_SPOT_TURN_90 = 928;
constexpr int RUN_ANIM_SPOT_TURN_135 = 925;
constexpr int RUN_ANIM_SPOT_TURN_180 = 926;
// The second and third of the four fixed turns (1054..1057).
constexpr int RUN_ANIM_FIXED_TURN_B = 1055;
constexpr int RUN_ANIM_FIXED_TURN_C = 1056;
// The footed step (its second form for a reception class other than 0),
// and the follow-up after a property-41 animation.
constexpr int RUN_ANIM_FOOTED = 1120;
constexpr int RUN_ANIM_FOOTED_OTHER_CLASS = 1121;
constexpr int RUN_ANIM_FOOTED_FOLLOW = 11;
constexpr int RUN_ANIM_FOOTED_FOLLOW_OTHER_CLASS = 12;
// The kicked touch that kicks softer when the man is not dribbling.
constexpr int RUN_ANIM_SOFT_KICKED_TOUCH = 154;
// The one animation whose settle move depends on its mirroring.
constexpr int RUN_ANIM_MIRROR_SETTLED = 1548;

// 1 when the man's current animation is one of the special runs (1300,
// 1301, 1303, 1304, 1310-1313, 1320-1323, 1330-1333, 1340, 1341: run
// variants and their neighbours).
int Run_IsSpecialRunAnim(const Footballer *f);

// The man's pace: base + stat x effect for sprinting or running, with or
// without the ball (a man holding the ball for his side counts as
// dribbling), times his injury multiplier and the master pace tweak.
float Run_GetPaceFactor(const Footballer *f, int sprint, int dribble);
// The pace mapped for the power of running touches (sprint or not).
float Run_GetTouchPaceFactor(const Footballer *f, int sprint);
// 1, or the minor or major injury multiplier by the man's injury state.
float Run_GetInjuryFactor(int team, int slot);
// The man's animation speed becomes his running pace.
void Run_SetRunAnimSpeed(Footballer *f);
// What the player AI scales the contact data of property-50 animations by.
float Run_GetProperty50Scale();

// Sprint turns: the sprint-turn animation for a chosen step (0 stays 0);
// for a man whose pad slot is in control mode 1 a second map applies.
// *changed (may be null) tells whether the animation changed.
int Run_MapSprintTurnAnim(const Footballer *f, int anim, int *changed);
int Run_MapSprintTurnAnimHuman(int chosen, int mapped);
int Run_IsSprintTurnAnim(int anim);
// The sprint-turn mode is on only while a sprint-turn step is chosen.
int Run_IsSprintTurnMode();
void Run_SetSprintTurnMode(int on);

// The turn-on-the-spot animation for the angle between heading and stick.
int Run_TurnAnimForAngle(float angle);

// The dribble heading request read by the animation set-up.
void Run_SetDribbleTurnTarget(float heading);
float Run_GetDribbleTurnTarget();
int Run_HasDribbleTurnTarget();
int Run_IsDribbleTurnRequested();
void Run_ClearDribbleTurnFlag();
void Run_ClearDribbleTurnTarget();
// The dribble step's touch: whether the step was forced (the dribble steps
// are not built yet: no step is) and the pace the touch's power is scaled
// by (the running touch mapping).
int Run_IsStepForced(const Footballer *f);
float Run_GetTouchPace(const Footballer *f);
// The signed offset (-7 to 8) of the angle's 8-way compass sector from
// straight ahead (sector 4).
int Run_TurnSectorDelta(float angle);
// Match init: the dribble turn budget back to 0 (not started) when the
// lose-ball-on-turns switch is on.
void Run_ResetTurnBudget();
// 0 not started, -1 exhausted (the ball is lost).
float Run_GetTurnBudget();
// One dribble step turning by `turn` rad: a budget not started is set from
// the mean of the man's pace and dribbling; else a turn over 0.35 rad is
// taken from it, and a budget at or below 0 becomes -1. Returns the budget.
float Run_SpendTurnBudget(const Footballer *f, float turn);
void Run_ClearSprintTurnMode();
void Run_ResetLooseTouchTimers();
void Run_Reset();

// The hold switch and its two hold triggers and counters, refreshed by the
// match tick (a counter is 25 after its trigger, then counts down to 0).
int Run_IsHoldSwitchOn();
void Run_SetHoldSwitch(int on);
void Run_RaiseHoldTrigger(int index);
// Returns whether trigger `index` (0 or 1) was raised and clears it.
int Run_TakeHoldTrigger(int index);
int Run_GetHoldCounter(int index);
void Run_SetHoldCounter(int index, int value);

// Per-team loose-touch timers: a team marked during a frame runs for 25
// ticks from the next update; the reset clears marks and timers.
void Run_UpdateLooseTouchTimers();
void Run_MarkLooseTouch(int team);
int Run_IsLooseTouchActive(int team);
void Run_ClearLooseTouch(int team);

struct Footballer;
struct BallState;
struct ActionPlan;
struct Vector4;

// One movement request.
struct MoveRecord {
    int32_t anim;
    int32_t kind; // locomotion kind of the code (5 sprint)
    int32_t dribble;
    int32_t directed;
    int32_t hasTarget;
    float startHeading;
    float targetHeading;
    int32_t startSector;
    int32_t targetSector;
    int32_t choiceSector; // the receive choice's sector offset
    int32_t choiceValue;
    int32_t touchKickValue; // reception class of the chosen step
    float headingToTarget;
};

// Fills the kind, flags and the heading to the target (0 without one or
// for a target on the man); with lose-ball-on-turns on and nobody on the
// ball the turn budget starts over.
void Run_SetMoveTarget(MoveRecord *move, const Footballer *f, int code, int dribble, int directed, int hasTarget,
                       const Vector4 *targetPoint);
// The handler of the movement codes (hasTarget: the ball is the target):
// pace, auto home for the selected defender, then Run_ExecMove.
int Run_HandleMove(ActionPlan *plan, BallState *ball, Footballer *f, int code, int hasTarget);
// The step for a filled move record: free run, dribble touch or loose-ball
// dribble; start mode and the pace applied to the step's length.
int Run_ExecMove(ActionPlan *plan, Footballer *f, int code, MoveRecord *move);
int Run_RunFree(ActionPlan *plan, Footballer *f, int code, MoveRecord *move);
int Run_DribbleTouch(ActionPlan *plan, Footballer *f, int code, MoveRecord *move);
int Run_LooseBallDribble(ActionPlan *plan, Footballer *f, int code, MoveRecord *move);
// A pending animation speed factor divides the length of the plan's
// parameters (taken from the move's animation when absent) and is reset to 1.
void Run_ApplyAnimSpeedOverride(ActionPlan *plan, Footballer *f, int move);
// Brain state 16 sub-state 5: a turn on the spot toward the stick, played
// only when it ends within the on-ball target distance of the man's target.
int Run_TurnOnSpot(ActionPlan *plan, Footballer *f);
// Codes 83 and 84: the sprint-turn step.
int Run_ExecSprintTurn(ActionPlan *plan, BallState *ball, Footballer *f);
// Code 109: the receive module's trap, played at the sprint pace, facing
// the end heading's sector.
int Run_ReceiveTrap(ActionPlan *plan, BallState *ball, Footballer *f);
// Auto home: whether the man (defending, his side's selected man) is
// steered onto the ball, and the steering itself.
int Run_ShouldAutoHome(const Footballer *f);
void Run_AutoHome(Footballer *f);
// The frames ahead on the predicted path that auto home aims at.
int Run_AutoHomeFrames(float distance);
// Property 92: the length divided by the man's sprint pace.
void Run_ScaleSprintAnim(ActionPlan *plan, Footballer *f, int anim);
struct ActionChainEntry;
// The same for a chain entry.
void Run_ScaleSprintEntry(ActionChainEntry *entry, Footballer *f, int move);
// The dribble touch's headings: the end heading's sector angle, and the
// stick's direction (the end movement sector's angle without a stick or for
// codes 83 and 84), both snapped to 16 sectors.
void Run_TouchHeadings(const Footballer *f, int code, const Vector4 *stick, float *start, float *target);
// The touch between those headings: the receive choice's step, the touch or
// kicked-touch set-up and the record's sectors. Answers the touch's move.
int Run_ChooseDribbleTouch(ActionPlan *plan, Footballer *f, MoveRecord *move, float start, float target);
// The player AI's dribble touches: kick class 1, a move record for the
// code's locomotion kind, then the touch toward the stick, or from one
// heading to another. Answer the touch's move.
int Run_PlanDribbleTouch(Footballer *f, ActionPlan *plan, const Vector4 *stick, int code);
int Run_PlanTouchToward(Footballer *f, ActionPlan *plan, const Vector4 *stick, float from, float to, int code);

struct ActionChain;
struct Vector4;
// Every handler here answers the move the footballer plays (1452 none); a
// substituted working copy rides in the plan's parameters.
// The fixed run handlers: the settle choice's context flag (a receive turn on the spot) is
// not used yet: it settles as without it.
int Run_FinishThenPlay(ActionPlan *plan, Footballer *f);
int Run_PlayStepAnim(ActionPlan *plan, Footballer *f);
int Run_TurnTowards(ActionPlan *plan, const Vector4 *ballPosition, Footballer *f);
int Run_FaceAndIdle(ActionChain *chain, const Vector4 *ballPosition, Footballer *f);
int Run_ChooseSettleAnim(ActionPlan *plan, const Vector4 *ballPosition, Footballer *f, int contextFlag);
int Run_PlayFootedAnim(ActionPlan *plan, Footballer *f);
// The plan's start mode for a move: 1 (at once) for codes 77, 97, 122 to
// 125, 131 and 132, after an animation with property 4, 9, 11 or 36, or
// when the new animation brings property 25 the current one lacks; else 5
// (follow the current animation).
void Run_SetStartMode(ActionPlan *plan, int code, int currentAnim, int newAnim);
// The heading a new move is chosen from (end heading, or the current one
// when the move cuts the current animation off).
float Run_ChoiceHeading(const Footballer *f, int code);
// A length divided by a pace, at least 1; a pace at or below 0 leaves it.
uint32_t Run_ScaleLength(uint32_t frames, float pace);
// The AI's stop: 225 after a property-9 animation, 221 after property 10,
// else the settle choice.
int Run_ChooseStopAnim(ActionPlan *plan, Footballer *f);

// ---- turn, step and receive choice by angle and distance ----------------------
// The step tables measured at match init, the receive turns and their
// tables, and the contact variants of what a move plays.

struct ActionPlan;
struct Footballer;

// Where a man will start his next step from and how he stands there.
struct RunMoveState {
    ReceiveContext context;
    float moveDirection;
    float directionToTarget;
    float heading;
    Vector4 origin;
    Vector4 offset; // target - origin
    float distanceSq;
    int32_t flag9, flag11, flag12, flag15, flag41;
    int32_t currentAnim;
    int32_t mirrored;
    float length;
    int32_t receptionClass;
    int32_t tableSelector;
    int32_t canStartNow;
    int32_t defendFlag;  // codes 128 to 132
    int32_t facingFlag;  // codes 102 and 103
};

// Match init: the step tables, turning radii and the step split.
void Run_InitStepTables();
// The turn tables A and B, built at match init (after the step tables) from
// the first man of team 0: for each class, kind, 16-way direction and
// reception class, the receive turn chosen toward a point 1000 m away.
void Run_BuildTurnTables();
int Run_HasTurnTables();
// The step of an 8-way index (16-sector even index / 2): long 351, 348, ...;
// short 335, 332, ...; and their reaches (planar root length x 2 or x 2.5).
int Run_GetLongStep(int index);
int Run_GetShortStep(int index);
float Run_GetLongStepReach(int index);
float Run_GetShortStepReach(int index);
float Run_GetWideTurnRadiusSq();
float Run_GetPlainTurnRadiusSq();
float Run_GetStepSplit();
float Run_GetStepSum();
// The long step's root displacement scaled to the step sum.
Vector4 Run_GetLongStepVector();
// |distance / turn| of a move; 0 for a move without turn.
float Run_TurnRadius(int move);

void Run_GetMoveState(Footballer *f, const Vector4 *target, RunMoveState *state, int kind, int code);
int Run_ChooseReceiveTurn(Footballer *f, ActionPlan *plan, RunMoveState *state, int kind);
int Run_ChooseTurnOnSpot(const RunMoveState *state, ActionPlan *plan);

// Contact variants: the band (0..11, 12 none) of an opponent within 1.2 m
// by his angle from the man's heading, and the run animation (1222 to 1229)
// that replaces a run when he is at the man's shoulder (0 none).
int Run_OpponentBandForAngle(float degrees);
int Run_OpponentBand(const Footballer *f);
int Run_SubstituteForOpponent(const Footballer *f, int receptionClass, int runFlag, int sprintFlag, int ballSide,
                              int sectorOffset, int anim);
int Run_SubstituteForBand(int band, int receptionClass, int runFlag, int sprintFlag, int ballSide, int sectorOffset,
                          int anim);
// The contact variant (an animation, 0 none) of what a move plays.
int Run_ContactVariantOf(const Footballer *f, int move, int receptionClass, int runFlag, int sprintFlag, int ballSide,
                         int sectorOffset);
// A variant rides in the plan and the move stays the handler's answer: the
// move table need not name the variant. The parameters take the variant's
// copy; with keepPlacement they keep the displacement, turn and facing a
// handler already gave them. A chain entry keeps its placement the same way.
struct ActionChainEntry;
void Run_PlaceVariantInParams(ActionPlan *plan, int move, int variant, int keepPlacement);
void Run_PlaceVariantInEntry(ActionChainEntry *entry, int variant);

// One turn table entry: the chosen move, its animation, the copy's length,
// negated turn, displacement and runtime flags (and facing override).
struct TurnTableEntry {
    int32_t chosen;
    int32_t resolved;
    int32_t length;
    float negatedTurn;
    float displacementX;
    float displacementZ;
    uint32_t runtimeFlags;
    float facing;
};
// The entry for a state (its class, the direction of the target from its
// heading, its reception class) of table 0 (A) or 1 (B), kind 0 or 1; null
// when the tables are not built or the entry plays nothing.
const TurnTableEntry *Run_TableStep(const RunMoveState *state, int kind, int table, uint32_t *classBits);
// Advances a state by a table entry toward the target.
void Run_ApplyTableStep(RunMoveState *state, const Vector4 *target, const TurnTableEntry *entry, uint32_t classBits);
// Table B for a man who is not a pad's active man, is running or has a
// brain state, else A, for the next estimates; the release lets the state's
// selector choose again.
void Run_SelectTurnTableFor(const Footballer *f);
void Run_ReleaseTurnTable();

// How long a man needs to face a target: up to 5 steps while the time stays
// below the limit, a real turn inside the turn range and the turn table's
// entry otherwise. 1 when he ends within 5 degrees of the target with a
// finishing animation (property 13 for codes 106 to 108, else 14).
struct TurnEstimate {
    float time;
    float direction;
    Vector4 position;
};
int Run_EstimateTurnTime(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code);
// The same choosing every step for real (what the tables stand in for).
int Run_EstimateTurnTimeChosen(Footballer *f, const Vector4 *target, TurnEstimate *out, float timeLimit, int code);
