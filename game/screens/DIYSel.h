// The do-it-yourself competition kind choice: a league, a cup or a
// tournament, each button opening its rules screen (its script's branch)
// with the custom-career flag passed on. In custom mode the title takes the
// career colour.
#pragma once

struct Screen;
struct SelectableButton;

constexpr int DIYSEL_POPUP_LEAVE = 1;

void DIYSel_SetCustom(int custom);
int DIYSel_GetCustom();
void DIYSel_Bind(Screen *screen);
void DIYSel_OnEnter(Screen *screen);
// Back (5) pops the screen with the back sound; the rest is navigation.
int DIYSel_FilterInput(Screen *screen, int port, int code);
void DIYSel_OnPopupResult(Screen *screen, int id, int answer);
