// The unlock screen after an ordinary competition is won: the picture and
// name of what the prize unlocks; "CONTINUE" grants it and offers to save
// the progress, warning once more when the player declines.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;
struct SaveFolderList;

constexpr int UNLOCK_SECTION = 1;
constexpr int UNLOCK_POPUP_SAVE = 39;
constexpr int UNLOCK_POPUP_NOSAVE = 40;
constexpr int UNLOCK_ANSWER_YES = 1;
constexpr int UNLOCK_ANSWER_NO = 2;
constexpr float UNLOCK_CONTINUE_X = 300.0f;
constexpr int UNLOCK_BAR_CONTINUE = 1;
constexpr float UNLOCK_POPUP_X = 320.0f, UNLOCK_POPUP_Y = 256.0f;

// The background picture of an unlock kind; null for the player kind and
// outside the kinds.
const char *Unlock_GetBackground(int32_t kind);

void Unlock_Bind(Screen *screen);
void Unlock_OnEnter(Screen *screen);
// Back is consumed; other codes pass.
int Unlock_FilterInput(Screen *screen, int port, int code);
void Unlock_OnPopupResult(Screen *screen, int id, int answer);
void Unlock_Continue(SelectableButton *button);
// The settings save's on-done: saves the settings, then leaves for the
// main menu.
void Unlock_SaveDone(int device, SaveFolderList *lists, int unused);
// The text key the screen shows ("" when the prize has no unlock).
const char *Unlock_GetTextKey();
