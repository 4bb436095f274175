// The computer's set-piece short pass upfield: picks a bend, works out how
// far such a kick carries, picks a team-mate ahead of the ball inside that
// reach (forwards first, then midfielders, then the rest) and has the kick
// executor find the trial kick that reaches him. Started with a request,
// stepped once per frame, polled until finished.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceAITuning.h"

#include <cstdint>

struct SetPieceShortPassRequest {
    const BendPickTable *bendTable;
    int32_t team;
    int32_t taker;
    Vector4 ballSpot;
    int32_t attackSign;
    int32_t searchTeam; // whose men are searched
    float minimumDistance;
    float flightHeight;
    int32_t kickKind; // SetPieceKickKind
};

enum SetPieceShortPassStep : int32_t {
    SHORTPASS_IDLE = 0,
    SHORTPASS_TARGET = 1,
    SHORTPASS_REQUEST = 2,
    SHORTPASS_WAIT = 3,
    SHORTPASS_FINISHED = 4,
};

// Receiver groups by role, searched in order.
enum SetPieceShortPassGroup : int32_t {
    SHORTPASS_GROUP_FORWARD = 0,
    SHORTPASS_GROUP_MIDFIELD = 1,
    SHORTPASS_GROUP_BACK = 2,
};

void SetPieceShortPass_Init();
void SetPieceShortPass_Shutdown();
// 1 when idle and started; 0 (nothing changes) when busy.
int SetPieceShortPass_Start(const SetPieceShortPassRequest *request);
void SetPieceShortPass_Update();
// 1 when finished; success = it found a kick.
int SetPieceShortPass_Query(int *outSuccess);
// 1 in the waiting and finished steps.
int SetPieceShortPass_GetTrial(KickTrial *out);
int SetPieceShortPass_GetTarget(Vector4 *out);
// The executor reset too when the machine was busy; idle.
void SetPieceShortPass_Reset();
int SetPieceShortPass_GetStep();
// The group of a role code (0..10); the back group for any other.
int SetPieceShortPass_GroupOfRole(int role);
// The receiver among the searched side's active men ahead of the ball
// whose squared distance lies in [minimum^2, reach^2]: a random member of
// the first non-empty group. -1 when none.
int SetPieceShortPass_FindTarget(const SetPieceShortPassRequest *request, float minimum, float reach);
