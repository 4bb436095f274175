/*
 * Checks cube maps and volume textures through their records and by locking the device textures to
 * read texels back. SetUp starts both modules on top of the texture fixture. The cube tests cover
 * generated directions, the begin and end pair around face rendering, and the rebuild after a lost
 * device. The volume tests follow texels from the system memory copy to the device at the first
 * Set, and the ownership of palettes.
 */
#include "TextureFixture.h"

#include "Core/graphics/CubeMap.h"
#include "Core/graphics/VolumeTexture.h"

namespace {

class CubeVolumeTest : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(CubeMap_Init(nullptr), 0);
        ASSERT_EQ(VolumeTexture_Init(nullptr), 0);
    }
};

TEST_F(CubeVolumeTest, NormalisationCubeHasEveryLevelAndUnitDirections)
{
    CubeMapRecord *c = CubeMap_CreateNormalisationCube(64, GPU_FMT_A8R8G8B8, 0);
    ASSERT_NE(c, nullptr);
    // 64, 32, 16, 8, 4, 2, 1 makes seven levels. Level 6 is a single texel, so the locks below
    // read the centre direction of a face.
    EXPECT_EQ(c->levels, 7u);
    EXPECT_EQ(gpu->GetLevelCount(CubeMap_GetDeviceTexture(c)), 7);
    // The centre of +X points along x; of -Z along -z.
    GpuLockedBox box{};
    ASSERT_EQ(gpu->LockTexture(c->texture, 0, 6, nullptr, &box, 0), GPU_OK);
    // A component c is stored as 127 + 127 * c: 1 gives 254, 0 gives 127 and -1 gives 0. The top
    // byte stays 0.
    EXPECT_EQ(*(uint32_t *)box.bits, (uint32_t)254 << 16 | 127u << 8 | 127u);
    gpu->UnlockTexture(c->texture, 0, 6);
    ASSERT_EQ(gpu->LockTexture(c->texture, 5, 6, nullptr, &box, 0), GPU_OK);
    EXPECT_EQ(*(uint32_t *)box.bits, 127u << 16 | 127u << 8 | 0u);
    gpu->UnlockTexture(c->texture, 5, 6);
}

TEST_F(CubeVolumeTest, SixFacesLeaveTheViewportAsItWas)
{
    ViewportRecord *before = Viewport_Create();
    Viewport_Select(before);
    CubeMapRecord *c = CubeMap_Create(32, GPU_FMT_A8R8G8B8, 1);
    ASSERT_NE(c, nullptr);
    // No rotation, with the position (3, 4, 5) in elements 12 to 14, which each face matrix for +X
    // must carry over.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
    CubeMap_SetMatrix(c, m);
    for (int face = 0; face < 6; ++face) {
        CubeMap_BeginFace(c, face);
        EXPECT_EQ(Viewport_GetCurrent(), CubeMap_GetViewport(c));
        if (face == 0) {
            // +X looks along x with z to its left.
            EXPECT_FLOAT_EQ(c->faceMatrix[2], -1.0f);
            EXPECT_FLOAT_EQ(c->faceMatrix[8], 1.0f);
            EXPECT_FLOAT_EQ(c->faceMatrix[12], 3.0f);
            EXPECT_FLOAT_EQ(c->faceMatrix[14], 5.0f);
        }
        CubeMap_EndFace(c, face);
    }
    // Checked after six begin and end pairs, so a pair must put back what was selected before it,
    // not leave the cube's own viewport current.
    EXPECT_EQ(Viewport_GetCurrent(), before);
    float fov = 0, nearClip = 0, farClip = 0;
    CubeMap_GetCameraRange(c, &fov, &nearClip, &farClip);
    // A quarter turn, pi / 2, so that six square views meet at their edges.
    EXPECT_FLOAT_EQ(fov, 1.5707964f);
    EXPECT_FLOAT_EQ(farClip, 500.0f);
    EXPECT_EQ(CubeMap_GetTint(c), 0xFFF0F0F0u);
    CubeMap_SetFilter(nullptr, 1, 1, 1); // ignored
}

TEST_F(CubeVolumeTest, CubeTexturesComeBackAfterAReset)
{
    CubeMapRecord *c = CubeMap_Create(16, GPU_FMT_A8R8G8B8, 3);
    System_RunDeviceLostHooks();
    // The record outlives the device texture, but the pointer in it is replaced; fetch it again
    // after a reset.
    EXPECT_EQ(c->texture, nullptr);
    System_RunDeviceResetHooks();
    ASSERT_NE(c->texture, nullptr);
    EXPECT_EQ(gpu->GetLevelCount(c->texture), 1);
}

TEST_F(CubeVolumeTest, VolumeLevelsAreCutAtFourAndUploadedOnce)
{
    VolumeTextureRecord *v = VolumeTexture_Create(16, 16, 16, 6, GPU_FMT_A8R8G8B8, 0);
    ASSERT_NE(v, nullptr);
    // A 16 texel cube could have five levels (16, 8, 4, 2, 1) and six are asked for, yet four is
    // the limit.
    EXPECT_EQ(VolumeTexture_GetLevelCount(v), 4u);
    ASSERT_NE(VolumeTexture_GetLevelData(v, 3), nullptr);
    ((uint32_t *)VolumeTexture_GetLevelData(v, 0))[16 * 16 * 2 + 16 + 1] = 0xABCDEF01u;
    GpuNull_ClearLog(gpu);
    VolumeTexture_Set(v, 0);
    VolumeTexture_Set(v, 0);
    // Four locks, one per level, for two Set calls: the second finds the data uploaded. Without
    // TEXTURE_KEEP_COPIES the system copy is gone afterwards.
    EXPECT_EQ(Count("LockTexture"), 4);
    EXPECT_EQ(VolumeTexture_GetLevelData(v, 0), nullptr);
    GpuLockedBox box{};
    ASSERT_EQ(gpu->LockTexture(v->texture, 0, 0, nullptr, &box, 0), GPU_OK);
    // Device pitches are in bytes, so slice 2, row 1, column 1 is reached through them; in the
    // packed copy the same texel is 16 * 16 * 2 + 16 + 1 = 529.
    EXPECT_EQ(*(uint32_t *)((uint8_t *)box.bits + 2 * box.slicePitch + box.rowPitch + 4), 0xABCDEF01u);
    gpu->UnlockTexture(v->texture, 0, 0);
    uint32_t u, vv, w;
    VolumeTexture_GetAddressMode(v, &u, &vv, &w);
    EXPECT_EQ(w, (uint32_t)GPU_TADDRESS_BORDER);
}

TEST_F(CubeVolumeTest, PalettisedVolumeGetsAPalette)
{
    VolumeTextureRecord *v = VolumeTexture_Create(4, 4, 4, 1, GPU_FMT_P8, TEXTURE_KEEP_COPIES);
    ASSERT_NE(v, nullptr);
    PaletteRecord *p = VolumeTexture_GetPalette(v);
    ASSERT_NE(p, nullptr);
    PaletteRecord *other = Palette_Create(1);
    EXPECT_EQ(VolumeTexture_SetPalette(v, other), p);
    Palette_Release(other);
    // SetPalette handed back the old palette and took its own reference to the new one, which is
    // what remains after the caller's release.
    EXPECT_EQ(other->refCount, 1);
    EXPECT_EQ(VolumeTexture_Create(4, 4, 4, 1, GPU_FMT_DXT1, 0) != nullptr, 1); // no copies for other formats
}

} // namespace
