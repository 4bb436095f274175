// The keeper planner's frame for both teams on a shot struck straight at a
// keeper (every step of the look-ahead reachable, all three rows choosing),
// beside the same frame reading the saves' contact offsets, contact frames
// and zone flags from the animation bank each time instead of the tables
// built at match start. Budget: under 25 us. The frame is nearly as heavy as
// the shot set's heaviest: 616 reach-box tests against 646 on the shot
// set's busiest frame.
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

namespace {

void SetUpShot()
{
    AnimProp_Init();
    ActionAnimData_Init();
    Possession_Init();
    GKShotWatch_Init();
    GKAttr_Init();
    GKIntercept_Init();
    GKSaveHierarchy_Init();
    GKRecover_Init();
    GKReach_Init();
    GKSaveDecision_Init();
    GKSave_Init();
    GKState_Init();
    GKPlan_Init();
    MatchTick_Set(1000);
    const int sign = MatchEntities_GetAttackSign(0);
    ActionScene::Place(ActionScene::Man(0, 0), -(float)sign * 51.66f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
    ActionScene::LaunchBall(Vector4{-(float)sign * 42.66f, 0.4f, 0.6f, 1}, Vector4{-(float)sign * 0.8f, 0, 0, 0});
    GKAttr_Update();
}

void BM_KeeperPlanFrame(benchmark::State &state)
{
    ActionScene scene(true);
    SetUpShot();
    for (auto _ : state) {
        GKPlan_Update();
        benchmark::DoNotOptimize(GKPlan_GetPlan(0)->candidates[0].saveAnimId);
    }
}
BENCHMARK(BM_KeeperPlanFrame)->Unit(benchmark::kMicrosecond);

void BM_KeeperPlanFrameReadingTheBank(benchmark::State &state)
{
    ActionScene scene(true);
    SetUpShot();
    for (auto _ : state) {
        GKPlan_BuildSaveOffsets();
        GKPlan_BuildSaveFlags();
        GKPlan_BuildSaveTimes();
        GKPlan_Update();
        benchmark::DoNotOptimize(GKPlan_GetPlan(0)->candidates[0].saveAnimId);
    }
}
BENCHMARK(BM_KeeperPlanFrameReadingTheBank)->Unit(benchmark::kMicrosecond);

} // namespace
