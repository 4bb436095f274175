// Front-end music: the menus play one music track at a time as a
// sound-effect voice of the game audio, at the music volume option. The
// start screens and the return to the front end start tracks; the match
// launch stops them. A developer debug item plays and stops a test stream.
#pragma once
#include "Core/sound/SndStream.h"

// The debug item's heading, as the developer menu shows it.
constexpr const char *FEMUSIC_DEBUG_HEADING = "L3=Play R3=Stop L1/X=Create R1=Destroy Sq=Pause Cir=Resume";

constexpr int FEMUSIC_TRACK_COUNT = 3;
constexpr int FEMUSIC_TRACK_NONE = 3;

// Module states.
enum FeMusicState : int {
    FEMUSIC_STOPPED = 0,
    FEMUSIC_DEBUG_STOPPED = 2,
    FEMUSIC_PLAYING = 3,
};

// Track kinds.
enum FeMusicKind : int {
    FEMUSIC_KIND_VOICE = 0,
    FEMUSIC_KIND_DEBUG_STREAM = 1,
};

// The debug item's pad buttons.
enum FeMusicButton : int {
    FEMUSIC_BUTTON_RESUME = 5,
    FEMUSIC_BUTTON_PAUSE = 7,
    FEMUSIC_BUTTON_PLAY = 12,
    FEMUSIC_BUTTON_CREATE = 13,
    FEMUSIC_BUTTON_STOP = 15,
};

// Stopped, no track; adds the debug item and binds its buttons; initialised.
void FeMusic_Init();
void FeMusic_DeInit();
int FeMusic_IsInitialised();
// The debug item added by the last Init (-1 before, or when the bank was full).
int FeMusic_GetDebugItem();
// The front-end sound update: the engine's voices, then its streams.
void FeMusic_UpdateSound();
// Starts track 0..2 (2 plays as 0) as a voice. A track already playing is
// not stopped first; a voice that cannot start changes nothing.
void FeMusic_Play(int track);
// Stops the current track: -1 when a voice track was stopped, else 0.
int FeMusic_Stop();
// 1 while a track plays.
int FeMusic_IsPlaying();
int FeMusic_GetState();
// The current track, FEMUSIC_TRACK_NONE when none.
int FeMusic_GetTrack();
// The music voice (-1 none) and its engine handle.
int FeMusic_GetVoice();
SoundHandle *FeMusic_GetHandle();
// The music volume option (0..79) applied to the playing music.
void FeMusic_SetVolume(int option);
// The music volume option times `factor` applied to the playing music.
void FeMusic_SetVolumeScaled(float factor);
// Plays the debug stream looped at the music option's level; playing when it
// started (no debug stream is ever chosen, so nothing does).
void FeMusic_StartDebugStream();
// Pause and resume every sample voice and stream (the debug bindings).
void FeMusic_PauseAll();
void FeMusic_ResumeAll();
// Hooks with nothing to do: the match build calls the first while the debug
// stream is stopped.
void FeMusic_MatchBuilt();
void FeMusic_Idle();
