/*
 * Implements sound buffers as slots in the pool held by the shared AudioState. Calls take the
 * state's lock, check the handle with Valid and, in many cases, run AudioDevice_Ready before using
 * the playback state. A buffer is created silent, filled between AudioBuffer_Lock and
 * AudioBuffer_Unlock, then played; Lock keeps the state's lock until Unlock. Controls such as
 * volume, pan, frequency and 3D work only if their flag was given at creation. 3D settings exist
 * twice, live and pending, so that changes can be deferred.
 */
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"

#include <cstring>
#include <new>

namespace {

// The mutex has to be recursive: a thread between AudioBuffer_Lock and AudioBuffer_Unlock already
// owns it and takes it again in the other calls.
typedef std::lock_guard<std::recursive_mutex> Guard;

// Accepts a pointer only if it lies inside the pool and its slot is in use, so null and released
// slots are refused. The range is tested before the slot is read. Call with the lock held.
bool Valid(AudioState &s, AudioBuffer *b)
{
    return b && s.open && b >= s.buffers && b < s.buffers + s.capacity && b->inUse;
}

bool FormatUsable(const AudioFormat *f)
{
    if (!f || f->formatTag != 1) return false;
    if (f->channels < 1 || f->channels > 2) return false;
    if (f->bitsPerSample != 8 && f->bitsPerSample != 16) return false;
    // The frame size must match exactly: 2 channels of 16 bits need a blockAlign of 4. The
    // division in SetCurrentPosition therefore never meets zero.
    if (f->blockAlign != f->channels * f->bitsPerSample / 8) return false;
    return f->samplesPerSec >= AUDIO_MIN_FREQUENCY && f->samplesPerSec <= AUDIO_MAX_FREQUENCY;
}
} // namespace

int AudioBuffer_Create(const AudioBufferDesc *desc, AudioBuffer **out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    // Checked first so that *out can be cleared next; every later failure then leaves the caller
    // with null.
    if (!out) return AUDIO_ERR_INVALIDPARAM;
    *out = nullptr;
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (!desc) return AUDIO_ERR_INVALIDPARAM;
    if (!FormatUsable(desc->format)) return AUDIO_ERR_BADFORMAT;
    // A buffer must hold at least 4 bytes and at least one whole frame.
    if (desc->bytes < 4 || desc->bytes > AUDIO_MAX_BUFFER_BYTES || desc->bytes < desc->format->blockAlign)
        return AUDIO_ERR_INVALIDPARAM;
    // 3D placement and manual pan exclude each other.
    if ((desc->flags & AUDIO_BUF_CTRL3D) && (desc->flags & AUDIO_BUF_CTRLPAN)) return AUDIO_ERR_INVALIDPARAM;
    AudioBuffer *b = nullptr;
    // Takes the first free slot; a full pool is reported as out of memory.
    for (uint32_t i = 0; i < s.capacity && !b; i++)
        if (!s.buffers[i].inUse) b = &s.buffers[i];
    if (!b) return AUDIO_ERR_OUTOFMEMORY;
    // Allocated before the slot is touched, so a failure leaves the slot free.
    uint8_t *data = (uint8_t *)std::malloc(desc->bytes);
    if (!data) return AUDIO_ERR_OUTOFMEMORY;
    *b = AudioBuffer();
    b->inUse = 1;
    b->flags = desc->flags;
    b->format = *desc->format;
    b->format.extraSize = 0;
    b->data = data;
    b->size = desc->bytes;
    // Rounds down to whole frames: 1002 bytes of 4-byte frames give 250, and the last 2 bytes
    // belong to none.
    b->frameCount = desc->bytes / desc->format->blockAlign;
    // Fills with silence, which is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed
    // 16-bit ones.
    std::memset(data, desc->format->bitsPerSample == 8 ? 0x80 : 0, desc->bytes);
    b->frequency = desc->format->samplesPerSec;
    b->minDistance = b->pendMinDistance = 1.0f;
    b->maxDistance = b->pendMaxDistance = 1.0e9f;
    *out = b;
    return AUDIO_OK;
}

void AudioBuffer_Release(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return;
    // Must come before the free, or a mix in progress could still be reading the samples.
    AudioMixer_WaitForMix();
    std::free(buffer->data);
    *buffer = AudioBuffer();
}

int AudioBuffer_GetStatus(AudioBuffer *buffer, uint32_t *status)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !status) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    *status = 0;
    // Looping is reported only together with playing, although the flag itself stays set after
    // playback ends.
    if (buffer->playing) *status |= AUDIO_STATUS_PLAYING | (buffer->looping ? AUDIO_STATUS_LOOPING : 0);
    if (buffer->lost) *status |= AUDIO_STATUS_BUFFERLOST;
    return AUDIO_OK;
}

int AudioBuffer_Restore(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    buffer->restoreCalls++;
    if (!buffer->lost) return AUDIO_OK;
    // A positive count makes that many calls fail: with 2, two calls return BUFFERLOST and the
    // third restores. A negative count is never reduced, so every call fails. The samples are not
    // refilled here.
    if (buffer->restoreFailures != 0) {
        if (buffer->restoreFailures > 0) buffer->restoreFailures--;
        return AUDIO_ERR_BUFFERLOST;
    }
    buffer->lost = 0;
    return AUDIO_OK;
}

int AudioBuffer_Lock(AudioBuffer *buffer, uint32_t offset, uint32_t bytes, void **part1, uint32_t *bytes1,
                     void **part2, uint32_t *bytes2, int entire)
{
    AudioState &s = AudioDevice_State();
    // Locked by hand instead of with Guard, because success returns with the lock held. Each
    // failure path must therefore unlock before returning.
    s.lock.lock();
    if (!Valid(s, buffer) || !part1 || !bytes1) {
        s.lock.unlock();
        return AUDIO_ERR_INVALIDPARAM;
    }
    if (buffer->lost) {
        s.lock.unlock();
        return AUDIO_ERR_BUFFERLOST;
    }
    // Reached by the thread that already holds the buffer; another thread would have waited at the
    // lock above.
    if (buffer->locked) {
        s.lock.unlock();
        return AUDIO_ERR_INVALIDCALL;
    }
    if (entire) {
        offset = 0;
        bytes = buffer->size;
    }
    if (offset >= buffer->size || bytes == 0 || bytes > buffer->size) {
        s.lock.unlock();
        return AUDIO_ERR_INVALIDPARAM;
    }
    // The region may wrap past the end. With size 1000, offset 900 and 300 bytes, part1 is 100
    // bytes at 900 and part2 is 200 bytes at the start. Without a wrap part2 is null and its
    // length 0.
    uint32_t first = buffer->size - offset;
    if (first > bytes) first = bytes;
    *part1 = buffer->data + offset;
    *bytes1 = first;
    if (part2) *part2 = bytes > first ? buffer->data : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    // A wrapped region needs part2, or the caller would not learn of the rest. The outputs are
    // already written at this point, but the buffer is not locked and they must not be used.
    if (bytes > first && !part2) {
        s.lock.unlock();
        return AUDIO_ERR_INVALIDPARAM;
    }
    buffer->locked = 1;
    return AUDIO_OK; // the lock stays held until AudioBuffer_Unlock
}

// Must run on the thread that called AudioBuffer_Lock, as that thread owns the mutex. A call
// without a matching lock fails and leaves the mutex count balanced.
int AudioBuffer_Unlock(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !buffer->locked) return AUDIO_ERR_INVALIDCALL;
    buffer->locked = 0;
    // Drops the level held since AudioBuffer_Lock; the guard then drops its own on return.
    s.lock.unlock(); // the one taken by AudioBuffer_Lock
    return AUDIO_OK;
}

int AudioBuffer_Play(AudioBuffer *buffer, int looping)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    if (buffer->lost) return AUDIO_ERR_BUFFERLOST;
    // The position is not touched, so playback goes on from where it stands. On a playing buffer
    // the call changes just the looping flag.
    buffer->looping = looping ? 1 : 0;
    buffer->playing = 1;
    return AUDIO_OK;
}

int AudioBuffer_Stop(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    // Stopping a buffer that is not playing succeeds and does nothing.
    if (buffer->playing) AudioMixer_StopBuffer(buffer);
    return AUDIO_OK;
}

int AudioBuffer_SetCurrentPosition(AudioBuffer *buffer, uint32_t position)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    if (position >= buffer->size) return AUDIO_ERR_INVALIDPARAM;
    // The position is a frame number in the upper 32 bits with a fraction below. Byte 1002 with
    // 4-byte frames becomes frame 250, fraction 0, and reads back as 1000.
    buffer->position = (uint64_t)(position / buffer->format.blockAlign) << 32;
    return AUDIO_OK;
}

int AudioBuffer_GetCurrentPosition(AudioBuffer *buffer, uint32_t *play, uint32_t *write)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    // Drops the fraction and turns frames into bytes. Play and write report the same offset, and
    // either pointer may be null.
    uint32_t p = (uint32_t)(buffer->position >> 32) * buffer->format.blockAlign;
    if (play) *play = p;
    if (write) *write = p;
    return AUDIO_OK;
}

int AudioBuffer_SetVolume(AudioBuffer *buffer, int32_t millibels)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRLVOLUME)) return AUDIO_ERR_CONTROLUNAVAIL;
    // Volume can only attenuate: 0 is full level and the values below it are quieter.
    if (millibels < AUDIO_VOLUME_MIN || millibels > 0) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    buffer->volume = millibels;
    return AUDIO_OK;
}

// Needs no volume flag, unlike the setter; without it the value from creation is returned.
int AudioBuffer_GetVolume(AudioBuffer *buffer, int32_t *millibels)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !millibels) return AUDIO_ERR_INVALIDPARAM;
    *millibels = buffer->volume;
    return AUDIO_OK;
}

int AudioBuffer_SetPan(AudioBuffer *buffer, int32_t millibels)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRLPAN)) return AUDIO_ERR_CONTROLUNAVAIL;
    // Both ends are allowed, with left as the lower limit.
    if (millibels < AUDIO_PAN_LEFT || millibels > AUDIO_PAN_RIGHT) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    buffer->pan = millibels;
    return AUDIO_OK;
}

int AudioBuffer_GetPan(AudioBuffer *buffer, int32_t *millibels)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !millibels) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRLPAN)) return AUDIO_ERR_CONTROLUNAVAIL;
    *millibels = buffer->pan;
    return AUDIO_OK;
}

int AudioBuffer_SetFrequency(AudioBuffer *buffer, uint32_t hz)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRLFREQUENCY)) return AUDIO_ERR_CONTROLUNAVAIL;
    // Zero means the rate the buffer was created with, which has already passed the same range
    // check.
    if (hz == 0) hz = buffer->format.samplesPerSec;
    if (hz < AUDIO_MIN_FREQUENCY || hz > AUDIO_MAX_FREQUENCY) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    buffer->frequency = hz;
    return AUDIO_OK;
}

int AudioBuffer_GetFrequency(AudioBuffer *buffer, uint32_t *hz)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !hz) return AUDIO_ERR_INVALIDPARAM;
    *hz = buffer->frequency;
    return AUDIO_OK;
}

int AudioBuffer_SetNotificationPositions(AudioBuffer *buffer, const uint32_t *offsets, int count)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRLPOSITIONNOTIFY)) return AUDIO_ERR_CONTROLUNAVAIL;
    if (count < 0 || count > AUDIO_MAX_NOTIFICATIONS || (count > 0 && !offsets)) return AUDIO_ERR_INVALIDPARAM;
    AudioDevice_Ready(s, buffer);
    if (buffer->playing) return AUDIO_ERR_INVALIDCALL;
    // All offsets are checked before anything changes, so a bad one leaves the earlier set in
    // place.
    for (int i = 0; i < count; i++)
        if (offsets[i] != AUDIO_NOTIFY_STOP && offsets[i] >= buffer->size) return AUDIO_ERR_INVALIDPARAM;
    buffer->notifyCount = 0;
    buffer->notifyOnStop = 0;
    for (int i = 0; i < count; i++) {
        // The stop marker becomes a flag and takes no array slot: 0, AUDIO_NOTIFY_STOP, 4000
        // stores two offsets and sets notifyOnStop. A count of 0 clears everything.
        if (offsets[i] == AUDIO_NOTIFY_STOP)
            buffer->notifyOnStop = 1;
        else
            buffer->notify[buffer->notifyCount++] = offsets[i];
    }
    // Discards a signal left from the previous set of positions.
    buffer->signalled = 0;
    return AUDIO_OK;
}

int AudioBuffer_TakeNotification(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return 0;
    AudioDevice_Ready(s, buffer);
    // Reading clears the signal, so it is handed out once. An invalid buffer answers 0, the same
    // as no signal.
    int r = buffer->signalled;
    buffer->signalled = 0;
    return r;
}

// ---- 3D ----------------------------------------------------------------------

namespace {

// Shared by the 3D setters. The apply function writes one property into whichever set of values it
// is given, so the same code serves the pending and the live set.
int Set3D(AudioBuffer *buffer, int deferred, void (*apply)(AudioBuffer *b, float *pos, float *vel, float *mn, float *mx, const float *v),
          const float *v)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer)) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRL3D)) return AUDIO_ERR_CONTROLUNAVAIL;
    AudioDevice_Ready(s, buffer);
    // Pending values start as a copy of the live ones, unless deferred changes are already
    // waiting. A deferred velocity thus keeps a position deferred just before it.
    if (!buffer->pending3d) {
        AudioDevice_Copy3(buffer->pendPos3d, buffer->pos3d);
        AudioDevice_Copy3(buffer->pendVel3d, buffer->vel3d);
        buffer->pendMinDistance = buffer->minDistance;
        buffer->pendMaxDistance = buffer->maxDistance;
    }
    apply(buffer, buffer->pendPos3d, buffer->pendVel3d, &buffer->pendMinDistance, &buffer->pendMaxDistance, v);
    // An immediate change goes to both sets, so deferred values taken over later do not bring back
    // the old setting.
    if (deferred)
        buffer->pending3d = 1;
    else
        apply(buffer, buffer->pos3d, buffer->vel3d, &buffer->minDistance, &buffer->maxDistance, v);
    return AUDIO_OK;
}

// The readers passed in use the live values, so a deferred change does not show here while it is
// still pending.
int Get3D(AudioBuffer *buffer, void (*read)(const AudioBuffer *b, float *out), float *out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !out) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRL3D)) return AUDIO_ERR_CONTROLUNAVAIL;
    read(buffer, out);
    return AUDIO_OK;
}

} // namespace

int AudioBuffer_Set3DPosition(AudioBuffer *buffer, float x, float y, float z, int deferred)
{
    const float v[3] = {x, y, z};
    return Set3D(buffer, deferred, [](AudioBuffer *, float *p, float *, float *, float *, const float *in) { AudioDevice_Copy3(p, in); }, v);
}

int AudioBuffer_Get3DPosition(AudioBuffer *buffer, float out[3])
{
    return Get3D(buffer, [](const AudioBuffer *b, float *o) { AudioDevice_Copy3(o, b->pos3d); }, out);
}

int AudioBuffer_Set3DVelocity(AudioBuffer *buffer, float x, float y, float z, int deferred)
{
    const float v[3] = {x, y, z};
    return Set3D(buffer, deferred, [](AudioBuffer *, float *, float *vel, float *, float *, const float *in) { AudioDevice_Copy3(vel, in); }, v);
}

int AudioBuffer_Get3DVelocity(AudioBuffer *buffer, float out[3])
{
    return Get3D(buffer, [](const AudioBuffer *b, float *o) { AudioDevice_Copy3(o, b->vel3d); }, out);
}

int AudioBuffer_SetMinDistance(AudioBuffer *buffer, float distance, int deferred)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances. This comes before the buffer check.
    if (!(distance > 0.0f)) return AUDIO_ERR_INVALIDPARAM;
    return Set3D(buffer, deferred, [](AudioBuffer *, float *, float *, float *mn, float *, const float *in) { *mn = in[0]; }, &distance);
}

int AudioBuffer_GetMinDistance(AudioBuffer *buffer, float *out)
{
    return Get3D(buffer, [](const AudioBuffer *b, float *o) { *o = b->minDistance; }, out);
}

int AudioBuffer_SetMaxDistance(AudioBuffer *buffer, float distance, int deferred)
{
    // Same test as for the minimum; the two distances are not compared with each other.
    if (!(distance > 0.0f)) return AUDIO_ERR_INVALIDPARAM;
    return Set3D(buffer, deferred, [](AudioBuffer *, float *, float *, float *, float *mx, const float *in) { *mx = in[0]; }, &distance);
}

int AudioBuffer_GetMaxDistance(AudioBuffer *buffer, float *out)
{
    return Get3D(buffer, [](const AudioBuffer *b, float *o) { *o = b->maxDistance; }, out);
}

int AudioBuffer_SetEax(AudioBuffer *buffer, const AudioEaxBuffer *props)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !props) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRL3D)) return AUDIO_ERR_CONTROLUNAVAIL;
    // Tested after the buffer's own 3D flag, so a buffer without 3D reports the missing control
    // even on a device without EAX.
    if (!s.eaxSupported) return AUDIO_ERR_UNSUPPORTED;
    // The whole property set is replaced at once, with no deferred form.
    buffer->eax = *props;
    return AUDIO_OK;
}

int AudioBuffer_GetEax(AudioBuffer *buffer, AudioEaxBuffer *out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!Valid(s, buffer) || !out) return AUDIO_ERR_INVALIDPARAM;
    if (!(buffer->flags & AUDIO_BUF_CTRL3D)) return AUDIO_ERR_CONTROLUNAVAIL;
    if (!s.eaxSupported) return AUDIO_ERR_UNSUPPORTED;
    *out = buffer->eax;
    return AUDIO_OK;
}
