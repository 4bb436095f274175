/*
 * Loads up to three string tables from the language archive and answers lookups by key.
 * LauncherStrings_Load reads each member into a temporary heap block, LauncherStrings_Decode
 * converts it into fixed static storage, and LauncherStrings_Lookup searches the result. The
 * s_count values decide what is visible: a table with count 0 finds nothing, whatever its storage
 * holds.
 */
#include "launcher/LauncherStrings.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"
#include "Core/text/Language.h"

#include <cstdio>
#include <strings.h>

namespace {

// Both pointers lead into the table's static text block, so a returned text is valid until that
// table is decoded again.
struct Entry {
    const char *key;
    const char *text;
};

// Per table (GLOBAL, FRONTEND, PLATFORM): text bytes and entries, the sizes
// the game's own tables have.
constexpr uint32_t kTextSize[3] = {12288, 133120, 4096};
constexpr uint32_t kEntryCount[3] = {100, 2200, 50};

char s_globalText[12288], s_frontEndText[133120], s_platformText[4096];
Entry s_global[100], s_frontEnd[2200], s_platform[50];
char *const s_text[3] = {s_globalText, s_frontEndText, s_platformText};
Entry *const s_entries[3] = {s_global, s_frontEnd, s_platform};
uint32_t s_count[3];

// One zero-terminated UTF-16 string into Latin-1; an empty one becomes " ".
// 0 when the block is full.
int DecodeOne(const uint8_t *units, uint32_t unitCount, uint32_t *pos, char *out, uint32_t size, uint32_t *used)
{
    uint32_t start = *used;
    while (*pos < unitCount) {
        uint16_t u = LittleEndian_U16(units + 2 * *pos);
        ++*pos;
        if (!u)
            break;
        // Dash and curly quotes get plain equivalents and other units above 0xFF become '?'; the
        // rest keep their value, so 0x00E9 turns into the Latin-1 byte 0xE9.
        char c = u == 0x2013 ? '-' : (u == 0x2018 || u == 0x2019) ? '\'' : u > 0xFF ? '?' : (char)u;
        // Asks for two bytes, the character and the terminator that must still follow.
        if (*used + 2 > size)
            return 0;
        out[(*used)++] = c;
    }
    if (*used == start) {
        if (*used + 2 > size)
            return 0;
        out[(*used)++] = ' ';
    }
    if (*used + 1 > size)
        return 0;
    out[(*used)++] = 0;
    return 1;
}

// A linear search that ignores case; with duplicate keys the first entry wins.
const char *LookupOne(int table, const char *key)
{
    for (uint32_t i = 0; i < s_count[table]; ++i) {
        if (!strcasecmp(s_entries[table][i].key, key))
            return s_entries[table][i].text;
    }
    return nullptr;
}

} // namespace

void LauncherStrings_Decode(int table, uint8_t *data, uint32_t size)
{
    if (table < 0 || table > 2)
        return;
    // Cleared first and set again only at the very end, so data that is cut short or too big
    // leaves an empty table and never a half-filled one.
    s_count[table] = 0;
    if (!data || size < 6)
        return;
    uint32_t count = LittleEndian_U32(data);
    if (count > kEntryCount[table])
        return;
    uint8_t *units = data + 4;
    uint32_t unitCount = (size - 4) / 2, pos = 0, used = 0;
    // Overwrites the last whole unit with zero, so the final string ends inside the data; the
    // buffer must be writable. A size of 11 gives 3 units, in bytes 4 to 9, and the odd last byte
    // is ignored.
    units[2 * unitCount - 2] = units[2 * unitCount - 1] = 0;
    char *block = s_text[table];
    Entry *entries = s_entries[table];
    // The data holds all keys first and then all texts in the same order, so entry i pairs key i
    // with text i.
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].key = block + used;
        if (pos >= unitCount || !DecodeOne(units, unitCount, &pos, block, kTextSize[table], &used))
            return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].text = block + used;
        if (pos >= unitCount || !DecodeOne(units, unitCount, &pos, block, kTextSize[table], &used))
            return;
    }
    s_count[table] = count;
}

int LauncherStrings_Load(const char *prefix)
{
    static const char *const kTableNames[3] = {"GLOBAL", "FRONTEND", "PLATFORM"};
    LauncherStrings_Free();
    uint32_t members = 0;
    int open = BigFile_IsInitialised() && BigFile_Open("frontend\\strings\\lang.big", &members, 0) == 0;
    for (int n = 0; open && n < 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%s.loc", prefix ? prefix : "eng", kTableNames[n]);
        int32_t index = BigFile_Find(name);
        uint32_t size = 0;
        // A member that is missing or empty skips only its own table; the others still load.
        if (index < 0 || BigFile_GetSize(index, &size) != 0 || !size)
            continue;
        uint8_t *data = (uint8_t *)Heap_AllocHigh(size);
        if (!data)
            continue;
        if (BigFile_Read(index, data, 0, size) == 0)
            LauncherStrings_Decode(n, data, size);
        // The decoder has copied everything it keeps, so the raw data can go at once.
        Heap_Free(data);
    }
    if (open)
        BigFile_Close();
    // Installed even when the archive did not open; lookups then find nothing and return null.
    Language_SetLookup(LauncherStrings_Lookup);
    return open;
}

const char *LauncherStrings_Lookup(const char *key, int table)
{
    if (!key || table < 0 || table > 2)
        return nullptr;
    if (const char *t = LookupOne(table, key))
        return t;
    // Keys the asked table lacks are looked for in GLOBAL, table 0.
    return LookupOne(0, key);
}

void LauncherStrings_Free()
{
    // The storage is static, so zeroing the counts is all the freeing there is.
    s_count[0] = s_count[1] = s_count[2] = 0;
    Language_SetLookup(nullptr);
}
