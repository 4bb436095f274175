/*
 * Loads banks of samples and plays them through device buffers. A load turns each WAV or mu-law
 * source into sample bytes and then into a voice with a buffer of its own; a bank built from other
 * banks shares their bytes by reference count. Starting a voice returns at once, and its end or
 * loop point comes back later as a notification. The update step collects these, runs the end
 * callback and starts the queued stream, so neither happens unless the update is called. Banks
 * live in a fixed pool inside one static state, which has to be initialised before a load can
 * succeed.
 */
#include "Core/sound/Sound.h"

#include "Core/file/BigFile.h"
#include "Core/sound/Stream.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/Runtime.h"
#include "Core/system/System.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioListener.h"
#include "platform/os/LittleEndian.h"
#include "platform/os/OsClock.h"

#include <cmath>
#include <cstring>
#include <strings.h>

// Sample bytes shared between banks made from the same samples.
struct SoundSampleData {
    uint8_t *bytes;
    uint32_t size;
    // Number of voices using the bytes. It is 0 between ReadSample and MakeVoice, and FreeVoice
    // frees the bytes when it falls back to 0.
    int32_t refs;
};

struct SoundVoice {
    SoundSampleData *data;
    AudioBuffer *buffer;
    // Length of the device buffer. For a looped sample this is the length of the loop, not of the
    // sample data.
    uint32_t bufferBytes;
    uint32_t bufferFlags;
    AudioFormat format;
    int hasLoop;
    // Loop bounds are byte offsets into the sample data, with loopEnd exclusive. Both are 0
    // without a loop.
    uint32_t loopStart;
    uint32_t loopEnd;
    int looping;
    // Set once the intro has been played and replaced in the ring. Without an intro it stays 1, so
    // the first notification already counts as the end.
    int loopReached;
    // The caller's volume before the master volume is applied; 256 is full.
    int volume;
    // Stays 0 for a 3D voice, whose buffer has no pan control.
    int32_t panMb;
    uint32_t frequency;
    // Null for a voice without 3D; the other functions use this as the test for a 3D voice.
    Sound3DRecord *rec3d;
    // Runs at most once per play: HandleNotification clears it before the call.
    SoundEndCallback callback;
    Stream *followStream;
    int followVolume;
    SoundEndCallback followCallback;
    int followLoop;
    StreamSegment followSegments[STREAM_MAX_SEGMENTS];
    int followCount;
    int state; // SoundVoiceState
    // The bank slot that names this voice, filled in by SetVoice. It is what callers and callbacks
    // receive, so the slots must not move while the bank lives.
    SoundHandle *handle;
};

struct SoundBank {
    void *link; // pool link
    int32_t count;
    SoundHandle *slots;
};

namespace {

constexpr uint32_t SOUND_MAX_BUFFERS = 4096;

struct SoundState {
    int initialised;
    int enumerated;
    AudioDeviceInfo devices[SOUND_MAX_DEVICES];
    int deviceCount;
    AudioCaps caps;
    int eaxAvailable;
    // Small 3D buffer created to reach the reverb properties; it is kept until Sound_DeInit.
    AudioBuffer *eaxBuffer;
    int master;
    SoundParams params;
    NodePool pool;
    void *poolMemory;
    // Set while a deferred load still owes its callback; a second deferred load is refused until
    // Sound_Update has delivered it.
    int deferredPending;
    void *deferredImage;
    SoundDeferredCallback deferredCallback;
    SoundBank *deferredBank;
};

// Static storage starts zeroed, so the functions that test s.initialised do nothing when called
// before Sound_Init.
SoundState s;

// First position >= from where `tag` starts, or -1.
int64_t FindTag(const uint8_t *image, uint32_t size, uint32_t from, const char *tag)
{
    if (size < 4) return -1;
    // Compares at each byte offset instead of walking from chunk to chunk, so wrong chunk sizes or
    // odd alignment do not hide a tag. The 64-bit position keeps p + 4 from wrapping near the top
    // of the 32-bit range.
    for (uint64_t p = from; p + 4 <= size; p++)
        if (std::memcmp(image + p, tag, 4) == 0) return (int64_t)p;
    return -1;
}

// Both null and SOUND_BANK_NONE mean "no bank"; loaders answer the latter on failure.
bool ValidBank(const SoundBank *bank) { return bank && bank != SOUND_BANK_NONE; }

// Copies the sample from its first byte into the buffer. For a looped sample the buffer is shorter
// than the data, so it receives the intro and the first part of the loop. A failed lock leaves the
// buffer as it was.
void FillVoice(SoundVoice *v)
{
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (AudioBuffer_Lock(v->buffer, 0, 0, &p1, &n1, &p2, &n2, 1) != AUDIO_OK) return;
    uint32_t n = v->data->size < n1 ? v->data->size : n1;
    std::memcpy(p1, v->data->bytes, n);
    // Pads with silence, which is the midpoint 0x80 for unsigned 8-bit samples and 0 for 16-bit
    // ones.
    if (n < n1) std::memset((uint8_t *)p1 + n, v->format.bitsPerSample == 8 ? 0x80 : 0, n1 - n);
    AudioBuffer_Unlock(v->buffer);
}

// A restored buffer has lost its contents, so the sample is written again; a buffer that was not
// lost is left alone.
void RestoreAndRefill(SoundVoice *v)
{
    if (Sound_RestoreBuffer(v->buffer) == 1) FillVoice(v);
}

void ApplyVolume(SoundVoice *v)
{
    AudioBuffer_SetVolume(v->buffer, Sound_VolumeToMillibels(v->volume, s.master));
}

// The final 0 sends each value at once; the single setters below pass !immediate in the same
// place.
void SendAll3D(Sound3DRecord *rec, AudioBuffer *buffer)
{
    AudioBuffer_Set3DPosition(buffer, rec->position[0], rec->position[1], rec->position[2], 0);
    AudioBuffer_Set3DVelocity(buffer, rec->velocity[0], rec->velocity[1], rec->velocity[2], 0);
    AudioBuffer_SetMinDistance(buffer, rec->minDistance, 0);
    AudioBuffer_SetMaxDistance(buffer, rec->maxDistance, 0);
    AudioBuffer_SetEax(buffer, &rec->eax);
}

// Also used for half-built voices, so each part may still be missing. The sample bytes go only
// with the last voice that refers to them.
void FreeVoice(SoundVoice *v)
{
    if (!v) return;
    if (v->buffer) AudioBuffer_Release(v->buffer);
    Heap_FreeIfNotNull(v->rec3d);
    if (v->data && --v->data->refs <= 0) {
        Heap_FreeIfNotNull(v->data->bytes);
        Heap_Free(v->data);
    }
    Heap_Free(v);
}

// A voice over `data` (its reference is taken here). `from3D` copies another
// voice's 3D settings; otherwise a 3D voice gets the defaults.
SoundVoice *MakeVoice(SoundSampleData *data, const AudioFormat &format, int hasLoop, uint32_t loopStart,
                      uint32_t loopEnd, int is3D, const Sound3DRecord *from3D)
{
    SoundVoice *v = (SoundVoice *)Heap_Alloc(sizeof(SoundVoice));
    if (!v) return nullptr;
    std::memset(v, 0, sizeof *v);
    v->data = data;
    data->refs++;
    v->format = format;
    v->format.extraSize = 0;
    // The ring of a looped sample holds the loop; its intro is overwritten
    // in place at the loop start, so the intro must fit in front of it.
    if (hasLoop && (loopEnd > data->size || loopStart >= loopEnd || loopStart >= loopEnd - loopStart)) hasLoop = 0;
    // Example: with an intro of 1000 bytes and the loop ending at 5000, the ring is 4000 bytes and
    // first holds bytes 0 to 3999. When playback reaches 1000, HandleNotification puts bytes 4000
    // to 4999 over the intro. From then on the ring repeats 1000 to 4999 without a gap.
    v->hasLoop = hasLoop;
    v->loopStart = hasLoop ? loopStart : 0;
    v->loopEnd = hasLoop ? loopEnd : 0;
    v->bufferBytes = hasLoop ? loopEnd - loopStart : data->size;
    // A buffer gets either 3D or pan control, which is why the pan functions skip voices that have
    // a 3D record.
    v->bufferFlags = AUDIO_BUF_LOCDEFER | AUDIO_BUF_GETCURRENTPOSITION2 | AUDIO_BUF_CTRLPOSITIONNOTIFY |
                     AUDIO_BUF_CTRLVOLUME | AUDIO_BUF_CTRLFREQUENCY | (is3D ? AUDIO_BUF_CTRL3D : AUDIO_BUF_CTRLPAN);
    v->loopReached = v->loopStart == 0 ? 1 : 0;
    v->volume = 256;
    v->frequency = format.samplesPerSec;
    AudioBufferDesc desc = {v->bufferFlags, v->bufferBytes, &v->format};
    if (AudioBuffer_Create(&desc, &v->buffer) != AUDIO_OK) {
        v->buffer = nullptr;
        FreeVoice(v);
        return nullptr;
    }
    // FillVoice gives up quietly when the buffer cannot be locked, so a lost buffer is restored
    // before it is filled.
    Sound_RestoreBuffer(v->buffer);
    if (is3D) {
        v->rec3d = (Sound3DRecord *)Heap_Alloc(sizeof(Sound3DRecord));
        if (!v->rec3d) {
            FreeVoice(v);
            return nullptr;
        }
        if (from3D) {
            *v->rec3d = *from3D;
            SendAll3D(v->rec3d, v->buffer);
        } else {
            Sound_Init3DRecord(v->rec3d, v->buffer);
        }
    }
    FillVoice(v);
    // A looped voice notifies when playback passes the loop start, which is the moment the intro
    // may be overwritten. Other voices notify when the buffer stops.
    uint32_t at = hasLoop ? v->loopStart : AUDIO_NOTIFY_STOP;
    AudioBuffer_SetNotificationPositions(v->buffer, &at, 1);
    return v;
}

SoundBank *NewBank(int32_t count)
{
    if (count <= 0) return nullptr;
    SoundHandle *slots = (SoundHandle *)Heap_Alloc((uint32_t)count * sizeof(SoundHandle));
    if (!slots) return nullptr;
    // The slots are allocated first, so a full pool only has to give them back.
    SoundBank *bank = (SoundBank *)NodePool_Alloc(&s.pool, nullptr);
    if (!bank) {
        Heap_Free(slots);
        return nullptr;
    }
    bank->count = count;
    bank->slots = slots;
    for (int32_t i = 0; i < count; i++) {
        slots[i].kind = SOUND_HANDLE_VOICE;
        // Null until SetVoice fills the slot. This lets FreeBank take a bank whose loading stopped
        // halfway, since FreeVoice ignores null.
        slots[i].record = nullptr;
    }
    return bank;
}

// Frees the slots too, so each SoundHandle pointer into this bank is dead afterwards.
void FreeBank(SoundBank *bank)
{
    for (int32_t i = 0; i < bank->count; i++) FreeVoice((SoundVoice *)bank->slots[i].record);
    Heap_Free(bank->slots);
    NodePool_Free(&s.pool, bank);
}

void SetVoice(SoundBank *bank, int i, SoundVoice *v)
{
    bank->slots[i].record = v;
    v->handle = &bank->slots[i];
}

// Sample bytes for one source: a WAV image or headerless mu-law at `rate`.
SoundSampleData *ReadSample(const uint8_t *bytes, uint32_t size, int mulaw, uint32_t rate, AudioFormat *format,
                            int *hasLoop, uint32_t *loopStart, uint32_t *loopEnd)
{
    const uint8_t *src = nullptr;
    uint32_t srcSize = 0, outSize = 0;
    *hasLoop = 0;
    *loopStart = *loopEnd = 0;
    if (mulaw) {
        // The decoded size is twice the source size and must still fit in 32 bits.
        if (!bytes || size == 0 || size > 0x7FFFFFFFu) return nullptr;
        std::memset(format, 0, sizeof *format);
        // Mu-law is decoded to 16-bit mono PCM, so the format describes the output: 2 bytes per
        // frame and 2 * rate bytes per second.
        format->formatTag = 1;
        format->channels = 1;
        format->samplesPerSec = rate;
        format->avgBytesPerSec = 2 * rate;
        format->blockAlign = 2;
        format->bitsPerSample = 16;
        src = bytes;
        srcSize = size;
        outSize = size * 2;
    } else {
        SoundWavInfo info;
        if (Sound_ParseWav(bytes, size, &info) != 0) return nullptr;
        *format = info.format;
        *hasLoop = info.hasLoop;
        *loopStart = info.loopStart;
        *loopEnd = info.loopEnd;
        src = info.data;
        srcSize = outSize = info.dataSize;
    }
    SoundSampleData *d = (SoundSampleData *)Heap_Alloc(sizeof(SoundSampleData));
    if (!d) return nullptr;
    d->bytes = (uint8_t *)Heap_Alloc(outSize);
    if (!d->bytes) {
        Heap_Free(d);
        return nullptr;
    }
    d->size = outSize;
    // The count starts at 0 because MakeVoice takes the reference for the voice it builds.
    d->refs = 0;
    if (mulaw) {
        for (uint32_t i = 0; i < srcSize; i++) {
            int16_t v = Sound_MulawToLinear(src[i]);
            // Written low byte first, the order PCM sample data has in a WAV file, whatever the
            // byte order of the machine.
            d->bytes[2 * i] = (uint8_t)(v & 0xFF);
            d->bytes[2 * i + 1] = (uint8_t)((uint16_t)v >> 8);
        }
    } else {
        std::memcpy(d->bytes, src, srcSize);
    }
    return d;
}

void DropData(SoundSampleData *d)
{
    if (d && d->refs <= 0) {
        Heap_Free(d->bytes);
        Heap_Free(d);
    }
}

// Maps the third character of a file extension to the rate of a headerless sample; characters
// outside '1' to '4' give 0.
uint32_t MulawRate(char c)
{
    switch (c) {
    case '1': return 11000;
    case '2': return 22050;
    case '3': return 32000;
    case '4': return 44100;
    default: return 0;
    }
}

int EnumerateOne(const AudioDeviceInfo *info, void *)
{
    // The table is full; 0 answers the enumeration instead of the usual 1, and no further entry is
    // stored.
    if (s.deviceCount >= SOUND_MAX_DEVICES) return 0;
    AudioDeviceInfo &d = s.devices[s.deviceCount++];
    std::memcpy(d.guid, info->guid, sizeof d.guid);
    // At most 255 characters of each text are kept.
    std::memset(d.description, 0, sizeof d.description);
    std::memset(d.module, 0, sizeof d.module);
    std::memcpy(d.description, info->description, strnlen(info->description, 255));
    std::memcpy(d.module, info->module, strnlen(info->module, 255));
    return 1;
}

void ResetDeviceList()
{
    s.deviceCount = 0;
    s.enumerated = 0;
}

// Ends notification handling: 1 when a callback or follow-up ran (the caller
// must not trust its bank walk any more).
int HandleNotification(SoundVoice *v)
{
    // Pausing stops the buffer, and that may notify as well. The voice has not ended, so its
    // callback and follow-up are kept.
    if (v->state == VOICE_PAUSED) return 0;
    if (v->looping && !v->loopReached) {
        // The ring now plays the loop: put the bytes after the ring where the intro was.
        RestoreAndRefill(v);
        // The first loopStart bytes of the ring take the data that follows the ring's worth
        // already loaded. MakeVoice made sure the intro is shorter than the ring, so this stretch
        // lies in one piece and the second part of the lock is not needed.
        void *p1 = nullptr, *p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        if (AudioBuffer_Lock(v->buffer, 0, v->loopStart, &p1, &n1, &p2, &n2, 0) == AUDIO_OK) {
            std::memcpy(p1, v->data->bytes + v->bufferBytes, n1);
            AudioBuffer_Unlock(v->buffer);
        }
        v->loopReached = 1;
    }
    // Only a voice that does not loop ends here. A looping one keeps playing, yet its callback and
    // follow-up below still run when it reaches the loop.
    if (v->loopReached && !v->looping) {
        if (v->state == VOICE_STOPPED) {
            // Stopped by the caller: its callback and follow-up no longer apply.
            v->callback = nullptr;
            v->followStream = nullptr;
        }
        AudioBuffer_Stop(v->buffer);
        v->state = VOICE_STOPPED;
    }
    int ran = 0;
    if (v->loopReached) {
        if (v->callback) {
            SoundEndCallback cb = v->callback;
            // Cleared before the call, because the callback may play this sample again and
            // PlaySample then stores a new callback that must survive.
            v->callback = nullptr;
            cb(-1, v->handle, -1);
            ran = 1;
        }
        if (v->followStream) {
            Stream *next = v->followStream;
            StreamSegment segs[STREAM_MAX_SEGMENTS];
            int count = v->followCount;
            std::memcpy(segs, v->followSegments, sizeof segs);
            // Taken out of the voice before the restart, so one queued stream starts just once.
            v->followStream = nullptr;
            Stream_Restart(next, v->followVolume, 64, 22050, v->followCallback, v->followLoop, count ? segs : nullptr,
                           count, 0);
            ran = 1;
        }
    }
    return ran;
}

} // namespace

// ---- conversions ---------------------------------------------------------------

int32_t Sound_VolumeToMillibels(int volume, int master)
{
    // Halving the volume costs 1000 millibels. Volume 256 with master 256 gives 0, 128 gives
    // -1000, and 128 with master 128 gives 64 and so -2000. The product is formed in 64 bits, and
    // the floor of 1 keeps the logarithm defined, so silence ends at -8000.
    int v = (int)(((int64_t)volume * master) / 256);
    if (v < 1) v = 1;
    return (int32_t)((std::log2((double)v) - 8.0) * 1000.0);
}

// Pan 64 is the centre and gives 0; below it the result is negative, above it positive. Pan 32
// becomes 128 and gives -1000, pan 96 gives 1000, and the ends 0 and 128 give -8000 and 8000.
// Values beyond the ends are clamped to them.
int32_t Sound_PanToMillibels(int pan)
{
    if (pan < 64) {
        int v = 4 * pan;
        if (v < 1) v = 1;
        return (int32_t)((std::log2((double)v) - 8.0) * 1000.0);
    }
    int v = 4 * (128 - pan);
    if (v < 1) v = 1;
    return (int32_t)(-(std::log2((double)v) - 8.0) * 1000.0);
}

// Reverses the volume curve: -1000 gives 2^7 = 128. The master volume is not divided out again.
int Sound_MillibelsToVolume(int32_t millibels)
{
    return (int)std::pow(2.0, millibels / 1000.0 + 8.0);
}

// Undoes Sound_PanToMillibels, with 0 giving the centre: 128 - 256 / 4 = 64. The fraction dropped
// on the way there is too small to change the pan: 63 becomes -22, which gives 252 and then 63
// again.
int Sound_MillibelsToPan(int32_t millibels)
{
    if (millibels < 0) return (int)std::pow(2.0, millibels / 1000.0 + 8.0) / 4;
    return 128 - (int)std::pow(2.0, 8.0 - millibels / 1000.0) / 4;
}

int16_t Sound_MulawToLinear(uint8_t byte)
{
    // Mu-law bytes are stored inverted. After inversion the top bit is the sign, three bits are
    // the exponent and four the mantissa. The bias 0x84 is added before the shift and removed
    // after it, so 0xFF decodes to 0, 0x80 to 32124 and 0x00 to -32124.
    uint8_t u = (uint8_t)~byte;
    int exponent = (u >> 4) & 7;
    int mantissa = u & 0x0F;
    int sample = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    return (int16_t)((u & 0x80) ? -sample : sample);
}

// Answers 1 when the buffer was lost and is back, which obliges the caller to fill it again. 0
// means nothing was restored, either because the buffer was not lost or because its status could
// not be read; -1 means it is still lost.
int Sound_RestoreBuffer(AudioBuffer *buffer)
{
    uint32_t status = 0;
    if (!buffer || AudioBuffer_GetStatus(buffer, &status) != AUDIO_OK) return 0;
    if (!(status & AUDIO_STATUS_BUFFERLOST)) return 0;
    // Another program may hold the device for a while, but not for ever.
    for (int i = 0; i < SOUND_RESTORE_ATTEMPTS; i++) {
        int r = AudioBuffer_Restore(buffer);
        if (r == AUDIO_OK) return 1;
        // Only "still lost" is worth another try; other errors end the attempt at once. The sleep
        // between tries blocks the caller.
        if (r != AUDIO_ERR_BUFFERLOST) return -1;
        OsClock_Sleep(10);
    }
    return -1;
}

void Sound_GetDefaultBufferEax(SoundEaxBuffer *out)
{
    std::memset(out, 0, sizeof *out);
    out->occlusionLFRatio = 0.25f;
    out->occlusionRoomRatio = 1.5f;
    out->occlusionDirectRatio = 1.0f;
    out->exclusionLFRatio = 1.0f;
    out->airAbsorptionFactor = 1.0f;
    out->flags = 7;
}

void Sound_Init3DRecord(Sound3DRecord *rec, AudioBuffer *buffer)
{
    // Position and velocity start at zero, while the distances are read back from the buffer so
    // that the record agrees with the device's own defaults.
    std::memset(rec, 0, sizeof *rec);
    Sound_GetDefaultBufferEax(&rec->eax);
    AudioBuffer_GetMinDistance(buffer, &rec->minDistance);
    AudioBuffer_GetMaxDistance(buffer, &rec->maxDistance);
    AudioBuffer_SetEax(buffer, &rec->eax);
}

void Sound_Set3DPosition(Sound3DRecord *rec, AudioBuffer *buffer, const Vector4 *v, int immediate)
{
    rec->position[0] = v->x;
    rec->position[1] = v->y;
    rec->position[2] = v->z;
    // The fourth component is only kept in the record; the device receives x, y and z.
    rec->position[3] = v->w;
    AudioBuffer_Set3DPosition(buffer, v->x, v->y, v->z, !immediate);
}

void Sound_Set3DVelocity(Sound3DRecord *rec, AudioBuffer *buffer, const Vector4 *v, int immediate)
{
    rec->velocity[0] = v->x;
    rec->velocity[1] = v->y;
    rec->velocity[2] = v->z;
    rec->velocity[3] = v->w;
    AudioBuffer_Set3DVelocity(buffer, v->x, v->y, v->z, !immediate);
}

void Sound_Set3DMinDistance(Sound3DRecord *rec, AudioBuffer *buffer, float d, int immediate)
{
    rec->minDistance = d;
    AudioBuffer_SetMinDistance(buffer, d, !immediate);
}

void Sound_Set3DMaxDistance(Sound3DRecord *rec, AudioBuffer *buffer, float d, int immediate)
{
    rec->maxDistance = d;
    AudioBuffer_SetMaxDistance(buffer, d, !immediate);
}

void Sound_Set3DEax(Sound3DRecord *rec, AudioBuffer *buffer, const SoundEaxBuffer *props)
{
    // Reverb properties have no deferred form, so there is no immediate flag here.
    rec->eax = *props;
    AudioBuffer_SetEax(buffer, props);
}

// ---- WAV ---------------------------------------------------------------------------

int Sound_ParseWav(const uint8_t *image, uint32_t size, SoundWavInfo *out)
{
    // Answers 0 on success, 1 when the image is not a RIFF/WAVE file, 2 for a missing or unusable
    // format and 3 for missing or oversized data. On success out->data points into the image, so
    // the image must outlive the use of it.
    if (!out) return 1;
    std::memset(out, 0, sizeof *out);
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return 1;
    int64_t fmt = FindTag(image, size, 12, "fmt ");
    // The 8-byte chunk header and the 16-byte body must both lie inside the image before any field
    // is read.
    if (fmt < 0 || (uint64_t)fmt + 24 > size) return 2;
    const uint8_t *f = image + fmt;
    // Only uncompressed PCM, format tag 1, is accepted.
    if (LittleEndian_U32(f + 4) < 16 || LittleEndian_U16(f + 8) != 1) return 2;
    out->format.formatTag = LittleEndian_U16(f + 8);
    out->format.channels = LittleEndian_U16(f + 10);
    out->format.samplesPerSec = LittleEndian_U32(f + 12);
    out->format.avgBytesPerSec = LittleEndian_U32(f + 16);
    out->format.blockAlign = LittleEndian_U16(f + 20);
    out->format.bitsPerSample = LittleEndian_U16(f + 22);
    out->format.extraSize = 0;
    // A zero block size would turn each loop point below into byte 0.
    if (out->format.blockAlign == 0) return 2;
    // Searching goes on after the 16-byte body whatever the chunk says.
    int64_t data = FindTag(image, size, (uint32_t)fmt + 24, "data");
    if (data < 0 || (uint64_t)data + 8 > size) return 3;
    uint32_t dataSize = LittleEndian_U32(image + data + 4);
    uint64_t dataStart = (uint64_t)data + 8;
    // The chunk must not claim more bytes than the image holds.
    if (dataSize == 0 || dataSize > size - dataStart) return 3;
    out->data = image + dataStart;
    out->dataSize = dataSize;
    // The sampler chunk is looked for only behind the sample data, so matching bytes inside the
    // samples are not taken for it. A file without one simply has no loop.
    int64_t smpl = FindTag(image, size, (uint32_t)(dataStart + dataSize), "smpl");
    // The chunk needs its 8-byte header, 36 bytes of fixed fields and one 24-byte loop record.
    if (smpl >= 0 && (uint64_t)smpl + 8 + 36 + 24 <= size) {
        const uint8_t *body = image + smpl + 8;
        // The loop is used only when the file describes exactly one.
        if (LittleEndian_U32(body + 28) == 1) {
            // Loop points are stored in sample frames, with the last frame included, hence the +
            // 1. For 16-bit mono, frames 500 to 2499 become bytes 1000 to 5000. Points past the
            // data are cut to its end; MakeVoice drops a loop left empty by that.
            uint64_t start = (uint64_t)LittleEndian_U32(body + 36 + 8) * out->format.blockAlign;
            uint64_t end = ((uint64_t)LittleEndian_U32(body + 36 + 12) + 1) * out->format.blockAlign;
            if (end > dataSize) end = dataSize;
            if (start > dataSize) start = dataSize;
            out->hasLoop = 1;
            out->loopStart = (uint32_t)start;
            out->loopEnd = (uint32_t)end;
        }
    }
    return 0;
}

// ---- module ------------------------------------------------------------------

int32_t Sound_GetDefaults(SoundParams *params)
{
    int32_t tag = System_GetModuleTag("Sound.cpp");
    if (params) {
        params->deviceIndex = 0;
        params->maxBanks = 256;
        params->tag = tag;
    }
    // The tag is answered even when params is null.
    return tag;
}

int Sound_EnumerateDevices()
{
    return AudioDevice_Enumerate(EnumerateOne, nullptr) == AUDIO_OK ? 1 : 0;
}

int Sound_Initialise()
{
    // Starts the list afresh, because EnumerateOne appends to it.
    s.deviceCount = 0;
    if (!Sound_EnumerateDevices()) {
        Runtime_Report("Sound_Initialise() : Can't detect sound hardware. Continue?", RUNTIME_ERROR);
        return 0;
    }
    s.enumerated = 1;
    Destruct_Push(Destruct_GetMainStack(), ResetDeviceList);
    return 1;
}

int Sound_Init(SoundParams *params)
{
    // A second call succeeds without looking at its parameters.
    if (s.initialised) return 1;
    SoundParams p;
    if (params)
        p = *params;
    else
        Sound_GetDefaults(&p);
    // The device list outlives Sound_DeInit, so a later Sound_Init does not need to enumerate
    // again.
    if (!s.enumerated && !Sound_Initialise()) return 0;
    s.params = p;
    s.deferredPending = 0;
    s.deferredImage = nullptr;
    s.deferredCallback = nullptr;
    s.deferredBank = SOUND_BANK_NONE;
    s.master = 256;
    if (p.maxBanks <= 0) return 0;
    s.poolMemory = Heap_Alloc((uint32_t)p.maxBanks * sizeof(SoundBank));
    if (!s.poolMemory) return 0;
    NodePool_Init(&s.pool, (uint32_t)p.maxBanks, sizeof(SoundBank), s.poolMemory, 0);
    // Nothing has been pushed for cleanup yet, so a failure here gives the pool memory back
    // itself.
    if (AudioDevice_Open(p.deviceIndex, SOUND_MAX_BUFFERS) != AUDIO_OK) {
        Heap_Free(s.poolMemory);
        s.poolMemory = nullptr;
        return 0;
    }
    AudioDevice_GetCaps(&s.caps);
    // Reverb is reached through a small 3D buffer's property set.
    s.eaxAvailable = 0;
    AudioFormat f = {1, 1, 22050, 44100, 2, 16, 0};
    AudioBufferDesc desc = {AUDIO_BUF_CTRL3D, 64, &f};
    if (AudioBuffer_Create(&desc, &s.eaxBuffer) == AUDIO_OK) {
        s.eaxAvailable = 1;
        // Reverb counts as available only if each listener property can be both read and written;
        // one gap switches it off.
        for (uint32_t id = 0; id < AUDIO_EAX_LISTENER_PROPERTY_COUNT; id++) {
            uint32_t bits = AudioListener_QueryEaxSupport(id);
            if ((bits & (AUDIO_EAX_SUPPORT_GET | AUDIO_EAX_SUPPORT_SET)) != (AUDIO_EAX_SUPPORT_GET | AUDIO_EAX_SUPPORT_SET))
                s.eaxAvailable = 0;
        }
    } else {
        s.eaxBuffer = nullptr;
    }
    if (s.eaxAvailable) {
        SoundEaxListener l;
        // Fields not set below stay 0.
        std::memset(&l, 0, sizeof l);
        l.environment = 26;
        l.environmentSize = 100.0f;
        l.environmentDiffusion = 1.0f;
        l.room = -10000;
        l.roomHF = -10000;
        l.roomLF = 0;
        l.decayTime = 1.49f;
        l.decayHFRatio = 0.83f;
        l.decayLFRatio = 1.0f;
        l.reflections = -10000;
        l.reflectionsDelay = 0.001f;
        l.reverb = 200;
        l.reverbDelay = 0.011f;
        l.echoTime = 0.25f;
        l.echoDepth = 0.0f;
        l.modulationTime = 0.25f;
        l.modulationDepth = 0.0f;
        l.airAbsorptionHF = -5.0f;
        l.hfReference = 5000.0f;
        l.lfReference = 250.0f;
        l.roomRolloffFactor = 0.0f;
        l.flags = 63;
        SndStream_SetListenerEax(&l);
    }
    // Registered only after everything succeeded, so a failed start leaves no cleanup call behind.
    Destruct_Push(Destruct_GetMainStack(), Sound_DeInit);
    s.initialised = 1;
    return 1;
}

void Sound_DeInit()
{
    // Makes a second call harmless, for example when the module was closed by hand before the
    // cleanup stack runs.
    if (!s.initialised) return;
    // Banks still loaded go with the device.
    while (SoundBank *bank = (SoundBank *)NodePool_First(&s.pool)) FreeBank(bank);
    // The order matters: voices and this buffer are released while the device is still open, and
    // the pool memory goes only after FreeBank has returned its last node.
    if (s.eaxBuffer) AudioBuffer_Release(s.eaxBuffer);
    s.eaxBuffer = nullptr;
    AudioDevice_Close();
    Heap_FreeIfNotNull(s.poolMemory);
    s.poolMemory = nullptr;
    s.deferredPending = 0;
    s.initialised = 0;
}

int Sound_IsReady() { return s.initialised; }
int Sound_GetDeviceCount() { return s.deviceCount; }

// Points into the static table, whose entries are overwritten by the next enumeration.
const AudioDeviceInfo *Sound_GetDeviceInfo(int index)
{
    return index >= 0 && index < s.deviceCount ? &s.devices[index] : nullptr;
}

const AudioCaps *Sound_GetCaps() { return s.initialised ? &s.caps : nullptr; }
int Sound_IsEaxAvailable() { return s.eaxAvailable; }

const char *Sound_GetResultName(int result)
{
    static const char *const names[] = {
        "DS_OK", "DSERR_UNSUPPORTED", "DSERR_NOINTERFACE", "DSERR_GENERIC", "DSERR_NOAGGREGATION",
        "DSERR_OUTOFMEMORY", "DSERR_INVALIDPARAM", "DSERR_ALLOCATED", "DSERR_CONTROLUNAVAIL", "DSERR_INVALIDCALL",
        "DSERR_PRIOLEVELNEEDED", "DSERR_BADFORMAT", "DSERR_NODRIVER", "DSERR_ALREADYINITIALIZED",
        "DSERR_BUFFERLOST", "DSERR_OTHERAPPHASPRIO", "DSERR_UNINITIALIZED",
    };
    // The code is used directly as an index, so the names must stay in the numeric order of the
    // audio layer's result codes.
    if (result >= 0 && result < (int)(sizeof names / sizeof names[0])) return names[result];
    return "GENERIC ERROR";
}

void Sound_Update()
{
    if (!s.initialised) return;
    // A callback may play, stop or unload anything: after one, walk again.
    // Each pass takes at least one notification, so this ends.
    bool again = true;
    while (again) {
        again = false;
        for (void *n = NodePool_First(&s.pool); n && !again; n = NodePool_Next(n)) {
            SoundBank *bank = (SoundBank *)n;
            for (int32_t i = 0; i < bank->count && !again; i++) {
                SoundVoice *v = (SoundVoice *)bank->slots[i].record;
                if (!AudioBuffer_TakeNotification(v->buffer)) continue;
                uint32_t status = 0;
                AudioBuffer_GetStatus(v->buffer, &status);
                // A looping voice notifies while it plays, so the playing status proves nothing
                // there and the test covers only voices without a loop.
                if (!v->looping && (status & AUDIO_STATUS_PLAYING)) continue; // stale: the voice was replayed
                if (HandleNotification(v)) again = true;
            }
        }
    }
    if (s.deferredPending) {
        // Copied and cleared before the call, so the callback may itself start another deferred
        // load. The bank is SOUND_BANK_NONE if the load failed or the bank was unloaded meanwhile.
        SoundDeferredCallback cb = s.deferredCallback;
        SoundBank *bank = s.deferredBank;
        void *image = s.deferredImage;
        s.deferredPending = 0;
        s.deferredCallback = nullptr;
        s.deferredImage = nullptr;
        s.deferredBank = SOUND_BANK_NONE;
        if (cb) cb(bank, image);
    }
}

// ---- banks -----------------------------------------------------------------------

SoundBank *Sound_LoadBank(void *image, uint32_t size, int32_t *outCount, int is3D)
{
    // The count stays 0 on each failure path and is written only once the whole bank is built; one
    // bad sample makes the whole load fail.
    if (outCount) *outCount = 0;
    if (!s.initialised || !image) return SOUND_BANK_NONE;
    if (NodePool_GetFreeCount(&s.pool) == 0) return SOUND_BANK_NONE;
    const uint8_t *bytes = (const uint8_t *)image;
    // The first four bytes decide: an archive yields one voice per entry, a WAV image a bank of
    // one.
    int archive = size >= 4 && std::memcmp(bytes, "BIGF", 4) == 0;
    int wav = size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0;
    if (!archive && !wav) return SOUND_BANK_NONE;
    int32_t count = archive ? (int32_t)BigFile_MemGetCount(image, size) : 1;
    if (count <= 0) return SOUND_BANK_NONE;
    SoundBank *bank = NewBank(count);
    if (!bank) return SOUND_BANK_NONE;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t *src = bytes;
        uint32_t srcSize = size;
        int mulaw = 0;
        uint32_t rate = 0;
        if (archive) {
            const char *stored = BigFile_MemGetName(image, size, i);
            // Only 16 characters of the name are kept, plus the terminator, so an extension lying
            // beyond them is not seen.
            char name[17] = {0};
            if (stored) std::memcpy(name, stored, strnlen(stored, 16));
            src = (const uint8_t *)BigFile_MemGetData(image, size, i);
            srcSize = BigFile_MemGetSize(image, size, i);
            const char *dot = std::strrchr(name, '.');
            // Whatever is not named .wav is treated as headerless mu-law, including names without
            // an extension. An extension with '2' as its third character then gives 22050 Hz;
            // without a usable one the rate stays 0.
            mulaw = !(dot && strcasecmp(dot, ".wav") == 0);
            if (mulaw && dot && std::strlen(dot) >= 4) rate = MulawRate(dot[3]);
        }
        AudioFormat format;
        int hasLoop;
        uint32_t loopStart, loopEnd;
        SoundSampleData *d = ReadSample(src, srcSize, mulaw, rate, &format, &hasLoop, &loopStart, &loopEnd);
        SoundVoice *v = d ? MakeVoice(d, format, hasLoop, loopStart, loopEnd, is3D, nullptr) : nullptr;
        if (!v) {
            DropData(d);
            FreeBank(bank);
            return SOUND_BANK_NONE;
        }
        SetVoice(bank, i, v);
    }
    if (outCount) *outCount = count;
    return bank;
}

int Sound_LoadBankDeferred(void *image, uint32_t size, int32_t *outCount, SoundDeferredCallback callback, int is3D)
{
    if (s.deferredPending) return 0;
    // The bank is loaded right here and outCount is filled at once; only the callback waits for
    // the next Sound_Update. It comes even when the load failed.
    s.deferredBank = Sound_LoadBank(image, size, outCount, is3D);
    s.deferredImage = image;
    s.deferredCallback = callback;
    s.deferredPending = 1;
    return 1;
}

SoundBank *Sound_CreateBankFromSamples(const SoundSampleRef *list, int count)
{
    if (!s.initialised || !list || count <= 0) return SOUND_BANK_NONE;
    // The first pass checks each reference and counts the voices before anything is allocated.
    // Index -1 stands for the whole bank.
    int32_t total = 0;
    for (int i = 0; i < count; i++) {
        if (!ValidBank(list[i].bank)) return SOUND_BANK_NONE;
        if (list[i].index == -1)
            total += list[i].bank->count;
        else if (list[i].index >= 0 && list[i].index < list[i].bank->count)
            total++;
        else
            return SOUND_BANK_NONE;
    }
    SoundBank *bank = NewBank(total);
    if (!bank) return SOUND_BANK_NONE;
    int32_t at = 0;
    for (int i = 0; i < count; i++) {
        int first = list[i].index == -1 ? 0 : list[i].index;
        int last = list[i].index == -1 ? list[i].bank->count : first + 1;
        for (int k = first; k < last; k++) {
            const SoundVoice *src = (const SoundVoice *)list[i].bank->slots[k].record;
            // The new voice shares the sample bytes but has its own buffer, and a 3D source hands
            // over its current 3D settings. The source bank may be unloaded first, since the
            // reference count keeps the bytes alive.
            SoundVoice *v = MakeVoice(src->data, src->format, src->hasLoop, src->loopStart, src->loopEnd,
                                      src->rec3d != nullptr, src->rec3d);
            if (!v) {
                FreeBank(bank);
                return SOUND_BANK_NONE;
            }
            SetVoice(bank, at++, v);
        }
    }
    return bank;
}

void Sound_UnloadBank(SoundBank **bank)
{
    if (!bank) return;
    if (s.initialised && ValidBank(*bank)) {
        // A deferred callback still to come must not receive a freed bank.
        if (s.deferredBank == *bank) s.deferredBank = SOUND_BANK_NONE;
        FreeBank(*bank);
    }
    *bank = SOUND_BANK_NONE;
}

int Sound_GetSampleCount(const SoundBank *bank) { return ValidBank(bank) ? bank->count : 0; }

// The pointer is valid until the bank is unloaded.
SoundHandle *Sound_GetSampleHandle(SoundBank *bank, int index)
{
    if (!ValidBank(bank) || index < 0 || index >= bank->count) return nullptr;
    return &bank->slots[index];
}

// ---- playing -----------------------------------------------------------------

SoundHandle *Sound_PlaySample(SoundBank *bank, int index, int volume, int pan, uint32_t frequency,
                              SoundEndCallback callback, uint32_t startPosition, int)
{
    if (!s.initialised || !ValidBank(bank) || index < 0 || index >= bank->count) return nullptr;
    SoundVoice *v = (SoundVoice *)bank->slots[index].record;
    // One voice has one buffer, so playing a sample that is still active restarts it. The refill
    // is needed because the intro of a looped sample may already be overwritten in the ring.
    if (v->state == VOICE_PLAYING || v->state == VOICE_PAUSED) {
        AudioBuffer_Stop(v->buffer);
        v->state = VOICE_STOPPED;
        Sound_RestoreBuffer(v->buffer);
        FillVoice(v);
    }
    // With an intro, the ring has to be patched again on this run.
    if (v->loopStart > 0) v->loopReached = 0;
    if (v->hasLoop) v->looping = 1;
    int restored = Sound_RestoreBuffer(v->buffer);
    if (restored < 0) return nullptr;
    if (restored == 1) FillVoice(v);
    // Replaces the callback of an earlier play, which then never runs.
    v->callback = callback;
    AudioBuffer_SetCurrentPosition(v->buffer, startPosition);
    v->volume = volume;
    ApplyVolume(v);
    if (!v->rec3d) {
        v->panMb = Sound_PanToMillibels(pan);
        AudioBuffer_SetPan(v->buffer, v->panMb);
    }
    AudioBuffer_SetFrequency(v->buffer, frequency);
    v->frequency = frequency;
    // The state changes only after the device accepted the play, so a failure leaves the voice
    // counted as stopped.
    if (AudioBuffer_Play(v->buffer, v->looping) != AUDIO_OK) return nullptr;
    v->state = VOICE_PLAYING;
    return v->handle;
}

SoundHandle *Sound_PlaySampleDefault(SoundBank *bank, int index)
{
    if (!ValidBank(bank) || index < 0 || index >= bank->count) return nullptr;
    const SoundVoice *v = (const SoundVoice *)bank->slots[index].record;
    // Full volume, centred, at the rate stored with the sample.
    return Sound_PlaySample(bank, index, 256, 64, v->format.samplesPerSec, nullptr, 0, 0);
}

void Sound_StopSample(SoundVoice *v)
{
    if (!v || v->state == VOICE_STOPPED) return;
    AudioBuffer_Stop(v->buffer);
    // No callback runs here. When the stop notification of a voice without a loop is handled
    // later, this state tells HandleNotification to drop the callback and follow-up.
    v->state = VOICE_STOPPED;
    v->looping = 0;
    if (v->loopStart > 0) v->loopReached = 0;
    Sound_RestoreBuffer(v->buffer);
    // Puts the intro back in place of the loop's tail, so the next play starts with the right
    // bytes.
    FillVoice(v);
}

namespace {
// Walks the pool without protection against changes, so f must not load or unload banks. The
// functions below meet this because end callbacks run only from Sound_Update.
template <typename F> void ForEachVoice(F f)
{
    if (!s.initialised) return;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        SoundBank *bank = (SoundBank *)n;
        for (int32_t i = 0; i < bank->count; i++) f((SoundVoice *)bank->slots[i].record);
    }
}
} // namespace

void Sound_StopAll()
{
    ForEachVoice([](SoundVoice *v) { Sound_StopSample(v); });
}

void Sound_PauseAll()
{
    ForEachVoice([](SoundVoice *v) {
        if (v->state != VOICE_PLAYING) return;
        AudioBuffer_Stop(v->buffer);
        // This state makes HandleNotification ignore the notification caused by the stop.
        v->state = VOICE_PAUSED;
    });
}

void Sound_ResumeAll()
{
    ForEachVoice([](SoundVoice *v) {
        if (v->state != VOICE_PAUSED) return;
        // No position is set and nothing is refilled, so the ring keeps whatever part of the loop
        // it holds.
        AudioBuffer_Play(v->buffer, v->looping);
        v->state = VOICE_PLAYING;
    });
}

int Sound_CountPlaying()
{
    int n = 0;
    ForEachVoice([&n](SoundVoice *v) { n += (v->state == VOICE_PLAYING || v->state == VOICE_PAUSED) ? 1 : 0; });
    return n;
}

void Sound_SetMasterVolume(int volume)
{
    s.master = volume;
    ForEachVoice([](SoundVoice *v) {
        // Stopped voices are skipped because PlaySample applies the master volume when they start.
        if (v->state == VOICE_PLAYING || v->state == VOICE_PAUSED) ApplyVolume(v);
    });
}

int Sound_GetMasterVolume() { return s.master; }

// ---- one voice -----------------------------------------------------------------

void Sound_SetVoiceVolume(SoundVoice *v, int volume)
{
    if (!v) return;
    v->volume = volume;
    ApplyVolume(v);
}

// Answers the caller's own value, without the master volume.
int Sound_GetVoiceVolume(const SoundVoice *v) { return v && v->state != VOICE_STOPPED ? v->volume : -1; }

void Sound_SetVoiceFrequency(SoundVoice *v, uint32_t hz)
{
    if (!v) return;
    AudioBuffer_SetFrequency(v->buffer, hz);
    v->frequency = hz;
}

int Sound_GetVoiceFrequency(const SoundVoice *v) { return v && v->state != VOICE_STOPPED ? (int)v->frequency : -1; }

int Sound_SetVoicePan(SoundVoice *v, int pan)
{
    // A 3D voice is placed by its position and its buffer was created without pan control.
    if (!v || v->rec3d) return 0;
    v->panMb = Sound_PanToMillibels(pan);
    AudioBuffer_SetPan(v->buffer, v->panMb);
    return 1;
}

// A 3D voice that is playing answers 64, since its panMb stays 0.
int Sound_GetVoicePan(const SoundVoice *v) { return v && v->state != VOICE_STOPPED ? Sound_MillibelsToPan(v->panMb) : -1; }
int Sound_IsVoicePlaying(const SoundVoice *v) { return v && (v->state == VOICE_PLAYING || v->state == VOICE_PAUSED) ? 1 : 0; }
int Sound_IsVoiceLooping(const SoundVoice *v) { return v ? v->looping : 0; }
int Sound_GetVoiceState(const SoundVoice *v) { return v ? v->state : VOICE_STOPPED; }

void Sound_SetVoiceFollowUp(SoundVoice *v, Stream *stream, int volume, SoundEndCallback callback, int loop,
                            const StreamSegment *segments, int segmentCount)
{
    if (!v) return;
    // The segments are copied, so the caller's array may go away; more than STREAM_MAX_SEGMENTS
    // are cut off. With a count of 0 the stream is later restarted with null segments.
    if (segmentCount < 0 || !segments) segmentCount = 0;
    if (segmentCount > STREAM_MAX_SEGMENTS) segmentCount = STREAM_MAX_SEGMENTS;
    // Replaces a follow-up queued earlier; a null stream cancels it.
    v->followStream = stream;
    v->followVolume = volume;
    v->followCallback = callback;
    v->followLoop = loop;
    v->followCount = segmentCount;
    if (segmentCount) std::memcpy(v->followSegments, segments, segmentCount * sizeof(StreamSegment));
}

AudioBuffer *Sound_GetVoiceBuffer(const SoundVoice *v) { return v ? v->buffer : nullptr; }
// Null also for a voice that was loaded without 3D.
Sound3DRecord *Sound_GetVoice3D(SoundVoice *v) { return v ? v->rec3d : nullptr; }
