// One frame of sound effects with 200 live voices on the null sound device:
// a menu click started through the game audio's voice table over 199 live
// crowd loops (Audio_PlayVoice, then the per-frame Audio_Update with its
// pending changes, fades and reclaim walk) beside the same sounds played and
// updated straight through the engine.
// Budget: under 30 us a frame and at most twice the engine's own cost.
// Runs on the build's default sound archive (the match's banks).
#include "BenchAudio.h"

#include "game/presentation/Audio.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLiveVoices = 200;

struct AudioScene {
    std::string folder;
    bool ok = false;
    std::vector<int> keys; // looping crowd sounds, so the voices stay live

    AudioScene()
    {
        if (!BenchAudio_Start(&folder)) return;
        for (int i = 0; i < AUDIO_SOUND_COUNT; i++) {
            const SoundRecord *r = Audio_GetSoundRecord(i);
            if (r->bank == AUDIO_BANK_CROWD) keys.push_back(r->key);
        }
        ok = Audio_IsBankLoaded(AUDIO_BANK_CROWD) && !keys.empty();
    }
    ~AudioScene() { BenchAudio_Stop(); }
};

// Through the game audio: 199 crowd loops live; each frame a menu click is
// started (the 200th voice), the voice update runs, and the click is stopped.
void BM_AudioVoicesFrame(benchmark::State &state)
{
    AudioScene a;
    if (!a.ok) {
        state.SkipWithError("no default sound data");
        return;
    }
    SoundPlayParams params;
    for (int i = 0; i < kLiveVoices - 1; i++) {
        Audio_GetSoundParams(a.keys[i % a.keys.size()], &params);
        Audio_PlayVoice(a.keys[i % a.keys.size()], &params);
    }
    int live = 0;
    size_t next = 0;
    for (auto _ : state) {
        const int key = (int)(next % 9);
        Audio_GetSoundParams(key, &params);
        const int voice = Audio_PlayVoice(key, &params);
        Audio_Update();
        AudioCounters c;
        Audio_GetCounters(&c);
        live = c.active;
        Audio_StopVoice(voice);
        next++;
    }
    state.counters["live"] = live;
}
BENCHMARK(BM_AudioVoicesFrame);

// The same sounds straight through the engine: the loops started, then each
// frame the click played, the engine's per-frame updates, the click stopped.
void BM_EngineVoicesFrame(benchmark::State &state)
{
    AudioScene a;
    if (!a.ok) {
        state.SkipWithError("no default sound data");
        return;
    }
    auto sound = [](int key) {
        std::pair<SoundBank *, int32_t> s = {nullptr, 0};
        Audio_GetBankSound(key, &s.first, &s.second);
        return s;
    };
    for (int i = 0; i < kLiveVoices - 1; i++) {
        const auto s = sound(a.keys[i % a.keys.size()]);
        Sound_PlaySample(s.first, s.second, 256, 64, 22050, nullptr, 0, 0);
    }
    std::vector<std::pair<SoundBank *, int32_t>> clicks;
    for (int key = 0; key < 9; key++) clicks.push_back(sound(key));
    size_t next = 0;
    for (auto _ : state) {
        const auto &s = clicks[next % clicks.size()];
        SoundHandle *h = Sound_PlaySample(s.first, s.second, 85, 63, 44100, nullptr, 0, 0);
        Sound_Update();
        Stream_Update();
        SndStream_Update();
        SndStream_Stop(&h);
        next++;
    }
}
BENCHMARK(BM_EngineVoicesFrame);

} // namespace
