/*
 * Converts the language archive's UTF-16 members into in-memory tables and answers key lookups
 * from them. Loading runs from FeString_LoadTables through FeString_LoadTable to
 * FeString_ReadTableMember, which fetches a member, has FeString_Decode convert it into the
 * table's block and then indexes that block in the dictionary. Dictionary entries point into the
 * block, so the two are emptied and refilled together. One static record, s_tables, backs the
 * engine's lookups, and hooks must be set before a load to affect it. The name hash and the
 * upper-case helpers stand apart from the tables.
 */
#include "game/common/FeString.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/text/Language.h"

#include <cstdio>
#include <cstring>

namespace {

// Both arrays are indexed by table number, so their order must follow FESTRING_GLOBAL,
// FESTRING_FRONTEND, FESTRING_PLATFORM, as must kTableNames.
constexpr uint32_t kTextSize[FESTRING_TABLES] = {12288, 133120, 4096};
constexpr int32_t kCapacity[FESTRING_TABLES] = {100, 2200, 50};
const char *const kTableNames[FESTRING_TABLES] = {"GLOBAL", "FRONTEND", "PLATFORM"};
const char *const kPrefixes[FESTRING_PREFIXES] = {"eng", "jpn", "ger", "fre", "spa", "ita"};

FeStringTables s_tables;
FeStringHooks s_hooks;

// Returns a heap block that the caller frees. A missing, unsized or empty member gives null, and
// outSize is written only on success.
void *ReadFromArchive(const char *name, uint32_t *outSize)
{
    int32_t index = BigFile_Find(name);
    uint32_t size = 0;
    if (index < 0 || BigFile_GetSize(index, &size) != 0 || !size) return nullptr;
    void *data = Heap_AllocHigh(size);
    if (data && BigFile_Read(index, data, 0, size) != 0) {
        Heap_Free(data);
        data = nullptr;
    }
    if (data && outSize) *outSize = size;
    return data;
}

int32_t Language() { return s_hooks.language ? s_hooks.language() : 0; }

constexpr const char *kArchive = "frontend\\strings\\lang.big";

void Report(const char *member, const char *why)
{
    char text[160];
    std::snprintf(text, sizeof text, "string table %s.loc refused: %s", member, why);
    DataReport_File("Strings", kArchive, text);
}

const char *Why(int result)
{
    switch (result) {
    case FESTRING_TRUNCATED: return "truncated";
    case FESTRING_ODD_SIZE: return "odd size";
    case FESTRING_TOO_MANY: return "more entries than the table holds";
    case FESTRING_TOO_LONG: return "texts larger than the table's block";
    default: return "unreadable";
    }
}

// Binds the game's own record, because the engine's callback passes only a key and a table number.
const char *EngineLookup(const char *key, int table) { return FeString_Lookup(&s_tables, key, table); }

// Empties the dictionary and the block's leading count together, so neither describes texts the
// other has dropped. Both allocations stay for the next load.
void Clear(FeStringTable *table)
{
    table->dict.count = 0;
    if (table->text && table->textSize >= 4) std::memset(table->text, 0, 4);
}

} // namespace

void FeString_SetHooks(const FeStringHooks *hooks) { s_hooks = hooks ? *hooks : FeStringHooks{}; }

FeStringTables *FeString_GetTables() { return &s_tables; }

uint32_t FeString_GetTextSize(int n) { return n >= 0 && n < FESTRING_TABLES ? kTextSize[n] : 0; }
int32_t FeString_GetCapacity(int n) { return n >= 0 && n < FESTRING_TABLES ? kCapacity[n] : 0; }

const char *FeString_GetLanguagePrefix(int32_t index)
{
    return index >= 0 && index < FESTRING_PREFIXES ? kPrefixes[index] : kPrefixes[0];
}

// The language setting and the prefix list are ordered differently: setting 1 gives index 3, which
// is "fre". Index 1, "jpn", is not reachable from here.
int32_t FeString_PrefixIndexForLanguage(int32_t language)
{
    switch (language) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 4;
    case 4: return 2;
    default: return 0;
    }
}

// Walks the file's units once, writing strings from offset 4 and leaving the first four bytes for
// the count. With n = 1, key "A" and an empty text, it writes 'A', 0, ' ', 0 and ends with used =
// 8.
int FeString_Decode(char *block, uint32_t blockSize, const uint8_t *data, uint32_t size, uint32_t maxEntries,
                    uint32_t *outCount)
{
    if (outCount) *outCount = 0;
    if (!block || !data || size < 4 || blockSize < 4) return FESTRING_TRUNCATED;
    if (size & 1) return FESTRING_ODD_SIZE;
    uint32_t n = LittleEndian_U32(data);
    // Checked before the loop, so the count read from the file cannot drive more than 2 x
    // maxEntries strings.
    if (n > maxEntries) return FESTRING_TOO_MANY;
    const uint8_t *units = data + 4;
    uint32_t unitCount = (size - 4) / 2, pos = 0, used = 4;
    for (uint32_t s = 0; s < 2 * n; ++s) {
        if (pos >= unitCount) return FESTRING_TRUNCATED;
        uint32_t start = used;
        for (;;) {
            // The last unit of the file always ends a string.
            uint16_t u = pos + 1 >= unitCount ? 0 : LittleEndian_U16(units + 2 * pos);
            ++pos;
            if (!u) break;
            char c = u == 0x2013 ? '-' : (u == 0x2018 || u == 0x2019) ? '\'' : (char)(u & 0xFF);
            // The extra byte keeps room for the terminator that must follow this character.
            if (used + 1 >= blockSize) return FESTRING_TOO_LONG;
            block[used++] = c;
        }
        if (used == start) {
            if (used + 1 >= blockSize) return FESTRING_TOO_LONG;
            block[used++] = ' ';
        }
        if (used >= blockSize) return FESTRING_TOO_LONG;
        block[used++] = 0;
    }
    // The count goes in last, so a refused image leaves the block's previous count in place.
    LittleEndian_Put32(reinterpret_cast<uint8_t *>(block), n);
    if (outCount) *outCount = n;
    return FESTRING_OK;
}

// Wipes the structure before allocating, so it must not be given a table that still owns a block.
// If the dictionary cannot be set up, the block is freed again and text is left null.
int FeString_PrepareTable(FeStringTable *table, int n)
{
    if (!table || n < 0 || n >= FESTRING_TABLES) return 1;
    std::memset(table, 0, sizeof *table);
    table->text = static_cast<char *>(Heap_AllocAligned(kTextSize[n], 32));
    if (!table->text) return 1;
    table->textSize = kTextSize[n];
    if (StringDict_Init(&table->dict, kCapacity[n], 0) != 0) {
        Heap_Free(table->text);
        table->text = nullptr;
        return 1;
    }
    Clear(table);
    return 0;
}

int FeString_ReadTableMember(FeStringTable *table, const char *member)
{
    if (!table || !member || !table->text) return 1;
    // Emptied before anything can fail, so a missing member does not leave the previous language's
    // texts behind.
    Clear(table);
    char name[48];
    std::snprintf(name, sizeof name, "%s.loc", member);
    uint32_t size = 0;
    uint8_t *data = static_cast<uint8_t *>(s_hooks.readFile ? s_hooks.readFile(name, &size)
                                                             : ReadFromArchive(name, &size));
    if (!data) {
        if (!s_hooks.readFile) Report(member, "missing or unreadable");
        return 1;
    }
    uint32_t count = 0;
    // Decoded into the block only when whole: a refused member leaves no half table.
    int result = FeString_Decode(table->text, table->textSize, data, size, (uint32_t)table->dict.capacity, &count);
    if (result != FESTRING_OK) {
        Clear(table);
        Report(member, Why(result));
    }
    Heap_Free(data);
    if (result != FESTRING_OK) return 1;
    // Keys first, then texts, each zero-terminated, after the count.
    const char *p = table->text + 4;
    const char *keys = p;
    // Skips all the keys to find the first text. With two entries the block holds key 0, key 1,
    // text 0, text 1, so p stops at text 0, and the next loop steps through both halves in
    // parallel.
    for (uint32_t i = 0; i < count; ++i) p += std::strlen(p) + 1;
    const char *text = p;
    const char *key = keys;
    for (uint32_t i = 0; i < count; ++i) {
        StringDict_Add(&table->dict, key, text);
        key += std::strlen(key) + 1;
        text += std::strlen(text) + 1;
    }
    return 0;
}

const char *FeString_LookupInTable(FeStringTable *table, const char *key)
{
    return table && key ? StringDict_Lookup(&table->dict, key) : nullptr;
}

int FeString_LoadTable(FeStringTables *tables, int n)
{
    if (!tables || n < 0 || n >= FESTRING_TABLES) return 1;
    if (!tables->tables[n]) {
        FeStringTable *t = static_cast<FeStringTable *>(Heap_Alloc(sizeof(FeStringTable)));
        if (!t) return 1;
        if (FeString_PrepareTable(t, n) != 0) {
            Heap_Free(t);
            return 1;
        }
        // The table is kept even when its member then fails to load, so a later language change
        // can fill it.
        tables->tables[n] = t;
    }
    char member[32];
    // Prefix index 3 and table 1 give "freFRONTEND"; the ".loc" ending is added by
    // FeString_ReadTableMember.
    std::snprintf(member, sizeof member, "%s%s", FeString_GetLanguagePrefix(tables->prefixIndex), kTableNames[n]);
    return FeString_ReadTableMember(tables->tables[n], member);
}

void FeString_LoadTables()
{
    FeStringTables *t = &s_tables;
    int open = BigFile_Open(kArchive, nullptr, 0) == 0;
    if (!open) DataReport_File("Strings", kArchive, "refused: not an archive; the game has no text");
    t->prefixIndex = FeString_PrefixIndexForLanguage(Language());
    for (int n = 0; n < FESTRING_TABLES; ++n) {
        // Without the archive, tables from an earlier load are emptied and not left in the old
        // language.
        if (open) FeString_LoadTable(t, n);
        else if (t->tables[n]) Clear(t->tables[n]);
    }
    if (open) BigFile_Close();
    t->loaded = 1;
    Language_SetLookup(EngineLookup);
}

void FeString_SetLanguage(FeStringTables *tables, int32_t prefixIndex)
{
    // An unchanged index returns before the archive is opened, so this cannot be used to force a
    // reload.
    if (!tables || tables->prefixIndex == prefixIndex) return;
    tables->prefixIndex = prefixIndex;
    int open = BigFile_Open(kArchive, nullptr, 0) == 0;
    if (!open) DataReport_File("Strings", kArchive, "refused: not an archive; the game has no text");
    for (int n = 0; n < FESTRING_TABLES; ++n) {
        if (!tables->tables[n]) continue;
        if (open) FeString_LoadTable(tables, n);
        else Clear(tables->tables[n]);
    }
    if (open) BigFile_Close();
}

void FeString_FreeTables()
{
    // The engine's lookup is detached first, so it cannot reach tables while they are being freed.
    Language_SetLookup(nullptr);
    // The reference lets the loop null the array slot itself, so a later load creates the table
    // afresh.
    for (FeStringTable *&t : s_tables.tables) {
        if (!t) continue;
        StringDict_Destroy(&t->dict);
        Heap_FreeIfNotNull(t->text);
        Heap_Free(t);
        t = nullptr;
    }
    s_tables.prefixIndex = 0;
    s_tables.loaded = 0;
}

// The result points into a table's block, so reloading or freeing that table invalidates it. A
// table number out of range goes straight to GLOBAL.
const char *FeString_Lookup(FeStringTables *tables, const char *key, int n)
{
    if (!tables || !key) return nullptr;
    if (n >= 0 && n < FESTRING_TABLES)
        if (const char *t = FeString_LookupInTable(tables->tables[n], key)) return t;
    return FeString_LookupInTable(tables->tables[FESTRING_GLOBAL], key);
}

bool FeString_LookupInto(FeStringTables *tables, const char *key, char *out, uint32_t outSize, int n)
{
    const char *t = FeString_Lookup(tables, key, n);
    if (!t || !out || !outSize) return false;
    std::snprintf(out, outSize, "%s", t);
    return true;
}

int32_t FeString_Hash(const char *text)
{
    uint32_t h = 0;
    for (const char *p = text; p && *p; p++) {
        // Bytes count as signed: 0xE9 adds -23, not 233. Changing that would alter the hash of
        // every name containing such a byte.
        h = (h << 4) + (uint32_t)(int32_t)(signed char)*p;
        uint32_t top = h & 0xF0000000u;
        if (top) {
            // Folds the top four bits back in and clears them, keeping h within 28 bits. For
            // example, 0x123456B1 has top 0x10000000, becomes 0x123456A1 after the xor and
            // 0x023456A1 after the mask.
            h ^= top >> 24;
            h &= ~top;
        }
    }
    return (int32_t)h;
}

int FeString_ToUpperChar(int c)
{
    return (c >= 97 && c <= 122) || (c >= 224 && c <= 254) ? c - 32 : c;
}

void FeString_ToUpper(char *dst, const char *src)
{
    if (!dst || !src) return;
    // The terminator is copied too, so dst needs strlen(src) + 1 bytes. Converting in place works,
    // since a non-zero byte does not become zero.
    do *dst++ = (char)FeString_ToUpperChar((unsigned char)*src);
    while (*src++);
}
