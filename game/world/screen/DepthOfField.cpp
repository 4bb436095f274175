/*
 * Keeps the depth-of-field settings and lets cutscenes and the debug item list change them. One
 * file-level state record holds it all, and the accessors, the cutscene event and the debug lines
 * work on it directly. A press on a debug line runs the callback made for that line's index, which
 * steps the value within its bounds and prints the line again. Text appears only for lines that
 * were added to the list; the others keep the number -1 and printing skips them.
 */
#include "game/world/screen/DepthOfField.h"

#include "Core/math/MathFunctions.h"
#include "game/common/DebugMenu.h"
#include "game/presentation/cutscene/Cutscene.h"

#include <cfloat>
#include <cstdio>

namespace {
constexpr int kMaxBlurLevel = 4;
constexpr int kDebugItems = 8;
constexpr int kLeft = 0, kRight = 1;

struct State {
    int initialised;
    int enabled;
    DepthOfFieldParams p;
    // Debug list numbers by line index. DepthOfField_Init does not touch them, so lines added
    // earlier keep working after it.
    int32_t items[kDebugItems] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
State s;

// In field order: near maximum 0.5, near minimum 1.5, far minimum 10, far maximum 20, both alphas
// 1, blur level 0. The distances rise in this order, which the clamping in Step relies on.
const DepthOfFieldParams kDefaults = {0.5f, 1.5f, 10.0f, 20.0f, 1.0f, 1.0f, 0};

int ClampBlur(int level) { return level < 0 ? 0 : level > kMaxBlurLevel ? kMaxBlurLevel : level; }


// The lines: text, then the value's step and bounds at the time of the change.
void PrintLine(int index)
{
    if (s.items[index] < 0) return;
    char text[256];
    switch (index) {
    case 0: std::snprintf(text, sizeof text, "Depth of Field - %s", s.enabled ? "Enabled" : "Disabled"); break;
    case 1: std::snprintf(text, sizeof text, "Depth of field - Near Maximum %f metres", s.p.nearMaximum); break;
    case 2: std::snprintf(text, sizeof text, "Depth of field - Near Minimum %f metres", s.p.nearMinimum); break;
    case 3: std::snprintf(text, sizeof text, "Depth of field - Far Minimum %f metres", s.p.farMinimum); break;
    case 4: std::snprintf(text, sizeof text, "Depth of field - Far Maximum %f metres", s.p.farMaximum); break;
    case 5: std::snprintf(text, sizeof text, "Depth of field - Near Alpha %f", s.p.nearAlpha); break;
    case 6: std::snprintf(text, sizeof text, "Depth of field - Far Alpha %f", s.p.farAlpha); break;
    default: std::snprintf(text, sizeof text, "Depth of field - Blur level %d", s.p.blurLevel); break;
    }
    DebugMenu_SetItemText(s.items[index], text);
}

// direction is -1 for left and 1 for right; the on/off line toggles either way and ignores it.
void Step(int index, int direction)
{
    DepthOfFieldParams &p = s.p;
    const float d = (float)direction;
    switch (index) {
    case 0: s.enabled = !s.enabled; break;
    // Each distance is clamped against its neighbours, so stepping one cannot carry it past the
    // next. From the defaults, four right presses take near maximum from 0.5 to 1.5, and a fifth
    // leaves it there until near minimum is raised.
    case 1: p.nearMaximum = MathFunctions_Clamp(p.nearMaximum + d * 0.25f, 0.0f, p.nearMinimum); break;
    case 2: p.nearMinimum = MathFunctions_Clamp(p.nearMinimum + d * 0.25f, p.nearMaximum, p.farMinimum); break;
    case 3: p.farMinimum = MathFunctions_Clamp(p.farMinimum + d * 0.5f, p.nearMinimum, p.farMaximum); break;
    // The outermost distance has no neighbour above it, so only the float range bounds it.
    case 4: p.farMaximum = MathFunctions_Clamp(p.farMaximum + d * 0.5f, p.farMinimum, FLT_MAX); break;
    case 5: p.nearAlpha = MathFunctions_Clamp(p.nearAlpha + d / 255.0f, 0.0f, 1.0f); break;
    case 6: p.farAlpha = MathFunctions_Clamp(p.farAlpha + d / 255.0f, 0.0f, 1.0f); break;
    default: p.blurLevel = ClampBlur(p.blurLevel + direction); break;
    }
    PrintLine(index);
}

// A list callback takes no arguments, so the line index is built into a separate function for each
// line.
template <int I> void Left() { Step(I, -1); }
template <int I> void Right() { Step(I, 1); }

const DebugMenuCallback kLeftActions[kDebugItems] = {Left<0>, Left<1>, Left<2>, Left<3>,
                                                     Left<4>, Left<5>, Left<6>, Left<7>};
const DebugMenuCallback kRightActions[kDebugItems] = {Right<0>, Right<1>, Right<2>, Right<3>,
                                                      Right<4>, Right<5>, Right<6>, Right<7>};
} // namespace

void DepthOfField_Init()
{
    s.initialised = 1;
    s.enabled = 0;
    s.p = kDefaults;
}

void DepthOfField_DeInit() { s.initialised = 0; }
int DepthOfField_IsInitialised() { return s.initialised; }
int DepthOfField_IsEnabled() { return s.enabled; }

int DepthOfField_SetEnabled(int flag)
{
    s.enabled = flag;
    return flag;
}

// Gives exactly 0 or 1, even when DepthOfField_SetEnabled stored some other non-zero flag.
int DepthOfField_IsActiveInCutscene() { return s.enabled && Cutscene_IsPlaying() ? 1 : 0; }

// Distances and alphas are stored as given; keeping the distances in rising order is up to the
// caller.
void DepthOfField_SetParams(float nearMaximum, float nearMinimum, float farMinimum, float farMaximum, float nearAlpha,
                            float farAlpha, int blurLevel)
{
    s.p.nearMaximum = nearMaximum;
    s.p.nearMinimum = nearMinimum;
    s.p.farMinimum = farMinimum;
    s.p.farMaximum = farMaximum;
    s.p.nearAlpha = nearAlpha;
    s.p.farAlpha = farAlpha;
    // Cutscene data may carry a negative level.
    s.p.blurLevel = ClampBlur(blurLevel);
}

void DepthOfField_GetParams(float *nearMaximum, float *nearMinimum, float *farMinimum, float *farMaximum,
                            float *nearAlpha, float *farAlpha, int *blurLevel)
{
    // A null pointer skips its value, so a caller may ask for just some of them.
    if (nearMaximum) *nearMaximum = s.p.nearMaximum;
    if (nearMinimum) *nearMinimum = s.p.nearMinimum;
    if (farMinimum) *farMinimum = s.p.farMinimum;
    if (farMaximum) *farMaximum = s.p.farMaximum;
    if (nearAlpha) *nearAlpha = s.p.nearAlpha;
    if (farAlpha) *farAlpha = s.p.farAlpha;
    if (blurLevel) *blurLevel = s.p.blurLevel;
}

void DepthOfField_CutsceneEvent(int mode, const DepthOfFieldParams *params)
{
    s.enabled = mode > 0 ? 1 : 0;
    // The flag is already updated here, so an event without parameters still switches the effect
    // and keeps the old settings. A negative mode switches it off but goes on to store the new
    // ones.
    if (mode == 0 || !params) return;
    DepthOfField_SetFocusMode(mode == 1 ? 1 : 0);
    DepthOfField_SetParams(params->nearMaximum, params->nearMinimum, params->farMinimum, params->farMaximum,
                           params->nearAlpha, params->farAlpha, params->blurLevel);
}

TextureRecord *DepthOfField_GetScreenTexture() { return nullptr; }

void DepthOfField_Update() {}
void DepthOfField_Prepare() {}
void DepthOfField_BeforeScreenCopy() {}
void DepthOfField_SetFocusMode(int) {}

void DepthOfField_AddDebugItems()
{
    for (int i = 0; i < kDebugItems; i++) {
        s.items[i] = DebugMenu_AddItem(1, "");
        // A line the list did not take keeps its negative number and gets no buttons.
        if (s.items[i] < 0) continue;
        DebugMenu_BindButton(s.items[i], kLeft, kLeftActions[i]);
        DebugMenu_BindButton(s.items[i], kRight, kRightActions[i]);
        PrintLine(i);
    }
}

int DepthOfField_GetDebugItem(int index) { return index >= 0 && index < kDebugItems ? s.items[index] : -1; }
