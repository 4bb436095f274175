/*
 * Turns a catalogue role into a keyframe clip computed from formulas. AnimMotion_BuildClip takes
 * key times from KeyTimes and swing values from Swing, then writes one packed rotation for each
 * moving bone and four root values at each time. Heading and lift are pure functions of the role
 * and the time, so they can be sampled without building a clip.
 */
#include "tools/datagen/anim/AnimMotion.h"

#include "tools/model/FootballerSkeleton.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kKeyStep = 40; // milliseconds between keys

// ---- the skeleton ------------------------------------------------------------------
// 44 bones. Bones 0..7 are the root, pelvis, spine, neck and head line;
// 8..21 the left limbs and 22..35 their right mirrors (bone b and b + 14);
// 36..43 fingers and props that no clip moves.
constexpr int kBones = FOOTBALLER_BONES;
// Bones below this number get a key at each key time and the rest get one static rotation, so the
// clip's two ranges must meet here without a gap.
constexpr int kAnimated = 36;

int MirrorBone(int b) { return (b >= 8 && b <= 21) ? b + 14 : ((b >= 22 && b <= 35) ? b - 14 : b); }

// ---- motion --------------------------------------------------------------------------
float Smooth(float u) { return u <= 0.0f ? 0.0f : (u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u)); }

// Progress of the root along its path at u in 0..1.
float Progress(const AnimRole &r, float u) { return r.family == FAM_RUN ? u : Smooth(u); }

} // namespace

// Eased for each family, runs included, so the turn starts and ends gently even where the root
// itself moves at constant speed.
float AnimMotion_HeadingAt(const AnimRole &r, float u) { return r.turn * Smooth(u); }

int AnimMotion_RaisePeak(const AnimRole &r)
{
    if (!r.window) return 0;
    return r.contact > 0 ? r.contact : r.jumpPeak;
}

float AnimMotion_LiftAt(const AnimRole &r, float t)
{
    const int peak = AnimMotion_RaisePeak(r);
    if (peak == 0) return 0.0f;
    // The lift is a cosine hump reaching 240 ms to either side of the peak: 120 ms away d is 0.5,
    // and cos(45 degrees) gives about 0.71 of the full lift.
    float d = (t - (float)peak) / 240.0f;
    return fabsf(d) >= 1.0f ? 0.0f : ANIMCAT_JUMP_LIFT * cosf(d * kPi * 0.5f);
}

namespace {

// Limb swing amplitude (radians) and cycles over the clip, by family.
void Swing(const AnimRole &r, float *amp, float *cycles)
{
    switch (r.family) {
    case FAM_RUN: *amp = 0.7f; *cycles = 1.0f; break;
    case FAM_STEP: case FAM_GK_MOVE: *amp = 0.4f; *cycles = 0.5f; break;
    case FAM_IDLE: case FAM_REACT: *amp = 0.08f; *cycles = 1.0f; break;
    case FAM_STAND: *amp = 0.02f; *cycles = 1.0f; break;
    case FAM_CELEBRATE: *amp = 0.9f; *cycles = 3.0f; break;
    default: *amp = 0.6f; *cycles = 0.5f; break;
    }
    *amp *= 1.0f + 0.05f * (float)r.variant;
}

void Axis(float ax, float ay, float az, float angle, float q[4])
{
    float s = sinf(angle * 0.5f);
    q[0] = ax * s;
    q[1] = ay * s;
    q[2] = az * s;
    q[3] = cosf(angle * 0.5f);
}

uint32_t Packed(float ax, float ay, float az, float angle)
{
    float q[4];
    Axis(ax, ay, az, angle, q);
    return AnimBankWriter_PackRotation(q[0], q[1], q[2], q[3]);
}

std::vector<float> KeyTimes(const AnimRole &r)
{
    std::vector<float> t;
    // The loop stops short of the end, which is pushed once afterwards, so the last key falls
    // exactly on the length: 100 ms gives 0, 40, 80, 100.
    for (int ms = 0; ms < r.length; ms += kKeyStep) t.push_back((float)ms);
    t.push_back((float)r.length);
    return t;
}

} // namespace

AnimBankWriterAnim AnimMotion_BuildClip(const AnimRole &r)
{
    AnimBankWriterAnim a;
    a.times = KeyTimes(r);
    a.ranges = {{0, (uint8_t)(kAnimated - 1)}};
    a.staticRanges = {{(uint8_t)kAnimated, (uint8_t)(kBones - 1)}};
    float amp, cycles;
    Swing(r, &amp, &cycles);
    for (float t : a.times) {
        // The length must be above zero, as it divides here.
        float u = t / (float)r.length;
        float p = Progress(r, u);
        a.keys.push_back(Packed(0, 1, 0, ANIMMOTION_REST_HEADING + AnimMotion_HeadingAt(r, u)));
        for (int b = 1; b < kAnimated; b++) {
            float w;
            if (b < 8) w = 0.05f * amp * sinf(2.0f * kPi * cycles * u + (float)b);
            else {
                // A right limb borrows its left mirror's number, so both sides fade alike (1.0 at
                // bone 8, about 0.34 at bone 21), and the half-cycle phase makes them swing
                // against each other.
                int base = b < 22 ? b : MirrorBone(b);
                float phase = b < 22 ? 0.0f : kPi;
                float scale = 1.0f / (1.0f + 0.15f * (float)(base - 8));
                w = amp * scale * sinf(2.0f * kPi * cycles * u + phase);
            }
            // The swing is about the model's x; the key carries it into the
            // bone's rest-turned frame.
            float swing[4], key[4];
            Axis(1, 0, 0, w, swing);
            FootballerSkeleton_BoneKey(b, swing, key);
            a.keys.push_back(AnimBankWriter_PackRotation(key[0], key[1], key[2], key[3]));
        }
        a.roots.push_back(r.side * p);
        a.roots.push_back(AnimMotion_LiftAt(r, t));
        a.roots.push_back(r.forward * p);
        a.roots.push_back(1.0f);
    }
    a.statics.assign(kBones - kAnimated, AnimBankWriter_PackRotation(0, 0, 0, 1));
    a.duration = (float)r.length;
    return a;
}
