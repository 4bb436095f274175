// The launcher's settings as the game reads them: "configpc.ini" in the
// user's documents folder under "Turfwise Soccer 2006" (file root 3), read
// once at start-up into one PcConfig: the four players' devices with their
// key or button maps and vibration, the screen mode and graphics options.
// The same step reads the registry value "Language".
#pragma once
#include "Core/input/DeviceGuid.h"

#include <cstdint>

// A device GUID as the settings file spells it, and the two pseudo devices
// shared with the launcher.
using ConfigGuid = DeviceGuid;
extern const ConfigGuid CONFIGPC_NO_DEVICE_GUID;
extern const ConfigGuid CONFIGPC_KEYBOARD_GUID;

enum ConfigPcDeviceKind {
    CONFIGPC_KIND_NONE = 0,
    CONFIGPC_KIND_KEYBOARD = 6,
    CONFIGPC_KIND_PAD = 7,
};

constexpr int CONFIGPC_PLAYERS = 4;
constexpr int CONFIGPC_KEY_ROWS = 2;      // primary and alternate key
constexpr int CONFIGPC_KEY_ACTIONS = 20;
constexpr int CONFIGPC_PAD_ACTIONS = 32;
// The launcher keeps at most this many controller sections; more in a
// hand-edited file are not read.
constexpr int CONFIGPC_MAX_CONTROLLERS = 8;
constexpr int32_t CONFIGPC_NO_KEY = 0xFFFF;
constexpr int32_t CONFIGPC_NO_ACTION = -1;

// The display part's defaults, used also when the file is missing or its
// mode is unusable.
constexpr int32_t CONFIGPC_DEFAULT_RES_X = 640;
constexpr int32_t CONFIGPC_DEFAULT_RES_Y = 480;
constexpr int32_t CONFIGPC_DEFAULT_REFRESH = 60;

// Option bits of DisplayConfig::options.
enum ConfigPcOption {
    CONFIGPC_OPT_DOF = 0,
    CONFIGPC_OPT_STADIUM_SHADOWS = 1,
    CONFIGPC_OPT_SCORE = 2,
    CONFIGPC_OPT_PLAYER_SHADOWS = 3,
    CONFIGPC_OPT_PITCH_DEGRADATION = 4,
};

struct PadMapConfig {
    ConfigGuid guid;
    int32_t actionIdMap[CONFIGPC_PAD_ACTIONS];
    int32_t unused[4];
};

// 160 bytes: a keyboard's key ids or a pad's GUID and action map.
union PlayerMapConfig {
    int32_t keyIds[CONFIGPC_KEY_ROWS][CONFIGPC_KEY_ACTIONS];
    PadMapConfig pad;
};
static_assert(sizeof(PlayerMapConfig) == 160, "player map layout");

struct PlayerConfig {
    int32_t kind;      // ConfigPcDeviceKind
    int32_t vibration; // 1 when the matching controller's OPT_VIBRATION is set
    PlayerMapConfig map;
};
static_assert(sizeof(PlayerConfig) == 168, "player record layout");

struct DisplayConfig {
    int32_t resX;
    int32_t resY;
    int32_t refresh;
    int32_t options; // bit per ConfigPcOption
    int32_t multisampleQuality;
    int32_t screenShot;
};

struct PcConfig {
    int32_t reserved0;
    int32_t numControllers; // -1 before a successful parse, 0 when the key is missing
    PlayerConfig players[CONFIGPC_PLAYERS];
    DisplayConfig display;
    int32_t reserved1;
    int32_t registryLanguage; // 0 English .. 6 Dutch, -1 none
    int32_t loaded;
};

// Reads the registry language and "configpc.ini" into the one PcConfig (see
// the source for the steps). A file that is missing, cannot be read or does
// not parse leaves the players cleared (no device) and the display at
// 640 x 480, 60 Hz; makes sure the folder of root 3 exists; restores the
// caller's file root.
void ConfigPc_Load();

// The four player records (for the controller ports).
const PlayerConfig *ConfigPc_GetPlayers();
const DisplayConfig *ConfigPc_GetDisplay();
int32_t ConfigPc_GetNumControllers();
int32_t ConfigPc_GetRegistryLanguage();
int32_t ConfigPc_IsLoaded();
void ConfigPc_ClearLoaded();
// The last three words (reserved, registry language, loaded).
const int32_t *ConfigPc_GetStatusWords();

// n 1 to 4: stadium shadows, score, player shadows, pitch degradation.
// 0 for any other n (depth of field included).
int ConfigPc_IsOptionEnabled(int n);

// Reads "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}". 1 with the GUID; 0 (out
// all zero) for a null or malformed text.
int ConfigPc_ParseGuid(ConfigGuid *out, const char *text);
int ConfigPc_GuidEquals(const ConfigGuid *a, const ConfigGuid *b);

// The registry key (under HKLM\SOFTWARE\Wendmoor) for the running edition.
const char *ConfigPc_GetRegistryKeyName();
// The registry language names as an index 0..6, -1 for none (case ignored).
int ConfigPc_LanguageIndex(const char *name);

// Word `index` of player `player` (0..3) counted from its vibration word;
// 0 outside the record.
int32_t ConfigPc_GetPlayerWord(int player, int index);
