/*
 * Plays sounds from files by feeding a looping device buffer (the ring) one block at a time, so a
 * long sound needs only a small buffer. Opening a stream finds the format and default segment and
 * sizes the ring; starting it fills the whole ring, then plays. After that Stream_Update has to
 * run regularly: on a block-end notification it refills the block at the cursor, moving through
 * segments, looping, or writing silence once nothing is left. When the last sound has played, the
 * stream stops, starts its queued follow-up and calls its end callback. Streams live in a fixed
 * pool that Stream_Init sets up.
 */
#include "Core/sound/Stream.h"

#include "Core/file/File.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

struct Stream {
    void *link; // pool link
    FileHandle file;
    // Offset from the start of the file, not of the archive entry. For speech, lengths count
    // mu-law bytes, before they double in size as 16-bit samples.
    uint32_t segStart;
    uint32_t segLength;
    // File bytes of the current segment not yet read. Reads rely on the file position standing at
    // the next of them, so whatever moves to a segment seeks as well.
    uint32_t bytesLeft;
    AudioBuffer *buffer;
    uint32_t bufferSize;
    uint8_t silence;
    // Ring offset of the next block to write, a multiple of blockSize.
    uint32_t cursor;
    uint32_t blockSize;
    // Ring offset of the latest block written from the file. Once endReached is set it stays put,
    // marking the block with the final sound.
    uint32_t last;
    // Set when the file side has run out; the ring still holds sound to be heard at that point.
    int endReached;
    int loop;
    Sound3DRecord *rec3d;
    SoundEndCallback callback;
    int notifySet;
    Stream *followUp;
    SoundHandle *handle;
    int volume;
    int paused;
    StreamSegment segments[STREAM_MAX_SEGMENTS];
    // 0 or 1 means a single segment, repeated through segStart and segLength; the list is walked
    // only from 2 up.
    int segCount;
    int segIndex;
    uint8_t speech;
    uint32_t blockCount;
    // Not in the file: the default segment, format, speech scratch, slot state.
    uint32_t defaultStart;
    uint32_t defaultLength;
    AudioFormat format;
    // Holds half a block of mu-law bytes, which expand to one full block. Null unless the stream
    // is speech.
    uint8_t *speechScratch;
    int inUse;
};

namespace {

constexpr uint32_t SPEECH_DEFAULT_SEGMENT = 10534;
constexpr int MAX_PENDING_CALLBACKS = 32;

struct StreamState {
    int initialised;
    // 256 leaves stream volumes unchanged; larger values are refused by Stream_SetMasterVolume.
    int master;
    NodePool pool;
    Stream *records;
    SoundHandle *handles;
};

StreamState s;

// Segment-end callbacks gathered while a block is locked, run after unlocking.
struct PendingCallbacks {
    int count;
    int32_t segment[MAX_PENDING_CALLBACKS];
};

// The range test keeps foreign pointers from being read, and inUse tells an open slot from a free
// one. It fails before Stream_Init and after Stream_DeInit, which makes the public calls do
// nothing then.
bool Valid(const Stream *st)
{
    return s.initialised && st && st != STREAM_NONE && st >= s.records && st < s.records + STREAM_MAX_STREAMS &&
           st->inUse;
}

// A failed status query counts as not playing. A paused stream has its buffer stopped, so callers
// that mean "active" test paused as well.
bool BufferPlaying(Stream *st)
{
    uint32_t status = 0;
    return AudioBuffer_GetStatus(st->buffer, &status) == AUDIO_OK && (status & AUDIO_STATUS_PLAYING);
}

// Stream and master volume multiply: 128 with master 128 gives 128 x 128 / 256 = 64, and (log2(64)
// - 8) x 1000 = -2000.
void ApplyVolume(Stream *st)
{
    AudioBuffer_SetVolume(st->buffer, Sound_VolumeToMillibels(st->volume, s.master));
}

// Finds `tag` at or after `from`, below `bound`, reading 50 bytes at a time.
int64_t FindTag(FileHandle file, uint32_t from, uint32_t bound, const char *tag)
{
    uint8_t piece[50];
    uint64_t pos = from;
    while (pos + 4 <= bound) {
        uint32_t n = (uint32_t)(bound - pos < sizeof piece ? bound - pos : sizeof piece);
        if (File_Seek(file, (int32_t)pos, FILE_SEEK_START, nullptr) != FILE_STATUS_OK) return -1;
        if (File_Read(file, piece, n) != FILE_STATUS_OK) return -1;
        for (uint32_t i = 0; i + 4 <= n; i++)
            if (std::memcmp(piece + i, tag, 4) == 0) return (int64_t)(pos + i);
        if (n < 4) break;
        // Steps back three bytes so that a tag split between two pieces is still found: the first
        // piece tests offsets 0 to 46, and the next one starts at 47.
        pos += n - 3;
    }
    return -1;
}

// Reads the WAV header in [start, bound): format and data chunk.
bool ParseWav(Stream *st, uint32_t start, uint32_t bound)
{
    uint8_t head[12];
    if ((uint64_t)start + 12 > bound) return false;
    if (File_Seek(st->file, (int32_t)start, FILE_SEEK_START, nullptr) != FILE_STATUS_OK) return false;
    if (File_Read(st->file, head, 12) != FILE_STATUS_OK) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    int64_t fmt = FindTag(st->file, start + 12, bound, "fmt ");
    // 24 bytes are the 8-byte chunk header and the 16 bytes of format fields that each WAV has.
    if (fmt < 0 || (uint64_t)fmt + 24 > bound) return false;
    uint8_t f[24];
    if (File_Seek(st->file, (int32_t)fmt, FILE_SEEK_START, nullptr) != FILE_STATUS_OK) return false;
    if (File_Read(st->file, f, 24) != FILE_STATUS_OK) return false;
    if (LittleEndian_U32(f + 4) < 16) return false;
    st->format.formatTag = LittleEndian_U16(f + 8);
    st->format.channels = LittleEndian_U16(f + 10);
    st->format.samplesPerSec = LittleEndian_U32(f + 12);
    st->format.avgBytesPerSec = LittleEndian_U32(f + 16);
    st->format.blockAlign = LittleEndian_U16(f + 20);
    st->format.bitsPerSample = LittleEndian_U16(f + 22);
    st->format.extraSize = 0;
    uint64_t after = (uint64_t)fmt + 24;
    // Formats other than PCM carry a count of extra bytes after the common fields. They are
    // stepped over so that the search for "data" cannot match inside them.
    if (st->format.formatTag != 1) {
        uint8_t extra[2];
        if (after + 2 > bound || File_Read(st->file, extra, 2) != FILE_STATUS_OK) return false;
        after += 2 + LittleEndian_U16(extra);
    }
    if (after > bound) return false;
    int64_t data = FindTag(st->file, (uint32_t)after, bound, "data");
    if (data < 0 || (uint64_t)data + 8 > bound) return false;
    uint8_t d[8];
    if (File_Seek(st->file, (int32_t)data, FILE_SEEK_START, nullptr) != FILE_STATUS_OK) return false;
    if (File_Read(st->file, d, 8) != FILE_STATUS_OK) return false;
    uint32_t size = LittleEndian_U32(d + 4);
    // The chunk must not claim more bytes than the file holds.
    if ((uint64_t)data + 8 + size > bound) return false;
    st->defaultStart = (uint32_t)data + 8;
    st->defaultLength = size;
    return true;
}

bool SeekTo(Stream *st, uint32_t offset) { return File_Seek(st->file, (int32_t)offset, FILE_SEEK_START, nullptr) == FILE_STATUS_OK; }

// The current segment has run out: moves to what follows. false when the
// stream has nothing more to play.
bool NextSegment(Stream *st, PendingCallbacks *cbs)
{
    if (st->segCount < 2) {
        // An empty segment must not loop, since it would never yield a byte.
        if (!st->loop || st->segLength == 0 || !SeekTo(st, st->segStart)) return false;
        st->bytesLeft = st->segLength;
        return true;
    }
    st->segIndex++;
    int finished = st->segIndex - 1;
    if (st->segIndex >= st->segCount) {
        // Going back to the first segment before the loop test leaves segStart ready for a later
        // Stream_Play even when the stream ends here.
        st->segIndex = 0;
        st->segStart = st->segments[0].offset;
        st->segLength = st->segments[0].length;
        if (!st->loop) return false;
    } else {
        st->segStart = st->segments[st->segIndex].offset;
        st->segLength = st->segments[st->segIndex].length;
    }
    // Recorded when data for the next segment is needed, so the callback runs ahead of the moment
    // the change is heard. Beyond the limit the callback is dropped but playback goes on.
    if (cbs->count < MAX_PENDING_CALLBACKS) cbs->segment[cbs->count++] = finished;
    if (!SeekTo(st, st->segStart)) return false;
    st->bytesLeft = st->segLength;
    return true;
}

// Fills `room` bytes at `dst` from the file, chaining segments and looping;
// silence once the end is reached. 0, or the file status of a failed read.
int FillBytes(Stream *st, uint8_t *dst, uint32_t room, PendingCallbacks *cbs)
{
    int idle = 0; // segment changes without a byte read: empty segments must not spin
    while (room > 0) {
        if (st->endReached) {
            std::memset(dst, st->silence, room);
            return 0;
        }
        if (st->bytesLeft == 0) {
            // With 3 segments, five changes in a row without a byte are allowed and the sixth try
            // ends the stream, enough to pass over the empty ones in a list.
            if (idle++ > st->segCount + 1 || !NextSegment(st, cbs)) {
                std::memset(dst, st->silence, room);
                st->endReached = 1;
                return 0;
            }
            continue;
        }
        // Each speech byte becomes two output bytes, so only half the room can be read for. This
        // also keeps the read within speechScratch.
        uint32_t want = st->speech ? room / 2 : room;
        uint32_t n = st->bytesLeft < want ? st->bytesLeft : want;
        // Reached only by speech with a single byte of room, which cannot hold a 16-bit sample.
        if (n == 0) {
            std::memset(dst, st->silence, room);
            return 0;
        }
        int r = File_Read(st->file, st->speech ? st->speechScratch : dst, n);
        if (r != FILE_STATUS_OK) return r;
        uint32_t out = n;
        if (st->speech) {
            for (uint32_t i = 0; i < n; i++) {
                int16_t v = Sound_MulawToLinear(st->speechScratch[i]);
                // Low byte first, the order of 16-bit PCM.
                dst[2 * i] = (uint8_t)(v & 0xFF);
                dst[2 * i + 1] = (uint8_t)((uint16_t)v >> 8);
            }
            out = 2 * n;
        }
        dst += out;
        room -= out;
        st->bytesLeft -= n;
        idle = 0;
    }
    return 0;
}

// Fills the block at the cursor; -1 on a lock or read failure.
int FillBlock(Stream *st, PendingCallbacks *cbs, int *playedOut)
{
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (AudioBuffer_Lock(st->buffer, st->cursor, st->blockSize, &p1, &n1, &p2, &n2, 0) != AUDIO_OK) return -1;
    if (st->endReached) {
        std::memset(p1, st->silence, n1);
        // The ring has gone round once since the final sound was written. With four blocks of 1000
        // bytes and the end met while filling 2000, silence goes to 3000, 0 and 1000; when 2000
        // comes up again its sound has been played.
        if (st->cursor == st->last) *playedOut = 1;
    } else {
        st->last = st->cursor;
        if (FillBytes(st, (uint8_t *)p1, n1, cbs) != 0) {
            // Left as it was; tried again at the next signal.
            AudioBuffer_Unlock(st->buffer);
            return -1;
        }
    }
    st->cursor = (st->cursor + st->blockSize) % st->bufferSize;
    AudioBuffer_Unlock(st->buffer);
    return 0;
}

// A callback may replace the stream's callback or close the stream, so both are looked at again
// before each call. The handle is taken beforehand because closing does not free it.
void RunCallbacks(Stream *st, const PendingCallbacks &cbs)
{
    SoundHandle *handle = st->handle;
    for (int i = 0; i < cbs.count; i++) {
        SoundEndCallback cb = st->callback;
        if (!cb || !Valid(st)) return;
        cb(-1, handle, cbs.segment[i]);
    }
}

void SetNotifications(Stream *st)
{
    uint32_t offsets[AUDIO_MAX_NOTIFICATIONS];
    // The last byte of each block: blocks of 1000 bytes signal at 999, 1999 and so on, when the
    // block has been played and may be overwritten.
    for (uint32_t i = 0; i < st->blockCount; i++) offsets[i] = (i + 1) * st->blockSize - 1;
    st->notifySet = AudioBuffer_SetNotificationPositions(st->buffer, offsets, (int)st->blockCount) == AUDIO_OK;
}

// Starts the current segment from its beginning.
SoundHandle *StartCurrent(Stream *st, int volume, SoundEndCallback callback, int loop)
{
    if (!SeekTo(st, st->segStart)) return nullptr;
    st->bytesLeft = st->segLength;
    st->cursor = 0;
    st->last = 0;
    st->endReached = 0;
    st->callback = callback;
    st->loop = loop;
    st->paused = 0;
    // Comes before the fills, because a restored buffer has lost its contents and they rewrite all
    // of it.
    Sound_RestoreBuffer(st->buffer);
    PendingCallbacks cbs = {0, {}};
    int playedOut = 0;
    for (uint32_t i = 0; i < st->blockCount; i++)
        if (FillBlock(st, &cbs, &playedOut) != 0) return nullptr;
    // Block 0 plays first, so it is also the first to be refilled.
    st->cursor = 0;
    st->volume = volume;
    ApplyVolume(st);
    AudioBuffer_SetCurrentPosition(st->buffer, 0);
    // The ring plays round until the stream stops it.
    if (AudioBuffer_Play(st->buffer, 1) != AUDIO_OK) return nullptr;
    // Segments short enough to end inside the first ring report here, after the sound has started.
    RunCallbacks(st, cbs);
    return st->handle;
}

// Writes at most one block per signal, then either reports finished segments or, when all has been
// heard, ends the stream.
void Refill(Stream *st)
{
    uint32_t play = 0;
    AudioBuffer_GetCurrentPosition(st->buffer, &play, nullptr);
    // The block is still being played, and writing it now would be heard. The cursor stays, so a
    // later signal fills it.
    if (play >= st->cursor && play < st->cursor + st->blockSize) return;
    Sound_RestoreBuffer(st->buffer);
    PendingCallbacks cbs = {0, {}};
    int playedOut = 0;
    if (FillBlock(st, &cbs, &playedOut) != 0) return;
    if (!playedOut) {
        RunCallbacks(st, cbs);
        return;
    }
    AudioBuffer_Stop(st->buffer);
    // Copied before the follow-up starts, because a stream queued after itself gets a new callback
    // and segment list from the restart.
    SoundEndCallback cb = st->callback;
    int lastSegment = st->segCount - 1;
    if (Stream *next = st->followUp) {
        // Cleared first, so one queueing starts the follow-up once. The follow-up is already
        // started when the end callback runs.
        st->followUp = nullptr;
        if (Valid(next))
            Stream_Restart(next, next->volume, 64, 22050, next->callback, next->loop,
                           next->segCount ? next->segments : nullptr, next->segCount, 0);
    }
    // The index is -1 for a stream without a segment list.
    if (cb) cb(-1, st->handle, lastSegment);
}

// Walks the slots rather than a list, and reads inUse as it reaches each one, so `f` may open or
// close streams.
template <typename F> void ForEachOpen(F f)
{
    if (!s.initialised) return;
    for (int i = 0; i < STREAM_MAX_STREAMS; i++)
        if (s.records[i].inUse) f(&s.records[i]);
}

} // namespace

// Null `params` is allowed; the tag is returned either way.
int32_t Stream_GetDefaults(StreamParams *params)
{
    int32_t tag = System_GetModuleTag("Stream.cpp");
    if (params) params->tag = tag;
    return tag;
}

void Stream_Init(StreamParams *)
{
    if (s.initialised) return;
    s.records = (Stream *)Heap_Alloc(STREAM_MAX_STREAMS * sizeof(Stream));
    s.handles = (SoundHandle *)Heap_Alloc(STREAM_MAX_STREAMS * sizeof(SoundHandle));
    // If either allocation fails both are given back and the module stays uninitialised, so
    // Stream_Open then returns STREAM_NONE.
    if (!s.records || !s.handles) {
        Heap_FreeIfNotNull(s.records);
        Heap_FreeIfNotNull(s.handles);
        s.records = nullptr;
        s.handles = nullptr;
        return;
    }
    std::memset(s.records, 0, STREAM_MAX_STREAMS * sizeof(Stream));
    NodePool_Init(&s.pool, STREAM_MAX_STREAMS, sizeof(Stream), s.records, 0);
    for (int i = 0; i < STREAM_MAX_STREAMS; i++) {
        s.handles[i].kind = SOUND_HANDLE_STREAM;
        // Handle i belongs to record i for the life of the module; Stream_Open finds it from the
        // record's index.
        s.handles[i].record = &s.records[i];
    }
    s.master = 256;
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Stream_DeInit);
}

void Stream_DeInit()
{
    if (!s.initialised) return;
    // Streams left open would keep their files' slots for ever.
    ForEachOpen([](Stream *st) { Stream_Close(st); });
    Heap_FreeIfNotNull(s.records);
    Heap_FreeIfNotNull(s.handles);
    s.records = nullptr;
    s.handles = nullptr;
    // Cleared last: Stream_Close goes through Valid, which refuses every stream once this is 0.
    s.initialised = 0;
}

int Stream_IsInitialised() { return s.initialised; }

// STREAM_NONE on any failure, with whatever was already acquired released again. `seconds` is the
// length of the ring, not of the sound. The stream is left stopped.
Stream *Stream_Open(const char *fileName, float seconds, int blocksPerSecond, int is3D)
{
    if (!s.initialised || !fileName || NodePool_GetFreeCount(&s.pool) == 0) return STREAM_NONE;
    FileHandle file = -1;
    uint32_t fileSize = 0;
    if (File_Open(&file, fileName, &fileSize, FILE_FLAG_READ | FILE_FLAG_ASYNC) != FILE_STATUS_OK) return STREAM_NONE;
    Stream *st = (Stream *)NodePool_Alloc(&s.pool, nullptr);
    if (!st) {
        File_Close(file);
        return STREAM_NONE;
    }
    // The link belongs to the pool, so it is carried over the clearing of what the slot's last
    // stream left behind.
    void *link = st->link;
    std::memset(st, 0, sizeof *st);
    st->link = link;
    st->file = file;
    st->handle = &s.handles[st - s.records];
    st->inUse = 1;
    bool ok = true;
    uint8_t head[60];
    uint32_t headSize = fileSize < sizeof head ? fileSize : (uint32_t)sizeof head;
    if (headSize == 0 || File_Read(file, head, headSize) != FILE_STATUS_OK) ok = false;
    uint32_t start = 0, bound = fileSize;
    int archive = ok && headSize >= 4 && std::memcmp(head, "BIGF", 4) == 0;
    // The entry's offset is added to the base at byte 8. A base of 2048, offset 0 and size 90000
    // put the sound in [2048, 92048). The 60 bytes read reach just past the first entry's size and
    // offset; a shorter file or an entry past the file's end is refused.
    if (archive) {
        // The first entry is the sound.
        uint64_t first = headSize >= 60 && LittleEndian_U32(head + 4) >= 1 ? (uint64_t)LittleEndian_U32(head + 8) + LittleEndian_U32(head + 36 + 20) : ~0ull;
        uint64_t end = first + LittleEndian_U32(head + 36 + 16);
        if (headSize < 60 || first > fileSize || end > fileSize) {
            ok = false;
        } else {
            start = (uint32_t)first;
            bound = (uint32_t)end;
        }
    }
    // Speech files have no header: the entry is raw mu-law, one byte per sample, played as 16-bit
    // mono at 22050 Hz. Without a segment list at most the first 10534 bytes play, about 0.48
    // seconds.
    if (ok && archive && std::strncmp(fileName, "audio\\speech_", 13) == 0) {
        st->speech = 1;
        st->format = AudioFormat{1, 1, 22050, 44100, 2, 16, 0};
        st->defaultStart = start;
        st->defaultLength = bound - start < SPEECH_DEFAULT_SEGMENT ? bound - start : SPEECH_DEFAULT_SEGMENT;
    } else if (ok) {
        ok = ParseWav(st, start, bound);
    }
    if (ok) {
        double blocks = (double)seconds * blocksPerSecond;
        double bytes = (double)seconds * st->format.samplesPerSec * st->format.blockAlign;
        // Each block needs its own notification, which limits their number; SetNotifications has
        // room for no more.
        ok = blocks >= 1.0 && blocks <= AUDIO_MAX_NOTIFICATIONS && bytes > 0.0 && bytes < (double)AUDIO_MAX_BUFFER_BYTES &&
             st->format.blockAlign > 0;
        if (ok) {
            st->blockCount = (uint32_t)blocks;
            st->blockSize = (uint32_t)bytes / st->blockCount;
            // Blocks are cut to whole sample frames. For 2 seconds at 4 blocks per second of 22050
            // Hz 16-bit mono: 8 blocks, 88200 bytes, 11025 per block, cut to 11024, and a ring of
            // 88192.
            st->blockSize -= st->blockSize % st->format.blockAlign;
            st->bufferSize = st->blockCount * st->blockSize;
            ok = st->blockSize >= st->format.blockAlign && st->blockSize >= 2;
        }
    }
    if (ok) {
        AudioBufferDesc desc = {AUDIO_BUF_LOCDEFER | AUDIO_BUF_GETCURRENTPOSITION2 | AUDIO_BUF_CTRLPOSITIONNOTIFY |
                                    AUDIO_BUF_CTRLVOLUME | AUDIO_BUF_CTRLFREQUENCY |
                                    (is3D ? AUDIO_BUF_CTRL3D : AUDIO_BUF_CTRLPAN),
                                st->bufferSize, &st->format};
        ok = AudioBuffer_Create(&desc, &st->buffer) == AUDIO_OK;
    }
    if (ok && is3D) {
        st->rec3d = (Sound3DRecord *)Heap_Alloc(sizeof(Sound3DRecord));
        ok = st->rec3d != nullptr;
        if (ok) Sound_Init3DRecord(st->rec3d, st->buffer);
    }
    if (ok && st->speech) {
        st->speechScratch = (uint8_t *)Heap_Alloc(st->blockSize / 2);
        ok = st->speechScratch != nullptr;
    }
    if (!ok) {
        if (st->buffer) AudioBuffer_Release(st->buffer);
        Heap_FreeIfNotNull(st->rec3d);
        Heap_FreeIfNotNull(st->speechScratch);
        st->inUse = 0;
        NodePool_Free(&s.pool, st);
        File_Close(file);
        return STREAM_NONE;
    }
    st->segStart = st->defaultStart;
    st->segLength = st->defaultLength;
    // 8-bit PCM is unsigned, so its silence is the midpoint 128.
    st->silence = st->format.bitsPerSample == 8 ? 128 : 0;
    st->volume = 0;
    return st;
}

void Stream_Close(Stream *st)
{
    if (!Valid(st)) return;
    Stream_Stop(st);
    Heap_FreeIfNotNull(st->rec3d);
    st->rec3d = nullptr;
    AudioBuffer_Release(st->buffer);
    st->buffer = nullptr;
    Heap_FreeIfNotNull(st->speechScratch);
    st->speechScratch = nullptr;
    // Stream_Stop comes first as it needs the buffer and the file. The slot returns to the pool
    // only once the file has closed.
    if (File_Close(st->file) == FILE_STATUS_OK) {
        st->inUse = 0;
        NodePool_Free(&s.pool, st);
    }
}

// Plays at full volume with the callback set earlier. The segment is the one in segStart: the
// default, or the first of the last list given, as the list itself is dropped here.
SoundHandle *Stream_Play(Stream *st, int loop)
{
    if (!Valid(st)) return nullptr;
    if (BufferPlaying(st) || st->paused) Stream_Stop(st);
    if (File_WaitAsync(st->file, 0) != FILE_STATUS_OK) return nullptr;
    st->segCount = 0;
    st->segIndex = 0;
    // A stream never restarted has no block notifications yet: without
    // them it would repeat its first ring for ever.
    if (!st->notifySet) SetNotifications(st);
    return StartCurrent(st, 256, st->callback, loop);
}

// The unnamed arguments have no effect. Segment offsets and lengths are used as given, so the
// caller must keep them inside the file; a list longer than STREAM_MAX_SEGMENTS is cut. Without a
// list the default segment plays.
SoundHandle *Stream_Restart(Stream *st, int volume, int, uint32_t, SoundEndCallback callback, int loop,
                            const StreamSegment *segments, int segmentCount, int)
{
    if (!Valid(st)) return nullptr;
    if (BufferPlaying(st) || st->paused) Stream_Stop(st);
    SetNotifications(st);
    if (File_WaitAsync(st->file, 0) != FILE_STATUS_OK) return nullptr;
    if (segments && segmentCount > 0) {
        if (segmentCount > STREAM_MAX_SEGMENTS) segmentCount = STREAM_MAX_SEGMENTS;
        // memmove, because Refill passes the stream's own array. Stream_Stop above may have zeroed
        // segCount but leaves the entries, and the count came in by value.
        std::memmove(st->segments, segments, segmentCount * sizeof(StreamSegment));
        st->segCount = segmentCount;
        st->segIndex = 0;
        st->segStart = st->segments[0].offset;
        st->segLength = st->segments[0].length;
    } else {
        st->segCount = 0;
        st->segIndex = 0;
        st->segStart = st->defaultStart;
        st->segLength = st->defaultLength;
    }
    return StartCurrent(st, volume, callback, loop);
}

int Stream_Stop(Stream *st)
{
    if (!Valid(st)) return FILE_STATUS_FAILED;
    // Waits for pending file work first; if that fails the stream is left as it was and the status
    // is returned.
    int r = File_WaitAsync(st->file, 0);
    if (r != FILE_STATUS_OK) return r;
    if (!st->paused) r = AudioBuffer_Stop(st->buffer);
    st->paused = 0;
    if (st->segCount >= 2) {
        st->segStart = st->segments[0].offset;
        st->segLength = st->segments[0].length;
        st->segCount = 0;
        st->segIndex = 0;
    }
    return r;
}

// Only stores the settings: `next` starts when Refill finds `st` played out, so a looping `st`
// does not hand over by itself. Volume, callback and loop flag change on `next` at once.
SoundHandle *Stream_QueueNext(Stream *st, Stream *next, int volume, SoundEndCallback callback, int loop,
                              const StreamSegment *segments, int segmentCount)
{
    if (!Valid(st) || !Valid(next)) return nullptr;
    st->followUp = next;
    next->volume = volume;
    ApplyVolume(next);
    next->callback = callback;
    next->loop = loop;
    if (segments && segmentCount > 0) {
        if (segmentCount > STREAM_MAX_SEGMENTS) segmentCount = STREAM_MAX_SEGMENTS;
        std::memmove(next->segments, segments, segmentCount * sizeof(StreamSegment));
        next->segCount = segmentCount;
    } else {
        next->segCount = 0;
    }
    return next->handle;
}

void Stream_SetVolume(Stream *st, int volume)
{
    if (!Valid(st)) return;
    st->volume = volume;
    ApplyVolume(st);
}

// -1 marks a stream that is not open, as 0 is a real volume.
int Stream_GetVolume(const Stream *st) { return Valid(st) ? st->volume : -1; }

void Stream_SetEndCallback(Stream *st, SoundEndCallback callback)
{
    if (Valid(st)) st->callback = callback;
}

void Stream_SetMasterVolume(int volume)
{
    if (volume > 256) return;
    s.master = volume;
    ForEachOpen([](Stream *st) {
        // Stopped streams need no update, since StartCurrent applies the volume when they next
        // play.
        if (BufferPlaying(st) || st->paused) ApplyVolume(st);
    });
}

int Stream_GetMasterVolume() { return s.master; }

void Stream_PauseAll()
{
    ForEachOpen([](Stream *st) {
        if (!BufferPlaying(st)) return;
        Stream_Stop(st);
        // Set after Stream_Stop, which clears it.
        st->paused = 1;
    });
}

void Stream_ResumeAll()
{
    ForEachOpen([](Stream *st) {
        if (!st->paused) return;
        // The play position is not reset, so the ring goes on from where it stopped.
        AudioBuffer_Play(st->buffer, 1);
        st->paused = 0;
    });
}

void Stream_StopAll()
{
    ForEachOpen([](Stream *st) { Stream_Stop(st); });
}

// Paused streams count as playing.
int Stream_CountPlaying()
{
    int n = 0;
    ForEachOpen([&n](Stream *st) { n += (BufferPlaying(st) || st->paused) ? 1 : 0; });
    return n;
}

int Stream_CountOpen() { return s.initialised ? (int)NodePool_GetUsedCount(&s.pool) : 0; }

void Stream_Update()
{
    ForEachOpen([](Stream *st) {
        if (st->inUse && AudioBuffer_TakeNotification(st->buffer)) Refill(st);
    });
}

int Stream_IsPlaying(Stream *st) { return Valid(st) && (BufferPlaying(st) || st->paused) ? 1 : 0; }
int Stream_IsLooping(const Stream *st) { return Valid(st) ? st->loop : 0; }
SoundHandle *Stream_GetHandle(Stream *st) { return Valid(st) ? st->handle : nullptr; }
AudioBuffer *Stream_GetBuffer(const Stream *st) { return Valid(st) ? st->buffer : nullptr; }
Sound3DRecord *Stream_Get3D(Stream *st) { return Valid(st) ? st->rec3d : nullptr; }
uint32_t Stream_GetBlockSize(const Stream *st) { return Valid(st) ? st->blockSize : 0; }
uint32_t Stream_GetBufferSize(const Stream *st) { return Valid(st) ? st->bufferSize : 0; }
