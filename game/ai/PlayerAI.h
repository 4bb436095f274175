// The per-man player AI: one record per footballer with his reach plan and
// the action he will play at the reach point, the one-planner-per-frame
// budget, each team's lead chaser, and the facts of the predicted ball path
// that the planners read.
#pragma once
#include <climits>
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

// Reach planning: where on the predicted ball path a computer man can first
// be, by which run and how fast, stored in his player-AI record: the reach
// tests, the path search, the line crossings and the planners built on them.
struct Footballer;
struct Man;
struct ChainMeasure;

// One run or sprint animation as the man plays it: its distance, its time
// (animation ms) divided by his rate, speed (m/s) and speed squared.
struct PlayerAIMoveLeg {
    float distance;
    float time;
    float speed;
    float speedSq;
};

// A snapshot of a man taken for one reach test.
struct ManMotion {
    Footballer *man;
    Man *body;
    int anim;
    int airborne;    // animation property 9 or 11
    int flag3;       // animation property 3
    int canStartNow;
    Vector4 start;   // where he starts his run
    float startHeading;
    float startDelay; // ms of his current animation left when he cannot start now
    float contactTime; // ms, of the reference measure
    int contactFrames;
    PlayerAIMoveLeg sprint;
    PlayerAIMoveLeg run;
    float frameMs;
};

// The snapshot against a reference measure (the run or sprint measure).
void PlayerAI_BuildMotion(ManMotion *out, Footballer *man, const ChainMeasure *reference);

// Time-fitted scales for covering a squared distance in a time (ms). Run:
// 2 or 0; a null motion takes the run metrics with a top speed of 5.5 m/s.
// Sprint: 1 or 0, never for required speeds below 4.5 m/s.
int PlayerAI_FitRunScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion);
int PlayerAI_FitSprintScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion);

// What the point reach test tries, and how the man reaches the point.
enum PlayerAIReachTry { PLAYERAI_TRY_RUN = 0, PLAYERAI_TRY_SPRINT = 1, PLAYERAI_TRY_EITHER = 2 };
// STANDING: no run needed, he receives where he stands (the point reach
// test itself answers only NONE, RUN or SPRINT).
enum PlayerAIReachResult {
    PLAYERAI_REACH_NONE = 0,
    PLAYERAI_REACH_STANDING = 1,
    PLAYERAI_REACH_RUN = 2,
    PLAYERAI_REACH_SPRINT = 3,
};

// The point reach test for path index `index`: how he reaches it.
// PLAYERAI_TRY_EITHER tries a sprint, then a run. Outputs (may be null): the move scales and where his approach ends.
int PlayerAI_CanReachIndex(Footballer *man, int index, const ManMotion *motion, int kind, PlayerAIMoveScales *outScales,
                           Vector4 *outArrival);

constexpr int PLAYERAI_NO_INDEX = INT_MAX;

struct PathSearch {
    int found;
    int result; // the reach test's answer for the index (2 or 3)
    int index;  // PLAYERAI_NO_INDEX when not found
    Vector4 point;
    PlayerAIMoveScales scales;
    Vector4 arrival;
};
// The first reachable path index from `firstIndex` in steps of `step`,
// refined back by halving; not found leaves the man's own position.
void PlayerAI_SearchPath(PathSearch *out, Footballer *man, const ManMotion *motion, int step, int firstIndex);

// Where the path crosses one of the man's lines (his z line or his x line).
struct PathCrossing {
    int found;
    Vector4 point;
    Vector4 step;  // path point minus the previous one
    int index;
    float time;    // ms
    int approachFound;
    Vector4 approachPoint;
    int approachIndex;
    int lateral;   // the measure's contact offset x is not negative
};
// [0] his z line, [1] his x line.
void PlayerAI_FindCrossings(Footballer *man, PathCrossing out[2]);
// The crossing to plan by: 1 the z-line one (crossing flag 1), 0 the x-line
// one (flag 0), -1 none.
int PlayerAI_ChooseCrossing(const PathCrossing crossings[2]);

// Whether the man turns toward the point (the turn measured from `heading`)
// and runs there within `frames` frames.
int PlayerAI_CanTurnAndRun(const ManMotion *motion, float heading, const Vector4 *point, int frames);
// The stored crossing plan (plan kind 5): 1 when stored.
int PlayerAI_PlanByCrossing(Footballer *man, PlayerAIRecord *record, const PathCrossing *crossing, int crossingFlag);

// The ball's velocity and headings at the record's reach index; the approach
// heading runs from `from` to the reach point.
void PlayerAI_SetReachHeadings(PlayerAIRecord *record, const Vector4 *from);

struct ContactEntry;
struct ContactWindows;

// An approach built from one contact-window entry: where the man must stand
// so that the approach animation of the entry's band meets the ball there.
struct PlayerAIApproach {
    int found;
    float entryTime; // ms
    int entryIndex;
    Vector4 entryPosition;
    Vector4 approachPoint;
    int startIndex;  // entry index minus the animation's contact frames
    float startTime; // ms
    int lateral;     // the animation's contact offset x is not negative
    int crossingFlag;
};
void PlayerAI_BuildApproach(PlayerAIApproach *out, Footballer *man, const ContactEntry *entry);
// The stored approach plan (plan kind 11): 1 when stored.
int PlayerAI_PlanByApproach(Footballer *man, PlayerAIRecord *record, const PlayerAIApproach *approach);
// The stored search plan for one path index: 1 when he reaches it.
int PlayerAI_PlanBySearchAt(Footballer *man, PlayerAIRecord *record, int index);
// How a candidate approach is stored as a plan.
enum PlayerAIPlanBy { PLAYERAI_PLAN_BY_APPROACH = 0, PLAYERAI_PLAN_BY_CROSSING = 1, PLAYERAI_PLAN_BY_SEARCH = 2 };
// The window planner over window range w: the preference pairs of the order
// (1: by window, else the plain order), each entry planned by the kind. 1 when stored; the
// record's height class is then the entry's band.
int PlayerAI_PlanFromCandidates(int w, Footballer *man, const ContactWindows *windows, PlayerAIRecord *record,
                                int kind, int order);
// The paired walk over the man's two windows records: 1 when stored.
int PlayerAI_PlanPaired(Footballer *man, PlayerAIRecord *record, const ContactWindows *first,
                        const ContactWindows *second);

// The chase planner (brain states 2, 4, 256, 1024, 2048): 1 when the record
// now holds a reach plan.
int PlayerAI_PlanChase(Footballer *man, PlayerAIRecord *record);
// The first-touch variant (brain state 16) at the given path step: a
// crossing plan, an approach plan, or nothing (a search plan from the second
// windows record also answers the approach plan).
constexpr int PLAYERAI_FIRST_TOUCH_NONE = 2;
int PlayerAI_PlanFirstTouch(Footballer *man, PlayerAIRecord *record, int step);
// The receiver planner (brain state 1): 1 when the record now holds a reach
// plan; a receiver who cannot reach the ball gets plan kind 17.
int PlayerAI_PlanReceive(PlayerAIRecord *record, Footballer *man);
// The stored search plan from `firstIndex` in steps of `step`: 1 when found.
int PlayerAI_PlanBySearch(Footballer *man, PlayerAIRecord *record, int step, int firstIndex);

// The player AI's hands: it never moves a footballer itself but posts the
// movement codes that human control uses (plan kind -> code), executes a
// man's play option into an action plan, commits a played option, and hands
// an evaluated option over through brain action code 261.
struct Footballer;
struct Vector4;
struct ActionPlan;

// Executes plan kind 1..16 for the man: the kind's target, heading, scales
// and code (0, 17, 18 and others post nothing). A pending request other than
// 53, 54, 56 and 260 is dropped first. A human-controlled man under
// loose-ball assistance is only given his target and heading; kinds 12 to 15
// fall back to 8 or 9 without sprint energy or for a side a human selects
// without flag 9. `extraFrames` goes with the kind and changes nothing here.
// Returns the last code posted, 0 for none.
int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float heading,
                         const PlayerAIMoveScales *scales = nullptr, int extraFrames = 0);

// The assistance flags of the man (0x10 his team has the ball, 0x1 he is
// its receiver; else 0x4 his set piece; else 0x8 a loose high ball); 0 for a
// team without an active controller.
int PlayerAI_GetAssistFlags(const Footballer *f);

// Executes the man's play option into the plan; returns the option's
// animation, 0 when none (or for a human's option 2, which plays the power
// shot).
int PlayerAI_ExecutePlayOption(ActionPlan *plan, Footballer *f);
// The brain hands the man's play over: for a man playing (state 2) the
// option's follow-up (queued pass, shot watch, strike at goal ...), the
// team's chaser and keeper-mode flags cleared, the queued pass started; then
// his stale play dropped.
void PlayerAI_CommitPlay(Footballer *f, ActionPlan *plan);

// The evaluation's planned animation at its rate becomes the record's plan
// (fitted to the evaluation's time and heading with `fit`); an about-to-play
// man's play state advances.
void PlayerAI_StoreEvaluatedPlan(Footballer *f, PlayerAIRecord *r, int fit);
// Pending request cleared, code 261 posted, play committed.
void PlayerAI_HandOverEvaluated(Footballer *f, ActionPlan *plan);
// Guides the ball up or down (at most 2.5 m) to the contact height of the
// evaluation's planned animation by its contact time.
void PlayerAI_ScheduleBallGuide(Footballer *f);
// The approach animation of the record's height class appended to its plan.
// Returns the animation, 1452 for a record without one.
int PlayerAI_AddApproachAnim(PlayerAIRecord *r);
// The approach animation of a height class for a plan kind.
int PlayerAI_ApproachAnim(int planKind, int heightClass);

// Brain-state queries over the team's men.
int PlayerAI_AnyInState(int team, int32_t state);
int PlayerAI_AnyInMask(int team, int32_t mask);
Footballer *PlayerAI_FindFirstInMask(int team, int32_t mask);
int PlayerAI_AnyHasState(int team);

// The player AI's per-man thinks for the chase and the on-ball jobs, run by
// the brain-state machine for the man's brain state: each keeps the man's
// reach plan, moves him, prepares the action he plays at the reach point and
// hands it to the action executor (brain action codes 261 to 264) once the
// ball is his. Also the ball race between the two teams' chasers.
struct Footballer;
struct PlayerAIRecord;

// Brain sub-states of the player AI's jobs; 0 ends the job.
enum PlayerAISubState {
    PLAYERAI_SUB_NONE = 0,
    PLAYERAI_SUB_START = 1,
    PLAYERAI_SUB_RECEIVER_RUN = 2,
    PLAYERAI_SUB_TAKE = 3,    // first touch: take the ball
    PLAYERAI_SUB_GO = 4,      // first touch: go to the target
    PLAYERAI_SUB_SET_UP = 5,  // first touch: face the ball, plan the touch
    PLAYERAI_SUB_COLLECT = 6, // first touch: wait for the ball and evaluate
    PLAYERAI_SUB_ONE_TWO = 7,
};
struct ContactWindows;

// Played before the standing ball meeting when a receiver's pad is still.
constexpr int PLAYERAI_ANIM_STANDING_MEET_LEAD_IN = 382;

// Brain states 2, 4, 16 (with a reach plan), 256, 1024 and 2048.
void PlayerAI_ChaseThink(Footballer *f);
// Brain state 1: the receiver of a pass.
void PlayerAI_ReceiverThink(Footballer *f);
// Brain state 16 without a reach plan.
void PlayerAI_FirstTouchThink(Footballer *f);
// Brain state 32: the holder.
void PlayerAI_HolderThink(Footballer *f);
// Brain state 128, and the one-two run of the action update.
void PlayerAI_OneTwoThink(Footballer *f, int touchedLastFrame);
// Brain state 512: the man who has just touched the ball.
void PlayerAI_AfterTouchThink(Footballer *f);
// On entry into brain state 16: the man's first-touch target.
void PlayerAI_PickFirstTouchTarget(Footballer *f);

// The first-touch target a man runs to and the path step the ball is there.
void PlayerAI_GetFirstTouchTarget(const Footballer *f, Vector4 *outPoint, int *outFrames);
void PlayerAI_SetFirstTouchTarget(const Footballer *f, const Vector4 *point, int frames);
// 8 (a turning run) for a target within 6 m whose bearing from the man
// differs from the ball's first step by at least pi/8; otherwise 14.
int PlayerAI_FirstTouchMoveKind(const Vector4 *from, const Vector4 *to);

// Per frame: the men in brain state 16 with a reach plan, or in 256, whose
// play option is 9, 10 or 11.
void PlayerAI_CountOptionChasers();
int PlayerAI_GetOptionChaserCount();

// The taker of this frame: latched on the first decision, the answer is
// whether the man is it. The first-touch variant always answers true once
// its contest (if any) has latched a winner.
int PlayerAI_DecideTaker(Footballer *f, int evaluated);
int PlayerAI_DecideFirstTouchTaker(Footballer *f);
Footballer *PlayerAI_GetTaker();
int PlayerAI_GetRaceSideCode();
int PlayerAI_GetLastHeightClass();

// Settles the race between this man and the first opposing chaser (brain
// state 16 or 256); the loser's target moves beside the winner's.
void PlayerAI_RunBallRace(Footballer *f, PlayerAIRecord *r);
// True when a loses the duel to b (height and attributes 1 and 10, drawn).
int PlayerAI_Contest(const Footballer *a, const Footballer *b);
// The probability that a man whose strength exceeds his opponent's by x
// (x >= 0) wins a contest.
float PlayerAI_ContestWinChance(float x);

// Loose-ball assistance leaves the man (null: any man) of a team with a
// human pad to his player.
int PlayerAI_UseLooseBallAssist(const Footballer *f, int team);

// Prepares the action at the reach point into the record; 1 when stored.
int PlayerAI_PlanReachAction(Footballer *f, PlayerAIRecord *r, int playFlag, int raceWinner);
// Fits the record's plan to the reach point and takes the ball (code 262);
// 1 when control was granted.
int PlayerAI_TakeBall(Footballer *f, PlayerAIRecord *r, int fit, int note, int finish);
// The arrival check (and the loose-ball assist re-plan) of a chasing man.
void PlayerAI_CheckArrival(Footballer *f, PlayerAIRecord *r);
// No reach plan: towards the end of the ball path, or the idle action.
void PlayerAI_Idle(Footballer *f, PlayerAIRecord *r);
// The match statistic of a planned animation (0 when it counts none).
int PlayerAI_BallEventOfAnim(int anim);
void PlayerAI_CountPlannedStat(int anim);

// Whether the man's pending request fits his play option (withCode39: the
// receiver also accepts request 39 for option 2).
int PlayerAI_RequestMatchesOption(const Footballer *f, int withCode39);

// The receiver's turn state (armed by the receiver's entry under "Loose
// Turns"): started by his first turn.
int PlayerAI_IsTurnStarted();
int PlayerAI_GetAfterTouchLatch();

// Fits an action to the man's contact windows (entry bands 0 and 1); 1 when
// a plan was stored.
int PlayerAI_FitAfterTouch(Footballer *f, PlayerAIRecord *r, const ContactWindows *windows, int plays);
