// The goalkeeper state. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKState_Init();
void GKState_Reset();
void GKState_Update();
// A keeper-module flag of the team, kind 0 to 2 (kind 2 of team 0 keeps the
// goalkeepers out of the ball-against-men test); 0 until the keeper is built.
int GKState_GetFlag(int team, int kind);
