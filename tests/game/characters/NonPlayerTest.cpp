// The nine non-player characters from a fixture "environ\nonplay.big": the
// roster and its texture sets, the set and dress slot matching, the models
// with their set's shape, the Men built invisible and dressed, the
// black-kit dress, refused data, and the balance of load and unload.
#include "game/characters/NonPlayer.h"

#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/Model.h"
#include "game/characters/Morph.h"
#include "game/characters/Shape.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/common/Tweak.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/character/NonPlayerWriter.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// These checks need no archive and no engine: the roster, kinds, choices and set lookup answer
// from NonPlayer's own state, and an index outside 0..8 gives -1 or null instead of reading past
// the tables.
TEST(NonPlayerRoster, KindsAndTextureSetsFollowTheSideChoices)
{
    const int kinds[9] = {6, 5, 5, 2, 2, 3, 0, 4, 7};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(NonPlayer_GetKind(i), kinds[i]) << i;
    EXPECT_EQ(NonPlayer_GetKind(-1), -1);
    EXPECT_EQ(NonPlayer_GetKind(9), -1);
    EXPECT_EQ(NonPlayer_GetCount(), 9);

    struct Case {
        int homeWeather, awayWeather;
        int sets[9];
    } cases[] = {
        // Kinds 5 and 6 wear footballer bodies (-1); the kind-2 pair follows home, then away.
        {0, 0, {-1, -1, -1, 6, 6, 5, 3, 0, 6}},
        {2, 0, {-1, -1, -1, 1, 6, 5, 3, 0, 6}},
        {0, 1, {-1, -1, -1, 6, 1, 5, 3, 0, 6}},
        {-3, 7, {-1, -1, -1, 1, 1, 5, 3, 0, 6}},
    };
    // The first argument, 99, has no bearing on the result; only the weather and the side count.
    // Any non-zero weather, negative included, becomes choice 1, and zero becomes choice 3. For
    // weathers 2 and 0, index 3 gets choice 1 and so set 1, while index 4 gets choice 3 and so set
    // 6.
    for (const Case &c : cases) {
        NonPlayer_SetSideChoice(99, c.homeWeather, 0);
        NonPlayer_SetSideChoice(99, c.awayWeather, 1);
        EXPECT_EQ(NonPlayer_GetChoice(0), c.homeWeather ? 1 : 3);
        EXPECT_EQ(NonPlayer_GetChoice(1), c.awayWeather ? 1 : 3);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(NonPlayer_GetTextureSet(i), c.sets[i]) << c.homeWeather << " " << i;
    }
    // Sides and choice indices outside 0..1 change nothing.
    NonPlayer_SetSideChoice(0, 1, 2);
    NonPlayer_SetSideChoice(0, 1, -1);
    NonPlayer_SetChoice(1, 5);
    EXPECT_EQ(NonPlayer_GetChoice(0), 1);
    EXPECT_EQ(NonPlayer_GetChoice(1), 1);
    // The choice can also be set directly, without a weather. Choice 3 on side 0 moves index 3
    // from set 1, left by the last case, back to set 6.
    NonPlayer_SetChoice(3, 0);
    EXPECT_EQ(NonPlayer_GetTextureSet(3), 6);
    EXPECT_EQ(NonPlayer_GetTextureSet(9), -1);
    EXPECT_EQ(NonPlayer_GetMan(-1), nullptr);
    EXPECT_EQ(NonPlayer_GetMan(9), nullptr);
    EXPECT_EQ(NonPlayer_GetModel(9, 0), nullptr);
    EXPECT_EQ(NonPlayer_GetModel(0, 3), nullptr);
}

TEST(NonPlayerLayout, ModelsAndVertexMapsMustBeThere)
{
    // Entry order matters throughout these tests: entry 1 is a model part, 5 a vertex part, 7 and
    // 8 are vertex maps, the shapes start at 9 and the textures come after them.
    std::vector<BigWriterEntry> entries = NonPlayerWriter_Archive();
    std::vector<uint8_t> image = BigWriter_Build(entries);
    EXPECT_EQ(NonPlayer_CheckLayout(image.data(), (uint32_t)image.size()), NONPLAYER_LAYOUT_OK);
    EXPECT_EQ(NonPlayer_CheckLayout(image.data(), 1000), NONPLAYER_LAYOUT_NOT_BIGF); // directory cut
    EXPECT_EQ(NonPlayer_CheckLayout(nullptr, 0), NONPLAYER_LAYOUT_NOT_BIGF);
    // Each case replaces the data of one entry. The map case passes its length, 8, because the
    // bytes contain zeros and a plain literal would end at the first of them; it leaves the two
    // words 1 and 2 with nothing to close the list.
    struct Case {
        const char *what;
        int entry;
        std::string data;
        int result;
    } cases[] = {
        {"model part empty", 1, "", NONPLAYER_LAYOUT_EMPTY_ENTRY},
        {"vertex part empty", 5, "", NONPLAYER_LAYOUT_EMPTY_ENTRY},
        {"vertex map empty", 7, "", NONPLAYER_LAYOUT_EMPTY_ENTRY},
        {"vertex map without its end", 8, std::string("\1\0\0\0\2\0\0\0", 8), NONPLAYER_LAYOUT_BAD_MAP},
        {"a texture may be empty", 40, "", NONPLAYER_LAYOUT_OK},
    };
    for (const Case &c : cases) {
        // A fresh copy each round, so that each result comes from a single damaged entry.
        std::vector<BigWriterEntry> bad = entries;
        bad[(size_t)c.entry].data = c.data;
        image = BigWriter_Build(bad);
        EXPECT_EQ(NonPlayer_CheckLayout(image.data(), (uint32_t)image.size()), c.result) << c.what;
    }
    // Dropping only the last entry is enough to be refused, so the entry count has to be complete
    // even though a texture entry may be empty.
    entries.pop_back();
    image = BigWriter_Build(entries);
    EXPECT_EQ(NonPlayer_CheckLayout(image.data(), (uint32_t)image.size()), NONPLAYER_LAYOUT_TOO_FEW);
}

TEST(NonPlayerLayout, ShapesThatDoNotConvertAreNamedAndLeftAlone)
{
    // A shape's place is its set plus 8 times its level, counted from entry 9, and the same number
    // is its bit in the result. Set 2 at level 2 is 2 + 16 = 18, so it sits in entry 27 and
    // reports as bit 18; set 7 at level 1 is 7 + 8 = 15.
    std::vector<BigWriterEntry> entries = NonPlayerWriter_Archive();
    entries[9 + 3].data.resize(entries[9 + 3].data.size() - 4);        // set 3 level 0: size word past the entry
    entries[9 + 2 + 8 * 2].data[4] ^= 0x10;                          // set 2 level 2: bad size word
    std::string &huge = entries[9 + 7 + 8].data;                     // set 7 level 1: more points than the buffer
    // A shape takes 16 bytes of header and 16 for each point. The size word and the entry's length
    // both agree with the count here, so only the point limit can refuse it.
    const uint32_t n = SHAPE_MAX_POINTS + 1, word = 16 + 16 * n;
    huge.assign(word, '\0');
    memcpy(&huge[0], &n, 4);
    memcpy(&huge[4], &word, 4);
    std::vector<uint8_t> image = BigWriter_Build(entries);
    // The conversion rewrites the image in place, so an untouched copy is needed to tell which
    // entries changed.
    const std::vector<uint8_t> before = image;
    EXPECT_EQ(NonPlayer_ConvertShapes(image.data(), (uint32_t)image.size()), (1u << 3) | (1u << 18) | (1u << 15));
    // The refused entries keep their bytes; one that converts changed.
    for (int i : {3, 18, 15}) {
        const uint32_t size = BigFile_MemGetSize(image.data(), (uint32_t)image.size(), 9 + i);
        const uint8_t *a = (const uint8_t *)BigFile_MemGetData(image.data(), (uint32_t)image.size(), 9 + i);
        // The entry's offset in the converted image serves for the copy too, because the
        // conversion moves nothing.
        const size_t at = (size_t)(a - image.data());
        EXPECT_EQ(memcmp(a, before.data() + at, size), 0) << i;
    }
    // Entry 9 is set 0 at level 0, which was not damaged. By the size rule above, 32 bytes cover
    // its header and first point, enough to show that it was converted.
    const uint8_t *good = (const uint8_t *)BigFile_MemGetData(image.data(), (uint32_t)image.size(), 9);
    EXPECT_NE(memcmp(good, before.data() + (good - image.data()), 32), 0);
}

// ---------------------------------------------------------------- with the engine

class NonPlayerTest : public CharacterDataFixture {
protected:
    int memCheckWas = 0;

    // Only the body archive is written here, since Build opens it every time. Each test writes its
    // own environ/nonplay.big, or leaves it out, before it loads.
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        // The game's pool: nine non-players hold templates, instances and heads.
        SmodelParams models;
        Smodel_GetDefaults(&models);
        models.models = 384;
        ASSERT_EQ(Smodel_Init(&models), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(Morph_AllocWork(), 0);
        HeadLoad_Init();
        BodyLoad_Init();
        // The former setting is kept so that TearDown can put it back for the tests that follow.
        memCheckWas = MemCheck_SetEnabled(1);
        Write("players/body/body44.b64", CharWriter_BodyArchive());
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
    }
    // Runs after tests that have already unloaded and after ones that never loaded, so
    // NonPlayer_Unload has to accept both. The non-players go first, before the Man module and the
    // match heads and bodies they use.
    void TearDown() override
    {
        NonPlayer_Unload();
        Man_UnLoad();
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        MemCheck_ResetList();
        MemCheck_SetEnabled(memCheckWas);
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // The ASSERT leaves only this function when it fails; the test itself carries on, with the
    // failure recorded. The same holds for Build.
    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    // The match build's order: choices, models, the footballers' shared
    // body data, then the Men.
    void Build(int homeWeather, int awayWeather, int black, int expectModels = 0)
    {
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        // Reset raises the loaded flag, and the choices and the kit are set before the models
        // load, because the kit decides which dress textures are read from the archive.
        NonPlayer_Reset();
        EXPECT_EQ(NonPlayer_IsLoaded(), 1);
        NonPlayer_SetSideChoice(0, homeWeather, 0);
        NonPlayer_SetSideChoice(0, awayWeather, 1);
        NonPlayer_SetBlackKit(black);
        // The return value is 0 when the archive was loaded and 1 when it is absent or refused.
        // The steps below run either way, so a missing archive still gives nine Men.
        EXPECT_EQ(NonPlayer_LoadModels(), expectModels);
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 0);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
        // The body archive is closed before the Men are made, so NonPlayer_Load must find the
        // skins and body types already in memory. Moving the two loops below this line would leave
        // kinds 5 and 6 without bodies.
        BodyLoad_CloseArchive();
        NonPlayer_Load();
    }
    static std::string Lower(std::string s)
    {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold.
        for (char &c : s) c = (char)tolower((unsigned char)c);
        return s;
    }
    // A null texture gives an empty name, so a failed lookup shows up as a string mismatch instead
    // of a crash.
    static std::string Name(TextureRecord *t)
    {
        char name[32] = {};
        if (t) Texture_GetName(t, name);
        return name;
    }
    // A missing mesh or slot is recorded as a failure as well as giving null. A test that expects
    // a null texture therefore cannot pass just because the slot is not there.
    static TextureRecord *Slot(SmodelRecord *body, uint32_t skin, const char *slotName)
    {
        SkinRecord *k = Smodel_GetSkin(body, skin);
        for (uint32_t t = 0; k && t < Skin_GetTextureCount(k); ++t)
            if (!strcmp(Skin_GetTextureName(k, t), slotName)) return Skin_GetTexture(k, t);
        ADD_FAILURE() << slotName;
        return nullptr;
    }
    // The y of each vertex of a mesh.
    static std::vector<float> Heights(SmodelRecord *body, uint32_t skin)
    {
        std::vector<float> out;
        // The vertex calls name no skin: they work on the one that is open, so each skin must be
        // closed before the next is opened. A skin that will not open gives an empty list, which
        // differs from any real list of heights.
        if (Skin_Open(Smodel_GetSkin(body, skin)) != 0) return out;
        for (uint32_t i = 0; i < Skin_GetVertexCount(); ++i) out.push_back(Skin_GetVertex(i)->y);
        Skin_Close();
        return out;
    }
    // What the set's shape puts in vertex j of level k: sixteenths, rounded.
    static std::vector<float> ShapeHeights(int set, int level)
    {
        const CharSkinnedMesh mesh = NonPlayerWriter_Mesh(level);
        const std::vector<CharPoint> shape = NonPlayerWriter_Shape(set, level);
        std::vector<float> out;
        // Vertex j takes its height from point remap[j], so the order is the mesh's and not the
        // shape's. A y of 1.04 becomes 16.64 + 0.5 = 17.14, cut to 17, and 17 / 16 = 1.0625.
        for (int32_t p : mesh.remap) out.push_back((float)(int32_t)(shape[(size_t)p].y * 16.0f + 0.5f) / 16.0f);
        return out;
    }
    static uint32_t Bytes() { return Heap_GetStats(0, 1)->bytesInUse; }
    static uint32_t Textures() { return Texture_GetPoolStats()->usedCount; }
};

TEST_F(NonPlayerTest, NineMenAreBuiltInvisibleAndDressedByKindAndWeather)
{
    Write("environ/nonplay.big", NonPlayerWriter_Archive());
    // Taken before Build so that the counts at the end of the test can be compared with them.
    const uint32_t bytes = Bytes(), textures = Textures(), skins = Skin_GetUsedCount(), models = Smodel_GetUsedCount();
    g_tweak.headSize = 1.5f;
    Build(/*home*/ 1, /*away*/ 0, /*black*/ 0);
    // Changed after the Men are made: the 1.5 expected below shows that each Man keeps the head
    // size of his build and does not follow the tweak.
    g_tweak.headSize = 2.0f;
    EXPECT_EQ(Man_GetActiveCount(), 9);
    for (int i = 0; i < 9; ++i) {
        Man *man = NonPlayer_GetMan(i);
        ASSERT_NE(man, nullptr) << i;
        // Starts at -1 so that a call which returns true without writing the index is caught.
        int found = -1;
        EXPECT_TRUE(NonPlayer_FindMan(&found, man));
        EXPECT_EQ(found, i);
        EXPECT_EQ(man->visible, 0) << i;
        EXPECT_STREQ(man->desc.name, "NONPLAYERCHAR");
        // The hasHead field carries the non-player's kind here, so it runs from 0 to 7 and is not
        // a yes or no.
        EXPECT_EQ(man->desc.hasHead, NonPlayer_GetKind(i));
        EXPECT_EQ(man->desc.noModels, 1);
        EXPECT_FLOAT_EQ(Man_GetHeight(man), 1.85f);
        EXPECT_FLOAT_EQ(man->headSize, 1.5f);
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(man->bodies[k], nullptr) << i << " " << k;
            EXPECT_NE(man->bodies[k], NonPlayer_GetModel(i, k)); // his own instance
        }
        EXPECT_EQ(man->boneIndex[0], 5);
        EXPECT_NE(man->bones[0], nullptr);
    }
    EXPECT_FALSE(NonPlayer_FindMan(nullptr, nullptr));

    // Own models: after the head is attached the body is mesh 1; the set's
    // textures in "5a".."5d", the set's shape in the vertices, the skin on
    // the forearms (the ear texture far away).
    const struct {
        // Indices 0 to 2 are left out because they wear footballer bodies. Home weather 1 gives
        // index 3 set 1, and away weather 0 gives index 4 set 6.
        int index, set;
    } own[] = {{3, 1}, {4, 6}, {5, 5}, {6, 3}, {7, 0}, {8, 6}};
    for (const auto &o : own) {
        Man *man = NonPlayer_GetMan(o.index);
        for (int k = 0; k < 3; ++k) {
            SmodelRecord *body = (SmodelRecord *)man->bodies[k];
            for (int j = 0; j < 4; ++j) {
                const char slot[3] = {'5', (char)('a' + j), 0};
                TextureRecord *t = Slot(body, 1, slot);
                EXPECT_EQ(t, NonPlayer_GetSetTexture(o.set, j)) << o.index << slot;
                EXPECT_EQ(Name(t), NonPlayerWriter_SetTextureName(o.set, j));
            }
            // At level 2 the same slot holds the Man's ear texture, so the expected texture
            // depends on the level.
            EXPECT_EQ(Slot(body, 1, "arm_skin"), k == 2 ? (TextureRecord *)man->earTexture
                                                        : BodyLoad_GetSkinTexture(man->skin, 0));
            EXPECT_EQ(Heights(body, 1), ShapeHeights(o.set, k)) << o.index << " level " << k;
        }
    }
    // The set textures are opaque.
    PaletteRecord *palette = Texture_GetPalette(NonPlayer_GetSetTexture(2, 1));
    ASSERT_NE(palette, nullptr);
    // The top byte of a palette colour is its alpha, and 255 is fully opaque.
    EXPECT_EQ(Palette_GetColours(palette)[0] >> 24, 255u);

    // Kinds 6 and 5 wear the outfield body in the dress: "shirt" takes the
    // last of the two shirts, "boots" the boots; the skin stays on the arms.
    for (int i = 0; i < 3; ++i) {
        Man *man = NonPlayer_GetMan(i);
        for (int k = 0; k < 3; ++k) {
            SmodelRecord *body = (SmodelRecord *)man->bodies[k];
            EXPECT_EQ(Name(Slot(body, 1, "shirt")), "shirt_d8") << i; // names are kept in lower case
            EXPECT_EQ(Slot(body, 1, "shirt"), NonPlayer_GetDressTexture(8));
            EXPECT_EQ(Slot(body, 1, "boots"), NonPlayer_GetDressTexture(2));
            // The skin is checked at levels 0 and 1 only; level 2 is where the own models above
            // carry the ear texture instead.
            if (k < 2) {
                EXPECT_EQ(Slot(body, 1, "arm_skin"), BodyLoad_GetSkinTexture(man->skin, 0));
            }
        }
    }

    // The match render hides them again after a cutscene.
    Man_SetVisible(NonPlayer_GetMan(4), 1);
    NonPlayer_HideAll();
    EXPECT_EQ(NonPlayer_GetMan(4)->visible, 0);

    EXPECT_EQ(NonPlayer_Unload(), 1);
    // Unloading and clearing the flag are separate calls; IsLoaded, raised by Reset in Build,
    // reads 0 after this one.
    NonPlayer_ClearLoaded();
    EXPECT_EQ(NonPlayer_IsLoaded(), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(NonPlayer_GetMan(i), nullptr);
    EXPECT_EQ(Man_GetActiveCount(), 0);
    // The shared body data loaded in Build belongs to BodyLoad and has to go before the counts are
    // compared, or its bytes and textures would look like a leak.
    BodyLoad_FreeMatchBodies();
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Textures(), textures);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
    EXPECT_EQ(Smodel_GetUsedCount(), models);
}

TEST_F(NonPlayerTest, TheyWearHeadsFromTheSavedHeadPartsAndStillBalance)
{
    Write("environ/nonplay.big", NonPlayerWriter_Archive());
    Write("players/head/gen/gen.b64", CharWriter_HeadArchive());
    // The match's order: the head archive is closed once the footballers
    // are made, and the non-players' level-0 heads come from the saved parts.
    ASSERT_EQ(HeadLoad_OpenArchive(), 0);
    HeadLoad_LoadGenericParts();
    HeadLoad_SaveLevel0Parts();
    HeadLoad_CloseArchive();
    HeadLoad_CompactLevel0Parts();
    Build(0, 0, 0);
    // The saved parts are needed only while Build makes the heads, so they can go as soon as it
    // returns.
    HeadLoad_FreeLevel0Parts();
    // One Man of each sort: index 0 wears a footballer body, index 6 his own model.
    for (int i : {0, 6}) {
        Man *man = NonPlayer_GetMan(i);
        for (int k = 0; k < 3; ++k) {
            SmodelRecord *body = (SmodelRecord *)man->bodies[k];
            ASSERT_NE(man->heads[k], nullptr) << i << " " << k;
            // Attaching a head makes its skin mesh 0 of the body, the same record and not a copy,
            // which pushes the body's own mesh to 1.
            EXPECT_EQ(Smodel_GetSkin(body, 0), Smodel_GetSkin((SmodelRecord *)man->heads[k], 0)) << i << " " << k;
            EXPECT_NE(Smodel_GetSkin(body, 1), nullptr);
        }
    }
    // The kind-0 body keeps its set in mesh 1 beside the head.
    EXPECT_EQ(Slot((SmodelRecord *)NonPlayer_GetMan(6)->bodies[0], 1, "5a"), NonPlayer_GetSetTexture(3, 0));
    EXPECT_EQ(NonPlayer_Unload(), 1);
}

TEST_F(NonPlayerTest, ABlackKitBringsTheOtherDressAlone)
{
    Write("environ/nonplay.big", NonPlayerWriter_Archive());
    const uint32_t textures = Textures();
    Build(0, 0, /*black*/ 1);
    // 32 set textures, 9 dress textures, and the body archive's shared and
    // skin textures.
    EXPECT_EQ(Textures(), textures + 32 + 9 + 1 + 15);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Name(NonPlayer_GetDressTexture(i)), Lower(NonPlayerWriter_DressName(i, true)));
    SmodelRecord *body = (SmodelRecord *)NonPlayer_GetMan(1)->bodies[0];
    EXPECT_EQ(Name(Slot(body, 1, "shirt")), "shirt_k8");
    EXPECT_EQ(Name(Slot(body, 1, "boots")), "boots_k2");
    EXPECT_EQ(NonPlayer_Unload(), 1);
}

// Dressing is the load's own step: a Man in his own model dressed after the
// load has his two-character set slots taken by every dress texture in
// turn, the last staying.
TEST_F(NonPlayerTest, DressingAnOwnModelManTakesItsShortSlots)
{
    Write("environ/nonplay.big", NonPlayerWriter_Archive());
    Build(0, 0, 0);
    Man *man = NonPlayer_GetMan(7);
    ASSERT_NE(man, nullptr);
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    // Shows that the load left the set's texture in place, so the change checked below comes from
    // the call that follows.
    ASSERT_NE(Slot(body, 1, "5a"), NonPlayer_GetDressTexture(8));
    NonPlayer_DressBodies(man);
    for (int k = 0; k < 3; ++k) {
        for (const char *slot : {"5a", "5d"})
            EXPECT_EQ(Slot((SmodelRecord *)man->bodies[k], 1, slot), NonPlayer_GetDressTexture(8)) << k << slot;
    }
    // A null Man must be accepted by both calls and do nothing.
    NonPlayer_DressBodies(nullptr);
    NonPlayer_AttachModels(nullptr, 0);
    EXPECT_EQ(NonPlayer_Unload(), 1);
}

TEST_F(NonPlayerTest, ARefusedShapeLeavesTheModelsOwnVertices)
{
    std::vector<BigWriterEntry> entries = NonPlayerWriter_Archive();
    // Byte 4 is the start of the shape's size word, so the entry no longer agrees with its own
    // length and is refused by itself; the archive as a whole still loads.
    entries[9 + 3].data[4] ^= 0x20; // set 3 at level 0 (kind 0, index 6)
    Write("environ/nonplay.big", entries);
    const int reports = NonPlayer_GetReportCount();
    Build(0, 0, 0);
    EXPECT_EQ(NonPlayer_GetReportCount(), reports + 1);
    EXPECT_NE(strstr(NonPlayer_GetLastReport(), "keep their own vertices"), nullptr) << NonPlayer_GetLastReport();
    const CharSkinnedMesh mesh = NonPlayerWriter_Mesh(0);
    std::vector<float> own;
    // The heights as the writer put them in the mesh, which must survive when no shape is laid
    // over them.
    for (const BlobSkinVertex &v : mesh.model.skins[0].vertices) own.push_back(v.y);
    Man *man = NonPlayer_GetMan(6);
    EXPECT_EQ(Heights((SmodelRecord *)man->bodies[0], 1), own);
    EXPECT_EQ(Heights((SmodelRecord *)man->bodies[1], 1), ShapeHeights(3, 1)); // the other levels are shaped
    // Another set at the same level is still shaped, so the refusal touches one set at one level.
    EXPECT_EQ(Heights((SmodelRecord *)NonPlayer_GetMan(5)->bodies[0], 1), ShapeHeights(5, 0));
    EXPECT_EQ(NonPlayer_Unload(), 1);
}

TEST_F(NonPlayerTest, WithoutTheArchiveTheMenStillComeAndGoBalanced)
{
    const uint32_t bytes = Bytes();
    const int reports = NonPlayer_GetReportCount();
    // No nonplay.big was written for this test, so the models are expected to fail with 1.
    Build(0, 0, 0, /*models*/ 1);
    EXPECT_EQ(NonPlayer_LoadModels(), 1); // reported once a run
    // At most one more and not exactly one, because the single report may already have been made
    // earlier in the same run.
    EXPECT_LE(NonPlayer_GetReportCount(), reports + 1);
    EXPECT_EQ(Man_GetActiveCount(), 9);
    EXPECT_NE(NonPlayer_GetMan(0)->bodies[0], nullptr);  // footballer bodies need only the body archive
    EXPECT_EQ(NonPlayer_GetMan(6)->bodies[0], nullptr);  // own models need the missing one
    EXPECT_EQ(NonPlayer_GetSetTexture(0, 0), nullptr);
    EXPECT_EQ(NonPlayer_Unload(), 1);
    BodyLoad_FreeMatchBodies();
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(NonPlayerTest, ARefusedArchiveIsReportedAndFreed)
{
    std::vector<BigWriterEntry> entries = NonPlayerWriter_Archive();
    // One broken vertex map, too short to be valid, is enough to have the whole archive refused,
    // unlike a bad shape.
    entries[7].data = "\1\0\0\0";
    Write("environ/nonplay.big", entries);
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    NonPlayer_Reset();
    // Measured with the body archive already open, so the comparison covers only what LoadModels
    // takes and must give back after refusing.
    const uint32_t bytes = Bytes();
    EXPECT_EQ(NonPlayer_LoadModels(), 1);
    EXPECT_NE(strstr(NonPlayer_GetLastReport(), "refused"), nullptr) << NonPlayer_GetLastReport();
    EXPECT_EQ(NonPlayer_GetModel(6, 0), nullptr);
    NonPlayer_Unload();
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(NonPlayerTest, TheDefaultDataArchiveLoads)
{
    // This archive comes from the build's output and is copied into the fixture's data folder,
    // where the loader looks for it.
    const std::string path = TestPaths_BuildFile("bin/data/environ/nonplay.big");
    FILE *f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path << " is made by the build";
    std::vector<uint8_t> image;
    // The value is held in an int because a data byte of 0xFF must stay distinct from EOF.
    for (int c; (c = fgetc(f)) != EOF;) image.push_back((uint8_t)c);
    fclose(f);
    ASSERT_TRUE(TestWriteFile(data.File("environ/nonplay.big"), image.data(), image.size()));
    Build(1, 1, 0);
    for (int i = 0; i < 9; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NE(NonPlayer_GetModel(i, k), nullptr) << i << " " << k;
    EXPECT_EQ(NonPlayer_Unload(), 1);
}

// ---------------------------------------------------------------- slot matching

class NonPlayerSlotTest : public NonPlayerTest {
protected:
    // A model whose one mesh has a box per slot name.
    SmodelRecord *Mesh(const std::vector<std::string> &slots)
    {
        CharBoxMesh m;
        float x = 0;
        // x grows before it is used, so the boxes stand at 20, 40, 60 and so on, one for each slot
        // name in order.
        for (const std::string &s : slots) m.boxes.push_back({2, x += 20, 100, 0, 10, 10, 10, s});
        const CharModelParts parts = CharWriter_ModelParts(CharWriter_BuildMesh(m).model);
        SmodelRecord *model = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 0,
                                             parts.vertices.data(), (uint32_t)parts.vertices.size());
        EXPECT_NE(model, nullptr);
        return model;
    }
    TextureRecord *Texture(const char *name)
    {
        const std::vector<uint8_t> picture = CharWriter_FlatPicture(4, 4, 0xFF336699u);
        TextureRecord *t = BigFileWrapper_CreateTexture(picture.data(), (uint32_t)picture.size(), 0, nullptr, name, 0, 0);
        EXPECT_NE(t, nullptr);
        made.push_back(t);
        return t;
    }
    // The textures are destroyed while the engine is still up, before the base class takes it
    // down. The tests destroy their model themselves, so no mesh refers to the textures by then.
    void TearDown() override
    {
        for (TextureRecord *t : made) Texture_Destroy(t);
        NonPlayerTest::TearDown();
    }
    std::vector<TextureRecord *> made;
};

TEST_F(NonPlayerSlotTest, SetTexturesMatchOverTheSlotNamesOwnLength)
{
    // The names are compared over as many characters as the slot has. The slot "5" compares one
    // character and fits all four of "5a" to "5d", and the empty slot compares none, so both end
    // with the last texture. "5ab" needs a third character that no set name has, and "5A" fails
    // because case counts here.
    const std::vector<std::string> names = {"5a", "5b", "5c", "5d", "", "5", "5ab", "5e", "5A", "a5", "5dx"};
    SmodelRecord *model = Mesh(names);
    ASSERT_NE(model, nullptr);
    TextureRecord *set[4] = {Texture("t0"), Texture("t1"), Texture("t2"), Texture("t3")};
    SkinRecord *mesh = Smodel_GetSkin(model, 0);
    NonPlayer_ApplyTextureSet(mesh, set);
    const struct {
        const char *slot;
        int texture; // -1 none
    } expect[] = {{"5a", 0}, {"5b", 1}, {"5c", 2}, {"5d", 3}, {"", 3}, {"5", 3},
                  {"5ab", -1}, {"5e", -1}, {"5A", -1}, {"a5", -1}, {"5dx", -1}};
    for (const auto &e : expect)
        EXPECT_EQ(Slot(model, 0, e.slot), e.texture < 0 ? nullptr : set[e.texture]) << '"' << e.slot << '"';
    // A null mesh or a null set must be accepted and leave everything as it was.
    NonPlayer_ApplyTextureSet(nullptr, set);
    NonPlayer_ApplyTextureSet(mesh, nullptr);
    Model_Destroy(model);
}

TEST_F(NonPlayerSlotTest, DressMatchesFromTheThirdCharacterIgnoringCase)
{
    const std::vector<std::string> names = {"ab", "shirt", "xXIRT", "boots", "arm_skin", "cap", "shirtsleeve"};
    SmodelRecord *model = Mesh(names);
    ASSERT_NE(model, nullptr);
    // The order matters, since a later match replaces an earlier one: "shirt" fits dress[0] and
    // then dress[3]. "SH" fits nothing longer than two characters, because it ends before the
    // first one that is compared.
    TextureRecord *dress[] = {Texture("shirt_one"), Texture("SH"), Texture("boots"), Texture("zzIRT_two"),
                              Texture("ca"), Texture("nothing")};
    NonPlayer_DressMesh(Smodel_GetSkin(model, 0), dress, 6);
    const struct {
        const char *slot;
        TextureRecord *texture;
    } expect[] = {
        {"ab", dress[5]},         // shorter than 3: every texture in turn, the last stays
        {"shirt", dress[3]},      // "irt" from the third character on, the later match wins
        {"xXIRT", dress[3]},      // case ignored, the first two characters not compared
        {"boots", dress[2]},
        {"arm_skin", nullptr},    // no texture name runs on far enough
        {"cap", nullptr},         // "ca" ends before the slot's third character
        {"shirtsleeve", nullptr}, // the slot runs past every texture name
    };
    for (const auto &e : expect) EXPECT_EQ(Slot(model, 0, e.slot), e.texture) << e.slot;
    Model_Destroy(model);
}

} // namespace
