// The restart controller: once per frame it gathers what the referee's
// sources report (ball out of play, end of a period, foul or offside,
// stoppage) into one decision, stops play, turns the decision into a
// restart type, sets the restart up and starts it when the match next
// enters restart pending. It also owns the restart requests of the
// developer tools, the follow-ups of a decision and the goal count.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

enum RestartRequestKind {
    REQUEST_FREE_KICK_AT_BALL = 1,
    REQUEST_FREE_KICK_AT_SPOT = 2,
    REQUEST_CORNER = 3,
    REQUEST_THROW_IN = 4,
    REQUEST_PERIOD_END = 5,
    REQUEST_PENALTY = 6,
    REQUEST_GOAL_KICK = 7,
    REQUEST_KICK_OFF = 8,
};

struct RestartRequest {
    int32_t pending;
    int32_t kind;
    int32_t team;
    int32_t side; // z side of the pitch
    int32_t end;  // x sign of the goal line concerned
    Vector4 spot;
};

// ---- the match handler ------------------------------------------------------
// Match init: Restart_Reset.
void Restart_Init();
// Every referee record and switch back to its start; the kick-off toggle
// to team 0 and the controller mode from the match's round kind.
void Restart_Reset();
// The same, keeping the first-kick-off flag.
void Restart_ResetKeepKickOff();
// First step of every tick: clears this frame's flags unless a decision is
// held.
void Restart_FrameStart();
// The referee's step, first of the rules step; nothing while disabled.
void Restart_Update();
void Restart_UpdateAlways();
// Acts on the frames in which the match enters restart pending (starts the
// restart) and play (clears the pending removals).
void Restart_OnPhase();
// Counts this frame's goal decision.
void Restart_CountGoal();
// Clears the pending request (start of every frame).
void Restart_ClearRequest();

// ---- requests ---------------------------------------------------------------
// Stored unless a set piece is in progress, a decision was applied and its
// restart has not started, or a decision is held; a spot is copied always.
void Restart_Request(int kind, int team, int side, int end, const Vector4 *spot);
const RestartRequest *Restart_GetRequest();

// ---- readers ----------------------------------------------------------------
int Restart_HasDecision();
const RefereeDecision *Restart_GetDecision();
int Restart_GetDecisionKind();
int Restart_GetDecisionTeam();
// The period-end evaluation's result; other values are the period number.
enum PeriodEndResult {
    PERIODEND_HALF_TIME = 2,
    PERIODEND_EXTRA_TIME = 3,
    PERIODEND_EXTRA_TIME_SECOND_HALF = 4,
    PERIODEND_SHOOTOUT = 5,
};
int Restart_GetPeriodEndResult();
void Restart_SetPeriodEndResult(int result);
enum RestartMode { RESTART_MODE_NORMAL = 0, RESTART_MODE_SHOOTOUT = 1 };
int Restart_GetMode();
int Restart_IsFirstKickOff();
// The shell's match flow marks the first kick-off as awarded when it
// resumes a match in progress.
void Restart_SetFirstKickOff(int awarded);
int Restart_IsOffsideWhistlePending();
int Restart_IsOffsideHeld();
int Restart_IsMatchDecided();
int Restart_IsLatched();
int Restart_IsPeriodTransition();
int Restart_GetKickOffToggle();
int Restart_IsPeriodEndKickOff();
void Restart_SetRefereeEnabled(int on);
int Restart_IsSendingOffPending();
int Restart_IsInjuryPending();
// Presentation's removals once their sequences have run.
void Restart_RemoveSentOffMan();
void Restart_RemoveInjuredMan();
// One computer-manager step for each team that no human pad plays.
void Restart_DoCpuSubstitutions();
// Controller mode 1 for period 5, and the first kick when the shoot-out is
// set up.
void Restart_BeginShootout(int period);
// The period the last end-of-period decision leads to (else the next one).
int Restart_GetNextPeriod();

// ---- the referee's step, piece by piece ---------------------------------------
// Turns the pending request into the source records, as if detected.
void Restart_InjectRequest();
// The request, or in play the reports, the foul record, the ball-out
// detection and the shoot-out watch; then the end-of-period source.
void Restart_UpdateSources();
// The sources' flags into this frame's decision.
void Restart_GatherDecision();
// The held offside: given when its delay has run out or the ball went out.
void Restart_UpdateHeldDecision();
// Stops play, runs the follow-ups, sets the restart up, counts it, latches.
void Restart_Apply();
// A period's start or end; a red card or a second yellow in the foul
// report leaves the offender pending removal, an injury the victim; a
// ball-out restart resets possession.
void Restart_FollowUp();
void Restart_FollowUpPeriod();
void Restart_FollowUpPeriodStart();
void Restart_FollowUpPeriodEnd();
// The restart into the statistics (normal mode, not before a shoot-out).
void Restart_CountRestart(const RefereeDecision *decision);
void Restart_ClearShootoutFrame();
// Offside detection on again when the decision is an offside.
void Restart_RearmOffside();
// The shoot-out kick watch, in shoot-out mode only.
void Restart_WatchShootoutKick();

// ---- helpers ----------------------------------------------------------------
int Restart_MapDecision(RefereeDecision *decision);
void Restart_SetTakingTeam(RefereeDecision *decision);
void Restart_ComputeBallSpot(const RefereeDecision *decision, Vector4 *outSpot);
int Restart_EvaluatePeriodEnd();
void Restart_ForceStoppage();
void Restart_RequestStop(const RefereeDecision *decision);
void Restart_ClampToGoalLine(int attackSign, int oneSided, float distance, float *x);
void Restart_ClearDecisionLatch();
void Restart_ClearRemovals();
// The restart set-up at the decision and its start on entry to restart
// pending.
void Restart_SetUp(RefereeDecision *decision);
void Restart_Start();
// While developer tool 5 or 6 runs, every ball-out restart goes to team 0
// (goal kicks and corners of team 1 swapped, a goal becomes a kick-off or a
// corner).
void Restart_ApplyDevToolOverrides(RefereeDecision *decision);
// The ball to slot 1 of the taking team, then to the taker.
void Restart_GiveBallToSlot1();
void Restart_GiveBallToTaker();
// For the types with a receiver: the receiver chosen again, the type's
// position corrections and the target spot at the receiver's target. The
// short form corrects and sets the target (none: (0, 0, 0, 0)) for every
// type; the full form sets up the defence too.
void Restart_SetReceiverTarget(int shortForm);
// Second halves start the clock's second half and top up sprint energy;
// extra time is rescaled to 30 minutes; the shoot-out pauses the clock.
void Restart_PrepareNextPeriod();
// The corner ball 1 m from the flag of the quadrant (0..3): on the goal
// line or the touchline by the taker's foot; (0, r, 0) for another
// quadrant.
void Restart_PlaceCornerBall(int taker, int team, int quadrant);
