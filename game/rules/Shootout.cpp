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
};

ShootoutRecord s;


} // namespace

int Shootout_IsActive() { return s.active; }
int Shootout_IsOver() { return s.over; }
int Shootout_GetGoals(int team) { return MatchEntities_IsValidTeam(team) ? s.goals[team] : 0; }
int Shootout_GetKicksTaken(int team) { return MatchEntities_IsValidTeam(team) ? s.kicks[team] : 0; }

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
    s.kicks[s.kickingTeam]++;
    if (goal) s.goals[s.kickingTeam]++;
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
