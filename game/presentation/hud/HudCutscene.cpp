#include "game/presentation/hud/HudCutscene.h"

#include "game/data/MatchPlayer.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudKeys.h"
#include "Core/text/Language.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kTitleFadeLayer = 7, kTitleTopLayer = 8, kTitleBottomLayer = 9;
constexpr int kSheetNameLayer = 1, kSheetNumberLayer = 3, kSheetFrameLayer = 6, kSheetExtraLayer = 4;
constexpr int kPitchLayer = 5, kPitchNamesLayer = 2;
constexpr float kTitleTopY = -106.0f, kTitleBottomY = 82.0f, kTitleOutTop = -256.0f, kTitleOutBottom = 256.0f;
constexpr int kTitleSlideMs = 300, kTitleFadeMs = 200;
constexpr int kAwayGap = 3;
constexpr int kStarters = 11, kSheetRows = 16;
constexpr int kLeaderColour = 23;

struct Screen {
    int side;
    int lastVariant;
};
Screen s_screen = {0, HUD_STATE0_DEFAULT_VARIANT};

struct CompareBar {
    int inUse;
    HudCompareBarDesc desc;
    uint16_t label, left, right;
    int barLeft, barRight;
};
CompareBar s_bars[HUD_COMPARE_BARS];



void BuildTitle()
{
    const uint16_t home = HsdText_CreateWithText(HUDKEY_TITLE_HOME, Hud_GetTeamName(0, 0));
    const uint16_t vs = HsdText_CreateWithText(HUDKEY_TITLE_VS, Language_GetString("STR_VS", LANGUAGE_FRONTEND));
    const uint16_t away = HsdText_CreateWithText(HUDKEY_TITLE_AWAY, Hud_GetTeamName(1, 0));
    (void)home;
    // The away name starts just after "VS".
    float vx, vy;
    HsdText_GetCurrentPosition(vs, &vx, &vy);
    float ax, ay;
    HsdText_GetCurrentPosition(away, &ax, &ay);
    const float width = HsdText_GetTextWidth(vs);
    if (width < 0xFFFF) HsdText_SetPosition(away, vx + width + (float)kAwayGap, ay);
}

void BuildSheet(int side)
{
    HsdText_SetText(HsdText_FindByKey(HUDKEY_SHEET_TEAM), Hud_GetTeamName(side, 0));
    for (int row = 0; row < kSheetRows; row++) {
        char name[65], number[8];
        MatchPlayer_FormatShortName(name, side, row);
        std::snprintf(number, sizeof number, "%02d", (int)MatchPlayer_GetShirtNumber(side, row));
        HsdText_SetText(HsdText_FindByKey(HUDKEY_SHEET_NAME + (uint32_t)row), name);
        HsdText_SetText(HsdText_FindByKey(HUDKEY_SHEET_NUMBER + (uint32_t)row), number);
    }
    (void)kStarters;
}

void ShowSheet(int side)
{
    BuildSheet(side);
    for (int layer : {kSheetNameLayer, kSheetNumberLayer, kSheetFrameLayer, kSheetExtraLayer}) HsdUi_ShowLayer(layer);
}

} // namespace

void HudCutscene_Create()
{
    HsdUi_LoadScene(HUD_SCENE_CUTSCENE);
    HsdUi_HideAllLayers();
    BuildTitle();
    HsdText_CreateWithText(HUDKEY_CONTINUE, Language_GetString("STR_CONTINUE", LANGUAGE_FRONTEND));
    HsdText_Create(HUDKEY_SHEET_TEAM);
    for (int row = 0; row < kSheetRows; row++) {
        HsdText_Create(HUDKEY_SHEET_NAME + (uint32_t)row);
        HsdText_Create(HUDKEY_SHEET_NUMBER + (uint32_t)row);
    }
    s_screen.side = 0;
    s_screen.lastVariant = HUD_STATE0_DEFAULT_VARIANT;
}

void HudCutscene_Destroy(void (*onDone)())
{
    for (int layer : {kSheetNameLayer, kSheetNumberLayer, kSheetFrameLayer, kPitchNamesLayer}) HsdUi_HideLayer(layer);
    if (onDone) onDone();
}

int HudCutscene_GetSide() { return s_screen.side; }

void HudCutscene_Update()
{
    const int variant = Hud_GetState0Variant();
    if (variant == s_screen.lastVariant) return;
    s_screen.lastVariant = variant;
    switch (variant) {
    case HUD_CUT_TITLE_IN:
        HsdUi_ShowLayer(kTitleTopLayer);
        HsdUi_ShowLayer(kTitleBottomLayer);
        Hud_SlideLayer(kTitleTopLayer, kTitleTopY, kTitleSlideMs,
                       [](void *) { Hud_FadeLayer(kTitleFadeLayer, 0, 255, kTitleFadeMs, nullptr); });
        Hud_SlideLayer(kTitleBottomLayer, kTitleBottomY, kTitleSlideMs, nullptr);
        break;
    case HUD_CUT_TITLE_OUT:
        Hud_FadeLayer(kTitleFadeLayer, 255, 0, kTitleFadeMs, [](void *) {
            Hud_SlideLayer(kTitleTopLayer, kTitleOutTop, kTitleSlideMs, [](void *) {
                for (int layer : {kTitleFadeLayer, kTitleTopLayer, kTitleBottomLayer}) HsdUi_HideLayer(layer);
            });
            Hud_SlideLayer(kTitleBottomLayer, kTitleOutBottom, kTitleSlideMs, nullptr);
        });
        break;
    case HUD_CUT_SHEET: ShowSheet(s_screen.side); break;
    case HUD_CUT_PITCH:
        HsdUi_HideLayer(kSheetFrameLayer);
        HsdUi_HideLayer(kSheetExtraLayer);
        HsdUi_ShowLayer(kPitchLayer);
        HsdUi_ShowLayer(kPitchNamesLayer);
        break;
    case HUD_CUT_SHEET_AWAY:
        s_screen.side = 1;
        HsdUi_HideLayer(kPitchNamesLayer);
        HsdUi_HideLayer(kPitchLayer);
        ShowSheet(1);
        break;
    case HUD_CUT_PITCH_ALONE:
        HsdUi_HideLayer(kSheetFrameLayer);
        HsdUi_ShowLayer(kPitchNamesLayer);
        break;
    default: break;
    }
}

// ---- comparison bar ------------------------------------------------------------------------

void HudCutscene_ClearCompareBars()
{
    for (CompareBar &b : s_bars) b = CompareBar{};
}

int Hud_CompareBarCreate(const HudCompareBarDesc *desc)
{
    for (int i = 0; i < HUD_COMPARE_BARS; i++) {
        CompareBar &b = s_bars[i];
        if (b.inUse) continue;
        b = CompareBar{};
        b.inUse = 1;
        b.desc = *desc;
        b.label = HsdText_Create(desc->label);
        b.left = HsdText_Create(desc->left);
        b.right = HsdText_Create(desc->right);
        b.barLeft = HsdUi_FindElement(desc->barLeft);
        if (b.barLeft < 0) b.barLeft = HsdUi_CreateElement(desc->barLeft, HSD_DEFINITION_TEXTURE);
        b.barRight = HsdUi_FindElement(desc->barRight);
        if (b.barRight < 0) b.barRight = HsdUi_CreateElement(desc->barRight, HSD_DEFINITION_TEXTURE);
        return i;
    }
    return -1;
}

float Hud_CompareBarRatio(int a, int b)
{
    if (a + b == 0) return 0.5f;
    return (float)(a > b ? a : b) / (float)(a + b);
}

void Hud_CompareBarSet(int bar, const char *label, int a, int b)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    CompareBar &c = s_bars[bar];
    HsdText_SetText(c.label, label);
    HsdText_SetPaletteColour(a >= b ? c.left : c.right, kLeaderColour);
    const float ratio = Hud_CompareBarRatio(a, b);
    for (int part : {c.barLeft, c.barRight}) {
        if (part < 0) continue;
        const float width = HsdUi_GetElementWidth(part);
        HsdUi_SetElementWidth(part, ratio * width);
        if (b > a) {
            float x, y;
            HsdUi_GetElementPosition(part, &x, &y);
            HsdUi_SetElementPosition(part, x + (1.0f - ratio) * width, y);
        }
    }
    char number[8];
    std::snprintf(number, sizeof number, "%02d", a);
    HsdText_SetText(c.left, number);
    std::snprintf(number, sizeof number, "%02d", b);
    HsdText_SetText(c.right, number);
}

void Hud_CompareBarShow(int bar)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    Hud_FadeLayer(s_bars[bar].desc.layer, 0, 255, 200, nullptr);
}

void Hud_CompareBarHide(int bar)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    HsdUi_StopTransitions(s_bars[bar].desc.layer);
    HsdUi_HideLayer(s_bars[bar].desc.layer);
}

void Hud_CompareBarFree(int bar)
{
    if (bar >= 0 && bar < HUD_COMPARE_BARS) s_bars[bar].inUse = 0;
}
