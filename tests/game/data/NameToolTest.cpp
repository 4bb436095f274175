#include "game/data/NameTool.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/WorldDbWriter.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A 16-byte surname entry: the name, zero-filled.
std::string Entry(const std::string &name)
{
    std::string e = name;
    e.resize(16, '\0');
    return e;
}

// One log line as the tool writes it: the text, CR, LF and a zero byte.
std::string Line(const std::string &text) { return text + std::string("\r\n\0", 3); }

// Five players whose surnames exercise each variant rule, two clubs (table
// entries 0 and 1) with their managers; the second club's squad names a
// player the database does not hold.
struct Fixture {
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    Fixture()
    {
        const char *first[5] = {"Anna", "\xE9mile", nullptr, "", "bob"};
        const char *surname[5] = {"Smith", "Byrd", "Ax", "Yx", "Brz"};
        for (int i = 0; i < 5; i++) {
            WorldPlayerSpec p;
            p.key = 5000 + i;
            p.firstName = first[i] ? WorldDbWriter_AddFirstName(&names, first[i]) : -1;
            p.surname = WorldDbWriter_AddSurname(&names, surname[i]);
            p.shirt = (int8_t)(i + 1);
            p.position[0][0] = 2;
            for (int a = 0; a < 19; a++) WorldDbWriter_SetAttribute(&p, a, 50);
            attrib.players.push_back(p);
        }
        WorldClubSpec a, b;
        a.id = (int16_t)TestWorld_Club(0);
        a.managerFirst = WorldDbWriter_AddFirstName(&names, "Ardo");
        a.managerSurname = WorldDbWriter_AddSurname(&names, "Velsk");
        a.style[0] = 9; // the game fixes these on loading; the file keeps them
        a.style[1] = -3;
        a.players[0] = 0;
        a.players[1] = 1;
        a.players[2] = 2;
        b.id = (int16_t)TestWorld_Club(1);
        b.managerSurname = WorldDbWriter_AddSurname(&names, "Orr");
        b.players[0] = 3;
        b.players[1] = 99;
        b.players[2] = 4;
        attrib.clubs = {a, b};
        attrib.lists[0][0] = {a.id, b.id};
        attrib.edition = {a.id};
        attrib.lineups = {WorldLineupSpec{}};
        attrib.listed = {WorldListedSpec{}};
        names.shortEntries = 2;
    }
    // The names file with bytes of its own in its unread head.
    std::vector<uint8_t> NamesFile() const
    {
        std::vector<uint8_t> raw = WorldDbWriter_Names(names);
        for (int i = 0; i < 16; i++) raw[i] = (uint8_t)('a' + i);
        return raw;
    }
};

class NameToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; i++) saved.push_back(*ClubNameTable_GetEntry(i));
    }
    void TearDown() override
    {
        NameTool_Free(&tool);
        world.Stop();
        for (size_t i = 0; i < saved.size(); i++) *ClubNameTable_GetEntry((int)i) = saved[i];
    }
    std::string File(const std::string &name) const { return world.data.File("worlddat/" + name); }
    std::string Read(const std::string &name) const { return TestReadFile(File(name)); }
    // Writes the fixture's files and starts the engine and the game on them.
    void Start()
    {
        world.WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(fx.attrib));
        world.WriteRaw("NamesNw.bin", fx.NamesFile());
        world.StartOnFiles();
        WorldDb_RenameClub(TestWorld_Club(0), "Alder Vale");
        WorldDb_RenameClub(TestWorld_Club(1), "Brook Town");
    }
    // The game's loader on whatever the folder holds now.
    void Restart()
    {
        world.Stop();
        world.StartOnFiles();
    }
    Fixture fx;
    TestWorld world;
    NameTool tool = {};
    std::vector<ClubNameEntry> saved;
};

TEST(NameToolVariant, RulesByPosition)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"Smith", "Smoth"},                   // the first rule from position 1 on
        {"Adams", "Adems"},                   // position 0 kept when a later one changed
        {"OUIEA", "OOOAE"},                   // upper case
        {"Kyle", "Kyla"},                     // the first rule wins over the second
        {"Byrd", "Bord"},                     // the second rule when the first changed nothing
        {"LYNN", "LONN"},
        {"X\xE1\xE4\xE9\xEF\xF3\xF6", "X\xE9\xE9\xE1\xF6\xEF\xEF"},
        {"Ax", "Ex"},                         // position 0 by the first rule
        {"Yx", "Ox"},                         // position 0 by the second rule
        {"\xE9x", "\xE1x"},
        {"Brz", "Brz"},                       // nothing to swap
        {"", ""},
        {"Abcdefghijklmnopq", "Abcdafghojklmni"}, // cut to 15 characters
    };
    for (const Case &c : cases) {
        char out[NAMETOOL_ENTRY_BYTES];
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(NameTool_MakeVariant(0, c.in, out), out) << c.in;
        EXPECT_EQ(std::string(out, 16), Entry(c.out)) << c.in;
    }
    char out[NAMETOOL_ENTRY_BYTES];
    EXPECT_EQ(NameTool_MakeVariant(0, nullptr, out), out);
    EXPECT_EQ(std::string(out, 16), Entry(""));
    // Nothing takes the entry while no rewrite runs.
    EXPECT_EQ(NameTool_MakeVariant(1, "Smith", out), nullptr);
    EXPECT_STREQ(out, "Smoth");
    EXPECT_EQ(NameTool_AppendName("Smoth", 5), 0);
}

TEST(NameToolVariant, FirstInitial)
{
    struct Case {
        const char *text;
        int want;
    } cases[] = {{nullptr, -1}, {"", 0}, {"anna", 'A'}, {"Bob", 'B'}, {"\xE9mile", 0xC9}, {"\xFF", 0xFF}, {"7", '7'}};
    for (const Case &c : cases) EXPECT_EQ(NameTool_FirstInitial(c.text), c.want) << (c.text ? c.text : "null");
}

TEST_F(NameToolTest, RewritesTheNamesTheGameThenShows)
{
    Start();
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    ASSERT_EQ(NameTool_Run(&tool), 1);

    // The names file: the old head, no pool, one entry per player then one
    // per manager, in that order.
    std::string names = Bytes(fx.NamesFile()).substr(0, 16);
    const int32_t counts[4] = {0, 7, 0, 0};
    names.append((const char *)counts, sizeof counts);
    for (const char *s : {"Smoth", "Bord", "Ex", "Ox", "Brz", "Valsk", "Irr"}) names += Entry(s);
    EXPECT_EQ(Read("NamesNw.bin"), names);

    // The database file: only the name fields changed.
    WorldAttribSpec want = fx.attrib;
    const int16_t first[5] = {'A', 0xC9, NAMETOOL_NO_FIRST_NAME, NAMETOOL_NO_FIRST_NAME, 'B'};
    for (int i = 0; i < 5; i++) {
        want.players[i].firstName = first[i];
        want.players[i].surname = (int16_t)i;
    }
    want.clubs[0].managerFirst = 'A';
    want.clubs[0].managerSurname = 5;
    want.clubs[1].managerFirst = NAMETOOL_NO_FIRST_NAME;
    want.clubs[1].managerSurname = 6;
    EXPECT_EQ(Read("AttribNw.bin"), Bytes(WorldDbWriter_Attrib(want)));
    EXPECT_FALSE(std::filesystem::exists(File("NamesNw.bin.new")));
    EXPECT_FALSE(std::filesystem::exists(File("AttribNw.bin.new")));

    // The tool follows the new files.
    EXPECT_STREQ(WorldDb_NameEntryText(&tool.db, 0), "Smoth");
    EXPECT_EQ(tool.db.poolSize, 0);

    // The game's loader reads them back.
    Restart();
    struct Person {
        int32_t id;
        const char *first, *surname;
    } people[] = {{0, "A", "Smoth"}, {1, "\xC9", "Bord"}, {2, "\xFF", "Ex"}, {3, "\xFF", "Ox"}, {4, "B", "Brz"}};
    for (const Person &p : people) {
        EXPECT_STREQ(WorldDb_GetPlayerFirstName(p.id), p.first) << p.id;
        EXPECT_STREQ(WorldDb_GetPlayerSurname(p.id), p.surname) << p.id;
    }
    EXPECT_STREQ(WorldDb_GetManagerFirstName(TestWorld_Club(0)), "A");
    EXPECT_STREQ(WorldDb_GetManagerSurname(TestWorld_Club(0)), "Valsk");
    EXPECT_STREQ(WorldDb_GetManagerSurname(TestWorld_Club(1)), "Irr");
    EXPECT_EQ(WorldDb_GetPlayerKey(4), 5004);
    EXPECT_EQ(WorldDb_GetPlayerAttribute(4, 3), 50);
}

TEST_F(NameToolTest, ListsEveryClubWithItsManagerAndSquad)
{
    Start();
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    TestWriteFile(File("Team_Players.txt"), "old", 3);
    ASSERT_EQ(NameTool_Run(&tool), 1);
    const std::string a = std::to_string(TestWorld_Club(0)), b = std::to_string(TestWorld_Club(1));
    const std::string want = Line("") + Line("Alder Vale (ClubID: " + a + ")") + Line("A Valsk (Manager)") +
                             Line("A Smoth (\"AS\"  - PlayerID: 5000)") +
                             Line("\xC9 Bord (\"\xC9" "B\"  - PlayerID: 5001)") +
                             Line("\xFF Ex (\"\xFF" "E\"  - PlayerID: 5002)") + Line("") +
                             Line("Brook Town (ClubID: " + b + ")") + Line("\xFF Irr (Manager)") +
                             Line("\xFF Ox (\"\xFF" "O\"  - PlayerID: 5003)") +
                             Line("B Brz (\"BB\"  - PlayerID: 5004)");
    EXPECT_EQ(Read("Team_Players.txt"), want);

    // The single log lines on the tool last loaded.
    std::filesystem::remove(File("Team_Players.txt"));
    EXPECT_EQ(NameTool_LogClubLine(TestWorld_Club(1)), 1);
    EXPECT_EQ(NameTool_Log("x"), 1);
    EXPECT_EQ(Read("Team_Players.txt"), Line(b + "\tBrook Town") + Line("x"));
    EXPECT_EQ(NameTool_LogClub(TestWorld_Club(5)), 0);
    EXPECT_EQ(NameTool_LogPlayer(5), 0);
    EXPECT_EQ(NameTool_LogPlayer(-1), 0);
}

TEST_F(NameToolTest, ARewrittenDatabaseKeepsItsNames)
{
    Start();
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    ASSERT_EQ(NameTool_Run(&tool), 1);
    const std::string names = Read("NamesNw.bin"), attrib = Read("AttribNw.bin");
    // Without a pool the first names are letters already and the entries
    // are taken over unchanged.
    ASSERT_EQ(NameTool_Run(&tool), 1);
    EXPECT_EQ(Read("NamesNw.bin"), names);
    EXPECT_EQ(Read("AttribNw.bin"), attrib);

    // Entries out of the players' order are renumbered with them.
    WorldNamesSpec plain;
    plain.surnames = {"Zed", "Yat"};
    WorldAttribSpec swapped = fx.attrib;
    swapped.players.resize(2);
    swapped.players[0].firstName = 'Q';
    swapped.players[0].surname = 1;
    swapped.players[1].firstName = 'R';
    swapped.players[1].surname = 0;
    for (WorldClubSpec &c : swapped.clubs) {
        c.managerFirst = 'M';
        c.managerSurname = 7; // no such entry: an empty one
        for (int32_t &p : c.players) p = -1;
    }
    world.WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(swapped));
    world.WriteRaw("NamesNw.bin", WorldDbWriter_Names(plain));
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    ASSERT_EQ(NameTool_Run(&tool), 1);
    Restart();
    EXPECT_STREQ(WorldDb_GetPlayerFirstName(0), "Q");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(0), "Yat");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(1), "Zed");
    EXPECT_STREQ(WorldDb_GetManagerSurname(TestWorld_Club(1)), "");
    EXPECT_EQ(WorldDb_Get()->nameCount, 4);
}

// A failure at any step leaves both old files as they were, no temporary
// beside them, and the tool on the old records.
TEST_F(NameToolTest, AFailureLeavesTheOldFiles)
{
    Start();
    const std::string names = Read("NamesNw.bin"), attrib = Read("AttribNw.bin");
    auto check = [&](const char *what) {
        EXPECT_EQ(Read("NamesNw.bin"), names) << what;
        EXPECT_EQ(Read("AttribNw.bin"), attrib) << what;
        EXPECT_FALSE(std::filesystem::is_regular_file(File("NamesNw.bin.new"))) << what;
        EXPECT_FALSE(std::filesystem::is_regular_file(File("AttribNw.bin.new"))) << what;
        ASSERT_NE(NameTool_GetPlayer(0, &tool), nullptr) << what;
        EXPECT_STREQ(WorldDb_NameEntryText(&tool.db, 0), "Smith") << what;
        EXPECT_EQ(tool.db.poolSize, (int32_t)fx.names.pool.size()) << what;
    };
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);

    // The database file cannot be written once every name went out.
    std::filesystem::create_directory(File("AttribNw.bin.new"));
    EXPECT_EQ(NameTool_Run(&tool), 0);
    check("database file");
    std::filesystem::remove(File("AttribNw.bin.new"));

    // The names file cannot be made.
    std::filesystem::create_directory(File("NamesNw.bin.new"));
    EXPECT_EQ(NameTool_Run(&tool), 0);
    check("names file");
    std::filesystem::remove(File("NamesNw.bin.new"));

    // The disk takes the head and three names, then no more.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 32 + 3 * 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = NameTool_Run(&tool);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    check("full disk");

    // The listing cannot be written: nothing is.
    std::filesystem::remove(File("Team_Players.txt"));
    std::filesystem::create_directory(File("Team_Players.txt"));
    EXPECT_EQ(NameTool_Run(&tool), 0);
    check("listing");
    std::filesystem::remove(File("Team_Players.txt"));

    ASSERT_EQ(NameTool_Run(&tool), 1);
    EXPECT_NE(Read("NamesNw.bin"), names);
}

TEST_F(NameToolTest, RefusesFilesTheGameWouldRefuse)
{
    Start();
    const std::vector<uint8_t> attrib = WorldDbWriter_Attrib(fx.attrib), names = fx.NamesFile();
    std::vector<uint8_t> shortNames(names.begin(), names.end() - 1);
    std::vector<uint8_t> shortAttrib(attrib.begin(), attrib.end() - 1);
    std::vector<uint8_t> negative = names;
    negative[20] = negative[21] = negative[22] = negative[23] = 0xFF;
    const std::vector<uint8_t> empty;
    struct Case {
        const char *what;
        const std::vector<uint8_t> *attrib, *names;
    } cases[] = {
        {"no names file", &attrib, nullptr},     {"no database file", nullptr, &names},
        {"names cut short", &attrib, &shortNames}, {"database cut short", &shortAttrib, &names},
        {"negative count", &attrib, &negative},  {"empty names file", &attrib, &empty},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(File("AttribNw.bin"));
        std::filesystem::remove(File("NamesNw.bin"));
        if (c.attrib) world.WriteRaw("AttribNw.bin", *c.attrib);
        if (c.names) world.WriteRaw("NamesNw.bin", *c.names);
        EXPECT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 0) << c.what;
        EXPECT_EQ(NameTool_GetPlayer(0, &tool), nullptr) << c.what;
        EXPECT_EQ(NameTool_GetClub(0, &tool), nullptr) << c.what;
        EXPECT_EQ(NameTool_Run(&tool), 0) << c.what;
    }
    EXPECT_EQ(NameTool_Load(&tool, nullptr), 0);
    EXPECT_EQ(NameTool_Load(&tool, (world.data.path + "/nowhere").c_str()), 0);

    world.WriteRaw("AttribNw.bin", attrib);
    world.WriteRaw("NamesNw.bin", names);
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    EXPECT_EQ(NameTool_GetPlayer(5, &tool), nullptr);
    EXPECT_EQ(NameTool_GetPlayer(-1, &tool), nullptr);
    EXPECT_EQ(NameTool_GetClub(2, &tool), nullptr);
    EXPECT_NE(NameTool_GetClub(1, &tool), nullptr);
}

// Every surname is numbered in a 16-bit field: a database with more players
// and managers than that is left alone.
TEST_F(NameToolTest, MoreNamesThanTheFieldsNumberAreRefused)
{
    Start();
    WorldAttribSpec big = fx.attrib;
    big.players.resize(32768 - 1, fx.attrib.players[0]);
    world.WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(big));
    const std::string before = Read("AttribNw.bin");
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    EXPECT_EQ(NameTool_Run(&tool), 0);
    EXPECT_EQ(Read("AttribNw.bin"), before);

    big.players.resize(32768 - 2, fx.attrib.players[0]);
    world.WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(big));
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    ASSERT_EQ(NameTool_Run(&tool), 1);
    Restart();
    EXPECT_STREQ(WorldDb_GetManagerSurname(TestWorld_Club(1)), "Irr");
    EXPECT_STREQ(WorldDb_GetPlayerSurname(32765), "Smoth");
}

TEST_F(NameToolTest, WriteAttribRewritesTheRecordsAndReloads)
{
    Start();
    ASSERT_EQ(NameTool_Load(&tool, world.data.path.c_str()), 1);
    uint8_t *p = NameTool_GetPlayer(3, &tool);
    ASSERT_NE(p, nullptr);
    p[13] = 42; // shirt number
    ASSERT_EQ(NameTool_WriteAttrib(&tool), 1);
    WorldAttribSpec want = fx.attrib;
    want.players[3].shirt = 42;
    EXPECT_EQ(Read("AttribNw.bin"), Bytes(WorldDbWriter_Attrib(want)));
    EXPECT_NE(NameTool_GetPlayer(3, &tool), nullptr);
    EXPECT_EQ(NameTool_GetPlayer(3, &tool)[13], 42);
}

} // namespace
