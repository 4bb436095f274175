/*
 * Checks the graphics module on the recording device: the mode list, creation results, frame
 * pacing, lost devices, resets, gamma and the vertical blank callback. The fixture's SetUp fills
 * in config and params and lets Configure change them; Start then builds the device from them, so
 * later changes to either have no part in that start. Results are read from the module's getters
 * and the device's log. Frame pacing runs on a fake clock that moves only when a test advances it,
 * while the vertical blank tests wait in real time.
 */
#include "GraphicsFixture.h"

#include "Core/system/System.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <chrono>
#include <thread>

namespace {

// ---------------------------------------------------------------- mode list

class ModeListTest : public GraphicsFixture {
protected:
    // config stores only a pointer into this vector, so it is a member and outlives Configure.
    std::vector<GpuNullMode> modes;
    void Configure() override
    {
        // Each row holds width, height, refresh rate, format and whether the mode passes the
        // device check. They are out of order on purpose, and five of the twelve should survive.
        modes = {
            {1024, 768, 75, GPU_FMT_X8R8G8B8, 1},
            {800, 600, 60, GPU_FMT_A8R8G8B8, 1},    // never listed: A8R8G8B8
            {640, 480, 60, GPU_FMT_R5G6B5, 1},
            {1024, 768, 60, GPU_FMT_X8R8G8B8, 1},
            {512, 384, 60, GPU_FMT_X8R8G8B8, 1},    // too small
            {640, 400, 60, GPU_FMT_R5G6B5, 1},      // too short
            {800, 600, 60, GPU_FMT_X1R5G5B5, 1},    // never listed
            {800, 600, 85, GPU_FMT_A2R10G10B10, 1}, // never listed
            {800, 600, 60, GPU_FMT_A1R5G5B5, 1},    // never listed
            {1280, 1024, 60, GPU_FMT_X8R8G8B8, 0},  // fails the device check
            {640, 480, 60, GPU_FMT_X8R8G8B8, 1},
            {1024, 768, 60, GPU_FMT_R5G6B5, 1},
        };
        config.modes = modes.data();
        config.modeCount = (int)modes.size();
    }
};

TEST_F(ModeListTest, ListsUsableModesInOrder)
{
    Start();
    struct Expect { uint32_t w, h, r, f; };
    // Sorted by size, then refresh rate, then format, with X8R8G8B8 ahead of R5G6B5. The rate
    // outranks the format: 1024x768 at 60 in R5G6B5 comes before 1024x768 at 75 in X8R8G8B8.
    const Expect expect[] = {
        {640, 480, 60, GPU_FMT_X8R8G8B8},
        {640, 480, 60, GPU_FMT_R5G6B5},
        {1024, 768, 60, GPU_FMT_X8R8G8B8},
        {1024, 768, 60, GPU_FMT_R5G6B5},
        {1024, 768, 75, GPU_FMT_X8R8G8B8},
    };
    ASSERT_EQ(Graphics_GetModeCount(0), 5);
    for (int i = 0; i < 5; ++i) {
        const DisplayMode *m = Graphics_GetMode(0, i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->width, expect[i].w) << i;
        EXPECT_EQ(m->height, expect[i].h) << i;
        EXPECT_EQ(m->refreshRate, expect[i].r) << i;
        EXPECT_EQ(m->format, expect[i].f) << i;
        EXPECT_EQ(m->usable, 1u);
    }
    // An index equal to the count gives null, and so does an adapter that does not exist.
    EXPECT_EQ(Graphics_GetMode(0, 5), nullptr);
    EXPECT_EQ(Graphics_GetMode(1, 0), nullptr);
}

TEST_F(ModeListTest, NoUsableModeGivesResultTwo)
{
    // Each mode fails for a different reason: size, format and the device check. The assignment
    // may move the vector's storage, so the pointer and count are set again.
    modes = {{512, 384, 60, GPU_FMT_X8R8G8B8, 1}, {800, 600, 60, GPU_FMT_A8R8G8B8, 1}, {1024, 768, 60, GPU_FMT_X8R8G8B8, 0}};
    config.modes = modes.data();
    config.modeCount = (int)modes.size();
    // Start() cannot be used here, as it asserts that Graphics_CreateDirect3D returns 0.
    gpu = GpuNull_Create(&config);
    Graphics_UseDeviceObject(gpu);
    EXPECT_EQ(Graphics_CreateDirect3D(), 2);
    EXPECT_EQ(Graphics_GetModeCount(0), 0);
    EXPECT_EQ(Graphics_GetAdapterRecord(0)->modes, nullptr);
}

// ---------------------------------------------------------------- device creation

class InitTest : public GraphicsFixture {};

TEST_F(InitTest, NullParametersUseTheDefaults)
{
    RenderState_Init(nullptr);
    gpu = GpuNull_Create(&config);
    Graphics_UseDeviceObject(gpu);
    ASSERT_EQ(Graphics_Init(nullptr), 0);
    EXPECT_TRUE(Has("CreateDevice 0 1 80 640x480 21 ms0 windowed0 depth80"));
    EXPECT_EQ(Graphics_GetWidth(), 640u);
    EXPECT_EQ(Graphics_GetOpaqueBackBufferFormat(), (uint32_t)GPU_FMT_X8R8G8B8);
    // 480 / 640 is 0.75, and times 4/3 that makes 1, the factor of a 4:3 picture.
    EXPECT_FLOAT_EQ(Graphics_GetAspectFactor(), 1.0f);
}

TEST_F(InitTest, FailedChecksGiveTheirResults)
{
    // Each row breaks one thing and names the result Graphics_Init must return for it. Adapters
    // count from 0, so with one adapter the number 1 is the first invalid one.
    struct Case { const char *what; int32_t adapter; uint32_t refused; int multiSample; int createResult; int expect; };
    const Case cases[] = {
        {"adapter = count", 1, 0, 1, 0, 9},
        {"back buffer refused", 0, GPU_FMT_A8R8G8B8, 1, 0, 7},
        {"depth refused", 0, GPU_FMT_D16, 1, 0, 6},
        {"multisample refused", 0, 0, 0, 0, 8},
        {"out of video memory", 0, 0, 1, GPU_ERR_OUT_OF_VIDEO_MEMORY, 11},
        {"creation failed", 0, 0, 1, GPU_ERR_NOT_AVAILABLE, 3},
    };
    for (const Case &c : cases) {
        // Works on copies, so one case's refusal does not carry over into the next.
        GpuNullConfig cfg = config;
        cfg.refusedFormats[0] = c.refused;
        cfg.multiSample = c.multiSample;
        cfg.createDeviceResult = c.createResult;
        GraphicsParams p = params;
        p.adapter = c.adapter;
        // Every case asks for multisampling, so that the row with multiSample 0 has something to
        // refuse. The other rows allow it and fail elsewhere.
        p.multiSampleType = 2;
        Graphics_UseDeviceObject(GpuNull_Create(&cfg));
        EXPECT_EQ(Graphics_Init(&p), c.expect) << c.what;
        EXPECT_FALSE(Graphics_IsInitialised());
        // Lets go of this case's device before the loop hands over the next one.
        Graphics_ReleaseDirect3D();
    }
}

TEST_F(InitTest, NameOfADeviceResult)
{
    EXPECT_STREQ(Graphics_GetErrorName(GPU_ERR_DEVICE_LOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(Graphics_GetErrorName(GPU_OK), "D3D_OK");
    EXPECT_STREQ(Graphics_GetErrorName(12345), "GENERIC ERROR");
}

// ---------------------------------------------------------------- presentation

int g_frameHooks = 0;
// A hook is a plain function without arguments, so its count has to be a global, which
// PresentTest::SetUp resets for each test.
void CountFrameHook() { ++g_frameHooks; }

class PresentTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        g_frameHooks = 0;
        System_AddFrameHook(CountFrameHook);
    }
};

TEST_F(PresentTest, PresentsAreAtLeastTwentyMillisecondsApart)
{
    // The first present sets the point from which the next deadline is counted.
    Graphics_Present();
    uint64_t first = OsClock_GetCounter();
    std::atomic<bool> stop{false};
    // The clock only moves while this thread moves it: 1 ms per real millisecond.
    std::thread ticker([&] {
        // Graphics_Present waits on the fake clock. Without this thread the clock would stand
        // still and the second present would never return.
        while (!stop) {
            OsClock_AdvanceFake(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Graphics_Present();
    uint64_t after = OsClock_GetCounter();
    stop = true;
    ticker.join();
    // The fake clock runs at 1000000 ticks a second, so 20000 ticks are 20 ms, and the rate is 1 /
    // 0.02 = 50.
    EXPECT_GE(after - first, 20000u);
    int32_t rate = 0;
    EXPECT_FLOAT_EQ(Graphics_GetFrameTime(&rate), 0.02f);
    EXPECT_EQ(rate, 50);
    EXPECT_EQ(Count("Present"), 2);
    EXPECT_EQ(g_frameHooks, 2);
}

// The frame time is a fixed step of 0.02 s and not a measurement, so game code advances equally
// after a 170 ms frame.
TEST_F(PresentTest, FrameTimeDoesNotDependOnTheFrame)
{
    Graphics_Present();
    OsClock_AdvanceFake(170000); // a slow frame of 170 ms
    Graphics_Present();
    EXPECT_FLOAT_EQ(Graphics_GetFrameTime(nullptr), 0.02f);
}

TEST_F(PresentTest, LateFramesAreCountedAndTheNextDeadlineCountsFromThem)
{
    Graphics_Present();
    uint32_t late = Graphics_GetLateFrameCount();
    // Reaching the deadline exactly does not count as late. Only the 35000 further on does, being
    // 15000 past the next deadline.
    OsClock_AdvanceFake(20000); // exactly on time
    Graphics_Present();
    EXPECT_EQ(Graphics_GetLateFrameCount(), late);
    OsClock_AdvanceFake(35000); // 15 ms late
    Graphics_Present();
    EXPECT_EQ(Graphics_GetLateFrameCount(), late + 1);
    // The next deadline is 20 ms after the late present, not 5 ms.
    uint64_t lateAt = OsClock_GetCounter();
    // Counted from the missed deadline, the next one would be 5 ms away, and this step of 20 ms
    // would be late again. The unchanged late count shows that it was on time.
    OsClock_AdvanceFake(20000);
    Graphics_Present();
    EXPECT_EQ(OsClock_GetCounter(), lateAt + 20000);
    EXPECT_EQ(Graphics_GetLateFrameCount(), late + 1);
}

// With a scene open the device must not present, yet the frame hooks still run and the cached
// vertex streams are still forgotten.
TEST_F(PresentTest, PresentWithASceneOpenOnlyDoesTheBookkeeping)
{
    GpuVertexBuffer *vb = nullptr;
    gpu->CreateVertexBuffer(64, 0, 0, GPU_POOL_MANAGED, &vb);
    Graphics_SetVertexStream(0, vb, 16);
    ASSERT_EQ(Graphics_BeginScene(), 0);
    NextFrame();
    Graphics_Present();
    EXPECT_EQ(Count("Present"), 0);
    EXPECT_EQ(g_frameHooks, 1);
    EXPECT_FLOAT_EQ(Graphics_GetFrameTime(nullptr), 0.02f);
    // The same buffer and stride as before would normally be filtered out by the cache. A second
    // SetStreamSource in the log proves that the present emptied it.
    Graphics_SetVertexStream(0, vb, 16); // the cache was dropped
    EXPECT_EQ(Count("SetStreamSource 0"), 2);
    Graphics_EndScene();
    NextFrame();
    Graphics_Present();
    EXPECT_EQ(Count("Present"), 1);
    // Unbinds the buffer before its release, so the stream no longer refers to it.
    Graphics_SetVertexStream(0, nullptr, 0);
    gpu->Release(vb);
}

TEST_F(PresentTest, FlipToFirstBufferDoesNothingWindowed)
{
    Graphics_FlipToFirstBuffer();
    EXPECT_EQ(Count("Present"), 0);
}

TEST_F(PresentTest, LostDeviceIsRecoveredAtPresent)
{
    // Recovery releases and recreates device resources. An equal count afterwards shows that none
    // was leaked or left out.
    int before = GpuNull_GetLiveResources(gpu);
    GpuNull_SetLost(gpu, 3);
    NextFrame();
    Graphics_Present();
    EXPECT_EQ(Count("Reset "), 1);
    EXPECT_EQ(gpu->TestCooperativeLevel(), GPU_OK);
    EXPECT_NE(Graphics_GetBackBuffer(), nullptr);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), before);
    EXPECT_EQ(g_frameHooks, 1);
}

class FullScreenTest : public GraphicsFixture {
protected:
    // Runs inside SetUp, before Start() creates the device.
    void Configure() override { params.windowed = 0; }
};

TEST_F(FullScreenTest, FlipToFirstBufferPresentsAtMostOnceWithOneBackBuffer)
{
    Start();
    // Nothing has been presented yet, so the first buffer is already showing and no flip is
    // needed.
    Graphics_FlipToFirstBuffer();
    EXPECT_EQ(Count("Present"), 0);
    NextFrame();
    Graphics_Present();
    GpuNull_ClearLog(gpu);
    // One back buffer makes two buffers in turn. After one present the second is showing, so one
    // more present returns to the first, and the next call finds nothing to do.
    Graphics_FlipToFirstBuffer();
    EXPECT_EQ(Count("Present"), 1);
    Graphics_FlipToFirstBuffer();
    EXPECT_EQ(Count("Present"), 1);
}

TEST_F(FullScreenTest, ResetToWindowedChangesTheAspectAndKeepsRunning)
{
    Start();
    EXPECT_FLOAT_EQ(Graphics_GetAspectFactor(), 480.0f / 640.0f * 1.3333334f);
    GraphicsParams p;
    // Starts from the parameters in use, so that only the window mode changes.
    Graphics_GetParams(&p);
    p.windowed = 1;
    p.windowedUsesSize = 1;
    ASSERT_EQ(Graphics_Reset(&p), 0);
    // In a window the factor comes from the 1024x768 display and not from the 640x480 back buffer.
    EXPECT_FLOAT_EQ(Graphics_GetAspectFactor(), 768.0f / 1024.0f * 1.3333334f);
    EXPECT_EQ(Graphics_GetDisplayWidth(), 1024u);
    EXPECT_EQ(Graphics_GetRefreshRate(), 60u);
}

class FailedResetTest : public GraphicsFixture {
protected:
    // The default back buffer format is another one, so Start() succeeds and only the later reset
    // meets the refusal.
    void Configure() override { config.refusedFormats[0] = GPU_FMT_R5G6B5; }
};

TEST_F(FailedResetTest, FailedResetKeepsTheOldMode)
{
    Start();
    GraphicsParams p;
    Graphics_GetParams(&p);
    p.width = 1024;
    p.height = 768;
    p.backBufferFormat = GPU_FMT_R5G6B5;
    // 7 is the result Graphics_Init also gives for a refused back buffer format. The check comes
    // before the device is touched: the log holds no reset, and the old size, format and back
    // buffer remain.
    EXPECT_EQ(Graphics_Reset(&p), 7);
    EXPECT_EQ(Graphics_GetWidth(), 640u);
    EXPECT_EQ(Graphics_GetBackBufferFormat(), (uint32_t)GPU_FMT_A8R8G8B8);
    EXPECT_NE(Graphics_GetBackBuffer(), nullptr);
    EXPECT_EQ(Count("Reset "), 0);
}

// ---------------------------------------------------------------- gamma

TEST_F(PresentTest, GammaIsClampedAndOneIsLinear)
{
    Graphics_SetGamma(0, 1.0f);
    const GpuGammaRamp *ramp = GpuNull_GetGammaRamp(gpu);
    ASSERT_NE(ramp, nullptr);
    // 257 spreads 0 to 255 evenly over 16 bits: 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(ramp->red[i], i * 257) << i;
    EXPECT_EQ(ramp->blue[128], ramp->green[128]);

    struct Case { float asked, clamped; };
    // The limits are 0.5 and 6. The last row lies between them and must pass through unchanged.
    const Case cases[] = {{0.1f, 0.5f}, {-3.0f, 0.5f}, {10.0f, 6.0f}, {1.2f, 1.2f}};
    for (const Case &c : cases) {
        Graphics_SetGamma(1, c.clamped);
        // Copied by value, because the next Graphics_SetGamma replaces the device's ramp.
        GpuGammaRamp expect = *GpuNull_GetGammaRamp(gpu);
        Graphics_SetGamma(1, c.asked);
        EXPECT_EQ(memcmp(&expect, GpuNull_GetGammaRamp(gpu), sizeof expect), 0) << c.asked;
    }
    Graphics_SetGamma(0, 2.0f);
    // A gamma of 2 raises the input to the power 1/2. For entry 64 that is about 0.501 * 65535,
    // cut down to 32831.
    EXPECT_EQ(GpuNull_GetGammaRamp(gpu)->red[64], (uint16_t)(sqrt(64.0 / 255.0) * 65535.0));
    EXPECT_TRUE(Has("SetGammaRamp 0 0"));
}

// ---------------------------------------------------------------- vertical blank

std::atomic<int> g_entered{0};
// Atomic, because the callback sets it on the runner thread while the test reads it on its own.
std::atomic<int> g_returned{0};
void SlowCallback()
{
    g_entered = 1;
    // Long enough for the test to see g_entered and clear the callback while this one is still
    // running.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    g_returned = 1;
}

int g_calls = 0;
void CountingCallback() { ++g_calls; }
void ClearingCallback() { Graphics_SetVBlankCallback(nullptr); ++g_calls; }

TEST_F(PresentTest, CallbackRunsAfterAVerticalBlank)
{
    g_calls = 0;
    // With no callback set there is nothing to serve, so the result is 0.
    EXPECT_EQ(Graphics_ServiceVBlank(), 0);
    Graphics_SetVBlankCallback(CountingCallback);
    EXPECT_EQ(Graphics_GetVBlankCallback(), CountingCallback);
    auto start = std::chrono::steady_clock::now();
    // Polls until a blank has been served. The limit of five seconds turns a timer that never
    // fires into a failure instead of a hang.
    while (!Graphics_ServiceVBlank() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(g_calls, 1);
    EXPECT_GE(Graphics_GetVBlankCount(), 1u);
    // Setting it again does not add a second timer: about 50 blanks a second.
    Graphics_SetVBlankCallback(CountingCallback);
    uint32_t before = Graphics_GetVBlankCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 200 ms at 50 a second is about 10 blanks, and 13 leaves room for a sleep that runs over. A
    // second timer would bring about 20.
    EXPECT_LE(Graphics_GetVBlankCount() - before, 13u);
    Graphics_SetVBlankCallback(nullptr);
    EXPECT_EQ(Graphics_GetVBlankCallback(), nullptr);
}

TEST_F(PresentTest, ClearingTheCallbackWaitsForARunningOne)
{
    g_entered = 0;
    g_returned = 0;
    Graphics_SetVBlankCallback(SlowCallback);
    std::thread runner([] {
        auto start = std::chrono::steady_clock::now();
        while (!Graphics_ServiceVBlank() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!g_entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must not return before SlowCallback has finished, so that a caller may then free whatever
    // the callback uses.
    Graphics_SetVBlankCallback(nullptr);
    // Checked before the join. Afterwards the callback would have finished anyway, and the check
    // would prove nothing.
    EXPECT_EQ(g_returned.load(), 1);
    runner.join();
}

TEST_F(PresentTest, CallbackMayClearItself)
{
    g_calls = 0;
    // The callback clears itself while it runs. If clearing waited for the running callback here
    // too, it would wait for itself and never return.
    Graphics_SetVBlankCallback(ClearingCallback);
    auto start = std::chrono::steady_clock::now();
    while (!Graphics_ServiceVBlank() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(Graphics_GetVBlankCallback(), nullptr);
}

} // namespace
