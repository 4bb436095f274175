// Shared driver of the world-file fuzz targets: one of the three world files
// is the fuzz input, the other two a valid fixture; the game data is built
// on them, the start-up club check runs and every club and player accessor
// is asked, then the game data is released again.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/data/GameData.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/WorldDbWriter.h"

namespace worlddbfuzz {

// The values index the files array in Run, so their order must match the order in which that array
// is built: attrib, names, stadiums.
enum Which { ATTRIB, NAMES, STADIUMS };

inline const char *FileName(Which w)
{
    return w == ATTRIB ? "AttribNw.bin" : w == NAMES ? "NamesNw.bin" : "Stadiums.bin";
}

inline void Fixture(WorldAttribSpec *attrib, WorldNamesSpec *names)
{
    TestWorld_MakePlayers(attrib, names, 6, {0});
    WorldClubSpec c;
    c.id = 1;
    c.managerFirst = 2;
    c.managerSurname = 1;
    // Fills the first six slots with player indices 0 to 5, matching the six players requested
    // above. A larger index here would need more players made.
    for (int i = 0; i < 6; i++) c.players[i] = i;
    attrib->clubs.push_back(c);
    attrib->lists[0][0] = {1, 2};
    attrib->edition = {1};
    attrib->lineups.push_back(WorldLineupSpec{});
    attrib->listed.push_back(WorldListedSpec{});
}

// Sets up the engine, file layer, timers and file wrapper on the first call only. Later calls just
// return the same folder, so all inputs in a process share it.
inline TestTempDir &Data()
{
    // Removed with its files when the program ends.
    static TestTempDir dir;
    static bool started = false;
    if (!started) {
        started = true;
        File_SetDataFolder(dir.path.c_str());
        TestEngine_Start(32u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        // A single attempt with no delay, so a file that fails to load costs no waiting and each
        // input stays quick.
        wp.retryAttempts = 1;
        wp.retryDelayMs = 0;
        FileWrapper_Init(&wp);
    }
    return dir;
}

inline void Check(bool ok)
{
    if (!ok) abort();
}

inline void Exercise()
{
    WorldDb_CheckAllClubs();
    const int32_t players = WorldDb_GetPlayerCount();
    // The inner loop uses <= to ask for one entry past the end of each list: with two clubs, i
    // takes 0, 1 and 2. The limit of 64 bounds the work, since the count can come from damaged
    // data.
    for (int g = 0; g < WORLDDB_GROUP_COUNT; g++)
        for (int l = 0; l < 2; l++)
            for (int i = 0; i <= WorldDb_GetGroupClubCount(g, l) && i < 64; i++) {
                const int32_t id = WorldDb_GetGroupClub(g, l, i);
                char abbrev[4];
                WorldDb_GetClubAbbrev(id, abbrev);
                Check(WorldDb_GetClubName(id) != nullptr);
                const char *m = WorldDb_GetManagerFirstName(id);
                // Building the string walks to the terminator, so a name that runs on is caught
                // here. A null name is accepted, unlike the club name above.
                if (m) Check(std::string(m).size() < 1u << 20);
                const char *s = WorldDb_GetManagerSurname(id);
                if (s) Check(std::string(s).size() <= 15);
                WorldDb_GetStadiumRecord(id);
                int32_t strengths[4];
                WorldDb_GetClubStrengths(id, strengths);
                int32_t lineup[11];
                WorldDb_GetEditionLineup(id, 0, lineup);
                WorldDb_CountPlayersBefore(id, 0);
                // The club id goes into the first two fixture bytes, low byte first: id 0x0123
                // gives 0x23, 0x01.
                uint8_t round[4] = {}, fixture[4] = {(uint8_t)id, (uint8_t)(id >> 8), 0, 0};
                Check(WorldDb_GetFixtureStadium(round, fixture) <= 35);
            }
    // Covers indices on both sides of the valid range: with six players, p runs from -2 to 6. The
    // cap of 4096 keeps a huge count from stalling the run.
    for (int32_t p = -2; p <= players && p < 4096; p++) {
        const char *f = WorldDb_GetPlayerFirstName(p);
        if (f) Check(std::string(f).size() < 1u << 20);
        // The surname goes into std::string without a null test, so the accessor must return a
        // string even for the out-of-range indices.
        Check(std::string(WorldDb_GetPlayerSurname(p)).size() <= 15);
        WorldDb_GetListedPlayerSurname(p);
        for (int k = 0; k < 8; k++) WorldDb_GetPlayerBodyMorph(p, k);
        WorldDb_SetPlayerFirstName(p, "Longer than any name");
        // At 23 characters this exceeds the 15 allowed, so the check below shows that the setter
        // keeps the limit. The stored names were read first, because these calls may replace them.
        WorldDb_SetPlayerSurname(p, "Longer than any surname");
        Check(std::string(WorldDb_GetPlayerSurname(p)).size() <= 15);
        WorldDb_FindPlayerByKey(WorldDb_GetPlayerKey(p));
    }
    MatchPlayer_Reset();
    for (int r = 0; r < MATCHPLAYER_RECORDS; r++) {
        MatchPlayer_Fill(-1, r, r);
        char out[65];
        MatchPlayer_FormatShortName(out, -1, r);
    }
}

inline int Run(Which which, const uint8_t *data, size_t size)
{
    TestTempDir &dir = Data();
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    Fixture(&attrib, &names);
    std::vector<uint8_t> files[3] = {WorldDbWriter_Attrib(attrib), WorldDbWriter_Names(names),
                                     WorldDbWriter_Stadiums(2)};
    // Replaces just the chosen file's valid bytes. An empty input gives an empty file, not a
    // missing one.
    files[which].assign(data, data + size);
    for (int w = 0; w < 3; w++)
        TestWriteFile(dir.File(std::string("worlddat/") + FileName((Which)w)), files[w].data(), files[w].size());
    // All three files must be on disk by now, as the game data is built from them. DeInit then
    // releases it, so the next input starts from its own files.
    GameData::Init();
    Exercise();
    GameData::DeInit();
    return 0;
}

} // namespace worlddbfuzz
