/*
 * Gives voices and streams one set of calls: the kind stored in a handle picks the record behind
 * it, and the request is passed on to the Sound or Stream module. The 3D settings go through one
 * shared lookup that yields the 3D record and buffer of either kind. The listener works
 * differently: its matrix, velocity and EAX block are kept here in `s`, setters update that copy
 * as well as the device, and getters answer from the copy alone. Changes made with `immediate` 0
 * are passed as deferred, to be followed by a commit call.
 */
#include "Core/sound/SndStream.h"

#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/audio/AudioListener.h"

#include <cmath>
#include <cstring>

namespace {

// Last listener values set through this module. In the matrix, row 1 is the top vector, row 2 the
// front vector and row 3 the position.
struct SndStreamState {
    int initialised;
    Matrix listener;
    Vector4 velocity;
    SoundEaxListener eax;
};

SndStreamState s;

// Null for a null handle as well as for one of another kind, so callers can try this and StreamOf
// in turn without checking the handle first.
SoundVoice *VoiceOf(SoundHandle *h) { return h && h->kind == SOUND_HANDLE_VOICE ? (SoundVoice *)h->record : nullptr; }
Stream *StreamOf(SoundHandle *h) { return h && h->kind == SOUND_HANDLE_STREAM ? (Stream *)h->record : nullptr; }

// The 3D record and buffer a handle names, or false.
bool Target3D(SoundHandle *h, Sound3DRecord **rec, AudioBuffer **buffer)
{
    // Both outputs are written before they are tested, so either may be null when the result is
    // false. For a handle that is neither voice nor stream they are not written at all; callers
    // must read them only after true.
    if (SoundVoice *v = VoiceOf(h)) {
        *rec = Sound_GetVoice3D(v);
        *buffer = Sound_GetVoiceBuffer(v);
    } else if (Stream *st = StreamOf(h)) {
        *rec = Stream_Get3D(st);
        *buffer = Stream_GetBuffer(st);
    } else {
        return false;
    }
    return *rec != nullptr && *buffer != nullptr;
}

// The memset matters beyond tidiness: both pan vectors get their zero value from it, since no line
// below sets them.
void GenericListenerEax(SoundEaxListener *l)
{
    std::memset(l, 0, sizeof *l);
    l->environment = 0;
    l->environmentSize = 7.5f;
    l->environmentDiffusion = 1.0f;
    l->room = -1000;
    l->roomHF = -100;
    l->roomLF = 0;
    l->decayTime = 1.49f;
    l->decayHFRatio = 0.83f;
    l->decayLFRatio = 1.0f;
    l->reflections = -2602;
    l->reflectionsDelay = 0.007f;
    l->reverb = 200;
    l->reverbDelay = 0.011f;
    l->echoTime = 0.25f;
    l->echoDepth = 0.0f;
    l->modulationTime = 0.25f;
    l->modulationDepth = 0.0f;
    l->airAbsorptionHF = -5.0f;
    l->hfReference = 5000.0f;
    l->lfReference = 250.0f;
    l->roomRolloffFactor = 0.0f;
    l->flags = 63;
}

// Four consecutive floats make a row: row 3, the position, is m[12] to m[15].
Vector4 Row(const Matrix &m, int r) { return Vector4{m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2], m.m[4 * r + 3]}; }

void SetRow(Matrix &m, int r, const Vector4 &v)
{
    m.m[4 * r] = v.x;
    m.m[4 * r + 1] = v.y;
    m.m[4 * r + 2] = v.z;
    m.m[4 * r + 3] = v.w;
}

// Sends front and top together from the stored matrix, so the caller must have updated
// `s.listener` first. The device call takes a deferred flag, the opposite of `immediate`, hence
// the negation.
void SendOrientation(int immediate)
{
    Vector4 f = Row(s.listener, 2), t = Row(s.listener, 1);
    const float front[3] = {f.x, f.y, f.z}, top[3] = {t.x, t.y, t.z};
    AudioListener_SetOrientation(front, top, !immediate);
}

// Geometric blend, for values heard as ratios: 100 and 400 at t = 0.5 give 200, where a linear
// blend gives 250. If either end is zero, negative or NaN it falls back to the linear form.
float LogBlend(float a, float b, float t)
{
    if (!(a > 0.0f) || !(b > 0.0f)) return a + (b - a) * t; // no logarithm of nothing
    return std::exp(std::log(a) + (std::log(b) - std::log(a)) * t);
}
float LinBlend(float a, float b, float t) { return a + (b - a) * t; }

// Blends directions: each vector is first scaled to unit length, and a zero vector stays zero
// instead of dividing by zero. The result is not rescaled, so (1,0,0) and (0,0,1) at t = 0.5 give
// (0.5,0,0.5), of length about 0.71, and opposite vectors cancel to zero.
void BlendPan(const float a[3], const float b[3], float t, float out[3])
{
    float la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    float lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    for (int i = 0; i < 3; i++) {
        float na = la > 0 ? a[i] / la : 0.0f, nb = lb > 0 ? b[i] / lb : 0.0f;
        out[i] = na + (nb - na) * t;
    }
}

} // namespace

// The tag is returned even when `params` is null.
int32_t SndStream_GetDefaults(SndStreamParams *params)
{
    int32_t tag = System_GetModuleTag("SndStream.cpp");
    if (params) params->tag = tag;
    return tag;
}

void SndStream_Init(SndStreamParams *)
{
    // Only kept: the device goes on with the block the sound module sent.
    GenericListenerEax(&s.eax);
    std::memset(&s.listener, 0, sizeof s.listener);
    // Identity matrix: the listener sits at the origin with front (0,0,1) and top (0,1,0).
    s.listener.m[0] = s.listener.m[5] = s.listener.m[10] = s.listener.m[15] = 1.0f;
    s.velocity = Vector4{0, 0, 0, 0};
    // Leaves the shutdown call to the main destruct stack.
    Destruct_Push(Destruct_GetMainStack(), SndStream_DeInit);
    s.initialised = 1;
}

// Only the flag is cleared; the stored listener values stay readable.
void SndStream_DeInit() { s.initialised = 0; }
int SndStream_IsInitialised() { return s.initialised; }
void SndStream_Update() {}

// 1 means the handle named a voice or a stream and the volume was passed on; 0 means it named
// neither.
int SndStream_SetVolume(SoundHandle *h, int volume)
{
    if (SoundVoice *v = VoiceOf(h)) {
        Sound_SetVoiceVolume(v, volume);
        return 1;
    }
    if (Stream *st = StreamOf(h)) {
        Stream_SetVolume(st, volume);
        return 1;
    }
    return 0;
}

int SndStream_GetVolume(SoundHandle *h)
{
    if (SoundVoice *v = VoiceOf(h)) return Sound_GetVoiceVolume(v);
    if (Stream *st = StreamOf(h)) return Stream_GetVolume(st);
    return -1;
}

// Frequency and pan exist for voices only: with a stream handle the setters return 0 and the
// getters -1.
int SndStream_SetFrequency(SoundHandle *h, uint32_t hz)
{
    SoundVoice *v = VoiceOf(h);
    if (!v) return 0;
    Sound_SetVoiceFrequency(v, hz);
    return 1;
}

int SndStream_GetFrequency(SoundHandle *h)
{
    SoundVoice *v = VoiceOf(h);
    return v ? Sound_GetVoiceFrequency(v) : -1;
}

int SndStream_SetPan(SoundHandle *h, int pan)
{
    SoundVoice *v = VoiceOf(h);
    return v ? Sound_SetVoicePan(v, pan) : 0;
}

int SndStream_GetPan(SoundHandle *h)
{
    SoundVoice *v = VoiceOf(h);
    return v ? Sound_GetVoicePan(v) : -1;
}

int SndStream_IsPlaying(SoundHandle *h)
{
    if (SoundVoice *v = VoiceOf(h)) return Sound_IsVoicePlaying(v);
    if (Stream *st = StreamOf(h)) return Stream_IsPlaying(st);
    return 0;
}

int SndStream_IsLooping(SoundHandle *h)
{
    if (SoundVoice *v = VoiceOf(h)) return Sound_IsVoiceLooping(v);
    if (Stream *st = StreamOf(h)) return Stream_IsLooping(st);
    return 0;
}

int SndStream_Stop(SoundHandle **handle)
{
    if (!handle) return 0;
    // The handle is copied before the caller's pointer is cleared, because the stop calls below
    // still need it. The pointer is cleared even when the handle turns out to name nothing and 0
    // is returned.
    SoundHandle *h = *handle;
    *handle = nullptr;
    if (SoundVoice *v = VoiceOf(h)) {
        Sound_StopSample(v);
        return 1;
    }
    if (Stream *st = StreamOf(h)) {
        Stream_Stop(st);
        return 1;
    }
    return 0;
}

// Queues `next` to follow whatever the handle plays. The two unnamed integers are ignored. A voice
// stores the follow-up and the handle of `next` is returned; for a stream the result is whatever
// Stream_QueueNext gives.
SoundHandle *SndStream_QueueAfter(SoundHandle *h, Stream *next, int volume, int, int, SoundEndCallback callback,
                                  int loop, const StreamSegment *segments, int segmentCount)
{
    if (SoundVoice *v = VoiceOf(h)) {
        Sound_SetVoiceFollowUp(v, next, volume, callback, loop, segments, segmentCount);
        return Stream_GetHandle(next);
    }
    if (Stream *st = StreamOf(h)) return Stream_QueueNext(st, next, volume, callback, loop, segments, segmentCount);
    return nullptr;
}

void SndStream_StopAll()
{
    Sound_StopAll();
    Stream_StopAll();
}

int SndStream_CountPlaying() { return Sound_CountPlaying() + Stream_CountPlaying(); }

int SndStream_SetSpeakerMode(int stereo)
{
    return AudioDevice_SetSpeakerConfig(stereo ? AUDIO_SPEAKER_STEREO : AUDIO_SPEAKER_MONO) == AUDIO_OK ? 1 : 0;
}

int SndStream_IsSpeakerStereo()
{
    // Preset so that a query which leaves the value untouched reads as stereo. Every configuration
    // other than mono also counts as stereo.
    uint32_t config = AUDIO_SPEAKER_STEREO;
    AudioDevice_GetSpeakerConfig(&config);
    return config == AUDIO_SPEAKER_MONO ? 0 : 1;
}

// ---- 3D settings of a handle -------------------------------------------------

int SndStream_SetPosition(SoundHandle *h, const Vector4 *position, int immediate)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    // The test order matters: `rec` and `buffer` are uninitialised until Target3D succeeds. The
    // other 3D calls follow the same pattern.
    if (!position || !Target3D(h, &rec, &buffer)) return 0;
    Sound_Set3DPosition(rec, buffer, position, immediate);
    return 1;
}

int SndStream_GetPosition(SoundHandle *h, Vector4 *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    // Reads the kept record, not the device, yet still returns 0 when the handle has no buffer,
    // because Target3D demands both.
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = Vector4{rec->position[0], rec->position[1], rec->position[2], rec->position[3]};
    return 1;
}

int SndStream_SetVelocity(SoundHandle *h, const Vector4 *velocity, int immediate)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!velocity || !Target3D(h, &rec, &buffer)) return 0;
    Sound_Set3DVelocity(rec, buffer, velocity, immediate);
    return 1;
}

int SndStream_GetVelocity(SoundHandle *h, Vector4 *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = Vector4{rec->velocity[0], rec->velocity[1], rec->velocity[2], rec->velocity[3]};
    return 1;
}

int SndStream_SetMinDistance(SoundHandle *h, float distance, int immediate)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!Target3D(h, &rec, &buffer)) return 0;
    Sound_Set3DMinDistance(rec, buffer, distance, immediate);
    return 1;
}

int SndStream_GetMinDistance(SoundHandle *h, float *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = rec->minDistance;
    return 1;
}

int SndStream_SetMaxDistance(SoundHandle *h, float distance, int immediate)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!Target3D(h, &rec, &buffer)) return 0;
    Sound_Set3DMaxDistance(rec, buffer, distance, immediate);
    return 1;
}

int SndStream_GetMaxDistance(SoundHandle *h, float *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = rec->maxDistance;
    return 1;
}

int SndStream_SetUserValue(SoundHandle *h, int32_t value)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!Target3D(h, &rec, &buffer)) return 0;
    // Stored in the record only; nothing is sent to the buffer.
    rec->userValue = value;
    return 1;
}

int SndStream_GetUserValue(SoundHandle *h, int32_t *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = rec->userValue;
    return 1;
}

int SndStream_SetEax(SoundHandle *h, const SoundEaxBuffer *props)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!props || !Target3D(h, &rec, &buffer)) return 0;
    Sound_Set3DEax(rec, buffer, props);
    return 1;
}

int SndStream_GetEax(SoundHandle *h, SoundEaxBuffer *out)
{
    Sound3DRecord *rec;
    AudioBuffer *buffer;
    if (!out || !Target3D(h, &rec, &buffer)) return 0;
    *out = rec->eax;
    return 1;
}

// ---- listener ----------------------------------------------------------------

void SndStream_SetListenerMatrix(const Matrix *matrix, int immediate)
{
    if (!matrix) return;
    // Must come before SendOrientation, which reads its vectors back from the stored matrix.
    s.listener = *matrix;
    Vector4 p = Row(s.listener, 3);
    AudioListener_SetPosition(p.x, p.y, p.z, !immediate);
    SendOrientation(immediate);
}

void SndStream_GetListenerMatrix(Matrix *out)
{
    if (out) *out = s.listener;
}

void SndStream_SetListenerPosition(const Vector4 *position, int immediate)
{
    if (!position) return;
    // Replaces row 3 alone, so the orientation is kept.
    SetRow(s.listener, 3, *position);
    AudioListener_SetPosition(position->x, position->y, position->z, !immediate);
}

void SndStream_GetListenerPosition(Vector4 *out)
{
    if (out) *out = Row(s.listener, 3);
}

void SndStream_SetListenerOrientation(const Vector4 *front, const Vector4 *top, int immediate)
{
    // Both vectors are required, as they go to the device as a pair. Rows 0 and 3 are left as they
    // were.
    if (!front || !top) return;
    SetRow(s.listener, 2, *front);
    SetRow(s.listener, 1, *top);
    SendOrientation(immediate);
}

void SndStream_GetListenerOrientation(Vector4 *front, Vector4 *top)
{
    if (front) *front = Row(s.listener, 2);
    if (top) *top = Row(s.listener, 1);
}

void SndStream_SetListenerVelocity(const Vector4 *velocity, int immediate)
{
    if (!velocity) return;
    s.velocity = *velocity;
    AudioListener_SetVelocity(velocity->x, velocity->y, velocity->z, !immediate);
}

void SndStream_GetListenerVelocity(Vector4 *out)
{
    if (out) *out = s.velocity;
}

void SndStream_CommitListener() { AudioListener_CommitDeferred(); }

void SndStream_SetListenerEax(const SoundEaxListener *props)
{
    if (!props) return;
    if (Sound_IsEaxAvailable()) AudioListener_SetEax(props);
    // Kept even when EAX is unavailable, so the getter still returns what was last set.
    s.eax = *props;
}

void SndStream_GetListenerEax(SoundEaxListener *out)
{
    if (out) *out = s.eax;
}

// Blends two listener blocks without touching the device or the stored one. At or beyond either
// end the input is copied whole, including its environment number. `out` may be the same block as
// `a` or `b`, since the blend is built in a local first.
void SndStream_InterpolateListenerEax(const SoundEaxListener *a, const SoundEaxListener *b, float t,
                                      SoundEaxListener *out)
{
    if (!a || !b || !out) return;
    if (t >= 1.0f) {
        *out = *b;
        return;
    }
    if (t <= 0.0f) {
        *out = *a;
        return;
    }
    // Starts uninitialised, so a field added to the struct also needs a line here.
    SoundEaxListener r;
    // Fixed for every true blend, whatever environments `a` and `b` carry.
    r.environment = 26;
    r.environmentSize = LogBlend(a->environmentSize, b->environmentSize, t);
    r.environmentDiffusion = LinBlend(a->environmentDiffusion, b->environmentDiffusion, t);
    // Integer levels are blended as floats, then cut toward zero: -1000 and -101 at t = 0.5 give
    // -550.5, stored as -550.
    r.room = (int32_t)LinBlend((float)a->room, (float)b->room, t);
    r.roomHF = (int32_t)LinBlend((float)a->roomHF, (float)b->roomHF, t);
    r.roomLF = (int32_t)LinBlend((float)a->roomLF, (float)b->roomLF, t);
    r.decayTime = LogBlend(a->decayTime, b->decayTime, t);
    r.decayHFRatio = LogBlend(a->decayHFRatio, b->decayHFRatio, t);
    r.decayLFRatio = LogBlend(a->decayLFRatio, b->decayLFRatio, t);
    r.reflections = (int32_t)LinBlend((float)a->reflections, (float)b->reflections, t);
    // The small offset keeps a zero delay on the logarithmic path: 0 and 0.01 at t = 0.5 give
    // about 0.001. It is not subtracted afterwards, so two delays of 0.007 blend to 0.0071.
    r.reflectionsDelay = LogBlend(a->reflectionsDelay + 0.0001f, b->reflectionsDelay + 0.0001f, t);
    BlendPan(a->reflectionsPan, b->reflectionsPan, t, r.reflectionsPan);
    r.reverb = (int32_t)LinBlend((float)a->reverb, (float)b->reverb, t);
    r.reverbDelay = LogBlend(a->reverbDelay + 0.0001f, b->reverbDelay + 0.0001f, t);
    BlendPan(a->reverbPan, b->reverbPan, t, r.reverbPan);
    r.echoTime = LogBlend(a->echoTime, b->echoTime, t);
    r.echoDepth = LinBlend(a->echoDepth, b->echoDepth, t);
    r.modulationTime = LogBlend(a->modulationTime, b->modulationTime, t);
    r.modulationDepth = LinBlend(a->modulationDepth, b->modulationDepth, t);
    r.airAbsorptionHF = LinBlend(a->airAbsorptionHF, b->airAbsorptionHF, t);
    r.hfReference = LogBlend(a->hfReference, b->hfReference, t);
    r.lfReference = LogBlend(a->lfReference, b->lfReference, t);
    r.roomRolloffFactor = LinBlend(a->roomRolloffFactor, b->roomRolloffFactor, t);
    // A flag survives only when both inputs have it set.
    r.flags = a->flags & b->flags;
    // The offset added above can lift a delay past its limit: two reflection delays of 0.3 blend
    // to 0.3001 and are brought back to 0.3.
    if (r.reflectionsDelay > 0.3f) r.reflectionsDelay = 0.3f;
    if (r.reverbDelay > 0.1f) r.reverbDelay = 0.1f;
    *out = r;
}
