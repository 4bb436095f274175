// The action timers: deferred passes and the pass animation words. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void ActionTimer_Init();
void ActionTimer_InitPassFlags();
void ActionTimer_Restart();
void ActionTimer_Reset();
void ActionTimer_ResetPassFlags();
void ActionTimer_RestartReset();

struct Footballer;
struct ActionPlan;
struct AnimInfoCopy;
struct Man;
// Gives the footballer the contact event of the plan's kick class.
void ActionTimer_SetContactEvent(Footballer *f, const ActionPlan *plan);
// Plays one entry of a chain the footballer keeps whole: the move resolved,
// mirrored by the move's rule, the length divided by the rate value.
int ActionTimer_PlayEntry(const AnimInfoCopy *copy, Man *man, int startMode, int moveId);
// Advances the footballer's character by one frame.
void ActionTimer_UpdateMan(Footballer *f);
