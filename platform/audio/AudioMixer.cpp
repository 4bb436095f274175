// Moving play positions and mixing buffers: shared by the SDL backend (from
// its audio callback) and the null backend (from the clock).
#include "platform/audio/AudioMixer.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Raises the notification of every offset that lies in (from, to], where
// both are unwrapped byte positions (to may run past the ring's end).
void RaiseCrossed(AudioBuffer *b, uint64_t from, uint64_t to)
{
    if (to <= from) return;
    for (int i = 0; i < b->notifyCount; i++) {
        uint64_t o = b->notify[i];
        uint64_t base = from - from % b->size;
        uint64_t at = base + o;
        if (at <= from) at += b->size;
        if (at <= to) {
            b->signalled = 1;
            return;
        }
    }
}

float Gain(int32_t millibels)
{
    if (millibels <= AUDIO_VOLUME_MIN) return 0.0f;
    return (float)std::pow(10.0, millibels / 2000.0);
}

// Distance attenuation and left/right placement of a 3D buffer from the listener.
void Place3D(const AudioListenerVectors &listener, const float *pos, float minDistance, float maxDistance,
             float *left, float *right)
{
    const float *at = listener.pos;
    float rel[3] = {pos[0] - at[0], pos[1] - at[1], pos[2] - at[2]};
    float d = std::sqrt(rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2]);
    float g = 1.0f;
    if (d > minDistance) g = minDistance / (d < maxDistance ? d : maxDistance);
    // Right = top x front in the left-handed listener frame.
    const float *t = listener.top, *f = listener.front;
    float r[3] = {t[1] * f[2] - t[2] * f[1], t[2] * f[0] - t[0] * f[2], t[0] * f[1] - t[1] * f[0]};
    float rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    float side = 0.0f;
    if (d > 1e-6f && rl > 1e-6f) side = (rel[0] * r[0] + rel[1] * r[1] + rel[2] * r[2]) / (d * rl);
    *left = g * (side > 0 ? 1.0f - side : 1.0f);
    *right = g * (side < 0 ? 1.0f + side : 1.0f);
}

} // namespace

void AudioMixer_StopBuffer(AudioBuffer *b)
{
    b->playing = 0;
    if (b->notifyOnStop) b->signalled = 1;
}

void AudioMixer_Move(AudioBuffer *b, uint64_t delta)
{
    if (!b->playing || delta == 0 || b->frameCount == 0) return;
    const uint64_t ring = (uint64_t)b->frameCount << 32;
    const uint64_t align = b->format.blockAlign;
    uint64_t start = b->position;
    uint64_t end = start + delta;
    uint64_t fromByte = (start >> 32) * align;
    if (!b->looping && end >= ring) {
        RaiseCrossed(b, fromByte, b->size);
        b->position = 0;
        AudioMixer_StopBuffer(b);
        return;
    }
    RaiseCrossed(b, fromByte, (end >> 32) * align);
    b->position = end % ring;
}

namespace {

// What the mix needs of one playing buffer, copied under the device lock so
// the mix itself runs without it.
struct Voice {
    uint32_t index;
    const uint8_t *data;
    AudioFormat format;
    uint32_t frameCount;
    int looping;
    uint64_t position;
    uint32_t frequency;
    uint32_t flags;
    int32_t volume, pan;
    float pos3d[3], minDistance, maxDistance;
    uint64_t moved;
};

std::vector<Voice> g_voices;
AudioListenerVectors g_listener;
// Held over the mix: freeing a buffer's samples waits for it.
std::mutex g_mixData;

float SampleOf(const Voice &v, uint32_t frame, int channel)
{
    uint32_t at = frame * v.format.blockAlign;
    if (v.format.channels == 2) at += channel * (v.format.bitsPerSample / 8);
    if (v.format.bitsPerSample == 8) return ((int)v.data[at] - 128) / 128.0f;
    int16_t x = (int16_t)LittleEndian_U16(v.data + at);
    return x / 32768.0f;
}

void MixVoice(Voice &v, float *out, uint32_t frames, uint32_t rate)
{
    float gl = Gain(v.volume), gr = gl;
    if (v.flags & AUDIO_BUF_CTRL3D) {
        float l, r;
        Place3D(g_listener, v.pos3d, v.minDistance, v.maxDistance, &l, &r);
        gl *= l;
        gr *= r;
    } else if (v.pan < 0) {
        gr *= Gain(v.pan);
    } else if (v.pan > 0) {
        gl *= Gain(-v.pan);
    }
    const uint64_t step = ((uint64_t)v.frequency << 32) / rate;
    const uint64_t ring = (uint64_t)v.frameCount << 32;
    uint64_t p = v.position, moved = 0;
    for (uint32_t f = 0; f < frames; f++) {
        if (!v.looping && p >= ring) break;
        uint32_t idx = (uint32_t)((p >> 32) % v.frameCount);
        uint32_t nxt = idx + 1;
        if (nxt >= v.frameCount) nxt = v.looping ? 0 : idx;
        float t = (float)(uint32_t)p / 4294967296.0f;
        float l = SampleOf(v, idx, 0) * (1 - t) + SampleOf(v, nxt, 0) * t;
        float r = l;
        if (v.format.channels == 2) r = SampleOf(v, idx, 1) * (1 - t) + SampleOf(v, nxt, 1) * t;
        if (v.flags & AUDIO_BUF_CTRL3D) l = r = (l + r) * 0.5f;
        out[2 * f] += l * gl;
        out[2 * f + 1] += r * gr;
        p += step;
        moved += step;
    }
    v.moved = moved;
}

} // namespace

void AudioMixer_Render(float *out, uint32_t frames, uint32_t rate)
{
    AudioState &s = AudioDevice_State();
    std::unique_lock<std::recursive_mutex> lk(s.lock);
    if (!s.open || rate == 0) return;
    // A short hold: copy what the mix reads, then let the main thread in.
    g_voices.clear();
    if (g_voices.capacity() < s.capacity) g_voices.reserve(s.capacity);
    for (uint32_t i = 0; i < s.capacity; i++) {
        const AudioBuffer *b = &s.buffers[i];
        if (!b->inUse || !b->playing || b->lost || b->frameCount == 0) continue;
        Voice v;
        v.index = i;
        v.data = b->data;
        v.format = b->format;
        v.frameCount = b->frameCount;
        v.looping = b->looping;
        v.position = b->position;
        v.frequency = b->frequency;
        v.flags = b->flags;
        v.volume = b->volume;
        v.pan = b->pan;
        std::memcpy(v.pos3d, b->pos3d, sizeof v.pos3d);
        v.minDistance = b->minDistance;
        v.maxDistance = b->maxDistance;
        v.moved = 0;
        g_voices.push_back(v);
    }
    g_listener = s.listener;
    uint32_t speaker = s.speaker;
    std::unique_lock<std::mutex> data(g_mixData);
    lk.unlock();

    for (Voice &v : g_voices) MixVoice(v, out, frames, rate);
    if (speaker == AUDIO_SPEAKER_MONO)
        for (uint32_t f = 0; f < frames; f++) out[2 * f] = out[2 * f + 1] = (out[2 * f] + out[2 * f + 1]) * 0.5f;

    data.unlock();
    lk.lock();
    // Move on only the buffers the main thread left as they were: one that
    // was stopped, restarted elsewhere or released meanwhile keeps its new state.
    if (!s.open) return;
    for (const Voice &v : g_voices) {
        if (v.index >= s.capacity) continue;
        AudioBuffer *b = &s.buffers[v.index];
        if (!b->inUse || !b->playing || b->lost || b->data != v.data || b->position != v.position ||
            b->looping != v.looping)
            continue;
        AudioMixer_Move(b, v.moved);
    }
}

void AudioMixer_WaitForMix()
{
    std::lock_guard<std::mutex> data(g_mixData);
}
