// The penalty shoot-out record. Stands in for the shoot-out until it is
// built: no match enters it, so it is never active and gathers no
// decision; the record counts the kicks and goals it is given.
#pragma once

struct RefereeDecision;
struct ManRef;

// 1 while the match is in penalty shoot-out mode.
int Shootout_IsActive();
// 1 when the shoot-out has been decided.
int Shootout_IsOver();
// Goals scored in the shoot-out by the team.
int Shootout_GetGoals(int team);
// Kicks taken in the shoot-out by the team.
int Shootout_GetKicksTaken(int team);
// 1 when the team's kick (0 the first) was scored: kicks 0 to 4 from the
// five-kick record, any later kick reads the latest sudden-death kick; 0
// for a kick not yet taken.
int Shootout_IsKickScored(int team, int kick);
// A state flag of the shoot-out record (0: nothing sets it yet).
int Shootout_GetStateFlag();

// Not active, no kicks and no goals.
void Shootout_Reset();
// The team (0 or 1) and its kicker (slot) take the next kick.
void Shootout_SetUpKick(int team, int kicker);
// Records the current kick for the kicking team: one more kick, and one more
// goal when `goal` is set.
void Shootout_RecordKick(int goal);

// The last kick's result.
enum ShootoutResult {
    SHOOTOUT_NONE = 0,
    SHOOTOUT_GOAL_TEAM0 = 1,
    SHOOTOUT_MISS_TEAM0 = 2,
    SHOOTOUT_GOAL_TEAM1 = 3,
    SHOOTOUT_MISS_TEAM1 = 4,
    SHOOTOUT_DECIDED_TEAM0 = 5,
    SHOOTOUT_DECIDED_TEAM1 = 6,
};
int Shootout_GetLastResult();
int Shootout_GetKickingTeam();
// The kicker set up for the next kick.
int Shootout_GetKicker();
// The man set up to take the current kick: {kicking team, kicker}.
void Shootout_GetTaker(ManRef *out);
// The per-frame flags cleared (before the referee's sources).
void Shootout_ClearFrame();
// The kick watch, each in-play frame of shoot-out mode.
void Shootout_WatchKick();
// The shoot-out form of the referee's gathering: nothing while inactive.
void Shootout_GatherDecision(RefereeDecision *decision);
// The first kick of a shoot-out: the decision goes to the kicking team as
// a penalty restart.
void Shootout_SetUpFirstKick(RefereeDecision *decision);
