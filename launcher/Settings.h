// The launcher's settings store: every choice the user can make, held in one
// global record and exchanged with "configpc.ini" in the user's folder (file
// root 3), which the game reads at its own start-up. The file's sections and
// keys are the game's; the game's reader agrees with this writer.
#pragma once
#include "Core/input/DeviceGuid.h"

#include <cstdint>

struct IniDocument;

// A device instance GUID (Data1, Data2, Data3, Data4[8]), as the game reads it.
using SettingsGuid = DeviceGuid;

// The player has no device ("KEYB" 0 0 0 1 marks no device, not the keyboard).
extern const SettingsGuid NoDeviceGuid;
// The player uses the keyboard ("INVA" 0 0 0 2).
extern const SettingsGuid KeyboardGuid;

enum SettingsDeviceType {
    SETTINGS_TYPE_UNSET = 0,
    SETTINGS_TYPE_KEYBOARD = 1,
    SETTINGS_TYPE_PAD = 2,
    SETTINGS_TYPE_NONE = 3,
};

// Results of Settings_Load besides the file module's open statuses.
enum SettingsLoadResult {
    SETTINGS_LOAD_OK = 0,
    SETTINGS_LOAD_MISSING = 3,
    SETTINGS_LOAD_CORRUPT = 8,
    SETTINGS_LOAD_NO_MEMORY = 18,
};

constexpr int SETTINGS_MAX_CONTROLLERS = 8;
constexpr int SETTINGS_PLAYERS = 4;
constexpr int SETTINGS_KEY_SETS = 2;
constexpr int SETTINGS_KEY_SLOTS = 20;   // keyboard slots written to the file
constexpr int SETTINGS_PAD_ENTRIES = 32; // pad map entries written to the file
constexpr int SETTINGS_OPTION_COUNT = 6;
constexpr int32_t SETTINGS_NO_KEY = 0xFFFF;
// The scratch document's arena when the file is written.
constexpr uint32_t SETTINGS_WRITE_ARENA = 61440;

enum SettingsOption {
    SETTINGS_OPT_DOF = 0,
    SETTINGS_OPT_STADIUM_SHADOWS = 1,
    SETTINGS_OPT_SCORE = 2,
    SETTINGS_OPT_PLAYER_SHADOWS = 3,
    SETTINGS_OPT_PITCH_DETAIL = 4,
    SETTINGS_OPT_HIGH_DETAIL = 5,
};

// Keyboard slots of the ten actions.
enum SettingsKeySlot {
    SETTINGS_SLOT_REPLAY = 0,
    SETTINGS_SLOT_SPRINT = 3,
    SETTINGS_SLOT_PASS = 4,
    SETTINGS_SLOT_KICK = 5,
    SETTINGS_SLOT_BENCH = 7,
    SETTINGS_SLOT_KEEPER = 8,
    SETTINGS_SLOT_UP = 10,
    SETTINGS_SLOT_DOWN = 11,
    SETTINGS_SLOT_LEFT = 12,
    SETTINGS_SLOT_RIGHT = 13,
};

struct ControllerSettings {
    int32_t type; // SettingsDeviceType; set only from a file that is read
    SettingsGuid device;
    int32_t codes[SETTINGS_KEY_SETS][256];
    int32_t vibration;
};

// Set by Settings_SetDefaults, never cleared.
extern int32_t Settings_DefaultsApplied;

// Back to the state before anything was read: the code maps of records 0 to
// 3 at -1, everything else 0 (Settings_DefaultsApplied stays).
void Settings_Reset();

// Reads the file into the store: 0 complete, 3 missing, 8 not INI text or
// incomplete, 18 out of memory, else the file module's open status.
int Settings_Load();
// Fills the store from the scratch document: 1 when every required key was
// present and sound. Values are stored as found even when it answers 0.
int Settings_Read();
// Writes the store to the file through a temporary that replaces the old
// file on close. 1 when the text was written in full, else 0 (the old file
// is then untouched).
int Settings_Save();
// Renders the store as the file's text (for Settings_Save and tests): a heap
// block with a terminator that the caller frees with Heap_Free, or null.
char *Settings_Render(uint32_t *outLength);
// Loads `length` bytes of file text into the store: 0, or 8.
int Settings_LoadText(const char *text, uint32_t length);

// The defaults. The card rule needs the graphics card's facts: the launcher
// passes them (Launcher_IsLowEndCard, Launcher_HasPixelShader11).
void Settings_SetDefaults(int lowEndCard, int pixelShader11);
// Default key table 0 or 1 into the keyboard record, both sets, action slots only.
void Settings_ApplyKeyboardDefaults(int table);
// Key table 0 or 1's code of an action slot and set (0 assigned, 1
// alternate); -1 for a slot without an action or a table outside 0..1.
int32_t Settings_GetDefaultKey(int table, int slot, int set);
// Entries 0..7 of the record's pad map = 0, 1, 2, -1, -1, -1, -1, -1.
void Settings_SetDefaultPadMap(int record);

// "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}": 1 with the GUID; 0 with out
// cleared for a null or malformed text.
int Settings_ParseGuid(const char *text, SettingsGuid *out);
// The file's text of a GUID (39 bytes with the terminator).
void Settings_FormatGuid(const SettingsGuid *guid, char out[40]);
int Settings_GuidEquals(const SettingsGuid *a, const SettingsGuid *b);
// 3 no device, 1 keyboard, 2 anything else (a pad).
int32_t Settings_GetDeviceKind(const SettingsGuid *guid);

int32_t Settings_GetControllerCount();
void Settings_SetControllerCount(int32_t count); // kept within 0..8
// Record `index` (0..7), or null.
ControllerSettings *Settings_GetController(int index);
const SettingsGuid *Settings_GetPlayerGuid(int player);
void Settings_SetPlayerGuid(int player, const SettingsGuid *guid);
int32_t Settings_GetResX();
void Settings_SetResX(int32_t value);
int32_t Settings_GetResY();
void Settings_SetResY(int32_t value);
int32_t Settings_GetRefresh();
void Settings_SetRefresh(int32_t value);
int32_t Settings_GetOption(int option); // 0 outside 0..5
void Settings_SetOption(int option, int32_t value);
int32_t Settings_GetMultisampleQuality();
void Settings_SetMultisampleQuality(int32_t value);

// The first of the controllerCount records whose device is the GUID, or null.
ControllerSettings *Settings_FindController(const SettingsGuid *guid);
int Settings_HasController(const SettingsGuid *guid);
// Adds a record for a GUID not yet stored: 1 added or already there, 0 when
// all eight records are in use (the store never grows past them).
int Settings_AddController(const SettingsGuid *guid);
// codes[set][slot] of the GUID's record; -1 without a record or outside the map.
int32_t Settings_GetKeyCode(const SettingsGuid *guid, int slot, int set);
void Settings_SetKeyCode(const SettingsGuid *guid, int slot, int32_t value, int set);
int32_t Settings_GetPadMapEntry(const SettingsGuid *guid, int entry);
void Settings_SetPadMapEntry(const SettingsGuid *guid, int entry, int32_t value);
int32_t Settings_GetVibration(const SettingsGuid *guid); // 0 without a record
void Settings_SetVibration(const SettingsGuid *guid, int32_t value);
void Settings_SetControllerGuid(int record, const SettingsGuid *guid);
// Index (0..3) of the first of records 0..3 of type keyboard whose key sets
// hold the code in slots 0..254; -1.
int32_t Settings_FindPlayerByKey(int32_t code);
// How many of records 0..3 have that type.
int32_t Settings_CountControllersOfType(int32_t type);

// The scratch document (null outside a write or read) and its release.
IniDocument *Settings_GetIni();
void Settings_FreeIni();
