// The per-man player AI. A stand-in until the team AI is built: no man has an
// AI record, the release frame is 0, and its entries, called by the match
// handler, do nothing, except that the facts of the predicted ball path and
// each man's plan kind and reach-plan flag are kept (none until the planner
// sets them; cleared at match init and at every restart).
#pragma once
#include <cstdint>

struct Footballer;
struct Vector4;

struct PlayerAIRecord {
    int32_t flag;
    int32_t hasInterceptPlan; // an interception plan is held
    int32_t interceptFrame;   // the path frame at which it meets the ball
};

// The direction the man is to face (x, z; both 0 for none). Until the team
// AI chooses one, a man selected by a pad faces where its stick points.
void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out);

// The man's AI record, or null when he has none.
PlayerAIRecord *PlayerAI_GetRecord(const Footballer *f);
// The man judged to reach the loose ball first in a race between the two
// teams' chasers; null when no race is decided.
Footballer *PlayerAI_GetBallRaceWinner();

// The path frame that the man's AI record keeps for his release of the ball
// (brain state 32).
int PlayerAI_GetReleaseFrame(const Footballer *f);

// The move kind of the man's plan (1..16, 17 unreachable, 18 job finished),
// 0 for none or a man outside the store.
int PlayerAI_GetPlanKind(const Footballer *f);
void PlayerAI_SetPlanKind(const Footballer *f, int kind);
// 1 while the man has a reach plan.
int PlayerAI_IsReachable(const Footballer *f);
void PlayerAI_SetReachable(const Footballer *f, int reachable);
// The point the man's plan makes him face when he plays the ball; 1 with it
// in *out while his record holds one. Kept until his record is reset.
int PlayerAI_GetLookTarget(const Footballer *f, Vector4 *out);
void PlayerAI_SetLookTarget(const Footballer *f, const Vector4 *target); // null clears

// The record reset of a brain-state entry: the plan is dropped so that the
// man's next think plans afresh (clearEpisode: he may run a full reach plan
// again in this state).
void PlayerAI_ResetForState(const Footballer *f, int clearEpisode);

// One man's record reset by his identity.
void PlayerAI_ResetMan(int team, int slot);
// The end of a man's play: an about-to-play man keeps his play when his
// buffered request for it takes, otherwise his play state is cleared.
void PlayerAI_DropStalePlay(Footballer *f);
// Refreshes each team's lead chaser (start of the schedule run).
void PlayerAI_UpdateLeadChasers();

// Per-match entries and steps called by the match handler.
void PlayerAI_InitAll();
void PlayerAI_ClearBallRace();
void PlayerAI_ClearAfterTouchLatch();
void PlayerAI_ClearPlanStamps();
void PlayerAI_ClearPassReceivers();
void PlayerAI_FrameStart();
void PlayerAI_RestartReset();
void PlayerAI_InitFrameConstants();
void PlayerAI_ControlGained();

// Executes a movement plan kind for the man (his target set, the kind's
// action posted; the heading is for the kinds that face one). The stand-in knows the ball-meeting runs only:
// kinds 8 and 9 (codes 100, 101) and 12 to 15 (106, 107, 106, 108), with a
// direction from the man to the target; kinds 12 to 15 fall back to 8 or 9
// without sprint energy or for a side a human selects without flag 9. A
// pending request other than 53, 54, 56 and 260 is dropped first. Other
// kinds post nothing. Returns the posted code, 0 for none.
int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float heading);

struct ActionPlan;
// The brain action hand-over (codes 261 to 264): the man's stored plan into
// the executor's plan; returns its animation, 1452 when he has no record.
int PlayerAI_HandOverAction(ActionPlan *plan, Footballer *f, int code);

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
