// SDL2 output: our mixer runs in SDL's audio callback, holding the device
// lock only to copy and to move the buffers; everything else happens on the
// main thread.
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

SDL_AudioDeviceID s_device = 0;
// Whether this backend holds a reference on SDL's audio subsystem. Enumerate and Open may both ask
// for it, but it is started once and given back once in Close.
int s_subsystem = 0;
uint32_t s_rate = 0;
// Sized in Open before the device starts, so the callback never has to allocate.
std::vector<float> s_mix;

bool StartSubsystem()
{
    if (s_subsystem) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    s_subsystem = 1;
    return true;
}

void StopSubsystem()
{
    if (!s_subsystem) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_subsystem = 0;
}

void Callback(void *, Uint8 *stream, int len)
{
    int16_t *out = (int16_t *)stream;
    // A frame is two 16-bit samples, 4 bytes: a 4096-byte chunk holds 1024 frames.
    uint32_t frames = (uint32_t)len / 4;
    if (s_mix.size() < frames * 2) {
        // Only when SDL hands a larger chunk than it promised.
        std::memset(stream, 0, (size_t)len);
        return;
    }
    // AudioMixer_Render adds to what is there, so the last chunk would be heard again without
    // this.
    std::memset(s_mix.data(), 0, frames * 2 * sizeof(float));
    AudioMixer_Render(s_mix.data(), frames, s_rate);
    for (uint32_t i = 0; i < frames * 2; i++) {
        float v = s_mix[i] * 32767.0f;
        // Several loud buffers can sum past full scale: 1.5 becomes 49150.5 and is cut to 32767.
        // Converting a float outside the int16_t range is undefined.
        if (v > 32767.0f) v = 32767.0f;
        if (v < -32768.0f) v = -32768.0f;
        out[i] = (int16_t)v;
    }
}

int Enumerate(AudioEnumCallback callback, void *user)
{
    if (!StartSubsystem()) return AUDIO_ERR_NODRIVER;
    AudioDeviceInfo info;
    std::memset(&info, 0, sizeof info);
    // The first entry is the default device, with an all-zero guid. The named devices follow, so
    // SDL's device i is entry i + 1, the numbering Open expects.
    std::snprintf(info.description, sizeof info.description, "Primary Sound Driver");
    std::snprintf(info.module, sizeof info.module, "%s", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
    if (callback && !callback(&info, user)) return AUDIO_OK;
    int n = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < n; i++) {
        const char *name = SDL_GetAudioDeviceName(i, 0);
        std::memset(&info, 0, sizeof info);
        // A stable identity from the device's name.
        uint32_t h = 2166136261u;
        for (const char *c = name ? name : ""; *c; c++) h = (h ^ (uint8_t)*c) * 16777619u;
        std::memcpy(info.guid, &h, sizeof h);
        // Devices with the same name hash alike; the list position tells them apart.
        info.guid[4] = (uint8_t)(i + 1);
        std::snprintf(info.description, sizeof info.description, "%s", name ? name : "");
        std::snprintf(info.module, sizeof info.module, "%s", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
        if (callback && !callback(&info, user)) break;
    }
    return AUDIO_OK;
}

int Open(int index, uint32_t *outRate, uint32_t *outChannels)
{
    if (!StartSubsystem()) return AUDIO_ERR_NODRIVER;
    const char *name = nullptr;
    // Index 0 leaves the name null, which SDL takes as the default device.
    if (index > 0) {
        name = SDL_GetAudioDeviceName(index - 1, 0);
        if (!name) return AUDIO_ERR_NODRIVER;
    }
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // Only the rate may differ from the request. SDL converts format and channels itself, so
    // Callback can count on 16-bit stereo.
    s_device = SDL_OpenAudioDevice(name, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (s_device == 0) return AUDIO_ERR_NODRIVER;
    s_rate = (uint32_t)have.freq;
    // Room for the largest chunk SDL may ask for.
    s_mix.assign((size_t)(have.samples > 0 ? have.samples : 1024) * 2 * 4, 0.0f);
    *outRate = s_rate;
    *outChannels = 2;
    // SDL opens a device paused. Starting it last means the callback finds s_rate and s_mix ready.
    SDL_PauseAudioDevice(s_device, 0);
    return AUDIO_OK;
}

void Close()
{
    if (s_device) SDL_CloseAudioDevice(s_device);
    s_device = 0;
    StopSubsystem();
}

// Nothing to catch up: the mix in Callback moves the positions.
void Sync(AudioBuffer *) {}

const AudioBackendOps s_ops = {"sdl", Enumerate, Open, Close, Sync};

} // namespace

const AudioBackendOps *AudioSdl_GetOps() { return &s_ops; }
