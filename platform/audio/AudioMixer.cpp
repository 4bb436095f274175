// Moving play positions and mixing buffers: shared by the SDL backend (from
// its audio callback) and the null backend (from the clock).
#include "platform/audio/AudioInternal.h"
#include "platform/os/LittleEndian.h"

#include <cmath>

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

float SampleAt(const AudioBuffer *b, uint32_t frame, int channel)
{
    uint32_t at = frame * b->format.blockAlign;
    if (b->format.channels == 2) at += channel * (b->format.bitsPerSample / 8);
    if (b->format.bitsPerSample == 8) return ((int)b->data[at] - 128) / 128.0f;
    int16_t v = (int16_t)LittleEndian_U16(b->data + at);
    return v / 32768.0f;
}

// Distance attenuation and left/right placement of a 3D buffer from the listener.
void Place3D(const AudioState &s, const AudioBuffer *b, float *left, float *right)
{
    const float *at = s.listener.pos;
    float rel[3] = {b->pos3d[0] - at[0], b->pos3d[1] - at[1], b->pos3d[2] - at[2]};
    float d = std::sqrt(rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2]);
    float g = 1.0f;
    if (d > b->minDistance) g = b->minDistance / (d < b->maxDistance ? d : b->maxDistance);
    // Right = top x front in the left-handed listener frame.
    const float *t = s.listener.top, *f = s.listener.front;
    float r[3] = {t[1] * f[2] - t[2] * f[1], t[2] * f[0] - t[0] * f[2], t[0] * f[1] - t[1] * f[0]};
    float rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    float side = 0.0f;
    if (d > 1e-6f && rl > 1e-6f) side = (rel[0] * r[0] + rel[1] * r[1] + rel[2] * r[2]) / (d * rl);
    *left = g * (side > 0 ? 1.0f - side : 1.0f);
    *right = g * (side < 0 ? 1.0f + side : 1.0f);
}

} // namespace

void AudioMix_StopBuffer(AudioBuffer *b)
{
    b->playing = 0;
    if (b->notifyOnStop) b->signalled = 1;
}

void AudioMix_Move(AudioBuffer *b, uint64_t delta)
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
        AudioMix_StopBuffer(b);
        return;
    }
    RaiseCrossed(b, fromByte, (end >> 32) * align);
    b->position = end % ring;
}

void AudioMix_Render(float *out, uint32_t frames, uint32_t rate)
{
    AudioState &s = Audio_State();
    if (!s.open || rate == 0) return;
    for (uint32_t i = 0; i < s.capacity; i++) {
        AudioBuffer *b = &s.buffers[i];
        if (!b->inUse || !b->playing || b->lost || b->frameCount == 0) continue;
        float gl = Gain(b->volume), gr = gl;
        if (b->flags & AUDIO_BUF_CTRL3D) {
            float l, r;
            Place3D(s, b, &l, &r);
            gl *= l;
            gr *= r;
        } else if (b->pan < 0) {
            gr *= Gain(b->pan);
        } else if (b->pan > 0) {
            gl *= Gain(-b->pan);
        }
        const uint64_t step = ((uint64_t)b->frequency << 32) / rate;
        const uint64_t ring = (uint64_t)b->frameCount << 32;
        uint64_t p = b->position, moved = 0;
        for (uint32_t f = 0; f < frames; f++) {
            if (!b->looping && p >= ring) break;
            uint32_t idx = (uint32_t)((p >> 32) % b->frameCount);
            uint32_t nxt = idx + 1;
            if (nxt >= b->frameCount) nxt = b->looping ? 0 : idx;
            float t = (float)(uint32_t)p / 4294967296.0f;
            float l = SampleAt(b, idx, 0) * (1 - t) + SampleAt(b, nxt, 0) * t;
            float r = l;
            if (b->format.channels == 2) r = SampleAt(b, idx, 1) * (1 - t) + SampleAt(b, nxt, 1) * t;
            if (b->flags & AUDIO_BUF_CTRL3D) l = r = (l + r) * 0.5f;
            out[2 * f] += l * gl;
            out[2 * f + 1] += r * gr;
            p += step;
            moved += step;
        }
        AudioMix_Move(b, moved);
    }
    if (s.speaker == AUDIO_SPEAKER_MONO)
        for (uint32_t f = 0; f < frames; f++) out[2 * f] = out[2 * f + 1] = (out[2 * f] + out[2 * f + 1]) * 0.5f;
}
