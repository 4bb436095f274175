/*
 * Checks the platform and display layer on a recording graphics device that needs no real adapter.
 * The plain tests cover rounding, fixed answers, the walk along a mesh chain and the cursor. The
 * display tests write a settings file, load it, call Display_ApplyConfig and then compare the
 * device's mode, the 2D scale and the viewport with what the file asked for. The 2D scale is the
 * mode's size divided by 640 x 512, so it has to follow the mode actually in use, even when a
 * reset fails.
 */
#include "game/common/Display.h"
#include "game/common/Platform.h"
#include "game/common/RenderTarget.h"

#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/Graphics.h"
#include "Core/scene/TSshape.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/System.h"
#include "game/common/ConfigPc.h"
#include "game/shell/GameHooks.h"
#include "game/ui/menu/PadMap.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(PlatformDisplay, RoundUpToPowerOfTwo)
{
    // Zero stays zero and a power of two is kept. Above 0x80000000 the next power would not fit in
    // 32 bits, so the result stays at 0x80000000, below the input.
    struct Case {
        uint32_t n, expect;
    } cases[] = {
        {0, 0},     {1, 1},       {2, 2},       {3, 4},       {512, 512},
        {600, 1024}, {640, 1024}, {1025, 2048}, {0x40000001u, 0x80000000u}, {0x80000001u, 0x80000000u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Display_RoundUpPow2(c.n), c.expect) << c.n;
}

TEST(PlatformHooks, ConstantAnswers)
{
    EXPECT_EQ(Platform_GetTextureGroup(), 0);
    EXPECT_EQ(Platform_HasVariableUpdateRate(), 0);
    EXPECT_FLOAT_EQ(Platform_GetUpdateRateScale(), 1.0f);
    EXPECT_EQ(Platform_MeshFlagA(nullptr, 3), 0);
    EXPECT_EQ(Platform_MeshFlagB(nullptr), 0);
    // Cleared first, so the 0 below does not depend on what ran before.
    Platform_ClearPendingMessage();
    EXPECT_EQ(Platform_GetPendingMessage(), 0);
}

// A mesh record with only its chain link and vertex count set.
TSshape Mesh(TSshape *next, uint32_t vertexCount)
{
    TSshape m{};
    m.next = next;
    m.vertexCount = vertexCount;
    return m;
}

TEST(PlatformMesh, WalksTheChainPartByPart)
{
    // Built from the last to the first, because a record needs the address of its successor.
    TSshape third = Mesh(nullptr, 30);
    TSshape second = Mesh(&third, 20);
    TSshape first = Mesh(&second, 10);
    ASSERT_EQ(Platform_MeshOpen(&first), 0);
    // Starts at 99 so that the 0 must come from the call: opening stands before the first part,
    // and a count is available after the first step.
    uint32_t count = 99;
    Platform_MeshGetVertexCount(&count);
    EXPECT_EQ(count, 0u);

    const uint32_t expected[] = {10, 20, 30};
    for (uint32_t e : expected) {
        ASSERT_EQ(Platform_MeshNextPart(), 0);
        Platform_MeshGetVertexCount(&count);
        EXPECT_EQ(count, e);
    }
    // 0 means that the walk moved to a part, 1 that there is none left.
    EXPECT_EQ(Platform_MeshNextPart(), 1);
    TSshape *handle = nullptr;
    Platform_MeshGetHandle(&handle);
    // The handle is the mesh that was opened, not the part the walk has reached.
    EXPECT_EQ(handle, &first);
    Platform_MeshClose();
    Platform_MeshGetHandle(&handle);
    EXPECT_EQ(handle, nullptr);

    // A null mesh is refused with 2, and a step after that finds no part. The walk is shared state
    // with no handle passed in, so it is closed before the next mesh.
    EXPECT_EQ(Platform_MeshOpen(nullptr), 2);
    EXPECT_EQ(Platform_MeshNextPart(), 1);

    // A single mesh gives one part.
    TSshape only = Mesh(nullptr, 7);
    ASSERT_EQ(Platform_MeshOpen(&only), 0);
    EXPECT_EQ(Platform_MeshNextPart(), 0);
    EXPECT_EQ(Platform_MeshNextPart(), 1);
    Platform_MeshClose();
}

TEST(PlatformDisplay, CursorIsShownOnlyWhenTheWishChanges)
{
    GameHooks_Install();
    // Sets a known starting wish and cursor, since both may be left over from earlier code in the
    // process.
    Display_SetCursorVisible(0);
    Cursor_Show(0);
    // Returns the previous wish, here 0, and shows the engine cursor because the wish changed.
    EXPECT_EQ(Display_SetCursorVisible(1), 0);
    EXPECT_EQ(Cursor_IsVisible(), 1);
    EXPECT_EQ(PadMap_IsMouseInUse(), 1); // the controller ports hear of the wish
    // The engine cursor hidden elsewhere is not touched by a repeated wish.
    Cursor_Show(0);
    // The wish is already 1, so the call returns 1 and leaves the cursor hidden.
    EXPECT_EQ(Display_SetCursorVisible(1), 1);
    EXPECT_EQ(Cursor_IsVisible(), 0);
    EXPECT_EQ(Display_SetCursorVisible(0), 1);
    EXPECT_EQ(Cursor_IsVisible(), 0);
    EXPECT_EQ(PadMap_IsMouseInUse(), 0);
}

// A running device on the recording backend, with the launcher's settings
// file written by each test.
class DisplayTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    GpuDevice *gpu = nullptr;
    GpuNullConfig config;

    // Stops short of creating the device, so a test can still change config before it calls
    // StartDevice.
    void SetUp() override
    {
        // Points the settings folders into the temporary directory before the engine starts, which
        // keeps the tests away from the user's own files.
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        // Must match the folder name in LoadSettings, or ConfigPc_Load looks for the file
        // elsewhere.
        std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        GpuNull_GetDefaultConfig(&config);
        config.modes = kModes;
        config.modeCount = (int)(sizeof(kModes) / sizeof(kModes[0]));
    }

    void StartDevice()
    {
        gpu = GpuNull_Create(&config);
        // Hands over the recording device before Graphics_CreateDirect3D, which then uses it
        // instead of a real one.
        Graphics_UseDeviceObject(gpu);
        ASSERT_EQ(Graphics_CreateDirect3D(), GRAPHICS_OK);
        GraphicsParams p;
        Graphics_GetDefaults(&p);
        // The starting mode, 640 x 480 at 60 Hz, is what later tests compare with to tell whether
        // a reset took place.
        p.width = 640;
        p.height = 480;
        p.refreshRate = 60;
        p.depthStencilFormat = GPU_FMT_D24S8;
        p.windowed = 0;
        ASSERT_EQ(Graphics_Init(&p), GRAPHICS_OK);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
    }

    void TearDown() override
    {
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }

    // Replaces the whole file and loads it, but leaves the device alone until Display_ApplyConfig
    // is called.
    void LoadSettings(const std::string &graphics)
    {
        std::string text = "[graphics]\r\n" + graphics;
        ASSERT_TRUE(TestWriteFile(tmp.File("docs/Turfwise Soccer 2006/configpc.ini"), text.data(), text.size()));
        ConfigPc_Load();
    }

    GraphicsParams Params()
    {
        GraphicsParams p;
        Graphics_GetParams(&p);
        return p;
    }

    static const GpuNullMode kModes[5];
};

// The full set of modes the device offers. 75 Hz exists for the two larger sizes and 85 Hz for
// none, which the fallback test relies on.
const GpuNullMode DisplayTest::kModes[5] = {
    {640, 480, 60, GPU_FMT_X8R8G8B8, 1},  {800, 600, 60, GPU_FMT_X8R8G8B8, 1},  {800, 600, 75, GPU_FMT_X8R8G8B8, 1},
    {1024, 768, 60, GPU_FMT_X8R8G8B8, 1}, {1024, 768, 75, GPU_FMT_X8R8G8B8, 1},
};

TEST_F(DisplayTest, ConfiguredModeResetsTheDeviceAndScales2D)
{
    StartDevice();
    LoadSettings("res_x=1024\r\nres_y=768\r\nrefresh=75\r\nmultisample_quality=2\r\n");
    // Forgets the calls made while starting, so the count below covers Display_ApplyConfig alone.
    GpuNull_ClearLog(gpu);
    Display_ApplyConfig();

    EXPECT_EQ(GpuNull_Count(gpu, "Reset"), 1);
    GraphicsParams p = Params();
    EXPECT_EQ(p.width, 1024u);
    EXPECT_EQ(p.height, 768u);
    EXPECT_EQ(p.refreshRate, 75u);
    // The setting 2 becomes type 1 with level 2 - 1 = 1.
    EXPECT_EQ(p.multiSampleType, 1u);
    EXPECT_EQ(p.multiSampleQuality, 1u);
    float sx = 0, sy = 0;
    Blitter2D_GetScale(&sx, &sy);
    // 1024 / 640 = 1.6 across and 768 / 512 = 1.5 down.
    EXPECT_FLOAT_EQ(sx, 1.6f);
    EXPECT_FLOAT_EQ(sy, 1.5f);
    int32_t x = -1, y = -1, w = 0, h = 0;
    Viewport_GetRect(nullptr, &x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(DisplayTest, MultisampleQualityChoosesTypeAndLevel)
{
    StartDevice();
    struct Case {
        int quality;
        uint32_t type, level;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 2}, {-4, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quality);
        LoadSettings("res_x=800\r\nres_y=600\r\nrefresh=60\r\nmultisample_quality=" + std::to_string(c.quality) + "\r\n");
        Display_ApplyConfig();
        EXPECT_EQ(Params().multiSampleType, c.type);
        EXPECT_EQ(Params().multiSampleQuality, c.level);
    }
}

TEST_F(DisplayTest, SameSettingsDoNotResetButStillSetViewportAndScale)
{
    StartDevice();
    LoadSettings("res_x=640\r\nres_y=480\r\nrefresh=60\r\nmultisample_quality=0\r\n");
    // Puts in a wrong scale and viewport, so the values found below must have been written by
    // Display_ApplyConfig even though it skips the reset.
    Blitter2D_SetScale(3.0f, 3.0f);
    Viewport_SetRect(nullptr, 5, 5, 10, 10);
    GpuNull_ClearLog(gpu);
    Display_ApplyConfig();
    EXPECT_EQ(GpuNull_Count(gpu, "Reset"), 0);
    float sx = 0, sy = 0;
    Blitter2D_GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    // 480 / 512 = 0.9375: the vertical base is 512, so a 480-line mode shrinks the 2D picture
    // slightly.
    EXPECT_FLOAT_EQ(sy, 0.9375f);
    int32_t x = -1, y = -1, w = 0, h = 0;
    Viewport_GetRect(nullptr, &x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// No settings file (first run) or a hand-edited mode the adapter does not
// list: the device gets 640 x 480 at 60 Hz, never 0 x 0.
TEST_F(DisplayTest, UnlistedOrMissingModeFallsBackTo640x480)
{
    StartDevice();
    // Leave the default mode first so the fallback shows as a reset.
    LoadSettings("res_x=800\r\nres_y=600\r\nrefresh=75\r\n");
    Display_ApplyConfig();
    ASSERT_EQ(Params().width, 800u);

    const char *cases[] = {
        "res_x=1234\r\nres_y=777\r\nrefresh=60\r\n", // no such mode
        "res_x=1024\r\nres_y=768\r\nrefresh=85\r\n", // no such refresh rate
        "res_x=0\r\nres_y=0\r\nrefresh=0\r\n",
        nullptr, // no file at all
    };
    for (const char *c : cases) {
        SCOPED_TRACE(c ? c : "no file");
        // Returns to 800 x 600 before each case; otherwise the second one would already find the
        // fallback mode in place and prove nothing.
        LoadSettings("res_x=800\r\nres_y=600\r\nrefresh=75\r\n");
        Display_ApplyConfig();
        if (c) {
            LoadSettings(c);
        } else {
            std::remove(tmp.File("docs/Turfwise Soccer 2006/configpc.ini").c_str());
            ConfigPc_Load();
        }
        Display_ApplyConfig();
        GraphicsParams p = Params();
        // The match has to be exact. 1024 x 768 at 85 Hz does not move to the listed 75 Hz but
        // falls all the way back.
        EXPECT_EQ(p.width, 640u);
        EXPECT_EQ(p.height, 480u);
        EXPECT_EQ(p.refreshRate, 60u);
        float sx = 0, sy = 0;
        Blitter2D_GetScale(&sx, &sy);
        EXPECT_FLOAT_EQ(sx, 1.0f);
    }
}

// A device that refuses the new mode keeps (or gets back) the old one, and
// the 2D scale follows the mode in use.
TEST_F(DisplayTest, FailedResetKeepsThePreviousMode)
{
    // Has to be set before StartDevice, which creates the device from this config.
    config.multiSample = 0; // only "no multisampling" passes
    StartDevice();
    LoadSettings("res_x=1024\r\nres_y=768\r\nrefresh=60\r\nmultisample_quality=2\r\n");
    Display_ApplyConfig();
    GraphicsParams p = Params();
    EXPECT_EQ(p.width, 640u);
    EXPECT_EQ(p.height, 480u);
    EXPECT_EQ(p.multiSampleType, 0u);
    EXPECT_TRUE(Graphics_HasDevice());
    float sx = 0, sy = 0;
    Blitter2D_GetScale(&sx, &sy);
    // The scale belongs to the 640 x 480 still on screen; taken from the requested mode it would
    // be 1.6.
    EXPECT_FLOAT_EQ(sx, 1.0f);
    EXPECT_FLOAT_EQ(sy, 0.9375f);

    // The device still takes a mode it can show.
    LoadSettings("res_x=1024\r\nres_y=768\r\nrefresh=60\r\nmultisample_quality=0\r\n");
    Display_ApplyConfig();
    EXPECT_EQ(Params().width, 1024u);
}

TEST_F(DisplayTest, ScreenTargetSizeFollowsTheTextureRules)
{
    // The size is first raised to at least 640 x 512, so 320 x 200 gives 640 x 512. A device
    // limited to powers of two then rounds up, unless the conditional flag lifts that limit: 800 x
    // 600 gives 1024 x 1024. A device limited to squares takes the larger side for both, so 800 x
    // 600 gives 800 x 800.
    struct Case {
        uint32_t caps;
        uint32_t width, height;
        uint32_t expectW, expectH;
    } cases[] = {
        {0, 1024, 768, 1024, 768},
        {0, 320, 200, 640, 512},
        {0, 800, 600, 800, 600},
        {GPU_PTEXCAPS_POW2, 800, 600, 1024, 1024},
        {GPU_PTEXCAPS_POW2, 1024, 768, 1024, 1024},
        {GPU_PTEXCAPS_POW2, 640, 480, 1024, 512},
        {GPU_PTEXCAPS_POW2 | GPU_PTEXCAPS_NONPOW2CONDITIONAL, 800, 600, 800, 600},
        {GPU_PTEXCAPS_POW2 | GPU_PTEXCAPS_SQUAREONLY, 640, 480, 1024, 1024},
        {GPU_PTEXCAPS_SQUAREONLY, 800, 600, 800, 800},
        {GPU_PTEXCAPS_POW2 | GPU_PTEXCAPS_NONPOW2CONDITIONAL | GPU_PTEXCAPS_SQUAREONLY, 800, 600, 800, 800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.caps << " " << c.width << "x" << c.height);
        // The capabilities are handed over when the device is created, so a case needs a fresh
        // engine and device.
        TestEngine_Stop();
        TestEngine_Start();
        config.caps.textureCaps = c.caps;
        StartDevice();
        GraphicsParams p = Params();
        p.width = c.width;
        p.height = c.height;
        // A size of 1 is below the minimum, so any write by the call shows.
        p.screenTargetWidth = 1;
        p.screenTargetHeight = 1;
        p.useScreenTarget = 0;
        Display_SizeScreenTarget(&p);
        EXPECT_EQ(p.screenTargetWidth, 1u); // untouched without a screen target
        p.useScreenTarget = 1;
        Display_SizeScreenTarget(&p);
        EXPECT_EQ(p.screenTargetWidth, c.expectW);
        EXPECT_EQ(p.screenTargetHeight, c.expectH);
    }
}

TEST_F(DisplayTest, SizeClassFollowsTheConfiguredMode)
{
    // No device is started here: the class comes from the loaded settings. 640 x 512 shows that a
    // height above 480 is enough for class 2.
    struct Case {
        const char *mode;
        int sizeClass;
    } cases[] = {
        {"res_x=640\r\nres_y=480\r\n", 1},
        {"res_x=800\r\nres_y=600\r\n", 2},
        {"res_x=640\r\nres_y=512\r\n", 2},
    };
    for (const Case &c : cases) {
        LoadSettings(c.mode);
        EXPECT_EQ(Display_GetSizeClass(), c.sizeClass) << c.mode;
    }
}

TEST_F(DisplayTest, SharedRenderTarget)
{
    StartDevice();
    TextureParams tp;
    Texture_GetDefaults(&tp);
    // The texture module must be running before the target is created, since the target is
    // registered there by name.
    ASSERT_EQ(Texture_Init(&tp), 0);
    TextureRecord *rt = RenderTarget_Create();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(RenderTarget_Get(), rt);
    EXPECT_STREQ(rt->name, "RenderTarget");
    EXPECT_EQ(rt->width, 128u);
    EXPECT_EQ(rt->height, 128u);
    EXPECT_EQ(rt->format, (uint32_t)GPU_FMT_A8R8G8B8);
    EXPECT_EQ(rt->levelCount, 1u);
    EXPECT_EQ(rt->usage, 1u);
    EXPECT_EQ(rt->minFilter, 2u);
    EXPECT_EQ(rt->magFilter, 1u);
    EXPECT_EQ(rt->mipFilter, 1u);
    RenderTarget_Release();
    EXPECT_EQ(RenderTarget_Get(), nullptr);
    // Releasing must clear the shared pointer and also take the texture out of the lookup by name.
    EXPECT_EQ(Texture_Find("RenderTarget"), nullptr);
}


TEST_F(DisplayTest, CompressedTextureFormatByKind)
{
    StartDevice();
    TextureParams tp;
    Texture_GetDefaults(&tp);
    ASSERT_EQ(Texture_Init(&tp), 0);
    PaletteParams pp;
    Palette_GetDefaults(&pp);
    Palette_Init(&pp);
    // One 4 x 4 level: 8 bytes in DXT1, 16 in DXT5, 1024 palette bytes plus 16 indices for kind 0.
    static uint8_t pixels[1024 + 16];
    struct Case {
        uint32_t kind, size, format;
        const char *name;
    } cases[] = {{1, 8, GPU_FMT_DXT1, "CrowdA"}, {5, 16, GPU_FMT_DXT5, "CrowdB"}, {0, 1024 + 16, 41, "CrowdC"}};
    for (const Case &c : cases) {
        DisplayImageRecord r{c.name, 4, 4, 1, c.kind, c.size};
        TextureRecord *tex = Display_CreateCompressedTexture(&r, pixels, 0);
        ASSERT_NE(tex, nullptr) << c.kind;
        // A device without the format gets the texture module's expanded copy.
        EXPECT_TRUE(tex->format == c.format || tex->format == (uint32_t)GPU_FMT_A8R8G8B8) << c.kind;
        Texture_Destroy(tex);
    }
    // Claims 4 bytes where a 4 x 4 image of kind 1 takes 8, so creation is refused before a
    // texture exists.
    DisplayImageRecord tooShort{"CrowdD", 4, 4, 1, 1, 4};
    EXPECT_EQ(Display_CreateCompressedTexture(&tooShort, pixels, 0), nullptr);
    EXPECT_EQ(Display_CreateCompressedTexture(nullptr, pixels, 0), nullptr);
}

} // namespace
