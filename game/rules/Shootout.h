// The penalty shoot-out record. Stands in for the shoot-out until the laws
// of the game are built: no match enters it, so it is never active; the
// record counts the kicks and goals it is given.
#pragma once

// 1 while the match is in penalty shoot-out mode.
int Shootout_IsActive();
// 1 when the shoot-out has been decided.
int Shootout_IsOver();
// Goals scored in the shoot-out by the team.
int Shootout_GetGoals(int team);
// Kicks taken in the shoot-out by the team.
int Shootout_GetKicksTaken(int team);

// Not active, no kicks and no goals.
void Shootout_Reset();
// The team (0 or 1) and its kicker (slot) take the next kick.
void Shootout_SetUpKick(int team, int kicker);
// Records the current kick for the kicking team: one more kick, and one more
// goal when `goal` is set.
void Shootout_RecordKick(int goal);
