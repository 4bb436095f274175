// Writes the three world database files: AttribNw.bin (clubs, players, club
// lists, edition clubs), NamesNw.bin (first-name pool and surname entries)
// and Stadiums.bin. Stands alone: no engine, no game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int WORLDDB_GROUPS = 10;
constexpr int WORLDDB_SQUAD = 16;
constexpr int WORLDDB_CLUB_BYTES = 236;
constexpr int WORLDDB_PLAYER_BYTES = 44;
constexpr int WORLDDB_LINEUP_BYTES = 92;
constexpr int WORLDDB_LISTED_BYTES = 14;
constexpr int WORLDDB_ATTRIB_HEADER = 128;
constexpr int WORLDDB_NAMES_HEADER = 32;

struct WorldClubSpec {
    int16_t id = 0;
    int16_t stadium = 0;
    int32_t crowd = 0;
    int16_t managerFirst = -1;  // pool offset
    int16_t managerSurname = 0; // name entry
    int8_t style[2] = {0, 0};
    int32_t players[WORLDDB_SQUAD];
    int16_t preferred[5] = {-1, -1, -1, -1, -1};
    uint8_t kits[120] = {};
    int8_t kitValues[21] = {};
    int8_t colourA = 0, colourB = 0;
    WorldClubSpec()
    {
        for (int32_t &p : players) p = -1;
    }
};

struct WorldPlayerSpec {
    int32_t key = 0;
    int16_t firstName = -1; // pool offset, or a letter with an empty pool
    int16_t surname = 0;    // name entry
    int8_t age = 25;
    int8_t shirt = 1;
    uint8_t height = 180;
    uint8_t weight = 75;
    uint32_t look = 0;         // packed appearance word
    int8_t position[2][4] = {}; // {line, left, centre, right}
    int8_t speciality[2] = {};
    int8_t slots[13] = {};
};

struct WorldLineupSpec {
    int32_t club = 0;
    int32_t lineup[2][11] = {};
};

struct WorldListedSpec {
    int16_t player = 0;
    int8_t a = 0, b = -1;
    int16_t c[4] = {-1, -1, -1, -1};
    int16_t d = -1;
};

struct WorldAttribSpec {
    std::vector<int32_t> lists[WORLDDB_GROUPS][2];
    std::vector<int32_t> edition;
    std::vector<WorldClubSpec> clubs;
    std::vector<WorldPlayerSpec> players;
    std::vector<WorldLineupSpec> lineups;
    std::vector<WorldListedSpec> listed;
};

struct WorldNamesSpec {
    std::string pool; // zero-terminated first names back to back
    std::vector<std::string> surnames;
    int32_t shortEntries = 0; // 14-byte entries, zero-filled
    int32_t further = 0;      // count of the further section (no bytes)
};

// The storage slot of attribute 0..18; -1 outside.
int WorldDbWriter_AttributeSlot(int attribute);
// Stores attribute 0..18 of a player in its slot.
void WorldDbWriter_SetAttribute(WorldPlayerSpec *player, int attribute, int8_t value);
// Appends a first name to the pool; its byte offset.
int16_t WorldDbWriter_AddFirstName(WorldNamesSpec *names, const std::string &name);
// Appends a surname entry (cut to 15 characters); its index.
int16_t WorldDbWriter_AddSurname(WorldNamesSpec *names, const std::string &name);

std::vector<uint8_t> WorldDbWriter_Attrib(const WorldAttribSpec &spec);
std::vector<uint8_t> WorldDbWriter_Names(const WorldNamesSpec &spec);
// `count` zeroed 32-byte stadium records behind the header.
std::vector<uint8_t> WorldDbWriter_Stadiums(int32_t count);
