// Shown once when a cup or tournament starts: the competition's name and
// "CONTINUE", which opens the group tables or the fixtures.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int CUPINTRO_POPUP_LEAVE = 1;
constexpr float CUPINTRO_CONTINUE_X = 300.0f;
constexpr int CUPINTRO_BAR_CONTINUE = 1;
constexpr int CUPINTRO_NAME_CHARS = 64;

// Set by the selection screens before they push "CupIntro".
void CupIntro_SetGoToLeague(int32_t flag);
void CupIntro_SetCustom(int32_t flag);
void CupIntro_SetSection(int32_t section);

void CupIntro_Bind(Screen *screen);
void CupIntro_OnEnter(Screen *screen);
// Back (5) pops the screen and is consumed.
int CupIntro_FilterInput(Screen *screen, int port, int code);
void CupIntro_OnPopupResult(Screen *screen, int id, int answer);
void CupIntro_OnFrame(Screen *screen);
void CupIntro_OnContinue(SelectableButton *button);
