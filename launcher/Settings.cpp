/*
 * Holds the launcher's settings in one static record and moves them to and from configpc.ini in
 * the user's folder. Saving renders the record through a temporary INI document into text and
 * replaces the file with it; loading parses the file and copies what it finds into the record.
 * Controller records are found by device GUID among the first controllerCount entries, so a device
 * has to be added before its keys or vibration can be set. Players refer to devices by GUID, not
 * by record index.
 */
#include "launcher/Settings.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

const SettingsGuid NoDeviceGuid = DEVICEGUID_NO_DEVICE;
const SettingsGuid KeyboardGuid = DEVICEGUID_KEYBOARD;

// Set by Settings_SetDefaults. It lies outside s_settings, so Settings_Reset does not clear it.
int32_t Settings_DefaultsApplied = 0;

namespace {

struct LauncherSettings {
    IniDocument ini;
    int iniLive;
    // Records 0 to controllerCount - 1 are in use; the array beyond them can already hold preset
    // codes.
    int32_t controllerCount;
    ControllerSettings controllers[SETTINGS_MAX_CONTROLLERS];
    int32_t resX, resY;
    int32_t refresh;
    int32_t options[SETTINGS_OPTION_COUNT];
    int32_t multisampleQuality;
    SettingsGuid playerDevice[SETTINGS_PLAYERS];
};

LauncherSettings s_settings;

const char *const kFileName = "configpc.ini";

// Indexed by option number, so the order must match the option constants; the names are the keys
// used in the file.
const char *const kOptionKeys[SETTINGS_OPTION_COUNT] = {"OPT_DOF",        "OPT_STADSHAD",   "OPT_SCORE",
                                                        "OPT_PLAYERSHAD", "OPT_PITCHDEG",   "OPT_HIGHDETAIL"};

// The ten action slots with their default keys: {slot, table 0 assigned,
// table 0 alternate, table 1 assigned, table 1 alternate}.
struct DefaultKeys {
    // Indexes codes[set] and is the second number of the key in the file: set 0, slot 12 is
    // id_0_12.
    int slot;
    int32_t keys[2][2];
};
const DefaultKeys kDefaultKeys[] = {
    {SETTINGS_SLOT_LEFT, {{0xCB, 0x4B}, {0x1E, 0xFFFF}}},
    {SETTINGS_SLOT_RIGHT, {{0xCD, 0x4D}, {0x20, 0xFFFF}}},
    {SETTINGS_SLOT_UP, {{0xC8, 0x48}, {0x11, 0xFFFF}}},
    {SETTINGS_SLOT_DOWN, {{0xD0, 0x4C}, {0x1F, 0xFFFF}}},
    {SETTINGS_SLOT_PASS, {{0x2C, 0xFFFF}, {0x31, 0x4C}}},
    {SETTINGS_SLOT_KICK, {{0x2D, 0xFFFF}, {0x32, 0x4B}}},
    {SETTINGS_SLOT_SPRINT, {{0x39, 0xFFFF}, {0x39, 0x48}}},
    {SETTINGS_SLOT_BENCH, {{0x0F, 0xFFFF}, {0x0F, 0x52}}},
    {SETTINGS_SLOT_KEEPER, {{0x36, 0}, {0x2A, 0}}},
    {SETTINGS_SLOT_REPLAY, {{0x13, 0}, {0x13, 0}}},
};

bool ValidPlayer(int player) { return player >= 0 && player < SETTINGS_PLAYERS; }

// Selects root 3 (the user's folder) and restores the caller's root after.
struct UserRoot {
    int32_t previousRoot;
    char previousSub[FILE_MAX_PATH];
    UserRoot()
    {
        previousRoot = System_GetFileRoot();
        System_SetFileRoot(FILE_ROOT_USER);
        // The sub folder is copied after the root is switched and put back before the root is, so
        // the destructor undoes the steps in reverse. A copy is needed because the folder is
        // changed right after it is read.
        std::snprintf(previousSub, sizeof(previousSub), "%s", File_GetSubFolder());
        File_SetSubFolder("");
    }
    ~UserRoot()
    {
        File_SetSubFolder(previousSub);
        System_SetFileRoot(previousRoot);
    }
};

void EnsureIniModule()
{
    if (!INIFile_IsInitialised())
        INIFile_Init(nullptr);
}

// A key code the game can use: a DirectInput code, -1 or the no-key value.
bool ValidKeyCode(int32_t code) { return code == -1 || (code >= 0 && code <= 255) || code == SETTINGS_NO_KEY; }

} // namespace

void Settings_Reset()
{
    // Freed before the memset, which would otherwise wipe the document's fields and lose its
    // memory.
    if (s_settings.iniLive)
        Settings_FreeIni();
    std::memset(&s_settings, 0, sizeof(s_settings));
    // -1 marks a slot without a code, the same value Settings_GetKeyCode gives for an unknown
    // device. The zero left by the memset will not do, as 0 passes for a key code.
    for (int r = 0; r < SETTINGS_PLAYERS; r++) {
        for (int set = 0; set < SETTINGS_KEY_SETS; set++) {
            for (int slot = 0; slot < 256; slot++)
                s_settings.controllers[r].codes[set][slot] = -1;
        }
    }
}

namespace {
// The store starts in its initial state before anything runs.
struct InitialState {
    // s_settings is defined earlier in this file and starts zeroed, so iniLive is 0 and this first
    // reset frees nothing.
    InitialState() { Settings_Reset(); }
} s_initialState;
} // namespace

// ---- GUIDs -----------------------------------------------------------------

int Settings_ParseGuid(const char *text, SettingsGuid *out) { return DeviceGuid_Parse(text, out); }

void Settings_FormatGuid(const SettingsGuid *g, char out[40]) { DeviceGuid_Format(g, out); }

int Settings_GuidEquals(const SettingsGuid *a, const SettingsGuid *b) { return DeviceGuid_Equals(a, b); }

int32_t Settings_GetDeviceKind(const SettingsGuid *guid)
{
    if (Settings_GuidEquals(guid, &NoDeviceGuid))
        return SETTINGS_TYPE_NONE;
    if (Settings_GuidEquals(guid, &KeyboardGuid))
        return SETTINGS_TYPE_KEYBOARD;
    // A GUID that is neither constant counts as a pad, attached or not.
    return SETTINGS_TYPE_PAD;
}

// ---- defaults --------------------------------------------------------------

void Settings_ApplyKeyboardDefaults(int table)
{
    if (table != 0 && table != 1)
        return;
    // Settings_SetKeyCode finds the record by GUID, so without a keyboard record this writes
    // nothing. For table 1, SETTINGS_SLOT_LEFT gets 0x1E in set 0 and 0xFFFF in set 1.
    for (const DefaultKeys &d : kDefaultKeys) {
        Settings_SetKeyCode(&KeyboardGuid, d.slot, d.keys[table][0], 0);
        Settings_SetKeyCode(&KeyboardGuid, d.slot, d.keys[table][1], 1);
    }
}

int32_t Settings_GetDefaultKey(int table, int slot, int set)
{
    if ((table != 0 && table != 1) || (set != 0 && set != 1))
        return -1;
    for (const DefaultKeys &d : kDefaultKeys) {
        if (d.slot == slot)
            return d.keys[table][set];
    }
    return -1;
}

void Settings_SetDefaultPadMap(int record)
{
    // Takes a record number, not a GUID, so it can prepare records past controllerCount that have
    // no device yet.
    ControllerSettings *c = Settings_GetController(record);
    if (!c)
        return;
    const int32_t map[8] = {0, 1, 2, -1, -1, -1, -1, -1};
    for (int i = 0; i < 8; i++)
        c->codes[0][i] = map[i];
}

void Settings_SetDefaults(int lowEndCard, int pixelShader11)
{
    // The count and the GUID come first: Settings_ApplyKeyboardDefaults looks the keyboard up
    // among the counted records and would otherwise find nothing.
    s_settings.controllerCount = 1;
    s_settings.controllers[0].device = KeyboardGuid;
    s_settings.playerDevice[0] = KeyboardGuid;
    for (int p = 1; p < SETTINGS_PLAYERS; p++)
        s_settings.playerDevice[p] = NoDeviceGuid;
    Settings_ApplyKeyboardDefaults(0);
    // Records 1 to 3 get a pad map while the count is still 1. Settings_AddController fills in
    // just the GUID, so the first pad added lands in record 1 with buttons 0, 1 and 2 already
    // mapped.
    for (int r = 1; r <= 3; r++)
        Settings_SetDefaultPadMap(r);
    Settings_DefaultsApplied = 1;
    s_settings.refresh = 60;
    s_settings.resX = 640;
    s_settings.resY = 480;
    s_settings.multisampleQuality = 0;
    if (lowEndCard) {
        for (int i = 0; i < SETTINGS_OPTION_COUNT; i++)
            s_settings.options[i] = 0;
    } else {
        // Entry 0, OPT_DOF in kOptionKeys, is skipped here because it depends on pixelShader11.
        for (int i = 1; i < SETTINGS_OPTION_COUNT; i++)
            s_settings.options[i] = 1;
        s_settings.options[SETTINGS_OPT_DOF] = pixelShader11 ? 1 : 0;
    }
}

// ---- writing ---------------------------------------------------------------

char *Settings_Render(uint32_t *outLength)
{
    if (outLength)
        *outLength = 0;
    EnsureIniModule();
    Settings_FreeIni();
    IniDocument *doc = &s_settings.ini;
    if (!INIFile_Create(doc, SETTINGS_WRITE_ARENA))
        return nullptr;
    // Marked live so that Settings_FreeIni at the end really frees it.
    s_settings.iniLive = 1;

    // Every set must land: a document that ran out of room would write a
    // file the reader then calls incomplete.
    int ok = INIFile_SetInt(doc, s_settings.controllerCount, "controllers", "numcontrollers");
    char key[32];
    char text[40];
    for (int p = 0; p < SETTINGS_PLAYERS; p++) {
        std::snprintf(key, sizeof(key), "player%i", p + 1);
        Settings_FormatGuid(&s_settings.playerDevice[p], text);
        ok &= INIFile_SetString(doc, text, "players", key);
    }
    int count = s_settings.controllerCount;
    if (count < 0)
        count = 0;
    if (count > SETTINGS_MAX_CONTROLLERS)
        count = SETTINGS_MAX_CONTROLLERS;
    for (int r = 0; r < count; r++) {
        const ControllerSettings *c = &s_settings.controllers[r];
        char section[32];
        std::snprintf(section, sizeof(section), "controller%i", r + 1);
        ok &= INIFile_SetInt(doc, c->vibration, section, "OPT_VIBRATION");
        Settings_FormatGuid(&c->device, text);
        ok &= INIFile_SetString(doc, text, section, "uid");
        const char *type = c->type == SETTINGS_TYPE_KEYBOARD ? "keyboard" : c->type == SETTINGS_TYPE_PAD ? "pad" : "none";
        ok &= INIFile_SetString(doc, type, section, "type");
        // The entries to write are chosen by the GUID, not by type. Slot 5 of a keyboard's set 1
        // goes to id_1_5; entry 5 of a pad goes to action_id_map_5 and comes from codes[0][5].
        int32_t kind = Settings_GetDeviceKind(&c->device);
        if (kind == SETTINGS_TYPE_KEYBOARD) {
            for (int set = 0; set < SETTINGS_KEY_SETS; set++) {
                for (int slot = 0; slot < SETTINGS_KEY_SLOTS; slot++) {
                    std::snprintf(key, sizeof(key), "id_%i_%i", set, slot);
                    ok &= INIFile_SetInt(doc, c->codes[set][slot], section, key);
                }
            }
        } else if (kind == SETTINGS_TYPE_PAD) {
            for (int e = 0; e < SETTINGS_PAD_ENTRIES; e++) {
                std::snprintf(key, sizeof(key), "action_id_map_%i", e);
                ok &= INIFile_SetInt(doc, c->codes[0][e], section, key);
            }
        }
    }
    ok &= INIFile_SetInt(doc, s_settings.refresh, "graphics", "refresh");
    ok &= INIFile_SetInt(doc, s_settings.resX, "graphics", "res_x");
    ok &= INIFile_SetInt(doc, s_settings.resY, "graphics", "res_y");
    ok &= INIFile_SetInt(doc, s_settings.multisampleQuality, "graphics", "multisample_quality");
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++)
        ok &= INIFile_SetInt(doc, s_settings.options[i], "graphics", kOptionKeys[i]);

    // A single failed set yields null instead of a partial text. The document is freed before the
    // return, so the text must be memory of its own; the caller frees it with Heap_Free, as
    // Settings_Save does.
    char *out = ok ? INIFile_Write(doc, outLength) : nullptr;
    Settings_FreeIni();
    return out;
}

int Settings_Save()
{
    uint32_t length = 0;
    char *text = Settings_Render(&length);
    if (!text)
        return 0;
    int written = 0;
    {
        UserRoot root;
        // With the user root selected and no sub folder, the empty path stands for the user's
        // folder itself, which has to exist before the file can be created.
        if (!File_DirExists(""))
            File_CreateDir("");
        FileHandle handle = -1;
        // Replace-on-close: the text goes to a temporary beside the file and
        // is renamed over it only when complete.
        if (File_Open(&handle, kFileName, nullptr,
                      FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS | FILE_FLAG_REPLACE_ON_CLOSE) == FILE_STATUS_OK) {
            written = File_Write(handle, text, length) == FILE_STATUS_OK;
            // The replacement happens at the close, so a good write followed by a failed close
            // still counts as not saved.
            if (File_Close(handle) != FILE_STATUS_OK)
                written = 0;
        }
    }
    Heap_Free(text);
    return written;
}

// ---- reading ---------------------------------------------------------------

namespace {

int ReadInt(const char *section, const char *key, int32_t *out)
{
    return INIFile_GetInt(&s_settings.ini, out, section, key);
}

int ReadText(const char *section, const char *key, const char **out)
{
    return INIFile_GetString(&s_settings.ini, out, section, key);
}

} // namespace

int Settings_Read()
{
    if (!s_settings.iniLive)
        return 0;
    // Turned to 0 by a gap or a bad value, while reading goes on so that the rest of the file
    // still reaches the store.
    int complete = 1;
    int32_t count = 0;
    if (ReadInt("controllers", "numcontrollers", &count)) {
        // A count the store cannot hold makes the file unusable.
        if (count < 0 || count > SETTINGS_MAX_CONTROLLERS) {
            complete = 0;
            // Clamped as well as reported: a count of -1 becomes 0 and one too large becomes the
            // maximum, so the loop over the records stays within the array.
            count = count < 0 ? 0 : SETTINGS_MAX_CONTROLLERS;
        }
        s_settings.controllerCount = count;
    }
    char key[32];
    for (int p = 0; p < SETTINGS_PLAYERS; p++) {
        // Players are numbered from 1 in the file and from 0 in the store. A missing entry leaves
        // the player's GUID as it was and does not make the file incomplete.
        std::snprintf(key, sizeof(key), "player%i", p + 1);
        const char *text = nullptr;
        if (ReadText("players", key, &text))
            Settings_ParseGuid(text, &s_settings.playerDevice[p]);
    }
    for (int r = 0; r < s_settings.controllerCount; r++) {
        ControllerSettings *c = &s_settings.controllers[r];
        char section[32];
        std::snprintf(section, sizeof(section), "controller%i", r + 1);
        const char *text = nullptr;
        if (ReadText(section, "type", &text)) {
            if (strcasecmp(text, "keyboard") == 0)
                c->type = SETTINGS_TYPE_KEYBOARD;
            else if (strcasecmp(text, "pad") == 0)
                c->type = SETTINGS_TYPE_PAD;
            else
                c->type = SETTINGS_TYPE_NONE;
        } else {
            c->type = SETTINGS_TYPE_NONE;
            complete = 0;
        }
        if (ReadText(section, "uid", &text)) {
            // A GUID that does not parse names no device the store can use.
            if (!Settings_ParseGuid(text, &c->device))
                complete = 0;
        } else {
            c->device = NoDeviceGuid;
            complete = 0;
        }
        if (!ReadInt(section, "OPT_VIBRATION", &c->vibration))
            complete = 0;
        // The GUID just read selects the layout of the entries, so uid has to be read before this
        // point.
        if (Settings_GuidEquals(&c->device, &KeyboardGuid)) {
            for (int set = 0; set < SETTINGS_KEY_SETS; set++) {
                for (int slot = 0; slot < SETTINGS_KEY_SLOTS; slot++) {
                    std::snprintf(key, sizeof(key), "id_%i_%i", set, slot);
                    // Read into a local first, so a code the check refuses is replaced by -1
                    // before it reaches the store. A missing key leaves the slot's old code in
                    // place.
                    int32_t code = 0;
                    if (!ReadInt(section, key, &code)) {
                        complete = 0;
                        continue;
                    }
                    // The game indexes its key tables with these codes.
                    if (!ValidKeyCode(code)) {
                        complete = 0;
                        code = -1;
                    }
                    c->codes[set][slot] = code;
                }
            }
        } else {
            for (int e = 0; e < SETTINGS_PAD_ENTRIES; e++) {
                std::snprintf(key, sizeof(key), "action_id_map_%i", e);
                if (!ReadInt(section, key, &c->codes[0][e]))
                    complete = 0;
            }
        }
    }
    // The two arrays run in parallel, so an entry moved in one must be moved in the other; res_y
    // stands before res_x in both.
    const char *graphicsKeys[4] = {"refresh", "res_y", "res_x", "multisample_quality"};
    int32_t *graphicsValues[4] = {&s_settings.refresh, &s_settings.resY, &s_settings.resX,
                                  &s_settings.multisampleQuality};
    for (int i = 0; i < 4; i++) {
        if (!ReadInt("graphics", graphicsKeys[i], graphicsValues[i]))
            complete = 0;
    }
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++) {
        if (!ReadInt("graphics", kOptionKeys[i], &s_settings.options[i]))
            complete = 0;
    }
    return complete;
}

int Settings_LoadText(const char *text, uint32_t length)
{
    EnsureIniModule();
    Settings_FreeIni();
    // When parsing fails iniLive stays 0 and the settings keep their values.
    if (!INIFile_Load(&s_settings.ini, text, length, 0))
        return SETTINGS_LOAD_CORRUPT;
    s_settings.iniLive = 1;
    int complete = Settings_Read();
    Settings_FreeIni();
    // A corrupt result at this point does not mean untouched settings: Settings_Read has already
    // copied what it found.
    return complete ? SETTINGS_LOAD_OK : SETTINGS_LOAD_CORRUPT;
}

int Settings_Load()
{
    UserRoot root;
    // Missing means no entry of that name at all: a file that is there but
    // cannot be opened must not be taken for missing and written over.
    char osPath[FILE_MAX_PATH * 2];
    struct stat info;
    if (File_GetOsPath(kFileName, osPath, sizeof(osPath)) != FILE_STATUS_OK || stat(osPath, &info) != 0)
        return SETTINGS_LOAD_MISSING;
    FileHandle handle = -1;
    uint32_t size = 0;
    int status = File_Open(&handle, kFileName, &size, FILE_FLAG_READ);
    // The file layer's status goes back unchanged, so callers must expect values besides the
    // SETTINGS_LOAD ones.
    if (status != FILE_STATUS_OK)
        return status;
    // Holds exactly size bytes with no terminator added, which is why the length goes along to
    // Settings_LoadText. An empty file allocates nothing and is parsed as empty text.
    char *buffer = size > 0 ? (char *)Heap_Alloc(size) : nullptr;
    if (size > 0 && !buffer) {
        File_Close(handle);
        return SETTINGS_LOAD_NO_MEMORY;
    }
    int result = SETTINGS_LOAD_CORRUPT;
    if (size == 0 || File_Read(handle, buffer, size) == FILE_STATUS_OK)
        result = Settings_LoadText(buffer ? buffer : "", size);
    if (buffer)
        Heap_Free(buffer);
    File_Close(handle);
    return result;
}

// Settings_Render and Settings_LoadText free the document before they return, so this gives null
// except while one of them is running.
IniDocument *Settings_GetIni() { return s_settings.iniLive ? &s_settings.ini : nullptr; }

void Settings_FreeIni()
{
    if (s_settings.iniLive)
        INIFile_Free(&s_settings.ini);
    s_settings.iniLive = 0;
}

// ---- accessors -------------------------------------------------------------

int32_t Settings_GetControllerCount() { return s_settings.controllerCount; }
void Settings_SetControllerCount(int32_t count)
{
    s_settings.controllerCount = count < 0 ? 0 : count > SETTINGS_MAX_CONTROLLERS ? SETTINGS_MAX_CONTROLLERS : count;
}
ControllerSettings *Settings_GetController(int index)
{
    // Reaches records past controllerCount too. The pointer is into the store, so writes through
    // it take effect at once.
    return index >= 0 && index < SETTINGS_MAX_CONTROLLERS ? &s_settings.controllers[index] : nullptr;
}
const SettingsGuid *Settings_GetPlayerGuid(int player)
{
    // Never null: a player out of range reads as having no device. For a valid player it points at
    // the live entry, which a later Settings_SetPlayerGuid changes, so copy it to keep the old
    // value.
    return ValidPlayer(player) ? &s_settings.playerDevice[player] : &NoDeviceGuid;
}
void Settings_SetPlayerGuid(int player, const SettingsGuid *guid)
{
    if (ValidPlayer(player) && guid)
        s_settings.playerDevice[player] = *guid;
}
int32_t Settings_GetResX() { return s_settings.resX; }
void Settings_SetResX(int32_t value) { s_settings.resX = value; }
int32_t Settings_GetResY() { return s_settings.resY; }
void Settings_SetResY(int32_t value) { s_settings.resY = value; }
int32_t Settings_GetRefresh() { return s_settings.refresh; }
void Settings_SetRefresh(int32_t value) { s_settings.refresh = value; }
int32_t Settings_GetOption(int option)
{
    return option >= 0 && option < SETTINGS_OPTION_COUNT ? s_settings.options[option] : 0;
}
void Settings_SetOption(int option, int32_t value)
{
    if (option >= 0 && option < SETTINGS_OPTION_COUNT)
        s_settings.options[option] = value;
}
int32_t Settings_GetMultisampleQuality() { return s_settings.multisampleQuality; }
void Settings_SetMultisampleQuality(int32_t value) { s_settings.multisampleQuality = value; }

ControllerSettings *Settings_FindController(const SettingsGuid *guid)
{
    if (!guid)
        return nullptr;
    for (int r = 0; r < s_settings.controllerCount && r < SETTINGS_MAX_CONTROLLERS; r++) {
        if (Settings_GuidEquals(&s_settings.controllers[r].device, guid))
            return &s_settings.controllers[r];
    }
    return nullptr;
}

int Settings_HasController(const SettingsGuid *guid) { return Settings_FindController(guid) ? 1 : 0; }

int Settings_AddController(const SettingsGuid *guid)
{
    if (!guid)
        return 0;
    // Success means the record exists, new or not, so adding a device twice keeps one record.
    if (Settings_HasController(guid))
        return 1;
    if (s_settings.controllerCount >= SETTINGS_MAX_CONTROLLERS)
        return 0;
    // With a count of 1 the new device goes to record 1 and the count becomes 2. Codes and
    // vibration stay as that record already holds them.
    s_settings.controllers[s_settings.controllerCount].device = *guid;
    s_settings.controllerCount++;
    return 1;
}

int32_t Settings_GetKeyCode(const SettingsGuid *guid, int slot, int set)
{
    ControllerSettings *c = Settings_FindController(guid);
    // -1 stands for an unknown device and a bad slot or set, but also for a slot without a code,
    // so the result does not tell these apart.
    if (!c || slot < 0 || slot >= 256 || set < 0 || set >= SETTINGS_KEY_SETS)
        return -1;
    return c->codes[set][slot];
}

void Settings_SetKeyCode(const SettingsGuid *guid, int slot, int32_t value, int set)
{
    ControllerSettings *c = Settings_FindController(guid);
    // Without a record the value is dropped; Settings_AddController has to come first.
    if (c && slot >= 0 && slot < 256 && set >= 0 && set < SETTINGS_KEY_SETS)
        c->codes[set][slot] = value;
}

// A pad's map shares the storage of key set 0: entry 2 is codes[0][2].
int32_t Settings_GetPadMapEntry(const SettingsGuid *guid, int entry) { return Settings_GetKeyCode(guid, entry, 0); }
void Settings_SetPadMapEntry(const SettingsGuid *guid, int entry, int32_t value)
{
    Settings_SetKeyCode(guid, entry, value, 0);
}

int32_t Settings_GetVibration(const SettingsGuid *guid)
{
    ControllerSettings *c = Settings_FindController(guid);
    return c ? c->vibration : 0;
}

void Settings_SetVibration(const SettingsGuid *guid, int32_t value)
{
    ControllerSettings *c = Settings_FindController(guid);
    if (c)
        c->vibration = value;
}

void Settings_SetControllerGuid(int record, const SettingsGuid *guid)
{
    // Addresses the record by number and leaves the count alone, so a record past the count stays
    // invisible to Settings_FindController.
    ControllerSettings *c = Settings_GetController(record);
    if (c && guid)
        c->device = *guid;
}

int32_t Settings_FindPlayerByKey(int32_t code)
{
    for (int r = 0; r < SETTINGS_PLAYERS; r++) {
        // The result is the index of a controller record; playerDevice is not consulted.
        const ControllerSettings *c = &s_settings.controllers[r];
        if (c->type != SETTINGS_TYPE_KEYBOARD)
            continue;
        for (int set = 0; set < SETTINGS_KEY_SETS; set++) {
            for (int slot = 0; slot < 255; slot++) {
                if (c->codes[set][slot] == code)
                    return r;
            }
        }
    }
    return -1;
}

int32_t Settings_CountControllersOfType(int32_t type)
{
    int32_t n = 0;
    // Looks at the first SETTINGS_PLAYERS records whether or not controllerCount covers them.
    for (int r = 0; r < SETTINGS_PLAYERS; r++)
        n += s_settings.controllers[r].type == type ? 1 : 0;
    return n;
}
