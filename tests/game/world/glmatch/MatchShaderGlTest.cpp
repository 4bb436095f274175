// A custom-boot match drawn twice through the real render path, once with
// the stage combiners specialised on each draw's states and once with the
// general eight-stage one: the same seed gives the same match, so every
// frame's pixels must be the same. Each run has a process of its own: a
// second match in one process starts its eased camera from where the first
// one left it, which is not what is compared here.
#include <gtest/gtest.h>

#include "Core/graphics/Graphics.h"
#include "game/shell/MatchFlow.h"
#include "platform/gpu/gl/GpuGl.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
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

// Play() in a child process; the frames come back through a file.
Frames PlayAlone(int general, const std::string &settings, int frames, std::string *error)
{
    Frames out;
    char path[] = "/tmp/tw-shader-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        *error = "no temporary file";
        return out;
    }
    close(fd);
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::string e;
        const Frames f = Play(general, settings, frames, &e);
        FILE *w = fopen(path, "wb");
        if (!w) _exit(2);
        const uint32_t n = (uint32_t)f.pictures.size(), elen = (uint32_t)e.size();
        fwrite(&f.run, sizeof f.run, 1, w);
        fwrite(&f.before, sizeof f.before, 1, w);
        fwrite(&f.after, sizeof f.after, 1, w);
        fwrite(&elen, sizeof elen, 1, w);
        fwrite(e.data(), 1, elen, w);
        fwrite(&n, sizeof n, 1, w);
        for (const auto &pic : f.pictures) {
            const uint32_t size = (uint32_t)pic.size();
            fwrite(&size, sizeof size, 1, w);
            fwrite(pic.data(), sizeof(uint32_t), size, w);
        }
        _exit(fclose(w) == 0 ? 0 : 2);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "the run's process failed";
        unlink(path);
        return out;
    }
    FILE *r = fopen(path, "rb");
    uint32_t n = 0, elen = 0;
    bool ok = r && fread(&out.run, sizeof out.run, 1, r) == 1 && fread(&out.before, sizeof out.before, 1, r) == 1 &&
              fread(&out.after, sizeof out.after, 1, r) == 1 && fread(&elen, sizeof elen, 1, r) == 1 && elen < 4096;
    if (ok) {
        error->resize(elen);
        ok = fread(error->data(), 1, elen, r) == elen && fread(&n, sizeof n, 1, r) == 1 && n < 1000;
    }
    for (uint32_t i = 0; ok && i < n; ++i) {
        uint32_t size = 0;
        ok = fread(&size, sizeof size, 1, r) == 1 && size <= 4096u * 4096u;
        std::vector<uint32_t> pic(ok ? size : 0);
        ok = ok && fread(pic.data(), sizeof(uint32_t), size, r) == size;
        if (ok) out.pictures.push_back(std::move(pic));
    }
    if (r) fclose(r);
    unlink(path);
    if (!ok) *error = "the run's frames could not be read back";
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
        const Frames special = PlayAlone(0, c.settings, kUncovered + 30, &error);
        ASSERT_EQ(special.run.started, 1) << error;
        const Frames general = PlayAlone(1, c.settings, kUncovered + 30, &error);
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
