// The controllers' arrows: their shape, when the selection draws them (match
// state, stick, arrow setting, the penalty's blink), and the auto-home aid.
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "game/actions/ActionMarker.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/match/DebugDraw.h"
#include "game/match/BallPath.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/MatchHost.h"
#include "game/world/camera/View.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Exercises the marker code against a null GPU device and a pair of fake sprite hooks. The hooks
// record which sprite names get bound, the device log shows how many draw calls were issued, and
// the tests judge the result from those two traces. The shape test needs neither, since it works
// on the built vertices. Other tests use a fixture that brings up the graphics modules and a match
// in state 2, then change one condition at a time. Because the hooks are plain functions, their
// state is global and SetUp has to reset it.
constexpr float kPi = 3.14159265f;

// The sprites the shell would find, and the order they are put on stage 0.
std::vector<std::string> g_bound;
bool g_missingArrow2 = false;
// The address of each array serves as the sprite handle and its contents as the name, so SetSprite
// can turn a handle back into text.
const char kArrow1[] = "Arrow1", kArrow2[] = "Arrow2";
const void *FindSprite(const char *name)
{
    if (std::string(name) == "Arrow1") return kArrow1;
    if (std::string(name) == "Arrow2" && !g_missingArrow2) return kArrow2;
    return nullptr;
}
// The cast holds only for handles that FindSprite returned; a null handle must not get here, as a
// string cannot be built from it.
void SetSprite(const void *sprite) { g_bound.emplace_back((const char *)sprite); }

TEST(ActionMarkerShape, BaseShaftAndHead)
{
    // The shaft front grows linearly with length, 1.2 + 1.3 * length, so 0.5 gives 1.85. The head
    // adds a constant 0.6 m, which puts that tip at 2.45.
    struct Case {
        float angle, length;
        float shaftBack, shaftFront, tip; // metres along the heading
    } cases[] = {
        {0.0f, 0.0f, 0.37f, 1.2f, 1.8f}, // no power: the shortest arrow
        {kPi / 2, 1.0f, 0.37f, 2.5f, 3.1f},
        {kPi, 0.5f, 0.37f, 1.85f, 2.45f},
    };
    // The height of 0.7 is deliberately not the ground: the corners are expected at 0.01 whatever
    // height is passed in.
    const Vector4 at = {3.0f, 0.7f, -2.0f, 1.0f};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        ActionMarkerArrow a;
        ActionMarker_BuildArrow(&at, c.angle, c.length, 0x40123456u, &a);
        const float dx = std::cos(c.angle), dz = std::sin(c.angle);
        // Projecting onto the heading and onto its perpendicular removes position and rotation, so
        // one set of expected distances serves every angle.
        const auto along = [&](const float *p) { return (p[0] - at.x) * dx + (p[2] - at.z) * dz; };
        const auto across = [&](const float *p) { return -(p[0] - at.x) * dz + (p[2] - at.z) * dx; };
        // The base is a 0.8 m square turned with the heading, and the shaft is 0.2 m wide.
        // Absolute values leave the order of the corners around the square open.
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(std::fabs(along(a.base.corner[k])), 0.4f, 1e-5f);
            EXPECT_NEAR(std::fabs(across(a.base.corner[k])), 0.4f, 1e-5f);
            EXPECT_NEAR(std::fabs(across(a.shaft.corner[k])), 0.1f, 1e-5f);
            EXPECT_FLOAT_EQ(a.base.corner[k][1], 0.01f);
            EXPECT_EQ(a.base.colour[k], 0xFF123456u); // alpha forced
        }
        EXPECT_NEAR(along(a.shaft.corner[0]), c.shaftBack, 1e-5f);
        EXPECT_NEAR(along(a.shaft.corner[1]), c.shaftFront, 1e-5f);
        // The head starts exactly where the shaft ends, so there is no gap or overlap at any
        // length.
        EXPECT_NEAR(along(a.head.corner[0]), c.shaftFront, 1e-5f);
        EXPECT_NEAR(std::fabs(across(a.head.corner[0]) - across(a.head.corner[1])), 0.68f, 1e-5f);
        EXPECT_NEAR(along(a.head.corner[2]), c.tip, 1e-5f);
        EXPECT_NEAR(across(a.head.corner[2]), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(a.head.corner[2][1], 0.01f);
        // The head's texture: the sprite's bottom strip, tip in the middle.
        EXPECT_NEAR(a.head.u[2], 0.5f, 1e-6f);
        EXPECT_NEAR(a.head.v[2], 1.0f, 1e-6f);
        EXPECT_NEAR(a.shaft.u[0], 71.4f / 255.0f, 1e-6f);
    }
}

class ArrowMarkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        GpuNullConfig config{};
        GpuNull_GetDefaultConfig(&config);
        // The device is handed over before Graphics_CreateDirect3D, and the pointer is kept
        // because its log is what Draws reads.
        gpu = GpuNull_Create(&config);
        Graphics_UseDeviceObject(gpu);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        GraphicsParams params{};
        Graphics_GetDefaults(&params);
        params.windowed = 1;
        params.windowedUsesSize = 1;
        ASSERT_EQ(Graphics_Init(&params), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        Blitter3DParams bp;
        Blitter3D_GetDefaults(&bp);
        ASSERT_EQ(Blitter3D_Init(&bp), 0);

        const ActionMarkerHooks hooks = {FindSprite, SetSprite};
        ActionMarker_SetHooks(&hooks);
        g_bound.clear();
        g_missingArrow2 = false;
        GameSettings_SetPortArrows(0, 0);
        View_SetCamera(0);
        SetPieceState_Reset();
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        PadInput_Init();
        Possession_Init();
        // State 2 is the baseline in which the stick alone decides whether pass 0 draws an arrow.
        MatchPhase_SetState(2);
        ActionScene::Place(ActionScene::Man(0, 10), 0.0f, 0.0f, 0.0f);
        // Cleared last, so that draw counts start from zero whatever the setup calls logged.
        GpuNull_ClearLog(gpu);
    }
    // These settings live in modules, not in the fixture, so they would otherwise carry over into
    // the next test.
    void TearDown() override
    {
        ActionMarker_SetHooks(nullptr);
        GameSettings_SetPortArrows(0, 0);
        SetPieceState_Reset();
        MatchPhase_SetState(0);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        Blitter3D_DeInit();
    }
    // A frame with the stick pushed right or released, then the markers.
    int Frame(bool stick, int pass = 0)
    {
        MatchPadRecord r{};
        r.amount[16] = stick ? 1.0f : 0.0f;
        PadInput_UpdatePad(&r, 0);
        // The order matters: the pad record must be in before the arrows are updated, and the
        // update must precede the render. Bindings are cleared just before rendering, so the count
        // covers this pass only.
        Selection_UpdateArrows();
        g_bound.clear();
        Selection_Render(pass);
        // A complete arrow binds two sprites, Arrow1 and then Arrow2, hence the halving.
        return (int)g_bound.size() / 2; // arrows drawn
    }
    // Counts draw calls since the log was last cleared. rfind with position 0 is a prefix test,
    // and the trailing space in "DrawPrimitive " keeps out longer call names that begin the same
    // way.
    int Draws()
    {
        int n = 0;
        for (const std::string &l : GpuNull_GetLog(gpu))
            if (l.rfind("DrawPrimitive ", 0) == 0 || l.rfind("DrawIndexedPrimitive", 0) == 0) n++;
        return n;
    }
    ActionScene scene;
    GpuDevice *gpu = nullptr;
};

TEST_F(ArrowMarkerTest, DrawsBaseWithArrow1ThenShaftAndHeadWithArrow2)
{
    const Vector4 at = {0, 0, 0, 1};
    ActionMarker_DrawArrow(&at, 0.0f, 0.5f, 0, 0xFFFFFFFFu);
    EXPECT_EQ(g_bound, (std::vector<std::string>{"Arrow1", "Arrow2"}));
    // Three draws but two bindings, because the shaft and the head share Arrow2.
    EXPECT_EQ(Draws(), 3);

    struct Case {
        const char *what;
        int setting;
        bool missing;
        bool hooks;
    } refused[] = {
        {"a sprite missing", 0, true, true},
        {"no sprite lookup", 0, false, false},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        GameSettings_SetPortArrows(0, c.setting);
        g_missingArrow2 = c.missing;
        if (!c.hooks) ActionMarker_SetHooks(nullptr);
        g_bound.clear();
        GpuNull_ClearLog(gpu);
        ActionMarker_DrawArrow(&at, 0.0f, 0.5f, 0, 0xFFFFFFFFu);
        // With only Arrow2 missing the base is not drawn either: an arrow appears whole or not at
        // all.
        EXPECT_EQ(Draws(), 0);
        GameSettings_SetPortArrows(0, 0);
        g_missingArrow2 = false;
        const ActionMarkerHooks hooks = {FindSprite, SetSprite};
        ActionMarker_SetHooks(&hooks);
    }
}

TEST_F(ArrowMarkerTest, SelectionDrawsTheArrowWithTheStickInPlay)
{
    EXPECT_EQ(Frame(true), 1);
    EXPECT_EQ(Frame(false), 0);   // pass 0 needs the stick
    EXPECT_EQ(Frame(false, 1), 1); // pass 1 does not
    // Match state 3 only while the ball is on the pitch; other states never.
    MatchPhase_SetState(3);
    ActionScene::LaunchBall(Vector4{0, 0.1f, 0, 1}, Vector4{0, 0, 0, 0});
    EXPECT_EQ(Frame(true), 1);
    ActionScene::LaunchBall(Vector4{80.0f, 0.1f, 0, 1}, Vector4{0, 0, 0, 0});
    EXPECT_EQ(Frame(true), 0);
    // The ball goes back to the centre, so only the match state can be what hides the arrow here.
    MatchPhase_SetState(1);
    ActionScene::LaunchBall(Vector4{0, 0.1f, 0, 1}, Vector4{0, 0, 0, 0});
    EXPECT_EQ(Frame(true), 0);
}

TEST_F(ArrowMarkerTest, PenaltyArrowBlinksForTheSideInPossession)
{
    Possession_GiveBallTo(ActionScene::Man(0, 10));
    ASSERT_EQ(Possession_GetTeam(), 0);
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_PENALTY);
    std::string seen;
    // The stick stays released, which in ordinary play hides the arrow in pass 0, so each '1'
    // comes from the penalty rule. The 45 frames cover on, off, on and the first frame of the next
    // off run; the first on run is 14 frames, the later one 15.
    for (int i = 0; i < 45; i++) seen += Frame(false) ? '1' : '0';
    // Shown for "ARROW ON RATE" frames, hidden for "ARROW OFF RATE".
    EXPECT_EQ(seen, std::string(14, '1') + std::string(15, '0') + std::string(15, '1') + "0");
    // The other side's penalty: no arrow for this side.
    Possession_GiveBallTo(ActionScene::Man(1, 9));
    std::string other;
    // Thirty frames span a full cycle of 15 on and 15 off, so an arrow that was merely in its
    // hidden phase would still show up.
    for (int i = 0; i < 30; i++) other += Frame(false) ? '1' : '0';
    EXPECT_EQ(other, std::string(30, '0'));
}

TEST_F(ArrowMarkerTest, AutoHomeAidOnlyWhileTheOpponentsHoldTheBall)
{
    ActiveMan_Assign(0, 0, 10);
    BallPath_Init();
    const DebugColour none{};
    (void)none;
    const auto lines = [] {
        const Blitter3DLine *l = nullptr;
        return DebugDraw_GetLastBatch(&l);
    };
    // Own team on the ball: nothing.
    Possession_GiveBallTo(ActionScene::Man(0, 9));
    GpuNull_ClearLog(gpu);
    ActionMarker_DrawAutoHome(0);
    EXPECT_EQ(Draws(), 0);
    // The opponents: a circle and a line to the man, in blue at 0.3 m.
    Possession_GiveBallTo(ActionScene::Man(1, 9));
    ActionMarker_DrawAutoHome(0);
    EXPECT_GT(Draws(), 0);
    const Blitter3DLine *l = nullptr;
    const int n = DebugDraw_GetLastBatch(&l);
    // Stops the test on an empty batch, since the checks below index the last line with n - 1.
    ASSERT_GE(n, 1);
    EXPECT_EQ(l[n - 1].colour1, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(l[n - 1].end1[1], 0.3f);
    // Side 1 has no human: nothing; "Auto Home" off: nothing.
    GpuNull_ClearLog(gpu);
    // The opponents still have the ball, so possession cannot explain the silence. The log is
    // cleared once for both calls, and a single zero count covers the two refusals.
    ActionMarker_DrawAutoHome(1);
    g_tweak.autoHome = 0;
    ActionMarker_DrawAutoHome(0);
    g_tweak.autoHome = 1;
    EXPECT_EQ(Draws(), 0);
    (void)lines;
}

TEST_F(ArrowMarkerTest, DebugDisplaysOnlyBehindTheirSwitches)
{
    // Returns 0 when no line was batched, which matches none of the expected colours, as they all
    // have full alpha.
    const auto lastColour = [] {
        const Blitter3DLine *l = nullptr;
        const int n = DebugDraw_GetLastBatch(&l);
        return n > 0 ? l[n - 1].colour1 : 0u;
    };
    struct Case {
        const char *what;
        int *toggle;
        uint32_t colour;
    } cases[] = {
        {"fans in controller 1's colour", &g_tweak.renderFans, 0xFFFF0000u},
        {"disallowed men", &g_tweak.showDisallowedPlayers, 0xFFFF00FFu},
        {"auto-loft zones", &g_tweak.displayAutoLoftSectors, 0xFFFF0000u},
    };
    // Gives the disallowed-men display somebody to mark; the first frame then shows that this
    // alone draws nothing while the switch is off.
    Selection_DisallowMan(ActionScene::Man(0, 4), 8);
    GameSettings_SetPortArrows(0, 2);
    Frame(false);
    EXPECT_EQ(Draws(), 0); // all off by default
    // One switch is on at a time and the log is cleared for each, so the draws and the last line's
    // colour belong to that display. The released stick keeps the ordinary arrow out of the count.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        *c.toggle = 1;
        GpuNull_ClearLog(gpu);
        Frame(false);
        EXPECT_GT(Draws(), 0);
        EXPECT_EQ(lastColour(), c.colour);
        *c.toggle = 0;
    }
}

} // namespace
