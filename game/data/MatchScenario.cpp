/*
 * Sets up a match from a scenario record held in one static state. Starting a scenario copies the
 * record, clears the mask of applied steps and runs the competition step at once. The other steps
 * wait until a caller asks for them by bit, and the mask keeps a repeated request from running a
 * step again before the next start. Each step reads its words from the record and pushes them into
 * the clock, teams, statistics or competition. The outcome queries compare the match statistics
 * with the user's team in the same record.
 */
#include "game/data/MatchScenario.h"

#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Condition.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"

#include <cstring>

namespace {
struct State {
    MatchScenarioRecord record;
    int32_t active;
    int32_t applied; // one bit per step
    int32_t started, startedWith;
    int32_t value;
};
State s;

// This table sets the order, not the bit values: MSS_SCORE (0x8) runs after MSS_INJURED (0x40).
constexpr int32_t kStepOrder[] = {MSS_START_MINUTE, MSS_SUBSTITUTES, MSS_FLAG,       MSS_SENT_OFF,   MSS_BOOKED,
                                  MSS_INJURED,      MSS_SCORE,       MSS_FORMATIONS, MSS_COMPETITION};

int32_t Team(int team, int index) { return MatchScenario_GetTeamWord(team, index); }

void ApplyStartMinute()
{
    const int32_t m = s.record.word[MSW_START_MINUTE];
    int32_t b = m * 60000;
    // Minute 45 already counts as the second half. Below 45 neither branch runs, so period and
    // ends stay as they are.
    if (m >= 45 && m <= 89) {
        MatchClock_StartSecondHalf();
        MatchPhase_SetPeriod(MATCHPERIOD_SECOND_HALF);
        MatchEntities_SwapEnds();
    } else if (m >= 90) {
        MatchClock_Rescale(MatchClock_TimeToMs(0, 30, 0));
        // Minute 104 still belongs to the first half of extra time, 105 opens the second.
        if (m > 104) {
            MatchClock_StartSecondHalf();
            MatchPhase_SetPeriod(MATCHPERIOD_EXTRA_SECOND_HALF);
            MatchEntities_SwapEnds();
        } else {
            MatchPhase_SetPeriod(MATCHPERIOD_EXTRA_FIRST_HALF);
        }
        // Extra time counts from its own zero: minute 105 gives 6300000 - 5400000 = 900000 ms, or
        // 15 minutes.
        b -= 5400000;
    }
    MatchClock_SetElapsedMs(MatchClock_GameToClockMs(b));
}

// Every slot of both teams in the given state.
template <typename F> void ForSlotsIn(int32_t state, F f)
{
    // Covers slots 0 to 10 only. A slot holds a single state, so a man is picked by at most one of
    // the booked, sent-off and injured steps.
    for (int t = 0; t < 2; t++)
        for (int slot = 0; slot < 11; slot++)
            if (Team(t, MST_SLOT_STATE + slot) == state) f(t, slot);
}

void ApplyScore()
{
    for (int t = 0; t < 2; t++) {
        Footballer *keeper = MatchEntities_GetManChecked(t, 0);
        const int32_t goals = Team(t, MST_START_GOALS);
        // Goals beyond TEAMSTATS_GOALS are dropped; zero or a negative count adds none. Without a
        // man in slot 0 the goal is still added, only the touch and kick are left out.
        for (int i = 0; i < goals && i < TEAMSTATS_GOALS; i++) {
            if (keeper) {
                Possession_RecordLastToucher(keeper);
                TeamStats_RecordKick(keeper, 12);
            }
            TeamStats_AddGoal(t, 0, 1, 0);
        }
    }
}

void ApplyCompetition()
{
    const int32_t clubA = Team(0, MST_CLUB), clubB = Team(1, MST_CLUB);
    // Every value other than 1 makes team 0 the user's side.
    const int user = s.record.word[MSW_USER_TEAM] == 1 ? 1 : 0;
    // A single match with club B at home; one side is the user's.
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_SINGLE_MATCH;
    rules.teamCount = 2;
    rules.legs = 1;
    rules.groupCount = 1;
    rules.teams[0] = CompetitionRulesTeam{clubB, user ? 1 : 0};
    rules.teams[1] = CompetitionRulesTeam{clubA, user ? 0 : 1};
    Competition_Start(GameData::GetCompetition(), &rules);
    Competition_DestroyRules(&rules);
    Competition_SetSkillLevel(s.record.word[MSW_SKILL]);
    Competition_SetMatchLength(s.record.word[MSW_MATCH_LENGTH]);
    Competition_SetExtraTimeRule(s.record.word[MSW_EXTRA_TIME_RULE]);
    uint8_t *round = Competition_GetRound(0);
    if (s.record.word[MSW_FORM] == 1 && Competition_InitRounds(2)) {
        // The second leg of a tie whose first leg, club A at home, is
        // already played: the tie is decided on aggregate.
        Competition_InitRounds(2);
        // Both rounds are fetched after the rounds are set up again, replacing the pointer taken
        // for the single match.
        uint8_t *first = Competition_GetRound(0);
        round = Competition_GetRound(1);
        first[ROUND_BYTE_KIND] = round[ROUND_BYTE_KIND] = ROUND_CUP;
        first[ROUND_BYTE_STAGE] = round[ROUND_BYTE_STAGE] = STAGE_FIRST_ROUND;
        first[ROUND_BYTE_LEG] = LEG_FIRST;
        round[ROUND_BYTE_LEG] = LEG_SECOND;
        Competition_AddFixture(first, clubA, clubB);
        if (uint8_t *firstLeg = Competition_GetRoundFixture(first, 0)) {
            // Team 0 was at home in the first leg, so its goals are the home goals. The cast keeps
            // the low byte: 258 would be stored as 2.
            firstLeg[FIXTURE_HOME_GOALS] = static_cast<uint8_t>(Team(0, MST_FIRST_LEG_GOALS));
            firstLeg[FIXTURE_AWAY_GOALS] = static_cast<uint8_t>(Team(1, MST_FIRST_LEG_GOALS));
        }
        Competition_AddFixture(round, clubB, clubA);
    }
    MatchInfo_SetRoundKind(s.record.word[MSW_FORM] == 1 ? 16 : 0);
    // The match writes its result back into the tournament's own fixture.
    MatchInfo_SetFixture(Competition_GetRoundIndex(round), Competition_GetRoundFixture(round, 0));
}

// Runs one step without looking at the applied mask; MatchScenario_Apply does that check.
void Apply(int32_t step)
{
    switch (step) {
    case MSS_START_MINUTE: ApplyStartMinute(); break;
    case MSS_SUBSTITUTES:
        for (int t = 0; t < 2; t++) Substitution_LimitSlots(t, Team(t, MST_SUBS_ALLOWED));
        break;
    // Does nothing here, but the caller still marks the bit, so MatchScenario_IsApplied can report
    // it.
    case MSS_FLAG: break;
    case MSS_SENT_OFF:
        ForSlotsIn(2, [](int t, int slot) {
            Condition_SendOff(t, slot);
            MatchEntities_SetManActive(ManRef{t, slot}, 0);
        });
        break;
    case MSS_BOOKED: ForSlotsIn(1, [](int t, int slot) { Condition_Book(t, slot); }); break;
    case MSS_INJURED:
        ForSlotsIn(3, [](int t, int slot) {
            Condition_SetInjury(t, slot, INJURY_BAD);
            MatchEntities_SetManActive(ManRef{t, slot}, 0);
        });
        break;
    case MSS_SCORE: ApplyScore(); break;
    case MSS_FORMATIONS:
        for (int t = 0; t < 2; t++) TeamSheet_SetFormation(t, Team(t, MST_FORMATION));
        break;
    case MSS_COMPETITION: ApplyCompetition(); break;
    default: break;
    }
}

void Begin(const MatchScenarioRecord *record)
{
    // With a null record the one already stored is used, for example from MatchScenario_Hold.
    if (record) s.record = *record;
    s.active = 1;
    // Must come before the call below, or a second start would find the competition step marked
    // and skip it.
    s.applied = 0;
    MatchScenario_Apply(MSS_COMPETITION);
}
} // namespace

void MatchScenario_Start(const MatchScenarioRecord *record)
{
    Begin(record);
    s.started = 1;
}

void MatchScenario_StartWith(const MatchScenarioRecord *record, int32_t value)
{
    Begin(record);
    s.value = value;
    s.startedWith = 1;
}

int32_t MatchScenario_GetValue() { return s.value; }
int MatchScenario_IsActive() { return s.active; }
// Leaves the started flags, the record and the applied mask alone.
void MatchScenario_ClearActive() { s.active = 0; }

void MatchScenario_Stop()
{
    s.active = 0;
    s.started = 0;
}

void MatchScenario_StopWith()
{
    s.active = 0;
    s.startedWith = 0;
}

int MatchScenario_WasStarted() { return s.started; }
int MatchScenario_WasStartedWith() { return s.startedWith; }

void MatchScenario_Apply(int32_t steps)
{
    for (int32_t step : kStepOrder) {
        if (!(steps & step) || (s.applied & step)) continue;
        Apply(step);
        // Marked only after the step has run, so MatchScenario_IsApplied answers 0 while it is
        // under way.
        s.applied |= step;
    }
}

int MatchScenario_IsApplied(int32_t step) { return (s.applied & step) ? 1 : 0; }

// After a start the competition step is already marked and is skipped, but kits and venue are set
// again on every call.
void MatchScenario_ApplyVenue()
{
    MatchScenario_Apply(MSS_COMPETITION);
    MatchInfo_SetHomeKit(Team(0, MST_KIT));
    MatchInfo_SetAwayKit(Team(1, MST_KIT));
    MatchInfo_SetVenue(s.record.word[MSW_STADIUM], s.record.word[MSW_WEATHER], s.record.word[MSW_TIME_OF_DAY]);
}

int MatchScenario_Outcome()
{
    int winner;
    if (!TeamStats_GetWinner(&winner, nullptr)) return SCENARIO_NO_WINNER;
    return winner == s.record.word[MSW_USER_TEAM] ? SCENARIO_WON : SCENARIO_LOST;
}

int MatchScenario_IsWon()
{
    const int outcome = MatchScenario_Outcome();
    // Any kind other than 0 demands a win.
    if (s.record.word[MSW_RESULT_KIND] == 0) return outcome != SCENARIO_LOST ? 1 : 0;
    return outcome == SCENARIO_WON ? 1 : 0;
}

// Points into the shared state, so the contents change with the next start, hold or reset.
const MatchScenarioRecord *MatchScenario_GetRecord() { return &s.record; }

int32_t MatchScenario_GetWord(int index)
{
    return (index >= 0 && index < MATCHSCENARIO_RECORD_WORDS) ? s.record.word[index] : 0;
}

int32_t MatchScenario_GetTeamWord(int team, int index)
{
    if ((team != 0 && team != 1) || index < 0 || index >= MATCHSCENARIO_TEAM_WORDS) return 0;
    // Team 1, word 16 gives 10 + 17 + 16 = 43, the last word of the record.
    return s.record.word[MSW_TEAM0 + MATCHSCENARIO_TEAM_WORDS * team + index];
}

void MatchScenario_Hold(const MatchScenarioRecord *record)
{
    if (record) s.record = *record;
}

void MatchScenario_ResetAll() { s = State{}; }
