// One tick of closing down with all 22 men running: the per-team action
// pass (pressing, targets, chasers, runs), both computer defenders' pads and
// the support grid (the budget is 25 microseconds together), beside the
// crossing search for 22 men testing every path segment without stopping at
// the first hit.
#include "game/actions/ManAction.h"
#include "game/actions/TeamAction.h"
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/PossessorBrain.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/Support.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Side 1's man 9 runs at the +x goal with the ball; everyone runs; each side
// has one computer pad slot.
struct DefendScene {
    ActionScene scene;
    DefendScene()
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        MatchEntities_SetAttackSign(0, -1);
        MatchEntities_SetAttackSign(1, 1);
        SetPieceState_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                const float x = (t ? 10.0f : 14.0f) + (float)((s * 7) % 11) * 3.0f;
                ActionScene::Place(ActionScene::Man(t, s), x, (float)(s - 5) * 5.0f + (t ? 2.0f : 0.0f),
                                   t ? 0.0f : 3.1415927f);
            }
        MatchEntities_BuildActiveList();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) {
            ActiveMan_SetSlots(t, 1, 0);
            ActiveMan_Assign(t, 0, 6);
        }
        Difficulty_Init();
        PossessorBrain_Init();
        CpuDefend_Init();
        CpuPad_Init();
        TeamAction_Init();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        Footballer *h = ActionScene::Man(1, 9);
        ActionScene::Place(h, 40.0f, 3.0f, 0.2f);
        ActionScene::LaunchBall(Vector4{40.5f, Ball_GetRadius(), 3.1f, 1}, Vector4{4.0f, 0, 0.8f, 0});
        Possession_GiveBallTo(h);
        Possession_EndFrame();
        Possession_EndFrame();
        for (int t = 0; t < 2; t++) TeamAction_SetSupport(t, 1);
    }
    static void RunEveryone()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                ManAction_FrameReset(f);
                Footballer_StartRun(f);
            }
    }
};

void BM_DefendTick22Men(benchmark::State &state)
{
    DefendScene s;
    for (auto _ : state) {
        DefendScene::RunEveryone();
        TeamAction_PressHolder();
        TeamAction_Update();
        for (int t = 0; t < 2; t++) CpuDefend_BuildPad(ActionScene::Man(t, 6));
        Support_UpdateGrid();
        benchmark::DoNotOptimize(TeamAction_GetManRecord(0, 5)->target.x);
    }
}
BENCHMARK(BM_DefendTick22Men);

// The crossing search as a full scan: every segment of steps 1..83 tested
// and the nearest crossing along the man's line kept.
void BM_CrossingEverySegment22Men(benchmark::State &state)
{
    DefendScene s;
    for (auto _ : state) {
        float total = 0.0f;
        for (int t = 0; t < 2; t++)
            for (int slot = 0; slot < 11; slot++) {
                const Footballer *f = ActionScene::Man(t, slot);
                const Vector4 m = *Footballer_GetPosition(f);
                Vector4 m1;
                Angle_ToUnitVector(&m1, Footballer_GetHeading(f));
                m1.x += m.x;
                m1.z += m.z;
                float best = 1e30f;
                for (int k = 1; k <= TEAMACTION_CROSS_LAST_STEP; k++) {
                    float tt = 0.0f, u = 0.0f;
                    if (Geom_IntersectLines(&tt, &u, &m, &m1, &BallPath_GetPoint(k - 1)->position,
                                            &BallPath_GetPoint(k)->position) &&
                        u >= 0.0f && u <= TEAMACTION_CROSS_SEGMENT_LIMIT && std::fabs(tt) < best)
                        best = std::fabs(tt);
                }
                total += best;
            }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CrossingEverySegment22Men);

// The module's own search (first hit) for the same men.
void BM_CrossingFirstHit22Men(benchmark::State &state)
{
    DefendScene s;
    for (auto _ : state) {
        float total = 0.0f;
        for (int t = 0; t < 2; t++)
            for (int slot = 0; slot < 11; slot++) {
                float d = 0.0f;
                int32_t step = 0;
                TeamAction_FindCrossing(ActionScene::Man(t, slot), &d, &step);
                total += d;
            }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CrossingFirstHit22Men);

} // namespace
