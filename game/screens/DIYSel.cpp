#include "game/screens/DIYSel.h"

namespace {
int s_custom;
}

void DIYSel_SetCustom(int custom) { s_custom = custom; }
int DIYSel_GetCustom() { return s_custom; }
