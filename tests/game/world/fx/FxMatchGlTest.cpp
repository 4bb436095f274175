// The effect layer in a custom-boot match drawn through the match's own
// render path: by day no corona shows; rebuilt for a night match in heavy
// rain, the floodlight lamps show coronas from their second visible frame,
// the streaks and lens drops keep changing the picture where the play does
// not reach, and the late effects' pixels go when the layer's switch is off.
// The weather changes after the kick-off: the settings are reset and the
// rain rebuilt, as a new match would have them.
// One run shared by all the checks.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/data/MatchInfo.h"
#include "game/world/camera/View.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxMain.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxWeather.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUncovered = 15;
constexpr int kDryA = kUncovered + 12, kDryB = kDryA + 1, kNight = kDryB + 1;
constexpr int kRainA = kNight + 30, kRainB = kRainA + 1, kAllOff = kRainB + 1;

// Differing pixels in the top third of the picture (stands, sky, lamps).
int ChangedAbove(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int w, int h)
{
    int n = 0;
    for (int y = 0; y < h / 3; ++y)
        for (int x = 0; x < w; ++x) n += (a[(size_t)(y * w + x)] & 0xFFFFFF) != (b[(size_t)(y * w + x)] & 0xFFFFFF);
    return n;
}

// Differing pixels over the whole picture.
int Changed(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

// The back-buffer pixel of a lamp being drawn; (-1, -1) when none is.
std::pair<int, int> VisibleLampOnScreen()
{
    for (int g = 0; g < FxLights_GetGroupCount(); ++g) {
        const FxLightGroup *group = FxLights_GetGroup(g);
        for (int i = 0; i < group->lampCount; ++i) {
            if (!group->lamps[i].visible) continue;
            Vector4 at = {group->lamps[i].x, group->lamps[i].y, group->lamps[i].z, 1.0f}, screen;
            Camera_ProjectToScreen(View_GetCamera(), &screen, &at);
            const int x = (int)(screen.x * (float)GlFixture_Width() / 640.0f);
            const int y = (int)(screen.y * (float)GlFixture_Height() / 480.0f);
            if (x >= 2 && y >= 2 && x < (int)GlFixture_Width() - 2 && y < (int)GlFixture_Height() - 2) return {x, y};
        }
    }
    return {-1, -1};
}

// Mean of red, green and blue over the 5 x 5 pixels around (x, y).
int Brightness(const std::vector<uint32_t> &p, int w, int x, int y)
{
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const uint32_t c = p[(size_t)((y + dy) * w + x + dx)];
            sum += (int)((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
        }
    return sum / 75;
}

int AnyLampAlpha(uint32_t alpha)
{
    for (int g = 0; g < FxLights_GetGroupCount(); ++g) {
        const FxLightGroup *group = FxLights_GetGroup(g);
        for (int i = 0; i < group->lampCount; ++i)
            if (group->lamps[i].visible && group->lamps[i].alpha == alpha) return 1;
    }
    return 0;
}

TEST(FxMatchGlTest, CoronasAtNightRainChangesThePictureAndTheSwitchTakesTheLateEffectsAway)
{
    std::vector<uint32_t> dryA, dryB, rainA, rainB, allOff;
    std::pair<int, int> lamp = {-1, -1};
    int lampGroups = 0, dayLamps = 0, firstVisible = -1, firstAlphaZero = 0, secondAlphaFull = 0, shader = 0, drawLights = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kAllOff + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kUncovered) {
                // The stadium camera, still: it sees the stands and the lamps above them.
                View_SetCamera(28);
                View_Lock();
            }
            if (frame == kNight) {
                // Night in heavy rain: the settings reset and the rain rebuilt.
                MatchInfo_SetVenue(0, FXWEATHER_HEAVY_RAIN, FXTIME_NIGHT);
                FxManager_ResetForMatch();
                FxWeather_DeInit();
                FxWeatherParams rain;
                FxWeather_GetDefaultParams(&rain, FXRAIN_HEAVY);
                FxWeather_Init(&rain);
                shader = FxWeather_HasShader();
                lampGroups = FxLights_GetGroupCount();
            }
            if (frame == kAllOff) FxMain_ToggleAll();
            return;
        }
        if (frame > kUncovered && frame < kNight) dayLamps += FxLights_GetVisibleCount();
        if (frame > kNight && frame < kRainA) {
            drawLights = FxLights_GetTuning()->drawLights;
            if (firstVisible < 0 && FxLights_GetVisibleCount() > 0) {
                firstVisible = frame;
                firstAlphaZero = AnyLampAlpha(0);
            } else if (firstVisible >= 0 && frame == firstVisible + 1) {
                secondAlphaFull = AnyLampAlpha(255);
            }
        }
        if (frame == kDryA) dryA = GlFixture_ReadBackBuffer();
        if (frame == kDryB) dryB = GlFixture_ReadBackBuffer();
        if (frame == kRainA) rainA = GlFixture_ReadBackBuffer();
        if (frame == kRainB) {
            rainB = GlFixture_ReadBackBuffer();
            lamp = VisibleLampOnScreen();
        }
        if (frame == kAllOff) allOff = GlFixture_ReadBackBuffer();
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    const int w = (int)r.width, h = (int)r.height;
    ASSERT_EQ(dryA.size(), (size_t)w * h);
    ASSERT_EQ(allOff.size(), dryA.size());
    EXPECT_EQ(lampGroups, 4);
    EXPECT_EQ(dayLamps, 0);
    EXPECT_EQ(drawLights, 1);
    EXPECT_EQ(shader, 1);
    ASSERT_GT(firstVisible, kNight) << "no lamp came into view";
    EXPECT_EQ(firstAlphaZero, 1);
    EXPECT_EQ(secondAlphaFull, 1);
    const int dry = ChangedAbove(dryA, dryB, w, h), rain = ChangedAbove(rainA, rainB, w, h);
    EXPECT_GT(rain, dry * 2 + 200) << "dry " << dry << ", rain " << rain;
    // The coronas brighten the lamps' places against the day's picture.
    ASSERT_GE(lamp.first, 0);
    EXPECT_GT(Brightness(rainB, w, lamp.first, lamp.second), Brightness(dryB, w, lamp.first, lamp.second) + 30);
    // With the layer's switch off the lens drops go (the glow stays: the
    // environment draws it from the last mask).
    EXPECT_GT(Changed(rainB, allOff), 500);
}

} // namespace
