// One frame of the audio director with the crowd atmosphere on the null
// sound device: AudioDirector_Update (one snapshot, the 140 trigger
// conditions in order, the ring, reactions and the twelve layer voices'
// volumes) beside a scan that refreshes the snapshot inside each condition.
// Budget: under 15 us a frame.
// Runs on the build's default sound archive (the match's banks).
#include "BenchAudio.h"

#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/presentation/Audio.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/CrowdAtmosphere.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct DirectorScene {
    std::string folder;
    bool ok = false;

    DirectorScene()
    {
        if (!BenchAudio_Start(&folder)) return;
        MatchEntities_Reset();
        MatchClock_InitQuiet();
        MatchStats_Reset();
        FrameTiming_Init();
        CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_IN_PLAY);
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        int layers = 0;
        for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++) layers += CrowdAtmosphere_GetLayerVoice(slot) != CROWDATMOS_NO_VOICE;
        ok = Audio_IsBankLoaded(AUDIO_BANK_CROWD) && layers == CROWDATMOS_USED_SLOTS;
    }
    ~DirectorScene()
    {
        AudioDirector_DeInit();
        BenchAudio_Stop();
    }
};

void BM_AudioDirectorUpdate(benchmark::State &state)
{
    DirectorScene d;
    if (!d.ok) {
        state.SkipWithError("no default sound data");
        return;
    }
    for (auto _ : state) {
        AudioDirector_Update(1);
        benchmark::DoNotOptimize(CrowdAtmosphere_GetExcitement());
    }
}
BENCHMARK(BM_AudioDirectorUpdate)->Unit(benchmark::kMicrosecond);

// The same conditions with the snapshot refreshed before each one.
void BM_AudioDirectorNaiveScan(benchmark::State &state)
{
    DirectorScene d;
    if (!d.ok) {
        state.SkipWithError("no default sound data");
        return;
    }
    for (auto _ : state) {
        int fired = 0;
        for (int i = 0; i < AUDIODIR_CONDITIONS; i++) {
            AudioDirector_RefreshSnapshot();
            fired += AudioDirector_EvaluateCondition(i);
        }
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_AudioDirectorNaiveScan)->Unit(benchmark::kMicrosecond);

} // namespace
