// The custom team slot: play the saved custom team (asking first whether to
// go on with its competition in progress), create one in an empty slot, or
// delete the saved one. A storage device lost while it shows sends the user
// back to the device choice.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int NWCSTGAME_POPUP_DELETE = 34;
constexpr int NWCSTGAME_POPUP_CAREER = 35;
constexpr int NWCSTGAME_ANSWER_YES = 1;
constexpr int NWCSTGAME_ANSWER_NO = 2;
// The team rows the script holds (custom slot 0 only).
constexpr int NWCSTGAME_ROWS = 1;
constexpr float NWCSTGAME_POPUP_X = 320.0f;
constexpr float NWCSTGAME_POPUP_Y = 240.0f;

void NwCstGame_Bind(Screen *screen);
void NwCstGame_OnEnter(Screen *screen);
int NwCstGame_FilterInput(Screen *screen, int port, int code);
void NwCstGame_OnPopupResult(Screen *screen, int id, int answer);
void NwCstGame_OnUpdate(Screen *screen);
// Row i (0..3): selects custom team -i - 2, then creates it, asks about its
// competition in progress ("CUST_TOURN_LOAD") or goes to the career hub.
void NwCstGame_OnSelect(int row);
void NwCstGame_OnRow(SelectableButton *button);
void NwCstGame_OnDelete(SelectableButton *button);
// 1 when custom team `teamId` is in use (saved by the team editor).
int NwCstGame_IsInUse(int32_t teamId);
// The team slot code remembered for the competition question (3 + row).
int NwCstGame_GetRememberedSlot();
