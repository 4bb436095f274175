// The 47 hair styles in their five groups: shaved and buzzed (0..5), short
// (6..10), medium (11..19), curly and full (20..32), long (33..46).
#include "tools/datagen/heads/HeadGen.h"
#include "tools/datagen/heads/HeadGenShared.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

HairStyle Base(float front, float back, float thick, int pattern)
{
    HairStyle h{};
    h.front = front;
    h.back = back;
    h.thick = thick;
    h.volume = 1.0f;
    h.parting = 999.0f;
    h.capAlpha = 255;
    h.baseAlpha = 255;
    h.pattern = pattern;
    return h;
}

std::vector<HairStyle> Build()
{
    std::vector<HairStyle> s;
    // Shaved and buzzed: thin caps, the scalp painted under them.
    HairStyle h = Base(66, 112, 0.25f, 0);
    h.topBald = 50;
    h.baseAlpha = 230;
    s.push_back(h); // bald crown, hair at the sides
    h = Base(58, 108, 0.2f, 0);
    h.capAlpha = 0;
    h.baseAlpha = 110;
    s.push_back(h); // shaved: stubble on the scalp only
    h = Base(58, 108, 0.25f, 0);
    h.baseAlpha = 200;
    s.push_back(h); // buzz cut
    h.receding = 14;
    s.push_back(h); // buzz cut, receding
    h = Base(56, 110, 1.6f, 1);
    h.mohawk = 2.0f;
    h.noise = 0.5f;
    h.baseAlpha = 90;
    s.push_back(h); // crest
    s.push_back(Base(55, 106, 0.5f, 0)); // crew cut
    // Short.
    for (int i = 0; i < 5; ++i) {
        h = Base(54, 110, 0.8f, 1);
        if (i == 0) h.parting = 28;
        if (i == 1) h.parting = -28;
        if (i == 2) h.noise = 0.7f, h.thick = 1.1f;
        if (i == 3) h.front = 64;
        if (i == 4) h.receding = 12;
        s.push_back(h);
    }
    // Medium.
    for (int i = 0; i < 9; ++i) {
        h = Base(60.0f + (float)(i % 3) * 3.0f, 116.0f + (float)(i % 4) * 3.0f, 1.3f, 1);
        if (i == 0) h.parting = 0;
        if (i == 1) h.front = 52;
        if (i == 2) h.front = 70;
        if (i == 3) h.parting = 30;
        if (i == 4) h.parting = -30;
        if (i == 5) h.noise = 0.5f;
        if (i == 6) h.back = 124;
        if (i == 7) h.thick = 0.9f;
        if (i == 8) h.front = 72, h.back = 112;
        s.push_back(h);
    }
    // Curly and full: larger caps with a ripple.
    for (int i = 0; i < 13; ++i) {
        h = Base(54.0f + (float)(i % 3) * 3.0f, 108.0f + (float)(i % 4) * 3.0f, 1.5f + 0.12f * (float)i, 2);
        h.volume = 1.04f + 0.02f * (float)i;
        h.noise = (i % 2) ? 0.9f : 0.6f;
        if (i % 5 == 4) h.pattern = 3;
        s.push_back(h);
    }
    // Long: falling to the neck at the back, the ears covered.
    static const uint32_t bands[3] = {0xFFC02828u, 0xFFF0F0F0u, 0xFF202020u};
    for (int i = 0; i < 14; ++i) {
        h = Base(56.0f + (float)(i % 4) * 3.0f, 118, 1.1f + 0.05f * (float)(i % 3), 1);
        h.cover = 140.0f + (float)(i % 5) * 4.0f;
        if (i % 3 == 2) h.noise = 0.3f;
        if (i % 5 == 3) h.pattern = 3;
        if (i % 4 == 1) h.band = bands[(i / 4) % 3];
        if (i == 6) h.parting = 0;
        if (i == 10) h.parting = 25;
        s.push_back(h);
    }
    return s;
}

} // namespace

const HairStyle &HeadGen_Style(int style)
{
    static const std::vector<HairStyle> styles = Build();
    return styles[(size_t)std::clamp(style, 0, HEADGEN_STYLES - 1)];
}

float HeadGen_HairLine(const HairStyle &h, float ph)
{
    const float a = std::fabs(ph);
    const float w = 0.5f - 0.5f * std::cos(ph * kDeg);
    const float back = h.cover > 120.0f ? h.cover : h.back;
    float line = h.front + (back - h.front) * std::pow(w, 0.7f);
    // Round the ears, unless long hair covers them.
    if (h.cover <= 120.0f && std::fabs(a - 90.0f) < 30.0f) line = std::min(line, 80.0f + 10.0f * std::fabs(a - 90.0f) / 30.0f);
    line -= h.receding * std::exp(-((a - 35.0f) / 14.0f) * ((a - 35.0f) / 14.0f));
    return line;
}

bool HeadGen_HasHair(const HairStyle &h, float th, float ph)
{
    if (th >= HeadGen_HairLine(h, ph)) return false;
    if (h.topBald > 0 && th < h.topBald) return false;
    if (h.mohawk > 0 && std::fabs(std::sin(th * kDeg) * std::sin(ph * kDeg)) * kHeadRx > h.mohawk) return false;
    return true;
}
