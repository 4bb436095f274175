// Music and speech streams: the match's long crowd sounds (chants, songs,
// reaction clips) are streamed from one BIGF archive and played as segments.
// Two stream channels play queued lists of segments (or, attached, a clip
// someone else started); the chant index is the archive's directory, sorted by
// name, telling where each segment lies in the file.
//
// Channel 0 is the crowd channel (the match stream, looping, crowd volume);
// channel 1 has no stream source (a list on it finishes at once).
#pragma once
#include "Core/sound/SndStream.h"
#include "Core/sound/Stream.h"

#include <cstdint>

constexpr int AUDIO_CHANNEL_COUNT = 2;
constexpr int AUDIO_CHANNEL_ITEMS = 8;
constexpr int AUDIO_CHANT_SLOTS = 2;
// The index slot in use (the club chants).
constexpr int AUDIO_CHANT_SLOT = 1;
constexpr int AUDIO_CHANT_HEADER_SIZE = 36;
constexpr int AUDIO_CHANT_ENTRY_SIZE = 24;
constexpr int AUDIO_CHANT_NAME = 8;
// The chant archive of chant set 0 ("audio\crd_en1.big").
constexpr int AUDIO_FILE_CHANT_ARCHIVE = 115;
// How often opening the chant archive or its stream is tried.
constexpr int AUDIO_OPEN_ATTEMPTS = 3;
constexpr uint32_t AUDIO_OPEN_RETRY_MS = 10;
// A custom team's club number in the chant names, and the custom teams'
// club ids in the game data.
constexpr int AUDIO_CUSTOM_CLUB = 6144;
constexpr int AUDIO_FIRST_CUSTOM_CLUB_ID = -11;
constexpr int AUDIO_LAST_CUSTOM_CLUB_ID = -2;

// Channel states.
enum AudioChannelState : int {
    AUDIO_CHANNEL_IDLE = 0,
    AUDIO_CHANNEL_FILLING = 1,
    AUDIO_CHANNEL_FILLED = 2,
    AUDIO_CHANNEL_START = 3,
    AUDIO_CHANNEL_PLAYING = 4,
    AUDIO_CHANNEL_FINISHED = 5,
};

// The state word of a free list item.
constexpr int AUDIO_ITEM_FREE = 2;

// Segment kinds of list items.
enum AudioSegmentKind : int {
    AUDIO_SEG_NUMBER_NAME = 1, // "%d_a" / "_b" / "_c"
    AUDIO_SEG_CLUB_NAME = 2,   // "cS<club>a" / "b"
    AUDIO_SEG_INDEX = 4,       // the value is the segment
    AUDIO_SEG_PC_CLUB_NAME = 6, // "PCS<club>a" / "b"
    AUDIO_SEG_STADIUM_NAME = 8, // "ST_%02d_a" / "b"
    AUDIO_SEG_FIRST = 9,        // segment 0
    AUDIO_SEG_INDEX_B = 10,     // the value is the segment
};

// Audio_OpenMatchStream modes.
enum AudioStreamMode : int {
    AUDIO_STREAM_CLOSE = 0,
    AUDIO_STREAM_OPEN = 2,
};

// Results of reading the chant directory.
enum AudioChantResult : int {
    AUDIO_CHANT_OK = 0,
    AUDIO_CHANT_NO_FILE = 1,       // missing after every attempt
    AUDIO_CHANT_BAD_HEADER = 2,    // short, or not a BIGF archive
    AUDIO_CHANT_BAD_DIRECTORY = 3, // count or offsets outside the file
    AUDIO_CHANT_NO_MEMORY = 4,
    AUDIO_CHANT_BAD_SLOT = 5,
};

// A done callback: 1 when the channel was stopped, 0 when its list finished.
typedef void (*AudioChannelDone)(int32_t stopped);

struct AudioChannelItem {
    int32_t state;
    int32_t kind;
    int32_t parameter;
    int32_t value;
};

// One entry of the chant index.
struct AudioChantEntry {
    char name[AUDIO_CHANT_NAME]; // slot 1 only; not terminated
    uint32_t size;
    uint32_t offset; // from the data base
};
static_assert(sizeof(AudioChantEntry) == 16, "chant entries are 16 bytes");

// Clears the chant index, closes both stream records, clears both channels
// and computes their volumes; initialised.
void Audio_InitStreams();
void Audio_DeInitStreams();
int Audio_AreStreamsInitialised();
// Once per frame: both channels.
void Audio_UpdateStreams();
// One channel's step by its state; 1 while a playing channel's handle plays.
int Audio_UpdateChannel(int channel);

// Lists: every item free, `count` items to come (at most 8), state filling.
void Audio_BeginChannelList(int channel, int count);
// Fills the first free item; the last of the count makes the list filled.
void Audio_AddChannelItem(int channel, int32_t state, int32_t kind, int32_t parameter, int32_t value);
// From idle or filled: start requested, with the callback.
void Audio_StartChannel(int channel, AudioChannelDone done);
// Binds a started clip to the channel: playing, with these handles.
void Audio_AttachChannel(int channel, AudioChannelDone done, SoundHandle *handle, SoundHandle *second);
// Stops what plays, calls the done callback with 1, back to idle.
void Audio_StopChannel(int channel);
void Audio_StopAllChannels();
int Audio_IsChannelBusy(int channel);
int Audio_GetChannelState(int channel);
int Audio_GetChannelItemCount(int channel);
const AudioChannelItem *Audio_GetChannelItem(int channel, int item);
SoundHandle *Audio_GetChannelHandle(int channel);
int Audio_ChannelHasSource(int channel);
int Audio_GetChannelVolume(int channel);
// The channel's stream record (STREAM_NONE when closed).
Stream *Audio_GetStreamRecord(int channel);
// Channel volumes again from the options.
void Audio_RefreshStreamVolumes();

void Audio_PauseStreams();
void Audio_ResumeStreams();
// Closes the match stream; AUDIO_STREAM_OPEN then opens the chant archive
// as the stream (a few attempts, then none with a report).
void Audio_OpenMatchStream(int mode);

// Frees the current index; with both club ids valid (Audio_IsChantClub)
// loads the chant archive's directory into slot 1 and builds its index.
void Audio_SetUpChantIndex(int homeClubId, int awayClubId);
// Reads the chant archive's header and directory into the slot: an
// AudioChantResult; on failure the slot stays empty and it is reported.
int Audio_LoadChantDirectory(int slot);
// The slot's index from its directory: an AudioChantResult.
int Audio_BuildChantIndex(int slot);
void Audio_FreeChantIndex(int slot);
void Audio_FreeChantDirectory(int slot);
// Frees slot 0 (shared by every club).
void Audio_FreeSharedChantIndex();
// Frees both slots; the index is closed.
void Audio_CloseChantIndex();
int Audio_IsChantIndexOpen();
int Audio_GetSegmentCount(int slot);
uint32_t Audio_GetSegmentBase(int slot);
// Base + the entry's offset; the base alone outside 0..count-1.
uint32_t Audio_GetSegmentStart(int slot, int segment);
// The entry's size; 0 outside.
uint32_t Audio_GetSegmentLength(int slot, int segment);
// The entry matching the name cut at its first '.' to 8 characters, the rest
// wildcards ('*' matches any character), ignoring case; -1 when none matches
// or the name is empty.
int Audio_FindSegment(int slot, const char *name);

// The segment a list item plays: its index, or -1 for the kinds that only
// name a segment and for unknown kinds.
int Audio_SegmentFor(int kind, int value, int parameter);
// 1 unless the item's segment is 0.
int Audio_HasSegment(int kind, int parameter, int value);
// The name a naming kind (1, 2, 6, 8) builds into `out`: 1, or 0 for other
// kinds (out left empty).
int Audio_BuildSegmentName(int kind, int value, int parameter, char *out, int size);
// The "ST_%02d" number for a stadium value (99 for values without one).
int Audio_StadiumSegmentNumber(int value);
// 1 for a club id a match can have: a club of the world data (>= 0) or a
// custom team (-11..-2); -1 is no club.
int Audio_IsChantClub(int clubId);
// The club number a club's chant names carry: the club id, 6144 for every
// custom team.
int Audio_ChantClubNumber(int clubId);

// Reads the game settings' edition value; every edition answers 0.
int Audio_QueryEdition();
// The square root; 0 for a value that is not positive.
float Audio_Sqrt(float value);
// Entry points that do nothing.
void Audio_StreamsReserved0();
void Audio_StreamsReserved1();
