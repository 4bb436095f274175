#include "game/rules/Shootout.h"

#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Restart.h"

namespace {

struct ShootoutRecord {
    int active, over;
    int kickingTeam = 1; // team 1 kicks first
    int kicker;
    int goals[2], kicks[2];
    int lastResult;
    int stateFlag;
    // Kicks 0..4 of each team, then the latest sudden-death kick.
    int scored[2][5];
    int suddenScored[2];
};

ShootoutRecord s;


} // namespace

int Shootout_IsActive() { return s.active; }
int Shootout_IsOver() { return s.over; }
int Shootout_GetGoals(int team) { return MatchEntities_IsValidTeam(team) ? s.goals[team] : 0; }
int Shootout_GetKicksTaken(int team) { return MatchEntities_IsValidTeam(team) ? s.kicks[team] : 0; }

int Shootout_IsKickScored(int team, int kick)
{
    if (!MatchEntities_IsValidTeam(team) || kick < 0 || kick >= s.kicks[team]) return 0;
    return kick < 5 ? s.scored[team][kick] : s.suddenScored[team];
}
int Shootout_GetStateFlag() { return s.stateFlag; }

void Shootout_Reset() { s = ShootoutRecord{}; }

void Shootout_SetUpKick(int team, int kicker)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    s.kickingTeam = team;
    s.kicker = kicker;
}

void Shootout_GetTaker(ManRef *out)
{
    if (out) *out = ManRef{s.kickingTeam, s.kicker};
}

void Shootout_RecordKick(int goal)
{
    const int t = s.kickingTeam, k = s.kicks[t];
    if (k < 5) s.scored[t][k] = goal ? 1 : 0;
    else s.suddenScored[t] = goal ? 1 : 0;
    s.kicks[t]++;
    if (goal) s.goals[t]++;
}

int Shootout_GetLastResult() { return s.lastResult; }
int Shootout_GetKickingTeam() { return s.kickingTeam; }
int Shootout_GetKicker() { return s.kicker; }
void Shootout_ClearFrame() {}
void Shootout_WatchKick() {}
void Shootout_GatherDecision(RefereeDecision *) {}

void Shootout_SetUpFirstKick(RefereeDecision *decision)
{
    if (!decision) return;
    decision->team = s.kickingTeam;
    decision->restartType = RESTART_PENALTY;
}
