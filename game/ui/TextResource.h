// Text resources: the current language of the game's texts (its string
// tables are loaded through the front end's loader), the fonts that code
// outside the script-described front end draws with, and wrapping text to
// a width.
#pragma once
#include <cstdint>

struct FontRecord;

enum { TEXTRESOURCE_FONT_SLOTS = 7 };

// Loads the front-end fonts, makes "SwissLi_13" the default font, clears
// font slot 6 and sets initialised.
void TextResource_Init();
void TextResource_DeInit();
int TextResource_IsInitialised();
// Language 0 English, 1 French, 2 Italian, 3 Spanish, 4 German; -1 counts as
// 0, and the game settings keep any other value as 0. 0 when it is current
// with its strings loaded already; else loads that language's string tables
// and answers 1.
int32_t TextResource_SetLanguage(int32_t language);
int32_t TextResource_GetLanguage();
// The start-up step that stores the speech language (nothing here).
void TextResource_LanguageSet();
// Stores the speech language (an index 0..6) in the game settings.
void TextResource_LanguageSet(int index);

// The font in slot `index`, or the default font for an empty slot or an
// index outside 0..6.
FontRecord *TextResource_GetFont(int index);
FontRecord *TextResource_GetDefaultFont();
// Makes the named front-end font the default; an unknown name keeps the
// previous one.
void TextResource_SetDefaultFont(const char *name);
// Loads "tools\Language.big" and "worlddat\ClubNm.big" whole (not used by
// the game).
void TextResource_LoadToolTables();
int TextResource_ToolTablesLoaded();

// Copies text into buffer and turns spaces into line breaks until no line
// is wider than width; answers the breaks made. A null buffer, text or
// font, a width not above 0 or a capacity without room for the text and
// its terminator give an empty buffer (when there is one) and 0. A single
// word wider than the width stops the wrapping there.
int32_t TextResource_WrapText(char *buffer, const char *text, float width, FontRecord *font, int32_t capacity);
