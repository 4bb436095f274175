// Stands in for the front-end music until it is built: a track asked for
// counts as playing until it is stopped, but no sound is made.
#pragma once

void FeMusic_UpdateSound();
// Starts front-end track `track`.
void FeMusic_Play(int track);
// 1 while a front-end track plays.
int FeMusic_IsPlaying();
void FeMusic_Stop();
void FeMusic_DeInit();
