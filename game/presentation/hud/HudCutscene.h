// The line-up screen over the presentation cutscenes (HUD state 0): the
// match title with both names round "VS", each team's sheet; and the
// comparison bar, a small widget the other screens place in their scenes.
#pragma once
#include <cstdint>

// Variant actions of the screen.
enum HudCutsceneVariant {
    HUD_CUT_TITLE_IN = 0,
    HUD_CUT_TITLE_OUT = 1,
    HUD_CUT_SHEET = 2,
    HUD_CUT_PITCH = 3,
    HUD_CUT_SHEET_AWAY = 4,
    HUD_CUT_PITCH_ALONE = 5,
};
void HudCutscene_Create();
void HudCutscene_Destroy(void (*onDone)());
void HudCutscene_Update();
// The side whose sheet shows (0 home, 1 away).
int HudCutscene_GetSide();

// ---- comparison bar --------------------------------------------------------------
constexpr int HUD_COMPARE_BARS = 10;
struct HudCompareBarDesc {
    uint32_t label, left, right; // text keys
    uint32_t barLeft, barRight;  // element keys of the two bar parts
    int layer;
};
// Empties the pool.
void HudCutscene_ClearCompareBars();
// A bar from the pool (its texts and elements created), or -1 when all ten
// are in use.
int Hud_CompareBarCreate(const HudCompareBarDesc *desc);
// Label, left value a, right value b: the larger side's number in colour 23
// (the left when equal), both parts ratio x their widths, growing from the
// larger side; 0 and 0 give half each.
void Hud_CompareBarSet(int bar, const char *label, int a, int b);
// The ratio the bar shows: the larger value over the sum, 0.5 for 0 and 0.
float Hud_CompareBarRatio(int a, int b);
void Hud_CompareBarShow(int bar);
void Hud_CompareBarHide(int bar);
void Hud_CompareBarFree(int bar);
