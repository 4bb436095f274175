/*
 * Holds the current language, the default font and the loaded flags in one static record.
 * TextResource_Init loads the fonts and picks the default, but the string tables wait for
 * TextResource_SetLanguage. TextResource_DeInit drops both. TextResource_WrapText uses none of
 * this state and works in the caller's buffer.
 */
#include "game/ui/TextResource.h"

#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/common/FileTable.h"
#include "game/data/GameSettings.h"
#include "game/ui/frontend/FeFont.h"
#include "game/common/FeString.h"

#include <cstring>

namespace {

struct State {
    int32_t initialised;
    int32_t language;
    int32_t stringsLoaded;
    int32_t toolTablesLoaded;
    void *toolTables[2];
    FontRecord *fonts[TEXTRESOURCE_FONT_SLOTS];
    FontRecord *defaultFont;
};
State s;

constexpr FileId kToolTableIds[2] = {7, 24};

} // namespace

void TextResource_Init()
{
    s.toolTablesLoaded = 0;
    FeFont_LoadAll();
    // The name is looked up in the font table, so this has to follow FeFont_LoadAll.
    TextResource_SetDefaultFont("SwissLi_13");
    s.fonts[6] = nullptr;
    s.initialised = 1;
}

void TextResource_DeInit()
{
    s.initialised = 0;
    // The fonts and tables go with the text resources, so a later start
    // loads them afresh.
    FeString_FreeTables();
    FeFont_FreeAll();
    for (void *&t : s.toolTables) {
        Heap_FreeIfNotNull(t);
        t = nullptr;
    }
    s.toolTablesLoaded = 0;
    s.stringsLoaded = 0;
    // FeFont_FreeAll has destroyed the fonts, so the pointers kept here must go too, or the
    // getters would hand out dead ones.
    s.defaultFont = nullptr;
    std::memset(s.fonts, 0, sizeof s.fonts);
}

int TextResource_IsInitialised() { return s.initialised; }

int32_t TextResource_SetLanguage(int32_t language)
{
    if (language == -1) language = 0;
    GameSettings_SetLanguage(language);
    // Read back because the settings may keep another value than the one asked for. The
    // stringsLoaded test below matters at start-up: the language is already 0 then, yet its
    // strings still have to be loaded.
    language = GameSettings_GetLanguage();
    if (language == s.language && s.stringsLoaded) return 0;
    s.language = language;
    FeString_LoadTables();
    s.stringsLoaded = 1;
    return 1;
}

int32_t TextResource_GetLanguage() { return s.language; }
void TextResource_LanguageSet() {}
void TextResource_LanguageSet(int index) { GameSettings_SetEditionValue(index); }

FontRecord *TextResource_GetFont(int index)
{
    if (index >= 0 && index < TEXTRESOURCE_FONT_SLOTS && s.fonts[index]) return s.fonts[index];
    return s.defaultFont;
}

FontRecord *TextResource_GetDefaultFont() { return s.defaultFont; }

void TextResource_SetDefaultFont(const char *name)
{
    if (FeFontEntry *e = FeFont_Find(name)) s.defaultFont = e->font;
}

void TextResource_LoadToolTables()
{
    for (int i = 0; i < 2; ++i) {
        // A repeated call replaces the tables, so the earlier ones are freed first.
        Heap_FreeIfNotNull(s.toolTables[i]);
        uint32_t size = 0;
        s.toolTables[i] = FileTable_LoadFileHigh(kToolTableIds[i], &size);
    }
    s.toolTablesLoaded = 1;
}

int TextResource_ToolTablesLoaded() { return s.toolTablesLoaded; }

namespace {

// Width of [start, end) measured on its own.
float SpanWidth(FontRecord *font, char *start, char *end)
{
    // The span is ended in place by a temporary terminator, so the text must be writable; the
    // character is put back before returning.
    char kept = *end;
    *end = 0;
    float w = Font_GetStringWidth(font, start, nullptr);
    *end = kept;
    return w;
}

} // namespace

int32_t TextResource_WrapText(char *buffer, const char *text, float width, FontRecord *font, int32_t capacity)
{
    if (!buffer) return 0;
    // The copy needs room for its terminator as well.
    if (!text || !font || !(width > 0) || capacity <= 0 || std::strlen(text) >= (size_t)capacity) {
        buffer[0] = 0;
        return 0;
    }
    // Each break later replaces one space, so the length checked above does not grow.
    std::memcpy(buffer, text, std::strlen(text) + 1);
    char *line = buffer;
    int32_t breaks = 0;
    // Only the text after the last break is measured; a text that fits from the start gets no
    // breaks.
    while (*line && Font_GetStringWidth(font, line, nullptr) > width) {
        char *p = line + 1;
        while (*p && !(*p == ' ' && SpanWidth(font, line, p) >= width)) ++p;
        while (p > line && *p != ' ') --p;
        if (p == line) break; // one word wider than the line
        *p = '\n';
        ++breaks;
        line = p + 1;
    }
    return breaks;
}
