#include "game/characters/ManAnim.h"

int ManAnim_GetAnimId(const Man *) { return -1; }
float ManAnim_GetElapsed(const Man *) { return 0.0f; }
float ManAnim_GetFrame(const Man *) { return 0.0f; }
