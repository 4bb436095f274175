#include "game/characters/ManBlend.h"

void ManBlend_UpdateAll() {}

void ManBlend_ApplyToShape(void *, int) {}
void ManBlend_ApplyToModel(void *, void *) {}
