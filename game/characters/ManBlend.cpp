#include "game/characters/ManBlend.h"

void ManBlend_UpdateAll() {}
