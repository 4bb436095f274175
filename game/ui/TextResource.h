// Text resources, string tables and the language of the front end. The
// speech language is not kept yet (its step does nothing).
#pragma once
#include <cstdint>

// Start-up and shutdown of the text resources; the initialised flag is 1
// in between.
void TextResource_Init();
int TextResource_IsInitialised();
// Language 0 English, 1 French, 2 Italian, 3 Spanish, 4 German.
void TextResource_SetLanguage(int language);
int TextResource_GetLanguage();
// The start-up step that stores the speech language.
void TextResource_LanguageSet();
void TextResource_DeInit();

// The front end's string tables (0 GLOBAL, 1 FRONTEND, 2 PLATFORM) of the
// current language, from "frontend\strings\lang.big": the ".loc" members
// <prefix>GLOBAL, <prefix>FRONTEND and <prefix>PLATFORM (UTF-16 texts
// turned to Latin-1). A missing or damaged member leaves its table empty.
// Also makes the tables the engine's source of key texts.
void FeString_LoadTables();
// Empties the tables (the engine's key lookups then find nothing).
void FeString_FreeTables();
// The key's text (case-insensitive key) in table `table`, else in GLOBAL;
// null when in neither or the asked table is not loaded.
const char *FeString_Lookup(const char *key, int table);

struct FontRecord;
// Front-end font `index` (0 to 7) from "frontend\fonts.big" ("Font<n>.pcf"
// with its "Font<n>.dds" glyph page), loaded on first use; null when it is
// not in the data. Freed by TextResource_FreeFonts.
FontRecord *TextResource_GetFont(int index);
void TextResource_FreeFonts();

// The 28-bit name hash under which the front end compares screen, panel,
// gadget and sprite names (bytes taken as signed); "" hashes to 0.
int32_t FeString_Hash(const char *text);
