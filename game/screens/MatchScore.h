// The result screen after a match: the fixture's score and both teams'
// scorers with their minutes; "CONTINUE" leads back to the menus, to the
// league table or cup results, or to the controller choice for the round's
// next human fixture.
#pragma once
#include <cstdint>

struct Screen;
struct Panel;
struct SelectableButton;

constexpr int MATCHSCORE_TITLE_CHARS = 32;
constexpr int MATCHSCORE_SCORERS = 32;       // entries (and events) per list
constexpr int MATCHSCORE_SURNAME_CHARS = 16; // with its terminator
constexpr int MATCHSCORE_MINUTES = 16;       // minutes per entry
constexpr int MATCHSCORE_LINES = 64;
constexpr int MATCHSCORE_LINE_CHARS = 48;
// A scorer line stops before passing these lengths.
constexpr int MATCHSCORE_LINE_MINUTES_MAX = 46;
constexpr int MATCHSCORE_LINE_PENALTY_MAX = 42;
constexpr int MATCHSCORE_LINE_OWN_GOAL_MAX = 41;
// A scorer panel's "Scorers" gadgets and the rows they flow into.
constexpr int MATCHSCORE_PANEL_GADGETS = 16;
constexpr int MATCHSCORE_ROWS = 5;
constexpr float MATCHSCORE_ROW_LIMIT = 620.0f;
constexpr float MATCHSCORE_ROW_GAP = 16.0f;
constexpr float MATCHSCORE_SCREEN_WIDTH = 640.0f;
constexpr float MATCHSCORE_CONTINUE_X = 300.0f;
constexpr int MATCHSCORE_POPUP_LEAVE = 1;
constexpr int MATCHSCORE_ORIGIN_CAREER = 1;
constexpr int MATCHSCORE_BAR_CONTINUE = 1;

// A fixture event's 16 bits.
constexpr uint32_t MATCHSCORE_EVENT_MINUTE_MASK = 0x7F;
constexpr int MATCHSCORE_EVENT_SIDE_SHIFT = 7;
constexpr int MATCHSCORE_EVENT_KIND_SHIFT = 8;
constexpr uint32_t MATCHSCORE_EVENT_KIND_MASK = 0xF;
constexpr int MATCHSCORE_EVENT_SLOT_SHIFT = 12;

struct MatchScoreRecord {
    Screen *screen;
    char title[MATCHSCORE_TITLE_CHARS];
    int32_t origin; // 1 custom-team career
    int32_t displayType;
};

struct MatchScorer {
    int32_t playerId; // -1 ends a list
    char surname[MATCHSCORE_SURNAME_CHARS];
    int32_t goals;
    int32_t minuteCount;
    int32_t minutes[MATCHSCORE_MINUTES];
    uint8_t penalty[MATCHSCORE_MINUTES];
    uint8_t ownGoal; // scored for this side by a player of the other
};

struct MatchScorerList {
    MatchScorer entries[MATCHSCORE_SCORERS];
    int32_t count;
};

// Installs the handlers and keeps the screen.
void MatchScore_Bind(Screen *screen);
void MatchScore_OnEnter(Screen *screen);
// Back (5) is consumed (0); other codes pass (1).
int MatchScore_InputFilter(Screen *screen, int port, int code);
// Popup 1 answered 1 pops the screen.
void MatchScore_OnPopupResult(Screen *screen, int id, int answer);
// Shows "CONTINUE" once the match has handed over to the menus.
void MatchScore_OnFrame(Screen *screen);
void MatchScore_Continue(SelectableButton *button);
// 1 once the render state has reached the menus over the match.
int MatchScore_IsReady();

// The record's origin.
void MatchScore_SetCompetition(int32_t origin);
// The goals the score-entry tool writes into the fixture when it is armed.
void MatchScore_SetEnteredScore(int32_t home, int32_t away);
MatchScoreRecord *MatchScore_GetRecord();
void MatchScore_SetRecord(const MatchScoreRecord *record);

// Both sides' scorers from the fixture's events; 1 when the match went to
// a shoot-out (the lists then hold the scored kicks only). Empty lists for
// a null fixture.
int MatchScore_BuildScorerLists(const uint8_t *fixture, MatchScorerList *home, MatchScorerList *away);
// The lists of the last entry (side 0 home, 1 away); null outside.
const MatchScorerList *MatchScore_GetScorers(int side);
// One entry's line: the surname, then (outside a shoot-out) its minutes
// with the penalty and own-goal marks as far as the line allows.
void MatchScore_FormatScorerLine(const MatchScorer *scorer, int shootout, char out[MATCHSCORE_LINE_CHARS]);
// Rows for gadgets of these widths: each row index (-1 hidden) and x, the
// rows centred on the screen.
void MatchScore_FlowRows(const float *widths, int count, int *outRow, float *outX);
// The row's y on the home (side 0) or away panel.
float MatchScore_GetRowY(int side, int row);
// Fills the panel's "Scorers" gadgets with the list; the number of lines.
int MatchScore_FillScorerPanel(Panel *panel, const MatchScorerList *list, int side, int shootout);
