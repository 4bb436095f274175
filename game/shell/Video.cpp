#include "game/shell/Video.h"

namespace {
int s_playing;
VideoFullScreenPlayer s_fullScreenPlayer;
} // namespace

int Video_IsPlaying() { return s_playing; }
void Video_Reset() { s_playing = 0; }

void Video_PlayFullScreen(int fileId, int skippable)
{
    if (s_fullScreenPlayer) s_fullScreenPlayer(fileId, skippable);
}

void Video_Release() { s_playing = 0; }
void Video_SetFullScreenPlayer(VideoFullScreenPlayer player) { s_fullScreenPlayer = player; }
