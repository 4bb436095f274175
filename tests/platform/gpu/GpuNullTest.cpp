#include "platform/gpu/null/GpuNull.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A long run on the recording device keeps a bounded log with the latest
// calls in order.
TEST(GpuNullTest, LogIsBoundedAndKeepsTheLatestCalls)
{
    GpuDevice *device = GpuNull_Create(nullptr);
    ASSERT_NE(device, nullptr);
    const size_t calls = GPU_NULL_LOG_LIMIT * 3 + 7;
    for (size_t i = 0; i < calls; i++) {
        device->BeginScene();
        device->SetRenderState(GPU_RS_STENCILREF, (uint32_t)i);
    }
    const std::vector<std::string> &log = GpuNull_GetLog(device);
    EXPECT_LE(log.size(), GPU_NULL_LOG_LIMIT);
    EXPECT_GE(log.size(), GPU_NULL_LOG_LIMIT / 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "SetRenderState " + std::to_string((int)GPU_RS_STENCILREF) + " " + std::to_string(calls - 1));
    GpuNull_ClearLog(device);
    EXPECT_TRUE(GpuNull_GetLog(device).empty());
    delete device;
}

// The scissor rectangle is recorded and kept; an inverted one is refused.
TEST(GpuNullTest, ScissorRectIsRecordedAndKept)
{
    GpuDevice *device = GpuNull_Create(nullptr);
    ASSERT_NE(device, nullptr);
    const GpuRect r{1, 2, 30, 40};
    EXPECT_EQ(device->SetScissorRect(&r), GPU_OK);
    ASSERT_FALSE(GpuNull_GetLog(device).empty());
    EXPECT_EQ(GpuNull_GetLog(device).back(), "SetScissorRect 1 2 30 40");
    const GpuRect inverted{5, 2, 4, 40};
    EXPECT_EQ(device->SetScissorRect(&inverted), GPU_ERR_INVALID_CALL);
    GpuRect back{};
    EXPECT_EQ(device->GetScissorRect(&back), GPU_OK);
    EXPECT_EQ(back.left, 1);
    EXPECT_EQ(back.top, 2);
    EXPECT_EQ(back.right, 30);
    EXPECT_EQ(back.bottom, 40);
    delete device;
}

} // namespace
