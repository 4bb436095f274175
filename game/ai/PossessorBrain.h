// The possessor brain: one decision per frame for a computer team's ball
// holder, written as the team's pad. Its least form until the brain's stages
// are built: it always carries on with the dribble (code 3), the stick
// toward the attacked goal, through the difficulty throttle.
#pragma once
#include "game/ai/AIContext.h"
#include "game/ai/CpuPad.h"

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

void PossessorBrain_Init();
void PossessorBrain_Reset();
void PossessorBrain_ResetAll();
void PossessorBrain_ControlGained();
void PossessorBrain_RestartReset();
// Per frame: the computer holder's decision.
void PossessorBrain_Update();
// The brain's decision for the man as if he held the ball (the loose-ball
// watch lets a computer chaser think ahead).
void PossessorBrain_ThinkAfresh(Footballer *f);
void PossessorBrain_GetPad(VirtualPad *out, int team);
int PossessorBrain_GetPadMoveMode(int team);
// The team's last decision code (16 none).
int PossessorBrain_GetDecisionCode(int team);
