// A world database for tests: the three world files written into a
// temporary data folder, the engine bottom and the file modules started,
// and the game data built on them (the game's hooks installed, GameData::Init and the start-up club
// check). Stop() releases everything in reverse.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "game/data/ClubNameTable.h"
#include "tests/support/TestEngine.h"
#include "tools/worlddb/WorldDbWriter.h"

struct TestWorld {
    TestTempDir data;
    // A null spec leaves that file out; stadiums < 0 leaves Stadiums.bin out.
    void Start(const WorldAttribSpec *attrib, const WorldNamesSpec *names, int stadiums = 4);
    // Writes raw bytes as one of the world files ("AttribNw.bin", ...).
    void WriteRaw(const std::string &name, const std::vector<uint8_t> &bytes);
    // Starts on whatever files were written.
    void StartOnFiles();
    void Stop();
    bool started = false;
};

// A squad world: players 0..(count - 1), each an outfield midfielder except
// the ids listed as goalkeepers; every attribute 50, foot 2; surname "P<id>", first name "F<id>".
void TestWorld_MakePlayers(WorldAttribSpec *attrib, WorldNamesSpec *names, int count,
                           std::initializer_list<int> goalkeepers);
// Clubs 0..(count - 1) of the club name table, each with players
// c * 16 .. c * 16 + 15 in its squad, listed together in list 0 of region 0.
void TestWorld_AddClubs(WorldAttribSpec *attrib, int count);

// A club's id by its entry in the club name table.
int32_t TestWorld_Club(int entry);

// A world of `count` clubs (TestWorld_AddClubs) over 16 players each, the
// first of every squad in goal unless `keepers` is false; the first clubs
// take the names in `renames`. Renames write into the club name table, which
// outlives the world, so Start keeps the clubs' entries and Stop (after
// stopping the world) puts them back.
struct TestClubWorld {
    void Start(int count, std::initializer_list<const char *> renames = {}, bool keepers = true);
    void Stop();
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    std::vector<ClubNameEntry> saved;
};
