// The replay's hot paths over frames shaped like a live match's (22 men
// moving through their animations, the ball in flight): storing one frame
// (pack, and an LZ block every tenth frame) beside copying the capture
// record into a plain ring, and one playback step (two unpacks and the
// interpolation of 22 men and the ball).
#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

ReplayCapture LiveLike(int n)
{
    ReplayCapture c;
    std::memset((void *)&c, 0, sizeof c);
    for (int i = 0; i < REPLAY_MEN; i++) {
        ReplayAnimPart &a = c.players[i].anim;
        a.animId = (int16_t)(100 + (i * 7 + n / 25) % 60);
        a.flags = REPLAYPART_ACTIVE;
        a.time = (float)((n % 25) * 34);
        a.anchorX = -40.0f + 4.0f * (float)i + 0.05f * (float)n;
        a.anchorZ = 20.0f * std::sin(0.01f * (float)(n + i * 13));
        a.facing = std::fmod(0.02f * (float)(n + i), 6.28f) - 3.14f;
    }
    c.ballPosition = {0.2f * (float)(n % 200), 0.11f + 0.01f * (float)(n % 30), 3.0f, 1.0f};
    c.ballVelocity = {0.2f, 0.01f, 0.0f, 0.0f};
    c.ballMatrix.m[0] = c.ballMatrix.m[5] = c.ballMatrix.m[10] = c.ballMatrix.m[15] = 1.0f;
    c.minutes = (uint8_t)(n / 2100);
    return c;
}

std::vector<ReplayCapture> Frames()
{
    std::vector<ReplayCapture> frames;
    for (int n = 0; n < 1000; n++) frames.push_back(LiveLike(n));
    return frames;
}

void BM_ReplayStoreFrame(benchmark::State &state)
{
    static std::vector<uint8_t> payload(REPLAY_PAYLOAD_BYTES);
    const std::vector<ReplayCapture> frames = Frames();
    ReplayStore_EmptyPayload(payload.data());
    ReplayStore_UseLoadedPayload(payload.data());
    size_t n = 0;
    for (auto _ : state) {
        ReplayStore_StoreFrame(&frames[n]);
        n = (n + 1) % frames.size();
    }
    ReplayStore_DeInit();
}
BENCHMARK(BM_ReplayStoreFrame);

// The comparison: the capture record copied whole into a plain ring.
void BM_ReplayCopyIntoPlainRing(benchmark::State &state)
{
    const std::vector<ReplayCapture> frames = Frames();
    static std::vector<ReplayCapture> ring(256);
    size_t n = 0;
    for (auto _ : state) {
        std::memcpy((void *)&ring[n % ring.size()], &frames[n % frames.size()], sizeof(ReplayCapture));
        benchmark::ClobberMemory();
        n++;
    }
}
BENCHMARK(BM_ReplayCopyIntoPlainRing);

void BM_ReplayPlaybackStep(benchmark::State &state)
{
    static std::vector<uint8_t> payload(REPLAY_PAYLOAD_BYTES);
    const std::vector<ReplayCapture> frames = Frames();
    ReplayStore_EmptyPayload(payload.data());
    ReplayStore_UseLoadedPayload(payload.data());
    for (const ReplayCapture &c : frames) ReplayStore_StoreFrame(&c);
    const ReplayCursorParams params = {0.5f, REPLAYEND_WRAP};
    ReplayCursor *cursor = ReplayCursor_Open(&params);
    ReplayCursor_SetPosition(cursor, 0.0f);
    ReplayCapture out;
    for (auto _ : state) {
        ReplayCursor_Step(cursor, &out);
        benchmark::DoNotOptimize(out.ballPosition);
    }
    ReplayStore_DeInit();
}
BENCHMARK(BM_ReplayPlaybackStep);

} // namespace
