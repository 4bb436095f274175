// The ball holder's pass work of one match tick with obstructions on: the
// pass target and both candidate passes for a computer holder among 22 men,
// beside a naive search that tests the corridor to every team-mate against
// every opponent and takes the nearest open one.
#include "game/actions/KickExec.h"
#include "game/actions/PassChoice.h"
#include "game/ai/CallForBall.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/data/MatchInfo.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Side 0's man 6 on the ball in midfield, facing +x, the others spread.
Footballer *SetUpHolder()
{
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
    Attributes_Init();
    PassTarget_Init();
    PassTarget_SetObstructionSwitch(1);
    PassChoice_Init();
    CallForBall_Init();
    KickExec_Init();
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            const float x = (t ? 8.0f : -4.0f) + (float)((s * 7) % 11) * (t ? -2.5f : 3.0f);
            ActionScene::Place(ActionScene::Man(t, s), x, (float)(s - 5) * 5.5f + (t ? 2.0f : 0.0f), t ? 3.14f : 0.0f);
        }
    MatchEntities_BuildActiveList();
    Footballer *f = ActionScene::Man(0, 6);
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, 6);
    const Vector4 *p = Footballer_GetPosition(f);
    ActionScene::LaunchBall(Vector4{p->x + 0.5f, Ball_GetRadius(), p->z, 1}, Vector4{0, 0, 0, 0});
    Possession_RequestControl(f, 1, 0, 1);
    Possession_GainControl();
    return f;
}

void BM_HolderPassWork(benchmark::State &state)
{
    ActionScene scene;
    Footballer *f = SetUpHolder();
    for (auto _ : state) {
        PassTarget_UpdateForHolder(f);
        PassChoice_UpdateCandidates(f);
        benchmark::DoNotOptimize(PassTarget_GetResult());
        benchmark::DoNotOptimize(PassChoice_GetPrimary());
    }
}
BENCHMARK(BM_HolderPassWork);

// The naive way: every mate's corridor against every opponent, the nearest
// open mate wins.
void BM_NaiveCorridorToEveryMate(benchmark::State &state)
{
    ActionScene scene;
    Footballer *f = SetUpHolder();
    const Vector4 *p = Footballer_GetPosition(f);
    for (auto _ : state) {
        int best = -1;
        float bestDistance = 1e9f;
        for (int m = 0; m < 11; m++) {
            if (m == 6) continue;
            const Vector4 *q = Footballer_GetPosition(ActionScene::Man(0, m));
            const float dx = q->x - p->x, dz = q->z - p->z;
            const float d = std::sqrt(dx * dx + dz * dz);
            PassAim aim{std::atan2(dz, dx), d * d, 1};
            PassLine line;
            PassTarget_MakePassLine(&line, &aim, p);
            ObstacleList list;
            if (PassTarget_CollectObstacles(&list, f, 1.0f, 0.785398f, &line) == 0 && d < bestDistance) {
                best = m;
                bestDistance = d;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_NaiveCorridorToEveryMate);

} // namespace
