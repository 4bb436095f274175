// Custom-boot matches started the way the game starts (engine start-up with
// the scene modules, the OpenGL device on the headless offscreen driver) and
// drawn through the match's own render path: the match camera's picture, the
// match environment's life cycle, the stadium collision's boxes and the
// scoreboard screens.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "game/common/MemCheck.h"
#include "game/match/StadiumCollision.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"
#include "game/world/screen/Screenshot.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The match opens uncovering from black; frames from here on show the scene.
constexpr int kUncovered = 15;

bool Greenish(uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > r + 20 && g > b + 20;
}

// A 24-bit bottom-up BMP's pixel as 0x00RRGGBB (0 when the file is not one).
uint32_t BmpPixel(const std::string &bmp, int x, int y)
{
    auto u32 = [&](size_t at) {
        return at + 4 <= bmp.size() ? (uint32_t)(uint8_t)bmp[at] | (uint32_t)(uint8_t)bmp[at + 1] << 8 |
                                          (uint32_t)(uint8_t)bmp[at + 2] << 16 | (uint32_t)(uint8_t)bmp[at + 3] << 24
                                    : 0u;
    };
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || (uint8_t)bmp[28] != 24) return 0;
    const int w = (int)u32(18), h = (int)u32(22);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const size_t row = ((size_t)w * 3 + 3) & ~(size_t)3;
    const size_t at = u32(10) + (size_t)(h - 1 - y) * row + (size_t)x * 3;
    if (at + 3 > bmp.size()) return 0;
    return (uint32_t)(uint8_t)bmp[at + 2] << 16 | (uint32_t)(uint8_t)bmp[at + 1] << 8 | (uint8_t)bmp[at];
}

std::string FindFile(const std::string &folder, const std::string &name)
{
    std::error_code ec;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (e.path().filename() == name) return e.path().string();
    return "";
}

std::string BaseName(const char *gamePath)
{
    std::string p = gamePath ? gamePath : "";
    const size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

TEST(MatchGlTest, TheDefaultMatchCameraDrawsThePitchAndItsScreenshotHasGreenInTheCentre)
{
    int frames = 0, preset29 = 0, onPresetView = 0, shot = -1;
    float worstGap = 0.0f;
    uint32_t centre = 0, shotCentre = 0, shotSize = 0;
    // The kick-off is staged at the centre spot, so the halfway line, the
    // ball and the taker's feet lie on the centre pixel: the pitch is checked
    // on a patch round it.
    bool greenCentre = false, shotGreenCentre = false;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 10;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING || frame < kUncovered) return;
        frames++;
        int preset = -1;
        View_GetCameraIndex(&preset);
        preset29 += preset == 29;
        // The engine camera the frame was drawn with stands where the
        // preset's view puts it.
        const CameraView *view = View_GetView();
        CameraRecord *camera = View_GetCamera();
        if (view && camera) {
            onPresetView += view == CameraPreset_GetView(View_GetPreset(29));
            Vector4 a{}, b{};
            CameraView_GetPosition(view, &a);
            Camera_GetPosition(camera, &b);
            worstGap = std::fmax(worstGap, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
        }
        if (frame == o.maxFrames - 1) {
            centre = GlFixture_Pixel((int)GlFixture_Width() / 2, (int)GlFixture_Height() / 2);
            greenCentre = GlFixture_IsGreenPatch((int)GlFixture_Width() / 2, (int)GlFixture_Height() / 2);
            shot = (int)Screenshot();
            const std::string file =
                FindFile(GlMatchRun_DocumentsFolder(), BaseName(Screenshot_GetLastName()));
            const std::string bmp = file.empty() ? std::string() : TestReadFile(file);
            shotSize = (uint32_t)bmp.size();
            shotCentre = BmpPixel(bmp, (int)GlFixture_Width() / 2, (int)GlFixture_Height() / 2);
            shotGreenCentre = GlFixture_IsGreenPatch([&](int x, int y) { return BmpPixel(bmp, x, y); },
                                                     (int)GlFixture_Width(), (int)GlFixture_Height(),
                                                     (int)GlFixture_Width() / 2, (int)GlFixture_Height() / 2);
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_EQ(r.width, 640u);
    EXPECT_EQ(r.height, 480u);
    ASSERT_GT(frames, 0);
    // The default camera option: the classic match camera throughout.
    EXPECT_EQ(preset29, frames);
    EXPECT_EQ(onPresetView, frames);
    EXPECT_LT(worstGap, 0.01f);
    EXPECT_TRUE(greenCentre) << std::hex << centre;
    ASSERT_EQ(shot, 0) << Screenshot_GetLastName();
    EXPECT_EQ(shotSize, 54u + 640u * 3u * 480u);
    EXPECT_TRUE(shotGreenCentre) << std::hex << shotCentre;
}

TEST(MatchGlTest, TheMatchBuildsDrawsAndFreesTheEnvironmentGivingBackItsBlocks)
{
    int builtBeforeStart = -1, builtFrames = 0, loaded = 0, lit = 0, status = -1, groups = 0, green = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 5;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (frame == 0 && !after) {
            builtBeforeStart = Environment_IsBuilt();
            MemCheck_SetEnabled(1);
        }
        if (!after || !Environment_IsBuilt()) return;
        builtFrames++;
        status = Environment_GetConditionStatus();
        loaded = Stadium_IsLoaded();
        lit = LightingSetup_IsLit();
        groups = Stadium_GetGroupCount(0) + Stadium_GetGroupCount(1) + Stadium_GetGroupCount(2);
        if (frame >= kUncovered) green += GlFixture_IsGreenPatch((int)GlFixture_Width() / 2, (int)GlFixture_Height() / 2);
    }, &error);
    // The game's shutdown freed the environment while the check was on.
    struct Pair {
        const char *init, *deinit;
    };
    const Pair pairs[] = {{"Environment_Init", "Environment_DeInit"},
                          {"LightingSetup_Init", "LightingSetup_DeInit"},
                          {"Stadium_Load", "Stadium_Unload"}};
    constexpr int kPairs = 3;
    struct Deltas {
        int found, closed;
        int32_t initBlocks, deinitBlocks, initBytes, deinitBytes;
    } deltas[kPairs] = {};
    for (int i = 0; i < kPairs; i++) {
        const MemCheckSection *a = MemCheck_FindSection(pairs[i].init), *b = MemCheck_FindSection(pairs[i].deinit);
        if (!a || !b) continue;
        deltas[i] = {1, a->state == 2 && b->state == 2, MemCheck_GetBlocksDelta(a), MemCheck_GetBlocksDelta(b),
                     MemCheck_GetBytesDelta(a), MemCheck_GetBytesDelta(b)};
    }
    const MemCheckSection *pitch = MemCheck_FindSection("Pitch2_Init");
    const int32_t pitchBlocks = pitch ? MemCheck_GetBlocksDelta(pitch) : 0;
    MemCheck_SetEnabled(0);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_EQ(builtBeforeStart, 0); // the sections saw the whole build
    EXPECT_EQ(builtFrames, o.maxFrames);
    EXPECT_EQ(status, 0);
    // With the scene modules started, the generated stadium's model chain
    // is taken (the material restore is there) and sorted into groups.
    EXPECT_EQ(loaded, 1);
    EXPECT_GT(groups, 0);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(green, o.maxFrames - kUncovered);
    EXPECT_EQ(Environment_IsBuilt(), 0);
    EXPECT_EQ(Environment_IsMemoryBalanced(), 1); // the game's own check agrees
    for (int i = 0; i < kPairs; i++) {
        SCOPED_TRACE(pairs[i].init);
        ASSERT_EQ(deltas[i].found, 1);
        EXPECT_EQ(deltas[i].closed, 1);
        // Every block the build took is given back by the teardown.
        EXPECT_EQ(deltas[i].initBlocks + deltas[i].deinitBlocks, 0);
        // And every byte: the sections count the used blocks alone, so the
        // shape the free list is left in does not matter.
        EXPECT_EQ(deltas[i].initBytes + deltas[i].deinitBytes, 0) << deltas[i].initBytes << " " << deltas[i].deinitBytes;
    }
    // The build took memory (the stadium, the pitch) inside its section.
    EXPECT_GT(deltas[0].initBlocks, 100);
    EXPECT_GT(pitchBlocks, 0);
}

TEST(MatchGlTest, TheStadiumCollisionPushesOutOfTheGeneratedStadiumsBoxes)
{
    struct Seen {
        int count = -1;
        int outer = 0;
        Vector4 lo{}, hi{};
        Vector4 onBoard{}, onPitch{};
        int32_t vertices = 0, strip = 0;
    } seen;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 3;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        seen.count = Stadium_GetCollisionModelCount();
        seen.outer = Stadium_GetOuterModel() != nullptr;
        if (const StadiumCollisionModel *m = Stadium_GetCollisionModel(0)) {
            seen.lo = m->minimum;
            seen.hi = m->maximum;
            seen.vertices = m->vertexCount;
            seen.strip = m->stripCount;
            // A point in the middle of the first box, and one on the centre spot.
            seen.onBoard = Vector4{(m->minimum.x + m->maximum.x) / 2, (m->minimum.y + m->maximum.y) / 2,
                                   (m->minimum.z + m->maximum.z) / 2, 1};
            StadiumCollision_PushOutPoint(&seen.onBoard, 0.5f);
        }
        seen.onPitch = Vector4{0, 0.5f, 0, 1};
        StadiumCollision_PushOutPoint(&seen.onPitch, 0.5f);
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    // The generated stadium: the two board rows and the two ends, and the
    // outer box.
    EXPECT_EQ(seen.count, 4);
    EXPECT_EQ(seen.outer, 1);
    // The first box is the board row along one touchline: an upright wall
    // 110 m long and 1 m high, 3 m beyond the line, with its mesh's
    // vertices and strip for the ball's rebound.
    EXPECT_NEAR(seen.hi.x - seen.lo.x, 110.0f, 0.01f);
    EXPECT_NEAR(seen.hi.y - seen.lo.y, 1.0f, 0.01f);
    EXPECT_NEAR(seen.hi.z - seen.lo.z, 0.0f, 0.01f);
    EXPECT_GE(seen.vertices, 4);
    EXPECT_GE(seen.strip, 4);
    EXPECT_NEAR(std::fabs(seen.hi.z + seen.lo.z) / 2, 69.605f / 2 + 3, 0.01f);
    // Pushed out of the box grown by the radius; the pitch is left alone.
    const bool outside = seen.onBoard.z <= seen.lo.z - 0.5f + 1e-3f || seen.onBoard.z >= seen.hi.z + 0.5f - 1e-3f ||
                         seen.onBoard.y >= seen.hi.y + 0.5f - 1e-3f || seen.onBoard.y <= seen.lo.y - 0.5f + 1e-3f ||
                         seen.onBoard.x <= seen.lo.x - 0.5f + 1e-3f || seen.onBoard.x >= seen.hi.x + 0.5f - 1e-3f;
    EXPECT_TRUE(outside) << seen.onBoard.x << " " << seen.onBoard.y << " " << seen.onBoard.z;
    EXPECT_FLOAT_EQ(seen.onPitch.x, 0.0f);
    EXPECT_FLOAT_EQ(seen.onPitch.y, 0.5f);
    EXPECT_FLOAT_EQ(seen.onPitch.z, 0.0f);
}

// The screen rectangle (640 x 480 layout) of the first scoreboard screen of
// a kind, from its bounds through the engine camera; false when it is not
// wholly in front of the camera and on screen.
bool ScreenRect(int kind, int *x0, int *y0, int *x1, int *y1)
{
    FModelRecord *screen = nullptr;
    for (int i = 0; i < Stadium_GetSpecialSurfaceCount() && !screen; i++)
        if ((FModel_GetFlags(Stadium_GetSpecialSurface(i)) & STADIUM_KIND_MASK) == (uint32_t)kind)
            screen = Stadium_GetSpecialSurface(i);
    CameraRecord *camera = View_GetCamera();
    if (!screen || !camera) return false;
    Vector4 lo, hi;
    FModel_GetBounds(screen, &lo, &hi);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int c = 0; c < 8; c++) {
        const Vector4 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1};
        Vector4 s;
        Camera_ProjectToScreen(camera, &s, &corner);
        if (s.z <= 0.0f) return false;
        minX = std::fmin(minX, s.x), maxX = std::fmax(maxX, s.x);
        minY = std::fmin(minY, s.y), maxY = std::fmax(maxY, s.y);
    }
    *x0 = (int)std::ceil(minX), *y0 = (int)std::ceil(minY);
    *x1 = (int)std::floor(maxX), *y1 = (int)std::floor(maxY);
    return *x0 >= 0 && *y0 >= 0 && *x1 < 640 && *y1 < 480 && *x1 - *x0 >= 8 && *y1 - *y0 >= 4;
}

TEST(MatchGlTest, TheScoreboardScreensAreDrawnAndSwitchingThemOffChangesTheirPixels)
{
    // The stadium camera (a fixed wide view from behind one touchline)
    // frames both screens; two frames with the scoreboard on, one off.
    constexpr int kView = kUncovered, kOn = kView + 2, kOff = kOn + 1;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, framed = 0, rendersOn = 0, rendersOff = 0, on = -1;
    std::vector<uint32_t> shownOn, shownOff;
    auto region = [&]() {
        std::vector<uint32_t> all = GlFixture_ReadBackBuffer(), out;
        if (all.empty()) return out;
        // One pixel in from the edges: the screen itself, not its outline.
        for (int y = y0 + 1; y < y1; y++)
            for (int x = x0 + 1; x < x1; x++) out.push_back(all[(size_t)y * GlFixture_Width() + (size_t)x] & 0xFFFFFF);
        return out;
    };
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kOff + 1;
    o.settings = "[graphics]\nOPT_SCORE=1\n";
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kView) {
                View_SetCamera(28);
                View_Lock();
            }
            if (frame == kOff) Environment_SetScoreboardOn(0);
            return;
        }
        if (frame == kOn - 1) rendersOn = Stadium_GetScoreboardRenderCount();
        if (frame == kOn) {
            on = Environment_IsScoreboardOn();
            framed = ScreenRect(STADIUM_KIND_SCORE_STATIC, &x0, &y0, &x1, &y1);
            rendersOn = Stadium_GetScoreboardRenderCount() - rendersOn;
            rendersOff = Stadium_GetScoreboardRenderCount();
            if (framed) shownOn = region();
        }
        if (frame == kOff) {
            rendersOff = Stadium_GetScoreboardRenderCount() - rendersOff;
            if (framed) shownOff = region();
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    // The launcher's scoreboard option reaches the environment.
    EXPECT_EQ(on, 1);
    // Both screen kinds fill the render target once a frame; none while off.
    EXPECT_EQ(rendersOn, 2);
    EXPECT_EQ(rendersOff, 0);
    ASSERT_TRUE(framed) << x0 << "," << y0 << " " << x1 << "," << y1;
    ASSERT_FALSE(shownOn.empty());
    ASSERT_EQ(shownOn.size(), shownOff.size());
    size_t changed = 0;
    for (size_t i = 0; i < shownOn.size(); i++) changed += shownOn[i] != shownOff[i];
    // Without its screen the stand behind shows through almost everywhere.
    EXPECT_GT(changed, shownOn.size() * 9 / 10) << changed << " of " << shownOn.size();
}

} // namespace

namespace {

bool Whitish(uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r > 170 && g > 170 && b > 170;
}

// From the stadium camera, one frame with everything on and the next with
// one module switched off: the pitch lines' white and the stands go.
TEST(MatchGlTest, ThePitchLinesAndTheStandsAreInTheMatchFrameAndTheirSwitchesTakeThemAway)
{
    struct Case {
        const char *name;
        void (*set)(int on);
    };
    const Case cases[] = {{"pitch lines", Environment_SetPitchLinesOn}, {"stadium", Environment_SetStadiumOn}};
    constexpr int kView = kUncovered;
    // Per case: the frame drawn with it on, then off; on again after.
    std::vector<uint32_t> frames[2][2];
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kView + 2 + 2 * 2;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        const int step = frame - (kView + 2);
        if (!after) {
            if (frame == kView) {
                View_SetCamera(28);
                View_Lock();
            }
            if (step >= 0) cases[step / 2].set(step % 2 == 0);
            return;
        }
        if (step < 0) return;
        frames[step / 2][step % 2] = GlFixture_ReadBackBuffer();
        // Back on, so the teardown frees it (it frees only what is on).
        cases[step / 2].set(1);
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    const std::vector<uint32_t> &lines = frames[0][0], &noLines = frames[0][1];
    ASSERT_EQ(lines.size(), (size_t)r.width * r.height);
    ASSERT_EQ(noLines.size(), lines.size());
    int white = 0, whiteGone = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!Whitish(lines[i])) continue;
        white++;
        whiteGone += Greenish(noLines[i] & 0xFFFFFF);
    }
    // The markings of a whole pitch, each gone to grass without the lines.
    EXPECT_GT(whiteGone, 500) << white;
    const std::vector<uint32_t> &stands = frames[1][0], &noStands = frames[1][1];
    ASSERT_EQ(stands.size(), lines.size());
    ASSERT_EQ(noStands.size(), lines.size());
    size_t changed = 0;
    for (size_t i = 0; i < stands.size(); i++) changed += (stands[i] & 0xFFFFFF) != (noStands[i] & 0xFFFFFF);
    // The stands fill much of the wide view.
    EXPECT_GT(changed, stands.size() / 4) << changed;
}

} // namespace
