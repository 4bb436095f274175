// Toon skins and skinned models on the recording device with the default
// data's shaders and ramps: the figure fixture built from its chunk file,
// influences cut to three, batches split at 16 bones, hair slots, reference
// counts of skins and skeletons, the outline pass and refused records.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/system/System.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/common/ChunkWriter.h"
#include "tools/model/ModelWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace {

// Builds skinned models from chunk files and from blobs, then checks the records they become,
// their reference counts and the device calls that drawing makes. A test describes a model as
// plain source data, a writer turns it into bytes, Load or LoadBlob makes the model, and Count or
// Has looks in the log after a draw. The textures must exist before a model is loaded, because
// slots find them by name. Several tests end by checking that the skin and skeleton pools are
// empty, which shows that every reference was given back.
class SkinTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles(TestPaths_BuildFile("bin/data"));
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        for (const char *name : {"kit", "face", "hair"})
            ASSERT_NE(Texture_Create(name, 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        // Drops the calls made by creating the textures, which came after the base fixture had
        // cleared the log.
        Clear();
    }
    void TearDown() override
    {
        SceneFixture::TearDown();
        // The folder goes back to null after the engine has stopped, so the next fixture does not
        // start with this one's path.
        File_SetDataFolder(nullptr);
    }
    // Kept apart from SetUp so that a test can start the file modules on a folder of its own. The
    // folder is set before the modules that use it are started.
    void StartFiles(const std::string &folder)
    {
        File_SetDataFolder(folder.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
    }

    SmodelRecord *Load(const SkinnedModelFile &f, uint32_t flags = TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_KEEP_ARRAYS)
    {
        // The file image is kept in the member, so its bytes outlive this call; a second Load
        // replaces them. The default flags keep the vertex and index arrays, without which a skin
        // cannot be copied.
        image = ModelWriter_SkinnedFile(f);
        return Smodel_LoadFromChunks(image.data(), (uint32_t)image.size(), flags);
    }
    std::vector<uint8_t> image;
};

// A skin of one strip per bone list: strip i has one vertex per bone.
SkinnedModelFile Strips(const std::vector<std::vector<uint32_t>> &boneLists, uint32_t boneCount = 20)
{
    // The strips all go into one skin and use texture 0, so they share a slot and how they are
    // divided into batches depends on their bones alone.
    SkinnedModelFile f;
    f.textures = {"kit"};
    for (uint32_t b = 0; b < boneCount; ++b) {
        SkinBoneSource bone;
        bone.name = "b" + std::to_string(b);
        f.bones.push_back(bone);
    }
    SkinSourceMesh mesh;
    for (const auto &bones : boneLists) {
        SkinSourceStrip strip;
        strip.texture = 0;
        // A strip needs three vertices to draw a triangle, so short lists are gone through again:
        // {7} gives three vertices on bone 7. A list must name at least one bone, as the index is
        // taken modulo its size.
        for (size_t i = 0; i < bones.size() || strip.ordinals.size() < 3; ++i) {
            SkinSourceVertex v{};
            // The running number as x makes each vertex different, otherwise vertices on the same
            // bone would be merged.
            v.x = (float)mesh.vertices.size();
            v.a = 255;
            v.influences = {{bones[i % bones.size()], 1.0f}};
            strip.ordinals.push_back((uint32_t)mesh.vertices.size());
            mesh.vertices.push_back(v);
        }
        mesh.strips.push_back(strip);
    }
    f.skins = {mesh};
    return f;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> r;
    for (uint32_t i = 0; i < count; ++i) r.push_back(first + i);
    return r;
}

TEST_F(SkinTest, ToonResourcesComeFromTheDefaultData)
{
    ASSERT_EQ(Skin_LoadToonResources(), 1);
    ASSERT_NE(Skin_GetToonTexture(0), nullptr);
    EXPECT_EQ(Texture_Find("ToonWhite"), Skin_GetToonTexture(0));
    EXPECT_EQ(Texture_Find("ToonHair"), Skin_GetToonTexture(1));
    // Loading the ramps must leave the archive closed again.
    EXPECT_FALSE(BigFile_IsOpen());
}

TEST_F(SkinTest, UnloadedRampsAreGivenBackAndReadAgain)
{
    ASSERT_EQ(Skin_LoadToonResources(), 1);
    // Taken with both ramps loaded, so unloading has to lower it by exactly two and loading again
    // has to bring it back to the same value.
    const uint32_t used = Texture_GetPoolStats()->usedCount;
    Skin_UnloadToonResources();
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, used - 2);
    EXPECT_EQ(Texture_Find("ToonWhite"), nullptr);
    EXPECT_EQ(Skin_GetToonTexture(1), nullptr);
    ASSERT_EQ(Skin_LoadToonResources(), 1);
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, used);
    EXPECT_EQ(Texture_Find("ToonHair"), Skin_GetToonTexture(1));
}

TEST_F(SkinTest, AMissingRampArchiveIsTriedAgainAtTheNextDraw)
{
    TestTempDir dir;
    TestEngine_Stop();
    // The base class's SetUp is called because this class's own would point the files at the built
    // data, where the ramps exist.
    SceneFixture::SetUp();
    StartFiles(dir.path);
    DDS_Parser_Init(nullptr);
    ASSERT_EQ(Smodel_Init(nullptr), 0);
    // The failure must not be remembered: once the archive has been copied into the folder, the
    // same call succeeds without a restart.
    EXPECT_EQ(Skin_LoadToonResources(), 0);
    EXPECT_EQ(Skin_GetToonTexture(0), nullptr);
    std::filesystem::create_directories(dir.File("toon"));
    std::filesystem::copy_file(TestPaths_BuildFile("bin/data/toon/toon.big"), dir.File("toon/toon.big"));
    EXPECT_EQ(Skin_LoadToonResources(), 1);
    EXPECT_NE(Skin_GetToonTexture(1), nullptr);
}

TEST_F(SkinTest, FigureBuildsSlotsBatchesAndJoinedStrips)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(Smodel_GetSkinCount(m), 3u);
    EXPECT_EQ(Skeleton_GetBoneCount(Smodel_GetSkeleton(m)), 5u);
    EXPECT_EQ(Smodel_GetLighting(m), 255u);
    SkinRecord *body = Smodel_GetSkin(m, 0);
    ASSERT_EQ(Skin_GetTextureCount(body), 1u);
    EXPECT_STREQ(Skin_GetTextureName(body, 0), "kit");
    EXPECT_EQ(Skin_GetTexture(body, 0), Texture_Find("kit"));
    const SkinSlot &slot = body->slots[0];
    ASSERT_EQ(slot.batchCount, 1u);
    const SkinBatch *batch = (const SkinBatch *)slot.batches->object;
    EXPECT_EQ(batch->paletteSize, 3u);
    // A palette lists the bones a batch uses, and the lookup turns a bone index into its place
    // there. Bone 3 is in place 1, while bone 2 is not used by the body and gives -1.
    EXPECT_EQ(Skin_FindPaletteSlot(batch, 3), 1);
    EXPECT_EQ(Skin_FindPaletteSlot(batch, 2), -1);
    // Eighteen strips of four joined with two repeated indices between each.
    ASSERT_EQ(batch->stripCount, 1u);
    // That is 72 + 34 = 106 indices, the number Skin_GetIndexCount gives further down.
    EXPECT_EQ(batch->strips[0].indexCount, 18u * 4 + 17 * 2);
    // Eighteen strips of four use 72 vertices; the joins repeat indices and add no vertices.
    EXPECT_EQ(body->vertexCount, 72u);
    EXPECT_TRUE(body->flags & SKIN_NORMALS);
    SkinRecord *hair = Smodel_GetSkin(m, 2);
    ASSERT_EQ(Skin_GetTextureCount(hair), 2u);
    EXPECT_EQ(Skin_GetTexture(hair, 1), nullptr);
    EXPECT_STREQ(Skin_GetTextureName(hair, 1), "");
    // The calls that follow name no skin and work on the one opened here, so each open needs its
    // close.
    ASSERT_EQ(Skin_Open(body), 0);
    EXPECT_EQ(Skin_GetIndexCount(), 106u);
    EXPECT_EQ(Skin_FindSlotOfIndex(50), 0u);
    // A vertex stores a place in the batch's palette, not the index of a bone.
    EXPECT_EQ(Skin_GetVertex(0)->slot[0], 0);
    Skin_Close();
}

TEST_F(SkinTest, InfluencesAreCutToThreeAndRenormalised)
{
    SkinnedModelFile f = Strips({{0, 1, 2}});
    // The first three weights add up to 0.8 and are divided by that: 0.4 becomes 0.5 and each 0.2
    // becomes 0.25.
    f.skins[0].vertices[0].influences = {{4, 0.4f}, {5, 0.2f}, {6, 0.2f}, {7, 0.2f}};
    f.skins[0].vertices[1].influences = {};
    SmodelRecord *m = Load(f);
    ASSERT_NE(m, nullptr);
    SkinRecord *skin = Smodel_GetSkin(m, 0);
    const SkinBatch *batch = (const SkinBatch *)skin->slots[0].batches->object;
    ASSERT_EQ(Skin_Open(skin), 0);
    const SkinVertex *v = Skin_GetVertex(0);
    EXPECT_FLOAT_EQ(v->weight[0], 0.5f);
    EXPECT_FLOAT_EQ(v->weight[1], 0.25f);
    EXPECT_FLOAT_EQ(v->weight[2], 0.25f);
    // Going back through the palette gives the original bones, so bones and weights are seen to
    // have stayed in the same order.
    EXPECT_EQ(batch->palette[v->slot[0]], 4u);
    EXPECT_EQ(batch->palette[v->slot[2]], 6u);
    EXPECT_EQ(Skin_FindPaletteSlot(batch, 7), -1); // the fourth bone is dropped
    const SkinVertex *none = Skin_GetVertex(1);
    // A vertex without influences is accepted; -1 marks an unused place and its weight is zero.
    EXPECT_EQ(none->slot[0], -1);
    EXPECT_EQ(none->weight[0], 0.0f);
    Skin_Close();
}

TEST_F(SkinTest, BatchesSplitWhenAStripWouldBringThemTo16Bones)
{
    struct Case {
        std::vector<std::vector<uint32_t>> strips;
        uint32_t batches;
    } cases[] = {
        {{Range(0, 10), Range(10, 6)}, 2}, // 10 + 6 = 16: a new batch
        {{Range(0, 8), Range(8, 7)}, 1},   // 8 + 7 = 15: shared
        {{Range(0, 8), Range(8, 8)}, 2},
        {{Range(0, 8), Range(8, 8), Range(0, 3)}, 2}, // joins the batch sharing its bones
    };
    for (const Case &c : cases) {
        SmodelRecord *m = Load(Strips(c.strips));
        ASSERT_NE(m, nullptr);
        const SkinSlot &slot = Smodel_GetSkin(m, 0)->slots[0];
        EXPECT_EQ(slot.batchCount, c.batches) << c.strips.size() << " strips, first of " << c.strips[0].size();
        const SkinBatch *b = (const SkinBatch *)slot.batches->object;
        // Whatever the grouping, each palette in these cases must stay below 16 bones.
        for (uint32_t i = 0; i < slot.batchCount; ++i) EXPECT_LT(b[i].paletteSize, 16u);
        // Destroying the model in each round lets the pool checks after the loop cover every case.
        Smodel_Destroy(m);
    }
    EXPECT_EQ(Skin_GetUsedCount(), 0u);
    EXPECT_EQ(Skeleton_GetUsedCount(), 0u);
}

TEST_F(SkinTest, EqualVerticesAreMerged)
{
    SkinnedModelFile f = Strips({{0, 0, 0}});
    // Copied before push_back, which may move the vector's storage and so must not be the source
    // of the reference at the same time.
    SkinSourceStrip again = f.skins[0].strips[0]; // the same three vertices drawn twice
    f.skins[0].strips.push_back(again);
    SkinSourceVertex copy = f.skins[0].vertices[0]; // an equal vertex at another ordinal
    f.skins[0].vertices.push_back(copy);
    // The second strip now starts at ordinal 3, which equals vertex 0, so both strips come down to
    // the same three vertices.
    f.skins[0].strips[1].ordinals[0] = 3;
    SmodelRecord *m = Load(f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Smodel_GetSkin(m, 0)->vertexCount, 3u);
    // The indices are not merged: three for each strip and two repeated ones to join them make 8.
    EXPECT_EQ(Smodel_GetSkin(m, 0)->indexCount, 3u + 2 + 3);
}

TEST_F(SkinTest, BadSkinRecordsAreRefused)
{
    std::vector<std::vector<uint8_t>> chunks;
    SkinnedModelFile f = Strips({{0, 1, 2}});
    f.skins[0].strips[0].texture = 5; // past the name table
    chunks.push_back(ModelWriter_SkinChunk(f.skins));
    f = Strips({{0, 1, 2}});
    f.skins[0].strips[0].ordinals[1] = 40; // past the vertex list
    chunks.push_back(ModelWriter_SkinChunk(f.skins));
    f = Strips({Range(0, 17)}); // more bones than a batch holds
    chunks.push_back(ModelWriter_SkinChunk(f.skins));
    f = Strips({{0, 1, 2}});
    chunks.push_back(ModelWriter_SkinChunk(f.skins));
    chunks.back().resize(chunks.back().size() - 3); // truncated
    chunks.push_back(ModelWriter_SkinChunk(f.skins));
    chunks.back()[4 + 40 + 3 * 4 * 1 + 36] = 0; // keep layout; then a huge influence count:
    {
        std::vector<uint8_t> c = ModelWriter_SkinChunk(f.skins);
        // The record follows the four-byte skin count and holds the offset of its vertices at byte
        // 20. Two bytes of the offset are enough for a record this small.
        const uint32_t vertexOffset = c[4 + 20] | c[4 + 21] << 8;
        // Sets the highest byte of the first vertex's influence count, turning 1 into 0x40000001,
        // more than the chunk could hold.
        c[4 + vertexOffset + 36 + 3] = 0x40;
        chunks.push_back(c);
    }
    std::vector<const char *> names = {"kit"};
    std::vector<uint8_t> table = ChunkWriter_StringTable(names);
    // A single name is loaded, which is what makes texture 5 in the first chunk out of range.
    ASSERT_EQ(Skin_LoadTextureNames(table.data(), (uint32_t)table.size()), SKIN_OK);
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (i == 4) continue; // the record left whole
        // Starts at 9 so that the check for 0 shows the call wrote the count even when it refused
        // the chunk.
        uint32_t count = 9;
        int result = 0;
        EXPECT_EQ(Skin_BuildFromChunk(chunks[i].data(), (uint32_t)chunks[i].size(), 1, &count, &result), nullptr) << i;
        EXPECT_NE(result, SKIN_OK) << i;
        EXPECT_EQ(count, 0u);
    }
    EXPECT_EQ(Skin_GetUsedCount(), 0u);
    // The four bytes skipped are the skin count. Ten bytes are too few for a record, which gives 0
    // and not a read past the end.
    EXPECT_EQ(Skin_CountStripBoneEntries(chunks[3].data() + 4, 10), 0u);
    std::vector<uint8_t> whole = ModelWriter_SkinChunk(Strips({{0, 1, 2}}).skins);
    // One strip using three bones makes three entries.
    EXPECT_EQ(Skin_CountStripBoneEntries(whole.data() + 4, (uint32_t)whole.size() - 4), 3u);
}

TEST_F(SkinTest, SkinAndSkeletonReferencesFollowTheModels)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    SkinRecord *head = Smodel_GetSkin(m, 1);
    EXPECT_EQ(head->references, 1u);
    // Head has a single reference, so releasing the old skin before taking the new one would free
    // it here. Setting a skin that is already in place must change nothing.
    Smodel_SetSkin(m, 1, head); // already in place
    EXPECT_EQ(head->references, 1u);

    // Growing the list keeps the skins in their places and fills the new places with null.
    ASSERT_EQ(Smodel_SetSkinCount(m, 5), 0);
    EXPECT_EQ(Smodel_GetSkinCount(m), 5u);
    EXPECT_EQ(Smodel_GetSkin(m, 1), head);
    EXPECT_EQ(Smodel_GetSkin(m, 3), nullptr);
    SkinRecord *extra = Skin_Copy(head, 1);
    ASSERT_NE(extra, nullptr);
    Smodel_SetSkin(m, 4, extra);
    // Skin_Copy gives the test a reference and Smodel_SetSkin takes another, so the test returns
    // its own.
    Skin_Release(extra); // the model holds the only reference now
    EXPECT_EQ(extra->references, 1u);
    const uint32_t used = Skin_GetUsedCount();
    // Shrinking to three cuts off place 4, and the model's release of that last reference frees
    // the extra skin.
    ASSERT_EQ(Smodel_SetSkinCount(m, 3), 0);
    EXPECT_EQ(Skin_GetUsedCount(), used - 1);

    SmodelRecord *other = Smodel_Create();
    SkeletonRecord *k = Smodel_GetSkeleton(m);
    // The second model shares the skeleton by reference, so it survives the destruction of the
    // first.
    Smodel_SetSkeleton(other, k);
    EXPECT_EQ(k->references, 2u);
    Smodel_Destroy(m);
    EXPECT_EQ(Skeleton_GetUsedCount(), 1u);
    EXPECT_EQ(k->references, 1u);
    Smodel_Destroy(other);
    EXPECT_EQ(Skeleton_GetUsedCount(), 0u);
    EXPECT_EQ(Skin_GetUsedCount(), 0u);
}

TEST_F(SkinTest, CopiesKeepNullSkinsAndTheirOwnSkeleton)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    // A hole in the skin list must come through the copy as a hole and not make the copy fail.
    Smodel_SetSkin(m, 1, nullptr);
    Matrix world;
    MathFunctions_MatrixIdentity(&world);
    world.m[12] = 3;
    Smodel_SetMatrix(m, &world);
    SmodelRecord *copy = Smodel_Copy(m, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Smodel_GetSkin(copy, 1), nullptr);
    // The copy has skins and a skeleton of its own, so posing or changing one model leaves the
    // other alone; the world matrix is copied by value.
    EXPECT_NE(Smodel_GetSkin(copy, 0), Smodel_GetSkin(m, 0));
    EXPECT_NE(Smodel_GetSkeleton(copy), Smodel_GetSkeleton(m));
    EXPECT_FLOAT_EQ(Smodel_GetMatrix(copy)->m[12], 3.0f);
    // A skin that gave up its arrays cannot be copied.
    SmodelRecord *lean = Load(ModelWriter_Figure(), TSSHAPE_BUILD_LIT);
    ASSERT_NE(lean, nullptr);
    EXPECT_EQ(Skin_Copy(Smodel_GetSkin(lean, 0), 1), nullptr);
}

TEST_F(SkinTest, DrawingUploadsPalettesAndSkipsTexturelessHairSlots)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    Smodel_Draw(m, 1);
    // Body, head and the hair's textured slot.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);
    // Bones go up in four registers each, starting at 32, so palette place 2 lands at 32 + 2 * 4 =
    // 40. The head and hair do not reach that far.
    EXPECT_EQ(Count("SetVertexShaderConstantF 40 4"), 1); // the body's third bone
    EXPECT_FALSE(Skin_IsOutlinePass());

    // The same hair skin first in the list is not hair: both slots draw.
    SkinRecord *hair = Smodel_GetSkin(m, 2);
    // Holds the skin over the change of place. Smodel_SetSkin takes a reference for the model,
    // after which this one is given back.
    Skin_AddRef(hair);
    Smodel_SetSkin(m, 0, hair);
    Skin_Release(hair);
    Clear();
    Smodel_Draw(m, 1);
    // The rule for hair goes by the place in the list and not by the skin. In place 0 both slots
    // draw, the head draws once, and in place 2 the slot without a texture is left out again.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 2 + 1 + 1);

    // Bones the skeleton lacks are not uploaded.
    SmodelRecord *body = Load(ModelWriter_Figure());
    // Two bones give the valid indices 0 and 1, while the figure's palettes name bones up to 4.
    SkeletonRecord *small = Skeleton_Create(2);
    Smodel_SetSkeleton(body, small);
    Skeleton_Release(small);
    Clear();
    Smodel_Draw(body, 1);
    // Only the body's bone 1 is below 2: bones 3 and 4 and the head's bone 2 are skipped.
    EXPECT_EQ(Count("SetVertexShaderConstantF 32 4"), 1);
    // Register 36 belongs to palette place 1, which is bone 3 for the body. The upload is left out
    // but the draw still happens.
    EXPECT_EQ(Count("SetVertexShaderConstantF 36 4"), 0);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);
}

TEST_F(SkinTest, TheBlackLineDrawsEachModelTwiceWithAnOutlinePass)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    Skin_SetBlackLine(1);
    // Both passes set a cull mode of their own, so one that neither uses is chosen here to show
    // that the caller's value is restored.
    RenderState_SetCullMode(GPU_CULL_NONE);
    Clear();
    Smodel_Draw(m, 1);
    // Three batches are drawn twice, once for the toon pass and once for the outline.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 6);
    EXPECT_TRUE(Has("SetRenderState 22 3")); // counter-clockwise for the toon pass
    EXPECT_TRUE(Has("SetRenderState 22 2")); // clockwise for the outline
    EXPECT_FALSE(Skin_IsOutlinePass());
    EXPECT_EQ(RenderState_GetValue(GPU_RS_CULLMODE), (uint32_t)GPU_CULL_NONE);
    // The shadow pass is drawn once, whatever the switch says.
    Skin_SetShadowPass(1);
    Clear();
    Smodel_Draw(m, 1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);
    // Both switches belong to the skin module and not to a model, so they stay on until they are
    // put back.
    Skin_SetShadowPass(0);
    Skin_SetBlackLine(0);
}

TEST_F(SkinTest, LightsPastTheSceneLimitGiveSkinsNoLight)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    Vector4 down{0, -1, 0, 0};
    // Four lights are added but the scene limit below is two, so lights 2 and 3 are the ones that
    // must go dark.
    for (int i = 0; i < 4; ++i) Light_Add(Light_CreateDirectional(&down, 0xFFFFFFFFu));
    Skin_SetSceneLightCount(2);
    Smodel_Draw(m, 1);
    const float *c = GpuNull_GetVertexConstants(gpu);
    // The array is flat with four floats to a register, so 4 * 8 is the first float of register 8.
    // Lights are two registers apart, which puts light 2 at 12 and light 3 at 14.
    EXPECT_EQ(c[4 * 8], 1.0f);  // light 0 keeps its colour
    EXPECT_EQ(c[4 * 12], 0.0f); // light 2 is dark
    EXPECT_EQ(c[4 * 14], 0.0f);
}

} // namespace

namespace {

TEST_F(SkinTest, OneSlotAndShaderSetDrawing)
{
    SmodelRecord *m = Load(ModelWriter_Figure());
    ASSERT_NE(m, nullptr);
    Smodel_DrawSkinSlot(m, 2, 1, 1); // the hair's texture-less slot, drawn on request
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 1);
    Clear();
    // The hair has the slots 0 and 1 and the model the skins 0 to 2, so both calls fall outside
    // and must be ignored.
    Smodel_DrawSkinSlot(m, 2, 2, 1); // past the slots: nothing
    Smodel_DrawSkinSlot(m, 7, 0, 1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);

    // A shader set's variant for the lights in use.
    ShaderManager_Init(nullptr);
    ShaderSet *set = ShaderManager_CreateSet(4);
    ASSERT_NE(set, nullptr);
    const char code[] = "void main() { gl_Position = c[2]; }";
    ShaderRecord *variant = Shader_Create(1, nullptr, 0, code, sizeof code, "variant");
    ASSERT_NE(variant, nullptr);
    // The light counts are zero, matching a scene to which this test adds no light, so this
    // variant is the one to be picked.
    const int32_t description[5] = {9, 1, 0, 0, 0}; // value, key, no lights of any kind
    ASSERT_EQ(ShaderManager_AddShaders(set, variant, 1, description, 1), 0);
    Clear();
    Smodel_DrawWithShaders(m, 1, set, nullptr);
    int32_t value = 0;
    EXPECT_EQ(Shader_GetCurrentVertex(&value), variant);
    // The value from the description comes back with the shader, showing that the choice went
    // through the set.
    EXPECT_EQ(value, 9);
    // One slot for the body, one for the head and two for the hair: this way of drawing does not
    // leave out the slot without a texture.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 4); // every slot of every skin
}

} // namespace

namespace {

// ---------------------------------------------------------------- blobs

class SkinBlobTest : public SkinTest {
protected:
    SmodelRecord *LoadBlob(BlobWriter &w, int *result = nullptr)
    {
        // The finished bytes are kept in the member, so they stay valid for as long as the test
        // runs.
        blob = w.Finish();
        return Smodel_LoadFromBlob(blob.data(), (uint32_t)blob.size(), result);
    }
    std::vector<uint8_t> blob;
};

TEST_F(SkinBlobTest, FigureRoundTripsThroughABlob)
{
    const BlobSkinnedModel source = ModelWriter_BlobFigure();
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, source);
    // Starts at a value other than success, so the check shows that the loader wrote it.
    int result = -1;
    SmodelRecord *m = LoadBlob(w, &result);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(result, PREPROC_OK);
    EXPECT_EQ(Smodel_GetLighting(m), 255u);

    SkeletonRecord *k = Smodel_GetSkeleton(m);
    ASSERT_EQ(Skeleton_GetBoneCount(k), 5u);
    // The restored skeleton has memory of its own, unlike data left in place inside the blob.
    EXPECT_EQ(k->ownsMemory, 1u);
    for (uint32_t i = 0; i < 5; ++i) {
        const SkinBoneSource &b = source.bones[i];
        Bone *bone = Skeleton_GetBone(k, i);
        EXPECT_STREQ(Skeleton_GetBoneName(bone), b.name.c_str());
        Bone *parent = Skeleton_GetBoneParent(bone);
        // The source gives parents by index with -1 for none, while the record holds pointers, so
        // null is turned back into -1.
        EXPECT_EQ(parent ? (int32_t)Skeleton_GetBoneIndex(parent) : -1, b.parent) << i;
        EXPECT_EQ(Skeleton_GetBonePosition(bone)->y, b.offset[1]) << i;
        // The source holds rows of three, the matrix rows of four. Row 3, column 1 is 3 * 3 + 1 =
        // 10 in one and 3 * 4 + 1 = 13 in the other.
        EXPECT_EQ(Skeleton_GetBoneInverseBind(bone)->m[13], b.inverseBind[10]) << i;
    }
    // Posing the restored skeleton chains the offsets as for a built one.
    Skeleton_UpdatePose(k);
    // No local matrices are set here, so the head's height is just the sum of the offsets along
    // its chain, bones 0, 1 and 2.
    EXPECT_FLOAT_EQ(Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 2))->m[13],
                    source.bones[0].offset[1] + source.bones[1].offset[1] + source.bones[2].offset[1]);

    ASSERT_EQ(Smodel_GetSkinCount(m), 3u);
    // The model holds the only reference: the table's own was dropped.
    EXPECT_EQ(Skin_GetUsedCount(), 3u);
    for (uint32_t s = 0; s < 3; ++s) {
        SkinRecord *skin = Smodel_GetSkin(m, s);
        const BlobSkin &src = source.skins[s];
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->references, 1u);
        ASSERT_EQ(skin->vertexCount, src.vertices.size());
        ASSERT_EQ(skin->indexCount, src.indices.size());
        ASSERT_NE(skin->vertices, nullptr); // kept: the source asks to keep the arrays
        EXPECT_NE(skin->vertexBuffer, nullptr);
        // The buffers are already filled, so the first draw has nothing left to upload.
        EXPECT_FALSE(skin->flags & SKIN_DIRTY);
        // The last vertex is compared because an error in the size of a record adds up and is
        // largest there.
        const BlobSkinVertex &v = src.vertices.back();
        const SkinVertex &r = skin->vertices[skin->vertexCount - 1];
        EXPECT_EQ(r.y, v.y);
        EXPECT_EQ(r.weight[0], v.weight[0]);
        EXPECT_EQ(r.slot[0], v.slot[0]);
        // This vertex follows a single bone; its other places are marked unused by -1.
        EXPECT_EQ(r.slot[1], -1);
        EXPECT_EQ(r.colour, v.colour);
        EXPECT_EQ(r.v, v.v);
        EXPECT_EQ(skin->indices[skin->indexCount - 1], src.indices.back());
        ASSERT_EQ(Skin_GetTextureCount(skin), src.slots.size());
        for (uint32_t t = 0; t < src.slots.size(); ++t) {
            EXPECT_STREQ(Skin_GetTextureName(skin, t), src.slots[t].name.c_str());
            // Found again by name; a nameless slot has none.
            EXPECT_EQ(Skin_GetTexture(skin, t), src.slots[t].name.empty() ? nullptr : Texture_Find(src.slots[t].name.c_str()));
            const SkinBatch *batch = (const SkinBatch *)skin->slots[t].batches->object;
            ASSERT_EQ(skin->slots[t].batchCount, 1u);
            EXPECT_EQ(batch->paletteSize, src.slots[t].batches[0].palette.size());
            EXPECT_EQ(batch->palette[0], src.slots[t].batches[0].palette[0]);
            ASSERT_EQ(batch->stripCount, src.slots[t].batches[0].strips.size());
            // Looking at the second strip shows that the reader steps through the strip array and
            // not just to its start.
            EXPECT_EQ(batch->strips[1].firstIndex, src.slots[t].batches[0].strips[1].firstIndex);
        }
    }
    EXPECT_STREQ(Skin_GetTextureName(Smodel_GetSkin(m, 2), 1), "");

    // Body, head and the hair's textured slot, one batch each: their strips
    // go down joined, one draw a batch; the nameless hair slot is not drawn.
    Clear();
    Smodel_Draw(m, 1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);

    Smodel_Destroy(m);
    EXPECT_EQ(Skin_GetUsedCount(), 0u);
    EXPECT_EQ(Skeleton_GetUsedCount(), 0u);
    EXPECT_EQ(Smodel_GetUsedCount(), 0u);
}

// The triangles a strip of indices draws, each with its winding (odd
// places turned back) and started at its smallest index; degenerate ones
// (an index twice) draw nothing and are left out.
std::vector<std::array<uint32_t, 3>> StripTriangles(const uint16_t *indices, uint32_t count)
{
    std::vector<std::array<uint32_t, 3>> out;
    // Written as i + 2 < count because count - 2 would wrap round for a strip of one index or
    // none.
    for (uint32_t i = 0; i + 2 < count; ++i) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A skipped triangle still moves i on. The winding depends on the place in the strip, so
        // the joining indices affect the triangles after them.
        if (a == b || b == c || a == c) continue;
        if (i & 1) std::swap(a, b);
        // Turning the three round in a circle keeps the winding, which sorting them would lose.
        // For 0 1 2 3 the second triangle is 1 2 3, swapped to 2 1 3 and turned to 1 3 2.
        while (a > b || a > c) {
            const uint32_t t = a;
            a = b, b = c, c = t;
        }
        out.push_back({a, b, c});
    }
    // Sorted so that two lists can be compared whatever order their triangles were drawn in.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SkinBlobTest, ABatchsStripsAreDrawnAsOneStripWithTheSameTriangles)
{
    // Strips of odd and even lengths (and one too short to draw) in one
    // batch: the joins must keep every strip's winding.
    BlobSkinnedModel source = ModelWriter_BlobFigure();
    BlobSkin &body = source.skins[0];
    // The strips below name vertices 0 to 15, so the body needs at least sixteen.
    ASSERT_GE(body.vertices.size(), 16u);
    const std::vector<std::vector<uint16_t>> strips = {{0, 1, 2, 3, 4}, {5, 6}, {7, 8, 9}, {10, 11, 12, 13}, {14, 15, 1}};
    BlobSkinBatch batch = body.slots[0].batches[0];
    batch.strips.clear();
    std::vector<uint16_t> expected;
    for (const auto &st : strips) {
        // The braces hold the lowest vertex, the highest vertex, the first index and the index
        // count. The first index is the size of the list before the strip is appended, so this
        // must come before the insert. For {14, 15, 1} the lowest is 1 and the highest 15.
        BlobSkinStrip b{*std::min_element(st.begin(), st.end()), *std::max_element(st.begin(), st.end()),
                        (uint32_t)body.indices.size(), (uint32_t)st.size()};
        body.indices.insert(body.indices.end(), st.begin(), st.end());
        batch.strips.push_back(b);
    }
    // Leaves one slot with one batch, so a single draw is expected for the whole body.
    body.slots.resize(1);
    body.slots[0].batches = {batch};
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, source);
    SmodelRecord *m = LoadBlob(w);
    ASSERT_NE(m, nullptr);
    SkinRecord *skin = Smodel_GetSkin(m, 0);
    ASSERT_NE(skin, nullptr);
    // The skin's own indices and strips are left as read.
    EXPECT_EQ(skin->indexCount, body.indices.size());
    const SkinBatch *read = (const SkinBatch *)skin->slots[0].batches->object;
    ASSERT_EQ(read->stripCount, strips.size());
    const SkinStrip &joined = read->joined;
    // The joined strip is put after the skin's own indices, so the first indices of the separate
    // strips stay right.
    EXPECT_EQ(joined.firstIndex, skin->indexCount);
    EXPECT_EQ(joined.minVertex, 0u);
    EXPECT_EQ(joined.maxVertex, 15u);

    // One draw of the joined strip.
    skin->slots[0].texture = Texture_Find("kit");
    Clear();
    // A model with nothing but this skin keeps the head and hair out of the count of draws.
    SmodelRecord *only = Smodel_Create();
    Smodel_SetSkinCount(only, 1);
    Skin_AddRef(skin);
    Smodel_SetSkin(only, 0, skin);
    Smodel_SetSkeleton(only, Smodel_GetSkeleton(m));
    Smodel_Draw(only, 0);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 1);
    // Vertices 0 to 15 are 16 in number, and a strip of n indices counts as n - 2 triangles,
    // including the empty ones at the joins.
    EXPECT_EQ(Has("DrawIndexedPrimitive 5 0 0 16 " + std::to_string(joined.firstIndex) + " " +
                  std::to_string(joined.indexCount - 2)),
              1);

    // The index buffer holds the joined strip after the skin's own indices,
    // and it draws exactly the strips' triangles, each the same way round.
    GpuDevice *d = Graphics_GetDevice();
    void *data = nullptr;
    GpuIndexBuffer *ib = (GpuIndexBuffer *)skin->indexBuffer->object;
    ASSERT_EQ(d->LockIndexBuffer(ib, 0, 0, &data, 0), GPU_OK);
    const uint16_t *all = (const uint16_t *)data;
    std::vector<std::array<uint32_t, 3>> want;
    for (const auto &st : strips) {
        // Each strip is taken apart from its own start, so its winding begins afresh as if drawn
        // alone. The five strips give 3, 0, 1, 2 and 1 triangles, seven together.
        auto t = StripTriangles(st.data(), (uint32_t)st.size());
        want.insert(want.end(), t.begin(), t.end());
    }
    // Each strip's list is sorted by itself, but appended lists are not in order as a whole.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(StripTriangles(all + joined.firstIndex, joined.indexCount), want);
    // The front of the buffer must still equal the indices as they were written.
    EXPECT_TRUE(std::equal(all, all + skin->indexCount, body.indices.begin()));
    d->UnlockIndexBuffer(ib);
    Smodel_SetSkeleton(only, nullptr);
    Smodel_Destroy(only);
    Smodel_Destroy(m);
}

TEST_F(SkinBlobTest, SkinsRestoredByTheTableAreSharedNotReadAgain)
{
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, ModelWriter_BlobFigure());
    blob = w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK);
    EXPECT_EQ(Skin_GetUsedCount(), 3u);
    // Reading the model finds the skins the table has already restored, so the pool stays at three
    // and does not go to six.
    SmodelRecord *m = Smodel_ReadBlob(&image, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Skin_GetUsedCount(), 3u);
    // The first entry of the object table holds the place of the first skin, and the lookup turns
    // that into the restored record.
    SkinRecord *first = (SkinRecord *)PreProc_FindObject(&image, PreProc_ReadU32(&image, image.objectTable), PREPROC_SKIN);
    EXPECT_EQ(Smodel_GetSkin(m, 0), first);
    // One reference belongs to the object table and one to the model.
    EXPECT_EQ(first->references, 2u);
    // With the skins made through PreProc_CreateObjects, the table's references are given back
    // here; the model's then become the last ones and Smodel_Destroy frees the skins.
    for (uint32_t i = 0; i < image.objectCount; ++i)
        if (image.types[i] == PREPROC_SKIN) Skin_Release((SkinRecord *)image.objects[i]);
    PreProc_Release(&image);
    Smodel_Destroy(m);
    EXPECT_EQ(Skin_GetUsedCount(), 0u);
}

TEST_F(SkinBlobTest, InconsistentRecordsAreRefusedAndNothingStays)
{
    struct Case {
        const char *what;
        // Changes the writer before Finish, using the layout to find the field, so each case
        // differs from a good blob in one respect.
        void (*spoil)(BlobWriter &, const BlobSkinnedLayout &);
        int result;
    };
    // Places are counted from the start of a record. At 496 bytes a bone, bones + 496 + 4 is the
    // parent pointer of bone 1, and bones + 496 * 3 written there names bone 3, which comes later.
    // With five bones, mirror partner 5 is the first one out of range, and 0x10001 vertices are
    // one more than 16-bit indices can name.
    const Case cases[] = {
        {"skin with more vertices than 16-bit indices name",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.skins[0] + 12, 0x10001); }, PREPROC_BAD_OBJECT},
        {"vertex array past the data",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.skins[0] + 12, 0x8000); }, PREPROC_BAD_OBJECT},
        {"index past the vertices", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put16(l.indices[1], 0xFFFF); },
         PREPROC_BAD_OBJECT},
        {"strip past the vertices", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.strips[0] + 4, 5000); },
         PREPROC_BAD_OBJECT},
        {"strip below its own start", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.strips[0], 4); },
         PREPROC_BAD_OBJECT},
        {"strip past the indices", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.strips[0] + 12, 5000); },
         PREPROC_BAD_OBJECT},
        {"palette of 17 bones", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.batches[0] + 12, 17); },
         PREPROC_BAD_OBJECT},
        {"vertex in palette slot 16",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.vertices[0] + 36, 16); }, PREPROC_BAD_OBJECT},
        {"slot name without its end",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { memset(&w.data[l.slots[0] + 4], 'a', 20); },
         PREPROC_BAD_OBJECT},
        {"slot count past the data", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.skins[0] + 4, 1u << 27); },
         PREPROC_BAD_OBJECT},
        {"batch count without batches",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.slots[0] + 24, 1u << 26); }, PREPROC_BAD_OBJECT},
        {"bone whose parent comes later",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.bones + 496 + 4, l.bones + 496 * 3); },
         PREPROC_BAD_OBJECT},
        {"parent inside a bone", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.bones + 496 + 4, l.bones + 4); },
         PREPROC_BAD_OBJECT},
        {"mirror partner past the bones",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.bones + 92, 5); }, PREPROC_BAD_OBJECT},
        {"bone name without its end",
         [](BlobWriter &w, const BlobSkinnedLayout &l) { memset(&w.data[l.bones + 16], 'b', 64); }, PREPROC_BAD_OBJECT},
        {"skeleton of no bones", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.skeleton + 4, 0); },
         PREPROC_BAD_OBJECT},
        {"bones past the data", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.skeleton + 4, 1000); },
         PREPROC_BAD_OBJECT},
        {"skin array past the data", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Put32(l.model + 4, 1u << 30); },
         PREPROC_BAD_OBJECT},
        {"skin pointer that is no fixup",
         [](BlobWriter &w, const BlobSkinnedLayout &l) {
             // The bytes of the second skin pointer stay as they were, but it is no longer listed
             // as a pointer to relocate, and that alone must get the blob refused. The place must
             // be in the list, because erasing the end iterator is undefined.
             w.fixups.erase(std::find(w.fixups.begin(), w.fixups.end(), l.skinArray + 4));
         },
         PREPROC_BAD_OBJECT},
        {"a mesh in a skinned model's table", [](BlobWriter &w, const BlobSkinnedLayout &l) { w.Object(l.skins[0], 3); },
         PREPROC_BAD_OBJECT},
    };
    for (const Case &c : cases) {
        BlobWriter w;
        // Each case starts from a fresh writer, as the change made by the previous one would
        // otherwise remain.
        const BlobSkinnedLayout layout = ModelWriter_BlobSkinnedModel(w, ModelWriter_BlobFigure());
        c.spoil(w, layout);
        // Starts as success, so a refusal that forgot to report its reason would be caught.
        int result = PREPROC_OK;
        SmodelRecord *m = LoadBlob(w, &result);
        EXPECT_EQ(m, nullptr) << c.what;
        Smodel_Destroy(m);
        EXPECT_EQ(result, c.result) << c.what;
        // Some cases go wrong after other parts of the model have been made, so the three pools
        // are checked for anything left behind.
        EXPECT_EQ(Skin_GetUsedCount(), 0u) << c.what;
        EXPECT_EQ(Skeleton_GetUsedCount(), 0u) << c.what;
        EXPECT_EQ(Smodel_GetUsedCount(), 0u) << c.what;
    }
}

TEST_F(SkinBlobTest, SkinsWithoutKeptArraysDropThemAfterFilling)
{
    BlobSkinnedModel source = ModelWriter_BlobFigure();
    // Replaces the flags altogether, which drops the request to keep the arrays.
    for (BlobSkin &skin : source.skins) skin.flags = SKIN_NORMALS;
    source.skins[1] = BlobSkin(); // a null entry
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, source);
    SmodelRecord *m = LoadBlob(w);
    ASSERT_NE(m, nullptr);
    // The empty source skin comes back as null and the skins around it are still read.
    EXPECT_EQ(Smodel_GetSkin(m, 1), nullptr);
    SkinRecord *body = Smodel_GetSkin(m, 0);
    // The arrays are dropped once the vertex buffer has been filled from them, so the skin can be
    // drawn but no longer copied.
    EXPECT_EQ(body->vertices, nullptr);
    EXPECT_NE(body->vertexBuffer, nullptr);
    EXPECT_EQ(Skin_Copy(body, 1), nullptr); // copies need the arrays
    Smodel_Destroy(m);
}

} // namespace
