// Pre-processed blobs: relocation checks, typed objects, meshes restored.
#include "tests/Core/scene/SceneFixture.h"

#include "tools/model/ModelWriter.h"

#include <cstring>

namespace {

class PreProcTest : public SceneFixture {};

void Put(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

uint32_t Word(const std::vector<uint8_t> &b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

TEST_F(PreProcTest, BlobWithoutFixupsOrObjectsKeepsItsDataAndCallsNothing)
{
    BlobWriter w;
    uint32_t at = w.Alloc(32);
    for (uint32_t i = 0; i < 8; ++i) w.Put32(at + 4 * i, 0x1000 + i);
    const uint32_t words[5] = {7, 8, 9, 10, 11};
    std::vector<uint8_t> blob = w.Finish(words);
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    EXPECT_EQ(PreProc_GetDataSize(&image), 32u);
    EXPECT_EQ(PreProc_GetDataStart(&image), blob.data());
    EXPECT_EQ(Word(blob, 8), 0x1002u); // the real first 16 bytes are back
    EXPECT_EQ(PreProc_GetWord(&image, 0), 7u);
    EXPECT_EQ(PreProc_GetWord(&image, 4), 11u);
    EXPECT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    PreProc_Release(&image);
}

TEST_F(PreProcTest, MeshBlobRestoresANativeMeshWithItsMaterialTexture)
{
    TextureRecord *grass = Texture_Create("grass", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "grass", TSSHAPE_LIT);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 1), PREPROC_OK);
    ASSERT_EQ(image.objectCount, 3u);
    TSshape *mesh = (TSshape *)image.objects[2];
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount, 24u);
    EXPECT_EQ(mesh->stripCount, 6u);
    EXPECT_EQ(Material_GetLayer(TSshape_GetMaterial(mesh, 0), 0)->texture, grass);
    Clear();
    TSshape_Draw(mesh, 0, 1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 6);
    TSshape_Destroy(mesh);
    PreProc_Release(&image);
}

TEST_F(PreProcTest, BadImagesAreRefusedUntouched)
{
    BlobWriter w;
    ModelWriter_BlobMesh(w, ModelWriter_Pitch(1, 1, 0), "grass", 0);
    const std::vector<uint8_t> good = w.Finish();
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
        std::vector<uint8_t> before = blob;
        PreProcImage image;
        EXPECT_NE(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << k.what;
        EXPECT_EQ(blob, before) << k.what;
    }
    std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    PreProcImage image;
    EXPECT_NE(PreProc_Relocate(cut.data(), (uint32_t)cut.size(), &image), PREPROC_OK);
}

TEST_F(PreProcTest, InconsistentMeshRecordsAreRefusedByTheirOwner)
{
    BlobWriter w;
    uint32_t shape = ModelWriter_BlobMesh(w, ModelWriter_Pitch(1, 1, 0), "grass", 0);
    const std::vector<uint8_t> good = w.Finish();
    uint32_t t = Word(good, 8);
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
        Put(blob, k.at < 16 ? t + k.at : k.at, k.value);
        PreProcImage image;
        ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << k.what;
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
    w.Object(at, PREPROC_SKIN);
    std::vector<uint8_t> blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    EXPECT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_NO_CALLBACK);
    PreProc_Release(&image);
}

} // namespace
