/*
 * Checks the floodlight lamps: how a group is accepted and thinned, which of its lamps a build
 * counts as visible, and what the mask, glow and corona passes draw and leave behind in the render
 * state. A test first adds its lamps. Where visibility matters it then points the camera and calls
 * FxLights_BuildQuads, because the visible count and the lamps' alphas come from that build. The
 * fixture starts a floodlit night, which the daytime test has to undo.
 */
#include "tests/game/world/fx/FxFixture.h"

namespace {

class FxLightsTest : public FxFixture {
protected:
    void SetUp() override
    {
        FxFixture::SetUp();
        // Set before FxManager_Init so that the settings start out floodlit. A later change of
        // venue needs FxManager_ResetForMatch as well, as the daytime test shows.
        MatchInfo_SetVenue(1, 0, 1); // night: floodlit
        FxEditor_Init();
        FxManager_Init();
        FxLights_Init();
    }
    void TearDown() override
    {
        FxLights_DeInit();
        FxEditor_DeInit();
        FxFixture::TearDown();
    }
    // A bank of lamps at z = 50 facing -z (towards a camera at the origin).
    void AddBank(int count, float spacing, Vector4 direction, int type = FXLIGHTS_FIRST_NODE_TYPE)
    {
        std::vector<Vector4> lamps;
        std::vector<float> u, v;
        for (int i = 0; i < count; i++) {
            // Spacing 2 with three lamps gives x = -2, 0 and 2.
            lamps.push_back({-2.0f + spacing * (float)i, 10.0f, 50.0f, 1.0f});
            u.push_back(1.8f);
            v.push_back(-0.25f);
        }
        // The marker lies one direction vector away from the first lamp: {0, 0, -1} puts it at
        // (-2, 10, 49), so the bank faces -z.
        Vector4 marker = {lamps[0].x + direction.x, lamps[0].y + direction.y, lamps[0].z + direction.z, 1};
        // 0 means the group was taken. A failed ASSERT returns from this helper only; the calling
        // test carries on.
        ASSERT_EQ(FxLights_AddGroup(type, lamps.data(), nullptr, u.data(), v.data(), count, &marker, 1), 0);
    }
};

TEST_F(FxLightsTest, LampsAreThinnedSizedAndGivenTheirDirection)
{
    std::vector<Vector4> lamps = {{0, 10, 50, 1}, {0.01f, 10, 50, 1}, {1, 10, 50, 1}};
    float u[3] = {1.8f, 0.0f, -0.25f}, v[3] = {-0.25f, 0.0f, 2.0f};
    Vector4 marker = {0, 10, 40, 1};
    ASSERT_EQ(FxLights_AddGroup(8, lamps.data(), nullptr, u, v, 3, &marker, 1), 0);
    const FxLightGroup *g = FxLights_GetGroup(0);
    EXPECT_EQ(g->kind, 3);
    ASSERT_EQ(g->lampCount, 2); // two lamps 1 cm apart become one
    // sizeA is the fraction of u: 1.8 gives 0.8, and the third lamp's -0.25 is raised by 1 to
    // 0.75.
    EXPECT_NEAR(g->lamps[0].sizeA, 0.8f, 1e-5f);
    EXPECT_NEAR(g->lamps[0].sizeB, 0.25f, 1e-5f); // 1 - (-0.25 mod 1 + 1)
    EXPECT_NEAR(g->lamps[1].sizeA, 0.75f, 1e-5f); // the third lamp's values
    EXPECT_NEAR(g->lamps[1].sizeB, 0.0f, 1e-5f);  // v mod 1 = 0: plus 1
    EXPECT_EQ(g->lamps[0].colour >> 24, 0xFFu);
    EXPECT_EQ(g->hasDirection, 1);
    // From the first lamp to the marker is (0, 0, -10), brought to length one.
    EXPECT_FLOAT_EQ(g->direction.z, -1.0f);
    EXPECT_EQ(FxLights_AddGroup(5, lamps.data(), nullptr, u, v, 3, nullptr, 0), 1); // not a light node
    EXPECT_EQ(FxLights_CoronaTexture(1), FXTEX_CAMERA_FLASH);
    EXPECT_EQ(FxLights_CoronaTexture(4), FXTEX_CONFETTI);
}

TEST_F(FxLightsTest, FacingLampsShowFromTheirSecondFrame)
{
    AddBank(3, 2.0f, {0, 0, -1, 0});
    PointCamera({0, 5, 0, 1}, {0, 0, 1, 0});
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetVisibleCount(), 3);
    EXPECT_EQ(FxLights_GetGroup(0)->lamps[0].alpha, 0u); // first visible frame
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetGroup(0)->lamps[0].alpha, 255u);
    // From behind (the bank faces away) and behind the camera: nothing.
    FxLights_DeInit();
    // The restart drops the first bank, which would still face the camera and be counted.
    FxLights_Init();
    AddBank(3, 2.0f, {0, 0, 1, 0});
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetVisibleCount(), 0);
    PointCamera({0, 5, 0, 1}, {0, 0, -1, 0});
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetVisibleCount(), 0);
}

TEST_F(FxLightsTest, ByDayNothingIsDrawn)
{
    MatchInfo_SetVenue(1, 0, 0);
    // The floodlit flag changes only when the settings are worked out again from the venue.
    FxManager_ResetForMatch();
    AddBank(3, 2.0f, {0, 0, -1, 0});
    PointCamera({0, 5, 0, 1}, {0, 0, 1, 0});
    Clear();
    FxLights_RenderCoronas(); // follows the floodlit flag: off
    FxLights_BuildQuads();
    FxLights_RenderMask();
    FxLights_RenderGlow();
    FxLights_RenderCoronas();
    EXPECT_EQ(FxLights_GetVisibleCount(), 0);
    EXPECT_EQ(Count("Draw"), 0);
}

TEST_F(FxLightsTest, CapacityIsTheScreenHeightToAMultipleOfEight)
{
    AddBank(1, 2.0f, {0, 0, -1, 0});
    // Clearing the low three bits rounds down: 605 would become 600, while 600 stays.
    EXPECT_EQ(FxLights_GetCapacity(), (int)(Graphics_GetHeight() & ~7u));
    FxLights_DeInit();
    FxLights_Init();
    // More lamps than entries: the rest wait for room.
    int cap = (int)(Graphics_GetHeight() & ~7u);
    std::vector<Vector4> lamps;
    // The lamps stand 0.03 apart so that thinning keeps them; 0.01 apart they would merge, as in
    // the first test.
    for (int i = 0; i < cap + 20; i++) lamps.push_back({-10.0f + 0.03f * (float)i, 10.0f, 50.0f, 1.0f});
    std::vector<float> u(lamps.size(), 0.5f), v(lamps.size(), 0.5f);
    Vector4 marker = {lamps[0].x, 10, 40, 1};
    ASSERT_EQ(FxLights_AddGroup(6, lamps.data(), nullptr, u.data(), v.data(), (int)lamps.size(), &marker, 1), 0);
    PointCamera({0, 5, 0, 1}, {0, 0, 1, 0});
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetVisibleCount(), cap);
}

TEST_F(FxLightsTest, MaskHoldsTheStencilWriteMaskUntilTheGlow)
{
    AddBank(3, 2.0f, {0, 0, -1, 0});
    PointCamera({0, 5, 0, 1}, {0, 0, 1, 0});
    RenderState_SetStencilWriteMask(0xFFFFFFFFu);
    FxLights_BuildQuads();
    FxLights_RenderMask();
    // The setter returns the value it replaces, so setting the expected value again reads the mask
    // without changing it.
    EXPECT_EQ(RenderState_SetStencilWriteMask(FXLIGHTS_HELD_WRITE_MASK), FXLIGHTS_HELD_WRITE_MASK);
    EXPECT_EQ(RenderState_SetZWriteEnable(1), 1u); // restored
    FxLights_RenderGlow();
    // The glow pass has put the full mask back; without that, later stencil writes would stay
    // limited to the held bits.
    EXPECT_EQ(RenderState_SetStencilWriteMask(0xFFFFFFFFu), 0xFFFFFFFFu);
    Clear();
    FxLights_RenderCoronas();
    EXPECT_GT(Count("Draw"), 0);
    FxLights_GetTuning()->scaleFromDirection = 0; // every group at k = 1: still drawn
    FxLights_BuildQuads();
    EXPECT_EQ(FxLights_GetVisibleCount(), 3);
}

} // namespace
