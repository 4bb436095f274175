// The animated scene objects from a fixture "actions\animobj.b64" on the
// recording device: only the match's variant loads, "tr_refl" gets its
// colour operation, tables are read within their entries, objects hang on
// their bones (flipped on bones 25 and 11 by type) inside their windows,
// and the unload gives back what the load took.
#include "game/characters/AnimObjects.h"

#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/Man.h"
#include "game/characters/Model.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"
#include "tools/character/AnimObjWriter.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>
#include <string>

namespace {

// Lays the words out low byte first, so a case can spell a table word by word, including ones the
// writer would not produce.
std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(w >> (8 * i)));
    return out;
}

TEST(AnimObjectsTables, AreReadWithinTheirEntry)
{
    // The bit patterns of the floats 1.0 and 2.0, and the all-ones word that closes a table.
    const uint32_t one = 0x3F800000u, two = 0x40000000u, end = 0xFFFFFFFFu;
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
        int32_t count;
    } cases[] = {
        {"two windows", AnimObjWriter_Table({{8, 15, 1, 2}, {9, 29, 0, 5}}, 77), 2},
        {"only the terminator", AnimObjWriter_Table({}), 0},
        {"terminator as one word at the end", Bytes({0, 8, 15, one, two, end}), 1},
        {"no terminator", Bytes({0, 8, 15, one, two}), -1},
        {"a window cut short", Bytes({0, 8, 15, one}), -1},
        {"a word short of the terminator", Bytes({0, 8, 15, one, two, 0xFFFFu}), -1},
        {"the skipped word alone", Bytes({0}), -1},
        {"shorter than the skipped word", {1, 2, 3}, -1},
        {"empty", {}, -1},
    };
    // The expected count is the number of windows before the terminator, or -1 when the data ends
    // first. The entry "a word short of the terminator" ends in 0xFFFF, which is not the all-ones
    // word and so does not close the table. An empty entry is passed as null with size 0.
    for (const Case &c : cases)
        EXPECT_EQ(AnimObjects_CheckTable(c.data.empty() ? nullptr : c.data.data(), (uint32_t)c.data.size()), c.count)
            << c.what;
}

// Variant v owns model entry 7 + v and texture entry 19 + v, so the five variants cover models 7
// to 11 and textures 19 to 23. A number outside 0 to 4 gives -1 on either side of the range.
TEST(AnimObjectsVariants, EachNamesItsModelAndTexture)
{
    for (int v = 0; v < ANIMOBJECTS_VARIANTS; ++v) {
        EXPECT_EQ(AnimObjects_GetVariantModelEntry(v), 7 + v);
        EXPECT_EQ(AnimObjects_GetVariantTextureEntry(v), 19 + v);
    }
    EXPECT_EQ(AnimObjects_GetVariantModelEntry(5), -1);
    EXPECT_EQ(AnimObjects_GetVariantTextureEntry(-1), -1);
    AnimObjectsParams p{};
    AnimObjects_DefaultParams(&p);
    EXPECT_EQ(p.variant, 4);
}

TEST(AnimObjectsArchive, TheCheckNamesTheFirstEntryAtFault)
{
    TestEngine_Start(8u << 20);
    std::vector<BigWriterEntry> entries = AnimObjWriter_Archive({});
    std::vector<uint8_t> image = BigWriter_Build(entries);
    int at = 0;
    EXPECT_EQ(AnimObjects_CheckArchive(image.data(), (uint32_t)image.size(), &at), ANIMOBJECTS_ARCHIVE_OK);
    // -1 stands for no entry at fault, so it cannot be mistaken for entry 0.
    EXPECT_EQ(at, -1);
    EXPECT_EQ(AnimObjects_CheckArchive(image.data(), 100, &at), ANIMOBJECTS_ARCHIVE_NOT_BIGF);
    struct Case {
        int entry;
        std::string data;
        int result;
    } cases[] = {
        {3, "not a blob at all, just text", ANIMOBJECTS_ARCHIVE_BAD_MODEL},
        {10, "", ANIMOBJECTS_ARCHIVE_BAD_MODEL},
        {20, "", ANIMOBJECTS_ARCHIVE_EMPTY_TEXTURE},
        {40, std::string(20, '\0'), ANIMOBJECTS_ARCHIVE_BAD_TABLE},
    };
    // Each case damages one entry of a fresh copy, so the index reported must be that entry.
    // Entries 3 and 10 are models, 20 is a texture and 40 a table; its twenty zero bytes hold no
    // terminator.
    for (const Case &c : cases) {
        std::vector<BigWriterEntry> bad = entries;
        bad[(size_t)c.entry].data = c.data;
        image = BigWriter_Build(bad);
        EXPECT_EQ(AnimObjects_CheckArchive(image.data(), (uint32_t)image.size(), &at), c.result) << c.entry;
        EXPECT_EQ(at, c.entry);
    }
    // Taking away the last entry is enough: the count is checked even though the entries that
    // remain are good.
    entries.pop_back();
    image = BigWriter_Build(entries);
    EXPECT_EQ(AnimObjects_CheckArchive(image.data(), (uint32_t)image.size(), &at), ANIMOBJECTS_ARCHIVE_TOO_FEW);
    TestEngine_Stop();
}

// The generated archive in a real match drawn through GL: the competition's
// variant loads (and only it), the generated tables read (the default
// animations handle no objects: each holds only its terminator), and the
// match's end unloads it.
TEST(AnimObjectsMatch, TheGeneratedObjectsComeAndGoWithTheMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    // variant and expected start out different, so they cannot agree by accident if the callback
    // never samples.
    int seen = 0, variant = -1, expected = -2, models = 0, otherModels = 0, textures = 0, tables = 0, windows = 0;
    GlMatchRunOptions o;
    o.maxFrames = 40;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        // Samples once, on the first call after a frame that finds the objects loaded. Everything
        // is read inside the callback because the match's end unloads it.
        if (!after || seen || !AnimObjects_IsLoaded()) return;
        seen = 1;
        variant = AnimObjects_GetVariant();
        const int kind = Competition_GetKind();
        // Competition kind 2 takes variant 1 and kind 3 variant 0. Kind 4 takes variant 3 in round
        // kind 2 and variant 2 in other rounds; every other kind takes the default, 4.
        expected = kind == 2 ? 1 : kind == 3 ? 0 : kind == 4 ? (MatchInfo_GetRoundKind() == 2 ? 3 : 2) : 4;
        for (int e = 0; e < ANIMOBJECTS_MODELS; ++e) {
            // Models 0 to 6 are shared by all variants and one more belongs to the variant, which
            // gives the eight expected below. Any other model present is counted apart and must
            // not occur.
            const bool wanted = e < 7 || e == AnimObjects_GetVariantModelEntry(variant);
            if (AnimObjects_GetModel(e)) (wanted ? models : otherModels)++;
            // Texture entries follow the twelve models, so model e is paired with entry e + 12.
            if (AnimObjects_GetTexture(e + 12)) textures++;
        }
        for (const AnimObjSlotTable &t : AnimObjWriter_SlotTables())
            if (const AnimObjectTable *table = AnimObjects_GetTable(t.slot)) {
                tables++;
                windows += table->count;
            }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(seen, 1);
    EXPECT_EQ(variant, expected);
    EXPECT_EQ(models, 8);
    EXPECT_EQ(otherModels, 0);
    EXPECT_EQ(textures, 8);
    EXPECT_EQ(tables, 21);
    EXPECT_EQ(windows, 0);
    // Asked after the run has returned, when the match's end has already done the unload.
    EXPECT_EQ(AnimObjects_IsLoaded(), 0);
}

// ---------------------------------------------------------------- with the engine

constexpr int kSlot = 690;     // table entry 24
// Slots 690 to 693 map to consecutive entries from 24, so 692 is entry 24 + 2 = 26. Fixture()
// shortens entries 26 and 27 by number; these constants have to stay in step with it.
constexpr int kCutSlot = 692;  // table entry 26: cut inside a window
constexpr int kWordSlot = 693; // table entry 27: its terminator one word at the very end

// Puts one Man with a hand-made body into the scene and lets each test write its own archive. A
// test calls Write() first and then Init(), since the load reads the file; Park() comes before a
// draw whose result is to be checked.
class AnimObjectsTest : public CharacterDataFixture {
protected:
    // The setting found at SetUp, put back at TearDown so that other tests are not affected.
    int memCheckWas = 0;
    Man *man = nullptr;
    SmodelRecord *body = nullptr;
    AnimChannel channel{};

    void SetUp() override
    {
        // Maths, files and models are started here one after the other, since the Man and his body
        // made below need them.
        SceneFixture::SetUp();
        MathFunctionsParams mp;
        MathTest_FillParams(&mp, 1, MathTest_LibraryFolder());
        ASSERT_EQ(MathFunctions_Init(&mp), 0);
        StartFiles();
        StartModels();
        memCheckWas = MemCheck_SetEnabled(1);
        Man_Load();
        ManDesc d;
        Man_InitDesc(&d);
        d.noModels = 1; // the body is put on below
        man = Man_Create(&d);
        ASSERT_NE(man, nullptr);
        // The footballer skeleton's body, placed and turned in the world.
        const CharModelParts parts = CharWriter_ModelParts(CharWriter_BoxBody(3, 0).model);
        body = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 0, parts.vertices.data(),
                              (uint32_t)parts.vertices.size());
        ASSERT_NE(body, nullptr);
        // With each bone's pose at identity, the differences between bones come from the skeleton
        // itself.
        Matrix pose[MAN_BONES];
        for (Matrix &m : pose) MathFunctions_MatrixIdentity(&m);
        Skeleton_SetPose(Smodel_GetSkeleton(body), pose);
        Matrix world;
        MathFunctions_MatrixIdentity(&world);
        // Together with the next lines this is a quarter turn about y, scaled by 0.01 and moved to
        // (5, 0, -3). A matrix product taken in the wrong order, or a body matrix left out,
        // therefore gives a visibly different result.
        world.m[0] = world.m[10] = 0.0f;
        world.m[2] = -0.01f;
        world.m[8] = 0.01f;
        world.m[5] = 0.01f;
        world.m[12] = 5.0f;
        world.m[14] = -3.0f;
        Smodel_SetMatrix(body, &world);
        // These fields are set by hand to what a drawn object needs: a body, both visibility
        // flags, a slot with a table and a channel. The channel is the fixture's own, so a test
        // moves the animation just by setting channel.time.
        man->bodies[0] = body;
        man->visible = 1;
        man->inView = 1;
        man->current.slot = kSlot;
        man->channel = &channel;
    }
    void TearDown() override
    {
        // Tests that already unloaded are not unloaded twice.
        if (AnimObjects_IsLoaded()) AnimObjects_DeInit();
        // The body and the channel belong to the fixture. The Man lets go of both before the body
        // is destroyed and the men are unloaded, so he is not left with a dangling pointer.
        man->bodies[0] = nullptr;
        man->channel = nullptr;
        Model_Destroy(body);
        Man_UnLoad();
        MemCheck_ResetList();
        MemCheck_SetEnabled(memCheckWas);
        Morph_FreeWork();
        FileWrapper_DeInit();
        MathFunctions_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // Replaces the archive under the test's data folder. It has no effect on objects already
    // loaded; a new load has to follow.
    void Write(const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File("actions/animobj.b64"), image.data(), image.size()));
    }
    // Slot 690 holds two overlapping windows; the others one window each,
    // starting at their entry number.
    static std::vector<BigWriterEntry> Fixture()
    {
        // The start time equals the entry number, 24 + i, so a table found through a slot shows
        // which entry it was read from.
        std::vector<std::vector<AnimObjWindow>> tables(ANIMOBJWRITER_TABLES);
        for (int i = 0; i < ANIMOBJWRITER_TABLES; ++i) tables[(size_t)i] = {{8, 15, (float)(24 + i), 1000}};
        // Both windows are open from 150 to 200. Before that only the first is, after that only
        // the second.
        tables[0] = {{8, 15, 100, 200}, {4, 29, 150, 300}};
        std::vector<BigWriterEntry> e = AnimObjWriter_Archive(tables);
        // Keeps the skipped word and 8 of a window's 16 bytes, so the window has a type and a bone
        // but no times.
        e[26].data.resize(4 + 8);
        // One whole window and a single word of terminator: 4 + 16 + 4 bytes. A reader that wants
        // a full window's worth of terminator would refuse it.
        e[27].data.resize(4 + 16 + 4);
        return e;
    }
    void Init(int variant)
    {
        AnimObjectsParams p{variant};
        AnimObjects_Init(&p);
    }
    // An absent texture gives an empty name instead of being passed on as null.
    static std::string Name(TextureRecord *t)
    {
        char name[32] = {};
        if (t) Texture_GetName(t, name);
        return name;
    }
    // The bone's world matrix as the body holds it.
    Matrix BoneWorld(int bone)
    {
        // The bone's matrix comes first and the body's second, which carries the bone from the
        // body's space into the world.
        Matrix out;
        VectaDLL_MatrixMultiply(&out, Skeleton_GetBoneMatrix(Skeleton_GetBone(Smodel_GetSkeleton(body), (uint32_t)bone)),
                                Smodel_GetMatrix(body));
        return out;
    }
    // Every type model's root moved away, so an object not drawn keeps it.
    void Park()
    {
        Matrix away;
        MathFunctions_MatrixIdentity(&away);
        away.m[13] = -99.0f;
        // These are the types that have a model whatever the variant; 3 and 7 have none and would
        // give a null model here.
        for (int type : {0, 1, 2, 4, 5, 6, 8, 9}) {
            NodeModelRecord *m = AnimObjects_GetTypeModel(type);
            NodeModel_SetNodeMatrix(NodeModel_GetRootNode(m), &away);
            // The world matrix is worked out from the node's own one, so it has to be refreshed
            // for RootWorld() to see the parked place.
            NodeModel_UpdateMatrices(m);
        }
        // Comes last, so Draws() and Has() cover only the calls made after parking.
        Clear();
    }
    // Compares element by element with a small tolerance, because the two matrices come from
    // separate float calculations.
    static bool Same(const Matrix &a, const Matrix &b)
    {
        for (int i = 0; i < 16; ++i)
            if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
        return true;
    }
    // The type must have a loaded model: the result of the lookup is used without a check.
    Matrix RootWorld(int type) { return *NodeModel_GetNodeWorldMatrix(NodeModel_GetRootNode(AnimObjects_GetTypeModel(type))); }
    // Adds both kinds of draw call, so a test does not depend on whether a mesh is indexed.
    int Draws() { return Count("DrawIndexedPrimitive") + Count("DrawPrimitive"); }
};

TEST_F(AnimObjectsTest, OnlyTheMatchsVariantLoadsAndTheUnloadGivesAllBack)
{
    Write(Fixture());
    // Both counts are taken before the load, so whatever the fixture itself made is left out of
    // the differences.
    const uint32_t textures = Texture_GetPoolStats()->usedCount;
    const uint32_t models = NodeModel_GetStats()->used;
    Init(2);
    EXPECT_EQ(AnimObjects_GetState(), 2);
    EXPECT_EQ(AnimObjects_IsLoaded(), 1);
    EXPECT_EQ(AnimObjects_GetVariant(), 2);
    // The shared models 0 to 6, and 7 + 2 = 9 for variant 2.
    for (int e = 0; e < 12; ++e) EXPECT_EQ(AnimObjects_GetModel(e) != nullptr, e < 7 || e == 9) << e;
    for (int e = 12; e < 24; ++e) {
        // The shared textures 12 to 18, and 19 + 2 = 21 for variant 2.
        EXPECT_EQ(AnimObjects_GetTexture(e) != nullptr, e < 19 || e == 21) << e;
        if (AnimObjects_GetTexture(e)) {
            EXPECT_EQ(Name(AnimObjects_GetTexture(e)), AnimObjWriter_TextureName(e));
        }
    }
    // Seven shared and one of the variant. A count in the pool also catches a record that was made
    // but is not reachable through the getters.
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures + 8);
    EXPECT_EQ(NodeModel_GetStats()->used, models + 8);
    // "tr_refl" takes texture, diffuse, multiply-add, current.
    uint32_t a1 = 0, a2 = 0, op = 0, a0 = 0;
    Texture_GetColourOp(AnimObjects_GetTexture(18), &a1, &a2, &op, &a0);
    EXPECT_EQ(a1, 2u);
    EXPECT_EQ(a2, 0u);
    EXPECT_EQ(op, 25u);
    EXPECT_EQ(a0, 1u);
    // Types name their models; type 9 the variant's.
    const int modelOf[12] = {6, 4, 5, -1, 1, 2, 3, -1, 0, 9, -1, -1};
    // Runs from -2 so that negative types are asked for too; they must give null like the gaps at
    // 3, 7, 10 and 11.
    for (int type = -2; type < 12; ++type) {
        const int e = type >= 0 && type < 12 ? modelOf[type] : -1;
        EXPECT_EQ(AnimObjects_GetTypeModel(type), e < 0 ? nullptr : AnimObjects_GetModel(e)) << type;
    }
    // The cup's mesh found its texture by name as it was made.
    EXPECT_NE(AnimObjects_GetModel(9), nullptr);

    EXPECT_EQ(AnimObjects_DeInit(), 1);
    EXPECT_EQ(AnimObjects_IsLoaded(), 0);
    for (int e = 0; e < 24; ++e) {
        EXPECT_EQ(AnimObjects_GetModel(e), nullptr);
        EXPECT_EQ(AnimObjects_GetTexture(e), nullptr);
    }
    EXPECT_EQ(AnimObjects_GetTable(kSlot), nullptr);
    // Back at the counts from before the load, so nothing the load made is left behind.
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures);
    EXPECT_EQ(NodeModel_GetStats()->used, models);
}

// A texture whose name is already taken (by another owner, or by an earlier
// entry of the archive) stays its owner's: the load does not take it over and
// the unload does not destroy it.
TEST_F(AnimObjectsTest, ATextureOfATakenNameIsLeftToItsOwner)
{
    std::vector<BigWriterEntry> e = Fixture();
    // The clash inside the archive: entry 12 is made first and keeps the name, so entry 13 stays
    // absent.
    e[13].name = e[12].name;
    Write(e);
    const std::vector<uint8_t> picture = CharWriter_FlatPicture(2, 2, 0xFF808080u);
    // The clash with another owner: this texture has entry 14's name before the load begins.
    TextureRecord *owned = BigFileWrapper_CreateTexture(picture.data(), (uint32_t)picture.size(), 0, nullptr,
                                                        AnimObjWriter_TextureName(14).c_str(), 0, 0);
    ASSERT_NE(owned, nullptr);
    const uint32_t textures = Texture_GetPoolStats()->usedCount;
    Init(2);
    EXPECT_NE(AnimObjects_GetTexture(12), nullptr);
    EXPECT_EQ(AnimObjects_GetTexture(13), nullptr);
    EXPECT_EQ(AnimObjects_GetTexture(14), nullptr);
    // Of the eight textures of a variant, entries 13 and 14 are not made, which leaves six.
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures + 6);
    EXPECT_EQ(AnimObjects_DeInit(), 1);
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures);
    // The name still finds the very same record, so the unload destroyed only what the load had
    // made.
    EXPECT_EQ(Texture_Find(AnimObjWriter_TextureName(14).c_str()), owned);
    Texture_Destroy(owned);
}

TEST_F(AnimObjectsTest, WithoutOrOutsideAVariantTheDefaultOneLoads)
{
    Write(Fixture());
    // Null parameters select variant 4, whose model is entry 7 + 4 = 11.
    AnimObjects_Init(nullptr);
    EXPECT_EQ(AnimObjects_GetVariant(), 4);
    EXPECT_NE(AnimObjects_GetModel(11), nullptr);
    EXPECT_EQ(AnimObjects_GetModel(7), nullptr);
    EXPECT_EQ(AnimObjects_DeInit(), 1);
    // A variant past the last one is replaced by the default rather than refused.
    Init(7);
    EXPECT_EQ(AnimObjects_GetVariant(), 4);
    EXPECT_EQ(AnimObjects_DeInit(), 1);
}

TEST_F(AnimObjectsTest, SlotsFindTheirTablesAndABrokenTableStaysAbsent)
{
    Write(Fixture());
    Init(0);
    for (const AnimObjSlotTable &t : AnimObjWriter_SlotTables()) {
        const AnimObjectTable *table = AnimObjects_GetTable(t.slot);
        // The window cut short makes the whole table absent, while the tables after it are still
        // found.
        if (t.slot == kCutSlot) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr) << t.slot;
        if (t.slot == kSlot) {
            ASSERT_EQ(table->count, 2);
            EXPECT_EQ(table->entries[1].type, 4);
            EXPECT_EQ(table->entries[1].bone, 29);
            EXPECT_EQ(table->entries[1].start, 150.0f);
            EXPECT_EQ(table->entries[1].end, 300.0f);
            continue;
        }
        ASSERT_EQ(table->count, 1) << t.slot;
        // Fixture() made the start equal to the entry number, so this checks the mapping from slot
        // to entry and not just that some table came back.
        EXPECT_EQ(table->entries[0].start, (float)t.entry) << t.slot;
    }
    // Slots below, between and beyond those with tables, including a negative one, give null
    // rather than a neighbour's table.
    for (int slot : {-1, 0, 655, 689, 705, 1085, 5000}) EXPECT_EQ(AnimObjects_GetTable(slot), nullptr) << slot;
    EXPECT_NE(AnimObjects_GetTable(kWordSlot), nullptr);
}

// The flip depends on type and bone together. Bone 25 flips types 0, 1 and 6 but not 4; bone 11
// flips 2, 9 and even the unknown -3, but not 6.
TEST_F(AnimObjectsTest, AnObjectHangsOnItsBoneFlippedOnTheFarSide)
{
    Write(Fixture());
    Init(1);
    struct Case {
        int type, bone;
        bool flipped;
    } cases[] = {
        {8, 15, false}, {0, 29, false}, {0, 25, true}, {1, 25, true}, {6, 25, true},  {6, 11, false},
        {2, 11, true},  {9, 11, true},  {4, 25, false}, {-3, 11, true}, {8, 0, false}, {5, 43, false},
    };
    for (const Case &c : cases) {
        const AnimObjectEntry e = {c.type, c.bone, 0, 1};
        Matrix w;
        // The matrix does not need a model for the type, which is why type -3 can be tested here
        // too.
        ASSERT_EQ(AnimObjects_GetBoneMatrix(&w, man, &e), 1);
        Matrix expect = BoneWorld(c.bone);
        if (c.flipped)
            for (int i = 4; i < 8; ++i) expect.m[i] = -expect.m[i];
        // The flip negates elements 4 to 7, the matrix's y axis, and leaves the position in
        // elements 12 to 14 as it was.
        EXPECT_TRUE(Same(w, expect)) << c.type << " " << c.bone;
        // Without a model there is nothing to draw or to read a root from, so only the matrix is
        // checked.
        if (!AnimObjects_GetTypeModel(c.type)) continue;
        Park();
        EXPECT_EQ(AnimObjects_DrawObject(man, &e), 1);
        // The draw leaves the object's world matrix in its model's root, which Park() had moved
        // away just before.
        EXPECT_TRUE(Same(RootWorld(c.type), expect)) << c.type << " " << c.bone;
        EXPECT_GT(Draws(), 0);
    }
}

// Bone 43 still works in the test above, so 44 is the first one refused. Types 3, 7, 10 and the
// negative ones have no model, even on a valid bone.
TEST_F(AnimObjectsTest, BonesOutsideTheSkeletonAndUnknownTypesDrawNothing)
{
    Write(Fixture());
    Init(1);
    struct Case {
        int type, bone;
    } cases[] = {{8, -1}, {8, 44}, {8, 1000}, {3, 15}, {7, 15}, {10, 15}, {-1, 15}, {-2, 11}};
    for (const Case &c : cases) {
        Park();
        const AnimObjectEntry e = {c.type, c.bone, 0, 1};
        EXPECT_EQ(AnimObjects_DrawObject(man, &e), 0) << c.type << " " << c.bone;
        EXPECT_EQ(Draws(), 0) << c.type << " " << c.bone;
    }
    // Nor does a Man without a body.
    man->bodies[0] = nullptr;
    const AnimObjectEntry e = {8, 15, 0, 1};
    EXPECT_EQ(AnimObjects_DrawObject(man, &e), 0);
    man->bodies[0] = body;
}

TEST_F(AnimObjectsTest, TheVariantObjectIsDrawnWithAlphaBlending)
{
    Write(Fixture());
    Init(3);
    // Blending starts switched off, so the draw has to turn it on by itself and has a known state
    // to give back.
    RenderState_SetAlphaBlendEnable(0);
    Park();
    const AnimObjectEntry cup = {9, 29, 0, 1};
    EXPECT_EQ(AnimObjects_DrawObject(man, &cup), 1);
    EXPECT_TRUE(Has("SetRenderState 27 1"));
    // The state is given back for what draws next.
    uint32_t blend = 1;
    // blend was set to 1 beforehand, so a read that wrote nothing would not pass for a restored
    // state.
    RenderState_Get(GPU_RS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(blend, 0u);
    Park();
    const AnimObjectEntry prop = {8, 29, 0, 1};
    EXPECT_EQ(AnimObjects_DrawObject(man, &prop), 1);
    // Type 8 is drawn without blending, so the switch belongs to the variant's object and not to
    // every draw.
    EXPECT_FALSE(Has("SetRenderState 27 1"));
}

TEST_F(AnimObjectsTest, ObjectsDrawInsideTheirWindowsIncludingItsEnds)
{
    Write(Fixture());
    Init(0);
    // The body does not move during the test, so one reading of each bone serves all the times.
    const Matrix hand = BoneWorld(15), other = BoneWorld(29);
    struct Case {
        float time;
        bool first, second; // {8, 15, 100..200} and {4, 29, 150..300}
    } cases[] = {
        {99.9f, false, false}, {100, true, false}, {150, true, true}, {200, true, true},
        {200.1f, false, true}, {300, false, true}, {300.5f, false, false},
    };
    for (const Case &c : cases) {
        channel.time = c.time;
        Park();
        AnimObjects_RenderAll();
        // A model left at its parked place was not drawn, which shows which of the two objects
        // appeared and not just how many.
        EXPECT_EQ(Same(RootWorld(8), hand), c.first) << c.time;
        EXPECT_EQ(Same(RootWorld(4), other), c.second) << c.time;
        // Kept aside because the Park() below clears the recorded calls.
        const int draws = Draws();
        EXPECT_EQ(draws > 0, c.first || c.second) << c.time;
        if (c.first && c.second) {
            // Both: twice the draws of one.
            channel.time = 120;
            Park();
            AnimObjects_RenderAll();
            // At time 120 only the first window is open. Twice its draws means each object was
            // drawn exactly once, which relies on both models taking the same number of calls.
            EXPECT_EQ(draws, 2 * Draws()) << c.time;
        }
    }
    // The same table and time handed over directly (cutscenes).
    Park();
    // Time 250 lies in the second window only. The channel is at another time, so the time handed
    // over must be the one used.
    AnimObjects_RenderForTable(AnimObjects_GetTable(kSlot), man, 250);
    EXPECT_TRUE(Same(RootWorld(4), other));
    EXPECT_FALSE(Same(RootWorld(8), hand));
}

TEST_F(AnimObjectsTest, OnlyVisibleMenInViewWithATabledAnimationGetObjects)
{
    Write(Fixture());
    Init(0);
    // Inside both windows of slot 690, so only the flags and the slot can keep the objects away.
    channel.time = 150;
    struct Case {
        const char *what;
        int visible, inView, slot;
        bool drawn;
    } cases[] = {
        {"visible, in view", 1, 1, kSlot, true}, {"not in view", 1, 0, kSlot, false},
        {"hidden", 0, 1, kSlot, false},          {"no animation", 1, 1, -1, false},
        {"no table", 1, 1, 100, false},          {"a broken table", 1, 1, kCutSlot, false},
    };
    for (const Case &c : cases) {
        man->visible = c.visible;
        man->inView = c.inView;
        man->current.slot = c.slot;
        Park();
        AnimObjects_RenderAll();
        EXPECT_EQ(Draws() > 0, c.drawn) << c.what;
    }
    // Nothing after the unload.
    man->visible = man->inView = 1;
    man->current.slot = kSlot;
    AnimObjects_DeInit();
    // Park() cannot be used here, as the type models it moves are gone after the unload.
    Clear();
    AnimObjects_RenderAll();
    EXPECT_EQ(Draws(), 0);
}

TEST_F(AnimObjectsTest, AMissingOrShortArchiveLoadsNothingAndStillBalances)
{
    // No archive has been written yet. The state still counts as loaded although it holds nothing,
    // so the matching unload is due and returns 1.
    AnimObjects_Init(nullptr);
    EXPECT_EQ(AnimObjects_IsLoaded(), 1);
    EXPECT_EQ(AnimObjects_GetModel(0), nullptr);
    EXPECT_EQ(AnimObjects_GetTable(kSlot), nullptr);
    AnimObjects_RenderAll();
    EXPECT_EQ(AnimObjects_DeInit(), 1);
    std::vector<BigWriterEntry> e = Fixture();
    // Fewer entries than the load needs, so it refuses the archive as a whole and does not take
    // the models that are there.
    e.resize(50);
    Write(e);
    EXPECT_EQ(AnimObjects_Load(), ANIMOBJECTS_LOAD_REFUSED);
    EXPECT_EQ(AnimObjects_GetModel(0), nullptr);
    // A model entry that does not read stays absent; the others come.
    e = Fixture();
    // Entry 4 is the model of type 1, so that type has nothing to draw, while its neighbour, entry
    // 5, is loaded as usual.
    e[4].data = "broken";
    Write(e);
    Init(0);
    EXPECT_EQ(AnimObjects_GetModel(4), nullptr);
    EXPECT_EQ(AnimObjects_GetTypeModel(1), nullptr);
    EXPECT_NE(AnimObjects_GetModel(5), nullptr);
    const AnimObjectEntry entry = {1, 15, 0, 1};
    EXPECT_EQ(AnimObjects_DrawObject(man, &entry), 0);
    EXPECT_EQ(AnimObjects_DeInit(), 1);
}

} // namespace
