// The custom career's choice of the next game for the selected custom team:
// a friendly, a preset competition or a do-it-yourself competition, each
// opened in custom mode (the screen named by the button's script branch).
#pragma once

struct Screen;
struct SelectableButton;

// Menu sections whose first colours the three buttons take.
constexpr int CUSTOMSEL_FRIENDLY_SECTION = 0;
constexpr int CUSTOMSEL_PRESET_SECTION = 1;
constexpr int CUSTOMSEL_DIY_SECTION = 2;
constexpr int CUSTOMSEL_FRIENDLY_MODE = 2;
constexpr int CUSTOMSEL_PRESET_MODE = 1;

void CustomSel_Bind(Screen *screen);
void CustomSel_OnEnter(Screen *screen);
// Back (5): back sound and pop; other codes pass.
int CustomSel_FilterInput(Screen *screen, int port, int code);
void CustomSel_OnPopupResult(Screen *screen, int id, int answer);
void CustomSel_OnFriendly(SelectableButton *button);
void CustomSel_OnPreset(SelectableButton *button);
void CustomSel_OnDiy(SelectableButton *button);
