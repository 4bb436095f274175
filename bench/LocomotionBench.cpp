// The move choice and code 119's executor for 20 men sent to their spots on
// the generated animation set, beside a choice that measures the movement
// distances from the animation data afresh for every man; and the five-step
// turn estimate through the turn tables beside one choosing each step for
// real.
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/Run.h"
#include "game/match/Footballer.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

namespace {

void SendToSpots()
{
    for (int t = 0; t < 2; t++)
        for (int s = 1; s < 11; s++) {
            Footballer *f = ActionScene::Man(t, s);
            ActionScene::Place(f, (t ? 20.0f : -20.0f) + (float)s, (float)(s - 5) * 4.0f, 0.0f);
            const Vector4 spot = {(t ? 5.0f : -5.0f) - (float)s, 0.0f, (float)(5 - s) * 3.0f, 1.0f};
            Footballer_SetTargetPosition(f, &spot);
        }
}

void BM_ChooseAndExec20Men(benchmark::State &state)
{
    ActionScene scene{true};
    MoveChoice_Init(0);
    Run_InitStepTables();
    SendToSpots();
    ActionPlan plan;
    for (auto _ : state) {
        for (int t = 0; t < 2; t++)
            for (int s = 1; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                MoveChoice_ChooseMove(f);
                benchmark::DoNotOptimize(MoveChoice_Exec(&plan, f));
            }
    }
}
BENCHMARK(BM_ChooseAndExec20Men);

// The naive way: the distances measured again before each man's choice.
void BM_ChooseAndExec20MenMeasuringEachTime(benchmark::State &state)
{
    ActionScene scene{true};
    Run_InitStepTables();
    SendToSpots();
    ActionPlan plan;
    for (auto _ : state) {
        for (int t = 0; t < 2; t++)
            for (int s = 1; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                MoveChoice_Init(0);
                MoveChoice_ChooseMove(f);
                benchmark::DoNotOptimize(MoveChoice_Exec(&plan, f));
            }
    }
}
BENCHMARK(BM_ChooseAndExec20MenMeasuringEachTime);

// A man facing away from a point 10 m behind him: five steps to turn round.
void EstimateBehind(benchmark::State &state, int tables)
{
    ActionScene scene{true};
    MoveChoice_Init(0);
    Run_InitStepTables();
    ActionScene::Place(ActionScene::Man(0, 0), 0.0f, 0.0f, 0.0f);
    if (tables) Run_BuildTurnTables();
    Footballer *f = ActionScene::Man(0, 5);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    const Vector4 target = {-10.0f, 0.0f, 1.0f, 1.0f};
    TurnEstimate e;
    for (auto _ : state) {
        if (tables) benchmark::DoNotOptimize(Run_EstimateTurnTime(f, &target, &e, 1e9f, 99));
        else benchmark::DoNotOptimize(Run_EstimateTurnTimeChosen(f, &target, &e, 1e9f, 99));
    }
}
void BM_EstimateTurnTimeTables(benchmark::State &state) { EstimateBehind(state, 1); }
void BM_EstimateTurnTimeChoosingEachStep(benchmark::State &state) { EstimateBehind(state, 0); }
BENCHMARK(BM_EstimateTurnTimeTables);
BENCHMARK(BM_EstimateTurnTimeChoosingEachStep);

} // namespace
