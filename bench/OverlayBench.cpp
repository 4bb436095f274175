// The overlay's text step per frame with 20 goals a side (clock, score and
// both sides' scorer lines, kept while the goals stay the same) beside the step that formats only the clock and
// the score.
#include "game/match/TeamStats.h"
#include "game/screens/Dummy.h"

#include <benchmark/benchmark.h>

namespace {

void MakeGoals(GoalEntry (&goals)[2][20])
{
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < 20; i++)
            goals[side][i] = GoalEntry{i % 7 == 3, i % 5 == 1, side, i % 11, side + 2 * (i % 11), 89 - 4 * i, 0, 0.0f};
}

void BM_OverlayTextsWithScorers(benchmark::State &state)
{
    GoalEntry goals[2][20];
    MakeGoals(goals);
    char time[DUMMY_TEXT_CHARS], score[DUMMY_TEXT_CHARS];
    const GoalEntry *lists[2] = {goals[0], goals[1]};
    const int counts[2] = {20, 20};
    for (auto _ : state) {
        Dummy_FormatClock(DUMMY_SCORE_DEADBALLS, 63, 12, time);
        Dummy_FormatScore(DUMMY_SCORE_DEADBALLS, score);
        const int n = Dummy_UpdateScorerLines(lists, counts);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(time);
        benchmark::DoNotOptimize(score);
    }
}
BENCHMARK(BM_OverlayTextsWithScorers);

void BM_OverlayClockAndScoreOnly(benchmark::State &state)
{
    char time[DUMMY_TEXT_CHARS], score[DUMMY_TEXT_CHARS];
    for (auto _ : state) {
        Dummy_FormatClock(DUMMY_SCORE_DEADBALLS, 63, 12, time);
        Dummy_FormatScore(DUMMY_SCORE_DEADBALLS, score);
        benchmark::DoNotOptimize(time);
        benchmark::DoNotOptimize(score);
    }
}
BENCHMARK(BM_OverlayClockAndScoreOnly);

} // namespace
