// The front end's bitmap fonts: every "<name>.dds" member of
// "frontend\fonts.big" with its "<name>.pcf" partner becomes an engine font
// named <name>, kept in a small table in archive order.
#pragma once
#include <cstdint>

struct FontRecord;

enum { FEFONT_NAME_SIZE = 20 };

struct FeFontEntry {
    FontRecord *font;
    char name[FEFONT_NAME_SIZE]; // at most 19 characters
};

// Loads every font once (nothing while fonts are loaded). A ".dds" member
// without its ".pcf", or whose texture or font cannot be made, is skipped
// and reported. 0 when the archive was read; 1 when it cannot be opened.
int FeFont_LoadAll();
// First entry whose name equals `name` exactly; null when not loaded.
FeFontEntry *FeFont_Find(const char *name);
// Destroys the fonts and their textures and frees the table (count 0).
void FeFont_FreeAll();
// Drawing flags of the entry's font, keeping its fixed advance and scales.
void FeFont_SetFlags(FeFontEntry *entry, uint32_t flags);
// Frees any previous table and makes `count` empty entries; 0 on success.
int FeFont_AllocAll(int32_t count);
int32_t FeFont_GetCount();
// Entry i (0..count - 1) or null.
FeFontEntry *FeFont_GetEntry(int32_t index);
void FeFont_SetEntryName(FeFontEntry *entry, const char *name);
const char *FeFont_GetEntryName(const FeFontEntry *entry);
void FeFont_SetEntryFont(FeFontEntry *entry, FontRecord *font);
void FeFont_ClearEntry(FeFontEntry *entry);
