// The footballers' action blocks: one per man (2 teams x 11), holding the
// posted request and action and the parameter block that goes with them.
// Stands in for the action machinery until it is built: the blocks keep what
// is posted, and nothing plays it yet.
#pragma once
#include "game/actions/ActionPlan.h"

#include <cstdint>

struct Footballer;

// Clears the pending flags of the man's request and action; the codes stay.
void ManAction_ClearPending(Footballer *f);
// Posts a request with that action code; code 0 is ignored.
void ManAction_PostRequest(Footballer *f, int32_t code);
// Posts an action with that code; code 0 is accepted (it posts no action).
void ManAction_PostAction(Footballer *f, int32_t code);
// Stores the present flag and, when set, the parameter block.
void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present);

// The man's action block as posted; 0 for a man outside the table.
int ManAction_IsRequestPending(const Footballer *f);
int ManAction_IsActionPending(const Footballer *f);
int32_t ManAction_GetRequestCode(const Footballer *f);
int32_t ManAction_GetActionCode(const Footballer *f);
int ManAction_HasParams(const Footballer *f);

// Match-module init: clears every block.
void ManAction_Init();
// The per-man deferred action countdown, for each active man every tick.
void ManAction_UpdateDeferred(Footballer *f);
