/*
 * Chooses each frame which of four HUD screens suits the match, swaps screens when that choice
 * changes, and hands the screens the team, player, clock, score and scorer data they draw.
 * Hud_Init must come before Hud_Start, and updating and rendering do nothing until both have run.
 * Each Hud_Update takes a snapshot of the match, turns it into a desired state and variant,
 * switches the screen if needed, runs it and then advances the UI layer. The state, the variants
 * and the match facts live in one static record, which Hud_Start refills for each match.
 */
#include "game/presentation/hud/Hud.h"

#include "Core/graphics/Colour.h"
#include "Core/graphics/RenderState.h"
#include "Core/text/Font.h"
#include "game/common/Util.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamMgmt.h"
#include "game/match/TeamStats.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "game/match/Substitution.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/hud/HudResult.h"
#include "game/rules/Shootout.h"
#include "game/data/MatchScenario.h"
#include "game/screens/Dummy.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/world/screen/Transition.h"

#include <cstdio>
#include <cstring>

namespace {

// Overlay page kinds under which the HUD steps aside.
constexpr int kHidingPageKinds[] = {7, 8, 9, 2, 5};
// Period numbers.
constexpr int kPeriodSecondHalf = 2, kPeriodExtraFirst = 3, kPeriodExtraSecond = 4;
// Round record type of a two-legged tie.
constexpr int kRoundTwoLegged = 16;
// Kit colour indices with fixed colours, and the world database's range.
constexpr int kKitWhiteA = 1, kKitWhiteB = 20, kKitBlack = 7, kKitColours = 36;
constexpr uint32_t kKitWhite = 0xFFF0F0F0u, kKitBlackArgb = 0xFF141414u;
// Brightness change per round of Hud_SeparateColours: one colour gains it and the other loses it,
// so the gap grows by 0.04 a round.
constexpr float kValueStep = 0.02f;
// The label font and the colour sum under which no shadow is drawn.
constexpr int kLabelFont = 3;
// Compared with red + green + blue, a sum from 0 to 765.
constexpr int kLightSum = 100;
// The drawing device's blend values: add, source alpha, inverse source alpha.
constexpr uint32_t kBlendOpAdd = 1, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6;

// What a screen supplies. destroy may finish later than the call, but it has to call onDone once
// the screen is gone, because that callback is what builds the next screen.
struct Descriptor {
    void (*create)();
    void (*destroy)(void (*onDone)());
    void (*update)();
};

// Indexed directly by state number in Hud_SetScreen, so the rows must stay in the order of the
// HUD_STATE values.
const Descriptor kDescriptors[HUD_STATES] = {
    {HudCutscene_Create, HudCutscene_Destroy, HudCutscene_Update},
    {HudPanels_Create, HudPanels_Destroy, HudPanels_Update},
    {HudReplay_Create, HudReplay_Destroy, HudReplay_Update},
    {HudResult_Create, HudResult_Destroy, HudResult_Update},
};

// Facts read once per match by Hud_InitMatchInfo. kit holds the colours as looked up, while colour
// holds the pair after it has been pushed apart for telling the sides from each other. The name
// buffers include the terminator, so longer names are cut to 32 and 8 characters.
struct MatchFacts {
    int round;
    int32_t club[2];
    uint32_t kit[2];
    uint32_t colour[2];
    char name[2][33];
    char shortName[2][9];
};

// state and descriptor change together: descriptor is null exactly when state is HUD_STATE_NONE.
// desired is what the last choice asked for and may differ from state until Hud_Update switches.
struct HudRecord {
    int initialised, active;
    int state;
    const Descriptor *descriptor;
    int desired;
    int variant0, variant1, variant3;
    int hideLatch;
    float safeMin[2], safeMax[2];
    MatchFacts facts;
    HudFontSource fontSource;
};

HudRecord s_hud = {0, 0, HUD_STATE_NONE, nullptr, 0, HUD_STATE0_DEFAULT_VARIANT, HUD_STATE1_DEFAULT_VARIANT,
                   HUD_STATE3_DEFAULT_VARIANT, 0, {0, 0}, {0, 0}, {}, nullptr};

// Reads the descriptor at the moment it is called, not when the switch began, so a late callback
// from a leaving screen builds whatever is current by then, or nothing if that is no screen.
void CreateCurrent()
{
    if (s_hud.descriptor && s_hud.descriptor->create) s_hud.descriptor->create();
}

// A null text becomes an empty string, and text that is too long is cut to fit with its
// terminator.
void CopyUpper(char *out, size_t size, const char *text)
{
    std::snprintf(out, size, "%s", text ? text : "");
    Util_ToUpperLatin1(out);
}

} // namespace

// ---- state choice -----------------------------------------------------------------

void Hud_ReadSituation(HudSituation *out)
{
    HudSituation s = {};
    s.menuContext = Layout_GetMenuContext();
    s.overlayPageKind = Dummy_GetState();
    s.transitionCovered = Transition_GetState() == TRANSITION_COVERED;
    s.replayActive = Replay_IsActive() != REPLAY_NONE;
    // A cutscene that is still loading counts as one, so the choice does not fall back to the
    // normal play branch while the load runs.
    s.cutscene = Cutscene_IsPlaying() || Cutscene_IsLoading();
    s.scene = Presentation_GetScene();
    const PresentationSceneRecord *record = Presentation_GetSceneRecord(s.scene);
    // A scene without a record reports 0 steps, which makes Hud_ChooseStateFor show the play
    // screen instead of the line-up at match start.
    s.sceneSteps = record ? record->stepCount : 0;
    s.stepIndex = Presentation_GetStepIndex();
    s.stepKind = Presentation_GetStepKind();
    s.stepParameter = Presentation_GetStepTag();
    s.stepSecondIs2 = Presentation_IsStepEvent2();
    s.scenarioApplying = MatchScenario_IsActive();
    s.setPieceCanAim = SetPieceState_IsInProgress() && SetPieceState_CanAim();
    s.shootout = Shootout_IsActive();
    s.overlayVariant = Presentation_GetOverlayMode();
    s.lineUpMark = Presentation_GetMarkIndex();
    *out = s;
}

// Outside a cutscene, aiming a set piece outranks a shootout, so a shootout kick that can be aimed
// gives 2, not 6 or 8. During a cutscene the scene alone decides, except at match start, where
// step parameter 6 gives 4 and others give 8.
int Hud_ChoosePlayVariant(const HudSituation *s)
{
    if (!s->cutscene) {
        if (s->setPieceCanAim) return 2;
        if (s->shootout) return s->scene == HUD_PSCENE_SHOOTOUT ? 8 : 6;
        return 0;
    }
    switch (s->scene) {
    case HUD_PSCENE_MATCH_START: return s->stepParameter == 6 ? 4 : 8;
    case HUD_PSCENE_FIVE: return 5;
    case HUD_PSCENE_SHOOTOUT: return 8;
    case HUD_PSCENE_SIXTEEN: return 1;
    case HUD_PSCENE_SUBSTITUTION: return 3;
    default: return 7;
    }
}

// The tests run in order of priority and the first match wins: reasons to hide, then a replay,
// then the cutscene scenes, with the play screen as the fallback. A replay during a result scene
// therefore shows the replay screen.
int Hud_ChooseStateFor(const HudSituation *s)
{
    if (s->menuContext == HUD_CONTEXT_TEAM_MANAGEMENT || s->transitionCovered) return HUD_STATE_NONE;
    if (s->menuContext == HUD_CONTEXT_OVERLAY)
        for (int kind : kHidingPageKinds)
            if (s->overlayPageKind == kind) return HUD_STATE_NONE;
    // The one-shot request from Hud_SuppressOnce is used up here, so calling this function has a
    // side effect. The latch is cleared just when this test is reached: while the HUD is hidden
    // for one of the reasons above, the request stays pending and takes effect afterwards.
    if (s_hud.hideLatch) {
        s_hud.hideLatch = 0;
        return HUD_STATE_NONE;
    }
    if (s->replayActive) return HUD_STATE_REPLAY;
    // From here on a cutscene is playing or loading, so the scene tests below apply to cutscenes
    // alone.
    if (!s->cutscene) return HUD_STATE_PLAY;
    // The line-up shows until the scene passes its mark (its last line-up part).
    if (s->scene == HUD_PSCENE_MATCH_START)
        return s->sceneSteps > 0 && s->stepIndex <= s->lineUpMark ? HUD_STATE_CUTSCENE : HUD_STATE_PLAY;
    // Result scenes show the result screen between their cutscene steps. While a step is itself a
    // cutscene, or a scenario is being applied, the play screen is used instead.
    if (s->scene >= HUD_PSCENE_FIRST_RESULT && s->scene <= HUD_PSCENE_LAST_RESULT) {
        if (s->stepKind == HUD_STEP_KIND_CUTSCENE || s->menuContext == HUD_CONTEXT_TEAM_MANAGEMENT ||
            s->scenarioApplying)
            return HUD_STATE_PLAY;
        return HUD_STATE_RESULT;
    }
    return HUD_STATE_PLAY;
}

namespace {

// The line-up screen's action for each presentation step parameter 1..5.
constexpr int kState0VariantOfStep[] = {HUD_STATE0_DEFAULT_VARIANT, HUD_CUT_TITLE_IN, HUD_CUT_SHEET,
                                        HUD_CUT_SHEET_AWAY,        HUD_CUT_PITCH,    HUD_CUT_PITCH_ALONE};

} // namespace

// Parameters 1 to 5 index the table, so 3 gives HUD_CUT_SHEET_AWAY. Entry 0 just keeps the
// numbering aligned and is not read, since 0 fails the range test. For parameters outside the
// table, the step's second event decides between the title leaving and the default.
int Hud_State0VariantFor(const HudSituation *s)
{
    const int p = s->stepParameter;
    if (p >= 1 && p < (int)(sizeof kState0VariantOfStep / sizeof kState0VariantOfStep[0]))
        return kState0VariantOfStep[p];
    return s->stepSecondIs2 ? HUD_CUT_TITLE_OUT : HUD_STATE0_DEFAULT_VARIANT;
}

namespace {

// Refreshes the variant of the chosen state and leaves the others at their last values. Choosing
// no screen resets all three, so a screen that returns after a hidden spell does not start from a
// stale variant; a replay has no variant and changes none.
void StoreChoice(int state, const HudSituation *s)
{
    s_hud.desired = state;
    switch (state) {
    case HUD_STATE_CUTSCENE: s_hud.variant0 = Hud_State0VariantFor(s); break;
    case HUD_STATE_PLAY: s_hud.variant1 = Hud_ChoosePlayVariant(s); break;
    case HUD_STATE_RESULT: s_hud.variant3 = s->overlayVariant; break;
    case HUD_STATE_NONE:
        s_hud.variant0 = HUD_STATE0_DEFAULT_VARIANT;
        s_hud.variant1 = HUD_STATE1_DEFAULT_VARIANT;
        s_hud.variant3 = HUD_STATE3_DEFAULT_VARIANT;
        break;
    default: break;
    }
}

} // namespace

void Hud_ChooseState()
{
    HudSituation s;
    Hud_ReadSituation(&s);
    StoreChoice(Hud_ChooseStateFor(&s), &s);
}

// ---- lifecycle ---------------------------------------------------------------------

void Hud_Init()
{
    if (s_hud.initialised) return;
    HsdUi_Init();
    HsdText_Init();
    // The layout is parsed from the menu file in memory, so that file has to be loaded before
    // Hud_Init is called.
    HsdUi_ParseLayout(Layout_GetMenuFile(), Layout_GetMenuFileSize());
    s_hud.active = 0;
    s_hud.initialised = 1;
}

int Hud_IsInitialised() { return s_hud.initialised; }
int Hud_IsActive() { return s_hud.active; }

// Needs Hud_Init first and does nothing if already active. The match information must be set up by
// now, because the team names and colours are copied here and not read again each frame.
void Hud_Start()
{
    if (!s_hud.initialised || s_hud.active) return;
    HudCutscene_ClearCompareBars();
    Hud_ResetState();
    Hud_InitMatchInfo();
    s_hud.active = 1;
    // Starting with no screen means the first update that wants one sees a difference and creates
    // it, with no old screen to tear down.
    s_hud.state = HUD_STATE_NONE;
    s_hud.descriptor = nullptr;
}

// The current screen's destroy is not run. Its scene is wiped through the UI resets and the
// descriptor is dropped, so no completion callback is requested.
void Hud_Stop()
{
    if (!s_hud.initialised || !s_hud.active) return;
    // The screen goes with the match: its scene, tweens and texts.
    HsdTween_KillAll();
    HsdUi_Reset();
    HsdText_Reset();
    s_hud.state = HUD_STATE_NONE;
    s_hud.descriptor = nullptr;
    s_hud.active = 0;
}

void Hud_DeInit()
{
    if (!s_hud.initialised) return;
    // The match part is stopped while the UI and text modules still exist, since Hud_Stop resets
    // both.
    if (s_hud.active) Hud_Stop();
    HsdText_DeInit();
    HsdUi_DeInit();
    s_hud.initialised = 0;
}

// The order matters: the choice comes first so that a switch happens in the same frame, and the UI
// advances last so that it picks up what the screen's update has just changed.
void Hud_Update()
{
    if (!s_hud.initialised || !s_hud.active) return;
    Hud_ChooseState();
    if (s_hud.desired != s_hud.state) Hud_SetScreen(s_hud.desired);
    if (s_hud.descriptor && s_hud.descriptor->update) s_hud.descriptor->update();
    HsdUi_Update();
}

void Hud_Render()
{
    if (!s_hud.initialised || !s_hud.active) return;
    // Blending is set before drawing because other rendering may have left different values:
    // source times alpha plus destination times one minus alpha.
    RenderState_SetBlendOp(kBlendOpAdd);
    RenderState_SetSrcBlend(kBlendSrcAlpha);
    RenderState_SetDestBlend(kBlendInvSrcAlpha);
    HsdUi_Render();
}

int Hud_GetState() { return s_hud.state; }

// There is no check for the same state, so passing the current one tears the screen down and
// builds it again; Hud_Update compares first to avoid that. Numbers outside the table mean no
// screen.
void Hud_SetScreen(int state)
{
    const Descriptor *old = s_hud.descriptor;
    if (state >= 0 && state < HUD_STATES) {
        s_hud.descriptor = &kDescriptors[state];
        s_hud.state = state;
    } else {
        s_hud.descriptor = nullptr;
        s_hud.state = HUD_STATE_NONE;
    }
    // The leaving screen says when it is gone; whatever is current then is built.
    if (old) {
        // The new descriptor is already stored at this point, because destroy may call back at
        // once and CreateCurrent reads the stored one.
        if (old->destroy) old->destroy(CreateCurrent);
        else CreateCurrent();
    } else {
        CreateCurrent();
    }
}

void Hud_ResetState()
{
    s_hud.desired = HUD_STATE_NONE;
    s_hud.variant0 = HUD_STATE0_DEFAULT_VARIANT;
    s_hud.variant1 = HUD_STATE1_DEFAULT_VARIANT;
    s_hud.variant3 = HUD_STATE3_DEFAULT_VARIANT;
    s_hud.hideLatch = 0;
}

int Hud_GetDesiredState() { return s_hud.desired; }
int Hud_GetState0Variant() { return s_hud.variant0; }
int Hud_GetState1Variant() { return s_hud.variant1; }
int Hud_GetState3Variant() { return s_hud.variant3; }
// Requests one hidden choice. The next Hud_ChooseStateFor that gets past the menu and transition
// tests uses it up.
void Hud_SuppressOnce() { s_hud.hideLatch = 1; }

// ---- match facts -------------------------------------------------------------------------

uint32_t Hud_KitColourToArgb(int index)
{
    if (index == kKitWhiteA || index == kKitWhiteB) return kKitWhite;
    if (index == kKitBlack) return kKitBlackArgb;
    if (index >= 0 && index < kKitColours) return WorldDb_GetKitColour(index);
    return 0xFFFFFFFFu;
}

// A weighted squared distance with no square root, so thresholds must be on the same scale. The
// redder the pair on average, the more red counts and the less blue does. For 0xF0F0F0 and
// 0x141414 the mean red is 130 and each difference is 220, giving 121378 + 193600 + 120432 =
// 435410. Alpha is ignored.
int Hud_ColourDistance(uint32_t a, uint32_t b)
{
    const int ra = (int)(a >> 16 & 255), ga = (int)(a >> 8 & 255), ba = (int)(a & 255);
    const int rb = (int)(b >> 16 & 255), gb = (int)(b >> 8 & 255), bb = (int)(b & 255);
    const int r = (ra + rb) / 2;
    const int dr = ra - rb, dg = ga - gb, db = ba - bb;
    return (((512 + r) * dr * dr) >> 8) + 4 * dg * dg + (((767 - r) * db * db) >> 8);
}

// Keeps hue and saturation and moves the brightness apart until the colours differ enough. The
// round limit guarantees an end, so a pair can still be close on return, for instance once the
// brightnesses have reached 0 and 1.
void Hud_SeparateColours(uint32_t *a, uint32_t *b)
{
    for (int round = 0; round < HUD_COLOUR_ROUNDS && Hud_ColourDistance(*a, *b) < HUD_COLOUR_MIN_DISTANCE; round++) {
        float h[2], s[2], v[2], alpha[2];
        Colour_ArgbToHsv(*a, &h[0], &s[0], &v[0], &alpha[0]);
        Colour_ArgbToHsv(*b, &h[1], &s[1], &v[1], &alpha[1]);
        // The brighter colour goes up and the darker one down. On a tie the first goes up, which
        // is what lets two identical colours part.
        const int up = v[0] >= v[1] ? 0 : 1;
        v[up] += kValueStep;
        v[1 - up] -= kValueStep;
        // What one side cannot take moves to the other.
        if (v[up] > 1.0f) {
            // With brightness 0.99 and 0.50, a round gives 1.01 and 0.48; the excess 0.01 is taken
            // from the darker one, leaving 1.00 and 0.47, so the gap still grows by the full step.
            v[1 - up] -= v[up] - 1.0f;
            v[up] = 1.0f;
        }
        if (v[1 - up] < 0.0f) {
            v[up] -= v[1 - up];
            v[1 - up] = 0.0f;
        }
        // Catches values that the exchange above pushed past the other end, and keeps hue within 0
        // to 360 before converting back.
        for (int i = 0; i < 2; i++) {
            if (v[i] > 1.0f) v[i] = 1.0f;
            if (v[i] < 0.0f) v[i] = 0.0f;
            if (h[i] < 0.0f) h[i] = 0.0f;
            if (h[i] > 360.0f) h[i] = 360.0f;
        }
        Colour_HsvToArgb(a, h[0], s[0], v[0], 1.0f);
        Colour_HsvToArgb(b, h[1], s[1], v[1], 1.0f);
    }
    *a |= 0xFF000000u;
    *b |= 0xFF000000u;
}

void Hud_InitMatchInfo()
{
    MatchFacts &f = s_hud.facts;
    f = MatchFacts{};
    f.round = MatchInfo_GetRoundKind();
    f.club[0] = MatchInfo_GetHomeClub();
    f.club[1] = MatchInfo_GetAwayClub();
    const int kits[2] = {MatchInfo_GetHomeKit(), MatchInfo_GetAwayKit()};
    for (int side = 0; side < 2; side++) {
        const int32_t club = f.club[side];
        // A negative club number means there is no club: its colour is looked up as -1 and its
        // names stay empty. Any nonzero kit number counts as the second kit.
        f.kit[side] = Hud_KitColourToArgb(club >= 0 ? WorldDb_GetClubKitValue(club, kits[side] ? 1 : 0) : -1);
        CopyUpper(f.name[side], sizeof f.name[side], club >= 0 ? WorldDb_GetClubName(club) : "");
        CopyUpper(f.shortName[side], sizeof f.shortName[side], club >= 0 ? WorldDb_GetClubAbbrevText(club) : "");
    }
    f.colour[0] = f.kit[0];
    f.colour[1] = f.kit[1];
    // Works on copies, so kit keeps the unshifted colours.
    Hud_SeparateColours(&f.colour[0], &f.colour[1]);
    s_hud.safeMin[0] = s_hud.safeMin[1] = 20.0f;
    s_hud.safeMax[0] = 620.0f;
    s_hud.safeMax[1] = 460.0f;
}

void Hud_GetSafeAreaMin(float *outX, float *outY)
{
    if (outX) *outX = s_hud.safeMin[0];
    if (outY) *outY = s_hud.safeMin[1];
}

void Hud_GetSafeAreaMax(float *outX, float *outY)
{
    if (outX) *outX = s_hud.safeMax[0];
    if (outY) *outY = s_hud.safeMax[1];
}

// Returns a pointer into the shared record, so the text changes when Hud_InitMatchInfo runs again.
// A bad side gives an empty string rather than null, so the result can be printed without a check.
const char *Hud_GetTeamName(int side, int which)
{
    if (side < 0 || side > 1) return "";
    return which == 0 ? s_hud.facts.name[side] : s_hud.facts.shortName[side];
}

// Turns a display position into a player slot. Just the first eleven positions are reordered;
// others, such as 12, pass through unchanged. A role order takes two steps, from role to
// management row and then from row to slot.
int Hud_MapSlot(int side, int index, int order)
{
    constexpr int kStarters = 11;
    if (index < 0 || index >= kStarters) return index;
    if (order == HUD_ORDER_MANAGEMENT_ROW) return TeamMgmt_RowToSlot(side, index);
    if (order == HUD_ORDER_ROLE_ROW) return TeamMgmt_RowToSlot(side, TeamMgmt_FindRowOfRole(side, index));
    return index;
}

void Hud_GetPlayerName(int side, int index, int kind, int order, char *out, size_t size)
{
    if (!out || size == 0) return;
    const int slot = Hud_MapSlot(side, index, order);
    char name[65];
    size_t limit = sizeof name;
    switch (kind) {
    case HUD_NAME_FULL:
        std::snprintf(name, sizeof name, "%s %s", MatchPlayer_GetFirstName(side, slot), MatchPlayer_GetSurname(side, slot));
        break;
    case HUD_NAME_SURNAME:
        std::snprintf(name, sizeof name, "%s", MatchPlayer_GetSurname(side, slot));
        limit = 17;
        break;
    case HUD_NAME_SHORT:
        std::snprintf(name, sizeof name, "%s", MatchPlayer_GetShortName(side, slot));
        limit = 15;
        break;
    default: MatchPlayer_FormatShortName(name, side, slot); break;
    }
    // Cuts the name to the length of its kind, 16 characters for a surname and 14 for a short
    // name, before the caller's own size applies. The other kinds keep the whole buffer.
    name[limit - 1] = '\0';
    Util_ToUpperLatin1(name);
    std::snprintf(out, size, "%s", name);
}

int Hud_GetShirtNumber(int side, int index, int order)
{
    return (int)MatchPlayer_GetShirtNumber(side, Hud_MapSlot(side, index, order));
}

uint32_t Hud_GetTeamColour(int side) { return side >= 0 && side <= 1 ? s_hud.facts.colour[side] : 0xFFFFFFFFu; }

// Maps pitch coordinates to 0..1 using the half sizes 52.46 and 34.8025; the factors are one over
// the full length and width. The centre gives 0.5, 0.5. The second axis is flipped, so z =
// -34.8025 gives 1 and z = 34.8025 gives 0. Without clamp, points off the pitch fall outside 0..1.
void Hud_RadarPosition(float x, float z, int clamp, float *outX, float *outY)
{
    float rx = (x + 52.46f) * 0.009531071f;
    float ry = 1.0f - (z + 34.8025f) * 0.014366783f;
    if (clamp) {
        rx = rx < 0.0f ? 0.0f : rx > 1.0f ? 1.0f : rx;
        ry = ry < 0.0f ? 0.0f : ry > 1.0f ? 1.0f : ry;
    }
    if (outX) *outX = rx;
    if (outY) *outY = ry;
}

int Hud_GetClock(int kind)
{
    int32_t minutes = 0, seconds = 0;
    switch (kind) {
    case HUD_CLOCK_MINUTES:
    case HUD_CLOCK_SECONDS:
        MatchClock_GetMinutesSeconds(&minutes, &seconds);
        return kind == HUD_CLOCK_MINUTES ? minutes : seconds;
    // -1 tells the caller that no stoppage time is running, as distinct from a stoppage of 0
    // minutes.
    case HUD_CLOCK_STOPPAGE: return MatchClock_IsInStoppageTime() ? MatchClock_GetStoppageMinutes() : -1;
    case HUD_CLOCK_PLAYED_MINUTES:
    case HUD_CLOCK_PLAYED_SECONDS:
        MatchClock_SplitMs(MatchClock_GetElapsedMs(), &minutes, &seconds);
        return kind == HUD_CLOCK_PLAYED_MINUTES ? minutes : seconds;
    default: return 0;
    }
}

// Keeps the score to two digits, so 103 would show as 3. Mode 1 asks for the aggregate and returns
// -1 when the round is not two-legged.
int Hud_GetScore(int side, int mode)
{
    if (side < 0 || side > 1) return 0;
    if (mode == 1) return s_hud.facts.round == kRoundTwoLegged ? TeamStats_GetAggregateGoals(side) % 100 : -1;
    return TeamStats_GetGoals(side) % 100;
}

int Hud_ReplayCaptionKind(int goalReplay, int mode)
{
    if (goalReplay) return 0;
    switch (mode) {
    case REPLAY_USER: return 3;
    case REPLAY_OFFSIDE_CHECK: return 2;
    case REPLAY_SET_PIECE: return 1;
    default: return 4;
    }
}

// Period 4 counts both as a second half here and as extra time in Hud_IsExtraTime; period 3 is
// extra time alone.
int Hud_IsSecondHalf()
{
    const int p = MatchPhase_GetPeriod();
    return p == kPeriodSecondHalf || p == kPeriodExtraSecond;
}

int Hud_IsExtraTime()
{
    const int p = MatchPhase_GetPeriod();
    return p == kPeriodExtraFirst || p == kPeriodExtraSecond;
}

namespace {


// Returns 0 and leaves the output untouched when the reference names nobody, so callers clear the
// output first.
int FillPlayer(const ManRef &m, HudFeaturedPlayer *out)
{
    if (m.team < 0 || m.team > 1 || m.slot < 0) return 0;
    CopyUpper(out->surname, sizeof out->surname, MatchPlayer_GetSurname(m.team, m.slot));
    out->number = MatchPlayer_GetShirtNumber(m.team, m.slot);
    out->booked = Condition_GetBookings(m.team, m.slot) > 0;
    out->injured = Condition_GetInjury(m.team, m.slot) > 0;
    return 1;
}

} // namespace

// In a running substitution scene the player going off is featured, and if none is announced the
// result is 0 with no fallback to the cutscene's focus. In other cases the focused man is used,
// and without one the reference stays at -1 and FillPlayer refuses it.
int Hud_GetFeaturedPlayer(HudFeaturedPlayer *out)
{
    *out = HudFeaturedPlayer{};
    ManRef m{-1, -1};
    if (Presentation_IsSceneRunning() && Presentation_GetScene() == HUD_PSCENE_SUBSTITUTION) {
        if (!Substitution_GetAnnouncedOut(&m)) return 0;
    } else if (const ManRef *focus = Cutscene_GetFocus()) {
        m = *focus;
    }
    return FillPlayer(m, out);
}

int Hud_GetSubstitutionOn(HudFeaturedPlayer *out)
{
    *out = HudFeaturedPlayer{};
    ManRef m{-1, -1};
    return Substitution_GetAnnouncedIn(&m) ? FillPlayer(m, out) : 0;
}

int Hud_RoutineIconOfSlot(int slot)
{
    // Routine slots 1 to 3 each have an icon of their own.
    static constexpr int kIconOfSlot[] = {HUD_ROUTINE_ICON_NONE, HUD_ROUTINE_ICON_SLOT1, HUD_ROUTINE_ICON_SLOT2,
                                          HUD_ROUTINE_ICON_SLOT3};
    return slot >= 1 && slot <= 3 ? kIconOfSlot[slot] : HUD_ROUTINE_ICON_NONE;
}

int Hud_GetRoutineIcon(int team)
{
    const int routine = MatchEntities_GetActiveRoutine(team);
    if (routine == MATCHROUTINE_NONE) return HUD_ROUTINE_ICON_NONE;
    return Hud_RoutineIconOfSlot(MatchEntities_FindRoutineSlot(team, routine));
}

int Hud_GetPossession(int team) { return TeamStats_GetPossessionPercent(team); }
int Hud_GetCorners(int team) { return TeamStats_GetRestartCount(team, RESTART_CORNER); }

// ---- scorer lines -------------------------------------------------------------------------

namespace {

// Sort rank of an event kind: 0 to 2 first, then 4, then 6, with 3 and 5 last.
int KindGroup(int kind)
{
    if (kind <= 2) return 0;
    if (kind == 4) return 1;
    if (kind == 6) return 2;
    return 3;
}

uint32_t KindColour(int kind)
{
    if (kind == 4 || kind == 5) return 0xFF373737u;
    if (kind == 6) return 0xFF6A0000u;
    return 0xFF000000u;
}

// Without a font each text measures 0, so lines then wrap by character count alone.
float FontMeasure(const char *text)
{
    const FontRecord *font = Hud_GetFont(kLabelFont);
    return font ? Font_GetStringWidth(font, text, nullptr) : 0.0f;
}

void NewLine(HudScorerLines *out, const char *text, uint32_t colour)
{
    if (out->count >= HUD_SCORER_LINES) return;
    std::snprintf(out->text[out->count], HUD_SCORER_CHARS, "%s", text);
    out->colour[out->count] = colour;
    out->count++;
}

// Adds a piece to the last line, or starts a new line (without the ", ")
// when the line would pass the width.
void Append(HudScorerLines *out, const char *piece, float width, HudMeasure measure, uint32_t colour)
{
    if (out->count == 0) return;
    char *line = out->text[out->count - 1];
    // Twice the size of a line, so that a join that is too long shows up in its length and moves
    // to a new line instead of being cut.
    char joined[2 * HUD_SCORER_CHARS];
    std::snprintf(joined, sizeof joined, "%s, %s", line, piece);
    if (std::strlen(joined) < HUD_SCORER_CHARS && measure(joined) <= width) {
        std::snprintf(line, HUD_SCORER_CHARS, "%s", joined);
        return;
    }
    NewLine(out, piece, colour);
}

} // namespace

// Sorts the events, then writes one entry per scorer and kind: the name followed by the minutes.
// Events with a kind outside 0..6 are dropped. A null measure selects the label font, which lets a
// caller supply its own measuring.
void Hud_BuildScorerLinesFrom(const HudScorerEvent *events, int count, float width, HudMeasure measure,
                              HudScorerLines *out)
{
    out->count = 0;
    if (!measure) measure = FontMeasure;
    if (count > HUD_SCORER_EVENTS) count = HUD_SCORER_EVENTS;
    int order[HUD_SCORER_EVENTS];
    int n = 0;
    for (int i = 0; i < count; i++)
        if (events[i].kind >= 0 && events[i].kind <= 6) order[n++] = i;
    // Stable insertion sort by kind group, then minute.
    for (int i = 1; i < n; i++) {
        const int e = order[i];
        int j = i - 1;
        auto after = [&](int a, int b) {
            const int ga = KindGroup(events[a].kind), gb = KindGroup(events[b].kind);
            return ga != gb ? ga > gb : events[a].minute > events[b].minute;
        };
        // Moves on strict comparison alone, so events with equal group and minute keep their given
        // order.
        while (j >= 0 && after(order[j], e)) {
            order[j + 1] = order[j];
            j--;
        }
        order[j + 1] = e;
    }
    // Marks positions in order, not event indices, so an event already written on an earlier line
    // is skipped.
    bool used[HUD_SCORER_EVENTS] = {};
    for (int i = 0; i < n; i++) {
        if (used[i]) continue;
        const HudScorerEvent &first = events[order[i]];
        char piece[HUD_SCORER_CHARS];
        char name[32];
        CopyUpper(name, sizeof name, first.surname);
        // A scorer's further events of the same kind follow on his line.
        NewLine(out, name, KindColour(first.kind));
        // Starts at i itself, so the first event's minute is added the same way as later ones:
        // minutes 12 and 40 give the name, then 12, then 40. The exact kind must match, not just
        // its group, so kinds 0 and 2 of one scorer get separate entries.
        for (int j = i; j < n; j++) {
            const HudScorerEvent &e = events[order[j]];
            if (used[j] || e.kind != first.kind || std::strcmp(e.surname, first.surname) != 0) continue;
            used[j] = true;
            if (e.kind == 1) std::snprintf(piece, sizeof piece, "%s %d", "", e.minute);
            else std::snprintf(piece, sizeof piece, "%d", e.minute);
            Append(out, piece, width, measure, KindColour(first.kind));
        }
    }
}

void Hud_BuildScorerLines(int side, const uint8_t *fixture, float width, HudScorerLines *out)
{
    HudScorerEvent events[HUD_SCORER_EVENTS];
    const int count = HudResult_ReadGoalEvents(side, fixture, events, HUD_SCORER_EVENTS);
    Hud_BuildScorerLinesFrom(events, count, width, nullptr, out);
}

// ---- labels --------------------------------------------------------------------------------

void Hud_SetFontSource(HudFontSource source) { s_hud.fontSource = source; }

// When the layer does not exist nothing starts and onEnd is not called, so a caller must not wait
// for it in that case.
void Hud_FadeLayer(int layer, int from, int to, int ms, void (*onEnd)(void *))
{
    const HsdLayer *l = HsdUi_GetLayer(layer);
    if (!l) return;
    HsdUi_SetLayerAlpha(layer, from);
    HsdUi_ShowLayer(layer);
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    // A transition also drives the offset, so the current one is given as the target to keep the
    // layer in place while it fades.
    d.targetOffsetX = l->offsetX;
    d.targetOffsetY = l->offsetY;
    d.targetAlpha = to;
    d.duration = (float)ms;
    d.onEnd = onEnd;
    HsdUi_StartTransition(&d);
}

void Hud_SlideLayer(int layer, float y, int ms, void (*onEnd)(void *))
{
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    d.targetOffsetY = y;
    d.targetAlpha = 255;
    d.duration = (float)ms;
    d.onEnd = onEnd;
    HsdUi_StartTransition(&d);
}

void Hud_SlideInFromLeft(int layer, uint32_t frameKey, int ms, void (*onEnd)(void *))
{
    float fx, fy, fw, fh;
    HsdUi_GetDefinitionRect(frameKey, &fx, &fy, &fw, &fh);
    // The offset and clip are set before the layer is shown, so it does not appear at its resting
    // place first. It starts one frame width to the left, and the clip begins at the frame's x.
    HsdUi_SetLayerOffset(layer, -fw, 0.0f);
    HsdUi_SetLayerClip(layer, 1, fx, HSD_SPACE_WIDTH, 0.0f, HSD_SPACE_HEIGHT);
    HsdUi_ShowLayer(layer);
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    d.targetAlpha = 255;
    d.duration = (float)ms;
    d.onEnd = onEnd;
    HsdUi_StartTransition(&d);
}
// Returns null until a font source has been set, so callers have to check.
FontRecord *Hud_GetFont(int index) { return s_hud.fontSource ? s_hud.fontSource(index) : nullptr; }

void Hud_DrawManNameLabel(int team, int slot, float x, float y)
{
    FontRecord *font = Hud_GetFont(kLabelFont);
    if (!font || team < 0 || team > 1) return;
    char name[65];
    MatchPlayer_FormatShortName(name, team, slot);
    // A stored colour of 0 means the match facts have not been filled yet, since
    // Hud_SeparateColours sets full alpha on both; white stands in for it.
    const uint32_t colour = s_hud.facts.colour[team] ? s_hud.facts.colour[team] : 0xFFFFFFFFu;
    // Half the text width is taken off so that the label is centred on x.
    const float left = x - Font_GetStringWidth(font, name, nullptr) * 0.5f;
    const int sum = (int)((colour >> 16) & 255) + (int)((colour >> 8) & 255) + (int)(colour & 255);
    // The black shadow is printed first so the name lies over it, offset by one unit. Dark colours
    // get none: 0x141414 sums to 60, below the limit, and a black shadow would blur into such
    // text.
    if (sum > kLightSum) Font_Print(font, name, left + 1.0f, y + 1.0f, 0, 0xFF000000u);
    Font_Print(font, name, left, y, 0, colour);
}
