// The ball model over the generated ball archive on the recording device:
// scale and fade by distance, the render size by camera preset, the fade
// palettes, the archive's entries by kind and design, the radius and the
// planar shadows.
#include "game/world/environment/BallModel.h"

#include "game/common/Tweak.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/shell/FloorHooks.h"
#include "game/world/fx/FxManager.h"
#include "game/world/camera/View.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/game/world/environment/EnvironmentFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the ball model on the recording device and reads the outcome back from the root node's
// world matrix, the palettes and the log of render states and draws. SetUp leaves a camera 35
// units from the centre spot and a complete data folder, but loads no ball, so a test can choose
// its design or swap the archive first. Position, spin and camera distance reach the node only in
// BallModel_Update, while BallModel_Render takes over the render size that the next update
// applies. ReadShadowLog reduces the device log to a draw count, the blend factors and a verdict
// on the stencil states.
class BallModelTest : public EnvironmentFixture {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        FloorHooks_Install();
        EnvironmentFixture::SetUp();
        LightingSetup_Startup(nullptr);
        MatchInfo_Create();
        Venue(0, 0);
        camera = Camera_Create();
        // At 35 units the scale is 1.05 and the fade step 3; the test of the ball's matrix counts
        // on this distance.
        Look(Vector4{0, 0, -35, 1});
        View_SetCamera(0);
        WriteWorld();
    }
    void TearDown() override
    {
        // This also runs after tests that have already unloaded the ball or never got one loaded,
        // so the unload must accept having no model.
        BallModel_Unload();
        Camera_Destroy(camera);
        FxManager_DeInit();
        LightingSetup_Shutdown();
        MatchInfo_Free();
        EnvironmentFixture::TearDown();
    }
    // The venue is stored before the effects are reset, so the reset runs with the new weather and
    // time of day.
    static void Venue(int weather, int night, int stadium = 0)
    {
        MatchInfo_SetVenue(stadium, weather, night);
        FxManager_ResetForMatch();
    }
    // The camera at `eye`, looking at the centre spot.
    void Look(Vector4 eye)
    {
        Vector4 dir{-eye.x, -eye.y, -eye.z, 0}, up{0, 1, 0, 0};
        // An eye straight above the centre gives a direction parallel to `up`, from which no
        // sideways axis can be built, so the camera looks along +z instead.
        if (dir.x == 0 && dir.z == 0) dir = Vector4{0, 0, 1, 0};
        Camera_SetView(camera, &eye, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.1f, 400.0f);
        Camera_Select(camera);
    }
    // Starts from the defaults, so ball and shadows stay switched on and only the choice of
    // archive entry differs.
    static BallModelParams Params(int design, int kind)
    {
        BallModelParams p;
        BallModel_GetDefaultParams(&p);
        p.design = design;
        p.kind = kind;
        return p;
    }
    static std::string BallTextureName()
    {
        // Sixteen characters and the terminator; the zero fill keeps the string terminated.
        char name[17] = {};
        Texture_GetName(BallModel_GetTexture(1), name);
        return name;
    }
    // The rows of a pure rotation have length 1, so the length of row 0, 1 or 2 is the scale
    // applied to the ball. Row 3 holds the position and is not meant for this.
    static float RowLength(const Matrix *m, int row)
    {
        return std::sqrt(m->m[row * 4] * m->m[row * 4] + m->m[row * 4 + 1] * m->m[row * 4 + 1] +
                         m->m[row * 4 + 2] * m->m[row * 4 + 2]);
    }
    static const Matrix *BallWorld()
    {
        return NodeModel_GetNodeWorldMatrix(NodeModel_GetRootNode(BallModel_GetModel()));
    }
};

TEST_F(BallModelTest, ScaleAndFadeStepGrowWithDistanceAndHoldStillInCutscenes)
{
    // The expected scales follow 1 + 0.002 x (distance - 10), held between 1 and 1.1: 35 gives 1 +
    // 25 x 0.002 = 1.05, and 60 and 500 both stop at 1.1. Negative and NaN distances must give the
    // near result, since a NaN passed on would spoil the whole matrix.
    struct Case {
        float distance, scale;
        int step;
    } cases[] = {{0, 1.0f, 0},    {1, 1.0f, 0},   {10, 1.0f, 0},  {11, 1.002f, 1}, {35, 1.05f, 3},
                 {41, 1.062f, 4}, {60, 1.1f, 4},  {500, 1.1f, 4}, {-5, 1.0f, 0},   {NAN, 1.0f, 0}};
    for (const Case &c : cases) {
        EXPECT_NEAR(BallModel_ScaleForDistance(c.distance, 0), c.scale, 1e-5f) << c.distance;
        EXPECT_EQ(BallModel_FadeStepForDistance(c.distance, 0), c.step) << c.distance;
        // With the second argument at 1 the distance has no effect, however far the ball is.
        EXPECT_FLOAT_EQ(BallModel_ScaleForDistance(c.distance, 1), 1.0f);
        EXPECT_EQ(BallModel_FadeStepForDistance(c.distance, 1), 0);
    }
}

TEST_F(BallModelTest, TheDefaultsAndTheArchivesEntriesByKindAndDesign)
{
    BallModelParams d;
    ASSERT_EQ(BallModel_GetDefaultParams(&d), 0);
    EXPECT_EQ(d.design, 0);
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.drawBall, 1);
    EXPECT_EQ(d.drawShadows, 1);
    EXPECT_EQ(d.spare, 0);
    EXPECT_EQ(d.spareFlag, 1);
    EXPECT_FLOAT_EQ(d.renderSize, 1.0f);
    EXPECT_EQ(BallModel_GetDefaultParams(nullptr), 3);
    struct Case {
        int design, kind;
        const char *texture;
    } cases[] = {{0, 0, "ball0"},    {2, 0, "ball2"},    {5, 0, "ball5"},
                 // Entry 3 + 6 would be the alternative model: design 0 instead.
                 {6, 0, "ball0"},    {-1, 0, "ball0"},   {3, 1, "altball3"},
                 {5, 7, "altball5"}, {6, 1, "altball0"}, {40, 1, "altball0"}};
    // Kind 0 takes the standard ball and every other kind tried here, 1 and 7, the alternative. A
    // design outside 0 to 5 falls back to design 0 of the same kind, so 40 with kind 1 gives
    // altball0 and not ball0.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.design << " kind " << c.kind);
        const BallModelParams p = Params(c.design, c.kind);
        ASSERT_EQ(BallModel_Load(&p), 0);
        ASSERT_EQ(BallModel_IsLoaded(), 1);
        EXPECT_EQ(BallModel_GetTextureCount(), 2);
        EXPECT_EQ(BallTextureName(), c.texture);
        TSshape *shape = NodeModel_GetMeshShape(NodeModel_GetNodeMesh(NodeModel_GetRootNode(BallModel_GetModel())));
        EXPECT_EQ(TSshape_GetMaterialTexture(shape, 0, 0), BallModel_GetTexture(1));
        // The standard ball has 12 rings of 24, the alternative 8 of 16.
        EXPECT_EQ(TSshape_GetVertexTotal(shape), c.kind == 0 ? 13u * 25u : 9u * 17u);
        BallModel_Unload();
        EXPECT_EQ(BallModel_IsLoaded(), 0);
        // The unload must destroy the texture as well. Several cases share the name ball0, and one
        // left behind could be mistaken for the next case's texture.
        EXPECT_EQ(Texture_Find(c.texture), nullptr);
    }
}

TEST_F(BallModelTest, TheRadiusIsHalfTheModelsExtentAndScalesWithTheRenderSizeOfTheBigBallPresets)
{
    float r = 0;
    BallModel_GetRadius(&r, 0);
    EXPECT_FLOAT_EQ(r, BALL_RADIUS); // no model yet: the simulation's ball
    ASSERT_EQ(BallModel_Load(), 0);
    BallModel_GetRadius(&r, 0);
    EXPECT_NEAR(r, ENVIRONGEN_BALL_RADIUS, 1e-6f);
    g_tweak.ballRenderSize = 1.3f;
    const struct {
        int preset;
        float size;
    } presets[] = {{29, 1.3f}, {14, 1.3f}, {0, 1.0f}, {28, 1.0f}};
    // The render has to come between the preset change and the scaled radius, because that is
    // where the size is taken over. The small presets come last, so they also show that 1.3 does
    // not stick.
    for (const auto &c : presets) {
        View_SetCamera(c.preset);
        BallModel_Render();
        float scaled = 0;
        BallModel_GetRadius(&scaled, 1);
        EXPECT_NEAR(scaled, c.size * ENVIRONGEN_BALL_RADIUS, 1e-6f) << c.preset;
    }
}

TEST_F(BallModelTest, TheBallFollowsItsPositionScaledByDistanceAndTheRenderSizeFromTheNextUpdate)
{
    ASSERT_EQ(BallModel_Load(), 0);
    const Vector4 ball{0, 0, 0, 1};
    BallModel_SetPosition(&ball);
    Matrix spin;
    MathFunctions_MatrixRotationY(&spin, 0.5f);
    BallModel_SetMatrix(&spin);
    BallModel_Update();
    EXPECT_NEAR(BallModel_GetScale(), 1.05f, 1e-5f);
    EXPECT_EQ(BallModel_GetFadeStep(), 3);
    EXPECT_NEAR(RowLength(BallWorld(), 0), 1.05f, 1e-5f);
    // A turn about y puts cos(0.5) in the first element, so this checks that spin and scale are
    // multiplied together.
    EXPECT_NEAR(BallWorld()->m[0], 1.05f * std::cos(0.5f), 1e-5f);
    // In preset 29 the render size waits for the next update.
    g_tweak.ballRenderSize = 1.3f;
    View_SetCamera(29);
    BallModel_Render();
    EXPECT_NEAR(RowLength(BallWorld(), 1), 1.05f, 1e-5f);
    const Vector4 moved{3, 0.5f, -2, 1};
    BallModel_SetPosition(&moved);
    BallModel_Update();
    // The moved ball is about 33.1 units from the eye, so its distance scale is no longer 1.05.
    // The current scale is therefore read back and multiplied by 1.3.
    EXPECT_NEAR(RowLength(BallWorld(), 1), 1.3f * BallModel_GetScale(), 1e-5f);
    // The position must come through unscaled: 3 stays 3 although the rows have grown.
    EXPECT_FLOAT_EQ(BallWorld()->m[12], 3.0f);
    EXPECT_FLOAT_EQ(BallWorld()->m[13], 0.5f);
    EXPECT_FLOAT_EQ(BallWorld()->m[14], -2.0f);
    Vector4 kept;
    BallModel_GetPosition(&kept);
    EXPECT_FLOAT_EQ(kept.x, 3.0f);
}

TEST_F(BallModelTest, FadePalettesMoveEveryChannelTowardWhiteInQuarterSteps)
{
    // Each channel moves by the given share of its way to the target and the fraction is cut: 16 +
    // 239 x 0.5 = 135.5 gives 135, or 0x87. Alpha moves too, as the next line shows: 128 + 127 x
    // 0.125 = 143.875 gives 0x8F.
    EXPECT_EQ(BallModel_FadeColour(0xFF101010u, 0xFFFFFFFFu, 0.5f), 0xFF878787u);
    EXPECT_EQ(BallModel_FadeColour(0x80102030u, 0xFFFFFFFFu, 0.125f), 0x8F2D3B49u);
    EXPECT_EQ(BallModel_FadeColour(0x12345678u, 0xFFFFFFFFu, 0.0f), 0x12345678u);
    ASSERT_EQ(BallModel_Load(), 0);
    const uint32_t *own = BallModel_GetFadeColours(0, 0);
    ASSERT_NE(own, nullptr);
    // Step 0 has factor 0 and equals the ball's own colours, so `own` can serve as the source for
    // each step. Step 4 is halfway to white.
    for (int step = 0; step < BALLMODEL_FADE_STEPS; ++step) {
        const uint32_t *fade = BallModel_GetFadeColours(0, step);
        ASSERT_NE(fade, nullptr);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(fade[i], BallModel_FadeColour(own[i], 0xFFFFFFFFu, 0.125f * (float)step)) << step << " " << i;
    }
    EXPECT_EQ(BallModel_GetFadeColours(0, 5), nullptr);
    EXPECT_EQ(BallModel_GetFadeColours(1, 0), nullptr);
    // The update hands the texture the step's palette.
    Look(Vector4{0, 0, -50, 1});
    BallModel_Update();
    ASSERT_EQ(BallModel_GetFadeStep(), 4);
    PaletteRecord *on = Texture_GetPalette(BallModel_GetTexture(1));
    ASSERT_NE(on, nullptr);
    const uint32_t *four = BallModel_GetFadeColours(0, 4);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Palette_GetColours(on)[i], four[i]) << i;
}

// The render states the shadow pass sets before its draws, by state number.
struct ShadowLog {
    int draws = 0;
    // One entry for each write of state 193, in log order, so the front belongs to the first
    // shadow.
    std::vector<uint32_t> factors;
    // The verdict at the last draw; earlier draws are overwritten.
    bool stencil = false;
};

// A render state holds until it is written again, so the flags carry over from draw to draw and
// are judged together whenever a draw appears.
ShadowLog ReadShadowLog(const std::vector<std::string> &log)
{
    ShadowLog out;
    // Keep on fail is the device's default: it shows only when changed.
    bool on = false, ref = false, mask = false, func = false, pass = false, fail = true, z = false;
    for (const std::string &l : log) {
        unsigned state = 0, value = 0;
        if (sscanf(l.c_str(), "SetRenderState %u %u", &state, &value) == 2) {
            if (state == 52) on = value == 1;
            if (state == 57) ref = value == 2;
            if (state == 58) mask = value == 2;
            if (state == 56) func = value == 5;
            if (state == 55) pass = value == 3;
            if (state == 53) fail = value == 1;
            if (state == 23) z = value == 8;
            if (state == 193) out.factors.push_back(value);
        }
        if (l.rfind("Draw", 0) == 0) {
            ++out.draws;
            out.stencil = on && ref && mask && func && pass && fail && z;
        }
    }
    return out;
}

TEST_F(BallModelTest, BallShadowsOnePerSunOrFloodlightEachPixelDarkenedOnce)
{
    struct Case {
        const char *name;
        int weather, night, stadium, shadows;
        int invisible; // the sun's shadow in heavy rain has alpha 0
    } cases[] = {{"day", 0, 0, 0, 1, 0},
                 {"night", 0, 1, 0, 4, 0},
                 {"night rain", 1, 1, 0, 4, 0},
                 {"heavy rain without floodlights", 2, 0, 10, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Venue(c.weather, c.night, c.stadium);
        ASSERT_EQ(BallModel_Load(), 0);
        BallModel_Update();
        RenderState_SetStencilEnable(0);
        Clear();
        BallModel_RenderShadows();
        EXPECT_EQ(BallModel_GetShadowsDrawn(), c.shadows);
        const ShadowLog log = ReadShadowLog(GpuNull_GetLog(gpu));
        // A shadow may take more than one draw, so the shadow count is only a lower limit.
        EXPECT_GE(log.draws, c.shadows);
        EXPECT_TRUE(log.stencil);
        const Vector4 at{0, 0, 0, 1};
        const uint32_t a = LightingSetup_GetShadowColour(&at) >> 24;
        ASSERT_FALSE(log.factors.empty());
        // The alpha is repeated in all four bytes, so an alpha of 0x40 would give 0x40404040. In
        // heavy rain the factor is 0, yet the shadow still counts as drawn.
        EXPECT_EQ(log.factors.front(), a << 24 | a << 16 | a << 8 | a);
        if (c.invisible) {
            EXPECT_EQ(log.factors.front(), 0u);
        }
        // The stencil is off again afterwards.
        EXPECT_EQ(RenderState_SetStencilEnable(0), 0u);
        BallModel_Unload();
    }
}

TEST_F(BallModelTest, ShadowsAndBallCanBeSwitchedOffAndAMissingArchiveDrawsNothing)
{
    BallModelParams p = Params(0, 0);
    p.drawShadows = 0;
    p.drawBall = 0;
    ASSERT_EQ(BallModel_Load(&p), 0);
    BallModel_Update();
    Clear();
    BallModel_RenderShadows();
    BallModel_Render();
    EXPECT_EQ(ReadShadowLog(GpuNull_GetLog(gpu)).draws, 0);
    EXPECT_EQ(BallModel_GetShadowsDrawn(), 0);
    BallModel_Unload();
    struct Case {
        const char *name;
        std::vector<BigWriterEntry> entries;
    } cases[] = {{"empty", {}},
                 {"no ball model", {{"ballshad.blb", "x"}, {"ballshad.dds", "x"}}},
                 {"models that are not blobs", {{"a", "x"}, {"b", "x"}, {"c", "x"}, {"d", "x"}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> image = BigWriter_Build(c.entries, 16);
        WriteWorld({{"objects/football/fb_kit.big", image}});
        // An unusable archive is no error to the caller: the load returns 0 all the same, and only
        // BallModel_IsLoaded tells whether there is a ball.
        EXPECT_EQ(BallModel_Load(), 0);
        EXPECT_EQ(BallModel_IsLoaded(), 0);
        EXPECT_EQ(BallModel_GetTextureCount(), 0);
        float r = 0;
        BallModel_GetRadius(&r, 0);
        EXPECT_FLOAT_EQ(r, BALL_RADIUS);
        Clear();
        // Update and both draw calls must put up with having no model, since a match goes on
        // calling them.
        BallModel_Update();
        BallModel_RenderShadows();
        BallModel_Render();
        EXPECT_EQ(ReadShadowLog(GpuNull_GetLog(gpu)).draws, 0);
    }
}

TEST_F(BallModelTest, ThePreviewTracksTheBallsScreenPosition)
{
    ASSERT_EQ(BallModel_Load(), 0);
    const Vector4 ball{0, 0, 0, 1};
    BallModel_SetPosition(&ball);
    Clear();
    // No update has run since the load, so the preview must be able to draw without one.
    BallModel_RenderPreview();
    EXPECT_GT(ReadShadowLog(GpuNull_GetLog(gpu)).draws, 0);
    BallModel_TrackScreenPosition();
    Vector4 screen, want;
    BallModel_GetScreenPosition(&screen);
    // Projecting the same point through the selected camera gives the expected value independently
    // of what the ball model stored.
    Camera_ProjectToScreen(camera, &want, &ball);
    EXPECT_FLOAT_EQ(screen.x, want.x);
    EXPECT_FLOAT_EQ(screen.y, want.y);
    EXPECT_NE(BallModel_GetModel(), nullptr);
}

} // namespace
