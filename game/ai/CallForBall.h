// Calls for the ball: one calling man per team, whom the pass targeting
// prefers while the call stands. A call is dropped as soon as the team loses
// the ball, the caller's slot holds it, or the ball is more than 50 m away.
#pragma once

struct Footballer;

// The slot of the team's calling man, -1 when none (or no such team).
int CallForBall_GetCaller(int team);
// Registers the team's caller and validates the calls at once.
void CallForBall_SetCaller(int team, int slot);
void CallForBall_ClearCaller(int team);
// Per frame (rules step) and after each call: drops the calls that no
// longer make sense.
void CallForBall_Validate();
// The pass-distance windows for a caller, in metres.
float CallForBall_GetMinPassDistance();
float CallForBall_GetMaxPassDistance();
float CallForBall_GetLongMinDistance();
float CallForBall_GetLongMaxDistance();
// 1 after init, 0 after reset.
int CallForBall_IsInitialised();
// Makes the call for the ball for the man: he becomes his team's caller.
void CallForBall_Make(Footballer *f);

// Both callers cleared, initialised.
void CallForBall_Init();
void CallForBall_Reset();
// Match-handler entries: the callers cleared at match init, at a restart and
// when the callers are reset.
void CallForBall_InitCallers();
void CallForBall_InitHook();
void CallForBall_Restart();
void CallForBall_ResetCallers();
void CallForBall_RestartReset();
