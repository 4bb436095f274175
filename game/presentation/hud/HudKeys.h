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
};
constexpr int HUD_PLAY_TEAM_LAYER = 22;
constexpr int HUD_PLAY_RADAR_LAYER = 20;
constexpr int HUD_PLAY_INDICATOR_LAYER = 24;
constexpr int HUD_PLAY_SCORE_MAIN_LAYER = 10;
constexpr int HUD_PLAY_SCORE_LAYER = 12;
constexpr int HUD_PLAY_SCORE_DETAIL_LAYER = 13;
constexpr int HUD_PLAY_STOPPAGE_LAYER = 14;
constexpr int HUD_PLAY_STOPPAGE_DETAIL_LAYER = 16;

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
