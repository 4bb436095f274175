// Goalkeeper recovery after a keyed save. The requests the planner and the
// penalty dive arm are kept here per team: the hold check (may the keeper
// hold the ball where his save ends), the catch window (the step at which
// he claims the ball) and the contact result (whether the save's touch
// counts). Each frame they are processed against the keeper's animation:
// at the end of a keyed save he holds the ball or parries it, and after a
// hold he gets up (quickly first when opponents crowd the ball); a keeper
// carrying the ball is kept inside his penalty area.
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

// The requested ids of the chains this module builds.
constexpr int GKRECOVER_REQUEST_FOLLOW_UP = 1180;
constexpr int GKRECOVER_REQUEST_RECOVERY = 1181;
// The own penalty area (x toward the own goal, |z| below the half width).
constexpr float GKRECOVER_AREA_X_MIN = 35.83f;
constexpr float GKRECOVER_AREA_X_MAX = 52.46f;
constexpr float GKRECOVER_AREA_HALF_Z = 20.22f;
// The catch window claims the ball only within this of the path (0.6 m).
constexpr float GKRECOVER_CATCH_RADIUS_SQ = 0.36f;
// More than this many opponents within the radius of the ball hurry the
// keeper up.
constexpr float GKRECOVER_CROWD_RADIUS = 7.0f;
constexpr int GKRECOVER_CROWD_COUNT = 2;
// Recovery animations and their quick get-ups.
enum GKRecoverAnim : int32_t {
    GKRECOVER_ANIM_NONE = 0,
    GKRECOVER_ANIM_GET_UP_A = 1845,
    GKRECOVER_ANIM_GET_UP_B = 1846,
    GKRECOVER_ANIM_GET_UP_C = 1847,
    GKRECOVER_ANIM_QUICK_C = 1854,
    GKRECOVER_ANIM_QUICK_A = 1855,
    GKRECOVER_ANIM_QUICK_OTHER = 1856,
};

void GKRecover_Init();
void GKRecover_Reset();
void GKRecover_ClearRequests();
// Restart hook: caches both teams' attack signs.
void GKRecover_RestartReset();
void GKRecover_CacheAttackSigns();
// Per frame, after the planner: both keepers' requests against their
// current animations.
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
struct ActionChain;
struct ActionChainEntry;
// Moves the team's recovery chain into the executor's plan (empty while no
// recovery is prepared).
void GKRecover_TakeChain(ActionPlan *plan, Footballer *keeper);
// Clears the pending contact and, when this keeper is the contact man, the
// contact claim.
void GKRecover_ReleaseContact(Footballer *keeper);
// Opponents of the team within `radius` m (x/z) of the ball.
int GKRecover_CountNearBall(int team, float radius);
// The penalty-area box of the end the side defends (side = the attack sign).
void GKRecover_GetAreaBox(Vector4 *outMax, Vector4 *outMin, int side);
// 1 when the point lies in the penalty area of the team's own goal.
int GKRecover_EndsInOwnArea(int team, const Vector4 *p);
// The two spots of a follow-up chain entry for the keeper: where it starts
// (his animation end position) and where its displacement, turned by his
// heading, takes him.
void GKRecover_GetFollowUpSpots(const Footballer *keeper, const ActionChainEntry *entry, Vector4 *outStart,
                                Vector4 *outEnd);
// Whether the keeper may hold the ball with the follow-up entry.
int GKRecover_MayHold(int team, const Footballer *keeper, const ActionChainEntry *entry);
// The quick get-up that goes before a recovery animation.
int GKRecover_GetQuickRecovery(int recoveryAnim);
int GKRecover_True();
// Steps of the frame update, one team each (exposed for tests).
void GKRecover_CheckCatchWindow(int team, Footballer *keeper);
void GKRecover_FinishKeyedSave(int team, Footballer *keeper);
void GKRecover_CheckContactResult(int team, Footballer *keeper);
void GKRecover_StartRecovery(int team, Footballer *keeper);
void GKRecover_KeepBallInArea(int team, Footballer *keeper);
// The team's recovery chain as built (tests).
const ActionChain *GKRecover_GetChain(int team);
