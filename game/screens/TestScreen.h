// Stands in for the main menu screen until it is built: only its mode word
// is kept (1 hides the main menu's gadgets while loading, 0 normal).
#pragma once

int TestScreen_GetMenuMode();
void TestScreen_SetMenuMode(int mode);
