// Free-kick walls. The wall's own behaviour is a stand-in until the set-piece
// shape is built: its entries, called by the match handler, do nothing.
#pragma once

void FreeKickWall_Init();
void FreeKickWall_Reset();
// The wall's height in metres: the tallest listed man of the team plus half
// a metre (his jump), 0.5 for an empty list.
float FreeKickWall_GetHeight(int team, const int *slots, int count);
// The kick of a free kick near goal is struck: the wall men plan their
// reactions to its predicted flight. Nothing yet.
void FreeKickWall_PredictKick();
