#include "game/rules/ChallengeReport.h"

namespace {
Footballer *s_challenger, *s_challenged;
int s_won;
Footballer *s_offender, *s_victim;
int s_foul, s_injury;
} // namespace

Footballer *ChallengeReport_GetChallenger() { return s_challenger; }
Footballer *ChallengeReport_GetChallenged() { return s_challenged; }
int ChallengeReport_IsWon() { return s_won; }

void ChallengeReport_Set(Footballer *challenger, Footballer *challenged, int won)
{
    s_challenger = challenger;
    s_challenged = challenged;
    s_won = won;
}

void ChallengeReport_Clear() { ChallengeReport_Set(nullptr, nullptr, 0); }

int FoulReport_IsFoul() { return s_foul; }
Footballer *FoulReport_GetOffender() { return s_offender; }
Footballer *FoulReport_GetVictim() { return s_victim; }
int FoulReport_GetInjury() { return s_injury; }

void FoulReport_Set(Footballer *offender, Footballer *victim, int injury)
{
    s_foul = 1;
    s_offender = offender;
    s_victim = victim;
    s_injury = injury;
}

void FoulReport_Clear()
{
    s_foul = 0;
    s_offender = s_victim = nullptr;
    s_injury = 0;
}

void ChallengeReport_Reset() {}

int ChallengeReport_GetReactionAnim(const Footballer *) { return 0; }
