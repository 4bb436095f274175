// The keeper's perception on a shot frame: the shot watch's prediction, the
// shot situation and the situation record for both teams, beside the same
// frame with the reach box over every save animation rebuilt each time (the
// naive alternative to building it once at match start). Budget: under
// 10 us for the three updates.
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kShotMove = 989; // the shot moves play the strike

struct ShotFrame {
    Footballer *shooter = nullptr;
    ActionPlan plan{};
};

ShotFrame SetUpShot()
{
    AnimProp_Init();
    ActionAnimData_Init();
    GKShotWatch_Init();
    GKAttr_Init();
    GKIntercept_Init();
    Possession_Init();
    const int sign = MatchEntities_GetAttackSign(1);
    ShotFrame s;
    s.shooter = ActionScene::Man(1, 9);
    ActionScene::Place(s.shooter, (float)sign * 34.0f, 2.0f, sign > 0 ? 0.0f : 3.1415927f);
    ActionScene::Place(ActionScene::Man(0, 0), (float)sign * 51.5f, 0.0f, sign > 0 ? 3.1415927f : 0.0f);
    ActionScene::LaunchBall(Vector4{(float)sign * 34.5f, Ball_GetRadius(), 2.0f, 1}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(s.shooter);
    ActionChain_AddAnim(&s.plan.chain, kShotMove, 0);
    s.plan.kick = KickParams{28.0f, 0.08f, sign > 0 ? 0.0f : 3.1415927f, 0.0f, -0.004f, 0};
    return s;
}

void Frame(ShotFrame &s, bool rebuildBox)
{
    GKShotWatch_ResetAll();
    GKShotWatch_OnShot(s.shooter, kShotMove, &s.plan);
    if (rebuildBox) GKAttr_BuildReachBox();
    GKShotWatch_Update();
    GKAttr_Update();
    GKIntercept_Update();
}

void BM_KeeperShotFrame(benchmark::State &state)
{
    ActionScene scene(true);
    ShotFrame s = SetUpShot();
    for (auto _ : state) {
        Frame(s, false);
        benchmark::DoNotOptimize(GKAttr_GetShotOnTarget(0));
        benchmark::DoNotOptimize(GKIntercept_GetRecord(0)->ballPoint.x);
    }
}
BENCHMARK(BM_KeeperShotFrame)->Unit(benchmark::kMicrosecond);

void BM_KeeperShotFrameRebuildingTheReachBox(benchmark::State &state)
{
    ActionScene scene(true);
    ShotFrame s = SetUpShot();
    for (auto _ : state) {
        Frame(s, true);
        benchmark::DoNotOptimize(GKAttr_GetShotOnTarget(0));
        benchmark::DoNotOptimize(GKIntercept_GetRecord(0)->ballPoint.x);
    }
}
BENCHMARK(BM_KeeperShotFrameRebuildingTheReachBox)->Unit(benchmark::kMicrosecond);

} // namespace
