// Calls for the ball. A stand-in until the team AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

struct Footballer;

// Makes the call for the ball for the man.
void CallForBall_Make(Footballer *f);
void CallForBall_Init();
void CallForBall_InitCallers();
void CallForBall_InitHook();
void CallForBall_Restart();
void CallForBall_Reset();
void CallForBall_ResetCallers();
void CallForBall_RestartReset();
