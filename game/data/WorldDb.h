// The world database: every club and player of the game, read once at
// start-up from worlddat\AttribNw.bin, NamesNw.bin and Stadiums.bin and kept
// as the files' images. Club names come from the built-in club-name table.
// Every accessor answers a fixed default while the game data is not loaded,
// for a file that was missing or unusable, and for an unknown id. Custom
// team ids (-2..-6) and custom player ids (-2..-81, -1000) belong to the
// custom squads; while those are disabled they answer the defaults.
#pragma once
#include <cstdint>

constexpr int WORLDDB_GROUP_COUNT = 10;
// The group of the custom teams (ids -2..-6), past the database's groups.
constexpr int32_t WORLDDB_GROUP_CUSTOM = 10;
// The first custom team id; the others count down from it.
constexpr int32_t WORLDDB_CUSTOM_TEAM_FIRST = -2;
constexpr int WORLDDB_SQUAD_SIZE = 16;
constexpr int WORLDDB_ATTRIBUTE_COUNT = 19;
constexpr int WORLDDB_KIT_COLOURS = 36;
constexpr int WORLDDB_CLUB_TABLE_BYTES = 2968;

struct WorldDb {
    // AttribNw.bin
    uint8_t *attribImage;
    uint32_t attribSize;
    const uint8_t *lists[WORLDDB_GROUP_COUNT][2];
    int32_t listLength[WORLDDB_GROUP_COUNT][2];
    const uint8_t *editionList;
    uint8_t *clubs;
    uint8_t *players;
    const uint8_t *lineups;
    const uint8_t *listed;
    int32_t clubCount, playerCount, editionCount, listedCount;
    // NamesNw.bin
    uint8_t *namesImage;
    uint32_t namesSize;
    char *pool;
    int32_t poolSize;
    char *nameEntries;
    int32_t nameCount;
    const uint8_t *shortEntries;
    int32_t shortCount;
    int32_t furtherCount;
    // Stadiums.bin
    uint8_t *stadiumImage;
    uint32_t stadiumSize;
    const uint8_t *stadiums;
    int32_t stadiumCount;
    // Clash bit matrix: row length and rows of bits, most significant bit
    // first in each word. Nothing loads it; while it is absent no two
    // database clubs clash.
    int32_t clashRowLength;
    uint32_t *clashBits;
    uint32_t clashWordCount;
    // A table of 2968-byte records per club that nothing fills.
    uint8_t *clubTable;
    // Companion values.
    int32_t maxPlayerIndex;
    int32_t maxClubId;
    int32_t *perClub;
};

// Results of the three readers.
enum {
    WORLDDB_OK = 0,
    WORLDDB_SHORT = 1,        // smaller than its header
    WORLDDB_BAD_COUNT = 2,    // a negative or impossible count
    WORLDDB_SIZE_MISMATCH = 3 // the sections the header counts do not fit the file
};

// The line of a player's position, and the flank flags of a position.
enum WorldDbLine {
    WORLDDB_LINE_GOALKEEPER = 0,
    WORLDDB_LINE_DEFENDER = 1,
    WORLDDB_LINE_MIDFIELDER = 2,
    WORLDDB_LINE_FORWARD = 3,
};
enum WorldDbFlank { WORLDDB_FLANK_LEFT = 0, WORLDDB_FLANK_CENTRE = 1, WORLDDB_FLANK_RIGHT = 2 };

// Loading and checks.
// Allocates the database and loads whichever of the three files exist;
// a missing or unusable file leaves its sections null (one report each).
WorldDb *WorldDb_Load();
void WorldDb_Free(WorldDb *db);
// The readers of the three images: lay the sections out over `image`
// (which the database then owns); on any inconsistency nothing is laid out
// and the image is not taken.
int WorldDb_ReadAttrib(WorldDb *db, uint8_t *image, uint32_t size);
int WorldDb_ReadNames(WorldDb *db, uint8_t *image, uint32_t size);
int WorldDb_ReadStadiums(WorldDb *db, uint8_t *image, uint32_t size);
// The game data's database; null before the load.
WorldDb *WorldDb_Get();
// Start-up pass over every listed club: shirt renumbering of non-edition
// clubs, attribute check, highest player and club ids.
void WorldDb_CheckAllClubs();

// Clubs.
const uint8_t *WorldDb_FindClub(int32_t clubId);
int32_t WorldDb_GetClubIndex(int32_t clubId);
int32_t WorldDb_GetClubIdAt(int32_t index);
int32_t WorldDb_GetClubCount();
int32_t WorldDb_GetEditionClubCount();
int32_t WorldDb_GetGroupClubCount(int group, int list);
int32_t WorldDb_GetGroupClub(int group, int list, int i);
int32_t WorldDb_GetClubGroup(int32_t clubId);
int32_t WorldDb_GetClubList(int32_t clubId);
int32_t WorldDb_GetClubListIndex(int32_t clubId);
int WorldDb_IsListedClub(int32_t clubId);
const char *WorldDb_GetClubName(int32_t clubId);
// A club's summary record; the presentation compares its fourth word. Until
// the summaries are built every word is 0.
struct WorldDbClubSummary {
    int32_t words[4];
};
void WorldDb_GetClubSummary(int32_t clubId, WorldDbClubSummary *out);
void WorldDb_GetClubAbbrev(int32_t clubId, char out[4]);
const char *WorldDb_GetClubAbbrevText(int32_t clubId);
// The abbreviation rule on a name: three initials from three or more words,
// else the first three characters.
void WorldDb_MakeAbbrev(const char *name, char out[4]);
void WorldDb_RenameClub(int32_t clubId, const char *text);
int32_t WorldDb_GetClubAudioId(int32_t clubId);
const uint8_t *WorldDb_GetStadiumRecord(int32_t clubId);
const char *WorldDb_GetManagerFirstName(int32_t clubId);
const char *WorldDb_GetManagerSurname(int32_t clubId);
// The 16 squad ids, read through LittleEndian; false for an unknown club.
bool WorldDb_GetClubPlayerIds(int32_t clubId, int32_t out[WORLDDB_SQUAD_SIZE]);
int32_t WorldDb_CountClubPlayers(int32_t clubId);
int WorldDb_RemoveClubPlayer(int32_t clubId, int32_t playerId);
int WorldDb_AddClubPlayer(int32_t clubId, int32_t playerId);
int32_t WorldDb_FindPlayerClub(int32_t playerId);
int32_t WorldDb_GetClubStyleByte(int32_t clubId, int k);
// A club's preferred players.
enum WorldDbClubPlayer {
    CLUBPLAYER_CAPTAIN = 0,
    CLUBPLAYER_PENALTY_TAKER = 1,
    CLUBPLAYER_FREE_KICK_TAKER = 2,
    CLUBPLAYER_CORNER_TAKER = 3,
    CLUBPLAYER_CORNER_TAKER_2 = 4,
};
int32_t WorldDb_GetClubSpecialPlayer(int32_t clubId, int k);
int32_t WorldDb_GetClubKitValue(int32_t clubId, int k);
const uint8_t *WorldDb_GetClubKit(int32_t clubId, int kit);
int32_t WorldDb_GetClubFlagA(int32_t clubId);
int32_t WorldDb_GetClubFlagB(int32_t clubId);
uint32_t WorldDb_GetKitColour(int index);
// 1 when both are custom teams, 0 when exactly one is; else the bit of the
// clash matrix at (club index of a) x row length + (club index of b); 0
// without a matrix or for a club outside it.
int WorldDb_ClubsClash(int32_t clubA, int32_t clubB);
// Home kit 0, away kit = WorldDb_ClubsClash of the two clubs.
void WorldDb_SetKitsByClash(int32_t homeClub, int32_t awayClub);
// The club's 2968-byte table record; the table is never filled, so null.
const uint8_t *WorldDb_GetClubTableRecord(int32_t clubId);
// Stadium number 0..35 of a fixture: `round` and `fixture` are the raw
// tournament records (the round's second byte, the fixture's home club in
// bits 0-14 of its first word); 0 when either is null.
int32_t WorldDb_GetFixtureStadium(const uint8_t *round, const uint8_t *fixture);
void WorldDb_GetClubStrengths(int32_t clubId, int32_t out[4]);
const char *WorldDb_GetCountryName(int index);
const char *WorldDb_GetFlagPictureName(int index);

// Edition clubs.
int32_t WorldDb_GetEditionClub();
int32_t WorldDb_GetEditionClubAt(int32_t i);
int WorldDb_IsEditionClub(int32_t clubId);
int WorldDb_InEditionList(int32_t clubId);
int32_t WorldDb_GetEditionClubIndex(int32_t clubId);
int32_t WorldDb_GetEditionClubGroup();
// The 11 ids of line-up k; false when the club has no edition line-up.
bool WorldDb_GetEditionLineup(int32_t clubId, int k, int32_t out[11]);

// Players.
int WorldDb_IsCustomPlayer(int32_t playerId);
int WorldDb_IsValidPlayer(int32_t playerId);
int32_t WorldDb_GetPlayerCount();
int32_t WorldDb_GetMaxPlayerIndex();
int32_t WorldDb_GetMaxClubId();
int32_t WorldDb_GetPlayerKey(int32_t playerId);
int32_t WorldDb_FindPlayerByKey(int32_t key);
const char *WorldDb_GetPlayerFirstName(int32_t playerId);
const char *WorldDb_GetPlayerSurname(int32_t playerId);
const char *WorldDb_GetPlayerShortName(int32_t playerId);
// Never longer than the name it replaces: the text is cut to fit.
void WorldDb_SetPlayerFirstName(int32_t playerId, const char *text);
void WorldDb_SetPlayerSurname(int32_t playerId, const char *text);
int32_t WorldDb_GetPlayerAge(int32_t playerId);
int32_t WorldDb_GetPlayerShirt(int32_t playerId);
int32_t WorldDb_SetPlayerShirt(int32_t playerId, int32_t number);
int32_t WorldDb_GetPlayerHeight(int32_t playerId);
int32_t WorldDb_GetPlayerWeight(int32_t playerId);
int32_t WorldDb_GetPlayerLookA(int32_t playerId);
int32_t WorldDb_GetPlayerLookB(int32_t playerId);
int32_t WorldDb_GetPlayerLookC(int32_t playerId);
int32_t WorldDb_GetPlayerLookD(int32_t playerId);
int32_t WorldDb_GetPlayerFoot(int32_t playerId);
int WorldDb_GetPlayerPosition(int32_t playerId, int k);
int32_t WorldDb_GetPlayerPositionFlag(int32_t playerId, int k, int j);
int32_t WorldDb_GetPlayerSpeciality(int32_t playerId, int k);
int32_t WorldDb_GetPlayerAttribute(int32_t playerId, int attribute);
void WorldDb_SetPlayerAttribute(int32_t playerId, int attribute, int32_t value);
int WorldDb_IsAttributeApplicable(int32_t playerId, int attribute);
int WorldDb_GetAttributeSlot(int attribute);
// Height 0 gives neutral weights (0).
float WorldDb_GetPlayerBodyMorph(int32_t playerId, int kind);
const char *WorldDb_GetListedPlayerSurname(int32_t playerId);
void WorldDb_MakeInitials(char *out, const char *firstName, const char *surname);
int32_t WorldDb_CountPlayersBefore(int32_t clubId, int32_t playerId);
const char *WorldDb_GetBlankName();

// Text helpers.
void WorldDb_FoldAccents(char *text);
void WorldDb_FixQuotes(char *text);
// Copies `text` into `out` (at most outSize - 1 characters): "_T<digits>"
// becomes the club's name, "_" and any other character are dropped.
void WorldDb_ExpandClubNames(const char *text, char *out, int outSize);

// The stadiums sit above the game data: the game installs the training-ground
// query at start-up (none installed: no stadium is a training ground).
struct WorldDbHooks {
    int (*stadiumIsTraining)(int32_t stadium);
};
void WorldDb_SetHooks(const WorldDbHooks *hooks);
