/*
 * Checks the colour sequences and line shapes of the debug drawing code. Colour tests start an
 * effect for a number of segments and pull colours one by one. Shape tests draw, then read back
 * the last batch of lines, which needs no graphics start-up. The final test starts the engine with
 * a recording device and looks for the draw call in its log.
 */
#include "game/match/DebugDraw.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr uint32_t A = 0xFF102030u, B = 0xFF405060u;

// Begin keeps the effect and the segment count n as current state, and each Next call moves one
// segment on. n sets the step of fades and gradients, so take may be smaller than n to look at
// only the first colours.
std::vector<uint32_t> Sequence(const DebugColour &effect, int n, int take)
{
    DebugColour_Begin(&effect, n);
    std::vector<uint32_t> out;
    for (int i = 0; i < take; ++i) out.push_back(DebugColour_Next(nullptr));
    return out;
}

// Returns pointers into the drawing code's own lines, not copies. Only the most recent batch can
// be read, so fetch it again after each draw.
std::vector<const Blitter3DLine *> Batch()
{
    const Blitter3DLine *lines = nullptr;
    int32_t n = DebugDraw_GetLastBatch(&lines);
    std::vector<const Blitter3DLine *> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(&lines[i]);
    return out;
}

TEST(DebugColourTest, Sequences)
{
    DebugColour c;
    EXPECT_EQ(Sequence(DebugDraw_SetSolidColour(&c, A), 3, 3), (std::vector<uint32_t>{A, A, A}));
    EXPECT_EQ(Sequence(DebugDraw_SetAlternatingColour(&c, A, B, 0), 3, 3), (std::vector<uint32_t>{A, B, A}));
    EXPECT_EQ(Sequence(DebugDraw_SetRainbowColour(&c, 0), 3, 3),
              (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}));
    // Fade: alpha 255, falling by 255 / 4 = 63 a segment.
    EXPECT_EQ(Sequence(DebugDraw_SetFadeColour(&c, 0xFF123456u, 0), 4, 3),
              (std::vector<uint32_t>{0xFF123456u, 0xC0123456u, 0x81123456u}));
    // A kind that is not known yields opaque black, not either of the colours it carries.
    DebugColour unknown{9, 0, A, B};
    EXPECT_EQ(Sequence(unknown, 2, 1), (std::vector<uint32_t>{0xFF000000u}));
}

TEST(DebugColourTest, PingPongGradientTurnsAfterHalfTheSegments)
{
    DebugColour c;
    DebugDraw_SetGradientColour(&c, 0xFF000000u, 0xFF0000C0u, 2); // blue 0 to 192 over 6, then back
    std::vector<uint32_t> seq = Sequence(c, 12, 12);
    std::vector<int> blue;
    for (uint32_t v : seq) blue.push_back(static_cast<int>(v & 0xFF));
    // Half of 12 is 6 segments, so each step is 192 / 6 = 32. The peak falls on index 6 and the
    // way back ends at 32, one step short of the start colour.
    EXPECT_EQ(blue, (std::vector<int>{0, 32, 64, 96, 128, 160, 192, 160, 128, 96, 64, 32}));

    DebugDraw_SetGradientColour(&c, 0xFF000000u, 0xFF0000C0u, 0); // one way over all 12
    seq = Sequence(c, 12, 12);
    // The step is now 192 / 12 = 16, so the last segment has 11 * 16 = 176 and the end colour
    // itself is not reached.
    EXPECT_EQ(seq[11] & 0xFF, 176u);
}

TEST(DebugDrawTest, LineKinds)
{
    const Vector4 from{0, 0, 0, 1}, to{10, 0, 0, 1};
    DebugColour c;
    DebugDraw_SetAlternatingColour(&c, A, B, 0);
    DebugDraw_Line(&from, &to, &c);
    auto lines = Batch();
    // An alternating line is cut into 20 pieces, here 10 / 20 = 0.5 long, each with one colour at
    // both ends.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_FLOAT_EQ(lines[0]->end2[0] - lines[0]->end1[0], 0.5f);
    EXPECT_EQ(lines[0]->colour1, A);
    EXPECT_EQ(lines[0]->colour2, A);
    EXPECT_EQ(lines[1]->colour1, B);
    EXPECT_FLOAT_EQ(lines[19]->end2[0], 10.0f);

    DebugDraw_SetRainbowColour(&c, 0);
    DebugDraw_Line(&from, &to, &c);
    lines = Batch();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->colour1, 0xFFFF0000u);
    // Rainbow segments blend towards the next colour, and the last one wraps round to the red of
    // the first.
    EXPECT_EQ(lines[2]->colour2, 0xFFFF0000u);

    DebugDraw_SetFadeColour(&c, 0xFF00FF00u, 0);
    DebugDraw_LineWithShadow(&from, &to, &c);
    lines = Batch();
    ASSERT_EQ(lines.size(), 1u) << "the shadow is the last batch";
    // The shadow ignores the green of the line: it is black, lifted to height 0.1, and fades from
    // alpha 0x5A to nothing.
    EXPECT_FLOAT_EQ(lines[0]->end1[1], 0.1f);
    EXPECT_EQ(lines[0]->colour1, 0x5A000000u);
    EXPECT_EQ(lines[0]->colour2, 0x00000000u);
}

TEST(DebugDrawTest, ShapesTakeSequencedColoursOrFullLines)
{
    const Vector4 centre{0, 1, 0, 1}, size{2, 2, 2, 0};
    DebugColour c;
    DebugDraw_SetAlternatingColour(&c, A, B, 0);
    DebugDraw_Box(&centre, &size, &c);
    auto lines = Batch();
    // With parameter 0 each of the 12 edges is one line and takes the next colour, so odd index 11
    // gets B.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0]->colour1, A);
    EXPECT_EQ(lines[11]->colour1, B);
    // The box is centred: centre height 1 less half of size 2 puts the bottom at 0.
    EXPECT_FLOAT_EQ(lines[0]->end1[1], 0.0f);

    // A non-zero parameter draws each edge as a whole line: the last batch is
    // the last edge's twenty segments.
    DebugDraw_SetAlternatingColour(&c, A, B, 1);
    DebugDraw_Box(&centre, &size, &c);
    EXPECT_EQ(Batch().size(), 20u);

    const Vector4 corners[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    DebugDraw_SetSolidColour(&c, A);
    DebugDraw_Prism(corners, 2.0f, &c);
    // Three edges for each of the two triangles plus three uprights make nine.
    EXPECT_EQ(Batch().size(), 9u);

    DebugCross cross{1, 0.2f, 1, 0.5f, c, 0};
    DebugDraw_GroundCross(&cross);
    lines = Batch();
    ASSERT_EQ(lines.size(), 2u);
    // The first stroke starts at 1 - 0.5 = 0.5 along x and keeps the height given in the cross.
    EXPECT_FLOAT_EQ(lines[0]->end1[0], 0.5f);
    EXPECT_FLOAT_EQ(lines[0]->end1[1], 0.2f);
}

TEST(DebugDrawTest, ArcsAnchorsAndTheSegmentLimit)
{
    const Vector4 spot{3, 2, 4, 1};
    // The anchor holds the address of the point, so spot has to outlive it.
    DebugAnchor at{DEBUGANCHOR_POINT, {0, 0}, &spot};
    DebugColour c;
    DebugArc arc{0.0f, 0.0f, 2.0f, DebugDraw_SetSolidColour(&c, A)};
    DebugDraw_GroundArc(&at, &arc);
    auto lines = Batch();
    ASSERT_EQ(lines.size(), 1u) << "a zero sweep is one segment";
    // Angle zero points along positive x: 3 plus radius 2 is 5. The ground arc takes height 0.1
    // instead of the anchor's 2.
    EXPECT_FLOAT_EQ(lines[0]->end1[0], 5.0f);
    EXPECT_FLOAT_EQ(lines[0]->end1[1], 0.1f);

    DebugDraw_ArcAtAnchorHeight(&at, &arc);
    EXPECT_FLOAT_EQ(Batch()[0]->end1[1], 2.0f);

    arc.sweep = 100.0f; // 2000 steps: cut at 500
    DebugDraw_GroundArc(&at, &arc);
    EXPECT_EQ(Batch().size(), 500u);
    // Sweeps from bad data: huge ones are cut, a NaN draws one segment.
    for (float sweep : {1e30f, std::numeric_limits<float>::infinity()}) {
        arc.sweep = sweep;
        DebugDraw_GroundArc(&at, &arc);
        EXPECT_EQ(Batch().size(), 500u) << sweep;
        DebugDraw_VerticalArc(&spot, &arc);
        EXPECT_EQ(Batch().size(), 500u) << sweep;
    }
    // NaN compares false with every number, so an upper limit alone would not catch it.
    arc.sweep = std::numeric_limits<float>::quiet_NaN();
    DebugDraw_GroundArc(&at, &arc);
    EXPECT_EQ(Batch().size(), 1u);

    arc.sweep = 1.0f;
    DebugDraw_SectorEdges(&at, &arc);
    EXPECT_EQ(Batch().size(), 2u);

    Vector4 p;
    // Goal anchors carry no point, hence the null pointers; the two resolve to opposite signs of
    // the same x.
    const DebugAnchor goals[2] = {{DEBUGANCHOR_GOAL_RIGHT, {0, 0}, nullptr}, {DEBUGANCHOR_GOAL_LEFT, {0, 0}, nullptr}};
    DebugDraw_ResolveAnchor(&goals[0], &p);
    EXPECT_FLOAT_EQ(p.x, 52.46f);
    EXPECT_FLOAT_EQ(p.w, 1.0f);
    DebugDraw_ResolveAnchor(&goals[1], &p);
    EXPECT_FLOAT_EQ(p.x, -52.46f);
    // An unknown anchor kind still fills in the result, with x at 0 and w at 1, so callers get a
    // usable point.
    DebugAnchor odd{77, {0, 0}, nullptr};
    DebugDraw_ResolveAnchor(&odd, &p);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.w, 1.0f);

    Vector4 boxSize{1, 2, 1, 0};
    DebugDraw_BoxAtAnchor(&at, &boxSize, &c);
    // Centred on the anchor, the bottom of this box would be at 2 - 1 = 1.
    EXPECT_FLOAT_EQ(Batch()[0]->end1[1], 2.0f) << "standing on the anchor";
}

// Through the blitter on the recording device: one line-list draw a batch.
TEST(DebugDrawTest, BatchesReachTheDeviceAsLineLists)
{
    TestEngine_Start(64u << 20);
    RenderState_Init(nullptr);
    ASSERT_EQ(Shader_Init(nullptr), 0);
    ASSERT_EQ(Texture_Init(nullptr), 0);
    GpuNullConfig config;
    GpuNull_GetDefaultConfig(&config);
    GpuDevice *gpu = GpuNull_Create(&config);
    // Graphics gets the recording device before it is created and initialised, so that later draws
    // land in the log read below.
    Graphics_UseDeviceObject(gpu);
    ASSERT_EQ(Graphics_CreateDirect3D(), 0);
    GraphicsParams params;
    Graphics_GetDefaults(&params);
    params.windowed = 1;
    params.windowedUsesSize = 1;
    ASSERT_EQ(Graphics_Init(&params), 0);
    ASSERT_EQ(Viewport_Init(nullptr), 0);
    ASSERT_NE(Camera_Init(nullptr), nullptr);
    Blitter3DParams bp;
    Blitter3D_GetDefaults(&bp);
    ASSERT_EQ(Blitter3D_Init(&bp), 0);
    // Clearing the log here keeps anything recorded during start-up out of the count.
    GpuNull_ClearLog(gpu);

    const Vector4 from{0, 0, 0, 1}, to{10, 0, 0, 1};
    DebugColour c;
    DebugDraw_SetAlternatingColour(&c, A, B, 0);
    DebugDraw_Line(&from, &to, &c);
    int lists = 0;
    // Entries are matched by prefix, and the space in it keeps out longer call names. The last
    // word of the entry must be 20, one for each segment of the alternating line.
    for (const std::string &l : GpuNull_GetLog(gpu))
        if (l.rfind("DrawPrimitive ", 0) == 0) {
            ++lists;
            EXPECT_EQ(l.substr(l.rfind(' ') + 1), "20");
        }
    EXPECT_EQ(lists, 1);
    // The blitter goes down first, while the engine it was started on is still running.
    Blitter3D_DeInit();
    TestEngine_Stop();
}

} // namespace
