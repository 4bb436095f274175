// Skeletal animation sampling: a 64-track dynamic animation of 100 keys a
// track played forward frame by frame, with the remembered search cursors and
// (the naive form) with every search started at the first key; and one
// controller evaluation of three 64-bone layers. Budgets: under 10 us a
// sample, nothing allocated; under 30 us an evaluation.
#include "Core/anim/Anim.h"
#include "Core/anim/AnimControl.h"
#include "Core/anim/AnimKeyframe.h"
#include "Core/anim/AnimKeyframeDynamic.h"
#include "Core/anim/AnimMocap.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kTracks = 64, kKeys = 100, kSpacing = 10;
// 100 keys 10 frames apart give 1000 frames; the last key starts at 990 and is held to 992.
constexpr float kDuration = (float)(kKeys * kSpacing);

bool Start()
{
    // The setup runs once for the whole program. The first call answers what the math start
    // returned, and later calls ask the math library again, so each benchmark can call this first.
    static bool started = false;
    if (started) return MathFunctions_IsInitialised() != 0;
    started = true;
    const bool math = BenchEngine_StartMath(64u << 20, 0);
    Anim_Init(nullptr);
    AnimControl_Init(nullptr);
    AnimMocap_Init(nullptr);
    // Four animations of 12,800 keys each.
    AnimKeyframeParams keyframe;
    AnimKeyframe_GetDefaults(&keyframe);
    // Room for four animations of 64 tracks with 100 rotation and 100 translation keys each: 4 *
    // 64 * 100 * 2 = 51,200 nodes. A further Build needs a larger factor here.
    keyframe.keyNodeCapacity = 4 * kTracks * kKeys * 2;
    AnimKeyframe_Init(&keyframe);
    return math;
}

// Keys every 10 frames, each held for 2; rotations about a track's own axis.
AnimRecord *Build(uint32_t flags)
{
    const BoneRange all{0, kTracks - 1};
    AnimRecord *a = AnimKeyframe_Create(kDuration, &all, 1, flags);
    for (int t = 0; t < kTracks; ++t) {
        void *track = AnimKeyframe_GetTrack(a, t);
        Vector4 axis{std::sin(0.3f * t), std::cos(0.3f * t), 0.2f, 0};
        // The axis has length sqrt(1.04) because of the 0.2 in z, so it is brought to unit length
        // before it makes rotations.
        VectaDLL_Vector4Normalise(&axis, &axis);
        for (int k = 0; k < kKeys; ++k) {
            Quat q;
            // The step between keys grows with the track: 0.05 radians on track 0, 3.2 on track
            // 63.
            Quaternion_FromAxisAngle(&q, &axis, 0.05f * (float)(k * (t + 1)));
            Vector4 v{(float)k, 0.1f * t, -0.5f * k, 1};
            float start = (float)(k * kSpacing);
            AnimKeyframe_AddRotationKey(track, &q, start, start + 2);
            AnimKeyframe_AddTranslationKey(track, &v, start, start + 2);
        }
    }
    return a;
}

// The pose member points at this object's own arrays, so a copied Pose would still write into the
// original.
struct Pose {
    Quat r[kTracks];
    Vector4 t[kTracks];
    BonePose pose{r, t};
};

void Playback(benchmark::State &state, bool fromFirstKey)
{
    if (!Start()) {
        state.SkipWithError("no math library");
        return;
    }
    // Built once, after Start has set up the key pool, and shared by both playback forms and all
    // modes. The benchmark library enters this function repeatedly, and a Build per entry would
    // use up the pool.
    static AnimRecord *anim = Build(0);
    const int32_t mode = (int32_t)state.range(0);
    Pose p;
    float time = 0;
    // Counting begins after the build, so the counter shows what the sampling loop allocates.
    Heap_BeginAllocCount();
    for (auto _ : state) {
        // Putting both cursors of all 64 tracks back is part of the timed work, so this form also
        // pays for the resets.
        if (fromFirstKey) {
            DynamicTrack *tracks = (DynamicTrack *)anim->tracks;
            for (int t = 0; t < kTracks; ++t) {
                tracks[t].rotationCursor = tracks[t].firstRotation;
                tracks[t].translationCursor = tracks[t].firstTranslation;
            }
        }
        Anim_SampleInto(&p.pose, anim, time, mode);
        benchmark::DoNotOptimize(p.r[kTracks - 1]);
        time += 1.0f;
        // Time 999 is followed by 0, so a pass is 1000 samples and the remembered cursors meet one
        // backward jump in each.
        if (time >= kDuration) time = 0;
    }
    Heap_EndAllocCount();
    state.counters["allocations"] = (double)Heap_GetAllocCount();
}

void BM_SampleForwardWithCursor(benchmark::State &state) { Playback(state, false); }
void BM_SampleForwardFromFirstKey(benchmark::State &state) { Playback(state, true); }

void BM_ControllerThreeLayers(benchmark::State &state)
{
    if (!Start()) {
        state.SkipWithError("no math library");
        return;
    }
    static AnimRecord *base = Build(0);
    static AnimRecord *over = Build(ANIM_FLAG_NO_SPLINE);
    static AnimRecord *blend = Build(0);
    static AnimController *c = [] {
        AnimController *k = AnimControl_Create(4, kTracks);
        AnimLayerParams p;
        AnimControl_DefaultLayerParams(&p);
        AnimControl_AddLayer(k, base, 0, ANIMBLEND_COPY, &p);
        AnimControl_AddLayer(k, over, 0, ANIMBLEND_ADD, &p);
        // Changed after the first two layers were added, so only the weighted layer gets this long
        // fade and the 0.2 weight.
        p.fadeIn = 1e6f;
        p.w0 = 0.2f;
        AnimControl_AddLayer(k, blend, 0, ANIMBLEND_WEIGHTED, &p);
        return k;
    }();
    Heap_BeginAllocCount();
    for (auto _ : state) {
        BonePose *pose = AnimControl_Evaluate(c, 1.0f);
        benchmark::DoNotOptimize(pose->rotations[kTracks - 1]);
    }
    Heap_EndAllocCount();
    state.counters["allocations"] = (double)Heap_GetAllocCount();
}

} // namespace

// Each Arg arrives in Playback as state.range(0), the interpolation mode, giving three results for
// each form.
BENCHMARK(BM_SampleForwardWithCursor)->Arg(ANIM_INTERP_LINEAR)->Arg(ANIM_INTERP_SPHERICAL)->Arg(ANIM_INTERP_SPLINE);
BENCHMARK(BM_SampleForwardFromFirstKey)->Arg(ANIM_INTERP_LINEAR)->Arg(ANIM_INTERP_SPHERICAL)->Arg(ANIM_INTERP_SPLINE);
BENCHMARK(BM_ControllerThreeLayers);
