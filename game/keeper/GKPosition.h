// Goalkeeper positioning. A stand-in until the goalkeeper AI is built: in
// play a keeper whom no pad drives and who is not on the ball walks to his
// target (his shape spot); nothing else is chosen yet.
#pragma once

struct Vector4;

void GKPosition_Init();
void GKPosition_Reset();
void GKPosition_RestartReset();
void GKPosition_Update();
// 1 while the team's keeper is engaged with the ball (the computer then
// drives him through his pad); never, until positioning is built.
int GKPosition_IsKeeperEngaged(int team);
// The keeper's positioning target; until positioning is built, his shape
// spot. (0,0,0,1) for a bad team.
void GKPosition_GetTarget(Vector4 *out, int team);
