// A plain menu screen of do-it-yourself choices: its buttons and where they
// lead are all in its script.
#pragma once

struct Screen;

constexpr int DIYCOMP_POPUP_LEAVE = 1;

void DIYComp_Bind(Screen *screen);
void DIYComp_OnEnter(Screen *screen);
// Select (4) plays the press sound and goes on as usual; back (5) pops the
// screen with the back sound.
int DIYComp_FilterInput(Screen *screen, int port, int code);
void DIYComp_OnPopupResult(Screen *screen, int id, int answer);
