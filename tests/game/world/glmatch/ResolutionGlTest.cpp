// The match and the front end at sizes the launcher offers beside 640x480
// (16:9 and 16:10): the device is reset to the configured mode after
// start-up, and both must then draw over the whole back buffer, not a
// 640x480 corner of it with the rest left as it was.
#include <gtest/gtest.h>

#include "Core/graphics/Graphics.h"
#include "game/screens/StartScrn.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "platform/os/OsWindow.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/GlMatchRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The match opens uncovering from black; frames from here on show the scene.
constexpr int kUncovered = 15;

bool Black(uint32_t rgb) { return (rgb & 0xFFFFFF) == 0; }

struct Seen {
    uint32_t width = 0, height = 0;
    int windowWidth = 0, windowHeight = 0;
    std::vector<uint32_t> picture;
};

Seen PlayAt(int width, int height, std::string *error, GlMatchRunResult *run)
{
    Seen seen;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 10;
    char settings[128];
    snprintf(settings, sizeof settings, "[graphics]\nres_x=%d\nres_y=%d\n", width, height);
    o.settings = settings;
    *run = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after || frame != o.maxFrames - 1 || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        seen.width = Graphics_GetWidth();
        seen.height = Graphics_GetHeight();
        int l = 0, t = 0, r = 0, b = 0;
        if (OsWindow_GetRect(OsWindow_Get(), &l, &t, &r, &b)) {
            seen.windowWidth = r - l;
            seen.windowHeight = b - t;
        }
        GlFixture_Adopt(seen.width, seen.height);
        seen.picture = GlFixture_ReadBackBuffer();
        if (const char *keep = getenv("TW_TEST_KEEP_PICTURES"))
            GlFixture_SaveBitmap(std::string(keep) + "/match-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    }, error);
    return seen;
}

TEST(ResolutionGlTest, TheMatchCoversTheWholeBackBufferAtEveryOfferedShape)
{
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {1280, 800}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        GlMatchRunResult run{};
        const Seen seen = PlayAt(c.width, c.height, &error, &run);
        ASSERT_EQ(run.started, 1) << error;
        ASSERT_EQ(seen.width, (uint32_t)c.width);
        ASSERT_EQ(seen.height, (uint32_t)c.height);
        // The full-screen window takes the mode's size.
        EXPECT_EQ(seen.windowWidth, c.width);
        EXPECT_EQ(seen.windowHeight, c.height);
        ASSERT_EQ(seen.picture.size(), (size_t)c.width * (size_t)c.height);
        // A 8x8 grid of cells over the back buffer: none is left black (never
        // drawn), and the pitch shows on both sides and in the bottom corners,
        // beyond where a 640x480 corner would end.
        constexpr int kCells = 8;
        const int cw = c.width / kCells, ch = c.height / kCells;
        for (int cy = 0; cy < kCells; ++cy)
            for (int cx = 0; cx < kCells; ++cx) {
                int drawn = 0;
                for (int y = cy * ch; y < (cy + 1) * ch; y += 4)
                    for (int x = cx * cw; x < (cx + 1) * cw; x += 4)
                        drawn += !Black(seen.picture[(size_t)y * (size_t)c.width + (size_t)x]);
                EXPECT_GT(drawn, 0) << "cell " << cx << "," << cy;
            }
        // Green patches (the halfway line of the staged kick-off runs
        // through the middle row, so single pixels there may be white).
        auto at = [&](int x, int y) { return seen.picture[(size_t)y * (size_t)c.width + (size_t)x] & 0xFFFFFF; };
        const struct {
            int x, y;
        } spots[] = {{c.width / 2, c.height / 2}, {c.width - 8, c.height - 8}, {8, c.height - 8}, {c.width - 8, c.height / 2}};
        for (const auto &p : spots)
            EXPECT_TRUE(GlFixture_IsGreenPatch(at, c.width, c.height, p.x, p.y)) << p.x << "," << p.y << " " << std::hex << at(p.x, p.y);
    }
}

bool Bluish(uint32_t rgb) { return (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 40; }

TEST(ResolutionGlTest, TheStartScreenIsLaidOutOverTheWholeBackBuffer)
{
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {1280, 800}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        uint32_t width = 0, height = 0;
        int windowWidth = 0, windowHeight = 0, shown = 0, settled = 0;
        std::vector<uint32_t> footer, panel;
        char settings[128];
        snprintf(settings, sizeof settings, "[graphics]\nres_x=%d\nres_y=%d\n", c.width, c.height);
        std::string error;
        const GlFrontEndRunResult r = GlFrontEndRun_Play(2000, [&](int, int after) {
            if (!after) return true;
            Screen *s = ScreenStack_GetCurrentScreen();
            if (!s || std::strcmp(s->name, "StartScrn") != 0 || ScreenStack_IsCurrentScreenBusy() || ++settled < 15 ||
                StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES)
                return true;
            width = Graphics_GetWidth();
            height = Graphics_GetHeight();
            int l = 0, t = 0, rr = 0, b = 0;
            if (OsWindow_GetRect(OsWindow_Get(), &l, &t, &rr, &b)) {
                windowWidth = rr - l;
                windowHeight = b - t;
            }
            GlFixture_Adopt(width, height);
            // The layout is 640x512 wide and high whatever the mode: its
            // footer line and the logo panel, read at layout points across
            // the whole width.
            for (float x : {8.0f, 160.0f, 320.0f, 480.0f, 632.0f})
                footer.push_back(GlFixture_Pixel((int)(x * (float)width / 640.0f), (int)(490.0f * (float)height / 512.0f)));
            for (float x : {100.0f, 540.0f})
                panel.push_back(GlFixture_Pixel((int)(x * (float)width / 640.0f), (int)(200.0f * (float)height / 512.0f)));
            if (const char *keep = getenv("TW_TEST_KEEP_PICTURES"))
                GlFixture_SaveBitmap(std::string(keep) + "/start-" + std::to_string(c.width) + "x" +
                                     std::to_string(c.height) + ".bmp");
            shown = 1;
            return false;
        }, &error, settings);
        ASSERT_EQ(r.engineStarted, 1) << error;
        ASSERT_EQ(shown, 1) << "the start screen never settled";
        EXPECT_EQ(width, (uint32_t)c.width);
        EXPECT_EQ(height, (uint32_t)c.height);
        EXPECT_EQ(windowWidth, c.width);
        EXPECT_EQ(windowHeight, c.height);
        for (size_t i = 0; i < footer.size(); ++i) EXPECT_TRUE(Bluish(footer[i])) << "footer " << i << " " << std::hex << footer[i];
        for (size_t i = 0; i < panel.size(); ++i) EXPECT_TRUE(Bluish(panel[i])) << "panel " << i << " " << std::hex << panel[i];
    }
}

} // namespace
