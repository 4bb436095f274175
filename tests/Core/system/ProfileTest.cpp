// The frame profiler on the recording device with a fake clock: the budget,
// the bar's sections and end, skipped frames, marker capacity, counters and
// the vertex buffer across a device loss.
#include "Core/system/Profile.h"
#include "Core/system/System.h"
#include "tests/Core/graphics/GraphicsFixture.h"

namespace {

// Each test starts with a running profiler on default parameters and an empty device log, so the
// strip counts cover only what the test itself draws.
class ProfileTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Profile_Init(nullptr), 0);
        GpuNull_ClearLog(gpu);
    }
    // The fake counter runs at 1 MHz, so 1 ms is 1000 counts; a fraction of a count is cut off.
    static void Ms(double ms) { OsClock_AdvanceFake((uint64_t)(ms * 1000)); }
    // The trailing space keeps the 5 from also matching a longer number.
    int Strips() { return Count("DrawPrimitive 5 "); }
};

// The budget is one frame at the target rate: 1000 / 50 = 20 ms, 1000 / 25 = 40 ms.
TEST_F(ProfileTest, BudgetFollowsTheTargetRate)
{
    EXPECT_FLOAT_EQ(Profile_GetBudgetMs(), 20.0f);
    Profile_DeInit();
    ProfileParams p;
    Profile_GetDefaults(&p);
    EXPECT_EQ(p.targetRate, 50);
    p.targetRate = 25;
    ASSERT_EQ(Profile_Init(&p), 0);
    EXPECT_FLOAT_EQ(Profile_GetBudgetMs(), 40.0f);
}

// The bar starts at 0.08 and a full budget is 0.30 wide. Sections of 5 and 5 ms use 10 of 20 ms,
// so the end lies at 0.08 + 0.5 x 0.30 = 0.23.
TEST_F(ProfileTest, BarEndsAtTheShareOfTheBudgetUsed)
{
    struct Case {
        std::vector<double> sections; // ms between markers
        float percent, end;
    } cases[] = {
        {{5, 5}, 50.0f, 0.08f + 0.15f},
        {{20}, 100.0f, 0.38f},
        {{2, 3, 25}, 150.0f, 0.08f + 0.45f}, // over budget runs past the frame
        {{}, 0.0f, 0.08f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        GpuNull_ClearLog(gpu);
        Profile_BeginFrame(0xFF00FF00u);
        for (size_t i = 0; i < c.sections.size(); ++i) {
            Ms(c.sections[i]);
            // The last section gets no mark because Profile_EndFrame closes it. An empty case
            // still has the begin and end markers, hence one section of no length.
            if (i + 1 < c.sections.size()) Profile_Mark(0xFF0000FFu);
        }
        Profile_EndFrame();
        EXPECT_NEAR(Profile_GetPercentUsed(), c.percent, 1e-3);
        EXPECT_NEAR(Profile_GetBarEnd(), c.end, 1e-5);
        // Two background bars and one section per marker after the first.
        EXPECT_EQ(Strips(), 2 + (int)std::max<size_t>(c.sections.size(), 1));
    }
}

TEST_F(ProfileTest, MillisecondsFromSplitCounts)
{
    // Fake counter at 1 MHz: 0x1'0000'0000 counts is 4294967.296 ms.
    EXPECT_FLOAT_EQ(Profile_GetMilliseconds(0, 0, 2500, 0), 2.5f);
    // The low words are equal, so the whole difference comes from the high word; dropping it would
    // give 0.
    EXPECT_FLOAT_EQ(Profile_GetMilliseconds(0xFFFFFFFFu, 0, 0xFFFFFFFFu, 1), 4294967.296f);
}

// The skip is asked for inside an open frame and applies to that frame's end: nothing is drawn and
// the percentage stays 0. It lasts for one frame, so the next draws two backgrounds and one
// section, 4 of 20 ms.
TEST_F(ProfileTest, ASkippedFrameOnlyCloses)
{
    Profile_BeginFrame(0xFF00FF00u);
    Ms(10);
    Profile_SkipNextFrame();
    Profile_EndFrame();
    EXPECT_EQ(Strips(), 0);
    EXPECT_EQ(Profile_GetPercentUsed(), 0.0f);
    Profile_BeginFrame(0xFF00FF00u);
    Ms(4);
    Profile_EndFrame();
    EXPECT_EQ(Strips(), 3);
    EXPECT_NEAR(Profile_GetPercentUsed(), 20.0f, 1e-3);
}

// Marks beyond the capacity are dropped, but the end time still counts: 200 x 0.05 + 10 = 20 ms,
// the full budget.
TEST_F(ProfileTest, MarkersStopAtCapacityAndTheBarStillReachesTheFrameEnd)
{
    Profile_BeginFrame(0xFF00FF00u);
    for (int i = 0; i < 200; ++i) {
        Ms(0.05);
        Profile_Mark(0xFF0000FFu);
    }
    Ms(10);
    Profile_EndFrame();
    EXPECT_EQ(Strips(), 2 + PROFILE_MARKERS - 1);
    EXPECT_NEAR(Profile_GetPercentUsed(), (200 * 0.05 + 10) / 20.0 * 100.0, 1e-2);
}

TEST_F(ProfileTest, CountersKeepTheirHighestAndDrawThenReset)
{
    int32_t a = -1, b = -1;
    ASSERT_EQ(Profile_AddCounter(&a, "a counter with a name longer than thirty-one", 100, 0xFFFF0000u), 0);
    ASSERT_EQ(Profile_AddCounter(&b, "b", 10, 0xFF00FF00u), 0);
    EXPECT_EQ(b, 1);
    // Adding returns the counter's name, cut to 31 characters, and an index without a counter
    // gives null.
    EXPECT_STREQ(Profile_AddToCounter(a, 30), "a counter with a name longer th");
    Profile_AddToCounter(a, -10);
    EXPECT_EQ(Profile_GetCounter(a)->value, 20);
    EXPECT_EQ(Profile_GetCounter(a)->highest, 30);
    EXPECT_EQ(Profile_AddToCounter(5, 1), nullptr);
    GpuNull_ClearLog(gpu);
    Profile_DrawCounters();
    EXPECT_EQ(Strips(), 4); // a bar and a highest mark per counter
    EXPECT_EQ(Profile_GetCounter(a)->value, 0);
    EXPECT_EQ(Profile_GetCounter(a)->highest, 30);
    // Starts at 2 because a and b hold the first two slots; the index and name outputs are not
    // needed here, so null is passed for the index.
    for (int i = 2; i < PROFILE_COUNTERS; ++i) ASSERT_EQ(Profile_AddCounter(nullptr, "x", 1, 0), 0);
    EXPECT_EQ(Profile_AddCounter(nullptr, "one too many", 1, 0), 1);
}

// The profiler owns one device resource. The lost hooks release it, the reset hooks create it
// again, and frames in between must run without it.
TEST_F(ProfileTest, TheBufferGoesWithTheDeviceAndComesBack)
{
    int live = GpuNull_GetLiveResources(gpu);
    System_RunDeviceLostHooks();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 1);
    Profile_BeginFrame(0);
    Ms(5);
    Profile_EndFrame(); // nothing to draw with, nothing drawn
    EXPECT_EQ(Strips(), 0);
    System_RunDeviceResetHooks();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
    Profile_BeginFrame(0);
    Ms(5);
    Profile_EndFrame();
    EXPECT_EQ(Strips(), 3);
    Profile_DeInit();
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live - 1);
}

} // namespace
