#include "game/ui/menu/FeMusic.h"

void FeMusic_UpdateSound() {}
int FeMusic_IsPlaying() { return 0; }
void FeMusic_Stop() {}
void FeMusic_DeInit() {}
