/*
 * Runs a screen transition as a four-state cycle: idle, covering, covered, uncovering and back to
 * idle. One shared value gives the strength, 0 for a clear screen and 1 for a covered one.
 * Transition_Start, Transition_Cover and Transition_Finish change the state, Transition_Update
 * moves the value with frame time, and Transition_Render draws black or a copy of the screen from
 * it. Covered is left only by a call, not by time. Each change of phase also has to set the
 * matching duration, because the update divides by whichever was set last.
 */
#include "game/world/screen/Transition.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "game/match/FrameTiming.h"
#include "game/world/screen/DepthOfField.h"
#include "game/common/DeviceAccess.h"
#include "game/common/RenderState.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kLayoutWidth = 640.0f;
constexpr float kLayoutHeight = 512.0f;
constexpr int kBands = 4;

// Lengths in timing ticks; Transition_Update divides its per-frame step by them.
struct KindTimes {
    int cover, uncover;
};
constexpr KindTimes kTimes[TRANSITION_KINDS] = {{10, 10}, {2, 10}, {2, 30}, {2, 20},
                                                {2, 15},  {30, 20}, {26, 20}, {20, 20}};

struct State {
    int initialised;
    int state;
    int kind;
    float value;
    int duration;
    float durationF;
    int uncoverRequest;
    int direction;
    int copied;
    CameraRecord *camera;
    TextureRecord *copy;
};
State s;

// A kind outside the table uses the times of kind 0.
const KindTimes &TimesOf(int kind) { return kTimes[kind >= 0 && kind < TRANSITION_KINDS ? kind : 0]; }
bool UsesCopy(int kind) { return kind >= 1 && kind <= 4; }

void SetDuration(int frames)
{
    s.duration = frames;
    s.durationF = (float)frames;
}

void ToIdle()
{
    // The kind is left as it was, so Transition_Finish can still return it. The cover time is
    // loaded ready for the next start, and clearing the copy flag lets that start take a fresh
    // picture.
    s.state = TRANSITION_IDLE;
    s.value = 0.0f;
    SetDuration(TimesOf(s.kind).cover);
    s.copied = 0;
}

// The banded and zoomed kinds draw a copy of the screen taken when they
// start covering. The depth-of-field module keeps no screen image here, so
// the back buffer is copied instead.
void TakeCopy()
{
    // One copy serves a whole transition, so turning back from uncovering to covering keeps the
    // first picture.
    if (!UsesCopy(s.kind) || s.copied) return;
    if (!DepthOfField_IsEnabled()) DepthOfField_BeforeScreenCopy();
    GpuDevice *d = Graphics_GetDevice();
    if (d && s.copy && s.copy->deviceTexture) {
        GpuSurface *back = nullptr, *target = nullptr;
        if (d->GetBackBuffer(0, 0, &back) == GPU_OK && back &&
            d->GetSurfaceLevel(s.copy->deviceTexture, 0, 0, &target) == GPU_OK && target)
            d->StretchRect(back, nullptr, target, nullptr, GPU_TEXF_LINEAR);
        // Fetching a surface adds a reference to it, so each one obtained is released, even when
        // the other could not be fetched.
        if (target) d->Release(target);
        if (back) d->Release(back);
    }
    // Set even when nothing could be copied, so the attempt is not repeated until the flag is
    // cleared.
    s.copied = 1;
}

// Makes only what is still null and whose module is ready, so each Transition_Reset can call it
// again and fill in what could not be made earlier.
void MakeResources()
{
    if (!s.camera && Camera_IsInitialised()) {
        s.camera = Camera_Create();
        if (s.camera) {
            // Looking down the z axis at the screen plane.
            Vector4 at{0.0f, 0.0f, -1.0f, 1.0f}, dir{0.0f, 0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f, 0.0f};
            Camera_SetView(s.camera, &at, &dir, &up);
        }
    }
    if (!s.copy && Texture_IsInitialised() && Graphics_HasDevice()) {
        DeviceAccess_Begin();
        uint32_t w = Graphics_GetWidth() / 2, h = Graphics_GetHeight() / 2;
        // Halving a size of 1 gives 0, so each side is kept at 1 or more.
        s.copy = Texture_Create("Copy", w ? w : 1, h ? h : 1, GPU_FMT_X8R8G8B8, 1, TEXTURE_RENDER_TARGET);
        DeviceAccess_End();
    }
}

uint32_t Alpha(float v)
{
    // Limits to 0..1 and cuts off the fraction: 0.5 gives 127.5, so 127.
    float a = (v < 1.0f ? v : 1.0f) * 255.0f;
    return a > 0.0f ? (uint32_t)a : 0u;
}

// s (o + sin(p + q t)), t the clamped position of x between x0 and x1.
float Ease(float x, float x0, float x1, float p, float q, float o, float sc)
{
    // A window narrower than 0.001 counts as finished, which avoids dividing by almost nothing.
    float t = 1.0f;
    if (x1 - x0 >= 0.001f) {
        float c = x < x0 ? x0 : x > x1 ? x1 : x;
        t = (c - x0) / (x1 - x0);
    }
    return sc * (o + std::sin(p + q * t));
}

void DrawBlack(uint32_t alpha)
{
    Blitter2DRect r{};
    // Only the top byte is set, so the colour is black with the given alpha.
    const uint32_t colour = alpha << 24;
    for (uint32_t &c : r.colour) c = colour;
    r.xLeft = 0.0f, r.xRight = kLayoutWidth, r.yTop = 0.0f, r.yBottom = kLayoutHeight, r.z = 0.0f;
    Blitter2D_DrawRects(&r, 1);
}

void DrawPicture(float xLeft, float xRight, float yTop, float yBottom, float vTop, float vBottom, uint32_t alpha)
{
    Blitter2DSprite sp{};
    sp.colour = (alpha << 24) | 0x00FFFFFFu;
    sp.uLeft = 0.0f, sp.uRight = 1.0f, sp.vTop = vTop, sp.vBottom = vBottom;
    sp.xLeft = xLeft, sp.xRight = xRight, sp.yTop = yTop, sp.yBottom = yBottom, sp.z = 0.0f;
    Blitter2D_DrawSprites(&sp, 1);
}

void DrawCopyKind()
{
    const bool uncovering = s.state == TRANSITION_UNCOVERING;
    // Progress of the uncovering, from 0 to 1 as the value falls from 1 to 0.
    const float c = 1.0f - s.value;
    const float W = kLayoutWidth, H = kLayoutHeight;
    if (s.kind == 4) {
        if (!uncovering) return;
        // The picture grows from 1.0 to 1.1 in the first third, then shrinks to 0.95 by the end.
        // The second curve starts at 1 + sin(3 pi / 2) = 0, so both parts meet at 1.1 without a
        // jump. At that peak the picture is 704 units wide and runs from -32 to 672.
        float scale = c < 1.0f / 3.0f ? 1.0f + 0.1f * Ease(c, 0.0f, 1.0f / 3.0f, 0.0f, kPi / 2, 0.0f, 1.0f)
                                      : 1.1f - 0.15f * Ease(c, 1.0f / 3.0f, 1.0f, 3.0f * kPi / 2, kPi / 2, 1.0f, 1.0f);
        float hw = W * scale * 0.5f, hh = H * scale * 0.5f;
        DrawPicture(W / 2 - hw, W / 2 + hw, H / 2 - hh, H / 2 + hh, 0.0f, 1.0f, Alpha(s.value));
        return;
    }
    // While covering, the copy fills the screen at full alpha; only the uncovering fades or moves
    // it.
    if (!uncovering || s.kind == 1) {
        DrawPicture(0.0f, W, 0.0f, H, 0.0f, 1.0f, uncovering ? Alpha(s.value) : 255u);
        return;
    }
    for (int k = 0; k < kBands; k++) {
        // Four bands of 128 units each, with texture rows cut at the same fractions so that
        // together they rebuild the picture.
        float top = H * (float)k / kBands, bottom = H * (float)(k + 1) / kBands;
        float vTop = (float)k / kBands, vBottom = (float)(k + 1) / kBands;
        float offset;
        uint32_t alpha;
        if (s.kind == 2) {
            // Each band starts 1/6 after the one above and runs for 1/3, so the last one ends at
            // 5/6. At c = 1/3 band 1 is halfway: its offset is 640 * sin(pi / 4), about 453 units,
            // and its fade is about 0.5.
            float start = (float)k / 6.0f, end = 1.0f / 3.0f + (float)k / 6.0f;
            // A phase of pi negates the sine, so the direction flag picks whether the bands leave
            // to the left or to the right.
            offset = W * Ease(c, start, end, s.direction ? kPi : 0.0f, kPi / 2, 0.0f, 1.0f);
            float fade = c <= start ? 1.0f : c >= end ? 0.0f : 1.0f - (c - start) / (end - start);
            alpha = (uint32_t)(255.0f * fade);
        } else {
            // All bands move together here, the even ones to the right and the odd ones to the
            // left.
            offset = W * Ease(c, 0.0f, 1.0f, (k & 1) ? kPi : 0.0f, kPi / 2, 0.0f, 1.0f);
            alpha = Alpha(s.value);
        }
        DrawPicture(offset, offset + W, top, bottom, vTop, vBottom, alpha);
    }
}
} // namespace

void Transition_Init()
{
    s.initialised = 1;
    s.kind = 0;
    // Cleared before the reset because MakeResources creates only what is null.
    s.camera = nullptr;
    s.copy = nullptr;
    Transition_Reset();
}

void Transition_Reset()
{
    s.state = TRANSITION_IDLE;
    s.value = 0.0f;
    s.kind = 0;
    SetDuration(kTimes[0].cover);
    s.uncoverRequest = 0;
    s.direction = 0;
    s.copied = 0;
    MakeResources();
}

void Transition_Free()
{
    // Both resources are destroyed inside one device access section, and the pointers are nulled
    // afterwards so that a later reset can make them again.
    DeviceAccess_Begin();
    if (s.camera) Camera_Destroy(s.camera);
    if (s.copy) Texture_Destroy(s.copy);
    DeviceAccess_End();
    s.camera = nullptr;
    s.copy = nullptr;
    s.initialised = 0;
}

int Transition_IsInitialised() { return s.initialised; }
int Transition_GetState() { return s.state; }
float Transition_GetValue() { return s.value; }
int Transition_GetKind() { return s.kind; }
int Transition_GetDirection() { return s.direction; }

// Gives the length of the phase that comes next, not of the one running: the uncover time while
// covering or covered, the cover time while idle or uncovering. Kind 0 when idle, with 20 ms
// frames, gives 10 * 20 = 200 ms.
float Transition_GetDurationMs(int kind)
{
    const KindTimes &t = TimesOf(kind);
    int frames;
    switch (s.state) {
    case TRANSITION_COVERING:
    case TRANSITION_COVERED: frames = t.uncover; break;
    case TRANSITION_IDLE:
    case TRANSITION_UNCOVERING: frames = t.cover; break;
    default: return 0.0f;
    }
    return (float)frames * (float)FrameTiming_GetMsPerFrame();
}

void Transition_Start()
{
    s.uncoverRequest = 0;
    // Flips on every call, including one made while already covering, which changes nothing else
    // but the request flag.
    s.direction ^= 1;
    switch (s.state) {
    case TRANSITION_IDLE:
        s.kind = 0;
        SetDuration(kTimes[0].cover);
        s.value = 0.0f;
        TakeCopy();
        s.state = TRANSITION_COVERING;
        break;
    case TRANSITION_COVERED: {
        const int copied = s.copied; // the copy flag stays as it was
        // A start on a covered screen clears it at once instead of uncovering it gradually.
        ToIdle();
        s.copied = copied;
        break;
    }
    case TRANSITION_UNCOVERING:
        TakeCopy();
        // The value is kept, so the covering goes on from the present strength without a jump;
        // only the rate changes, to the cover time.
        s.state = TRANSITION_COVERING;
        SetDuration(TimesOf(s.kind).cover);
        break;
    default: // covering
        break;
    }
}

// Covers at once, without the covering phase. The uncover time is set here because
// Transition_Finish does not set it.
void Transition_Cover()
{
    s.state = TRANSITION_COVERED;
    s.value = 1.0f;
    SetDuration(TimesOf(s.kind).uncover);
    TakeCopy();
}

int Transition_Finish()
{
    s.uncoverRequest = 0;
    if (s.state == TRANSITION_COVERED) {
        // Only a covered screen uncovers gradually, and 0 is returned for it. From any other state
        // the transition is dropped straight to idle and its kind returned.
        s.state = TRANSITION_UNCOVERING;
        s.value = 1.0f;
        return 0;
    }
    ToIdle();
    return s.kind;
}

void Transition_Update()
{
    int renderState = STATERENDER_MATCH_AND_MENUS;
    RenderState_Get(&renderState);
    // The transition stands still in this state, keeping its value and phase for later.
    if (renderState == STATERENDER_PAD_LOST) return;
    // Frame time in ticks: 20 ms at 50 ticks a second gives a step of 1, so a cover time of 10
    // takes about ten updates. Longer frames give larger steps, so the real duration stays the
    // same.
    float step = (float)FrameTiming_GetMsPerFrame() * 0.001f * FrameTiming_GetTicksPerSecond();
    // Written as a negated test so that NaN is caught along with zero and negative steps; all of
    // them, and infinity, count as one tick.
    if (!(step > 0.0f) || !std::isfinite(step)) step = 1.0f;
    const float duration = s.durationF > 0.0f ? s.durationF : 1.0f;
    switch (s.state) {
    case TRANSITION_IDLE:
        s.value = 0.0f;
        s.uncoverRequest = 0;
        break;
    case TRANSITION_COVERING:
        s.value += step / duration;
        if (s.value >= 1.0f) {
            if (s.uncoverRequest) {
                s.state = TRANSITION_UNCOVERING;
                s.uncoverRequest = 0;
            } else {
                s.state = TRANSITION_COVERED;
            }
            // Loaded for both outcomes: an uncovering that starts now needs it at once, and a
            // covered screen needs it at Transition_Finish.
            SetDuration(TimesOf(s.kind).uncover);
            s.value = 1.0f;
        }
        break;
    case TRANSITION_COVERED:
        s.value = 1.0f;
        break;
    case TRANSITION_UNCOVERING:
        s.value -= step / duration;
        // Going through ToIdle also brings a value that fell below 0 back to exactly 0.
        if (s.value <= 0.0f) ToIdle();
        break;
    default:
        ToIdle();
        break;
    }
}

void Transition_Render()
{
    if (!(s.value > 0.0f) || s.kind == 6) return;
    // Each setter hands back the earlier setting; these are restored in reverse order at the end,
    // so later drawing finds its blending unchanged.
    const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    const uint32_t op = RenderState_SetBlendOp(GPU_BLENDOP_ADD);
    const uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_SRCALPHA);
    const uint32_t dst = RenderState_SetDestBlend(GPU_BLEND_INVSRCALPHA);
    if (UsesCopy(s.kind)) {
        Texture_Set(s.copy, 0);
        DrawCopyKind();
        // Unbinds the copy, which is a render target that TakeCopy writes to again.
        Texture_Set(nullptr, 0);
    } else {
        DrawBlack(Alpha(s.value));
    }
    RenderState_SetDestBlend(dst);
    RenderState_SetSrcBlend(src);
    RenderState_SetBlendOp(op);
    RenderState_SetAlphaBlendEnable(blend);
}
