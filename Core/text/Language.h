// Language string names: the text of a string key in the current language,
// asked of the front end's string tables with a fixed order of fallbacks; a
// fixed list of core keys addressed by number; and a small registry of
// string tables loaded by the engine itself.
#pragma once
#include <cstdint>

struct LanguageParams {
    int32_t tag;
    int32_t maxTables; // default 8
};

enum LanguageTable { LANGUAGE_GLOBAL = 0, LANGUAGE_FRONTEND = 1, LANGUAGE_PLATFORM = 2 };
enum { LANGUAGE_CORE_COUNT = 312, LANGUAGE_KEY_SIZE = 128 };

// The front end's lookup of a key in one of its tables (which itself falls
// back to the GLOBAL table); null when the key is in neither.
typedef const char *(*LanguageLookup)(const char *key, int table);

int32_t Language_GetDefaults(LanguageParams *params);
// Null: the defaults. 0 on success, 1 when the table array cannot be had.
int Language_Init(LanguageParams *params);
// Frees the table array (tables still registered are left to their owner).
void Language_DeInit();
int Language_IsInitialised();

// Installed by the front end once its string tables are loaded; before
// that (or with null) every key answers "!!String Not Found!!".
void Language_SetLookup(LanguageLookup lookup);

// The key's text in table `table`, else in PLATFORM (each with the GLOBAL
// fallback), else "!!String Not Found!!"; an empty text counts as missing.
// Never null.
const char *Language_GetString(const char *key, int table);
// Core key `index` (0..311) through Language_GetString with FRONTEND;
// "<BAD STRING INDEX>" for any other number.
const char *Language_GetCoreString(int32_t index);
const char *Language_GetCoreStringAlt(int32_t unused, int32_t index);
// The key name of core key `index`, or null out of range.
const char *Language_GetCoreKey(int32_t index);

// Engine string tables (a block of the engine heap: two words, a count n,
// n offsets from the end of the offsets, the strings).
// Registers the table in the first free slot and makes it current; answers
// the table, or null when no slot is free (the current table is kept).
void *Language_AddTable(void *table);
// Frees the table, clearing it as current and from its slot; 0 for null.
int Language_FreeTable(void *table);
// Removes the table from its slot and current and adds it again; 1 on success.
int Language_ReAddTable(void *table);
// 1 when the table is registered and now current, else 0.
int Language_SetCurrent(void *table);
int Language_HasCurrent();
// The current table's string count (0 without one).
uint32_t Language_GetStringCount();

// Stores the identifier (the registry language, 0..6 or -1); nothing reads it
// in the game.
void Language_SetLanguageId(int32_t id);
int32_t Language_GetLanguageId();
