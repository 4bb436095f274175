// The footballers' action requests. A stand-in until the player actions are
// built: its entries, called by the match handler, do nothing, and no request
// is ever buffered.
#pragma once

struct Footballer;

void ActionRequest_Init();
void ActionRequest_Reset();
void ActionRequest_BufferReset();
void ActionRequest_Update();
void ActionRequest_UpdateBuffered();
// 1 when a buffered request waits to be retried.
int ActionRequest_HasBuffered();
// 1 when any of the team's 11 men is human controlled.
int ActionRequest_TeamHasHumanMan(int team);
// Told after every executed code (team and slot of the man).
void ActionRequest_OnExecuted(int code, int team, int slot);
void ActionRequest_BeginFrame();
// The movement class of a code, read by the run and turn choices.
int ActionRequest_MoveClassOf(int code);
