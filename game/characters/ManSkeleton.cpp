#include "game/characters/ManSkeleton.h"

void ManSkeleton_Update(Man *) {}
