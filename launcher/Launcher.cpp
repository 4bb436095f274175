/*
 * Brings the engine up, checks the machine, runs the start dialog and starts other programs as
 * separate processes. Launcher_InitInstance drives the start: Launcher_StartEngine initialises the
 * modules, settles the language before the first translated text and loads the strings before a
 * message looks one up; then the input interface opens and the dialog hook runs. Windows are
 * reached through the hooks in s_ui, so these must be set before Launcher_InitInstance. The
 * language index and the multisample quality are stored during start-up and read back through
 * getters. Start_OnOpen loads or repairs the settings and ends in Start_CheckPads.
 */
#include "launcher/Launcher.h"

#include "launcher/Settings.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/file/Registry.h"
#include "Core/graphics/Graphics.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/Runtime.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/input/InputDevice.h"
#include "platform/os/OsLibrary.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <unistd.h>

extern char **environ;

namespace {

// Both hook tables start zeroed, so a hook nobody installed is null and its caller has to test it.
LauncherUi s_ui;
LauncherPageRunners s_runners;
// Stays -1 until Launcher_GetLanguage has run, and is -1 again when the registry names an unknown
// language.
int s_languageIndex = -1;
int32_t s_maxMultisampleQuality = 0;

struct LanguageRow {
    const char *name;
    const char *pleaseWait;
    const char *notice;
};

// Latin-1 texts: the launcher shows them before any string table is loaded.
const char *const kNoticeEnglish = "Your video card settings have been automatically adjusted to improve game performance.";
// The row number is the language index used throughout, so rows must not be reordered. The names
// are matched against the registry value. The Spanish notice is split after \xE1 because the "f"
// that follows is a hex digit and would otherwise be read as part of the escape.
const LanguageRow kLanguages[] = {
    {"English", "Please Wait", kNoticeEnglish},
    {"French", "Patientez",
     "Les param\xE8tres de votre carte graphique ont \xE9t\xE9 automatiquement modifi\xE9s afin d'am\xE9liorer les "
     "performances du jeu."},
    {"Italian", "Attendi",
     "Le impostazioni della scheda video sono state regolate automaticamente per migliorare le prestazioni di gioco"},
    {"Spanish", "Por favor, espera",
     "La configuraci\xF3n de tu tarjeta gr\xE1"
     "fica se ha ajustado autom\xE1ticamente para mejorar el rendimiento del juego."},
    {"German", "Bitte warten",
     "Die Grafikkarteneinstellungen wurden automatisch angepasst, um die Spielleistung zu erh\xF6hen."},
    {"Catalan", "Please Wait", kNoticeEnglish},
    {"Dutch", "Please Wait", kNoticeEnglish},
};
constexpr int kLanguageCount = (int)(sizeof(kLanguages) / sizeof(kLanguages[0]));

// Names both the registry key and the user folder, so a change here moves the settings as well as
// the language lookup.
const char *const kRegistryKey = "Turfwise Soccer 2006";
const char *const kGameProgram = "TurfwiseSoccer2006";

void DefaultMessage(const char *text, int) { std::fprintf(stderr, "Settings: %s\n", text ? text : ""); }

} // namespace

// The table is copied, so the caller's structure need not outlive the call.
void Launcher_SetUi(const LauncherUi *ui)
{
    if (ui)
        s_ui = *ui;
    else
        s_ui = LauncherUi{};
}

void Launcher_Message(const char *text, int icon)
{
    if (s_ui.message)
        s_ui.message(text, icon);
    else
        DefaultMessage(text, icon);
}

int Launcher_Ask(const char *text, int icon)
{
    if (s_ui.ask)
        return s_ui.ask(text, icon) ? 1 : 0;
    // With nobody to ask, the question is only logged and the action it guards goes ahead.
    DefaultMessage(text, icon);
    return 1;
}

void Launcher_SetPageRunners(const LauncherPageRunners *runners)
{
    s_runners = runners ? *runners : LauncherPageRunners{};
}

const LauncherPageRunners *Launcher_GetPageRunners() { return &s_runners; }

// Only '\r' splits lines. In a "\r\n" text the '\n' becomes leading white space of the next line
// and is trimmed there: "a\r\n b" gives "a" with *pos at 2, then "b". A blank line in the middle
// still returns 1 with an empty string, so callers must test the result and not the text.
int Launcher_ReadLine(const char *text, uint32_t length, uint32_t *pos, char *out, int outSize)
{
    if (outSize > 0)
        out[0] = '\0';
    // The output was already emptied above, so a caller that ignores the 0 still sees a terminated
    // string when outSize is positive.
    if (!text || !pos || *pos >= length)
        return 0;
    uint32_t start = *pos;
    uint32_t end = start;
    while (end < length && text[end] != '\r')
        end++;
    *pos = end < length ? end + 1 : length;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (start < end && space(text[start]))
        start++;
    while (end > start && space(text[end - 1]))
        end--;
    // Only white space left before the end of the text: no more lines.
    if (start == end && *pos >= length)
        return 0;
    int n = 0;
    if (outSize > 0) {
        // A zero byte inside the line becomes a blank, since it would end the C string early. The
        // limit of outSize - 1 keeps room for the terminator; *pos has already moved past the
        // whole line, so the cut-off rest is not returned next time.
        for (uint32_t i = start; i < end && n < outSize - 1; i++)
            out[n++] = text[i] ? text[i] : ' ';
        out[n] = '\0';
    }
    return 1;
}

// ---- language --------------------------------------------------------------

int Launcher_LanguageIndex(const char *name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kLanguageCount; i++) {
        if (strcasecmp(name, kLanguages[i].name) == 0)
            return i;
    }
    return -1;
}

int Launcher_GetLanguage()
{
    // No installer writes the value here: its absence means English. A value
    // naming no language is a broken install.
    int index = 0;
    // If the registry is not up or the key cannot be opened, the index keeps its starting 0,
    // English.
    int32_t slot = -1;
    if (Registry_IsInitialised() && Registry_Open(&slot, kRegistryKey, REGISTRY_READ) == REGISTRY_OK) {
        char value[128] = {};
        uint32_t size = sizeof(value);
        int status = Registry_ReadString(slot, "Language", value, &size);
        if (status == REGISTRY_OK) {
            // Terminates the buffer by force, so a value that fills all 128 bytes cannot make the
            // name comparison run past its end.
            value[sizeof(value) - 1] = 0;
            index = Launcher_LanguageIndex(value);
        } else if (status != REGISTRY_NOT_FOUND) {
            // A read that fails for another reason than a missing value counts as a broken
            // install, which makes Launcher_StartEngine stop.
            index = -1;
        }
        Registry_Close(slot);
    }
    // Stored even when it is -1; the text getters below then fall back to row 0.
    s_languageIndex = index;
    Language_SetLanguageId(index);
    return index;
}

int Launcher_GetLanguageIndex() { return s_languageIndex; }

const char *Launcher_GetPleaseWaitText(int language)
{
    return kLanguages[language >= 0 && language < kLanguageCount ? language : 0].pleaseWait;
}

const char *Launcher_GetResetNotice(int language)
{
    return kLanguages[language >= 0 && language < kLanguageCount ? language : 0].notice;
}

int Launcher_GetLoaderLanguage(int language) { return FeString_PrefixIndexForLanguage(language); }

const char *Launcher_GetLanguagePrefix(int loaderLanguage) { return FeString_GetLanguagePrefix(loaderLanguage); }

// Looks in the PLATFORM table first and in FRONTEND second. The result is never null, so it can go
// straight into a "%s"; on a miss it is the caller's own pointer and lives only as long as the key
// does.
const char *Launcher_Text(const char *key)
{
    if (!key)
        return "";
    FeStringTables *tables = FeString_GetTables();
    const char *text = FeString_Lookup(tables, key, LANGUAGE_PLATFORM);
    if (!text)
        text = FeString_Lookup(tables, key, LANGUAGE_FRONTEND);
    return text ? text : key;
}

// ---- graphics card ---------------------------------------------------------

int Launcher_IsLowEndId(uint32_t vendorId, uint32_t deviceId)
{
    // The device list counts only together with one of these vendors: 0x10DE with 0x0201 is low
    // end, while 0x0201 from a vendor not tested here is not.
    if (vendorId != 0x10B4 && vendorId != 0x10DE && vendorId != 0x12D2)
        return 0;
    static const uint32_t kDevices[] = {0x0200, 0x0201, 0x0202, 0x0311, 0x0312, 0x0314, 0x031A, 0x031B};
    for (uint32_t d : kDevices) {
        if (d == deviceId)
            return 1;
    }
    return 0;
}

int Launcher_IsLowEndCard()
{
    GpuDevice *d3d = Graphics_GetDirect3D();
    if (!d3d)
        return 1;
    GpuAdapterIdentifier id;
    // An adapter that cannot name itself is not taken for a low-end one.
    if (d3d->GetAdapterIdentifier(0, &id) != GPU_OK)
        return 0;
    return Launcher_IsLowEndId(id.vendorId, id.deviceId);
}

int Launcher_IsPixelShaderAbove10(uint32_t version)
{
    int major = (int)((version >> 8) & 0xFF);
    int minor = (int)(version & 0xFF);
    return major > 1 || (major == 1 && minor > 0);
}

int Launcher_HasPixelShader11()
{
    GpuDevice *d3d = Graphics_GetDirect3D();
    if (!d3d)
        return 0;
    GpuCaps caps;
    if (d3d->GetDeviceCaps(0, GPU_DEVTYPE_HAL, &caps) != GPU_OK)
        return 0;
    return Launcher_IsPixelShaderAbove10(caps.pixelShaderVersion);
}

int32_t Launcher_GetMaxMultisampleQuality()
{
    GpuDevice *d3d = Graphics_GetDirect3D();
    if (!d3d)
        return 0;
    const uint32_t kNonMaskable = 1;
    uint32_t colour = 0, depth = 0;
    if (d3d->CheckDeviceMultiSampleType(0, GPU_DEVTYPE_HAL, GPU_FMT_A8R8G8B8, 0, kNonMaskable, &colour) != GPU_OK)
        return 0;
    if (d3d->CheckDeviceMultiSampleType(0, GPU_DEVTYPE_HAL, GPU_FMT_D24S8, 0, kNonMaskable, &depth) != GPU_OK)
        return 0;
    // Colour and depth surfaces are used together, so a quality is usable only if both formats
    // offer it: 4 levels for colour and 2 for depth give 2.
    return (int32_t)(colour < depth ? colour : depth);
}

int32_t Launcher_GetMaxMultisampleQualityValue() { return s_maxMultisampleQuality; }

// ---- start-up --------------------------------------------------------------

int Launcher_InitInstance()
{
    // Failures inside Launcher_StartEngine were already reported there, so this branch has no
    // message of its own for them.
    if (Launcher_StartEngine()) {
        if (!Launcher_CreateDirectInput()) {
            Launcher_Message(Launcher_Text("STR_PC_DI_INIT_FAILED"), LAUNCHER_ICON_ERROR);
        } else {
            // Hidden before the modal dialog, which would otherwise open beside the waiting
            // window.
            if (s_ui.hidePleaseWait)
                s_ui.hidePleaseWait();
            if (s_ui.runStartDialog)
                s_ui.runStartDialog();
        }
    }
    // Also reached after a failed start, perhaps before the window was ever shown, and a second
    // time after the dialog. The hook must therefore bear repeated calls.
    if (s_ui.hidePleaseWait)
        s_ui.hidePleaseWait();
    // Start-up can push closers on this stack, such as InputDevice_Close, so it runs last, once no
    // window needs those modules.
    if (Destruct_IsInitialised())
        Destruct_Run(Destruct_GetMainStack());
    return 0;
}

// The order matters: the shutdown stack comes first, the registry before the language that is read
// from it, and the archives before the strings. An early return leaves the clean-up to
// Launcher_InitInstance, which runs the shutdown stack.
int Launcher_StartEngine()
{
    Destruct_Init(nullptr);
    SystemParams system;
    System_GetDefaults(&system);
    System_Init(&system);
    HeapParams heap;
    Heap_GetDefaults(&heap);
    heap.arenaSize = 5u * 1024u * 1024u;
    heap.alignMode = 0;
    Heap_Init(&heap);
    FileParams file;
    File_GetDefaults(&file);
    std::snprintf(file.root0Folder, sizeof(file.root0Folder), ".\\");
    // The game's user folder: both programs find "configpc.ini" in it.
    std::snprintf(file.userFolder, sizeof(file.userFolder), "%s", kRegistryKey);
    File_Init(&file);
    Registry_Init(nullptr);
    INIFile_Init(nullptr);
    // When the language module is already up, the registry is not read again and s_languageIndex
    // keeps its value.
    if (!Language_IsInitialised()) {
        Language_Init(nullptr);
        if (Launcher_GetLanguage() == -1) {
            // Plain English text, because no string table is loaded yet and the language is
            // unknown.
            Launcher_Message("Turfwise Soccer is not installed correctly. Please reinstall", LAUNCHER_ICON_ERROR);
            return 0;
        }
    }
    if (s_ui.showPleaseWait)
        s_ui.showPleaseWait(Launcher_GetPleaseWaitText(s_languageIndex));
    BigFileParams big;
    BigFile_GetDefaults(&big);
    BigFile_Init(&big);
    // Must come before the device checks, whose messages go through Launcher_Text; without the
    // tables they would show bare keys.
    Launcher_LoadStrings();

    // Without a drawing device or a usable mode nothing can go on: a fatal
    // report shows the box, runs the shutdown stack and ends the process.
    int result = Graphics_CreateDirect3D();
    if (result != GRAPHICS_OK) {
        char text[512];
        // Only a missing device object gets the two-line text; the other failures are reported as
        // an unsuitable card.
        if (result == GRAPHICS_NO_DEVICE_OBJECT)
            std::snprintf(text, sizeof(text), "%s\n%s", Launcher_Text("STR_PC_DX_NOT_INSTALLED"),
                          Launcher_Text("STR_PC_UNABLE_TO_START"));
        else
            std::snprintf(text, sizeof(text), "%s\n", Launcher_Text("STR_PC_INVALIDGFXCARD"));
        Runtime_Report(text, RUNTIME_FATAL);
        return 0;
    }
    if (!Launcher_HasPixelShader11()) {
        Launcher_Message(Launcher_Text("STR_PC_INVALIDGFXCARD"), LAUNCHER_ICON_ERROR);
        return 0;
    }
    // Queried once here, while the device object is known to exist; the getter later returns this
    // stored number.
    s_maxMultisampleQuality = Launcher_GetMaxMultisampleQuality();
    Launcher_EnsureUserFolder();
    return 1;
}

int Launcher_CreateDirectInput()
{
    if (InputDevice_Open() != INPUT_OK)
        return 0;
    // Pushed only after a successful open, so the shutdown stack never closes an interface that
    // was not opened.
    Destruct_Push(Destruct_GetMainStack(), InputDevice_Close);
    return 1;
}

// File root and sub folder are global state. Both are saved, changed for the check and put back,
// so later file calls resolve their paths as before.
void Launcher_EnsureUserFolder()
{
    int32_t previousRoot = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_USER);
    char previousSub[FILE_MAX_PATH];
    // Copied before the sub folder changes, so the restore does not depend on a pointer into the
    // file module.
    std::snprintf(previousSub, sizeof(previousSub), "%s", File_GetSubFolder());
    File_SetSubFolder("");
    // With the sub folder empty, the empty name stands for the user root itself.
    if (!File_DirExists(""))
        File_CreateDir("");
    File_SetSubFolder(previousSub);
    System_SetFileRoot(previousRoot);
}

void Launcher_LoadStrings()
{
    // The registry's first five languages number as the game's language
    // setting does, so the tables pick their prefix the game's way; the
    // members come straight from the open archive.
    FeStringHooks hooks = {};
    // The lambda captures nothing and so converts to a plain function pointer; it reads the index
    // at the time of the call. The hooks must be set before the tables load, or the load could not
    // ask for this language.
    hooks.language = [] { return (int32_t)s_languageIndex; };
    FeString_SetHooks(&hooks);
    FeString_LoadTables();
}

// ---- pads and the start dialog --------------------------------------------

int Launcher_IsPadAttached(const SettingsGuid *guid)
{
    if (!guid)
        return 0;
    // The open is paired with the close at the end, so the check does not rely on an interface
    // opened by its caller.
    if (InputDevice_Open() != 0)
        return 0;
    int attached = 0;
    int32_t count = InputDevice_PadCount();
    for (int32_t i = 0; i < count && !attached; i++) {
        InputPad *pad = InputDevice_PadOpen(i);
        if (!pad)
            continue;
        InputPadInfo info;
        // The short circuit matters: the id is compared only when the info call has filled it. All
        // 16 bytes must agree, so a second pad of the same model does not match.
        int same = InputDevice_PadGetInfo(pad, &info) == 0 && std::memcmp(info.instanceId, guid, 16) == 0;
        // Closed before the result is looked at, so a match and a mismatch both release the pad.
        InputDevice_PadClose(pad);
        attached = same;
    }
    InputDevice_Close();
    return attached;
}

// Saves once after the loop and only when something changed. If the pads of players 0 and 2 are
// unplugged, player 0 gets the keyboard, player 2 gets no device, the file is written once and the
// answer is 2.
int Start_CheckPads()
{
    int changed = 0;
    for (int p = 0; p < SETTINGS_PLAYERS; p++) {
        const SettingsGuid *guid = Settings_GetPlayerGuid(p);
        // The kind is tested first, so the controllers are scanned only for players set to a pad.
        if (Settings_GetDeviceKind(guid) != SETTINGS_TYPE_PAD || Launcher_IsPadAttached(guid))
            continue;
        Settings_SetPlayerGuid(p, p == 0 ? &KeyboardGuid : &NoDeviceGuid);
        changed++;
    }
    if (changed)
        Settings_Save();
    return changed;
}

int Start_OnOpen()
{
    int result = Settings_Load();
    if (result == SETTINGS_LOAD_MISSING || result == SETTINGS_LOAD_CORRUPT) {
        // Only a corrupt file earns the warning; a missing one, as on a first run, goes straight
        // to the notice.
        if (result == SETTINGS_LOAD_CORRUPT)
            Launcher_Message(Launcher_Text("STR_PC_CORRUPT_CONFIG"), LAUNCHER_ICON_WARNING);
        Launcher_Message(Launcher_GetResetNotice(s_languageIndex), LAUNCHER_ICON_INFO);
        Settings_SetDefaults(Launcher_IsLowEndCard(), Launcher_HasPixelShader11());
        Settings_Save();
    } else if (result != SETTINGS_LOAD_OK) {
        // The file could not be read at all: play on the defaults without
        // touching a file that may still be good.
        Settings_SetDefaults(Launcher_IsLowEndCard(), Launcher_HasPixelShader11());
    }
    // Runs after every branch, since loaded settings may name a pad that has been unplugged since.
    Start_CheckPads();
    return result;
}

// ---- processes -------------------------------------------------------------

int Launcher_Spawn(const char *const *argv, int searchPath)
{
    if (!argv || !argv[0])
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    // From here each exit must destroy what was initialised so far; a failure at this point leaves
    // only the file actions to release.
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    // Nothing of the launcher's but the standard streams goes to the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Group 0 makes the child the leader of a new group, so signals sent to the launcher's group,
    // such as Ctrl-C in a terminal, do not reach it. The value takes effect only with the flag set
    // below.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    // Both calls return an error number instead of setting errno, and 0 means started. The cast
    // only satisfies the POSIX signature. The pid is not kept, so nobody here waits for the child.
    int rc = searchPath ? posix_spawnp(&pid, argv[0], &actions, &attr, (char *const *)argv, environ)
                        : posix_spawn(&pid, argv[0], &actions, &attr, (char *const *)argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? 1 : 0;
}

int Launcher_GetGamePath(char *out, int outSize)
{
    if (!out || outSize <= 0)
        return 0;
    out[0] = 0;
    char folder[FILE_MAX_PATH * 4];
    if (!OsLibrary_GetProgramFolder(folder, sizeof(folder)) || !folder[0])
        return 0;
    // The two parts are joined without a separator, so the folder has to end in one.
    int n = std::snprintf(out, (size_t)outSize, "%s%s", folder, kGameProgram);
    // snprintf returns the length it wanted, so n >= outSize means a cut path. It is emptied,
    // because a shortened path could name another file.
    if (n < 0 || n >= outSize) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int Launcher_StartGame()
{
    // By its absolute path only: a program of that name in the current
    // folder must never be the one started.
    char path[FILE_MAX_PATH * 4];
    // Checking for execute permission first turns a missing program into a plain 0 without
    // creating a process.
    if (!Launcher_GetGamePath(path, sizeof(path)) || access(path, X_OK) != 0)
        return 0;
    const char *argv[] = {path, nullptr};
    return Launcher_Spawn(argv, 0);
}

int Launcher_ViewReleaseNotes()
{
    char folder[FILE_MAX_PATH * 4];
    if (!OsLibrary_GetProgramFolder(folder, sizeof(folder)) || !folder[0])
        return 0;
    // The 16 extra bytes hold "readme.txt" and its terminator, 11 in all, after even the longest
    // folder.
    char path[FILE_MAX_PATH * 4 + 16];
    std::snprintf(path, sizeof(path), "%sreadme.txt", folder);
    const char *argv[] = {"xdg-open", path, nullptr};
    // "xdg-open" is a bare name, so this call asks for the PATH search that Launcher_StartGame
    // avoids.
    return Launcher_Spawn(argv, 1);
}
