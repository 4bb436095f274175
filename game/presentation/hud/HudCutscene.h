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
// Acts on a variant when it differs from the one last acted on (the
// per-frame step with the state-0 variant).
void HudCutscene_Apply(int variant);

// Where the formation diagram puts a slot's marker inside its frame
// (left, top, width, height): x = (1 - spread) x width + left - 4,
// y = depth x height + top + 4.
void HudCutscene_DiagramMarker(float depth, float spread, float left, float top, float width, float height,
                               float *outX, float *outY);
// Where the pitch view puts a man's shirt number (his name is 17 lower):
// the spread stretched by 1.2 round the middle, then (1 - spread) x width +
// left and depth x height + top.
void HudCutscene_PitchPlace(float depth, float spread, float left, float top, float width, float height,
                            float *outX, float *outY);
// The line-up's data: the manager's surname of a side, upper-cased ("" for
// none); the round title of the match's round ("" without one); the stadium
// name (blank in this game).
void HudCutscene_GetManagerSurname(int side, char *out, int size);
void HudCutscene_GetRoundTitle(char *out, int size);
const char *HudCutscene_GetStadiumName();

// ---- comparison bar --------------------------------------------------------------
constexpr int HUD_COMPARE_BARS = 10;
struct HudCompareBarDesc {
    uint32_t label, left, right; // text keys
    uint32_t barLeft, barRight;  // element keys of the two bar parts
    int layer;
    uint32_t track, frame;       // element keys of the bar's track and frame (0: none)
    float startX, startY;        // the layer's offset when its slide in starts
};
// Show animation timings.
constexpr int HUD_COMPARE_SLIDE_MS = 280;
constexpr int HUD_COMPARE_FADE_MS = 400;
constexpr int HUD_COMPARE_GROW_MS = 280;
constexpr int HUD_COMPARE_FRAME_FADE_MS = 200;
constexpr int HUD_COMPARE_LAYER_SLIDE_MS = 200;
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
// The four element keys the bar parts (left, right, track, frame) slide in
// from; the screen sets them before showing its bars.
void Hud_CompareBarSetAnchors(const uint32_t keys[4]);
// The staged show: the track grows in; at its end the layer is clipped to
// the widget's top edge, shown at its start offset and slid home, and the
// frame and label fade in; at the end of the label's fade the parts slide
// in from the anchors and the numbers and bar parts fade in.
void Hud_CompareBarShow(int bar);
// 1 while a show animation of the bar has tweens left.
int Hud_CompareBarIsAnimating(int bar);
// Kills the bar's tweens, stops its layer's transitions, hides the layer.
void Hud_CompareBarHide(int bar);
void Hud_CompareBarFree(int bar);
