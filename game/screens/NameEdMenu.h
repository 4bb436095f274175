// The name-editor menu: three buttons that open the data editor to rename
// competitions, clubs or players.
#pragma once

struct Screen;
struct SelectableButton;

constexpr int NAMEEDMENU_POPUP_LEAVE = 1;
constexpr int NAMEEDMENU_ANSWER_YES = 1;

void NameEdMenu_Bind(Screen *screen);
// The header's title box and the three buttons take the section's colour.
void NameEdMenu_OnEnter(Screen *screen);
// Back (5): UI sound 7 and the menu is popped (consumed); others pass (1).
int NameEdMenu_FilterInput(Screen *screen, int port, int code);
void NameEdMenu_OnPopupResult(Screen *screen, int id, int answer);
// "TeamNames" opens the editor in mode 1, "CompNames" in mode 0,
// "PlayerNames" in mode 2; the list panels get the mode's list mode.
void NameEdMenu_OnButton(SelectableButton *button);
