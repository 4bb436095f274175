// Meshes built from model-file mesh records, and bad records refused.
#include "tests/Core/scene/SceneFixture.h"

#include "tools/model/ModelWriter.h"
#include "tools/common/ChunkWriter.h"

namespace {

class TSshapeTest : public SceneFixture {
protected:
    int Build(TSshape *m, const ModelMesh &mesh, uint32_t flags = 0)
    {
        std::vector<uint8_t> r = ModelWriter_MeshRecord(mesh);
        return TSshape_Build(m, r.data(), (uint32_t)r.size(), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, flags);
    }
    std::vector<uint16_t> Indices(TSshape *m)
    {
        std::vector<uint16_t> out;
        TSshape_Open(m);
        for (uint32_t i = 0; i < TSshape_GetIndexCount(); ++i) out.push_back((uint16_t)TSshape_GetIndex(i));
        TSshape_Close();
        return out;
    }
};

ModelMesh Strips(std::vector<uint32_t> lengths)
{
    ModelMesh m;
    uint32_t next = 0;
    for (uint32_t n : lengths) {
        std::vector<uint32_t> strip;
        for (uint32_t i = 0; i < n; ++i) strip.push_back(next++);
        m.strips.push_back(strip);
    }
    for (uint32_t i = 0; i < next; ++i)
        m.vertices.push_back(ModelVertex{(float)i, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255, 255});
    return m;
}

TEST_F(TSshapeTest, JoinedStripsOfOddAndEvenLengths)
{
    struct Case {
        std::vector<uint32_t> lengths;
        std::vector<uint16_t> indices;
    } cases[] = {
        {{4, 5}, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8}},
        {{5, 4}, {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8}},
    };
    for (const Case &k : cases) {
        TSshape *m = TSshape_Alloc();
        ASSERT_EQ(Build(m, Strips(k.lengths), TSSHAPE_BUILD_KEEP_ARRAYS), TSSHAPE_OK);
        EXPECT_EQ(Indices(m), k.indices);
        ASSERT_EQ(m->partCount, 1u);
        EXPECT_EQ(m->parts[0].stripCount, 1u);
        EXPECT_EQ(m->parts[0].strips[0].minVertex, 0u);
        EXPECT_EQ(m->parts[0].strips[0].maxVertex, 8u);
        TSshape_Destroy(m);
    }
}

TEST_F(TSshapeTest, StripsPastTheIndexLimitChainASecondMesh)
{
    // 14 strips of 5000 indices: 70000 in all.
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, Strips(std::vector<uint32_t>(14, 5000))), TSSHAPE_OK);
    ASSERT_NE(m->next, nullptr);
    EXPECT_EQ(m->next->next, nullptr);
    // 13 strips fit: 65000 + 3 x 12 joins; the fourteenth does not.
    EXPECT_EQ(m->vertexCount, 65000u);
    EXPECT_EQ(m->next->vertexCount, 5000u);
    EXPECT_LE(m->indexCount, 65535u);
    EXPECT_EQ(TSshape_GetVertexTotal(m), 70000u);
    TSshape_Destroy(m);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

TEST_F(TSshapeTest, SharedVerticesAreUsedOnceUnlessSharingIsOff)
{
    ModelMesh mesh = ModelWriter_Pitch(2, 2, -1);
    mesh.strips.push_back({3, 2, 1}); // the same vertices again
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, mesh), TSSHAPE_OK);
    EXPECT_EQ(m->vertexCount, 4u);
    TSshape_Destroy(m);
    m = TSshape_Alloc();
    ASSERT_EQ(Build(m, mesh, TSSHAPE_BUILD_NO_SHARING), TSSHAPE_OK);
    EXPECT_EQ(m->vertexCount, 7u);
    TSshape_Destroy(m);
}

TEST_F(TSshapeTest, DrawBindsAndDrawsEachPartAsOneStrip)
{
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, Strips({4, 5}), TSSHAPE_BUILD_LIT), TSSHAPE_OK);
    Clear();
    TSshape_Draw(m, 0, 1);
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 0 9 0 9"));
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 1);
    TSshape_Destroy(m);
}

TEST_F(TSshapeTest, BadRecordsAreRefusedAndLeaveNothingBehind)
{
    std::vector<uint8_t> good = ModelWriter_MeshRecord(ModelWriter_Pitch(2, 2, -1));
    auto Put = [](std::vector<uint8_t> r, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) r[at + i] = (uint8_t)(v >> (8 * i));
        return r;
    };
    uint32_t before = TSshape_GetPoolStats()->used, materials = Material_GetUsedCount();
    struct Case {
        const char *what;
        std::vector<uint8_t> record;
    } cases[] = {
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"vertex count past the record", Put(good, 8, 1000)},
        {"vertex offset past the record", Put(good, 20, 0xFFFFFFF0u)},
        {"strip count past the record", Put(good, 12, 3)},
        {"index past the vertices", Put(good, 56, 4)},
        {"strip length past the record", Put(good, 48, 0x40000000u)},
        {"strip of two indices", Put(good, 48, 2)},
        {"texture index past the table", Put(good, 4, 7)},
        {"whole record cut", std::vector<uint8_t>(good.begin(), good.end() - 4)},
    };
    for (const Case &k : cases) {
        TSshape *m = TSshape_Alloc();
        EXPECT_NE(TSshape_Build(m, k.record.data(), (uint32_t)k.record.size(), nullptr, 0, nullptr, 0, nullptr, nullptr,
                                nullptr, 0),
                  TSSHAPE_OK)
            << k.what;
        EXPECT_EQ(m->partCount, 0u) << k.what;
        EXPECT_EQ(m->next, nullptr) << k.what;
        TSshape_Destroy(m);
    }
    EXPECT_EQ(TSshape_GetPoolStats()->used, before);
    EXPECT_EQ(Material_GetUsedCount(), materials);
}

TEST_F(TSshapeTest, TextureNamesReducedToBaseAndCutTo16)
{
    Texture_Create("grass", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    std::vector<uint8_t> chunk =
        ChunkWriter_StringTable({"data\\pitch/grass.dds", "C:\\art\\abcdefghijklmnopqrst.tga", "plain", "x.y.z"});
    ASSERT_EQ(TSshape_LoadTextureNames(chunk.data(), (uint32_t)chunk.size()), TSSHAPE_OK);
    ASSERT_EQ(TSshape_GetTextureNameCount(), 4u);
    EXPECT_STREQ(TSshape_GetTextureName(0), "grass");
    EXPECT_STREQ(TSshape_GetTextureName(1), "abcdefghijklmnop");
    EXPECT_STREQ(TSshape_GetTextureName(2), "plain");
    EXPECT_STREQ(TSshape_GetTextureName(3), "x");
    EXPECT_NE(TSshape_GetTableTexture(0), nullptr);
    EXPECT_EQ(TSshape_GetTableTexture(2), nullptr);
    // A name without its terminator inside the chunk is refused.
    chunk.resize(chunk.size() - 4);
    chunk.back() = 'q';
    EXPECT_NE(TSshape_LoadTextureNames(chunk.data(), (uint32_t)chunk.size()), TSSHAPE_OK);
}

TEST_F(TSshapeTest, StripMaterialsFromDefinitionsAndIds)
{
    Texture_Create("base", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_Create("env", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    std::vector<uint8_t> names = ChunkWriter_StringTable({"base", "env"});
    ASSERT_EQ(TSshape_LoadTextureNames(names.data(), (uint32_t)names.size()), TSSHAPE_OK);
    ModelMesh mesh = Strips({4, 4});
    mesh.texture = 0;
    std::vector<uint8_t> record = ModelWriter_MeshRecord(mesh);
    std::vector<uint8_t> defs = ModelWriter_MaterialChunk({{{3, 1, 1}, {5, 1, 1}}});
    std::vector<uint8_t> ids = ModelWriter_MaterialIdChunk({{0, -1}});
    uint32_t idSize = 0;
    const uint8_t *idRecord = Material_FindIdRecord(ids.data(), (uint32_t)ids.size(), 0, &idSize);
    ASSERT_NE(idRecord, nullptr);
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(TSshape_Build(m, record.data(), (uint32_t)record.size(), defs.data(), (uint32_t)defs.size(), idRecord,
                            idSize, nullptr, nullptr, nullptr, 0),
              TSSHAPE_OK);
    ASSERT_EQ(TSshape_GetMaterialCount(m), 2u);
    MaterialRecord *env = TSshape_GetMaterial(m, 0);
    EXPECT_EQ(env->layerCount, 2u);
    EXPECT_EQ(Material_GetLayer(env, 1)->coordinates, (uint32_t)MATERIAL_COORDS_REFLECTION);
    EXPECT_EQ(Material_GetLayer(env, 1)->transform.m[5], -0.5f);
    EXPECT_EQ(Material_GetExtraTexture(env, 0), Texture_Find("env"));
    EXPECT_EQ(TSshape_GetMaterial(m, 1)->layerCount, 1u);
    TSshape_Destroy(m);
    // An id naming a definition the chunk does not hold is refused.
    std::vector<uint8_t> badIds = ModelWriter_MaterialIdChunk({{0, 4}});
    idRecord = Material_FindIdRecord(badIds.data(), (uint32_t)badIds.size(), 0, &idSize);
    m = TSshape_Alloc();
    EXPECT_EQ(TSshape_Build(m, record.data(), (uint32_t)record.size(), defs.data(), (uint32_t)defs.size(), idRecord,
                            idSize, nullptr, nullptr, nullptr, 0),
              TSSHAPE_BAD_MATERIAL);
    TSshape_Destroy(m);
}

} // namespace

namespace {

TEST_F(TSshapeTest, MeshesShutDownAfterTheMaterialModuleTouchNothingFreed)
{
    // The engine starts meshes before materials, so their shutdowns run the
    // other way round.
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, Strips({4, 5})), TSSHAPE_OK);
    Material_DeInit();
    TSshape_DeInit();
    EXPECT_FALSE(TSshape_IsInitialised());
}

} // namespace

namespace {

TEST_F(TSshapeTest, TangentFrameOfAFlatTexturedQuad)
{
    // u runs along +x and v along -z: the binormal follows u, the tangent v,
    // and their cross product is the quad's own up normal. The quad is flat
    // in y, so no triangle adds anything to the y components.
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, ModelWriter_Pitch(2, 2, -1), TSSHAPE_BUILD_TANGENT_FRAME | TSSHAPE_BUILD_KEEP_ARRAYS),
              TSSHAPE_OK);
    ASSERT_NE(m->binormals, nullptr);
    for (uint32_t i = 0; i < m->vertexCount; ++i) {
        EXPECT_FLOAT_EQ(m->binormals[3 * i], 1.0f) << i;
        EXPECT_EQ(m->binormals[3 * i + 1], 0.0f) << i;
        EXPECT_FLOAT_EQ(m->tangents[3 * i + 2], -1.0f) << i;
        EXPECT_EQ(m->tangents[3 * i + 1], 0.0f) << i;
        EXPECT_FLOAT_EQ(m->frameNormals[3 * i + 1], 1.0f) << i;
    }
    TSshape_Destroy(m);
}

} // namespace
