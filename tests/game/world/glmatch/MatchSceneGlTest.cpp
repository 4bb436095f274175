// The ball, the crowd in the stands, the sky and the goal nets in a
// custom-boot match drawn through the match's own render path: each shows
// in the frame where it belongs and switching it off takes its pixels away.
#include <gtest/gtest.h>

#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "game/characters/HeadLoad.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/fx/FxManager.h"
#include "game/world/camera/View.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Sky.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The match opens uncovering from black; frames from here on show the scene.
constexpr int kUncovered = 15;

int Green(uint32_t argb) { return (int)(argb >> 8 & 0xFF); }

// Reloads the ball with its draw switches.
void LoadBall(int drawBall, int drawShadows)
{
    BallModelParams p;
    BallModel_GetDefaultParams(&p);
    p.drawBall = drawBall;
    p.drawShadows = drawShadows;
    BallModel_Unload();
    BallModel_Load(&p);
}

// The pixels of a square around the ball's place on screen.
struct Square {
    int x0, y0, x1, y1;
};
Square AroundBall(int half)
{
    Vector4 ball, screen;
    BallModel_GetPosition(&ball);
    Camera_ProjectToScreen(View_GetCamera(), &screen, &ball);
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    const int cx = (int)(screen.x * (float)w / 640.0f), cy = (int)(screen.y * (float)h / 480.0f);
    return {std::max(0, cx - half), std::max(0, cy - half), std::min(w - 1, cx + half), std::min(h - 1, cy + half)};
}

int Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, const Square &r)
{
    int n = 0;
    const int w = (int)GlFixture_Width();
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            n += (a[(size_t)(y * w + x)] & 0xFFFFFF) != (b[(size_t)(y * w + x)] & 0xFFFFFF);
    return n;
}

TEST(MatchSceneGlTest, TheBallIsDrawnWhereItsPositionProjectsWithItsSunShadow)
{
    // The default camera zoomed in on the ball at the centre spot, the men
    // still walking to their places for the kick-off: the ball rests there.
    // A reloaded ball takes up the preset's render size at its second frame.
    MatchRun_SetKickOffWalk(1);
    constexpr int kZoom = kUncovered, kOn = kZoom + 60, kNoBall = kOn + 1, kNoShadow = kNoBall + 3;
    std::vector<uint32_t> on, noBall, noShadow;
    Square square{};
    int shadows = -1;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kNoShadow + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kZoom) View_SetZoom(0.15f);
            if (frame == kNoBall) LoadBall(0, 1);
            if (frame == kNoShadow - 2) LoadBall(1, 0);
            return;
        }
        if (frame == kOn) {
            on = GlFixture_ReadBackBuffer();
            square = AroundBall(40);
            shadows = BallModel_GetShadowsDrawn();
        }
        if (frame == kNoBall) noBall = GlFixture_ReadBackBuffer();
        if (frame == kNoShadow) noShadow = GlFixture_ReadBackBuffer();
    }, &error);
    MatchRun_SetKickOffWalk(0);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(on.size(), (size_t)r.width * r.height);
    ASSERT_EQ(noBall.size(), on.size());
    ASSERT_EQ(noShadow.size(), on.size());
    EXPECT_EQ(shadows, 1); // by day, the sun's
    // Around the ball's projected place the ball takes many pixels, far
    // more than the play changes elsewhere from one frame to the next.
    const int ballPixels = Differing(on, noBall, square);
    EXPECT_GT(ballPixels, 200) << square.x0 << "," << square.y0;
    const Square corner{0, 0, 80, 80};
    EXPECT_LT(Differing(on, noBall, corner) * 4, ballPixels);
    // The shadow darkens grass beside the ball.
    int darker = 0;
    const int w = (int)r.width;
    for (int y = square.y0; y <= square.y1; ++y)
        for (int x = square.x0; x <= square.x1; ++x)
            darker += Green(on[(size_t)(y * w + x)]) + 4 < Green(noShadow[(size_t)(y * w + x)]);
    EXPECT_GT(darker, 20);
}

TEST(MatchSceneGlTest, UnderFloodlightsTheBallCastsFourShadowsAndOverlapsAreDarkenedOnce)
{
    // The zoom eases in over a few dozen frames: the frames compared come after.
    // A reloaded ball takes up the preset's render size at its second frame:
    // the frame compared comes after that. The men walk to their places for
    // the kick-off meanwhile, so the ball rests on the centre spot.
    MatchRun_SetKickOffWalk(1);
    constexpr int kNight = kUncovered, kOn = kNight + 60, kReload = kOn + 1, kOff = kReload + 2;
    std::vector<uint32_t> on, off;
    Square square{};
    int shadows = -1;
    uint32_t alpha = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kOff + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kNight) {
                View_SetZoom(0.15f);
                // The effect layer's floodlights for a night match.
                MatchInfo_SetVenue(0, 0, 1);
                FxManager_ResetForMatch();
            }
            if (frame == kReload) LoadBall(1, 0);
            return;
        }
        if (frame == kOn) {
            on = GlFixture_ReadBackBuffer();
            square = AroundBall(60);
            shadows = BallModel_GetShadowsDrawn();
            Vector4 ball;
            BallModel_GetPosition(&ball);
            alpha = LightingSetup_GetShadowColour(&ball) >> 24;
        }
        if (frame == kOff) off = GlFixture_ReadBackBuffer();

    }, &error);
    MatchRun_SetKickOffWalk(0);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(on.size(), (size_t)r.width * r.height);
    ASSERT_EQ(off.size(), on.size());
    EXPECT_EQ(shadows, 4);
    ASSERT_GT(alpha, 10u);
    // Every shadowed pixel keeps 1 - alpha of its light, however many of the
    // four shadows cross it (twice would keep its square). The camera follows
    // play and may drift a fraction of a pixel between the two frames, so a
    // pixel's light is taken as the least of its neighbourhood's: an edge of
    // a pitch line that moved by a pixel is not taken for a double shadow.
    const float once = 1.0f - (float)alpha / 255.0f, between = (once + once * once) / 2.0f;
    int shadowed = 0, twice = 0;
    const int w = (int)r.width, h = (int)r.height;
    for (int y = square.y0; y <= square.y1; ++y)
        for (int x = square.x0; x <= square.x1; ++x) {
            const int a = Green(on[(size_t)(y * w + x)]), b = Green(off[(size_t)(y * w + x)]);
            if (b < 40 || a + 1 >= b) continue;
            ++shadowed;
            int light = b;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                    light = std::min(light, Green(off[(size_t)(ny * w + nx)]));
            const float kept = (float)a / (float)std::max(light, 1);
            twice += kept < between;
        }
    EXPECT_GT(shadowed, 50);
    EXPECT_EQ(twice, 0) << shadowed << " shadowed, alpha " << alpha;
}

TEST(MatchSceneGlTest, FromTheStadiumCameraTheSkyShowsAboveTheStandsAndTheCrowdMovesOnThem)
{
    // The stadium camera (a fixed wide view from behind one touchline):
    // frames with everything on, then without the sky, then without the crowd.
    constexpr int kView = kUncovered, kOn = kView + 2, kLater = kOn + 8, kNoSky = kLater + 1, kNoCrowd = kNoSky + 1;
    std::vector<uint32_t> on, later, noSky, noCrowd;
    int crowdBuilt = 0, skyLoaded = 0;
    TextureRecord *shownOn = nullptr, *shownLater = nullptr;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kNoCrowd + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kView) {
                View_SetCamera(28);
                View_Lock();
            }
            if (frame == kNoSky) Environment_SetSkyOn(0);
            if (frame == kNoCrowd) {
                Environment_SetSkyOn(1);
                Environment_SetCrowdOn(0);
            }
            return;
        }
        if (frame == kOn) {
            on = GlFixture_ReadBackBuffer();
            crowdBuilt = Crowd_IsBuilt();
            skyLoaded = Sky_IsLoaded();
            shownOn = Crowd_GetSideTexture(0);
        }
        if (frame == kLater) {
            later = GlFixture_ReadBackBuffer();
            shownLater = Crowd_GetSideTexture(0);
        }
        if (frame == kNoSky) noSky = GlFixture_ReadBackBuffer();
        if (frame == kNoCrowd) {
            noCrowd = GlFixture_ReadBackBuffer();
            // Back on, so the teardown frees it (it frees only what is on).
            Environment_SetCrowdOn(1);
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_EQ(crowdBuilt, 1);
    EXPECT_EQ(skyLoaded, 1);
    for (const std::vector<uint32_t> *f : {&later, &noSky, &noCrowd}) ASSERT_EQ(f->size(), on.size());
    ASSERT_EQ(on.size(), (size_t)r.width * r.height);
    const int w = (int)r.width, h = (int)r.height;
    // The top tenth of the picture, over the stands, is sky.
    const Square top{0, 0, w - 1, h / 10};
    EXPECT_GT(Differing(on, noSky, top), (w * h / 10) / 2);
    // The crowd covers much of the stands, and its frames change.
    const Square all{0, 0, w - 1, h - 1};
    EXPECT_GT(Differing(on, noCrowd, all), w * h / 20);
    EXPECT_NE(shownOn, shownLater);
    EXPECT_GT(Differing(on, later, all), 500);
}

TEST(MatchSceneGlTest, AShotIntoTheNetRipplesItsFreeVerticesWhichReturnToRest)
{
    // After the opening, the ball is sent into the net at the positive end;
    // the run goes on until the ripple has faded.
    constexpr int kShot = kUncovered;
    int impacts = 0, rippled = 0, pinnedMoved = 0, restFrame = -1;
    float biggest = 0.0f;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kShot + 400;
    auto moved = [](int flag) {
        float worst = 0.0f;
        for (int i = 0; i < GoalNets_GetVertexCount(1); ++i) {
            Vector4 rest, now;
            uint8_t f = 0;
            if (GoalNets_GetRestVertex(1, i, &rest, &f) || GoalNets_GetMeshVertex(1, i, &now) || f != flag) continue;
            worst = std::fmax(worst, std::hypot(now.x - rest.x, now.y - rest.y, now.z - rest.z));
        }
        return worst;
    };
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kShot) {
                BallState *ball = MatchEntities_GetBall();
                *Ball_GetPosition(ball) = Vector4{53.2f, 1.0f, 0.4f, 1};
                const Vector4 v{0.6f, 0.0f, 0.0f, 0};
                Ball_SetVelocity(ball, &v);
            }
            return;
        }
        if (frame < kShot || restFrame >= 0) return;
        impacts = std::max(impacts, GoalNets_GetImpactCount());
        const float m = moved(GOALNETS_FREE);
        biggest = std::fmax(biggest, m);
        rippled += m > 0.0f;
        pinnedMoved += moved(GOALNETS_PINNED) > 0.0f;
        if (impacts && GoalNets_GetImpactCount() == 0 && GoalNets_IsAtRest()) restFrame = frame;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_GE(impacts, 1);
    EXPECT_GT(rippled, 10);
    EXPECT_GT(biggest, 0.05f);
    EXPECT_EQ(pinnedMoved, 0);
    ASSERT_GT(restFrame, kShot);
}

TEST(MatchSceneGlTest, TheSkyKeepsItsImageWhenTheEyesTakeTheirColour)
{
    // A man drawn close up gives the shared eyeball his eye colour; the sky
    // dome, loaded with the eyeball, must go on wearing its own image.
    constexpr int kView = kUncovered, kEyes = kView + 2, kOn = kEyes + 1;
    std::vector<uint32_t> on;
    TextureRecord *skyImage = nullptr;
    std::vector<TextureRecord *> worn;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kOn + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kView) {
                View_SetCamera(28);
                View_Lock();
            }
            if (frame == kEyes) HeadLoad_SetEyeColour(10);
            return;
        }
        if (frame != kOn) return;
        on = GlFixture_ReadBackBuffer();
        skyImage = Sky_GetTexture();
        for (ModelNode *n = NodeModel_GetRootNode(Sky_GetModel()); n; n = NodeModel_GetNextNode(n))
            for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m))
                if (TSshape *shape = NodeModel_GetMeshShape(m))
                    for (uint32_t i = 0; i < TSshape_GetMaterialCount(shape); ++i)
                        worn.push_back(TSshape_GetMaterialTexture(shape, i, 0));
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(on.size(), (size_t)r.width * r.height);
    ASSERT_NE(skyImage, nullptr);
    ASSERT_FALSE(worn.empty());
    for (TextureRecord *t : worn) EXPECT_EQ(t, skyImage);
    // The top of the picture is the day sky: blue, not the white of an eye.
    const int w = (int)r.width;
    int blue = 0;
    for (int x = 0; x < w; ++x) {
        const uint32_t c = on[(size_t)(4 * w + x)];
        blue += (int)(c & 0xFF) > (int)(c >> 16 & 0xFF) + 40;
    }
    EXPECT_GT(blue, w * 9 / 10);
}

} // namespace
