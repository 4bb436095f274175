// The developer tweak screen: the tweak pages (the tuning variables the
// match modules register) as a list of page titles, and the items of the
// chosen page, each bound to its variable and stepped with left and right.
// Titles and items whose values differ from the loaded tweak snapshot are
// tinted. No screen script leads here.
#pragma once
#include <cstdint>

struct Gadget;
struct Screen;

constexpr int DEBUG_TITLE_ROWS = 17;
constexpr int DEBUG_BACK_ROW = 17;   // the eighteenth title row leaves
constexpr int DEBUG_ITEM_ROWS = 18;
constexpr int DEBUG_POPUP_SAVE = 16;
constexpr int DEBUG_ANSWER_YES = 1;
constexpr int DEBUG_INPUT_SAVE = 6;
constexpr int DEBUG_INPUT_LEAVE = 7;
constexpr float DEBUG_POPUP_X = 320.0f;
constexpr float DEBUG_POPUP_Y = 256.0f;
// Colours (ARGB).
constexpr uint32_t DEBUG_TITLE_CHANGED = 0xFF005000u;   // (0, 80, 0, 255)
constexpr uint32_t DEBUG_TITLE_PLAIN = 0xFF000000u;     // (0, 0, 0, 255)
constexpr uint32_t DEBUG_ITEM_CHANGED = 0xFF96FF96u;    // (150, 255, 150, 255)
constexpr uint32_t DEBUG_ITEM_PLAIN = 0xFF9696FFu;      // (150, 150, 255, 255)
constexpr uint32_t DEBUG_TITLE_HIGHLIGHT = 0xFFC8C8FFu;
constexpr uint32_t DEBUG_BACK_ROW_BOX = 0xFF00A000u;    // (0, 160, 0, 255)
constexpr uint32_t DEBUG_BACK_ROW_TEXT = 0xFFFFFFFFu;
constexpr int DEBUG_NO_PAGE = -1;

void Debug_Bind(Screen *screen);
void Debug_OnEnter(Screen *screen);
int Debug_FilterInput(Screen *screen, int port, int code);
// Popup 16 answered 1 hands the pages to the tweak saver.
void Debug_OnPopupResult(Screen *screen, int id, int answer);
// A title row chosen: the eighteenth leaves; another opens its page.
void Debug_ChoosePage(Gadget *title);
void Debug_FillTitles();
void Debug_FillItems();
// The arrows' steps (the page list moves by 17 titles, the items by one).
void Debug_ScrollTitles(int direction);
void Debug_ScrollItems(int direction);

// Observers.
int Debug_GetPage();
int Debug_GetPageScroll();
int Debug_GetPageScrollMax();
int Debug_GetItemScroll();
int Debug_GetItemScrollMax();
