// The game audio started for a benchmark over the default data on the null
// backend, in match mode (banks and the match's streams), and stopped again.
// Header only: every source file in bench/ is a program of its own.
#pragma once
#include "BenchEngine.h"
#include "Core/sound/SndStream.h"
#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "Core/system/Timer.h"
#include "game/presentation/Audio.h"
#include "platform/audio/AudioDevice.h"

#include <filesystem>
#include <string>

// Starts the engine over the built data folder (kept in `folder`) and the
// audio in match mode; false when any step fails.
inline bool BenchAudio_Start(std::string *folder)
{
    *folder = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../bin/data").string();
    BenchEngineParams p;
    p.dataFolder = folder->c_str();
    p.arenaSize = 64u << 20;
    if (BenchEngine_Start(p) != 0) return false;
    AudioDevice_SetBackend(AUDIO_BACKEND_NULL);
    if (Sound_Init(nullptr) != 1) return false;
    SndStream_Init(nullptr);
    Stream_Init(nullptr);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    Timer_Init(&tp);
    Audio::Audio_Init();
    Audio_InitStreams();
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    return true;
}

inline void BenchAudio_Stop()
{
    Audio_StopAllVoices();
    Audio_ReleaseBanks();
    Audio_OpenMatchStream(AUDIO_STREAM_CLOSE);
    Audio_CloseChantIndex();
    Audio_DeInit();
    BenchEngine_Stop();
}
