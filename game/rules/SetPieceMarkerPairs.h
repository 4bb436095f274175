// Set-piece marker pairs: which defender marks which attacker at the current
// set piece (slots 1 to 10 of each team; slot 0 means none). The positioning
// fills them at its set-up; the set-piece shape reads them.
#pragma once

void SetPieceMarkerPairs_Init();
void SetPieceMarkerPairs_Reset();
// Every flag and pairing 0.
void SetPieceMarkerPairs_Clear();
// The defender marks the attacker: his marking flag set, each recorded as
// the other's partner. Slots outside 0..10 are ignored.
void SetPieceMarkerPairs_SetPair(int defender, int attacker);
// 1 and the attacker's marker when that marker is not slot 0 and is marking.
int SetPieceMarkerPairs_GetMarkerOf(int attacker, int *defender);
// 1 and the defender's man when the defender is not slot 0 and is marking.
int SetPieceMarkerPairs_GetMarkedBy(int defender, int *attacker);
