// The possessor brain for a computer holder among 22 men: one whole decision
// (stages, plan, code and pad), and the dribble stage's sector rating
// against his two nearest opponents beside the naive rating of every sector
// against all eleven.
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/ai/Difficulty.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/rules/Offside.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// SetUpHolder places the man and assigns him in ActiveMan by this one number, so both steps mean
// the same footballer.
constexpr int kHolder = 6;

// Side 0's man 6 on the ball at the edge of the attacked third, with three
// opponents within 3 m of him and both sides spread over the pitch.
Footballer *SetUpHolder()
{
    MatchInfo_ResetPorts();
    PadSlot_Init();
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            // As 7 and 11 share no factor, (s * 7) % 11 gives each man of a side a different step
            // from 0 to 10. Side 0's man 3 gets 21 % 11 = 10 and stands at x = -4 + 10 * 2.5 = 21,
            // z = -11.
            const float x = (t ? 8.0f : -4.0f) + (float)((s * 7) % 11) * (t ? 3.0f : 2.5f);
            ActionScene::Place(ActionScene::Man(t, s), x, (float)(s - 5) * 5.5f + (t ? 2.0f : 0.0f), t ? 3.14f : 0.0f);
        }
    Footballer *f = ActionScene::Man(0, kHolder);
    // These placements override the spread, so they must follow the loop. The three opponents end
    // up about 2.06, 2.24 and 2.24 m from the holder.
    ActionScene::Place(f, 20.0f, 3.0f, 0.0f);
    ActionScene::Place(ActionScene::Man(1, 4), 22.0f, 3.5f, 3.14f);
    ActionScene::Place(ActionScene::Man(1, 5), 19.0f, 1.0f, 1.2f);
    ActionScene::Place(ActionScene::Man(1, 6), 21.0f, 5.0f, -2.0f);
    MatchEntities_BuildActiveList();
    ActiveMan_Init();
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, kHolder);
    ActiveMan_SetSlots(1, 0, 0);
    ActiveMan_UpdateControlModes();
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    TeamShape_Init();
    TeamShape_InitRecords();
    Offside_Init();
    PitchZone_Init();
    PossSituation_Init();
    PossSituation_InitDirectionTable();
    SpaceSectors_Init();
    HolderWatch_Init();
    Threat_Init();
    for (int stage = 0; stage < POSSSTAGE_COUNT; stage++) PossStage_Init(stage);
    DribbleMoves_Init();
    Difficulty_Init();
    PossessorBrain_Init();
    KickoffPlan_Reset();
    const Vector4 *p = Footballer_GetPosition(f);
    // The ball goes half a metre along +x, the way a heading of 0 faces, measured from the
    // holder's position, so he must be placed first.
    ActionScene::LaunchBall(Vector4{p->x + 0.5f, Ball_GetRadius(), p->z, 1}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(f);
    Possession_EndFrame();
    Possession_EndFrame();
    Possession_UpdateBallDistances();
    // Refreshed last, once the ball and its holder are set. The benchmark loops do not call these
    // updates themselves.
    HolderWatch_Update();
    SpaceSectors_Update();
    return f;
}

void BM_PossessorBrainThink(benchmark::State &state)
{
    ActionScene scene(true);
    Footballer *f = SetUpHolder();
    for (auto _ : state) {
        PossessorBrain_Think(f);
        // Nothing here reads what Think leaves behind; the clobber keeps the compiler from
        // dropping its stores.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PossessorBrainThink)->Unit(benchmark::kMicrosecond);

void BM_DribbleRateNearestTwo(benchmark::State &state)
{
    ActionScene scene(true);
    Footballer *f = SetUpHolder();
    BrainFrame frame;
    // Filled once outside the loop, so the timing covers the reset and the rating only.
    BrainSituation_Fill(&frame, f);
    DribbleSectors d;
    for (auto _ : state) {
        DribbleSectors_Reset(&d);
        DribbleSectors_RateMoves(&d, &frame, SpaceSectors_Get());
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DribbleRateNearestTwo)->Unit(benchmark::kMicrosecond);

// The naive rating: every one of the sixteen sectors against every active
// opponent, each predicted the same way (a turn estimate, then the run).
void BM_DribbleRateEverySectorAllOpponents(benchmark::State &state)
{
    ActionScene scene(true);
    Footballer *f = SetUpHolder();
    const Vector4 start = *Footballer_GetPosition(f);
    const float heading = Footballer_GetHeading(f);
    const DribbleMove *mean = DribbleMoves_GetMeanRun();
    // Ground length of the mean run; over the run's duration it gives the speed lent to each
    // opponent below.
    const float stride = std::sqrt(mean->displacement.x * mean->displacement.x +
                                   mean->displacement.z * mean->displacement.z);
    DribbleSectors d;
    for (auto _ : state) {
        // The search below only replaces a clearance with a smaller one, so without the reset
        // later passes would skip the writes the first one made.
        DribbleSectors_Reset(&d);
        for (int k = 0; k < 16; k++) {
            const int offset = Angle_SectorDelta(k, Angle_ToSector(heading, 16));
            // Clearing the lowest bit looks moves up by even offsets only: 5 becomes 4, and -3
            // would become -4. An offset without a move falls back to the mean run, which keeps
            // the pointer valid.
            const DribbleMove *move = DribbleMoves_Get(DRIBBLEMOVE_RUN, offset & ~1);
            if (!move) move = mean;
            const float a = Angle_FromSector(k);
            const float c = std::cos(heading), s = std::sin(heading);
            // Two legs end to end: the move's displacement turned by the holder's heading, then
            // the mean run's turned by the sector's own angle.
            const Vector4 point{start.x + move->displacement.x * c - move->displacement.z * s +
                                    mean->displacement.x * std::cos(a) - mean->displacement.z * std::sin(a),
                                0.0f,
                                start.z + move->displacement.x * s + move->displacement.z * c +
                                    mean->displacement.x * std::sin(a) + mean->displacement.z * std::cos(a),
                                1.0f};
            const float time = move->duration + mean->duration;
            for (int m = 0; m < 11; m++) {
                if (!MatchEntities_IsManActive(1, m)) continue;
                TurnEstimate te{};
                Run_EstimateTurnTime(MatchEntities_GetMan(1, m), &point, &te, time, ACTION_RUN);
                float left = time - te.time;
                Vector4 o = te.position;
                const float dx = point.x - o.x, dz = point.z - o.z, dist = std::sqrt(dx * dx + dz * dz);
                // An opponent whose turn uses up the time stays where it left him; the other two
                // tests keep the divisions from a zero divisor. With a stride of 4 m in 0.8 s and
                // 0.5 s left he could run 2.5 m, but a point 2 m away caps him at 2, for a
                // clearance of 0.
                if (left > 0.0f && dist > 0.0f && mean->duration > 0.0f) {
                    float run = left * stride / mean->duration;
                    if (run > dist) run = dist;
                    o.x += dx / dist * run;
                    o.z += dz / dist * run;
                }
                const float cl = std::hypot(o.x - point.x, o.z - point.z);
                // The comma keeps both assignments under the one condition, so a sector's id is
                // written only along with a new smallest clearance.
                if (cl < d.entries[k].clearance) d.entries[k].clearance = cl, d.entries[k].sectorId = k;
            }
        }
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DribbleRateEverySectorAllOpponents)->Unit(benchmark::kMicrosecond);

} // namespace
