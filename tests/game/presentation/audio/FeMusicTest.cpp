// Front-end music: tracks played as voices of the game audio.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "game/ui/menu/FeMusic.h"

namespace {

// Plays front-end tracks through the game's audio and checks the voice, handle, track and level
// that the music module reports. The fixture brings up the audio first, then the music module,
// then front-end mode; at the end the music is stopped and closed before the audio under it goes.
// A started track holds a voice until it is stopped, and a start that fails leaves the state as it
// was.
class FeMusicTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        FeMusic_Init();
        Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    }
    void TearDown() override
    {
        FeMusic_Stop();
        FeMusic_DeInit();
        AudioFixture::TearDown();
    }
};

TEST_F(FeMusicTest, TracksPlayTheirSoundsAndTrackTwoIsTrackZero)
{
    // Track 2 shares track 0's sound and is also reported as 0, so the number passed in can't be
    // read back.
    struct Case {
        int track, sound, reported;
    } cases[] = {{0, AUDIO_SOUND_MUSIC_A, 0}, {1, AUDIO_SOUND_MUSIC_B, 1}, {2, AUDIO_SOUND_MUSIC_A, 0}};
    for (const Case &c : cases) {
        FeMusic_Play(c.track);
        EXPECT_EQ(FeMusic_IsPlaying(), 1) << c.track;
        EXPECT_EQ(FeMusic_GetTrack(), c.reported) << c.track;
        ASSERT_GE(FeMusic_GetVoice(), 0);
        EXPECT_EQ(Audio_GetVoiceSound(FeMusic_GetVoice())->key, c.sound) << c.track;
        EXPECT_EQ(FeMusic_GetHandle(), Audio_GetVoiceHandle(FeMusic_GetVoice()));
        EXPECT_EQ(SndStream_IsLooping(FeMusic_GetHandle()), 1);
        EXPECT_EQ(SndStream_GetVolume(FeMusic_GetHandle()), 256) << "music option 79";
        // Kept before the stop, since afterwards the module gives voice -1 and could no longer
        // lead to this handle.
        SoundHandle *h = FeMusic_GetHandle();
        EXPECT_EQ(FeMusic_Stop(), -1);
        EXPECT_EQ(SndStream_IsPlaying(h), 0);
        EXPECT_EQ(FeMusic_IsPlaying(), 0);
        EXPECT_EQ(FeMusic_GetTrack(), FEMUSIC_TRACK_NONE);
        EXPECT_EQ(FeMusic_GetVoice(), -1);
    }
    // Tracks outside 0 to 2 start nothing; the loop above has stopped its last track, so any
    // playing here would be new.
    for (int track : {-1, 3, 9}) {
        FeMusic_Play(track);
        EXPECT_EQ(FeMusic_IsPlaying(), 0) << track;
    }
}

TEST_F(FeMusicTest, VolumeFollowsTheMusicOptionWhilePlaying)
{
    FeMusic_SetVolume(79); // not playing: nothing to change, nothing breaks
    FeMusic_Play(1);
    SoundHandle *h = FeMusic_GetHandle();
    // Options 0 to 79 map to levels 0 to 256 with the fraction dropped: 40 * 256 / 79 is 129.6,
    // giving 129.
    struct Case {
        int option, level;
    } cases[] = {{79, 256}, {0, 0}, {40, 129}};
    for (const Case &c : cases) {
        FeMusic_SetVolume(c.option);
        EXPECT_EQ(SndStream_GetVolume(h), c.level) << c.option;
    }
    GameSettings_SetMusicVolume(79);
    // Half of option 79's level 256 is 128; half of the last level, 129, would be 64, so the scale
    // works from the stored option.
    FeMusic_SetVolumeScaled(0.5f);
    EXPECT_EQ(SndStream_GetVolume(h), 128);
}

TEST_F(FeMusicTest, StoppingWhenNothingPlaysChangesNothing)
{
    // Stop returns 0 here, against -1 when it ends a playing track.
    EXPECT_EQ(FeMusic_Stop(), 0);
    EXPECT_EQ(FeMusic_GetState(), FEMUSIC_STOPPED);
    EXPECT_EQ(FeMusic_GetTrack(), FEMUSIC_TRACK_NONE);
    // A voice playing for someone else is left alone.
    const int other = Audio_PlaySound(0);
    FeMusic_Stop();
    EXPECT_EQ(Audio_IsVoiceFree(other), 0);
}

TEST_F(FeMusicTest, AVoiceThatCannotStartLeavesTheStateAlone)
{
    FeMusic_Play(0);
    ASSERT_EQ(FeMusic_IsPlaying(), 1);
    // In a match the music banks are not loaded: track 1 cannot start and
    // the module still reports track 0.
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    FeMusic_Play(1);
    EXPECT_EQ(FeMusic_GetTrack(), 0);
    EXPECT_EQ(FeMusic_GetState(), FEMUSIC_PLAYING);
    // The same failed start is tried again from the stopped state, which must also stay as it is.
    FeMusic_Stop();
    FeMusic_Play(1);
    EXPECT_EQ(FeMusic_IsPlaying(), 0);
    EXPECT_EQ(FeMusic_GetTrack(), FEMUSIC_TRACK_NONE);
}

TEST_F(FeMusicTest, TheDebugStreamNeverStartsWithoutAStream)
{
    FeMusic_StartDebugStream();
    EXPECT_EQ(FeMusic_IsPlaying(), 0);
}

} // namespace
