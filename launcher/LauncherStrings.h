// The launcher's string tables: the game's GLOBAL, FRONTEND and PLATFORM
// tables of one language from "frontend\strings\lang.big", held in fixed
// blocks and made the engine's source of key texts.
#pragma once
#include <cstdint>

// Decodes a ".loc" image (u32 count, then count keys and count texts as
// zero-terminated UTF-16, turned to Latin-1) into table 0..2. A damaged or
// oversized image leaves the table empty. The image's last unit is forced
// to end a string, so `data` is written.
void LauncherStrings_Decode(int table, uint8_t *data, uint32_t size);
// Loads the three tables with the file prefix ("eng", "fre", ...) from the
// archive; members that are missing leave their table empty. Installs the
// lookup. 1 when the archive opened.
int LauncherStrings_Load(const char *prefix);
// The key's text in the table, else in GLOBAL; null when in neither.
const char *LauncherStrings_Lookup(const char *key, int table);
// Empties the tables and removes the lookup.
void LauncherStrings_Free();
