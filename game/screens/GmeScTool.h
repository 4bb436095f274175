// The developer score-entry screen: a fixture's result picked from two lists
// of scores (0 to 99) instead of playing the match; the result goes into the
// competition and on to the result screen as if the match had been played.
#pragma once
#include <cstdint>

struct Screen;

constexpr int GMESCTOOL_SCORES = 100;
constexpr int GMESCTOOL_SCORE_CHARS = 4; // "%3d" and its terminator
constexpr int GMESCTOOL_POPUP_LEAVE = 8;
constexpr int GMESCTOOL_ANSWER_YES = 1;
constexpr int GMESCTOOL_MUSIC_TRACK = 1;

// The match to enter: the fixture's clubs and two words handed on to the
// result screen (the first, the competition's origin, also tells the pause
// menu whether a concede goes back to the custom career).
struct GmeScToolMatch {
    int32_t homeId;
    int32_t awayId;
    int32_t origin;
    int32_t displayType;
};

// From the match launch.
void GmeScTool_SetMatch(const GmeScToolMatch *match);
const GmeScToolMatch *GmeScTool_GetMatch();
// The fixtures screen's competition origin: overwrites the match's origin.
void GmeScTool_SetCompetition(int32_t value);

// Installs the handlers and builds the 100 score texts.
void GmeScTool_Bind(Screen *screen);
// Both lists refilled with the scores, the clubs' names shown, the result
// screen's team gadgets hidden and its record given the match's two words.
void GmeScTool_OnEnter(Screen *screen);
// Select: the chosen scores go into the competition (when it has more than
// one group or a current round), then to the result screen, which is pushed.
// Back is consumed and does nothing. Other codes pass (1).
int GmeScTool_FilterInput(Screen *screen, int port, int code);
// Popup 8 answered 1 pops one screen.
void GmeScTool_OnPopupResult(Screen *screen, int id, int answer);
// Score text i ("%3d"), null outside 0..99.
const char *GmeScTool_GetScoreText(int score);
