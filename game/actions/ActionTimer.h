// The action timers: the deferred pass and the pass animation words, and
// the per-man steps of a started action.
#pragma once

void ActionTimer_Init();
void ActionTimer_InitPassFlags();
void ActionTimer_Restart();
void ActionTimer_Reset();
void ActionTimer_ResetPassFlags();
// Frame in which a restart has just begun: the deferred pass is forgotten.
void ActionTimer_FrameStart();

struct Footballer;
// An allowed pass request: its pending flag cleared, the buffered pass
// released and, unless one waits already, the pass remembered for the man.
void ActionTimer_DeferPass(Footballer *f);
// Per frame: a waiting pass whose countdown has run out becomes request 2.
void ActionTimer_UpdateDeferred();
// 1 while a deferred pass waits.
int ActionTimer_IsPassDeferred();
// The pass animation choice's flag word (1 after init) and the word after it.
int ActionTimer_GetPassFlag();
int ActionTimer_GetPassWord();

struct Footballer;
struct ActionPlan;
struct AnimInfoCopy;
struct Man;
// Gives the footballer the contact event of the plan's kick class.
void ActionTimer_SetContactEvent(Footballer *f, const ActionPlan *plan);
// Plays one entry of a chain the footballer keeps whole: the move resolved,
// mirrored by the move's rule, the length divided by the rate value. The
// characters play a single move through it (ManAnim_StartMove).
int ActionTimer_PlayEntry(const AnimInfoCopy *copy, Man *man, int startMode, int moveId);
// The same with the animation given: a copy marked as replacing its move's
// animation plays `anim` in its place, under the move's mirror rule.
int ActionTimer_PlayEntryAnim(const AnimInfoCopy *copy, Man *man, int startMode, int moveId, int anim);
// Advances the footballer's character by one frame.
void ActionTimer_UpdateMan(Footballer *f);
