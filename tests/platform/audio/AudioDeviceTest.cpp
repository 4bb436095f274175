/*
 * Exercises the audio device, its buffers, the listener and the mixer on the null backend, without
 * sound hardware. The fixture picks the backend, opens the device and replaces the clock with a
 * fake one. Position tests then start a buffer, advance that clock by hand and check cursor,
 * status and notifications against exact numbers. Mixer tests leave the clock alone: they fill
 * buffers with a constant sample, render a few frames and compare the output levels.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/null/AudioNull.h"
#include "platform/os/OsClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class AudioNullTest : public ::testing::Test {
protected:
    // One frame is 2 bytes and lasts 1 ms at 1000 Hz, so a byte position is twice the milliseconds
    // played. Buffer descriptors point at this member.
    AudioFormat mono16 = {1, 1, 1000, 2000, 2, 16, 0};

    void SetUp() override
    {
        OsClock_SetFake(1, 5000000, 1000000);
        // The null backend's switches are set outright, so nothing a previous test chose carries
        // over.
        AudioNull_SetOpenFails(0);
        AudioNull_SetEnumerateFails(0);
        AudioNull_SetEaxSupported(1);
        // Has to precede the open: an open device refuses a change of backend.
        ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_NULL), AUDIO_OK);
        // The 16 is the buffer limit that RunsOutOfBuffers counts up to.
        ASSERT_EQ(AudioDevice_Open(0, 16), AUDIO_OK);
    }

    void TearDown() override
    {
        // Many tests never release their buffers and leave them to this close.
        AudioDevice_Close();
        OsClock_SetFake(0);
    }

    // Creates a buffer in the mono16 format. The default flags allow volume, pan, frequency and
    // notifications, but not 3D placement. A failed creation is recorded without stopping the
    // test, and null is returned.
    AudioBuffer *Make(uint32_t bytes, uint32_t flags = AUDIO_BUF_CTRLVOLUME | AUDIO_BUF_CTRLPAN |
                                                      AUDIO_BUF_CTRLFREQUENCY | AUDIO_BUF_CTRLPOSITIONNOTIFY)
    {
        AudioBufferDesc d = {flags, bytes, &mono16};
        AudioBuffer *b = nullptr;
        EXPECT_EQ(AudioBuffer_Create(&d, &b), AUDIO_OK);
        return b;
    }

    // The clock counts 1000 units per millisecond. The cast comes before the multiplication so
    // that it is done in 64 bits.
    void Ms(uint32_t ms) { OsClock_AdvanceFake((uint64_t)ms * 1000); }

    // Play position in bytes, not frames.
    uint32_t Pos(AudioBuffer *b)
    {
        uint32_t p = 0;
        AudioBuffer_GetCurrentPosition(b, &p, nullptr);
        return p;
    }
};

TEST_F(AudioNullTest, RefusesBadFormatsAndSizes)
{
    // Each row after the first breaks one rule: the format tag, three channels, 24 bits, the
    // alignment, a zero rate, and finally a size of 2 bytes with a good format. The 120-byte rows
    // are whole multiples of their 6 and 3 byte frames, so the size cannot be what is refused
    // there.
    struct Case {
        AudioFormat f;
        uint32_t bytes;
        int result;
    } cases[] = {
        {{1, 1, 1000, 2000, 2, 16, 0}, 100, AUDIO_OK},
        {{3, 1, 1000, 4000, 4, 32, 0}, 100, AUDIO_ERR_BADFORMAT},
        {{1, 3, 1000, 6000, 6, 16, 0}, 120, AUDIO_ERR_BADFORMAT},
        {{1, 1, 1000, 3000, 3, 24, 0}, 120, AUDIO_ERR_BADFORMAT},
        {{1, 2, 1000, 2000, 2, 16, 0}, 100, AUDIO_ERR_BADFORMAT}, // alignment does not match
        {{1, 1, 0, 0, 2, 16, 0}, 100, AUDIO_ERR_BADFORMAT},
        {{1, 1, 1000, 2000, 2, 16, 0}, 2, AUDIO_ERR_INVALIDPARAM},
    };
    for (const Case &c : cases) {
        AudioBufferDesc d = {AUDIO_BUF_CTRLVOLUME, c.bytes, &c.f};
        AudioBuffer *b = nullptr;
        EXPECT_EQ(AudioBuffer_Create(&d, &b), c.result);
        if (b) AudioBuffer_Release(b);
    }
}

TEST_F(AudioNullTest, RunsOutOfBuffers)
{
    std::vector<AudioBuffer *> all;
    AudioBufferDesc d = {0, 100, &mono16};
    AudioBuffer *b = nullptr;
    for (int i = 0; i < 16; i++) {
        ASSERT_EQ(AudioBuffer_Create(&d, &b), AUDIO_OK);
        all.push_back(b);
    }
    EXPECT_EQ(AudioBuffer_Create(&d, &b), AUDIO_ERR_OUTOFMEMORY);
    // Releasing any one buffer frees a place for the next creation.
    AudioBuffer_Release(all[3]);
    EXPECT_EQ(AudioBuffer_Create(&d, &b), AUDIO_OK);
}

TEST_F(AudioNullTest, OneShotMovesWithTheClockAndStops)
{
    AudioBuffer *b = Make(400); // 200 frames = 200 ms at 1000 Hz
    // One position inside the buffer and one for the stop. TakeNotification answers 1 for either,
    // so it does not tell which was reached.
    uint32_t at[2] = {100, AUDIO_NOTIFY_STOP};
    ASSERT_EQ(AudioBuffer_SetNotificationPositions(b, at, 2), AUDIO_OK);
    ASSERT_EQ(AudioBuffer_Play(b, 0), AUDIO_OK);
    Ms(40);
    // 40 ms are 40 frames or 80 bytes, still short of the position at 100.
    EXPECT_EQ(Pos(b), 80u);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 0);
    // Now 60 ms or 120 bytes, past position 100.
    Ms(20);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 0); // taken
    uint32_t status = 0;
    AudioBuffer_GetStatus(b, &status);
    EXPECT_EQ(status, AUDIO_STATUS_PLAYING);
    // 560 ms in all, well beyond the 200 ms the buffer lasts.
    Ms(500);
    AudioBuffer_GetStatus(b, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1); // the stop
}

TEST_F(AudioNullTest, DoubledFrequencyMovesTwiceAsFast)
{
    // 2000 frames, long enough not to end during the test.
    AudioBuffer *b = Make(4000);
    ASSERT_EQ(AudioBuffer_SetFrequency(b, 2000), AUDIO_OK);
    AudioBuffer_Play(b, 0);
    Ms(100);
    // 100 ms at 2000 Hz are 200 frames of 2 bytes.
    EXPECT_EQ(Pos(b), 400u);
    EXPECT_EQ(AudioBuffer_SetFrequency(b, 50), AUDIO_ERR_INVALIDPARAM);
    ASSERT_EQ(AudioBuffer_SetFrequency(b, 0), AUDIO_OK); // back to the format's rate
    uint32_t hz = 0;
    AudioBuffer_GetFrequency(b, &hz);
    EXPECT_EQ(hz, 1000u);
}

TEST_F(AudioNullTest, LoopingWrapsAndNotifiesEachRound)
{
    AudioBuffer *b = Make(200); // 100 ms ring
    uint32_t at = 0;
    ASSERT_EQ(AudioBuffer_SetNotificationPositions(b, &at, 1), AUDIO_OK);
    AudioBuffer_Play(b, 1);
    Ms(50);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 0); // starting at 0 is no crossing
    // 110 ms are 220 bytes: one wrap of the 200-byte ring, leaving the cursor at 20.
    Ms(60);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1);
    EXPECT_EQ(Pos(b), 20u);
    // Ten more rounds go by, yet the answer is 1 and not a count.
    Ms(1000);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1);
    uint32_t status = 0;
    AudioBuffer_GetStatus(b, &status);
    EXPECT_EQ(status, AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    // A stop notification is raised by an explicit stop too.
    AudioBuffer_Stop(b);
    // Positions are refused while a buffer plays, so they are replaced between the stop and the
    // next start.
    uint32_t stop = AUDIO_NOTIFY_STOP;
    AudioBuffer_SetNotificationPositions(b, &stop, 1);
    AudioBuffer_Play(b, 1);
    AudioBuffer_Stop(b);
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1);
}

TEST_F(AudioNullTest, NotificationPositionsAreChecked)
{
    AudioBuffer *b = Make(200);
    // One past the last valid byte, 199.
    uint32_t bad = 200;
    EXPECT_EQ(AudioBuffer_SetNotificationPositions(b, &bad, 1), AUDIO_ERR_INVALIDPARAM);
    AudioBuffer_Play(b, 1);
    // Valid in itself, so the refusals below come from the playing state and from the missing
    // notify flag.
    uint32_t ok = 10;
    EXPECT_EQ(AudioBuffer_SetNotificationPositions(b, &ok, 1), AUDIO_ERR_INVALIDCALL); // while playing
    AudioBuffer *plain = Make(200, AUDIO_BUF_CTRLVOLUME);
    EXPECT_EQ(AudioBuffer_SetNotificationPositions(plain, &ok, 1), AUDIO_ERR_CONTROLUNAVAIL);
}

TEST_F(AudioNullTest, LockWrapsRoundTheRing)
{
    AudioBuffer *b = Make(100);
    void *p1, *p2;
    uint32_t n1, n2;
    // 80 + 40 runs 20 bytes past the end, so the range comes back in two parts: bytes 80 to 99 and
    // bytes 0 to 19.
    ASSERT_EQ(AudioBuffer_Lock(b, 80, 40, &p1, &n1, &p2, &n2, 0), AUDIO_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    std::memset(p1, 1, n1);
    std::memset(p2, 2, n2);
    AudioBuffer_Unlock(b);
    // With the last argument 1 the whole buffer is locked, whatever offset and size say.
    ASSERT_EQ(AudioBuffer_Lock(b, 0, 0, &p1, &n1, &p2, &n2, 1), AUDIO_OK);
    EXPECT_EQ(n1, 100u);
    // The second part was written at the start of the ring, the first at its end; byte 50 lay in
    // neither and is still zero.
    EXPECT_EQ(((uint8_t *)p1)[0], 2);
    EXPECT_EQ(((uint8_t *)p1)[99], 1);
    EXPECT_EQ(((uint8_t *)p1)[50], 0);
    AudioBuffer_Unlock(b);
    EXPECT_EQ(AudioBuffer_Lock(b, 100, 10, &p1, &n1, &p2, &n2, 0), AUDIO_ERR_INVALIDPARAM);
    EXPECT_EQ(AudioBuffer_Unlock(b), AUDIO_ERR_INVALIDCALL); // nothing locked
}

TEST_F(AudioNullTest, LostBufferNeedsRestores)
{
    AudioBuffer *b = Make(100);
    AudioBuffer_Play(b, 1);
    // The 2 is how many Restore calls fail before one succeeds.
    AudioNull_LoseBuffer(b, 2);
    uint32_t status = 0;
    AudioBuffer_GetStatus(b, &status);
    // The lost state replaces the playing and looping bits instead of joining them.
    EXPECT_EQ(status, AUDIO_STATUS_BUFFERLOST);
    void *p1, *p2;
    uint32_t n1, n2;
    EXPECT_EQ(AudioBuffer_Lock(b, 0, 10, &p1, &n1, &p2, &n2, 0), AUDIO_ERR_BUFFERLOST);
    EXPECT_EQ(AudioBuffer_Play(b, 1), AUDIO_ERR_BUFFERLOST);
    EXPECT_EQ(AudioBuffer_Restore(b), AUDIO_ERR_BUFFERLOST);
    EXPECT_EQ(AudioBuffer_Restore(b), AUDIO_ERR_BUFFERLOST);
    EXPECT_EQ(AudioBuffer_Restore(b), AUDIO_OK);
    EXPECT_EQ(AudioBuffer_Play(b, 1), AUDIO_OK);
}

TEST_F(AudioNullTest, DeferredSettingsWaitForTheCommit)
{
    AudioBuffer *b = Make(100, AUDIO_BUF_CTRL3D | AUDIO_BUF_CTRLVOLUME);
    float p[3];
    // A last argument of 1 defers the change, 0 applies it at once. Until the commit the getters
    // report the values in force.
    ASSERT_EQ(AudioBuffer_Set3DPosition(b, 1, 2, 3, 1), AUDIO_OK);
    ASSERT_EQ(AudioListener_SetPosition(4, 5, 6, 1), AUDIO_OK);
    AudioBuffer_Get3DPosition(b, p);
    EXPECT_EQ(p[0], 0.0f);
    AudioListener_GetPosition(p);
    EXPECT_EQ(p[0], 0.0f);
    // One commit applies what waits on the buffer and on the listener alike.
    AudioListener_CommitDeferred();
    AudioBuffer_Get3DPosition(b, p);
    EXPECT_EQ(p[0], 1.0f);
    AudioListener_GetPosition(p);
    EXPECT_EQ(p[0], 4.0f);
    // This buffer was made without the pan flag, and flat below without the 3D flag.
    EXPECT_EQ(AudioBuffer_SetPan(b, 100), AUDIO_ERR_CONTROLUNAVAIL);
    AudioBuffer *flat = Make(100);
    EXPECT_EQ(AudioBuffer_Set3DPosition(flat, 1, 2, 3, 0), AUDIO_ERR_CONTROLUNAVAIL);
}

// A value set at once while others wait is not undone by the commit, and the
// waiting set starts from the vectors in force.
TEST_F(AudioNullTest, ListenerCommitKeepsValuesSetAtOnceMeanwhile)
{
    const float front[3] = {1, 0, 0}, top[3] = {0, 0, 1};
    ASSERT_EQ(AudioListener_SetVelocity(7, 8, 9, 1), AUDIO_OK);
    // Set at once between two deferred calls, so the commit must neither bring back the old
    // orientation nor lose the velocity deferred before it.
    ASSERT_EQ(AudioListener_SetOrientation(front, top, 0), AUDIO_OK);
    ASSERT_EQ(AudioListener_SetPosition(1, 2, 3, 1), AUDIO_OK);
    float p[3], v[3], f[3], t[3];
    AudioListener_GetVelocity(v);
    AudioListener_GetPosition(p);
    AudioListener_GetOrientation(f, t);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(f[0], 1.0f);
    ASSERT_EQ(AudioListener_CommitDeferred(), AUDIO_OK);
    AudioListener_GetVelocity(v);
    AudioListener_GetPosition(p);
    AudioListener_GetOrientation(f, t);
    EXPECT_EQ(v[2], 9.0f);
    EXPECT_EQ(p[1], 2.0f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(t[2], 1.0f);
}

// Does not use the fixture, because it needs a device that is still closed.
TEST(AudioNullStart, FailuresAreResults)
{
    ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_NULL), AUDIO_OK);
    AudioNull_SetEnumerateFails(1);
    EXPECT_EQ(AudioDevice_Enumerate(nullptr, nullptr), AUDIO_ERR_NODRIVER);
    AudioNull_SetEnumerateFails(0);
    AudioNull_SetOpenFails(1);
    EXPECT_EQ(AudioDevice_Open(0, 4), AUDIO_ERR_NODRIVER);
    EXPECT_EQ(AudioDevice_IsOpen(), 0);
    AudioNull_SetOpenFails(0);
    // The format is null, but the closed device is what gets reported.
    AudioBufferDesc d = {0, 100, nullptr};
    AudioBuffer *b = nullptr;
    EXPECT_EQ(AudioBuffer_Create(&d, &b), AUDIO_ERR_UNINITIALIZED);
    // The failed open left nothing behind that would block this one.
    ASSERT_EQ(AudioDevice_Open(0, 4), AUDIO_OK);
    EXPECT_EQ(AudioDevice_Open(0, 4), AUDIO_ERR_ALREADYINITIALIZED);
    EXPECT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_SDL), AUDIO_ERR_ALREADYINITIALIZED);
    // Left open, the device would make the next fixture's SetBackend fail.
    AudioDevice_Close();
}

// ---- the mixer -----------------------------------------------------------------

class AudioMixTest : public AudioNullTest {
protected:
    // A 16-bit mono buffer holding the constant `value`, playing looped.
    AudioBuffer *Constant(int16_t value, uint32_t flags)
    {
        AudioBuffer *b = Make(200, flags);
        void *p1, *p2;
        uint32_t n1, n2;
        // The whole buffer comes back as one part, so p1 and n1 cover all 100 samples and p2 is
        // not needed.
        AudioBuffer_Lock(b, 0, 0, &p1, &n1, &p2, &n2, 1);
        for (uint32_t i = 0; i < n1 / 2; i++) std::memcpy((uint8_t *)p1 + 2 * i, &value, 2);
        AudioBuffer_Unlock(b);
        AudioBuffer_Play(b, 1);
        return b;
    }

    // Renders 4 stereo frames, left and right interleaved. The rate matches mono16, so each output
    // frame uses one buffer frame. Clearing first makes the values those of this call alone.
    void Render(float out[8])
    {
        std::memset(out, 0, 8 * sizeof(float));
        AudioMixer_Render(out, 4, 1000);
    }
};

TEST_F(AudioMixTest, VolumeAndPan)
{
    // 16384 of 32768 is half of full scale, hence 0.5 on both sides.
    AudioBuffer *b = Constant(16384, AUDIO_BUF_CTRLVOLUME | AUDIO_BUF_CTRLPAN);
    float out[8];
    Render(out);
    EXPECT_NEAR(out[0], 0.5f, 1e-4);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);
    // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.501187.
    AudioBuffer_SetVolume(b, -600); // about half
    AudioBuffer_SetPan(b, -10000);  // left only
    Render(out);
    EXPECT_NEAR(out[2], 0.5f * 0.501187f, 1e-4);
    EXPECT_EQ(out[3], 0.0f);
    // A positive pan lowers the left side only: 1000 is 10 dB, a factor of 10^(-10/20) = 0.316228.
    AudioBuffer_SetPan(b, 1000); // the left side 10 dB down
    Render(out);
    EXPECT_NEAR(out[4], 0.5f * 0.501187f * 0.316228f, 1e-4);
    EXPECT_NEAR(out[5], 0.5f * 0.501187f, 1e-4);
    AudioDevice_SetSpeakerConfig(AUDIO_SPEAKER_MONO);
    Render(out);
    EXPECT_EQ(out[0], out[1]);
    // The lowest volume gives exact silence, not just a very small value.
    AudioBuffer_SetVolume(b, -10000);
    Render(out);
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioMixTest, MixRunsBesideTheMainThreadsCallsAndReleases)
{
    // The mixer reads the samples without the device lock: buffers made,
    // changed and released meanwhile must neither be read after their
    // release nor lose the main thread's settings.
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        std::vector<float> out(2 * 64);
        while (!stop) {
            std::fill(out.begin(), out.end(), 0.0f);
            // A different output rate from the buffers' 1000 Hz, so the mixer also has to convert
            // while buffers come and go.
            AudioMixer_Render(out.data(), 64, 22050);
            for (float v : out) ASSERT_TRUE(std::isfinite(v));
        }
    });
    for (int round = 0; round < 500; round++) {
        // The level changes every round. From round 338 the product, 32786, no longer fits 16 bits
        // and the cast makes it negative.
        AudioBuffer *b = Constant((int16_t)(round * 97), AUDIO_BUF_CTRLVOLUME | AUDIO_BUF_CTRLPAN);
        AudioBuffer_SetVolume(b, -(round % 40) * 100);
        AudioBuffer_SetCurrentPosition(b, 100);
        AudioBuffer_Stop(b);
        uint32_t status = 1;
        AudioBuffer_GetStatus(b, &status);
        // Stop has to hold as soon as it returns, even with a render under way on the other
        // thread.
        EXPECT_EQ(status & AUDIO_STATUS_PLAYING, 0u);
        // Started again so that the release hits a buffer the mixer may be reading.
        AudioBuffer_Play(b, 0);
        AudioBuffer_Release(b);
    }
    // Must come before the join, as the mixer thread loops until it sees this.
    stop = true;
    mixer.join();
}

TEST_F(AudioMixTest, PlacesA3DBufferFromTheListener)
{
    AudioBuffer *b = Constant(16384, AUDIO_BUF_CTRL3D | AUDIO_BUF_CTRLVOLUME);
    float out[8];
    AudioBuffer_Set3DPosition(b, 0, 0, 1, 0); // straight ahead, inside the minimum distance
    Render(out);
    EXPECT_NEAR(out[0], 0.5f, 1e-4);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);
    // The level falls with distance: 0.5 / 10 = 0.05, all of it on the right.
    AudioBuffer_Set3DPosition(b, 10, 0, 0, 0); // ten times the minimum distance, to the right
    Render(out);
    EXPECT_NEAR(out[0], 0.0f, 1e-4);
    EXPECT_NEAR(out[1], 0.05f, 1e-4);
    // The distance now counts as 5 instead of 10, so the level is 0.5 / 5 = 0.1.
    AudioBuffer_SetMaxDistance(b, 5, 0); // no quieter than at the maximum distance
    Render(out);
    EXPECT_NEAR(out[1], 0.1f, 1e-4);
}

TEST_F(AudioMixTest, MixingMovesThePosition)
{
    AudioBuffer *b = Make(200);
    uint32_t stop = AUDIO_NOTIFY_STOP;
    AudioBuffer_SetNotificationPositions(b, &stop, 1);
    AudioBuffer_Play(b, 0);
    float out[8];
    Render(out);
    // 4 frames of 2 bytes. The fake clock has not moved, so the rendering alone advanced the
    // cursor.
    EXPECT_EQ(Pos(b), 8u);
    // 31 renders of 4 frames make 124, more than the 100 in the buffer.
    for (int i = 0; i < 30; i++) Render(out);
    // Starts non-zero, so the 0 expected below must have been written by GetStatus.
    uint32_t status = 1;
    AudioBuffer_GetStatus(b, &status);
    EXPECT_EQ(status, 0u); // 100 frames played out
    EXPECT_EQ(AudioBuffer_TakeNotification(b), 1);
}

} // namespace
