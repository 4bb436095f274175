// The congratulation screen for a human champion: the winning club, the
// competition and its trophy; "CONTINUE" counts a career trophy, ends the
// competition and goes on to what winning it grants (an unlock or a
// player's upgrade) or, when there is nothing left to grant, back to the
// main menu.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int32_t CONGRATS_ORIGIN_CAREER = 1;
constexpr int32_t CONGRATS_DISPLAY_UNLOCK = 1;
constexpr uint32_t CONGRATS_TEXT_COLOUR = 0x99FFFFFFu; // white at alpha 153
constexpr float CONGRATS_CONTINUE_X = 300.0f;
constexpr int CONGRATS_BAR_CONTINUE = 1;
constexpr int CONGRATS_POPUP_LEAVE = 1;
constexpr int CONGRATS_NAME_CHARS = 48;
// The custom team record's trophy counters: one per career competition
// entry of each country, then the custom cups.
constexpr uint32_t CONGRATS_TROPHY_COUNTERS = 3236;
constexpr int CONGRATS_CUSTOM_CUP_COUNTER = 45;

void Congrats_SetWinner(int32_t clubId);
int32_t Congrats_GetWinner();
void Congrats_SetOrigin(int32_t origin);
int32_t Congrats_GetOrigin();

void Congrats_Bind(Screen *screen);
void Congrats_OnEnter(Screen *screen);
// Back is consumed; select continues.
int Congrats_FilterInput(Screen *screen, int port, int code);
void Congrats_OnPopupResult(Screen *screen, int id, int answer);
void Congrats_Continue(SelectableButton *button);
// Adds a career win to a custom team record: the prize's career entry's
// counter, or for no prize the custom cups'; other prizes count nowhere.
void Congrats_CountTrophy(uint8_t *team, int32_t prize);
// What the screen stored on entry.
int32_t Congrats_GetDisplayType();
int32_t Congrats_GetPrizeId();
