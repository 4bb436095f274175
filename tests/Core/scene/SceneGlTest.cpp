// A textured strip model, made as a model chunk file and as a pre-processed
// blob, drawn through a camera with a light and its material on the OpenGL
// device, headless, and read back pixel by pixel.
#include "Core/file/TagImporter.h"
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
#include "Core/scene/TSshape.h"
#include "tests/support/TestEngine.h"
#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws a flat mesh wearing a texture of four texels and reads one pixel from the middle of each
// screen quarter, so placement, texture mapping and light colour are checked together. SetUp
// starts the modules on an OpenGL device, loads the texture and aims the shared camera straight
// down. Each test gets its mesh by another route, passes it to Draw with a light colour and then
// calls ExpectQuadrants, which reads the back buffer through Pixel.
const uint32_t kWidth = 160, kHeight = 120;
// Channels are either 0x20 or 0xE0, so a swapped texel or channel is off by 192, far beyond the
// tolerance of ExpectNear.
const uint32_t kTexels[4] = {0xFFE02020u, 0xFF20E020u, 0xFF2020E0u, 0xFFE0E020u};

class SceneGl : public ::testing::Test {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        TestEngine_Start(64u << 20);
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        TagImporter_Init(nullptr);
        GpuDevice *gl = GpuDevice_Create(GPU_BACKEND_GL);
        ASSERT_NE(gl, nullptr);
        // The device has to be handed over before Graphics_CreateDirect3D, so that graphics starts
        // on this one.
        Graphics_UseDeviceObject(gl);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        GraphicsParams p;
        Graphics_GetDefaults(&p);
        p.width = kWidth;
        p.height = kHeight;
        p.windowed = 1;
        p.windowedUsesSize = 1;
        p.depthStencilFormat = GPU_FMT_D24S8;
        ASSERT_EQ(Graphics_Init(&p), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
        // The viewport covers the whole back buffer, which lets Pixel use screen coordinates as
        // they are.
        Viewport_SetRect(nullptr, 0, 0, (int32_t)kWidth, (int32_t)kHeight);
        Viewport_Select(nullptr);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        ASSERT_EQ(Light_Init(nullptr), 0);
        PreProc_Init(nullptr);
        ASSERT_EQ(Material_Init(nullptr), 0);
        ASSERT_EQ(TSshape_Init(nullptr), 0);

        std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, kTexels, 1, 1);
        // Loaded under its name before a test makes a mesh, because the models refer to their
        // texture by name and do not carry its pixels.
        TextureRecord *t = Texture_Load(dds.data(), (uint32_t)dds.size(), "pitch", 0, 0, 0);
        ASSERT_NE(t, nullptr);
        // Point sampling gives a pixel the value of one texel; a linear filter could blend in the
        // neighbours.
        Texture_SetFilter(t, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);

        // Ten metres above the centre, looking down, +Z up the screen.
        camera = Camera_Create();
        // The up vector must not be parallel to the view direction. With the camera looking along
        // -Y, Y cannot serve, so +Z is taken.
        Vector4 pos{0, 10, 0, 1}, dir{0, -1, 0, 0}, up{0, 0, 1, 0};
        Camera_SetView(camera, &pos, &dir, &up);
    }
    void TearDown() override { TestEngine_Stop(); }

    void Draw(TSshape *mesh, uint32_t lightColour)
    {
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u);
        // With culling and the depth test off, neither the winding of the strips nor old depth
        // values can hide the mesh.
        RenderState_SetCullMode(GPU_CULL_NONE);
        RenderState_SetZEnable(0);
        Camera_Select(camera);
        Matrix world;
        MathFunctions_MatrixIdentity(&world);
        Camera_SetWorldMatrix(&world, 0);
        // Light falling straight down on a flat, upward-facing mesh arrives at full strength, so
        // the result is the texel times the light colour.
        Vector4 down{0, -1, 0, 0};
        // A light is made and destroyed within each call, so a test can draw twice in different
        // colours.
        LightRecord *light = Light_CreateDirectional(&down, lightColour);
        Light_Add(light);
        Light_Apply(0);
        Light_SetObjectMatrix(&world, 0, 0);
        // A model may be a chain of meshes, so the links are followed until null.
        for (TSshape *m = mesh; m; m = m->next) TSshape_Draw(m, 0, 1);
        Graphics_EndScene();
        Light_Destroy(light);
    }

    uint32_t Pixel(int x, int y)
    {
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *sys = nullptr;
        // The back buffer is copied whole into a system-memory surface that the CPU can lock. Each
        // call makes and releases its own surface, which is slow but leaves no state between
        // reads.
        d->CreateOffscreenPlainSurface(kWidth, kHeight, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys);
        d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY);
        // Rows are rowPitch bytes apart, which may be more than the width times four, so y steps
        // in bytes before x steps in 32-bit pixels: (120, 90) lies at 90 * rowPitch + 480.
        uint32_t v = ((uint32_t *)((uint8_t *)box.bits + y * box.rowPitch))[x];
        d->UnlockSurface(sys);
        d->Release(sys);
        return v;
    }

    void ExpectNear(uint32_t got, uint32_t want, const char *where)
    {
        // Shifts of 0, 8 and 16 compare blue, green and red; alpha is not compared. Each channel
        // may be off by 3 to allow for rounding.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR((int)(got >> shift & 0xFF), (int)(want >> shift & 0xFF), 3)
                << where << std::hex << " got " << got << " want " << want;
    }

    // The four quadrants show the four texels: texel (0, 0) at the top left.
    void ExpectQuadrants(uint32_t mask)
    {
        // The light colour doubles as a mask because its channels are 0 or 0xFF: 0xFFE0E020 under
        // red light becomes 0xFFE00000. The points are the centres of the 80 by 60 quarters.
        ExpectNear(Pixel(40, 30), kTexels[0] & mask, "top left");
        ExpectNear(Pixel(120, 30), kTexels[1] & mask, "top right");
        ExpectNear(Pixel(40, 90), kTexels[2] & mask, "bottom left");
        ExpectNear(Pixel(120, 90), kTexels[3] & mask, "bottom right");
    }
};

TEST_F(SceneGl, ChunkFileModelDrawsTexturedAndLit)
{
    ModelFile model;
    model.textures = {"textures\\pitch.dds"};
    model.meshes = {ModelWriter_Pitch(40, 40, 0)};
    model.nodes = {ModelNodeEntry{}};
    model.nodes[0].mesh = 0;
    std::vector<uint8_t> file = ModelWriter_File(model);
    TagImporter im;
    TagImporter_Begin(&im, file.data(), (uint32_t)file.size());
    ASSERT_TRUE(TagImporter_IsValid(&im));
    TagChunk names, meshes;
    ASSERT_TRUE(TagImporter_FindChunk(&im, &names, 4));
    ASSERT_TRUE(TagImporter_FindChunk(&im, &meshes, 6));
    // The texture names go in before the mesh is built, since TSshape_Build gets the mesh record
    // but no name table.
    ASSERT_EQ(TSshape_LoadTextureNames(names.data, names.size), TSSHAPE_OK);
    const uint8_t *record = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(TSshape_FindMeshRecord(meshes.data, meshes.size, 0, &record, &size), TSSHAPE_OK);
    TSshape *mesh = TSshape_Alloc();
    ASSERT_EQ(TSshape_Build(mesh, record, size, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, TSSHAPE_BUILD_LIT),
              TSSHAPE_OK);

    Draw(mesh, 0xFFFFFFFFu);
    ExpectQuadrants(0xFFFFFFFFu);
    // A red light leaves only the red of each texel.
    Draw(mesh, 0xFFFF0000u);
    ExpectQuadrants(0xFFFF0000u);
    TSshape_Destroy(mesh);
}

TEST_F(SceneGl, BlobModelDrawsTexturedAndLit)
{
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Pitch(40, 40, 0), "pitch", TSSHAPE_LIT);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    // ModelWriter_BlobMesh makes three table entries for a mesh with the mesh itself last, so the
    // first mesh is object 2 and a second one object 5.
    TSshape *mesh = (TSshape *)image.objects[2];
    ASSERT_NE(mesh, nullptr);
    Draw(mesh, 0xFF00FF00u);
    ExpectQuadrants(0xFF00FF00u);
    // The image is released while the vector holding its bytes is still in scope.
    PreProc_Release(&image);
}

TEST_F(SceneGl, BatchedBlobMeshDrawsFromItsBaseVertex)
{
    // A box first, so the pitch's vertices start 24 into the shared buffer.
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "pitch", TSSHAPE_LIT);
    ModelWriter_BlobMesh(w, ModelWriter_Pitch(40, 40, 0), "pitch", TSSHAPE_LIT);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    TSshape *box = (TSshape *)image.objects[2], *pitch = (TSshape *)image.objects[5];
    ASSERT_NE(pitch, nullptr);
    // A box has six faces of four vertices, hence 24. If drawing left out the base vertex, it
    // would fetch the box's corners and the quadrants would not match.
    ASSERT_EQ(pitch->baseVertex, 24u);
    // Both meshes must share one buffer object, otherwise the offset would not be put to the test.
    ASSERT_EQ(pitch->vertexBuffer->object, box->vertexBuffer->object);
    Draw(pitch, 0xFFFFFFFFu);
    ExpectQuadrants(0xFFFFFFFFu);
    PreProc_Release(&image);
}

} // namespace
