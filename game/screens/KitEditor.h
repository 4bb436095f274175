// Stands in for the kit editor until it is built: the mode the custom team
// editor and the career hub set before they open it.
#pragma once

enum KitEditorMode : int { KITEDITOR_MODE_TEAM = 0, KITEDITOR_MODE_CAREER = 1 };

void KitEditor_SetMode(int mode);
int KitEditor_GetMode();
