// The aimed shot with a stick-spin bend: one simulated flight of the curling
// ball and the triangle's correction, beside a naive re-aim that simulates the
// bending ball for a fan of directions and keeps the one landing nearest the
// target.
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/control/ShotAim.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Footballer *Shooter()
{
    Attributes_Init();
    ShotAim_Init();
    KickExec_Init();
    KickAction_Init();
    MatchEntities_SetAttackSign(0, 1);
    Footballer *f = ActionScene::Man(0, 9);
    ActionScene::Place(f, 30.0f, 8.0f, 0.0f);
    Footballer_SetEndHeading(f, 0.0f);
    *Footballer_GetAnimEndPosition(f) = Vector4{30.0f, 0, 8.0f, 1};
    ActionScene::Place(ActionScene::Man(1, 0), 51.0f, 0.0f, 3.1415927f);
    ActionScene::LaunchBall(Vector4{30.4f, Ball_GetRadius(), 8.0f, 1}, Vector4{0, 0, 0, 0});
    // A finished stick spin: every shot bends.
    const Vector4 toward = {1, 0, 0, 0};
    ActionUpdate_RandomRotation(&toward);
    return f;
}

void BM_AimShotWithBend(benchmark::State &state)
{
    ActionScene scene;
    Footballer *f = Shooter();
    ShotAimTarget aim;
    for (auto _ : state) {
        ShotAim_ComputeTarget(f, &aim, 2);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        benchmark::DoNotOptimize(ShotAim_AimShot(&plan, ActionScene::Ball(), f, 80, 0.6f, 0, 0.0f, &aim, 0));
        benchmark::DoNotOptimize(plan.kick.direction);
    }
}
BENCHMARK(BM_AimShotWithBend)->Unit(benchmark::kMicrosecond);

// The naive re-aim: 16 full flights across +-8 degrees, the nearest landing.
void BM_NaiveBendSearch(benchmark::State &state)
{
    ActionScene scene;
    Footballer *f = Shooter();
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 2);
    for (auto _ : state) {
        float best = 1e9f, bestDirection = aim.direction;
        for (int i = 0; i < 16; i++) {
            KickParams k{};
            k.power = 30.0f;
            k.elevation = 0.1f;
            k.direction = aim.direction + ((float)i - 7.5f) * 0.0174533f;
            k.sidespin = 0.0077f;
            BallState copy = *ActionScene::Ball();
            Ball_SetNoEvents(&copy, 1);
            Ball_SetNoGuide(&copy, 1);
            Ball_Kick(&copy, &k);
            for (int step = 0; step < 256 && std::fabs(copy.position.x) < 52.46f; step++) Ball_StepFrame(&copy);
            const float miss = std::fabs(copy.position.z - aim.point.z);
            if (miss < best) {
                best = miss;
                bestDirection = k.direction;
            }
        }
        benchmark::DoNotOptimize(bestDirection);
    }
}
BENCHMARK(BM_NaiveBendSearch)->Unit(benchmark::kMicrosecond);

} // namespace
