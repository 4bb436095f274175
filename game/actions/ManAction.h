// The footballers' action blocks: pending requests and their parameters.
// (So far the least form: requests are noted and nothing plays them.)
#pragma once
#include "game/actions/ActionPlan.h"

#include <cstdint>

struct Footballer;

// Clears the pending request and action of the man's action block.
void ManAction_ClearPending(Footballer *f);
// Posts a request with that action code; code 0 is ignored.
void ManAction_PostRequest(Footballer *f, int32_t code);
// Stores the present flag and, when set, the parameter block.
void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
struct Footballer;
void ManAction_Init();
void ManAction_UpdateDeferred(Footballer *a0);
