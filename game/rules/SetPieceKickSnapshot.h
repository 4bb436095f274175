// Where every man stood when a set piece's kick was taken.
#pragma once

#include "Core/math/MathFunctions.h"

enum SetPieceSnapshotPhase {
    SNAPSHOT_IDLE = 0,
    SNAPSHOT_ARMED = 1,   // a set piece started; its kick not yet taken
    SNAPSHOT_RESUMED = 2, // play resumed after the kick
};

void SetPieceKickSnapshot_Init();
void SetPieceKickSnapshot_Reset();
// From the set-piece start: the taking team's attack sign and the restart.
void SetPieceKickSnapshot_Arm(int attackSign, int restartType);
// At the kick: every man's x and z.
void SetPieceKickSnapshot_Capture();
// Per frame: an armed snapshot moves on once the set piece is over.
void SetPieceKickSnapshot_Update();
int SetPieceKickSnapshot_GetPhase();
int SetPieceKickSnapshot_IsCaptured();
int SetPieceKickSnapshot_GetRestartType();
int SetPieceKickSnapshot_GetAttackSign();
// (x, 0, z, 1) of the man when the kick was taken; 0 before a capture.
int SetPieceKickSnapshot_GetSpot(int team, int slot, Vector4 *out);
