#include "game/ui/TextResource.h"

#include "Core/file/LittleEndian.h"

namespace {
int s_language;
int s_initialised;
} // namespace

void TextResource_Init() { s_initialised = 1; }
int TextResource_IsInitialised() { return s_initialised; }

void TextResource_SetLanguage(int language)
{
    s_language = language >= 0 && language <= 4 ? language : 0;
}

int TextResource_GetLanguage() { return s_language; }
void TextResource_LanguageSet() {}
void TextResource_FreeFonts();
void TextResource_DeInit()
{
    s_initialised = 0;
    TextResource_FreeFonts();
}

// ---- String tables ------------------------------------------------------

#include "Core/file/BigFile.h"
#include "Core/system/Heap.h"
#include "Core/text/Language.h"

#include <cstdio>
#include <strings.h>

namespace {

struct FeStringEntry {
    const char *key;
    const char *text;
};

// Fixed sizes per table: GLOBAL, FRONTEND, PLATFORM.
constexpr uint32_t kFeTextSize[3] = {12288, 133120, 4096};
constexpr uint32_t kFeEntryCount[3] = {100, 2200, 50};

char s_feGlobalText[12288], s_feFrontEndText[133120], s_fePlatformText[4096];
FeStringEntry s_feGlobal[100], s_feFrontEnd[2200], s_fePlatform[50];
char *const s_feText[3] = {s_feGlobalText, s_feFrontEndText, s_fePlatformText};
FeStringEntry *const s_feEntries[3] = {s_feGlobal, s_feFrontEnd, s_fePlatform};
uint32_t s_feCount[3];
int s_feLoaded;

const char *FeString_Prefix()
{
    switch (TextResource_GetLanguage()) {
    case 1: return "fre";
    case 2: return "ita";
    case 3: return "spa";
    case 4: return "ger";
    default: return "eng";
    }
}

// Turns one zero-terminated UTF-16 string at data[*pos] into Latin-1 at
// out[*used]; an empty string becomes " ". 0 when the block is full.
int FeString_DecodeOne(const uint8_t *data, uint32_t units, uint32_t *pos, char *out, uint32_t size, uint32_t *used)
{
    uint32_t start = *used;
    while (*pos < units) {
        uint16_t u = LittleEndian_U16(data + 2 * *pos);
        ++*pos;
        if (!u) break;
        char c = u == 0x2013 ? '-' : (u == 0x2018 || u == 0x2019) ? '\'' : (char)(u & 0xFF);
        if (*used + 2 > size) return 0;
        out[(*used)++] = c;
    }
    if (*used == start) {
        if (*used + 2 > size) return 0;
        out[(*used)++] = ' ';
    }
    if (*used + 1 > size) return 0;
    out[(*used)++] = 0;
    return 1;
}

// Fills table n from a ".loc" image: n, then n keys and n texts in UTF-16.
void FeString_Decode(int n, uint8_t *data, uint32_t size)
{
    s_feCount[n] = 0;
    if (size < 6) return;
    uint32_t count = LittleEndian_U32(data);
    if (count > kFeEntryCount[n]) return;
    uint8_t *units = data + 4;
    uint32_t unitCount = (size - 4) / 2, pos = 0, used = 0;
    // The last unit always ends a string.
    units[2 * unitCount - 2] = units[2 * unitCount - 1] = 0;
    char *block = s_feText[n];
    FeStringEntry *entries = s_feEntries[n];
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].key = block + used;
        if (pos >= unitCount || !FeString_DecodeOne(units, unitCount, &pos, block, kFeTextSize[n], &used)) return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].text = block + used;
        if (pos >= unitCount || !FeString_DecodeOne(units, unitCount, &pos, block, kFeTextSize[n], &used)) return;
    }
    s_feCount[n] = count;
}

const char *FeString_LookupOne(int n, const char *key)
{
    for (uint32_t i = 0; i < s_feCount[n]; ++i)
        if (!strcasecmp(s_feEntries[n][i].key, key)) return s_feEntries[n][i].text;
    return nullptr;
}

} // namespace

void FeString_LoadTables()
{
    static const char *const kTableNames[3] = {"GLOBAL", "FRONTEND", "PLATFORM"};
    FeString_FreeTables();
    uint32_t members = 0;
    int open = BigFile_Open("frontend\\strings\\lang.big", &members, 0) == 0;
    for (int n = 0; open && n < 3; ++n) {
        char name[32];
        snprintf(name, sizeof name, "%s%s.loc", FeString_Prefix(), kTableNames[n]);
        int32_t index = BigFile_Find(name);
        uint32_t size = 0;
        if (index < 0 || BigFile_GetSize(index, &size) != 0 || !size) continue;
        uint8_t *data = (uint8_t *)Heap_AllocHigh(size);
        if (!data) continue;
        if (BigFile_Read(index, data, 0, size) == 0) FeString_Decode(n, data, size);
        Heap_Free(data);
    }
    if (open) BigFile_Close();
    s_feLoaded = 1;
    Language_SetLookup(FeString_Lookup);
}

void FeString_FreeTables()
{
    s_feCount[0] = s_feCount[1] = s_feCount[2] = 0;
    s_feLoaded = 0;
    Language_SetLookup(nullptr);
}

const char *FeString_Lookup(const char *key, int table)
{
    if (!s_feLoaded || !key || table < 0 || table > 2) return nullptr;
    if (const char *t = FeString_LookupOne(table, key)) return t;
    return FeString_LookupOne(0, key);
}

// ---- Front-end fonts ------------------------------------------------------

#include "Core/graphics/Texture.h"
#include "Core/text/Font.h"

namespace {
constexpr int kFeFonts = 8;
FontRecord *s_fonts[kFeFonts];
TextureRecord *s_fontPages[kFeFonts];
bool s_fontTried[kFeFonts]; // a font missing from the data is looked for once

// Reads one archive member whole into a block at the top of the arena.
void *ReadMember(const char *name, uint32_t *outSize)
{
    int32_t index = BigFile_Find(name);
    uint32_t size = 0;
    if (index < 0 || BigFile_GetSize(index, &size) != 0 || size == 0) return nullptr;
    void *block = Heap_AllocHigh(size);
    if (block && BigFile_Read(index, block, 0, size) != 0) {
        Heap_Free(block);
        block = nullptr;
    }
    *outSize = size;
    return block;
}
} // namespace

FontRecord *TextResource_GetFont(int index)
{
    if (index < 0 || index >= kFeFonts) return nullptr;
    if (s_fonts[index] || s_fontTried[index]) return s_fonts[index];
    s_fontTried[index] = true;
    if (BigFile_Open("frontend\\fonts.big", nullptr, 0) != 0) return nullptr;
    char pcfName[16], ddsName[16];
    std::snprintf(pcfName, sizeof pcfName, "Font%d.pcf", index);
    std::snprintf(ddsName, sizeof ddsName, "Font%d.dds", index);
    uint32_t pcfSize = 0, ddsSize = 0;
    void *pcf = ReadMember(pcfName, &pcfSize);
    void *dds = ReadMember(ddsName, &ddsSize);
    BigFile_Close();
    if (pcf && dds) {
        TextureRecord *page = Texture_Load(dds, ddsSize, ddsName, 0, 0, 0);
        if (page) {
            s_fonts[index] = Font_Create(pcf, pcfSize, page);
            if (s_fonts[index]) s_fontPages[index] = page;
            else Texture_Destroy(page);
        }
    }
    Heap_FreeIfNotNull(dds);
    Heap_FreeIfNotNull(pcf);
    return s_fonts[index];
}

void TextResource_FreeFonts()
{
    for (int i = 0; i < kFeFonts; i++) {
        if (s_fonts[i]) Font_Destroy(&s_fonts[i]);
        if (s_fontPages[i]) Texture_Destroy(s_fontPages[i]);
        s_fontPages[i] = nullptr;
        s_fontTried[i] = false;
    }
}

int32_t FeString_Hash(const char *text)
{
    uint32_t h = 0;
    for (const char *p = text; p && *p; p++) {
        h = (h << 4) + (uint32_t)(int32_t)(signed char)*p;
        uint32_t top = h & 0xF0000000u;
        if (top) {
            h ^= top >> 24;
            h &= ~top;
        }
    }
    return (int32_t)h;
}
