// The skinned figure and facing quads on the OpenGL device, headless, read
// back pixel by pixel: the figure posed and toon-shaded with the default
// data's shaders and ramps, its outline and shadow passes, and facing quads
// drawn back to front. The figure's frame is kept as a bitmap in the build
// tree ("test-output/SkinnedFigure.bmp") for a person to look at.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/System.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

const uint32_t kWidth = 160, kHeight = 200;
const uint32_t kSky = 0xFF3050A0u;

class CharacterGl : public ::testing::Test {
protected:
    CameraRecord *camera = nullptr;
    SmodelRecord *figure = nullptr;
    std::vector<uint8_t> image;

    void SetUp() override
    {
        TestEngine_Start(64u << 20);
        File_SetDataFolder(TestPaths_BuildFile("bin/data").c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.shaders = true;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        Viewport_Select(nullptr);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        ASSERT_EQ(Light_Init(nullptr), 0);
        PreProc_Init(nullptr);
        ASSERT_EQ(Material_Init(nullptr), 0);
        ASSERT_EQ(TSshape_Init(nullptr), 0);

        const uint32_t kit = 0xFFE02020u, face = 0xFFE0B080u, hair = 0xFF603010u;
        for (auto [name, colour] : {std::pair{"kit", kit}, {"face", face}, {"hair", hair}}) {
            const uint32_t texels[4] = {colour, colour, colour, colour};
            std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, texels, 1, 1);
            ASSERT_NE(Texture_Load(dds.data(), (uint32_t)dds.size(), name, 0, 0, 0), nullptr);
        }
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(Skin_LoadToonResources(), 1) << "the default data's toon ramps";

        // Four metres in front of the figure at chest height, looking at it (+z).
        camera = Camera_Create();
        Vector4 pos{0, 1, -4, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 0.9f, 0.1f, 100.0f);

        image = ModelWriter_SkinnedFile(ModelWriter_Figure());
        figure = Smodel_LoadFromChunks(image.data(), (uint32_t)image.size(), TSSHAPE_BUILD_LIT);
        ASSERT_NE(figure, nullptr);
        Pose(0.0f);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    // The bind pose with the left leg swung forward by `swing` radians.
    void Pose(float swing)
    {
        SkeletonRecord *k = Smodel_GetSkeleton(figure);
        Matrix locals[5];
        Skeleton_GetBindLocalMatrices(k, locals);
        Matrix r, at = locals[3];
        MathFunctions_MatrixRotationX(&r, swing);
        Camera_MatrixMultiply(&locals[3], &r, &at);
        Skeleton_SetLocalMatrices(k, locals);
    }

    void Begin(uint32_t lightColour)
    {
        Graphics_BeginScene();
        Viewport_ClearAll(kSky);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        Camera_Select(camera);
        Light_ClearAll();
        Light_SetAmbient(0);
        Vector4 forward{0, 0, 1, 0}; // from behind the camera
        Light_Add(Light_CreateDirectional(&forward, lightColour));
    }

    void End()
    {
        Graphics_EndScene();
    }

    uint32_t Pixel(int x, int y) { return GlFixture_Pixel(x, y); }

    // Where a world point lands on the back buffer.
    void Screen(float x, float y, float z, int *sx, int *sy)
    {
        Vector4 p{x, y, z, 1}, out;
        Camera_ProjectToScreen(camera, &out, &p);
        *sx = (int)(out.x * (float)kWidth / 640.0f);
        *sy = (int)(out.y * (float)kHeight / 480.0f);
    }

    uint32_t PixelAt(float x, float y, float z)
    {
        int sx, sy;
        Screen(x, y, z, &sx, &sy);
        EXPECT_TRUE(sx >= 0 && sx < (int)kWidth && sy >= 0 && sy < (int)kHeight) << sx << ", " << sy;
        return Pixel(sx < 0 ? 0 : sx >= (int)kWidth ? (int)kWidth - 1 : sx, sy < 0 ? 0 : sy >= (int)kHeight ? (int)kHeight - 1 : sy);
    }

    static int Red(uint32_t c) { return (int)(c >> 16 & 0xFF); }

};

TEST_F(CharacterGl, FigureIsToonShadedInBands)
{
    // The chest faces the light: the ramp's lit band for a white light, the
    // middle band for a half-grey one, the shadow band without light.
    struct Case {
        uint32_t light;
        int red; // kit red 0xE0 times the ramp band
    } cases[] = {{0xFFFFFFFFu, 0xE0}, {0xFF808080u, 0xE0 * 0xA0 / 255}, {0xFF000000u, 0xE0 * 0x5A / 255}};
    for (const Case &c : cases) {
        Begin(c.light);
        Smodel_Draw(figure, 1);
        End();
        EXPECT_NEAR(Red(PixelAt(0, 1.25f, -0.15f)), c.red, 6) << std::hex << c.light;
        // The head takes its own texture through the same ramp.
        EXPECT_NEAR((int)(PixelAt(0, 1.7f, -0.15f) >> 8 & 0xFF), 0xB0 * c.red / 0xE0, 6) << std::hex << c.light;
    }
    EXPECT_EQ(PixelAt(-0.8f, 1.25f, 0), kSky & 0xFFFFFFu);
}

TEST_F(CharacterGl, PosedLegMovesWithItsBone)
{
    Begin(0xFFFFFFFFu);
    Smodel_Draw(figure, 1);
    End();
    const uint32_t standing = PixelAt(-0.18f, 0.1f, -0.1f); // the left foot
    EXPECT_NEAR(Red(standing), 0xE0, 8);
    Pose(-1.2f); // swing the left leg forward, towards the camera and up
    Begin(0xFFFFFFFFu);
    Smodel_Draw(figure, 1);
    End();
    EXPECT_EQ(PixelAt(-0.18f, 0.1f, -0.1f), kSky & 0xFFFFFFu); // the foot has left
    EXPECT_NE(PixelAt(0.18f, 0.1f, -0.1f), kSky & 0xFFFFFFu);  // the right one stays
    GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/SkinnedFigure.bmp"));
}

TEST_F(CharacterGl, OutlineAndShadowPassesDraw)
{
    // The outline pass draws back faces behind the skin: the front is unchanged.
    Begin(0xFFFFFFFFu);
    Smodel_Draw(figure, 1);
    End();
    const uint32_t plain = PixelAt(0, 1.25f, -0.15f);
    Skin_SetBlackLine(1);
    Begin(0xFFFFFFFFu);
    Smodel_Draw(figure, 1);
    End();
    Skin_SetBlackLine(0);
    EXPECT_EQ(PixelAt(0, 1.25f, -0.15f), plain);

    // The shadow pass with a world matrix that flattens the figure onto the
    // ground, sheared towards +x: its own vertex shader, no light and no ramp,
    // the pixel pipeline left as the caller set it.
    Matrix flat;
    MathFunctions_MatrixIdentity(&flat);
    flat.m[4] = 0.8f; // x += 0.8 y
    flat.m[5] = 0.0f; // y = 0
    flat.m[13] = 0.01f;
    Smodel_SetMatrix(figure, &flat);
    Begin(0xFF000000u);
    Shader_Select(gShaderNullPixel, 0);
    Skin_SetShadowPass(1);
    Smodel_Draw(figure, 1);
    Skin_SetShadowPass(0);
    End();
    EXPECT_EQ(PixelAt(1.0f, 0.0f, 0.0f), 0xE02020u); // the body on the ground, unlit
    EXPECT_EQ(PixelAt(0, 1.25f, -0.15f), kSky & 0xFFFFFFu);
}

TEST_F(CharacterGl, FacingQuadsDrawBackToFront)
{
    uint32_t size = 0;
    FileHandle h;
    ASSERT_EQ(File_Open(&h, "Shaders\\Facing_fog.vso", &size, FILE_FLAG_READ), FILE_STATUS_OK);
    std::vector<char> code(size);
    ASSERT_EQ(File_Read(h, code.data(), size), FILE_STATUS_OK);
    File_Close(h);
    Blitter3DParams p;
    Blitter3D_GetDefaults(&p);
    p.pShaderData = code.data();
    p.shaderDataSize = size;
    ASSERT_EQ(Blitter3D_Init(&p), 0);

    // Three squares over each other at distances 1, 9 and 4 (x 4 m from the
    // camera's z), each its own colour; no depth test, so the one drawn last
    // shows.
    auto quad = [](float z, uint32_t colour, float angle) {
        Blitter3DFacingQuad q{};
        q.centre[1] = 1, q.centre[2] = z;
        const float corners[4][2] = {{-0.3f, 0.3f}, {0.3f, 0.3f}, {-0.3f, -0.3f}, {0.3f, -0.3f}};
        for (int k = 0; k < 4; ++k) q.offset[k][0] = corners[k][0], q.offset[k][1] = corners[k][1];
        q.u2 = q.v2 = 1;
        q.colour = colour;
        q.angle = angle;
        return q;
    };
    for (int sorting : {1, 0}) {
        Blitter3DFacingQuad quads[3] = {quad(-3, 0xFFFF0000u, 0), quad(5, 0xFF00FF00u, 0), quad(0, 0xFF0000FFu, 0.3f)};
        Begin(0xFFFFFFFFu);
        RenderState_SetZEnable(0);
        Blitter3D_SetFacingBasis(nullptr);
        Blitter3D_SetSorting(sorting);
        Blitter3D_DrawFacingQuads(quads, 3);
        End();
        int sx, sy;
        Screen(0, 1, 0, &sx, &sy);
        // Sorted: the nearest (red) last; unsorted: the caller's last (blue).
        EXPECT_EQ(Pixel(sx, sy), sorting ? 0xFF0000u : 0x0000FFu);
    }
    // The green square is turned by nothing: its corner shows; the blue one is turned.
    Blitter3DFacingQuad one = quad(5, 0xFF00FF00u, 0);
    Begin(0xFFFFFFFFu);
    Blitter3D_SetFacingBasis(nullptr);
    Blitter3D_DrawFacingQuads(&one, 1);
    End();
    EXPECT_EQ(PixelAt(0.25f, 1.25f, 5), 0x00FF00u);
}

} // namespace
