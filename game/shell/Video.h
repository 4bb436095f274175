// Video playback: the in-frame player and the full-screen intro videos. The
// video decoder is not built yet: the in-frame player never plays, and a
// full-screen video goes to the installed player, or with none ends at once
// without drawing.
#pragma once

// 1 while the in-frame video player plays.
int Video_IsPlaying();
// Puts the video player back to its start state.
void Video_Reset();
// Plays a video file (by file id) full screen, in its own loop; skipping
// allowed when `skippable` is 1.
void Video_PlayFullScreen(int fileId, int skippable);
// Releases the video player (shutdown).
void Video_Release();

// Plays one full-screen video to its end.
typedef void (*VideoFullScreenPlayer)(int fileId, int skippable);
// Installs the full-screen player; null removes it.
void Video_SetFullScreenPlayer(VideoFullScreenPlayer player);
