// The cutscene player: the archive "cutscene\cutscene.big" with buffers
// sized once per match for any cutscene's members, the asynchronous load
// of one cutscene's members into those buffers, and the playback of its
// script against a millisecond clock: men and extra characters staged and
// posed, props moved, the cutscene camera cut and moved, crowd cues, the
// ball on its tracks; the match restored when it ends.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

// Player states.
enum CutsceneState { CUTSTATE_IDLE = 0, CUTSTATE_LOADING = 1, CUTSTATE_PLAYING = 2 };

// Cutscene_LoadArchive's answer when there is nothing to do (already in
// the state asked for).
constexpr int CUTSCENE_NOTHING_TO_DO = 18;

// What the archive's member sizing found (per type the most members any
// cutscene has, per type and slot the largest member), and what loading
// one cutscene has placed.
enum CutsceneLoadResult {
    CUTLOAD_OK = 0,
    CUTLOAD_NOT_FOUND = 1,  // no ".cut" member of that name
    CUTLOAD_TOO_LARGE = 2,  // a member larger than its slot's buffer, or past the slots
    CUTLOAD_READ = 3,       // a read refused or short
    CUTLOAD_BAD_SCRIPT = 4, // the script binds no node
    CUTLOAD_BAD_MEMBER = 5, // a clip, morph key list or ball track that cannot be bound
    CUTLOAD_BUSY = 6,       // the archive could not be opened: another archive was open
};

// The camera targets a playing cutscene feeds (looked up by name as it begins).
enum CutsceneCameraTarget {
    CUTSCENE_TARGET_BALL = 0,
    CUTSCENE_TARGET_PLAYER = 1,
    CUTSCENE_TARGET_BALL_POS_PLAYER = 2,
    CUTSCENE_TARGET_BALL_FOCAL_POINT = 3,
};
constexpr int CUTSCENE_CAMERA_TARGETS = 4;

// 1 while a cutscene loads; 1 while one plays.
int Cutscene_IsLoading();
int Cutscene_IsPlaying();
int Cutscene_GetState();

struct Man;
// 1 when the playing cutscene has placed this Man and not hidden him.
int Cutscene_IsManStaged(const Man *man);
// The Man's place inside the playing cutscene: his pose's root translation
// times his scale x 0.01, turned by his facing, added to his position (w 1).
void Cutscene_GetStagedPosition(const Man *man, Vector4 *out);

// Called once the cutscene's members are loaded; it begins playback
// (Cutscene_Begin). A cutscene started without one begins by itself.
typedef void (*CutsceneLoadedCallback)();
// Starts loading the cutscene "%.2d_%.2d.cut" of that category and variant
// with its members; 0 (and nothing starts) when the archive is not loaded,
// has no such script or cannot be reopened now (CUTLOAD_BUSY), else 1.
int Cutscene_Play(int category, int variant, CutsceneLoadedCallback loaded, int loop);
// 1 when the loaded archive holds the script of that category and variant.
int Cutscene_HasScript(int category, int variant);
// Begins playback of the loaded cutscene: clock from 0, run flags and
// element records cleared, every footballer and bench man hidden, the
// extra characters put away, the ball, the animation step and the men's
// active flags saved. State 2.
void Cutscene_Begin();

// Opens (1) the archive and sizes and allocates the member buffers, or
// frees them and closes it (0). The archive is open only while it is sized
// and while a cutscene's members load (Cutscene_Play reopens it), so other
// archives can be opened during the match between cutscenes. 0 on success; CUTSCENE_NOTHING_TO_DO when
// already in that state; the open's result when it fails, or the sizing's
// (CutsceneSizeResult) for an archive whose members do not fit the player.
int Cutscene_LoadArchive(int load);
int Cutscene_IsArchiveLoaded();
// The result of the last cutscene's load (CutsceneLoadResult).
int Cutscene_GetLoadResult();
// Slots of a member type (the most members of that type in any cutscene)
// and the buffer size of one slot, for an archive that is loaded.
int Cutscene_GetSlotCount(int type);
uint32_t Cutscene_GetSlotCapacity(int type, int slot);
// Members of a type the current cutscene loaded.
int Cutscene_GetLoadedCount(int type);
// Per match: creates the clock's camera, clears the player (state 0,
// archive not loaded); teardown unloads the archive and frees the camera.
void Cutscene_Init();
void Cutscene_DeInit();
// The cutscene's part of the match render (1 the shadow pass): the ball on
// the cast members' tracks and on the free ball tracks.
void Cutscene_Render(int shadowPass);
// Ends a loading or playing cutscene and restores the match.
void Cutscene_Stop();
// Back to no cutscene at a restart of the match.
void Cutscene_Reset();
// Pauses (1) and resumes (0) the cutscene clock.
void Cutscene_SetPaused(int paused);
int Cutscene_IsPaused();
// One frame: 0 when the cutscene ended this frame, else 1.
int Cutscene_Update();
// Per frame while a presentation step runs: a playing cutscene is advanced
// while cutscenes are enabled and stopped otherwise.
void Cutscene_Service();
// Brings every playing free ball track's elapsed time up to the clock; a
// track that has played past its last key releases the ball (below).
void Cutscene_UpdateBallTracks();
// 1 once a free ball track has ended and handed the match ball to the
// ball's own step (at the track's last place, with its last frame's speed):
// the cutscene then updates and draws the real ball until it ends, and the
// whole ball state is put back when it stops.
int Cutscene_IsBallReleased();
// The clock in milliseconds since playback began.
int32_t Cutscene_GetClockMs();
// The end node's time minus the clock, 0 when none plays.
int Cutscene_GetRemainingMs();
// The match handler's switch that lets cutscenes play.
void Cutscene_SetEnabled(int enabled);
int Cutscene_IsEnabled();
struct CameraRecord;
struct CameraView;
// The cutscene camera for the camera system (null before Init).
CameraRecord *Cutscene_GetCamera();
CameraView *Cutscene_GetView();
void Cutscene_ApplyCamera();
// The current "%.2d_%.2d.cut" name ("" when none was asked for).
const char *Cutscene_GetName();
// Shows the name at (50, 50) while the tweak "Display cutscene number" is on.
void Cutscene_DrawName();

struct CutscenePlayback;
// The playing cutscene's element records (null when none plays).
const CutscenePlayback *Cutscene_GetPlayback();
// The free ball track k: 1 while it plays, with its start and elapsed time.
int Cutscene_GetFreeTrack(int k, int32_t *startMs, int32_t *elapsedMs);

// ---- staging, set by the cutscene director before a cutscene starts ----------
constexpr int CUTSCENE_CAST_ENTRIES = 32; // 2 sides x 16
constexpr int CUTSCENE_CAST_SIDE = 16;
constexpr int CUTSCENE_ON_PITCH = 11;      // cast slots 11..15 of a side are bench men
constexpr float CUTSCENE_OFFSET_MAX_X = 46.0f, CUTSCENE_OFFSET_MAX_Z = 29.0f;
// Height the extra characters and bench men are put away at.
constexpr float CUTSCENE_PUT_AWAY_HEIGHT = 100.0f;
void Cutscene_SetMirrorX(int flag);
void Cutscene_SetMirrorZ(int flag);
int Cutscene_GetMirrorX();
int Cutscene_GetMirrorZ();
// The position offset, limited to x -46..46 and z -29..29.
void Cutscene_SetOffset(float x, float z);
void Cutscene_GetOffset(float *x, float *z);
// The cast table: entry side x 16 + slot holds a man index (0..15 team 0,
// 16..31 team 1; 11..15 of a team are bench men). Reset gives the identity.
void Cutscene_ResetCast();
void Cutscene_LoadCast(const int8_t table[CUTSCENE_CAST_ENTRIES]);
int Cutscene_GetCastEntry(int index);
// Swaps two cast entries (out-of-range indices do nothing).
void Cutscene_SwapCast(int a, int b);
// The Man a cast or extra element (5..26, 68..76) stands for, null for none.
Man *Cutscene_GetElementMan(int element);
