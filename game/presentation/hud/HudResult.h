// The result screen (HUD state 3): the score with both team names and five
// pages (scorers, possession, statistics, per-player statistics, other
// results), the page shown being the state-3 variant.
#pragma once
#include "game/presentation/hud/HudKeys.h"

#include <cstdint>

struct HudScorerEvent;

constexpr int HUD_RESULT_PAGES = 5;
constexpr int HUD_RESULT_NO_PAGE = 5;
enum HudResultPage {
    HUD_PAGE_SCORERS = 0,
    HUD_PAGE_POSSESSION = 1,
    HUD_PAGE_STATISTICS = 2,
    HUD_PAGE_PLAYERS = 3,
    HUD_PAGE_OTHER_RESULTS = 4,
};
constexpr float HUD_SCORER_WIDTH = 220.0f;
// Page 2's bar n starts its show animation after 100 + 120 x n ms.
constexpr int HUD_STATISTICS_DELAY_MS = 100;
constexpr int HUD_STATISTICS_DELAY_STEP_MS = 120;
constexpr int HUD_RESULT_PAGE_FADE_MS = 1;
constexpr int HUD_SHARE_TWEEN_MS = 280;
// The header and the highlights of a human player take colour-set colour
// 15 + port.
constexpr int HUD_PLAYER_COLOUR_BASE = 15;
constexpr int HUD_RESULT_PORTS = 4;

void HudResult_Create();
void HudResult_Destroy(void (*onDone)());
// Per frame: the page of the state-3 variant.
void HudResult_Update();
// Shows the page of a variant (5 or more: none), hiding the page shown
// before, when it differs from the page last shown.
void HudResult_ShowPage(int variant);
// The statistics page's bars have been staged (its first showing is over);
// the possession page's share tweens have been started.
int HudResult_IsStatisticsStaged();
int HudResult_AreSharesStarted();
// The bar index of the possession page (-1) or of statistics bar n.
int HudResult_GetCompareBar(int statisticsBar);

// A human player's column on the per-player page.
struct HudPlayerColumn {
    int port;     // 0..3
    int side;     // 0 home, 1 away
    int position; // among the side's human players, in port order
    int column;   // side x 4 + position
    int values[HUD_PLAYER_STATS];
};
// The human players of the match's controller ports with their counters:
// the count (at most 4).
int HudResult_ListPlayers(HudPlayerColumn out[HUD_RESULT_PORTS]);
// For each statistic, bit n set when player n's value equals the highest
// value of the players (0 at least), so that a tie lights several.
void HudResult_MarkLeaders(const HudPlayerColumn *players, int count, uint32_t lit[HUD_PLAYER_STATS]);
// The page last shown (HUD_RESULT_NO_PAGE when none).
int HudResult_GetPage();
// The side's goal events (kinds 0 to 6) of a fixture, at most `capacity`.
int HudResult_ReadGoalEvents(int side, const uint8_t *fixture, HudScorerEvent *out, int capacity);
