// Pre-processed blobs: relocation checks, typed objects, meshes restored.
#include "tests/Core/scene/SceneFixture.h"

#include "tools/model/ModelWriter.h"

#include <cstring>

namespace {

// Adds nothing to the scene fixture; it gives these tests a suite name of their own.
class PreProcTest : public SceneFixture {};

// Writes the lowest byte first whatever the host's own order, matching Word below.
void Put(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

uint32_t Word(const std::vector<uint8_t> &b, size_t at)
{
    // The top byte is widened before its shift: a byte of 0x80 or more shifted by 24 would not fit
    // a signed int. The bytes 02 10 00 00 read as 0x1002.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

TEST_F(PreProcTest, BlobWithoutFixupsOrObjectsKeepsItsDataAndCallsNothing)
{
    BlobWriter w;
    uint32_t at = w.Alloc(32);
    // Gives each word a value of its own, so data put back in the wrong place would show.
    for (uint32_t i = 0; i < 8; ++i) w.Put32(at + 4 * i, 0x1000 + i);
    const uint32_t words[5] = {7, 8, 9, 10, 11};
    // The five words travel in the trailer, apart from the 32 bytes of data, and are read back by
    // index 0 to 4.
    std::vector<uint8_t> blob = w.Finish(words);
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    EXPECT_EQ(PreProc_GetDataSize(&image), 32u);
    // Relocation works in place: the data starts at the caller's own buffer, which must therefore
    // outlive the image.
    EXPECT_EQ(PreProc_GetDataStart(&image), blob.data());
    // In the finished blob, byte 8 holds the trailer's offset. After relocation the third data
    // word, 0x1000 + 2, has to be there instead.
    EXPECT_EQ(Word(blob, 8), 0x1002u); // the real first 16 bytes are back
    EXPECT_EQ(PreProc_GetWord(&image, 0), 7u);
    EXPECT_EQ(PreProc_GetWord(&image, 4), 11u);
    EXPECT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    PreProc_Release(&image);
}

TEST_F(PreProcTest, MeshBlobRestoresANativeMeshWithItsMaterialTexture)
{
    // Created before the blob is restored, so that the material's texture name finds a record to
    // bind to.
    TextureRecord *grass = Texture_Create("grass", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "grass", TSSHAPE_LIT);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    // One mesh brings three objects, its material, its layer and then itself, which puts the mesh
    // at index 2.
    ASSERT_EQ(image.objectCount, 3u);
    TSshape *mesh = (TSshape *)image.objects[2];
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount, 24u);
    EXPECT_EQ(mesh->stripCount, 6u);
    EXPECT_EQ(Material_GetLayer(TSshape_GetMaterial(mesh, 0), 0)->texture, grass);
    Clear();
    TSshape_Draw(mesh, 0, 1);
    // One call for each of the box's six strips.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 6);
    PreProc_Release(&image);
}

// The release destroys the meshes nobody took out of the table; a mesh
// taken over stays its new owner's.
TEST_F(PreProcTest, ReleaseDestroysTheMeshesNobodyTook)
{
    BlobWriter w;
    const uint32_t first = ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "grass", TSSHAPE_LIT);
    ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "grass", TSSHAPE_LIT);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 2u);
    // Taking clears the table's slot, so the release below passes this mesh by and the caller has
    // to destroy it.
    TSshape *kept = (TSshape *)PreProc_TakeObject(&image, first, PREPROC_MESH);
    ASSERT_NE(kept, nullptr);
    PreProc_Release(&image);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 1u);
    // The vertex count is still readable, so the mesh outlived the release.
    EXPECT_EQ(kept->vertexCount, 24u);
    TSshape_Destroy(kept);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

// Every refusal has to come before the first write. Half the fixups applied would leave a buffer
// that is neither file nor memory image.
TEST_F(PreProcTest, BadImagesAreRefusedUntouched)
{
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Pitch(1, 1, 0), "grass", 0);
    const std::vector<uint8_t> good = w.Finish();
    // The word at 8 is the trailer's offset. The trailer opens with a copy of the first 16 data
    // bytes, followed by the data size at +16; the fixup table lies at +56.
    uint32_t t = Word(good, 8);
    uint32_t fixups = t + 56;
    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"trailer past the block", 8, (uint32_t)good.size()},
        {"trailer offset unaligned", 8, t - 2},
        {"data size differs", t + 16, t - 4},
        {"object table past the data", t + 36, t - 8},
        {"fixup table inside the data", t + 44, 16},
        {"fixup count past the block", t + 40, 100000},
        {"fixup past the data", fixups, t},
        {"fixup unaligned", fixups, 13},
        {"fixed-up offset past the data", 12, 0x7FFFFFFF}, // the mesh's parts pointer
    };
    for (const Case &k : cases) {
        std::vector<uint8_t> blob = good;
        // Bytes 0..15 are read from the trailer's copy.
        Put(blob, k.at < 16 && k.at != 8 ? t + k.at : k.at, k.value);
        // Taken after the defect is put in, so the comparison shows what relocation alone did.
        std::vector<uint8_t> before = blob;
        PreProcImage image;
        EXPECT_NE(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << k.what;
        EXPECT_EQ(blob, before) << k.what;
    }
    // Long enough to hold the trailer's offset at 8, but the trailer it names is gone.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    PreProcImage image;
    EXPECT_NE(PreProc_Relocate(cut.data(), (uint32_t)cut.size(), &image), PREPROC_OK);
}

// These blobs relocate without complaint, because the defects lie in counts and pointers that only
// the mesh reader understands.
TEST_F(PreProcTest, InconsistentMeshRecordsAreRefusedByTheirOwner)
{
    BlobWriter w;
    uint32_t shape = ModelWriter_BlobMesh(w, ModelWriter_Pitch(1, 1, 0), "grass", 0);
    const std::vector<uint8_t> good = w.Finish();
    uint32_t t = Word(good, 8);
    // The mesh record takes 208 bytes.
    uint32_t part = shape + 208; // the writer lays the part right after the mesh
    struct Case {
        const char *what;
        uint32_t at;
        uint32_t value;
    } cases[] = {
        {"vertex count past the array", shape + 196, 1000},
        {"index count past the array", shape + 44, 5000},
        {"part count past the data", shape + 8, 200},
        {"strip count past the data", part + 4, 5000},
        {"pointer word not listed as a fixup", part + 36 + 368, 4}, // a material extra-texture name
    };
    for (const Case &k : cases) {
        std::vector<uint8_t> blob = good;
        // The mesh starts at offset 0, so its part count at 8 falls into the head and has to be
        // changed in the trailer's copy. Here 8 means the mesh's word, not the trailer's offset,
        // and needs no exception.
        Put(blob, k.at < 16 ? t + k.at : k.at, k.value);
        PreProcImage image;
        ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << k.what;
        // Compared with the count after the refusal, to show that a mesh given up half way returns
        // its record.
        uint32_t used = TSshape_GetPoolStats()->used;
        EXPECT_EQ(TSshape_ReadBlobMesh(&image, shape), nullptr) << k.what;
        EXPECT_EQ(TSshape_GetPoolStats()->used, used) << k.what;
        PreProc_Release(&image);
    }
}

TEST_F(PreProcTest, ObjectOfATypeNobodyRestoresIsRefused)
{
    BlobWriter w;
    uint32_t at = w.Alloc(16);
    // The type is one past the last known one. Relocation lets it through, and creating the
    // objects is what fails.
    w.Object(at, PREPROC_TYPE_COUNT); // past the known types
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    EXPECT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_NO_CALLBACK);
    PreProc_Release(&image);
}

// A blob of three lit meshes: A (listed) chained to B (not listed), and C
// (listed).
struct ThreeMeshes {
    // Filled by the constructor but not finished, so that a test can still redirect a pointer.
    BlobWriter w;
    uint32_t a, b, c;
    ThreeMeshes()
    {
        a = ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "grass", TSSHAPE_LIT);
        // Not listed in the object table, so it is reached through A alone. The colours let a
        // later test tell B's vertices from C's.
        b = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0, 0xFF00FF00u), "grass", TSSHAPE_LIT, false);
        c = ModelWriter_BlobMesh(w, ModelWriter_Pitch(4, 4, 0, 0xFF0000FFu), "grass", TSSHAPE_LIT);
        // The word at +4 of a mesh is the next one in its chain.
        w.Pointer(a + 4, b);
    }
};

TEST_F(PreProcTest, ChainedBlobMeshesAreReadAsOneChain)
{
    ThreeMeshes t;
    std::vector<uint8_t> blob = t.w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    // Read straight from the record, without creating the table's objects first.
    TSshape *chain = (TSshape *)TSshape_ReadBlobMesh(&image, t.a);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->vertexCount, 24u);
    EXPECT_EQ(chain->next->vertexCount, 4u);
    EXPECT_EQ(chain->next->next, nullptr);
    // The count runs along the whole chain.
    EXPECT_EQ(TSshape_GetMaterialCount(chain), 2u); // one part each
    TSshape_Destroy(chain);
    PreProc_Release(&image);

    // A chain that comes back on itself is refused, leaving nothing.
    ThreeMeshes loop;
    // B's next now names B itself, while A still leads to B, so the loop is met at the second
    // mesh.
    loop.w.Pointer(loop.b + 4, loop.b);
    blob = loop.w.Finish();
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    EXPECT_EQ(TSshape_ReadBlobMesh(&image, loop.a), nullptr);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
    PreProc_Release(&image);
}

// Created with batching on, the three meshes share one vertex buffer, each at its own base. The
// buffer must live as long as one of them does.
TEST_F(PreProcTest, OneBlobBatchSharesOneVertexBuffer)
{
    // Counted first, so the end of the test can show that the device holds nothing extra.
    const int live = GpuNull_GetLiveResources(gpu);
    ThreeMeshes t;
    std::vector<uint8_t> blob = t.w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    // Objects: A's material and layer, A, then C's material, layer and C.
    TSshape *a = (TSshape *)image.objects[2], *c = (TSshape *)image.objects[5];
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    TSshape *b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(TSshape_GetBatchCount(), 1u);
    for (TSshape *m : {a, b, c}) {
        EXPECT_NE(m->flags & TSSHAPE_BATCHED, 0u);
        // Compares the device object behind the buffer, which is what sharing means here.
        EXPECT_EQ(m->vertexBuffer->object, a->vertexBuffer->object);
    }
    // In restore order: A's 24 vertices, B's 4, then C's.
    EXPECT_EQ(a->baseVertex, 0u);
    EXPECT_EQ(b->baseVertex, 24u);
    // 24 + 4 = 28: B counts although it is not in the object table.
    EXPECT_EQ(c->baseVertex, 28u);
    Clear();
    TSshape_Draw(c, 0, 1);
    // Primitive type 5 is a triangle strip; then come base vertex 28, lowest index 0, 4 vertices,
    // start index 0 and 2 triangles. The indices stay relative to the mesh, and the base does the
    // shifting.
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 28 0 4 0 2"));
    // Each mesh's vertices lie at its base in the shared buffer.
    for (auto [m, colour] : {std::pair{b, 0xFF00FF00u}, std::pair{c, 0xFF0000FFu}}) {
        ASSERT_EQ(TSshape_LockVertices(m), 0);
        TSshapeSourceVertex v;
        // Reads from the mesh locked just before, with the index counted from that mesh's own
        // base.
        ASSERT_EQ(TSshape_GetVertex(&v, 3), 0);
        EXPECT_EQ(v.colour, colour);
        TSshape_UnlockVertices();
    }
    // The shared buffer goes with the last mesh holding it.
    image.objects[2] = image.objects[5] = nullptr; // destroyed here, not by the release
    // Destroys B along with A, as it is chained to it; C still holds the batch.
    TSshape_Destroy(a);
    EXPECT_EQ(TSshape_GetBatchCount(), 1u);
    TSshape_Destroy(c);
    EXPECT_EQ(TSshape_GetBatchCount(), 0u);
    EXPECT_EQ(GpuNull_GetLiveResources(gpu), live);
    PreProc_Release(&image);
}

// Meshes fall back to buffers of their own in two cases: batching was asked for but no record is
// free, or it was not asked for.
TEST_F(PreProcTest, WithoutABatchOrAFreeRecordMeshesOwnTheirBuffers)
{
    ThreeMeshes t;
    std::vector<uint8_t> blob = t.w.Finish();
    // Two batch records by default: two blobs hold them, the third has none.
    std::vector<std::vector<uint8_t>> copies(4, blob);
    PreProcImage images[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(PreProc_Relocate(copies[i].data(), (uint32_t)copies[i].size(), &images[i]), PREPROC_OK);
        // Images 0 to 2 ask for a batch and image 3 does not.
        ASSERT_EQ(PreProc_CreateObjects(&images[i], i < 3), PREPROC_OK);
    }
    EXPECT_EQ(TSshape_GetBatchCount(), 2u);
    for (int i = 2; i < 4; ++i) {
        TSshape *a = (TSshape *)images[i].objects[2], *c = (TSshape *)images[i].objects[5];
        EXPECT_EQ(a->flags & TSSHAPE_BATCHED, 0u) << i;
        EXPECT_NE(a->vertexBuffer->object, c->vertexBuffer->object) << i;
        // In a shared buffer this would be 28.
        EXPECT_EQ(c->baseVertex, 0u) << i;
    }
    for (PreProcImage &image : images) PreProc_Release(&image);
    EXPECT_EQ(TSshape_GetBatchCount(), 0u);
}

// A material in a blob may point to a shader record. Known fixed-function ones become the matching
// native shader, others make the whole mesh fail.
TEST_F(PreProcTest, BlobShaderPointersNameFixedFunctionShaders)
{
    struct Case {
        const char *what;
        uint32_t field; // 12 vertex, 16 pixel
        // The formats are Direct3D vertex format bits: 0x152 is position 0x2, normal 0x10, diffuse
        // 0x40 and one texture set 0x100; 0x142 is the same without the normal.
        uint32_t isVertex, format, fixedFunction;
        bool ok;
        ShaderRecord *vertex;
    } cases[] = {
        {"lit vertex format", 12, 1, 0x152, 1, true, gShaderFvfMesh},
        {"world vertex format", 12, 1, 0x142, 1, true, gShaderFvfWorld},
        {"fixed-function pixel", 16, 0, 0, 1, true, nullptr},
        {"unknown vertex format", 12, 1, 0x1, 1, false, nullptr},
        {"bytecode shader", 12, 1, 0, 0, false, nullptr},
        {"pixel record as vertex shader", 12, 0, 0, 1, false, nullptr},
    };
    for (const Case &k : cases) {
        BlobWriter w;
        ModelMesh pitch = ModelWriter_Pitch(1, 1, 0);
        uint32_t shape = ModelWriter_BlobMesh(w, pitch, "grass", TSSHAPE_LIT);
        // Skips the 208-byte mesh record, 20 bytes of part header and 16 bytes for each strip.
        // With one strip the material lies 244 bytes past the mesh.
        uint32_t material = shape + 208 + 20 + 16 * (uint32_t)pitch.strips.size();
        uint32_t record = w.Alloc(28);
        w.Put32(record + 4, k.isVertex);
        w.Put32(record + 12, k.format);
        w.Put32(record + 24, k.fixedFunction);
        // Listed as a fixup like any other pointer, so relocation succeeds in every case and the
        // mesh reader decides.
        w.Pointer(material + k.field, record);
        std::vector<uint8_t> blob = w.Finish();
        PreProcImage image;
        ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << k.what;
        TSshape *m = (TSshape *)TSshape_ReadBlobMesh(&image, shape);
        EXPECT_EQ(m != nullptr, k.ok) << k.what;
        if (m) {
            EXPECT_EQ(TSshape_GetMaterial(m, 0)->vertexShader, k.vertex) << k.what;
            // A fixed-function pixel shader is stored as null, the same as having none.
            EXPECT_EQ(TSshape_GetMaterial(m, 0)->pixelShader, nullptr) << k.what;
        }
        TSshape_Destroy(m);
        PreProc_Release(&image);
    }
}

} // namespace
