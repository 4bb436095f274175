/*
 * Runs the in-play HUD as a table of panels, each a row of callbacks, steered by a bit mask worked
 * out from the state-1 variant and the display options. Each switch compares the new mask with the
 * last one, shows and hides the panels whose bit changed and updates those the new mask holds. The
 * panels keep their handles and flags in one static record; creation fills it, and a switch does
 * nothing before creation or after destruction. Staged animations are chains of end callbacks that
 * leave flags in that record. The player indicators are a second shared array, filled when the
 * name labels are drawn and read by the arrow panel.
 */
#include "game/presentation/hud/HudPanels.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/system/CRand.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/characters/Man.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/common/Util.h"
#include "game/data/CareerPlayer.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/FrameTiming.h"
#include "game/match/SetPieceState.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/rules/Shootout.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"
#include "game/ui/layout/LayoutData.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Panel masks of the state-1 variants.
constexpr uint32_t kMaskNormal = 0x1C1F, kMaskNormalCareer = 0x3C1F, kMaskFeatured = 0x480, kMaskAiming = 0x1513,
                   kMaskSubstitution = 0x4C0, kMaskShootout = 0x432, kMaskStatistics = 0x600;
// Cleared at the very end of Hud_PanelMask, so neither a variant's mask nor a display option can
// bring these two panels up.
constexpr uint32_t kNeverShown = 1u << HUD_PANEL_RADAR2 | 1u << HUD_PANEL_LAYER28;
// The values Hud_GetState1Variant hands to Hud_PanelMask. The three featured variants share one
// mask, so moving between them neither hides nor shows a panel.
enum PlayVariant {
    VARIANT_NORMAL = 0,
    VARIANT_FEATURED = 1,
    VARIANT_AIMING = 2,
    VARIANT_SUBSTITUTION = 3,
    VARIANT_FEATURED_START = 4,
    VARIANT_FEATURED_FIVE = 5,
    VARIANT_SHOOTOUT = 6,
    VARIANT_STATISTICS = 7,
};

// Trigger minutes of the latest-scores ticker.
constexpr int kTriggerMinutes[4] = {14, 29, 59, 74};
// Added as a remainder of 0..5, so a base minute of 14 gives a trigger in 14..19 and the ranges of
// the four triggers never overlap.
constexpr int kTriggerSpread = 6;

// Indicator geometry.
constexpr float kSafeLeft = 20.0f, kSafeRight = 620.0f, kSafeTop = 20.0f, kSafeBottom = 460.0f;
// Without a model the indicator aims 1.8 + 0.81 = 2.61 above the man's ground position; with one,
// his own height replaces the 1.8.
constexpr float kNoModelHeight = 1.8f, kAboveHead = 0.81f;
// An arrow's position is its top-left corner: 16 centres a 32-unit arrow on the point, 32 puts its
// far side on it.
constexpr float kArrowOffset = 16.0f, kArrowFarOffset = 32.0f;
// A port whose entry has some other side gets no indicator.
constexpr int kAssignHome = 0, kAssignAway = 1;
constexpr int kStepKindPause = 3;
constexpr int kLabelFont = 3;
constexpr uint32_t kLabelFlags = 17;
// Sum of red, green and blue above which a label gets a dark shadow: 64 + 64 + 64 = 192 does, 32 +
// 32 + 32 = 96 does not.
constexpr int kLightSum = 100;
// UI pack textures of the indicator arrows.
constexpr int kArrowCareerCaller = 236, kArrowCareer = 237, kArrowSide = 209, kArrowUpDown = 207;
constexpr int kLandingMarkerTexture = 208;
// The landing marker: a 1.6 m square on the ground round the bounce, shown
// while the ball is above 1 m and outside the presentation's scene 18.
constexpr float kMarkerHalf = 0.8f, kMarkerLift = 0.02f, kMarkerMinBallHeight = 1.0f;
// While no scene runs, -1 is passed instead, which differs from this and so leaves the marker
// allowed.
constexpr int kSceneNoMarker = 18;

// The score bar uses all three in turn: 300 fade + 300 slide + 150 detail fade, so about 750 ms
// pass before it counts as ready.
constexpr int kFadeMs = 300, kDetailMs = 150, kSlideMs = 300;
constexpr int kColourAway = 63;
constexpr int kColourBooked = 37;
// Team information: the power bar's fall per update is 0.001 x the ticks a
// second; the stamina bar rises in by 0.002 a millisecond once shown.
constexpr float kPowerFall = 0.001f, kStaminaRisePerMs = 0.002f;
// This kind changes three things: the score bar leaves out the away name, the clock shows the
// played time, and the stamina bars stay empty because their rise never starts.
constexpr int kRoundPlayedTime = 7;
// The statistics comparison: possession from minute 10 on, corners from two.
constexpr int kStatsFromMinute = 10, kStatsMinCorners = 2;
// The control-mode caption stays up for 150 updates (0.02 each up to 3.0).
constexpr int kControlUpdates = 150;
// The extra-time score bar sits this far right of the normal one.
constexpr float kExtraTimeShift = 9.0f;

// State shared by all the panels. Element numbers are negative when the layout lacks the element,
// so they are tested before most uses; texts are held as 16-bit handles. The create callbacks fill
// most of it, but the triggers come from Hud_InitPanels and outlive a rebuild of the screen.
struct Panels {
    // Bit n is panel n, as of the last finished switch. The landing marker, which has no element
    // here, is drawn by testing its bit.
    uint32_t shown;
    int built;
    // scoreReady holds back the stoppage tab until the score bar has unfolded; stoppageAnnounced
    // lets the tab slide in once per show.
    int scoreReady, stoppageAnnounced;
    uint16_t homeScore, awayScore, minutes, seconds, stoppage;
    uint16_t focusName[2], focusNumber[2];
    int powerFill[2], staminaFill[2];
    // Full widths and corners as the layout defines them, read before any fill is resized. Each
    // update scales from these, never from the current width, so the bars cannot shrink
    // cumulatively.
    float powerWidth[2], staminaWidth[2];
    float powerLeft[2], staminaLeft[2], powerTop[2], staminaTop[2];
    // Indexed by team, unlike the fills above, which are indexed by screen record. When the sides
    // swap, the falling value moves across with its team.
    float power[2];
    // Factor 0..1 on both stamina bars; it rises after the panel has faded in.
    float staminaFade;
    int teamReady;
    // 0..10 home, 11..21 away, 22 the ball. The ball's key follows the men's directly: 14041 + 22
    // = 14063.
    int radarDot[23];
    int arrow[HUD_PORTS][4];
    uint16_t portNumber[HUD_PORTS];
    // Trigger minutes, overwritten with the spent value once reached.
    int triggers[4];
    // Read once when the score bar is created. They choose its keys and layers, so show, update
    // and hide all agree until the next creation.
    int extraTime, twoLegged;
    uint16_t aggregate[2];
    int routine[2];        // routine shown per record (MATCHROUTINE_NONE: caption in)
    int routineIcon[2];
    int tallyMarker[2][HUD_TALLY_COLUMNS];
    uint16_t tallyGoals[2];
    int tallyDecided;
    uint16_t subName, subNumber;
    int subArrow;
    uint16_t featuredName, featuredNumber;
    int featuredInjury[2];
    // aimShown tells whether the aiming panel is open, which can lag behind its mask bit when no
    // valid team has the set piece yet.
    int aimMarker, aimFrame, aimShown;
    // Index into the comparison-bar pool, or -1 without a bar.
    int statsBar;
    // The last focus mode acted on; a different one brings the caption up.
    int controlMode;
    int controlUpdates;
    int controlShown;
    uint16_t controlText;
};
Panels s_panels;
// Kept apart from the panel record because Hud_UpdatePlayerIndicators refills it from the label
// drawing, whether or not the arrow panel is up.
HudPlayerIndicator s_indicators[HUD_PORTS] = {
    {HUD_EDGE_NONE, 0, 0, 0}, {HUD_EDGE_NONE, 0, 0, 0}, {HUD_EDGE_NONE, 0, 0, 0}, {HUD_EDGE_NONE, 0, 0, 0}};

// Sixteen characters are enough for the formats used here: the longest, "%02d:00" with the most
// negative 32-bit int, takes 11 + 3 characters and the terminator.
void SetNumber(uint16_t text, const char *format, int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    HsdText_SetText(text, buffer);
}

// Fades a layer in from 0 to 255. The end callback is what starts the next stage of a staged show.
void FadeLayer(int layer, int duration, void (*onEnd)(void *)) { Hud_FadeLayer(layer, 0, 255, duration, onEnd); }

// ---- panel 0, score bar -------------------------------------------------------------

int MainLayer() { return s_panels.extraTime ? HUD_PLAY_SCORE_MAIN_ET_LAYER : HUD_PLAY_SCORE_MAIN_LAYER; }
int StoppageLayer() { return s_panels.extraTime ? HUD_PLAY_STOPPAGE_ET_LAYER : HUD_PLAY_STOPPAGE_LAYER; }
int StoppageDetailLayer()
{
    return s_panels.extraTime ? HUD_PLAY_STOPPAGE_DETAIL_ET_LAYER : HUD_PLAY_STOPPAGE_DETAIL_LAYER;
}

// Creates the texts for either the normal or the extra-time layout, and sizes the frame to the
// names. The layout choice has to come first, since the keys below depend on it.
void ScoreCreate()
{
    s_panels.extraTime = Hud_IsExtraTime();
    // A negative aggregate score means there is no first leg; 0 is a real aggregate and counts as
    // two-legged.
    s_panels.twoLegged = Hud_GetScore(0, 1) >= 0;
    const int et = s_panels.extraTime;
    s_panels.homeScore = HsdText_Create(HUDKEY_SCORE_HOME);
    s_panels.awayScore = HsdText_Create(HUDKEY_SCORE_AWAY);
    s_panels.minutes = HsdText_Create(HUDKEY_CLOCK_MINUTES);
    s_panels.seconds = HsdText_Create(HUDKEY_CLOCK_SECONDS);
    s_panels.stoppage = HsdText_Create(et ? HUDKEY_STOPPAGE_ET_TEXT : HUDKEY_STOPPAGE_TEXT);
    const uint16_t home = HsdText_CreateWithText(et ? HUDKEY_SCORE_ET_HOME_NAME : HUDKEY_SCORE_HOME_NAME, Hud_GetTeamName(0, 1));
    HsdText_SetPaletteColour(s_panels.awayScore, kColourAway);
    HsdText_CreateWithText(HUDKEY_SCORE_DASH, "-");
    HsdText_CreateWithText(HUDKEY_CLOCK_COLON, ":");
    // Frame width is 5 + home name + 44 for the score gap, then away name + 5. Names of 60 and 70
    // give 5 + 60 + 44 + 70 + 5 = 184; without an away name it stops at 109.
    float width = 5.0f + HsdText_GetTextWidth(home) + 44.0f;
    // Competition kind 7 plays against the clock alone: no opponent's name.
    if (MatchInfo_GetRoundKind() != kRoundPlayedTime) {
        const uint16_t away =
            HsdText_CreateWithText(et ? HUDKEY_SCORE_ET_AWAY_NAME : HUDKEY_SCORE_AWAY_NAME, Hud_GetTeamName(1, 1));
        HsdText_SetPaletteColour(away, kColourAway);
        width += HsdText_GetTextWidth(away) + 5.0f;
    }
    const int frame = HsdUi_FindElement(et ? HUDKEY_SCORE_ET_FRAME : HUDKEY_SCORE_FRAME);
    if (frame >= 0) {
        HsdUi_SetElementWidth(frame, width);
        if (et) {
            float x, y;
            HsdUi_GetElementPosition(frame, &x, &y);
            // The extra-time frame moves right by 9, the same shift ScoreShow gives the clock's
            // layer.
            HsdUi_SetElementPosition(frame, x + kExtraTimeShift, y);
        }
    }
    if (et) HsdUi_ShowElement(HsdUi_FindElement(HUDKEY_SCORE_ET_SEPARATOR));
    if (s_panels.twoLegged) {
        s_panels.aggregate[0] = HsdText_Create(HUDKEY_AGGREGATE_HOME);
        s_panels.aggregate[1] = HsdText_Create(HUDKEY_AGGREGATE_AWAY);
    }
}

// Starts the staged unfolding: main layer fades, scores slide, clock fades, and in a two-legged
// tie the aggregate frame slides and its scores fade. The detail layers are set to alpha 0 first
// so that nothing shows ahead of its stage.
void ScoreShow()
{
    s_panels.scoreReady = 0;
    s_panels.stoppageAnnounced = 0;
    HsdUi_ResetLayerOffset(HUD_PLAY_SCORE_LAYER);
    HsdUi_ResetLayerOffset(StoppageLayer());
    HsdUi_SetLayerAlpha(HUD_PLAY_SCORE_DETAIL_LAYER, 0);
    HsdUi_SetLayerAlpha(StoppageDetailLayer(), 0);
    if (s_panels.twoLegged) HsdUi_SetLayerAlpha(HUD_PLAY_AGGREGATE_DETAIL_LAYER, 0);
    // The callbacks are plain function pointers without captures, so they read the layout choice
    // from the shared record when they run.
    FadeLayer(MainLayer(), kFadeMs, [](void *) {
        // The scores slide out from under the frame's left edge.
        Hud_SlideInFromLeft(HUD_PLAY_SCORE_LAYER, s_panels.extraTime ? HUDKEY_SCORE_ET_FRAME : HUDKEY_SCORE_FRAME,
                            kSlideMs, [](void *) {
                                HsdUi_SetLayerClip(HUD_PLAY_SCORE_LAYER, 0, 0, 0, 0, 0);
                                // In extra time the clock sits right of the extra-time mark.
                                HsdUi_SetLayerOffset(HUD_PLAY_SCORE_DETAIL_LAYER,
                                                     s_panels.extraTime ? kExtraTimeShift : 0.0f, 0.0f);
                                FadeLayer(HUD_PLAY_SCORE_DETAIL_LAYER, kDetailMs, [](void *) {
                                    // Set before the two-legged test, so the stoppage tab need not
                                    // wait for the aggregate part.
                                    s_panels.scoreReady = 1;
                                    if (!s_panels.twoLegged) return;
                                    Hud_SlideInFromLeft(HUD_PLAY_AGGREGATE_LAYER, HUDKEY_AGGREGATE_FRAME, kSlideMs,
                                                        [](void *) {
                                                            HsdUi_SetLayerClip(HUD_PLAY_AGGREGATE_LAYER, 0, 0, 0, 0, 0);
                                                            FadeLayer(HUD_PLAY_AGGREGATE_DETAIL_LAYER, kDetailMs,
                                                                      nullptr);
                                                        });
                                });
                            });
    });
}

// Rewrites the scores and clock every update, even during the show animation; the layers' alpha
// hides them until their stage.
void ScoreUpdate()
{
    SetNumber(s_panels.homeScore, "%d", Hud_GetScore(0, 0));
    SetNumber(s_panels.awayScore, "%d", Hud_GetScore(1, 0));
    const int kind7 = MatchInfo_GetRoundKind() == kRoundPlayedTime;
    SetNumber(s_panels.minutes, "%02d", Hud_GetClock(kind7 ? HUD_CLOCK_PLAYED_MINUTES : HUD_CLOCK_MINUTES));
    SetNumber(s_panels.seconds, "%02d", Hud_GetClock(kind7 ? HUD_CLOCK_PLAYED_SECONDS : HUD_CLOCK_SECONDS));
    if (s_panels.twoLegged)
        for (int t = 0; t < 2; t++) SetNumber(s_panels.aggregate[t], "%02d", Hud_GetScore(t, 1));
    const int stoppage = Hud_GetClock(HUD_CLOCK_STOPPAGE);
    // Waits for the bar to be ready, so that the tab cannot drop from a frame that is still fading
    // in. A stoppage time known earlier is picked up by the first update afterwards.
    if (stoppage > 0 && !s_panels.stoppageAnnounced && s_panels.scoreReady) {
        s_panels.stoppageAnnounced = 1;
        // Written once as whole minutes, so 3 reads "03:00". A later change of the value is not
        // shown until the panel is shown again.
        SetNumber(s_panels.stoppage, "%02d:00", stoppage);
        const int tab = HsdUi_FindElement(s_panels.extraTime ? HUDKEY_STOPPAGE_ET_TAB : HUDKEY_STOPPAGE_TAB);
        const float height = tab >= 0 ? HsdUi_GetElementHeight(tab) : 0.0f;
        // The tab starts one height above its place and slides down to offset 0; its text fades in
        // at the end. If the tab element is missing the height is 0 and the layer appears in
        // place.
        HsdUi_SetLayerOffset(StoppageLayer(), 0.0f, -height);
        HsdUi_ShowLayer(StoppageLayer());
        Hud_SlideLayer(StoppageLayer(), 0.0f, kSlideMs,
                       [](void *) { FadeLayer(StoppageDetailLayer(), kDetailMs, nullptr); });
    }
}

// Covers the normal and the extra-time layers alike, so it holds for either layout. Transitions
// are stopped before hiding, so a show cut short does not keep working on layers that are meant to
// be gone.
void ScoreHide()
{
    for (int layer : {HUD_PLAY_SCORE_MAIN_LAYER, HUD_PLAY_SCORE_MAIN_ET_LAYER, HUD_PLAY_SCORE_LAYER,
                      HUD_PLAY_SCORE_DETAIL_LAYER, HUD_PLAY_STOPPAGE_LAYER, HUD_PLAY_STOPPAGE_ET_LAYER,
                      HUD_PLAY_STOPPAGE_DETAIL_LAYER, HUD_PLAY_STOPPAGE_DETAIL_ET_LAYER, HUD_PLAY_AGGREGATE_LAYER,
                      HUD_PLAY_AGGREGATE_DETAIL_LAYER}) {
        HsdUi_StopTransitions(layer);
        HsdUi_HideLayer(layer);
    }
}

// ---- panel 1, team information --------------------------------------------------------

void TeamCreate()
{
    for (int t = 0; t < 2; t++) {
        s_panels.focusName[t] = HsdText_Create(HUDKEY_TEAM_NAME + (uint32_t)t);
        s_panels.focusNumber[t] = HsdText_Create(HUDKEY_TEAM_NUMBER + (uint32_t)t);
        s_panels.powerFill[t] = HsdUi_FindElement(HUDKEY_TEAM_POWER + (uint32_t)t);
        s_panels.staminaFill[t] = HsdUi_FindElement(HUDKEY_TEAM_STAMINA + (uint32_t)t);
        s_panels.powerWidth[t] = s_panels.powerFill[t] >= 0 ? HsdUi_GetElementWidth(s_panels.powerFill[t]) : 0.0f;
        s_panels.staminaWidth[t] = s_panels.staminaFill[t] >= 0 ? HsdUi_GetElementWidth(s_panels.staminaFill[t]) : 0.0f;
        s_panels.power[t] = 0.0f;
        float l = 0, r = 0, top = 0, b = 0;
        if (s_panels.powerFill[t] >= 0) HsdUi_GetElementRect(s_panels.powerFill[t], &l, &r, &top, &b);
        s_panels.powerLeft[t] = l;
        s_panels.powerTop[t] = top;
        // Cleared again so that a missing stamina element gets 0 rather than the power bar's
        // corner.
        l = r = top = b = 0;
        if (s_panels.staminaFill[t] >= 0) HsdUi_GetElementRect(s_panels.staminaFill[t], &l, &r, &top, &b);
        s_panels.staminaLeft[t] = l;
        s_panels.staminaTop[t] = top;
        s_panels.routine[t] = MATCHROUTINE_NONE;
        s_panels.routineIcon[t] = 0;
        // The caption starts folded into the panel's edge.
        const int caption = HsdUi_FindElement(HUDKEY_TEAM_ROUTINE_CAPTION + (uint32_t)t);
        if (caption >= 0) HsdUi_SetElementWidth(caption, 0.0f);
    }
}
// The routine's icon, and its caption that unfolds from the panel's edge
// when a routine starts and folds back when it ends.
void UpdateRoutine(int record, int team)
{
    const int icon = Hud_GetRoutineIcon(team);
    const int element = HsdUi_FindElement(HUDKEY_TEAM_ROUTINE_ICON + (uint32_t)record);
    // The texture is changed only when the icon number differs. The number is remembered even if
    // the pack has no such texture, so a missing one is not looked up again every update.
    if (element >= 0 && icon != s_panels.routineIcon[record]) {
        if (TextureRecord *look = Layout_GetPackTexture(icon)) HsdUi_SetElementTexture(element, look);
        s_panels.routineIcon[record] = icon;
    }
    const int routine = MatchEntities_GetActiveRoutine(team);
    const int was = s_panels.routine[record] != MATCHROUTINE_NONE, now = routine != MATCHROUTINE_NONE;
    s_panels.routine[record] = routine;
    // Only a step between "none" and "some" moves the caption. Going straight from one routine to
    // another changes the icon but leaves the caption unfolded.
    if (was == now) return;
    const int tween = HsdTween_CreateGrow(HUDKEY_TEAM_ROUTINE_CAPTION + (uint32_t)record,
                                          HUDKEY_TEAM_ROUTINE_EDGE + (uint32_t)record,
                                          HSD_TWEEN_X | (now ? 0 : HSD_TWEEN_REVERSE), kSlideMs, nullptr, nullptr);
    HsdTween_Start(tween);
}
// The two layers fade alike and either end marks the panel ready. The stamina factor restarts at
// 0, so the bars rise again at each show.
void TeamShow()
{
    s_panels.teamReady = 0;
    s_panels.staminaFade = 0.0f;
    for (int t = 0; t < 2; t++) FadeLayer(HUD_PLAY_TEAM_LAYER + t, kFadeMs, [](void *) { s_panels.teamReady = 1; });
}
// A fill of `value` (0..1) of its definition width; the right-hand record's
// bars fill leftwards from their right end.
void SetFill(int element, float left, float top, float fullWidth, float value, int rightToLeft)
{
    if (element < 0) return;
    value = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    HsdUi_SetElementWidth(element, value * fullWidth);
    if (rightToLeft) HsdUi_SetElementPosition(element, left + (1.0f - value) * fullWidth, top);
}
// Fills both records from the team now on that side: in the second half record 0 shows team 1 and
// record 1 team 0, so each team's data follows its end of the pitch.
void TeamUpdate()
{
    const int swap = Hud_IsSecondHalf();
    if (s_panels.teamReady && s_panels.staminaFade < 1.0f && MatchInfo_GetRoundKind() != kRoundPlayedTime) {
        // At 0.002 a millisecond the rise takes 500 ms; with 20 ms frames that is 0.04 an update,
        // 25 updates in all.
        s_panels.staminaFade += kStaminaRisePerMs * (float)FrameTiming_GetMsPerFrame();
        if (s_panels.staminaFade > 1.0f) s_panels.staminaFade = 1.0f;
    }
    // At 50 ticks a second the fall is 0.05 an update, so a full bar empties in about 20 updates.
    const float fall = kPowerFall * FrameTiming_GetTicksPerSecond();
    for (int r = 0; r < 2; r++) {
        const int team = swap ? 1 - r : r;
        UpdateRoutine(r, team);
        // The shown power follows a rising power at once and falls slowly.
        const float power = PowerBar_GetPower(team);
        s_panels.power[team] = power >= s_panels.power[team] ? power : s_panels.power[team] - fall;
        if (s_panels.power[team] < 0.0f) s_panels.power[team] = 0.0f;
        SetFill(s_panels.powerFill[r], s_panels.powerLeft[r], s_panels.powerTop[r], s_panels.powerWidth[r], s_panels.power[team], r == 1);
        const Footballer *f = Selection_GetSelectedMan(team);
        // With no selected man the name, number and stamina are emptied, so the previous man's
        // details do not linger. The power bar above is the team's and was already set.
        if (!f) {
            HsdText_SetText(s_panels.focusName[r], "");
            HsdText_SetText(s_panels.focusNumber[r], "");
            SetFill(s_panels.staminaFill[r], s_panels.staminaLeft[r], s_panels.staminaTop[r], s_panels.staminaWidth[r], 0.0f, r == 1);
            continue;
        }
        const int slot = Footballer_GetSlot(f);
        char name[65];
        MatchPlayer_FormatShortName(name, team, slot);
        HsdText_SetText(s_panels.focusName[r], name);
        SetNumber(s_panels.focusNumber[r], "%02d", MatchPlayer_GetShirtNumber(team, slot));
        // The colour is set on every update because the selected man changes: a booked man gets
        // colour 37, the others get the text's own colour number.
        HsdText_SetPaletteColour(s_panels.focusNumber[r], Condition_GetBookings(team, slot) > 0
                                                              ? kColourBooked
                                                              : HsdText_GetColourNumber(s_panels.focusNumber[r]));
        // The percentage is scaled by the rise: 80 percent at factor 0.5 fills 0.4 of the bar.
        SetFill(s_panels.staminaFill[r], s_panels.staminaLeft[r], s_panels.staminaTop[r], s_panels.staminaWidth[r],
                (float)Condition_GetStaminaPercent(team, slot) / 100.0f * s_panels.staminaFade, r == 1);
    }
}
void TeamHide()
{
    for (int t = 0; t < 2; t++) HsdUi_HideLayer(HUD_PLAY_TEAM_LAYER + t);
}

// ---- panel 3, radar -----------------------------------------------------------------------

void RadarCreate()
{
    for (int i = 0; i < 23; i++) {
        s_panels.radarDot[i] = HsdUi_FindElement(HUDKEY_RADAR_DOT + (uint32_t)i);
        if (i < 22 && s_panels.radarDot[i] >= 0) HsdUi_SetElementColour(s_panels.radarDot[i], Hud_GetTeamColour(i / 11));
    }
}
void RadarShow() { FadeLayer(HUD_PLAY_RADAR_LAYER, kFadeMs, nullptr); }
// Places a dot centred on its radar position and shows it, undoing an earlier hide. Does nothing
// when the dot or the frame is missing.
void PlaceDot(int element, float x, float z, int clamp)
{
    float fl, fr, ft, fb;
    const int frame = HsdUi_FindElement(HUDKEY_RADAR_FRAME);
    if (element < 0 || frame < 0) return;
    HsdUi_GetElementRect(frame, &fl, &fr, &ft, &fb);
    float rx, ry;
    Hud_RadarPosition(x, z, clamp, &rx, &ry);
    const float w = HsdUi_GetElementWidth(element), h = HsdUi_GetElementHeight(element);
    // The pitch is turned on the radar: ry runs across the frame and rx upwards, hence 1 - rx. For
    // a frame 260..380 by 380..460 with rx 0.25 and ry 0.5, a 4 x 4 dot goes to 320 - 2 = 318 and
    // 440 - 2 = 438.
    HsdUi_SetElementPosition(element, ry * (fr - fl) + fl - w * 0.5f, (1.0f - rx) * (fb - ft) + ft - h * 0.5f);
    HsdUi_ShowElement(element);
}
void RadarUpdate()
{
    for (int i = 0; i < 22; i++) {
        const int team = i / 11, slot = i % 11;
        const int dot = s_panels.radarDot[i];
        if (dot < 0) continue;
        const Footballer *f = MatchEntities_GetMan(team, slot);
        // A man who is absent or no longer active loses his dot; PlaceDot shows it again if he
        // returns.
        if (!f || !MatchEntities_IsManActive(team, slot)) {
            HsdUi_HideElement(dot);
            continue;
        }
        const Vector4 *p = Footballer_GetLocation(f);
        PlaceDot(dot, p->x, p->z, 0);
    }
    // The ball is the one dot placed with the clamp flag set. Without a ball record its dot stays
    // as it was.
    if (const BallState *ball = MatchEntities_GetBall()) PlaceDot(s_panels.radarDot[22], ball->position.x, ball->position.z, 1);
}
void RadarHide() { HsdUi_HideLayer(HUD_PLAY_RADAR_LAYER); }

// ---- panel 4, player indicators ------------------------------------------------------------

void IndicatorsCreate()
{
    for (int p = 0; p < HUD_PORTS; p++) {
        for (int e = 0; e < 4; e++) s_panels.arrow[p][e] = HsdUi_FindElement(HUDKEY_INDICATOR_ARROW + (uint32_t)(p * 4 + e));
        char number[4];
        std::snprintf(number, sizeof number, "%d", p + 1);
        s_panels.portNumber[p] = HsdText_CreateWithText(HUDKEY_INDICATOR_NUMBER + (uint32_t)p, number);
        HsdText_SetColour(s_panels.portNumber[p], Selection_GetPortColour(p));
        for (int e = 0; e < 4; e++)
            if (s_panels.arrow[p][e] >= 0) HsdUi_SetElementColour(s_panels.arrow[p][e], Selection_GetPortColour(p));
    }
}
void IndicatorsShow() { HsdUi_ShowLayer(HUD_PLAY_INDICATOR_LAYER); }
// Draws from the indicators stored by the last Hud_UpdatePlayerIndicators. Everything is hidden
// first, so an arrow whose man came back on screen or moved to another edge disappears.
void IndicatorsUpdate()
{
    for (int p = 0; p < HUD_PORTS; p++) {
        for (int e = 0; e < 4; e++) HsdUi_HideElement(s_panels.arrow[p][e]);
        HsdText_Hide(s_panels.portNumber[p]);
        const HudPlayerIndicator &ind = s_indicators[p];
        // Passes only the four screen edges, which start at 1, so edge - 1 is a valid arrow index.
        // A port without an indicator or with its man on screen gets no arrow.
        if (ind.edge < HUD_EDGE_LEFT || ind.edge > HUD_EDGE_BOTTOM) continue;
        const int element = s_panels.arrow[p][ind.edge - 1];
        if (element < 0) continue;
        const int texture = ind.variant == 1   ? kArrowCareer
                            : ind.variant == 2 ? kArrowCareerCaller
                            : ind.edge <= HUD_EDGE_RIGHT ? kArrowSide
                                                         : kArrowUpDown;
        if (TextureRecord *look = Layout_GetPackTexture(texture)) HsdUi_SetElementTexture(element, look);
        // The arrow points at the man from inside the safe area.
        float x = ind.x, y = ind.y;
        // The stored point lies on the safe border, and the offsets keep the arrow inside it: at
        // the right edge 620 - 32 = 588, at the bottom 460 - 32 = 428, while left and top need no
        // inward shift. The other axis is centred with 16.
        switch (ind.edge) {
        case HUD_EDGE_LEFT: y -= kArrowOffset; break;
        case HUD_EDGE_RIGHT: x -= kArrowFarOffset; y -= kArrowOffset; break;
        case HUD_EDGE_TOP: x -= kArrowOffset; break;
        case HUD_EDGE_BOTTOM: x -= kArrowOffset; y -= kArrowFarOffset; break;
        default: break;
        }
        HsdUi_SetElementPosition(element, x, y);
        HsdUi_ShowElement(element);
    }
}
void IndicatorsHide() { HsdUi_HideLayer(HUD_PLAY_INDICATOR_LAYER); }


// ---- panel 5, shoot-out tally ---------------------------------------------------------------

constexpr int kColourScored = 23, kColourMissed = 1, kColourNotTaken = 0;
constexpr int kNotTakenAlpha = 75;

void TallyCreate()
{
    HsdText_CreateWithText(HUDKEY_TALLY_HOME_NAME, Hud_GetTeamName(0, 1));
    HsdText_CreateWithText(HUDKEY_TALLY_AWAY_NAME, Hud_GetTeamName(1, 1));
    s_panels.tallyGoals[0] = HsdText_Create(HUDKEY_TALLY_HOME_GOALS);
    s_panels.tallyGoals[1] = HsdText_Create(HUDKEY_TALLY_AWAY_GOALS);
    for (int t = 0; t < 2; t++)
        for (int c = 0; c < HUD_TALLY_COLUMNS; c++) {
            s_panels.tallyMarker[t][c] = HsdUi_FindElement(HUDKEY_TALLY_MARKER + (uint32_t)(t * HUD_TALLY_COLUMNS + c));
        }
}
// Clears the decided flag so that the decided layers can fade in again after the panel has been
// hidden.
void TallyShow()
{
    s_panels.tallyDecided = 0;
    FadeLayer(HUD_PLAY_TALLY_LAYER, kFadeMs, nullptr);
}
// Works out every marker from the shoot-out's record on each update, so nothing has to be carried
// over from kick to kick.
void TallyUpdate()
{
    const int taken[2] = {Shootout_GetKicksTaken(0), Shootout_GetKicksTaken(1)};
    const int flag = Shootout_GetStateFlag();
    for (int t = 0; t < 2; t++) {
        SetNumber(s_panels.tallyGoals[t], "%02d", Shootout_GetGoals(t));
        for (int c = 0; c < HUD_TALLY_COLUMNS; c++) {
            const int marker = s_panels.tallyMarker[t][c];
            if (marker < 0) continue;
            // The last column holds the latest sudden-death kick.
            const int kick = c < HUD_TALLY_COLUMNS - 1 ? c : taken[t] - 1;
            // In the last column kick is taken - 1, so kick >= c keeps it empty until a team has
            // taken that many. With six columns, 4 kicks give 3 < 5, not taken; 7 kicks give index
            // 6, the seventh kick.
            const int result = kick >= c && kick < taken[t]
                                   ? (Shootout_IsKickScored(t, kick) ? HUD_TALLY_SCORED : HUD_TALLY_MISSED)
                                   : HUD_TALLY_NOT_TAKEN;
            switch (Hud_TallyMarker(t, c, result, taken, flag)) {
            case HUD_TALLY_SCORED:
                HsdUi_SetElementPaletteColour(marker, kColourScored);
                HsdUi_SetElementAlpha(marker, 255);
                break;
            case HUD_TALLY_MISSED:
                HsdUi_SetElementPaletteColour(marker, kColourMissed);
                HsdUi_SetElementAlpha(marker, 255);
                break;
            // A kick not yet taken stays faintly visible as an empty place instead of being
            // hidden.
            default:
                HsdUi_SetElementPaletteColour(marker, kColourNotTaken);
                HsdUi_SetElementAlpha(marker, kNotTakenAlpha);
                break;
            }
        }
    }
    // The flag makes this a single fade; without it the fade would restart on every update after
    // the end.
    if (Shootout_IsOver() && !s_panels.tallyDecided) {
        s_panels.tallyDecided = 1;
        FadeLayer(HUD_PLAY_TALLY_DECIDED_LAYER, kFadeMs, nullptr);
        FadeLayer(HUD_PLAY_TALLY_DECIDED_TEXT_LAYER, kFadeMs, nullptr);
    }
}
// The decided layers are included although they may never have come up, so the next show starts
// with the tally alone.
void TallyHide()
{
    for (int layer : {HUD_PLAY_TALLY_LAYER, HUD_PLAY_TALLY_DECIDED_LAYER, HUD_PLAY_TALLY_DECIDED_TEXT_LAYER}) {
        HsdUi_StopTransitions(layer);
        HsdUi_HideLayer(layer);
    }
}

// ---- panel 6, substitution caption --------------------------------------------------------

void SubCreate()
{
    s_panels.subName = HsdText_Create(HUDKEY_SUB_NAME);
    s_panels.subNumber = HsdText_Create(HUDKEY_SUB_NUMBER);
    s_panels.subArrow = HsdUi_FindElement(HUDKEY_SUB_ARROW);
}
void SubShow() { FadeLayer(HUD_PLAY_SUB_LAYER, kFadeMs, nullptr); }
// The caption is filled only while the substitution scene runs and a man coming on is known.
// Otherwise the arrow alone is hidden, and the texts keep what they last held.
void SubUpdate()
{
    HudFeaturedPlayer on;
    // `on` is read only after the last call has succeeded, so the order of these tests matters:
    // the record is not initialised here.
    if (Presentation_IsSceneRunning() && Presentation_GetScene() == HUD_PSCENE_SUBSTITUTION && Hud_GetSubstitutionOn(&on)) {
        HsdText_SetText(s_panels.subName, on.surname);
        SetNumber(s_panels.subNumber, "%02d", on.number);
        HsdUi_ShowElement(s_panels.subArrow);
        return;
    }
    HsdUi_HideElement(s_panels.subArrow);
}
void SubHide() { HsdUi_HideLayer(HUD_PLAY_SUB_LAYER); }

// ---- panel 7, featured player --------------------------------------------------------------

constexpr float kFeaturedIconDrop = 25.0f;

void FeaturedCreate()
{
    s_panels.featuredName = HsdText_Create(HUDKEY_FEATURED_NAME);
    s_panels.featuredNumber = HsdText_Create(HUDKEY_FEATURED_NUMBER);
    for (int i = 0; i < 2; i++) s_panels.featuredInjury[i] = HsdUi_FindElement(HUDKEY_FEATURED_INJURY + (uint32_t)i);
}
void FeaturedShow() { FadeLayer(HUD_PLAY_FEATURED_LAYER, kFadeMs, nullptr); }
// Asks for the player afresh on each update, so the caption follows a change of player while it is
// up.
void FeaturedUpdate()
{
    HudFeaturedPlayer p;
    Hud_GetFeaturedPlayer(&p);
    HudPanels_SetFeatured(&p);
}
// The injury icons lie on a layer of their own, which has to be hidden along with the caption.
void FeaturedHide()
{
    HsdUi_HideLayer(HUD_PLAY_FEATURED_LAYER);
    HsdUi_HideLayer(HUD_PLAY_FEATURED_ICON_LAYER);
}

// ---- panel 8, set-piece aiming ----------------------------------------------------------------

void AimCreate()
{
    s_panels.aimFrame = HsdUi_FindElement(HUDKEY_AIM_FRAME);
    s_panels.aimMarker = HsdUi_FindElement(HUDKEY_AIM_MARKER);
    s_panels.aimShown = 0;
}
// Values other than 0 and 1 mean that no side is aiming, and the panel then stays closed.
int AimTeamValid()
{
    const int team = SetPieceState_GetTeam();
    return team == 0 || team == 1;
}
// Opens in two stages: the panel grows from its edge while frame and marker are transparent, then
// both fade in. The layer's alpha is restored first so that only those two are hidden.
void AimOpen()
{
    s_panels.aimShown = 1;
    HsdUi_SetLayerAlpha(HUD_PLAY_AIM_LAYER, 255);
    HsdUi_ShowLayer(HUD_PLAY_AIM_LAYER);
    HsdUi_SetElementAlpha(s_panels.aimFrame, 0);
    HsdUi_SetElementAlpha(s_panels.aimMarker, 0);
    const int grow = HsdTween_CreateGrow(HUDKEY_AIM_PANEL, HUDKEY_AIM_EDGE, HSD_TWEEN_X, kSlideMs, [](void *) {
        // Not when the screen is going and its tweens are being ended.
        if (!s_panels.built) return;
        HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, HUDKEY_AIM_FRAME, HSD_FADE_IN, kDetailMs, nullptr, nullptr));
        HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, HUDKEY_AIM_MARKER, HSD_FADE_IN, kDetailMs, nullptr, nullptr));
    }, nullptr);
    HsdTween_Start(grow);
}
// May leave the panel closed although its bit is set; AimUpdate then opens it as soon as a side is
// known.
void AimShow()
{
    if (AimTeamValid()) AimOpen();
}
void AimUpdate()
{
    // If the side becomes unknown while the panel is open, the marker stays where it is; closing
    // is left to AimHide.
    if (!AimTeamValid()) return;
    if (!s_panels.aimShown) AimOpen();
    if (s_panels.aimFrame < 0 || s_panels.aimMarker < 0) return;
    float ax, ay, l, r, t, b;
    SetPieceState_GetAimPoint(&ax, &ay);
    HsdUi_GetElementRect(s_panels.aimFrame, &l, &r, &t, &b);
    float x, y;
    Hud_AimMarkerPosition(ax, ay, l, r, t, b, HsdUi_GetElementWidth(s_panels.aimMarker),
                          HsdUi_GetElementHeight(s_panels.aimMarker), &x, &y);
    HsdUi_SetElementPosition(s_panels.aimMarker, x, y);
}
// Plays the opening backwards and hides the layer when the panel has folded. The flag is cleared
// at once, so a second hide does nothing and a new show can open the panel again.
void AimHide()
{
    if (!s_panels.aimShown) return;
    s_panels.aimShown = 0;
    HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, HUDKEY_AIM_FRAME, HSD_FADE_OUT, kDetailMs, nullptr, nullptr));
    HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, HUDKEY_AIM_MARKER, HSD_FADE_OUT, kDetailMs, nullptr, nullptr));
    HsdTween_Start(HsdTween_CreateGrow(HUDKEY_AIM_PANEL, HUDKEY_AIM_EDGE, HSD_TWEEN_X | HSD_TWEEN_REVERSE, kSlideMs,
                                       [](void *) { HsdUi_HideLayer(HUD_PLAY_AIM_LAYER); }, nullptr));
}

// ---- panel 9, statistics comparison -------------------------------------------------------------

void StatsCreate()
{
    const HudCompareBarDesc d = {HUDKEY_STATS_LABEL,    HUDKEY_STATS_LEFT,      HUDKEY_STATS_RIGHT,
                                 HUDKEY_STATS_BAR_LEFT, HUDKEY_STATS_BAR_RIGHT, HUD_PLAY_STATS_LAYER};
    s_panels.statsBar = Hud_CompareBarCreate(&d);
}
// Gives the bar back to the pool of ten that other screens share; a bar kept here would be missing
// there.
void StatsDestroy()
{
    Hud_CompareBarFree(s_panels.statsBar);
    s_panels.statsBar = -1;
}
// Chooses and sets the values once, at the show. The table has no update for this panel, so the
// figures stand still while it is up.
void StatsShow()
{
    int a = 0, b = 0;
    const int possession[2] = {Hud_GetPossession(0), Hud_GetPossession(1)};
    const int corners[2] = {Hud_GetCorners(0), Hud_GetCorners(1)};
    const int scene = Presentation_IsSceneRunning() ? Presentation_GetScene() : -1;
    // With nothing to compare the bar stays away, though the panel's bit still counts as shown and
    // its hide is called later.
    if (Hud_StatisticsChoice(scene, Hud_GetClock(HUD_CLOCK_MINUTES), possession, corners, &a, &b) == HUD_STATS_NONE)
        return;
    Hud_CompareBarSet(s_panels.statsBar, Language_GetString("STR_NULL", LANGUAGE_FRONTEND), a, b);
    Hud_CompareBarShow(s_panels.statsBar);
}
void StatsHide() { Hud_CompareBarHide(s_panels.statsBar); }

// ---- panel 12, latest scores ---------------------------------------------------------------------

constexpr float kTickerOut = 236.0f;
// Larger than any minute in the trigger list, and marks a trigger that has been used.
constexpr int kTriggerSpent = 999;

// The layer is parked 236 to the right, and the table has no show for this panel, so it remains
// hidden as HudPanels_Create left it.
void TickerCreate()
{
    HsdText_CreateWithText(HUDKEY_TICKER_TITLE, Language_GetString("STR_LATEST_SCORES", LANGUAGE_FRONTEND));
    HsdUi_SetLayerOffset(HUD_PLAY_TICKER_LAYER, kTickerOut, 0.0f);
}
void TickerUpdate()
{
    // The game has no other fixtures to report: a trigger minute once
    // reached has run through an empty list and is spent; the ticker stays out.
    const int minute = Hud_GetClock(HUD_CLOCK_MINUTES);
    for (int &trigger : s_panels.triggers)
        if (trigger != kTriggerSpent && minute >= trigger) trigger = kTriggerSpent;
}
void TickerHide() { HsdUi_HideLayer(HUD_PLAY_TICKER_LAYER); }

// ---- panel 13, control-mode caption ----------------------------------------------------------------

constexpr int kColourControl = 34;

void ControlCreate()
{
    s_panels.controlText = HsdText_Create(HUDKEY_CONTROL_TEXT);
    // The caption answers changes from here on.
    s_panels.controlMode = CareerPlayer_GetFocusMode();
    s_panels.controlShown = 0;
    s_panels.controlUpdates = 0;
}
void ControlUpdate() { HudPanels_UpdateControlMode(CareerPlayer_GetFocusMode()); }
// Clears the flag as well, so an interrupted caption does not resume its count. The remembered
// mode is kept: a change made while the panel is down brings the caption up at the next update.
void ControlHide()
{
    HsdUi_StopTransitions(HUD_PLAY_CONTROL_LAYER);
    HsdUi_HideLayer(HUD_PLAY_CONTROL_LAYER);
    s_panels.controlShown = 0;
}

// One panel's callbacks. Any of them may be null, and the loops that call them test for it.
struct PanelEntry {
    void (*create)();
    void (*show)();
    void (*hide)();
    void (*update)();
    void (*destroy)();
};
// Indexed by panel number, which is also the bit number in the masks, so the order of the rows
// must not change. Rows 2, 10 and 11 are empty: their bits can be set without any callback
// running.
const PanelEntry kPanels[HUD_PANELS] = {
    {ScoreCreate, ScoreShow, ScoreHide, ScoreUpdate, nullptr},
    {TeamCreate, TeamShow, TeamHide, TeamUpdate, nullptr},
    {},
    {RadarCreate, RadarShow, RadarHide, RadarUpdate, nullptr},
    {IndicatorsCreate, IndicatorsShow, IndicatorsHide, IndicatorsUpdate, nullptr},
    {TallyCreate, TallyShow, TallyHide, TallyUpdate, nullptr},
    {SubCreate, SubShow, SubHide, SubUpdate, nullptr},
    {FeaturedCreate, FeaturedShow, FeaturedHide, FeaturedUpdate, nullptr},
    {AimCreate, AimShow, AimHide, AimUpdate, nullptr},
    {StatsCreate, StatsShow, StatsHide, nullptr, StatsDestroy},
    {},
    {},
    {TickerCreate, nullptr, TickerHide, TickerUpdate, nullptr},
    {ControlCreate, nullptr, ControlHide, ControlUpdate, nullptr},
};

} // namespace

// Picks the variant's mask, then takes away what the options switch off. Bits as an example:
// aiming, 0x1513, is panels 0, 1, 4, 8, 10 and 12; with the score bar off, bit 0 goes and 0x1512
// is left. An unknown variant gives 0 and so hides everything.
uint32_t Hud_PanelMask(int variant, int careerOnPitch, const HudDisplayOptions *o)
{
    uint32_t mask;
    switch (variant) {
    // The career mask differs by 0x2000, bit 13, which is the control-mode caption.
    case VARIANT_NORMAL: mask = careerOnPitch ? kMaskNormalCareer : kMaskNormal; break;
    case VARIANT_FEATURED:
    case VARIANT_FEATURED_START:
    case VARIANT_FEATURED_FIVE: mask = kMaskFeatured; break;
    case VARIANT_AIMING: mask = kMaskAiming; break;
    case VARIANT_SUBSTITUTION: mask = kMaskSubstitution; break;
    case VARIANT_SHOOTOUT: mask = kMaskShootout; break;
    case VARIANT_STATISTICS: mask = kMaskStatistics; break;
    default: mask = 0; break;
    }
    if (!o->radar) mask &= ~(1u << HUD_PANEL_RADAR2 | 1u << HUD_PANEL_RADAR);
    if (!o->scoreBar) mask &= ~(1u << HUD_PANEL_SCORE);
    if (!o->teamInfo) mask &= ~(1u << HUD_PANEL_TEAM);
    if (!o->latestScores) mask &= ~(1u << HUD_PANEL_LATEST_SCORES);
    return mask & ~kNeverShown;
}

uint32_t Hud_GetPanelMask()
{
    // The members are filled by position, so the order of these calls has to match the order of
    // the fields in HudDisplayOptions.
    const HudDisplayOptions o = {GameSettings_GetOptionAt8(), GameSettings_GetOptionAt12(),
                                 GameSettings_GetOptionAt16(), GameSettings_GetOptionAt24()};
    return Hud_PanelMask(Hud_GetState1Variant(), CareerPlayer_IsOnPitch(), &o);
}

// The mask of the last finished switch. Asked from inside a panel's callback it still gives the
// previous one, because it is stored after the loop.
uint32_t Hud_GetShownPanels() { return s_panels.shown; }

// Loads the scene, hides all its layers and lets each panel look up its parts. `shown` starts at
// 0, so the first switch calls the show of each panel it wants.
void HudPanels_Create()
{
    HsdUi_LoadScene(HUD_SCENE_PLAY);
    HsdUi_HideAllLayers();
    s_panels.shown = 0;
    for (const PanelEntry &p : kPanels)
        if (p.create) p.create();
    s_panels.built = 1;
}

// Hides what is up, then lets go of the pool bar, and ends the animations last. `built` must be
// cleared before HsdTween_KillAll, because the aiming panel's end callback tests it; onDone runs
// when all this is finished.
void HudPanels_Destroy(void (*onDone)())
{
    for (int n = 0; n < HUD_PANELS; n++)
        if ((s_panels.shown >> n & 1) && kPanels[n].hide) kPanels[n].hide();
    s_panels.shown = 0;
    s_panels.built = 0;
    for (const PanelEntry &p : kPanels)
        if (p.destroy) p.destroy();
    HsdTween_KillAll();
    HsdUi_ResetTransitions();
    if (onDone) onDone();
}

void HudPanels_Update() { HudPanels_SwitchTo(Hud_GetPanelMask()); }

// Per panel the order is show or hide, then update, so a panel that has just come up gets its
// current values in the same call. With old 0x3 and new 0x6, panel 0 hides, panel 2 shows, and
// panels 1 and 2 update.
void HudPanels_SwitchTo(uint32_t mask)
{
    // Before creation and after destruction the handles are not valid for this scene, so no
    // callback may run.
    if (!s_panels.built) return;
    const uint32_t old = s_panels.shown;
    for (int n = 0; n < HUD_PANELS; n++) {
        const uint32_t bit = 1u << n;
        if ((mask & bit) && !(old & bit) && kPanels[n].show) kPanels[n].show();
        if ((old & bit) && !(mask & bit) && kPanels[n].hide) kPanels[n].hide();
        if ((mask & bit) && kPanels[n].update) kPanels[n].update();
    }
    s_panels.shown = mask;
}

// Sets the four trigger minutes; HudPanels_Create does not touch them, so they hold across
// rebuilds of the screen.
void Hud_InitPanels()
{
    // Drawn from the shared generator's sequence without moving it on: the
    // ticker never shows (there are no other fixtures), and the match's own
    // draws, and so every recorded match, stay as they were.
    const uint32_t state = CRand_GetState();
    for (int n = 0; n < 4; n++) s_panels.triggers[n] = kTriggerMinutes[n] + CRand_Next() % kTriggerSpread;
    CRand_Seed(state);
}

// Gives the spent value 999 for a trigger already reached, and 0 for an index outside 0..3.
int Hud_GetLatestScoresTrigger(int n) { return n >= 0 && n < 4 ? s_panels.triggers[n] : 0; }

// Passes the result through except in the last column, which each team reuses in sudden death.
// There a team that has taken fewer kicks than the other shows an empty place: with kicks 7 and 6,
// home shows its seventh while away's sixth is cleared to await its answer.
int Hud_TallyMarker(int team, int column, int result, const int kicksTaken[2], int stateFlag)
{
    if (team < 0 || team > 1 || column < 0 || column >= HUD_TALLY_COLUMNS) return HUD_TALLY_NOT_TAKEN;
    if (column == HUD_TALLY_COLUMNS - 1) {
        // With equal kicks the pair just completed stays up only while the state flag is set;
        // otherwise both places are empty for the next pair.
        if (kicksTaken[0] == kicksTaken[1]) {
            if (!stateFlag) return HUD_TALLY_NOT_TAKEN;
        } else if (kicksTaken[team] < kicksTaken[1 - team]) {
            return HUD_TALLY_NOT_TAKEN;
        }
    }
    return result;
}

// ---- indicators and labels --------------------------------------------------------------------

void Hud_PlaceIndicator(float x, float y, float depth, HudPlayerIndicator *out)
{
    // A point with negative depth has its x negated: 400 becomes -400 and ends at the left edge,
    // 20.
    if (depth < 0.0f) x = -x;
    int edge = HUD_EDGE_ON_SCREEN;
    if (x < kSafeLeft) {
        x = kSafeLeft;
        edge = HUD_EDGE_LEFT;
    } else if (x > kSafeRight) {
        x = kSafeRight;
        edge = HUD_EDGE_RIGHT;
    }
    // Tested after the sides, so top and bottom win in a corner: (-50, 500) becomes (20, 460) with
    // the bottom edge.
    if (y < kSafeTop) {
        y = kSafeTop;
        edge = HUD_EDGE_TOP;
    } else if (y > kSafeBottom) {
        y = kSafeBottom;
        edge = HUD_EDGE_BOTTOM;
    }
    out->edge = edge;
    out->x = x;
    out->y = y;
}

// Recomputes all ports from the current camera. Each entry is reset first, so a port skipped for
// any reason, such as no man, no camera or a pause step, is left without an indicator.
void Hud_UpdatePlayerIndicators()
{
    CameraRecord *camera = Camera_GetCurrent();
    const int pause = Presentation_IsSceneRunning() && Presentation_GetStepKind() == kStepKindPause;
    for (int port = 0; port < HUD_PORTS; port++) {
        HudPlayerIndicator &ind = s_indicators[port];
        ind = HudPlayerIndicator{HUD_EDGE_NONE, 0, 0.0f, 0.0f};
        const MatchPortEntry *entry = MatchInfo_GetPortEntry(port);
        if (!entry || (entry->side != kAssignHome && entry->side != kAssignAway) || pause || !camera) continue;
        const Footballer *f = Selection_GetManOfPad(port);
        if (!f) continue;
        const Man *man = Footballer_GetMan(f);
        Vector4 head = *Footballer_GetLocation(f);
        if (man) Man_GetHeadPosition(man, &head);
        const Vector4 *ground = Footballer_GetLocation(f);
        // The head gives x and z, but the height comes from the ground position plus the man's
        // height, so the mark stays over a leaning man without bobbing with his head.
        const Vector4 above = {head.x, ground->y + (man ? Man_GetHeight(man) : kNoModelHeight) + kAboveHead, head.z, 1.0f};
        Vector4 screen;
        Camera_ProjectToScreen(camera, &screen, &above);
        Hud_PlaceIndicator(screen.x, screen.y, screen.z, &ind);
    }
}

// Points into the shared array, so the contents change at the next update; null for a port out of
// range.
const HudPlayerIndicator *Hud_GetPlayerIndicator(int port)
{
    return port >= 0 && port < HUD_PORTS ? &s_indicators[port] : nullptr;
}

// Shifts the text away from the stored point according to its edge: at the left edge x goes from
// 20 to 48, at the right from 620 to 584.
void Hud_LabelPosition(const HudPlayerIndicator *ind, float *outX, float *outY)
{
    float x = ind->x, y = ind->y;
    switch (ind->edge) {
    case HUD_EDGE_ON_SCREEN: y -= 15.0f; break;
    case HUD_EDGE_LEFT: x += 28.0f; y -= 7.0f; break;
    case HUD_EDGE_RIGHT: x -= 36.0f; y -= 7.0f; break;
    case HUD_EDGE_TOP: x -= 4.0f; y -= 4.0f; break;
    case HUD_EDGE_BOTTOM: y -= 10.0f; break;
    default: break;
    }
    *outX = x;
    *outY = y;
}

void Hud_DrawPlayerLabels()
{
    // Comes before the font test, so the arrow panel gets fresh indicators even if no label can be
    // drawn.
    Hud_UpdatePlayerIndicators();
    const FontRecord *font = Hud_GetFont(kLabelFont);
    if (!font) return;
    for (int port = 0; port < HUD_PORTS; port++) {
        const HudPlayerIndicator &ind = s_indicators[port];
        if (ind.edge == HUD_EDGE_NONE) continue;
        const Footballer *f = Selection_GetManOfPad(port);
        if (!f) continue;
        const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
        char initials[64];
        WorldDb_MakeInitials(initials, MatchPlayer_GetFirstName(team, slot), MatchPlayer_GetSurname(team, slot));
        const uint32_t colour = Selection_GetPortColour(port);
        float x, y;
        Hud_LabelPosition(&ind, &x, &y);
        const int sum = (int)(colour >> 16 & 255) + (int)(colour >> 8 & 255) + (int)(colour & 255);
        // The shadow is printed first, one unit right and down, so the label lies on top of it. It
        // is black but keeps the colour's own alpha.
        if (sum > kLightSum) Font_Print(font, initials, x + 1.0f, y + 1.0f, kLabelFlags, colour & 0xFF000000u);
        Font_Print(font, initials, x, y, kLabelFlags, colour);
    }
}

// True only when all conditions hold. The height test is strict: at exactly 1 m the marker is
// already gone.
int Hud_LandingMarkerShows(const HudLandingSituation *s)
{
    return s->hasBounce && s->ballHeight > kMarkerMinBallHeight && !s->bouncedSinceKick && !s->kickFlagged &&
           !s->keeperHolding && s->scene != kSceneNoMarker && !s->setPiece;
}

// Draws straight into the 3D scene, so it checks the panel's bit itself. It gathers the match
// state, asks Hud_LandingMarkerShows and then builds one textured square.
void Hud_RenderLandingMarker()
{
    if (!(s_panels.shown & 1u << HUD_PANEL_LANDING)) return;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return;
    const KickRecord *kick = MatchEntities_GetKickRecord(0);
    HudLandingSituation situation;
    situation.hasBounce = BallPath_HasBounce();
    situation.ballHeight = ball->position.y;
    situation.bouncedSinceKick = Ball_HasBouncedSinceKick(ball);
    // A missing kick record counts as not flagged.
    situation.kickFlagged = kick && kick->kickFlag;
    situation.keeperHolding = MatchEntities_IsKeeperHolding();
    situation.scene = Presentation_IsSceneRunning() ? Presentation_GetScene() : -1;
    situation.setPiece = SetPieceState_IsInProgress();
    if (!Hud_LandingMarkerShows(&situation)) return;
    TextureRecord *texture = Layout_GetPackTexture(kLandingMarkerTexture);
    if (!texture) return;
    int hasBounce = 0;
    Vector4 bounce{};
    BallPath_GetBounce(&hasBounce, &bounce);
    // The bounce is asked for together with its own flag, and its position is used only if that
    // flag is set.
    if (!hasBounce) return;
    Blitter3DQuad q{};
    const float dx[4] = {-kMarkerHalf, kMarkerHalf, -kMarkerHalf, kMarkerHalf};
    const float dz[4] = {-kMarkerHalf, -kMarkerHalf, kMarkerHalf, kMarkerHalf};
    for (int k = 0; k < 4; k++) {
        // The corners go row by row: (-,-), (+,-), (-,+), (+,+). A bounce at x 10, z 5 gives a
        // square over x 9.2..10.8 and z 4.2..5.8; the texture's 0 and 1 follow the signs.
        q.corner[k][0] = bounce.x + dx[k];
        // A fixed height just over the ground plane instead of the bounce's own y, which keeps the
        // square from flickering against the pitch.
        q.corner[k][1] = kMarkerLift;
        q.corner[k][2] = bounce.z + dz[k];
        q.corner[k][3] = 1.0f;
        q.u[k] = dx[k] < 0.0f ? 0.0f : 1.0f;
        q.v[k] = dz[k] < 0.0f ? 0.0f : 1.0f;
        q.colour[k] = 0xFFFFFFFFu;
    }
    Texture_Set(texture, 0);
    Blitter3D_DrawQuads(&q, 1);
}

// ---- panels 7, 8, 9, 13 -----------------------------------------------------------------------

void HudPanels_SetFeatured(const HudFeaturedPlayer *p)
{
    const int shown = p->surname[0] != '\0' && p->number > 0;
    if (!shown) {
        HsdText_SetText(s_panels.featuredName, "");
        HsdText_SetText(s_panels.featuredNumber, "");
        for (int e : s_panels.featuredInjury) HsdUi_HideElement(e);
        HsdUi_HideLayer(HUD_PLAY_FEATURED_ICON_LAYER);
        return;
    }
    HsdText_SetText(s_panels.featuredName, p->surname);
    SetNumber(s_panels.featuredNumber, "%02d", p->number);
    if (p->booked) {
        HsdText_SetPaletteColour(s_panels.featuredNumber, kColourBooked);
        HsdUi_ResetLayerOffset(HUD_PLAY_FEATURED_ICON_LAYER);
    } else {
        // No card: the icons move up into its row's place below.
        HsdText_SetPaletteColour(s_panels.featuredNumber, HsdText_GetColourNumber(s_panels.featuredNumber));
        HsdUi_SetLayerOffset(HUD_PLAY_FEATURED_ICON_LAYER, 0.0f, kFeaturedIconDrop);
    }
    // Shown even for an unhurt man; the two icons are then hidden one by one, so that the layer is
    // ready when his state changes.
    HsdUi_ShowLayer(HUD_PLAY_FEATURED_ICON_LAYER);
    for (int e : s_panels.featuredInjury) {
        if (p->injured) HsdUi_ShowElement(e);
        else HsdUi_HideElement(e);
    }
}

// Maps the aim point's fractions onto the frame and centres the marker there: ax 0.25 in a frame
// 100..300 with a marker 10 wide gives 100 + 50 - 5 = 145. Values outside 0..1 are not clamped and
// leave the frame.
void Hud_AimMarkerPosition(float ax, float ay, float left, float right, float top, float bottom, float markerWidth,
                           float markerHeight, float *outX, float *outY)
{
    *outX = left + ax * (right - left) - markerWidth * 0.5f;
    *outY = top + ay * (bottom - top) - markerHeight * 0.5f;
}

// Picks what the scene compares. Possession needs a minute above 10, so 11 is the first; corners
// need two in total, so 1 and 1 will do but 1 and 0 will not. Without a choice outA and outB are
// left alone, so the caller sets them beforehand.
int Hud_StatisticsChoice(int scene, int minute, const int possession[2], const int corners[2], int *outA, int *outB)
{
    if ((scene == HUD_PSCENE_STATS_A || scene == HUD_PSCENE_STATS_B) && minute > kStatsFromMinute) {
        *outA = possession[0];
        *outB = possession[1];
        return HUD_STATS_POSSESSION;
    }
    if (scene == HUD_PSCENE_CORNERS && corners[0] + corners[1] >= kStatsMinCorners) {
        *outA = corners[0];
        *outB = corners[1];
        return HUD_STATS_CORNERS;
    }
    return HUD_STATS_NONE;
}

// Brings the caption up when the focus mode changes, and otherwise counts the updates it has been
// up. A further change meanwhile replaces the text and starts the count again.
void HudPanels_UpdateControlMode(int focusMode)
{
    if (focusMode != s_panels.controlMode) {
        s_panels.controlMode = focusMode;
        char text[64];
        std::snprintf(text, sizeof text, "%s",
                      Language_GetString(focusMode == 0 ? "STR_TEAM" : "STR_PLAYER", LANGUAGE_FRONTEND));
        Util_ToUpperLatin1(text);
        HsdText_SetText(s_panels.controlText, text);
        HsdText_SetPaletteColour(s_panels.controlText, kColourControl);
        HsdUi_SetElementPaletteColour(HsdUi_FindElement(HUDKEY_CONTROL_FRAME), kColourControl);
        s_panels.controlUpdates = 0;
        s_panels.controlShown = 1;
        // Ends a fade-out still under way, whose end callback would otherwise hide the layer under
        // the new caption.
        HsdUi_StopTransitions(HUD_PLAY_CONTROL_LAYER);
        Hud_FadeLayer(HUD_PLAY_CONTROL_LAYER, 0, 255, kFadeMs, nullptr);
        return;
    }
    if (!s_panels.controlShown) return;
    // Counts updates, not time. The flag falls as the fade-out starts, so the count cannot trigger
    // it twice; the layer is hidden when the fade has ended.
    if (++s_panels.controlUpdates >= kControlUpdates) {
        s_panels.controlShown = 0;
        Hud_FadeLayer(HUD_PLAY_CONTROL_LAYER, 255, 0, kFadeMs, [](void *) { HsdUi_HideLayer(HUD_PLAY_CONTROL_LAYER); });
    }
}

// Turns 0 when the fade-out begins, while the caption can still be seen for up to 300 ms.
int HudPanels_IsControlCaptionUp() { return s_panels.controlShown; }
