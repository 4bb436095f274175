/*
 * Checks that one set of SndStream calls drives both bank voices and file streams through a common
 * SoundHandle. Each test starts from a fixture holding a 100 ms 2D bank, a 3D bank of the same
 * wave and a 3 s stream, none of them playing. Tests start what they need, advance the clock with
 * Frame, then compare the call's answer with what the audio buffer or listener reports. Settings
 * that take an apply flag are tried both ways: 1 reaches the device at once, 0 waits for
 * SndStream_CommitListener.
 */
#include "tests/Core/sound/SoundTestSupport.h"
#include "tools/common/BigWriter.h"

#include <cmath>

namespace {

// Lives outside the fixture because the callback is a plain function without a user pointer. SetUp
// clears it, or a count from an earlier test would carry over.
int g_streamEnds = 0;
void OnStreamEnd(int32_t, SoundHandle *, int32_t) { g_streamEnds++; }

class SndStreamTest : public SoundFixture {
protected:
    SoundBank *bank2D = SOUND_BANK_NONE;
    SoundBank *bank3D = SOUND_BANK_NONE;
    Stream *stream = STREAM_NONE;

    // The base SetUp comes first because loading banks and opening streams need the engine
    // running. At 1000 Hz one frame lasts 1 ms, so the 100-frame banks play for 100 ms and the
    // 3000-frame stream for 3 s. The tests' Frame steps are chosen against these lengths.
    void SetUp() override
    {
        g_streamEnds = 0;
        SoundFixture::SetUp();
        std::vector<uint8_t> wav = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(100)));
        bank2D = Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0);
        bank3D = Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 1);
        WriteData("music.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(3000)));
        stream = Stream_Open("music.wav", 1.0f, 4, 1);
        ASSERT_NE(bank2D, SOUND_BANK_NONE);
        ASSERT_NE(bank3D, SOUND_BANK_NONE);
        ASSERT_NE(stream, STREAM_NONE);
    }
};

TEST_F(SndStreamTest, FrequencyAndPanAreForVoicesOnly)
{
    // Neither the 22050 passed here nor the refused 5000 below changes the buffer: it stays at the
    // 1000 Hz of music.wav.
    SoundHandle *sh = Stream_Restart(stream, 256, 64, 22050, nullptr, 1, nullptr, 0, 0);
    ASSERT_NE(sh, nullptr);
    AudioBuffer *sb = Stream_GetBuffer(stream);
    // For a stream the setters answer 0 and the getters -1, so a caller can tell a refusal from a
    // real pan of 0.
    EXPECT_EQ(SndStream_SetFrequency(sh, 5000), 0);
    EXPECT_EQ(SndStream_SetPan(sh, 0), 0);
    uint32_t hz = 0;
    AudioBuffer_GetFrequency(sb, &hz);
    EXPECT_EQ(hz, 1000u);
    EXPECT_EQ(SndStream_GetFrequency(sh), -1);
    EXPECT_EQ(SndStream_GetPan(sh), -1);

    SoundHandle *vh = Sound_PlaySample(bank2D, 0, 256, 64, 1000, nullptr, 0, 0);
    EXPECT_EQ(SndStream_SetFrequency(vh, 2000), 1);
    EXPECT_EQ(SndStream_GetFrequency(vh), 2000);
    EXPECT_EQ(SndStream_SetPan(vh, 32), 1);
    EXPECT_EQ(SndStream_GetPan(vh), 32);
    // A 3D voice has no pan.
    SoundHandle *v3 = Sound_PlaySample(bank3D, 0, 256, 64, 1000, nullptr, 0, 0);
    EXPECT_EQ(SndStream_SetPan(v3, 32), 0);
}

TEST_F(SndStreamTest, VolumeOfVoicesAndStreams)
{
    // Fetching the handle does not start the sample, so this voice is idle and has no volume to
    // report.
    SoundHandle *vh = Sound_GetSampleHandle(bank2D, 0);
    EXPECT_EQ(SndStream_GetVolume(vh), -1); // stopped
    vh = Sound_PlaySample(bank2D, 0, 200, 64, 1000, nullptr, 0, 0);
    EXPECT_EQ(SndStream_GetVolume(vh), 200);
    // 128 is half of the full 256, and each halving costs 1000 millibels, hence the -1000 read
    // from the buffer.
    EXPECT_EQ(SndStream_SetVolume(vh, 128), 1);
    int32_t mb = 0;
    AudioBuffer_GetVolume(Sound_GetVoiceBuffer((SoundVoice *)vh->record), &mb);
    EXPECT_EQ(mb, -1000);

    SoundHandle *sh = Stream_Restart(stream, 256, 64, 22050, nullptr, 1, nullptr, 0, 0);
    EXPECT_EQ(SndStream_SetVolume(sh, 64), 1);
    // SndStream_Stop nulls the pointer it is given, so a copy is passed and sh stays usable for
    // the query after it.
    SoundHandle *copy = sh;
    SndStream_Stop(&copy);
    EXPECT_EQ(SndStream_GetVolume(sh), 64); // a stopped stream keeps its last volume
}

TEST_F(SndStreamTest, StopClearsTheCallersHandle)
{
    SoundHandle *vh = Sound_PlaySample(bank2D, 0, 256, 64, 1000, nullptr, 0, 0);
    // Moves the voice to the middle of its 100 ms, so that the position of 0 checked later proves
    // a rewind and not a voice that never moved.
    Frame(50);
    SoundHandle *mine = vh;
    EXPECT_EQ(SndStream_Stop(&mine), 1);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(SndStream_IsPlaying(vh), 0);
    // Ready to play again from its start.
    EXPECT_EQ(Sound_PlaySampleDefault(bank2D, 0), vh);
    // Starts at a value other than the expected 0, so a position call that wrote nothing would
    // fail the check.
    uint32_t play = 99;
    AudioBuffer_GetCurrentPosition(Sound_GetVoiceBuffer((SoundVoice *)vh->record), &play, nullptr);
    EXPECT_EQ(play, 0u);

    SoundHandle *sh = Stream_Restart(stream, 256, 64, 22050, nullptr, 1, nullptr, 0, 0);
    EXPECT_EQ(SndStream_IsPlaying(sh), 1);
    mine = sh;
    EXPECT_EQ(SndStream_Stop(&mine), 1);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(SndStream_IsPlaying(sh), 0);
}

TEST_F(SndStreamTest, BadHandlesAnswerFailure)
{
    // A handle of a kind that is neither voice nor stream, with a null record. Each call has to
    // check the kind before it follows the record. The loop gives a null handle the same
    // treatment.
    SoundHandle other = {7, nullptr};
    for (SoundHandle *h : {(SoundHandle *)nullptr, &other}) {
        EXPECT_EQ(SndStream_SetVolume(h, 10), 0);
        EXPECT_EQ(SndStream_GetVolume(h), -1);
        EXPECT_EQ(SndStream_SetFrequency(h, 10), 0);
        EXPECT_EQ(SndStream_GetFrequency(h), -1);
        EXPECT_EQ(SndStream_SetPan(h, 10), 0);
        EXPECT_EQ(SndStream_GetPan(h), -1);
        EXPECT_EQ(SndStream_IsPlaying(h), 0);
        EXPECT_EQ(SndStream_IsLooping(h), 0);
        Vector4 v = {1, 2, 3, 0};
        EXPECT_EQ(SndStream_SetPosition(h, &v, 1), 0);
        EXPECT_EQ(SndStream_QueueAfter(h, stream, 256, 0, 0, nullptr, 0, nullptr, 0), nullptr);
        // Stop reports failure with 0 but still clears the caller's pointer, so a bad handle is
        // not kept after the call.
        SoundHandle *mine = h;
        EXPECT_EQ(SndStream_Stop(&mine), 0);
        EXPECT_EQ(mine, nullptr);
    }
}

// The stream is queued behind a 100 ms voice. It is still silent at 50 ms and runs by 110 ms, with
// the volume of 128 given when it was queued.
TEST_F(SndStreamTest, VoiceFollowUpStartsTheStream)
{
    SoundHandle *vh = Sound_PlaySample(bank2D, 0, 256, 64, 1000, nullptr, 0, 0);
    EXPECT_EQ(SndStream_QueueAfter(vh, stream, 128, 0, 0, OnStreamEnd, 0, nullptr, 0), Stream_GetHandle(stream));
    Frame(50);
    EXPECT_EQ(Stream_IsPlaying(stream), 0);
    Frame(60);
    EXPECT_EQ(Stream_IsPlaying(stream), 1);
    EXPECT_EQ(Stream_GetVolume(stream), 128);
    // One, not two: the voice has ended by now and just the stream counts.
    EXPECT_EQ(SndStream_CountPlaying(), 1);
    // 400 steps of 10 ms make 4 s, longer than the 3 s stream, so its end is reached and a
    // callback repeated after the end would show as a count above 1.
    for (int i = 0; i < 400; i++) Frame(10);
    EXPECT_EQ(g_streamEnds, 1);
}

// A follow-up belongs to the natural end of its voice. Stopping at 20 ms cancels it, and the 200
// ms that follow go well past the point where the voice would have ended.
TEST_F(SndStreamTest, StoppedVoiceDoesNotStartItsFollowUp)
{
    SoundHandle *vh = Sound_PlaySample(bank2D, 0, 256, 64, 1000, nullptr, 0, 0);
    SndStream_QueueAfter(vh, stream, 128, 0, 0, nullptr, 0, nullptr, 0);
    Frame(20);
    SndStream_StopAll();
    Frame(200);
    EXPECT_EQ(Stream_IsPlaying(stream), 0);
    EXPECT_EQ(SndStream_CountPlaying(), 0);
}

// The count covers 2D voices, 3D voices and streams together, and StopAll has to reach all three.
TEST_F(SndStreamTest, StopAllAndCount)
{
    Sound_PlaySample(bank2D, 0, 256, 64, 1000, nullptr, 0, 0);
    Sound_PlaySample(bank3D, 0, 256, 64, 1000, nullptr, 0, 0);
    Stream_Restart(stream, 256, 64, 22050, nullptr, 1, nullptr, 0, 0);
    EXPECT_EQ(SndStream_CountPlaying(), 3);
    SndStream_StopAll();
    EXPECT_EQ(SndStream_CountPlaying(), 0);
}

// Runs the same checks on a playing 3D voice and on a stream that was never started, since placing
// a sound does not need it to play.
TEST_F(SndStreamTest, PlacesVoicesAndStreamsIn3D)
{
    SoundHandle *v3 = Sound_PlaySample(bank3D, 0, 256, 64, 1000, nullptr, 0, 0);
    SoundHandle *sh = Stream_GetHandle(stream);
    for (SoundHandle *h : {v3, sh}) {
        // The record may be cast to SoundVoice just for the voice kind, so the stream's buffer is
        // fetched through the stream itself.
        AudioBuffer *b = h->kind == SOUND_HANDLE_VOICE ? Sound_GetVoiceBuffer((SoundVoice *)h->record) : Stream_GetBuffer(stream);
        Vector4 p = {1, 2, 3, 1};
        EXPECT_EQ(SndStream_SetPosition(h, &p, 1), 1);
        float got[3];
        AudioBuffer_Get3DPosition(b, got);
        EXPECT_EQ(got[0], 1.0f);
        EXPECT_EQ(got[2], 3.0f);
        // Deferred: stored at once, sent at the commit.
        Vector4 q = {-4, 5, 6, 1};
        // With the flag at 0 the new position is readable through the handle at once, while the
        // buffer keeps x = 1 until the commit turns it into -4. The minimum distance set next
        // waits for the same commit.
        EXPECT_EQ(SndStream_SetPosition(h, &q, 0), 1);
        EXPECT_EQ(SndStream_SetMinDistance(h, 2.5f, 0), 1);
        Vector4 stored;
        EXPECT_EQ(SndStream_GetPosition(h, &stored), 1);
        EXPECT_EQ(stored.x, -4.0f);
        AudioBuffer_Get3DPosition(b, got);
        EXPECT_EQ(got[0], 1.0f);
        SndStream_CommitListener();
        AudioBuffer_Get3DPosition(b, got);
        EXPECT_EQ(got[0], -4.0f);
        float d = 0;
        AudioBuffer_GetMinDistance(b, &d);
        EXPECT_EQ(d, 2.5f);
        EXPECT_EQ(SndStream_SetMaxDistance(h, 50.0f, 1), 1);
        EXPECT_EQ(SndStream_GetMaxDistance(h, &d), 1);
        EXPECT_EQ(d, 50.0f);
        Vector4 vel = {0, 0, 9, 0};
        EXPECT_EQ(SndStream_SetVelocity(h, &vel, 1), 1);
        AudioBuffer_Get3DVelocity(b, got);
        EXPECT_EQ(got[2], 9.0f);
        EXPECT_EQ(SndStream_SetUserValue(h, 42), 1);
        int32_t value = 0;
        EXPECT_EQ(SndStream_GetUserValue(h, &value), 1);
        EXPECT_EQ(value, 42);
        // The block is read, one field is changed and the whole is written back, so the other
        // fields keep their values.
        SoundEaxBuffer eax;
        EXPECT_EQ(SndStream_GetEax(h, &eax), 1);
        EXPECT_EQ(eax.occlusionLFRatio, 0.25f); // the defaults
        EXPECT_EQ(eax.flags, 7u);
        eax.occlusion = -500;
        EXPECT_EQ(SndStream_SetEax(h, &eax), 1);
        // Read from the buffer itself, so the check covers what reached the device and not just
        // the stored copy.
        AudioEaxBuffer dev;
        ASSERT_EQ(AudioBuffer_GetEax(b, &dev), AUDIO_OK);
        EXPECT_EQ(dev.occlusion, -500);
    }
    // A 2D voice has no 3D settings.
    SoundHandle *v2 = Sound_GetSampleHandle(bank2D, 0);
    Vector4 p = {1, 2, 3, 1};
    // The bank was loaded as 2D, so even the getter answers 0.
    EXPECT_EQ(SndStream_SetPosition(v2, &p, 1), 0);
    EXPECT_EQ(SndStream_GetPosition(v2, &p), 0);
}

TEST_F(SndStreamTest, ListenerFromTheCameraMatrix)
{
    // Each group of four floats is a row: m[4..6] is up, m[8..10] the viewing direction and
    // m[12..14] the position, here 10, 20, 30.
    Matrix m = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}};
    // Looking along -x with +y up.
    m.m[8] = -1;
    // The old z of 1 has to go as well, or the direction would be a diagonal and not (-1, 0, 0).
    m.m[10] = 0;
    SndStream_SetListenerMatrix(&m, 1);
    float pos[3], front[3], top[3];
    AudioListener_GetPosition(pos);
    AudioListener_GetOrientation(front, top);
    EXPECT_EQ(pos[0], 10.0f);
    EXPECT_EQ(pos[2], 30.0f);
    EXPECT_EQ(front[0], -1.0f);
    EXPECT_EQ(top[1], 1.0f);
    Vector4 got;
    SndStream_GetListenerPosition(&got);
    EXPECT_EQ(got.y, 20.0f);

    Vector4 p = {7, 8, 9, 1};
    SndStream_SetListenerPosition(&p, 0);
    AudioListener_GetPosition(pos);
    EXPECT_EQ(pos[0], 10.0f); // deferred
    SndStream_CommitListener();
    AudioListener_GetPosition(pos);
    EXPECT_EQ(pos[0], 7.0f);
    // A position set on its own also lands in the stored matrix: m[12] is now 7, no longer the 10
    // of the first matrix.
    Matrix back;
    SndStream_GetListenerMatrix(&back);
    EXPECT_EQ(back.m[12], 7.0f);

    Vector4 v = {0, 0, 3, 0};
    SndStream_SetListenerVelocity(&v, 1);
    float vel[3];
    AudioListener_GetVelocity(vel);
    EXPECT_EQ(vel[2], 3.0f);
}

// The getter returns the block held by the sound layer, which at start differs from the device's:
// environment 0 here against 26 there. The first set call makes the two agree.
TEST_F(SndStreamTest, ListenerReverbKeepsTheGenericBlock)
{
    SoundEaxListener l;
    SndStream_GetListenerEax(&l);
    EXPECT_EQ(l.environment, 0u);
    EXPECT_EQ(l.environmentSize, 7.5f);
    EXPECT_EQ(l.room, -1000);
    EXPECT_EQ(l.reflections, -2602);
    // The device still has what the sound module sent at start-up.
    AudioEaxListener dev;
    ASSERT_EQ(AudioListener_GetEax(&dev), AUDIO_OK);
    EXPECT_EQ(dev.environment, 26u);
    l.environment = 5;
    SndStream_SetListenerEax(&l);
    ASSERT_EQ(AudioListener_GetEax(&dev), AUDIO_OK);
    EXPECT_EQ(dev.environment, 5u);
}

TEST_F(SndStreamTest, InterpolatedReverb)
{
    SoundEaxListener a, b, out;
    SndStream_GetListenerEax(&a);
    // Copied before a's decay time changes. Fields not touched below are equal in both blocks, so
    // they cannot disturb the blend.
    b = a;
    b.environment = 3;
    b.decayTime = 4.0f;
    a.decayTime = 1.0f;
    b.room = -3000;
    b.flags = 1;
    b.reflectionsDelay = 0.3f;
    SndStream_InterpolateListenerEax(&a, &b, 0.0f, &out);
    EXPECT_EQ(out.environment, a.environment);
    // A factor above 1 is treated like 1 and yields b's environment.
    SndStream_InterpolateListenerEax(&a, &b, 1.5f, &out);
    EXPECT_EQ(out.environment, 3u);
    // Halfway, the decay time is the geometric mean, sqrt(1 x 4) = 2, where a linear blend would
    // give 2.5. Room is linear: (-1000 - 3000) / 2 = -2000. The environment is neither a's 0 nor
    // b's 3 but 26, and the flags are combined with AND.
    SndStream_InterpolateListenerEax(&a, &b, 0.5f, &out);
    EXPECT_EQ(out.environment, 26u);
    EXPECT_NEAR(out.decayTime, 2.0f, 1e-4); // blended in the logarithmic domain
    EXPECT_EQ(out.room, -2000);
    EXPECT_EQ(out.flags, 63u & 1u);
    EXPECT_LE(out.reflectionsDelay, 0.3f);
}

// Stereo is the state after start-up. The test ends by switching back to it.
TEST_F(SndStreamTest, SpeakerMode)
{
    EXPECT_EQ(SndStream_IsSpeakerStereo(), 1);
    EXPECT_EQ(SndStream_SetSpeakerMode(0), 1);
    EXPECT_EQ(SndStream_IsSpeakerStereo(), 0);
    EXPECT_EQ(SndStream_SetSpeakerMode(1), 1);
    EXPECT_EQ(SndStream_IsSpeakerStereo(), 1);
}

} // namespace
