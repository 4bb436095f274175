/*
 * Runs the menu music: a track number selects a row of a small table, the audio module plays that
 * sound as a voice, and one shared record keeps the voice, its handle, the track and the play
 * state. Volume changes and stops work from that record, so they act only on what a successful
 * start stored there. Init resets the record and adds a debug menu item whose buttons call the
 * same functions; DeInit drops the handles.
 */
#include "game/ui/menu/FeMusic.h"

#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "game/common/DebugMenu.h"
#include "game/data/GameSettings.h"
#include "game/presentation/Audio.h"

#include <cstring>

namespace {

struct Track {
    int sound;
    int kind;
};
// Track 2 plays as track 0.
constexpr Track kTracks[FEMUSIC_TRACK_COUNT] = {
    {AUDIO_SOUND_MUSIC_A, FEMUSIC_KIND_VOICE},
    {AUDIO_SOUND_MUSIC_B, FEMUSIC_KIND_VOICE},
    {AUDIO_SOUND_MUSIC_A, FEMUSIC_KIND_VOICE},
};

// The voice number is what a stop needs and the handle is what a volume change needs, so the two
// are set and cleared together.
struct State {
    int initialised;
    int state;
    int track;
    int voice;
    SoundHandle *handle;
    int secondVoice;
    SoundHandle *secondHandle;
    Stream *debugStream;
    SoundHandle *debugHandle;
};
State s = {0, FEMUSIC_STOPPED, FEMUSIC_TRACK_NONE, -1, nullptr, -1, nullptr, STREAM_NONE, nullptr};
// Kept outside the record and left alone by FeMusic_DeInit, so that a later FeMusic_Init can find
// its item again.
int32_t s_debugItem = -1;

void DebugNothing() {}
void DebugStop() { FeMusic_Stop(); }

// A number outside the table gives -1 instead of reading past its end, so callers may pass an
// unchecked track.
int KindOf(int track) { return track >= 0 && track < FEMUSIC_TRACK_COUNT ? kTracks[track].kind : -1; }

// The stream level of a music option through mix level 1.
int LevelFor(float option) { return (int)(Audio_GetMixLevel(1) * (option * (1.0f / 79.0f)) * 256.0f); }

void ApplyLevel(int level)
{
    // A level that arrives while nothing plays is dropped, not saved for the next start.
    if (s.state != FEMUSIC_PLAYING) return;
    if (KindOf(s.track) == FEMUSIC_KIND_DEBUG_STREAM) {
        SndStream_SetVolume(s.debugHandle, level);
        return;
    }
    SndStream_SetVolume(s.handle, level);
    if (s.secondHandle) SndStream_SetVolume(s.secondHandle, level);
}

} // namespace

void FeMusic_Init()
{
    s.state = FEMUSIC_STOPPED;
    s.track = FEMUSIC_TRACK_NONE;
    s.voice = s.secondVoice = -1;
    s.handle = s.secondHandle = nullptr;
    // A second start keeps the item it added before instead of filling the bank.
    if (s_debugItem >= 0 && DebugMenu_IsItemInUse(s_debugItem) &&
        std::strcmp(DebugMenu_GetItemText(s_debugItem), FEMUSIC_DEBUG_HEADING) == 0) {
        // The buttons were bound when the item was added, so the binding below is skipped.
        s.initialised = 1;
        return;
    }
    s_debugItem = DebugMenu_AddItem(1, FEMUSIC_DEBUG_HEADING);
    // Without an item only the debug buttons are missing; the module still counts as initialised.
    if (s_debugItem >= 0) {
        DebugMenu_BindButton(s_debugItem, FEMUSIC_BUTTON_PLAY, FeMusic_StartDebugStream);
        DebugMenu_BindButton(s_debugItem, FEMUSIC_BUTTON_STOP, DebugStop);
        DebugMenu_BindButton(s_debugItem, FEMUSIC_BUTTON_CREATE, DebugNothing);
        DebugMenu_BindButton(s_debugItem, FEMUSIC_BUTTON_PAUSE, FeMusic_PauseAll);
        DebugMenu_BindButton(s_debugItem, FEMUSIC_BUTTON_RESUME, FeMusic_ResumeAll);
    }
    s.initialised = 1;
}

void FeMusic_DeInit()
{
    // The sound modules go down after this: no stream handle outlives them.
    s.initialised = 0;
    s.state = FEMUSIC_STOPPED;
    s.track = FEMUSIC_TRACK_NONE;
    s.voice = s.secondVoice = -1;
    s.handle = s.secondHandle = s.debugHandle = nullptr;
}

int FeMusic_IsInitialised() { return s.initialised; }
int FeMusic_GetDebugItem() { return s_debugItem; }

void FeMusic_UpdateSound()
{
    Sound_Update();
    Stream_Update();
}

void FeMusic_Play(int track)
{
    // Done before the track is stored, so FeMusic_GetTrack reports 0 after a request for 2.
    if (track == 2) track = 0;
    if (KindOf(track) != FEMUSIC_KIND_VOICE) return;
    SoundPlayParams params;
    Audio_GetSoundParams(kTracks[track].sound, &params);
    // Scales the sound's own volume: 0.8 at a mix level of 0.5 starts at 0.4.
    params.volume *= Audio_GetMixLevel(1);
    const int voice = Audio_PlayVoice(kTracks[track].sound, &params);
    SoundHandle *handle = Audio_GetVoiceHandle(voice);
    // A voice that cannot start leaves the playing track (and its voice, so
    // it can still be stopped) as it was.
    if (!handle) return;
    s.voice = voice;
    s.handle = handle;
    s.track = track;
    s.state = FEMUSIC_PLAYING;
}

// Returns -1 only when it stopped a playing voice track, otherwise 0.
int FeMusic_Stop()
{
    if (s.track == FEMUSIC_TRACK_NONE) return 0;
    const int kind = KindOf(s.track);
    if (kind == FEMUSIC_KIND_VOICE) {
        if (s.state != FEMUSIC_PLAYING) return 0;
        Audio_StopVoice(s.voice);
        if (s.secondVoice >= 0) Audio_StopVoice(s.secondVoice);
        s.voice = s.secondVoice = -1;
        s.handle = s.secondHandle = nullptr;
        s.state = FEMUSIC_STOPPED;
        s.track = FEMUSIC_TRACK_NONE;
        return -1;
    }
    if (kind == FEMUSIC_KIND_DEBUG_STREAM && s.state == FEMUSIC_PLAYING) {
        SndStream_Stop(&s.debugHandle);
        s.state = FEMUSIC_DEBUG_STOPPED;
    }
    return 0;
}

int FeMusic_IsPlaying() { return s.state == FEMUSIC_PLAYING ? 1 : 0; }
int FeMusic_GetState() { return s.state; }
int FeMusic_GetTrack() { return s.track; }
int FeMusic_GetVoice() { return s.voice; }
SoundHandle *FeMusic_GetHandle() { return s.handle; }

// With a mix level of 1.0, option 40 gives 40 / 79 * 256 = 129.6, cut to level 129.
void FeMusic_SetVolume(int option) { ApplyLevel(LevelFor((float)option)); }

void FeMusic_SetVolumeScaled(float factor) { ApplyLevel(LevelFor((float)GameSettings_GetMusicVolume() * factor)); }

void FeMusic_StartDebugStream()
{
    SoundHandle *h = Stream_Play(s.debugStream, 1);
    // A failed start leaves the record as it was.
    if (!h) return;
    s.debugHandle = h;
    SndStream_SetVolume(h, LevelFor((float)GameSettings_GetMusicVolume()));
    s.state = FEMUSIC_PLAYING;
}

// The play state is not touched, so FeMusic_IsPlaying still answers 1 for a paused track.
void FeMusic_PauseAll()
{
    Sound_PauseAll();
    Stream_PauseAll();
}

void FeMusic_ResumeAll()
{
    Sound_ResumeAll();
    Stream_ResumeAll();
}

void FeMusic_MatchBuilt() {}
void FeMusic_Idle() {}
