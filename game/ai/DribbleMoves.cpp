/*
 * Measures the animations that Receive picks for each sector offset and keeps their travel and
 * length in static tables. DribbleMoves_Init must run before the getters are used, because until
 * then they return entries that are all zero rather than null.
 */
#include "game/ai/DribbleMoves.h"

#include "game/actions/Receive.h"
#include "game/characters/AnimInfo.h"

namespace {
// An offset's position here is its table index, so reordering the list changes what
// DribbleMoves_Index returns.
constexpr int kOffsets[DRIBBLEMOVES_ENTRIES] = {0, 2, 4, 6, 8, -6, -4, -2};
constexpr int kSmallOffsets[DRIBBLEMOVES_SMALL_ENTRIES] = {0, 1, 8, -1};
// The run-with-ball animations whose mean stands for one more stride.
constexpr int kRunAnims[8] = {142, 157, 144, 158, 146, 159, 155, 163};
// A ball angle outside every band picks a row's any-angle animation.
constexpr float kAnyBallAngle = 10.0f;

DribbleMove s_run[DRIBBLEMOVES_ENTRIES];
DribbleMove s_turn[DRIBBLEMOVES_ENTRIES];
DribbleMove s_small[DRIBBLEMOVES_SMALL_ENTRIES];
DribbleMove s_meanRun;

// Empties the move before any check, so a missing animation leaves zero travel and zero duration.
// Vertical travel is dropped.
int Measure(DribbleMove *out, int anim)
{
    *out = DribbleMove{Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f};
    AnimInfo info;
    if (anim <= 0 || !AnimBank_GetInfo(&info, anim)) return 0;
    out->displacement = Vector4{info.displacement.x, 0.0f, info.displacement.z, 1.0f};
    out->duration = (float)info.frameCount;
    return 1;
}

// The longer of two variants.
DribbleMove Longer(int a, int b)
{
    DribbleMove ma, mb;
    Measure(&ma, a);
    Measure(&mb, b);
    // A missing variant has duration 0 and loses to any real one; on a tie the first is kept.
    return mb.duration > ma.duration ? mb : ma;
}
} // namespace

void DribbleMoves_Init()
{
    for (int i = 0; i < DRIBBLEMOVES_ENTRIES; i++) {
        const int o = kOffsets[i];
        s_run[i] = Longer(Receive_MovingAnim(o, 0, 0, 0), Receive_MovingAnim(o, 1, 0, 0));
        s_turn[i] = Longer(Receive_BallAngleAnim(o, 0, kAnyBallAngle, 0), Receive_BallAngleAnim(o, 1, kAnyBallAngle, 1));
    }
    for (int i = 0; i < DRIBBLEMOVES_SMALL_ENTRIES; i++) {
        const int o = kSmallOffsets[i];
        s_small[i] = Longer(Receive_HeaderMoveAnim(o, 0, 1), Receive_HeaderMoveAnim(o, 1, 1));
    }
    Vector4 sum{0.0f, 0.0f, 0.0f, 1.0f};
    float time = 0.0f;
    int n = 0;
    for (int anim : kRunAnims) {
        DribbleMove m;
        // Missing animations are left out of the divisor too: with six of the eight found, the
        // sums are divided by 6.
        if (!Measure(&m, anim)) continue;
        sum.x += m.displacement.x;
        sum.z += m.displacement.z;
        time += m.duration;
        n++;
    }
    // Stays as the result when no animation was found, which avoids a division by zero.
    s_meanRun = DribbleMove{Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f};
    if (n > 0) s_meanRun = DribbleMove{Vector4{sum.x / (float)n, 0.0f, sum.z / (float)n, 1.0f}, time / (float)n};
}

int DribbleMoves_Index(int kind, int offset)
{
    if (kind == DRIBBLEMOVE_SMALL_TURN) {
        for (int i = 0; i < DRIBBLEMOVES_SMALL_ENTRIES; i++)
            if (kSmallOffsets[i] == offset) return i;
        return -1;
    }
    if (kind != DRIBBLEMOVE_RUN && kind != DRIBBLEMOVE_TURN) return -1;
    for (int i = 0; i < DRIBBLEMOVES_ENTRIES; i++)
        if (kOffsets[i] == offset) return i;
    return -1;
}

// The pointer leads into the static tables, and a later init rewrites the entry in place. An entry
// whose animations are missing is still returned, so check its duration before dividing by it.
const DribbleMove *DribbleMoves_Get(int kind, int offset)
{
    const int i = DribbleMoves_Index(kind, offset);
    if (i < 0) return nullptr;
    if (kind == DRIBBLEMOVE_SMALL_TURN) return &s_small[i];
    return kind == DRIBBLEMOVE_TURN ? &s_turn[i] : &s_run[i];
}

const DribbleMove *DribbleMoves_GetMeanRun() { return &s_meanRun; }
