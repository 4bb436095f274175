/*
 * Keeps the match's one record of facts: starting it fills what is known before kick-off, and a
 * later computation adds goals and winners once, until the next start clears the record.
 */
#include "game/presentation/MatchFacts.h"

#include "game/control/ActiveMan.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/match/TeamStats.h"
#include "game/rules/Shootout.h"

namespace {
int32_t s_facts[MATCHFACTS_FIELDS];
int s_active;
// Outside the real answers 0 and 1, so a reader can tell that the field is not decided yet.
constexpr int kUncomputed = 2;
} // namespace

void MatchFacts_Init()
{
    s_active = 1;
    for (int32_t &f : s_facts) f = 0;
    s_facts[MATCHFACTS_HOME_CLUB] = MatchInfo_GetHomeClub();
    s_facts[MATCHFACTS_AWAY_CLUB] = MatchInfo_GetAwayClub();
    s_facts[MATCHFACTS_HUMAN_0] = ActiveMan_IsCpuTeam(0) ? 0 : 1;
    s_facts[MATCHFACTS_HUMAN_1] = ActiveMan_IsCpuTeam(1) ? 0 : 1;
    s_facts[MATCHFACTS_COMPETITION_KIND] = Competition_GetKind();
    for (int f = MATCHFACTS_SCORE_WINNER; f <= MATCHFACTS_LOSER; f++) s_facts[f] = kUncomputed;
}

const int32_t *MatchFacts_Get() { return s_facts; }

void MatchFacts_Compute()
{
    // Later calls change nothing, so the first call must wait for the final score.
    if (s_facts[MATCHFACTS_COMPUTED]) return;
    const int g0 = TeamStats_GetGoals(0), g1 = TeamStats_GetGoals(1);
    const int p0 = Shootout_GetGoals(0), p1 = Shootout_GetGoals(1);
    s_facts[MATCHFACTS_GOALS_0] = g0;
    s_facts[MATCHFACTS_GOALS_1] = g1;
    s_facts[MATCHFACTS_SHOOTOUT_GOALS_0] = p0;
    s_facts[MATCHFACTS_SHOOTOUT_GOALS_1] = p1;
    // Level goals fall to the shoot-out: 1-1 with 3-4 gives winner 1. Level on both counts gives
    // 0.
    s_facts[MATCHFACTS_SCORE_WINNER] = (g1 > g0 || (g1 == g0 && p1 > p0)) ? 1 : 0;
    s_facts[MATCHFACTS_SCORE_LOSER] = 1 - s_facts[MATCHFACTS_SCORE_WINNER];
    const int winner = TeamStats_GetWinner();
    s_facts[MATCHFACTS_WINNER] = winner == 1 ? 1 : 0;
    s_facts[MATCHFACTS_LOSER] = 1 - s_facts[MATCHFACTS_WINNER];
    s_facts[MATCHFACTS_COMPUTED] = 1;
}

void MatchFacts_Close() { s_active = 0; }
int MatchFacts_IsActive() { return s_active; }
