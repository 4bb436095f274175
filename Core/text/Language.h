// Language string names: so far only the language identifier the game gives at start-up.
#pragma once
#include <cstdint>

// Stores the identifier (the registry language, 0..6 or -1); nothing reads it
// in the game.
void Language_SetLanguageId(int32_t id);
int32_t Language_GetLanguageId();
