// Further swap chains on the recording device: creation from the
// description, references handed out, loss and reset, presenting on a lost
// device, and the pool's capacity.
#include "Core/graphics/SwapChain.h"
#include "Core/system/System.h"
#include "tests/Core/graphics/GraphicsFixture.h"

namespace {

// The serial tells device objects apart where a pointer cannot, since a new object may be given
// the address of a released one.
uint32_t Serial(const void *r) { return ((const GpuResource *)r)->serial; }

// Brings up the swap chain module with room for two chains and prepares the description the tests
// share. The default capacity is 0, which would refuse every chain, so SetUp has to raise it
// before SwapChain_Init.
class SwapChainTest : public GraphicsFixture {
protected:
    SwapChainDesc desc{};

    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        SwapChainParams p;
        SwapChain_GetDefaults(&p);
        EXPECT_EQ(p.capacity, 0);
        p.capacity = 2;
        ASSERT_EQ(SwapChain_Init(&p), 0);
        desc = SwapChainDesc{320, 200, GPU_FMT_X8R8G8B8, GPU_FMT_D24S8, 1, 1, 0, 0, 60, nullptr};
    }
};

TEST_F(SwapChainTest, CreatesTheChainAndItsDepthSurfaceFromTheDescription)
{
    SwapChainRecord *r = SwapChain_Create(&desc);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->swapChain, nullptr);
    ASSERT_NE(r->depthSurface, nullptr);
    // The log line ends with the serial of the new chain, which ties the recorded call to the
    // object stored in the record.
    EXPECT_TRUE(Has("CreateAdditionalSwapChain 320 200 22 1 0 1 1 #" + std::to_string(Serial(r->swapChain))));
    EXPECT_EQ(r->desc.refreshRate, 60u);

    GpuSurface *back = SwapChain_GetBackBuffer(r);
    ASSERT_NE(back, nullptr);
    GpuSurfaceDesc d{};
    gpu->GetSurfaceDesc(back, &d);
    EXPECT_EQ(d.width, 320u);
    EXPECT_EQ(d.height, 200u);
    EXPECT_EQ(d.format, (uint32_t)GPU_FMT_X8R8G8B8);
    GpuSurface *depth = SwapChain_GetDepthSurface(r);
    ASSERT_EQ(depth, r->depthSurface);
    gpu->GetSurfaceDesc(depth, &d);
    EXPECT_EQ(d.format, (uint32_t)GPU_FMT_D24S8);
    EXPECT_EQ(d.width, 320u);
    // Both getters hand out a reference of their own.
    int live = GpuNull_GetLiveResources(gpu);
    // The count was taken with both getter references held, so destroying the record frees only
    // the chain. The back buffer and depth surface go when the test releases them, three objects
    // in all.
    SwapChain_Destroy(r);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 1); // the chain; its buffer and the depth are still held
    gpu->Release(back);
    gpu->Release(depth);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 3);
}

TEST_F(SwapChainTest, AfterLossAndResetTheObjectsAreNewWithTheSameDescription)
{
    SwapChainRecord *r = SwapChain_Create(&desc);
    ASSERT_NE(r, nullptr);
    // The serials are read now because the loss hooks clear both pointers.
    uint32_t chain = Serial(r->swapChain), depth = Serial(r->depthSurface);
    int live = GpuNull_GetLiveResources(gpu);
    System_RunDeviceLostHooks();
    EXPECT_EQ(r->swapChain, nullptr);
    EXPECT_EQ(r->depthSurface, nullptr);
    // Between loss and reset the record stays valid but empty, and the getters answer null.
    EXPECT_EQ(SwapChain_GetBackBuffer(r), nullptr);
    EXPECT_EQ(SwapChain_GetDepthSurface(r), nullptr);
    // Nobody outside holds a reference this time, so chain, back buffer and depth surface all go
    // at once.
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 3);
    System_RunDeviceResetHooks();
    ASSERT_NE(r->swapChain, nullptr);
    ASSERT_NE(r->depthSurface, nullptr);
    EXPECT_NE(Serial(r->swapChain), chain);
    EXPECT_NE(Serial(r->depthSurface), depth);
    GpuSurface *back = SwapChain_GetBackBuffer(r);
    GpuSurfaceDesc d{};
    gpu->GetSurfaceDesc(back, &d);
    EXPECT_EQ(d.width, 320u);
    EXPECT_EQ(d.height, 200u);
    // The reference from the getter must be given back first, or the objects could not be counted
    // as fully replaced.
    gpu->Release(back);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
}

TEST_F(SwapChainTest, PresentOnALostDeviceStartsTheRecovery)
{
    SwapChainRecord *r = SwapChain_Create(&desc);
    ASSERT_NE(r, nullptr);
    NextFrame();
    EXPECT_EQ(SwapChain_Present(r), GPU_OK);
    EXPECT_TRUE(Has("PresentSwapChain #" + std::to_string(Serial(r->swapChain))));
    uint32_t chain = Serial(r->swapChain);
    GpuNull_SetLost(gpu, 0);
    // The call reports the loss even though it recovers the device before returning. The caller
    // sees the error once, and the next present succeeds on a chain with a new serial.
    EXPECT_EQ(SwapChain_Present(r), GPU_ERR_DEVICE_LOST);
    // The recovery released and made the chain again.
    ASSERT_NE(r->swapChain, nullptr);
    EXPECT_NE(Serial(r->swapChain), chain);
    EXPECT_EQ(SwapChain_Present(r), GPU_OK);
}

// With capacity 2 the third creation gives null. DeInit then releases the chains that are still
// live, so the resource count returns to its starting value without any Destroy.
TEST_F(SwapChainTest, ThePoolLimitsTheChainsAndDeinitReleasesThem)
{
    int live = GpuNull_GetLiveResources(gpu);
    EXPECT_NE(SwapChain_Create(&desc), nullptr);
    EXPECT_NE(SwapChain_Create(&desc), nullptr);
    EXPECT_EQ(SwapChain_Create(&desc), nullptr);
    SwapChain_DeInit();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
    System_RunDeviceResetHooks(); // its hooks went with it
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);

    // Capacity 0 (the default) allocates nothing and creates nothing.
    ASSERT_EQ(SwapChain_Init(nullptr), 0);
    EXPECT_EQ(SwapChain_Create(&desc), nullptr);
}

} // namespace
