// Occlusion queries on the recording device: the polling states, device
// loss and reset, an unsupported device and a full pool.
#include "Core/graphics/Occlusion.h"
#include "Core/system/System.h"
#include "tests/Core/graphics/GraphicsFixture.h"

namespace {

class OcclusionTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Occlusion_Init(nullptr), 0);
    }
};

TEST_F(OcclusionTest, AQueryGoesIdleBegunWaitingReady)
{
    GpuNull_SetQueryAnswer(gpu, 2, 345);
    OcclusionQuery *q = Occlusion_Create();
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->query, nullptr);
    EXPECT_EQ(q->state, OCCLUSION_IDLE);
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_IDLE);
    Occlusion_Begin(q);
    GpuNull_ClearLog(gpu);
    // Polling a begun query does not ask the device.
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_BEGUN);
    EXPECT_EQ(Count("GetQueryData"), 0);
    Occlusion_End(q);
    // Two polls before the data arrives leave it waiting; the third reads it.
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_WAITING);
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_WAITING);
    EXPECT_EQ(Occlusion_GetResult(q), 0u);
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_READY);
    EXPECT_EQ(Occlusion_GetResult(q), 345u);
    EXPECT_EQ(Count("GetQueryData"), 3);
    EXPECT_TRUE(Has("GetQueryData #" + std::to_string(((GpuResource *)q->query)->serial) + " 4 1"));
    // Once ready, polls ask nothing more; a new begin starts over.
    EXPECT_EQ(Occlusion_Poll(q), OCCLUSION_READY);
    EXPECT_EQ(Count("GetQueryData"), 3);
    Occlusion_Begin(q);
    EXPECT_EQ(Occlusion_GetResult(q), 0u);
    EXPECT_EQ(q->state, OCCLUSION_BEGUN);
}

TEST_F(OcclusionTest, DeviceResetLeavesEveryQueryIdleWithANewObject)
{
    OcclusionQuery *a = Occlusion_Create(), *b = Occlusion_Create();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    GpuNull_SetQueryAnswer(gpu, 0, 12);
    Occlusion_Begin(a);
    Occlusion_End(a);
    ASSERT_EQ(Occlusion_Poll(a), OCCLUSION_READY);
    Occlusion_Begin(b);
    Occlusion_End(b);
    int live = GpuNull_GetLiveResources(gpu);
    System_RunDeviceLostHooks();
    EXPECT_EQ(a->query, nullptr);
    EXPECT_EQ(b->query, nullptr);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 2);
    // Lost queries wait without asking the device.
    EXPECT_EQ(Occlusion_Poll(b), OCCLUSION_WAITING);
    System_RunDeviceResetHooks();
    for (OcclusionQuery *q : {a, b}) {
        EXPECT_NE(q->query, nullptr);
        EXPECT_EQ(q->state, OCCLUSION_IDLE);
        EXPECT_EQ(q->result, 0u);
    }
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
}

TEST_F(OcclusionTest, PoolCapacityAndDeinitReleaseEverything)
{
    Occlusion_DeInit();
    OcclusionParams p;
    Occlusion_GetDefaults(&p);
    EXPECT_EQ(p.capacity, 8);
    p.capacity = 2;
    ASSERT_EQ(Occlusion_Init(&p), 0);
    int live = GpuNull_GetLiveResources(gpu);
    OcclusionQuery *a = Occlusion_Create();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(Occlusion_Create(), nullptr);
    EXPECT_EQ(Occlusion_Create(), nullptr);
    Occlusion_Destroy(a);
    EXPECT_NE(Occlusion_Create(), nullptr);
    Occlusion_DeInit();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
    EXPECT_FALSE(Occlusion_IsInitialised());
    // Its device hooks went with it.
    System_RunDeviceResetHooks();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
}

class OcclusionUnsupportedTest : public GraphicsFixture {
protected:
    void Configure() override { config.noOcclusionQueries = 1; }
};

TEST_F(OcclusionUnsupportedTest, CreateGivesNullAndKeepsTheRecord)
{
    Start();
    OcclusionParams p;
    Occlusion_GetDefaults(&p);
    p.capacity = 1;
    ASSERT_EQ(Occlusion_Init(&p), 0);
    EXPECT_EQ(Occlusion_Create(), nullptr);
    EXPECT_EQ(Occlusion_Create(), nullptr);
    EXPECT_EQ(Count("CreateQuery 9"), 2); // the record went back to the pool each time
}

} // namespace
