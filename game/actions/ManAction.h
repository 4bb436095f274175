// The footballers' action blocks: one per man (2 teams x 11). Requesters post
// a code into the request slot or the action slot; the executor takes what
// its start rule allows and plays it. One-shot codes are dropped at every
// frame start unless posted again.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"

#include <cstdint>

struct Footballer;

// Posts a request; code 0 is ignored.
void ManAction_PostRequest(Footballer *f, int32_t code);
// The same from a button dispatcher (the from-button word set); returns code.
int32_t ManAction_PostButtonRequest(Footballer *f, int32_t code);
// Posts an action; the replaced code becomes the previous one. Code 0 is
// accepted (it posts no action; callers clear the pending flag after it).
void ManAction_PostAction(Footballer *f, int32_t code);
// Clears both pending flags and the from-button word; the codes stay.
void ManAction_ClearPending(Footballer *f);
void ManAction_SetRequestPending(Footballer *f, int32_t value);
void ManAction_SetActionPending(Footballer *f, int32_t value);

// The block as posted; 0 for a man outside the table.
int ManAction_IsRequestPending(const Footballer *f);
int ManAction_IsActionPending(const Footballer *f);
int32_t ManAction_GetRequestCode(const Footballer *f);
int32_t ManAction_GetActionCode(const Footballer *f);
int32_t ManAction_GetPreviousCode(const Footballer *f);
int32_t ManAction_GetRequestWord(const Footballer *f);
// A request is pending with a cross code (10..14).
int ManAction_IsCrossRequested(const Footballer *f);

// Vectors stored with a posted code (copied in; getters return the stored
// vector, a zero vector for a man outside the table).
void ManAction_SetDirection(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetDirection(const Footballer *f);
void ManAction_SetStick(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetStick(const Footballer *f);
void ManAction_SetPrevStick(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetPrevStick(const Footballer *f);
void ManAction_SetVectorA(Footballer *f, const Vector4 *v);
void ManAction_SetVectorB(Footballer *f, const Vector4 *v);
void ManAction_SetVectorC(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetVectorA(const Footballer *f);
const Vector4 *ManAction_GetVectorB(const Footballer *f);
const Vector4 *ManAction_GetVectorC(const Footballer *f);
void ManAction_SetHoldTime(Footballer *f, float ms);
float ManAction_GetHoldTime(const Footballer *f);

// Stores the present flag and, when set, the parameter block.
void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present);
int ManAction_HasParams(const Footballer *f);
// Moves the posted parameter block into the plan (flags bit 0); null and
// nothing done when none is present.
ActionPlan *ManAction_TakeParams(ActionPlan *plan, Footballer *f);

// A pending slot with a coded row keeps pending only when its code is kept.
void ManAction_DropOneShotRequest(Footballer *f);
void ManAction_DropOneShotAction(Footballer *f);
// The per-frame reset of one man: both drops, the stored vectors to
// (0, 0, 0, 1), the parameter block absent.
void ManAction_FrameReset(Footballer *f);
// Every block: pending flags, from-button, hold time and parameters cleared,
// the previous stick (0, 0, 0, 1).
void ManAction_ResetAll();
// Match-module init: clears every block.
void ManAction_Init();

// Start check of a slot: allowed (0 when not pending or when the rule says
// wait) and the decision (0 at once, 1 now the animation is free or
// finishing, 2 wait).
struct ActionStartCheck {
    int32_t allowed;
    int32_t decision;
};
void ManAction_CheckRequest(ActionStartCheck *out, Footballer *f);
void ManAction_CheckAction(ActionStartCheck *out, Footballer *f);
