// Fixtures for the sound tests: WAV images built in code and an engine with
// the file layer and the three sound modules on the null audio device, whose
// play positions move only when the fake clock is advanced.
#pragma once
#include "Core/file/File.h"
#include "Core/sound/SndStream.h"
#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "Core/system/Runtime.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/null/AudioNull.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void SoundTest_Put16(std::string &s, uint16_t v)
{
    s.push_back((char)(v & 0xFF));
    s.push_back((char)(v >> 8));
}

inline void SoundTest_Put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s.push_back((char)((v >> (8 * i)) & 0xFF));
}

inline std::string SoundTest_Chunk(const char *tag, const std::string &body)
{
    std::string c(tag, 4);
    SoundTest_Put32(c, (uint32_t)body.size());
    return c + body;
}

inline std::string SoundTest_Fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1)
{
    std::string f;
    uint16_t align = (uint16_t)(channels * bits / 8);
    SoundTest_Put16(f, tag);
    SoundTest_Put16(f, channels);
    SoundTest_Put32(f, rate);
    SoundTest_Put32(f, rate * align);
    SoundTest_Put16(f, align);
    SoundTest_Put16(f, bits);
    return SoundTest_Chunk("fmt ", f);
}

// A sampler chunk with `loops` loops, the first from `start` to `end` (frames, end inclusive).
inline std::string SoundTest_Smpl(uint32_t loops, uint32_t start, uint32_t end)
{
    std::string b;
    for (int i = 0; i < 7; i++) SoundTest_Put32(b, 0);
    SoundTest_Put32(b, loops); // body offset 28
    SoundTest_Put32(b, 0);
    for (uint32_t l = 0; l < (loops ? loops : 1); l++) {
        SoundTest_Put32(b, l); // id
        SoundTest_Put32(b, 0); // type
        SoundTest_Put32(b, start);
        SoundTest_Put32(b, end);
        SoundTest_Put32(b, 0);
        SoundTest_Put32(b, 0);
    }
    return SoundTest_Chunk("smpl", b);
}

inline std::string SoundTest_Riff(const std::string &chunks)
{
    std::string r("RIFF");
    SoundTest_Put32(r, (uint32_t)(chunks.size() + 4));
    return r + "WAVE" + chunks;
}

// Mono 16-bit samples numbered 0, 1, 2, ... so positions can be read back.
inline std::string SoundTest_Ramp16(uint32_t frames)
{
    std::string d;
    for (uint32_t i = 0; i < frames; i++) SoundTest_Put16(d, (uint16_t)i);
    return d;
}

inline std::string SoundTest_Wav16(uint32_t rate, const std::string &data, const std::string &extra = "")
{
    return SoundTest_Riff(SoundTest_Fmt(1, rate, 16) + SoundTest_Chunk("data", data) + extra);
}

inline std::vector<uint8_t> SoundTest_Bytes(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Every box answered Yes (run-time errors continue).
inline int SoundTest_YesSink(const char *, const char *, int) { return 6; }

class SoundFixture : public ::testing::Test {
protected:
    TestTempDir tmp;

    void SetUp() override
    {
        OsClock_SetFake(1, 1000000, 1000000);
        AudioNull_SetEnumerateFails(0);
        AudioNull_SetOpenFails(0);
        AudioNull_SetDeviceCount(1);
        AudioNull_SetEaxSupported(1);
        ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_NULL), AUDIO_OK);
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        File_SetDataFolder(tmp.path.c_str());
        if (!StartSound()) return;
        ASSERT_EQ(Sound_Init(nullptr), 1);
        SndStream_Init(nullptr);
        Stream_Init(nullptr);
    }

    void TearDown() override
    {
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        OsClock_SetFake(0);
    }

    virtual bool StartSound() { return true; }

    // Moves the clock by `ms` and runs one frame's sound updates.
    void Frame(uint32_t ms)
    {
        OsClock_AdvanceFake((uint64_t)ms * 1000);
        Sound_Update();
        Stream_Update();
        SndStream_Update();
    }

    void WriteData(const std::string &name, const std::string &bytes)
    {
        ASSERT_TRUE(TestWriteFile(tmp.File(name), bytes.data(), bytes.size()));
    }
};
