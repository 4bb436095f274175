// The idle state of men a human has just switched away from: the selection
// marks such a man deselected, and the off-ball moves let him stand for a
// moment before he walks back to his target.
#pragma once

// Ignored for a team or man out of range.
void IdleMen_SetDeselected(int team, int man, int flag);
// 0 for a team or man out of range.
int IdleMen_IsDeselected(int team, int man);
// Every flag cleared (match init and every restart).
void IdleMen_ClearDeselected();
