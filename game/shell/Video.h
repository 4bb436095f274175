// Video playback: the full-screen intro videos and an in-frame player.
//
// A full-screen video plays in its own loop until its last frame (or, when
// skippable, Esc held or any key, pad button or mouse button pressed), drawn
// letter-boxed in the front end's layout. A video the decoder cannot read
// ends at once without drawing, one that turns out damaged part way ends on
// its last good frame, and either is noted once in the error log naming the
// file; without the decoding libraries every video is skipped with one note.
// A missing file is the file wrappers' report like any other data file.
// Tests may install a full-screen player of their own
// (Video_SetFullScreenPlayer).
#pragma once
#include <cstdint>

struct VideoStream;
struct TextureRecord;
struct VideoQuad;

// Results of the in-frame player (0 for success).
enum VideoPlayerResult {
    VIDEOPLAYER_OK = 0,
    VIDEOPLAYER_NOT_OPEN = 1,   // no video open
    VIDEOPLAYER_NO_ENTRY = 2,   // no archive set, or no entry of that name in it
    VIDEOPLAYER_BAD_VIDEO = 3,  // the decoder refused the file
    VIDEOPLAYER_NO_TEXTURE = 4, // the texture could not be made
    VIDEOPLAYER_BUSY = 5,       // a video is open already
};

// 1 while the in-frame video player plays.
int Video_IsPlaying();
// Puts the video player back to its start state (handles cleared, nothing
// closed).
void Video_Reset();
// Plays a video file (by file id) full screen, in its own loop; `loop` 1
// rewinds at the end (it then ends only when skipped); skipping allowed
// when `skippable` is 1.
void Video_PlayFullScreen(int fileId, int loop, int skippable);
// Closes the video, destroys the texture, closes the file (shutdown).
void Video_Release();

// ---- the in-frame player
// Opens a video file (by file id) for the in-frame player; `loop` 1 rewinds
// at the end instead of stopping.
int Video_OpenFile(int fileId, int loop);
// Archive mode: videos open from entries of the archive with this file id.
void Video_SetArchive(int fileId);
// Opens the archive, finds the entry `name` and opens the video in place
// (the archive stays open until Video_CloseFile or Video_ClearArchive).
int Video_OpenFromArchive(const char *name, int loop);
// Leaves archive mode, closing the archive when it is open.
void Video_ClearArchive();
enum VideoStartCommand {
    VIDEOSTART_PAUSE = 0,
    VIDEOSTART_RESUME = 1,
    VIDEOSTART_REWIND = 2,
    VIDEOSTART_REWIND_AND_RESUME = 3,
};

// Starts the open video with a VideoStartCommand; any command (known or
// not) stores `loop`.
int Video_Start(int command, int loop);
// Pauses a started video.
void Video_Pause();
// Pauses whatever is open, started or not (a later Start command 0 or 1
// sets the pause state again).
void Video_PauseUnchecked();
// Decodes the frame when it is due (unless paused) and draws the quad.
void Video_Draw();
// 1 when no video is open or started, or a video that does not loop has
// shown its last frame.
int Video_IsFinished();
// The same without the open and started tests: a video opened but not
// started answers by its frames; with nothing open there is nothing left to
// play (1).
int Video_IsFinishedUnchecked();
// The open video's size in pixels (0, 0 when none is open).
void Video_GetSize(int32_t *outWidth, int32_t *outHeight);
// Makes the "Video1" texture of the open video's size.
int Video_CreateTexture();
// Sets the quad first (Video_SetRect: null centres it), then makes the
// texture.
int Video_CreateTextureInRect(const VideoQuad *rect);
void Video_ReleaseTexture();
// The same as Video_ReleaseTexture.
void Video_DestroyTexture();
// Closes the video (the file stays open).
void Video_Close();
// The same as Video_Close.
void Video_CloseStream();
// Closes the file the video was read from (in archive mode, the archive).
void Video_CloseFile();

// Where a video is drawn in the front end's 640-wide layout, in layout
// units.
struct VideoQuad {
    float left, right, top, bottom;
};
// Fits a w x h video to the layout width, letter-boxed: `tallLayout` 1 for
// the 512-high layout, 0 for the 480-high one (drawn 16 lower). A zero size
// gives the whole layout.
void Video_FitQuad(int32_t width, int32_t height, int tallLayout, VideoQuad *out);
// The rectangle of a w x h video centred unscaled in the 640 x 512 layout.
void Video_CentredRect(int32_t width, int32_t height, VideoQuad *out);
// The in-frame player's quad: set (null: centred on the open video's size),
// moved keeping its size, read back.
void Video_SetRect(const VideoQuad *rect);
// Moves the quad of a video that is open and started (otherwise nothing).
void Video_SetPosition(float x, float y);
// The top-left corner of a video that is open and started ((0, 0)
// otherwise).
void Video_GetPosition(float *outX, float *outY);
// The same two without the open and started tests.
void Video_SetPositionUnchecked(float x, float y);
void Video_GetPositionUnchecked(float *outX, float *outY);
const VideoQuad *Video_GetQuad();

// The smaller of two floats (`b` when they are equal or unordered).
float Video_MinFloat(float a, float b);

// A small handle on the player's pause state: Pause pauses (1) or
// resumes (0) the open video and remembers the flag; IsPaused answers the
// flag last given.
struct VideoPlayer {
    int paused;
    void Pause(int pause);
    int IsPaused() const;
};

// Spare entries of the player: each does nothing and answers 0.
int Video_Spare0();
int Video_Spare1();
int Video_Spare2();
int Video_Spare3();
int Video_Spare4();
int Video_Spare5();
int Video_Spare6();
int Video_Spare7();
int Video_Spare8();
int Video_Spare9();
int Video_Spare10();
int Video_Spare11();
int Video_Spare12();
int Video_Spare13();
int Video_Spare14();
int Video_Spare15();

// For tests and reports: the open stream and texture, the frames drawn by
// the last full-screen video, and the last failure as text ("" for none).
VideoStream *Video_GetStream();
TextureRecord *Video_GetTexture();
int Video_GetFramesDrawn();
const char *Video_GetLastError();

// Plays one full-screen video to its end.
typedef void (*VideoFullScreenPlayer)(int fileId, int loop, int skippable);
// Installs the full-screen player; null restores the built-in one.
void Video_SetFullScreenPlayer(VideoFullScreenPlayer player);
