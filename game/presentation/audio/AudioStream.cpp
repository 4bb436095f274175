/*
 * Drives the audio stream channels as small state machines and keeps a lookup from segment numbers
 * to byte ranges in the chant archive. A channel list is announced, filled item by item and
 * started; the next update turns its items into file segments and hands them to the stream layer.
 * Stopping or finishing a channel goes through one routine, which calls the done callback and
 * returns it to idle. The archive's raw directory is loaded and checked first, then condensed into
 * the index that segment lookups read. Channels, stream records and chant slots share one static
 * state, which has to be initialised before use.
 */
#include "game/presentation/audio/AudioStream.h"

#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Clock.h"
#include "Core/system/Heap.h"
#include "game/common/DataReport.h"
#include "game/common/FileTable.h"
#include "game/data/GameSettings.h"
#include "game/presentation/audio/Audio.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// 256 / 79: a volume option to a stream level.
constexpr float kOptionToLevel = 3.2405064f;
constexpr int kPanCentre = 64;

// Fixed settings of a channel: lookupSlot picks the chant slot its segments are looked up in, and
// mixIndex the mix level that scales its volume.
struct ChannelConst {
    int hasSource;
    int loops;
    int streamOption;
    uint32_t rate;
    int lookupSlot;
    int mixIndex;
};
// Channel 1 has no source: starting it opens nothing and leads straight to its done callback.
// Channel 0 loops and takes its segments from chant slot 1.
constexpr ChannelConst kChannel[AUDIO_CHANNEL_COUNT] = {
    {1, 1, 0, 22050, 1, 0},
    {0, 0, 1, 22050, 0, 1},
};

// itemCount is the length announced when the list begins, not the number of items added so far.
struct Channel {
    AudioChannelItem items[AUDIO_CHANNEL_ITEMS];
    int32_t itemCount;
    AudioChannelDone done;
    int32_t state;
    SoundHandle *handle;
    SoundHandle *second;
    int32_t volume;
};

// count and base serve both the raw directory and the built index, so they are zeroed only once
// neither is held.
struct ChantSlot {
    uint8_t *directory; // count x 24 bytes, raw, top of the arena
    AudioChantEntry *entries;
    uint32_t count;
    uint32_t base;
};

struct State {
    Channel channels[AUDIO_CHANNEL_COUNT];
    Stream *streams[AUDIO_CHANNEL_COUNT];
    ChantSlot chant[AUDIO_CHANT_SLOTS];
    int chantOpen;
    int initialised;
};
State s = {{}, {STREAM_NONE, STREAM_NONE}, {}, 0, 0};

// Out-of-range channels give null, which the public functions turn into a no-op or a neutral
// answer.
Channel *ChannelAt(int c) { return c >= 0 && c < AUDIO_CHANNEL_COUNT ? &s.channels[c] : nullptr; }
ChantSlot *SlotAt(int slot) { return slot >= 0 && slot < AUDIO_CHANT_SLOTS ? &s.chant[slot] : nullptr; }

// Leaves state, done and volume alone, so callers set those themselves.
void ClearItems(Channel *ch)
{
    for (auto &it : ch->items) it = AudioChannelItem{AUDIO_ITEM_FREE, 0, 0, -1};
    ch->itemCount = 0;
    ch->handle = nullptr;
    ch->second = nullptr;
}

// Calls the done callback once and clears the channel.
void Finish(Channel *ch, int32_t stopped)
{
    // The callback is taken out of the channel before it runs, so a stop from inside it cannot
    // call it again. Items and state are reset after it returns, so a list the callback begins on
    // this same channel is wiped.
    AudioChannelDone done = ch->done;
    ch->done = nullptr;
    if (done) done(stopped);
    ClearItems(ch);
    ch->state = AUDIO_CHANNEL_IDLE;
}

// Channel 0 follows the crowd volume option, any other channel the music option.
int OptionFor(int c) { return c == 0 ? GameSettings_GetCrowdVolume() : GameSettings_GetMusicVolume(); }

const char *ChantPath() { return FileTable_GetName(AUDIO_FILE_CHANT_ARCHIVE); }

// Opens the chant archive, a few attempts apart: a file that stays missing
// is reported and answered -1 (the match then has no crowd stream).
FileHandle OpenChantFile(uint32_t *size)
{
    // The wait blocks the caller and is left out after the last attempt, so a missing file costs
    // one pause less than the number of attempts.
    for (int attempt = 0; attempt < AUDIO_OPEN_ATTEMPTS; attempt++) {
        FileHandle f = -1;
        if (File_Open(&f, ChantPath(), size, FILE_FLAG_READ) == FILE_STATUS_OK) return f;
        File_PollAsync();
        if (attempt + 1 < AUDIO_OPEN_ATTEMPTS) Clock_Sleep(AUDIO_OPEN_RETRY_MS);
    }
    DataReport_File("Crowd chants", ChantPath(), "could not be opened: the match has no crowd stream");
    return -1;
}

// The shared failure exit of the directory load: frees what was allocated, closes the file,
// reports the text and returns the given code, so a caller can leave in one statement.
int RejectDirectory(ChantSlot *slot, FileHandle f, int result, const char *text)
{
    if (slot->directory) Heap_Free(slot->directory);
    slot->directory = nullptr;
    slot->count = 0;
    slot->base = 0;
    if (f >= 0) File_Close(f);
    DataReport_File("Crowd chants", ChantPath(), text);
    return result;
}

} // namespace

// Pointers are dropped here, not freed. An index still held in a live heap must be released with
// Audio_CloseChantIndex first.
void Audio_InitStreams()
{
    // A start begins from nothing: an index or stream of an earlier start
    // went with the arena and the engine that held it.
    for (auto &slot : s.chant) slot = ChantSlot{nullptr, nullptr, 0, 0};
    s.chantOpen = 0;
    s.initialised = 1;
    s.streams[0] = s.streams[1] = STREAM_NONE;
    for (auto &ch : s.channels) {
        ClearItems(&ch);
        ch.done = nullptr;
        ch.state = AUDIO_CHANNEL_IDLE;
    }
    Audio_RefreshStreamVolumes();
}

// Clears the flag only; channels, the open stream and the chant index keep their state and have
// their own closing calls.
void Audio_DeInitStreams() { s.initialised = 0; }
int Audio_AreStreamsInitialised() { return s.initialised; }

// Option times mix level times the scale, cut to a whole number: option 40 at mix level 1.0 gives
// 129.62, stored as 129. The value is passed on when a stream starts, so this call alone does not
// alter one already playing.
void Audio_RefreshStreamVolumes()
{
    for (int c = 0; c < AUDIO_CHANNEL_COUNT; c++)
        s.channels[c].volume = (int)((float)OptionFor(c) * Audio_GetMixLevel(kChannel[c].mixIndex) * kOptionToLevel);
}

void Audio_UpdateStreams()
{
    for (int c = 0; c < AUDIO_CHANNEL_COUNT; c++) Audio_UpdateChannel(c);
}

// Handles one state per call and returns 1 only while an attached sound is really playing. A start
// that fails is marked finished in one update, and its done callback runs in the next.
int Audio_UpdateChannel(int c)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return 0;
    switch (ch->state) {
    case AUDIO_CHANNEL_START: {
        if (!kChannel[c].hasSource) {
            ch->state = AUDIO_CHANNEL_FINISHED;
            return 0;
        }
        StreamSegment list[AUDIO_CHANNEL_ITEMS];
        const int count = ch->itemCount;
        // count cannot exceed the local array because Audio_BeginChannelList clamps it. An item
        // that names no valid segment becomes a zero-length entry at the base of the data.
        for (int i = 0; i < count; i++) {
            const AudioChannelItem &it = ch->items[i];
            const int seg = Audio_SegmentFor(it.kind, it.value, it.parameter);
            list[i].offset = Audio_GetSegmentStart(kChannel[c].lookupSlot, seg);
            list[i].length = Audio_GetSegmentLength(kChannel[c].lookupSlot, seg);
        }
        ch->handle = Stream_Restart(s.streams[c], ch->volume, kPanCentre, kChannel[c].rate, nullptr, kChannel[c].loops,
                                    count > 0 ? list : nullptr, count, kChannel[c].streamOption);
        // A stream that cannot start (none open) finishes the list at once
        // rather than leaving the channel busy for ever.
        ch->state = ch->handle ? AUDIO_CHANNEL_PLAYING : AUDIO_CHANNEL_FINISHED;
        return 0;
    }
    case AUDIO_CHANNEL_PLAYING:
        // Only reports: the state stays PLAYING when the sound ends, so the channel counts as busy
        // until it is stopped or given new work.
        return (ch->handle && SndStream_IsPlaying(ch->handle)) || (ch->second && SndStream_IsPlaying(ch->second)) ? 1
                                                                                                                 : 0;
    // The callback gets 0 for a list that finished by itself and 1 for one that was stopped.
    case AUDIO_CHANNEL_FINISHED: Finish(ch, 0); return 0;
    default: return 0;
    }
}

void Audio_BeginChannelList(int c, int count)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return;
    // Old items must be freed first, since Audio_AddChannelItem fills the first free place it
    // finds.
    for (auto &it : ch->items) it = AudioChannelItem{AUDIO_ITEM_FREE, 0, 0, -1};
    if (count < 0) count = 0;
    if (count > AUDIO_CHANNEL_ITEMS) count = AUDIO_CHANNEL_ITEMS;
    ch->itemCount = count;
    ch->state = AUDIO_CHANNEL_FILLING;
}

// Items go in order into the first free place, and the one that lands on the last announced place
// marks the list filled. With a count of 3, the first two leave the channel FILLING and the third
// makes it FILLED. Items beyond the count are stored but not played.
void Audio_AddChannelItem(int c, int32_t state, int32_t kind, int32_t parameter, int32_t value)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return;
    for (int i = 0; i < AUDIO_CHANNEL_ITEMS; i++) {
        if (ch->items[i].state != AUDIO_ITEM_FREE) continue;
        ch->items[i] = AudioChannelItem{state, kind, parameter, value};
        if (i == ch->itemCount - 1) ch->state = AUDIO_CHANNEL_FILLED;
        return;
    }
}

void Audio_StartChannel(int c, AudioChannelDone done)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return;
    // A channel that is still filling, starting, playing or finished ignores the request, and the
    // new callback is neither kept nor called. An idle channel is accepted with an empty list.
    if (ch->state == AUDIO_CHANNEL_IDLE || ch->state == AUDIO_CHANNEL_FILLED) {
        ch->state = AUDIO_CHANNEL_START;
        ch->done = done;
    }
}

// Puts sounds started elsewhere under the channel's control, skipping the list states. An earlier
// callback is replaced without being called.
void Audio_AttachChannel(int c, AudioChannelDone done, SoundHandle *handle, SoundHandle *second)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return;
    ch->done = done;
    ch->handle = handle;
    ch->second = second;
    ch->state = AUDIO_CHANNEL_PLAYING;
}

void Audio_StopChannel(int c)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return;
    if (ch->state == AUDIO_CHANNEL_PLAYING) {
        if (ch->handle && SndStream_IsPlaying(ch->handle))
            SndStream_Stop(&ch->handle);
        else if (ch->second)
            SndStream_Stop(&ch->second);
    } else if (ch->state == AUDIO_CHANNEL_START) {
        // The list has not reached the stream yet, so there is nothing to stop; the callback
        // already sees the channel as idle.
        ch->state = AUDIO_CHANNEL_IDLE;
    }
    // Runs in every state, so a half-filled list is dropped too.
    Finish(ch, 1);
}

void Audio_StopAllChannels()
{
    for (int c = 0; c < AUDIO_CHANNEL_COUNT; c++) Audio_StopChannel(c);
}

// Busy means starting, playing or waiting for its finish callback; a filled list that nobody has
// started does not count.
int Audio_IsChannelBusy(int c)
{
    Channel *ch = ChannelAt(c);
    if (!ch) return 0;
    return ch->state == AUDIO_CHANNEL_IDLE || ch->state == AUDIO_CHANNEL_FILLING || ch->state == AUDIO_CHANNEL_FILLED
               ? 0
               : 1;
}

int Audio_GetChannelState(int c)
{
    Channel *ch = ChannelAt(c);
    return ch ? ch->state : AUDIO_CHANNEL_IDLE;
}

int Audio_GetChannelItemCount(int c)
{
    Channel *ch = ChannelAt(c);
    return ch ? ch->itemCount : 0;
}

// The bound is the array size, not the item count, so free items can be returned. The pointer
// leads into live storage that the next list overwrites.
const AudioChannelItem *Audio_GetChannelItem(int c, int item)
{
    Channel *ch = ChannelAt(c);
    return ch && item >= 0 && item < AUDIO_CHANNEL_ITEMS ? &ch->items[item] : nullptr;
}

SoundHandle *Audio_GetChannelHandle(int c)
{
    Channel *ch = ChannelAt(c);
    if (!ch || ch->state != AUDIO_CHANNEL_PLAYING) return nullptr;
    return ch->handle ? ch->handle : ch->second;
}

int Audio_ChannelHasSource(int c) { return c >= 0 && c < AUDIO_CHANNEL_COUNT ? kChannel[c].hasSource : 0; }

int Audio_GetChannelVolume(int c)
{
    Channel *ch = ChannelAt(c);
    return ch ? ch->volume : 0;
}

Stream *Audio_GetStreamRecord(int c) { return c >= 0 && c < AUDIO_CHANNEL_COUNT ? s.streams[c] : STREAM_NONE; }

void Audio_PauseStreams() { Stream_PauseAll(); }
void Audio_ResumeStreams() { Stream_ResumeAll(); }

void Audio_OpenMatchStream(int mode)
{
    // The old stream is closed whatever the mode, so any mode other than AUDIO_STREAM_OPEN simply
    // closes it.
    if (s.streams[0] != STREAM_NONE) {
        Stream_Close(s.streams[0]);
        s.streams[0] = STREAM_NONE;
    }
    if (mode != AUDIO_STREAM_OPEN || !Stream_IsInitialised()) return;
    for (int attempt = 0; attempt < AUDIO_OPEN_ATTEMPTS; attempt++) {
        s.streams[0] = Stream_Open(ChantPath(), 1.0f, 4, 0);
        if (s.streams[0] != STREAM_NONE) return;
        File_PollAsync();
        if (attempt + 1 < AUDIO_OPEN_ATTEMPTS) Clock_Sleep(AUDIO_OPEN_RETRY_MS);
    }
    DataReport_File("Crowd stream", ChantPath(), "could not be opened as a stream: the match has no crowd stream");
}

// ---- chant index ----------------------------------------------------------------

void Audio_SetUpChantIndex(int homeClubId, int awayClubId)
{
    // Both old parts go first, so a pairing that fails the checks below is left with no index
    // rather than the previous match's.
    Audio_FreeChantIndex(AUDIO_CHANT_SLOT);
    Audio_FreeChantDirectory(AUDIO_CHANT_SLOT);
    s.chantOpen = 0;
    // One club that does not qualify is enough to leave the match without an index.
    if (!Audio_IsChantClub(homeClubId) || !Audio_IsChantClub(awayClubId)) return;
    if (Audio_LoadChantDirectory(AUDIO_CHANT_SLOT) != AUDIO_CHANT_OK) return;
    if (Audio_BuildChantIndex(AUDIO_CHANT_SLOT) == AUDIO_CHANT_OK) s.chantOpen = 1;
    // The raw bytes are needed only for building. After a successful build the index keeps count
    // and base alive; after a failed one this clears them.
    Audio_FreeChantDirectory(AUDIO_CHANT_SLOT);
}

int Audio_LoadChantDirectory(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot) return AUDIO_CHANT_BAD_SLOT;
    Audio_FreeChantDirectory(slotIndex);
    uint32_t fileSize = 0;
    FileHandle f = OpenChantFile(&fileSize);
    if (f < 0) return AUDIO_CHANT_NO_FILE;
    uint8_t head[AUDIO_CHANT_HEADER_SIZE];
    if (fileSize < sizeof head || File_Read(f, head, sizeof head) != FILE_STATUS_OK || std::memcmp(head, "BIGF", 4) != 0)
        return RejectDirectory(slot, f, AUDIO_CHANT_BAD_HEADER, "is short or not a BIGF archive");
    const uint32_t count = LittleEndian_U32(head + 4);
    const uint32_t base = LittleEndian_U32(head + 8);
    // Worked out in 64 bits because count comes from the file: 0x10000000 entries of 24 bytes
    // would wrap to 0x80000000 in 32 bits. Once the end is known to fit the file, the 32-bit sizes
    // below cannot wrap.
    const uint64_t directoryEnd = (uint64_t)AUDIO_CHANT_HEADER_SIZE + (uint64_t)count * AUDIO_CHANT_ENTRY_SIZE;
    if (count == 0 || directoryEnd > fileSize || base < directoryEnd || base > fileSize)
        return RejectDirectory(slot, f, AUDIO_CHANT_BAD_DIRECTORY, "has a directory that does not fit the file");
    slot->directory = (uint8_t *)Heap_AllocHigh(count * AUDIO_CHANT_ENTRY_SIZE);
    if (!slot->directory) return RejectDirectory(slot, f, AUDIO_CHANT_NO_MEMORY, "directory does not fit in memory");
    if (File_Read(f, slot->directory, count * AUDIO_CHANT_ENTRY_SIZE) != FILE_STATUS_OK)
        return RejectDirectory(slot, f, AUDIO_CHANT_BAD_DIRECTORY, "directory could not be read");
    // Every segment must lie inside the file, or the stream would read past it.
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t *e = slot->directory + i * AUDIO_CHANT_ENTRY_SIZE;
        // Offsets are relative to base, and the 64-bit sum cannot wrap. A segment ending exactly
        // at the end of the file is accepted.
        const uint64_t end = (uint64_t)base + LittleEndian_U32(e + 20) + LittleEndian_U32(e + 16);
        if (end > fileSize)
            return RejectDirectory(slot, f, AUDIO_CHANT_BAD_DIRECTORY, "has a segment outside the file");
    }
    // Set only after every check has passed, so a rejected directory does not leave a count
    // behind.
    slot->count = count;
    slot->base = base;
    File_Close(f);
    return AUDIO_CHANT_OK;
}

int Audio_BuildChantIndex(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot) return AUDIO_CHANT_BAD_SLOT;
    // Count and base survive this call because the directory is still held; the build needs them
    // next.
    Audio_FreeChantIndex(slotIndex);
    if (!slot->directory || slot->count == 0) return AUDIO_CHANT_BAD_DIRECTORY;
    slot->entries = (AudioChantEntry *)Heap_Alloc(slot->count * sizeof(AudioChantEntry));
    if (!slot->entries) {
        DataReport_File("Crowd chants", ChantPath(), "index does not fit in memory");
        return AUDIO_CHANT_NO_MEMORY;
    }
    for (uint32_t i = 0; i < slot->count; i++) {
        const uint8_t *e = slot->directory + i * AUDIO_CHANT_ENTRY_SIZE;
        AudioChantEntry &out = slot->entries[i];
        std::memset(out.name, 0, sizeof out.name);
        // Other slots keep zeroed names, so their segments are meant to be reached by number.
        if (slotIndex == AUDIO_CHANT_SLOT) std::memcpy(out.name, e, AUDIO_CHANT_NAME);
        out.size = LittleEndian_U32(e + 16);
        out.offset = LittleEndian_U32(e + 20);
    }
    return AUDIO_CHANT_OK;
}

void Audio_FreeChantIndex(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot) return;
    if (slot->entries) Heap_Free(slot->entries);
    slot->entries = nullptr;
    // A directory still held needs count and base, so they are cleared only when it is gone too.
    // Audio_FreeChantDirectory mirrors this, which lets the two be freed in either order.
    if (!slot->directory) {
        slot->count = 0;
        slot->base = 0;
    }
}

void Audio_FreeChantDirectory(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot) return;
    if (slot->directory) Heap_Free(slot->directory);
    slot->directory = nullptr;
    if (!slot->entries) {
        slot->count = 0;
        slot->base = 0;
    }
}

void Audio_FreeSharedChantIndex()
{
    Audio_FreeChantIndex(0);
    Audio_FreeChantDirectory(0);
}

void Audio_CloseChantIndex()
{
    s.chantOpen = 0;
    for (int slot = 0; slot < AUDIO_CHANT_SLOTS; slot++) {
        Audio_FreeChantIndex(slot);
        Audio_FreeChantDirectory(slot);
    }
}

int Audio_IsChantIndexOpen() { return s.chantOpen; }

// Stays 0 while only the raw directory is loaded, since the lookups need the built index.
int Audio_GetSegmentCount(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    return slot && slot->entries ? (int)slot->count : 0;
}

uint32_t Audio_GetSegmentBase(int slotIndex)
{
    ChantSlot *slot = SlotAt(slotIndex);
    return slot ? slot->base : 0;
}

uint32_t Audio_GetSegmentStart(int slotIndex, int segment)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot) return 0;
    // A bad segment number answers the base, and Audio_GetSegmentLength answers 0 for it, so the
    // pair describes an empty range. For a valid one, base 2048 and offset 512 give 2560.
    if (!slot->entries || segment < 0 || (uint32_t)segment >= slot->count) return slot->base;
    return slot->base + slot->entries[segment].offset;
}

uint32_t Audio_GetSegmentLength(int slotIndex, int segment)
{
    ChantSlot *slot = SlotAt(slotIndex);
    if (!slot || !slot->entries || segment < 0 || (uint32_t)segment >= slot->count) return 0;
    return slot->entries[segment].size;
}

namespace {
// Orders an entry's name against a search key; '*' in the key matches any
// character.
int CompareKey(const char *key, const char *name)
{
    // Compares without regard to case; a result of -1 means the key sorts before the name.
    for (int i = 0; i < AUDIO_CHANT_NAME; i++) {
        if (key[i] == '*') continue;
        const int a = std::tolower((unsigned char)key[i]);
        const int b = std::tolower((unsigned char)name[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}
} // namespace

// A binary search, so the archive's directory must already be sorted by name without regard to
// case; the build keeps file order. Returns -1 when nothing matches.
int Audio_FindSegment(int slotIndex, const char *name)
{
    ChantSlot *slot = SlotAt(slotIndex);
    // An empty name would be all wildcards and match any segment.
    if (!slot || !slot->entries || !name || !name[0] || name[0] == '.') return -1;
    char key[AUDIO_CHANT_NAME];
    int n = 0;
    for (; n < AUDIO_CHANT_NAME && name[n] && name[n] != '.'; n++) key[n] = name[n];
    // The key is cut at the dot and padded with wildcards, so it matches by prefix: "ST_03_a"
    // finds "st_03_a.xyz". When several names share the prefix, the first one the search lands on
    // is returned.
    for (; n < AUDIO_CHANT_NAME; n++) key[n] = '*';
    int lo = 0, hi = (int)slot->count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareKey(key, slot->entries[mid].name);
        if (c == 0) return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// ---- segment kinds ----------------------------------------------------------------

namespace {
// The stadium values that have a crowd segment of their own, from the
// first, and the "ST_%02d" number each one plays.
constexpr int kFirstStadiumWithSegment = 11;
constexpr int kStadiumWithoutSegment = 99;
// Indexed by value minus 11, and several values may share a number. Value 13 is index 2 and plays
// number 8. New values go at the end, and the count follows the table.
constexpr int kStadiumSegment[] = {
    10, 5, 8, 7, 2, 2, 6, 6, 16, 3, 1, 12, 14, 4, 13, 9, 12, 15, 17, 17, 21, 18, 20, 19, 22, // values 11..35
};
constexpr int kStadiumSegmentCount = (int)(sizeof kStadiumSegment / sizeof kStadiumSegment[0]);
} // namespace

int Audio_StadiumSegmentNumber(int value)
{
    // Values outside the table fall back to 99: 10 gives index -1 and 36 gives index 25, one past
    // the end.
    const int i = value - kFirstStadiumWithSegment;
    return i >= 0 && i < kStadiumSegmentCount ? kStadiumSegment[i] : kStadiumWithoutSegment;
}

int Audio_IsChantClub(int clubId)
{
    // The custom range matters only for ids below 0, as every other id passes the first test.
    return clubId >= 0 || (clubId >= AUDIO_FIRST_CUSTOM_CLUB_ID && clubId <= AUDIO_LAST_CUSTOM_CLUB_ID) ? 1 : 0;
}

int Audio_ChantClubNumber(int clubId)
{
    // All custom clubs share one number, so they share the same segment names.
    return clubId >= AUDIO_FIRST_CUSTOM_CLUB_ID && clubId <= AUDIO_LAST_CUSTOM_CLUB_ID ? AUDIO_CUSTOM_CLUB : clubId;
}

int Audio_BuildSegmentName(int kind, int value, int parameter, char *out, int size)
{
    if (!out || size <= 0) return 0;
    // Emptied first, so an unknown kind returns 0 with an empty string. A name too long for the
    // buffer is cut and still returns 1.
    out[0] = 0;
    switch (kind) {
    case AUDIO_SEG_NUMBER_NAME: {
        // Value 12 with parameter 2 gives "12_c"; parameters other than 1 and 2 give the letter a.
        const char letter = parameter == 1 ? 'b' : parameter == 2 ? 'c' : 'a';
        std::snprintf(out, (size_t)size, "%d_%c", value, letter);
        return 1;
    }
    case AUDIO_SEG_CLUB_NAME:
    case AUDIO_SEG_PC_CLUB_NAME: {
        const char letter = parameter == 1 ? 'b' : 'a';
        std::snprintf(out, (size_t)size, kind == AUDIO_SEG_CLUB_NAME ? "c%c%d%c" : "PC%c%d%c", 'S',
                      Audio_ChantClubNumber(value), letter);
        return 1;
    }
    case AUDIO_SEG_STADIUM_NAME:
        // The stadium value is translated first: value 13 with parameter 1 gives "ST_08_b".
        std::snprintf(out, (size_t)size, "ST_%02d_%c", Audio_StadiumSegmentNumber(value), parameter == 1 ? 'b' : 'a');
        return 1;
    default: return 0;
    }
}

// The parameter is ignored and the index is not range-checked here; the start and length lookups
// deal with numbers outside the index.
int Audio_SegmentFor(int kind, int value, int)
{
    switch (kind) {
    case AUDIO_SEG_INDEX:
    case AUDIO_SEG_INDEX_B: return value;
    case AUDIO_SEG_FIRST: return 0;
    // The naming kinds name a segment but give none to play.
    default: return -1;
    }
}

int Audio_HasSegment(int kind, int parameter, int value) { return Audio_SegmentFor(kind, value, parameter) != 0 ? 1 : 0; }

int Audio_QueryEdition()
{
    // The edition is read, but every edition streams the same chant set.
    (void)GameSettings_GetEditionValue();
    return 0;
}

// Zero, negative and NaN inputs all give 0, since none of them is greater than 0.
float Audio_Sqrt(float value) { return value > 0.0f ? std::sqrt(value) : 0.0f; }

void Audio_StreamsReserved0() {}
void Audio_StreamsReserved1() {}
