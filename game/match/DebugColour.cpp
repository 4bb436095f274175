/*
 * Hands out one colour per segment of a primitive. DebugColour_Begin turns an effect and a segment
 * count into start values and steps, and each DebugColour_Next returns the current colour and
 * moves on. Both share one static sequence, so a new Begin ends the previous one and two
 * primitives cannot be interleaved.
 */
#include "game/match/DebugColour.h"

namespace {

struct Sequencer {
    int32_t kind;
    uint32_t a, b;
    float r, g, bl, alpha;
    float dr, dg, db, dAlpha;
    int32_t countdown;
    int toggle;
    int phase;
    float step;
};

Sequencer s_seq;

float Channel(uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFFu); }

// Truncates each channel and keeps its low 8 bits without clamping, so 256 would wrap to 0. Alpha
// is always full.
uint32_t Pack(float r, float g, float b)
{
    auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu; };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

} // namespace

void DebugColour_Begin(const DebugColour *effect, int32_t n)
{
    Sequencer &q = s_seq;
    q = Sequencer{};
    // The cleared sequence has kind 0, solid, with colour 0, so Next then returns 0.
    if (!effect) return;
    if (n < 1) n = 1;
    q.kind = effect->kind;
    q.a = effect->colourA;
    q.b = effect->colourB;
    switch (q.kind) {
    case DEBUGCOLOUR_GRADIENT: {
        q.r = Channel(q.a, 16), q.g = Channel(q.a, 8), q.bl = Channel(q.a, 0);
        if (effect->parameter == 2) {
            // The ramp reaches colour B in half the segments and then turns round. For 8 segments
            // and a channel going from 0 to 200, the values are 0, 50, 100, 150, 200, 150, 100,
            // 50.
            n /= 2;
            if (n < 1) n = 1;
            q.countdown = n;
        }
        const float fn = static_cast<float>(n);
        q.dr = (Channel(q.b, 16) - q.r) / fn;
        q.dg = (Channel(q.b, 8) - q.g) / fn;
        q.db = (Channel(q.b, 0) - q.bl) / fn;
        break;
    }
    case DEBUGCOLOUR_FADE:
        q.alpha = 255.0f;
        // Integer division: 10 segments give steps of 25, so alpha runs from 255 down to 30.
        q.dAlpha = static_cast<float>(255 / n);
        break;
    case DEBUGCOLOUR_RAINBOW:
        q.r = 255.0f, q.g = 0.0f, q.bl = 0.0f;
        // Three phases share the segments. For 15 segments the step is 51, so each phase takes 5
        // of them and the cycle closes on red.
        q.step = static_cast<float>(3 * (255 / n));
        break;
    default: break;
    }
}

uint32_t DebugColour_Next(uint32_t *out)
{
    Sequencer &q = s_seq;
    uint32_t c = 0xFF000000u;
    switch (q.kind) {
    case DEBUGCOLOUR_SOLID: c = q.a; break;
    case DEBUGCOLOUR_ALTERNATING:
        c = q.toggle ? q.b : q.a;
        q.toggle = !q.toggle;
        break;
    case DEBUGCOLOUR_GRADIENT:
        c = Pack(q.r, q.g, q.bl);
        q.r += q.dr, q.g += q.dg, q.bl += q.db;
        if (q.countdown > 0 && --q.countdown == 0) q.dr = -q.dr, q.dg = -q.dg, q.db = -q.db;
        break;
    case DEBUGCOLOUR_FADE: {
        int32_t alpha = static_cast<int32_t>(q.alpha);
        // Calls beyond the planned count would otherwise shift a negative alpha into the colour.
        if (alpha < 0) alpha = 0;
        c = (q.a & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
        q.alpha -= q.dAlpha;
        break;
    }
    case DEBUGCOLOUR_RAINBOW:
        c = Pack(q.r, q.g, q.bl);
        if (q.phase == 0) {
            q.r -= q.step, q.g += q.step;
            // Setting exact end values at each change of phase keeps an uneven step from carrying
            // its overshoot into the next one.
            if (q.r <= 0.0f) q.r = 0.0f, q.g = 255.0f, q.phase = 1;
        } else if (q.phase == 1) {
            q.g -= q.step, q.bl += q.step;
            if (q.g <= 0.0f) q.g = 0.0f, q.bl = 255.0f, q.phase = 2;
        } else {
            q.bl -= q.step, q.r += q.step;
            if (q.bl <= 0.0f) q.bl = 0.0f, q.r = 255.0f, q.phase = 0;
        }
        break;
    default: break;
    }
    if (out) *out = c;
    return c;
}
