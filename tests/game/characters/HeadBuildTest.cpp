// Heads built from the players' appearance: the team and random heads on
// fixture head, face skin and hair archives and a small world database.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/Morph.h"
#include "game/common/FileWrapper.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tools/character/CharacterWriter.h"
#include "tools/worlddb/WorldDbWriter.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <string>

namespace {

// Packs four codes into 7-bit fields at bits 0, 7, 14 and 21, with the value 2 at bit 28. Look(14,
// 1, 1, 4) gives 0x2080408E. The mask keeps a negative code inside its own field: -1 is stored as
// 127 and -5 as 123, which is how the fourth player gets codes past the tables.
uint32_t Look(int a, int b, int c, int d)
{
    return (uint32_t)(a & 127) | (uint32_t)(b & 127) << 7 | (uint32_t)(c & 127) << 14 | (uint32_t)(d & 127) << 21 |
           2u << 28;
}

// Appearance codes of database players 0..5 (keys 5000..5005).
struct PlayerLook {
    // a selects the skin, b the face layers, c the hair style and d the hair colours. Entry i
    // belongs to key 5000 + i, and the expected values in the tests below are worked out from
    // these rows, so changing a row means changing those too.
    int a, b, c, d;
} const kLooks[] = {
    {0, 0, 0, 0},     // tone 0 shade 0, hair style 0 (model, base, colour, back)
    {14, 1, 1, 4},    // skin 14, style 1 (no back picture)
    {7, 3, 5, 6},     // skin 7, style 5: nothing in the fixture
    {-1, 0, 60, -5},  // codes past the tables: default skin 5, style 0, colour set 0
    {3, 5, 1, 2},     // skin 3
    {12, 4, 0, 7},    // skin 12
};
// Must equal the number of rows in kLooks, which SetUp indexes up to this count. It also bounds
// the keys a random head may have.
constexpr int kPlayers = 6;

// Brings up the file, texture, model and head systems on a temporary data folder holding a
// six-player world and small head archives. SetUp leaves the head archive closed: a test calls
// Open and then Build, or lets HeadLoad_BuildRandomHeads do the opening.
class HeadBuildWorldTest : public SceneFixture {
protected:
    TestTempDir data;
    void SetUp() override
    {
        SceneFixture::SetUp();
        File_SetDataFolder(data.path.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(Morph_AllocWork(), 0);
        HeadLoad_Init();
        BodyLoad_Init();
        WorldAttribSpec attrib;
        WorldNamesSpec names;
        // Fills in the players with their keys first; the loop then replaces only their looks.
        TestWorld_MakePlayers(&attrib, &names, kPlayers, {0});
        for (int i = 0; i < kPlayers; ++i)
            attrib.players[(size_t)i].look = Look(kLooks[i].a, kLooks[i].b, kLooks[i].c, kLooks[i].d);
        // The three world files must be on disk before GameData::Init, because the player lookup
        // at the end of SetUp needs the database.
        WriteRaw("worlddat/AttribNw.bin", WorldDbWriter_Attrib(attrib));
        WriteRaw("worlddat/NamesNw.bin", WorldDbWriter_Names(names));
        WriteRaw("worlddat/Stadiums.bin", WorldDbWriter_Stadiums(4));
        GameData::Init();
        // Written but not opened here, so a test can still remove or replace an archive before it
        // calls Open.
        Write("players/head/gen/gen.b64", CharWriter_HeadArchive());
        Write("players/head/gen/gen_skin.b2k", CharWriter_FaceSkinArchive());
        Write("players/head/gen/gen_hair.b2k", CharWriter_HairArchive());
        // Confirms that a database index is the key less 5000. Tests that pass an index and tests
        // that pass a key both depend on it.
        ASSERT_EQ(WorldDb_FindPlayerByKey(5003), 3);
    }
    // Gives up built heads and bodies and their archives while the systems beneath them still run,
    // and clears the data folder last.
    void TearDown() override
    {
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        // Build has already ended its own run by now, so this call is normally made with no run
        // open.
        ColourReduce_End();
        Morph_FreeWork();
        GameData::DeInit();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void WriteRaw(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        ASSERT_TRUE(TestWriteFile(data.File(path), bytes.data(), bytes.size()));
    }
    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        WriteRaw(path, BigWriter_Build(entries));
    }
    // An ASSERT in a helper leaves only the helper. If the archive does not open, the generic
    // parts are not loaded, but the calling test still carries on.
    void Open()
    {
        ASSERT_EQ(HeadLoad_OpenArchive(), 0);
        HeadLoad_LoadGenericParts();
    }
    // Builds a team of up to 17 keys (-1 for the rest).
    void Build(TeamHeads *out, std::vector<int32_t> keys)
    {
        // The players start at entry 1, so heads[i] comes from list[1 + i]. With keys {5000, -1},
        // list[1] is 5000 and fills heads[0]. Keys beyond the team size are dropped.
        int32_t list[1 + HEADLOAD_TEAM_HEADS];
        list[0] = 0;
        for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i) list[1 + i] = i < (int)keys.size() ? keys[(size_t)i] : -1;
        // Composing faces needs an open colour reduction run, and HeadLoad_BuildTeamHeads leaves
        // opening it to the caller. HeadLoad_BuildRandomHeads, in contrast, is called without one.
        ASSERT_EQ(ColourReduce_Begin(), 0);
        HeadLoad_BuildTeamHeads(out, list, 0);
        ColourReduce_End();
    }
    static std::string Name(const void *t)
    {
        // A missing texture gets a printable name, so one string comparison covers both present
        // and absent textures.
        if (!t) return "(none)";
        char name[64] = {};
        Texture_GetName((const TextureRecord *)t, name);
        return name;
    }
    // Reads the level-0 index at (x, y) and looks it up in the texture's palette. The row length
    // is fixed at 256, so it suits only palettised textures of that width: (10, 120) is index
    // 30730.
    static uint32_t Pixel(const void *texture, int x, int y)
    {
        TextureRecord *t = (TextureRecord *)texture;
        const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(t, 0);
        return Palette_GetColours(Texture_GetPalette(t))[idx[y * 256 + x]];
    }
    // Compares red, green and blue separately and ignores alpha. With a wanted value of 0x333333
    // and a tolerance of 1, a channel may be 50 to 52.
    static void ExpectRgbNear(uint32_t got, uint32_t want, int tolerance, const std::string &what)
    {
        for (int shift : {16, 8, 0})
            EXPECT_NEAR((int)(got >> shift & 255), (int)(want >> shift & 255), tolerance)
                << what << std::hex << " got " << got << " want " << want;
    }
};

TEST_F(HeadBuildWorldTest, TeamHeadsFollowTheirKeysKinds)
{
    Open();
    TeamHeads team;
    memset(&team, 0, sizeof team);
    // Marks the records with values the build would not give these players, so a slot that was
    // skipped can be told from one that was reset to defaults.
    for (ManAppearance &r : team.heads) r.headId = 77, r.skinIndex = 9;
    // Slot 1: no player; slot 2: a key the database lacks; slot 6: a custom id.
    Build(&team, {5000, -1, 99999, 5001, 5002, 5003, -2, 5004});
    // The two cases differ: -1 leaves the record as it was, while a key the database lacks resets
    // it to defaults with headId -1 and no head parts.
    const ManAppearance &none = team.heads[1], &unknown = team.heads[2];
    EXPECT_EQ(none.headId, 77); // untouched
    EXPECT_EQ(none.skinIndex, 9);
    EXPECT_EQ(unknown.headId, -1);
    EXPECT_EQ(unknown.headScale, 2.0f);
    EXPECT_EQ(unknown.homeBoots, 1);
    EXPECT_EQ(unknown.awayBoots, 1);
    EXPECT_EQ(unknown.headShape, nullptr);
    EXPECT_EQ(unknown.faceTexture, nullptr);
    EXPECT_EQ(unknown.hairModel, nullptr);
    // Key 5002 has hair style 5, which the fixture archives lack, so its head is built without
    // hair. Key 5003 has codes past the tables and falls back to skin 5. The custom id -2 still
    // gets a complete head.
    struct Expect {
        int slot, key, skin;
        bool hairModel, hairTexture;
    } const cases[] = {
        {0, 5000, 0, true, true},  {3, 5001, 14, true, true}, {4, 5002, 7, false, false},
        {5, 5003, 5, true, true},  {6, -2, 0, true, true},    {7, 5004, 3, true, true},
    };
    for (const Expect &c : cases) {
        const ManAppearance &r = team.heads[c.slot];
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(r.headId, c.key);
        EXPECT_EQ(r.skinIndex, c.skin);
        // The eyes are checked only by range, since the appearance codes do not fix them.
        EXPECT_GE(r.eyeIndex, 0);
        EXPECT_LE(r.eyeIndex, 11);
        EXPECT_NE(r.headShape, nullptr);
        // The ear is the shared generic part for that skin, not a texture made for this head,
        // unlike the face and hair, which carry the slot number in their names.
        EXPECT_EQ(r.earTexture, HeadLoad_GetPart(0, c.skin));
        EXPECT_EQ(Name(r.faceTexture), "GEN_FACE" + std::to_string(c.slot));
        EXPECT_EQ(r.hairModel != nullptr, c.hairModel);
        EXPECT_EQ(Name(r.hairTexture), c.hairTexture ? "GEN_HAIR" + std::to_string(c.slot) : "(none)");
        EXPECT_EQ(r.headScale, 2.0f);
        // The face is baked: the skin shows where no layer draws.
        ExpectRgbNear(Pixel(r.faceTexture, 10, 120), CharWriter_SkinColour(c.skin), 2, "skin");
    }
    // Hair: the colour picture's dark rows turn grey (51, 51, 51).
    ExpectRgbNear(Pixel(team.heads[0].hairTexture, 5, 2), 0x333333u, 1, "hair");
    // The work items were sorted by face skin for reading front to back.
    for (int i = 0; i + 1 < HEADLOAD_TEAM_HEADS; ++i)
        EXPECT_LE(HeadLoad_GetWorkItem(i)->faceSkinEntry, HeadLoad_GetWorkItem(i + 1)->faceSkinEntry);
    // The temporaries are gone, the built objects registered.
    EXPECT_EQ(Texture_Find("GF_0"), nullptr);
    EXPECT_EQ(Texture_Find("GH_0"), nullptr);
    // Eight slots were given, but -1 and the unknown key 99999 build no face, which leaves six.
    EXPECT_EQ(HeadLoad_GetBuiltFaceCount(), 6);
}

// Temporary skin textures are named after the player, so two items for one player use the same
// name. Finding an existing texture by that name instead of making a new one would have both items
// free the same texture.
TEST_F(HeadBuildWorldTest, APlayerOnTwoItemsGetsTwoHeads)
{
    Open();
    TeamHeads team{};
    Build(&team, {5000, 5000});
    for (int slot : {0, 1}) {
        EXPECT_NE(team.heads[slot].hairModel, nullptr);
        ExpectRgbNear(Pixel(team.heads[slot].faceTexture, 10, 120), CharWriter_SkinColour(0), 2, "skin");
    }
    EXPECT_NE(team.heads[0].faceTexture, team.heads[1].faceTexture);
    EXPECT_EQ(Texture_Find("GF_0"), nullptr);
    // The step itself: two items of one player each make their own skin
    // texture, so freeing both destroys two textures, not one twice.
    const std::string picture = CharWriter_FaceSkinArchive()[0].data;
    // Filled by hand to run the skin step without the rest of the build. The player number 7 gives
    // the temporary name GF_7 looked up at the end.
    HeadWorkItem items[2] = {};
    for (HeadWorkItem &item : items) {
        item.player = 7;
        item.faceSkinPicture = Heap_AllocHigh((uint32_t)picture.size());
        ASSERT_NE(item.faceSkinPicture, nullptr);
        memcpy(item.faceSkinPicture, picture.data(), picture.size());
        item.faceSkinSize = (uint32_t)picture.size();
        HeadLoad_MakeFaceSkin(&item);
        ASSERT_NE(item.faceSkin, nullptr);
        // Making the skin uses up the picture: the item no longer holds it, so the test does not
        // free it.
        EXPECT_EQ(item.faceSkinPicture, nullptr);
    }
    EXPECT_NE(items[0].faceSkin, items[1].faceSkin);
    for (HeadWorkItem &item : items) HeadLoad_FreeWorkItem(&item);
    EXPECT_EQ(Texture_Find("GF_7"), nullptr);
}

TEST_F(HeadBuildWorldTest, ASecondTeamsTexturesAreNumberedFromSeventeen)
{
    Open();
    TeamHeads home{}, away{};
    Build(&home, {5000, 5001});
    // Two faces are registered by now, and that count is rounded up to 17. Slot 1 therefore
    // becomes 17 + 1 = 18 and slot 2 becomes 19, however few heads the first team had.
    Build(&away, {-1, 5002, 5003});
    EXPECT_EQ(Name(home.heads[1].faceTexture), "GEN_FACE1");
    EXPECT_EQ(Name(away.heads[1].faceTexture), "GEN_FACE18");
    EXPECT_EQ(Name(away.heads[2].hairTexture), "GEN_HAIR19");
}

TEST_F(HeadBuildWorldTest, HeadParametersComeFromTheAppearanceCodes)
{
    uint8_t p[CUSTOMSQUAD_HEAD_PARAMS];
    // The parameters are signed 16-bit little-endian words, with word w at byte 2 * w. Layers A to
    // D have their variants in words 14, 19, 30 and 35, which are bytes 28, 38, 60 and 70.
    auto word = [&p](int w) { return (int)(int16_t)LittleEndian_U16(p + 2 * w); };
    // Tone and shade are the skin split by three: skin 14 is tone 4, shade 2, since 4 * 3 + 2 =
    // 14. Layer values 6, 4 and 9 are one past the last variant of B, C and D and mean that the
    // layer is not drawn. A -1 here marks a layer drawn at random.
    struct Case {
        int player, tone, shade, group, style, layerB, layerC, layerD;
    } const cases[] = {
        {0, 0, 0, 0, 0, 6, 4, 9},  // B 0: only layer A
        {1, 4, 2, 0, 1, 6, 3, 4},  // B 1: layers C and D fixed
        {3, 1, 2, 0, 0, 6, 4, 9},  // codes out of range: defaults
        {4, 1, 0, 0, 1, 6, 4, -1}, // B 5: a random layer D
        {5, 4, 0, 0, 0, 6, -1, 9}, // B 4: a random layer C
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.player);
        // The eyes, layer A and some other layers can change from call to call, so the ranges are
        // tried over several draws.
        for (int round = 0; round < 20; ++round) {
            CustomSquad_BuildHeadParams(p, c.player);
            EXPECT_EQ(word(0), c.tone);
            EXPECT_EQ(word(1), 0);
            EXPECT_EQ(word(2), c.shade);
            EXPECT_GE(word(3), 0);
            EXPECT_LT(word(3), 12);
            EXPECT_EQ(word(4), c.group);
            EXPECT_EQ(word(5), c.style);
            EXPECT_GE(word(14), 0);
            EXPECT_LT(word(14), 12);
            EXPECT_EQ(word(19), c.layerB);
            if (c.layerC >= 0) {
                EXPECT_EQ(word(30), c.layerC);
            } else {
                EXPECT_LT(word(30), 4);
            }
            if (c.layerD >= 0) {
                EXPECT_EQ(word(35), c.layerD);
            } else {
                EXPECT_LT(word(35), 9);
            }
            EXPECT_EQ(word(24), 3);
            EXPECT_EQ(word(25), 0);
            // One colour set for the hair and every layer.
            for (int first : {15, 20, 26, 31, 36})
                for (int k = 0; k < 4; ++k) EXPECT_EQ(word(first + k), word(6 + k));
        }
    }
    // B 3: a random layer B.
    CustomSquad_BuildHeadParams(p, 2);
    EXPECT_EQ(word(4), 0); // style 5 is in group 0
    EXPECT_EQ(word(5), 5);
    EXPECT_GE(word(19), 0);
    // Below 6, so a real variant of layer B was picked and not the value for no layer.
    EXPECT_LT(word(19), 6);
}

TEST_F(HeadBuildWorldTest, MissingSkinAndHairArchivesAreReportedOnceAndHeadsStillBuilt)
{
    // Removed before Open, so that the run never sees these two archives.
    std::remove(data.File("players/head/gen/gen_skin.b2k").c_str());
    std::remove(data.File("players/head/gen/gen_hair.b2k").c_str());
    Open();
    const int reports = HeadLoad_GetReportCount();
    TeamHeads first{}, second{};
    Build(&first, {5000});
    Build(&second, {5001});
    // Two builds give two reports, one for each missing archive and not one for each team. The
    // skin archive is named last, so the hair archive was reported before it.
    EXPECT_EQ(HeadLoad_GetReportCount(), reports + 2);
    EXPECT_STREQ(HeadLoad_GetLastReport(), "head archive: \"players\\head\\gen\\gen_skin.b2k\" missing");
    EXPECT_NE(first.heads[0].headShape, nullptr);
    EXPECT_EQ(first.heads[0].hairModel, nullptr);
    EXPECT_EQ(first.heads[0].hairTexture, nullptr);
    // Layer A alone makes the face.
    EXPECT_EQ(Name(first.heads[0].faceTexture), "GEN_FACE0");
    // The next run (the menus start again) names them once more.
    HeadLoad_FreeMatchHeads();
    HeadLoad_CloseArchive();
    // DeInit and Init make the loader forget which archives it has reported, but the report count
    // carries on. That is why the last check expects four more and not two.
    HeadLoad_DeInit();
    HeadLoad_Init();
    Open();
    TeamHeads third{}, fourth{};
    Build(&third, {5000});
    Build(&fourth, {5001});
    EXPECT_EQ(HeadLoad_GetReportCount(), reports + 4);
}

TEST_F(HeadBuildWorldTest, AHeadShapeOverTenThousandPointsIsRefusedWithAReport)
{
    std::vector<BigWriterEntry> archive = CharWriter_HeadArchive();
    // The two sizes on either side of the limit: 10000 points still load, and 10001 are refused.
    for (uint32_t n : {10000u, 10001u}) {
        SCOPED_TRACE(n);
        // The previous round's heads and open archive must go before the file is replaced, so that
        // Open reads the new shape. On the first round there is nothing to release.
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        std::vector<CharPoint> points(n, CharPoint{1, 2, 3, 0});
        const std::vector<uint8_t> shape = CharWriter_PointShape(points);
        // Entry 7 is the head shape that player 5000 uses, so replacing it is enough to reach the
        // limit.
        archive[7].data.assign(shape.begin(), shape.end());
        Write("players/head/gen/gen.b64", archive);
        Open();
        const int reports = HeadLoad_GetReportCount();
        TeamHeads team{};
        Build(&team, {5000});
        EXPECT_EQ(team.heads[0].headShape != nullptr, n == 10000u);
        EXPECT_EQ(HeadLoad_GetReportCount(), reports + (n == 10000u ? 0 : 1));
        EXPECT_EQ(Name(team.heads[0].faceTexture), "GEN_FACE0"); // the rest of the head is built
    }
}

// No Open or ColourReduce_Begin comes first: the call opens what it needs itself, and the checks
// confirm that it leaves both closed.
TEST_F(HeadBuildWorldTest, RandomHeadsAreBoundedAndCloseTheArchive)
{
    TeamHeads random{};
    int32_t count = 3;
    HeadLoad_BuildRandomHeads(&random, &count);
    EXPECT_EQ(random.count, 3);
    EXPECT_EQ(random.extraHead, 0);
    EXPECT_FALSE(HeadLoad_IsArchiveOpen());
    EXPECT_FALSE(ColourReduce_IsActive());
    for (int i = 0; i < 3; ++i) {
        const ManAppearance &r = random.heads[i];
        SCOPED_TRACE(i);
        EXPECT_GE(r.headId, 5000);
        EXPECT_LT(r.headId, 5000 + kPlayers);
        EXPECT_NE(r.headShape, nullptr);
    }
    // Each head counts the faces registered before it, rounded up to 17.
    EXPECT_EQ(Name(random.heads[0].faceTexture), "GEN_FACE0");
    // One face is registered by now and rounds up to 17, so slot 1 gives 18. The first head found
    // none registered and kept 0.
    EXPECT_EQ(Name(random.heads[1].faceTexture), "GEN_FACE18");
    EXPECT_EQ(Name(random.heads[2].faceTexture), "GEN_FACE19");
    // More than the items hold: held to ten, reported.
    const int reports = HeadLoad_GetReportCount();
    TeamHeads many{};
    count = 12;
    HeadLoad_BuildRandomHeads(&many, &count);
    EXPECT_EQ(many.count, 10);
    EXPECT_EQ(HeadLoad_GetReportCount(), reports + 1);
    // Three faces remain from the first call, so even slot 0 starts at 17.
    EXPECT_EQ(Name(many.heads[0].faceTexture), "GEN_FACE17");
}

TEST_F(HeadBuildWorldTest, RandomHeadsWithoutPlayersKeepTheirDefaults)
{
    GameData::DeInit(); // no database: no key is ever drawn
    TeamHeads random{};
    int32_t count = 2;
    HeadLoad_BuildRandomHeads(&random, &count);
    EXPECT_EQ(random.count, 2);
    EXPECT_EQ(random.heads[0].headId, -1);
    EXPECT_EQ(random.heads[1].headShape, nullptr);
    // Starts the database again from the files still in the data folder, so that the
    // GameData::DeInit in TearDown has something to close.
    GameData::Init();
}

TEST_F(HeadBuildWorldTest, LayerVariantsPastTheirRangeDrawNothing)
{
    Open();
    HeadWorkItem item{};
    uint8_t p[80] = {};
    // These are the variant words of layers A to D. 0x7FFF lies above their ranges, and the next
    // line makes layer B negative to try the lower end as well. With no layer left to draw,
    // composing returns COLOURREDUCE_BAD_LAYERS.
    for (int byte : {28, 38, 60, 70}) LittleEndian_Put16(p + byte, 0x7FFF);
    LittleEndian_Put16(p + 38, (uint16_t)-3);
    TextureRecord *target = Texture_Create("TARGET", 256, 128, GPU_FMT_P8, 1, 0);
    ASSERT_EQ(ColourReduce_Begin(), 0);
    EXPECT_EQ(HeadLoad_ComposeFace(&item, p, target), COLOURREDUCE_BAD_LAYERS);
    // One layer in range: composed.
    LittleEndian_Put16(p + 60, 1);
    EXPECT_EQ(HeadLoad_ComposeFace(&item, p, target), 0);
    ColourReduce_End();
    // The part used is freed again: the next head loads it untinted.
    EXPECT_EQ(Texture_Find("LAYER6_1"), nullptr);
    Texture_Destroy(target);
}

// Adds a body archive and the loaded men to the head fixture. The base SetUp must run first, as
// Man_Load relies on the systems it starts, and TearDown goes the opposite way.
class MenHeadsTest : public HeadBuildWorldTest {
protected:
    void SetUp() override
    {
        HeadBuildWorldTest::SetUp();
        Write("players/body/body44.b64", CharWriter_BodyArchive());
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
    }
    void TearDown() override
    {
        Man_UnLoad();
        HeadBuildWorldTest::TearDown();
    }
};

TEST_F(MenHeadsTest, MenWearTheirBuiltHeadsAndTheUnloadBalances)
{
    // Taken after the fixture has loaded its own data, so the final comparison covers only what
    // this test opens, builds and frees.
    const uint32_t before = Heap_GetStats(0, 1)->bytesInUse;
    Open();
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    BodyLoad_LoadShared();
    TeamHeads team{};
    Build(&team, {5000, 5001, 5002});
    std::vector<Man *> men;
    for (int slot = 0; slot < 3; ++slot) {
        ManDesc d;
        Man_InitDesc(&d);
        d.squadIndex = slot;
        Man *man = Man_Create(&d, &team.heads[slot]);
        ASSERT_NE(man, nullptr);
        men.push_back(man);
        SCOPED_TRACE(slot);
        EXPECT_EQ(man->skin, team.heads[slot].skinIndex);
        for (int level = 0; level < 3; ++level) {
            SmodelRecord *body = (SmodelRecord *)man->bodies[level];
            ASSERT_NE(body, nullptr);
            // A man's body and head models share one head skin record at each level, so the face
            // texture set on it shows through either model.
            EXPECT_EQ(Smodel_GetSkin(body, 0), Smodel_GetSkin((SmodelRecord *)man->heads[level], 0));
            SkinRecord *head = Smodel_GetSkin(body, 0);
            EXPECT_EQ(Skin_GetTexture(head, 0), team.heads[slot].faceTexture); // "G_FACE_1"
            // The third man, key 5002, has no hair model, so skin 2 of his body is not compared.
            if (team.heads[slot].hairModel) {
                EXPECT_EQ(Smodel_GetSkin(body, 2), Smodel_GetSkin((SmodelRecord *)team.heads[slot].hairModel, 0));
            }
        }
    }
    EXPECT_EQ(Name(men[1]->faceTexture), "GEN_FACE1");
    // The men go first because they wear the head and body parts released below. After that the
    // pointers in team are stale and must not be read.
    for (Man *m : men) Man_Destroy(m);
    BodyLoad_FreeMatchBodies();
    BodyLoad_CloseArchive();
    HeadLoad_FreeMatchHeads();
    HeadLoad_CloseArchive();
    EXPECT_EQ(Heap_GetStats(0, 1)->bytesInUse, before);
}

} // namespace
