// Paths: the game's own path form ("worlddat\AttribNw.bin", "C:\error.txt")
// turned into this system's paths, and the folders the file roots stand on
// (the program's data folder, the current directory, the documents folder).
#pragma once
#include <cstddef>

// Longest system path these functions build, terminator included.
constexpr size_t OS_PATH_MAX = 4096;

// The program's data folder: set by the command line, else $TW_DATA_DIR,
// else the folder "data" beside the executable, else the installed data
// folder (OS_PATH_INSTALLED_DATA from the executable's folder) when that
// exists. Null or "" restores the default. Returned without a trailing "/".
void OsPath_SetDataFolder(const char *folder);
const char *OsPath_GetDataFolder();

// Where an installed program finds its data, from the folder the executable
// lies in (<prefix>/lib/turfwise-soccer-2006 beside <prefix>/share/...).
constexpr const char *OS_PATH_INSTALLED_DATA = "../../share/turfwise-soccer-2006/data";

// The user's documents folder as desktop programs find it:
// $TW_DOCUMENTS_DIR (tests), else XDG_DOCUMENTS_DIR in the user-dirs file
// ("$XDG_CONFIG_HOME/user-dirs.dirs", else "$HOME/.config/user-dirs.dirs"),
// else $XDG_DOCUMENTS_DIR, else $HOME/Documents. An empty or relative value
// counts as unset. 1 with the folder (no trailing "/"), 0 when there is none.
int OsPath_GetDocumentsFolder(char *out, size_t size);

// The program's configuration folder (registry store, the user's pad
// mappings): $TW_CONFIG_DIR (tests), else "$XDG_CONFIG_HOME/<name>", else
// "$HOME/.config/<name>", with <name> OS_PATH_CONFIG_NAME; empty or relative
// values count as unset. 1 with the folder, 0 when there is none or it does
// not fit. The folder is not created.
constexpr const char *OS_PATH_CONFIG_NAME = "turfwise-soccer-2006";
int OsPath_GetConfigFolder(char *out, size_t size);

// The current directory; 1, or 0 when it does not fit.
int OsPath_GetCurrentDir(char *out, size_t size);

// Turns a game path into a system path: "\" becomes "/", a leading drive
// ("C:", "C:\") stands for the current directory, a relative path is put
// under `relativeBase` (when not null or empty), "." components and doubled
// separators are dropped, and every component missing under its exact name
// takes the name of an existing entry that matches it ignoring case (the
// first in name order). Components that match nothing are kept as given, so
// a file about to be created keeps its name. 1, or 0 when the result would
// not fit in `size` bytes.
int OsPath_ToNative(const char *gamePath, const char *relativeBase, char *out, size_t size);

// Only the case-matching step, in place, on a system path. The folder
// listings it reads are kept; a name missing from a kept listing is looked up
// again in a fresh one.
void OsPath_MatchCase(char *path, size_t size);
// Forgets the kept listing of the folder holding `path` (call after making,
// removing or renaming an entry there).
void OsPath_ForgetFolderOf(const char *path);
// Forgets every kept listing (after folders were made or removed).
void OsPath_ForgetAllFolders();
