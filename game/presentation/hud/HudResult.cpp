/*
 * Builds the result screen from the match data in one go, then moves between its five pages by
 * fading layers in and out. HudResult_Create makes the texts, tweens and comparison bars, and
 * after that HudResult_Update hands the state-3 variant to HudResult_ShowPage, which calls the old
 * page's hide and the new page's show through kPages. The flags and slots in s_result are shared
 * with callbacks that run when a fade or delay ends, so those callbacks check `live`, and some of
 * them the page, before acting. HudResult_Destroy lowers `live` first, then kills tweens, frees
 * the bars and resets the scene.
 */
#include "game/presentation/hud/HudResult.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/match/PlayerStats.h"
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
// Statistics bar n sits on layer 6 + n, so the seven bars take layers 6 to 12, just below the
// possession layers 13 and 14.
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
constexpr int kFadeMs = HUD_RESULT_PAGE_FADE_MS;
// The comparison bars' layers slide in from the left.
constexpr float kBarStartX = -40.0f;
// Page 1's prepared tweens: a fade-in of each share, then the first and
// third shares brought out from the second's place.
enum ShareTween { SHARE_FADE_0 = 0, SHARE_FADE_1, SHARE_FADE_2, SHARE_SLIDE_0, SHARE_SLIDE_2, kShareTweens };
constexpr int kMiddleShare = 1;
// Other results: a row's texts (layer 20); the aggregate column (layer 21)
// is only filled for two-legged ties among the rows.
constexpr uint32_t kOtherRowKeys[] = {HUDKEY_OTHER_HOME, HUDKEY_OTHER_HOME_GOALS, HUDKEY_OTHER_DASH,
                                      HUDKEY_OTHER_AWAY_GOALS, HUDKEY_OTHER_AWAY};
// Event word: bits 0-6 minute, bit 7 side, bits 8-11 kind.
constexpr int kMinuteMask = 0x7F, kSideShift = 7, kKindShift = 8, kKindMask = 0xF;
// Events of a higher kind are passed over when the goals of a fixture are read.
constexpr int kLastScorerKind = 6;

// HudResult_ShowPage calls both functions while s_result.page still holds the previous page. The
// title is a language key, looked up again at each page change.
struct Page {
    void (*show)();
    void (*hide)();
    const char *title;
};

// State of the one result screen. In the bar and delay slots -1 means empty, because 0 is a usable
// index.
struct Screen {
    int live; // built and not being torn down: staged callbacks act
    int page;
    uint16_t title;
    int possessionBar;
    int statisticsBars[kStatisticsBars];
    // Page 1: the five prepared share tweens, started once per screen.
    int shareTween[kShareTweens];
    // Set when layer 13 has finished its first fade-in. From then on the possession page comes
    // back by plain fades, without the staged show.
    int sharesStarted;
    // Page 2: the delays that stage the bars at the first showing.
    int delay[kStatisticsBars];
    // `statisticsShown` is set as soon as page 2 is first shown. `statisticsStaged` follows when
    // the frame layer's fade ends, which does not wait for the last bar's delay.
    int statisticsShown, statisticsStaged;
};
Screen s_result = {0, HUD_RESULT_NO_PAGE, HSD_NO_TEXT, -1, {-1, -1, -1, -1, -1, -1, -1}, {}, 0, {}, 0, 0};

// A page's layer fading out is hidden at the end unless its page is shown
// again meanwhile.
void *FadeOutUser(int layer, int page) { return (void *)(intptr_t)(page << 8 | layer); }
void FadedOut(void *user)
{
    // Undoes the packing of FadeOutUser: layer 15 of page 3 travels as 3 << 8 | 15 = 783, and 783
    // >> 8 gives 3 while 783 & 0xFF gives 15. This needs layer numbers below 256.
    const int code = (int)(intptr_t)user;
    if (s_result.live && s_result.page != code >> 8) HsdUi_HideLayer(code & 0xFF);
}

// Fades a layer in when `to` is non-zero and out when it is 0. The page matters just for the
// fade-out, where FadedOut needs it to decide whether the layer may be hidden.
void FadeLayer(int layer, int to, int page)
{
    if (to) {
        Hud_FadeLayer(layer, 0, to, kFadeMs, nullptr);
        return;
    }
    // The fade-out starts its own transition because FadedOut needs the packed layer and page as
    // user data. A layer that is not there is skipped.
    const HsdLayer *l = HsdUi_GetLayer(layer);
    if (!l) return;
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    // The current offsets are given as the target, so the layer stays where it is and just its
    // alpha changes.
    d.targetOffsetX = l->offsetX;
    d.targetOffsetY = l->offsetY;
    d.targetAlpha = 0;
    d.duration = (float)kFadeMs;
    d.user = FadeOutUser(layer, page);
    d.onEnd = FadedOut;
    HsdUi_StartTransition(&d);
}

// ---- page 0, scorers ---------------------------------------------------------------------

void BuildScorers()
{
    // Line n of a side goes to the text key n places after that side's first key. Keys past
    // lines.count get no text.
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
// The one page without the page frame: it hides layer 19, which the other four shows bring up. The
// hide functions leave that layer alone, so the next page's show settles it.
void ScorersShow()
{
    FadeLayer(HUD_RESULT_SCORER_LAYER, 255, HUD_PAGE_SCORERS);
    HsdUi_HideLayer(kPageFrameLayer);
}
void ScorersHide() { FadeLayer(HUD_RESULT_SCORER_LAYER, 0, HUD_PAGE_SCORERS); }

// ---- page 1, possession ---------------------------------------------------------------------

void BuildShares()
{
    // The share is padded to two digits, so 7 reads "07%", and "100%" still fits the buffer.
    for (int n = 0; n < HUD_SHARES; n++) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d%%", TeamStats_GetTerritoryPercent(n));
        HsdText_CreateWithText(HUDKEY_SHARE + (uint32_t)n, text);
    }
    // Prepared now: until started they hold the shares unseen at the middle.
    for (int n = 0; n < HUD_SHARES; n++)
        s_result.shareTween[SHARE_FADE_0 + n] =
            HsdTween_CreateFade(HSD_TWEEN_TEXT, HUDKEY_SHARE + (uint32_t)n, HSD_FADE_IN, HUD_SHARE_TWEEN_MS, nullptr, nullptr);
    // Shares 0 and 2 start from the x position of share 1 and move out to their own places. Share
    // 1 stays put and just fades in.
    const uint32_t middle = HUDKEY_SHARE + kMiddleShare;
    s_result.shareTween[SHARE_SLIDE_0] = HsdTween_CreatePosition(
        HSD_TWEEN_TEXT, HUDKEY_SHARE, middle, HSD_TWEEN_X | HSD_TWEEN_FROM_TEXT, HUD_SHARE_TWEEN_MS, nullptr, nullptr);
    s_result.shareTween[SHARE_SLIDE_2] = HsdTween_CreatePosition(HSD_TWEEN_TEXT, HUDKEY_SHARE + 2u, middle,
                                                                HSD_TWEEN_X | HSD_TWEEN_FROM_TEXT,
                                                                HUD_SHARE_TWEEN_MS, nullptr, nullptr);
    s_result.sharesStarted = 0;
}

// On the first showing the bar plays its show animation, and the share tweens start once layer 13
// has faded in. Later showings fade both layers in with the shares already in place.
void PossessionShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    // The bar's staged show only until the shares have come out.
    if (!s_result.sharesStarted) Hud_CompareBarShow(s_result.possessionBar);
    Hud_FadeLayer(kPossessionLayers[0], 0, 255, kFadeMs, [](void *) {
        // A fade that ends during teardown must start nothing, and the prepared tweens must be
        // started a single time per screen.
        if (!s_result.live || s_result.sharesStarted) return;
        s_result.sharesStarted = 1;
        for (int slot : s_result.shareTween) HsdTween_Start(slot);
    });
    Hud_FadeLayer(kPossessionLayers[1], 0, 255, kFadeMs, nullptr);
}
void PossessionHide()
{
    Hud_CompareBarHide(s_result.possessionBar);
    for (int layer : kPossessionLayers) FadeLayer(layer, 0, HUD_PAGE_POSSESSION);
}

// ---- page 2, statistics -----------------------------------------------------------------------

void KillDelays()
{
    // The slot is emptied before the kill, so a callback run by the kill already finds it free.
    for (int &slot : s_result.delay) {
        const int s = slot;
        slot = -1;
        if (s >= 0) HsdTween_Kill(s);
    }
}

// Has two paths: the staged one, where bars appear one after another behind delays, and the plain
// one, where all bars fade in together. Coming back before the frame layer's fade has ended takes
// the staged path again.
void StatisticsShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    const int first = !s_result.statisticsShown;
    s_result.statisticsShown = 1;
    Hud_FadeLayer(kStatisticsFrameLayer, 0, 255, kFadeMs, [](void *) {
        if (s_result.live) s_result.statisticsStaged = 1;
    });
    if (!first && s_result.statisticsStaged) {
        for (int n = 0; n < kStatisticsBars; n++) Hud_FadeLayer(kFirstStatisticsLayer + n, 0, 255, kFadeMs, nullptr);
        return;
    }
    // The first showing: each bar appears through its own show animation,
    // one after another.
    for (int n = 0; n < kStatisticsBars; n++) {
        // The bar's layer stays hidden until its delay has run out.
        HsdUi_HideLayer(kFirstStatisticsLayer + n);
        // A bar whose delay is still pending keeps it, so it does not get a second one.
        if (s_result.delay[n] >= 0) continue;
        // The waits grow by 120 ms per bar: bar 0 starts after 100 ms, bar 1 after 220 ms and bar
        // 6 after 820 ms.
        s_result.delay[n] = HsdTween_CreateDelay(
            HUD_STATISTICS_DELAY_MS + HUD_STATISTICS_DELAY_STEP_MS * n,
            [](void *user) {
                const int bar = (int)(intptr_t)user;
                // The slot is given up first, so that KillDelays does not later kill a tween that
                // has already ended. ShowPage stores the page after StatisticsShow returns, so the
                // test below passes just for delays that end after that.
                s_result.delay[bar] = -1;
                if (s_result.live && s_result.page == HUD_PAGE_STATISTICS)
                    Hud_CompareBarShow(s_result.statisticsBars[bar]);
            },
            (void *)(intptr_t)n);
        // A slot number that is not live counts as no delay, which sends the bar to the immediate
        // show below.
        if (s_result.delay[n] >= 0 && !HsdTween_IsLive(s_result.delay[n])) s_result.delay[n] = -1;
        // Without a delay the bar shows at once.
        if (s_result.delay[n] < 0) Hud_CompareBarShow(s_result.statisticsBars[n]);
        else HsdTween_Start(s_result.delay[n]);
    }
}
void StatisticsHide()
{
    // A bar still waiting for its turn must not appear on another page.
    const int live = s_result.live;
    // The kills run the delay callbacks, and s_result.page still names the statistics page at this
    // point, so `live` is what stops them from showing their bars. The saved value is put back
    // afterwards, not a plain 1.
    s_result.live = 0;
    KillDelays();
    s_result.live = live;
    for (int n = 0; n < kStatisticsBars; n++) Hud_CompareBarHide(s_result.statisticsBars[n]);
    FadeLayer(kStatisticsFrameLayer, 0, HUD_PAGE_STATISTICS);
    for (int n = 0; n < kStatisticsBars; n++) FadeLayer(kFirstStatisticsLayer + n, 0, HUD_PAGE_STATISTICS);
}

// ---- page 3, per-player statistics ------------------------------------------------------------

uint32_t ColumnKey(uint32_t key, int column) { return key + HUDKEY_PLAYER_COLUMN_STEP * (uint32_t)column; }

// Builds one column per human player: header, frame, bar, values and highlights. Text and element
// keys are shifted by the player's column, while `highlight` and the bits of `lit` go by the
// position in the list.
void BuildPlayers()
{
    HudPlayerColumn players[HUD_RESULT_PORTS];
    const int count = HudResult_ListPlayers(players);
    const char *abbr = Language_GetString("STR_PLAYER_ABBR", LANGUAGE_FRONTEND);
    int highlight[HUD_RESULT_PORTS][HUD_PLAYER_STATS];
    for (int i = 0; i < count; i++) {
        const HudPlayerColumn &p = players[i];
        const int colour = HUD_PLAYER_COLOUR_BASE + p.port;
        char text[32];
        // Ports count from 0 but the header counts from 1, so port 0 is labelled 1. A missing
        // abbreviation leaves just the number.
        std::snprintf(text, sizeof text, "%s%d", abbr ? abbr : "", p.port + 1);
        HsdText_SetPaletteColour(HsdText_CreateWithText(ColumnKey(HUDKEY_PLAYER_HEADER, p.column), text), colour);
        for (uint32_t key : {HUDKEY_PLAYER_HEADER_FRAME, HUDKEY_PLAYER_HEADER_BAR})
            HsdUi_SetElementPaletteColour(HsdUi_CreateElement(ColumnKey(key, p.column), HSD_DEFINITION_TEXTURE), colour);
        for (int s = 0; s < HUD_PLAYER_STATS; s++) {
            std::snprintf(text, sizeof text, "%02d", p.values[s]);
            HsdText_CreateWithText(ColumnKey(HUDKEY_PLAYER_VALUE + (uint32_t)s, p.column), text);
            highlight[i][s] = HsdUi_CreateElement(ColumnKey(HUDKEY_PLAYER_HIGHLIGHT + (uint32_t)s, p.column),
                                                  HSD_DEFINITION_TEXTURE);
            HsdUi_SetElementAlpha(highlight[i][s], 255);
        }
    }
    uint32_t lit[HUD_PLAYER_STATS];
    // The leaders can be found just after all players are listed, so the highlights are created
    // first and the leading ones take their player's colour here.
    HudResult_MarkLeaders(players, count, lit);
    for (int s = 0; s < HUD_PLAYER_STATS; s++)
        for (int i = 0; i < count; i++)
            if (lit[s] >> i & 1) HsdUi_SetElementPaletteColour(highlight[i][s], HUD_PLAYER_COLOUR_BASE + players[i].port);
}

void PlayersShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    for (int layer : kPlayerLayers) FadeLayer(layer, 255, HUD_PAGE_PLAYERS);
}
void PlayersHide()
{
    for (int layer : kPlayerLayers) FadeLayer(layer, 0, HUD_PAGE_PLAYERS);
}

// ---- page 4, other results ----------------------------------------------------------------------

// The other fixtures' results: the game data holds none, so every row is
// left empty.
int OtherResultCount() { return 0; }

// All rows share the same five keys, so each text is moved down by its key's repeat step times the
// row: row 0 keeps the defined place and row 2 lies two steps lower. Rows without a result are
// created too, but hidden.
void BuildOtherResults()
{
    const int rows = OtherResultCount();
    for (int row = 0; row < HUD_OTHER_ROWS; row++) {
        for (uint32_t key : kOtherRowKeys) {
            const uint16_t text = HsdText_Create(key);
            HsdText_MoveBy(text, 0.0f, (float)(HsdText_GetDefinitionRepeatStepY(key) * row));
            if (row >= rows) HsdText_Hide(text);
        }
    }
}

// Brings in layer 20 but not the aggregate column on layer 21. The hide fades out both.
void OtherShow()
{
    HsdUi_ShowLayer(kPageFrameLayer);
    FadeLayer(kOtherResultsLayers[0], 255, HUD_PAGE_OTHER_RESULTS);
}
void OtherHide()
{
    for (int layer : kOtherResultsLayers) FadeLayer(layer, 0, HUD_PAGE_OTHER_RESULTS);
}

// Indexed by the variant, so the order must match HudResultPage.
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

// Walks the fixture's event list up to the first missing event or until `capacity` entries are
// filled, and returns the number written. A null fixture or output gives 0.
int HudResult_ReadGoalEvents(int side, const uint8_t *fixture, HudScorerEvent *out, int capacity)
{
    if (!fixture || !out) return 0;
    int n = 0;
    for (int i = 0; i < COMPETITION_MAX_FIXTURE_EVENTS && n < capacity; i++) {
        const uint8_t *event = Competition_GetFixtureEvent(fixture, i);
        if (!event) break;
        // The word is stored low byte first. Bytes 0xAD, 0x02 give 0x02AD: minute 0x2D = 45, bit 7
        // set for side 1, and kind 2.
        const int word = event[0] | event[1] << 8;
        const int kind = word >> kKindShift & kKindMask;
        // Events of the other side or of a higher kind take no room in the output.
        if ((word >> kSideShift & 1) != side || kind > kLastScorerKind) continue;
        HudScorerEvent &e = out[n++];
        e.kind = kind;
        e.minute = word & kMinuteMask;
        // A player without a surname still yields an event, with an empty name. A name too long
        // for the field is cut.
        const char *surname = WorldDb_GetPlayerSurname(Competition_GetEventPlayerId(fixture, event));
        std::snprintf(e.surname, sizeof e.surname, "%s", surname ? surname : "");
    }
    return n;
}

void HudResult_Create()
{
    HsdUi_LoadScene(HUD_SCENE_RESULT);
    HsdUi_HideLayer(0);
    // This sets all fields to zero, and 0 would be a valid page, bar or delay slot, so the "none"
    // values must be written afterwards. With the page left at 0, the first HudResult_ShowPage(0)
    // would see no change and the scorers would not appear.
    s_result = Screen{};
    s_result.live = 1;
    s_result.page = HUD_RESULT_NO_PAGE;
    s_result.possessionBar = -1;
    for (int &bar : s_result.statisticsBars) bar = -1;
    for (int &slot : s_result.delay) slot = -1;
    const uint32_t anchors[HUD_COMPARE_ANCHORS] = {HUDKEY_COMPARE_ANCHOR, HUDKEY_COMPARE_ANCHOR + 1u,
                                                   HUDKEY_COMPARE_ANCHOR + 2u, HUDKEY_COMPARE_ANCHOR + 3u};
    Hud_CompareBarSetAnchors(anchors);
    HsdText_CreateWithText(HUDKEY_RESULT_HOME_NAME, Hud_GetTeamName(0, 0));
    HsdText_CreateWithText(HUDKEY_RESULT_AWAY_NAME, Hud_GetTeamName(1, 0));
    // Starts empty; HudResult_ShowPage fills it through the kept handle.
    s_result.title = HsdText_CreateWithText(HUDKEY_RESULT_TITLE, "");
    HsdText_CreateWithText(HUDKEY_RESULT_DASH, "-");
    HsdText_CreateWithText(HUDKEY_RESULT_CONTINUE, Language_GetString("STR_CONTINUE", LANGUAGE_FRONTEND));
    HsdText_CreateWithText(HUDKEY_RESULT_BACK, Language_GetString("STR_BACK", LANGUAGE_FRONTEND));
    SetScore(HUDKEY_RESULT_HOME_SCORE, Hud_GetScore(0, 0));
    SetScore(HUDKEY_RESULT_AWAY_SCORE, Hud_GetScore(1, 0));
    // A negative second score means there is no aggregate, while 0 is a real value and brings the
    // layer up.
    if (Hud_GetScore(0, 1) >= 0) HsdUi_ShowLayer(kAggregateLayer);
    BuildScorers();
    BuildShares();
    HudCompareBarDesc possession = {HUDKEY_COMPARE_LABEL,     HUDKEY_COMPARE_LEFT,  HUDKEY_COMPARE_RIGHT,
                                    HUDKEY_COMPARE_BAR_LEFT,  HUDKEY_COMPARE_BAR_RIGHT, kPossessionLayers[1],
                                    HUDKEY_COMPARE_TRACK,     HUDKEY_COMPARE_FRAME, kBarStartX, 0.0f};
    s_result.possessionBar = Hud_CompareBarCreate(&possession);
    Hud_CompareBarSet(s_result.possessionBar, "", TeamStats_GetPossessionPercent(0), TeamStats_GetPossessionPercent(1));
    const char *null = Language_GetString("STR_NULL", LANGUAGE_FRONTEND);
    for (int n = 0; n < kStatisticsBars; n++) {
        // The possession bar uses the base keys, so the statistics bars start one step further on:
        // bar 0 adds one step and bar 6 adds seven.
        const uint32_t step = HUDKEY_COMPARE_STEP * (uint32_t)(n + 1);
        HudCompareBarDesc d = {HUDKEY_COMPARE_LABEL + step,    HUDKEY_COMPARE_LEFT + step,
                               HUDKEY_COMPARE_RIGHT + step,    HUDKEY_COMPARE_BAR_LEFT + step,
                               HUDKEY_COMPARE_BAR_RIGHT + step, kFirstStatisticsLayer + n,
                               HUDKEY_COMPARE_TRACK + step,    HUDKEY_COMPARE_FRAME + step,
                               kBarStartX,                     0.0f};
        s_result.statisticsBars[n] = Hud_CompareBarCreate(&d);
        int a = 0, b = 0;
        // `a` is the home side's figure and `b` the away side's. A new bar needs a case here,
        // since any other index falls to the red cards.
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
    BuildPlayers();
    BuildOtherResults();
    // Just the header comes up here. The page layers wait for the first HudResult_ShowPage.
    for (int layer : kHeaderLayers) HsdUi_ShowLayer(layer);
}

void HudResult_Destroy(void (*onDone)())
{
    // The kills below run the staged callbacks: they must start nothing.
    s_result.live = 0;
    // The bars are hidden and the tweens killed before the bars are freed, and the scene and texts
    // are reset last.
    Hud_CompareBarHide(s_result.possessionBar);
    for (int bar : s_result.statisticsBars) Hud_CompareBarHide(bar);
    HsdTween_KillAll();
    // The delays ended with the kill above, so their numbers are dropped without killing them
    // again.
    for (int &slot : s_result.delay) slot = -1;
    HsdUi_ResetTransitions();
    Hud_CompareBarFree(s_result.possessionBar);
    for (int &bar : s_result.statisticsBars) {
        Hud_CompareBarFree(bar);
        bar = -1;
    }
    s_result.possessionBar = -1;
    HsdUi_Reset();
    HsdText_Reset();
    // Called after all the releases, so the callback may build the next screen.
    if (onDone) onDone();
}

int HudResult_GetPage() { return s_result.page; }

int HudResult_IsStatisticsStaged() { return s_result.statisticsStaged; }
int HudResult_AreSharesStarted() { return s_result.sharesStarted; }
// A negative argument asks for the possession bar, 0 to 6 for a statistics bar, and 7 or more
// gives -1. After HudResult_Destroy the answer is -1 for all of them.
int HudResult_GetCompareBar(int statisticsBar)
{
    if (statisticsBar < 0) return s_result.possessionBar;
    return statisticsBar < kStatisticsBars ? s_result.statisticsBars[statisticsBar] : -1;
}

// Fills `out` without gaps, in port order, skipping ports with no entry or no side. With ports 0
// and 3 on side 1 and port 1 on side 0, the columns are 4, 0 and 5: ports 0 and 3 are positions 0
// and 1 of side 1.
int HudResult_ListPlayers(HudPlayerColumn out[HUD_RESULT_PORTS])
{
    int count = 0, onSide[2] = {0, 0};
    for (int port = 0; port < HUD_RESULT_PORTS; port++) {
        const MatchPortEntry *entry = MatchInfo_GetPortEntry(port);
        if (!entry || entry->side < 0 || entry->side > 1) continue;
        HudPlayerColumn &p = out[count++];
        p.port = port;
        p.side = entry->side;
        p.position = onSide[p.side]++;
        p.column = p.side * HUD_PLAYER_COLUMNS_PER_SIDE + p.position;
        const int *counters = PlayerStats_GetPortCounters(port);
        for (int s = 0; s < HUD_PLAYER_STATS; s++) p.values[s] = counters[s];
    }
    return count;
}

void HudResult_MarkLeaders(const HudPlayerColumn *players, int count, uint32_t lit[HUD_PLAYER_STATS])
{
    for (int s = 0; s < HUD_PLAYER_STATS; s++) {
        // Starting from 0 means a negative value cannot lead, while players who all have 0 are all
        // marked. Values 3, 5, 5 give a best of 5 and bits 1 and 2, so 6.
        int best = 0;
        for (int i = 0; i < count; i++)
            if (players[i].values[s] > best) best = players[i].values[s];
        lit[s] = 0;
        for (int i = 0; i < count; i++)
            if (players[i].values[s] == best) lit[s] |= 1u << i;
    }
}

void HudResult_Update() { HudResult_ShowPage(Hud_GetState3Variant()); }

// Hides the old page, shows the new one and stores the variant last, so fades that end later see
// the new page. A variant outside 0 to 4 is stored as it is, which is why the old page is
// range-checked before its hide is called. The title then keeps its last text.
void HudResult_ShowPage(int variant)
{
    if (variant == s_result.page) return;
    if (s_result.page >= 0 && s_result.page < HUD_RESULT_PAGES) kPages[s_result.page].hide();
    if (variant >= 0 && variant < HUD_RESULT_PAGES) {
        kPages[variant].show();
        HsdText_SetText(s_result.title, Language_GetString(kPages[variant].title, LANGUAGE_FRONTEND));
    }
    s_result.page = variant;
}
