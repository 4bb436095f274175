/*
 * Fills one static PcConfig from the settings file and the registry, and answers queries from it.
 * ConfigPc_Load clears the record, sets a default mode, switches the file root and subfolder,
 * parses the file, reads the registry language, and then lets ReadPlayers and ReadDisplay copy
 * values out of the parsed document before it is freed. The getters read the same record, so they
 * are meaningful after that call. The caller's root and subfolder are put back at the end.
 */
#include "game/common/ConfigPc.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/file/Registry.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/FileTable.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

const ConfigGuid CONFIGPC_NO_DEVICE_GUID = DEVICEGUID_NO_DEVICE;
const ConfigGuid CONFIGPC_KEYBOARD_GUID = DEVICEGUID_KEYBOARD;

namespace {

PcConfig s_config;

// The position in this list is the language index kept in registryLanguage and passed to
// Language_SetLanguageId, so reordering the names changes what a stored language means.
const char *const kLanguageNames[] = {"English", "French", "Italian", "Spanish", "German", "Catalan", "Dutch"};
constexpr int kLanguageCount = (int)(sizeof(kLanguageNames) / sizeof(kLanguageNames[0]));

// The option keys in bit order (OPT_HIGHDETAIL is the launcher's alone).
const char *const kOptionKeys[] = {"OPT_DOF", "OPT_STADSHAD", "OPT_SCORE", "OPT_PLAYERSHAD", "OPT_PITCHDEG"};

// Every edition keeps its settings under the same key.
constexpr int kSkuCount = 23;
const char *const kRegistryKeyName = "Turfwise Soccer 2006";

constexpr uint32_t kLanguageValueSize = 128;

int32_t GetIntDefault(IniDocument *doc, const char *section, const char *key, int32_t fallback)
{
    // The parsed value counts when INIFile_GetInt reports success; otherwise the caller's fallback
    // is returned and this local is dropped.
    int32_t value = 0;
    return INIFile_GetInt(doc, &value, section, key) ? value : fallback;
}

// A GUID key: 1 with the GUID; 0 when the key is missing or malformed.
int GetGuid(IniDocument *doc, ConfigGuid *out, const char *section, const char *key)
{
    const char *text = nullptr;
    if (!INIFile_GetString(doc, &text, section, key)) {
        // The output is cleared because ReadPlayers ignores the result for a controller's uid and
        // compares the GUID regardless.
        std::memset(out, 0, sizeof(*out));
        return 0;
    }
    return ConfigPc_ParseGuid(out, text);
}

// Runs whether or not the settings file parsed. A missing key, a missing value or an unknown name
// all leave -1, which is both stored and handed to the language module.
void ReadRegistryLanguage()
{
    int32_t index = -1;
    int32_t slot = -1;
    if (Registry_Open(&slot, ConfigPc_GetRegistryKeyName(), REGISTRY_READ) == REGISTRY_OK) {
        char value[kLanguageValueSize] = {};
        uint32_t size = sizeof(value);
        if (Registry_ReadString(slot, "Language", value, &size) == REGISTRY_OK) {
            // A registry string need not carry its terminator, so the last byte is forced to zero
            // before the name is compared.
            value[sizeof(value) - 1] = 0;
            index = ConfigPc_LanguageIndex(value);
        }
        Registry_Close(slot);
    }
    s_config.registryLanguage = index;
    Language_SetLanguageId(index);
}

// A key id the keyboard can produce, else "no key": the ports index their
// key tables with it.
int32_t SanitiseKeyId(int32_t id) { return id >= 0 && id <= 255 ? id : CONFIGPC_NO_KEY; }

void ReadKeyboardMap(IniDocument *doc, const char *section, PlayerConfig *player)
{
    player->kind = CONFIGPC_KIND_KEYBOARD;
    std::memset(&player->map, 0, sizeof(player->map));
    for (int row = 0; row < CONFIGPC_KEY_ROWS; row++) {
        for (int action = 0; action < CONFIGPC_KEY_ACTIONS; action++) {
            char key[32];
            std::snprintf(key, sizeof(key), "id_%i_%i", row, action);
            // Row 1, action 5 reads "id_1_5". An id of 300 becomes CONFIGPC_NO_KEY, and a missing
            // key gives the same value, because the fallback itself lies outside 0 to 255.
            player->map.keyIds[row][action] = SanitiseKeyId(GetIntDefault(doc, section, key, CONFIGPC_NO_KEY));
        }
    }
}

void ReadPadMap(IniDocument *doc, const char *section, const ConfigGuid *guid, PlayerConfig *player)
{
    player->kind = CONFIGPC_KIND_PAD;
    // The map is a union, so an earlier section with the same uid may have filled it as pad data;
    // zeroing also keeps the pad record's unused words at 0.
    std::memset(&player->map, 0, sizeof(player->map));
    player->map.pad.guid = *guid;
    for (int k = 0; k < CONFIGPC_PAD_ACTIONS; k++) {
        char key[32];
        std::snprintf(key, sizeof(key), "action_id_map_%i", k);
        player->map.pad.actionIdMap[k] = GetIntDefault(doc, section, key, CONFIGPC_NO_ACTION);
    }
}

void ReadPlayers(IniDocument *doc)
{
    s_config.numControllers = GetIntDefault(doc, "controllers", "numcontrollers", 0);
    // The stored count stays as the file gives it; just this local copy is limited. With
    // numcontrollers=12, ConfigPc_GetNumControllers returns 12 but sections 1 to 8 are read. A
    // negative count reads none.
    int controllers = s_config.numControllers;
    if (controllers > CONFIGPC_MAX_CONTROLLERS)
        controllers = CONFIGPC_MAX_CONTROLLERS;

    for (int n = 0; n < CONFIGPC_PLAYERS; n++) {
        PlayerConfig *player = &s_config.players[n];
        // The kind stays at none unless a section with a real device matches below, so a player
        // line naming an unlisted device ends up without one.
        player->kind = CONFIGPC_KIND_NONE;
        char key[32];
        std::snprintf(key, sizeof(key), "player%i", n + 1);
        ConfigGuid playerGuid;
        // A missing or unreadable line means no device.
        if (!GetGuid(doc, &playerGuid, "players", key))
            playerGuid = CONFIGPC_NO_DEVICE_GUID;

        // Every controller is compared, so of several sections with the
        // same uid the last one wins.
        for (int c = 1; c <= controllers; c++) {
            char section[32];
            std::snprintf(section, sizeof(section), "controller%i", c);
            ConfigGuid uid;
            GetGuid(doc, &uid, section, "uid");
            if (!ConfigPc_GuidEquals(&uid, &playerGuid))
                continue;
            // Vibration is taken before the no-device test, so a matching section for the pseudo
            // device can set it while the kind stays none.
            player->vibration = GetIntDefault(doc, section, "OPT_VIBRATION", 0) != 0 ? 1 : 0;
            if (ConfigPc_GuidEquals(&uid, &CONFIGPC_NO_DEVICE_GUID))
                continue;
            if (ConfigPc_GuidEquals(&uid, &CONFIGPC_KEYBOARD_GUID))
                ReadKeyboardMap(doc, section, player);
            else
                ReadPadMap(doc, section, &uid, player);
        }
    }
}

// Touches the size and refresh alone, so ReadDisplay can replace a bad mode and still keep the
// option bits, multisampling and screenshot setting it has read.
void SetDefaultDisplay(DisplayConfig *display)
{
    display->resX = CONFIGPC_DEFAULT_RES_X;
    display->resY = CONFIGPC_DEFAULT_RES_Y;
    display->refresh = CONFIGPC_DEFAULT_REFRESH;
}

void ReadDisplay(IniDocument *doc)
{
    DisplayConfig *display = &s_config.display;
    display->resX = GetIntDefault(doc, "graphics", "res_x", CONFIGPC_DEFAULT_RES_X);
    display->resY = GetIntDefault(doc, "graphics", "res_y", CONFIGPC_DEFAULT_RES_Y);
    display->refresh = GetIntDefault(doc, "graphics", "refresh", CONFIGPC_DEFAULT_REFRESH);
    display->multisampleQuality = GetIntDefault(doc, "graphics", "multisample_quality", 0);
    display->screenShot = GetIntDefault(doc, "graphics", "screen_shot", 0) != 0 ? 1 : 0;
    display->options = 0;
    // The position in kOptionKeys is the bit number: with OPT_STADSHAD (1) and OPT_PITCHDEG (4)
    // set, options is 2 + 16 = 18. The order must match ConfigPcOption.
    for (int i = 0; i < (int)(sizeof(kOptionKeys) / sizeof(kOptionKeys[0])); i++) {
        if (GetIntDefault(doc, "graphics", kOptionKeys[i], 0) != 0)
            display->options |= 1 << i;
    }
    // A hand-edited size the device cannot take falls back to the default
    // mode (the mode list check follows when the mode is applied).
    if (display->resX <= 0 || display->resY <= 0 || display->refresh < 0) {
        // One bad number replaces all three: 0 x 600 at 75 Hz becomes 640 x 480 at 60 Hz, not a
        // mix of both modes.
        SetDefaultDisplay(display);
    }
    if (display->multisampleQuality < 0)
        display->multisampleQuality = 0;
}

// Reads the open file whole and parses it; 1 with the document.
int ReadAndParse(FileHandle handle, uint32_t size, IniDocument *doc)
{
    // An empty file needs no block and goes to the parser as null with size 0. A failed allocation
    // counts as an unreadable file, and the caller still closes the handle.
    char *block = size > 0 ? (char *)Heap_AllocHigh(size) : nullptr;
    if (size > 0 && !block)
        return 0;
    int parsed = 0;
    if (size == 0 || File_Read(handle, block, size) == FILE_STATUS_OK)
        parsed = INIFile_Load(doc, block, size, 0);
    if (block)
        Heap_Free(block);
    return parsed;
}

} // namespace

void ConfigPc_Load()
{
    std::memset(&s_config, 0, sizeof(s_config));
    // The -1 survives when nothing was parsed, which tells that case from a parsed file without
    // the key, where ReadPlayers stores 0.
    s_config.numControllers = -1;
    // Without a usable file the device still needs a mode it can take.
    SetDefaultDisplay(&s_config.display);

    if (!INIFile_IsInitialised()) {
        INIFileParams params;
        INIFile_GetDefaults(&params);
        INIFile_Init(&params);
    }

    int32_t previousRoot = System_GetFileRoot(); // the setter answers the new root
    System_SetFileRoot(FILE_ROOT_USER);
    // The subfolder is copied into a local buffer before it is emptied, so the text to restore
    // does not depend on the file module's own storage.
    char previousSub[FILE_MAX_PATH];
    std::snprintf(previousSub, sizeof(previousSub), "%s", File_GetSubFolder());
    File_SetSubFolder("");

    // The launcher writes the file before it starts the game, but a first
    // run without it, or a file that cannot be read, must read nothing.
    IniDocument doc = {};
    int parsed = 0;
    FileHandle handle = -1;
    uint32_t size = 0;
    if (File_Open(&handle, FileTable_GetName(FILEID_CONFIGPC_INI), &size, FILE_FLAG_READ) == FILE_STATUS_OK) {
        parsed = ReadAndParse(handle, size, &doc);
        File_Close(handle);
    }

    ReadRegistryLanguage();

    if (parsed) {
        ReadPlayers(&doc);
        ReadDisplay(&doc);
        INIFile_Free(&doc);
    }

    // The launcher and the save storage both expect the folder to exist.
    if (!File_DirExists(""))
        File_CreateDir("");

    File_SetSubFolder(previousSub);
    System_SetFileRoot(previousRoot);
    // Set on each run, even when no file was found: it records that the step has been done, not
    // that settings were read.
    s_config.loaded = 1;
}

// Hands out the live records, not copies, so another ConfigPc_Load changes what the holder of the
// pointer sees.
const PlayerConfig *ConfigPc_GetPlayers() { return s_config.players; }
const DisplayConfig *ConfigPc_GetDisplay() { return &s_config.display; }
int32_t ConfigPc_GetNumControllers() { return s_config.numControllers; }
int32_t ConfigPc_GetRegistryLanguage() { return s_config.registryLanguage; }
int32_t ConfigPc_IsLoaded() { return s_config.loaded; }
void ConfigPc_ClearLoaded() { s_config.loaded = 0; }
// Callers step from reserved1 to registryLanguage and loaded, so these three fields must stay
// adjacent and in this order in PcConfig.
const int32_t *ConfigPc_GetStatusWords() { return &s_config.reserved1; }

int ConfigPc_IsOptionEnabled(int n)
{
    if (n < 1 || n > 4)
        return 0;
    return (s_config.display.options >> n) & 1;
}

int ConfigPc_ParseGuid(ConfigGuid *out, const char *text) { return DeviceGuid_Parse(text, out); }

int ConfigPc_GuidEquals(const ConfigGuid *a, const ConfigGuid *b) { return DeviceGuid_Equals(a, b); }

const char *ConfigPc_GetRegistryKeyName()
{
    static_assert(kSkuCount == 23, "one key name serves every edition");
    return kRegistryKeyName;
}

int ConfigPc_LanguageIndex(const char *name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kLanguageCount; i++) {
        // The whole name must match apart from case: "german" gives 4, "Ger" gives -1.
        if (strcasecmp(name, kLanguageNames[i]) == 0)
            return i;
    }
    return -1;
}

int32_t ConfigPc_GetPlayerWord(int player, int index)
{
    // One vibration word plus 160 / 4 = 40 map words makes 41. The kind is not reachable here.
    constexpr int kWords = 1 + (int)(sizeof(PlayerMapConfig) / sizeof(int32_t));
    if (player < 0 || player >= CONFIGPC_PLAYERS || index < 0 || index >= kWords)
        return 0;
    int32_t words[kWords];
    words[0] = s_config.players[player].vibration;
    // Copying the union as plain words serves both device kinds. For a keyboard, index 21 is
    // keyIds[1][0], the first alternate key.
    std::memcpy(&words[1], &s_config.players[player].map, sizeof(PlayerMapConfig));
    return words[index];
}
