// Panel tweens: each of the 32 panel layers of the layout space owns one
// tween slot (offset x, y and alpha) that the layout drawing adds to and
// multiplies into everything on that layer, and an active flag that focus and
// show/hide consult. Tweens run in whole frames of PanelTween_Update.
#pragma once
#include <cstdint>

constexpr int PANELTWEEN_LAYERS = 32;
constexpr int PANELTWEEN_NO_SLOT = 32;     // the request default: no slot
constexpr int PANELTWEEN_FADE_MS = 150;    // show and hide
constexpr float PANELTWEEN_STEPS_PER_MS = 0.05f;
constexpr int PANELTWEEN_MAX_STEPS = 255; // longer tweens take 255 steps

typedef void (*PanelTweenDone)();

struct PanelTweenRequest {
    int32_t slot;
    int32_t targetX, targetY;
    float startAlpha;
    float targetAlpha;
    int32_t durationMs;
    PanelTweenDone onDone;
};

// One frame of every running tween; a tween of n steps moves for n frames and
// ends on frame n + 1 (callback, then the alpha snaps to its target).
void PanelTween_Update();
// Starts the request's tween (a running tween with a callback has it called
// first); returns the slot. Slots outside 0..31 do nothing. Durations under
// 20 ms end on the next frame at the target alpha.
int PanelTween_Start(const PanelTweenRequest *request);
void PanelTween_InitRequest(PanelTweenRequest *request);
// 150 ms fade in of a hidden layer (active at once): returns the slot; an
// active layer returns 1 and starts nothing; out of range 0.
int PanelTween_Show(int slot, PanelTweenDone onDone);
// 150 ms fade out of an active layer (inactive at once): the slot, else 0.
int PanelTween_Hide(int slot, PanelTweenDone onDone);

void PanelTween_SetLayerActive(int layer, int active);
int PanelTween_IsLayerActive(int layer);
void PanelTween_SetLayerOpaque(int layer, int on);
void PanelTween_ShowLayerNow(int layer);
void PanelTween_HideLayerNow(int layer);
// 1 when the layer's alpha is above 0.
int PanelTween_IsVisible(int layer);
int PanelTween_IsRunning(int slot);
// counter / steps while running, else 0.
float PanelTween_GetProgress(int slot);
// The offset rounded half away from zero; 0 for a bad slot.
int PanelTween_GetX(int slot);
int PanelTween_GetY(int slot);
void PanelTween_SetX(int slot, float value);
void PanelTween_SetY(int slot, float value);
// The current alpha, 0..1 (0 for a bad slot), and times 255.
float PanelTween_GetAlpha(int slot);
int PanelTween_GetAlpha255(int slot);
// Offset 0, alpha and target 1, not running, no callback; active flag kept.
void PanelTween_ResetSlot(int slot);
// Every layer active and every slot reset.
void PanelTween_ResetAll();
// Every layer active and opaque (or inactive and transparent) at once; tweens
// stop without callback; offsets kept.
void PanelTween_ShowAllNow();
void PanelTween_HideAllNow();
void PanelTween_ActivateAll();
void PanelTween_DeactivateAll();
void PanelTween_SaveActive(int32_t *flags32);
void PanelTween_RestoreActive(const int32_t *flags32);
// The enabled mark; enabling also resets everything.
void PanelTween_Enable();
void PanelTween_Disable();
int PanelTween_IsEnabled();
