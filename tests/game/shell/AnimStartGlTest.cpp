// The engine's start-up brings up the skeletal animation modules with their
// default capacities (seen by filling each pool), and the shutdown takes
// them down again.
#include "Core/anim/Anim.h"
#include "Core/anim/AnimControl.h"
#include "Core/anim/AnimKeyframe.h"
#include "Core/anim/AnimKeyframeDynamic.h"
#include "Core/anim/AnimKeyframeStatic.h"
#include "Core/anim/AnimKeyframeStaticIndexed.h"
#include "Core/anim/AnimMocap.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "tests/support/GlMatchRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The table is walked twice, expecting 1 from each probe while the engine runs and 0 after it has
// stopped.
int (*const kProbes[])() = {Anim_IsInitialised,
                            AnimControl_IsInitialised,
                            AnimMocap_IsInitialised,
                            AnimKeyframe_IsInitialised,
                            AnimKeyframeDynamic_IsInitialised,
                            AnimKeyframeStatic_IsInitialised,
                            AnimKeyframeStaticIndexed_IsInitialised};

// Makes records until the pool refuses, then destroys them; returns how many.
template <typename T> int Fill(const std::function<T *()> &make, const std::function<void(T *)> &destroy)
{
    std::vector<T *> made;
    // The limit ends the loop when a pool never refuses, so a missing capacity shows as a wrong
    // count and not as an endless test.
    while (made.size() < 100000) {
        T *t = make();
        if (!t) break;
        made.push_back(t);
    }
    // Records are destroyed only after the pool has refused, so the count is its full capacity,
    // and the next fill starts with everything given back.
    for (T *t : made) destroy(t);
    return (int)made.size();
}

} // namespace

TEST(AnimStart, EngineStartsTheModulesWithDefaultCapacitiesAndShutsThemDown)
{
    GlMatchRunOptions options;
    options.maxFrames = 1;
    bool checked = false;
    std::string error;
    GlMatchRunResult r = GlMatchRun_Play(
        options,
        [&](int frame, int after) {
            // The callback can come several times, before and after a frame. The checks run once,
            // ahead of frame 0, while the modules are up and the match has not yet stepped.
            if (frame != 0 || after) return;
            // Shows after the run that the callback was reached; otherwise none of the checks in
            // it would have run and the test would still pass.
            checked = true;
            // Every module's deinit found room on the shutdown stack.
            EXPECT_LT(Destruct_GetCount(Destruct_GetMainStack()), (uint32_t)DESTRUCT_CAPACITY);
            for (auto probe : kProbes) EXPECT_EQ(probe(), 1);
            EXPECT_EQ(Anim_GetMaxBones(), 64);
            // Taken before the first fill and compared again at the end, so a block that any of
            // the fills fails to give back shows up.
            const uint32_t heap = Heap_GetStats(0, 1)->usedBlockBytes;
            const BoneRange root{0, 0};
            auto destroy = [](AnimRecord *a) { Anim_Destroy(a); };
            EXPECT_EQ(Fill<AnimController>([] { return AnimControl_Create(1, 1); }, AnimControl_Destroy), 32);
            EXPECT_EQ(Fill<AnimRecord>([&] { return AnimMocap_Create(1, 1.0f, &root, 1, 0); }, destroy), 128);
            EXPECT_EQ(Fill<AnimRecord>([&] { return AnimKeyframe_Create(1, &root, 1, 0); }, destroy), 128);
            EXPECT_EQ(Fill<AnimRecord>([&] { return AnimKeyframe_Create(1, &root, 1, ANIM_FLAG_STATIC); }, destroy),
                      128);
            EXPECT_EQ(Fill<AnimRecord>([&] { return AnimKeyframeStaticIndexed_Create(1, &root, 1, 0); }, destroy), 128);
            AnimRecord *a = AnimKeyframe_Create(1e9f, &root, 1, 0);
            void *track = AnimKeyframe_GetTrack(a, 0);
            Vector4 v{0, 0, 0, 1};
            // Each add returns the index of the new key, so the loop goes on while that matches
            // the expected number. A refused key gives another value and leaves keys at the number
            // stored.
            int keys = 0;
            while (AnimKeyframe_AddTranslationKey(track, &v, (float)keys, (float)keys) == keys) ++keys;
            EXPECT_EQ(keys, 16384);
            EXPECT_EQ(AnimKeyframe_GetStats()->dynamicKeyNodes, 16384u);
            // Destroying the record must also give back the key nodes hanging on its track, which
            // the statistics below confirm by falling to zero.
            Anim_Destroy(a);
            const AnimKeyframeStats *st = AnimKeyframe_GetStats();
            EXPECT_EQ(st->dynamicKeyNodes + st->dynamicBytes + st->staticBytes + st->indexedBytes, 0u);
            EXPECT_EQ(Heap_GetStats(0, 1)->usedBlockBytes, heap);
        },
        &error);
    ASSERT_TRUE(r.engineStarted) << error;
    EXPECT_TRUE(checked);
    // The engine has been taken down by the time the run returns, so the same probes must now
    // answer 0.
    for (auto probe : kProbes) EXPECT_EQ(probe(), 0);
}
