// The penalty shoot-out record. Stands in for the shoot-out until it is
// built: no match enters it, so it is never active and gathers no
// decision; the record counts the kicks and goals it is given.
#pragma once

struct RefereeDecision;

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

// 0 none; 1/3 team 0/1 scored, 2/4 missed, 5/6 decided for team 0/1.
int Shootout_GetLastResult();
int Shootout_GetKickingTeam();
// The per-frame flags cleared (before the referee's sources).
void Shootout_ClearFrame();
// The kick watch, each in-play frame of shoot-out mode.
void Shootout_WatchKick();
// The shoot-out form of the referee's gathering: nothing while inactive.
void Shootout_GatherDecision(RefereeDecision *decision);
// The first kick of a shoot-out: the decision goes to the kicking team as
// a penalty restart.
void Shootout_SetUpFirstKick(RefereeDecision *decision);
