#include "game/match/CpuSubs.h"

namespace {
struct TeamRequests {
    int formationChange;
    int formation;
    int request;
    int requestMan;
    int sentOff;
    int sentOffMan;
};
TeamRequests s_teams[2];

TeamRequests *Team(int team) { return (team == 0 || team == 1) ? &s_teams[team] : nullptr; }
} // namespace

int CpuSubs_HasFormationChange(int team) { return Team(team) ? Team(team)->formationChange : 0; }
int CpuSubs_GetFormationChange(int team) { return Team(team) ? Team(team)->formation : 0; }

void CpuSubs_RequestFormation(int team, int formation)
{
    if (TeamRequests *t = Team(team)) {
        t->formationChange = 1;
        t->formation = formation;
    }
}

int CpuSubs_HasRequest(int team) { return Team(team) ? Team(team)->request : 0; }
int CpuSubs_GetRequestMan(int team) { return Team(team) ? Team(team)->requestMan : -1; }

void CpuSubs_SetRequest(int team, int man)
{
    if (TeamRequests *t = Team(team)) {
        t->request = 1;
        t->requestMan = man;
    }
}

void CpuSubs_ClearRequest(int team)
{
    if (TeamRequests *t = Team(team)) t->request = 0;
}

int CpuSubs_HasSentOff(int team) { return Team(team) ? Team(team)->sentOff : 0; }

void CpuSubs_NoteSentOff(int team, int man)
{
    if (TeamRequests *t = Team(team)) {
        t->sentOff = 1;
        t->sentOffMan = man;
    }
}

void CpuSubs_Init()
{
    for (TeamRequests &t : s_teams) t = TeamRequests{0, 0, 0, -1, 0, -1};
}
