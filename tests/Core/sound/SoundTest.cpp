/*
 * Exercises the sound module from its plain conversions and WAV parser up to banks, voices,
 * deferred loads, lost buffers and start-up. Most tests build a wave or archive in memory, load it
 * as a bank, play a sample and step time with Frame. They then read the result from the audio
 * buffer or from two global callback logs. The waves are ramps in which each frame holds its own
 * index, so the content of a buffer shows which source frames lie where. At 1000 Hz one frame is 1
 * ms and 2 bytes, which ties Frame steps to byte positions.
 */
#include "tests/Core/sound/SoundTestSupport.h"
#include "tools/common/BigWriter.h"

#include "Core/file/BigFile.h"
#include "platform/os/OsMessageBox.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Fits voice handles alone, since the record is cast to SoundVoice without a look at the kind. A
// null handle gives a null buffer.
AudioBuffer *BufferOf(SoundHandle *h) { return h ? Sound_GetVoiceBuffer((SoundVoice *)h->record) : nullptr; }

// Copies a buffer's whole content. The lock starts at offset 0 and covers everything, so all bytes
// arrive in the first part and the second is ignored. The copy is made before the unlock, because
// the pointers are valid just while the lock is held.
std::vector<uint8_t> RingBytes(AudioBuffer *b)
{
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    EXPECT_EQ(AudioBuffer_Lock(b, 0, 0, &p1, &n1, &p2, &n2, 1), AUDIO_OK);
    std::vector<uint8_t> out((uint8_t *)p1, (uint8_t *)p1 + n1);
    AudioBuffer_Unlock(b);
    return out;
}

// Joins two little-endian bytes: 0x20 and 0x03 give 800. The result is unsigned, so tests of
// decoded audio cast it to int16_t to see negative samples.
uint16_t FrameAt(const std::vector<uint8_t> &ring, uint32_t frame)
{
    return (uint16_t)(ring[2 * frame] | (ring[2 * frame + 1] << 8));
}

// The position is in bytes, not frames: 50 ms into a 1000 Hz mono 16-bit sample it reads 100.
uint32_t PlayPosition(AudioBuffer *b)
{
    uint32_t play = 0;
    AudioBuffer_GetCurrentPosition(b, &play, nullptr);
    return play;
}

// Keeps the number of calls and the arguments of the latest one, so a test can prove both that a
// callback ran once and what it was told.
struct CallbackLog {
    int calls = 0;
    SoundHandle *handle = nullptr;
    int32_t first = 0, segment = 0;
};
// Two logs let a test that plays the same voice twice tell which play's callback ran.
CallbackLog g_logA, g_logB;

void LogA(int32_t a, SoundHandle *h, int32_t seg)
{
    g_logA.calls++;
    g_logA.first = a;
    g_logA.handle = h;
    g_logA.segment = seg;
}

void LogB(int32_t a, SoundHandle *h, int32_t seg)
{
    g_logB.calls++;
    g_logB.first = a;
    g_logB.handle = h;
    g_logB.segment = seg;
}

class SoundTest : public SoundFixture {
protected:
    // The logs are globals and outlive a test, so they are cleared before each one.
    void SetUp() override
    {
        g_logA = CallbackLog();
        g_logB = CallbackLog();
        SoundFixture::SetUp();
    }

    // A bank of one mono 16-bit ramp of `frames` frames at 1000 Hz (1 frame per ms).
    SoundBank *RampBank(uint32_t frames, const std::string &extra = "", int is3D = 0)
    {
        // The extra chunks, such as a sampler chunk with a loop, come after the data, where the
        // parser accepts them.
        std::vector<uint8_t> img = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(frames), extra));
        int32_t count = -1;
        // The image is destroyed when this helper returns, while tests go on playing and even
        // refilling from the bank. That works because loading takes a copy of the samples.
        SoundBank *bank = Sound_LoadBank(img.data(), (uint32_t)img.size(), &count, is3D);
        // The count starts at -1, so this also proves that the loader writes it in both cases: 0
        // on refusal, 1 for a single wave.
        EXPECT_EQ(count, bank == SOUND_BANK_NONE ? 0 : 1);
        return bank;
    }
};

// ---- conversions ---------------------------------------------------------------

TEST(SoundConversion, VolumeToMillibels)
{
    // Volume and master multiply, and each halving costs 1000 millibels: 1000 x log2(volume x
    // master / 65536). 128 at 256 is one half, so -1000. 100 at 256 gives -1356.14, cut to -1356.
    // Volume 1 gives exactly -8000, the floor that also stands in for the undefined logarithm of
    // 0.
    struct Case {
        int volume, master;
        int32_t mb;
    } cases[] = {
        {0, 256, -8000}, {1, 256, -8000}, {256, 256, 0}, {128, 256, -1000},
        {256, 128, -1000}, {64, 256, -2000}, {100, 256, -1356}, {256, 0, -8000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sound_VolumeToMillibels(c.volume, c.master), c.mb) << c.volume << " at " << c.master;
}

TEST(SoundConversion, PanToMillibels)
{
    // The same scale, counted from the nearer side, with 64 as centre. Pan 32 is half of 64, so
    // -1000; 96 is 32 from the right edge, so +1000. One step from an edge gives 6000, as
    // log2(1/64) is -6, and the edges themselves are set to 8000.
    struct Case {
        int pan;
        int32_t mb;
    } cases[] = {{0, -8000}, {32, -1000}, {64, 0}, {96, 1000}, {128, 8000}, {1, -6000}, {127, 6000}};
    for (const Case &c : cases) EXPECT_EQ(Sound_PanToMillibels(c.pan), c.mb) << c.pan;
}

// Cutting off the fraction must not lose a step. Volume 255 becomes -5.65, cut to -5, which
// converts back to about 255.1 and so to 255 again.
TEST(SoundConversion, BackFromMillibels)
{
    EXPECT_EQ(Sound_MillibelsToVolume(0), 256);
    EXPECT_EQ(Sound_MillibelsToVolume(-1000), 128);
    // Volumes 0 and 1 both map to -8000, and the way back picks 1. That is why the volume loop
    // below starts at 1.
    EXPECT_EQ(Sound_MillibelsToVolume(-8000), 1);
    EXPECT_EQ(Sound_MillibelsToPan(-8000), 0);
    EXPECT_EQ(Sound_MillibelsToPan(-1000), 32);
    EXPECT_EQ(Sound_MillibelsToPan(0), 64);
    EXPECT_EQ(Sound_MillibelsToPan(1000), 96);
    EXPECT_EQ(Sound_MillibelsToPan(8000), 128);
    // The truncated millibels still convert back to every volume and pan.
    for (int v = 1; v <= 256; v++) EXPECT_EQ(Sound_MillibelsToVolume(Sound_VolumeToMillibels(v, 256)), v) << v;
    // Pan can include both ends, because 0 and 1 map to different values, -8000 and -6000.
    for (int p = 0; p <= 128; p++) EXPECT_EQ(Sound_MillibelsToPan(Sound_PanToMillibels(p)), p) << p;
}

// Codes are stored inverted, with the top bit set for positive values. 0xF0 inverts to 0x0F:
// segment 0, step 15, so (15 x 8 + 132) - 132 = 120. 0x80 inverts to 0x7F: segment 7, step 15, so
// 252 x 128 - 132 = 32124. Zero has two codes, 0xFF and 0x7F.
TEST(SoundConversion, MulawDecodesTheG711Table)
{
    EXPECT_EQ(Sound_MulawToLinear(0xFF), 0);
    EXPECT_EQ(Sound_MulawToLinear(0x7F), 0);
    EXPECT_EQ(Sound_MulawToLinear(0x80), 32124);
    EXPECT_EQ(Sound_MulawToLinear(0x00), -32124);
    EXPECT_EQ(Sound_MulawToLinear(0xF0), 120);
    EXPECT_EQ(Sound_MulawToLinear(0x70), -120);
}

TEST(SoundResultName, NamesEveryResult)
{
    EXPECT_STREQ(Sound_GetResultName(AUDIO_OK), "DS_OK");
    EXPECT_STREQ(Sound_GetResultName(AUDIO_ERR_BUFFERLOST), "DSERR_BUFFERLOST");
    EXPECT_STREQ(Sound_GetResultName(AUDIO_ERR_UNINITIALIZED), "DSERR_UNINITIALIZED");
    // Codes without a name, negative or large, share one fallback text, so the caller always gets
    // a printable string.
    EXPECT_STREQ(Sound_GetResultName(-5), "GENERIC ERROR");
    EXPECT_STREQ(Sound_GetResultName(999), "GENERIC ERROR");
}

// ---- WAV parsing -------------------------------------------------------------------

TEST(SoundWav, RefusesBrokenImages)
{
    const std::string data = SoundTest_Ramp16(8);
    std::string shortData("data");
    // The header promises 1000 bytes while 8 frames, or 16 bytes, follow. Trusting it would read
    // far past the image.
    SoundTest_Put32(shortData, 1000); // claims more than follows
    shortData += data;
    // Two of the cases work on sizes. The short format chunk declares 15 bytes, one less than a
    // PCM format block needs. The cut one ends at byte 30, after the 12-byte RIFF header, the
    // 8-byte chunk header and 10 of the 16 format bytes.
    struct Case {
        const char *what;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"only RIFF", "RIFF"},
        {"not WAVE", "RIFF\x10\0\0\0WAVX" + SoundTest_Fmt(1, 1000, 16) + SoundTest_Chunk("data", data)},
        {"no fmt", SoundTest_Riff(SoundTest_Chunk("data", data))},
        {"fmt too short", SoundTest_Riff(std::string("fmt \x0f\0\0\0", 8) + std::string(16, '\x01') + SoundTest_Chunk("data", data))},
        {"not PCM", SoundTest_Riff(SoundTest_Fmt(1, 1000, 32, 3) + SoundTest_Chunk("data", data))},
        {"no data", SoundTest_Riff(SoundTest_Fmt(1, 1000, 16))},
        {"empty data", SoundTest_Riff(SoundTest_Fmt(1, 1000, 16) + SoundTest_Chunk("data", ""))},
        {"data size past the end", SoundTest_Riff(SoundTest_Fmt(1, 1000, 16) + shortData)},
        {"fmt cut short", SoundTest_Riff(SoundTest_Fmt(1, 1000, 16)).substr(0, 30)},
    };
    for (const Case &c : cases) {
        SoundWavInfo info;
        // Any nonzero answer counts as a refusal; the case name is printed because the loop shares
        // this one check.
        EXPECT_NE(Sound_ParseWav((const uint8_t *)c.image.data(), (uint32_t)c.image.size(), &info), 0) << c.what;
    }
}

TEST(SoundWav, ReadsFormatDataAndOneLoop)
{
    std::string img = SoundTest_Wav16(22050, SoundTest_Ramp16(100), SoundTest_Smpl(1, 10, 49));
    SoundWavInfo info;
    ASSERT_EQ(Sound_ParseWav((const uint8_t *)img.data(), (uint32_t)img.size(), &info), 0);
    EXPECT_EQ(info.format.samplesPerSec, 22050u);
    EXPECT_EQ(info.format.blockAlign, 2);
    EXPECT_EQ(info.dataSize, 200u);
    EXPECT_EQ(info.hasLoop, 1);
    // The parser turns frames into bytes, 10 x 2 = 20. The chunk names the last frame that is
    // played, while loopEnd points just behind it, hence the extra frame in the value below.
    EXPECT_EQ(info.loopStart, 20u);
    EXPECT_EQ(info.loopEnd, 100u); // (49 + 1) x 2

    // An end past the data is held at the data's size.
    img = SoundTest_Wav16(22050, SoundTest_Ramp16(100), SoundTest_Smpl(1, 10, 5000));
    // Unclamped, the end would be (5000 + 1) x 2 = 10002 in a sample of 200 bytes.
    ASSERT_EQ(Sound_ParseWav((const uint8_t *)img.data(), (uint32_t)img.size(), &info), 0);
    EXPECT_EQ(info.loopEnd, 200u);

    // Two loops, or a sampler chunk before the data, give no loop.
    img = SoundTest_Wav16(22050, SoundTest_Ramp16(100), SoundTest_Smpl(2, 10, 49));
    ASSERT_EQ(Sound_ParseWav((const uint8_t *)img.data(), (uint32_t)img.size(), &info), 0);
    EXPECT_EQ(info.hasLoop, 0);
    img = SoundTest_Riff(SoundTest_Fmt(1, 22050, 16) + SoundTest_Smpl(1, 10, 49) + SoundTest_Chunk("data", SoundTest_Ramp16(100)));
    ASSERT_EQ(Sound_ParseWav((const uint8_t *)img.data(), (uint32_t)img.size(), &info), 0);
    EXPECT_EQ(info.hasLoop, 0);
    // A sampler chunk cut short is not read past the image.
    img = SoundTest_Wav16(22050, SoundTest_Ramp16(100), SoundTest_Smpl(1, 10, 49).substr(0, 40));
    // A sampler chunk with one loop takes 8 + 36 + 24 = 68 bytes. Cut at 40, it ends before the
    // loop record. The sample still loads, just without a loop.
    ASSERT_EQ(Sound_ParseWav((const uint8_t *)img.data(), (uint32_t)img.size(), &info), 0);
    EXPECT_EQ(info.hasLoop, 0);
}

// ---- banks -------------------------------------------------------------------------

TEST_F(SoundTest, ArchiveEntriesByExtension)
{
    // The entry's extension decides how its bytes are read, whatever its case. A wave brings its
    // own rate, while mu-law bytes have no header and take their rate from the name.
    std::string wav = SoundTest_Wav16(1000, SoundTest_Ramp16(10));
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    std::string mulaw("\xFF\x80\x00\xF0", 4);
    std::vector<uint8_t> img = BigWriter_Build({{"kick.WAV", wav}, {"crowd.mu2", mulaw}});
    int32_t count = 0;
    SoundBank *bank = Sound_LoadBank(img.data(), (uint32_t)img.size(), &count, 0);
    ASSERT_NE(bank, SOUND_BANK_NONE);
    EXPECT_EQ(count, 2);

    AudioBuffer *b0 = BufferOf(Sound_GetSampleHandle(bank, 0));
    uint32_t hz = 0;
    AudioBuffer_GetFrequency(b0, &hz);
    EXPECT_EQ(hz, 1000u);
    // 10 mono frames of 2 bytes.
    EXPECT_EQ(RingBytes(b0).size(), 20u);

    AudioBuffer *b1 = BufferOf(Sound_GetSampleHandle(bank, 1));
    AudioBuffer_GetFrequency(b1, &hz);
    EXPECT_EQ(hz, 22050u);
    std::vector<uint8_t> ring = RingBytes(b1);
    ASSERT_EQ(ring.size(), 2 * mulaw.size()); // one 16-bit sample per byte
    EXPECT_EQ((int16_t)FrameAt(ring, 0), 0);
    EXPECT_EQ((int16_t)FrameAt(ring, 1), 32124);
    EXPECT_EQ((int16_t)FrameAt(ring, 2), -32124);
    EXPECT_EQ((int16_t)FrameAt(ring, 3), 120);
}

TEST_F(SoundTest, MulawRateFromTheNamesExtension)
{
    // The digit at the end of the extension picks the rate. The text after the last dot counts, so
    // a.b.ul4 is a ul4 entry. An unknown digit, a missing digit or a missing extension refuses the
    // bank.
    struct Case {
        const char *name;
        uint32_t rate; // 0: the bank is refused
    } cases[] = {{"a.ul1", 11000}, {"a.ul2", 22050}, {"a.ul3", 32000}, {"a.ul4", 44100},
                 {"a.b.ul4", 44100}, {"a.ul9", 0}, {"a.u", 0}, {"noext", 0}};
    for (const Case &c : cases) {
        std::vector<uint8_t> img = BigWriter_Build({{c.name, std::string(16, '\xFF')}});
        SoundBank *bank = Sound_LoadBank(img.data(), (uint32_t)img.size(), nullptr, 0);
        if (c.rate == 0) {
            EXPECT_EQ(bank, SOUND_BANK_NONE) << c.name;
            continue;
        }
        ASSERT_NE(bank, SOUND_BANK_NONE) << c.name;
        uint32_t hz = 0;
        AudioBuffer_GetFrequency(BufferOf(Sound_GetSampleHandle(bank, 0)), &hz);
        EXPECT_EQ(hz, c.rate) << c.name;
        // Unloading takes the address of the caller's pointer and resets it, so the freed bank is
        // not used by mistake.
        Sound_UnloadBank(&bank);
        EXPECT_EQ(bank, SOUND_BANK_NONE);
    }
}

TEST_F(SoundTest, SingleWavAndUnknownImages)
{
    std::vector<uint8_t> wav = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(10)));
    int32_t count = -1;
    SoundBank *bank = Sound_LoadBank(wav.data(), (uint32_t)wav.size(), &count, 0);
    ASSERT_NE(bank, SOUND_BANK_NONE);
    EXPECT_EQ(count, 1);

    std::string junk = "JUNKJUNKJUNK";
    // Set back to -1 so the 0 below must come from the refused load.
    count = -1;
    EXPECT_EQ(Sound_LoadBank(junk.data(), (uint32_t)junk.size(), &count, 0), SOUND_BANK_NONE);
    EXPECT_EQ(count, 0);

    // One broken entry refuses the whole bank.
    std::vector<uint8_t> img = BigWriter_Build({{"ok.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(10))},
                                                {"bad.wav", SoundTest_Wav16(1000, "")}});
    count = -1;
    // The good entry comes first, so the loader has to give up a bank that it has already begun to
    // fill.
    EXPECT_EQ(Sound_LoadBank(img.data(), (uint32_t)img.size(), &count, 0), SOUND_BANK_NONE);
    EXPECT_EQ(count, 0);
}

TEST_F(SoundTest, FullPoolRefusesBanks)
{
    // The fixture has already started sound with its own settings. The bank limit is given at
    // Sound_Init, so the engine is restarted and the file system set up again before sound.
    TestEngine_Stop();
    TestEngine_Start();
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    SoundParams p;
    Sound_GetDefaults(&p);
    p.maxBanks = 2;
    ASSERT_EQ(Sound_Init(&p), 1);
    std::vector<uint8_t> wav = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(10)));
    SoundBank *a = Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0);
    SoundBank *b = Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0);
    EXPECT_NE(a, SOUND_BANK_NONE);
    EXPECT_NE(b, SOUND_BANK_NONE);
    EXPECT_EQ(Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0), SOUND_BANK_NONE);
    // Unloading returns the slot to the pool, so the next load succeeds.
    Sound_UnloadBank(&a);
    EXPECT_NE(Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0), SOUND_BANK_NONE);
}

TEST_F(SoundTest, BankFromSamplesSharesTheData)
{
    std::vector<uint8_t> img = BigWriter_Build({{"a.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(10))},
                                                {"b.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(20))}});
    SoundBank *src = Sound_LoadBank(img.data(), (uint32_t)img.size(), nullptr, 0);
    ASSERT_NE(src, SOUND_BANK_NONE);
    // Index -1 takes all samples of a bank. The two of src plus sample 1 once more make 3, with
    // b.wav at both index 1 and index 2.
    SoundSampleRef all[] = {{src, -1}, {src, 1}};
    SoundBank *copy = Sound_CreateBankFromSamples(all, 2);
    ASSERT_NE(copy, SOUND_BANK_NONE);
    EXPECT_EQ(Sound_GetSampleCount(copy), 3);
    // From here the copy has to keep the samples alive by itself. Index 2 is b.wav, 20 frames or
    // 40 bytes, and its last frame still holds 19.
    Sound_UnloadBank(&src);
    // The copy still holds the data after its source is gone.
    std::vector<uint8_t> ring = RingBytes(BufferOf(Sound_GetSampleHandle(copy, 2)));
    ASSERT_EQ(ring.size(), 40u);
    EXPECT_EQ(FrameAt(ring, 19), 19);
    EXPECT_NE(Sound_PlaySampleDefault(copy, 2), nullptr);

    // The copy's indices run from 0 to 2, so 3 is the first one out of range.
    SoundSampleRef bad[] = {{copy, 3}};
    EXPECT_EQ(Sound_CreateBankFromSamples(bad, 1), SOUND_BANK_NONE);
    SoundSampleRef none[] = {{SOUND_BANK_NONE, -1}};
    EXPECT_EQ(Sound_CreateBankFromSamples(none, 1), SOUND_BANK_NONE);
}

// ---- playing ---------------------------------------------------------------------

TEST_F(SoundTest, PlayAppliesVolumePanAndFrequency)
{
    SoundBank *bank = RampBank(100);
    // Values that differ from the defaults: half volume, a pan to the right of centre, and 2000 Hz
    // in place of the wave's own 1000.
    SoundHandle *h = Sound_PlaySample(bank, 0, 128, 96, 2000, nullptr, 0, 0);
    ASSERT_NE(h, nullptr);
    AudioBuffer *b = BufferOf(h);
    int32_t mb = 0;
    AudioBuffer_GetVolume(b, &mb);
    EXPECT_EQ(mb, -1000);
    AudioBuffer_GetPan(b, &mb);
    EXPECT_EQ(mb, 1000);
    uint32_t hz = 0;
    AudioBuffer_GetFrequency(b, &hz);
    EXPECT_EQ(hz, 2000u);
    EXPECT_EQ(Sound_CountPlaying(), 1);

    // The bank has one sample, so both 1 and -1 are out of range. A null bank and the
    // SOUND_BANK_NONE marker are different values, and both must be refused.
    EXPECT_EQ(Sound_PlaySample(bank, 1, 256, 64, 1000, nullptr, 0, 0), nullptr);
    EXPECT_EQ(Sound_PlaySample(bank, -1, 256, 64, 1000, nullptr, 0, 0), nullptr);
    EXPECT_EQ(Sound_PlaySample(nullptr, 0, 256, 64, 1000, nullptr, 0, 0), nullptr);
    EXPECT_EQ(Sound_PlaySample(SOUND_BANK_NONE, 0, 256, 64, 1000, nullptr, 0, 0), nullptr);
}

TEST_F(SoundTest, MasterVolumeReappliesToPlayingVoices)
{
    // Two samples are needed: one to play, and one left idle to show that it is not touched.
    std::vector<uint8_t> img = BigWriter_Build({{"a.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(500))},
                                                {"b.wav", SoundTest_Wav16(1000, SoundTest_Ramp16(500))}});
    SoundBank *bank = Sound_LoadBank(img.data(), (uint32_t)img.size(), nullptr, 0);
    // Set before the play, so the first reading shows that starting a voice already includes the
    // master: 256 at 128 gives -1000. Halving the master again while it plays gives -2000.
    Sound_SetMasterVolume(128);
    EXPECT_EQ(Sound_GetMasterVolume(), 128);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, nullptr, 0, 0);
    AudioBuffer *b = BufferOf(h);
    AudioBuffer *idle = BufferOf(Sound_GetSampleHandle(bank, 1));
    int32_t mb = 0;
    AudioBuffer_GetVolume(b, &mb);
    EXPECT_EQ(mb, -1000);
    Sound_SetMasterVolume(64);
    AudioBuffer_GetVolume(b, &mb);
    EXPECT_EQ(mb, -2000);
    AudioBuffer_GetVolume(idle, &mb);
    EXPECT_EQ(mb, 0); // never played: left alone
}

TEST_F(SoundTest, EndCallbackAfterTheLastFrame)
{
    SoundBank *bank = RampBank(100); // 100 ms at 1000 Hz
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    // At 60 ms the 100 ms sample is still running; the second step takes it to 120 ms and past its
    // end.
    Frame(60);
    EXPECT_EQ(g_logA.calls, 0);
    EXPECT_EQ(Sound_GetVoiceState((SoundVoice *)h->record), 1);
    Frame(60);
    EXPECT_EQ(g_logA.calls, 1);
    // A plain end passes -1 both as the first argument and as the segment.
    EXPECT_EQ(g_logA.first, -1);
    EXPECT_EQ(g_logA.handle, h);
    EXPECT_EQ(g_logA.segment, -1);
    EXPECT_EQ(Sound_CountPlaying(), 0);
    // The voice stays ended, and later updates must not report it again.
    Frame(200);
    EXPECT_EQ(g_logA.calls, 1);
}

TEST_F(SoundTest, PlayingAPlayingVoiceRestartsIt)
{
    SoundBank *bank = RampBank(100);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    Frame(50);
    EXPECT_EQ(PlayPosition(BufferOf(h)), 100u);
    // The same sample gives the same voice, hence the same handle. The start offset of 20 is in
    // bytes, so play resumes at frame 10 and 90 ms remain. The new callback replaces the old one.
    EXPECT_EQ(Sound_PlaySample(bank, 0, 256, 64, 1000, LogB, 20, 0), h);
    EXPECT_EQ(PlayPosition(BufferOf(h)), 20u);
    // The stop of the first play is not taken for the end of the second.
    Frame(10);
    EXPECT_EQ(g_logA.calls + g_logB.calls, 0);
    // 110 ms after the restart, beyond the remaining 90. Just the second play's callback has run.
    Frame(100);
    EXPECT_EQ(g_logA.calls, 0);
    EXPECT_EQ(g_logB.calls, 1);
}

TEST_F(SoundTest, StoppedVoiceDropsItsCallback)
{
    SoundBank *bank = RampBank(100);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    Frame(20);
    Sound_StopSample((SoundVoice *)h->record);
    EXPECT_EQ(Sound_CountPlaying(), 0);
    // Well past the natural end at 100 ms. A stop by the caller is not an end, so nothing is
    // reported.
    Frame(200);
    EXPECT_EQ(g_logA.calls, 0);
}

TEST_F(SoundTest, PauseAndResume)
{
    SoundBank *bank = RampBank(100);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    Frame(40);
    Sound_PauseAll();
    // State 2 is paused, as against 1 for playing. A paused voice still counts as playing, so its
    // slot is not taken for finished.
    EXPECT_EQ(Sound_GetVoiceState((SoundVoice *)h->record), 2);
    EXPECT_EQ(Sound_CountPlaying(), 1);
    Frame(500);
    EXPECT_EQ(g_logA.calls, 0);
    // Still at 40 frames, or 80 bytes, after half a second of pause.
    EXPECT_EQ(PlayPosition(BufferOf(h)), 80u);
    Sound_ResumeAll();
    // Brings the played time to 80 ms, short of the end; the next step makes it 120 ms and the
    // callback runs.
    Frame(40);
    EXPECT_EQ(g_logA.calls, 0);
    Frame(40);
    EXPECT_EQ(g_logA.calls, 1);
}

TEST_F(SoundTest, LoopFromTheStartLoopsAtOnce)
{
    // The loop spans the whole sample, frames 0 to 99, so there is no intro and the buffer can
    // loop from the first play.
    SoundBank *bank = RampBank(100, SoundTest_Smpl(1, 0, 99));
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, nullptr, 0, 0);
    AudioBuffer *b = BufferOf(h);
    EXPECT_EQ(RingBytes(b).size(), 200u);
    EXPECT_EQ(SndStream_IsLooping(h), 1);
    // 250 ms are two full rounds and 50 frames, which is byte 100.
    Frame(250);
    EXPECT_EQ(Sound_CountPlaying(), 1);
    EXPECT_EQ(PlayPosition(b), 100u); // 250 frames into a ring of 100
}

TEST_F(SoundTest, LoopWithIntroRewritesTheRing)
{
    // Frames 0..99 intro, loop 100..899, then 100 frames never played.
    SoundBank *bank = RampBank(1000, SoundTest_Smpl(1, 100, 899));
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    AudioBuffer *b = BufferOf(h);
    std::vector<uint8_t> ring = RingBytes(b);
    // The buffer has the loop's length, not the sample's. It first holds frames 0 to 799, that is
    // the intro and the loop without its last 100 frames.
    ASSERT_EQ(ring.size(), 1600u); // the loop's 800 frames
    EXPECT_EQ(FrameAt(ring, 0), 0);
    EXPECT_EQ(FrameAt(ring, 799), 799);
    Frame(50);
    EXPECT_EQ(g_logA.calls, 0);
    // The rewrite has to wait until the intro has been heard and be done before play comes round
    // at frame 800. At 150 ms play is between the two.
    Frame(100); // past the loop start
    ring = RingBytes(b);
    // The intro's place now holds the loop's tail: 100..799 then 800..899 then round.
    EXPECT_EQ(FrameAt(ring, 0), 800);
    EXPECT_EQ(FrameAt(ring, 99), 899);
    EXPECT_EQ(FrameAt(ring, 100), 100);
    EXPECT_EQ(FrameAt(ring, 799), 799);
    EXPECT_EQ(g_logA.calls, 1); // a looped sample reports reaching its loop
    // More than two further rounds: the voice keeps sounding, and passing the loop start again
    // does not repeat the callback.
    Frame(2000);
    EXPECT_EQ(Sound_CountPlaying(), 1);
    EXPECT_EQ(g_logA.calls, 1);

    // Stopping puts the intro back for the next play.
    SoundHandle *copy = h;
    EXPECT_EQ(SndStream_Stop(&copy), 1);
    EXPECT_EQ(FrameAt(RingBytes(b), 0), 0);
}

TEST_F(SoundTest, IntroLongerThanTheLoopPlaysOnce)
{
    // The intro would not fit in front of a ring of the loop's length.
    SoundBank *bank = RampBank(1000, SoundTest_Smpl(1, 600, 899));
    // The loop is 300 frames long and the intro 600. The loader accepts the sample and drops the
    // loop, so the buffer holds all 1000 frames, 2000 bytes, and ends like any other.
    ASSERT_NE(bank, SOUND_BANK_NONE);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, LogA, 0, 0);
    EXPECT_EQ(SndStream_IsLooping(h), 0);
    EXPECT_EQ(RingBytes(BufferOf(h)).size(), 2000u);
    Frame(1100);
    EXPECT_EQ(g_logA.calls, 1);
    EXPECT_EQ(Sound_CountPlaying(), 0);
}

// ---- deferred loads -------------------------------------------------------------

SoundBank *g_deferredBank = nullptr;
void *g_deferredImage = nullptr;
int g_deferredCalls = 0;
// Stores what the module hands over, so the test can compare it after Sound_Update.
void OnDeferred(SoundBank *bank, void *image)
{
    g_deferredBank = bank;
    g_deferredImage = image;
    g_deferredCalls++;
}

// The bank is loaded and counted at once; just the callback waits for Sound_Update. One load can
// be pending at a time, so a second one is refused without touching its count, and accepted again
// after the callback has run.
TEST_F(SoundTest, DeferredLoadCallsBackAtTheNextUpdate)
{
    g_deferredCalls = 0;
    std::vector<uint8_t> wav = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(10)));
    std::vector<uint8_t> other = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(20)));
    int32_t count = -1;
    EXPECT_EQ(Sound_LoadBankDeferred(wav.data(), (uint32_t)wav.size(), &count, OnDeferred, 0), 1);
    EXPECT_EQ(count, 1);
    int32_t count2 = -7;
    EXPECT_EQ(Sound_LoadBankDeferred(other.data(), (uint32_t)other.size(), &count2, OnDeferred, 0), 0);
    EXPECT_EQ(count2, -7); // nothing loaded
    EXPECT_EQ(g_deferredCalls, 0);
    Sound_Update();
    EXPECT_EQ(g_deferredCalls, 1);
    // The callback gets the caller's own image pointer back, not a copy.
    EXPECT_EQ(g_deferredImage, wav.data());
    ASSERT_NE(g_deferredBank, SOUND_BANK_NONE);
    EXPECT_EQ(Sound_GetSampleCount(g_deferredBank), 1);
    Sound_Update();
    EXPECT_EQ(g_deferredCalls, 1);
    EXPECT_EQ(Sound_LoadBankDeferred(other.data(), (uint32_t)other.size(), &count2, OnDeferred, 0), 1);
}

// ---- lost buffers -----------------------------------------------------------------

TEST_F(SoundTest, LostBufferIsRestoredAndRefilled)
{
    SoundBank *bank = RampBank(100);
    SoundHandle *h = Sound_PlaySample(bank, 0, 256, 64, 1000, nullptr, 0, 0);
    AudioBuffer *b = BufferOf(h);
    // The buffer refuses three restores and accepts the fourth, which is the difference of 4
    // checked below.
    AudioNull_LoseBuffer(b, 3);
    int before = AudioNull_GetRestoreCalls(b);
    EXPECT_EQ(Sound_PlaySample(bank, 0, 256, 64, 1000, nullptr, 0, 0), h);
    EXPECT_EQ(AudioNull_GetRestoreCalls(b) - before, 4);
    // A restored buffer has no defined content, so the play must also have written the samples
    // again.
    std::vector<uint8_t> ring = RingBytes(b);
    EXPECT_EQ(FrameAt(ring, 0), 0);
    EXPECT_EQ(FrameAt(ring, 99), 99);
    EXPECT_EQ(Sound_CountPlaying(), 1);
}

TEST_F(SoundTest, BufferThatStaysLostIsGivenUp)
{
    SoundBank *bank = RampBank(100);
    AudioBuffer *b = BufferOf(Sound_GetSampleHandle(bank, 0));
    // With -1 no restore ever succeeds. The attempts must stop at SOUND_RESTORE_ATTEMPTS, or the
    // play would loop for good.
    AudioNull_LoseBuffer(b, -1);
    int before = AudioNull_GetRestoreCalls(b);
    EXPECT_EQ(Sound_PlaySample(bank, 0, 256, 64, 1000, nullptr, 0, 0), nullptr);
    EXPECT_EQ(AudioNull_GetRestoreCalls(b) - before, SOUND_RESTORE_ATTEMPTS);
    EXPECT_EQ(Sound_CountPlaying(), 0);
}

// ---- start-up ------------------------------------------------------------------

std::string g_boxText;
// Takes the place of the message box, so no test waits for a user: it keeps the text and answers
// yes.
int RecordYes(const char *text, const char *, int)
{
    g_boxText = text;
    return OSBOX_ANSWER_YES;
}

class SoundStartTest : public SoundFixture {
protected:
    // Keeps the fixture from starting sound, so that a test can first change the null device and
    // then call Sound_Init itself.
    bool StartSound() override { return false; }
    // These settings belong to the process, not to the fixture, so they are put back before the
    // next test starts its device.
    void TearDown() override
    {
        OsMessageBox_SetSink(nullptr);
        AudioNull_SetEnumerateFails(0);
        AudioNull_SetOpenFails(0);
        AudioNull_SetDeviceCount(1);
        SoundFixture::TearDown();
    }
};

TEST_F(SoundStartTest, NoDeviceListAsksToContinue)
{
    g_boxText.clear();
    OsMessageBox_SetSink(RecordYes);
    AudioNull_SetEnumerateFails(1);
    // Answering yes means going on without sound, so the result is still 0.
    EXPECT_EQ(Sound_Init(nullptr), 0);
    EXPECT_EQ(g_boxText, "Sound_Initialise() : Can't detect sound hardware. Continue?");
    EXPECT_EQ(Sound_IsReady(), 0);
    // Without sound every call is harmless.
    std::vector<uint8_t> wav = SoundTest_Bytes(SoundTest_Wav16(1000, SoundTest_Ramp16(10)));
    EXPECT_EQ(Sound_LoadBank(wav.data(), (uint32_t)wav.size(), nullptr, 0), SOUND_BANK_NONE);
    Sound_Update();
    Sound_StopAll();
}

TEST_F(SoundStartTest, DeviceThatWillNotOpenLeavesSoundOff)
{
    g_boxText.clear();
    OsMessageBox_SetSink(RecordYes);
    AudioNull_SetOpenFails(1);
    EXPECT_EQ(Sound_Init(nullptr), 0);
    // Unlike a failed device search, a device that will not open brings up no question.
    EXPECT_TRUE(g_boxText.empty());
    EXPECT_EQ(AudioDevice_IsOpen(), 0);
}

TEST_F(SoundStartTest, KeepsAtMostFourDevices)
{
    AudioNull_SetDeviceCount(6);
    ASSERT_EQ(Sound_Init(nullptr), 1);
    EXPECT_EQ(Sound_GetDeviceCount(), 4);
    ASSERT_NE(Sound_GetDeviceInfo(0), nullptr);
    EXPECT_STREQ(Sound_GetDeviceInfo(0)->description, "Null audio device");
    // Four devices are kept, indices 0 to 3, so index 4 has no entry even though the driver
    // reported six.
    EXPECT_EQ(Sound_GetDeviceInfo(4), nullptr);
    EXPECT_EQ(Sound_IsEaxAvailable(), 1);
    // The listener received the start-up reverb block.
    AudioEaxListener l;
    ASSERT_EQ(AudioListener_GetEax(&l), AUDIO_OK);
    EXPECT_EQ(l.environment, 26u);
    EXPECT_EQ(l.room, -10000);
}

TEST_F(SoundStartTest, NoReverbWithoutSupport)
{
    AudioNull_SetEaxSupported(0);
    // Missing reverb support does not stop sound from starting; it just turns the reverb off.
    ASSERT_EQ(Sound_Init(nullptr), 1);
    EXPECT_EQ(Sound_IsEaxAvailable(), 0);
}

} // namespace

namespace {

// The default sound archive's members are sample banks that load as the
// game loads them, each with one sample per sound of its bank, and the
// crowd loops loop.
TEST_F(SoundTest, DefaultDataBanksLoad)
{
    std::string res = TestReadFile(TestPaths_BuildFile("bin/data/audio/snd_res.big"));
    ASSERT_FALSE(res.empty()) << "the build makes bin/data/audio/snd_res.big";
    // Members in archive order: crowd, splash, effects, menu, splash.
    const int32_t samples[] = {50, 1, 26, 9, 1};
    ASSERT_EQ(BigFile_MemGetCount(res.data(), (uint32_t)res.size()), 5u);
    for (int32_t m = 0; m < 5; m++) {
        void *member = BigFile_MemGetData(res.data(), (uint32_t)res.size(), m);
        uint32_t size = BigFile_MemGetSize(res.data(), (uint32_t)res.size(), m);
        ASSERT_NE(member, nullptr) << m;
        // Gives the loader a buffer of its own, so the archive text is not touched.
        std::vector<uint8_t> copy((uint8_t *)member, (uint8_t *)member + size);
        int32_t count = 0;
        SoundBank *bank = Sound_LoadBank(copy.data(), size, &count, 0);
        ASSERT_NE(bank, SOUND_BANK_NONE) << m;
        EXPECT_EQ(count, samples[m]) << m;
        for (int32_t i = 0; i < count; i++) EXPECT_NE(Sound_PlaySampleDefault(bank, i), nullptr) << m << " " << i;
        if (m == 0) {
            // Sample 0 of the first member, the crowd, must come out as a loop. Its second play
            // restarts the voice started just above.
            EXPECT_EQ(SndStream_IsLooping(Sound_PlaySampleDefault(bank, 0)), 1);
        }
        // Each bank goes before the next is loaded, so the five members never need to fit into the
        // pool together.
        Sound_UnloadBank(&bank);
    }
}

} // namespace
