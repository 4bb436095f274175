// The pause menu over the frozen match: the minute, the score, both clubs
// with their shirts, and "Continue", "Replay" (friendlies only), "Concede"
// and "Options". Only the port that paused drives it; it keeps that port
// for the other screens over the paused match.
#pragma once
#include <cstdint>

struct Screen;
struct Panel;
struct SelectableButton;

constexpr int PAUSEMEN_POPUP_CONCEDE = 10;
constexpr int PAUSEMEN_POPUP_REPLAY = 11;
constexpr int PAUSEMEN_ANSWER_YES = 1;
constexpr int PAUSEMEN_MINUTE_CHARS = 10;
constexpr int PAUSEMEN_SCORE_CHARS = 40;
constexpr int PAUSEMEN_PORTS = 4;
// Popups sit at the middle of the layout space.
constexpr float PAUSEMEN_POPUP_X = 320.0f;
constexpr float PAUSEMEN_POPUP_Y = 256.0f;
// The button pitch is a button's height and this gap; the back box sits
// this much above its scripted place, its shadow this much taller.
constexpr float PAUSEMEN_BUTTON_GAP = 8.0f;
constexpr float PAUSEMEN_TABLE_RAISE = 12.0f;
constexpr float PAUSEMEN_SHADOW_EXTRA = 32.0f;
// The competition kind that offers "Replay".
constexpr int PAUSEMEN_KIND_FRIENDLY = 0;
// Club names and shirts move out by a side's goals (up to 9, up to 99, more).
constexpr float PAUSEMEN_NAME_OFFSETS[3] = {0.0f, 15.0f, 35.0f};
constexpr float PAUSEMEN_TEAM1_X = 70.0f, PAUSEMEN_KIT1_X = 235.0f;
constexpr float PAUSEMEN_TEAM2_X = 570.0f, PAUSEMEN_KIT2_X = 375.0f;

// Installs the handlers and takes the buttons, panels and the scripted
// geometry once.
void PauseMen_Bind(Screen *screen);
// On entry and on every return: the pausing port's panel, minute, score,
// clubs and shirts, and the buttons laid out for the competition kind.
void PauseMen_OnEnter(Screen *screen);
// Back (5) from the pausing port resumes the match; other ports act on
// nothing. 1 lets the default navigation have the code.
int PauseMen_FilterInput(Screen *screen, int port, int code);
// Popup 10 answered 1 concedes the match, popup 11 answered 1 plays it
// again from the start; anything else leaves the menu as it was.
void PauseMen_OnPopupResult(Screen *screen, int id, int answer);
void PauseMen_OnContinue(SelectableButton *button);
void PauseMen_OnReplay(SelectableButton *button);
void PauseMen_OnConcede(SelectableButton *button);
void PauseMen_OnOptions(SelectableButton *button);
// The back key's way out: the cutscenes back, the match resumed, the menu
// popped.
void PauseMen_Resume();
// Clears every port's panel of the screen, then gives the panel to the port
// (ports outside 0 to 3 get none).
void PauseMen_SetPortPanel(Screen *screen, Panel *panel, int port);
// Moves the side's club name and shirt out by its goals.
void PauseMen_PlaceTeamNames(int side, int goals);
float PauseMen_GetNameOffset(int goals);
// Stops and restores the buttons and boxes for the competition kind.
void PauseMen_LayoutButtons();
// Both shirts in their teams' colours and designs.
void PauseMen_SetKitIcons();
// The shirt frame shown for a side (0 without a kit record).
int PauseMen_GetKitFrame(int side);

// The port that paused the match (from the pause notice).
void PauseMen_SetFlag(int port);
int PauseMen_GetFlag();
int PauseMen_GetPort();
// 1 when the pause unloaded the cutscene archive.
void PauseMen_SetResult(int value);
int PauseMen_GetResult();
// The origin of the match (1: a custom-team career) for the way out.
void PauseMen_SetReturnToCareer(int origin);
int PauseMen_GetReturnToCareer();

// The data editor's player-name list (its panel module, NameEdit): the
// club's 16 names into the boxes, and every box reloading its edit text.
void PauseMen_FillPlayerNames(int32_t club);
void PauseMen_ClearPlayerNames();
