// One update of every footballer's animation player: 41 Men each playing two
// channels of a 44-bone animation, beside the naive way of building all 44
// bone matrices for every channel instead of the root alone.
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/AnimPose.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/BankAnim.h"
#include "game/characters/Pose.h"
#include "tools/animbank/AnimBankWriter.h"

#include "BenchAnim.h"
#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMen = 41;

struct Scene {
    // Kept beside anim, which is parsed from these bytes.
    std::string bytes;
    BankAnim anim{};
    struct ManState {
        AnimPlayer player;
        Matrix matrices[BANKANIM_BONES];
        float anchorFacing, facing, x, z;
        Vector4 anchor;
    };
    // Sized once and never grown: each player is given the addresses of its own ManState's
    // matrices and anchors, which must not move.
    std::vector<ManState> men = std::vector<ManState>(kMen);

    Scene()
    {
        AnimFacing_Init();
        bytes = AnimBankWriter_Anim(BenchAnim_Full(40));
        BankAnim_Parse(&anim, bytes.data(), (uint32_t)bytes.size());
        for (ManState &m : men) {
            m.anchorFacing = m.facing = m.x = m.z = 0.0f;
            AnimPlayer_Init(&m.player, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap(), m.matrices,
                            &m.anchorFacing, &m.anchor);
        }
    }
    // Tops the man up to two channels and counts on every start raising activeCount. The mirror
    // flag alternates: man 0 gets a plain channel then a mirrored one, man 1 the reverse.
    void KeepTwoChannels(ManState &m, int index)
    {
        while (m.player.activeCount < 2) {
            AnimChannelParams p;
            AnimChannel_InitParams(&p);
            p.mirrored = (index + m.player.activeCount) & 1;
            p.turnDelta = 0.3f;
            AnimPlayer_StartChannel(&m.player, &anim, &p, 100, &m.facing, &m.x, &m.z);
        }
    }
};

void BM_AnimPlayerUpdate41Men(benchmark::State &state)
{
    Scene s;
    for (auto _ : state) {
        for (int i = 0; i < kMen; i++) {
            // Done on every pass, as a channel that has ended leaves the man short; the restart is
            // therefore part of the measured time.
            s.KeepTwoChannels(s.men[i], i);
            AnimPlayer_Update(&s.men[i].player, 34.0f);
        }
        benchmark::DoNotOptimize(s.men[0].matrices[0].m[12]);
    }
}
BENCHMARK(BM_AnimPlayerUpdate41Men)->Unit(benchmark::kMicrosecond);

// Naive: every channel evaluates and builds the full 44 matrices.
void BM_NaiveAllMatricesPerChannel41Men(benchmark::State &state)
{
    // Only the parsed animation is used here; the scene's players stay idle.
    Scene s;
    Pose pose;
    Matrix out[BANKANIM_BONES];
    float t = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kMen; i++) {
            for (int c = 0; c < 2; c++) {
                // The second channel runs 17 ahead and both wrap at 780: at t = 782 they sample 2
                // and 19.
                BankAnim_Evaluate(&pose, &s.anim, fmodf(t + 17.0f * (float)c, 780.0f));
                // Mirrors one of each man's two channels, the same share as KeepTwoChannels does.
                if ((i + c) & 1) AnimPose_Mirror(&pose, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap());
                Pose_BuildMatrices(out, &pose, BANKANIM_BONES);
            }
            // A third build per man stands for the final pose, making 41 * 3 = 123 builds a pass.
            // It reuses the last channel's pose, since nothing is blended here.
            Pose_BuildMatrices(out, &pose, BANKANIM_BONES);
        }
        t += 34.0f;
        benchmark::DoNotOptimize(out[0].m[12]);
    }
}
BENCHMARK(BM_NaiveAllMatricesPerChannel41Men)->Unit(benchmark::kMicrosecond);

// One match tick of Man_Update for 41 Men, each playing two channels (his
// animation and a second one started on his player), over a bank of 1086
// slots parsed from memory. Budget: under 1 ms on one core.
bool StartManBank()
{
    // 0 is not tried, -1 failed, 1 ready. It is set to -1 before the work, so an early return
    // leaves the failure on record and later calls do not try again.
    static int state = 0;
    if (state) return state > 0;
    state = -1;
    BenchEngine_StartHeap(16u << 20, 1);
    AnimFacing_Init();
    if (BenchAnim_LoadBank(40, 780)) return false;
    AnimBank_BuildIdCache();
    if (AnimInfo_BuildTable() != 0) return false;
    state = 1;
    return true;
}

void BM_ManUpdate41MenTwoChannels(benchmark::State &state)
{
    if (!StartManBank()) {
        state.SkipWithError("the bank did not parse");
        return;
    }
    // The men are loaded and unloaded within each call, because the library may enter this
    // function several times; the bank stays up between calls.
    ManLoadParams p;
    Man_GetDefaultLoadParams(&p);
    p.animStep = 34;
    p.defaultAnim = AnimBank_GetAnimId(0);
    Man_Load(&p);
    Man *men[kMen];
    ManDesc d;
    Man_InitDesc(&d);
    for (int i = 0; i < kMen; i++) {
        men[i] = Man_Create(&d);
        AnimInfoCopy copy;
        // The mirror flag is set on a local copy, so odd men play mirrored while the bank's own
        // record is left alone.
        AnimBank_CopyInfo(&copy, AnimBank_GetAnimId(i + 1));
        AnimInfo_SetMirrored(&copy, i & 1);
        // Men 0 to 40 play slots 1 to 41; slot 0 serves as the default and as the second channel
        // below.
        ManAnim_Play(men[i], 1, AnimBank_GetAnimId(i + 1), &copy);
        // One untimed update keeps the first tick after the play request out of the figures.
        Man_Update(men[i]);
    }
    for (auto _ : state) {
        for (Man *m : men) {
            // At most one channel is started per man and tick, so a man with none is back at two
            // only a tick later.
            if (m->player.activeCount < 2)
                AnimPlayer_StartChannel(&m->player, AnimBank_GetBankAnim(0), nullptr, 0, &m->rotation[1],
                                        &m->position.x, &m->position.z);
            Man_Update(m);
        }
        benchmark::DoNotOptimize(men[0]->motion[0].x);
    }
    Man_UnLoad();
}
BENCHMARK(BM_ManUpdate41MenTwoChannels)->Unit(benchmark::kMicrosecond);

} // namespace
