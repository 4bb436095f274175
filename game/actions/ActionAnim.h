// Turn, step and receive animation choice by angle and distance: the step
// tables measured at match init, the executor handlers of the receive and
// turn codes (99 to 112, 127 to 132), the steps toward a point (113, 114),
// the turn steps (115, 116) and the turn to the target (118).
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/actions/Receive.h"

#include <cstdint>

struct ActionPlan;
struct Footballer;

// The long and short steps toward a target on the positive or the negative
// side of the heading (the first and fifth of the step tables).
constexpr int ACTIONANIM_LONG_STEP_POS = 351;
constexpr int ACTIONANIM_LONG_STEP_NEG = 352;
constexpr int ACTIONANIM_SHORT_STEP_POS = 335;
constexpr int ACTIONANIM_SHORT_STEP_NEG = 336;
// The moves whose arcs give the wide turn radius (the largest of them) and
// the plain turn radius.
constexpr int ACTIONANIM_WIDE_TURN_FIRST = 203;
constexpr int ACTIONANIM_WIDE_TURN_LAST = 206;
constexpr int ACTIONANIM_PLAIN_TURN = 169;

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

int ActionAnim_ExecReceive(ActionPlan *plan, Footballer *f, int code);
struct PassResult;
// A pass result cleared before the on-ball evaluation computes a pass
// variant: kick 0, no receiver, turn class 4, pass kind 3, foot code 4.
void ActionAnim_ResetPassResult(PassResult *r);
// The turn test and choice of the receive executor.
int ActionAnim_IsWithinTurnRange(const RunMoveState *state);
int ActionAnim_ChooseReceiveOrTurn(ActionPlan *plan, Footballer *f, RunMoveState *state, int kind);
int ActionAnim_ChooseFacingStep(ActionPlan *plan, Footballer *f, const RunMoveState *state);
int ActionAnim_ChooseStepTowards(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_ChooseTurnStep(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_TurnToTarget(ActionPlan *plan, Footballer *f);
