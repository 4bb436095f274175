// The off-ball men's moves: every outfield man who is neither on the ball nor
// steered by a controller is sent each frame toward his move target (his
// set-piece place during a restart, his run target, his mark position, or
// else his positioning target). Also the idle state of a man a human has just
// switched away from: with assistance on he stands for a moment before he
// walks back to his target.
#pragma once
#include "Core/math/MathFunctions.h"

// Move targets reset; the deselected flags and idle timers of men 1..10 of
// both teams cleared.
void IdleMen_Init();
// Every move target to (0,0,0,1) (match init and every restart).
void IdleMen_ResetTargets();
// Sets or clears the man's deselected flag; ignored out of range.
void IdleMen_SetDeselected(int team, int man, int flag);
// The flag; 0 out of range.
int IdleMen_IsDeselected(int team, int man);
// 1 with the man's move target in out; 0 (out untouched) while he is to
// stand idle this frame, or for a team or man out of range. The idle timer
// of a deselected man advances by one frame per call that reaches it.
int IdleMen_GetTarget(Vector4 *out, int team, int man);
// The stored move target of the man; (0,0,0,1) out of range.
void IdleMen_GetMoveTarget(Vector4 *out, int team, int man);
// Per frame in the AI update, after the run targets: the set-piece pass
// while a restart is sequenced, otherwise the open-play pass.
void IdleMen_Update();
// Moves the man toward his move target when his control allows it.
void IdleMen_MoveMan(int team, int man);
