// The launcher's spine without its windows: engine start-up and machine
// checks, the registry language with its texts, the start dialog's open step
// (load or repair the settings file, fall back from unplugged pads), and the
// start of the game and of the release notes. The windows come from the
// user-interface hooks below, which the GTK layer installs.
#pragma once
#include "Core/input/DeviceGuid.h"

#include <cstdint>

using SettingsGuid = DeviceGuid;

enum LauncherIcon {
    LAUNCHER_ICON_INFO = 0,
    LAUNCHER_ICON_WARNING = 1,
    LAUNCHER_ICON_ERROR = 2,
};

// What the logic needs of the windows. Any hook left null is skipped, except
// messages, which then go to stderr.
struct LauncherUi {
    // A modal message box with an OK button; `text` is Latin-1.
    void (*message)(const char *text, int icon);
    // The "PLEASE WAIT" window: shown with its text, then hidden.
    void (*showPleaseWait)(const char *text);
    void (*hidePleaseWait)();
    // The start dialog, run modally until it ends.
    void (*runStartDialog)();
    // A modal question with Yes and No: 1 for Yes.
    int (*ask)(const char *text, int icon);
};
void Launcher_SetUi(const LauncherUi *ui); // null: the defaults
void Launcher_Message(const char *text, int icon);
// Asks a Yes/No question; without a window for it the answer is Yes (the
// question goes to stderr).
int Launcher_Ask(const char *text, int icon);

struct KeyboardPage;
struct JoystickPage;
struct ActionMappingDialog;
// The modal pages the controller pages open. Each runs its page until it
// ends and answers LAUNCHER_DIALOG_OK or LAUNCHER_DIALOG_CANCEL; a runner
// left null ends its page with Cancel at once.
struct LauncherPageRunners {
    int (*keyboardPage)(KeyboardPage *page);
    int (*joystickPage)(JoystickPage *page);
    int (*actionMapping)(ActionMappingDialog *dialog);
};
enum LauncherDialogResult {
    LAUNCHER_DIALOG_CANCEL = 0,
    LAUNCHER_DIALOG_OK = 1,
};
void Launcher_SetPageRunners(const LauncherPageRunners *runners); // null: none
const LauncherPageRunners *Launcher_GetPageRunners();

// Reads the next line of a text from *pos: up to a carriage return (or the
// end), white space trimmed at both ends, at most outSize - 1 characters
// kept (the rest of a longer line is skipped). 1 with a line, 0 at the end
// of the text (trailing white space is no line).
int Launcher_ReadLine(const char *text, uint32_t length, uint32_t *pos, char *out, int outSize);

// Registry language names (case ignored) as 0 English .. 6 Dutch; -1 none.
int Launcher_LanguageIndex(const char *name);
// Reads the registry value "Language" of the game's key: its index; a
// missing key or value counts as English; a value matching no name gives
// -1. Hands the index to the language module.
int Launcher_GetLanguage();
// The index found by the last Launcher_GetLanguage.
int Launcher_GetLanguageIndex();
// Texts of a registry language index (Latin-1); English for any other index.
const char *Launcher_GetPleaseWaitText(int language);
const char *Launcher_GetResetNotice(int language);
// The string-table loader's language (0 eng, 1 jpn, 2 ger, 3 fre, 4 spa,
// 5 ita) of a registry index, and that language's file prefix.
int Launcher_GetLoaderLanguage(int language);
const char *Launcher_GetLanguagePrefix(int loaderLanguage);
// The text of a string key from the loaded tables; the key itself when the
// tables lack it.
const char *Launcher_Text(const char *key);

// The graphics card rule: low end without the device object, or for one of
// the listed vendor and device ids.
int Launcher_IsLowEndId(uint32_t vendorId, uint32_t deviceId);
int Launcher_IsLowEndCard();
// 1 when a pixel shader version word is above 1.0.
int Launcher_IsPixelShaderAbove10(uint32_t version);
int Launcher_HasPixelShader11();
// Quality levels of non-maskable multisampling adapter 0 offers for
// A8R8G8B8 and for D24S8, the smaller; 0 when a query fails.
int32_t Launcher_GetMaxMultisampleQuality();
// The value Launcher_InitInstance stored (for the graphics page).
int32_t Launcher_GetMaxMultisampleQualityValue();

// The whole program once its windows are installed: engine start-up and
// checks, the input interface (its failure is reported), the start dialog,
// then the main shutdown stack. Always 0.
int Launcher_InitInstance();
// Engine modules (shutdown stack, system, 5 MB arena, files, INI, language,
// archives), the language check, the device object and the card checks:
// 1, or 0 when the program must end (the user was told why). No device
// object or no usable display mode is a fatal report: the process ends.
int Launcher_StartEngine();
// Opens the input interface the pad pages and checks use, for the rest of
// the program (the shutdown stack closes it): 1, or 0 when it cannot be had.
int Launcher_CreateDirectInput();
// Makes sure the user's settings folder exists.
void Launcher_EnsureUserFolder();
// Loads the game's string tables (GLOBAL, FRONTEND, PLATFORM) of the
// registry language from "frontend\strings\lang.big" through the front
// end's loader, when the archive holds them.
void Launcher_LoadStrings();

// 1 when an attached game controller has this instance GUID.
int Launcher_IsPadAttached(const SettingsGuid *guid);
// Players whose pad is not attached fall back (player 1 to the keyboard,
// the others to no device); the file is rewritten when any changed. The
// number of players changed.
int Start_CheckPads();
// The start dialog's open step: loads the settings, repairs a missing or
// unusable file (warning first for an unusable one, then the language's
// notice), keeps the defaults in memory only when the file cannot be read,
// then Start_CheckPads. Answers Settings_Load's result.
int Start_OnOpen();

// Starts the game program beside the launcher's executable (no shell, no
// inherited descriptors, a new process group, the launcher's environment):
// 1 started, 0 not.
int Launcher_StartGame();
// The game program's path (beside the launcher): 1, or 0 when unknown.
int Launcher_GetGamePath(char *out, int outSize);
// Opens "readme.txt" beside the programs with xdg-open: 1 started, 0 not.
int Launcher_ViewReleaseNotes();
// Runs `argv[0]` (an absolute path, or a name looked up on PATH when
// `searchPath`) in a new process group without inherited descriptors; does
// not wait. 1 started, 0 not.
int Launcher_Spawn(const char *const *argv, int searchPath);
