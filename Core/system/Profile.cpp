/*
 * Times a frame by collecting timestamped markers and turns the gaps between them into coloured
 * rectangles, drawn over the picture with optional text. Drawing is deferred: rectangles gather in
 * a list in screen fractions, and one flush converts them to pixels, fills the dynamic vertex
 * buffer and draws them. A frame must be begun before it is marked and ended, since the first
 * marker is the zero point for the later times. Counters use the same list and flush but keep
 * their own values between draws. All of it lives in one static state, which setup and shutdown
 * clear as a whole.
 */
#include "Core/system/Profile.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kStride = sizeof(Blitter2DVertex);
constexpr uint32_t kFvf = GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE | GPU_FVF_TEX1;
constexpr uint32_t kFrameEnd = 0xFF000000u;
constexpr float kBarLeft = 0.08f, kBarWidth = 0.3f;

struct Quad {
    float x0, y0, x1, y1;
    uint32_t colour;
};

struct State {
    int initialised;
    ProfileParams params;
    uint64_t frequency;
    float budgetMs;
    ProfileMarker markers[PROFILE_MARKERS];
    int markerCount;
    GpuVertexBuffer *buffer;
    Quad quads[PROFILE_QUADS];
    int quadCount;
    ProfileCounter counters[PROFILE_COUNTERS];
    int counterCount;
    float ownDrawMs;
    int skipNext;
    float percentUsed;
    float barEnd;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// Also registered as the device reset hook, with ReleaseBuffer as its lost partner. An existing
// buffer is kept, so repeated calls do not create a second one.
void CreateBuffer()
{
    GpuDevice *d = Dev();
    if (!d || s.buffer) return;
    if (d->CreateVertexBuffer(PROFILE_QUADS * 4 * kStride, GPU_USAGE_DYNAMIC | GPU_USAGE_WRITEONLY, kFvf,
                              GPU_POOL_DEFAULT, &s.buffer) != GPU_OK)
        s.buffer = nullptr;
}

void ReleaseBuffer()
{
    GpuDevice *d = Dev();
    if (s.buffer && d) d->Release(s.buffer);
    s.buffer = nullptr;
}

void AddQuad(float x, float y, float w, float h, uint32_t colour)
{
    // The vertex buffer is sized for exactly PROFILE_QUADS quads, so further ones are dropped here
    // and the flush cannot write past its end.
    if (s.quadCount >= PROFILE_QUADS) return;
    s.quads[s.quadCount++] = Quad{x, y, x + w, y + h, colour};
}

// Sends the gathered quads, one strip each, and empties the list.
void FlushQuads()
{
    GpuDevice *d = Dev();
    int n = s.quadCount;
    // The count is cleared before the early exits, so quads that cannot be drawn now do not pile
    // up into the next flush.
    s.quadCount = 0;
    if (!d || !s.buffer || n == 0) return;
    void *p = nullptr;
    if (d->LockVertexBuffer(s.buffer, 0, (uint32_t)n * 4 * kStride, &p, GPU_LOCK_DISCARD) != GPU_OK || !p) return;
    Blitter2DVertex *v = (Blitter2DVertex *)p;
    float sw = (float)Graphics_GetWidth(), sh = (float)Graphics_GetHeight();
    for (int i = 0; i < n; ++i) {
        const Quad &q = s.quads[i];
        // The corners go top left, top right, bottom left, bottom right, the order in which a
        // four-vertex strip forms two triangles covering the rectangle.
        float xs[4] = {q.x0, q.x1, q.x0, q.x1}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        for (int k = 0; k < 4; ++k) v[4 * i + k] = Blitter2DVertex{xs[k] * sw, ys[k] * sh, 0.0f, 1.0f, q.colour, 0, 0};
    }
    d->UnlockVertexBuffer(s.buffer);
    // The previous depth setting is kept so that it can be put back after the overlay is drawn.
    uint32_t zOld = RenderState_SetZEnable(0);
    Texture_Set(nullptr, 0);
    Shader_Select(gShaderFvfScreen, 0);
    Graphics_SetVertexStream(0, s.buffer, kStride);
    RenderState_Flush();
    // Quad i starts at vertex 4 * i; each is its own strip, so neighbouring quads are not joined
    // by stray triangles.
    for (int i = 0; i < n; ++i) d->DrawPrimitive(GPU_PT_TRIANGLESTRIP, 4u * (uint32_t)i, 2);
    RenderState_SetZEnable(zOld);
}

// Text at a screen fraction, through the font's layout units.
void Text(float x, float y, const char *text)
{
    if (!s.params.font) return;
    float xs = Blitter2D_GetXScale(), ys = Blitter2D_GetYScale();
    // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
    // scales. With a scale of 2 and a width of 1280, x = 0.5 becomes 320 layout units.
    if (!(xs > 0)) xs = 1;
    if (!(ys > 0)) ys = 1;
    Font_Print(s.params.font, text, x * (float)Graphics_GetWidth() / xs, y * (float)Graphics_GetHeight() / ys, 0,
               0xFFFFFFFFu);
}

float MsBetween(uint64_t start, uint64_t end)
{
    // The division is done in double to keep precision before narrowing. At 10,000,000 counts per
    // second, a difference of 200,000 gives 20 ms; a frequency of zero, as before setup, gives 0.
    return s.frequency ? (float)((double)(end - start) / (double)s.frequency * 1000.0) : 0.0f;
}

void AddMarker(uint32_t colour)
{
    if (s.markerCount < PROFILE_MARKERS) s.markers[s.markerCount++] = ProfileMarker{Clock_GetCounter(), colour};
}

} // namespace

int32_t Profile_GetDefaults(ProfileParams *params)
{
    int32_t tag = System_GetModuleTag("Profile.cpp");
    if (params) {
        params->tag = tag;
        params->targetRate = 50;
        params->font = nullptr;
    }
    return tag;
}

int Profile_Init(ProfileParams *params)
{
    // A second setup first shuts down the earlier one, so its hooks are removed before the state
    // that remembers them is wiped.
    if (s.initialised) Profile_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Profile_GetDefaults(&s.params);
    if (s.params.targetRate <= 0) s.params.targetRate = 50;
    // The default rate of 50 gives a budget of 20 ms; the check above keeps the divisor positive.
    s.budgetMs = 1000.0f / (float)s.params.targetRate;
    s.frequency = Clock_GetFrequency();
    CreateBuffer();
    // Only a present device that refuses the buffer is a failure. Without a device setup still
    // succeeds, and the reset hook can create the buffer later.
    if (Dev() && !s.buffer) return 1;
    System_AddDeviceHooks(ReleaseBuffer, CreateBuffer);
    Destruct_Push(Destruct_GetMainStack(), Profile_DeInit);
    s.initialised = 1;
    return 0;
}

void Profile_DeInit()
{
    // Makes a repeated call harmless, such as the one from the shutdown stack after an explicit
    // shutdown.
    if (!s.initialised) return;
    System_RemoveDeviceHooks(ReleaseBuffer, CreateBuffer);
    ReleaseBuffer();
    memset(&s, 0, sizeof s);
}

int Profile_IsInitialised() { return s.initialised; }
void Profile_SetFont(FontRecord *font) { s.params.font = font; }

void Profile_BeginFrame(uint32_t colour)
{
    s.markers[0] = ProfileMarker{Clock_GetCounter(), colour};
    s.markerCount = 1;
}

void Profile_Mark(uint32_t colour) { AddMarker(colour); }
void Profile_EndMark() { AddMarker(kFrameEnd); }
void Profile_SkipNextFrame() { s.skipNext = 1; }

void Profile_EndFrame()
{
    if (!s.initialised || s.markerCount == 0) return;
    // With every marker taken the last one becomes the frame's end, so the
    // bar still reaches it.
    if (s.markerCount < PROFILE_MARKERS) AddMarker(kFrameEnd);
    else s.markers[PROFILE_MARKERS - 1] = ProfileMarker{Clock_GetCounter(), kFrameEnd};
    uint64_t start = Clock_GetCounter();
    // A skipped frame still has its end marker, but the percentage and bar end keep the values of
    // the last frame drawn.
    if (s.skipNext) {
        s.skipNext = 0;
        return;
    }
    AddQuad(kBarLeft, 0.06f, kBarWidth, 0.003f, 0xFFF0F0F0u);
    AddQuad(kBarLeft, 0.076f, kBarWidth, 0.003f, 0xFFF0F0F0u);
    float previous = kBarLeft, frameMs = 0;
    // Each section takes the colour of the marker that closes it, so marker 0 supplies only the
    // start time and its colour is not drawn. At most 127 sections and the two rules are added,
    // which fits the quad list.
    for (int i = 1; i < s.markerCount; ++i) {
        float ms = MsBetween(s.markers[0].time, s.markers[i].time);
        // Times are measured from marker 0, not from the previous marker. With a 20 ms budget, 10
        // ms ends at 0.08 + 0.3 * 0.5 = 0.23; a frame over budget runs past the rules at 0.38, as
        // nothing clamps it.
        float end = kBarLeft + kBarWidth * (ms / s.budgetMs);
        AddQuad(previous, 0.065f, end - previous, 0.01f, s.markers[i].colour);
        previous = end;
        frameMs = ms;
    }
    s.barEnd = previous;
    s.percentUsed = frameMs / s.budgetMs * 100.0f;
    FlushQuads();
    if (s.params.font) {
        char text[64];
        snprintf(text, sizeof text, "%3.1f%%", (double)s.percentUsed);
        Text(0.39f, 0.05f, text);
        // The rate comes from the marked time alone: 12.5 ms shows 80. A zero time shows 0 instead
        // of dividing by it.
        snprintf(text, sizeof text, "FPS : %d", frameMs > 0 ? (int)(1000.0f / frameMs) : 0);
        Text(0.48f, 0.05f, text);
        snprintf(text, sizeof text, "(Monitor Refresh Rate = %dHz)", (int)Graphics_GetRefreshRate());
        Text(0.58f, 0.05f, text);
    }
    s.quadCount = 0;
    s.ownDrawMs = MsBetween(start, Clock_GetCounter());
}

int Profile_AddCounter(int32_t *outIndex, const char *name, float scale, uint32_t colour)
{
    if (s.counterCount >= PROFILE_COUNTERS) return 1;
    ProfileCounter &c = s.counters[s.counterCount];
    memset(&c, 0, sizeof c);
    // Names longer than 31 characters are cut, leaving room for the terminator.
    if (name) snprintf(c.name, sizeof c.name, "%s", name);
    c.scale = scale;
    c.colour = colour;
    if (outIndex) *outIndex = s.counterCount;
    ++s.counterCount;
    return 0;
}

const char *Profile_AddToCounter(int32_t index, int32_t amount)
{
    if (index < 0 || index >= s.counterCount) return nullptr;
    ProfileCounter &c = s.counters[index];
    c.value = (int32_t)((uint32_t)c.value + (uint32_t)amount); // wraps rather than overflowing
    // The peak starts at 0 and survives the resets of value, so it covers the counter's whole life
    // and does not go below 0.
    if (c.value > c.highest) c.highest = c.value;
    return c.name;
}

void Profile_ResetCounters()
{
    for (int i = 0; i < s.counterCount; ++i) s.counters[i].value = 0;
}

void Profile_DrawCounters()
{
    for (int j = 0; j < s.counterCount; ++j) {
        ProfileCounter &c = s.counters[j];
        float y = 0.065f + 0.023437f * (float)j;
        // scale is the value that fills the full 0.195 length: with scale 100, a value of 50 draws
        // 0.0975. A zero scale collapses the bar instead of dividing by zero.
        float unit = c.scale != 0 ? 0.195f / c.scale : 0.0f;
        AddQuad(0.26f, y, (float)c.value * unit, 0.01f, c.colour);
        // A thin white tick, slightly taller than the bar, stands at the peak value.
        AddQuad(0.26f + (float)c.highest * unit, y - 0.002f, 0.002f, 0.014f, 0xFFFFFFFFu);
    }
    FlushQuads();
    if (s.params.font)
        for (int j = 0; j < s.counterCount; ++j) {
            ProfileCounter &c = s.counters[j];
            float y = 0.065f + 0.023437f * (float)j;
            char text[64];
            snprintf(text, sizeof text, "%s : %d", c.name, c.value);
            // The text width is converted to a screen fraction and subtracted, so labels of
            // different lengths all end at 0.25, just left of the bars.
            Text(0.25f - Font_GetStringWidth(s.params.font, text, nullptr) * Blitter2D_GetXScale() /
                             (float)Graphics_GetWidth(),
                 y, text);
            snprintf(text, sizeof text, "%d", c.highest);
            Text(0.26f + (c.scale != 0 ? (float)c.highest * 0.195f / c.scale : 0.0f) + 0.004f, y, text);
        }
    // Values count from one draw to the next, so they restart here; the peaks stay.
    Profile_ResetCounters();
}

float Profile_GetMilliseconds(uint32_t startLow, uint32_t startHigh, uint32_t endLow, uint32_t endHigh)
{
    uint64_t start = (uint64_t)startHigh << 32 | startLow, end = (uint64_t)endHigh << 32 | endLow;
    return MsBetween(start, end);
}

float Profile_GetPercentUsed() { return s.percentUsed; }
float Profile_GetBarEnd() { return s.barEnd; }
float Profile_GetBudgetMs() { return s.budgetMs; }
const ProfileCounter *Profile_GetCounter(int32_t index)
{
    // The pointer leads into the live table, so its contents change with later additions and are
    // cleared at shutdown.
    return index >= 0 && index < s.counterCount ? &s.counters[index] : nullptr;
}
