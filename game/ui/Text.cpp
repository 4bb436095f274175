#include "game/ui/Text.h"

namespace {
int s_initialised;
}

void Text_Init() { s_initialised = 1; }
void Text_DeInit() { s_initialised = 0; }
int Text_IsInitialised() { return s_initialised; }
