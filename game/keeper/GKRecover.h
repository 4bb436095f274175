// Goalkeeper recovery after a keyed save. The requests the planner and the
// penalty dive arm are kept here per team: the hold check (may the keeper
// hold the ball where his save ends), the catch window (the step at which
// he claims the ball) and the contact result (whether the save's touch
// counts). Processing them at the end of a save, and the get-up that
// follows, is not in place yet: the frame update does nothing, and no
// recovery chain is ever prepared.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

// The requests, as `GKRecover_GetRequestActive` numbers them.
enum GKRecoverRequest : int32_t {
    GKRECOVER_HOLD_CHECK = 0,
    GKRECOVER_CONTACT_CHECK = 1,
    GKRECOVER_CATCH_WINDOW = 2,
};

// The modes of the hold check and the contact result.
enum GKRecoverMode : int32_t {
    GKRECOVER_MODE_CHECK = 0, // hold only where the save ends in the area; the touch counts
    GKRECOVER_MODE_NEVER = 1, // never hold; the touch does not count (the reset value)
    GKRECOVER_MODE_ALWAYS = 2,
};

struct GKHoldCheck {
    int32_t active;
    Vector4 target;
    int32_t mode;
};

struct GKCatchWindow {
    int32_t active;
    Vector4 target;
    uint8_t startStep;
    uint8_t pathIndex; // end - start
    uint8_t stepCounter;
};

struct GKContactCheck {
    int32_t active;
    int32_t mode;
    Vector4 target;
    uint8_t startStep;
    uint8_t span;
    uint8_t stepCounter;
};

void GKRecover_Init();
void GKRecover_Reset();
void GKRecover_ClearRequests();
void GKRecover_RestartReset();
void GKRecover_Update();

void GKRecover_SetHoldCheck(int team, int mode, const Vector4 *target);
void GKRecover_ClearHoldCheck(int team);
// Steps count from the commit; start and end are clamped into 0..255.
void GKRecover_SetCatchWindow(int team, int start, int end, const Vector4 *target);
void GKRecover_ClearCatchWindow(int team);
void GKRecover_SetContactCheck(int team, int mode, const Vector4 *target, int start, int end);
void GKRecover_ClearContactCheck(int team);
// All three requests of the team.
void GKRecover_ClearAll(int team);
// 1 while the request (GKRecoverRequest) is armed; 0 for a bad team or request.
int GKRecover_GetRequestActive(int team, int request);
const GKHoldCheck *GKRecover_GetHoldCheck(int team);
const GKCatchWindow *GKRecover_GetCatchWindow(int team);
const GKContactCheck *GKRecover_GetContactCheck(int team);
int GKRecover_IsRecovering(int team);

struct Footballer;
struct ActionPlan;
// Moves the team's recovery chain into the executor's plan (empty while no
// recovery is prepared).
void GKRecover_TakeChain(ActionPlan *plan, Footballer *keeper);
