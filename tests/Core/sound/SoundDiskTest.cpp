// End to end: a tone played through the SDL mixer into SDL's "disk" audio
// driver, which writes the mixed output to a file, as a listener would hear it.
#include "tests/Core/sound/SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Builds a mono 16-bit sine wave. 22050 Hz for 0.5 s gives 11025 frames, and the phase starts at
// 0, so the tone begins without a jump.
std::string ToneWav(uint32_t rate, double hz, double seconds, int amplitude)
{
    std::string data;
    uint32_t frames = (uint32_t)(rate * seconds);
    for (uint32_t i = 0; i < frames; i++)
        SoundTest_Put16(data, (uint16_t)(int16_t)std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
    return SoundTest_Wav16(rate, data);
}

TEST(SoundDisk, ToneReachesTheOutputAtItsLevelAndLength)
{
    TestTempDir tmp;
    std::string out = tmp.File("mix.raw");
    // Both variables must be set before Sound_Init opens the device, because SDL reads them when
    // its audio driver starts.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_SDL), AUDIO_OK);
    TestEngine_Start();
    ASSERT_EQ(Sound_Init(nullptr), 1);
    const AudioCaps *caps = Sound_GetCaps();
    ASSERT_NE(caps, nullptr);
    // Taken while the device is open. The file has no header, so this rate is what turns its frame
    // count into seconds.
    const uint32_t outRate = caps->outputRate;
    ASSERT_GT(outRate, 0u);

    // Half a second of 440 Hz at 22050 Hz, half of full scale.
    std::vector<uint8_t> img = SoundTest_Bytes(ToneWav(22050, 440.0, 0.5, 16384));
    SoundBank *bank = Sound_LoadBank(img.data(), (uint32_t)img.size(), nullptr, 0);
    ASSERT_NE(bank, SOUND_BANK_NONE);
    ASSERT_NE(Sound_PlaySample(bank, 0, 256, 64, 22050, nullptr, 0, 0), nullptr);
    auto start = std::chrono::steady_clock::now();
    // The SDL device plays in real time, so the test polls the clock. The 5 s limit keeps a voice
    // that never ends from hanging the run.
    while (Sound_CountPlaying() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Sound_Update();
    }
    EXPECT_EQ(Sound_CountPlaying(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // a little silence after it
    TestEngine_Stop(); // closes the device and its file
    unsetenv("SDL_DISKAUDIOFILE");
    // Puts SDL on its silent driver for tests that run later in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string raw = TestReadFile(out);
    ASSERT_GT(raw.size(), 4u);
    const int16_t *s = (const int16_t *)raw.data();
    // A frame is two 16-bit samples, left then right, so 4 bytes.
    size_t frames = raw.size() / 4;
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; i++) {
        // The threshold skips the silence around the tone. A 440 Hz sine of amplitude 16384 passes
        // 1000 within about 0.02 ms, so the measured length hardly suffers.
        if (std::abs(s[2 * i]) > 1000 || std::abs(s[2 * i + 1]) > 1000) {
            if (first == frames) first = i;
            last = i;
        }
    }
    ASSERT_LT(first, frames) << "nothing audible was written";
    double seconds = (double)(last - first + 1) / outRate;
    EXPECT_NEAR(seconds, 0.5, 0.01);

    double sumL = 0, sumR = 0;
    int crossings = 0;
    for (size_t i = first; i <= last; i++) {
        sumL += (double)s[2 * i] * s[2 * i];
        sumR += (double)s[2 * i + 1] * s[2 * i + 1];
        if (i > first && (s[2 * (i - 1)] < 0) != (s[2 * i] < 0)) crossings++;
    }
    size_t n = last - first + 1;
    double rmsL = std::sqrt(sumL / n), rmsR = std::sqrt(sumR / n);
    // The RMS of a sine is its peak over the square root of 2, here about 11585. Full volume and
    // centred pan must leave that level unchanged on both sides.
    const double expected = 16384.0 / std::sqrt(2.0);
    EXPECT_NEAR(rmsL, expected, expected * 0.05);
    EXPECT_NEAR(rmsR, expected, expected * 0.05); // centred: both sides alike
    // A sine changes sign twice per cycle: 440 crossings in 0.5 s are 880 a second, or 440 Hz.
    EXPECT_NEAR(crossings / seconds / 2.0, 440.0, 10.0);
}

} // namespace
