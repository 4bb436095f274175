// The player AI's per-man thinks for the chase and the on-ball jobs, run by
// the brain-state machine for the man's brain state: each keeps the man's
// reach plan, moves him, prepares the action he plays at the reach point and
// hands it to the action executor (brain action codes 261 to 264) once the
// ball is his. Also the ball race between the two teams' chasers.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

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
