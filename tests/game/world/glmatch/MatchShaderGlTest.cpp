// A custom-boot match drawn twice through the real render path, once with
// the stage combiners specialised on each draw's states and once with the
// general eight-stage one: the same seed gives the same match, so every
// frame's pixels must be the same.
#include <gtest/gtest.h>

#include "Core/graphics/Graphics.h"
#include "game/shell/MatchFlow.h"
#include "platform/gpu/gl/GpuGl.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The match opens uncovering from black; frames from here on show the scene.
constexpr int kUncovered = 15;

struct Frames {
    GlMatchRunResult run{};
    std::vector<std::vector<uint32_t>> pictures;
    GpuGlShaderStats before{}, after{}; // at the first frame and the last
};

Frames Play(int general, const std::string &settings, int frames, std::string *error)
{
    Frames out;
    GlMatchRunOptions o;
    o.maxFrames = frames;
    o.settings = settings;
    out.run = GlMatchRun_Play(o, [&](int frame, int after) {
        if (frame == 0 && !after) {
            GpuGl_SetGeneralFixedShader(Graphics_GetDevice(), general);
            GpuGl_GetShaderStats(Graphics_GetDevice(), &out.before);
        }
        if (!after) return;
        if (frame >= kUncovered && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING && frame % 4 == 0)
            out.pictures.push_back(GlFixture_ReadBackBuffer());
        if (frame == frames - 1) GpuGl_GetShaderStats(Graphics_GetDevice(), &out.after);
    }, error);
    return out;
}

int DifferingPixels(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

TEST(MatchShaderGlTest, EveryMatchFrameIsTheSameWithSpecialisedAndGeneralCombiners)
{
    struct Case {
        const char *name;
        std::string settings;
    } cases[] = {
        {"options off", ""},
        {"every option on", "[graphics]\nOPT_DOF=1\nOPT_STADSHAD=1\nOPT_SCORE=1\nOPT_PLAYERSHAD=1\nOPT_PITCHDEG=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const Frames special = Play(0, c.settings, kUncovered + 30, &error);
        ASSERT_EQ(special.run.started, 1) << error;
        const Frames general = Play(1, c.settings, kUncovered + 30, &error);
        ASSERT_EQ(general.run.started, 1) << error;
        ASSERT_EQ(special.pictures.size(), general.pictures.size());
        ASSERT_GT(special.pictures.size(), 4u);
        for (size_t i = 0; i < special.pictures.size(); ++i)
            EXPECT_EQ(DifferingPixels(special.pictures[i], general.pictures[i]), 0) << "picture " << i;
        // From the switch on, each run drew with its own kind of combiner.
        EXPECT_EQ(special.after.generalShaders, 0u);
        EXPECT_GT(special.after.specialisedShaders, 0u);
        EXPECT_GT(general.after.generalShaders, 0u);
        EXPECT_EQ(general.after.specialisedShaders, general.before.specialisedShaders);
    }
}

} // namespace
