// The custom squads: five user-made teams of 16 custom players, and the
// user's created player. Custom teams have club ids -2..-6 (team t is
// -2 - t), their players ids -2..-81 (player i of team t is -2 - 16 t - i),
// the created player -1000. The world database sends those ids here; the
// answers are the teams' own records and, where database-shaped records are
// expected, views built from them on demand (a club record per team, a
// 44-byte player record and a 14-byte listed-player record per player).
//
// Three copies of the five teams are held: the working squads (what the
// game and the editors use), the saved squads (the 18960-byte payload of the
// "CustomSquad" save file) and a scratch copy. While the custom squads are
// not enabled every accessor answers null (or -1 for ids).
//
// The default teams' players may take their look from the presets of the
// custom-head archive players\head\gen\custom\custom.b64 (a BIGF archive of
// "CS2.cpr".."CS81.cpr", one 196-byte player record each).
#pragma once
#include <cstdint>

struct SaveBuffer;
struct FaceSetting;

// ---- ids --------------------------------------------------------------------

constexpr int CUSTOMSQUAD_TEAMS = 5;
constexpr int CUSTOMSQUAD_TEAM_PLAYERS = 16;
constexpr int CUSTOMSQUAD_PLAYERS = CUSTOMSQUAD_TEAMS * CUSTOMSQUAD_TEAM_PLAYERS;
// Custom team ids: -2 (team 0) down to -6 (team 4).
constexpr int32_t CUSTOMSQUAD_FIRST_TEAM_ID = -2;
constexpr int32_t CUSTOMSQUAD_LAST_TEAM_ID = CUSTOMSQUAD_FIRST_TEAM_ID - (CUSTOMSQUAD_TEAMS - 1);
// Custom player ids: -2 (team 0 player 0) down to -81 (team 4 player 15).
constexpr int32_t CUSTOMSQUAD_FIRST_PLAYER_ID = -2;
constexpr int32_t CUSTOMSQUAD_LAST_PLAYER_ID = CUSTOMSQUAD_FIRST_PLAYER_ID - (CUSTOMSQUAD_PLAYERS - 1);
constexpr int32_t CUSTOMSQUAD_CREATED_PLAYER = -1000;
// The answer for an id while the custom squads are disabled.
constexpr int32_t CUSTOMSQUAD_NO_ID = -1;

// 1 for a custom team id (-2..-6).
int CustomSquad_IsCustomTeamId(int32_t clubId);
// 1 for a custom player id (-2..-81).
int CustomSquad_IsCustomPlayerId(int32_t playerId);
// 1 for the created player's id (-1000).
int CustomSquad_IsCreatedPlayer(int32_t playerId);
// 1 for a custom player or the created player.
int CustomSquad_IsCustomPlayer(int32_t playerId);
// -2 - 16 team - index; -1 while disabled or for a team or index out of range.
int32_t CustomSquad_MakePlayerId(int team, int index);
// n = -2 - id: team = n / 16, index = n mod 16; 0, or -1 (outs -1) for an id
// that is not a custom player id.
int CustomSquad_SplitPlayerId(int32_t playerId, int *team, int *index);
// The team index of a custom team id (-2 - id); -1 for any other id.
int CustomSquad_TeamIndexOf(int32_t clubId);

// ---- records ----------------------------------------------------------------

// A custom player record (196 bytes, little-endian), inside the teams and the
// presets.
constexpr uint32_t CUSTOMSQUAD_PLAYER_BYTES = 196;
constexpr uint32_t CUSTOMSQUAD_P_HEAD = 0;        // 40 int16 head parameters
constexpr uint32_t CUSTOMSQUAD_P_FIRST_NAME = 80; // 16 bytes, zero-terminated
constexpr uint32_t CUSTOMSQUAD_P_SURNAME = 96;    // 16 bytes, zero-terminated
constexpr uint32_t CUSTOMSQUAD_P_AGE = 112;       // int32; the five option words start here
constexpr uint32_t CUSTOMSQUAD_P_FOOT = 116;      // int32 0..2
constexpr uint32_t CUSTOMSQUAD_P_LINE = 120;      // int32 0..3
constexpr uint32_t CUSTOMSQUAD_P_FLAGS = 124;     // int32 flags code 0..7
constexpr uint32_t CUSTOMSQUAD_P_BORROWED = 128;  // int32 database player key
constexpr uint32_t CUSTOMSQUAD_P_SLOTS = 132;     // 13 int8 attribute slots
constexpr uint32_t CUSTOMSQUAD_P_LEVEL_VALUE = 146; // int16
constexpr uint32_t CUSTOMSQUAD_P_APPEARANCE = 148;  // 7 bytes
constexpr uint32_t CUSTOMSQUAD_P_FACE = 155;        // 21 face values
constexpr uint32_t CUSTOMSQUAD_P_ID = 176;          // int32 player id
constexpr uint32_t CUSTOMSQUAD_P_SHIRT = 180;       // int16
constexpr uint32_t CUSTOMSQUAD_P_WORD182 = 182;     // int16, 0
constexpr uint32_t CUSTOMSQUAD_P_CATEGORY = 184;    // int32 stored category (21 none)
constexpr uint32_t CUSTOMSQUAD_P_HEIGHT_CLASS = 188;
constexpr uint32_t CUSTOMSQUAD_P_WEIGHT_CLASS = 189;
constexpr uint32_t CUSTOMSQUAD_P_FACE_PRESET = 190;
constexpr uint32_t CUSTOMSQUAD_P_LOOK = 191;         // 0..8
constexpr uint32_t CUSTOMSQUAD_P_LEVEL_LETTER = 192; // 'A' + style level row
constexpr int CUSTOMSQUAD_HEAD_PARAMS = 80; // bytes (40 int16)
constexpr int CUSTOMSQUAD_HEAD_WORDS = 40;
constexpr int CUSTOMSQUAD_NAME_BYTES = 16;
constexpr int CUSTOMSQUAD_NAME_CHARS = 15;
constexpr int CUSTOMSQUAD_OPTION_WORDS = 5;
constexpr int CUSTOMSQUAD_SLOTS = 13;
constexpr int CUSTOMSQUAD_APPEARANCE_BYTES = 7;
constexpr int CUSTOMSQUAD_FACE_VALUES = 21;
constexpr int CUSTOMSQUAD_LOOKS = 9;

// Option words (record bytes 112 + 4 k).
enum CustomSquadOption { CUSTOMSQUAD_OPT_AGE = 0, CUSTOMSQUAD_OPT_FOOT = 1, CUSTOMSQUAD_OPT_LINE = 2,
                         CUSTOMSQUAD_OPT_FLAGS = 3, CUSTOMSQUAD_OPT_BORROWED = 4 };
// Position lines.
enum CustomSquadLine { CUSTOMSQUAD_LINE_GOALKEEPER = 0, CUSTOMSQUAD_LINE_DEFENDER = 1,
                       CUSTOMSQUAD_LINE_MIDFIELDER = 2, CUSTOMSQUAD_LINE_FORWARD = 3 };
constexpr int CUSTOMSQUAD_LINES = 4;
// Position flags codes: which flanks the player plays.
enum CustomSquadFlagsCode { CUSTOMSQUAD_FLAGS_LEFT = 0, CUSTOMSQUAD_FLAGS_RIGHT = 1, CUSTOMSQUAD_FLAGS_CENTRE = 2,
                            CUSTOMSQUAD_FLAGS_RIGHT_LEFT = 3, CUSTOMSQUAD_FLAGS_CENTRE_LEFT = 4,
                            CUSTOMSQUAD_FLAGS_RIGHT_CENTRE = 5, CUSTOMSQUAD_FLAGS_ALL = 6,
                            CUSTOMSQUAD_FLAGS_NONE = 7 };
constexpr int CUSTOMSQUAD_FLAGS_CODES = 8;
// Appearance bytes.
enum CustomSquadAppearance { CUSTOMSQUAD_APP_HEIGHT = 0, CUSTOMSQUAD_APP_BODY_FIRST = 1, CUSTOMSQUAD_APP_BODY_LAST = 4,
                             CUSTOMSQUAD_APP_LISTED = 5, CUSTOMSQUAD_APP_UNUSED = 6 };
// Stored categories 0..20; 21 none.
constexpr int32_t CUSTOMSQUAD_CATEGORY_NONE = 21;
constexpr int32_t CUSTOMSQUAD_STYLE_NONE = 8;
// An attribute the player's line does not use reads this.
constexpr int32_t CUSTOMSQUAD_INAPPLICABLE_ATTRIBUTE = 10;

// A custom team record (3792 bytes, little-endian); five form the saved
// squads.
constexpr uint32_t CUSTOMSQUAD_TEAM_BYTES = 3792;
constexpr uint32_t CUSTOMSQUAD_T_PLAYERS = 0;   // 16 player records
constexpr uint32_t CUSTOMSQUAD_T_NAME = 3136;   // 16 bytes, at most 14 characters
constexpr uint32_t CUSTOMSQUAD_T_ID = 3152;     // int32 -2 - team
constexpr uint32_t CUSTOMSQUAD_T_STYLE = 3156;  // int32 0..7, 8 none
constexpr uint32_t CUSTOMSQUAD_T_HOME_KIT = 3164; // 9 int32
constexpr uint32_t CUSTOMSQUAD_T_AWAY_KIT = 3200; // 9 int32
constexpr uint32_t CUSTOMSQUAD_T_TROPHIES = 3236; // 46 int32
constexpr uint32_t CUSTOMSQUAD_TEAM_IN_USE = 3788; // byte: 1 once the editor saved the team
constexpr int CUSTOMSQUAD_TEAM_NAME_BYTES = 16;
constexpr int CUSTOMSQUAD_TEAM_NAME_CHARS = 14;
constexpr int CUSTOMSQUAD_KIT_WORDS = 9;
constexpr int CUSTOMSQUAD_TROPHY_COUNTERS = 46;
// Counter 5 c + e: career entry e of country c; this one: the custom cups.
constexpr int CUSTOMSQUAD_TROPHY_CUSTOM_CUPS = 45;
constexpr uint32_t CUSTOMSQUAD_SAVED_BYTES = CUSTOMSQUAD_TEAMS * CUSTOMSQUAD_TEAM_BYTES; // 18960

// The working team of a custom team id; null while disabled or for another id.
uint8_t *CustomSquad_GetTeam(int32_t clubId);
// The working team 0..4 and its player 0..15; null out of range.
uint8_t *CustomSquad_GetTeamByIndex(int team);
uint8_t *CustomSquad_GetTeamPlayer(int team, int index);
// The working record of a custom player id; null otherwise.
uint8_t *CustomSquad_GetPlayer(int32_t playerId);
// The custom player's record, or the created player's; null otherwise.
const uint8_t *CustomSquad_GetPlayerRecord(int32_t playerId);

// Views for the world database. Player views: 44 bytes (the database player
// record's layout), listed records 14 bytes, club records 236 bytes.
constexpr int CUSTOMSQUAD_DBVIEW_BYTES = 44;
constexpr int CUSTOMSQUAD_LISTED_BYTES = 14;
constexpr int CUSTOMSQUAD_CLUB_BYTES = 236;
constexpr int CUSTOMSQUAD_VARIANTS = 2;
// The player's current view (built on first use); the created player's
// cached view; null otherwise.
const uint8_t *CustomSquad_GetPlayerDbView(int32_t playerId);
const uint8_t *CustomSquad_GetListedRecord(int32_t playerId);
// The team's current club record view (rebuilt when stale); null otherwise.
uint8_t *CustomSquad_GetClubRecord(int32_t clubId);
// Rebuilds a team's club record and its 16 players' views in variant 0 or 1
// and makes them current.
void CustomSquad_PrepareTeamViews(int32_t clubId, int variant);
// Builds a player view from a record into out (44 bytes): specialities are
// drawn anew each time.
void CustomSquad_MakeDbView(const uint8_t *record, uint8_t *out);

// Team fields. Names: at most 14 characters copied.
const char *CustomSquad_GetTeamName(int team);
void CustomSquad_SetTeamName(int team, const char *text);
// Copies the name into out (15 bytes at least); "" for a team out of range.
void CustomSquad_CopyTeamName(int team, char *out);
int32_t CustomSquad_GetTeamStyle(const uint8_t *team);
void CustomSquad_SetTeamStyle(uint8_t *team, int32_t style);
// The 46 trophy counters (int32, little-endian) of a team record; null for null.
uint8_t *CustomSquad_GetTrophyCounters(uint8_t *team);
// The highest index 0..15 whose shirt number equals value; 0 when none.
int CustomSquad_FindPlayerIndex(int team, int value);

// Player fields.
const char *CustomSquad_GetPlayerName(const uint8_t *record, int surname);
void CustomSquad_SetPlayerName(uint8_t *record, int surname, const char *text);
int32_t CustomSquad_GetOptionWord(const uint8_t *record, int k);
void CustomSquad_SetOptionWord(uint8_t *record, int k, int32_t value);
int CustomSquad_GetAppearanceByte(const uint8_t *record, int k);
void CustomSquad_SetAppearanceByte(uint8_t *record, int k, int value);
int CustomSquad_GetFaceValue(const uint8_t *record, int k);
void CustomSquad_SetFaceValue(uint8_t *record, int k, int value);
// Attribute 0..18 through the slot map; one the line does not use reads 10
// and is not written.
int32_t CustomSquad_GetAttribute(const uint8_t *record, int attribute);
void CustomSquad_SetAttribute(uint8_t *record, int attribute, int32_t value);
// The category word (record + 184); 21 for null.
int32_t CustomSquad_GetStoredCategory(const uint8_t *categoryWord);
void CustomSquad_SetCategoryUnlessNone(uint8_t *categoryWord, int32_t category);
int CustomSquad_IsGoalkeeperLine(const uint8_t *record);
// The default teams' level and level-value tables, by line 0..3.
int32_t CustomSquad_GetTeamLevel(int line);
int32_t CustomSquad_GetTeamLevelValue(int line);
// Initialises a player record: line drawn by the weights, skill levels and
// level values by line.
void CustomSquad_InitPlayer(uint8_t *record, const int32_t weights[4], const int32_t levels[4],
                            const int32_t levelValues[4]);
void CustomSquad_SetSkillLevel(uint8_t *record, int32_t level, int32_t levelValue, int line);

// ---- faces and heads ----------------------------------------------------------

// The 21 face values as a face setting: values 0, 4, 6, 10, 15, 18 are the
// six choices; each other value v gives the weights (50 - min(v, 50)) x 0.02
// and (max(v, 50) - 50) x 0.02.
void CustomSquad_SlidersToMorphs(const uint8_t *values, FaceSetting *out);
// Head parameters (80 bytes) of a database player from his appearance codes.
constexpr int CUSTOMSQUAD_LOOK_A = 15, CUSTOMSQUAD_LOOK_C = 47, CUSTOMSQUAD_LOOK_D = 12;
void CustomSquad_BuildHeadParams(uint8_t *out, int32_t playerId);
// The same from the four appearance codes A, B, C, D (a code outside its
// table takes the table's default row).
void CustomSquad_BuildHeadParamsFromCodes(uint8_t *out, int a, int b, int c, int d);

// ---- the custom-head archive and its presets ------------------------------------

constexpr int32_t CUSTOMSQUAD_HEAD_ARCHIVE_FILE = 111;
// Loads the archive once into memory / frees it.
void CustomSquad_OpenHeadArchive();
void CustomSquad_CloseHeadArchive();
// The archive image and size; null while not open.
const uint8_t *CustomSquad_GetHeadArchive(uint32_t *size);
// Installs an archive image (not owned, kept until closed or replaced; its
// names are lowercased by look-ups); null closes. The game opens the archive
// file; tools and tests hand an image.
void CustomSquad_SetHeadArchive(uint8_t *image, uint32_t size);
// The preset of an id ("%d.cpr", or "CS%d.cpr" of minus a negative id): its 21
// face values into out; 1 when found, else 0.
int CustomSquad_LoadPreset(int32_t id, void *unused, uint8_t *outValues);
// The whole 196-byte preset record; 1 when found, else 0.
int CustomSquad_LoadPresetRecord(int32_t id, uint8_t *outRecord);
// Seeds (tick count for -1), then a random entry's face values; 1, or 0 for
// an empty or absent archive.
int CustomSquad_PickRandomPreset(int32_t seed, void *unused, uint8_t *outValues);
void CustomSquad_SeedRandom(int32_t seed);
// The preset file name of an id into out (16 bytes at least).
void CustomSquad_PresetName(int32_t id, char *out, int outSize);

// ---- life cycle and copies ----------------------------------------------------------

void CustomSquad_Enable(int on);
int CustomSquad_IsEnabled();
// Allocates the saved squads when enabled and absent; 0 (also while disabled,
// with nothing allocated), or the save layer's error.
int CustomSquad_AllocSaved();
void CustomSquad_FreeSaved();
// Frees the saved squads, closes the custom-head archive, clears the scratch
// and enabled flags and empties the working squads (the next start begins
// as the program does).
void CustomSquad_Release();
int CustomSquad_HasSaved();
SaveBuffer *CustomSquad_GetSavedSquads(); // null while not allocated
// saved := working; working := saved (all five teams).
void CustomSquad_BackupAll();
void CustomSquad_RestoreAll();
// One team (0..4): working := saved.
void CustomSquad_RevertTeam(int team);
// One team (0..4): saved := working.
void CustomSquad_RestoreTeam(int team);
// 1 when the working team differs from the saved one.
int CustomSquad_TeamChanged(int team);
// Copy an 18960-byte image into the saved or working squads.
void CustomSquad_SetSaved(const uint8_t *image);
void CustomSquad_SetWorking(const uint8_t *image);
// Copies a 3792-byte image over the working team of a custom team id.
void CustomSquad_SetTeamImage(const uint8_t *image, int32_t clubId);
void CustomSquad_StoreScratch();
void CustomSquad_RestoreScratch();
// Builds the five default teams (when enabled and the saved squads exist).
void CustomSquad_CreateDefaultTeams();
void CustomSquad_CreateDefaultTeam(int team);
// Writes every team id and player id of the working squads from their places.
void CustomSquad_ResetIds();

// Checks a custom-squads image read from outside (a save file, a replay):
// every name terminated, categories 0..21, lines 0..3, flags codes 0..7.
// 0 when usable, else CUSTOMSQUAD_CHECK_UNUSABLE (the save layer's 18).
constexpr int CUSTOMSQUAD_CHECK_OK = 0;
constexpr int CUSTOMSQUAD_CHECK_UNUSABLE = 18;
int CustomSquad_CheckImage(const uint8_t *image, uint32_t size);
// The same for one team image (3792 bytes).
int CustomSquad_CheckTeamImage(const uint8_t *team, uint32_t size);
// Checks an image and, when usable, takes it as the saved squads and the
// working squads with the ids recomputed; else 18 and nothing changes.
int CustomSquad_LoadImage(const uint8_t *image, uint32_t size);
// Checks a team image and, when usable, takes it as the working team of a
// custom team id with its ids recomputed; else 18 and nothing changes.
int CustomSquad_LoadTeamImage(const uint8_t *image, uint32_t size, int32_t clubId);

// ---- the default teams' look ---------------------------------------------------

// The player editor's steps a default player's look is made with; the front
// end installs them at start-up. Without them the default players keep their
// preset's look.
struct CustomSquadLookHooks {
    // Applies the record's height class, weight class and face preset (bytes
    // 188..190) to its height, body and face values.
    void (*applyClasses)(uint8_t *record);
    // Applies look 0..8 to 40 head parameters.
    void (*applyLook)(int16_t *headParams, int look);
};
void CustomSquad_SetLookHooks(const CustomSquadLookHooks *hooks);

// ---- the created player -------------------------------------------------------------

constexpr uint32_t CUSTOMSQUAD_CREATED_PLAYER_BYTES = 232;
constexpr uint32_t CUSTOMSQUAD_CAREER_OFFSET = 184;
constexpr int CUSTOMSQUAD_CAREER_KEYS = 24;

// Part of the game data's start-up: allocates the zeroed 232-byte record into
// `save` and clears the active and backup flags; 0, or the save layer's error.
int CustomSquad_InitCreatedPlayer(SaveBuffer *save);
void CustomSquad_CreatePlayer();
void CustomSquad_RemoveCreatedPlayer();
void CustomSquad_BuildCreatedViews();
// The record (the game data's created-player save); null before the init.
uint8_t *CustomSquad_GetCreatedPlayer();
void CustomSquad_SetCreatedPlayer(const uint8_t *image);
int CustomSquad_IsCreatedPlayerActive();
void CustomSquad_SetCreatedPlayerActive(int active);
// Career counters 0..23 (uint16 in the record); others ignored / 0.
void CustomSquad_AddCareerStat(int key, int32_t n);
int32_t CustomSquad_GetCareerStat(int key);
// Career points: the record's level value.
void CustomSquad_AddCareerPoints(int32_t n);
int32_t CustomSquad_GetCareerPoints();
// Clears the career counters and points.
void CustomSquad_ResetCareer();
// Backup (only when none is held), query, restore (dropping the backup).
void CustomSquad_BackupCreatedPlayer();
int CustomSquad_HasCreatedBackup();
void CustomSquad_RestoreCreatedPlayer();
// 1 when the created player is active and both names match, ignoring case.
int CustomSquad_IsCreatedPlayerNamed(const char *firstName, const char *surname);
