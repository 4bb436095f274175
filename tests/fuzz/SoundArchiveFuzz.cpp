// The game audio's readers of outside data against arbitrary bytes: the chant
// archive ("audio\crd_en1.big", its directory read into the chant index and
// streamed by segment) and the sound archive ("audio\snd_res.big", whose
// members are looked up by bank and loaded as sample banks). Each input is
// set up as a match sets it up, played a little, and released as the front
// end releases it, which must give back every arena byte it took. The first
// input byte picks the file; seeded from the build's defaults.
#include "Core/system/Timer.h"
#include "game/presentation/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void StartAudio()
{
    static bool started = false;
    if (started) return;
    started = true;
    AudioDevice_SetBackend(AUDIO_BACKEND_NULL);
    if (Sound_Init(nullptr) != 1) abort();
    SndStream_Init(nullptr);
    Stream_Init(nullptr);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    tp.timerCount = 4;
    Timer_Init(&tp);
    Audio::Audio_Init();
    Audio_InitStreams();
}

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    // What loaded plays; what did not plays nothing.
    for (int key : {0, 8, 9, 29, 34, 35, 87}) {
        const SoundRecord *r = Audio_FindSoundRecord(key);
        const int voice = Audio_PlaySound(key);
        if (!Audio_IsBankLoaded(r->bank) && voice != -1) abort();
    }
    // Every segment of the index lies inside the file.
    const std::string path = DataFileFuzz_Folder()->File("audio/crd_en1.big");
    const uint64_t fileSize = TestReadFile(path).size();
    const int count = Audio_GetSegmentCount(AUDIO_CHANT_SLOT);
    if (count > 0 && !Audio_IsChantIndexOpen()) abort();
    for (int i = 0; i < count; i++)
        if ((uint64_t)Audio_GetSegmentStart(AUDIO_CHANT_SLOT, i) + Audio_GetSegmentLength(AUDIO_CHANT_SLOT, i) > fileSize)
            abort();
    for (const char *name : {"crd01.pcm", "CRD4", "a", "zzzzzzzzzz", ".x"}) {
        const int seg = Audio_FindSegment(AUDIO_CHANT_SLOT, name);
        if (seg < -1 || seg >= count) abort();
    }
    // A list of segments streamed on the crowd channel.
    Audio_BeginChannelList(0, 3);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, count > 1 ? 1 : 0);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_FIRST, 0, 0);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, count + 3);
    Audio_StartChannel(0, nullptr);
    for (int frame = 0; frame < 4; frame++) {
        Audio_UpdateStreams();
        Audio_Update();
    }
    Audio_StopAllChannels();
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    Audio_ReleaseBanks();
    DataFileFuzz_CheckBalance(before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 8u << 20,
        [] {
            return std::vector<DataFileFuzzFile>{{"audio/crd_en1.big", 96, 60000}, {"audio/snd_res.big", 48, 1500000}};
        },
        [] {
            StartAudio();
            Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
            for (int bank : {AUDIO_BANK_MENU, AUDIO_BANK_EFFECTS, AUDIO_BANK_CROWD})
                if (!Audio_IsBankLoaded(bank)) abort();
            if (!Audio_IsChantIndexOpen() || Audio_GetSegmentCount(AUDIO_CHANT_SLOT) < 46) abort();
            if (Audio_GetStreamRecord(0) == STREAM_NONE) abort();
            Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
            Audio_ReleaseBanks();
        },
        Run);
}
