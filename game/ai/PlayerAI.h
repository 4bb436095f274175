// The per-man player AI: one record per footballer with his reach plan and
// the action he will play at the reach point, the one-planner-per-frame
// budget, each team's lead chaser, and the facts of the predicted ball path
// that the planners read.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"

struct Footballer;

// Scales the move executor applies to the man before he runs (when set).
struct PlayerAIMoveScales {
    int32_t set;
    float speed;  // Footballer_SetMoveSpeedScale
    float second; // Footballer_SetMoveScale2
};

// Height class 5 (and 0) is a ball met with a plain run.
constexpr int PLAYERAI_PLAIN_CLASS = 5;
// Plan kinds: the move the executor posts for the plan. An odd kind from 3
// to 13 is the start-now form of the even kind below it; 1..5, 10 and 11 go
// to the move target, the others to the reach point.
enum PlayerAIPlanKind {
    PLAYERAI_KIND_NONE = 0,
    PLAYERAI_KIND_FACE = 1,         // stand and turn to the heading
    PLAYERAI_KIND_STEP = 2,         // step towards the target
    PLAYERAI_KIND_STEP_NOW = 3,
    PLAYERAI_KIND_TURN_STEP = 4,    // turn step to the target and heading
    PLAYERAI_KIND_TURN_STEP_NOW = 5,
    PLAYERAI_KIND_WAIT = 6,         // receive where he stands
    PLAYERAI_KIND_WAIT_NOW = 7,
    PLAYERAI_KIND_RUN = 8,          // run to meet the ball
    PLAYERAI_KIND_RUN_NOW = 9,
    PLAYERAI_KIND_APPROACH = 10,    // reach the target at the heading
    PLAYERAI_KIND_APPROACH_NOW = 11,
    PLAYERAI_KIND_SPRINT = 12,      // sprint to meet the ball
    PLAYERAI_KIND_SPRINT_NOW = 13,
    PLAYERAI_KIND_SPRINT_TO_PATH = 14, // sprint as 12, chasing the path's end
    PLAYERAI_KIND_SPRINT_FAST = 15,
    PLAYERAI_KIND_TRAP = 16,
    PLAYERAI_KIND_UNREACHABLE = 17,
    PLAYERAI_KIND_FINISHED = 18,
};

struct PlayerAIRecord {
    PlayerAIMoveScales moveScales;
    ActionPlan plan;          // the action prepared for the reach point
    int32_t thought;          // his think ran this frame
    int32_t planStamp;        // frame counter at his last full reach plan
    int32_t fresh;            // from a brain-state entry until its handler ran
    int32_t reachable;        // a reach plan exists
    float timeToReach;        // ms
    int32_t reachIndex;       // reach point's index on the predicted path
    int32_t actionFrames;     // frames the planned action needs to its contact
    Vector4 reachPoint;
    int32_t planKind;         // 1..16 moves, 17 unreachable, 18 finished, 0 none
    int32_t plannedAnim;      // logical id, 1452 none
    int32_t assistCooldown;   // frames
    float ballHeading;        // the heading the ball comes from at the reach point
    float approachHeading;    // last leg of the approach
    Vector4 ballVelocity;
    int32_t heightClass;      // 0..5
    int32_t plannedThisEpisode;
    int32_t headingValid;
    float heading;            // adopted at the reach point
    int32_t crossingFlag;
    int32_t approachFrames;
    Vector4 moveTarget;
    int32_t extraFrames;
    int32_t team, slot;
    int32_t rememberedRequest;
    int32_t noPlan;
    int32_t waiting;
};

// The man's record by his team and slot; null for a man outside the store.
PlayerAIRecord *PlayerAI_GetRecord(const Footballer *f);
// The reset values: everything but the plan stamp, planned this episode,
// the ball and approach headings, the ball velocity and the identity.
void PlayerAI_ResetRecord(PlayerAIRecord *r);
// Stores a prepared plan into the record; the stored flag word keeps bits 0
// to 5 and 13 to 15 and carries start mode 1.
void PlayerAI_StorePlan(PlayerAIRecord *r, const ActionPlan *plan);
// Every record reset (the schedule's records-need-reset).
void PlayerAI_ResetAll();

// Match init: records reset with their identity, counters and plan stamps
// 0, the run measures and metrics taken, path facts and claim cleared.
void PlayerAI_InitAll();
// Frame start: frame counter + 1, planner claim cleared.
void PlayerAI_StartFrame();
// AI mode change: frame counter and every plan stamp 0.
void PlayerAI_ClearPlanStamps();
int PlayerAI_GetFrameCounter();

// The planning budget: one full reach plan per frame for computer men (not
// counting support men and human-controlled men), none while aftertouch is
// active, never twice for the man who claimed it.
int PlayerAI_MayPlan(const Footballer *f);
void PlayerAI_ClaimPlanner(const Footballer *f);

// Among the team's reachable men whose brain state shares a bit with the
// mask, the one with the smallest reach index below 128 (first in slot order
// on ties); null when none.
Footballer *PlayerAI_FindLeadChaser(int team, int32_t stateMask);
// The same over every man of the team with a brain state.
Footballer *PlayerAI_FindEarliestChaser(int team);
// Refreshes each team's lead chaser (states 1, 16, 256, 2048) at the start of
// the schedule run.
void PlayerAI_UpdateLeadChasers();
Footballer *PlayerAI_GetLeadChaser(int team);
// The first of the team's men (slot order) whose brain state is exactly the
// given one; null when none.
Footballer *PlayerAI_FindFirstInState(int team, int32_t state);

// Brain-state entries. ResetForState: reset, fresh, and with clearEpisode
// the full reach plan may run again in this state. ResetForHolder (entry into
// 32): only the reach plan's point, index (-1), time, reachable flag and
// planned animation are cleared.
void PlayerAI_ResetForState(const Footballer *f, int clearEpisode);
void PlayerAI_ResetForHolder(const Footballer *f);
// One man's record reset by his identity (brain state cleared).
void PlayerAI_ResetMan(int team, int slot);

// Job-end clears of the handlers. Finished: plan kind 18 and the assist
// cooldown cleared too; taken: plan kind 0; spent: the plan kind kept.
void PlayerAI_ClearFinished(PlayerAIRecord *r);
void PlayerAI_ClearTaken(PlayerAIRecord *r);
void PlayerAI_ClearSpent(PlayerAIRecord *r);

// The brain action hand-over (codes 261 to 264): the man's stored plan into
// the executor's plan; returns its planned animation (for 261 with a built
// chain, the chain's first animation), 1452 when he has no record.
int PlayerAI_HandOverAction(ActionPlan *plan, Footballer *f, int code);

// The reach target of the brain-state machine: the reach point, *outValid
// the reachable flag. One entry per state group (1; 2 and 4; 32).
void PlayerAI_GetReachTarget(const Footballer *f, Vector4 *out, int *outValid);
void PlayerAI_GetReceiverTarget(const Footballer *f, Vector4 *out, int *outValid);
void PlayerAI_GetLooseBallTarget(const Footballer *f, Vector4 *out, int *outValid);
void PlayerAI_GetHolderTarget(const Footballer *f, Vector4 *out, int *outValid);
// The reach index of the man's plan (0 for a man outside the store).
int PlayerAI_GetReachIndex(const Footballer *f);

// The remembered receiver of the team's last computer pass (-1 none).
int PlayerAI_GetPassReceiver(int team);
void PlayerAI_SetPassReceiver(int team, int slot);

// The run and sprint measures (a chain of 584, and of 574, at rate 1 for a
// man of 1.8 m) and the run and sprint metrics, taken at match init.
struct PlayerAIRunMetrics {
    float distance; // m
    float time;     // ms
    float speed;    // m per ms; 0 for an animation without time
};
const ChainMeasure *PlayerAI_GetRunMeasure(int sprint);
const PlayerAIRunMetrics *PlayerAI_GetRunMetrics(int sprint);

// Compatibility reads of the record for the match core and the control
// modules: the path frame kept for the holder's release (brain state 32),
// the plan kind, the reach-plan flag and the point his plan makes him face
// (the reach point while he has a reach plan).
int PlayerAI_GetReleaseFrame(const Footballer *f);
int PlayerAI_GetPlanKind(const Footballer *f);
void PlayerAI_SetPlanKind(const Footballer *f, int kind);
int PlayerAI_IsReachable(const Footballer *f);
void PlayerAI_SetReachable(const Footballer *f, int reachable);
int PlayerAI_GetLookTarget(const Footballer *f, Vector4 *out);
// Sets the reach point and the reach-plan flag (null clears both).
void PlayerAI_SetLookTarget(const Footballer *f, const Vector4 *target);

// The direction the man is to face (x, z; both 0 for none). Until the team
// AI chooses one, a man selected by a pad faces where its stick points.
void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out);
// The man judged to reach the loose ball first in a race between the two
// teams' chasers; null when no race is decided.
Footballer *PlayerAI_GetBallRaceWinner();

// The end of a man's play: an about-to-play man keeps his play when his
// buffered request for it takes, otherwise his play state is cleared.
void PlayerAI_DropStalePlay(Footballer *f);

// Per-match entries and steps called by the match handler.
void PlayerAI_ClearBallRace();
void PlayerAI_ClearAfterTouchLatch();
void PlayerAI_ClearPassReceivers();
void PlayerAI_RestartReset();
void PlayerAI_InitFrameConstants();
void PlayerAI_ControlGained();

// Per frame, from the per-team action update: the facts of the predicted
// ball path the planners read. The scan runs over points 1 to length - 1 and
// stops at the point after the first one off the pitch once the path has
// been on it.
void PlayerAI_UpdatePathFacts();
// 1 when a scanned point is higher than 2 m.
int PlayerAI_PathRisesAbove2();
// The index before the first turn from falling to rising (a bounce) while
// the ball has not settled; length - 1 when there is none.
int PlayerAI_GetFirstBounceIndex();
// The last scanned index on the pitch or before the path enters it (1 when
// none).
int PlayerAI_GetLastUsableIndex();
