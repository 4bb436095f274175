// The user's settings and progress record (saved raw as the "Settings"
// payload, 1868 bytes, little-endian), the settings that are not saved
// (text and speech language, display aspect, dirty marker) and the snapshot
// an options screen uses to undo or detect changes. Getters answer their
// default while the game data is not loaded; setters then do nothing.
#pragma once
#include <cstdint>

struct SaveBuffer;

constexpr uint32_t GAMESETTINGS_BYTES = 1868;
constexpr uint32_t GAMESETTINGS_CONTROLLER_BYTES = 160;
constexpr int GAMESETTINGS_PORTS = 4;
constexpr int GAMESETTINGS_PROGRESS_WORDS = 276;
constexpr int GAMESETTINGS_VOLUME_MAX = 79;

// Whole record.
// Allocates the payload in `save` and applies the defaults; 0 or the
// allocation's result.
int GameSettings_Init(SaveBuffer *save);
void GameSettings_Free(SaveBuffer *save);
// Writes every default into `record` (1868 bytes); also clears the display
// aspect flag and sets the speech language from the edition.
void GameSettings_SetDefaults(uint8_t *record);
void GameSettings_Reset();
// The live record, progress block and pending-unlock block; null when the
// game data is not loaded.
uint8_t *GameSettings_Get();
uint8_t *GameSettings_GetProgressBlock();
uint8_t *GameSettings_GetUnlockBlock();

// Results of the payload check.
enum {
    GAMESETTINGS_PAYLOAD_OK = 0,
    GAMESETTINGS_PAYLOAD_SHORT = 1,
    GAMESETTINGS_PAYLOAD_BAD_VALUE = 2,
};
// Checks a loaded settings payload before it replaces the live record:
// volumes 0..79, arrow modes 0..2, score display 0..1.
int GameSettings_CheckPayload(const uint8_t *payload, uint32_t size);
// Checks the payload and, when it passes, copies it over the live record
// and applies its controller configurations; the check's result.
int GameSettings_LoadPayload(const uint8_t *payload, uint32_t size);

// Volumes: 79 when not loaded; setters limit to 0..79.
int GameSettings_GetSfxVolume();
int GameSettings_GetCrowdVolume();
int GameSettings_GetMusicVolume();
int GameSettings_GetFourthVolume();
void GameSettings_SetSfxVolume(int volume);
void GameSettings_SetCrowdVolume(int volume);
void GameSettings_SetMusicVolume(int volume);
void GameSettings_SetFourthVolume(int volume);

// Option words of the record by byte offset; the overlay switch is at 8.
int GameSettings_GetOptionAt8();
void GameSettings_SetOptionAt8(int value);
int GameSettings_GetOptionAt12();
void GameSettings_SetOptionAt12(int value);
int GameSettings_GetOptionAt16();
void GameSettings_SetOptionAt16(int value);
int GameSettings_GetOptionAt20();
void GameSettings_SetOptionAt20(int value);
int GameSettings_GetOptionAt24();
void GameSettings_SetOptionAt24(int value);
int GameSettings_GetOptionAt28();
void GameSettings_SetOptionAt28(int value);
// 1 when not loaded.
int GameSettings_GetOptionAt36();
void GameSettings_SetOptionAt36(int value);
// The camera option (0 or 1) given to the match cameras at match build.
int GameSettings_GetCameraOption();
void GameSettings_SetCameraOption(int flag);
int GameSettings_GetPlayerArrows();
void GameSettings_SetPlayerArrows(int mode);
int GameSettings_GetPortArrows(int port);
void GameSettings_SetPortArrows(int port, int mode);
int GameSettings_GetPortVibration(int port);
// 1 when stored, 0 when not loaded.
int GameSettings_SetPortVibration(int port, int value);
// 0 always shown, 1 dead balls only; 1 when not loaded.
int GameSettings_GetScoreDisplay();
void GameSettings_SetScoreDisplay(int mode);

// Settings outside the record.
enum GameLanguage {
    GAMELANG_ENGLISH = 0,
    GAMELANG_FRENCH = 1,
    GAMELANG_ITALIAN = 2,
    GAMELANG_SPANISH = 3,
    GAMELANG_GERMAN = 4,
};
int GameSettings_GetLanguage();
// An index outside 0..4 stores 0; returns 1.
int GameSettings_SetLanguage(int index);
// The speech language (an index 0..6).
int GameSettings_GetEditionValue();
void GameSettings_SetEditionValue(int index);
// 1 for 16:9, 0 for 4:3.
int GameSettings_IsWidescreen();
int GameSettings_GetReservedWord();
// Dirty marker asking the front end for an automatic save; 0 clears it.
int GameSettings_IsDirty();
void GameSettings_SetDirty(int marker);

// Controller configurations: kind 0..3 a port's live table, 4 the record's
// copy (null when not loaded); null for other kinds.
uint8_t *GameSettings_GetControllerConfig(int kind);
const uint8_t *GameSettings_GetDefaultControllerConfig(int kind);
void GameSettings_StoreControllerConfigs();
void GameSettings_ApplyControllerConfigs();

// Snapshot for the options screens.
void GameSettings_TakeSnapshot();
void GameSettings_RestoreSnapshot();
// Sets the dirty marker when the record differs from the snapshot; frees it.
void GameSettings_EndSnapshot();
int GameSettings_DiffersFromSnapshot();
