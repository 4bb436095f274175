/*
 * Turns pairs of archive members into engine fonts and keeps them in one heap table.
 * FeFont_LoadAll copies the member names, has FeFont_AllocAll make the table, then loads pair by
 * pair and appends an entry for each font made. s_allocated is the room and s_count the filled
 * part, which is all that lookups see. Entry pointers point into the table, so they are good only
 * until FeFont_FreeAll.
 */
#include "game/ui/frontend/FeFont.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/common/Platform.h"
#include "game/ui/frontend/FrontEnd.h"

#include <cstdio>
#include <cstring>

namespace {

FeFontEntry *s_entries;
int32_t s_allocated;
int32_t s_count;

constexpr const char *kArchive = "frontend\\fonts.big";

void Report(const char *member, const char *why)
{
    char text[128];
    std::snprintf(text, sizeof text, "font %s skipped: %s", member, why);
    DataReport_File("Fonts", kArchive, text);
}

// Two fonts of one base name share its texture: it goes with the last.
bool TextureInUse(const TextureRecord *texture, int32_t from)
{
    // Starting at `from` lets FeFont_FreeAll ask only about entries it has not destroyed yet,
    // while the loader passes 0 to ask about all of them.
    for (int32_t i = from; i < s_count; ++i)
        if (s_entries[i].font && s_entries[i].font->texture == texture) return true;
    return false;
}

bool EndsWithDds(const char *name)
{
    size_t n = std::strlen(name);
    if (n < 4) return false;
    const char *e = name + n - 4;
    // Setting bit 32 lowers an ASCII letter, so ".DDS" matches as well as ".dds".
    return e[0] == '.' && (e[1] | 32) == 'd' && (e[2] | 32) == 'd' && (e[3] | 32) == 's';
}

} // namespace

int FeFont_AllocAll(int32_t count)
{
    FeFont_FreeAll();
    // A count of 0 or less succeeds without a table; 1 is answered only when the heap gives no
    // memory.
    if (count <= 0) return 0;
    s_entries = static_cast<FeFontEntry *>(Heap_Alloc((uint32_t)count * sizeof(FeFontEntry)));
    if (!s_entries) return 1;
    std::memset(s_entries, 0, (size_t)count * sizeof(FeFontEntry));
    s_allocated = count;
    return 0;
}

int FeFont_LoadAll()
{
    if (s_count > 0) return 0;
    uint32_t members = 0;
    if (BigFile_Open(kArchive, &members, 0) != 0 || members < 2) {
        // An archive that opened but has fewer than two members cannot hold a pair and still has
        // to be closed.
        if (BigFile_IsOpen()) BigFile_Close();
        DataReport_File("Fonts", kArchive, "refused: not an archive of fonts; the menus have no text");
        return 1;
    }
    // Lookups lower the stored names, so the names are copied first: the
    // fonts keep their names' case.
    char(*names)[BIGFILE_NAME_SIZE + 1] = nullptr;
    // Each font takes two members, so 10 members give room for 5 entries. If either allocation
    // fails, names stays null and both loops below do nothing.
    if (members > 1 && FeFont_AllocAll((int32_t)(members / 2)) == 0)
        names = static_cast<char(*)[BIGFILE_NAME_SIZE + 1]>(Heap_AllocHigh(members * (BIGFILE_NAME_SIZE + 1)));
    for (uint32_t i = 0; names && i < members; ++i) {
        BigFileEntry *e = BigFile_GetEntry((int32_t)i);
        // The extra zero byte ends a name that fills all BIGFILE_NAME_SIZE bytes.
        std::memset(names[i], 0, BIGFILE_NAME_SIZE + 1);
        if (e) std::memcpy(names[i], e->name, BIGFILE_NAME_SIZE);
    }
    for (uint32_t i = 0; names && i < members; ++i) {
        const char *member = names[i];
        // The .pcf members are passed over here and fetched through their .dds partner.
        if (!EndsWithDds(member)) continue;
        if (s_count >= s_allocated) {
            Report(member, "more textures than font pairs");
            break;
        }
        char base[BIGFILE_NAME_SIZE + 1];
        // EndsWithDds has made sure there is a dot to find. The cut is at the first one, so
        // "Title.x.dds" becomes "Title" and looks for "Title.pcf".
        std::snprintf(base, sizeof base, "%s", member);
        *std::strchr(base, '.') = 0;
        char pcfName[BIGFILE_NAME_SIZE + 8];
        std::snprintf(pcfName, sizeof pcfName, "%s.pcf", base);
        int32_t pcfIndex = BigFile_Find(pcfName);
        if (pcfIndex < 0) {
            Report(member, "no .pcf partner");
            continue;
        }
        uint32_t ddsSize = 0, pcfSize = 0;
        void *dds = FrontEnd_LoadArchiveEntry((int32_t)i, &ddsSize);
        void *pcf = FrontEnd_LoadArchiveEntry(pcfIndex, &pcfSize);
        TextureRecord *texture = dds ? Texture_Load(dds, ddsSize, base, 0, 0, 0) : nullptr;
        Platform_TextureGroupHook(Platform_GetTextureGroup());
        FontRecord *font = texture && pcf ? Font_Create(pcf, pcfSize, texture) : nullptr;
        if (font) {
            FeFontEntry *entry = &s_entries[s_count++];
            entry->font = font;
            FeFont_SetEntryName(entry, base);
            FeFont_SetFlags(entry, FONT_BILINEAR);
        } else {
            // The texture may be one that an earlier entry already draws with, so it is destroyed
            // only when no entry holds it.
            if (texture && !TextureInUse(texture, 0)) Texture_Destroy(texture);
            Report(member, texture ? "bad .pcf" : "bad texture");
        }
        Heap_FreeIfNotNull(dds);
        Heap_FreeIfNotNull(pcf);
    }
    Heap_FreeIfNotNull(names);
    BigFile_Close();
    return 0;
}

FeFontEntry *FeFont_Find(const char *name)
{
    if (!name) return nullptr;
    for (int32_t i = 0; i < s_count; ++i)
        if (!std::strcmp(s_entries[i].name, name)) return &s_entries[i];
    return nullptr;
}

void FeFont_FreeAll()
{
    for (int32_t i = 0; i < s_count; ++i) {
        // Fetched before Font_Destroy, because the font record cannot be read afterwards.
        TextureRecord *texture = s_entries[i].font ? s_entries[i].font->texture : nullptr;
        if (s_entries[i].font) Font_Destroy(&s_entries[i].font);
        // Only later entries are asked. If entries 0 and 2 share a texture, it survives at i = 0
        // and is destroyed at i = 2.
        if (texture && !TextureInUse(texture, i + 1)) Texture_Destroy(texture);
    }
    Heap_FreeIfNotNull(s_entries);
    s_entries = nullptr;
    s_allocated = s_count = 0;
}

void FeFont_SetFlags(FeFontEntry *entry, uint32_t flags)
{
    if (!entry || !entry->font) return;
    float advance = 0, xs = 1, ys = 1;
    // With a stored advance of 12 and an x scale of 2 the setter is given 6, which it scales back
    // to 12. A scale of 0 passes the advance on undivided.
    Font_GetStyle(entry->font, nullptr, &advance, &xs, &ys);
    // The stored advance is already scaled; the setter scales again.
    Font_SetStyle(entry->font, flags, xs != 0 ? advance / xs : advance, xs, ys);
}

int32_t FeFont_GetCount() { return s_count; }
FeFontEntry *FeFont_GetEntry(int32_t index) { return index >= 0 && index < s_count ? &s_entries[index] : nullptr; }

void FeFont_SetEntryName(FeFontEntry *entry, const char *name)
{
    // A longer name is cut to fit the field, and FeFont_Find then matches only the cut form.
    if (entry) std::snprintf(entry->name, sizeof entry->name, "%s", name ? name : "");
}

const char *FeFont_GetEntryName(const FeFontEntry *entry) { return entry ? entry->name : nullptr; }
void FeFont_SetEntryFont(FeFontEntry *entry, FontRecord *font)
{
    // The font held before is not destroyed, here or in FeFont_ClearEntry; whoever replaces it
    // must deal with it first.
    if (entry) entry->font = font;
}
void FeFont_ClearEntry(FeFontEntry *entry)
{
    if (entry) std::memset(entry, 0, sizeof *entry);
}
