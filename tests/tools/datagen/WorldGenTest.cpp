// The default world as the build made it: read back through the game's own
// readers. Every failure here is a fault of the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "Core/file/BigFile.h"
#include "game/data/ClubNameTable.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/Formation.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/common/FeString.h"
#include "platform/os/LittleEndian.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestWorld.h"
#include "tools/datagen/world/WorldGen.h"

namespace {

const char *const kFiles[7] = {"AttribNw.bin", "NamesNw.bin", "Stadiums.bin", "Position.bin",
                               "PSCTBL.DAT",   "SPUTBL.DAT",  "COMPS.DAT"};

std::vector<uint8_t> ReadBuilt(const std::string &relative)
{
    std::ifstream in(TestPaths_BuildFile(relative), std::ios::binary);
    EXPECT_TRUE(in) << relative << " was not built";
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<uint8_t> &Generated(const WorldGenOutput &w, int file)
{
    const std::vector<uint8_t> *all[7] = {&w.attrib, &w.names, &w.stadiums, &w.position, &w.psc, &w.spu, &w.comps};
    return *all[file];
}

const WorldGenOutput &World()
{
    static WorldGenOutput w;
    static bool made = false;
    if (!made) WorldGen_Build(WORLDGEN_SEED, &w), made = true;
    return w;
}

// Every team id the front end and the competitions can name.
std::set<int32_t> NamedTeams(const uint8_t *comps)
{
    std::set<int32_t> ids;
    for (int r = 0; r < 8; r++)
        for (int i = 0; WorldGen_NationalIds[r][i] >= 0; i++) ids.insert(WorldGen_NationalIds[r][i]);
    for (int g = 0; g < 10; g++)
        for (int l = 0; l < 2; l++)
            for (int i = 0; i < WorldDb_GetGroupClubCount(g, l); i++) ids.insert(WorldDb_GetGroupClub(g, l, i));
    auto add = [&](const uint8_t *count, const uint8_t *clubs) {
        for (int i = 0; i < (int)LittleEndian_U32(count) && i < 32; i++)
            ids.insert((int32_t)LittleEndian_U32(clubs + 4 * i));
    };
    for (int h = 0; h < 6; h++) add(comps + h * 196 + 36, comps + h * 196 + 48);
    for (int k = 0; k < 9; k++) {
        const uint8_t *c = comps + 1176 + k * 1844;
        for (int i = 0; i < 5; i++) {
            add(c + 24 + i * 184 + 20, c + 24 + i * 184 + 36);
            add(c + 944 + i * 180 + 20, c + 944 + i * 180 + 32);
        }
    }
    return ids;
}

class WorldGenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : kFiles) world.WriteRaw(f, ReadBuilt(std::string("bin/data/worlddat/") + f));
        world.StartOnFiles();
    }
    void TearDown() override { world.Stop(); }
    TestWorld world;
};

} // namespace

TEST(WorldGen, SameSeedSameBytesAndTheBuildMadeThem)
{
    WorldGenOutput again;
    WorldGen_Build(WORLDGEN_SEED, &again);
    for (int f = 0; f < 7; f++) {
        EXPECT_EQ(Generated(World(), f), Generated(again, f)) << kFiles[f];
        EXPECT_EQ(ReadBuilt(std::string("bin/data/worlddat/") + kFiles[f]), Generated(World(), f)) << kFiles[f];
    }
    EXPECT_EQ(World().tableSource, again.tableSource);
    EXPECT_EQ(World().strings, again.strings);
}

TEST(WorldGen, FilesHaveTheSizesTheReadersTake)
{
    const WorldGenOutput &w = World();
    EXPECT_EQ(w.position.size(), (size_t)FORMATION_POSITION_BYTES);
    EXPECT_EQ(w.psc.size(), (size_t)EDITTABLES_PSC_BYTES);
    EXPECT_EQ(w.spu.size(), (size_t)EDITTABLES_SPU_BYTES);
    EXPECT_EQ(w.comps.size(), (size_t)EDITTABLES_COMPS_BYTES);
    // AttribNw.bin: the header's counts account for every byte.
    const uint8_t *a = w.attrib.data();
    size_t lists = 0;
    for (int g = 0; g < 10; g++) lists += LittleEndian_U32(a + 20 + 8 * g) + LittleEndian_U32(a + 24 + 8 * g);
    const size_t clubs = LittleEndian_U32(a + 16), players = LittleEndian_U32(a + 100);
    const size_t edition = LittleEndian_U32(a + 104), listed = LittleEndian_U32(a + 108);
    EXPECT_EQ(w.attrib.size(), 128 + 4 * lists + 4 * edition + 236 * clubs + 44 * players + 92 * edition + 14 * listed);
    EXPECT_EQ(clubs, (size_t)WORLDGEN_TABLE_SIZE);
    EXPECT_EQ(players, 16 * clubs);
    const uint8_t *n = w.names.data();
    EXPECT_EQ(w.names.size(), 32 + LittleEndian_U32(n + 16) + 16 * (size_t)LittleEndian_U32(n + 20) +
                                  14 * (size_t)LittleEndian_U32(n + 24));
    EXPECT_LT(LittleEndian_U32(n + 16), 32768u); // pool offsets are 16-bit
    EXPECT_LT(LittleEndian_U32(n + 20), 32768u);
}

TEST(WorldGen, ClubTableMatchesTheTeamsAndEveryIdIsUnique)
{
    const WorldGenOutput &w = World();
    ASSERT_EQ(ClubNameTable_GetCount(), WORLDGEN_TABLE_SIZE);
    std::set<int32_t> ids;
    std::set<std::string> keys;
    for (int i = 0; i < ClubNameTable_GetCount(); i++) {
        const ClubNameEntry *e = ClubNameTable_GetEntry(i);
        EXPECT_EQ(e->clubId, w.teams[i].id);
        EXPECT_EQ(std::string(e->name), w.teams[i].key);
        EXPECT_LT(std::strlen(e->name), 13u);
        EXPECT_GE(e->clubId, 0);
        EXPECT_LT(e->clubId, 16384);
        EXPECT_TRUE(ids.insert(e->clubId).second) << e->clubId;
        EXPECT_TRUE(keys.insert(e->name).second) << e->name;
        EXPECT_EQ(w.teams[i].abbrev.size(), 3u);
    }
}

// Every club name and "<key> ABR" key has its English text in the string
// tables the build packed, under no key that another text already holds.
// The English front-end texts the build packed, by key.
std::map<std::string, std::vector<std::string>> PackedTexts()
{
    std::map<std::string, std::vector<std::string>> texts;
    std::vector<uint8_t> big = ReadBuilt("bin/data/frontend/strings/lang.big");
    if (big.empty()) return texts;
    const int32_t index = BigFile_MemFind(big.data(), (uint32_t)big.size(), "engFRONTEND.loc");
    EXPECT_GE(index, 0);
    if (index < 0) return texts;
    const uint8_t *data = (const uint8_t *)BigFile_MemGetData(big.data(), (uint32_t)big.size(), index);
    const uint32_t size = BigFile_MemGetSize(big.data(), (uint32_t)big.size(), index);
    std::vector<char> block(FeString_GetTextSize(1));
    uint32_t count = 0;
    EXPECT_EQ(FeString_Decode(block.data(), (uint32_t)block.size(), data, size, (uint32_t)FeString_GetCapacity(1), &count),
              FESTRING_OK);
    // Keys first, then texts, each zero-terminated.
    std::vector<std::string> strings;
    const char *p = block.data() + 4;
    for (uint32_t i = 0; i < 2 * count; i++, p += std::strlen(p) + 1) strings.push_back(p);
    for (uint32_t i = 0; i < count; i++) texts[strings[i]].push_back(strings[count + i]);
    return texts;
}

// Every competition that grants an unlock: its key, name, unlock kind and number.
struct Grant {
    int32_t key;
    std::string name;
    int32_t kind, number;
};
std::vector<Grant> Grants(const uint8_t *comps)
{
    std::vector<Grant> out;
    auto name = [](const uint8_t *p) { return std::string(reinterpret_cast<const char *>(p), strnlen((const char *)p, 16)); };
    for (int h = 0; h < 6; h++) {
        const uint8_t *e = comps + h * 196;
        out.push_back({(int32_t)LittleEndian_U32(e + 16), name(e + 20), (int32_t)LittleEndian_U32(e + 40),
                       (int32_t)LittleEndian_U32(e + 44)});
    }
    for (int k = 0; k < 9; k++) {
        const uint8_t *c = comps + 1176 + k * 1844;
        for (int i = 0; i < (int)LittleEndian_U32(c + 16); i++) {
            const uint8_t *e = c + 944 + i * 180;
            out.push_back({(int32_t)LittleEndian_U32(e), name(e + 4), (int32_t)LittleEndian_U32(e + 24),
                           (int32_t)LittleEndian_U32(e + 28)});
        }
    }
    return out;
}

TEST(WorldGen, StringTablesHoldEveryClubKey)
{
    std::map<std::string, std::vector<std::string>> texts = PackedTexts();
    ASSERT_FALSE(texts.empty());
    for (const WorldGenTeam &t : World().teams) {
        ASSERT_EQ(texts[t.key].size(), 1u) << t.key;
        EXPECT_EQ(texts[t.key][0], t.name);
        ASSERT_EQ(texts[t.key + " ABR"].size(), 1u) << t.key;
        EXPECT_EQ(texts[t.key + " ABR"][0], t.abbrev);
    }
    for (const char *k : WorldGen_CountryKeys) EXPECT_EQ(texts[k].size(), 1u) << k;
    for (const char *k : WorldGen_RegionKeys) EXPECT_EQ(texts[k].size(), 1u) << k;
}

// The international and club competitions: keys 1 to 51, each once, the
// two prizes of their own under their keys; a key of an editor's lock list
// unlocks that list's kind within the items the editor locks, any other a
// pitch or a ball; every unlock and competition name has its text.
TEST(WorldGen, CompetitionKeysUnlocksAndTheirTexts)
{
    const std::vector<Grant> grants = Grants(World().comps.data());
    std::set<int32_t> keys;
    for (const Grant &g : grants) {
        EXPECT_GE(g.key, 1) << g.name;
        EXPECT_LE(g.key, WORLDGEN_KEY_LAST) << g.name;
        EXPECT_TRUE(keys.insert(g.key).second) << "key " << g.key << " twice";
        if (g.name == "Turfwise Cup") EXPECT_EQ(g.key, WORLDGEN_KEY_TURFWISE_CUP);
        if (g.name == "Turfwise League") EXPECT_EQ(g.key, WORLDGEN_KEY_TURFWISE_LEAGUE);
        const WorldGenLockList *list = nullptr;
        for (const WorldGenLockList &l : WorldGen_LockLists)
            for (int i = 0; i < l.count; i++)
                if (l.keys[i] == g.key) list = &l;
        if (list) {
            EXPECT_EQ(g.kind, list->kind) << g.key;
            EXPECT_GE(g.number, list->first) << g.key;
            EXPECT_LE(g.number, list->last) << g.key;
        } else {
            EXPECT_TRUE(g.kind == WORLDGEN_UNLOCK_PITCH || g.kind == WORLDGEN_UNLOCK_BALL) << g.key;
        }
    }
    EXPECT_EQ(keys.count(WORLDGEN_KEY_TURFWISE_CUP), 1u);
    EXPECT_EQ(keys.count(WORLDGEN_KEY_TURFWISE_LEAGUE), 1u);
    EXPECT_EQ((int)keys.size(), WORLDGEN_KEY_LAST);
    // The shorts never unlock the style the kit editor always offers.
    for (const Grant &g : grants) EXPECT_FALSE(g.kind == WORLDGEN_UNLOCK_SHORTS && g.number == 11) << g.key;

    std::map<std::string, std::vector<std::string>> texts = PackedTexts();
    ASSERT_FALSE(texts.empty());
    const char *const prefixes[6] = {"SHIRT", "SHORTS", "BOOTS", "PITCH", "BALL", "HAIRSTYLE"};
    for (const Grant &g : grants) {
        ASSERT_GE(g.kind, 0);
        ASSERT_LT(g.kind, 6);
        const std::string key = std::string(prefixes[g.kind]) + "_" + std::to_string(g.number);
        EXPECT_EQ(texts[key].size(), 1u) << key;
        EXPECT_EQ(texts[g.name].size(), 1u) << g.name;
    }
}

TEST_F(WorldGenTest, EveryNamedTeamHasSixteenGoodPlayers)
{
    const std::set<int32_t> teams = NamedTeams(EditTables_GetCompsTable(EditTables_Get()));
    ASSERT_EQ(teams.size(), (size_t)WORLDGEN_TABLE_SIZE);
    std::set<int32_t> keys;
    for (int32_t club : teams) {
        ASSERT_NE(WorldDb_FindClub(club), nullptr) << club;
        ASSERT_EQ(WorldDb_CountClubPlayers(club), 16) << club;
        int32_t ids[16];
        ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, ids)) << club;
        int keepers = 0;
        std::set<int> shirts, lines;
        for (int e = 0; e < 16; e++) {
            const int32_t p = ids[e];
            ASSERT_EQ(WorldDb_IsValidPlayer(p), 1) << club;
            EXPECT_LT(p, 1 << 19);
            keepers += WorldDb_GetPlayerPosition(p, 0) == 0;
            lines.insert(WorldDb_GetPlayerPosition(p, 0));
            for (int a = 0; a < 19; a++) {
                EXPECT_GE(WorldDb_GetPlayerAttribute(p, a), 0);
                EXPECT_LE(WorldDb_GetPlayerAttribute(p, a), 100);
            }
            const int32_t key = WorldDb_GetPlayerKey(p);
            EXPECT_NE(key, 0);
            EXPECT_NE(key, -1);
            EXPECT_TRUE(keys.insert(key).second);
            EXPECT_EQ(WorldDb_FindPlayerByKey(key), p);
            EXPECT_GE(WorldDb_GetPlayerAge(p), 17);
            EXPECT_LE(WorldDb_GetPlayerAge(p), 38);
            EXPECT_GE(WorldDb_GetPlayerHeight(p), 160);
            EXPECT_LE(WorldDb_GetPlayerHeight(p), 200);
            EXPECT_GT(WorldDb_GetPlayerWeight(p), 0);
            EXPECT_STRNE(WorldDb_GetPlayerSurname(p), "");
            ASSERT_NE(WorldDb_GetPlayerFirstName(p), nullptr);
            EXPECT_STRNE(WorldDb_GetPlayerFirstName(p), "");
            shirts.insert(WorldDb_GetPlayerShirt(p));
        }
        EXPECT_EQ(keepers, 2) << club;
        EXPECT_EQ(lines, (std::set<int>{0, 1, 2, 3})) << club;
        // After the start-up renumbering (edition clubs as stored).
        EXPECT_EQ(*shirts.begin(), 1) << club;
        EXPECT_EQ(*shirts.rbegin(), 16) << club;
        EXPECT_EQ(shirts.size(), 16u) << club;
        // Preferred men: from the squad, never a goalkeeper.
        for (int k = 0; k < 5; k++) {
            const int32_t p = WorldDb_GetClubSpecialPlayer(club, k);
            EXPECT_NE(std::find(ids, ids + 16, p), ids + 16) << club << " " << k;
            EXPECT_NE(WorldDb_GetPlayerPosition(p, 0), 0);
        }
        EXPECT_NE(WorldDb_GetManagerSurname(club), nullptr);
        EXPECT_GE(WorldDb_GetClubFlagA(club), 0);
        EXPECT_LE(WorldDb_GetClubFlagA(club), 35);
        EXPECT_NE(WorldDb_GetClubFlagA(club), WorldDb_GetClubFlagB(club));
        for (int k = 5; k <= 20; k++) {
            EXPECT_GE(WorldDb_GetClubKitValue(club, k), 0);
            EXPECT_LE(WorldDb_GetClubKitValue(club, k), 35);
        }
    }
    // The start-up check passed every club: no player left out.
    EXPECT_EQ(WorldDb_GetMaxPlayerIndex(), WorldDb_GetPlayerCount() - 1);
}

// The head building reads code A as the skin, C as the hair style and D as
// the hair colour, and falls back to a default outside its tables: every
// player's codes lie within them, every entry is drawn, none much more
// often than its even share.
TEST_F(WorldGenTest, AppearanceCodesSpreadOverEveryHeadTableEntry)
{
    static_assert(WORLDGEN_LOOK_SKINS == CUSTOMSQUAD_LOOK_A);
    static_assert(WORLDGEN_LOOK_HAIR_STYLES == CUSTOMSQUAD_LOOK_C);
    static_assert(WORLDGEN_LOOK_HAIR_COLOURS == CUSTOMSQUAD_LOOK_D);
    struct Code {
        const char *what;
        int32_t (*get)(int32_t);
        int entries;
    } codes[] = {{"skin", WorldDb_GetPlayerLookA, CUSTOMSQUAD_LOOK_A},
                 {"hair style", WorldDb_GetPlayerLookC, CUSTOMSQUAD_LOOK_C},
                 {"hair colour", WorldDb_GetPlayerLookD, CUSTOMSQUAD_LOOK_D}};
    const int32_t players = WorldDb_GetPlayerCount();
    ASSERT_GT(players, 1000);
    for (const Code &c : codes) {
        std::map<int, int> count;
        for (int32_t p = 0; p < players; p++) count[c.get(p)]++;
        EXPECT_EQ(count.begin()->first, 0) << c.what;
        EXPECT_EQ(count.rbegin()->first, c.entries - 1) << c.what;
        EXPECT_EQ(count.size(), (size_t)c.entries) << c.what;
        for (const auto &[code, n] : count) EXPECT_LE(n, 2 * players / c.entries) << c.what << " " << code;
    }
}

TEST_F(WorldGenTest, GroupsEditionAndCrowds)
{
    int clubs07 = 0;
    for (int g = 0; g < 8; g++)
        for (int l = 0; l < 2; l++) {
            EXPECT_GT(WorldDb_GetGroupClubCount(g, l), 0);
            EXPECT_LE(WorldDb_GetGroupClubCount(g, l), 32);
            if (g < 7) clubs07 += WorldDb_GetGroupClubCount(g, l);
        }
    EXPECT_GE(clubs07, 32);
    EXPECT_EQ(WorldDb_GetGroupClubCount(8, 0), 67);
    for (int r = 0; r < 8; r++)
        for (int i = 0; WorldGen_NationalIds[r][i] >= 0; i++) EXPECT_EQ(WorldDb_GetClubGroup(WorldGen_NationalIds[r][i]), 8);
    // Every edition's club and the custom boot's second club exist.
    EXPECT_GE(WorldDb_GetEditionClubCount(), 21);
    for (int i = 0; i < 21; i++) {
        const int32_t club = WorldDb_GetEditionClubAt(i);
        ASSERT_NE(WorldDb_FindClub(club), nullptr) << i;
        int32_t line[11];
        ASSERT_TRUE(WorldDb_GetEditionLineup(club, 0, line)) << club;
        for (int k = 0; k < 11; k++) EXPECT_EQ(WorldDb_FindPlayerClub(line[k]), club);
    }
    // Every stadium band of the crowd values is met.
    std::set<int> bands;
    for (int i = 0; i < WorldDb_GetClubCount(); i++) {
        const int32_t crowd = WorldDb_GetClubAudioId(WorldDb_GetClubIdAt(i));
        bands.insert(crowd < 10000 ? 0 : crowd < 20000 ? 1 : crowd < 30000 ? 2 : crowd < 35000 ? 3 : crowd < 55000 ? 4 : 5);
    }
    EXPECT_EQ(bands.size(), 6u);
}

TEST_F(WorldGenTest, CategoriesRatingsAndStars)
{
    ASSERT_EQ(EditTables_IsLoaded(), 1);
    std::set<int> seen;
    for (const WorldGenTeam &t : World().teams)
        for (int e = 0; e < 16; e++) {
            const int32_t p = t.firstPlayer + e;
            const int category = EditTables_GetPlayerCategory(p);
            EXPECT_EQ(category, t.category[e]) << t.id << " entry " << e;
            seen.insert(category);
            const int32_t stars = EditTables_GetPlayerStars(p);
            EXPECT_GE(stars, 1);
            EXPECT_LE(stars, 10);
            for (int s = 0; s < 22; s++) {
                EXPECT_GE(EditTables_GetSkillStars(p, s), 0);
                EXPECT_LE(EditTables_GetSkillStars(p, s), 10);
            }
        }
    EXPECT_EQ(seen.size(), 21u);
    // Every range is at least 10 wide and above 0, so no star rule divides by 0.
    for (int c = 0; c < 21; c++)
        for (int k = 0; k < 22; k++) {
            int32_t lo = 0, hi = 0;
            EditTables_GetRange(c, k, &lo, &hi);
            EXPECT_GT(lo, 0) << c << " " << k;
            EXPECT_GE(hi - lo, 10) << c << " " << k;
            if (k != 10 && k != 21) {
                EXPECT_LE(hi, 100);
            }
        }
    // A custom team of every style: sixteen men, two of them keepers.
    for (int style = 0; style < 8; style++) {
        std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
        ASSERT_EQ(EditTables_GenerateSquad(team.data(), style), 1);
        int made = 0, keepers = 0;
        for (int i = 0; i < 16; i++) {
            const uint8_t *rec = team.data() + i * CUSTOMPLAYER_BYTES;
            const int c = EditTables_GetCustomCategory(rec);
            made += c >= 0 && c <= 20;
            keepers += c == 20;
        }
        EXPECT_EQ(made, 16) << style;
        EXPECT_EQ(keepers, 2) << style;
    }
}

TEST_F(WorldGenTest, EveryClubFillsItsSheet)
{
    for (int i = 0; i < WorldDb_GetClubCount(); i++) {
        const int32_t club = WorldDb_GetClubIdAt(i);
        TeamSheet_SetupForClub(0, club);
        ASSERT_EQ(TeamSheet_IsSheetValid(0), 1) << club;
        ASSERT_EQ(TeamSheet_GetEntryCount(0), 16) << club;
        std::set<int32_t> men;
        for (int k = 0; k < 16; k++) {
            const int32_t p = TeamSheet_GetPlayer(0, k);
            EXPECT_EQ(WorldDb_FindPlayerClub(p), club);
            men.insert(p);
        }
        EXPECT_EQ(men.size(), 16u) << club;
        EXPECT_EQ(WorldDb_GetPlayerPosition(TeamSheet_GetPlayer(0, 0), 0), 0) << club;
        const int formation = TeamSheet_GetFormation(0);
        EXPECT_GE(formation, 0);
        EXPECT_LE(formation, 11);
        EXPECT_GE(TeamSheet_GetCaptain(0), 0);
    }
}

// Rounds and fixtures a round of every competition, as the generators make
// them: a league of n plays (n - 1) x legs rounds of n / 2; a cup of n
// (a power of two) b rounds, or b x 2 - 1 with two legs; a group stage
// (m - 1 or m) x legs rounds of G x m / 2, then its knockout.
TEST_F(WorldGenTest, EveryCompetitionIsUsableAndFitsTheRecord)
{
    const uint8_t *comps = EditTables_GetCompsTable(EditTables_Get());
    ASSERT_NE(comps, nullptr);
    auto check = [&](const uint8_t *countAt, const uint8_t *fields, int extra, const char *what) {
        const int n = (int)LittleEndian_U32(countAt) + extra;
        const int kind = (int)LittleEndian_U32(fields), groups = (int)LittleEndian_U32(fields + 4);
        const int q = (int)LittleEndian_U32(fields + 12), legs = (int)LittleEndian_U32(fields + 16);
        int rounds = 0, fixtures = 0;
        auto halvings = [](int c) {
            int b = 0;
            while (c > 1) c /= 2, b++;
            return b;
        };
        if (kind == 2) {
            EXPECT_EQ(n % 2, 0) << what;
            rounds = (n - 1) * legs;
            fixtures = n / 2;
        } else if (groups >= 2) {
            const int m = n / groups, k = halvings(q * groups);
            const int r = m % 2 ? m : m - 1;
            rounds = r * legs + (legs == 1 ? k : legs * k - 1);
            fixtures = std::max(groups * (m / 2), q * groups / 2);
            EXPECT_EQ(n % groups, 0) << what;
        } else {
            const int b = halvings(n);
            rounds = legs == 1 ? b : (n == 2 ? 2 : b * legs - 1);
            fixtures = n / 2;
        }
        EXPECT_LE(rounds, 50) << what;
        EXPECT_LE(fixtures, 16) << what;
        EXPECT_GT(rounds, 0) << what;
    };
    for (int h = 0; h < 6; h++) {
        EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_HEAD, 0, h), 1) << h;
        check(comps + h * 196 + 36, comps + h * 196 + 176, 0, "head");
    }
    for (int k = 0; k < 9; k++) {
        const uint8_t *c = comps + 1176 + k * 1844;
        const int clubCount = (int)LittleEndian_U32(c + 16), careerCount = (int)LittleEndian_U32(c + 20);
        EXPECT_GE(clubCount, 1);
        EXPECT_LE(clubCount, 5);
        EXPECT_GE(careerCount, 1);
        EXPECT_LE(careerCount, 5);
        for (int i = 0; i < clubCount; i++) {
            EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, k, i), 1) << k << " " << i;
            check(c + 944 + i * 180 + 20, c + 944 + i * 180 + 160, 0, "club");
        }
        for (int i = 0; i < careerCount; i++) {
            EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CAREER, k, i), 1) << k << " " << i;
            const int extra = (int32_t)LittleEndian_U32(c + 24 + i * 184 + 24) == -1 ? 1 : 0;
            check(c + 24 + i * 184 + 20, c + 24 + i * 184 + 164, extra, "career");
        }
    }
}

namespace {
struct Layout {
    int row;
    int side; // 0 taking, 1 defending
    const char *what;
};
float EntryFloat(const uint8_t *e, int k)
{
    uint32_t bits = LittleEndian_U32(e + 4 * k);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
} // namespace

// Every layout row keeps the men on the pitch, the defending side in its own
// half (the stored goal is the one at x = -52.46) and, at penalties, everyone
// but the taker and the keepers out of the area and 9.15 m from the spot.
TEST_F(WorldGenTest, SetPieceLayoutsKeepMenOnThePitchAndOnTheirSide)
{
    ASSERT_EQ(Formation_LoadPositions(), 0);
    std::vector<Layout> rows;
    const int attack[8] = {4, 5, 6, 7, 9, 14, 18, 19};
    for (int r : attack) rows.push_back({r, 0, "corner"});
    const int defend[] = {0, 15, 16, 17, 23, 24, 25, 26, 27, 28, 32, 33, 34, 35, 36, 37, 44, 45, 46, 50, 51, 52};
    for (int r : defend) rows.push_back({r, 1, "corner defence"});
    for (int c = 0; c < 56; c++) rows.push_back({58 + c, 0, "free kick"}), rows.push_back({114 + c, 1, "free-kick defence"});
    rows.push_back({57, 0, "penalty"});
    rows.push_back({56, 1, "penalty"});
    for (const Layout &l : rows) {
        int atBall = 0, markers = 0, marks = 0;
        for (int s = 0; s < 11; s++) {
            const uint8_t *e = Formation_GetPositionEntry(l.row, s);
            ASSERT_NE(e, nullptr);
            const float x = EntryFloat(e, 0), z = EntryFloat(e, 1);
            const uint32_t flag = LittleEndian_U32(e + 8);
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(z)) << l.row;
            EXPECT_LE(flag, 1u);
            // A mark at the far end names a man (the second at the ball, a
            // wall man) whose place the set piece works out: no place to check.
            if (x >= 35.83f && x <= 52.46f && std::fabs(z) <= 34.8025f) {
                marks++;
                if (l.side == 0) atBall += (int)flag;
                continue;
            }
            EXPECT_LE(std::fabs(x), 52.46f) << l.what << " row " << l.row << " slot " << s;
            EXPECT_LE(std::fabs(z), 34.8025f) << l.what << " row " << l.row << " slot " << s;
            if (l.side == 1) {
                EXPECT_LE(x, 0.0f) << l.what << " row " << l.row << " slot " << s;
            }
            (l.side == 0 ? atBall : markers) += (int)flag;
            if (l.row == 56 || l.row == 57) {
                const bool special = s == 0 || (l.row == 57 && s == 10);
                const float dx = x - (-41.46f);
                if (!special) {
                    EXPECT_GT(std::sqrt(dx * dx + z * z), 9.15f) << l.row << " " << s;
                    EXPECT_GT(x, -52.46f + 16.5f) << l.row << " " << s;
                }
            }
        }
        if (std::strcmp(l.what, "corner") == 0 || std::strcmp(l.what, "free kick") == 0) {
            EXPECT_EQ(atBall, 2) << l.what << " row " << l.row;
        }
        if (std::strcmp(l.what, "corner defence") == 0) {
            EXPECT_GE(markers, 4) << l.row;
        }
        // One second man on every taking row; a wall only on free kicks.
        if (l.side == 0 && l.row != 57) {
            EXPECT_EQ(marks, 1) << l.what << " row " << l.row;
        } else if (std::strcmp(l.what, "free-kick defence") == 0) {
            EXPECT_EQ(marks, WorldGen_FreeKickWallSize(l.row - 114)) << l.row;
        } else {
            EXPECT_EQ(marks, 0) << l.what << " row " << l.row;
        }
    }
    // Walls by distance: the biggest centrally near goal, few far out.
    // Cells are column x 7 + row; column 7 is at the goal line, row 0 central.
    struct WallCase {
        int column, across;
        int least, most;
    } walls[] = {
        {5, 0, 6, 6}, // about 14 m out, in front of goal
        {3, 0, 4, 6}, // about 24 m out, in front of goal
        {0, 0, 0, 2}, // over 40 m out
        {7, 6, 0, 2}, // by the corner flag
    };
    for (const WallCase &w : walls) {
        const int n = WorldGen_FreeKickWallSize(w.column * 7 + w.across);
        EXPECT_GE(n, w.least) << w.column << "," << w.across;
        EXPECT_LE(n, w.most) << w.column << "," << w.across;
    }
    for (int c = 0; c < 56; c++) EXPECT_LE(WorldGen_FreeKickWallSize(c), 6);
    // The corner taker stands at the corner of the stored end and side.
    for (int r : attack) {
        bool corner = false;
        for (int s = 1; s < 11; s++) {
            const uint8_t *e = Formation_GetPositionEntry(r, s);
            corner |= EntryFloat(e, 0) < -50.0f && EntryFloat(e, 1) > 32.0f && LittleEndian_U32(e + 8) == 1;
        }
        EXPECT_TRUE(corner) << r;
    }
    Formation_FreePositions();
}

// The game starts on the built world: the start-up check keeps every
// player, and the custom boot's match between two edition clubs gets both
// sheets filled from their squads.
TEST(WorldGenGame, CustomBootMatchFillsBothSheets)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty());
    int checked = 0;
    const MatchRunResult r = MatchRun_Play(7, 0, 3, [&](int frame, int after) {
        if (frame != 0 || after) return;
        checked = 1;
        EXPECT_EQ(WorldDb_GetClubCount(), WORLDGEN_TABLE_SIZE);
        EXPECT_EQ(WorldDb_GetMaxPlayerIndex(), WorldDb_GetPlayerCount() - 1);
        EXPECT_EQ(TeamSheet_GetClubId(0), WorldDb_GetEditionClub());
        EXPECT_EQ(TeamSheet_GetClubId(1), WorldDb_GetEditionClubAt(13));
        for (int side = 0; side < 2; side++) {
            EXPECT_EQ(TeamSheet_IsSheetValid(side), 1) << side;
            EXPECT_EQ(TeamSheet_GetEntryCount(side), 16) << side;
            for (int k = 0; k < 16; k++)
                EXPECT_EQ(WorldDb_FindPlayerClub(TeamSheet_GetPlayer(side, k)), TeamSheet_GetClubId(side));
        }
    });
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(checked, 1);
}
