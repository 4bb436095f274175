// Footballer bodies from a fixture body archive written with the character
// archive writer: point shapes, remap lists, morphs, the loader's slots and
// textures, body instances and Men built with them.
#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManSkeleton.h"
#include "game/match/BodyCollision.h"
#include "game/characters/Model.h"
#include "game/characters/Morph.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/Shape.h"
#include "game/characters/ShadowBlob.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tools/character/CharacterWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A shape file in a heap block, converted; null when refused.
void *Converted(const std::vector<uint8_t> &file)
{
    // The file's bytes are const here, so the conversion works on the heap copy. Whoever receives
    // a non-null block frees it with Heap_Free.
    return Shape_LoadCopy(file.data(), (uint32_t)file.size());
}

ShapePoint Point(const void *shape, uint32_t i)
{
    // Zeroed first, so a failed read gives a zero point. EXPECT records the failure without
    // stopping the test.
    ShapePoint p{};
    EXPECT_TRUE(Shape_GetPoint(shape, i, &p)) << i;
    return p;
}

class ShapeTest : public ::testing::Test {
protected:
    // Starts the engine with 8 MB (8 << 20 bytes) before a test's body. Blocks taken in a test
    // must be freed before TearDown stops it.
    void SetUp() override { TestEngine_Start(8u << 20); }
    void TearDown() override { TestEngine_Stop(); }
};

TEST_F(ShapeTest, ConversionRoundsToSixteenthsTowardZero)
{
    // The expected values follow trunc(v * 16 + 0.5), which is not symmetric about zero: 0.1 gives
    // 1.6 + 0.5 = 2.1, so 2, while -0.1 gives -1.6 + 0.5 = -1.1, so -1. Likewise 1.0 gives 16 but
    // -1.0 gives -15.5, cut to -15. Values beyond int16_t stop at its ends instead of wrapping,
    // and NaN becomes 0.
    struct Case {
        float in;
        int16_t out;
    } cases[] = {{-0.03f, 0}, {-0.1f, -1}, {0.1f, 2}, {1.0f, 16}, {-1.0f, -15}, {2047.96f, 32767},
                 {1e9f, 32767}, {-1e9f, -32768}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    std::vector<CharPoint> points;
    // The low half of the fourth word holds the point's number and the high half a fixed pattern,
    // so a reader that took the whole word would fail the index check below.
    for (const Case &c : cases) points.push_back(CharPoint{c.in, c.in, c.in, 0x12340000u | (uint32_t)points.size()});
    // Both header lengths must convert to the same points.
    for (bool longHeader : {false, true}) {
        void *shape = Converted(CharWriter_PointShape(points, longHeader));
        ASSERT_NE(shape, nullptr);
        // A fatal check, because the loop below indexes the shape by the size of the list.
        ASSERT_EQ(Shape_GetCount(shape), (uint32_t)points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const ShapePoint p = Point(shape, (uint32_t)i);
            EXPECT_EQ(p.x, cases[i].out) << cases[i].in;
            EXPECT_EQ(p.z, cases[i].out);
            EXPECT_EQ(p.index, (int16_t)i); // the high half of the word is not read
        }
        Heap_Free(shape);
    }
}

TEST_F(ShapeTest, SizeWordsOtherThanTheTwoFormsAreRefused)
{
    const std::vector<uint8_t> good = CharWriter_PointShape({{1, 2, 3, 0}, {4, 5, 6, 1}});
    // count and word overwrite the first two words of the file, and size is the length handed
    // over. For two points the accepted size words are 16 + 32 = 48 and 32 + 32 = 64, and the word
    // must also fit the length. Three points with word 64 agree with each other but not with 48
    // bytes. In the wrapping case 0x10000000 * 16 is 2^32, which becomes 0 in 32 bits, so a 32-bit
    // sum would wrongly match the size word 16.
    struct Case {
        const char *what;
        uint32_t count, word;
        size_t size;
        bool ok;
    } cases[] = {
        {"16 + 16n", 2, 48, 48, true},
        {"32 + 16n", 2, 64, 64, true},
        {"empty shape", 0, 16, 16, true},
        {"one word short", 2, 44, 48, false},
        {"size word past the entry", 2, 64, 48, false},
        {"count past the entry", 3, 64, 48, false},
        {"count wrapping 32 bits", 0x10000000u, 16, 48, false},
        {"header cut", 2, 48, 12, false},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> file = good;
        // The file keeps at least 16 bytes while its two words are written, then takes the case's
        // own length. Growth is filled with zeros.
        file.resize(std::max<size_t>(c.size, 16), 0);
        BigWriter_Put32(file, 0, c.count);
        BigWriter_Put32(file, 4, c.word);
        file.resize(c.size);
        // Kept to prove that the checks come before the first write: an in-place conversion that
        // failed halfway would leave a mix of floats and sixteenths.
        const std::vector<uint8_t> before = file;
        EXPECT_EQ(Shape_ConvertInPlace(file.data(), (uint32_t)file.size()), c.ok ? 1 : 0) << c.what;
        if (!c.ok) {
            EXPECT_EQ(file, before) << c.what << ": a refused shape is left alone";
        }
    }
    // The heap form frees a refused block.
    const uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    std::vector<uint8_t> bad = good;
    // For two points the size word must be 48 or 64, so 40 is refused.
    BigWriter_Put32(bad, 4, 40);
    EXPECT_EQ(Converted(bad), nullptr);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
}

// The count leaves out the marker. A list without a marker gives -1, which keeps it apart from a
// valid empty list, whose count is 0.
TEST_F(ShapeTest, RemapListsNeedTheirEndMarker)
{
    const std::vector<uint8_t> list = CharWriter_RemapList({3, 0, 2});
    EXPECT_EQ(Shape_RemapCount(list.data(), (uint32_t)list.size()), 3);
    EXPECT_EQ(Shape_RemapCount(list.data(), (uint32_t)list.size() - 1), -1); // marker cut
    // 12 bytes hold the three values but not the marker after them. Loading such a list gives null
    // as well.
    EXPECT_EQ(Shape_RemapCount(list.data(), 12), -1);
    EXPECT_EQ(Shape_LoadRemap(list.data(), 12), nullptr);
    const std::vector<uint8_t> empty = CharWriter_RemapList({});
    // Four bytes are enough for an empty list: the marker alone.
    EXPECT_EQ(Shape_RemapCount(empty.data(), 4), 0);
}

// ---------------------------------------------------------------- morphs

class MorphTest : public ShapeTest {
protected:
    // Converts the points and hands the block to the fixture, which frees it in TearDown. Tests
    // must not free these shapes themselves.
    void *Shape(const std::vector<CharPoint> &points)
    {
        void *s = Converted(CharWriter_PointShape(points));
        EXPECT_NE(s, nullptr);
        blocks.push_back(s);
        return s;
    }
    void TearDown() override
    {
        // The blocks go back to the heap before the base class stops the engine that owns it.
        for (void *b : blocks) Heap_Free(b);
        ShapeTest::TearDown();
    }
    std::vector<void *> blocks;
};

TEST_F(MorphTest, BlendTruncatesEachWeightedDeltaTowardZero)
{
    // Base points in sixteenths: (16, 32, 48) and (0, 0, 0).
    void *base = Shape({{1, 2, 3, 0}, {0, 0, 0, 1}});
    // The weight becomes a whole number of 256ths, a = trunc(weight * 256), and the coordinate
    // moves by a * delta / 256, again cut toward zero. Point 0 starts at x = 16, so weight 0.5
    // with delta 3 gives 384 / 256 = 1 and 17. A weight of 1/512 gives a = trunc(0.5) = 0 and
    // moves nothing, however large the delta.
    struct Case {
        float weight;
        int16_t delta; // sixteenths, on point 0's x
        int16_t expect;
    } cases[] = {
        {0.0f, 16, 16},         // skipped
        {1.0f, 16, 32},         // the whole delta
        {0.5f, 3, 17},          // (128 x 3) / 256 = 1
        {-0.5f, 3, 15},         // trunc(-384 / 256) = -1
        {0.5f, 1, 16},          // (128 x 1) / 256 = 0
        {1.0f / 512.0f, 16, 16}, // below 1/256: a = 0
    };
    // Room for the largest shape: the header and 8 bytes a point. Blending writes here and leaves
    // the base as it was, so the cases can share one base.
    void *work = Heap_Alloc(SHAPE_HEADER + 8 * SHAPE_MAX_POINTS);
    for (const Case &c : cases) {
        // The delta is divided by 16 because conversion multiplies by 16: 3 / 16 goes in and comes
        // back as 3. The record names point 0, so point 1 must stay at zero.
        void *target = Shape({{(float)c.delta / 16.0f, 0, 0, 0}});
        MorphRequest r{};
        r.base = base;
        // Clearing comes after the base is set and must leave it in place, since a blend without a
        // base returns 1 and this one is expected to return 0.
        Morph_Clear(&r);
        ASSERT_EQ(Morph_Push(&r, target, c.weight), 0);
        ASSERT_EQ(Morph_Blend(work, &r), 0);
        EXPECT_EQ(Point(work, 0).x, c.expect) << c.weight << " x " << c.delta;
        EXPECT_EQ(Point(work, 0).y, 32);
        EXPECT_EQ(Point(work, 1).x, 0);
    }
    // Records naming a point past the base move nothing.
    void *stray = Shape({{1, 1, 1, 2}, {1, 1, 1, 0xFFFF}});
    // The base has points 0 and 1. The stray records name 2, the first index past the end, and
    // 0xFFFF, which is -1 as a signed 16-bit number, so the bounds check has to hold at both ends.
    // The zeroed request counts as empty without Morph_Clear.
    MorphRequest r{};
    r.base = base;
    Morph_Push(&r, stray, 1.0f);
    ASSERT_EQ(Morph_Blend(work, &r), 0);
    EXPECT_EQ(Point(work, 0).x, 16);
    EXPECT_EQ(Point(work, 1).x, 0);
    // No base: refused.
    r.base = nullptr;
    EXPECT_EQ(Morph_Blend(work, &r), 1);
    Heap_Free(work);
}

TEST_F(MorphTest, RequestHoldsChoicesSlidersAndAnimationWeights)
{
    void *target = Shape({{1, 0, 0, 0}});
    MorphRequest r{};
    Morph_Clear(&r);
    EXPECT_EQ(Morph_Push(&r, nullptr, 1.0f), -1); // a null target adds nothing
    EXPECT_EQ(r.count, 0);
    // The request has room for 6 + 30 + 35 = 71 pairs. Morph_Push returns the slot it filled, 0 to
    // 70, which is the number Morph_SetWeight takes later.
    for (int i = 0; i < 6 + 30 + 35; ++i) ASSERT_EQ(Morph_Push(&r, target, 0.5f), i);
    EXPECT_EQ(Morph_Push(&r, target, 0.5f), -1); // full is a refusal, not an overrun
    Morph_SetWeight(&r, 70, 2.0f);
    EXPECT_EQ(r.pairs[70].weight, 2.0f);
    Morph_SetWeight(&r, 71, 3.0f); // out of range: nothing
}

// ---------------------------------------------------------------- the body archive

class BodyLoadTest : public CharacterDataFixture {
protected:

    // The order matters: the scene modules come first, then the file layers, then the models and
    // the morph work area, and BodyLoad last, as it uses them all.
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BodyLoad_Init();
    }
    void TearDown() override
    {
        // Undoes SetUp from the top down: loaded bodies are freed while the texture, skin and heap
        // modules still run. Resetting the data folder keeps the next test from starting on this
        // one's temporary folder.
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // The ASSERT returns from this helper alone, not from the test that called it. A failed write
    // shows up again at the caller's check of BodyLoad_OpenArchive.
    void WriteArchive(std::vector<BigWriterEntry> entries = CharWriter_BodyArchive())
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File("players/body/body44.b64"), image.data(), image.size()));
    }
    // These two are compared as differences from a value taken earlier in the same test, because
    // start-up already uses some textures and heap.
    static uint32_t Textures() { return Texture_GetPoolStats()->usedCount; }
    static uint32_t Bytes() { return Heap_GetStats(0, 1)->bytesInUse; }
};

TEST_F(BodyLoadTest, BodyTypesLoadOnceIntoTheirSlots)
{
    WriteArchive();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    ASSERT_TRUE(BodyLoad_IsArchiveOpen());
    BodyLoad_LoadBodyType(3);
    void *const *shapes = BodyLoad_GetBaseShapes();
    void *const *targets = BodyLoad_GetMorphTargets();
    for (int level = 0; level < 3; ++level) {
        // Slots run by detail level, then body type, six types a level: type 3 fills slots 3, 9
        // and 15. A slot has nine morph targets in a row, so slot 15 has targets 135 to 143.
        const int i = 6 * level + 3;
        ASSERT_NE(shapes[i], nullptr);
        ASSERT_NE(BodyLoad_GetRemapLists()[i], nullptr);
        const CharSkinnedMesh body = CharWriter_BoxBody(3, level);
        EXPECT_EQ(Shape_GetCount(shapes[i]), (uint32_t)body.shape.size());
        EXPECT_EQ(BodyLoad_GetRemapCounts()[i], (int32_t)body.remap.size());
        for (int k = 0; k < 9; ++k) EXPECT_NE(targets[i * 9 + k], nullptr);
        EXPECT_EQ(shapes[6 * level + 2], nullptr); // other types stay empty
    }
    // The same pointer shows the slot was not replaced, and the unchanged byte count shows nothing
    // was loaded beside it and leaked.
    const void *first = shapes[3];
    const uint32_t bytes = Bytes();
    BodyLoad_LoadBodyType(3);
    EXPECT_EQ(shapes[3], first);
    EXPECT_EQ(Bytes(), bytes); // nothing loaded the second time
    BodyLoad_LoadBodyType(6);  // out of range: nothing
    BodyLoad_LoadBodyType(-1);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(BodyLoadTest, SkinTexturesShareOnePictureAndAreDestroyedOnce)
{
    WriteArchive();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    const uint32_t before = Textures();
    // Returns the skin's index. The second argument says whether the lower-leg slot is filled too.
    EXPECT_EQ(BodyLoad_LoadSkinTextures(4, 0), 4);
    TextureRecord *arm = BodyLoad_GetSkinTexture(4, 0);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(BodyLoad_GetSkinTexture(4, 1), arm);
    EXPECT_EQ(BodyLoad_GetSkinTexture(4, 2), nullptr); // no lower leg without the flag
    char name[64] = {};
    Texture_GetName(arm, name);
    EXPECT_STREQ(name, "bl_lol_2"); // the lower-leg entry's picture
    // Loading the skin again with the flag fills the missing third slot with the texture already
    // there, so the pool still grows by just one.
    BodyLoad_LoadSkinTextures(4, 1);
    EXPECT_EQ(BodyLoad_GetSkinTexture(4, 2), arm);
    EXPECT_EQ(Textures(), before + 1);
    BodyLoad_LoadSkinTextures(15, 1); // out of range
    BodyLoad_LoadSkinTextures(0, 1);
    // One texture for skin 4 and one for skin 0. Skin 15 adds none, as the indices run from 0 to
    // 14.
    EXPECT_EQ(Textures(), before + 2);
    // The variant makes one texture per part.
    BodyLoad_LoadSkinTextureSet(1, 1);
    // Two shared pictures and three separate ones for skin 1 make five.
    EXPECT_EQ(Textures(), before + 5);
    EXPECT_NE(BodyLoad_GetSkinTexture(1, 0), BodyLoad_GetSkinTexture(1, 2));
    // Shared slots are destroyed once (a second destroy would be a double free).
    BodyLoad_FreeLoaded();
    EXPECT_EQ(Textures(), before);
    EXPECT_EQ(BodyLoad_GetSkinTexture(4, 0), nullptr);
    EXPECT_EQ(BodyLoad_GetSkinTexture(4, 2), nullptr);
}

TEST_F(BodyLoadTest, SharedObjectsAndFreeingBalanceTheHeap)
{
    WriteArchive();
    // Taken before the archive is opened, so the final comparison covers the archive image as well
    // as everything loaded from it.
    const uint32_t bytes = Bytes(), textures = Textures(), skins = Skin_GetUsedCount();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    BodyLoad_LoadShared();
    ASSERT_NE(BodyLoad_GetSharedTexture(), nullptr);
    ASSERT_NE(BodyLoad_GetShadowBody(), nullptr);
    ASSERT_NE(BodyLoad_GetAltShadowBody(), nullptr);
    NodeModelRecord *blob = BodyLoad_GetShadowBlob();
    ASSERT_NE(blob, nullptr);
    MeshInstance *mesh = NodeModel_GetNodeMesh(NodeModel_GetRootNode(blob));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(NodeModel_GetMeshLighting(mesh), 0u); // the blob is drawn unlit
    for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
    // The archive is closed while its shapes and textures are still loaded. They must not depend
    // on its image, and BodyLoad_FreeMatchBodies must be able to release them afterwards.
    BodyLoad_CloseArchive();
    EXPECT_FALSE(BodyLoad_IsArchiveOpen());
    EXPECT_EQ(BodyLoad_CreateBody(3, 0), nullptr); // bodies need the archive
    BodyLoad_FreeMatchBodies();
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Textures(), textures);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
}

TEST_F(BodyLoadTest, BodiesComeFromTheirModelAndVertexParts)
{
    WriteArchive();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    const uint32_t skins = Skin_GetUsedCount();
    for (int level = 0; level < 3; ++level) {
        SmodelRecord *body = BodyLoad_CreateBody(0, level);
        ASSERT_NE(body, nullptr) << level;
        EXPECT_GE(Smodel_GetSkinCount(body), 3u);
        ASSERT_EQ(Skeleton_GetBoneCount(Smodel_GetSkeleton(body)), 44u);
        const CharSkinnedMesh source = CharWriter_BoxBody(0, level);
        SkinRecord *mesh = Smodel_GetSkin(body, 0);
        ASSERT_NE(mesh, nullptr);
        // Skin_GetVertexCount and Skin_GetVertex take no skin: they work on the one opened here.
        // It must be closed again before the body is destroyed.
        ASSERT_EQ(Skin_Open(mesh), 0);
        // The mesh has one vertex for each remap entry. That list ties a vertex to its shape
        // point, so the two lengths must agree.
        ASSERT_EQ(Skin_GetVertexCount(), (uint32_t)source.remap.size());
        const BlobSkinVertex &v = source.model.skins[0].vertices[7];
        EXPECT_EQ(Skin_GetVertex(7)->x, v.x);
        EXPECT_EQ(Skin_GetVertex(7)->y, v.y);
        Skin_Close();
        Smodel_Destroy(body);
    }
    // Types run from 0 to 5 and levels from 0 to 2, so these are the first values past each end.
    EXPECT_EQ(BodyLoad_CreateBody(6, 0), nullptr);
    EXPECT_EQ(BodyLoad_CreateBody(0, 3), nullptr);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
}

TEST_F(BodyLoadTest, VertexPartsTooShortForTheirArraysAreRefused)
{
    const CharModelParts parts = CharWriter_ModelParts(CharWriter_BoxBody(3, 0).model);
    const uint32_t skins = Skin_GetUsedCount(), bytes = Bytes();
    // The uncut pair must load, or the refusals below would prove nothing about the cuts.
    SmodelRecord *whole = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 1, parts.vertices.data(),
                                         (uint32_t)parts.vertices.size());
    ASSERT_NE(whole, nullptr);
    Smodel_Destroy(whole);
    // The cuts run from a single missing byte to a part with one byte left. The counts at the end
    // show that a refusal partway through gives back the skins and heap it had taken.
    for (uint32_t cut : {1u, 2u, 60u, (uint32_t)parts.vertices.size() - 1}) {
        EXPECT_EQ(Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 1, parts.vertices.data(),
                                 (uint32_t)parts.vertices.size() - cut),
                  nullptr)
            << cut;
    }
    EXPECT_EQ(Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 1, nullptr, 0), nullptr);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(BodyLoadTest, HeadBonesAreFoundByNameInAnyCase)
{
    WriteArchive();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    SmodelRecord *body = BodyLoad_CreateBody(3, 0);
    ASSERT_NE(body, nullptr);
    // Case is ignored but the whole name must match: "Plyr_Bip Spine" is a mere prefix of the
    // Spine1 bone and a trailing space spoils the match, so both give -1.
    struct Case {
        const char *name;
        int index;
    } cases[] = {{"Plyr_Bip Head", 5}, {"plyr_bip neck", 4}, {"PLYR_BIP SPINE1", 3}, {"Plyr_Bip Spine", -1},
                 {"Plyr_Bip Neck ", -1}, {"", -1}};
    for (const Case &c : cases) {
        // Starts at a value no case expects, so a miss has to write -1 itself.
        int index = 99;
        Bone *bone = BodyLoad_FindBone(body, c.name, &index);
        EXPECT_EQ(index, c.index) << c.name;
        if (c.index < 0) {
            EXPECT_EQ(bone, nullptr);
            continue;
        }
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(Skeleton_GetBoneIndex(bone), (uint32_t)c.index);
    }
    Smodel_Destroy(body);
}

TEST_F(BodyLoadTest, AMissingArchiveIsReportedOnceAndABrokenOneRefused)
{
    // The count is compared with its value at the start, because a new run clears the list of
    // named files but not the count.
    const int reports = BodyLoad_GetReportCount();
    EXPECT_EQ(BodyLoad_OpenArchive(), 1);
    EXPECT_EQ(BodyLoad_OpenArchive(), 1);
    // Reported once a run (the fixture's start-up begins one).
    EXPECT_EQ(BodyLoad_GetReportCount(), reports + 1);
    EXPECT_STREQ(BodyLoad_GetLastReport(), "body archive: \"players\\body\\body44.b64\" missing");
    // With no archive open the loaders must do nothing and leave their slots empty.
    BodyLoad_LoadShared();
    BodyLoad_LoadBodyType(3);
    EXPECT_EQ(BodyLoad_GetBaseShapes()[3], nullptr);
    EXPECT_EQ(BodyLoad_CreateBody(3, 0), nullptr);

    std::vector<BigWriterEntry> entries = CharWriter_BodyArchive();
    // One entry short makes the layout too small. The file now exists, so this refusal is reported
    // although the same path was already named as missing.
    entries.pop_back();
    WriteArchive(entries);
    const uint32_t bytes = Bytes();
    EXPECT_EQ(BodyLoad_OpenArchive(), 1);
    EXPECT_NE(strstr(BodyLoad_GetLastReport(), "refused"), nullptr) << BodyLoad_GetLastReport();
    EXPECT_EQ(Bytes(), bytes); // the refused image is freed
}

TEST(BodyLoadLayout, EveryReadEntryMustHoldBytes)
{
    std::vector<BigWriterEntry> entries = CharWriter_BodyArchive();
    std::vector<uint8_t> image = BigWriter_Build(entries);
    EXPECT_EQ(BodyLoad_CheckLayout(image.data(), (uint32_t)image.size()), BODYLOAD_LAYOUT_OK);
    // 1000 bytes end inside the directory, so the image is not accepted as an archive at all. Half
    // the image keeps the directory whole but leaves later entries without their bytes, which
    // counts as an empty entry.
    EXPECT_EQ(BodyLoad_CheckLayout(image.data(), 1000), BODYLOAD_LAYOUT_NOT_BIGF); // directory cut
    EXPECT_EQ(BodyLoad_CheckLayout(image.data(), (uint32_t)image.size() / 2), BODYLOAD_LAYOUT_EMPTY_ENTRY);
    entries[200].data.clear();
    image = BigWriter_Build(entries);
    EXPECT_EQ(BodyLoad_CheckLayout(image.data(), (uint32_t)image.size()), BODYLOAD_LAYOUT_EMPTY_ENTRY);
    // Entry 200 is still empty here, yet the answer is "too few": the number of entries is checked
    // before their contents.
    entries.resize(284);
    image = BigWriter_Build(entries);
    EXPECT_EQ(BodyLoad_CheckLayout(image.data(), (uint32_t)image.size()), BODYLOAD_LAYOUT_TOO_FEW);
}

// ---------------------------------------------------------------- men

class ManBodyTest : public BodyLoadTest {
protected:
    // Loads everything a man can need, so that tests start with all 15 skins and 6 body types in
    // their slots. Man_Load comes before the archive is opened, and TearDown unloads the men
    // before the bodies.
    void SetUp() override
    {
        BodyLoadTest::SetUp();
        WriteArchive();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    }
    void TearDown() override
    {
        Man_UnLoad();
        BodyLoadTest::TearDown();
    }
    static SkinVertex Vertex(SmodelRecord *body, uint32_t skin, uint32_t i)
    {
        SkinVertex v{};
        EXPECT_EQ(Skin_Open(Smodel_GetSkin(body, skin)), 0);
        // Copied out while the skin is open, so the caller holds no pointer into a closed skin. An
        // index without a vertex gives zeros.
        if (SkinVertex *p = Skin_GetVertex(i)) v = *p;
        Skin_Close();
        return v;
    }
    static TextureRecord *SlotTexture(SmodelRecord *body, uint32_t skin, const char *slotName)
    {
        SkinRecord *k = Smodel_GetSkin(body, skin);
        for (uint32_t t = 0; t < Skin_GetTextureCount(k); ++t)
            if (!strcmp(Skin_GetTextureName(k, t), slotName)) return Skin_GetTexture(k, t);
        // A slot that exists without a texture also returns null, but quietly. Only a missing slot
        // name records a failure, so the "shirt" check below proves the slot is there and empty.
        ADD_FAILURE() << slotName;
        return nullptr;
    }
};

TEST_F(ManBodyTest, MenWearThreeMorphedBodiesWithTheirSkin)
{
    ManDesc d;
    Man_InitDesc(&d);
    d.kind = 0;
    d.height = 1.85f;
    ManAppearance look{};
    look.skinIndex = 7;
    look.earTexture = BodyLoad_GetSharedTexture(); // stands for the ear texture
    look.headScale = 2.0f;
    Man *plain = Man_Create(&d, &look);
    // Both men come from the same description. The weights are set after the first is created, so
    // he serves as the unmorphed reference.
    d.bodyMorphs[0] = 1.0f;
    d.bodyMorphs[4] = -0.5f;
    Man *bent = Man_Create(&d, &look);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bent, nullptr);
    for (int level = 0; level < 3; ++level) {
        SmodelRecord *body = (SmodelRecord *)bent->bodies[level];
        ASSERT_NE(body, nullptr) << level;
        // Skin 1 is the body mesh after the head and hair slots are set.
        ASSERT_NE(Smodel_GetSkin(body, 1), nullptr);
        EXPECT_EQ(Smodel_GetSkin(body, 0), nullptr); // no head built
        // The three levels share one skeleton, so a single pose drives whichever is drawn.
        EXPECT_EQ(Smodel_GetSkeleton(body), Smodel_GetSkeleton((SmodelRecord *)bent->bodies[0]));
        // The two nearer levels take the textures of skin 7, part by part. The farthest uses the
        // ear texture for arms and legs alike.
        TextureRecord *expect = level == 2 ? (TextureRecord *)look.earTexture : BodyLoad_GetSkinTexture(7, 0);
        EXPECT_EQ(SlotTexture(body, 1, "arm_skin"), expect) << level;
        EXPECT_EQ(SlotTexture(body, 1, "uppr_leg_skin"), level == 2 ? expect : BodyLoad_GetSkinTexture(7, 1));
        EXPECT_EQ(SlotTexture(body, 1, "lowr_leg_skin"), level == 2 ? expect : BodyLoad_GetSkinTexture(7, 2));
        EXPECT_EQ(SlotTexture(body, 1, "shirt"), nullptr);
    }
    EXPECT_EQ(bent->desc.bodyType, 3);
    // Bone 5 is "Plyr_Bip Head", as the bone search test shows.
    EXPECT_EQ(bent->boneIndex[0], 5);
    EXPECT_NE(bent->bones[0], nullptr);
    EXPECT_EQ(Man_GetBodyModel(bent), bent->bodies[0]);

    // Vertices take their point's position in sixteenths; the first target
    // (weight 1) moves its points by 1 cm outwards, the fifth (weight -0.5)
    // by 5 cm inwards, both through the fixed-point blend.
    auto fixed = [](float f) { return (int32_t)(f * 16.0f + 0.5f); };
    const CharSkinnedMesh source = CharWriter_BoxBody(3, 0);
    int moved = 0;
    // Works out the expected x in whole sixteenths, as the blend does, since float arithmetic
    // would not cut the same way. For a point on the positive side, target 0 adds 256 * 16 / 256 =
    // 16, which is 1 cm. Target 4 adds -128 * 80 / 256 = -40, which is 2.5 cm inwards. On the
    // negative side fixed(-5) is -79, and 10112 / 256 = 39.5 is cut to 39.
    for (size_t v = 0; v < source.remap.size(); ++v) {
        const int32_t point = source.remap[v];
        const float px = source.shape[(size_t)point].x;
        const SkinVertex a = Vertex((SmodelRecord *)plain->bodies[0], 1, (uint32_t)v);
        const SkinVertex b = Vertex((SmodelRecord *)bent->bodies[0], 1, (uint32_t)v);
        int32_t x = fixed(px);
        const float out = px < 0 ? -1.0f : 1.0f;
        if (point % 9 == 0) x += (256 * fixed(out)) / 256;
        if (point % 9 == 4) x += (-128 * fixed(5 * out)) / 256;
        EXPECT_EQ(a.x, (float)fixed(px) / 16.0f) << v;
        EXPECT_EQ(b.x, (float)x / 16.0f) << v;
        moved += b.x != a.x;
        EXPECT_EQ(b.y, a.y);
    }
    // Without a vertex that moved, the loop would pass even if the weights were ignored.
    EXPECT_GT(moved, 0);
    Man_Destroy(plain);
    Man_Destroy(bent);
}

TEST_F(ManBodyTest, DestroyingMenAndFreeingBalanceTheLoad)
{
    // SetUp has already loaded everything, so it is released first. The baseline is then the state
    // with the men's module running and no bodies loaded.
    BodyLoad_CloseArchive();
    BodyLoad_FreeMatchBodies();
    const uint32_t bytes = Bytes(), skins = Skin_GetUsedCount(), textures = Textures();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    BodyLoad_LoadShared();
    std::vector<Man *> men;
    for (int kind = 0; kind < 4; ++kind) {
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = kind;
        d.bodyMorphs[2] = 0.75f;
        // These men are created before any skin or body type is loaded here, the reverse of SetUp,
        // so creating a man must fetch what he needs from the open archive. The loads below then
        // meet slots that are already filled and must not leak them.
        men.push_back(Man_Create(&d));
        ASSERT_NE(men.back()->bodies[2], nullptr);
    }
    for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 0);
    for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    BodyLoad_CloseArchive();
    EXPECT_EQ(men[1]->desc.bodyType, 1); // home keeper
    // The men go first, after the archive is closed but while the shared objects they were built
    // from still exist.
    for (Man *m : men) Man_Destroy(m);
    BodyLoad_FreeMatchBodies();
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
    EXPECT_EQ(Textures(), textures);
}

// The body capsules the match collides the ball with are built from the
// body model's world matrix and posed skeleton: the placement puts the
// centimetre body where the man stands, in metres, turned by his facing.
TEST_F(ManBodyTest, ThePlacementPutsAKeepersBodyWhereHeStandsInMetresForTheCollisions)
{
    MathFunctionsParams math;
    MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
    ASSERT_EQ(MathFunctions_Init(&math), 0);
    ManDesc d;
    Man_InitDesc(&d);
    d.kind = 1; // home keeper
    d.height = 1.85f;
    Man *keeper = Man_Create(&d);
    ASSERT_NE(keeper, nullptr);
    SmodelRecord *body = Man_GetBodyModel(keeper);
    ASSERT_NE(body, nullptr);
    BodyCapsule raw[BODYCOLLISION_CAPSULES], home[BODYCOLLISION_CAPSULES], placed[BODYCOLLISION_CAPSULES],
        turned[BODYCOLLISION_CAPSULES];
    Man_SetPosition(keeper, 0.0f, 0.0f, 0.0f);
    Man_SetFacing(keeper, 0.0f, 0.0f, 0.0f, 0);
    ManSkeleton_Update(keeper);
    Matrix unit;
    MathFunctions_MatrixIdentity(&unit);
    // The identity replaces the placement that ManSkeleton_Update gave the body, so the capsules
    // come out in the model's own centimetres. The next update must put the placement back, or
    // home would equal raw.
    Smodel_SetMatrix(body, &unit);
    ASSERT_EQ(BodyCollision_BuildCapsules(body, raw), BODYCOLLISION_CAPSULES); // the pose in centimetres
    ManSkeleton_Update(keeper);
    ASSERT_EQ(BodyCollision_BuildCapsules(body, home), BODYCOLLISION_CAPSULES);
    Man_SetPosition(keeper, 48.0f, 0.0f, -3.0f);
    ManSkeleton_Update(keeper);
    ASSERT_EQ(BodyCollision_BuildCapsules(body, placed), BODYCOLLISION_CAPSULES);
    Man_SetFacing(keeper, 0.0f, 1.5707964f, 0.0f, 0);
    ManSkeleton_Update(keeper);
    ASSERT_EQ(BodyCollision_BuildCapsules(body, turned), BODYCOLLISION_CAPSULES);
    for (int i = 0; i < BODYCOLLISION_CAPSULES; ++i) {
        // The placement scales by 0.01: a capsule 50 long in the raw pose is 0.5 m at home.
        EXPECT_NEAR(home[i].length, raw[i].length * 0.01f, 1e-4f) << i;
        EXPECT_NEAR(home[i].start.y, raw[i].start.y * 0.01f, 1e-4f) << i;
        EXPECT_GE(home[i].start.y, -0.5f) << i;
        EXPECT_LE(home[i].start.y, 2.2f) << i;
        // Moving the man shifts the capsules by the same 48 and -3 metres. If the position were
        // scaled with the body, the shift would be 0.48.
        EXPECT_NEAR(placed[i].start.x - home[i].start.x, 48.0f, 1e-3f) << i;
        EXPECT_NEAR(placed[i].start.y - home[i].start.y, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(placed[i].start.z - home[i].start.z, -3.0f, 1e-3f) << i;
        EXPECT_NEAR(placed[i].length, home[i].length, 1e-4f) << i;
        // A quarter turn about y takes (x, z) to (z, -x) about where he stands.
        EXPECT_NEAR(turned[i].start.x - 48.0f, home[i].start.z, 1e-3f) << i;
        // Adding 3 takes away his position at z = -3. A capsule starting at x = 0.2, z = 0.1 at
        // home ends up at x = 48.1, z = -3.2.
        EXPECT_NEAR(turned[i].start.z + 3.0f, -home[i].start.x, 1e-3f) << i;
    }
    Man_Destroy(keeper);
    // The test started the maths library itself, so it also stops it; the fixture's TearDown does
    // not.
    MathFunctions_DeInit();
}

} // namespace
