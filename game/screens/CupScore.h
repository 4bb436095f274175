// The results of the round just played in a cup or tournament, with
// aggregates for second legs and a "(P)" mark for ties won on penalties;
// "CONTINUE" goes on to the next fixtures, or ends the competition with
// congratulations, commiserations or quietly.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int CUPSCORE_ROWS = 12;
constexpr int CUPSCORE_MAX_HUMANS = 32;
constexpr int CUPSCORE_SCORE_CHARS = 24;
constexpr float CUPSCORE_ROW_SHIFT = 8.0f;
constexpr float CUPSCORE_UP_X = 220.0f, CUPSCORE_UP_Y = -140.0f;
constexpr float CUPSCORE_DOWN_X = 220.0f, CUPSCORE_DOWN_Y = 110.0f;
constexpr float CUPSCORE_CONTINUE_X = 300.0f;
constexpr int CUPSCORE_BAR_CONTINUE = 1;

void CupScore_SetOrigin(int32_t origin);

void CupScore_Bind(Screen *screen);
// Also the resume handler.
void CupScore_OnEnter(Screen *screen);
// Back (5) is consumed and does nothing; others pass.
int CupScore_FilterInput(Screen *screen, int port, int code);
void CupScore_OnPopupResult(Screen *screen, int id, int answer);
void CupScore_OnFrame(Screen *screen);
void CupScore_ShowResults();
void CupScore_ScrollUp(SelectableButton *button);
void CupScore_ScrollDown(SelectableButton *button);
void CupScore_OnContinue(SelectableButton *button);
// A side's score text: goals, the aggregate for a two-legged second leg,
// the penalty mark when that side won on penalties; the away side's
// aggregate form keeps a trailing blank.
void CupScore_FormatScore(char out[CUPSCORE_SCORE_CHARS], int side, int goals, int aggregate, int secondLeg,
                          int wonOnPenalties);
int CupScore_GetResultCount();
int CupScore_GetScrollMax();
