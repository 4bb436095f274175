#include "game/presentation/hud/HudResult.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kHeaderLayers[2] = {1, 2};
constexpr int kAggregateLayer = 3;
constexpr int kPageFrameLayer = 19;
constexpr int kPossessionLayers[2] = {13, 14};
constexpr int kStatisticsFrameLayer = 5, kFirstStatisticsLayer = 6, kStatisticsBars = 7;
// The statistics page's bars, top to bottom.
enum ResultBar {
    RESULT_BAR_SHOTS = 0,
    RESULT_BAR_ON_TARGET = 1,
    RESULT_BAR_CORNERS = 2,
    RESULT_BAR_INFRINGEMENTS_1 = 3, // infringement kind 1
    RESULT_BAR_INFRINGEMENTS_0 = 4, // infringement kind 0
    RESULT_BAR_BOOKINGS = 5,
    RESULT_BAR_RED_CARDS = 6,
};
constexpr int kPlayerLayers[4] = {15, 16, 17, 18};
constexpr int kOtherResultsLayers[2] = {20, 21};
constexpr int kFadeMs = 1;
// Event word: bits 0-6 minute, bit 7 side, bits 8-11 kind.
constexpr int kMinuteMask = 0x7F, kSideShift = 7, kKindShift = 8, kKindMask = 0xF;
constexpr int kLastScorerKind = 6;

struct Page {
    void (*show)();
    void (*hide)();
    const char *title;
};

struct Screen {
    int page;
    uint16_t title;
    int possessionBar;
    int statisticsBars[kStatisticsBars];
};
Screen s_result = {HUD_RESULT_NO_PAGE, HSD_NO_TEXT, -1, {-1, -1, -1, -1, -1, -1, -1}};

void FadeLayer(int layer, int to, int hideAtEnd)
{
    if (to) {
        Hud_FadeLayer(layer, 0, to, kFadeMs, nullptr);
        return;
    }
    const HsdLayer *l = HsdUi_GetLayer(layer);
    if (!l) return;
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    d.targetOffsetX = l->offsetX;
    d.targetOffsetY = l->offsetY;
    d.targetAlpha = 0;
    d.duration = (float)kFadeMs;
    if (hideAtEnd) {
        d.user = (void *)(intptr_t)layer;
        d.onEnd = [](void *user) {
            // A page shown again meanwhile keeps its layer.
            const int layer = (int)(intptr_t)user;
            const HsdLayer *now = HsdUi_GetLayer(layer);
            if (now && now->alpha == 0) HsdUi_HideLayer(layer);
        };
    }
    HsdUi_StartTransition(&d);
}

// ---- page 0, scorers ---------------------------------------------------------------------

void BuildScorers()
{
    for (int side = 0; side < 2; side++) {
        HudScorerLines lines;
        Hud_BuildScorerLines(side, MatchInfo_GetFixture(), HUD_SCORER_WIDTH, &lines);
        const uint32_t first = side == 0 ? HUDKEY_SCORER_HOME : HUDKEY_SCORER_AWAY;
        for (int n = 0; n < lines.count; n++) {
            const uint16_t text = HsdText_CreateWithText(first + (uint32_t)n, lines.text[n]);
            HsdText_SetColour(text, lines.colour[n]);
        }
    }
}
void ScorersShow()
{
    FadeLayer(HUD_RESULT_SCORER_LAYER, 255, 0);
    HsdUi_HideLayer(kPageFrameLayer);
}
void ScorersHide() { FadeLayer(HUD_RESULT_SCORER_LAYER, 0, 1); }

// ---- page 1, possession ---------------------------------------------------------------------

void PossessionShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    for (int layer : kPossessionLayers) FadeLayer(layer, 255, 0);
    Hud_CompareBarShow(s_result.possessionBar);
}
void PossessionHide()
{
    Hud_CompareBarHide(s_result.possessionBar);
    for (int layer : kPossessionLayers) FadeLayer(layer, 0, 1);
}

// ---- page 2, statistics -----------------------------------------------------------------------

void StatisticsShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    FadeLayer(kStatisticsFrameLayer, 255, 0);
    for (int n = 0; n < kStatisticsBars; n++) Hud_CompareBarShow(s_result.statisticsBars[n]);
}
void StatisticsHide()
{
    for (int n = 0; n < kStatisticsBars; n++) Hud_CompareBarHide(s_result.statisticsBars[n]);
    FadeLayer(kStatisticsFrameLayer, 0, 1);
}

// ---- pages 3 and 4 ------------------------------------------------------------------------------

void PlayersShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    for (int layer : kPlayerLayers) FadeLayer(layer, 255, 0);
}
void PlayersHide()
{
    for (int layer : kPlayerLayers) FadeLayer(layer, 0, 1);
}
void OtherShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    FadeLayer(kOtherResultsLayers[0], 255, 0);
}
void OtherHide()
{
    for (int layer : kOtherResultsLayers) FadeLayer(layer, 0, 1);
}

const Page kPages[HUD_RESULT_PAGES] = {
    {ScorersShow, ScorersHide, "STR_NULL"},    {PossessionShow, PossessionHide, "STR_NULL"},
    {StatisticsShow, StatisticsHide, "STR_NULL"}, {PlayersShow, PlayersHide, "STR_NULL"},
    {OtherShow, OtherHide, "STR_NULL"},
};

void SetScore(uint32_t key, int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    HsdText_CreateWithText(key, text);
}

} // namespace

int HudResult_ReadGoalEvents(int side, const uint8_t *fixture, HudScorerEvent *out, int capacity)
{
    if (!fixture || !out) return 0;
    int n = 0;
    for (int i = 0; i < COMPETITION_MAX_FIXTURE_EVENTS && n < capacity; i++) {
        const uint8_t *event = Competition_GetFixtureEvent(fixture, i);
        if (!event) break;
        const int word = event[0] | event[1] << 8;
        const int kind = word >> kKindShift & kKindMask;
        if ((word >> kSideShift & 1) != side || kind > kLastScorerKind) continue;
        HudScorerEvent &e = out[n++];
        e.kind = kind;
        e.minute = word & kMinuteMask;
        const char *surname = WorldDb_GetPlayerSurname(Competition_GetEventPlayerId(fixture, event));
        std::snprintf(e.surname, sizeof e.surname, "%s", surname ? surname : "");
    }
    return n;
}

void HudResult_Create()
{
    HsdUi_LoadScene(HUD_SCENE_RESULT);
    HsdUi_HideLayer(0);
    s_result.page = HUD_RESULT_NO_PAGE;
    HsdText_CreateWithText(HUDKEY_RESULT_HOME_NAME, Hud_GetTeamName(0, 0));
    HsdText_CreateWithText(HUDKEY_RESULT_AWAY_NAME, Hud_GetTeamName(1, 0));
    s_result.title = HsdText_CreateWithText(HUDKEY_RESULT_TITLE, "");
    HsdText_CreateWithText(HUDKEY_RESULT_DASH, "-");
    HsdText_CreateWithText(HUDKEY_RESULT_CONTINUE, Language_GetString("STR_CONTINUE", LANGUAGE_FRONTEND));
    HsdText_CreateWithText(HUDKEY_RESULT_BACK, Language_GetString("STR_BACK", LANGUAGE_FRONTEND));
    SetScore(HUDKEY_RESULT_HOME_SCORE, Hud_GetScore(0, 0));
    SetScore(HUDKEY_RESULT_AWAY_SCORE, Hud_GetScore(1, 0));
    if (Hud_GetScore(0, 1) >= 0) HsdUi_ShowLayer(kAggregateLayer);
    BuildScorers();
    HudCompareBarDesc possession = {HUDKEY_COMPARE_LABEL, HUDKEY_COMPARE_LEFT, HUDKEY_COMPARE_RIGHT,
                                    HUDKEY_COMPARE_BAR_LEFT, HUDKEY_COMPARE_BAR_RIGHT, kPossessionLayers[1]};
    s_result.possessionBar = Hud_CompareBarCreate(&possession);
    Hud_CompareBarSet(s_result.possessionBar, "", TeamStats_GetPossessionPercent(0), TeamStats_GetPossessionPercent(1));
    const char *null = Language_GetString("STR_NULL", LANGUAGE_FRONTEND);
    for (int n = 0; n < kStatisticsBars; n++) {
        const uint32_t step = HUDKEY_COMPARE_STEP * (uint32_t)(n + 1);
        HudCompareBarDesc d = {HUDKEY_COMPARE_LABEL + step, HUDKEY_COMPARE_LEFT + step, HUDKEY_COMPARE_RIGHT + step,
                               HUDKEY_COMPARE_BAR_LEFT + step, HUDKEY_COMPARE_BAR_RIGHT + step,
                               kFirstStatisticsLayer + n};
        s_result.statisticsBars[n] = Hud_CompareBarCreate(&d);
        int a = 0, b = 0;
        switch (n) {
        case RESULT_BAR_SHOTS: a = TeamStats_GetShotsAttempted(0), b = TeamStats_GetShotsAttempted(1); break;
        case RESULT_BAR_ON_TARGET: a = TeamStats_GetShotsOnTarget(0), b = TeamStats_GetShotsOnTarget(1); break;
        case RESULT_BAR_CORNERS:
            a = TeamStats_GetRestartCount(0, RESTART_CORNER), b = TeamStats_GetRestartCount(1, RESTART_CORNER);
            break;
        case RESULT_BAR_INFRINGEMENTS_1:
            a = TeamStats_GetInfringementCount(0, 1), b = TeamStats_GetInfringementCount(1, 1);
            break;
        case RESULT_BAR_INFRINGEMENTS_0:
            a = TeamStats_GetInfringementCount(0, 0), b = TeamStats_GetInfringementCount(1, 0);
            break;
        case RESULT_BAR_BOOKINGS: a = TeamStats_GetBookings(0), b = TeamStats_GetBookings(1); break;
        default: a = TeamStats_GetRedCards(0), b = TeamStats_GetRedCards(1); break;
        }
        Hud_CompareBarSet(s_result.statisticsBars[n], null, a, b);
    }
    for (int layer : kHeaderLayers) HsdUi_ShowLayer(layer);
}

void HudResult_Destroy(void (*onDone)())
{
    HsdTween_KillAll();
    HsdUi_ResetTransitions();
    Hud_CompareBarFree(s_result.possessionBar);
    for (int &bar : s_result.statisticsBars) {
        Hud_CompareBarFree(bar);
        bar = -1;
    }
    s_result.possessionBar = -1;
    HsdUi_Reset();
    HsdText_Reset();
    if (onDone) onDone();
}

int HudResult_GetPage() { return s_result.page; }

void HudResult_Update()
{
    const int variant = Hud_GetState3Variant();
    if (variant == s_result.page) return;
    if (s_result.page >= 0 && s_result.page < HUD_RESULT_PAGES) kPages[s_result.page].hide();
    if (variant >= 0 && variant < HUD_RESULT_PAGES) {
        kPages[variant].show();
        HsdText_SetText(s_result.title, Language_GetString(kPages[variant].title, LANGUAGE_FRONTEND));
    }
    s_result.page = variant;
}
