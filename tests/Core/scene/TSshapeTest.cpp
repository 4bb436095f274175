// Meshes built from model-file mesh records, and bad records refused.
#include "tests/Core/scene/SceneFixture.h"

#include "tools/model/ModelWriter.h"
#include "tools/common/ChunkWriter.h"

#include <cstring>

namespace {

// Exercises the mesh module from end to end: a ModelMesh described in memory is serialised to
// record bytes, TSshape_Build turns the bytes into a mesh, and the tests check its counts,
// indices, materials, device buffers and recorded draw calls. Mesh pool, material and texture-name
// state is module-wide, so tests destroy what they allocate and several compare usage counts to
// catch leaks. Vertex and index getters take no mesh argument; they act on whichever mesh was last
// opened or locked, so each such read sits between an open and a close.
class TSshapeTest : public SceneFixture {
protected:
    // Passes no material definitions or ids, so the mesh gets its geometry and texture index from
    // the record alone. The record bytes are a local that dies on return, so a built mesh must not
    // point into them.
    int Build(TSshape *m, const ModelMesh &mesh, uint32_t flags = 0)
    {
        std::vector<uint8_t> r = ModelWriter_MeshRecord(mesh);
        return TSshape_Build(m, r.data(), (uint32_t)r.size(), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, flags);
    }
    // Reads the joined index list through the module's open-mesh state, which is why the loop must
    // stay between TSshape_Open and TSshape_Close.
    std::vector<uint16_t> Indices(TSshape *m)
    {
        std::vector<uint16_t> out;
        TSshape_Open(m);
        for (uint32_t i = 0; i < TSshape_GetIndexCount(); ++i) out.push_back((uint16_t)TSshape_GetIndex(i));
        TSshape_Close();
        return out;
    }
};

// Makes one strip per length, numbering vertices straight on from strip to strip: lengths 4 and 5
// give 0 to 3 and 4 to 8. No index is used twice, so the vertex total equals the sum of the
// lengths.
ModelMesh Strips(std::vector<uint32_t> lengths)
{
    ModelMesh m;
    uint32_t next = 0;
    for (uint32_t n : lengths) {
        std::vector<uint32_t> strip;
        for (uint32_t i = 0; i < n; ++i) strip.push_back(next++);
        m.strips.push_back(strip);
    }
    // Runs after the strips because next now holds the vertex total. Each x is the vertex's own
    // index, so no two vertices are alike.
    for (uint32_t i = 0; i < next; ++i)
        m.vertices.push_back(ModelVertex{(float)i, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255, 255});
    return m;
}

// Strips are joined by repeating the last index of one and the first of the next. After 4 indices
// two extras suffice (3, 4) and the second strip starts at position 6; after 5 a third is needed
// (4, 4, 5) and it starts at position 8. An even start keeps the winding of the second strip's
// triangles.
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
        // Both input strips end up in one, and its vertex range spans all nine vertices, 0 to 8.
        EXPECT_EQ(m->parts[0].stripCount, 1u);
        EXPECT_EQ(m->parts[0].strips[0].minVertex, 0u);
        EXPECT_EQ(m->parts[0].strips[0].maxVertex, 8u);
        TSshape_Destroy(m);
    }
}

// One mesh's index count must stay within 65535, so a strip that would pass it opens a new mesh
// linked through next.
TEST_F(TSshapeTest, StripsPastTheIndexLimitChainASecondMesh)
{
    // 14 strips of 5000 indices: 70000 in all.
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(Build(m, Strips(std::vector<uint32_t>(14, 5000))), TSSHAPE_OK);
    ASSERT_NE(m->next, nullptr);
    EXPECT_EQ(m->next->next, nullptr);
    // 13 strips fit: 65000 + 3 x 12 joins; the fourteenth does not.
    EXPECT_EQ(m->vertexCount, 65000u);
    // The second mesh holds just the fourteenth strip's 5000 vertices.
    EXPECT_EQ(m->next->vertexCount, 5000u);
    // Joins add indices but no vertices, so the vertex count is checked exactly and the index
    // count against its limit.
    EXPECT_LE(m->indexCount, 65535u);
    // The total walks the chain: 65000 + 5000.
    EXPECT_EQ(TSshape_GetVertexTotal(m), 70000u);
    TSshape_Destroy(m);
    // Destroying the head must also return the chained mesh to the pool, or one entry would stay
    // in use.
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

TEST_F(TSshapeTest, SharedVerticesAreUsedOnceUnlessSharingIsOff)
{
    ModelMesh mesh = ModelWriter_Pitch(2, 2, -1);
    // Reuses three of the quad's four vertices. With sharing these indices add nothing and the
    // count stays 4; without it each index gets its own vertex, 4 + 3 = 7.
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
    // The strips of 4 and 5 join into 11 indices over 9 vertices. A strip of n indices draws n - 2
    // triangles, so the vertex count and the triangle count are both 9.
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 0 9 0 9"));
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 1);
    TSshape_Destroy(m);
}

TEST_F(TSshapeTest, BadRecordsAreRefusedAndLeaveNothingBehind)
{
    std::vector<uint8_t> good = ModelWriter_MeshRecord(ModelWriter_Pitch(2, 2, -1));
    // Overwrites four bytes at a byte offset, low byte first. The record is taken by value, so
    // each case damages its own copy of the good one.
    auto Put = [](std::vector<uint8_t> r, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) r[at + i] = (uint8_t)(v >> (8 * i));
        return r;
    };
    // Baselines for the leak checks after the loop, taken before any refused build runs.
    uint32_t before = TSshape_GetPoolStats()->used, materials = Material_GetUsedCount();
    // Each case breaks one thing. Index 4 is the first past the quad's vertices 0 to 3, and two
    // indices cannot form a triangle. The huge values probe 32-bit arithmetic: 0xFFFFFFF0 plus 16
    // wraps to 0, and so does 0x40000000 times 4, so a bounds check done on wrapped results would
    // let them through.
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
        // Checked before the destroy, so a refused build itself must leave no parts and no chained
        // mesh. The caller still owns the allocated mesh and has to destroy it.
        EXPECT_EQ(m->partCount, 0u) << k.what;
        EXPECT_EQ(m->next, nullptr) << k.what;
        TSshape_Destroy(m);
    }
    EXPECT_EQ(TSshape_GetPoolStats()->used, before);
    EXPECT_EQ(Material_GetUsedCount(), materials);
}

TEST_F(TSshapeTest, TextureNamesReducedToBaseAndCutTo16)
{
    // Gives the first name a texture to resolve to. No texture called "plain" is created here, so
    // entry 2 has a name but a null texture.
    Texture_Create("grass", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    std::vector<uint8_t> chunk =
        ChunkWriter_StringTable({"data\\pitch/grass.dds", "C:\\art\\abcdefghijklmnopqrst.tga", "plain", "x.y.z"});
    ASSERT_EQ(TSshape_LoadTextureNames(chunk.data(), (uint32_t)chunk.size()), TSSHAPE_OK);
    ASSERT_EQ(TSshape_GetTextureNameCount(), 4u);
    // Both slash kinds end a directory part. The extension goes from the first dot, so "x.y.z"
    // becomes "x", and the twenty letters of the second name are cut after the sixteenth, "p".
    EXPECT_STREQ(TSshape_GetTextureName(0), "grass");
    EXPECT_STREQ(TSshape_GetTextureName(1), "abcdefghijklmnop");
    EXPECT_STREQ(TSshape_GetTextureName(2), "plain");
    EXPECT_STREQ(TSshape_GetTextureName(3), "x");
    EXPECT_NE(TSshape_GetTableTexture(0), nullptr);
    EXPECT_EQ(TSshape_GetTableTexture(2), nullptr);
    // A name without its terminator inside the chunk is refused.
    chunk.resize(chunk.size() - 4);
    // Shortening alone might leave a zero as the final byte, which would still end the name.
    chunk.back() = 'q';
    EXPECT_NE(TSshape_LoadTextureNames(chunk.data(), (uint32_t)chunk.size()), TSSHAPE_OK);
}

TEST_F(TSshapeTest, StripMaterialsFromDefinitionsAndIds)
{
    Texture_Create("base", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_Create("env", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    std::vector<uint8_t> names = ChunkWriter_StringTable({"base", "env"});
    // The name table has to be loaded before the build, because the mesh record refers to its
    // texture by position in it.
    ASSERT_EQ(TSshape_LoadTextureNames(names.data(), (uint32_t)names.size()), TSSHAPE_OK);
    ModelMesh mesh = Strips({4, 4});
    mesh.texture = 0;
    std::vector<uint8_t> record = ModelWriter_MeshRecord(mesh);
    std::vector<uint8_t> defs = ModelWriter_MaterialChunk({{{3, 1, 1}, {5, 1, 1}}});
    // One id per strip: the first takes definition 0, and -1 gives the second no definition,
    // leaving it a plain single-layer material.
    std::vector<uint8_t> ids = ModelWriter_MaterialIdChunk({{0, -1}});
    uint32_t idSize = 0;
    const uint8_t *idRecord = Material_FindIdRecord(ids.data(), (uint32_t)ids.size(), 0, &idSize);
    ASSERT_NE(idRecord, nullptr);
    TSshape *m = TSshape_Alloc();
    ASSERT_EQ(TSshape_Build(m, record.data(), (uint32_t)record.size(), defs.data(), (uint32_t)defs.size(), idRecord,
                            idSize, nullptr, nullptr, nullptr, 0),
              TSSHAPE_OK);
    // The strips use different materials, so each has its own entry, in strip order.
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

TEST_F(TSshapeTest, CopiesOfAChainShareOrOwnArraysBuffersAndMaterials)
{
    // Buffers are duplicated when the arrays are. Without kept arrays there is nothing to fill a
    // new buffer from, so the third case expects shared buffers although shareArrays is 0.
    struct Case {
        const char *what;
        uint32_t buildFlags;
        int shareArrays, shareMaterials;
        bool ownBuffers, hasArrays, sharedArrays;
    } cases[] = {
        {"kept arrays copied", TSSHAPE_BUILD_KEEP_ARRAYS, 0, 0, true, true, false},
        {"kept arrays shared", TSSHAPE_BUILD_KEEP_ARRAYS, 1, 1, false, true, true},
        {"arrays not kept", 0, 0, 1, false, false, false},
    };
    const int live = GpuNull_GetLiveResources(gpu);
    for (const Case &k : cases) {
        // A chain of two meshes.
        TSshape *src = TSshape_Alloc();
        TSshape *second = TSshape_Alloc();
        ASSERT_EQ(Build(src, Strips({4, 5}), k.buildFlags), TSSHAPE_OK);
        ASSERT_EQ(Build(second, ModelWriter_Pitch(2, 2, -1), k.buildFlags), TSSHAPE_OK);
        // Linked by hand; nine vertices fit one mesh, so next was free. From here destroying src
        // also releases second.
        src->next = second;
        const Vector4 constant{1, 2, 3, 4};
        // Set once on the head, yet the loop below expects the constant on each copied mesh.
        TSshape_SetPixelConstants(src, &constant, 1);
        if (k.hasArrays) src->flags |= TSSHAPE_DIRTY; // a dirty source is filled first
        TSshape *copy = TSshape_Copy(src, k.shareArrays, k.shareMaterials);
        ASSERT_NE(copy, nullptr) << k.what;
        EXPECT_EQ(src->flags & TSSHAPE_DIRTY, 0u) << k.what;
        // Walks the copy in step with the source. It must be null when the source ends, which
        // proves the chains are equally long.
        TSshape *c = copy;
        for (TSshape *m = src; m; m = m->next, c = c->next) {
            ASSERT_NE(c, nullptr) << k.what;
            EXPECT_EQ(c->flags & TSSHAPE_DIRTY, 0u) << k.what;
            EXPECT_EQ(c->vertexCount, m->vertexCount) << k.what;
            EXPECT_EQ(c->indexCount, m->indexCount) << k.what;
            EXPECT_EQ(c->pixelConstantCount, 1u) << k.what;
            EXPECT_EQ(c->pixelConstants[0].w, 4.0f) << k.what;
            ASSERT_EQ(c->partCount, m->partCount) << k.what;
            // Strip lists are separate in each case, whatever the sharing arguments say.
            EXPECT_NE(c->parts[0].strips, m->parts[0].strips) << k.what;
            EXPECT_EQ(c->parts[0].strips[0].indexCount, m->parts[0].strips[0].indexCount) << k.what;
            if (k.shareMaterials) EXPECT_EQ(c->parts[0].material, m->parts[0].material) << k.what;
            else {
                EXPECT_NE(c->parts[0].material, m->parts[0].material) << k.what;
                // An unshared material is a different record with equal contents.
                EXPECT_TRUE(Material_Equal(c->parts[0].material, m->parts[0].material)) << k.what;
            }
            EXPECT_EQ(c->vertexBuffer != m->vertexBuffer, k.ownBuffers) << k.what;
            EXPECT_EQ(c->vertexData != nullptr, k.hasArrays) << k.what;
            if (k.hasArrays) {
                EXPECT_EQ(c->vertexData == m->vertexData, k.sharedArrays) << k.what;
                EXPECT_EQ(0, memcmp(c->vertexData->object, m->vertexData->object,
                                    m->vertexCount * sizeof(TSshapeSourceVertex)))
                    << k.what;
            }
        }
        EXPECT_EQ(c, nullptr) << k.what;
        // The copy outlives its source and draws on its own.
        TSshape_Destroy(src);
        Clear();
        TSshape_Draw(copy, 0, 1);
        EXPECT_EQ(Count("DrawIndexedPrimitive"), 1) << k.what;
        TSshape_Destroy(copy);
        EXPECT_EQ(TSshape_GetPoolStats()->used, 0u) << k.what;
        // Back at the count taken before the loop, so neither destroy left a device resource alive
        // or released a shared one too early.
        EXPECT_EQ(GpuNull_GetLiveResources(gpu), live) << k.what;
    }
}

TEST_F(TSshapeTest, LockedVerticesReadAndWriteTheDeviceBuffer)
{
    ModelMesh pitch = ModelWriter_Pitch(2, 2, -1, 0xFF102030u);
    struct Case {
        const char *what;
        uint32_t buildFlags;
        // A plain mesh's device vertices carry no normal, so it reads back as 0; a lit build
        // stores it and returns 1.
        float normalY; // of the pitch's upward normal as read back
    } cases[] = {{"plain", 0, 0.0f}, {"lit", TSSHAPE_BUILD_LIT, 1.0f}};
    for (const Case &k : cases) {
        TSshape *m = TSshape_Alloc();
        ASSERT_EQ(Build(m, pitch, k.buildFlags | TSSHAPE_BUILD_KEEP_ARRAYS), TSSHAPE_OK) << k.what;
        ASSERT_NE(m->vertexData, nullptr) << k.what;
        ASSERT_EQ(TSshape_LockVertices(m), 0) << k.what;
        // The lock is module-wide and returns 1 when held, even for the same mesh. It also opens
        // the mesh, so the getters below need no TSshape_Open.
        EXPECT_EQ(TSshape_LockVertices(m), 1) << k.what; // one at a time
        EXPECT_EQ(TSshape_GetVertexCount(), 4u) << k.what; // the mesh is open
        TSshapeSourceVertex v;
        for (uint32_t i = 0; i < 4; ++i) {
            ASSERT_EQ(TSshape_GetVertex(&v, i), 0) << k.what;
            // The kept array is the reference that the values read from the device buffer are
            // compared with.
            const TSshapeSourceVertex &cpu = ((const TSshapeSourceVertex *)m->vertexData->object)[i];
            EXPECT_EQ(v.x, cpu.x) << k.what;
            EXPECT_EQ(v.z, cpu.z) << k.what;
            EXPECT_EQ(v.u, cpu.u) << k.what;
            EXPECT_EQ(v.v, cpu.v) << k.what;
            EXPECT_EQ(v.colour, 0xFF102030u) << k.what;
            EXPECT_EQ(v.ny, k.normalY) << k.what;
        }
        // Index 4 equals the vertex count, the first one out of range; reads and writes both
        // refuse it with 1.
        EXPECT_EQ(TSshape_GetVertex(&v, 4), 1) << k.what;
        TSshapeSourceVertex edit{5, 6, 7, 0, 1, 0, 0x80FF00FFu, 0.25f, 0.75f};
        EXPECT_EQ(TSshape_SetVertex(2, &edit), 0) << k.what;
        EXPECT_EQ(TSshape_SetVertex(4, &edit), 1) << k.what;
        ASSERT_EQ(TSshape_GetVertex(&v, 2), 0) << k.what;
        // The edited values are exact in binary floating point, so plain equality holds after the
        // round trip.
        EXPECT_EQ(v.x, 5.0f);
        EXPECT_EQ(v.y, 6.0f);
        EXPECT_EQ(v.z, 7.0f);
        EXPECT_EQ(v.colour, 0x80FF00FFu);
        EXPECT_EQ(v.u, 0.25f);
        EXPECT_EQ(v.v, 0.75f);
        ASSERT_EQ(TSshape_GetVertex(&v, 3), 0) << k.what; // the neighbour is untouched
        EXPECT_EQ(v.colour, 0xFF102030u) << k.what;
        TSshape_UnlockVertices();
        // Unlocking also closes the mesh: reads fail and the count drops to 0.
        EXPECT_EQ(TSshape_GetVertex(&v, 0), 1) << k.what;
        EXPECT_EQ(TSshape_GetVertexCount(), 0u) << k.what; // closed
        TSshape_Destroy(m);
    }
    EXPECT_EQ(TSshape_LockVertices(nullptr), 1);
}

TEST_F(TSshapeTest, HoldersCountReferences)
{
    int object = 0;
    EXPECT_EQ(TSshape_NewHolder(nullptr), nullptr);
    TSshapeHolder *h = TSshape_NewHolder(&object);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->references, 1u);
    EXPECT_EQ(h->owned, 1u);
    TSshape_HolderAddRef(h);
    // The new holder's reference plus the added one make two, so this release returns null and the
    // object stays in use.
    EXPECT_EQ(TSshape_HolderRelease(h), nullptr);
    // The last release hands the object back to the caller instead of freeing it, which is why a
    // stack variable can serve here.
    EXPECT_EQ(TSshape_HolderRelease(h), &object); // freed with its last reference
    // A holder inside a blob is not owned and stays.
    TSshapeHolder inBlob{&object, 1, 0};
    EXPECT_EQ(TSshape_HolderRelease(&inBlob), &object);
    EXPECT_EQ(inBlob.references, 0u);
}

} // namespace

namespace {

TEST_F(TSshapeTest, MeshesShutDownAfterTheMaterialModuleTouchNothingFreed)
{
    // The engine starts meshes before materials, so their shutdowns run the
    // other way round.
    TSshape *m = TSshape_Alloc();
    // The mesh is left undestroyed, so TSshape_DeInit finds it live after the material module has
    // gone.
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
        // Frame arrays hold three floats per vertex, x, y, z, so 3 * i + 1 is y. Binormal (1, 0,
        // 0) cross tangent (0, 0, -1) gives (0, 1, 0), the frame normal expected below.
        EXPECT_FLOAT_EQ(m->binormals[3 * i], 1.0f) << i;
        EXPECT_EQ(m->binormals[3 * i + 1], 0.0f) << i;
        EXPECT_FLOAT_EQ(m->tangents[3 * i + 2], -1.0f) << i;
        EXPECT_EQ(m->tangents[3 * i + 1], 0.0f) << i;
        EXPECT_FLOAT_EQ(m->frameNormals[3 * i + 1], 1.0f) << i;
    }
    TSshape_Destroy(m);
}

} // namespace
