// Stands in for the front-end music until it is built: no track plays.
#pragma once

void FeMusic_UpdateSound();
// 1 while a front-end track plays.
int FeMusic_IsPlaying();
void FeMusic_Stop();
void FeMusic_DeInit();
