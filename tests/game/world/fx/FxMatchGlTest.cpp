// The effect layer in a custom-boot match drawn through the match's own
// render path, seen from the stadium camera held still: by day no corona
// shows; made a dry night match, the floodlight lamps come into view with
// nothing in their first frame and their coronas from the next; rebuilt in
// heavy rain, the streaks and lens drops keep changing the places the dry
// night picture keeps still; with the layer's switch off the late effects'
// pixels go. The weather changes after the kick-off: the settings are reset
// and the rain rebuilt, as a new match would have them.
// One run shared by all the checks.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/data/MatchInfo.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Sky.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxMain.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxWeather.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/TestPaths.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUncovered = 15;
// The stadium camera eases in from the match view for a few seconds.
constexpr int kNight = kUncovered + 150;
// Dry night frames: the first four give the places the picture keeps still,
// the next two the dry pair measured over them.
constexpr int kStill = kNight + 20, kStillFrames = 4, kDryA = kStill + kStillFrames, kDryB = kDryA + 1;
constexpr int kRain = kDryB + 1, kRainA = kRain + 20, kRainB = kRainA + 1, kAllOff = kRainB + 1;

// The rows above the play: stands, lamps and sky.
int UpperRows(int h) { return h / 2; }

// Pixels of the upper rows that are the same in every picture given.
std::vector<uint8_t> StillPlaces(const std::vector<std::vector<uint32_t>> &pictures, int w, int h)
{
    std::vector<uint8_t> still((size_t)w * h, 0);
    for (int i = 0; i < UpperRows(h) * w; ++i) {
        still[(size_t)i] = 1;
        for (const std::vector<uint32_t> &p : pictures)
            if ((p[(size_t)i] & 0xFFFFFF) != (pictures[0][(size_t)i] & 0xFFFFFF)) still[(size_t)i] = 0;
    }
    return still;
}

// Of the still places, how many differ between a and b.
int ChangedWhereStill(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, const std::vector<uint8_t> &still)
{
    int n = 0;
    for (size_t i = 0; i < still.size(); ++i) n += still[i] && (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

int Count(const std::vector<uint8_t> &flags)
{
    int n = 0;
    for (uint8_t f : flags) n += f;
    return n;
}

// Differing pixels over the whole picture.
int Changed(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

// The back-buffer pixels of the lamps being drawn, inside the picture.
std::vector<std::pair<int, int>> VisibleLampsOnScreen()
{
    std::vector<std::pair<int, int>> lamps;
    for (int g = 0; g < FxLights_GetGroupCount(); ++g) {
        const FxLightGroup *group = FxLights_GetGroup(g);
        for (int i = 0; i < group->lampCount; ++i) {
            if (!group->lamps[i].visible) continue;
            Vector4 at = {group->lamps[i].x, group->lamps[i].y, group->lamps[i].z, 1.0f}, screen;
            Camera_ProjectToScreen(View_GetCamera(), &screen, &at);
            const int x = (int)(screen.x * (float)GlFixture_Width() / 640.0f);
            const int y = (int)(screen.y * (float)GlFixture_Height() / 480.0f);
            if (x >= 2 && y >= 2 && x < (int)GlFixture_Width() - 2 && y < (int)GlFixture_Height() - 2) lamps.push_back({x, y});
        }
    }
    return lamps;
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

// A night match in the given weather, as a new match would load it: the
// effect settings reset, the rain rebuilt and the sky's image chosen again.
void SetWeather(int weather, int rainLevel)
{
    MatchInfo_SetVenue(0, weather, FXTIME_NIGHT);
    Sky_DeInit();
    const SkyParams sky = {weather, FXTIME_NIGHT, 0};
    Sky_Init(&sky);
    FxManager_ResetForMatch();
    FxWeather_DeInit();
    FxWeatherParams params;
    FxWeather_GetDefaultParams(&params, rainLevel);
    FxWeather_Init(&params);
}

// The back buffer kept for a look at what was measured.
void Save(const char *name)
{
    GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/fx/") + name));
}

TEST(FxMatchGlTest, CoronasAtNightRainChangesThePictureAndTheSwitchTakesTheLateEffectsAway)
{
    std::map<int, std::vector<uint32_t>> night;
    std::vector<std::vector<uint32_t>> still;
    std::vector<uint32_t> dryA, dryB, rainA, rainB, allOff;
    std::vector<std::pair<int, int>> lamps;
    int lampGroups = 0, dayLamps = 0, firstVisible = -1, firstAlphaZero = 0, secondAlphaFull = 0, shader = 0, drawLights = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kAllOff + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kUncovered) {
                // The stadium camera, still: it sees the stands, the lamps and the sky.
                View_SetCamera(28);
                View_Lock();
            }
            if (frame == kNight) {
                SetWeather(FXWEATHER_DRY, FXRAIN_NONE);
                lampGroups = FxLights_GetGroupCount();
            }
            if (frame == kRain) {
                SetWeather(FXWEATHER_HEAVY_RAIN, FXRAIN_HEAVY);
                shader = FxWeather_HasShader();
            }
            if (frame == kAllOff) FxMain_ToggleAll();
            return;
        }
        if (frame > kUncovered && frame < kNight) dayLamps += FxLights_GetVisibleCount();
        if (frame >= kNight && frame < kStill) {
            drawLights = FxLights_GetTuning()->drawLights;
            if (firstVisible < 0 && FxLights_GetVisibleCount() > 0) {
                firstVisible = frame;
                firstAlphaZero = AnyLampAlpha(0);
                night[frame] = GlFixture_ReadBackBuffer();
            } else if (firstVisible >= 0 && frame == firstVisible + 1) {
                secondAlphaFull = AnyLampAlpha(255);
                night[frame] = GlFixture_ReadBackBuffer();
                lamps = VisibleLampsOnScreen();
                Save("night-coronas.bmp");
            }
        }
        if (frame >= kStill && frame < kStill + kStillFrames) still.push_back(GlFixture_ReadBackBuffer());
        if (frame == kDryA) dryA = GlFixture_ReadBackBuffer();
        if (frame == kDryB) dryB = GlFixture_ReadBackBuffer();
        if (frame == kRainA) rainA = GlFixture_ReadBackBuffer();
        if (frame == kRainB) {
            rainB = GlFixture_ReadBackBuffer();
            Save("night-rain.bmp");
        }
        if (frame == kAllOff) allOff = GlFixture_ReadBackBuffer();
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    const int w = (int)r.width, h = (int)r.height;
    ASSERT_EQ(dryA.size(), (size_t)w * h);
    ASSERT_EQ(allOff.size(), dryA.size());
    ASSERT_EQ(still.size(), (size_t)kStillFrames);
    EXPECT_EQ(lampGroups, 4);
    EXPECT_EQ(dayLamps, 0);
    EXPECT_EQ(drawLights, 1);
    EXPECT_EQ(shader, 1);

    // A lamp coming into view shows nothing in its first frame and its full
    // corona from the next: one frame apart, the lamps' places, dark against
    // the night sky in the first, brighten.
    ASSERT_GE(firstVisible, kNight) << "no lamp came into view";
    EXPECT_EQ(firstAlphaZero, 1);
    EXPECT_EQ(secondAlphaFull, 1);
    ASSERT_EQ(night.size(), 2u);
    ASSERT_FALSE(lamps.empty());
    const std::vector<uint32_t> &bare = night[firstVisible], &lit = night[firstVisible + 1];
    int brightened = 0;
    for (const std::pair<int, int> &l : lamps) {
        const int before = Brightness(bare, w, l.first, l.second);
        brightened += before < 85 && Brightness(lit, w, l.first, l.second) > before + 60;
    }
    EXPECT_GT(brightened * 2, (int)lamps.size()) << brightened << " of " << lamps.size() << " lamps brightened against the night sky";

    // Where the dry night picture stays still (above the play: stands, lamps,
    // sky), the rain's streaks and lens drops keep changing it.
    const std::vector<uint8_t> places = StillPlaces(still, w, h);
    const int stillCount = Count(places), dry = ChangedWhereStill(dryA, dryB, places);
    const int rain = ChangedWhereStill(rainA, rainB, places);
    ASSERT_GT(stillCount, w * UpperRows(h) / 4) << "the stadium camera's upper picture keeps moving";
    EXPECT_GT(rain, dry * 4 + stillCount / 50) << "still " << stillCount << ", dry " << dry << ", rain " << rain;

    // With the layer's switch off the coronas and lens drops go (the glow
    // stays: the environment draws it from the last mask).
    EXPECT_GT(Changed(rainB, allOff), 500);
}

} // namespace
