// Save execution: the last keeper module of the frame. Whenever the planner
// does not own the keeper it turns positioning's move request into a keeper
// move from the move table (or the hold 416 while the planner waits),
// writes it into the team's prepared save chain and posts action code 239,
// which the executor takes through GKSave_TakeChain. It also keeps the rush
// flags positioning writes and the planner reads.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct ActionPlan;
struct ActionChain;

// The hold the planner asks for while it waits.
constexpr int GKSAVE_ANIM_HOLD = 416;

// 1 while the team's keeper plays a save animation (property 62).
int GKSave_IsSaving(int team);
void GKSave_Init();
void GKSave_Reset();
void GKSave_ResetAll();
void GKSave_Update();

// The executor's handler of action code 239.
void GKSave_TakeChain(ActionPlan *plan, Footballer *keeper);

// Rush flags, written by positioning, read by the planner.
void GKSave_SetHumanRush(int team, int on);
void GKSave_SetAIRush(int team, int on);
int GKSave_IsHumanRush(int team);
int GKSave_IsAIRush(int team);
// The planner asks the keeper to hold this frame; returns the team.
int GKSave_RequestHold(int team);
int GKSave_IsHoldRequested(int team);
// Plays the hold 416 unless the keeper already does and is not finishing.
void GKSave_PlayHold(int team);
// The team's prepared chain (empty once taken).
const ActionChain *GKSave_GetPreparedChain(int team);
