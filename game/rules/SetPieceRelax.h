// The relax after a set-piece kick: for a while after the kick each man
// keeps his set-piece shape target (longer the nearer he stood to the
// attacked goal at a corner) before he drops back into open-play
// positioning. A man's relax ends when his time runs out, when he leaves the
// relax zone or when a human takes him over; every relax ends at once when
// the ball leaves the abort zone or the other team wins the ball. Also keeps
// each man's relax spot: where he stood when the shape began.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/rules/SetPieceKickSnapshot.h"

enum SetPieceRelaxState {
    RELAX_STATE_ARMED = 1,   // the set piece started
    RELAX_STATE_KICKED = 2,  // play resumed; waiting for the ball to come down
    RELAX_STATE_RUNNING = 3, // the men's countdowns run
    RELAX_STATE_OFF = 4,
};

// Relax time of every man at a restart other than a corner.
constexpr float RELAX_SHORT_TIME_MS = 100.0f;

// A zone on the pitch, on or off.
struct SetPieceRelaxZone {
    float minX, maxX, minZ, maxZ;
    int on;
};

void SetPieceRelax_Init();
void SetPieceRelax_Reset();
// From the set-piece shape's start: arms the relax for the awarded team and
// the restart (nothing while the keeper holds the ball); every man free.
void SetPieceRelax_Start(int team, int restartType);
// Every man's current x and z become his relax spot.
void SetPieceRelax_CaptureSpots();
// The kick was taken: the abort test runs; the taker and receiver let go.
void SetPieceRelax_OnKickTaken();
// Per frame, the last set-piece module of the AI update.
void SetPieceRelax_Update();
// Off from any state; nobody free.
void SetPieceRelax_Stop();
// 1 while the man keeps his set-piece target.
int SetPieceRelax_IsFree(int team, int slot);
// (x, 0, z, 1) of the man's relax spot; 0 for a bad man.
int SetPieceRelax_GetSpot(int team, int slot, Vector4 *out);
// 1 while armed, kicked or running.
int SetPieceRelax_IsPendingOrRunning();
// 1 when the relax zone is on and the man stands outside it.
int SetPieceRelax_IsOutsideZoneA(int team, int slot);
// Every relax time of the team.
void SetPieceRelax_SetTeamTimes(int team, float ms);

// ---- read by tests and tools ----
int SetPieceRelax_GetState();
int SetPieceRelax_IsRunning();
int SetPieceRelax_IsWatching();
float SetPieceRelax_GetTime(int team, int slot);
// The relax zone (A) and the abort zone (B).
SetPieceRelaxZone SetPieceRelax_GetZoneA();
SetPieceRelaxZone SetPieceRelax_GetZoneB();
// Zone from pitch ratios along the attack direction of the sign (x) and
// across (z).
SetPieceRelaxZone SetPieceRelax_ZoneFromRatios(int attackSign, float x0, float x1, float z0, float z1);
// A man's corner relax time at distance d from the attacked goal's centre.
// A radius of 0 or below gives the min time.
float SetPieceRelax_CornerTime(float d, float maxMs, float minMs, float radius);
// Starts every man's countdown (at the ball coming down).
void SetPieceRelax_BeginCountdown();
