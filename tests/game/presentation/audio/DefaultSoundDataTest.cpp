// The default data's sound archive and crowd stream, read back through the
// game's own bank loader and chant index: every sound record has its sample
// at its rate and length.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "tests/support/TestPaths.h"

namespace {

class DefaultSoundData : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        data = TestPaths_BuildFile("bin/data");
        File_SetDataFolder(data.c_str());
    }
    std::string data;
};

// Frames in a voice's ring (the whole sample for one-shots and for loops that
// start at the first frame).
uint32_t RingBytes(SoundHandle *h)
{
    AudioBuffer *b = Sound_GetVoiceBuffer((SoundVoice *)h->record);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (AudioBuffer_Lock(b, 0, 0, &p1, &n1, &p2, &n2, 1) != AUDIO_OK) return 0;
    AudioBuffer_Unlock(b);
    return n1;
}

TEST_F(DefaultSoundData, EveryRecordHasItsSampleAtItsRateAndLength)
{
    int checked = 0;
    for (int mode : {AUDIO_MODE_FRONT_END, AUDIO_MODE_MATCH}) {
        Audio_SetGameMode(mode, 1, 2);
        for (int i = 0; i < AUDIO_SOUND_COUNT; i++) {
            const SoundRecord *r = Audio_GetSoundRecord(i);
            if (!Audio_IsBankLoaded(r->bank)) continue;
            SoundHandle *h = Sound_PlaySampleDefault(r->bankHandle, r->sample);
            ASSERT_NE(h, nullptr) << "key " << r->key;
            EXPECT_EQ(SndStream_GetFrequency(h), r->rate) << "key " << r->key;
            EXPECT_EQ(SndStream_IsLooping(h), r->looping) << "key " << r->key;
            const uint32_t frames = RingBytes(h); // 8-bit mono
            if (r->length > 0) {
                EXPECT_EQ(frames, (uint32_t)r->rate * (uint32_t)r->length / 1000u) << "key " << r->key;
            }
            checked++;
        }
    }
    // Front end: banks 0, 3, 4 (11 records); match: banks 0, 1, 2 (85).
    EXPECT_EQ(checked, 11 + 85);
}

TEST_F(DefaultSoundData, TheMatchHasItsChantIndexAndStream)
{
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    EXPECT_EQ(Audio_IsChantIndexOpen(), 1);
    EXPECT_GE(Audio_GetSegmentCount(AUDIO_CHANT_SLOT), 46);
    ASSERT_NE(Audio_GetStreamRecord(0), STREAM_NONE);
    EXPECT_EQ(Audio_FindSegment(AUDIO_CHANT_SLOT, "crd45.pcm"), 45);
    // A crowd clip plays on channel 0.
    Audio_BeginChannelList(0, 2);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, 45);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, 1);
    Audio_StartChannel(0, nullptr);
    Tick(20);
    EXPECT_EQ(SndStream_IsPlaying(Audio_GetChannelHandle(0)), 1);
    for (int i = 0; i < 50; i++) Tick(20);
    EXPECT_EQ(Audio_UpdateChannel(0), 1);
}

TEST_F(DefaultSoundData, TheFrontEndsMenuSoundsAndMusicPlay)
{
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    const int keys[] = {AUDIO_SOUND_MOVE, AUDIO_SOUND_CHANGE,  AUDIO_SOUND_POPUP,  AUDIO_SOUND_PRESS,
                        AUDIO_SOUND_BACK, AUDIO_SOUND_MUSIC_A, AUDIO_SOUND_MUSIC_B};
    for (int key : keys)
        EXPECT_GE(Audio_PlaySound(key), 0) << key;
}

} // namespace
