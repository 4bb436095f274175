// Sound streams opened from arbitrary files: the first byte chooses the name
// (a WAV file, or the speech archive whose entry is expanded from mu-law),
// the rest is the file. A stream that opens is played, looped and updated
// over a few frames on the null audio device, then closed; nothing may read
// outside the file or the ring, and every open stream is given back.
#include "Core/file/File.h"
#include "Core/sound/SndStream.h"
#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/audio/null/AudioNull.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string s_folder;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    static TestTempDir dir;
    s_folder = dir.path;
    OsClock_SetFake(1, 1000000, 1000000);
    AudioNull_SetDeviceCount(1);
    if (AudioDevice_SetBackend(AUDIO_BACKEND_NULL) != AUDIO_OK) abort();
    TestEngine_Start(64u << 20);
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    File_SetDataFolder(s_folder.c_str());
    System_SetFileRoot(FILE_ROOT_DATA);
    if (Sound_Init(nullptr) != 1) abort();
    SndStream_Init(nullptr);
    Stream_Init(nullptr);
}

void Frames(int count)
{
    for (int i = 0; i < count; i++) {
        OsClock_AdvanceFake(40000);
        Sound_Update();
        Stream_Update();
        SndStream_Update();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size < 1 || size > 1 << 18) return 0;
    const bool speech = data[0] & 1;
    const char *name = speech ? "audio\\speech_eng.big" : "stream.wav";
    std::string path = s_folder + (speech ? "/audio/speech_eng.big" : "/stream.wav");
    if (!TestWriteFile(path, data + 1, size - 1)) abort();
    float seconds = (data[0] & 2) ? 0.5f : 1.0f;
    Stream *stream = Stream_Open(name, seconds, 4, (data[0] >> 2) & 1);
    if (stream != STREAM_NONE) {
        if (Stream_GetBlockSize(stream) == 0 || Stream_GetBufferSize(stream) < Stream_GetBlockSize(stream)) abort();
        Stream_Play(stream, 0);
        Frames(6);
        // Segments anywhere, the odd one past the end of the data.
        StreamSegment segments[2] = {{(uint32_t)size / 3, (uint32_t)size / 2}, {0, 0xFFFFFFFFu}};
        Stream_Restart(stream, 200, 64, 22050, nullptr, 1, (data[0] & 8) ? segments : nullptr, (data[0] & 8) ? 2 : 0,
                       0);
        Frames(6);
        Stream_Stop(stream);
        Stream_Close(stream);
    }
    if (Stream_CountOpen() != 0) abort();
    return 0;
}
