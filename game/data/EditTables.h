// The edit tables: player categories (22 playing roles), ratings and star
// ratings from the category ranges of "worlddat\PSCTBL.DAT", the custom-team
// style table "worlddat\SPUTBL.DAT" and the competition table
// "worlddat\COMPS.DAT". The three files are read whole at start-up and used
// only at their exact sizes; the images are kept little-endian as read.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int EDITTABLES_PSC_BYTES = 3736;
constexpr int EDITTABLES_SPU_BYTES = 2400;
constexpr int EDITTABLES_COMPS_BYTES = 17772;
constexpr int EDITTABLES_TEAM_CAPACITY = 641;
// Playing roles; none when the tables are not loaded.
enum EditTablesCategory {
    EDITTABLES_CATEGORY_SWEEPER = 0,
    EDITTABLES_CATEGORY_STOPPER = 1,
    EDITTABLES_CATEGORY_MARKER = 2,
    EDITTABLES_CATEGORY_RIGHT_FULL_BACK = 3,
    EDITTABLES_CATEGORY_FULL_BACK = 4,
    EDITTABLES_CATEGORY_LEFT_FULL_BACK = 5,
    EDITTABLES_CATEGORY_HATCHET = 6,
    EDITTABLES_CATEGORY_ANCHOR = 7,
    EDITTABLES_CATEGORY_RIGHT_WING_BACK = 8,
    EDITTABLES_CATEGORY_WING_BACK = 9,
    EDITTABLES_CATEGORY_LEFT_WING_BACK = 10,
    EDITTABLES_CATEGORY_UTILITY = 11,
    EDITTABLES_CATEGORY_GENERAL = 12,
    EDITTABLES_CATEGORY_PLAYMAKER = 13,
    EDITTABLES_CATEGORY_RIGHT_WINGER = 14,
    EDITTABLES_CATEGORY_WINGER = 15,
    EDITTABLES_CATEGORY_LEFT_WINGER = 16,
    EDITTABLES_CATEGORY_TARGET_MAN = 17,
    EDITTABLES_CATEGORY_STRIKER = 18,
    EDITTABLES_CATEGORY_POACHER = 19,
    EDITTABLES_CATEGORY_GOALKEEPER = 20,
    EDITTABLES_CATEGORY_NONE = 21,
};

// A custom player's position flags code: which flanks he plays.
enum CustomPositionCode {
    CUSTOMPOS_LEFT = 0,
    CUSTOMPOS_RIGHT = 1,
    CUSTOMPOS_CENTRE = 2,
    CUSTOMPOS_RIGHT_LEFT = 3,
    CUSTOMPOS_CENTRE_LEFT = 4,
    CUSTOMPOS_RIGHT_CENTRE = 5,
    CUSTOMPOS_ALL = 6,
    CUSTOMPOS_NONE = 7,
};
constexpr int EDITTABLES_ATTRIBUTE_NONE = 19;
constexpr int EDITTABLES_HEAD_COMPS = 6;
constexpr int EDITTABLES_COUNTRIES = 9;
constexpr int EDITTABLES_COUNTRY_COMPS = 5;
// Byte layout of COMPS.DAT.
constexpr int EDITTABLES_HEAD_BYTES = 196;
constexpr int EDITTABLES_COUNTRY_BYTES = 1844;
constexpr int EDITTABLES_CAREER_BYTES = 184;
constexpr int EDITTABLES_CLUBCOMP_BYTES = 180;
constexpr int EDITTABLES_COUNTRY_BASE = EDITTABLES_HEAD_COMPS * EDITTABLES_HEAD_BYTES;
// Custom player record (196 bytes) fields the tables use.
constexpr int CUSTOMPLAYER_BYTES = 196;
constexpr int CUSTOMPLAYER_LINE = 120;
constexpr int CUSTOMPLAYER_FLAGS = 124;
constexpr int CUSTOMPLAYER_SLOTS = 132;
constexpr int CUSTOMPLAYER_CATEGORY = 184;
constexpr int CUSTOMPLAYER_LEVEL = 192;
constexpr int CUSTOMTEAM_BYTES = 3792;
constexpr int CUSTOMTEAM_STYLE = 3156;

struct EditTablesTeamEntry {
    int32_t clubId;
    int32_t averageRating;
    int32_t averageStars;
};

// Which competition records of COMPS.DAT: the head records (index 0..5),
// a country's career entries and its club entries (country 0..8, index 0..4).
enum EditTablesCompKind { EDITTABLES_COMP_HEAD = 0, EDITTABLES_COMP_CAREER = 1, EDITTABLES_COMP_CLUB = 2 };

struct EditTables {
    uint8_t spu[EDITTABLES_SPU_BYTES];
    uint8_t psc[EDITTABLES_PSC_BYTES];
    int32_t loaded;
    EditTablesTeamEntry teams[EDITTABLES_TEAM_CAPACITY];
    int32_t teamCount;
    uint8_t comps[EDITTABLES_COMPS_BYTES];
    int32_t compsLoaded;
    int32_t compsChecked; // the checks need the world database: made on first use
    // 1 for each competition record that passed the load checks.
    uint8_t headUsable[EDITTABLES_HEAD_COMPS];
    uint8_t careerUsable[EDITTABLES_COUNTRIES][EDITTABLES_COUNTRY_COMPS];
    uint8_t clubUsable[EDITTABLES_COUNTRIES][EDITTABLES_COUNTRY_COMPS];
};

// The game data's tables (constructed empty: style rows -1, ranges {0, 0},
// competition ids -1, not loaded).
EditTables *EditTables_Get();
// Construction state, as before any load.
void EditTables_Construct(EditTables *tables);
// Reads the three files: a PSCTBL.DAT of another size is skipped, a
// SPUTBL.DAT of another size leaves the tables unloaded (COMPS.DAT is then
// not read), a COMPS.DAT of another size is skipped. 1 when loaded.
int EditTables_Load(EditTables *tables);
// Installs table images as the loader does after reading the files (null or
// a wrong size: as a missing or wrong-sized file). Used by the loader, the
// tests and the fuzz target.
int EditTables_SetImages(EditTables *tables, const uint8_t *psc, size_t pscSize, const uint8_t *spu, size_t spuSize,
                         const uint8_t *comps, size_t compsSize);
void EditTables_Free(EditTables *tables);
int EditTables_IsLoaded();

// Skill 0..21 (0..9 outfield, 10 outfield rating, 11..20 goalkeeper, 21
// goalkeeper rating) to the attribute it reads; 19 for ratings, other skills
// and while the tables are not loaded.
int EditTables_MapSkillToAttribute(int skill);
// -1 when not loaded.
int32_t EditTables_GetSkill(int32_t playerId, int skill);
void EditTables_SetSkill(int32_t playerId, int skill, int32_t value);
// The category 0..20; 21 when not loaded or unknown.
int EditTables_GetPlayerCategory(int32_t playerId);
// Sum of the category's ten skill attributes; -1 when not loaded, 0 for
// category 21.
int32_t EditTables_GetPlayerRating(int32_t playerId);
// 1..10; -1 when not loaded.
int32_t EditTables_GetPlayerStars(int32_t playerId);
// 0..10 within the category's range of the skill; 0 for an unusable range.
int32_t EditTables_GetSkillStars(int32_t playerId, int skill);
// A category's range entry k (0..21); {0, 0} outside or unloaded.
void EditTables_GetRange(int category, int entry, int32_t *outMin, int32_t *outMax);
// Stars for a rating within a category's rating range (1..10).
int32_t EditTables_StarsForRating(int category, int32_t rating);

// Custom player records (196 bytes each).
int EditTables_GetCustomCategory(const uint8_t *record);
int32_t EditTables_GetCustomAttribute(const uint8_t *record, int attribute);
int32_t EditTables_GetCustomPlayerRating(const uint8_t *record);
int32_t EditTables_GetCustomPlayerStars(const uint8_t *record);
int32_t EditTables_GetCustomSkill(const uint8_t *record, int skill);
int32_t EditTables_GetCustomSkillStars(const uint8_t *record, int skill);
// Over 16 records laid end to end.
int32_t EditTables_GetSquadAverageStars(const uint8_t *records);
int32_t EditTables_GetSquadAverageRating(const uint8_t *records);
// A club's, or (a negative id) a custom team's, average stars.
int32_t EditTables_GetClubAverageStars(int32_t clubId);
int32_t EditTables_GetClubAverageRating(int32_t clubId);
int32_t EditTables_GetAverageStars(const int32_t *clubIds, int n);
// Rebuilds the team table (every club of groups 0..7, then the selected
// custom team) sorted by average rating, highest first.
const EditTablesTeamEntry *EditTables_GetTeamTable(int32_t *outCount);
int EditTables_FindTeamEntry(int32_t clubId);
int EditTables_CountSelectableTeams();
// The COMPS.DAT image; null when it was not loaded.
const uint8_t *EditTables_GetCompsTable(EditTables *tables);
// 1 when the competition record exists and passed the load checks.
int EditTables_IsCompetitionUsable(int kind, int country, int index);
// Sets the record's position line, flags code and (for 0..20) its stored
// category; 0 for other categories.
int EditTables_SetCustomCategory(int category, uint8_t *record);
// Fills a custom team record (3792 bytes) from style 0..7 of the style
// table; 1 when any player was made.
int EditTables_GenerateSquad(uint8_t *team, int style);
// Skills = minimum + step x min(stars + the player's stars, 10).
void EditTables_UpgradePlayer(uint8_t *record, int32_t stars);
// The first of 16 records whose level letter equals the value; null.
uint8_t *EditTables_FindCustomPlayerByByte(uint8_t *records, int value);

// The front end's selected custom team id (-100 when none); the front end
// installs its query, the default answers -100.
typedef int32_t (*EditTablesCustomTeamQuery)();
void EditTables_SetCustomTeamQuery(EditTablesCustomTeamQuery query);
