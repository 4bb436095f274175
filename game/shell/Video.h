// Video playback: the in-frame player and the full-screen intro videos.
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
