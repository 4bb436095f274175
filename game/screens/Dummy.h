// The in-match overlay: the screen at the bottom of the stack while a match
// runs. It shows the clock and score (an always-on bar, or larger panels
// while the ball is dead), the scorers under the score, the end-of-period
// box, the pop-ups for cards, injuries and offside and the two management
// request markers, and hands over to the replay controls, the shoot-out
// board and the in-match squad screen when their moment comes.
#pragma once
#include <cstdint>

struct Screen;
struct Panel;
struct GoalEntry;

// The score display option.
enum DummyScoreDisplay : int {
    DUMMY_SCORE_ALWAYS_ON = 0,
    DUMMY_SCORE_DEADBALLS = 1,
};
// A side's incident.
enum DummyIncident : int {
    DUMMY_INCIDENT_YELLOW = 0,
    DUMMY_INCIDENT_RED = 1,
    DUMMY_INCIDENT_OFFSIDE = 2,
    DUMMY_INCIDENT_INJURY = 3,
    DUMMY_INCIDENT_NONE = 4,
};
// The end-of-period box's kinds; none shown yet.
enum DummyPeriodEnd : int {
    DUMMY_PERIOD_NONE = -1,
    DUMMY_PERIOD_HALF_TIME = 0,
    DUMMY_PERIOD_FULL_TIME = 1,
    DUMMY_PERIOD_EXTRA_FIRST = 2,
    DUMMY_PERIOD_EXTRA_SECOND = 3,
};
// The top-level game states the overlay looks at.
constexpr int DUMMY_GAMESTATE_FRONT_END_OVER_MATCH = 1;
constexpr int DUMMY_GAMESTATE_MATCH_RUNNING = 2;
// Presentation scenes of the incident pop-ups, and the step kind that
// keeps the score panels away.
constexpr int DUMMY_SCENE_BOOKING = 16;
constexpr int DUMMY_SCENE_OFFSIDE = 17;
constexpr int DUMMY_SCENE_CLEAR = 19;
constexpr int DUMMY_STEP_NO_SCORE = 6;
// The match action that lets a side's requesting port take back its
// request while the match waits.
constexpr int DUMMY_ACTION_MANAGEMENT = 5;

constexpr int DUMMY_GOALS = 100;            // goals per side considered
constexpr int DUMMY_SCORER_LINES = 20;      // lines per side
constexpr int DUMMY_SCORER_LINE_CHARS = 100;
constexpr float DUMMY_LINE_RAISE = 17.0f;   // the score panel rises per line
constexpr uint64_t DUMMY_SCORE_PANEL_MS = 5000;
constexpr float DUMMY_FADE_RATE = 8.0f;
constexpr int DUMMY_TEXT_CHARS = 64;
// Extra-time boxes are larger.
constexpr float DUMMY_EXTRA_BOX_HEIGHT = 35.0f;
constexpr float DUMMY_EXTRA_BOX_WIDTH = 22.0f;
constexpr float DUMMY_EXTRA_LEFT_SHIFT = 11.0f;
constexpr float DUMMY_EXTRA_RIGHT_SHIFT = 22.0f;
constexpr float DUMMY_BIG_FULL_TIME_HEIGHT = 50.0f;
constexpr float DUMMY_BIG_EXTRA_TIME_HEIGHT = 80.0f;
// Languages of the two-part box (English; German for half time only).
constexpr int DUMMY_LANGUAGE_ENGLISH = 0;
constexpr int DUMMY_LANGUAGE_GERMAN = 4;
// Score panel name offsets by a side's goals (up to 9, up to 99, more).
constexpr float DUMMY_NAME_OFFSETS[3] = {0.0f, 15.0f, 35.0f};
constexpr int DUMMY_KEY_LEFT_SHIFT = 42;
constexpr int DUMMY_KEY_RIGHT_SHIFT = 54;
constexpr float DUMMY_TEAM1_X = 70.0f, DUMMY_KIT1_X = 235.0f;
constexpr float DUMMY_TEAM2_X = 570.0f, DUMMY_KIT2_X = 375.0f;

// Installs the handlers, finds the panels and remembers their geometry.
void Dummy_Bind(Screen *screen);
void Dummy_OnEnter(Screen *screen);
// Back (5) is consumed and does nothing; other codes pass (1).
int Dummy_InputFilter(Screen *screen, int port, int code);
void Dummy_OnFrame(Screen *screen);
// The management watch (before the screen's top layer is drawn).
void Dummy_RunManagementWatch(Screen *screen);

// The overlay screen's state word; 1 while the match statistics screen
// covers the match (the overlay then updates nothing and the pause check is
// skipped).
void Dummy_SetState(int value);
int Dummy_GetState();
// A port's management action: the port's match-info entry kind selects the
// side (0 home, 1 away; ports without an entry and other kinds are ignored).
// A raised request of that side is cleared; otherwise, unless a replay is
// active, the side's request is raised by the port.
void Dummy_ToggleSideMarker(int port);
// The port that raised the side's management request; -1 when none.
int Dummy_GetManagementRequest(int side);
// 1 while the in-match squad screen the overlay opened is up.
int Dummy_IsManagementOpen();

// An incident of the side's man in that slot (DummyIncident).
void Dummy_SetIncident(int kind, int team, int slot);
// The last incident's kind, team and slot; 0 when there has been none.
int Dummy_GetLastIncident(int *outKind, int *outTeam, int *outSlot);
// The side's pending incident kind (4 none) and slot.
int Dummy_GetIncidentKind(int side);

// The clock and score texts under the display option.
void Dummy_FormatTime(int display, char out[DUMMY_TEXT_CHARS]);
void Dummy_FormatScore(int display, char out[DUMMY_TEXT_CHARS]);
// The time text of these minutes and seconds.
void Dummy_FormatClock(int display, int minutes, int seconds, char out[DUMMY_TEXT_CHARS]);
// The side's scorer lines from the match's goals; the line count.
int Dummy_BuildScorerLines(int side, char lines[DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS]);
// The lines of these goals (match-player records and minutes): one line per
// scorer in the order of his first goal, with the penalty and own-goal
// marks, each under 100 characters; at most 20. The line count.
int Dummy_FormatScorerLines(const GoalEntry *goals, int count, char lines[DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS]);
// Both sides' lines for these goals, made again only when the goals
// differ from the last call's; the larger line count.
int Dummy_UpdateScorerLines(const GoalEntry *const goals[2], const int counts[2]);
// A line of the last update; null outside.
const char *Dummy_GetScorerLine(int side, int line);
// The score panel's y for that many scorer lines (17 units a line up).
float Dummy_GetScorePanelY(int lines);
// The period end that applies now, or DUMMY_PERIOD_NONE.
int Dummy_GetPeriodEnd();
// Shows the end-of-period box of that kind (once per kind).
void Dummy_ShowPeriodBox(int kind);
int Dummy_GetShownPeriodBox(); // the kind shown, DUMMY_PERIOD_NONE
// The incident pop-up of that scene.
void Dummy_RunPopup(int scene);
int Dummy_IsPopupShown();
// The shirt frame shown for a side (0 without a kit record).
int Dummy_GetKitFrame(int side);
// 1 once when a user replay has started (ended) since the last note.
int Dummy_HasUserReplayStarted();
int Dummy_HasUserReplayEnded();
// 1 in the penalty shoot-out period.
int Dummy_IsShootoutPeriod();
// Hides the end-of-period box at once.
void Dummy_HidePeriodBox();
// 1 when the score panel's timing started more than that many seconds ago.
int Dummy_IsScorePanelOlderThan(int seconds);
// The score panel's y for that many scorer lines.
void Dummy_SetScorePanelLines(int lines);
// Port 0 starts a user replay while either shift key is held; 1 when asked.
int Dummy_CheckReplayKey();
// The score panel's name offset for a side's goals.
float Dummy_GetNameOffset(int goals);
