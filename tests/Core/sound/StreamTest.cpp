/*
 * Exercises streamed playback through a ring buffer that is refilled block by block as the fake
 * clock moves. A test writes a sound file into the temp folder, opens it, starts it, advances time
 * with Run and reads the ring back with Ring and FrameAt. Samples are mostly numbered ramps, so
 * the value at a ring position tells which source frame was loaded there. End callbacks land in
 * g_segments and g_endHandle, which SetUp clears. At 1000 Hz one frame lasts one millisecond, and
 * a block is refilled once the play position has left it.
 */
#include "tests/Core/sound/SoundTestSupport.h"
#include "tools/common/BigWriter.h"

namespace {

std::vector<int32_t> g_segments;
SoundHandle *g_endHandle = nullptr;
// Logs segment numbers in order of arrival, so a test can check their order and that no end is
// reported twice.
void OnEnd(int32_t, SoundHandle *h, int32_t segment)
{
    g_segments.push_back(segment);
    g_endHandle = h;
}

// Copies the bytes out, so checks work on a snapshot after the lock is released. Only the first
// span is read: callers index up to the last frame, so the lock has to return the whole ring in
// one piece from offset 0.
std::vector<uint8_t> Ring(Stream *st)
{
    AudioBuffer *b = Stream_GetBuffer(st);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    EXPECT_EQ(AudioBuffer_Lock(b, 0, 0, &p1, &n1, &p2, &n2, 1), AUDIO_OK);
    std::vector<uint8_t> out((uint8_t *)p1, (uint8_t *)p1 + n1);
    AudioBuffer_Unlock(b);
    return out;
}

// Joins two bytes, low byte first, as SoundTest_Put16 wrote them. It fits mono 16-bit rings only,
// where frame 250 starts at byte 500.
int16_t FrameAt(const std::vector<uint8_t> &ring, uint32_t frame)
{
    return (int16_t)(ring[2 * frame] | (ring[2 * frame + 1] << 8));
}

class StreamTest : public SoundFixture {
protected:
    void SetUp() override
    {
        // The globals outlive the fixture object, so ends logged by an earlier test would
        // otherwise be counted in this one.
        g_segments.clear();
        g_endHandle = nullptr;
        SoundFixture::SetUp();
    }

    // A mono 16-bit 1000 Hz ramp: with 1 s and 4 blocks per second the ring is
    // 2000 bytes in blocks of 500 (250 ms each).
    Stream *OpenRamp(const std::string &name, uint32_t frames)
    {
        WriteData(name, SoundTest_Wav16(1000, SoundTest_Ramp16(frames)));
        return Stream_Open(name.c_str(), 1.0f, 4, 0);
    }

    // Runs 10 ms frames until `ms` have passed.
    void Run(uint32_t ms)
    {
        // A step is far shorter than a 250 ms block, so the updates meet block boundaries one at a
        // time. Time adds up over the calls in a test, and an `ms` that is not a multiple of 10 is
        // rounded up.
        for (uint32_t t = 0; t < ms; t += 10) Frame(10);
    }
};

// A block is one second's bytes divided by blocksPerSecond, rounded down to whole samples, and the
// buffer is a whole number of blocks. Mono 16-bit at 22050 Hz gives 44100 / 4 = 11025, cut to
// 11024, and four of these make 44096, not 44100. The last case asks for 0.1 s at 4 blocks per
// second, which is less than one block.
TEST_F(StreamTest, BlockAndBufferSizesFromTheFormat)
{
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        float seconds;
        int blocksPerSecond;
        uint32_t block, buffer; // 0: refused
    } cases[] = {
        {1, 22050, 16, 1.0f, 4, 11024, 44096}, {2, 44100, 16, 1.0f, 4, 44100, 176400},
        {1, 11025, 8, 0.5f, 4, 2756, 5512},    {1, 22050, 16, 1.0f, 3, 14700, 44100},
        {2, 22050, 16, 2.0f, 5, 17640, 176400}, {1, 22050, 16, 0.1f, 4, 0, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        std::string name = "size" + std::to_string(n++) + ".wav";
        // 64 bytes are enough, as the sizes come from the format and not from the amount of data.
        std::string data(64, '\0');
        WriteData(name, SoundTest_Riff(SoundTest_Fmt(c.channels, c.rate, c.bits) + SoundTest_Chunk("data", data)));
        Stream *st = Stream_Open(name.c_str(), c.seconds, c.blocksPerSecond, 0);
        if (c.block == 0) {
            EXPECT_EQ(st, STREAM_NONE) << name;
            continue;
        }
        ASSERT_NE(st, STREAM_NONE) << name;
        EXPECT_EQ(Stream_GetBlockSize(st), c.block) << name;
        EXPECT_EQ(Stream_GetBufferSize(st), c.buffer) << name;
        Stream_Close(st);
    }
    EXPECT_EQ(Stream_CountOpen(), 0);
}

TEST_F(StreamTest, OpenRefusesWhatItCannotPlay)
{
    // Assembled by hand because SoundTest_Chunk would write the true size; here the header
    // promises 100000 bytes and 20 follow.
    std::string cut("data");
    SoundTest_Put32(cut, 100000); // more than the file holds
    cut += SoundTest_Ramp16(10);
    WriteData("cut.wav", SoundTest_Riff(SoundTest_Fmt(1, 1000, 16) + cut));
    WriteData("junk.wav", "not a sound at all");
    WriteData("empty.wav", "");
    EXPECT_EQ(Stream_Open("missing.wav", 1.0f, 4, 0), STREAM_NONE);
    EXPECT_EQ(Stream_Open("cut.wav", 1.0f, 4, 0), STREAM_NONE);
    EXPECT_EQ(Stream_Open("junk.wav", 1.0f, 4, 0), STREAM_NONE);
    EXPECT_EQ(Stream_Open("empty.wav", 1.0f, 4, 0), STREAM_NONE);
    EXPECT_EQ(Stream_CountOpen(), 0);
    // Nothing stays open: every file slot is free again.
    for (int i = 0; i < FILE_SLOT_COUNT; i++) EXPECT_EQ(File_IsOpen(i), 0) << i;
}

TEST_F(StreamTest, OneShotPlaysDataThenSilenceThenStops)
{
    Stream *st = OpenRamp("music.wav", 1100); // 1.1 s: ends inside block 0's second round
    ASSERT_NE(st, STREAM_NONE);
    SoundHandle *h = Stream_Restart(st, 256, 64, 22050, OnEnd, 0, nullptr, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->kind, SOUND_HANDLE_STREAM);
    std::vector<uint8_t> ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 0), 0);
    EXPECT_EQ(FrameAt(ring, 999), 999);

    Run(260); // block 0 refilled: the last 100 frames, then silence
    ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 0), 1000);
    EXPECT_EQ(FrameAt(ring, 99), 1099);
    EXPECT_EQ(FrameAt(ring, 100), 0);
    EXPECT_EQ(FrameAt(ring, 249), 0);
    EXPECT_EQ(FrameAt(ring, 250), 250); // block 1 not yet refilled

    // Now at 760 ms: the play position has passed 500 and 750, so blocks 1 and 2 have been
    // overwritten with silence.
    Run(500);
    ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 250), 0); // silence written behind the play cursor
    EXPECT_EQ(FrameAt(ring, 600), 0);
    EXPECT_EQ(Stream_IsPlaying(st), 1);

    Run(440); // t = 1200: the data ended at 1100, block 0 plays out at 1250
    EXPECT_EQ(Stream_IsPlaying(st), 1);
    EXPECT_TRUE(g_segments.empty());
    // At 1270 ms block 0's second round, from 1000 to 1250, is over. The end is reported then and
    // not when the last data frame plays.
    Run(70);
    EXPECT_EQ(Stream_IsPlaying(st), 0);
    ASSERT_EQ(g_segments.size(), 1u);
    EXPECT_EQ(g_segments[0], -1); // segment count - 1 without a list
    EXPECT_EQ(g_endHandle, h);
    Run(1000);
    EXPECT_EQ(g_segments.size(), 1u);
}

TEST_F(StreamTest, ShortStreamIsFollowedBySilenceNotOldData)
{
    std::string wav = SoundTest_Wav16(1000, SoundTest_Ramp16(1100));
    WriteData("short.wav", wav);
    // The data chunk comes last, so it starts at the file size less 1100 frames of 2 bytes.
    // Segment offsets count from the start of the file, not of the data.
    uint32_t base = (uint32_t)wav.size() - 2200;
    Stream *st = Stream_Open("short.wav", 1.0f, 4, 0);
    ASSERT_NE(st, STREAM_NONE);
    Stream_Restart(st, 256, 64, 22050, OnEnd, 0, nullptr, 0, 0);
    Run(2000);
    ASSERT_EQ(g_segments.size(), 1u);
    // The same ring again with only 300 frames to play: the rest of it held
    // the last play's data and must be silent now.
    StreamSegment seg = {base + 200, 600};
    // The segment skips 200 bytes, or 100 frames, and spans 600 bytes, so ring frames 0 to 299
    // hold source frames 100 to 399. That reaches into block 1, which plays out at 500 ms.
    Stream_Restart(st, 256, 64, 22050, OnEnd, 0, &seg, 1, 0);
    std::vector<uint8_t> ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 0), 100);
    EXPECT_EQ(FrameAt(ring, 299), 399);
    for (uint32_t f = 300; f < 1000; f++) ASSERT_EQ(FrameAt(ring, f), 0) << f;
    Run(600); // the data's blocks have played through
    EXPECT_EQ(Stream_IsPlaying(st), 0);
    EXPECT_EQ(g_segments.size(), 2u);
}

TEST_F(StreamTest, LoopingStreamWrapsWithoutEnd)
{
    Stream *st = OpenRamp("loop.wav", 300);
    ASSERT_NE(st, STREAM_NONE);
    Stream_Restart(st, 256, 64, 22050, OnEnd, 1, nullptr, 0, 0);
    std::vector<uint8_t> ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 299), 299);
    EXPECT_EQ(FrameAt(ring, 300), 0);
    // The clip is repeated within the first fill: ring frame 650 lies past two passes of 300, so
    // it holds source frame 50.
    EXPECT_EQ(FrameAt(ring, 650), 50);
    Run(3000);
    EXPECT_EQ(Stream_IsPlaying(st), 1);
    EXPECT_TRUE(g_segments.empty());
    EXPECT_EQ(SndStream_IsLooping(Stream_GetHandle(st)), 1);
}

TEST_F(StreamTest, SegmentsChainAndReportEachEnd)
{
    std::string wav = SoundTest_Wav16(1000, SoundTest_Ramp16(5000));
    WriteData("speech.wav", wav);
    uint32_t base = (uint32_t)wav.size() - 10000; // where the data chunk's bytes start
    Stream *st = Stream_Open("speech.wav", 1.0f, 4, 0);
    ASSERT_NE(st, STREAM_NONE);
    // Lengths are in bytes: 1250, 500 and 750 frames, from source frames 0, 2000 and 4000. The
    // joins fall on multiples of 250 frames, so no block mixes two segments.
    StreamSegment segs[3] = {{base, 2500}, {base + 4000, 1000}, {base + 8000, 1500}};
    Stream_Restart(st, 256, 64, 22050, OnEnd, 0, segs, 3, 0);
    EXPECT_EQ(FrameAt(Ring(st), 999), 999);
    Run(400);
    EXPECT_TRUE(g_segments.empty());
    // A segment's end is reported when loading moves on to the next one, ahead of what is heard:
    // segment 0 is reported by 600 ms, though its frames play until 1250 ms.
    Run(200); // block 1 refilled from the second segment
    ASSERT_EQ(g_segments.size(), 1u);
    EXPECT_EQ(g_segments[0], 0);
    EXPECT_EQ(FrameAt(Ring(st), 250), 2000);
    // Segment 1 fills blocks 1 and 2, so at 1000 ms block 3 takes segment 2's first frame, 4000.
    Run(500);
    ASSERT_EQ(g_segments.size(), 2u);
    EXPECT_EQ(g_segments[1], 1);
    EXPECT_EQ(FrameAt(Ring(st), 750), 4000);
    // The last segment has no successor to load, so its end waits for playback to stop. Its data
    // runs out at 2500 ms, yet nothing is reported at 2600 ms; by 2900 ms the stream has stopped.
    Run(1500);
    EXPECT_EQ(g_segments.size(), 2u);
    Run(300);
    ASSERT_EQ(g_segments.size(), 3u);
    EXPECT_EQ(g_segments[2], 2);
    EXPECT_EQ(Stream_IsPlaying(st), 0);
}

TEST_F(StreamTest, ShortSegmentsChainInsideOneBlock)
{
    std::string wav = SoundTest_Wav16(1000, SoundTest_Ramp16(1000));
    WriteData("bits.wav", wav);
    uint32_t base = (uint32_t)wav.size() - 2000;
    Stream *st = Stream_Open("bits.wav", 1.0f, 4, 0);
    ASSERT_NE(st, STREAM_NONE);
    // These are 50, 30 and 20 frames from source frames 100, 500 and 0, in play order and not file
    // order. Together they need 100 of block 0's 250 frames, so a single fill has to cross two
    // joins.
    StreamSegment segs[3] = {{base + 200, 100}, {base + 1000, 60}, {base, 40}};
    Stream_Restart(st, 256, 64, 22050, OnEnd, 0, segs, 3, 0);
    std::vector<uint8_t> ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 0), 100);
    EXPECT_EQ(FrameAt(ring, 49), 149);
    EXPECT_EQ(FrameAt(ring, 50), 500);
    EXPECT_EQ(FrameAt(ring, 79), 529);
    EXPECT_EQ(FrameAt(ring, 80), 0);
    EXPECT_EQ(FrameAt(ring, 99), 19);
    EXPECT_EQ(FrameAt(ring, 100), 0); // silence after the last segment
    EXPECT_EQ(FrameAt(ring, 999), 0);
    Run(300);
    EXPECT_EQ(g_segments, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Stream_IsPlaying(st), 0);
}

TEST_F(StreamTest, SpeechArchiveExpandsMulaw)
{
    std::string mulaw(12000, '\0');
    // The bytes cycle through all 256 codes. The entry is also longer than the default segment, so
    // silence from frame 10534 on shows that the segment, not the entry's size, sets the end.
    for (size_t i = 0; i < mulaw.size(); i++) mulaw[i] = (char)(i & 0xFF);
    std::vector<uint8_t> img = BigWriter_Build({{"phrases", mulaw}, {"other", "xx"}});
    ASSERT_TRUE(TestWriteFile(tmp.File("audio/speech_eng.big"), img.data(), img.size()));
    ASSERT_TRUE(TestWriteFile(tmp.File("audio/words_eng.big"), img.data(), img.size()));
    // The same archive under another name is taken for a WAV and refused.
    EXPECT_EQ(Stream_Open("audio\\words_eng.big", 1.0f, 4, 0), STREAM_NONE);
    Stream *st = Stream_Open("audio\\speech_eng.big", 1.0f, 4, 0);
    ASSERT_NE(st, STREAM_NONE);
    EXPECT_EQ(Stream_GetBlockSize(st), 11024u);
    EXPECT_EQ(Stream_GetBufferSize(st), 44096u);
    uint32_t hz = 0;
    AudioBuffer_GetFrequency(Stream_GetBuffer(st), &hz);
    EXPECT_EQ(hz, 22050u);
    Stream_Restart(st, 256, 64, 22050, OnEnd, 0, nullptr, 0, 0);
    std::vector<uint8_t> ring = Ring(st);
    // The default segment: 10534 source bytes, each one 16-bit sample.
    for (uint32_t i : {0u, 1u, 128u, 255u, 5000u, 10533u})
        EXPECT_EQ(FrameAt(ring, i), Sound_MulawToLinear((uint8_t)(i & 0xFF))) << i;
    EXPECT_EQ(FrameAt(ring, 10534), 0);
    // The last frame of the ring: 44096 bytes hold 22048 frames.
    EXPECT_EQ(FrameAt(ring, 22047), 0);
}

TEST_F(StreamTest, PlayWithoutRestartStillRefillsAndEnds)
{
    Stream *st = OpenRamp("plain.wav", 1100);
    ASSERT_NE(st, STREAM_NONE);
    Stream_SetEndCallback(st, OnEnd);
    SoundHandle *h = Stream_Play(st, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SndStream_GetVolume(h), 256);
    // 300 ms is past the first block boundary, so frame 0 already holds 1000. Another second goes
    // past 1250 ms, where the padded last block ends.
    Run(300);
    EXPECT_EQ(FrameAt(Ring(st), 0), 1000);
    Run(1000);
    EXPECT_EQ(Stream_IsPlaying(st), 0);
    EXPECT_EQ(g_segments.size(), 1u);
}

TEST_F(StreamTest, QueuedFollowUpStartsWhenTheStreamEnds)
{
    Stream *first = OpenRamp("first.wav", 300);
    Stream *next = OpenRamp("next.wav", 5000);
    ASSERT_NE(first, STREAM_NONE);
    ASSERT_NE(next, STREAM_NONE);
    Stream_Restart(first, 256, 64, 22050, OnEnd, 0, nullptr, 0, 0);
    // The follow-up gets its volume now but starts only when `first` ends. Those 300 frames end
    // inside block 1, which plays out at 500 ms, so 600 ms is enough. `next` is given no callback,
    // so the one logged end belongs to `first`.
    EXPECT_EQ(Stream_QueueNext(first, next, 128, nullptr, 1, nullptr, 0), Stream_GetHandle(next));
    int32_t mb = 0;
    AudioBuffer_GetVolume(Stream_GetBuffer(next), &mb);
    EXPECT_EQ(mb, -1000); // applied at once
    EXPECT_EQ(Stream_IsPlaying(next), 0);
    Run(600);
    EXPECT_EQ(Stream_IsPlaying(first), 0);
    EXPECT_EQ(Stream_IsPlaying(next), 1);
    EXPECT_EQ(Stream_GetVolume(next), 128);
    EXPECT_EQ(Stream_IsLooping(next), 1);
    EXPECT_EQ(g_segments.size(), 1u);
    EXPECT_EQ(Stream_CountPlaying(), 1);
}

TEST_F(StreamTest, StopPauseAndResume)
{
    Stream *st = OpenRamp("crowd.wav", 5000);
    ASSERT_NE(st, STREAM_NONE);
    Stream_Restart(st, 200, 64, 22050, OnEnd, 1, nullptr, 0, 0);
    Run(100);
    // Pausing halts the audio buffer but leaves the stream's own playing state set, hence the
    // separate look at the buffer's status.
    Stream_PauseAll();
    EXPECT_EQ(Stream_IsPlaying(st), 1); // paused counts as playing
    uint32_t status = 0;
    AudioBuffer_GetStatus(Stream_GetBuffer(st), &status);
    EXPECT_EQ(status & AUDIO_STATUS_PLAYING, 0u);
    Stream_ResumeAll();
    AudioBuffer_GetStatus(Stream_GetBuffer(st), &status);
    EXPECT_NE(status & AUDIO_STATUS_PLAYING, 0u);
    // Stopping by call keeps the volume and reports no end, unlike running out of data.
    EXPECT_EQ(Stream_Stop(st), 0);
    EXPECT_EQ(Stream_IsPlaying(st), 0);
    EXPECT_EQ(Stream_GetVolume(st), 200);
    EXPECT_EQ(Stream_CountPlaying(), 0);
    EXPECT_TRUE(g_segments.empty());
}

TEST_F(StreamTest, MasterVolume)
{
    Stream *st = OpenRamp("vol.wav", 5000);
    ASSERT_NE(st, STREAM_NONE);
    Stream_Restart(st, 256, 64, 22050, nullptr, 1, nullptr, 0, 0);
    Stream_SetMasterVolume(300);
    EXPECT_EQ(Stream_GetMasterVolume(), 256);
    Stream_SetMasterVolume(128);
    int32_t mb = 0;
    AudioBuffer_GetVolume(Stream_GetBuffer(st), &mb);
    EXPECT_EQ(mb, -1000);
    // Master and stream volume add up as attenuation: half of 256 gives -1000 for each, so -2000
    // together.
    Stream_SetVolume(st, 128);
    AudioBuffer_GetVolume(Stream_GetBuffer(st), &mb);
    EXPECT_EQ(mb, -2000);
}

TEST_F(StreamTest, ArchiveStreamsItsFirstEntry)
{
    std::string wav = SoundTest_Wav16(1000, SoundTest_Ramp16(400));
    // The second entry is not a sound; silence right after frame 399 shows that nothing of it
    // follows the first.
    std::vector<uint8_t> img = BigWriter_Build({{"crowd.wav", wav}, {"later.wav", "zz"}}, 16);
    ASSERT_TRUE(TestWriteFile(tmp.File("crowd.big"), img.data(), img.size()));
    Stream *st = Stream_Open("crowd.big", 1.0f, 4, 0);
    ASSERT_NE(st, STREAM_NONE);
    Stream_Restart(st, 256, 64, 22050, nullptr, 0, nullptr, 0, 0);
    std::vector<uint8_t> ring = Ring(st);
    EXPECT_EQ(FrameAt(ring, 399), 399);
    EXPECT_EQ(FrameAt(ring, 400), 0);
}

} // namespace
