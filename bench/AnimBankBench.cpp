// The animation bank's hot paths: evaluating a 44-bone keyframe animation
// (every footballer channel, every update), the animation property test
// (one id-to-slot lookup and a masked byte) and the AnimInfo copy that every
// planner takes; each beside the naive way it replaces.
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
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

struct Parsed {
    std::string bytes;
    BankAnim anim;
};

Parsed *Anim(int keys)
{
    static std::vector<Parsed *> cache(1024, nullptr);
    if (!cache[keys]) {
        Parsed *p = new Parsed;
        p->bytes = AnimBankWriter_Anim(BenchAnim_Full(keys));
        if (BankAnim_Parse(&p->anim, p->bytes.data(), (uint32_t)p->bytes.size()) != BANKANIM_OK) return nullptr;
        cache[keys] = p;
    }
    return cache[keys];
}

// The engine bottom and a bank of 1086 slots over one animation, parsed from memory.
bool StartBank()
{
    static int state = 0;
    if (state) return state > 0;
    state = -1;
    BenchEngine_StartHeap(16u << 20, 1);
    if (BenchAnim_LoadBank(31, 600)) return false;
    if (AnimInfo_BuildTable() != 0) return false;
    state = 1;
    return true;
}

// Ids spread over the whole map, mapped and unmapped.
const std::vector<int> &Ids()
{
    static std::vector<int> ids = [] {
        std::vector<int> v;
        for (int i = 0; i < 256; i++) v.push_back((i * 997) % ANIMBANK_IDS);
        return v;
    }();
    return ids;
}

void BM_BankAnimEvaluate(benchmark::State &state)
{
    Parsed *p = Anim((int)state.range(0));
    if (!p) return state.SkipWithError("animation refused");
    Pose pose;
    float end = BankAnim_GetDuration(&p->anim);
    float t = 0.0f;
    for (auto _ : state) {
        BankAnim_Evaluate(&pose, &p->anim, t);
        benchmark::DoNotOptimize(pose.rotations[43]);
        t += 13.7f;
        if (t > end) t -= end;
    }
}
BENCHMARK(BM_BankAnimEvaluate)->Arg(8)->Arg(64)->Arg(512);

void BM_BankAnimEvaluateWithMatrices(benchmark::State &state)
{
    Parsed *p = Anim(64);
    if (!p) return state.SkipWithError("animation refused");
    Pose pose;
    memset(&pose, 0, sizeof(pose));
    Matrix m[BANKANIM_BONES];
    float t = 0.0f;
    for (auto _ : state) {
        BankAnim_Evaluate(&pose, &p->anim, t);
        Pose_BuildMatrices(m, &pose, BANKANIM_BONES);
        benchmark::DoNotOptimize(m[43]);
        t = t > 1200.0f ? 0.0f : t + 13.7f;
    }
}
BENCHMARK(BM_BankAnimEvaluateWithMatrices);

void BM_BankAnimEvaluateRoot(benchmark::State &state)
{
    Parsed *p = Anim(64);
    if (!p) return state.SkipWithError("animation refused");
    Vector4 root;
    float t = 0.0f;
    for (auto _ : state) {
        BankAnim_EvaluateRoot(&p->anim, t, &root);
        benchmark::DoNotOptimize(root);
        t = t > 1200.0f ? 0.0f : t + 13.7f;
    }
}
BENCHMARK(BM_BankAnimEvaluateRoot);

void BM_AnimFlagsTest(benchmark::State &state)
{
    if (!StartBank()) return state.SkipWithError("bank refused");
    const std::vector<int> &ids = Ids();
    size_t i = 0;
    for (auto _ : state) {
        int f;
        benchmark::DoNotOptimize(AnimFlags_Test(&f, ids[i], ANIMPROP_CLEARS_TOUCH));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_AnimFlagsTest);

// Naive: map the id through the run table on every test instead of the cache.
void BM_AnimFlagsTestUncached(benchmark::State &state)
{
    if (!StartBank()) return state.SkipWithError("bank refused");
    const std::vector<int> &ids = Ids();
    size_t i = 0;
    for (auto _ : state) {
        const AnimPropRow *r = AnimFlags_GetRow(AnimBank_MapIdToSlot(ids[i]));
        benchmark::DoNotOptimize(r ? (r->flags[0] & 0x08) != 0 : 0);
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_AnimFlagsTestUncached);

void BM_AnimBankCopyInfo(benchmark::State &state)
{
    if (!StartBank()) return state.SkipWithError("bank refused");
    const std::vector<int> &ids = Ids();
    size_t i = 0;
    AnimInfoCopy c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnimBank_CopyInfo(&c, ids[i]));
        benchmark::DoNotOptimize(c.info.distance);
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_AnimBankCopyInfo);

// Naive: build the record from the keyframes on every request instead of copying the table's.
void BM_AnimBankCopyInfoRebuilt(benchmark::State &state)
{
    if (!StartBank()) return state.SkipWithError("bank refused");
    const std::vector<int> &ids = Ids();
    size_t i = 0;
    AnimInfoCopy c;
    for (auto _ : state) {
        int slot = AnimBank_GetSlot(ids[i]);
        if (slot >= 0) {
            AnimInfo_Build(&c.info, slot);
            AnimInfo_ComputeContacts(&c.info, slot);
            c.runtimeFlags = 0;
        }
        benchmark::DoNotOptimize(c.info.distance);
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_AnimBankCopyInfoRebuilt);

} // namespace
