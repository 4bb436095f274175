#include "game/screens/KitEditor.h"

namespace {
int s_mode = KITEDITOR_MODE_TEAM;
}

void KitEditor_SetMode(int mode) { s_mode = mode; }
int KitEditor_GetMode() { return s_mode; }
