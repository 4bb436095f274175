// The player AI's per-man thinks for the on-ball jobs and the chase, run by
// the brain-state machine for the man's brain state. Until the chase and the
// on-ball handlers are built these do nothing: a man in such a state keeps
// his current action.
#pragma once

struct Footballer;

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
