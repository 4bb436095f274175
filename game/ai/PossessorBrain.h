// The possessor brain: one decision per frame for a computer team's ball
// holder. The stages rate his passes, dribble, shot and cross; the plan
// condenses them into flags and scores, an option kind and a decision code;
// the difficulty throttle may hold the decision; the code's output is written
// as the team's pad, which the computer-pad module feeds through the same
// request path as a human's pad. The brain never posts actions itself.
#pragma once
#include "game/ai/AIContext.h"
#include "game/ai/CpuPad.h"
#include "game/ai/PossSituation.h"

struct Footballer;

// The brain's decision codes.
enum PossessorCode {
    POSSCODE_SHOT = 0,          // aimed shot
    POSSCODE_RUN = 1,           // run into space or at goal
    POSSCODE_QUICK_SHOT = 2,
    POSSCODE_DRIBBLE = 3,       // carry on with the dribble
    POSSCODE_PASS_A_ALT = 4,    // as POSSCODE_PASS_A; no decision gives it
    POSSCODE_PASS_B = 5,        // to the second receiver
    POSSCODE_PASS_A = 6,        // to the planned receiver
    POSSCODE_PASS_DIRECTION = 7,
    POSSCODE_FOLLOW_UP = 8,
    POSSCODE_CROSS = 9,
    POSSCODE_NO_DECISION = 10,
    POSSCODE_CLEARANCE = 11,
    POSSCODE_LAY_OFF = 12,
    POSSCODE_THROUGH_PASS = 13,
    POSSCODE_TURN = 14,         // turn and shield
    POSSCODE_WAIT = 15,
    POSSCODE_NONE = 16,         // waits too
};
constexpr int POSSCODE_ALLOW_COUNT = 15; // codes 0..14 have an allow entry

// The option kinds the plan chooses from.
enum PossessorOptionKind {
    POSSKIND_OPEN_PLAY = 0,
    POSSKIND_AFTER_PASS = 2,
    POSSKIND_AFTER_SHOT = 3,
    POSSKIND_AFTER_THROUGH_PASS = 4,
    POSSKIND_AFTER_LAY_OFF = 5,
    POSSKIND_AFTER_CROSS = 6,
    POSSKIND_BEHIND_BLOCKED = 7,
    POSSKIND_WIDE_WITH_MATE_IN_BOX = 8,
    POSSKIND_OWN_END_UNDER_THREAT = 9,
    POSSKIND_AIR_STATE = 10,
    POSSKIND_KICKOFF_RECEIVER = 11,
    POSSKIND_NONE = 12, // also the forced kind's "none"
};

// The request classes of the holder's pending request or play option, by
// which the decision flags are kept or cleared.
enum PossessorRequestClass {
    POSSCLASS_PASS = 0,
    POSSCLASS_SHOT = 1,
    POSSCLASS_CROSS = 2,
    POSSCLASS_CLEARANCE = 3,
    POSSCLASS_LAY_OFF = 4,
    POSSCLASS_THROUGH_PASS = 5,
    POSSCLASS_ONE_TWO = 6,
    POSSCLASS_OTHER = 7,
};

// What the brain condenses from its stages for one decision.
struct BrainPlan {
    int32_t team, slot;
    int32_t dribbleValid, shotValid, keeperBeaten, runAtGoal, closeRange;
    int32_t passAValid, passDirValid, behindBlocked, inZone6, inZone27, underThreat;
    int32_t mateInZone39, opponentClose, inState16, notCurrentMan, layOffOK, throughOK, runOK, passBValid;
    float keepScore, shotScore, passAScore, passDirScore, passBScore, crossScore, throughScore, runScore;
};

// The stage results of one brain run (kept on the stack).
struct BrainWork {
    BrainFrame frame;
    ShotSituation situation;
    BrainOption shot;
};

// Match init: both contexts reset, every code allowed, no forced kind.
void PossessorBrain_Init();
void PossessorBrain_Reset();
// Both contexts and the remembered receivers reset.
void PossessorBrain_ResetAll();
void PossessorBrain_ControlGained();
void PossessorBrain_RestartReset();
// Per frame: resets at a new computer possession, then the holder's decision
// while the ball is in play.
void PossessorBrain_Update();
// One decision for the man: stages, flags, plan, option kind, code,
// throttle and the code's pad in his team's context.
void PossessorBrain_Think(Footballer *man);
// As Think, after clearing the man's play state and the decision flags when
// one of them is set (the loose-ball watch lets a chaser think ahead).
void PossessorBrain_ThinkAfresh(Footballer *man);

// The steps of a decision, for the brain and its tests.
void PossessorBrain_RunStages(BrainWork *work, Footballer *man);
void PossessorBrain_TrackActions(AIContext *ctx, Footballer *holder);
// The request class of the holder's pending request (or play option); -1
// when nothing is pending.
int PossessorBrain_RequestClass(Footballer *holder);
void PossessorBrain_BuildPlan(BrainPlan *plan, const BrainWork *work);
int PossessorBrain_ChooseOptionKind(const BrainPlan *plan, const AIContext *ctx);
int PossessorBrain_DecideCode(int kind, BrainPlan *plan, BrainWork *work);
// The code for open play (kind 0), and for a holder whose space behind is
// blocked (kind 7): a turn by depth, dribbling and skill, else open play.
int PossessorBrain_DecideOpenPlay(const BrainPlan *plan, const AIContext *ctx);
int PossessorBrain_DecideTurn(const BrainPlan *plan, const BrainWork *work);
// Writes the code's pad image into the team's context pad.
void PossessorBrain_Output(int code, BrainWork *work);

void PossessorBrain_GetPad(VirtualPad *out, int team);
// The skill-move class of the team's dribble option (0, 1 or 2).
int PossessorBrain_GetPadMoveMode(int team);
// The angle of the pad's stick (through a binary angle), 0 for a zero stick.
float PossessorBrain_GetPadDirection(int team);
// The team's last decision code (16 none).
int PossessorBrain_GetDecisionCode(int team);
int PossessorBrain_GetLastOptionKind();
// The debugging hook: a kind below 12 replaces the choice.
void PossessorBrain_SetForcedKind(int kind);
int PossessorBrain_GetRememberedReceiver(int team);
// The allow entry of a code for a team (1 allowed; 0 for codes outside).
int *PossessorBrain_GetAllowEntry(int team, int code);
