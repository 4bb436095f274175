// The replay director's near-miss flag: set by the goal-line judgement, read
// by the presentation director's near-miss replay steps. The director's
// shots are not built: no near miss is recorded until they are.
#pragma once

void ReplayDirector_SetNearMiss(int flag);
int ReplayDirector_IsNearMiss();
