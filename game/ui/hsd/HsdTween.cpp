/*
 * Runs timed changes on scene elements and texts: slides, fades, growing rectangles and plain
 * delays. A create function takes a slot, builds the tween in a shared arena, looks its target up
 * by key and works out start and end values. HsdTween_Start then requests the run, and
 * HsdTween_Update, called once a frame, advances and applies the live tweens. A tween that ends by
 * time or by HsdTween_Kill goes through Empty, which sets the end values and then calls the
 * callback. Arena space is not returned tween by tween; it starts over when none is live.
 */
#include "game/ui/hsd/HsdTween.h"

#include "game/match/FrameTiming.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdUi.h"

#include <new>

namespace {

constexpr uint32_t ARENA_ALIGN = 8;

class HsdTween {
public:
    int duration = 0;
    int elapsed = 0;
    HsdTweenCallback onEnd = nullptr;
    void *user = nullptr;
    // Set by HsdTween_Update after a start request. Until then the tween is still applied at
    // elapsed 0, so its target is already held in place.
    int running = 0;

    virtual ~HsdTween() = default;
    // The class's finishing step.
    virtual void Finish() {}
    virtual void Apply(float g) = 0;

    // Runs the finishing step, then the end callback.
    void Destroy()
    {
        Finish();
        // Copied out because the destructor ends the object's life before the callback runs.
        HsdTweenCallback callback = onEnd;
        void *data = user;
        this->~HsdTween();
        if (callback) callback(data);
    }
    // Advances while running and applies; true once the duration is reached.
    bool Update()
    {
        if (running) {
            elapsed += FrameTiming_GetMsPerFrame();
            // At 33 ms a frame a duration of 100 goes 33, 66, 99, 100 and ends on the fourth step.
            if (elapsed > duration) elapsed = duration;
        }
        // A duration of 0 counts as complete, so such a tween ends at the next update even if it
        // was never started.
        float f = duration > 0 ? (float)elapsed / (float)duration : 1.0f;
        f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
        Apply(HsdUi_Ease(f));
        return elapsed >= duration;
    }
};

// From 100 to 200 at 0.25 gives 125.
float Lerp(float start, float end, float g) { return start * (1.0f - g) + end * g; }

// Changes nothing on screen; it exists for its duration and the callback at the end.
class HsdDelayTween : public HsdTween {
public:
    void Apply(float) override {}
};

// Holds the target and hides whether it is an element or a text. The lookup happens once, in
// Resolve, so an element or text created later under that key is not picked up.
class HsdTargetTween : public HsdTween {
public:
    int kind = HSD_TWEEN_ELEMENT;
    uint32_t key = 0;
    int element = -1;
    uint16_t text = HSD_NO_TEXT;
    int flags = 0;

    void Resolve(int targetKind, uint32_t targetKey, int targetFlags)
    {
        kind = targetKind;
        key = targetKey;
        flags = targetFlags;
        if (kind == HSD_TWEEN_ELEMENT) element = HsdUi_FindElement(key);
        else text = HsdText_FindByKey(key);
    }
    // For a text this is the definition's position, not the place it may have been moved to.
    void TargetPosition(float *x, float *y) const
    {
        if (kind == HSD_TWEEN_ELEMENT) HsdUi_GetElementPosition(element, x, y);
        else HsdText_GetPosition(text, x, y);
    }
    void SetPosition(float x, float y) const
    {
        if (kind == HSD_TWEEN_ELEMENT) HsdUi_SetElementPosition(element, x, y);
        else HsdText_SetPosition(text, x, y);
    }
    void SetAlpha(int alpha) const
    {
        if (kind == HSD_TWEEN_ELEMENT) HsdUi_SetElementAlpha(element, alpha);
        else HsdText_SetAlpha(text, alpha);
    }
};

class HsdPositionTween : public HsdTargetTween {
public:
    float startX = 0, startY = 0, endX = 0, endY = 0;
    void Apply(float g) override
    {
        // An axis without its flag sits at its end value for the whole tween.
        SetPosition(flags & HSD_TWEEN_X ? Lerp(startX, endX, g) : endX, flags & HSD_TWEEN_Y ? Lerp(startY, endY, g) : endY);
    }
    void Finish() override { SetPosition(endX, endY); }
};

class HsdFadeTween : public HsdTargetTween {
public:
    int startAlpha = 0, endAlpha = 0;
    void Apply(float g) override { SetAlpha((int)Lerp((float)startAlpha, (float)endAlpha, g)); }
    // Sets the exact end alpha, whatever the eased and truncated steps arrived at.
    void Finish() override { SetAlpha(endAlpha); }
};

// Grows along one axis, and HSD_TWEEN_X wins if both flags are set. Going from x 100, width 0 to x
// 60, width 80, the halfway point is x 80, width 40. The size on the other axis is not written
// until Finish.
class HsdGrowTween : public HsdTargetTween {
public:
    float start[4] = {}, end[4] = {}; // x, y, width, height
    void Apply(float g) override
    {
        if (flags & HSD_TWEEN_X) {
            HsdUi_SetElementPosition(element, Lerp(start[0], end[0], g), end[1]);
            HsdUi_SetElementWidth(element, Lerp(start[2], end[2], g));
        } else {
            HsdUi_SetElementPosition(element, end[0], Lerp(start[1], end[1], g));
            HsdUi_SetElementHeight(element, Lerp(start[3], end[3], g));
        }
    }
    void Finish() override
    {
        HsdUi_SetElementPosition(element, end[0], end[1]);
        HsdUi_SetElementWidth(element, end[2]);
        HsdUi_SetElementHeight(element, end[3]);
    }
};

int s_initialised;
HsdTween *s_slots[HSD_TWEEN_SLOTS];
bool s_startRequests[HSD_TWEEN_SLOTS];
alignas(16) uint8_t s_arena[HSD_TWEEN_ARENA];
uint32_t s_used;
int s_fill, s_live, s_peakLive, s_peakFill;

// Valid only when no tween is to be kept, since the next one is built at offset 0 over the old
// bytes. The peaks are left alone and so cover the time since HsdTween_Init.
void ResetArena()
{
    s_used = 0;
    s_fill = 0;
    s_live = 0;
}

// An empty slot and room in the arena for a T: the slot with the record
// built in it, or -1 (nothing is taken then).
template <class T> int Make(T **out)
{
    // On -1 the out pointer is not set, so callers test the slot before they use the tween.
    if (!s_initialised) return -1;
    int slot = -1;
    for (int i = 0; i < HSD_TWEEN_SLOTS && slot < 0; i++)
        if (!s_slots[i]) slot = i;
    // Rounds up to a multiple of 8 so that the next tween starts aligned: 52 bytes take 56.
    const uint32_t size = ((uint32_t)sizeof(T) + ARENA_ALIGN - 1) & ~(ARENA_ALIGN - 1);
    if (slot < 0 || size > HSD_TWEEN_ARENA - s_used) return -1;
    T *t = new (s_arena + s_used) T();
    s_used += size;
    s_fill = (int)(s_used * 100 / HSD_TWEEN_ARENA);
    if (s_fill > s_peakFill) s_peakFill = s_fill;
    s_slots[slot] = t;
    // A start request left from an earlier tween in this slot is not this one's.
    s_startRequests[slot] = false;
    if (++s_live > s_peakLive) s_peakLive = s_live;
    *out = t;
    return slot;
}

// The slot is cleared and the count lowered before Destroy, so the end callback already finds this
// slot free.
void Empty(int slot)
{
    HsdTween *t = s_slots[slot];
    s_slots[slot] = nullptr;
    s_startRequests[slot] = false;
    s_live--;
    t->Destroy();
}

} // namespace

void HsdTween_Init()
{
    s_initialised = 1;
    // Drops the pointers without finishing steps or callbacks; tweens still live should be ended
    // with HsdTween_DeInit first.
    for (HsdTween *&t : s_slots) t = nullptr;
    for (bool &r : s_startRequests) r = false;
    ResetArena();
    s_peakLive = s_peakFill = 0;
    HsdTween_KillAll();
}

void HsdTween_DeInit()
{
    if (!s_initialised) return;
    // Has to come before the flag is cleared, because HsdTween_KillAll does nothing once it is 0.
    HsdTween_KillAll();
    s_initialised = 0;
}

int HsdTween_IsInitialised() { return s_initialised; }

int HsdTween_CreateDelay(int duration, HsdTweenCallback onEnd, void *user)
{
    HsdDelayTween *t;
    const int slot = Make(&t);
    if (slot < 0) return -1;
    t->duration = duration;
    t->onEnd = onEnd;
    t->user = user;
    return slot;
}

int HsdTween_CreatePosition(int kind, uint32_t key, uint32_t fromKey, int flags, int duration,
                            HsdTweenCallback onEnd, void *user)
{
    HsdPositionTween *t;
    const int slot = Make(&t);
    if (slot < 0) return -1;
    t->duration = duration;
    t->onEnd = onEnd;
    t->user = user;
    t->Resolve(kind, key, flags);
    if (flags & HSD_TWEEN_FROM_TEXT) HsdText_GetPosition(HsdText_FindByKey(fromKey), &t->startX, &t->startY);
    else HsdUi_GetDefinitionRect(fromKey, &t->startX, &t->startY, nullptr, nullptr);
    t->TargetPosition(&t->endX, &t->endY);
    // Swaps the direction on the flagged axes. With the target at x 300, the source at x 50 and
    // HSD_TWEEN_X set, the slide runs from 300 to 50, and y keeps the target's value.
    if (flags & HSD_TWEEN_REVERSE) {
        const float oldX = t->startX, oldY = t->startY;
        t->startX = t->endX;
        t->startY = t->endY;
        if (flags & HSD_TWEEN_X) t->endX = oldX;
        if (flags & HSD_TWEEN_Y) t->endY = oldY;
    }
    return slot;
}

int HsdTween_CreateFade(int kind, uint32_t key, int direction, int duration, HsdTweenCallback onEnd, void *user)
{
    HsdFadeTween *t;
    const int slot = Make(&t);
    if (slot < 0) return -1;
    t->duration = duration;
    t->onEnd = onEnd;
    t->user = user;
    t->Resolve(kind, key, 0);
    // A text's alpha comes from its definition, so a fade in reaches the full value even when the
    // live text is at 0.
    const int reference = kind == HSD_TWEEN_TEXT ? HsdText_GetDefinitionAlpha(key) : HsdUi_GetElementAlpha(t->element);
    t->startAlpha = direction == HSD_FADE_OUT ? reference : 0;
    t->endAlpha = direction == HSD_FADE_OUT ? 0 : reference;
    return slot;
}

int HsdTween_CreateGrow(uint32_t key, uint32_t fromKey, int flags, int duration, HsdTweenCallback onEnd, void *user)
{
    HsdGrowTween *t;
    const int slot = Make(&t);
    if (slot < 0) return -1;
    t->duration = duration;
    t->onEnd = onEnd;
    t->user = user;
    t->Resolve(HSD_TWEEN_ELEMENT, key, flags);
    HsdUi_GetDefinitionRect(key, &t->start[0], &t->start[1], &t->start[2], &t->start[3]);
    for (int i = 0; i < 4; i++) t->end[i] = t->start[i];
    float fromX, fromY;
    HsdUi_GetDefinitionRect(fromKey, &fromX, &fromY, nullptr, nullptr);
    // Both ends begin as the element's full rectangle, and one is then collapsed to zero size at
    // the source's edge: the start when growing, the end when reversed.
    float *collapsed = flags & HSD_TWEEN_REVERSE ? t->end : t->start;
    if (flags & HSD_TWEEN_X) {
        collapsed[0] = fromX;
        collapsed[2] = 0.0f;
    } else {
        collapsed[1] = fromY;
        collapsed[3] = 0.0f;
    }
    return slot;
}

void HsdTween_Start(int slot)
{
    // Only a request: the next update sets the tween running, and its time counts from the update
    // after that.
    if (slot >= 0 && slot < HSD_TWEEN_SLOTS && s_slots[slot]) s_startRequests[slot] = true;
}

// Not a silent cancel: the target jumps to its end values and the callback runs.
void HsdTween_Kill(int slot)
{
    if (slot >= 0 && slot < HSD_TWEEN_SLOTS && s_slots[slot]) Empty(slot);
}

void HsdTween_KillAll()
{
    if (!s_initialised) return;
    for (int i = 0; i < HSD_TWEEN_SLOTS; i++)
        if (s_slots[i]) Empty(i);
    ResetArena();
}

void HsdTween_Update()
{
    if (!s_initialised) return;
    for (int i = 0; i < HSD_TWEEN_SLOTS; i++)
        if (s_slots[i] && s_slots[i]->Update()) Empty(i);
    // Comes after the advancing pass, so a tween that a callback created and started during that
    // pass is set running in the same update.
    for (int i = 0; i < HSD_TWEEN_SLOTS; i++)
        if (s_startRequests[i] && s_slots[i]) s_slots[i]->running = 1;
    for (bool &r : s_startRequests) r = false;
    // While tweens keep overlapping, the arena only fills up; its space comes back once the last
    // one has ended.
    if (s_live <= 0) ResetArena();
}

int HsdTween_IsLive(int slot) { return slot >= 0 && slot < HSD_TWEEN_SLOTS && s_slots[slot]; }
int HsdTween_IsRunning(int slot) { return HsdTween_IsLive(slot) && s_slots[slot]->running; }
int HsdTween_GetElapsed(int slot) { return HsdTween_IsLive(slot) ? s_slots[slot]->elapsed : 0; }
int HsdTween_GetLiveCount() { return s_live; }
uint32_t HsdTween_GetArenaUsed() { return s_used; }
int HsdTween_GetArenaOffset(int slot)
{
    return HsdTween_IsLive(slot) ? (int)((const uint8_t *)s_slots[slot] - s_arena) : -1;
}
