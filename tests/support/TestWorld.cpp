/*
 * Writes generated world files to a temporary folder, starts the engine and file modules over them
 * and builds the game data. The free functions fill the specs that Start turns into files.
 * TestClubWorld combines both steps, and also guards the club name table, which its renames change
 * and which is shared by the whole program.
 */
#include "tests/support/TestWorld.h"

#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/shell/FloorHooks.h"

void TestWorld::WriteRaw(const std::string &name, const std::vector<uint8_t> &bytes)
{
    TestWriteFile(data.File("worlddat/" + name), bytes.data(), bytes.size());
}

void TestWorld::Start(const WorldAttribSpec *attrib, const WorldNamesSpec *names, int stadiums)
{
    if (attrib) WriteRaw("AttribNw.bin", WorldDbWriter_Attrib(*attrib));
    if (names) WriteRaw("NamesNw.bin", WorldDbWriter_Names(*names));
    if (stadiums >= 0) WriteRaw("Stadiums.bin", WorldDbWriter_Stadiums(stadiums));
    StartOnFiles();
}

void TestWorld::StartOnFiles()
{
    File_SetDataFolder(data.path.c_str());
    TestEngine_Start();
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    tp.timerCount = 4;
    Timer_Init(&tp);
    FileWrapperParams wp;
    FileWrapper_GetDefaults(&wp);
    wp.retryAttempts = 3;
    wp.retryDelayMs = 1;
    FileWrapper_Init(&wp);
    FloorHooks_Install(); // as the game does before it builds its data
    GameData::Init();
    WorldDb_CheckAllClubs();
    started = true;
}

void TestWorld::Stop()
{
    // Makes a second Stop, or one without a Start, do nothing.
    if (!started) return;
    started = false;
    GameData::DeInit();
    FileWrapper_DeInit();
    // The file and timer modules have no call of their own here; the shutdown stack ends them.
    TestEngine_Stop();
    File_SetDataFolder(nullptr);
}

void TestWorld_MakePlayers(WorldAttribSpec *attrib, WorldNamesSpec *names, int count,
                           std::initializer_list<int> goalkeepers)
{
    for (int id = 0; id < count; id++) {
        WorldPlayerSpec p;
        p.key = 5000 + id;
        p.firstName = WorldDbWriter_AddFirstName(names, "F" + std::to_string(id));
        p.surname = WorldDbWriter_AddSurname(names, "P" + std::to_string(id));
        // Shirts run from 1 to 30 and repeat: id 29 gets 30 and id 30 gets 1 again.
        p.shirt = (int8_t)(id % 30 + 1);
        p.position[0][0] = 2;
        p.look = 2u << 28; // either foot
        for (int g : goalkeepers)
            if (g == id) p.position[0][0] = 0;
        for (int a = 0; a < 19; a++) WorldDbWriter_SetAttribute(&p, a, 50);
        attrib->players.push_back(p);
    }
}

void TestWorld_AddClubs(WorldAttribSpec *attrib, int count)
{
    for (int c = 0; c < count; c++) {
        WorldClubSpec club;
        club.id = (int16_t)ClubNameTable_GetEntry(c)->clubId;
        // Club 2 gets players 32 to 47, so the spec needs at least count * 16 players.
        for (int i = 0; i < 16; i++) club.players[i] = c * 16 + i;
        attrib->clubs.push_back(club);
        attrib->lists[0][0].push_back(club.id);
    }
}

int32_t TestWorld_Club(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

void TestClubWorld::Start(int count, std::initializer_list<const char *> renames, bool keepers)
{
    saved.clear();
    // Entries are copied before any rename. Only the first `count` are kept, so `renames` must not
    // be longer than that.
    for (int i = 0; i < count; i++) saved.push_back(*ClubNameTable_GetEntry(i));
    TestWorld_MakePlayers(&attrib, &names, count * 16, {});
    // Each squad's first player is at c * 16, so club 1's goalkeeper is player 16.
    if (keepers)
        for (int c = 0; c < count; c++) attrib.players[(size_t)c * 16].position[0][0] = 0;
    TestWorld_AddClubs(&attrib, count);
    world.Start(&attrib, &names);
    int entry = 0;
    // Names go to the clubs in table order, and only once the world is running, since the rename
    // works on the loaded database.
    for (const char *name : renames) WorldDb_RenameClub(TestWorld_Club(entry++), name);
}

void TestClubWorld::Stop()
{
    // The world stops before the entries are put back, so it never runs on names changed beneath
    // it.
    world.Stop();
    for (size_t i = 0; i < saved.size(); i++) *ClubNameTable_GetEntry((int)i) = saved[i];
    saved.clear();
}
