#include "game/ui/menu/FeMusic.h"

namespace {
int s_track = -1;
}

void FeMusic_UpdateSound() {}
void FeMusic_Play(int track) { s_track = track; }
int FeMusic_IsPlaying() { return s_track >= 0 ? 1 : 0; }
void FeMusic_Stop() { s_track = -1; }
void FeMusic_DeInit() { s_track = -1; }
