// The statistics screen over the suspended match at the breaks and at the
// end: eight bars for the two teams, the score and the share of play in each
// third of the pitch. Its "CONTINUE" resumes the match in a competition; in
// a friendly it first asks whether to play the match again.
#pragma once

struct Screen;
struct Panel;
struct SelectableButton;

constexpr int MATCHSTATS_PANELS = 8;
constexpr int MATCHSTATS_CONTINUE_DELAY = 240; // frames
constexpr int MATCHSTATS_POPUP_REPLAY = 11;
constexpr int MATCHSTATS_VALUE_CHARS = 16;
constexpr int MATCHSTATS_SCORE_CHARS = 48;
constexpr int MATCHSTATS_PICTURE_BASE_MAX = 29;
constexpr int MATCHSTATS_BAR_CONTINUE = 0;
constexpr float MATCHSTATS_CONTINUE_X = 300.0f;
constexpr float MATCHSTATS_CONTINUE_DROP = 25.0f;
constexpr float MATCHSTATS_CARD_SCALE = 0.6f;
constexpr float MATCHSTATS_TEAM_GAP = 4.0f;
constexpr float MATCHSTATS_NO_BACKGROUND_WIDTH = 640.0f;
constexpr int MATCHSTATS_DISPLAY_FRIENDLY = 0;
// The restart kind of a corner and the infringement kinds counted.
constexpr int MATCHSTATS_RESTART_CORNER = 3;
constexpr int MATCHSTATS_INFRINGEMENT_FOUL = 0;
constexpr int MATCHSTATS_INFRINGEMENT_OFFSIDE = 1;

enum MatchStatsPanel : int {
    MATCHSTATS_POSSESSION = 0,
    MATCHSTATS_SHOTS_ATTEMPTED,
    MATCHSTATS_SHOTS_ON_TARGET,
    MATCHSTATS_CORNERS_WON,
    MATCHSTATS_OFFSIDES_AGAINST,
    MATCHSTATS_FOULS_AGAINST,
    MATCHSTATS_YELLOW_CARDS,
    MATCHSTATS_RED_CARDS,
};

// Installs the handlers, keeps the screen and prepares the eight panels.
void MatchStats_Bind(Screen *screen);
void MatchStats_OnEnter(Screen *screen);
// Back (5) is consumed (0); other codes pass (1).
int MatchStats_InputFilter(Screen *screen, int port, int code);
// Popup 11: answer 1 restarts the match, any other resumes it.
void MatchStats_OnPopupResult(Screen *screen, int id, int answer);
void MatchStats_OnFrame(Screen *screen);
void MatchStats_OnContinue(SelectableButton *button);
// Scales the statistics panel's `PicL` and `PicR` by sx in width and sy in
// height.
void MatchStats_ScalePictures(Panel *panel, float sx, float sy);
// The panel of that name when its template is "StatsPnl", else null.
Panel *MatchStats_FindStatsPanel(Screen *screen, const char *name);
// Fills a statistics panel: pictures "<base>L"/"<base>R", label, the two
// values and the bar (home's share of the base width; half when both 0).
void MatchStats_FillPanel(Panel *panel, int which, int home, int away);
// The bar's inner width for these values.
float MatchStats_BarWidth(float baseWidth, int home, int away);
// Frames left before "CONTINUE" answers.
int MatchStats_GetContinueDelay();
