// Stands in for the custom squads and the user's created player until they
// are built: the created player's career counters are a plain table; the
// custom-head archive and the default custom teams are not made.
#pragma once
#include <cstdint>

struct SaveBuffer;

constexpr int32_t CUSTOMSQUAD_CREATED_PLAYER = -1000;
constexpr uint32_t CUSTOMSQUAD_CREATED_PLAYER_BYTES = 232;
constexpr int CUSTOMSQUAD_CAREER_KEYS = 20;

// 1 for the created player's id (-1000).
int CustomSquad_IsCreatedPlayer(int32_t playerId);
// The created player's record: allocates the zeroed 232-byte record into
// `save` (a start-up step of the game data) and clears the active and
// backup flags; 0, or the save layer's error when there is no room.
int CustomSquad_InitCreatedPlayer(SaveBuffer *save);
// The record (the game data's created-player save); null before the init.
uint8_t *CustomSquad_GetCreatedPlayer();
int CustomSquad_IsCreatedPlayerActive();
int CustomSquad_HasCreatedBackup();

// Adds n to career counter `key` (0 to 19); other keys are ignored.
void CustomSquad_AddCareerStat(int key, int32_t n);
void CustomSquad_AddCareerPoints(int32_t n);
// The counter; 0 for a key out of range.
int32_t CustomSquad_GetCareerStat(int key);
int32_t CustomSquad_GetCareerPoints();
void CustomSquad_ResetCareer();

// The custom boot's start-up steps: open the custom-head archive, build and
// back up the default custom teams, close the archive.
void CustomSquad_OpenHeadArchive();
void CustomSquad_CreateDefaultTeams();
void CustomSquad_BackupAll();
void CustomSquad_CloseHeadArchive();

// The custom or created player's 196-byte record; null while the custom
// squads are not built (every custom id then has no record).
const uint8_t *CustomSquad_GetPlayerRecord(int32_t playerId);
// The working team record of a custom club id (-2..-11); null likewise.
uint8_t *CustomSquad_GetTeam(int32_t clubId);
// Rebuilds a custom team's club record and its 16 players' views in the
// variant (0 or 1), so the world-database accessors answer for them; with
// the custom squads not built there is nothing to rebuild.
void CustomSquad_PrepareTeamViews(int32_t clubId, int variant);

// Head parameters (80 bytes of signed 16-bit words) for database player
// `playerId` from his four appearance codes: A the skin tone, shade and the
// eye colours allowed with it, C the hair group and style, D the colour
// set of the hair and face layers, B which face layers are drawn. A code
// outside its table takes the table's default row.
constexpr int CUSTOMSQUAD_HEAD_PARAMS = 80;
constexpr int CUSTOMSQUAD_LOOK_A = 15, CUSTOMSQUAD_LOOK_C = 47, CUSTOMSQUAD_LOOK_D = 12;
void CustomSquad_BuildHeadParams(uint8_t *out, int32_t playerId);

struct FaceSetting;
// The 21 face values of a head as its face setting: values 0, 4, 6, 10, 15
// and 18 are the six shape choices; each other value v (held to 0..100)
// gives the slider pair (50 - min(v, 50)) x 0.02 and (max(v, 50) - 50) x 0.02.
void CustomSquad_SlidersToMorphs(const uint8_t *values, FaceSetting *out);
// Presets of the custom-head archive: none is held, so none is found (0).
int CustomSquad_LoadPreset(int32_t id, void *unused, uint8_t *outValues);
int CustomSquad_PickRandomPreset(int32_t seed, void *unused, uint8_t *outValues);

// The saved squads: the 18960-byte image the custom-squad file is written
// from and read into, allocated once by the game data's start-up.
constexpr uint32_t CUSTOMSQUAD_SAVED_BYTES = 18960;
constexpr int CUSTOMSQUAD_TEAMS = 5;
constexpr uint32_t CUSTOMSQUAD_TEAM_BYTES = 3792;
constexpr uint32_t CUSTOMSQUAD_TEAM_IN_USE = 3788; // byte: 1 once the editor saved the team
int CustomSquad_AllocSaved();
void CustomSquad_FreeSaved();
int CustomSquad_HasSaved();
SaveBuffer *CustomSquad_GetSavedSquads(); // null while not allocated
// One team's record, saved := working; with the custom teams not built there
// is no working team to copy, and the saved image is left as it is.
void CustomSquad_RestoreTeam(int team);
// All teams, working := saved; likewise nothing to copy into yet.
void CustomSquad_RestoreAll();

// Custom team ids: -2 to -11.
constexpr int32_t CUSTOMSQUAD_FIRST_TEAM_ID = -2;
constexpr int32_t CUSTOMSQUAD_LAST_TEAM_ID = -11;
// 1 for a custom team id (-2..-11).
int CustomSquad_IsCustomTeamId(int32_t teamId);
