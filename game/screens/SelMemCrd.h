// The storage choice screen "SelMemCrd": one setting button that shows the
// save flow's device page title and device text, refreshed every frame, and
// forwards left, right, select and back to the device page's handlers.
#pragma once

struct Screen;
struct SettingButton;

void SelMemCrd_Bind(Screen *screen);
void SelMemCrd_OnEnter(Screen *screen);
void SelMemCrd_OnResume(Screen *screen);
void SelMemCrd_OnUpdate(Screen *screen);
int SelMemCrd_FilterInput(Screen *screen, int port, int code);
// Popup 41 ("LOAD_AUTOSAVE"): 1 loads the game here, then both answers go
// back to the main menu.
void SelMemCrd_OnPopupResult(Screen *screen, int id, int result);
void SelMemCrd_SetRefresh(int flag);
// The setting button's cycle flag (1 when another device can be chosen).
void SettingButton_SetCycleFlag(SettingButton *button, int value);
int SelMemCrd_GetCycleFlag();
