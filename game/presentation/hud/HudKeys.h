// The keys the HUD's screens look their elements and texts up by in the
// layout file's scenes 11 to 14; the layout-file generator writes the same
// keys, so the two cannot drift apart.
#pragma once
#include <cstdint>

// Scene 14, in-play panels.
enum HudPlayKey : uint32_t {
    // Score bar (layers 10 main, 12 score, 13 detail, 14 stoppage tab, 16 its text).
    HUDKEY_SCORE_FRAME = 14000,
    HUDKEY_SCORE_HOME_NAME = 14001,
    HUDKEY_SCORE_AWAY_NAME = 14002,
    HUDKEY_SCORE_HOME = 14003,
    HUDKEY_SCORE_AWAY = 14004,
    HUDKEY_SCORE_DASH = 14005,
    HUDKEY_CLOCK_MINUTES = 14006,
    HUDKEY_CLOCK_COLON = 14007,
    HUDKEY_CLOCK_SECONDS = 14008,
    HUDKEY_STOPPAGE_TAB = 14009,
    HUDKEY_STOPPAGE_TEXT = 14010,
    HUDKEY_CLOCK_FRAME = 14011,
    // Team information, per team (+ team): focus name, number, power and
    // stamina fills (layers 22 and 23).
    HUDKEY_TEAM_NAME = 14020,
    HUDKEY_TEAM_NUMBER = 14022,
    HUDKEY_TEAM_FRAME = 14024,
    HUDKEY_TEAM_POWER = 14026,
    HUDKEY_TEAM_STAMINA = 14028,
    // Radar (layer 20): frame, 22 men's dots (home 0..10, away 11..21), ball.
    HUDKEY_RADAR_FRAME = 14040,
    HUDKEY_RADAR_DOT = 14041,
    HUDKEY_RADAR_BALL = 14063,
    // Player indicators (layer 24): per port 4 arrows (+ port x 4 + edge - 1)
    // and the port number text (+ port).
    HUDKEY_INDICATOR_ARROW = 14100,
    HUDKEY_INDICATOR_NUMBER = 14120,
    // Score bar in extra time (layer 11 main, 15 stoppage tab, 30 its text)
    // and in a two-legged tie (layer 17 frame, 18 the aggregate scores).
    HUDKEY_SCORE_ET_FRAME = 14130,
    HUDKEY_SCORE_ET_HOME_NAME = 14131,
    HUDKEY_SCORE_ET_AWAY_NAME = 14132,
    HUDKEY_SCORE_ET_SEPARATOR = 14133,
    HUDKEY_STOPPAGE_ET_TAB = 14134,
    HUDKEY_STOPPAGE_ET_TEXT = 14135,
    HUDKEY_AGGREGATE_FRAME = 14136,
    HUDKEY_AGGREGATE_HOME = 14137,
    HUDKEY_AGGREGATE_AWAY = 14138,
    // Team information's routine (per team, + team): caption (grown from
    // the panel edge element), icon.
    HUDKEY_TEAM_ROUTINE_CAPTION = 14140,
    HUDKEY_TEAM_ROUTINE_EDGE = 14142,
    HUDKEY_TEAM_ROUTINE_ICON = 14144,
    // Shoot-out tally (layer 1; 25 and 26 once decided): names, goals, six
    // markers per team (+ team x 6 + column).
    HUDKEY_TALLY_FRAME = 14150,
    HUDKEY_TALLY_HOME_NAME = 14151,
    HUDKEY_TALLY_AWAY_NAME = 14152,
    HUDKEY_TALLY_HOME_GOALS = 14153,
    HUDKEY_TALLY_AWAY_GOALS = 14154,
    HUDKEY_TALLY_DECIDED = 14155,
    HUDKEY_TALLY_DECIDED_TEXT = 14156,
    HUDKEY_TALLY_MARKER = 14160,
    // Substitution caption (layer 2).
    HUDKEY_SUB_FRAME = 14180,
    HUDKEY_SUB_NAME = 14181,
    HUDKEY_SUB_NUMBER = 14182,
    HUDKEY_SUB_ARROW = 14183,
    // Featured player (layer 3; the injury icons on layer 19).
    HUDKEY_FEATURED_FRAME = 14190,
    HUDKEY_FEATURED_NAME = 14191,
    HUDKEY_FEATURED_NUMBER = 14192,
    HUDKEY_FEATURED_INJURY = 14193, // + 0..1
    // Set-piece aiming (layer 4): the panel grown from its edge, frame, marker.
    HUDKEY_AIM_PANEL = 14200,
    HUDKEY_AIM_EDGE = 14201,
    HUDKEY_AIM_FRAME = 14202,
    HUDKEY_AIM_MARKER = 14203,
    // Statistics comparison (layer 5).
    HUDKEY_STATS_LABEL = 14210,
    HUDKEY_STATS_LEFT = 14211,
    HUDKEY_STATS_RIGHT = 14212,
    HUDKEY_STATS_BAR_LEFT = 14213,
    HUDKEY_STATS_BAR_RIGHT = 14214,
    // Latest-scores ticker (layer 21).
    HUDKEY_TICKER_TITLE = 14220,
    // Control-mode caption (layer 6).
    HUDKEY_CONTROL_FRAME = 14230,
    HUDKEY_CONTROL_TEXT = 14231,
};
constexpr int HUD_PLAY_TEAM_LAYER = 22;
constexpr int HUD_PLAY_RADAR_LAYER = 20;
constexpr int HUD_PLAY_INDICATOR_LAYER = 24;
constexpr int HUD_PLAY_SCORE_MAIN_LAYER = 10;
constexpr int HUD_PLAY_SCORE_LAYER = 12;
constexpr int HUD_PLAY_SCORE_DETAIL_LAYER = 13;
constexpr int HUD_PLAY_STOPPAGE_LAYER = 14;
constexpr int HUD_PLAY_STOPPAGE_DETAIL_LAYER = 16;
constexpr int HUD_PLAY_SCORE_MAIN_ET_LAYER = 11;
constexpr int HUD_PLAY_STOPPAGE_ET_LAYER = 15;
constexpr int HUD_PLAY_STOPPAGE_DETAIL_ET_LAYER = 30;
constexpr int HUD_PLAY_AGGREGATE_LAYER = 17;
constexpr int HUD_PLAY_AGGREGATE_DETAIL_LAYER = 18;
constexpr int HUD_PLAY_TALLY_LAYER = 1;
constexpr int HUD_PLAY_TALLY_DECIDED_LAYER = 25;
constexpr int HUD_PLAY_TALLY_DECIDED_TEXT_LAYER = 26;
constexpr int HUD_PLAY_SUB_LAYER = 2;
constexpr int HUD_PLAY_FEATURED_LAYER = 3;
constexpr int HUD_PLAY_FEATURED_ICON_LAYER = 19;
constexpr int HUD_PLAY_AIM_LAYER = 4;
constexpr int HUD_PLAY_STATS_LAYER = 5;
constexpr int HUD_PLAY_CONTROL_LAYER = 6;
constexpr int HUD_PLAY_TICKER_LAYER = 21;
constexpr int HUD_PLAY_TICKER_FADE_LAYER = 28;

// Scene 11, line-ups: the title (layers 8 and 9 slide, 7 fades) and the
// team sheet (layer 6 the list and its frame, 1 the header lines).
enum HudCutsceneKey : uint32_t {
    HUDKEY_TITLE_HOME = 11000,
    HUDKEY_TITLE_VS = 11001,
    HUDKEY_TITLE_AWAY = 11002,
    HUDKEY_TITLE_ROUND = 11003,
    HUDKEY_TITLE_STADIUM = 11004,
    HUDKEY_TITLE_BAR = 11005,
    HUDKEY_CONTINUE = 11006,
    HUDKEY_SHEET_TEAM = 11010,
    HUDKEY_SHEET_NAME = 11011,   // + row 0..15
    HUDKEY_SHEET_NUMBER = 11030, // + row 0..15
    HUDKEY_SHEET_FRAME = 11050,
};

// Scene 13, replay captions: letterbox bars (layers 1 and 2), caption,
// progress bar (layer 3), goal time (layers 4, 6, 7).
enum HudReplayKey : uint32_t {
    HUDKEY_LETTERBOX_TOP = 13000,
    HUDKEY_LETTERBOX_BOTTOM = 13001,
    HUDKEY_REPLAY_CAPTION = 13002,
    HUDKEY_PROGRESS_FILL = 13003,
    HUDKEY_PROGRESS_MARKER = 13004,
    HUDKEY_GOAL_TIME = 13005,
    HUDKEY_GOAL_TIME_SECOND = 13006,
    HUDKEY_GOAL_FRAME = 13007,
};

// Scene 12, result pages: header (layers 1 and 2), scorers (layer 4).
enum HudResultKey : uint32_t {
    HUDKEY_RESULT_HOME_NAME = 12000,
    HUDKEY_RESULT_AWAY_NAME = 12001,
    HUDKEY_RESULT_HOME_SCORE = 12002,
    HUDKEY_RESULT_AWAY_SCORE = 12003,
    HUDKEY_RESULT_DASH = 12004,
    HUDKEY_RESULT_TITLE = 12005,
    HUDKEY_RESULT_CONTINUE = 12006,
    HUDKEY_RESULT_BACK = 12007,
    HUDKEY_RESULT_FRAME = 12008,
    HUDKEY_SCORER_HOME = 12010, // + line 0..20
    HUDKEY_SCORER_AWAY = 12040, // + line 0..20
    // Comparison bars: the possession bar, then the seven statistics bars
    // each HUDKEY_COMPARE_STEP further on.
    HUDKEY_COMPARE_LABEL = 12100,
    HUDKEY_COMPARE_LEFT = 12101,
    HUDKEY_COMPARE_RIGHT = 12102,
    HUDKEY_COMPARE_BAR_LEFT = 12103,
    HUDKEY_COMPARE_BAR_RIGHT = 12104,
};
constexpr uint32_t HUDKEY_COMPARE_STEP = 10;
constexpr int HUD_STATISTICS_BARS = 7;
constexpr int HUD_RESULT_SCORER_LAYER = 4;

// Scene 12, the comparison bars' track (grows in) and frame (fades in), each
// HUDKEY_COMPARE_STEP further on per bar like the other parts, and the four
// anchors their parts slide in from.
enum HudCompareKey : uint32_t {
    HUDKEY_COMPARE_TRACK = 12105,
    HUDKEY_COMPARE_FRAME = 12106,
    HUDKEY_COMPARE_ANCHOR = 12190, // + 0..3
};
constexpr int HUD_COMPARE_ANCHORS = 4;

// Scene 12, possession page: the three territory shares (layer 13).
enum HudShareKey : uint32_t {
    HUDKEY_SHARE = 12080, // + 0..2
};
constexpr int HUD_SHARES = 3;

// Scene 12, per-player page: eight columns, four per team half (column =
// side x 4 + position among the side's human players), each
// HUDKEY_PLAYER_COLUMN_STEP further on: the header text and its two
// elements, twelve values and their twelve highlights. Column c sits on
// layer 15 + c / 2.
enum HudPlayerKey : uint32_t {
    HUDKEY_PLAYER_HEADER = 12200,
    HUDKEY_PLAYER_HEADER_FRAME = 12201,
    HUDKEY_PLAYER_HEADER_BAR = 12202,
    HUDKEY_PLAYER_VALUE = 12203,     // + statistic 0..11
    HUDKEY_PLAYER_HIGHLIGHT = 12220, // + statistic 0..11
};
constexpr uint32_t HUDKEY_PLAYER_COLUMN_STEP = 40;
constexpr int HUD_PLAYER_COLUMNS = 8;
constexpr int HUD_PLAYER_COLUMNS_PER_SIDE = 4;
constexpr int HUD_PLAYER_STATS = 12;
constexpr int HUD_PLAYER_FIRST_LAYER = 15;

// Scene 12, other results: one row's texts (layer 20; the aggregate goals on
// layer 21), repeated down by the definitions' y step.
enum HudOtherKey : uint32_t {
    HUDKEY_OTHER_HOME = 12600,
    HUDKEY_OTHER_HOME_GOALS = 12601,
    HUDKEY_OTHER_DASH = 12602,
    HUDKEY_OTHER_AWAY_GOALS = 12603,
    HUDKEY_OTHER_AWAY = 12604,
    HUDKEY_OTHER_AGGREGATE_HOME = 12605,
    HUDKEY_OTHER_AGGREGATE_AWAY = 12606,
};
constexpr int HUD_OTHER_ROWS = 16;
constexpr int HUD_OTHER_ROW_STEP = 18;

// Scene 13, the goal time during extra time (layer 5): its own time text
// and two frame elements.
enum HudReplayExtraKey : uint32_t {
    HUDKEY_GOAL_TIME_EXTRA = 13008,
    HUDKEY_GOAL_EXTRA_FRAME = 13009, // + 0..1
};
// Scene 11, line-ups: the sheet's header lines (layer 1) on their backdrop
// (layer 3), the formation diagram (layer 4), the pitch view (layer 5 the
// pitch between its two corner elements, layer 2 each man's number badge,
// name plate, number and name) and the title's aggregate goals in a
// two-legged tie (layer 7). The sheet's list and its frame are on layer 6.
enum HudLineUpKey : uint32_t {
    HUDKEY_SHEET_MANAGER = 11060,
    HUDKEY_SHEET_FORMATION = 11061,
    HUDKEY_SHEET_BLANK = 11062,
    HUDKEY_DIAGRAM_FRAME = 11063,
    HUDKEY_DIAGRAM_MARKER = 11064,  // + slot 0..10
    HUDKEY_SHEET_BACKDROP = 11075,
    HUDKEY_PITCH_FRAME = 11080,     // top-left corner of the pitch view
    HUDKEY_PITCH_FRAME_END = 11081, // bottom-right corner of the pitch view
    HUDKEY_PITCH_NUMBER = 11090,    // + slot 0..10
    HUDKEY_PITCH_NAME = 11110,      // + slot 0..10
    HUDKEY_PITCH_BADGE = 11130,     // + slot 0..10
    HUDKEY_PITCH_PLATE = 11150,     // + slot 0..10
    HUDKEY_TITLE_AGGREGATE = 11170, // + side
};
constexpr int HUD_LINE_UP_SLOTS = 11;
