// The game audio on the null sound device: the engine's file layer, timers
// and three sound modules over a temp data folder, the game data (for the
// volume options and the event queues), and the audio modules started as the
// game starts them. Archives are built in code: a sound archive whose banks
// hold one short 8-bit WAV per record of the sound table, and a chant archive
// of named segments.
#pragma once
#include "Core/file/BigFile.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/presentation/Audio.h"
#include "game/presentation/audio/SoundTable.h"
#include "tests/Core/sound/SoundTestSupport.h"
#include "tools/common/BigWriter.h"

#include <string>
#include <vector>

// One 8-bit mono WAV of `ms` at `rate`, looping when asked.
inline std::string AudioTest_Wav8(uint32_t rate, int ms, bool loop)
{
    uint32_t frames = rate * (uint32_t)ms / 1000u;
    std::string data(frames, '\x90');
    std::string chunks = SoundTest_Fmt(1, rate, 8) + SoundTest_Chunk("data", data);
    if (loop) chunks += SoundTest_Smpl(1, 0, frames - 1);
    return SoundTest_Riff(chunks);
}

inline std::string AudioTest_Image(const std::vector<BigWriterEntry> &entries)
{
    std::vector<uint8_t> img = BigWriter_Build(entries);
    return std::string(img.begin(), img.end());
}

// The bank of the sound table's bank `bank`: one sample per record, 250 ms
// (one-shots of the effects bank 60 ms, so they end quickly).
inline std::string AudioTest_Bank(int bank)
{
    std::vector<BigWriterEntry> e;
    for (const SoundTableRow &r : AUDIO_SOUND_TABLE)
        if (r.bank == bank)
            e.push_back({"s" + std::to_string(r.sample) + ".wav",
                         AudioTest_Wav8((uint32_t)r.rate, bank == AUDIO_BANK_EFFECTS ? 60 : 250, r.looping != 0)});
    return AudioTest_Image(e);
}

// The sound archive: members in the order crowd, splash A, effects, menu,
// splash B; only the first `members` of them.
inline std::string AudioTest_SoundArchive(int members = 5)
{
    static const int order[5] = {AUDIO_BANK_CROWD, AUDIO_BANK_SPLASH_A, AUDIO_BANK_EFFECTS, AUDIO_BANK_MENU,
                                 AUDIO_BANK_SPLASH_B};
    std::vector<BigWriterEntry> e;
    for (int m = 0; m < members; m++) e.push_back({"m" + std::to_string(m) + ".big", AudioTest_Bank(order[m])});
    return AudioTest_Image(e);
}

// A chant archive: a WAV first, then raw segments named as given (sorted).
inline std::string AudioTest_ChantArchive(const std::vector<std::string> &names)
{
    std::vector<BigWriterEntry> e;
    for (size_t i = 0; i < names.size(); i++)
        e.push_back({names[i], i == 0 ? SoundTest_Wav16(22050, std::string(4410, '\0'))
                                      : std::string(1000 + 10 * i, '\x01')});
    return AudioTest_Image(e);
}

// Puts a voice in a pending state. Nothing the game calls asks for a pending
// start or stop, so the tests reach those steps of the update by setting
// the voice table's own field.
inline void AudioTest_SetPending(int voice, int pending)
{
    const SoundVoiceSlot *v = Audio_GetVoice(voice);
    if (v) const_cast<SoundVoiceSlot *>(v)->pending = pending;
}

inline int AudioTest_LiveBlocks()
{
    HeapAllocationInfo info;
    int n = 0;
    for (int ok = Heap_FirstAllocation(&info); ok; ok = Heap_NextAllocation(&info)) n++;
    return n;
}

class AudioFixture : public SoundFixture {
protected:
    void SetUp() override
    {
        // SoundFixture's start with an arena that holds the default crowd bank.
        OsClock_SetFake(1, 1000000, 1000000);
        AudioNull_SetEnumerateFails(0);
        AudioNull_SetOpenFails(0);
        AudioNull_SetDeviceCount(1);
        AudioNull_SetEaxSupported(1);
        ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_NULL), AUDIO_OK);
        TestEngine_Start(64u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        File_SetDataFolder(tmp.path.c_str());
        ASSERT_EQ(Sound_Init(nullptr), 1);
        SndStream_Init(nullptr);
        Stream_Init(nullptr);
        BigFile_Init(nullptr);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        GameData::Init();
        GameSettings_SetSfxVolume(79);
        GameSettings_SetCrowdVolume(79);
        GameSettings_SetMusicVolume(79);
        CRand_Seed(1);
        WriteData("audio/snd_res.big", AudioTest_SoundArchive());
        WriteData("audio/crd_en1.big", AudioTest_ChantArchive({"aa.wav", "bb_1.pcm", "cc.pcm", "crd03.pcm", "DD.pcm"}));
        Audio::Audio_Init();
        Audio_InitStreams();
    }

    void TearDown() override
    {
        Audio_StopAllChannels();
        Audio_StopAllVoices();
        Audio_ReleaseBanks();
        Audio_OpenMatchStream(AUDIO_STREAM_CLOSE);
        Audio_CloseChantIndex();
        Audio_DeInitStreams();
        Audio_DeInit();
        GameData::DeInit();
        SoundFixture::TearDown();
    }

    // The engine level and pan of a voice's sound.
    int Level(int voice) { return SndStream_GetVolume(Audio_GetVoiceHandle(voice)); }

    // A frame of the game: clock on, then the audio update.
    void Tick(uint32_t ms)
    {
        OsClock_AdvanceFake((uint64_t)ms * 1000);
        Audio_UpdateStreams();
        Audio_Update();
    }
};
