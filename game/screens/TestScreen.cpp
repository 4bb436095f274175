#include "game/screens/TestScreen.h"

namespace {
int s_menuMode;
} // namespace

int TestScreen_GetMenuMode() { return s_menuMode; }
void TestScreen_SetMenuMode(int mode) { s_menuMode = mode; }
