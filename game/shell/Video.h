// Video playback: the in-frame player and the full-screen intro videos. The
// video decoder is not built yet: the in-frame player never plays, and a
// full-screen video goes to the installed player, or with none ends at once
// without drawing.
#pragma once
#include <cstdint>

// 1 while the in-frame video player plays.
int Video_IsPlaying();
// Puts the video player back to its start state.
void Video_Reset();
// Plays a video file (by file id) full screen, in its own loop; skipping
// allowed when `skippable` is 1.
void Video_PlayFullScreen(int fileId, int skippable);
// Releases the video player (shutdown).
void Video_Release();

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
void Video_SetPosition(float x, float y);
void Video_GetPosition(float *outX, float *outY);
const VideoQuad *Video_GetQuad();

// Plays one full-screen video to its end.
typedef void (*VideoFullScreenPlayer)(int fileId, int skippable);
// Installs the full-screen player; null removes it.
void Video_SetFullScreenPlayer(VideoFullScreenPlayer player);
