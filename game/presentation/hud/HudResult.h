// The result screen (HUD state 3): the score with both team names and five
// pages (scorers, possession, statistics, per-player statistics, other
// results), the page shown being the state-3 variant.
#pragma once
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

void HudResult_Create();
void HudResult_Destroy(void (*onDone)());
void HudResult_Update();
// The page last shown (HUD_RESULT_NO_PAGE when none).
int HudResult_GetPage();
// The side's goal events (kinds 0 to 6) of a fixture, at most `capacity`.
int HudResult_ReadGoalEvents(int side, const uint8_t *fixture, HudScorerEvent *out, int capacity);
