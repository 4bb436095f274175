/*
 * Moves and fades the panel layers frame by frame. PanelTween_Start turns a request into a step
 * count and per-frame steps for x, y and alpha; PanelTween_Update adds them to the running slots
 * and, once the count is used up, calls the callback and sets the final alpha. Show and Hide are
 * fades at the layer's own position that also switch its active flag. That flag is kept apart from
 * alpha: a layer being hidden is inactive at once but stays visible until its alpha reaches 0.
 */
#include "game/ui/layout/PanelTween.h"

#include <cmath>

namespace {

// dx, dy and dalpha are amounts per frame. steps and counter are bytes, which is why Start caps
// the step count.
struct TweenSlot {
    float x, y;
    float alpha;
    float dx, dy, dalpha;
    float targetAlpha;
    int32_t running;
    PanelTweenDone onDone;
    uint8_t steps;
    uint8_t counter;
};

TweenSlot s_slots[PANELTWEEN_LAYERS] = {};
// SetLayerActive stores the caller's number as it is, and Show and IsLayerActive hand it back, so
// test for nonzero rather than for 1.
int32_t s_active[PANELTWEEN_LAYERS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
int s_enabled;
bool s_slotsReady;

bool Valid(int slot) { return slot >= 0 && slot < PANELTWEEN_LAYERS; }

void ResetSlot(TweenSlot &t) { t = TweenSlot{0, 0, 1.0f, 0, 0, 0, 1.0f, 0, nullptr, 0, 0}; }

// Slots start opaque at their origin even before the first reset.
void EnsureSlots()
{
    // Static storage starts with alpha 0, which would read as transparent, so code that uses alpha
    // or writes a slot comes through here first. Readers of x, y and running may skip it, since 0
    // is their reset value too.
    if (s_slotsReady) return;
    for (TweenSlot &t : s_slots) ResetSlot(t);
    s_slotsReady = true;
}

int Round(float v) { return (int)std::lround(v); }

int Fade(int slot, PanelTweenDone onDone, float from, float to)
{
    PanelTweenRequest r;
    PanelTween_InitRequest(&r);
    r.slot = slot;
    // The offset is cut to a whole number: a layer at 10.6 drifts to 10 during its fade.
    r.targetX = (int32_t)s_slots[slot].x;
    r.targetY = (int32_t)s_slots[slot].y;
    r.startAlpha = from;
    r.targetAlpha = to;
    // 150 ms times 0.05 is 7.5, cut to 7 steps: alpha changes by 1/7 a frame and the eighth frame
    // ends the fade.
    r.durationMs = PANELTWEEN_FADE_MS;
    r.onDone = onDone;
    return PanelTween_Start(&r);
}

} // namespace

void PanelTween_InitRequest(PanelTweenRequest *request)
{
    if (!request) return;
    *request = PanelTweenRequest{PANELTWEEN_NO_SLOT, 0, 0, 1.0f, 1.0f, 0, nullptr};
}

int PanelTween_Start(const PanelTweenRequest *request)
{
    if (!request || !Valid(request->slot)) return request ? request->slot : PANELTWEEN_NO_SLOT;
    EnsureSlots();
    TweenSlot &t = s_slots[request->slot];
    // A replaced tween still reports its end, without the final alpha snap.
    if (t.running && t.onDone) {
        // Cleared before the call, so a callback that starts a tween on this same slot does not
        // find the old one running and get called again.
        PanelTweenDone done = t.onDone;
        t.onDone = nullptr;
        t.running = 0;
        done();
    }
    int steps = (int)((float)request->durationMs * PANELTWEEN_STEPS_PER_MS);
    // Clamped before the cast to a byte, where 256 would become 0. A negative duration counts as
    // zero steps.
    if (steps < 0) steps = 0;
    if (steps > PANELTWEEN_MAX_STEPS) steps = PANELTWEEN_MAX_STEPS;
    t.steps = (uint8_t)steps;
    t.counter = 0;
    // Zero steps: no movement; the next frame ends the tween at its target.
    const float n = steps > 0 ? (float)steps : 1.0f;
    t.dx = steps > 0 ? ((float)request->targetX - t.x) / n : 0.0f;
    t.dy = steps > 0 ? ((float)request->targetY - t.y) / n : 0.0f;
    t.dalpha = steps > 0 ? (request->targetAlpha - request->startAlpha) / n : 0.0f;
    t.alpha = request->startAlpha;
    t.targetAlpha = request->targetAlpha;
    t.running = 1;
    t.onDone = request->onDone;
    return request->slot;
}

void PanelTween_Update()
{
    EnsureSlots();
    for (TweenSlot &t : s_slots) {
        if (!t.running) continue;
        // Compared before counting: the 8-bit counter must not wrap at 255 steps.
        if (t.counter >= t.steps) {
            t.running = 0;
            PanelTweenDone done = t.onDone;
            t.onDone = nullptr;
            if (done) done();
            // Summed float steps can miss the target slightly, and a hidden layer must reach
            // exactly 0 to fail the test in IsVisible. x and y get no such correction.
            t.alpha = t.targetAlpha;
        } else {
            t.counter++;
            t.x += t.dx;
            t.y += t.dy;
            t.alpha += t.dalpha;
        }
    }
}

int PanelTween_Show(int slot, PanelTweenDone onDone)
{
    if (!Valid(slot)) return 0;
    if (s_active[slot]) return s_active[slot];
    EnsureSlots();
    // Set before the fade, because Start may call the callback of a replaced tween, which then
    // already sees the new flag.
    s_active[slot] = 1;
    return Fade(slot, onDone, 0.0f, 1.0f);
}

int PanelTween_Hide(int slot, PanelTweenDone onDone)
{
    if (!Valid(slot) || !s_active[slot]) return 0;
    EnsureSlots();
    s_active[slot] = 0;
    return Fade(slot, onDone, 1.0f, 0.0f);
}

void PanelTween_SetLayerActive(int layer, int active)
{
    if (Valid(layer)) s_active[layer] = active;
}

int PanelTween_IsLayerActive(int layer) { return Valid(layer) ? s_active[layer] : 0; }

void PanelTween_SetLayerOpaque(int layer, int on)
{
    if (!Valid(layer)) return;
    EnsureSlots();
    s_slots[layer].alpha = s_slots[layer].targetAlpha = on ? 1.0f : 0.0f;
}

void PanelTween_ShowLayerNow(int layer)
{
    if (!Valid(layer)) return;
    s_active[layer] = 1;
    PanelTween_SetLayerOpaque(layer, 1);
}

void PanelTween_HideLayerNow(int layer)
{
    if (!Valid(layer)) return;
    s_active[layer] = 0;
    PanelTween_SetLayerOpaque(layer, 0);
}

int PanelTween_IsVisible(int layer)
{
    EnsureSlots();
    return Valid(layer) && s_slots[layer].alpha > 0.0f;
}

int PanelTween_IsRunning(int slot) { return Valid(slot) ? s_slots[slot].running : 0; }

float PanelTween_GetProgress(int slot)
{
    // With 7 steps and 3 taken this gives 3/7. The test for zero steps keeps the division valid.
    if (!Valid(slot) || !s_slots[slot].running || s_slots[slot].steps == 0) return 0.0f;
    return (float)s_slots[slot].counter / (float)s_slots[slot].steps;
}

int PanelTween_GetX(int slot) { return Valid(slot) ? Round(s_slots[slot].x) : 0; }
int PanelTween_GetY(int slot) { return Valid(slot) ? Round(s_slots[slot].y) : 0; }

void PanelTween_SetX(int slot, float value)
{
    EnsureSlots();
    if (Valid(slot)) s_slots[slot].x = value;
}

void PanelTween_SetY(int slot, float value)
{
    EnsureSlots();
    if (Valid(slot)) s_slots[slot].y = value;
}

float PanelTween_GetAlpha(int slot)
{
    EnsureSlots();
    return Valid(slot) ? s_slots[slot].alpha : 0.0f;
}

int PanelTween_GetAlpha255(int slot) { return (int)(PanelTween_GetAlpha(slot) * 255.0f); }

void PanelTween_ResetSlot(int slot)
{
    if (!Valid(slot)) return;
    EnsureSlots();
    ResetSlot(s_slots[slot]);
}

void PanelTween_ResetAll()
{
    // Marked ready because the loop below does the work of EnsureSlots.
    s_slotsReady = true;
    for (int i = 0; i < PANELTWEEN_LAYERS; i++) {
        s_active[i] = 1;
        ResetSlot(s_slots[i]);
    }
}

namespace {
void AllNow(int on)
{
    EnsureSlots();
    for (int i = 0; i < PANELTWEEN_LAYERS; i++) {
        s_active[i] = on;
        TweenSlot &t = s_slots[i];
        t.alpha = t.targetAlpha = on ? 1.0f : 0.0f;
        // Unlike the calls for one layer, this stops the tween as well, so no later frame can move
        // alpha away from the value just set.
        t.running = 0;
        t.onDone = nullptr;
        t.dx = t.dy = t.dalpha = 0.0f;
    }
}
} // namespace

void PanelTween_ShowAllNow() { AllNow(1); }
void PanelTween_HideAllNow() { AllNow(0); }

void PanelTween_ActivateAll()
{
    for (int32_t &f : s_active) f = 1;
}

void PanelTween_DeactivateAll()
{
    for (int32_t &f : s_active) f = 0;
}

void PanelTween_SaveActive(int32_t *flags32)
{
    if (!flags32) return;
    // The caller's array needs room for PANELTWEEN_LAYERS entries, here and in the restore.
    for (int i = 0; i < PANELTWEEN_LAYERS; i++) flags32[i] = s_active[i];
}

void PanelTween_RestoreActive(const int32_t *flags32)
{
    if (!flags32) return;
    for (int i = 0; i < PANELTWEEN_LAYERS; i++) s_active[i] = flags32[i];
}

void PanelTween_Enable()
{
    s_enabled = 1;
    PanelTween_ResetAll();
}

void PanelTween_Disable() { s_enabled = 0; }
int PanelTween_IsEnabled() { return s_enabled; }
