// Materials: stage binding and unbinding, transform registers, equality.
#include "tests/Core/scene/SceneFixture.h"

#include <cstring>

namespace {

class MaterialTest : public SceneFixture {
protected:
    TextureRecord *Tex(const char *name)
    {
        return Texture_Create(name, 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    }
};

TEST_F(MaterialTest, SmallerMaterialUnbindsTheStagesTheLargerOneUsed)
{
    MaterialRecord *three = Material_Create(3);
    MaterialRecord *one = Material_Create(1);
    for (int i = 0; i < 3; ++i) Material_GetLayer(three, i)->texture = Tex(i == 0 ? "a" : i == 1 ? "b" : "c");
    Material_GetLayer(one, 0)->texture = Tex("d");
    Material_Apply(three, nullptr);
    // Drops the calls made by the first material, so the counts below cover only the change from
    // three layers to one.
    Clear();
    // The second argument is the material being replaced; its layer count tells which stages are
    // left over and need unbinding.
    Material_Apply(one, three);
    // Stage 0 gets the new texture, stages 1 and 2 are each set once to clear them, and stage 3
    // was never in use. The space after the number keeps stage 1 from matching a stage such as 10.
    EXPECT_EQ(Count("SetTexture 0 "), 1);
    EXPECT_EQ(Count("SetTexture 1 "), 1);
    EXPECT_EQ(Count("SetTexture 2 "), 1);
    EXPECT_EQ(Count("SetTexture 3 "), 0);
}

TEST_F(MaterialTest, LayerTransformsGoToTheirRegistersOnceEach)
{
    MaterialRecord *m = Material_Create(4);
    Material_SetVertexShader(m, gShaderParamVertex ? gShaderParamVertex : gShaderFvfWorld);
    // Each layer gets a different x, so a matrix sent to the wrong registers would show.
    for (int i = 0; i < 4; ++i) Material_GetLayer(m, i)->transform.m[12] = (float)(i + 1);
    Material_Apply(m, nullptr);
    // Each matrix fills four registers, so layer i starts at 35 + 4 * i, and layer 3 at 47.
    EXPECT_TRUE(Has("SetVertexShaderConstantF 35 4"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 39 4"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 43 4"));
    EXPECT_TRUE(Has("SetVertexShaderConstantF 47 4"));
    // Transposed: the translation x is the fourth element of the first register.
    EXPECT_EQ(GpuNull_GetVertexConstants(gpu)[47 * 4 + 3], 4.0f);
    Clear();
    // The registers already hold these matrices, so a second apply sends nothing.
    Material_Apply(m, nullptr);
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0);
}

TEST_F(MaterialTest, CubeLayerOnStageThreeUploadsTheViewRotationAtC47)
{
    CameraRecord *c = Camera_Create();
    Vector4 pos{0, 0, 0, 1}, dir{1, 0, 0, 0}, up{0, 1, 0, 0};
    Camera_SetView(c, &pos, &dir, &up);
    Camera_Select(c);
    MaterialRecord *m = Material_Create(4);
    Material_SetVertexShader(m, gShaderFvfWorld);
    for (int i = 0; i < 4; ++i) Material_GetLayer(m, i)->coordinates = MATERIAL_COORDS_CUBE;
    // Applying a cube layer also writes the rotation into the layer's own transform, which is what
    // the loop at the end compares.
    Material_Apply(m, nullptr);
    EXPECT_TRUE(Has("SetVertexShaderConstantF 47 4"));
    Matrix expect;
    Camera_MatrixTranspose(&expect, Camera_GetViewMatrix(c));
    // The rotation only: the view's translation does not reach the layer.
    expect.m[3] = expect.m[7] = expect.m[11] = 0.0f;
    // The transpose moves the translation from these elements to m[3], m[7] and m[11], so clearing
    // both places leaves the rotation alone.
    expect.m[12] = expect.m[13] = expect.m[14] = 0.0f;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Material_GetLayer(m, 3)->transform.m[i], expect.m[i]) << i;
}

TEST_F(MaterialTest, EqualityIgnoresNamesButNotLayerBytes)
{
    // Both layers hold the same texture: their names do not matter.
    TextureRecord *t = Tex("shared");
    MaterialRecord *a = Material_Create(1);
    MaterialRecord *b = Material_Create(1);
    Material_GetLayer(a, 0)->texture = t;
    Material_GetLayer(b, 0)->texture = t;
    Material_GetLayer(a, 0)->textureName = "one";
    Material_GetLayer(b, 0)->textureName = "two";
    a->extraTextureNames[0] = "x";
    EXPECT_TRUE(Material_Equal(a, b));
    // The search skips the material it is given and returns the other one that equals it.
    EXPECT_EQ(Material_FindDuplicate(a), b);
    // Layers are compared down to their spare bytes, so anything stored there keeps two materials
    // apart.
    Material_GetLayer(b, 0)->spare[1] = 1;
    EXPECT_FALSE(Material_Equal(a, b));
    // Restored so that the added constant is the only difference left for the last check.
    Material_GetLayer(b, 0)->spare[1] = 0;
    Vector4 k{1, 2, 3, 4};
    Material_AddVertexConstant(a, &k);
    EXPECT_FALSE(Material_Equal(a, b));
}

TEST_F(MaterialTest, LayersStillWaitingForTheirTexturesAreEqualOnlyUnderTheSameName)
{
    // A model whose textures come after loading (a sky dome, an eyeball)
    // must not share its material with another that waits for a different
    // one: the texture set on one would show on both.
    struct Case {
        const char *a, *b;
        bool equal;
    } cases[] = {
        {"sky", "eyeball", false},
        {"sky", nullptr, false},
        {"sky", "SKY", true},
        {nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        MaterialRecord *a = Material_Create(1);
        MaterialRecord *b = Material_Create(1);
        // No texture is set on either layer, so the names alone decide. Case is ignored, as the
        // "sky" and "SKY" pair shows.
        Material_GetLayer(a, 0)->textureName = c.a;
        Material_GetLayer(b, 0)->textureName = c.b;
        EXPECT_EQ(Material_Equal(a, b) != 0, c.equal) << (c.a ? c.a : "-") << " / " << (c.b ? c.b : "-");
        EXPECT_EQ(Material_FindDuplicate(a) == b, c.equal);
        // Left alive, the "sky" material of the first case could be found as the duplicate in the
        // third, in place of b.
        Material_Release(a);
        Material_Release(b);
    }
}

TEST_F(MaterialTest, ReleaseToZeroFreesAndStopsBeingCurrent)
{
    uint32_t before = Material_GetUsedCount();
    MaterialRecord *m = Material_Create(2);
    // Creation already holds one reference, so this makes two: the first release leaves the
    // material in use and the second frees it.
    Material_AddRef(m);
    Material_SetCurrent(m);
    Material_Release(m);
    EXPECT_EQ(Material_GetUsedCount(), before + 1);
    Material_Release(m);
    EXPECT_EQ(Material_GetUsedCount(), before);
    // A freed material must not stay current, or the pointer would refer to a released record.
    EXPECT_EQ(Material_GetCurrent(), nullptr);
}

TEST_F(MaterialTest, ChunkRecordsAreFoundOnlyWhenWhole)
{
    // Leading word, then records: {count 1, size 24, one entry}, {count 0, size 8}.
    std::vector<uint8_t> defs = {0, 0, 0, 0, 1, 0, 0, 0, 24, 0, 0, 0};
    // The size field counts its own 8-byte header, so 16 more bytes complete the record of 24.
    defs.resize(defs.size() + 16, 0);
    for (uint8_t b : {0, 0, 0, 0, 8, 0, 0, 0}) defs.push_back(b);
    uint32_t size = 0;
    // Record 1 starts after the leading word and the first record, at 4 + 24 = 28.
    EXPECT_EQ(Material_FindDefinition(defs.data(), (uint32_t)defs.size(), 1, &size), defs.data() + 28);
    EXPECT_EQ(size, 8u);
    // The walk ends at 28 + 8 = 36, the end of the chunk, so there is no record 2.
    EXPECT_EQ(Material_FindDefinition(defs.data(), (uint32_t)defs.size(), 2, &size), nullptr);
    // Byte 8 is the low byte of the first record's size. 4 + 200 runs past the 36 bytes present,
    // so even record 0 is refused.
    defs[8] = 200; // a size past the chunk
    EXPECT_EQ(Material_FindDefinition(defs.data(), (uint32_t)defs.size(), 0, &size), nullptr);
}

} // namespace
