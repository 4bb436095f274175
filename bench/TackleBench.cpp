// The automatic standing-tackle check for 22 men near the ball in one tick
// (the budget is 25 microseconds), beside the same choice made by measuring
// every row of the table without the geometry filter first.
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct TackleScene {
    ActionScene scene;
    Footballer *holder = ActionScene::Man(1, 10);
    TackleScene()
    {
        for (int i = 0; i < TACKLE_STANDING_ROWS; i++) {
            const int move = Tackle_GetStandingTable()[i].anim;
            AnimMoveRow row = *AnimFlags_GetMoveRow(move);
            row.animId = AnimBank_GetAnimId(ACTIONBANK_KICK);
            row.mirrored = 0;
            AnimFlags_SetMoveRow(move, &row);
        }
        TackleAnim_Init(TACKLEANIM_MAX_TABLES);
        Tackle_Init();
        ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0.05f, 0, 0.02f, 0});
        // Everybody within 4 m of the ball, facing it from all round.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                const float a = (float)(t * 11 + s) * 0.2856f;
                const float r = 0.6f + 0.15f * (float)s;
                ActionScene::Place(ActionScene::Man(t, s), r * cosf(a), r * sinf(a), a + 3.1415927f);
            }
        ActionScene::Place(holder, -0.3f, 0.0f, 0.0f);
        Possession_Init();
        Possession_GiveBallTo(holder);
    }
    ~TackleScene()
    {
        Tackle_Reset();
        TackleAnim_Reset();
    }
};

void BM_StandingCheck22Men(benchmark::State &state)
{
    TackleScene s;
    for (auto _ : state) {
        int found = 0;
        for (int t = 0; t < 2; t++)
            for (int slot = 0; slot < 11; slot++) found += Tackle_CheckStanding(ActionScene::Ball(), ActionScene::Man(t, slot));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StandingCheck22Men);

// The naive way: every row measured against the ball, no filter first.
void BM_StandingChoiceEveryRow22Men(benchmark::State &state)
{
    TackleScene s;
    int all[TACKLE_STANDING_ROWS];
    for (int i = 0; i < TACKLE_STANDING_ROWS; i++) all[i] = i;
    for (auto _ : state) {
        int found = 0;
        for (int t = 0; t < 2; t++)
            for (int slot = 0; slot < 11; slot++) {
                TackleGeometry g;
                Tackle_Measure(&g, ActionScene::Ball(), ActionScene::Man(t, slot));
                TackleAnim_SetCurrent(0);
                ActionPlan plan{};
                found += TackleAnim_Choose(all, TACKLE_STANDING_ROWS, &plan.chain, &g) != TACKLEANIM_NO_ANIM;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StandingChoiceEveryRow22Men);

} // namespace
