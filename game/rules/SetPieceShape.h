// The set-piece shape: the roles and targets of the men during a restart. A
// stand-in until the set pieces are built: it keeps its flags (started,
// begun, active) and gives no man a target.
#pragma once

struct ManRef;
struct Vector4;

// The shape chosen for the taking team and restart type.
void SetPieceShape_Start(int team, int restartType);
// The men are set: the shape runs.
void SetPieceShape_Begin();
void SetPieceShape_End();
int SetPieceShape_IsActive();
// The kick was taken.
void SetPieceShape_OnKickTaken();
// 1 with the man's target in `target` while the shape gives him one; 0 and
// the target untouched otherwise (always, until the shape is built).
int SetPieceShape_GetManTarget(ManRef man, Vector4 *target);
