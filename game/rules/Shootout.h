// The penalty shoot-out. (So far the least form: never active.)
#pragma once

// 1 while the match is in penalty shoot-out mode.
int Shootout_IsActive();
// 1 when the shoot-out has been decided.
int Shootout_IsOver();
// Goals scored in the shoot-out by the team.
int Shootout_GetGoals(int team);
