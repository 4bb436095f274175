// The front end's string tables: per language three ".loc" members of
// "frontend\strings\lang.big" (GLOBAL, FRONTEND, PLATFORM), UTF-16 keys and
// texts turned into Latin-1, each table a fixed text block plus a sorted
// case-insensitive dictionary. Also the name hash every screen, panel,
// gadget and link is compared by, and the Latin-1 upper case.
#pragma once
#include "game/common/StringDict.h"

#include <cstdint>

enum { FESTRING_GLOBAL = 0, FESTRING_FRONTEND = 1, FESTRING_PLATFORM = 2, FESTRING_TABLES = 3 };
enum { FESTRING_PREFIXES = 6 };

// Results of FeString_Decode.
enum FeStringResult {
    FESTRING_OK = 0,
    FESTRING_TRUNCATED = 1, // shorter than its header or its 2 x n strings
    FESTRING_ODD_SIZE = 2,  // not whole UTF-16 units
    FESTRING_TOO_MANY = 3,  // more entries than the table's dictionary holds
    FESTRING_TOO_LONG = 4,  // the converted texts overflow the text block
};

struct FeStringTable {
    char *text; // the converted block: n, then 2 x n zero-terminated texts
    uint32_t textSize;
    StringDict dict; // {key, text}, both pointing into the block
};

struct FeStringTables {
    FeStringTable *tables[FESTRING_TABLES];
    int32_t prefixIndex;
    uint8_t loaded;
};

// What the tables need of the program around them. Any hook left null
// takes its default.
struct FeStringHooks {
    // The language setting (0 English, 1 French, 2 Italian, 3 Spanish,
    // 4 German); default English.
    int32_t (*language)();
    // Reads the member `name` (e.g. "engGLOBAL.loc") of the open archive
    // whole into a block of the engine heap; null when it is missing or
    // unreadable. Default: straight from the open archive.
    void *(*readFile)(const char *name, uint32_t *outSize);
};
// Null: the defaults.
void FeString_SetHooks(const FeStringHooks *hooks);

// The one record the program uses (the engine's key lookup reaches it).
FeStringTables *FeString_GetTables();

// Opens the archive, takes the prefix from the language setting,
// loads the three tables of it, closes the archive, sets loaded and makes
// the tables the engine's source of key texts.
void FeString_LoadTables();
// Loads table n (0..2) for the current prefix from the open archive,
// creating it first. 0 on success; a member that is missing or refused
// leaves the table empty (its lookups fall back to GLOBAL).
int FeString_LoadTable(FeStringTables *tables, int n);
// Text block and dictionary of table n's fixed sizes; 0 on success.
int FeString_PrepareTable(FeStringTable *table, int n);
// Empties the table and loads "<member>.loc" from the open archive. A
// damaged member is refused whole and reported by name. 0 on success.
int FeString_ReadTableMember(FeStringTable *table, const char *member);
const char *FeString_LookupInTable(FeStringTable *table, const char *key);
// Converts a ".loc" image into `block` (n, then the 2 x n Latin-1 texts;
// en dash to '-', curly single quotes to '\'', others their low byte, an
// empty text to " "), refusing anything that does not fit `blockSize` or
// `maxEntries`. The image's last unit counts as a terminator.
int FeString_Decode(char *block, uint32_t blockSize, const uint8_t *data, uint32_t size, uint32_t maxEntries,
                    uint32_t *outCount);
// Table n's text of the key (case-insensitive), else GLOBAL's, else null.
const char *FeString_Lookup(FeStringTables *tables, const char *key, int n);
// The same copied into out (cut to outSize); false when not found.
bool FeString_LookupInto(FeStringTables *tables, const char *key, char *out, uint32_t outSize, int n);
// Reloads every existing table when the prefix index changes.
void FeString_SetLanguage(FeStringTables *tables, int32_t prefixIndex);
// Table n's fixed text block size and entry capacity (0 outside 0..2).
uint32_t FeString_GetTextSize(int n);
int32_t FeString_GetCapacity(int n);
// Frees every table of the game's record and clears it.
void FeString_FreeTables();
// "eng", "jpn", "ger", "fre", "spa", "ita" by index; "eng" outside 0..5.
const char *FeString_GetLanguagePrefix(int32_t index);
// The prefix index of a language setting (0 English, 1 French, 2 Italian,
// 3 Spanish, 4 German; any other value English).
int32_t FeString_PrefixIndexForLanguage(int32_t language);

// 28-bit ELF hash over the bytes taken as signed; "" and null hash to 0.
int32_t FeString_Hash(const char *text);
// Latin-1 upper case: 97..122 and 224..254 lowered by 32.
int FeString_ToUpperChar(int c);
void FeString_ToUpper(char *dst, const char *src);
