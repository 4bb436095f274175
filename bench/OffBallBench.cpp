// One match tick of the off-ball steps for 22 men: the team shape, the
// positioning targets, the run-target cone, the off-ball moves, the marking
// of runners and the zones (one team's per tick), beside the same tick
// rebuilding both teams' spots and zones every frame.
#include "game/actions/ManAction.h"
#include "game/ai/IdleMen.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/RunTarget.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamShape.h"
#include "game/ai/ZoneAI.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPieceAITuning.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

namespace {

// Side 0's man 6 on the ball in midfield, two of his mates on runs into the
// attacking third, both sides spread over the pitch.
void SetUpPlay()
{
    MatchInfo_ResetPorts();
    PadSlot_Init();
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            const float x = (t ? 8.0f : -4.0f) + (float)((s * 7) % 11) * (t ? 3.0f : 2.5f);
            ActionScene::Place(ActionScene::Man(t, s), x, (float)(s - 5) * 5.5f + (t ? 2.0f : 0.0f), t ? 3.14f : 0.0f);
        }
    MatchEntities_BuildActiveList();
    ActiveMan_Init();
    for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    TeamShape_Init();
    TeamShape_InitRecords();
    SetPieceAITuning_Init();
    PlayerRuns_Init();
    Offside_Init();
    TeamPosition_Init();
    RunTarget_Init();
    IdleMen_Init();
    MarkRunners_Init();
    ZoneAI_Init();
    Footballer *f = ActionScene::Man(0, 6);
    const Vector4 *p = Footballer_GetPosition(f);
    ActionScene::LaunchBall(Vector4{p->x + 0.5f, Ball_GetRadius(), p->z, 1}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(f);
    Possession_EndFrame();
    Possession_EndFrame();
    Offside_UpdateLines();
    PlayerRuns_Update();
    const Vector4 a{40.0f, 0.0f, 8.0f, 1.0f}, b{38.0f, 0.0f, -6.0f, 1.0f};
    PlayerRuns_Start(9, &a, RUNPHASE_RUNNING, 3);
    PlayerRuns_Start(10, &b, RUNPHASE_RUNNING, 0);
}

void FrameReset()
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) ManAction_FrameReset(ActionScene::Man(t, m));
}

void BM_OffBallTick(benchmark::State &state)
{
    ActionScene scene;
    SetUpPlay();
    for (auto _ : state) {
        FrameReset();
        TeamShape_Update();
        TeamPosition_Update();
        RunTarget_Update();
        IdleMen_Update();
        MarkRunners_Update();
        ZoneAI_Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OffBallTick);

// The naive tick: both teams' records, spots and zones rebuilt every frame.
void BM_OffBallTickRebuildingEverything(benchmark::State &state)
{
    ActionScene scene;
    SetUpPlay();
    for (auto _ : state) {
        FrameReset();
        TeamShape_Rebuild(0);
        TeamShape_Rebuild(1);
        TeamPosition_Update();
        RunTarget_Update();
        IdleMen_Update();
        MarkRunners_Update();
        ZoneAI_Init();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OffBallTickRebuildingEverything);

} // namespace
