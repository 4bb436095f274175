/*
 * Flies a simulated ball for each of the 45 class triples and answers lookups from the stored
 * samples. The build needs the math library and the match's frame time to be set first, because
 * launch values are scaled by it and samples are counted in its frames. A lookup picks one triple
 * and interpolates over time alone, so two speeds in the same class give the same flight.
 */
#include "game/ai/FlightTable.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"

#include <cmath>

namespace {

constexpr float kSpeedLow = 0.001f, kSpeedRange = 0.999f;
constexpr float kRiseLow = 0.001f, kRiseRange = 0.299f;
constexpr float kSpinRange = 0.02f;
constexpr float kSampleSpacing = 255.0f / 9.0f; // 28.33333 frames
// Must equal the frame of the last sample, or the flight would end before reaching it.
constexpr int kLastFrame = 227;

FlightTable s_table;
int s_built = 0;

// A zero or unset frame scale would divide by zero in the classing.
float FrameScale()
{
    const float fs = FrameTiming_GetFrameScale();
    return fs > 0.0f ? fs : 1.0f;
}


// Splits the range into n equal classes. A speed of 0.5 gives 0.499 / 0.999 * 3 = 1.498, so class
// 1. The upper clamp comes before the cast, which a huge float would overflow.
int Classify(float value, float low, float range, int n)
{
    const float x = std::floor((value - low) / range * (float)n);
    if (!(x >= 0.0f)) return 0; // also NaN
    return x >= (float)(n - 1) ? n - 1 : (int)x;
}

void Fly(int a, int b, int c, FlightSample *out)
{
    BallState ball{};
    const float r = Ball_GetRadius();
    const Vector4 start = {0.0f, r, 0.0f, 1.0f};
    Ball_Reset(&ball, &start);
    Ball_SetNoEvents(&ball, 1);
    Ball_SetNoGuide(&ball, 1);
    const Vector4 v = {FlightTable_ClassSpeed(a), FlightTable_ClassRise(b), 0.0f, 0.0f};
    Ball_SetVelocity(&ball, &v);
    Ball_SetSideSpin(&ball, FlightTable_ClassSpin(c));
    int k = 0;
    FlightSample last = {0.0f, 0.0f};
    for (int frame = 1; frame <= kLastFrame && k < FLIGHT_SAMPLES; frame++) {
        Ball_StepFrame(&ball);
        // Side spin can bend the path away from the x axis, so this is the straight-line distance
        // from the launch point.
        last.distance = std::sqrt(ball.position.x * ball.position.x + ball.position.z * ball.position.z);
        last.height = ball.position.y - r;
        if (frame == FlightTable_SampleFrame(k)) out[k++] = last;
        // The loop below fills the remaining samples: a ball at rest on frame 100 has samples 0 to
        // 3, and 4 to 8 repeat its last values.
        if (ball.atRest) break;
    }
    while (k < FLIGHT_SAMPLES) out[k++] = last;
}

float SampleValue(const FlightSample *row, int k, bool height)
{
    return height ? row[k].height : row[k].distance;
}

// Expects k to be the sample nearest to frames. For frame 40 that is sample 1, at frame 29, and
// the value moves 11 / 28.33 = 0.39 of the way to sample 2.
float Interpolate(const FlightSample *row, int k, float frames, bool height)
{
    const float v = SampleValue(row, k, height);
    const float d = frames - (float)FlightTable_SampleFrame(k);
    if (d == 0.0f) return v;
    if (d > 0.0f) {
        // Beyond the last sample: on along the last two samples' slope.
        if (k == FLIGHT_SAMPLES - 1) return v + (v - SampleValue(row, k - 1, height)) * (d / kSampleSpacing);
        return v + (SampleValue(row, k + 1, height) - v) * (d / kSampleSpacing);
    }
    // Before the first sample (frame 1): from nothing at frame 0.
    if (k == 0) return frames > 0.0f ? v * frames : 0.0f;
    return v + (SampleValue(row, k - 1, height) - v) * (-d / kSampleSpacing);
}

} // namespace

void FlightTable_Build()
{
    // The ball's step needs the math library; without it (as the match tick)
    // the table stays unbuilt and the extrapolation keeps the ball in place.
    s_built = 0;
    if (!MathFunctions_IsInitialised()) return;
    for (int a = 0; a < FLIGHT_SPEED_CLASSES; a++)
        for (int b = 0; b < FLIGHT_RISE_CLASSES; b++)
            for (int c = 0; c < FLIGHT_SPIN_CLASSES; c++) Fly(a, b, c, s_table.samples[a][b][c]);
    s_built = 1;
}

int FlightTable_IsBuilt() { return s_built; }
// Returned even when nothing is built, so ask FlightTable_IsBuilt first.
const FlightTable *FlightTable_Get() { return &s_table; }

int FlightTable_SampleFrame(int k)
{
    if (k < 0 || k >= FLIGHT_SAMPLES) return -1;
    // Multiplying first keeps the fraction: dividing first would put sample 8 at frame 225 instead
    // of 227.
    return k * 255 / 9 + 1;
}

float FlightTable_ClassSpeed(int a)
{
    // The middle of each class: about 0.17, 0.50 and 0.83 at a frame scale of 1.
    return (((float)a + 0.5f) / (float)FLIGHT_SPEED_CLASSES * kSpeedRange + kSpeedLow) * FrameScale();
}
float FlightTable_ClassRise(int b)
{
    return (((float)b + 0.5f) / (float)FLIGHT_RISE_CLASSES * kRiseRange + kRiseLow) * FrameScale();
}
// The 0.2 is one over the number of spin classes and must follow it. Launch spins run from 0 to
// 0.016 in steps of 0.004.
float FlightTable_ClassSpin(int c) { return (float)c * 0.2f * kSpinRange * FrameScale(); }

int FlightTable_SpeedClass(float speed) { return Classify(speed, kSpeedLow, kSpeedRange, FLIGHT_SPEED_CLASSES); }
int FlightTable_RiseClass(float rise) { return Classify(rise, kRiseLow, kRiseRange, FLIGHT_RISE_CLASSES); }

int FlightTable_SpinClass(float spin)
{
    // Rounds where Classify floors, because the spin classes are launched at their multiples and
    // not at mid-class: 0.005 gives 1.25, so class 1.
    const float x = std::round(spin / kSpinRange * (float)FLIGHT_SPIN_CLASSES);
    if (!(x >= 0.0f)) return 0;
    return x >= (float)(FLIGHT_SPIN_CLASSES - 1) ? FLIGHT_SPIN_CLASSES - 1 : (int)x;
}

int FlightTable_TimeSample(float frames)
{
    const float x = std::round((frames - 1.0f) / 255.0f * (float)FLIGHT_SAMPLES);
    if (!(x >= 0.0f)) return 0;
    return x >= (float)(FLIGHT_SAMPLES - 1) ? FLIGHT_SAMPLES - 1 : (int)x;
}

void FlightTable_Lookup(float speed, float rise, float spin, float frames, float *outDistance, float *outHeight)
{
    float dist = 0.0f, height = 0.0f;
    if (s_built) {
        // Undoes the scaling of the launch values, so a speed of 1.0 at scale 2 is classed as 0.5.
        const float fs = FrameScale();
        const int a = FlightTable_SpeedClass(speed / fs);
        const int b = FlightTable_RiseClass(rise / fs);
        const int c = FlightTable_SpinClass(spin / fs);
        const FlightSample *row = s_table.samples[a][b][c];
        const int k = MathFunctions_ClampInt(FlightTable_TimeSample(frames), 0, FLIGHT_SAMPLES - 1);
        dist = Interpolate(row, k, frames, false);
        height = Interpolate(row, k, frames, true);
    }
    if (outDistance) *outDistance = dist;
    if (outHeight) *outHeight = height;
}
