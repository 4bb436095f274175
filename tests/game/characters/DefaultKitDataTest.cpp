// The default kits and the non-player characters' dress the build makes,
// read through the game's own readers: KITS.DAT holds each club's own home
// and away kits and nothing else, every pattern a record's designs address
// is a picture drawn only in the three recolourable shades, boots, gloves
// and shirt fonts load without a report, and the officials' dress fits the
// kit slots of the body they wear.
#include "game/characters/BodyLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/NonPlayer.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/common/BigFileWrapper.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/character/KitWriter.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class DefaultKitDataTest : public CharacterDataFixture {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char *folder : {"worlddat", "kits", "environ", "players/body"}) {
            fs::create_directories(data.File(folder));
            fs::copy(TestPaths_BuildFile(std::string("bin/data/") + folder), data.File(folder),
                     fs::copy_options::recursive);
        }
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BodyLoad_Init();
        ASSERT_EQ(Font_Init(nullptr), 0);
        MatchInfo_Create();
        db = WorldDb_Load();
        ASSERT_NE(db, nullptr);
        ASSERT_NE(db->clubs, nullptr) << "the default world's clubs";
        table = TestReadFile(data.File("worlddat/KITS.DAT"));
        kits = TestReadFile(data.File("kits/kits.big"));
    }
    void TearDown() override
    {
        WorldDb_Free(db);
        Kit_Shutdown();
        NonPlayer_Unload();
        MatchInfo_Free();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // Kit block k (0 home, 1 away) word i of club index c.
    int32_t ClubWord(int c, int k, int i) const
    {
        int32_t v;
        memcpy(&v, db->clubs + 236 * (size_t)c + 92 + 40 * k + 4 * i, 4);
        return v;
    }
    WorldDb *db = nullptr;
    std::string table, kits;
};

uint32_t Get32(const std::string &s, size_t at)
{
    return (uint32_t)(uint8_t)s[at] | (uint32_t)(uint8_t)s[at + 1] << 8 | (uint32_t)(uint8_t)s[at + 2] << 16 |
           (uint32_t)(uint8_t)s[at + 3] << 24;
}

TEST_F(DefaultKitDataTest, TheTableHoldsEveryClubsOwnKitsAndNoOtherRecord)
{
    ASSERT_EQ(table.size(), KIT_FILE_BYTES);
    static KitRecord records[KIT_RECORDS];
    ASSERT_EQ(Kit_ReadTable(table.data(), (uint32_t)table.size(), records), 0);
    std::map<int32_t, const KitRecord *> byId;
    int empty = 0;
    for (const KitRecord &r : records) {
        if (r.teamId == 0) {
            // A record without a club is all zero: nothing for a lookup of id 0 to find.
            EXPECT_EQ(memcmp(&r, &records[KIT_RECORDS - 1], sizeof r), 0);
            ++empty;
            continue;
        }
        EXPECT_TRUE(byId.emplace(r.teamId, &r).second) << "club " << r.teamId << " has two records";
    }
    EXPECT_EQ((int)byId.size(), db->clubCount);
    EXPECT_EQ(empty, KIT_RECORDS - db->clubCount);
    for (int c = 0; c < db->clubCount; ++c) {
        const int32_t id = (int16_t)(db->clubs[236 * c] | db->clubs[236 * c + 1] << 8);
        auto found = byId.find(id);
        ASSERT_NE(found, byId.end()) << "club " << id << " has no kit record";
        for (int k = 0; k < 2; ++k) {
            const KitStrip &s = found->second->strips[k];
            const int32_t words[9] = {s.shirtDesign, s.shirt[0], s.shirt[1],  s.shirt[2], s.shortsDesign,
                                      s.shorts[0],   s.shorts[1], s.socks[0], s.socks[1]};
            for (int i = 0; i < 9; ++i) EXPECT_EQ(words[i], ClubWord(c, k, i + 1)) << "club " << id << " strip " << k << " word " << i;
        }
    }
}

// The picture an entry holds: its palette (ARGB) and level-0 indices.
struct Pattern {
    bool ok = false;
    uint32_t width = 0, height = 0;
    uint32_t palette[256] = {};
    std::vector<uint8_t> indices;
};

Pattern ReadPattern(std::string &archive, int entry)
{
    Pattern p;
    const char *d = (const char *)BigFile_MemGetData(archive.data(), (uint32_t)archive.size(), entry);
    const uint32_t size = BigFile_MemGetSize(archive.data(), (uint32_t)archive.size(), entry);
    if (!d || size < 128 + 1024 || memcmp(d, "DDS ", 4) != 0) return p;
    const std::string s(d, size);
    p.height = Get32(s, 12);
    p.width = Get32(s, 16);
    if (Get32(s, 88) != 8 || size < 128 + 1024 + (size_t)p.width * p.height) return p; // 8-bit palettised
    for (int i = 0; i < 256; ++i) {
        const uint32_t rgba = Get32(s, 128 + 4 * (size_t)i);
        p.palette[i] = (rgba & 0xff000000u) | (rgba & 0xff) << 16 | (rgba & 0xff00) | (rgba >> 16 & 0xff);
    }
    p.indices.assign(s.begin() + 128 + 1024, s.begin() + 128 + 1024 + (long)(p.width * p.height));
    p.ok = true;
    return p;
}

TEST_F(DefaultKitDataTest, EveryPatternTheRecordsAddressIsDrawnInTheThreeTeamShades)
{
    static KitRecord records[KIT_RECORDS];
    ASSERT_EQ(Kit_ReadTable(table.data(), (uint32_t)table.size(), records), 0);
    // The designs in use, and design 1 (a team without a record).
    std::set<int> shirts = {1}, shorts = {1};
    for (const KitRecord &r : records)
        for (const KitStrip &s : r.strips)
            if (r.teamId) shirts.insert(s.shirtDesign), shorts.insert(s.shortsDesign);
    std::set<int> entries = {0}; // the glove
    for (int part = 1; part < KIT_PARTS; ++part) {
        const std::set<int> &designs = part >= 5 ? shirts : part >= 3 ? shorts : std::set<int>{1};
        for (int n : designs) entries.insert(Kit_PartEntry(part, n));
    }
    for (int entry : entries) {
        const Pattern p = ReadPattern(kits, entry);
        ASSERT_TRUE(p.ok) << "entry " << entry << " is a palettised picture";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.palette[i], KITWRITER_SHADES[i]) << "entry " << entry << " shade " << i;
        for (uint8_t k : p.indices) {
            ASSERT_LE(k, 2) << "entry " << entry << " has a pixel the team colours do not reach";
        }
        // The game makes a texture of it.
        void *picture = BigFile_MemGetData(kits.data(), (uint32_t)kits.size(), entry);
        TextureRecord *t = BigFileWrapper_CreateTexture(
            picture, BigFile_MemGetSize(kits.data(), (uint32_t)kits.size(), entry), 0, nullptr, "PATTERN", 0, 0);
        EXPECT_NE(t, nullptr) << entry;
        if (t) Texture_Destroy(t);
    }
    // Shirt backs are at least the 256 x 256 of a man's own lettered back,
    // which is averaged down from them.
    for (int n : shirts) {
        const Pattern back = ReadPattern(kits, Kit_PartEntry(7, n));
        EXPECT_GE(back.width, 256u) << n;
        EXPECT_GE(back.height, 256u) << n;
    }
    // The shirt designs differ from one another: plain, stripes, hoops, halves, sash, ...
    std::set<std::vector<uint8_t>> fronts;
    for (int n : shirts) fronts.insert(ReadPattern(kits, Kit_PartEntry(6, n)).indices);
    EXPECT_EQ(fronts.size(), shirts.size());
}

TEST_F(DefaultKitDataTest, BootsGlovesFontsAndTheClubListLoadWithoutAReport)
{
    const int reports = Kit_GetReportCount();
    Kit_Init();
    EXPECT_EQ(Kit_GetReportCount(), reports) << Kit_GetLastReport();
    for (const char *name : {"BOOT", "GLOVE", "B_BLK", "B_JET", "B_BLKRED", "B_BLUE", "B_GREEN", "B_GOLD", "B_RED",
                             "B_SILVER", "B_WHITE", "B_ORANGE", "GLOVBLAK", "GLOVBLUE", "GLOVGREN", "GLOVORAN",
                             "GLOVRED", "GLOVWITE"})
        EXPECT_NE(Kit_FindCommonTexture(name), nullptr) << name;
    for (int k = 0; k < KIT_FONTS; ++k) EXPECT_NE(Kit_GetFont(k), nullptr) << k;
    // The number font is palettised: kits recolour it through its palette.
    ASSERT_NE(Kit_GetBaseNumberPalette(), nullptr);
    // The club list names clubs that have kits.
    uint32_t size = 0;
    const char *list = Kit_GetClubList(&size);
    ASSERT_NE(list, nullptr);
    int listed = 0;
    for (const char *p = list; p < list + size;) {
        char *end = nullptr;
        const long id = strtol(p, &end, 10);
        if (end == p) break;
        EXPECT_NE(Kit_GetRecord((int32_t)id), nullptr) << id;
        ++listed;
        p = end;
        while (p < list + size && (*p == '\n' || *p == '\r')) ++p;
    }
    EXPECT_GT(listed, 0);
}

TEST_F(DefaultKitDataTest, TheOfficialsDressFitsTheKitSlotsOfTheirBody)
{
    Kit_Init(); // the boots the bodies find by name
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    const int reports = NonPlayer_GetReportCount();
    for (int black = 0; black < 2; ++black) {
        NonPlayer_Unload();
        NonPlayer_Reset();
        NonPlayer_SetSideChoice(0, 0, 0);
        NonPlayer_SetSideChoice(0, 1, 1);
        NonPlayer_SetBlackKit(black);
        ASSERT_EQ(NonPlayer_LoadModels(), 0) << NonPlayer_GetLastReport();
        EXPECT_EQ(NonPlayer_GetReportCount(), reports) << NonPlayer_GetLastReport();
        TextureRecord *dress[NONPLAYER_DRESS];
        for (int i = 0; i < NONPLAYER_DRESS; ++i) {
            dress[i] = NonPlayer_GetDressTexture(i);
            ASSERT_NE(dress[i], nullptr) << i;
        }
        for (int index = 0; index < NONPLAYER_COUNT; ++index) {
            const int kind = NonPlayer_GetKind(index);
            for (int level = 0; level < NONPLAYER_LEVELS; ++level) {
                SmodelRecord *model = NonPlayer_GetModel(index, level);
                ASSERT_NE(model, nullptr) << index << " " << level;
                SkinRecord *mesh = Smodel_GetSkin(model, 0);
                ASSERT_NE(mesh, nullptr);
                if (kind == 5 || kind == 6) NonPlayer_DressMesh(mesh, dress, NONPLAYER_DRESS);
                for (uint32_t s = 0; s < Skin_GetTextureCount(mesh); ++s) {
                    const std::string slot = Skin_GetTextureName(mesh, s);
                    // Skin slots take the man's skin when he is made.
                    if (slot == "arm_template" || slot == "uppr_leg" || slot == "neckarm_") continue;
                    TextureRecord *t = Skin_GetTexture(mesh, s);
                    EXPECT_NE(t, nullptr) << "slot " << slot << " of non-player " << index << " level " << level;
                    if ((kind == 5 || kind == 6) && slot.rfind("__", 0) == 0 && t) {
                        char name[TEXTURE_NAME_LENGTH + 1] = {};
                        Texture_GetName(t, name);
                        EXPECT_EQ(strncasecmp(name, black ? "OB" : "OF", 2), 0) << slot << " wears " << name;
                    }
                }
            }
        }
    }
    // The officials' shirts are black, or bright when a team plays in black.
    std::string archive = TestReadFile(data.File("environ/nonplay.big"));
    for (int black = 0; black < 2; ++black) {
        const Pattern shirt = ReadPattern(archive, 65 + 9 * black);
        ASSERT_TRUE(shirt.ok);
        const uint32_t c = shirt.palette[shirt.indices[0]];
        const int light = (int)(c >> 16 & 0xff) + (int)(c >> 8 & 0xff) + (int)(c & 0xff);
        if (black) EXPECT_GT(light, 400);
        else EXPECT_LT(light, 120);
    }
}

} // namespace
